// ANNOTATE replays the games of a PGN file and, for the moves the user selects,
// compares each game move with the engine's own choice. A book move counts as
// approved; otherwise the engine thinks, and when it prefers another move it also
// searches the position after the game move to estimate what that move lost.
// Every verdict compares two searched values: a book answer has no score, so
// where the book would speak for a value the position is searched without it.
#include "frontend/annotate.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/attacks.h"
#include "board/game_end.h"
#include "board/game_record.h"
#include "board/leading_number.h"
#include "board/make_move.h"
#include "board/notation.h"
#include "board/position.h"
#include "board/settings.h"
#include "frontend/book.h"
#include "frontend/file_questions.h"
#include "frontend/game_snapshot.h"
#include "frontend/pgn_reader.h"
#include "frontend/text_util.h"
#include "platform/platform.h"
#include "search/input_poll.h"
#include "search/search_state.h"
#include "search/think.h"

namespace {

// What the search scores a root move that gives mate (32766 less the ply).
constexpr int MATE_BY_ROOT_MOVE = 32766;

constexpr int LINE_WRAP = 50;

GameSnapshot saved_game;

struct AnnotationSettings {
    int seconds;
    char side;   // W, B, A or N
    char player[SETTING_TEXT_MAX + 1];
    int first_ply;
    int end_ply;   // not included
    int margin;
};

bool ask_side(AnnotationSettings& s) {
    char answer[ANSWER_SHORT_MAX + 1];
    for (;;) {
        if (!ask_text("Annotate For Which Side [(B)lack (W)hite (A)ll (N)ame] : ", answer, ANSWER_SHORT_MAX))
            return false;
        char c = static_cast<char>(toupper(static_cast<unsigned char>(answer[0])));
        if (c == 'W' || c == 'B' || c == 'A' || c == 'N') {
            s.side = c;
            break;
        }
    }
    s.player[0] = '\0';
    if (s.side != 'N') return true;
    if (!ask_text("Name of Player to Annotate : ", s.player, SETTING_TEXT_MAX)) return false;
    upper_case(s.player);
    return true;
}

bool ask_range(AnnotationSettings& s) {
    char answer[ANSWER_SHORT_MAX + 1];
    for (;;) {
        if (!ask_text("Annotate Which Moves? (e.g. '5' (start at 5) or '6-20') : ", answer, ANSWER_SHORT_MAX))
            return false;
        const int first = read_leading_number(answer);
        const char* dash = strchr(answer, '-');
        const int last = dash ? read_leading_number(dash + 1) : 10000;
        if (first >= 1 && last >= first) {
            s.first_ply = 2 * first - 2;
            s.end_ply = 2 * last;
            return true;
        }
    }
}

bool ask_settings(AnnotationSettings& s) {
    return ask_number("Maximum Thinking Time Per Move (seconds) : ", 1, INT_MAX / 2, &s.seconds) && ask_side(s) &&
           ask_range(s) && ask_number("Minimum Score Margin for Annotation (centipawns) : ", 0, 1000, &s.margin);
}

// Opens an output for appending unless the answer begins with "." (no file) or
// names a file the run already holds open. False when the input ended before the
// answer.
bool ask_output(const char* prompt, const char* failure, std::initializer_list<OpenFile> open_files, OutputFile& out) {
    char name[ANSWER_NAME_SIZE];
    out.file = nullptr;
    if (!ask_text(prompt, name, ANSWER_NAME_MAX)) return false;
    open_output_file(out, name, "a", failure, open_files);
    return true;
}

// What one game adds to an output file is held in its record until the game is
// finished and then handed to the system whole, before the next game's first
// search: a run that ends in the middle of a game, quit or ended from outside (a
// GUI that gives up waiting, a closed terminal, a kill), leaves every finished game
// whole in the file and nothing of the next. Nothing is kept for no file.
[[gnu::format(printf, 2, 3)]] void add_text(OutputFile& out, const char* format, ...) {
    if (!out.file) return;
    va_list args;
    va_start(args, format);
    append_format_list(out.record, format, args);
    va_end(args);
}

const char* winner_text(int result) {
    return result == PGN_WHITE_WON ? "White  " : result == PGN_BLACK_WON ? "Black  " : "Drawn  ";
}

const char* result_text(int result) {
    return result == PGN_WHITE_WON ? "1-0" : result == PGN_BLACK_WON ? "0-1" : "1/2-1/2";
}

// Text to both standard output and the log.
void report(OutputFile& log, const char* text) {
    fputs(text, stdout);
    add_text(log, "%s", text);
}

// A tag line whose value has its quotes and backslashes escaped, so that the
// reader gets back the value it read.
void write_pgn_tag(OutputFile& pgn, const char* tag, const char* value) {
    add_text(pgn, "[%s \"", tag);
    for (; *value; ++value) add_text(pgn, *value == '"' || *value == '\\' ? "\\%c" : "%c", *value);
    add_text(pgn, "\"]\n");
}

// The player's name inside the header comment. A comment has no escape: a "}" of
// the name would end it early and leave the rest of the name as stray movetext, so
// it is written as ")".
void write_player_comment(OutputFile& pgn, const char* player) {
    add_text(pgn, "Player \"");
    for (; *player; ++player) add_text(pgn, "%c", *player == '}' ? ')' : *player);
    add_text(pgn, "\"}\n");
}

void write_pgn_header(OutputFile& pgn, int game_number, const char* white, const char* black, int result,
                      const AnnotationSettings& s) {
    char date[16];
    format_date_mmddyy(date);
    add_text(pgn, "[Event \"Annotated Game\"]\n");
    add_text(pgn, "[Date \"%s\"]\n", date);
    add_text(pgn, "[Number \"%d\"]\n", game_number);
    write_pgn_tag(pgn, "White", white);
    write_pgn_tag(pgn, "Black", black);
    add_text(pgn, "[Result \"%s\"]\n", result_text(result));
    add_text(pgn, "[Annotator \"Osvarin Zozu 11 ZQ\"]\n");
    add_text(pgn, "{Annotating for ");
    switch (s.side) {
        case 'W': add_text(pgn, "White Only}\n"); break;
        case 'B': add_text(pgn, "Black Only}\n"); break;
        case 'A': add_text(pgn, "Black and White}\n"); break;
        default: write_player_comment(pgn, s.player); break;
    }
    add_text(pgn, "{Time per Position = %d Second(s)}\n\n", s.seconds);
}

// Counts what was written on the current PGN line and breaks it once it is long.
void count_pgn_text(OutputFile& pgn, int& line_length, int added) {
    line_length += added;
    if (line_length > LINE_WRAP) {
        add_text(pgn, "\n");
        line_length = 0;
    }
}

bool move_selected(const AnnotationSettings& s, int ply, const char* white, const char* black) {
    if (ply < s.first_ply || ply >= s.end_ply) return false;
    const int side = game_position.side_to_move;
    switch (s.side) {
        case 'W': return side == WHITE;
        case 'B': return side == BLACK;
        case 'A': return true;
        default: return strstr(side == WHITE ? white : black, s.player) != nullptr;
    }
}

// The book's weighting of the move in percent when the book holds it for the game
// position, else -1. Moves are compared on all 16 bits.
int book_weighting(Move m) {
    char key[112];
    format_position_key(game_position, key);
    const int index = find_book_entry(key);
    if (index < 0) return -1;
    const BookEntry& entry = book_entries[index];
    long long sum = 0;
    for (int j = 0; j < entry.move_count; ++j) sum += entry.weights[j];
    for (int j = 0; j < entry.move_count; ++j) {
        if (entry.moves[j] != m) continue;
        // Weights that add up to nothing give no share to show.
        return sum != 0 ? static_cast<int>(entry.weights[j] * 100LL / sum) : 0;
    }
    return -1;
}

// What the log shows of a move that had no search behind it: no depth, nodes,
// time or line, and a score of 0 unless the caller sets one; not what some earlier
// search left behind.
void forget_last_search() {
    search_score = 0;
    iteration_depth = 0;
    node_count = 0;
    search_time_cs = 0;
    pv_text[0] = '\0';
}

// The engine's move for the game position, from the book when it answers; then
// no iteration has run and the figures are those of forget_last_search.
Move think_afresh() {
    forget_last_search();
    return think();
}

// Whether the last think_afresh answered from the book: a search of a position
// with a legal move always runs at least one iteration.
bool answered_from_book() { return iteration_depth == 0; }

// The engine's move for the game position found by a search, whatever the book
// holds for it.
Move search_afresh() {
    const int saved_book = book_enabled;
    book_enabled = 0;
    const Move m = think_afresh();
    book_enabled = saved_book;
    return m;
}

void log_search(OutputFile& log, int score) {
    add_text(log, "acd %d; acn %.0f; acs %.2f; ", iteration_depth, static_cast<double>(node_count),
             search_time_cs / 100.0);
    add_text(log, "ce %d\n", score);
}

// The value of the game move just played, for the side that played it. A move that
// leaves no reply is scored as the mate or stalemate it is; otherwise the engine
// searches the reply, also when the book knows the position after the game move:
// its answer would leave nothing to set against the engine's score.
int value_of_played_move(OutputFile& log) {
    Position after = game_position;
    const int replies = static_cast<int>(perft(after, 1, 1));
    int value;
    if (replies == 0) {
        forget_last_search();
        value = in_check(after, after.side_to_move) != CHECK_NONE ? MATE_BY_ROOT_MOVE : 0;
    } else {
        search_afresh();
        value = -search_score;
    }
    log_search(log, value);
    search_score = value;
    return value;
}

// False when the run was quit before the game was finished: a QUIT read during a
// search ends the run there, and the search it cut short has no result to report.
bool annotate_game(const Move* moves, int count, const char* white, const char* black, const AnnotationSettings& s,
                   OutputFile& log, OutputFile& pgn) {
    set_initial_position(game_position);
    int line_length = 0;
    for (int ply = 0; ply < count; ++ply) {
        const Move m = moves[ply];
        const int number = ply / 2 + 1;
        const char letter = ply % 2 == 0 ? 'W' : 'B';
        char san[16];
        format_move_san(san, m, game_position);
        printf("\n[%d%c] Move Played: %s\n", number, letter, san);
        add_text(log, "\n[%d%c] Move Played: %s\n", number, letter, san);
        if (ply % 2 == 0) {
            add_text(pgn, "%d. ", number);
            line_length += ply <= 19 ? 3 : ply <= 199 ? 4 : 5;
        }
        add_text(pgn, "%s ", san);
        count_pgn_text(pgn, line_length, static_cast<int>(strlen(san)) + 1);

        UndoRecord undo;
        if (!move_selected(s, ply, white, black)) {
            report(log, "Skipping Move by ");
            report(log, game_position.side_to_move == WHITE ? "White\n" : "Black\n");
            make_move(undo, game_position, m);
            continue;
        }

        Move engine_move;
        int engine_score = 0;
        const int weighting = book_weighting(m);
        if (weighting >= 0) {
            printf("Move Found in Opening Book.  Weighting %d%%\n", weighting);
            add_text(log, "Move Found in Opening Book.  Weighting %d%%\n", weighting);
            search_score = 0;
            engine_move = m;
        } else {
            engine_move = think_afresh();
            // The book's own choice agrees with the game move as any book move does;
            // another choice of the book has no score to weigh the game move against,
            // so the engine searches the position for its move and score.
            if (answered_from_book() && engine_move != m) engine_move = search_afresh();
            if (quit_requested) return false;
            engine_score = search_score;
            char key[112];
            format_position_key(game_position, key);
            add_text(log, "%s acd %d; acn %.0f; acs %.2f; ", key, iteration_depth, static_cast<double>(node_count),
                     search_time_cs / 100.0);
            add_text(log, "ce %d; pv %s\n", search_score, pv_text);
            add_text(log, "%s", engine_move == m ? "**  Osvarin Agrees with the Move Played\n"
                                                 : "!!  Osvarin Disagrees with the Move Played\n");
        }

        if (engine_move == m) {
            printf("\n**  Osvarin Agrees with the Move Played in the Game\n\n");
            make_move(undo, game_position, m);
            continue;
        }

        printf("\n!!  Osvarin Disagrees! Analysing the Move Played in the Game\n\n");
        add_text(log, "Analysing the Move Played in the Game\n");
        Position before = game_position;
        make_move(undo, game_position, m);
        const int value = value_of_played_move(log);
        if (quit_requested) return false;
        if (value < engine_score) add_text(log, "Estimated Loss : %d centipawn(s)\n", engine_score - value);
        else if (value > engine_score) add_text(log, "Osvarin Changes its Mind - The Game Move is Better\n");
        else add_text(log, "Osvarin Reckons the Game Move is Equivalent\n");
        if (s.margin + value < engine_score) {
            char text[16];
            format_move_san(text, m, before);
            add_text(pgn, "{%s %.2f, ", text, value / 100.0);
            count_pgn_text(pgn, line_length, static_cast<int>(strlen(text)) + 8);
            format_move_san(text, engine_move, before);
            add_text(pgn, "%s %.2f} ", text, engine_score / 100.0);
            count_pgn_text(pgn, line_length, static_cast<int>(strlen(text)) + 7);
        }
    }
    return true;
}

}  // namespace

void annotate_pgn_file() {
    char name[ANSWER_NAME_SIZE];
    FILE* file = ask_and_open_file("Directory of PGN Files\n\n", CandidateFiles::PGN, ".pgn", name);
    if (!file) return;

    AnnotationSettings s;
    OutputFile log("Log File");
    OutputFile pgn("Output File");
    bool answered = ask_settings(s) && ask_output("Output Log File ('.' for none) : ", "Can't Open Log File %s!\n",
                                                  {{file, "Log File %s is the Input File!\n"}}, log);
    if (answered) {
        add_text(log, "Annotation by Osvarin Zozu 11 ZQ\n");
        add_text(log, "Time per Position = %d Second(s)\n", s.seconds);
        // A log that cannot take its heading ends the command before anything is run.
        answered = write_record(log);
    }
    // Two streams appending to one file would interleave their blocks.
    answered = answered && ask_output("Output PGN File ('.' for none) : ", "Can't Open Output File %s!\n",
                                      {{file, "Output File %s is the Input File!\n"},
                                       {log.file, "Output File %s is the Log File!\n"}},
                                      pgn);
    if (!answered) {
        fclose(file);
        close_output_file(log);
        return;
    }

    save_game_record(saved_game);
    ModeSnapshot modes;
    enter_console_searches(modes);
    min_search_depth = 2;
    epd_test_mode = 0;
    move_time = static_cast<float>(s.seconds);

    char white[PGN_NAME_SIZE] = "";
    char black[PGN_NAME_SIZE] = "";
    int games = 0;
    bool quit = false;
    bool failed = false;
    PgnFile input{file};
    for (;;) {
        int result, count, elo;
        bool no_moves;
        Move* moves = read_pgn_game(input, &result, &count, &elo, white, black, &no_moves);
        if (!moves) {
            // A game without moves (a forfeit) has nothing to annotate: it is not
            // numbered and not written, and the games after it are annotated.
            if (no_moves && !pgn_file_ended(input)) continue;
            break;
        }
        ++games;
        printf("\nLoaded Game Number %d  :  %d Moves, Winner = %s\n", games, count, winner_text(result));
        add_text(log, "\nLoaded Game Number %d  :  %d Moves\n", games, count);
        write_pgn_header(pgn, games, white, black, result, s);
        quit = !annotate_game(moves, count, white, black, s, log, pgn);
        free(moves);
        if (quit) break;
        add_text(log, "\n----------------\nEnd Of Game\n----------------\n\n");
        add_text(pgn, " %s\n\n", result_text(result));
        // A file that cannot take the game ends the run: the games after it would be
        // searched for files that miss them.
        if (!write_record(log) || !write_record(pgn)) {
            failed = true;
            break;
        }
        if (pgn_file_ended(input)) break;
    }

    fclose(file);
    if (!close_output_file(log)) failed = true;
    if (!close_output_file(pgn)) failed = true;
    leave_console_searches(modes);
    restore_game_record(saved_game);
    // A run that was quit, or whose files missed a game, is not reported as done.
    if (quit || failed) return;
    printf("\nFile %s Studied\n", name);
    printf("Total Games Annotated : %d\n", games);
}

// The command interpreter. One keyword table serves the console, xboard and
// UCI-style languages: a line of exactly one word is first tried against the
// one-word commands, then every line against the commands that take arguments,
// and whatever is left is handed to the move parser.
#include "frontend/interpreter.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "board/game_end.h"
#include "board/game_record.h"
#include "board/leading_number.h"
#include "board/make_move.h"
#include "board/notation.h"
#include "board/position.h"
#include "board/settings.h"
#include "frontend/annotate.h"
#include "frontend/book.h"
#include "frontend/epd_test.h"
#include "frontend/frontend_settings.h"
#include "frontend/game_snapshot.h"
#include "frontend/help.h"
#include "frontend/pgn_study.h"
#include "frontend/position_commands.h"
#include "frontend/static_analysis.h"
#include "platform/platform.h"
#include "search/time_control.h"
#include "search/transposition_table.h"

char command_words[COMMAND_MAX_WORDS][COMMAND_WORD_MAX + 1];

namespace {

// The keyword: word 0 upper-cased.
char keyword[COMMAND_WORD_MAX + 1];

bool is_separator(char c) { return c == ' ' || c == '\n'; }

int word_number(int index) { return read_leading_number(command_words[index]); }

// ---- One-word commands ---------------------------------------------------------

int quit_program() { return COMMAND_QUIT; }

int show_board() {
    print_board(game_position);
    return COMMAND_DONE;
}

int show_fen() {
    char key[112];
    format_position_key(game_position, key);
    printf("FEN is : %s\n", key);
    return COMMAND_DONE;
}

int new_game() {
    set_initial_position(game_position);
    if (protocol_mode) {
        computer_plays[WHITE] = 0;
        computer_plays[BLACK] = 1;
        game_in_progress = 1;
    } else {
        // A game the computer was playing after GO ends here; GO starts the next.
        game_in_progress = 0;
        print_board(game_position);
    }
    force_mode = 0;
    free_hash_tables();
    return COMMAND_DONE;
}

int search_now() { return COMMAND_COMPUTER_MOVE; }

int show_help() {
    print_command_help();
    return COMMAND_DONE;
}

int toggle_book() {
    printf(book_enabled ? "Opening Book OFF!\n" : "Opening Book ON!\n");
    book_enabled = !book_enabled;
    return COMMAND_DONE;
}

int toggle_tablebases() {
    printf(tablebases_enabled ? "Endgame Tablebases OFF!\n" : "Endgame Tablebases ON!\n");
    tablebases_enabled = !tablebases_enabled;
    return COMMAND_DONE;
}

int study() {
    study_pgn_file();
    return COMMAND_DONE;
}

int annotate() {
    annotate_pgn_file();
    return COMMAND_DONE;
}

int save_book() {
    save_opening_book();
    return COMMAND_DONE;
}

int epd_test() {
    run_epd_test("", 0);
    return COMMAND_DONE;
}

int computer_plays_side_to_move() {
    int side = game_position.side_to_move;
    computer_plays[side] = 1;
    computer_plays[1 - side] = 0;
    game_in_progress = 1;
    force_mode = 0;
    return COMMAND_DONE;
}

int enter_xboard() {
    protocol_mode = 1;
    move_time = 0;
    min_search_depth = 2;
    game_in_progress = 1;
    // An xboard interface sends an interrupt before each of its moves.
    ignore_interrupt_signal();
    computer_plays[BLACK] = 1;
    post_thinking = 0;
    printf("\n");
    return COMMAND_DONE;
}

int enter_uci() {
    protocol_mode = 1;
    uci_mode = 1;
    min_search_depth = 2;
    move_time = 0;
    game_in_progress = 0;
    ignore_interrupt_signal();
    computer_plays[WHITE] = 0;
    computer_plays[BLACK] = 0;
    force_mode = 1;
    post_thinking = 0;
    printf("id name Osvarin vrev 11 ZQ\n");
    printf("id author Tambrel\n");
    printf("uciok\n");
    return COMMAND_DONE;
}

bool in_uci_mode() { return uci_mode != 0; }
bool in_protocol_mode() { return protocol_mode != 0; }
bool in_xboard_mode() { return protocol_mode != 0 && uci_mode == 0; }

int ready() {
    printf("readyok\n");
    return COMMAND_DONE;
}

bool white_king_can_castle_by_squares() {
    return game_position.side_to_move == WHITE && game_position.board[60] == PIECE_KING;
}

bool black_king_can_castle_by_squares() {
    return game_position.side_to_move == BLACK && game_position.board[4] == -PIECE_KING;
}

int castle_short() { return castle_from_command(game_position, 1); }
int castle_long() { return castle_from_command(game_position, 2); }

int static_analysis() {
    print_static_analysis(game_position);
    return COMMAND_DONE;
}

// At the console, stepping through the record (UNDO, REDO, GOTO) ends the game the
// computer was playing after GO: it would otherwise answer the position reached at
// once and cut off every move recorded after it. GO resumes the game from there.
void end_console_game_after_step() {
    if (!protocol_mode) game_in_progress = 0;
}

int undo_move() {
    if (game_ply == 0) {
        print_user_error(ERROR_FIRST_MOVE);
        return COMMAND_DONE;
    }
    take_back_game_ply();
    print_board(game_position);
    end_console_game_after_step();
    return COMMAND_DONE;
}

// xboard's takeback: the last two plies go, and the engine keeps its colour.
// Fewer than two recorded plies leave the game as it is.
int remove_two_plies() {
    if (game_ply < 2) return COMMAND_DONE;
    take_back_game_ply();
    take_back_game_ply();
    return COMMAND_DONE;
}

int redo_move() {
    if (game_ply >= MAX_GAME_PLIES - 1 || game_moves[game_ply] == NO_MOVE) {
        print_user_error(ERROR_LAST_MOVE);
        return COMMAND_DONE;
    }
    make_move(game_undo[game_ply], game_position, game_moves[game_ply]);
    print_board(game_position);
    ++game_ply;
    end_console_game_after_step();
    return COMMAND_DONE;
}

int post_on() {
    post_thinking = 1;
    return COMMAND_DONE;
}

int post_off() {
    post_thinking = 0;
    return COMMAND_DONE;
}

// What the game record held before a lone side flip. xboard hands the engine a
// colour with a pair of flips and no move between them ("white", "time", "otim",
// "black", "go"): the second flip of such a pair puts back the position, its
// en-passant square and the whole record, so the engine's game stays the GUI's.
struct SideFlip {
    bool pending = false;
    GameSnapshot before;
};
SideFlip side_flip;

// Whether game_position is still the flipped position the pending flip made: the
// same men, rights and key, the other side to move, no en-passant square, and an
// empty record. Only then does the saved record lead to the saved position.
bool flip_is_undone_by(int side) {
    const Position& b = side_flip.before.position;
    const Position& p = game_position;
    return side_flip.pending && b.side_to_move == side && p.side_to_move == 1 - side &&
           p.en_passant_square == -1 && p.castling_rights == b.castling_rights && p.hash_key == b.hash_key &&
           memcmp(p.board, b.board, sizeof p.board) == 0 && game_ply == 0 && game_moves[0] == NO_MOVE;
}

// Hands the move to `side`. An en-passant square belongs to the move just made by
// the other side and would offer a capture that does not exist; and the recorded
// moves no longer lead to a position with the other side to move, so taking them
// back or forward would corrupt the board: the record starts afresh here, and is
// put back when the next flip returns the move before anything was played.
void set_side_to_move(int side) {
    if (game_position.side_to_move == side) return;
    if (flip_is_undone_by(side)) {
        restore_game_record(side_flip.before);
        side_flip.pending = false;
        return;
    }
    save_game_record(side_flip.before);
    side_flip.pending = true;
    game_position.side_to_move = side;
    game_position.en_passant_square = -1;
    clear_game_record();
}

int white_to_move() {
    computer_plays[WHITE] = 0;
    computer_plays[BLACK] = 1;
    game_in_progress = 0;
    set_side_to_move(WHITE);
    return COMMAND_DONE;
}

int black_to_move() {
    computer_plays[WHITE] = 1;
    computer_plays[BLACK] = 0;
    game_in_progress = 0;
    set_side_to_move(BLACK);
    return COMMAND_DONE;
}

int force() {
    computer_plays[WHITE] = 0;
    computer_plays[BLACK] = 0;
    force_mode = 1;
    return COMMAND_DONE;
}

int hint() {
    give_hint();
    return COMMAND_DONE;
}

int analyse() {
    analyse_mode = 1;
    printf("Analyse mode: 'exit' to stop\n");
    return COMMAND_COMPUTER_MOVE;
}

int ponder_off() {
    ponder_enabled = 0;
    return COMMAND_DONE;
}

int ponder_on() {
    ponder_enabled = 1;
    return COMMAND_DONE;
}

int toggle_ponder() {
    printf(ponder_enabled ? "Pondering Disabled\n" : "Pondering Enabled\n");
    ponder_enabled = !ponder_enabled;
    return COMMAND_DONE;
}

int show_skill() {
    printf("Skill Levels : White %d  Black %d\n", white_skill, black_skill);
    return COMMAND_DONE;
}

int edit() {
    edit_board();
    return COMMAND_DONE;
}

int leave_analysis() {
    analyse_mode = 0;
    return COMMAND_DONE;
}

int work_unit() {
    printf("Returned work unit ignored\n");
    return COMMAND_DONE;
}

struct OneWordCommand {
    const char* keyword;
    bool (*applies)();   // nullptr: always
    int (*run)();
};

const OneWordCommand ONE_WORD_COMMANDS[] = {
    {"QUIT", nullptr, quit_program},
    {"RESIGN", nullptr, quit_program},
    {"Q", nullptr, quit_program},
    {"BOARD", nullptr, show_board},
    {"B", nullptr, show_board},
    {"DFEN", nullptr, show_fen},
    {"FEN", nullptr, show_fen},
    {"NEW", nullptr, new_game},
    {"RESET", nullptr, new_game},
    {"COMP", nullptr, search_now},
    {"HELP", nullptr, show_help},
    {"BOOK", nullptr, toggle_book},
    {"BK", nullptr, toggle_book},
    {"TABLEBASES", nullptr, toggle_tablebases},
    {"TB", nullptr, toggle_tablebases},
    {"STUDY", nullptr, study},
    {"ANNOTATE", nullptr, annotate},
    {"SAVEBOOK", nullptr, save_book},
    {"TEST", nullptr, epd_test},
    {"GO", nullptr, computer_plays_side_to_move},
    {"XBOARD", nullptr, enter_xboard},
    {"UCI", nullptr, enter_uci},
    {"ISREADY", in_uci_mode, ready},
    {"E1G1", white_king_can_castle_by_squares, castle_short},
    {"E1C1", white_king_can_castle_by_squares, castle_long},
    {"E8G8", black_king_can_castle_by_squares, castle_short},
    {"E8C8", black_king_can_castle_by_squares, castle_long},
    {"0-0", nullptr, castle_short},
    {"0-0-0", nullptr, castle_long},
    {"O-O", nullptr, castle_short},
    {"O-O-O", nullptr, castle_long},
    {"EVAL", nullptr, static_analysis},
    {"SCORE", nullptr, static_analysis},
    {"ANALY", nullptr, static_analysis},
    {"UNDO", nullptr, undo_move},
    {"RETAKE", nullptr, undo_move},
    {"BACK", nullptr, undo_move},
    {"U", nullptr, undo_move},
    {"REMOVE", in_protocol_mode, remove_two_plies},
    {"REDO", nullptr, redo_move},
    {"FORWARD", nullptr, redo_move},
    {"R", nullptr, redo_move},
    {"POST", nullptr, post_on},
    {"NOPOST", nullptr, post_off},
    {"WHITE", nullptr, white_to_move},
    {"BLACK", nullptr, black_to_move},
    {"FORCE", nullptr, force},
    {"STOP", nullptr, force},
    {"COFF", nullptr, force},
    {"HINT", nullptr, hint},
    {"ANALYZE", nullptr, analyse},
    {"EASY", nullptr, ponder_off},
    {"HARD", nullptr, ponder_on},
    {"PONDER", nullptr, toggle_ponder},
    {"SKILL", nullptr, show_skill},
    {"EDIT", nullptr, edit},
    {"EXIT", nullptr, leave_analysis},
    {"NODE", nullptr, work_unit},
};

// ---- Commands with arguments ------------------------------------------------------
// Each takes the number of words on the line; a wrong count prints the usage line.

int usage(const char* format) {
    printf(format, keyword);
    return COMMAND_DONE;
}

int perft_command(int words) {
    if (words != 2 || word_number(1) > MAX_PERFT_DEPTH) return usage("Usage : %s <ply>\n");
    int depth = word_number(1);
    printf("Progress : ");
    read_clock();
    uint64_t count = perft(game_position, depth, 0);
    int elapsed = get_elapsed_centiseconds();
    printf("\nTotal: %" PRIu64 " Moves\n%.2f Seconds\n\n", count, elapsed * 0.01);
    return COMMAND_DONE;
}

int depth_command(int words) {
    if (words != 2) return usage("Usage : %s <ply>\n");
    int v = word_number(1);
    if (v < 2) {
        printf("Depth Must be At Least 2 ply!\n");
    } else {
        printf("Default Search Depth set to %ld Ply\n", static_cast<long>(v));
        min_search_depth = v;
    }
    return COMMAND_DONE;
}

int limit_command(int words) {
    if (words != 2) return usage("Usage : %s <time/seconds>\n");
    int v = word_number(1);
    move_time = static_cast<float>(v);
    printf("Default Search Time set to %ld seconds\n", static_cast<long>(v));
    return COMMAND_DONE;
}

int time_command(int words) {
    if (words != 2) return usage("Usage : TIME <time/centisecs>\n");
    int v = word_number(1);
    own_clock_cs = v;
    // In protocol mode the time allocation replaces this before each search.
    move_time = static_cast<float>(v);
    return COMMAND_DONE;
}

int otim_command(int words) {
    if (words != 2) return usage("Usage : OTIM <time/centisecs>\n");
    opponent_clock_cs = word_number(1);
    return COMMAND_DONE;
}

int hash_command(int words) {
    if (words != 2) return usage("Usage : HASH <0-20>\n");
    int v = word_number(1);
    if (v < 0 || v > 20) {
        printf("Size must be between 0-20!\n");
        return COMMAND_DONE;
    }
    hash_size_exponent = v;
    printf("Default Hash Size set to %ld kb\n", 1L << v);
    free_hash_tables();
    return COMMAND_DONE;
}

int skill_command(int words) {
    if (words != 2) return usage("Usage : %s <skill>\n");
    int v = word_number(1);
    if (v < 1 || v > 10) {
        printf("Skill Must Be Between 1-10!\n");
    } else if (game_position.side_to_move == WHITE) {
        printf("Skill Level for White Set to %ld\n", static_cast<long>(v));
        white_skill = v;
    } else {
        printf("Skill Level for Black Set to %ld\n", static_cast<long>(v));
        black_skill = v;
    }
    return COMMAND_DONE;
}

int auto_command(int words) {
    if (words != 2) return usage("Usage : %s <moves>\n");
    int v = word_number(1);
    if (v <= 0) {
        printf("Number of Moves Must Be > 0!\n");
        return COMMAND_DONE;
    }
    printf("Doing Automoves for %ld ply\n", static_cast<long>(v));
    automove_count = v;
    return COMMAND_AUTO_PLAY;
}

int name_command(int) {
    printf("tellics say Hello %s, I'm Osvarin vrev 11 ZQ\n", command_words[1]);
    return COMMAND_DONE;
}

int alpha_command(int words) {
    if (words != 2) return usage("Usage : %s <value>\n");
    global_alpha = word_number(1);
    printf("Global Alpha set to %ld\n", static_cast<long>(global_alpha));
    return COMMAND_DONE;
}

int beta_command(int words) {
    if (words != 2) return usage("Usage : %s <value>\n");
    global_beta = word_number(1);
    printf("Global Beta set to %ld\n", static_cast<long>(global_beta));
    return COMMAND_DONE;
}

// Words 1-4 as one FEN text (fields 1-4; the move counters are never read).
void read_fen_from_words() {
    char fen[4 * (COMMAND_WORD_MAX + 1) + 1];
    snprintf(fen, sizeof fen, "%s %s %s %s", command_words[1], command_words[2], command_words[3],
             command_words[4]);
    // Missing fields leave blanks at the end, which are no field of their own.
    size_t n = strlen(fen);
    while (n > 0 && fen[n - 1] == ' ') fen[--n] = '\0';
    parse_fen(game_position, fen, true);
}

int setboard_command(int words) {
    if (words < 2) return usage("Usage : SETBOARD <FEN>\n");
    read_fen_from_words();
    return COMMAND_DONE;
}

int goto_command(int words) {
    if (words != 3) return usage("Usage : GOTO <mvno> <W/B>\n");
    const int ply_before = game_ply;
    goto_move(game_position, command_words[1], command_words[2]);
    if (game_ply != ply_before) end_console_game_after_step();
    return COMMAND_DONE;
}

int moves_command(int words) {
    if (words != 3) return usage("Usage : %s <from> <to>\n");
    print_move_list(command_words[1], command_words[2]);
    return COMMAND_DONE;
}

int result_command(int) {
    computer_plays[WHITE] = 0;
    computer_plays[BLACK] = 0;
    game_in_progress = 0;
    return COMMAND_DONE;
}

int level_command(int words) {
    if (words != 4) return usage("Usage : Level <Moves> <Time> <Inc>\n");
    set_level(command_words[1], command_words[2], command_words[3]);
    return COMMAND_DONE;
}

int ignored_command(int) { return COMMAND_DONE; }

// An interface of protocol version 2 or later asks for the engine's features. Set-up
// positions must reach the engine as FEN: the edit command carries neither castling
// rights nor an en-passant square, while the interface judges the engine's moves by
// the FEN it holds. Only what the engine honours is named; every other feature keeps
// the interface's default, which is what an engine without a feature line gets.
int protover_command(int words) {
    if (words >= 2 && word_number(1) >= 2) printf("feature setboard=1 done=1\n");
    return COMMAND_DONE;
}

int position_command(int) {
    if (strcmp(command_words[1], "startpos") == 0) set_initial_position(game_position);
    else read_fen_from_words();
    return COMMAND_DONE;
}

struct Command {
    const char* keyword;
    bool (*applies)();   // nullptr: always
    int (*run)(int words);
};

const Command COMMANDS[] = {
    {"MOVEGEN", nullptr, perft_command},
    {"PERFT", nullptr, perft_command},
    {"DEPTH", nullptr, depth_command},
    {"SD", nullptr, depth_command},
    {"ST", nullptr, limit_command},
    {"LIMIT", nullptr, limit_command},
    {"TIME", nullptr, time_command},
    {"OTIM", nullptr, otim_command},
    {"HASH", nullptr, hash_command},
    {"SKILL", nullptr, skill_command},
    {"AUTO", nullptr, auto_command},
    {"NAME", nullptr, name_command},
    {"ALPHA", nullptr, alpha_command},
    {"BETA", nullptr, beta_command},
    {"SETBOARD", nullptr, setboard_command},
    {"SET", nullptr, setboard_command},
    {"GOTO", nullptr, goto_command},
    {"MOVES", nullptr, moves_command},
    {"MOVELIST", nullptr, moves_command},
    {"RESULT", nullptr, result_command},
    {"LEVEL", nullptr, level_command},
    {"DRAW", nullptr, ignored_command},
    {"COMPUTER", nullptr, ignored_command},
    {"RANDOM", nullptr, ignored_command},
    {"RATING", nullptr, ignored_command},
    {"PROTOVER", in_xboard_mode, protover_command},
    // The interface's replies to the feature line.
    {"ACCEPTED", in_xboard_mode, ignored_command},
    {"REJECTED", in_xboard_mode, ignored_command},
    {"POSITION", in_uci_mode, position_command},
};

// A word that is no keyword is a move: a legal one is played and recorded.
int play_typed_move() {
    Position scratch = game_position;
    Move m = parse_move(command_words[0], scratch, true);
    if (m == NO_MOVE) return COMMAND_DONE;
    play_on_game_record(m);
    return COMMAND_USER_MOVED;
}

}  // namespace

int count_words(const char* line) {
    int count = 0;
    for (const char* p = line; *p;) {
        while (*p && is_separator(*p)) ++p;
        if (!*p) break;
        ++count;
        while (*p && !is_separator(*p)) ++p;
    }
    return count;
}

void split_words(const char* line, int count) {
    const char* p = line;
    for (int i = 0; i < COMMAND_MAX_WORDS; ++i) {
        char* slot = command_words[i];
        slot[0] = '\0';
        if (i >= count) continue;
        while (*p && is_separator(*p)) ++p;
        int n = 0;
        while (*p && !is_separator(*p)) {
            if (n < COMMAND_WORD_MAX) slot[n++] = *p;
            ++p;
        }
        slot[n] = '\0';
    }
}

void set_level(const char* moves, const char*, const char* increment) {
    moves_per_control = read_leading_number(moves);
    time_increment = read_leading_number(increment);
}

int interpret_command(const char* line) {
    int words = count_words(line);
    if (words == 0) {
        print_board(game_position);
        return COMMAND_DONE;
    }
    if (words > COMMAND_MAX_WORDS) {
        print_user_error(ERROR_ILLEGAL_INPUT);
        return COMMAND_DONE;
    }
    split_words(line, words);
    int i = 0;
    for (; command_words[0][i]; ++i) keyword[i] = static_cast<char>(toupper(static_cast<unsigned char>(command_words[0][i])));
    keyword[i] = '\0';

    if (words == 1) {
        for (const OneWordCommand& c : ONE_WORD_COMMANDS) {
            if (strcmp(keyword, c.keyword) == 0 && (!c.applies || c.applies())) return c.run();
        }
    }
    for (const Command& c : COMMANDS) {
        if (strcmp(keyword, c.keyword) == 0 && (!c.applies || c.applies())) return c.run(words);
    }
    return play_typed_move();
}

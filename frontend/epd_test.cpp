#include "frontend/epd_test.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/game_record.h"
#include "board/notation.h"
#include "board/position.h"
#include "board/settings.h"
#include "frontend/file_questions.h"
#include "frontend/game_snapshot.h"
#include "frontend/text_util.h"
#include "platform/platform.h"
#include "search/input_poll.h"
#include "search/search_state.h"
#include "search/think.h"
#include "search/transposition_table.h"

namespace {

constexpr int EPD_LINE_MAX = 259;

GameSnapshot saved_game;

// Clears what the run reads of a search. think searches no position without a
// legal move (mate, stalemate, a side without its king) and leaves the figures of
// the position before in place: they would be logged and timed for this one.
void forget_last_search() {
    iteration_depth = 0;
    node_count = 0;
    search_time_cs = 0;
    pv_text[0] = '\0';
    mate_found = 0;
    best_move_time = 0;
}

}  // namespace

int parse_epd_line(const char* line, char* position_text, EpdBestMoves best_moves, char* id) {
    position_text[0] = '\0';
    id[0] = '\0';
    for (int i = 0; i < EPD_MAX_BEST_MOVES; ++i) best_moves[i][0] = '\0';
    const int length = static_cast<int>(strlen(line));
    if (length <= 19) return 0;

    int start = 0;
    while (start < length && !isalnum(static_cast<unsigned char>(line[start]))) ++start;
    int end = start, blanks = 0;
    while (end < length && blanks < 4) {
        if (line[end] == ' ') ++blanks;
        ++end;
    }
    copy_text_cut(position_text, line, end < EPD_TEXT_MAX ? end : EPD_TEXT_MAX);

    const char* bm = strstr(line, "bm ");
    if (!bm) return 0;
    const char* p = bm + 3;
    int count = 0;
    while (*p && *p != ';') {
        if (*p == ' ') {
            ++p;
            continue;
        }
        int n = 0;
        char text[EPD_MOVE_TEXT_MAX + 1];
        while (*p && *p != ' ' && *p != ';') {
            if (n < EPD_MOVE_TEXT_MAX) text[n++] = *p;
            ++p;
        }
        text[n] = '\0';
        if (count < EPD_MAX_BEST_MOVES) strcpy(best_moves[count++], text);
    }

    const char* id_field = strstr(line, "id ");
    if (id_field) {
        const char* q = id_field + 3;
        int n = 0;
        while (q[n] && q[n] != ';' && n < EPD_TEXT_MAX) {
            id[n] = q[n];
            ++n;
        }
        id[n] = '\0';
    }
    return 1;
}

int move_matches_text(Move m, const char* text) {
    const size_t length = strlen(text);
    if (length < 2 || length > 7 || m == NO_MOVE) return 0;
    const int from = move_from(m), to = move_to(m);
    if (move_is_castling(m)) {
        if (to < from && (strcmp(text, "O-O-O") == 0 || strcmp(text, "0-0-0") == 0)) return 1;
        if (to > from && (strcmp(text, "O-O") == 0 || strcmp(text, "0-0") == 0)) return 1;
    }
    Position scratch = game_position;
    const int saved_strict = strict_san_input;
    strict_san_input = 1;
    Move parsed = parse_move(text, scratch, false);
    strict_san_input = saved_strict;
    return parsed == m ? 1 : 0;
}

int check_epd_answers(Move m, const EpdBestMoves best_moves) {
    int count = 0;
    while (count < EPD_MAX_BEST_MOVES && best_moves[count][0] != '\0') ++count;
    printf("--Answer");
    if (count > 1) printf("s");
    printf(": ");
    for (int i = 0; i < count; ++i) printf("%s ", best_moves[i]);
    printf("  ");
    for (int i = 0; i < count; ++i)
        if (move_matches_text(m, best_moves[i])) return 1;
    return 0;
}

void run_epd_test(const char* file_name, int seconds) {
    save_game_record(saved_game);
    const int saved_book = book_enabled;

    const bool asked = file_name[0] == '\0';
    char name[SETTING_TEXT_MAX + 1 + 4];
    if (asked) {
        if (!ask_file_to_read("Directory of EPD Files\n\n", CandidateFiles::EPD, ".epd", name)) return;
    } else {
        copy_text_cut(name, file_name, SETTING_TEXT_MAX);
    }
    FILE* file = open_file_to_read(name);
    if (!file) return;

    OutputFile log("Log File");
    OutputFile missed("Missed Positions File");
    bool cancelled = false;
    if (asked) {
        char answer[ANSWER_NAME_SIZE];
        if (ask_text("Output Log File ('.' for none) : ", answer, ANSWER_NAME_MAX))
            open_output_file(log, answer, "w", "Can't Open Output File %s!\n",
                             {{file, "Output File %s is the Input File!\n"}});
        else
            cancelled = true;
        // Two streams writing one file from its start would overwrite each other.
        if (!cancelled && ask_text("Missed Positions File ('.' for none) : ", answer, ANSWER_NAME_MAX))
            open_output_file(missed, answer, "w", "Can't Open Missed Positions File %s!\n",
                             {{file, "Missed Positions File %s is the Input File!\n"},
                              {log.file, "Missed Positions File %s is the Log File!\n"}});
        else
            cancelled = true;
    }
    if (!cancelled && seconds == 0 && !ask_number("Set Time Limit [1-3600s] : ", 1, 3600, &seconds))
        cancelled = true;
    if (cancelled) {
        fclose(file);
        close_output_file(log);
        close_output_file(missed);
        return;
    }

    ModeSnapshot modes;
    enter_console_searches(modes);
    min_search_depth = 2;
    epd_test_mode = 1;
    book_enabled = 0;
    move_time = static_cast<float>(seconds);
    // Every test position starts with empty tables, the first one too.
    free_hash_tables();

    int done = 0, correct = 0;
    bool failed = false;
    long long solution_cs = 0;
    char line[EPD_LINE_MAX + 1];
    char position_text[EPD_TEXT_MAX + 1];
    char id[EPD_TEXT_MAX + 1];
    EpdBestMoves best_moves;
    while (read_line_cut(file, line, EPD_LINE_MAX)) {
        if (!parse_epd_line(line, position_text, best_moves, id)) continue;
        // The position text keeps any blanks the line starts with; the board is
        // read from its first letter or digit.
        const char* fen = position_text;
        while (*fen && !isalnum(static_cast<unsigned char>(*fen))) ++fen;
        parse_fen(game_position, fen, true);

        printf("\n\nPosition %d - ", done + 1);
        printf(game_position.side_to_move == WHITE ? "White to play\n" : "Black to play\n");
        for (int limit = 9; limit <= 9999; limit = limit * 10 + 9)
            if (done > limit) printf("-");
        printf("--------------------------\n");
        printf("ID = %s\nFEN = %s\n", id, position_text);
        print_board(game_position);

        forget_last_search();
        const Move m = think();
        // A QUIT read during the search ends the run: the position it cut short is
        // not judged, and the files keep the positions that were finished.
        if (quit_requested) break;

        if (log.file) {
            append_format(log.record, "%s acd %d; acn %.0f; acs %.2f; bm ", position_text, iteration_depth,
                          static_cast<double>(node_count), search_time_cs / 100.0);
            for (int i = 0; i < EPD_MAX_BEST_MOVES && best_moves[i][0]; ++i)
                append_format(log.record, i ? " %s" : "%s", best_moves[i]);
            append_format(log.record, "; ce %d; id %s; pv %s", search_score, id, pv_text);
        }
        if (check_epd_answers(m, best_moves)) {
            printf(" ** Correct **\n");
            printf("Time To Solution = %.2f sec\n", best_move_time / 100.0);
            if (log.file) append_format(log.record, "; c0 \"Correct\"; c1 \"tts = %.2f\"", best_move_time / 100.0);
            ++correct;
            solution_cs += best_move_time;
        } else if (mate_found) {
            printf(" ** Alternative CM Found **\n");
            if (best_move_time < 1) printf("Time To Solution < 0.01 sec\n");
            else printf("Time To Solution = %.2f sec\n", best_move_time / 100.0);
            if (log.file) append_format(log.record, "; c0 \"Alternative Mate\"; c1 \"tts = %.2f\"", best_move_time / 100.0);
            ++correct;
            solution_cs += best_move_time;
        } else {
            printf(" !! Incorrect !!\n");
            if (log.file) append_format(log.record, "; c0 \"Incorrect\"");
            solution_cs += search_time_cs;
            if (missed.file) append_format(missed.record, "%s\n", line);
        }
        if (log.file) append_format(log.record, "\n");
        // The position's records are in the files before its count is shown and the
        // next search starts. A file that cannot take its record ends the run: the
        // positions after it would be searched for files that miss them.
        if (!write_record(log) || !write_record(missed)) {
            failed = true;
            break;
        }
        ++done;
        printf("Correct So Far : %d/%d\n", correct, done);
    }

    fclose(file);
    // A run that was quit, or whose files missed a record, is not completed: it has
    // no summary. The log's summary is written first, so that the run is reported
    // completed only with its files whole.
    bool completed = !quit_requested && !failed;
    // An empty suite has no average: it is reported as 0.
    const double average = done > 0 ? solution_cs / (done * 100.0) : 0.0;
    if (completed && log.file) {
        append_format(log.record, "Test Summary;\n");
        append_format(log.record, "Correct : %d/%d\n", correct, done);
        append_format(log.record, "Average Time To Solution = %.2f sec\n", average);
        append_format(log.record, "---END LOG---\n");
        completed = write_record(log);
    }
    if (!close_output_file(missed)) completed = false;
    if (!close_output_file(log)) completed = false;
    if (completed) {
        printf("\n\nTest Completed.\nResults;\n");
        printf("Correct : %d/%d\n", correct, done);
        printf("Average Time To Solution = %.2f sec\n", average);
    }

    epd_test_mode = 0;
    leave_console_searches(modes);
    restore_game_record(saved_game);
    book_enabled = saved_book;
}

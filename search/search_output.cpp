/*
 * Prints the progress and outcome of a search from the shared search state. A thinking line passes
 * through print_search_line, which decides whether it is due, to print_search_line_fields, which
 * picks the UCI or column layout. Both layouts rebuild the principal variation in pv_text by
 * following best moves through the hash table. print_search_statistics later takes the move it
 * names from that same buffer, so it depends on the last variation built.
 */
#include "search/search_output.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "board/legality.h"
#include "board/make_move.h"
#include "board/notation.h"
#include "board/settings.h"
#include "board/tables.h"
#include "search/eval/evaluate.h"
#include "search/eval/personality.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "search/transposition_table.h"
#include "tablebases/tablebases.h"

namespace {

// Bounds the move and undo arrays of the variation walk; keys has one entry more because a
// position's key is recorded before the limit is tested.
constexpr int MAX_PV_MOVES = 128;

inline double total_nodes() { return static_cast<double>(node_count + quiescence_node_count); }

// A padded count followed by its text.
void print_count(int64_t n, int width, const char* after) {
    pad_number(n, width);
    printf("%" PRId64 "%s", n, after);
}

}  // namespace

void pad_number(int64_t n, int width) {
    int length = n < 0 ? 1 : 0;
    // Adding 1 before negating keeps the smallest int64_t from overflowing. The loop below runs at
    // least once, so 0 counts as one digit. With width 5, -42 has length 3 and gets three blanks;
    // a number too long for the width gets none.
    uint64_t magnitude = n < 0 ? static_cast<uint64_t>(-(n + 1)) + 1 : static_cast<uint64_t>(n);
    do {
        ++length;
        magnitude /= 10;
    } while (magnitude != 0);
    for (int i = width + 1 - length; i > 0; --i) putchar(' ');
}

void build_pv_string(Position& pos) {
    pv_text[0] = '\0';
    size_t length = 0;
    uint64_t keys[MAX_PV_MOVES + 1];
    Move moves[MAX_PV_MOVES];
    UndoRecord undo[MAX_PV_MOVES];
    int j = 0;
    for (;;) {
        keys[j] = pos.hash_key;
        const HashEntry* e = probe_hash_table(pos);
        Move m = e ? e->best_move : NO_MOVE;
        // A position can recur after four plies at the earliest, and only with the same side to
        // move, hence the start at j - 4 and the steps of two. Without this stop, table moves that
        // form a cycle would be followed up to the move limit.
        if (j > 3) {
            for (int k = j - 4; k >= 0; k -= 2) {
                if (keys[k] == pos.hash_key) {
                    strcpy(pv_text + length, " &rep.");
                    length += 6;
                    m = NO_MOVE;
                    break;
                }
            }
        }
        // The table's move is tested for legality before it is made, since an entry is no proof
        // that its move fits this position.
        if (m == NO_MOVE || j >= MAX_PV_MOVES || !is_legal_move(pos, m)) break;
        char san[32];
        char* san_end = format_move_san(san, m, pos);
        const size_t san_length = static_cast<size_t>(san_end - san);
        // Room for a blank, the move and a closing " &rep." at the end of the text.
        if (length + san_length + 1 + 7 >= sizeof pv_text) break;
        if (j > 0) pv_text[length++] = ' ';
        memcpy(pv_text + length, san, san_length);
        length += san_length;
        pv_text[length] = '\0';
        make_move(undo[j], pos, m);
        moves[j] = m;
        ++j;
    }
    // Moves are taken back last first, each with its own undo record, which returns pos to the
    // position the caller passed.
    while (j > 0) {
        --j;
        unmake_move(pos, moves[j], undo[j]);
    }
}

void print_pv(Position& pos) {
    build_pv_string(pos);
    printf("%s\n", pv_text);
}

void print_search_line(int score, Position& pos) {
    const int t = get_elapsed_centiseconds();
    // This runs before the early return below, so a change of best move is timed even when no line
    // is printed. The key is recomputed on a copy, leaving pos untouched.
    if (epd_test_mode) {
        Position scratch = pos;
        compute_hash_key(scratch);
        const HashEntry* e = probe_hash_table(scratch);
        if (e && e->best_move != NO_MOVE && e->best_move != tracked_best_move) {
            best_move_time = t;
            tracked_best_move = e->best_move;
        }
    }
    // At the console the first line of a stretch waits for 0.4 s, or a tenth of the
    // move time when that is shorter, unless the score is a mate.
    if (!line_printed && !protocol_mode && score <= MATE_THRESHOLD && 10 * move_time > t && t <= 39) return;
    line_printed = 1;
    print_search_line_fields(score, t, node_count, quiescence_node_count, pos);
}

void print_search_line_fields(int score, int t, uint64_t main_nodes, uint64_t quiescence_nodes, Position& pos) {
    if (uci_mode) {
        // The variation must be built before the second printf reads pv_text. Times are held in
        // centiseconds, so 45 is sent as 450 milliseconds.
        build_pv_string(pos);
        printf("info depth %d time %d nodes %.0f ", iteration_depth, t * 10, static_cast<double>(main_nodes));
        printf("tbhits %d score %d pv %s\n", tablebase_hits, score, pv_text);
        return;
    }

    pad_number(iteration_depth, 2);
    printf("%d ", iteration_depth);
    // An exclamation mark shows a score at or above the window, a question mark one at or below
    // it; either way the score is only a bound.
    const char mark = score >= window_beta ? '!' : (score <= window_alpha ? '?' : ' ');
    if (!protocol_mode && score > MATE_THRESHOLD) {
        // The distance counts plies: a mating move at ply 0 scores 32766 and prints Mate1, one at
        // ply 2 scores 32764 and prints Mate3. The extra blank keeps one-digit distances aligned.
        const int m = 32767 - score;
        if (m <= 9) putchar(' ');
        printf("Mate%d ", m);
    } else if (!protocol_mode && score < -MATE_THRESHOLD) {
        if (score < -32757) putchar(' ');
        printf("Lost%d ", score + 32767);
    } else if (!protocol_mode && score > 9999) {
        printf("   Won ");
    } else if (!protocol_mode && score < -9999) {
        printf("  Lost ");
    } else {
        pad_number(score, 5);
        printf("%d%c", score, mark);
    }
    pad_number(t, 6);
    printf("%d", t);
    const uint64_t all_nodes = main_nodes + quiescence_nodes;
    pad_number(static_cast<int64_t>(all_nodes), 10);
    printf("%.0f   ", static_cast<double>(all_nodes));
    print_pv(pos);
}

void print_status_line() {
    // The fourth figure is the number of root moves still to come after the current one: with 30
    // legal moves and index 4 it is 25.
    printf("stat01: %d %.0f %d %d %d\n", get_elapsed_centiseconds(), total_nodes(), iteration_depth,
           root_legal_moves - root_move_index - 1, root_legal_moves);
}

void print_search_statistics(int score, Position& root, Move chosen) {
    const int cs = get_elapsed_centiseconds();
    const int seconds = cs / 100;
    if (seconds > 999) printf("\nTime Taken : %d Seconds\n", seconds);
    else if (seconds > 99) printf("\nSearch Time : %.1f Seconds\n", cs * 0.01);
    else printf("\nSearch Time : %.2f Seconds\n", cs * 0.01);

    const double n = total_nodes();
    // The test for zero covers a search that ended before counting a node.
    const double qui = n > 0 ? 100.0 * static_cast<double>(quiescence_node_count) / n : 0.0;
    printf("Total Nodes Searched   : %.0f  (%.1f%% Qui)\n", n, qui);
    printf("Total Nodes Evaluated  : %.0f\n", static_cast<double>(evaluation_count));

    printf("Cuts       : Delta ");
    print_count(delta_cut_count, 7, "  : SEE     ");
    print_count(see_cut_count, 6, "  : Mate     ");
    print_count(mate_cut_count, 5, "\n");
    printf("           : Razor  ");
    print_count(razor_cut_count, 6, "  : Eval    ");
    print_count(lazy_eval_cuts, 6, "\n");

    printf("Extensions : Check ");
    print_count(check_extensions, 7, "  : OneRep  ");
    print_count(onereply_extensions, 6, "  : CMThreat ");
    print_count(cmthreat_extensions, 5, "\n           : Pawn  ");
    print_count(pawn_extensions, 7, "  : Recap   ");
    print_count(recap_extensions, 6, "  : RevCheck ");
    print_count(revcheck_extensions, 5, "\n");

    printf("Hash Stores (Size) : %" PRId64 "  (%d)\n", hash_store_count, hash_entry_count);
    // This clears the shared counters themselves, not just the printed figures, because probes are
    // made even with the table switched off.
    if (!use_hash) hash_hit_count = hash_probe_count = 0;
    printf("Hash Probes (Hits) : %" PRId64 "  (%" PRId64 ")\n", hash_probe_count, hash_hit_count);
    printf("EGTB Probes (Hits) : %d  (%d)\n", tablebase_probes, tablebase_hits);
    if (fail_high_count > 0)
        printf("Move Ordering      : %.1f%%\n",
               100.0 * static_cast<double>(first_move_fail_high_count) / static_cast<double>(fail_high_count));
    else
        printf("Move Ordering      : N/A\n");

    printf("Best Move = ");
    if (pv_text[0] != '\0') {
        // The first word of the variation is the move to play; strcspn gives the whole length when
        // there is only one move.
        const size_t first = strcspn(pv_text, " ");
        fwrite(pv_text, 1, first, stdout);
    } else if (chosen != NO_MOVE) {
        // A search stopped before the root stored a move still answers with one
        // (the best seen, else the first legal move): name that one.
        char san[32];
        *format_move_san(san, chosen, root) = '\0';
        fputs(san, stdout);
    }
    printf("\n");
    printf("Move Score = %d\n", score);
    if (easy_move) printf("(Easy Move)\n");
}

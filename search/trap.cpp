/*
 * Looks for moves that score slightly below the best one but looked different an iteration
 * earlier, and may prefer such a move. During the search record_trap_score files scores by squares
 * and iteration; run_trap_pass then rebuilds each move's row, rates its last change with
 * trap_factor, damps the gain with scale_by_count and may replace the caller's best move.
 * clear_trap_tables has to run before a new search, or old scores would still count as valid.
 */
#include "search/trap.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "board/game_record.h"
#include "board/notation.h"
#include "search/search_state.h"

int trap_scores[64][64][TRAP_ITERATIONS];
// Tells a recorded score of 0 from an iteration that recorded nothing.
int trap_score_valid[64][64][TRAP_ITERATIONS];

namespace {

// The key of the node that last recorded each move. The tables are keyed by the
// two squares only, so a recording may come from another node of the same ply;
// the pass lets a move compete only where it was recorded by the node itself.
uint64_t recording_key[64][64];

void print_row(const int* T, int k) {
    for (int d = 0; d <= k; ++d) printf("TScores[%d] = %d\n", d + 2, T[d]);
}

}  // namespace

void clear_trap_tables() {
    memset(trap_scores, 0, sizeof trap_scores);
    memset(trap_score_valid, 0, sizeof trap_score_valid);
    memset(recording_key, 0, sizeof recording_key);
}

void record_trap_score(const Position& pos, Move m, int score) {
    const int d = iteration_depth;
    if (d < 0 || d >= TRAP_ITERATIONS) return;
    // Rows hold the root side's scores only (a null-move verification node at this
    // ply would have the other side to move).
    if (pos.side_to_move != game_position.side_to_move) return;
    const int from = move_from(m), to = move_to(m);
    trap_scores[from][to][d] = score;
    trap_score_valid[from][to][d] = 1;
    // One key serves all iterations of a move, so it names the node that recorded it last.
    recording_key[from][to] = pos.hash_key;
}

// Measures the step from the previous iteration's score to a, in units of |a|: the first unit
// earns up to 0.75, the next three the rest. On an even ply, a = 40 after 20 gives 0.75 * 20 / 40
// = 0.375. Needs k of at least 1; with a = 0 the dividing branches are not reached.
float trap_factor(int a, const int* T, int k, int ply) {
    const int prev = T[k - 1];
    const int mag = a < 0 ? -a : a;
    double f;
    if (ply % 2 == 0) {
        if (prev >= a) f = 0;
        else if (a - mag < prev) f = 0.75 * (a - prev) / mag;
        else if (prev <= a - 4 * mag) f = 1;
        else f = 0.75 + 0.25 * (a - prev - mag) / (3.0 * mag);
    } else {
        if (prev <= a) f = 0;
        else if (prev < a + mag) f = 0.75 * (prev - a) / mag;
        else if (prev >= a + 4 * mag) f = 1;
        else f = 0.75 + 0.25 * (prev - a - mag) / (3.0 * mag);
    }
    return static_cast<float>(f);
}

// Above n = 1 this yields 0.15x, capped at 0.3n: for n = 40, x = 15 gives 2.25 and x = 100 gives
// 12.
float scale_by_count(float x, int n) {
    if (n <= 1) return x;
    if (x < 0) return 0;
    const int magnitude = n < 0 ? -n : n;
    const float e = static_cast<float>(2 * magnitude);
    const float f = static_cast<float>(0.3 * magnitude);
    if (x > e) return f;
    return f * x / e;
}

void run_trap_pass(const Position& pos, const ScoredMove* list, int count, int examined, int& best,
                   Move& best_move) {
    const int last = iteration_depth;
    // Iteration 3 is the minimum because trap_factor needs a previous score.
    if (count <= 0 || last < 3 || last >= TRAP_ITERATIONS) return;
    const int k = last - 2;
    int T[TRAP_ITERATIONS];
    for (int i = 0; i < count; ++i) {
        const Move m = list[i].move;
        const int from = move_from(m), to = move_to(m);
        if (i >= examined || !trap_score_valid[from][to][last] || recording_key[from][to] != pos.hash_key) {
            printf("Skip\n");
            continue;
        }
        T[k] = trap_scores[from][to][last];
        // Runs downward because a gap copies the next deeper score; a gap just before the last
        // iteration thus reads as no change and gives factor 0.
        for (int d = k - 1; d >= 0; --d) T[d] = trap_score_valid[from][to][d + 2] ? trap_scores[from][to][d + 2] : T[d + 1];
        const float tf = trap_factor(T[k], T, k, TRAP_PASS_PLY);
        const int profit = best - T[k];
        if (profit <= 0) continue;
        const float quality = static_cast<float>(profit) * tf;
        const float scale = scale_by_count(quality, best);
        // Rounding up makes any positive scale worth a full point. With best 40, score 39 and
        // factor 0.5, the scale is 0.075 and adjusted becomes 40, a tie that the move wins below.
        const int adjusted = static_cast<int>(T[k] + std::ceil(static_cast<double>(scale)));
        if (tf <= 0) continue;
        print_move_coordinates(m, true, stdout);
        if (best > adjusted) {
            printf("Skipping potential trap. Best = %d, score = %d, Tfactor = %f\n", best, T[k], tf);
            printf("profit = %d scale = %f trapQuality %f adjEval = %d\n", profit, scale, quality, adjusted);
            print_row(T, k);
        } else {
            printf("\n*** YOU'VE ACTIVATED MY TRAP CARD!\n");
            printf("Setting trap: Best = %d, score = %d, Tfactor = %f\n", best, T[k], tf);
            printf("profit = %d scale = %f trapQuality %f adjEval = %d\n\n", profit, scale, quality, adjusted);
            print_row(T, k);
            printf("\n");
            // best never drops here, and later moves in the list must compete with the raised
            // value.
            best = adjusted;
            best_move = m;
        }
    }
}

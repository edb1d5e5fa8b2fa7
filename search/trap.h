// The trap step of the last iteration: a move whose score has been climbing from
// one iteration to the next may take the place of the move that scored best, when
// its weighted gain makes up the difference. The search records every move's score
// at the nodes of TRAP_PLY and, in iteration 8, runs the trap pass at the end of
// those nodes; the think cycle clears the tables at every think that searches.
//
// Recording and pass share one even ply, so that the pass compares each move with
// that same move's history, scored from the root side's point of view.
#pragma once

#include "board/types.h"
#include "search/move_ordering.h"

constexpr int TRAP_PLY = 2;
constexpr int TRAP_RECORD_PLY = TRAP_PLY;
constexpr int TRAP_PASS_PLY = TRAP_PLY;
constexpr int TRAP_ITERATIONS = 50;

// Scores by from square, to square and iteration, from the point of view of the
// side to move at the recording node, and whether each one is set.
extern int trap_scores[64][64][TRAP_ITERATIONS];
extern int trap_score_valid[64][64][TRAP_ITERATIONS];

// Zeroes the score tables (think, before the first iteration).
void clear_trap_tables();
// A move just searched and unmade at a recording node pos, with its score.
void record_trap_score(const Position& pos, Move m, int score);
// The pass at the end of a trap node pos: list and count are the node's scored
// moves in the order its move loop left them, of which the first `examined` were
// taken up by the loop (searched, or found illegal). Only moves searched at this
// node can become its best; the pass may change best and best_move.
void run_trap_pass(const Position& pos, const ScoredMove* list, int count, int examined, int& best,
                   Move& best_move);

// The weight of a move's recent gain: a is T[k], the latest score of the row T,
// ply the ply of the node (its parity says whose point of view the row has).
float trap_factor(int a, const int* T, int k, int ply);
// Roughly 0.15 x, capped at 0.3 |n|, for n above 1; x itself otherwise.
float scale_by_count(float x, int n);

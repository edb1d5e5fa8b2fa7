// The trap step of the last iteration. The search records every move's score at
// the recording ply and runs the trap pass at the end of the nodes of the trap ply
// in iteration 8; the think cycle clears the tables at every think that searches.
// Not built yet: the hooks below are empty, so the search behaves as if no move
// ever qualified as a trap.
#pragma once

#include "board/types.h"
#include "search/move_ordering.h"

constexpr int TRAP_RECORD_PLY = 1;
constexpr int TRAP_PASS_PLY = 4;

// Zeroes the score tables (think, before the first iteration).
void clear_trap_tables();
// A move just searched at a recording node, with its score from that node's side.
void record_trap_score(Move m, int score);
// The pass over a trap node's list; it may change the node's best score and move.
void run_trap_pass(const ScoredMove* list, int count, int& best, Move& best_move);

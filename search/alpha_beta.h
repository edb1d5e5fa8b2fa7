// The recursive alpha-beta search with principal-variation re-searches, null move
// with verification, internal iterative deepening, extensions and razoring. The
// tables and counters it keeps for one think are in search_state.h.
#pragma once

#include "board/types.h"
#include "search/search_state.h"

// 1 when the move being searched at that ply captures (the recapture extension).
extern int capture_at_ply[MAX_SEARCH_PLY];

int search_position(Position& pos, int alpha, int beta, int depth, int ply, int check_kind,
                    int reversible_plies, int after_null, Move last_move);
// The null-move reduction in eighths of a ply; 0 means no null move here.
int null_move_reduction(const Position& pos, int depth);
// The extension sum of a move: halved beyond the extension limit, capped at 12.
int cap_extension(int sum, int ply, int extension_limit);
// The child depth after razoring a quiet move whose node stands `estimate` below
// alpha (counted when it reduces).
int razor_child_depth(int child_depth, int alpha, int estimate);

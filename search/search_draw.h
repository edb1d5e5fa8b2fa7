// The draw test of the search, shared by the main search and the quiescence search:
// the fifty-move count, bare material, and a repetition of the line being searched
// or of the game before it.
#pragma once

#include "board/types.h"

// 1 for a draw by the fifty-move count, bare material or (with_repetition) a
// repetition of the line or the game. With with_repetition the position's key is
// written into key_history at its ply, for the nodes below it.
int is_draw_in_search(const Position& pos, int ply, int reversible_plies, int with_repetition);

// The quiescence search: stand pat or try captures (all evasions in check) until
// the position is quiet, with its own capture estimates and delta and exchange cuts.
#pragma once

#include "board/types.h"
#include "search/move_ordering.h"

int quiescence_search(Position& pos, int alpha, int beta, int ply, int fifty, int check_kind);
// Orders the captures [begin, end) of a quiescence node; margin is alpha minus the
// node's stand-pat score. Returns the number of entries kept.
int score_quiescence_moves(const Move* begin, const Move* end, Position& pos, ScoredMove* out, int ply,
                           int margin, Move hash_move);

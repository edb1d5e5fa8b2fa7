// The quiescence search: stand pat or try captures (all evasions in check) until
// the position is quiet, with its own capture estimates, delta and exchange cuts,
// and two small material tests.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "search/move_ordering.h"

extern uint64_t quiescence_node_count;
extern int64_t delta_cut_count;
extern int64_t see_cut_count;

int quiescence_search(Position& pos, int alpha, int beta, int ply, int fifty, int check_kind);
// Orders the captures [begin, end) of a quiescence node; margin is alpha minus the
// node's stand-pat score. Returns the number of entries kept.
int score_quiescence_moves(const Move* begin, const Move* end, Position& pos, ScoredMove* out, int ply,
                           int margin, Move hash_move);
// +10000 / -10000 (White's view) for a bare king against mating material, else 0.
int decisive_material_score(const Position& pos);
// 1 for a known drawish material balance without pawns.
int is_drawish_material(const Position& pos);

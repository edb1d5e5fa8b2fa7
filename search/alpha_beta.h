// The recursive alpha-beta search with principal-variation re-searches, null move
// with verification, internal iterative deepening, extensions and razoring, and
// the tables and counters it keeps for one think.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "search/move_ordering.h"

constexpr int ONE_PLY = 8;
constexpr int MATE_THRESHOLD = 31767;
// Per-ply tables hold this many plies; no node at or beyond the last one searches
// deeper, whatever the extensions did.
constexpr int MAX_SEARCH_PLY = 200;
constexpr int SEARCH_PLY_LIMIT = MAX_SEARCH_PLY - 1;

extern Move search_best_move;
extern int capture_at_ply[MAX_SEARCH_PLY];
// Keys of the game positions since the last irreversible move (the current one at
// key_history_count), then one per ply of the line being searched.
constexpr int KEY_HISTORY_SIZE = MAX_GAME_PLIES + MAX_SEARCH_PLY;
extern uint64_t key_history[KEY_HISTORY_SIZE];
extern int key_history_count;
extern Move killer_first[MAX_SEARCH_PLY];
extern Move killer_second[MAX_SEARCH_PLY];
extern Move mate_killer[MAX_SEARCH_PLY];
extern int history_table[64][64];
// The ordering bonus of a killer move at a ply: 3000 for the mate killer, else
// 2000 for the first killer, else 1000 for the second.
inline int killer_bonus(Move m, int ply) {
    if (m == mate_killer[ply]) return 3000;
    if (m == killer_first[ply]) return 2000;
    if (m == killer_second[ply]) return 1000;
    return 0;
}
extern int stop_search;
extern int no_node_expanded;
extern int root_first_exchange;
extern int root_best_other_exchange;
extern int root_move_index;

extern uint64_t node_count;
extern int64_t fail_high_count;
extern int64_t first_move_fail_high_count;
extern int64_t check_extensions;
extern int64_t revcheck_extensions;
extern int64_t onereply_extensions;
extern int64_t cmthreat_extensions;
extern int64_t pawn_extensions;
extern int64_t recap_extensions;
extern int64_t razor_cut_count;

int search_position(Position& pos, int alpha, int beta, int depth, int ply, int check_kind,
                    int reversible_plies, int after_null, Move last_move);
// The null-move reduction in eighths of a ply; 0 means no null move here.
int null_move_reduction(const Position& pos, int depth);
// History and killers after a move raised alpha at that ply.
void update_killers_history(const ScoredMove& entry, int ply, int score);
// The extension sum of a move: halved beyond the extension limit, capped at 12.
int cap_extension(int sum, int ply, int extension_limit);
// The child depth after razoring a quiet move whose node stands `estimate` below
// alpha (counted when it reduces).
int razor_child_depth(int child_depth, int alpha, int estimate);
// 1 for a draw by the fifty-move count, bare material or (with_repetition) a
// repetition of the line or the game.
int is_draw_in_search(const Position& pos, int ply, int reversible_plies, int with_repetition);

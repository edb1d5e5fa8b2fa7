// Move ordering for the search: legality filtering where it is cheap, an ordering
// score for every kept move (hash move, captures by exchange value, killers,
// history, low-skill noise), the lazy selection of the best remaining move, and the
// killer and history rules that both searches apply after a move raised alpha.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "search/search_state.h"

struct ScoredMove {
    Move move;
    int32_t score;   // higher is tried earlier
};

// A scored list written in generation order. It keeps the highest score written
// (starting from 0) and where the hash move went; finish() puts the hash move above
// every other entry, with that score + 1, and gives the number of entries.
struct ScoredListWriter {
    ScoredMove* out;
    Move hash_move;
    int count = 0;
    int best = 0;
    int hash_index = -1;

    void add(Move m, int score) {
        out[count].move = m;
        out[count].score = score;
        if (score > best) best = score;
        if (m == hash_move) hash_index = count;
        ++count;
    }
    int finish() {
        if (hash_index >= 0) out[hash_index].score = best + 1;
        return count;
    }
};

// Scores the moves [begin, end) of the node at `ply` into `out` in list order and
// returns how many were kept. An illegal castling is dropped, and in check every
// move that leaves the king attacked. The position is made and unmade on and comes
// back unchanged.
int score_moves(const Move* begin, const Move* end, Position& pos, ScoredMove* out, int ply,
                Move hash_move, int check_kind);
// Brings the highest-scored entry of [start, end) to start (the first of equal
// scores wins) and returns it.
ScoredMove& pick_best_move(ScoredMove* list, int start, int end);

// The ordering bonus of a killer move at a ply: 3000 for the mate killer, else
// 2000 for the first killer, else 1000 for the second.
inline int killer_bonus(Move m, int ply) {
    if (m == mate_killer[ply]) return 3000;
    if (m == killer_first[ply]) return 2000;
    if (m == killer_second[ply]) return 1000;
    return 0;
}
// History and killers after a move raised alpha at that ply.
void update_killers_history(const ScoredMove& entry, int ply, int score);

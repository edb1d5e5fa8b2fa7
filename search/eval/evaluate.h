// The static evaluation's entry points.
#pragma once

#include <cstdint>

#include "board/types.h"

// A bare king against mating material.
constexpr int SCORE_DECISIVE = 10000;

// +SCORE_DECISIVE when Black's king is bare against White's mating material (a
// queen, a rook or bishops on both square colours), -SCORE_DECISIVE for the
// reverse, else 0.
int decisive_material_score(const Position& pos);
// 1 for pawnless material that cannot win for either side (the known draws).
int is_drawish_material(const Position& pos);

// Counted by evaluate_for_side_to_move (and by callers of evaluate_position that
// count their own evaluations); cleared when a search starts.
extern uint64_t evaluation_count;
// Early returns of evaluate_position (decisive or lazy); cleared when a search starts.
extern int lazy_eval_cuts;

// White-relative static score. alpha and beta (White's view) only decide the early
// returns. Rewrites the evaluation fields of the record (stage, majors/minors,
// attack-count maps); the pieces are left as they were.
int evaluate_position(Position& pos, int alpha, int beta);

// The score from the side to move's point of view, window in that view; counts
// the evaluation.
int evaluate_for_side_to_move(Position& pos, int alpha, int beta);

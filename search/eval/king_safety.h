// The king terms: middlegame king safety, castling and centre pawns, and the
// king's activity in thin endings.
#pragma once

#include "board/types.h"

// Endgame king table, the same for both colours.
extern const int KING_PST_ENDGAME[64];

// Safety of side's king on k, from that side's point of view (negative when the
// king is exposed). Reads the stage and the majors/minors counts that the fast
// evaluation has just written into the position.
int evaluate_king_safety(const Position& pos, Square k, int side);

// The unscaled sum of the king-safety items, and the edge-file term that is added
// after the scaling by the enemy force.
int king_safety_raw(const Position& pos, Square k, int side, int& edge_term);

// The final scaling of the king-safety sum: raw sum e, enemy force h (minors +
// 2 x majors + 1), total material points and the edge-file term m.
int scale_king_safety(int raw, int enemy_force, int total_material, int edge_term);

// Castled kings and centre pawns, White minus Black.
int evaluate_castling_and_centre(const Position& pos);

// Endgame activity of side's king on k, from that side's point of view.
int endgame_king_activity(Square k, const Position& pos, int side);

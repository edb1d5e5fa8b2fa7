// The fast half of the static evaluation: material with piece-square tables, the
// stage, king safety, passed-pawn detection with the passer term, the extra-minor
// and distant-majority terms, and the corrections for positions a side cannot win.
#pragma once

#include "board/types.h"

// Piece-square tables in White's view (Black reads them through square_mirror).
extern const int QUEEN_PST[64];
extern const int BISHOP_PST[64];
extern const int KNIGHT_PST[64];
extern const int ROOK_PST[64];
// Distant pawn majority by piece class and number of excess pawns.
extern const int MAJORITY_BONUS[3][16];

// Values that one evaluation passes from its fast part to the rest.
extern int fast_eval_raw;          // the fast sum before the can-win clamps and scaling
extern int white_can_win;
extern int black_can_win;
// The passed and breakthrough pawns it finds are kept in pawns.h.

// 2 with a queen, 1 with a rook and a bishop, else 0.
int piece_class(const Position& pos, int side);

// White-relative fast score. Writes game_stage and the majors/minors counts of the
// position and the globals above.
int evaluate_fast(Position& pos);

// Clears a side's can-win flag when its material cannot force a win.
void update_can_win_flags(const Position& pos);

// 1 for a drawish ending with bishops of opposite colours. Reads passed_pawns and
// the majors/minors counts, so it follows evaluate_fast on the same position.
int is_opposite_bishop_draw(const Position& pos);

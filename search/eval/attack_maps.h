// Attack-count maps: for every square, how many pieces of each colour attack it,
// and which colour controls a contested empty square.
#pragma once

#include "board/types.h"

// Cell of a square in the 12 x 12 mailbox of the attack-count maps (two border
// cells on every side, so knight, king and pawn steps never leave the map).
extern const int MAILBOX_CELL[64];

// Pawns of both colours on the board, stored by the last build_attack_maps.
extern int board_pawn_count;

// Rewrites both attack-count maps of the position and board_pawn_count.
void build_attack_maps(Position& pos);

// White's least valuable attackers of sq minus Black's; 2 when no pawn, knight,
// bishop, rook or queen of either colour attacks it.
int square_control(const Position& pos, Square sq);

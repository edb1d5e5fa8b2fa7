// Piece terms of the full evaluation: bishops, knights, rooks and queens beyond
// their material and square values (mobility, pins, traps, development, files,
// outposts, attacks on the enemy king).
#pragma once

#include "board/types.h"

extern const int ROOK_PAWN_COUNT_BONUS[17];
extern const int KNIGHT_OUTPOST_TABLE[64];

// Each term takes the piece's square, the position and the piece's side and
// answers from that side's point of view. They read the attack-count maps,
// game_stage, passed_pawns and board_pawn_count of the running evaluation.
int evaluate_bishop(Square sq, const Position& pos, int side);
int evaluate_knight(Square sq, const Position& pos, int side);
int evaluate_rook(Square sq, const Position& pos, int side);
int evaluate_queen(Square sq, const Position& pos, int side);

// Penalty (>= 0) for a piece that an enemy pawn can attack with its next move.
int pawn_harassment_penalty(Square sq, const Position& pos, int side);

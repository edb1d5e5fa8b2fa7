// Attack questions: checks and their kind, the check a move gives, attackers of a
// square, x-rays and the static exchange evaluation.
#pragma once

#include "board/types.h"

// CheckKind: the piece-code magnitude of the first attacker found.
constexpr int CHECK_NONE = 0;
constexpr int CHECK_PAWN = 1;
constexpr int CHECK_ROOK = 2;
constexpr int CHECK_KNIGHT = 3;
constexpr int CHECK_BISHOP = 4;
constexpr int CHECK_QUEEN = 5;
constexpr int CHECK_KING = 6;

int in_check(const Position& pos, int side);
int move_gives_check(const Position& pos, Move m);
Bitboard find_attackers(const Position& pos, Square sq);
Bitboard add_xray_attacker(const Position& pos, Bitboard attackers, Square from, Square target);
// Static exchange value in pawns; promoted_piece is a piece-code magnitude (0 none).
int evaluate_exchange(const Position& pos, Square from, Square to, int promoted_piece);

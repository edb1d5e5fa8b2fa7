// Attack questions: checks and their kind, the legality of a move, mate, attackers
// of a square, x-rays and the static exchange evaluation.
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
int is_castle_legal(Position& pos, Move m);
// Whether a move the generator wrote for the side to move is legal: a castling by
// is_castle_legal, any other move when it leaves the king unattacked. The position
// is made and unmade on and comes back unchanged.
bool generated_move_is_legal(Position& pos, Move m);
// Whether m is a legal move of the side to move (as the generator writes it, with
// its special flag). Moves read from the table, the book or the input are checked
// with it before they are made.
bool is_legal_move(Position& pos, Move m);
// The first legal move in generation order, NO_MOVE when there is none.
Move first_legal_move(Position& pos);
int is_checkmated(Position& pos, int check_kind);
int move_gives_check(const Position& pos, Move m);
Bitboard find_attackers(const Position& pos, Square sq);
Bitboard add_xray_attacker(const Position& pos, Bitboard attackers, Square from, Square target);
// Static exchange value in pawns; promoted_piece is a piece-code magnitude (0 none).
int evaluate_exchange(const Position& pos, Square from, Square to, int promoted_piece);

// Legality of moves and mate: each move is made on the position, its king's safety
// asked, and the move taken back, so the position comes back unchanged.
#pragma once

#include "board/types.h"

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

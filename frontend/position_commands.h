// GOTO, MOVES, EDIT and HINT: looking at or changing the game position outside play.
#pragma once

#include "board/types.h"

// Jumps to white's ("W", "WHITE") or black's ("B", "BLACK") move of that number
// along the recorded moves, forward or back; the side text is upper-cased in place.
void goto_move(Position& pos, char* move_number, char* side);
// Lists the recorded moves from one move number to another, in coordinates.
void print_move_list(const char* first, const char* last);
// Changes the board square by square from lines of standard input, then rebuilds
// the position from the edited board (the game record starts afresh).
void edit_board();
// Suggests a move from the book, else from the transposition table.
void give_hint();

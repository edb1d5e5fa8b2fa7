// GOTO, MOVES, EDIT and HINT: looking at or changing the game position outside play.
#pragma once

#include "board/types.h"

void goto_move(Position& pos, char* move_number, char* side);
void print_move_list(const char* first, const char* last);
void edit_board();
void give_hint();

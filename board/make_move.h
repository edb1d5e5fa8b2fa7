// Making and unmaking moves in place, every field kept current incrementally.
#pragma once

#include "board/types.h"

void make_move(UndoRecord& undo, Position& pos, Move m);
void unmake_move(Position& pos, Move m, const UndoRecord& undo);

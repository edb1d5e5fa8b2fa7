// The think cycle: what the command loop, pondering, annotation and the EPD runner
// call to choose a move, and the input code the search leaves for the loop.
#pragma once

#include "board/types.h"

// InputCode: what the search's input poll saw while it ran.
constexpr int INPUT_NONE = 0;
constexpr int INPUT_STOP = 1;
constexpr int INPUT_PLAY_MOVE = 2;
constexpr int INPUT_UNDO = 3;
constexpr int INPUT_NEW = 4;
constexpr int INPUT_RESIGN = 5;
constexpr int INPUT_MOVE_NOW = 6;

extern int input_code;

// Chooses a move for game_position (and plays it in the modes that play);
// NO_MOVE when there is none.
Move think();

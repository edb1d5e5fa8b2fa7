// The EVAL / SCORE / ANALY display of a position's static evaluation.
#pragma once

#include "board/types.h"

// Prints the material count and the static score of the position (a copy of the
// game position), or its tablebase value when a table answers.
void print_static_analysis(Position pos);

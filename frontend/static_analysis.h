// The EVAL / SCORE / ANALY display of a position's static evaluation.
#pragma once

#include "board/types.h"

void print_static_analysis(Position pos);

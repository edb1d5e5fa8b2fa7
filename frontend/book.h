// The opening book: loaded at start-up, probed before each search, extended by
// study, saved by SAVEBOOK and freed at exit.
#pragma once

#include "board/types.h"

void load_opening_book();
// A book move for the position (without its special flag) and its share of the
// position's weights in percent; NO_MOVE when the book has nothing.
Move probe_opening_book(const Position& pos, int* percent);
void save_opening_book();
void free_opening_book();

// What the search says: thinking lines in the console, xboard and UCI forms, the
// principal variation, the "stat01" status line and the statistics block.
#pragma once

#include <cstdint>

#include "board/types.h"

// Blanks so that n, printed next, ends width + 1 columns after the first blank.
void pad_number(int64_t n, int width);
// One thinking line for the root position of the running search.
void print_search_line(int score, Position& pos);
// The line itself for elapsed centiseconds t and the two node counts.
void print_search_line_fields(int score, int t, uint64_t main_nodes, uint64_t quiescence_nodes, Position& pos);
// The principal variation of the position, from the table's best moves, into
// pv_text; the position comes back unchanged.
void build_pv_string(Position& pos);
// The principal variation of the position and a newline.
void print_pv(Position& pos);
// The statistics block after a console search of root; chosen is the move the
// search answers with (NO_MOVE when it has none).
void print_search_statistics(int score, Position& root, Move chosen);
// "stat01: ..." for an analysing interface.
void print_status_line();

// EPD test suites: set up each position, think for a fixed time, compare the move
// with the line's best moves, and report, log and count the results.
#pragma once

#include "board/types.h"

constexpr int EPD_TEXT_MAX = 111;        // position text and id
constexpr int EPD_MOVE_TEXT_MAX = 19;
constexpr int EPD_MAX_BEST_MOVES = 10;

// The best moves of a test line; the list ends at the first empty text.
using EpdBestMoves = char[EPD_MAX_BEST_MOVES][EPD_MOVE_TEXT_MAX + 1];

// An empty file name or 0 seconds makes the run ask for them.
void run_epd_test(const char* file_name, int seconds);
// Splits a test line into its position text (the four position fields and the
// blank after them), its best moves and its id. Returns 1 for a test line, else 0.
int parse_epd_line(const char* line, char* position_text, EpdBestMoves best_moves, char* id);
// Prints the answers; 1 when the move is one of them.
int check_epd_answers(Move m, const EpdBestMoves best_moves);
// 1 when the text (coordinates, SAN or a castling word) denotes the move in the
// game position.
int move_matches_text(Move m, const char* text);

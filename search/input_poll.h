// Input that arrives while the engine searches: a non-blocking look at standard
// input, one line read when one is waiting, and its classification into the code
// that the search, the think cycle and the command loop act on.
#pragma once

#include "board/types.h"

// InputCode
constexpr int INPUT_NONE = 0;
constexpr int INPUT_STOP = 1;       // a stop word (and a resign line, once the search is over)
constexpr int INPUT_PLAY_MOVE = 2;  // analysis: a move was typed (analysis_move)
constexpr int INPUT_UNDO = 3;       // analysis: take the last move back
constexpr int INPUT_NEW = 4;        // analysis: start again from the initial position
constexpr int INPUT_RESIGN = 5;     // a line containing RESIGN
constexpr int INPUT_MOVE_NOW = 6;   // "?": play the best move found so far

extern int input_code;     // the last code the poll left
extern Move analysis_move; // the move typed during an analysis
// Set when the poll read the word QUIT alone on its line: the search stops as for
// any stop word, and the command loop then ends the program.
extern int quit_requested;

// Looks for a waiting line without blocking; reads exactly one line when one is
// there (whatever else arrived stays for the command loop) and classifies it.
int poll_input();
// The classification of one line (without its newline) read during a search.
int classify_input_line(const char* text);
// Whether the poll watches standard input in the current mode: always in protocol
// mode and at a terminal; with scripted console input only where nothing but input
// can end the wait (an analysis).
bool poll_watches_input();

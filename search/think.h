// The think cycle: what the command loop, pondering, annotation and the EPD runner
// call to choose a move. It answers from the book when it can, otherwise it runs
// iterative deepening on a copy of the game position, reports the move in the form
// of the mode, plays it in the modes that play, and in analysis waits for input.
#pragma once

#include "board/types.h"

// The results of the last search (search_score, pv_text ...) are in search_state.h.

// Chooses a move for game_position (and plays it in the modes that play);
// NO_MOVE when the side to move has none.
Move think();
// Counters, tables, clock allowance and skill for a search of the position.
void start_search(Position& pos);
// The root search of the iteration iteration_depth over the root position p.
int root_search(Position& p, int alpha, int beta, int root_check);
using RootSearch = int (*)(Position& p, int alpha, int beta, int root_check);
// One iteration: the full window in iteration 2 (or without use_window), else the
// aspiration window around search_score, searched again after a failure with the
// window opened on the side that failed and, after a second failure, with the full
// window; then the easy-move test. Returns the score the iteration accepts.
int search_iteration(Position& p, int root_check, RootSearch root);
// Fills key_history with the game positions since the last irreversible move;
// returns their count (also left in key_history_count by the caller).
int collect_repetition_keys();
// 1 to start the iteration next_depth, 0 to stop.
int continue_iterating(int score, int next_depth);
// Whether a finished search may resign: a deep enough search, less time than the
// opponent, a bad static score, and a game being played (not pondering, analysing
// or testing).
bool resignation_considered();
// 1 when the engine resigned.
int maybe_resign(int score);

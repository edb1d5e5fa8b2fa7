// How long a search may run: the share of the clock for each move in protocol
// mode, the running allowance (shorter for an easy move, longer when the score
// falls), the test the search makes between moves, and the search clock.
#pragma once

#include "platform/platform.h"

extern ClockTime search_start_time;
extern float time_limit;     // seconds: the allowance of the running search
extern int panic_mode;       // almost no time left: no null move, no deepening, no ageing;
                             // the clock binds from the second iteration
// Whether the quiescence search may store its cut-offs and its results.
extern int quiescence_store_cutoffs;
extern int quiescence_store_results;

// search_start_time = now.
void read_clock();
// Centiseconds since search_start_time.
int get_elapsed_centiseconds();
// Protocol mode: move_time from the clock, panic_mode and the quiescence store
// switches.
void allocate_move_time();
// Recomputes time_limit from move_time for the root score just found.
void adjust_time_limit(int score);
// 1 when the search must stop now.
int search_time_is_up(int ply, int score);

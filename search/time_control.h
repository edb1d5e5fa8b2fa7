// How long a search may run: the share of the clock for each move in protocol
// mode, the running allowance (shorter for an easy move, longer when the score
// falls), the test the search makes between moves, and the search clock.
#pragma once

// The clock state (search_start_time, time_limit, panic_mode and the quiescence
// store switches) is in search_state.h.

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

// The search clock: the start of the current search and the time since then.
#pragma once

#include "platform/platform.h"

extern ClockTime search_start_time;

// search_start_time = now.
void read_clock();
// Centiseconds since search_start_time.
int get_elapsed_centiseconds();

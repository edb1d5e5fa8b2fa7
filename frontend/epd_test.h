// EPD test suites: set up each position, think, compare with the best moves.
#pragma once

// An empty file name or 0 seconds makes the run ask for them.
void run_epd_test(const char* file_name, int seconds);

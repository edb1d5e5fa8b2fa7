// Thinking on the opponent's time, and the non-blocking test for waiting input.
#pragma once

// Searches the position after the expected reply until input arrives.
void ponder();
// 0 when nothing waits on standard input, else a positive count; ended or broken
// input counts as waiting, so that the reader goes on and meets the end.
unsigned input_available();

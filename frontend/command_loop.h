// The game defaults set once at start-up, the console prompt and the command loop.
#pragma once

// The initial position and an empty game record, the clocks, the time per move,
// the minimum depth, the search window and the random seed.
void init_game_defaults();
// "[move]W > " or "[move]B > ", marked "+" in check and "#" when mated.
void print_prompt();
// Reads and executes lines until QUIT or the end of input.
void run_command_loop();

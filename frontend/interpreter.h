// The command interpreter: one input line is a console command, an xboard or
// UCI-style command, or a move.
#pragma once

// CommandResult: what the command loop does next.
constexpr int COMMAND_QUIT = -1;
constexpr int COMMAND_DONE = 0;
constexpr int COMMAND_COMPUTER_MOVE = 1;
constexpr int COMMAND_USER_MOVED = 2;
constexpr int COMMAND_AUTO_PLAY = 3;

// A line holds at most this many words of at most COMMAND_WORD_MAX characters.
constexpr int COMMAND_MAX_WORDS = 10;
constexpr int COMMAND_WORD_MAX = 259;

// The words of the line being executed, as typed; unused slots are empty.
extern char command_words[COMMAND_MAX_WORDS][COMMAND_WORD_MAX + 1];

int interpret_command(const char* line);
// Words are runs of characters other than the blank and the newline.
int count_words(const char* line);
// Fills slots 0..count-1 with the line's words and empties the others.
void split_words(const char* line, int count);
// LEVEL: moves per control and the increment; the base time is not read.
void set_level(const char* moves, const char* base_time, const char* increment);

// Reading the games of a PGN file, one at a time: the result and the players'
// ratings and names from the tag lines, the moves from the movetext (played on a
// scratch position to check them). Every game starts from the initial position.
#pragma once

#include <cstdio>

#include "board/types.h"

// Result codes of a game.
constexpr int PGN_WHITE_WON = 0;
constexpr int PGN_BLACK_WON = 1;
constexpr int PGN_OTHER_RESULT = 2;   // a draw, "*", or no Result tag

// Longest tag or movetext line the reader keeps whole.
constexpr int PGN_LINE_MAX = 1023;
// Room for a player's name (at most PGN_NAME_SIZE - 1 characters).
constexpr int PGN_NAME_SIZE = 272;

// A PGN file being read, with what the reader has read of it beyond the game it
// returned last: the character that began the next game (the "[" of its first tag
// line), or the movetext that follows a tag on its line. The file is only read
// forward, never repositioned, so that a pipe or a FIFO reads as a regular file
// does. The caller opens and closes the file: PgnFile input{file}.
struct PgnFile {
    FILE* file;
    char ahead[PGN_LINE_MAX + 2] = {};   // room for a kept line and its line end
    int ahead_next = 0;                  // the next character of it to read
    int ahead_end = 0;
};

// Whether the file has ended with the last game read: nothing but blanks, comments
// and escape lines stood after it.
bool pgn_file_ended(const PgnFile& pgn);

// Reads the next game. Returns a malloc'ed array of its moves (the caller frees it)
// with their number in *count, or nullptr at the end of the file, for a game
// without moves, and after an illegal move or a stray closing bracket. *no_moves,
// when given, tells these apart: it is set for a game without moves (a result
// alone, as a forfeit is written, or tags only, up to the next game's tags or the
// end of the file), past which the reading goes on with the next game, and cleared
// when the reading ends (the end of the file, a fault).
// A game's tag section is one run of tag lines: a blank line ends it, and so does
// the first line that is not a tag line, or text after the tags of a line, where
// the movetext begins. A tag given twice in it keeps its later value, but for a
// Result that names no winner, which leaves a winner named before it standing.
// *elo is the winner's rating, or the smaller rating for a game without a winner.
// Each game starts with no result, ratings or names: the names (upper-cased, an
// escaped quote or backslash read as itself) are emptied and then written from the
// game's tags, when a buffer of PGN_NAME_SIZE bytes is given.
Move* read_pgn_game(PgnFile& pgn, int* result, int* count, int* elo, char* white_name, char* black_name,
                    bool* no_moves = nullptr);

// The initial position on a scratch position, leaving the game record alone
// (set_initial_position starts a new game record).
void set_initial_scratch_position(Position& pos);

// Weight a study gives a winning move by its rating: 1 below 2400, else
// (rating - 2200) / 100.
int elo_weight(int rating);

// The small operating-system layer: clock, calendar, standard input shared between
// line reads and the search's non-blocking poll, the shared random generator,
// signals, file listing and file identity. Everything else in the engine is
// portable C++.
#pragma once

#include <cstdio>

// ---- Clock -------------------------------------------------------------------
// A wall-clock reading in whole seconds and milliseconds (monotonic origin).
struct ClockTime {
    long long seconds;
    int milliseconds;
};
ClockTime read_wall_clock();
// Calendar time in seconds since the epoch (seeds the random generator).
long long calendar_seconds();
// Today's date as "MM/DD/YY" into out (at least 9 bytes).
void format_date_mmddyy(char* out);

// ---- Standard streams --------------------------------------------------------
// Makes standard output unbuffered and sets up the shared input reader.
void init_standard_streams();

// Reads one line from standard input like fgets: at most size - 1 bytes, stopping
// after a newline (which is kept). A carriage return just before the newline is
// dropped. Returns buf, or nullptr when the input has ended and nothing was read.
// A line longer than size - 1 bytes comes back in pieces.
char* input_read_line(char* buf, int size);

// Number of bytes that can be read without blocking: bytes already buffered, or
// what the descriptor reports. Ended input (or a broken descriptor) counts as 1 so
// that the caller goes on to read and meets the end. Never blocks, never consumes.
unsigned input_bytes_waiting();

// Whether standard input is a terminal (the console proper).
bool stdin_is_terminal();

// True once a read has met the end of standard input and no buffered byte is left.
bool input_has_ended();

// True when standard input has ended and no byte of it is left. Unlike
// input_has_ended it looks at the descriptor itself, without waiting, so a closed
// pipe is seen before any line read meets its end; what it finds stays buffered.
bool input_is_exhausted();

// Test hook: replaces standard input by the given text (the reader then ends
// after it). Used by unit tests that drive line-reading code.
void input_set_test_text(const char* text);

// ---- Text files --------------------------------------------------------------
// fgets for text files: a carriage return just before the newline is dropped.
char* read_text_line(char* buf, int size, FILE* file);
// Reads the rest of a line whole, its line end consumed and not kept: at most
// max_chars characters are kept in out (the rest of a longer line is dropped), and
// a carriage return that ends the kept text is dropped too. False when the file had
// ended before any character.
bool read_line_cut(FILE* file, char* out, int max_chars);

// ---- Random numbers ----------------------------------------------------------
// The engine's one random generator: values 0..32767, seeded by game_srand.
void game_srand(unsigned seed);
int game_rand();
constexpr int GAME_RAND_MAX = 32767;

// ---- Signals and files -------------------------------------------------------
// Protocol modes ignore the interrupt signal an interface may send.
void ignore_interrupt_signal();
// Lists the files of the current directory whose names match a fixed pattern such
// as "*.pgn", one name per line in name order. No shell is involved.
void list_matching_files(const char* pattern);
// The listings shown before a file-name question. The patterns are fixed here so
// that no text a user typed ever reaches the listing.
enum class CandidateFiles { PGN, BOOK, EPD };
void list_candidate_files(CandidateFiles kind);
// Whether the name names the very file the open stream reads or writes (the same
// device and inode), however it is written: "x.pgn", "./x.pgn", a hard or symbolic
// link. False when no file has that name.
bool names_open_file(const char* name, FILE* file);

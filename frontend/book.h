// The opening book: positions (keyed by FEN fields 1-4) with weighted moves. It is
// read from book_file_name once at start-up, probed before each search, extended in
// memory by studying PGN games, written out by SAVEBOOK and freed at exit.
//
// Book file: pairs of lines, the position key, then its moves in coordinates each
// followed by its weight in braces ("e2e4{25} d2d4{10}"), ended by "#END#". Lines
// of any length are read whole, so every book the writer saves reads back whole.
#pragma once

#include <cstdint>

#include "board/types.h"

// The most moves one position can hold (move_count is a signed byte).
constexpr int BOOK_MAX_MOVES = 127;

// One book position. The key and the two arrays belong to the entry; use the
// functions below to add to them.
struct BookEntry {
    char* position_key;   // format_position_key text
    int8_t move_count;
    Move* moves;          // from the file: no special flag (castling is the king's move);
                          // learned by study: as the game's move was made
    int32_t* weights;     // parallel to moves
};

// Entries in file order, then the positions learned in this run.
extern BookEntry* book_entries;
extern int book_entry_count;

// Reads book_file_name ("Could not find Opening Book ..." when it cannot be opened),
// then reports "[N Positions]". Unreadable parts of the file are skipped.
void load_opening_book();

// A weighted random choice among the position's book moves, only while the two
// sides together have 55 material points or more. Only moves that are legal in
// pos take part: the result is the legal move as the generator writes it (with its
// special flag for castling and en passant), and *percent its share of the weights
// of the legal book moves. NO_MOVE when the book has nothing for pos.
Move probe_opening_book(const Position& pos, int* percent);

// The SAVEBOOK command: lists the .dat files, asks for a name ("." cancels) and
// writes the whole book to it.
void save_opening_book();
void free_opening_book();

// ---- Adding to the book (used by the study of PGN games) -------------------------
// Index of the first entry whose key equals key exactly, or -1. Later entries with
// the same key are kept but never found.
int find_book_entry(const char* key);
// Appends a new position without moves; returns its index, or -1 when no memory
// was left (the book is then unchanged).
int add_book_entry(const char* key);
// Appends move m with its weight to entry `index`. Returns false (and changes
// nothing) when the entry already holds BOOK_MAX_MOVES moves or no memory was left.
// To reinforce a known move, add to book_entries[index].weights[j] directly.
bool add_book_move(int index, Move m, int32_t weight);

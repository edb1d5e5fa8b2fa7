// The two transposition tables (white to move, black to move), allocated at the
// first search and thrown away by HASH, NEW, analysis and EPD runs and at exit.
#pragma once

#include <cstdint>

#include "board/types.h"

struct HashEntry {
    Move best_move;
    uint64_t key;
    int16_t depth;     // eighths of a ply; a slot is in use only when above 0
    int16_t score;
    uint8_t flags;     // bits 6-7 the bound, bits 0-5 the age
};

extern HashEntry* hash_table_white;
extern HashEntry* hash_table_black;
extern int hash_entry_count;    // entries per table; 0 = not allocated

// The largest prime not above n (3 for n of 4 or less).
int prime_below(int n);
// Creates both tables, zero-filled, from hash_size_exponent; nothing when they exist.
void allocate_hash_tables();
// Releases both tables; the next search allocates them again at the size then set.
void free_hash_tables();

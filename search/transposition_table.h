// The two transposition tables (white to move, black to move): one slot per index,
// addressed by the upper half of the position key. They are allocated at the first
// search, aged after each search and thrown away by HASH, NEW, analysis and EPD
// runs and at exit.
#pragma once

#include <cstdint>

#include "board/types.h"

struct HashEntry {
    Move best_move;    // NO_MOVE when none
    uint64_t key;      // the full key of the stored position
    int16_t depth;     // eighths of a ply; a slot is in use only when above 0
    int16_t score;     // as the storing search returned it
    uint8_t flags;     // bits 6-7 the bound, bits 0-5 the age
};

// HashBound, kept in bits 6-7 of the flags.
constexpr int BOUND_EXACT = 0;
constexpr int BOUND_LOWER = 1;
constexpr int BOUND_UPPER = 2;
constexpr int BOUND_MATE_THREAT = 3;

constexpr int HASH_AGE_MASK = 0x3F;
constexpr int HASH_BOUND_MASK = 0xC0;

inline int hash_entry_bound(const HashEntry& e) { return e.flags >> 6; }
inline int hash_entry_age(const HashEntry& e) { return e.flags & HASH_AGE_MASK; }

// What a usable entry's bound does to a node's window: true when its score ends the
// node (an exact score, a lower bound at or above beta, an upper bound at or below
// alpha); otherwise the bound narrows alpha or beta. A mate-threat entry changes
// nothing here.
inline bool hash_bound_cuts(const HashEntry& e, int& alpha, int& beta) {
    const int s = e.score;
    switch (hash_entry_bound(e)) {
        case BOUND_EXACT:
            return true;
        case BOUND_LOWER:
            if (s >= beta) return true;
            if (s > alpha) alpha = s;
            return false;
        case BOUND_UPPER:
            if (s <= alpha) return true;
            if (s < beta) beta = s;
            return false;
        default:
            return false;
    }
}

extern HashEntry* hash_table_white;
extern HashEntry* hash_table_black;
extern int hash_entry_count;    // entries per table; 0 = not allocated

// Probes, probes that found their position, and stores that filled a slot anew.
extern int64_t hash_probe_count;
extern int64_t hash_hit_count;
extern int64_t hash_store_count;

// The largest prime not above n (3 for n of 4 or less).
int prime_below(int n);
// Entries per table for a size exponent: the largest prime below 512 x 2^h / 24.
int hash_entries_for_exponent(int exponent);
// Creates both tables, zero-filled, from hash_size_exponent; nothing when they
// exist. A failed allocation is reported once per size and leaves no table, so the
// search runs without one.
void allocate_hash_tables();
// Releases both tables; the next search allocates them again at the size then set.
void free_hash_tables();

// The entry stored for the position, or nullptr. A hit clears the entry's age.
HashEntry* probe_hash_table(const Position& pos);
// bound is BOUND_EXACT, BOUND_LOWER or BOUND_UPPER; a set mate_threat stores the
// mate-threat bound instead. ply 0 (the root) always replaces the slot.
void hash_store(const Position& pos, int score, Move move, int depth, int bound, int mate_threat,
                int ply);
// Raises the age of every slot (kept at the largest age once there); nothing in
// panic mode or without tables.
void hash_age();

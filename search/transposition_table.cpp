/*
 * Remembers search results by position in two arrays, one for each side to move, with a single
 * candidate slot per position. hash_entry_count doubles as the "tables exist" flag: while it is 0,
 * probing, storing and aging return at once and the search runs without tables. Probes and stores
 * reset a slot's age and hash_age raises it, so a nonzero age marks a slot unused since the last
 * aging, which any new position may take.
 */
#include "search/transposition_table.h"

#include <cstdio>
#include <cstdlib>

#include "board/settings.h"
#include "search/search_state.h"

HashEntry* hash_table_white = nullptr;
HashEntry* hash_table_black = nullptr;
int hash_entry_count = 0;
int64_t hash_probe_count = 0;
int64_t hash_hit_count = 0;
int64_t hash_store_count = 0;

namespace {

// The size whose allocation failed last, so that the failure is reported once and
// not at every search.
int failed_exponent = -1;

// Callers must have checked that hash_entry_count is not 0, since it is the divisor here.
inline HashEntry* slot_for(const Position& pos) {
    HashEntry* table = pos.side_to_move == WHITE ? hash_table_white : hash_table_black;
    uint32_t upper = static_cast<uint32_t>(pos.hash_key >> 32);
    return table + upper % static_cast<uint32_t>(hash_entry_count);
}

}  // namespace

// Trial division by odd numbers up to the square root of n, which also covers the smaller
// candidates. For n = 21 the root is 4; 21 divides by 3, 19 does not, so 19 is returned.
int prime_below(int n) {
    if (n <= 4) return 3;
    int root = 1;
    while (static_cast<long long>(root + 1) * (root + 1) <= n) ++root;
    int candidate = n % 2 == 0 ? n - 1 : n;
    for (;; candidate -= 2) {
        bool divisible = false;
        for (int d = 3; d <= root; d += 2) {
            if (candidate % d == 0) {
                divisible = true;
                break;
            }
        }
        if (!divisible) return candidate;
    }
}

int hash_entries_for_exponent(int exponent) {
    // The size is per table, not for the pair. Exponent 0 gives 512 / 24 = 21, hence 19 entries.
    long long bytes = 512LL << exponent;
    return prime_below(static_cast<int>(bytes / 24));
}

void allocate_hash_tables() {
    // A changed hash_size_exponent has no effect until free_hash_tables has run.
    if (hash_entry_count != 0) return;
    int count = hash_entries_for_exponent(hash_size_exponent);
    // Zero filling matters: depth 0 is what marks a slot as empty.
    hash_table_white = static_cast<HashEntry*>(calloc(static_cast<size_t>(count), sizeof(HashEntry)));
    hash_table_black = static_cast<HashEntry*>(calloc(static_cast<size_t>(count), sizeof(HashEntry)));
    // One of the two may have succeeded; free_hash_tables releases it, and free accepts the null
    // one.
    if (!hash_table_white || !hash_table_black) {
        free_hash_tables();
        if (failed_exponent != hash_size_exponent) {
            fprintf(stderr, "Not enough memory for the hash tables (2 x %d entries): searching without them\n",
                    count);
            failed_exponent = hash_size_exponent;
        }
        return;
    }
    failed_exponent = -1;
    // Set last, because a nonzero count lets the other functions index both tables.
    hash_entry_count = count;
}

void free_hash_tables() {
    free(hash_table_white);
    free(hash_table_black);
    hash_table_white = nullptr;
    hash_table_black = nullptr;
    hash_entry_count = 0;
}

HashEntry* probe_hash_table(const Position& pos) {
    if (hash_entry_count == 0) return nullptr;
    HashEntry* e = slot_for(pos);
    ++hash_probe_count;
    // The full key is compared because different positions can share a slot. The returned pointer
    // leads into the table, so a later store may overwrite what it shows.
    if (e->depth <= 0 || e->key != pos.hash_key) return nullptr;
    e->flags &= HASH_BOUND_MASK;
    ++hash_hit_count;
    return e;
}

void hash_store(const Position& pos, int score, Move move, int depth, int bound, int mate_threat,
                int ply) {
    if (hash_entry_count == 0) return;
    HashEntry* e = slot_for(pos);
    ++hash_probe_count;
    const uint8_t flags = mate_threat ? static_cast<uint8_t>(BOUND_MATE_THREAT << 6)
                                      : static_cast<uint8_t>(bound << 6);
    if (e->depth > 0 && e->key == pos.hash_key) {
        e->flags &= HASH_BOUND_MASK;
        ++hash_hit_count;
        // Done before the depth test, so even a shallower result can supply a missing move.
        if (e->best_move == NO_MOVE) e->best_move = move;
        // Below the root a shallower result never replaces a deeper one.
        if (ply > 0 && e->depth > depth) return;
        e->depth = static_cast<int16_t>(depth);
        e->score = static_cast<int16_t>(score);
        if (move != NO_MOVE) e->best_move = move;
        e->flags = flags;
        return;
    }
    // A stale slot (aged since it was last used) goes to any position.
    if (ply <= 0 || hash_entry_age(*e) != 0 || depth >= e->depth) {
        // Written even when it is NO_MOVE, as the old move may belong to another position.
        e->best_move = move;
        e->key = pos.hash_key;
        e->score = static_cast<int16_t>(score);
        e->depth = static_cast<int16_t>(depth);
        e->flags = flags;
        ++hash_store_count;
    }
}

void hash_age() {
    if (panic_mode || hash_entry_count == 0) return;
    HashEntry* tables[2] = {hash_table_white, hash_table_black};
    for (HashEntry* table : tables) {
        for (int i = 0; i < hash_entry_count; ++i) {
            // Without the limit, 0x7F + 1 = 0x80 would turn a lower bound into an upper bound.
            uint8_t f = table[i].flags;
            // The age saturates, so the bound bits above it never change.
            if ((f & HASH_AGE_MASK) != HASH_AGE_MASK) table[i].flags = static_cast<uint8_t>(f + 1);
        }
    }
}

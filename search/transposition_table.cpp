// Allocation and release of the transposition tables. Probing, storing and ageing
// come with the search.
#include "search/transposition_table.h"

#include <cstdlib>

#include "frontend/settings.h"

HashEntry* hash_table_white = nullptr;
HashEntry* hash_table_black = nullptr;
int hash_entry_count = 0;

int prime_below(int n) {
    if (n <= 4) return 3;
    for (int candidate = n;; --candidate) {
        bool prime = candidate % 2 != 0;
        for (int d = 3; prime && d <= candidate / d; d += 2) prime = candidate % d != 0;
        if (prime) return candidate;
    }
}

void allocate_hash_tables() {
    if (hash_entry_count != 0) return;
    // Each table takes 512 x 2^h bytes at 24 bytes budgeted per entry.
    long long bytes = 512LL << hash_size_exponent;
    int count = prime_below(static_cast<int>(bytes / 24));
    hash_table_white = static_cast<HashEntry*>(calloc(count, sizeof(HashEntry)));
    hash_table_black = static_cast<HashEntry*>(calloc(count, sizeof(HashEntry)));
    if (!hash_table_white || !hash_table_black) {
        free_hash_tables();
        return;
    }
    hash_entry_count = count;
}

void free_hash_tables() {
    free(hash_table_white);
    free(hash_table_black);
    hash_table_white = nullptr;
    hash_table_black = nullptr;
    hash_entry_count = 0;
}

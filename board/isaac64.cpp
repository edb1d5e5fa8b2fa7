// ISAAC-64, the published generator, used only to draw the hash keys. Seeded from
// an all-zero seed, so the keys are the same on every run.
#include <cstdint>

#include "board/tables.h"

namespace {

constexpr int RAND_SIZE_LOG = 8;
constexpr int RAND_SIZE = 1 << RAND_SIZE_LOG;

uint64_t results[RAND_SIZE];   // the seed words before seeding, then each batch
uint64_t memory[RAND_SIZE];
uint64_t reg_a, reg_b, reg_c;
int results_left;

// Picks a word by bits 3-10 of x: x = 24 reads memory[3], and the mask keeps the index below 256.
inline uint64_t indirect(uint64_t x) { return memory[(x >> 3) & (RAND_SIZE - 1)]; }

// Stirs the eight words in place; later lines read what earlier ones wrote, so their order is part
// of the result. Overflow wraps modulo 2^64.
inline void mix(uint64_t& a, uint64_t& b, uint64_t& c, uint64_t& d, uint64_t& e, uint64_t& f,
                uint64_t& g, uint64_t& h) {
    a -= e; f ^= h >> 9;  h += a;
    b -= f; g ^= a << 9;  a += b;
    c -= g; h ^= b >> 23; b += c;
    d -= h; a ^= c << 15; c += d;
    e -= a; b ^= d >> 14; d += e;
    f -= b; c ^= e << 20; e += f;
    g -= c; d ^= f >> 17; f += g;
    h -= d; e ^= g << 14; g += h;
}

}  // namespace

void isaac64_refill() {
    uint64_t a = reg_a;
    uint64_t b = reg_b + (++reg_c);
    uint64_t* r = results;
    constexpr int half = RAND_SIZE / 2;
    // `mixed` is computed from the old `a` before the call. memory[i] is stored before the second
    // lookup, which may land on that new word.
    auto step = [&](uint64_t mixed, int i, int j) {
        uint64_t x = memory[i];
        a = mixed + memory[j];
        uint64_t y = indirect(x) + a + b;
        memory[i] = y;
        b = indirect(y >> RAND_SIZE_LOG) + x;
        *r++ = b;
    };
    for (int i = 0; i < RAND_SIZE; i += 4) {
        // The partner lies half the array away: 0 pairs with 128, and 128 with 0.
        int j = (i + half) % RAND_SIZE;
        step(~(a ^ (a << 21)), i, j);
        step(a ^ (a >> 5), i + 1, j + 1);
        step(a ^ (a << 12), i + 2, j + 2);
        step(a ^ (a >> 33), i + 3, j + 3);
    }
    reg_b = b;
    reg_a = a;
}

void isaac64_init(int flag) {
    reg_a = reg_b = reg_c = 0;
    uint64_t a, b, c, d, e, f, g, h;
    a = b = c = d = e = f = g = h = 0x9E3779B97F4A7C13ULL;
    for (int i = 0; i < 4; ++i) mix(a, b, c, d, e, f, g, h);
    // Clears the last batch, which a set flag would otherwise fold into memory, so a repeated init
    // restarts the same sequence.
    for (uint64_t& word : results) word = 0;

    for (int pass = 0; pass < (flag ? 2 : 1); ++pass) {
        // The second pass feeds memory through the mix again, so that its last words influence its
        // first.
        const uint64_t* source = pass == 0 ? results : memory;
        for (int i = 0; i < RAND_SIZE; i += 8) {
            if (flag) {
                a += source[i];     b += source[i + 1];
                c += source[i + 2]; d += source[i + 3];
                e += source[i + 4]; f += source[i + 5];
                g += source[i + 6]; h += source[i + 7];
            }
            mix(a, b, c, d, e, f, g, h);
            memory[i] = a;     memory[i + 1] = b;
            memory[i + 2] = c; memory[i + 3] = d;
            memory[i + 4] = e; memory[i + 5] = f;
            memory[i + 6] = g; memory[i + 7] = h;
        }
    }
    isaac64_refill();
    results_left = RAND_SIZE;
}

// Hands out a batch from index 255 down to 0; the other direction would change the keys drawn.
uint64_t isaac64_next() {
    if (results_left == 0) {
        isaac64_refill();
        results_left = RAND_SIZE;
    }
    return results[--results_left];
}

/*
 * Store, probe and ageing rules of the hash tables are checked here on two tables of 19 slots,
 * small enough for hand-made keys to collide at will. The tests store entries, age them, and then
 * either probe or read a slot directly; the choice matters, because a successful probe itself
 * resets the age. Tables, counters and panic_mode are global, so set-up allocates anew and zeroes
 * the counters. The last test lowers the process's address space limit to make an allocation fail,
 * and is left out under the address sanitizer.
 */
#include <gtest/gtest.h>

#include "board/settings.h"
#include "search/search_state.h"
#include "search/transposition_table.h"
#include "support/search_fixture.h"

namespace {

// The smallest result is 3, even for n = 0, so a table size taken from this function is never
// zero. An n that is prime is returned as it is: 5 gives 5, while 9 gives 7.
TEST(PrimeBelow, LargestPrimeNotAbove) {
    const struct {
        int n, prime;
    } cases[] = {{0, 3}, {4, 3}, {5, 5}, {9, 7}, {21, 19}, {25, 23}, {349525, 349519}};
    for (const auto& c : cases) EXPECT_EQ(prime_below(c.n), c.prime) << c.n;
}

// One step of the exponent doubles the size before it is lowered to a prime: from 14 to 18 it
// grows about 16 times, from 349519 to 5592373.
TEST(PrimeBelow, TableSizesBySizeExponent) {
    EXPECT_EQ(hash_entries_for_exponent(0), 19);
    EXPECT_EQ(hash_entries_for_exponent(14), 349519);
    EXPECT_EQ(hash_entries_for_exponent(18), 5592373);
    EXPECT_EQ(hash_entries_for_exponent(20), 22369601);
}

class TranspositionTable : public SearchTest {
protected:
    // The exponent must be set before the allocation, which derives the slot count from it. The
    // counters are cleared last so that tests can expect exact values.
    void SetUp() override {
        SearchTest::SetUp();
        hash_size_exponent = 0;   // 19 slots per table
        allocate_hash_tables();
        ASSERT_EQ(hash_entry_count, 19);
        hash_probe_count = hash_hit_count = hash_store_count = 0;
    }
    // Positions are keys with a side to move; the upper half picks the slot.
    static Position keyed(uint64_t key, int side = WHITE) {
        // The other fields stay zero. The slot is the upper half of the key modulo 19, so
        // 0x0000000500000001 goes to slot 5.
        Position p{};
        p.hash_key = key;
        p.side_to_move = side;
        return p;
    }
};

constexpr Move MOVE_A = 0x0123;
constexpr Move MOVE_B = 0x0456;

TEST_F(TranspositionTable, ProbeFindsOnlyTheSamePosition) {
    // Same upper half: same slot, different positions.
    Position a = keyed(0x0000000500000001ULL), b = keyed(0x0000000500000002ULL);
    // After the position come score, move, depth, bound, mate threat flag and ply. Both keys lead
    // to slot 5, so the probe has to compare the whole key to tell them apart.
    hash_store(a, 40, MOVE_A, 16, BOUND_EXACT, 0, 1);
    ASSERT_NE(probe_hash_table(a), nullptr);
    EXPECT_EQ(probe_hash_table(b), nullptr);
    EXPECT_EQ(probe_hash_table(keyed(a.hash_key, BLACK)), nullptr) << "each side to move has its own table";
}

TEST_F(TranspositionTable, RootStoreReplacesDeeperEntryOfAnotherPosition) {
    Position a = keyed(0x0000000500000001ULL), b = keyed(0x0000000500000002ULL);
    hash_store(a, 40, MOVE_A, 64, BOUND_EXACT, 0, 3);
    // Ply 0 is what lets depth 8 push out depth 64. At ply 2 a fresh deeper entry would keep its
    // slot, as the next test shows.
    hash_store(b, -7, MOVE_B, 8, BOUND_UPPER, 0, 0);
    EXPECT_EQ(probe_hash_table(a), nullptr);
    const HashEntry* e = probe_hash_table(b);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->score, -7);
    EXPECT_EQ(e->best_move, MOVE_B);
    // The bound sits in the top two bits and the age below them, so 0x80 is an upper bound of age
    // 0.
    EXPECT_EQ(e->flags, 0x80);
}

TEST_F(TranspositionTable, ShallowerStoreOfAnotherPositionWaitsForAgeing) {
    Position a = keyed(0x0000000500000001ULL), b = keyed(0x0000000500000002ULL);
    hash_store(a, 40, MOVE_A, 32, BOUND_EXACT, 0, 2);
    hash_store(b, 10, MOVE_B, 16, BOUND_LOWER, 0, 2);
    EXPECT_NE(probe_hash_table(a), nullptr);
    EXPECT_EQ(probe_hash_table(b), nullptr);
    // One ageing step is enough: the store refused above, depth 16 against 32, now succeeds with
    // the same arguments. The refused attempt is not counted, hence 2 stores and not 3.
    hash_age();
    hash_store(b, 10, MOVE_B, 16, BOUND_LOWER, 0, 2);
    EXPECT_EQ(probe_hash_table(a), nullptr);
    ASSERT_NE(probe_hash_table(b), nullptr);
    EXPECT_EQ(hash_store_count, 2);
}

TEST_F(TranspositionTable, ProbeHitMakesAnEntryFreshAgain) {
    Position a = keyed(0x0000000500000001ULL), b = keyed(0x0000000500000002ULL);
    hash_store(a, 40, MOVE_A, 32, BOUND_EXACT, 0, 2);
    hash_age();
    // This probe is a step of the test as well as a check: it sets the age back to 0, and without
    // it the store of b below would take the slot.
    ASSERT_NE(probe_hash_table(a), nullptr);
    EXPECT_EQ(hash_entry_age(*probe_hash_table(a)), 0);
    hash_store(b, 10, MOVE_B, 16, BOUND_LOWER, 0, 2);
    EXPECT_NE(probe_hash_table(a), nullptr) << "a fresh entry keeps its slot against a shallower store";
    hash_store(b, 10, MOVE_B, 32, BOUND_LOWER, 0, 2);
    EXPECT_NE(probe_hash_table(b), nullptr) << "a store at least as deep takes the slot";
}

TEST_F(TranspositionTable, ShallowerStoreOfTheSamePositionKeepsTheEntry) {
    Position a = keyed(0x0000000700000001ULL);
    hash_store(a, 55, NO_MOVE, 40, BOUND_LOWER, 0, 3);
    hash_age();
    // Depth 16 is below the stored 40, so score, depth and bound stay. The move is merged
    // separately, and only because the entry had none.
    hash_store(a, -3, MOVE_A, 16, BOUND_UPPER, 0, 3);
    HashEntry* e = probe_hash_table(a);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->depth, 40);
    EXPECT_EQ(e->score, 55);
    EXPECT_EQ(hash_entry_bound(*e), BOUND_LOWER);
    EXPECT_EQ(hash_entry_age(*e), 0);
    EXPECT_EQ(e->best_move, MOVE_A) << "a missing move is filled in";

    hash_store(a, -3, MOVE_B, 16, BOUND_UPPER, 0, 3);
    EXPECT_EQ(probe_hash_table(a)->best_move, MOVE_A) << "a stored move stays against a shallower store";
    // Depth 48 exceeds 40, so score and depth are replaced, yet the move found earlier survives
    // because the new store brings none.
    hash_store(a, 12, NO_MOVE, 48, BOUND_EXACT, 0, 3);
    e = probe_hash_table(a);
    EXPECT_EQ(e->best_move, MOVE_A) << "NO_MOVE never replaces a stored move";
    EXPECT_EQ(e->depth, 48);
    EXPECT_EQ(e->score, 12);
    EXPECT_EQ(hash_store_count, 1) << "only a slot filled anew counts as a store";
}

TEST_F(TranspositionTable, MateThreatFlagOverridesTheBound) {
    for (int bound : {BOUND_EXACT, BOUND_LOWER, BOUND_UPPER}) {
        // The three keys share slot 9 and differ in the lower half. Storing at ply 0 lets each one
        // replace its predecessor.
        Position a = keyed(0x0000000900000000ULL + bound);
        hash_store(a, 0, MOVE_A, 16, bound, 1, 0);
        EXPECT_EQ(probe_hash_table(a)->flags, 0xC0) << bound;
    }
}

TEST_F(TranspositionTable, AgeingNeverChangesTheBound) {
    const int bounds[] = {BOUND_EXACT, BOUND_LOWER, BOUND_UPPER};
    for (int i = 0; i < 3; ++i) hash_store(keyed(static_cast<uint64_t>(i) << 32), 0, MOVE_A, 8, bounds[i], 0, 0);
    hash_store(keyed(3ULL << 32), 0, MOVE_A, 8, BOUND_EXACT, 1, 0);
    // 200 steps go well past 63, the largest age that fits below the bound bits. An age that kept
    // counting would carry into them and change the bound.
    for (int n = 0; n < 200; ++n) hash_age();
    for (int i = 0; i < 4; ++i) {
        // The slot is read directly because a probe would reset the age to 0.
        const HashEntry& e = hash_table_white[(static_cast<uint32_t>(i)) % 19];
        EXPECT_EQ(hash_entry_age(e), 63) << "the age stops at its largest value";
        EXPECT_EQ(hash_entry_bound(e), i < 3 ? bounds[i] : BOUND_MATE_THREAT) << i;
    }
}

TEST_F(TranspositionTable, PanicModeKeepsTheAges) {
    Position a = keyed(0x0000000500000001ULL);
    hash_store(a, 40, MOVE_A, 32, BOUND_EXACT, 0, 2);
    panic_mode = 1;
    hash_age();
    panic_mode = 0;
    // Slot 5 is where the key's upper half leads. Probing instead would give age 0 even if
    // hash_age had run.
    EXPECT_EQ(hash_entry_age(hash_table_white[5]), 0);
}

TEST_F(TranspositionTable, WithoutTablesNothingIsFoundOrStored) {
    free_hash_tables();
    hash_probe_count = hash_store_count = 0;
    Position a = keyed(0x0000000500000001ULL);
    hash_store(a, 40, MOVE_A, 32, BOUND_EXACT, 0, 0);
    // Ageing has to cope with null tables too, and a probe must return before it counts itself.
    hash_age();
    EXPECT_EQ(probe_hash_table(a), nullptr);
    EXPECT_EQ(hash_probe_count, 0);
    EXPECT_EQ(hash_store_count, 0);
}

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "board/game_record.h"
#include "search/think.h"

namespace {

// Bytes of address space the process holds now.
long long address_space_in_use() {
    // The first number in statm is the total virtual size in pages, taken as 4096 bytes each. If
    // the file can't be read the result is 0, which the caller rejects.
    long long pages = 0;
    if (FILE* f = fopen("/proc/self/statm", "r")) {
        if (fscanf(f, "%lld", &pages) != 1) pages = 0;
        fclose(f);
    }
    return pages * 4096;
}

TEST_F(TranspositionTable, FailedAllocationIsReportedOnceAndTheSearchGoesOnWithout) {
    free_hash_tables();
    const long long in_use = address_space_in_use();
    ASSERT_GT(in_use, 0);
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(in_use + (64LL << 20));
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);

    hash_size_exponent = 20;   // two tables of about 512 MB
    testing::internal::CaptureStderr();
    allocate_hash_tables();
    // The second call fails like the first but must not print the message again.
    allocate_hash_tables();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(hash_entry_count, 0);
    EXPECT_EQ(hash_table_white, nullptr);
    EXPECT_EQ(hash_table_black, nullptr);

    // A console search to a fixed depth still finds the mate without any table.
    game_position = position_from_fen("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -");
    clear_game_record();
    move_time = 0.0f;
    min_search_depth = 3;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const Move m = think();
    testing::internal::GetCapturedStdout();
    const std::string later = testing::internal::GetCapturedStderr();
    // The limit is lifted before the checks, so that building a failure message doesn't run short
    // of memory.
    setrlimit(RLIMIT_AS, &saved);

    EXPECT_NE(report.find("Not enough memory for the hash tables"), std::string::npos) << report;
    // The second search starts one past the first hit. Had there been no hit, npos + 1 would wrap
    // to 0 and this check would pass, but the one before it would already have failed.
    EXPECT_EQ(report.find("Not enough memory", report.find("Not enough memory") + 1), std::string::npos)
        << "reported once, not at every search";
    EXPECT_EQ(later.find("Not enough memory"), std::string::npos);
    EXPECT_EQ(move_text(m), "a1a8");
}

}  // namespace
#endif

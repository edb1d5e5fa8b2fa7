/*
 * Checks the numbering that turns two kings and up to three men into a table index. A king pair
 * number selects a block through an offset table, and the men's allowed squares, counted from the
 * second king, give the place inside that block. The early tests pin single numbers of the pair,
 * square and total tables. The last test walks whole blocks, which ties pair numbers, ordinals,
 * offsets, totals and index functions together. All of these tables are globals, so the fixture
 * builds them before a test body reads one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tablebases/index_tables.h"

namespace {

// Tablebase squares from names ("c3").
constexpr int sq(const char* name) { return (name[0] - 'a') + 8 * (name[1] - '1'); }

class TablebaseIndexTables : public ::testing::Test {
  protected:
    void SetUp() override { build_tablebase_index_tables(); }
};

TEST_F(TablebaseIndexTables, KingPairTablesNumberTheValidPairs) {
    EXPECT_EQ(TB_KING_PAIR_PAWN.pair[sq("a1")][sq("c1")], 0);
    EXPECT_EQ(TB_KING_PAIR_PAWN.pair[sq("a1")][sq("b1")], TB_INVALID_KING_PAIR);
    EXPECT_EQ(TB_KING_PAIR_PAWN.pair[sq("e1")][sq("a8")], TB_INVALID_KING_PAIR);  // first king on e-h
    // With N valid pairs and N - 1 as the largest number, a gap in the numbering could only come
    // together with a repeated number.
    int pawn = 0, pawnless = 0, pawnless_a1 = 0, largest_pawn = -1, largest_pawnless = -1;
    for (int a = 0; a < 64; a++) {
        for (int b = 0; b < 64; b++) {
            int p = TB_KING_PAIR_PAWN.pair[a][b], q = TB_KING_PAIR_PAWNLESS.pair[a][b];
            if (p != TB_INVALID_KING_PAIR) pawn++, largest_pawn = std::max(largest_pawn, p);
            if (q != TB_INVALID_KING_PAIR) {
                pawnless++;
                largest_pawnless = std::max(largest_pawnless, q);
                if (a == sq("a1")) pawnless_a1++;
            }
        }
    }
    EXPECT_EQ(pawn, TB_PAWN_PAIR_COUNT);
    EXPECT_EQ(largest_pawn, TB_PAWN_PAIR_COUNT - 1);
    EXPECT_EQ(pawnless, TB_PAWNLESS_PAIR_COUNT);
    EXPECT_EQ(largest_pawnless, TB_PAWNLESS_PAIR_COUNT - 1);
    // Of the 36 squares on or below the a1-h8 diagonal, a1, b1 and b2 are the first king's own
    // square or touch it, which leaves 33.
    EXPECT_EQ(pawnless_a1, 33);
    // On the diagonal the second king may not stand above it.
    EXPECT_EQ(TB_KING_PAIR_PAWNLESS.pair[sq("c3")][sq("a8")], TB_INVALID_KING_PAIR);
    EXPECT_NE(TB_KING_PAIR_PAWNLESS.pair[sq("c3")][sq("h8")], TB_INVALID_KING_PAIR);
    // Pairs are numbered by first king along the ranks, so c3 follows a1 (33 pairs), b1, c1 and d1
    // (58 each), b2 (30), c2 and d2 (55 each): 33 + 174 + 30 + 110 = 347. With c3, a1 is the
    // lowest second king.
    EXPECT_EQ(TB_KING_PAIR_PAWNLESS.pair[sq("c3")][sq("a1")], 347);
}

// Counts and ordinals depend on the kind and the second king's square alone. The first king's
// square is still counted here; the index functions leave it out.
TEST_F(TablebaseIndexTables, SquareCountsLeaveOutTheContactSquares) {
    EXPECT_EQ(tb_square_count[1][sq("e4")], 45);  // e4, d3 and f3 are left out
    EXPECT_EQ(tb_square_ordinal[1][sq("e4")][sq("d3")], -1);
    EXPECT_EQ(tb_square_ordinal[1][sq("e4")][sq("f3")], -1);
    EXPECT_EQ(tb_square_count[1][sq("a1")], 48);
    // Kind 0 loses only the king's own square of the 48 pawn squares, where kind 1 also loses the
    // two from which it would attack the king.
    EXPECT_EQ(tb_square_count[0][sq("e4")], 47);
    // From 64 squares the king's own and its contact squares go: 64 - 1 - 8 = 55 for a knight at
    // c3, 64 - 1 - 1 = 62 for a bishop at a1.
    EXPECT_EQ(tb_square_count[2][sq("c3")], 55);
    EXPECT_EQ(tb_square_count[3][sq("a1")], 62);
    EXPECT_EQ(tb_square_count[4][sq("e4")], 59);
    EXPECT_EQ(tb_square_count[5][sq("h8")], 60);
    EXPECT_EQ(tb_square_ordinal[2][sq("c3")][sq("c1")], 1);  // a1 counts, b1 is a knight square
}

// A total is the sum of the block sizes over all king pairs, and so also the end of the last
// block.
TEST_F(TablebaseIndexTables, TotalsOfTheLayouts) {
    EXPECT_EQ(tb_total_one[1], 81664u);
    EXPECT_EQ(tb_total_one[0], 84012u);
    EXPECT_EQ(tb_total_one_pawnless[4], 27036u);
    EXPECT_EQ(tb_total_two[1][1], 1806671u);
    EXPECT_EQ(tb_total_two_pawnless[2][2], 735304u);
}

TEST_F(TablebaseIndexTables, KnightNextToTheFirstKingTakesThePairOffset) {
    // First king a1 lies below c1 and is allowed, so the knight's number drops to 0.
    int pair = TB_KING_PAIR_PAWNLESS.pair[sq("a1")][sq("c3")];
    // The first king is passed before the men and the second king after them. With the man
    // numbered 0, the index is the bare block offset.
    EXPECT_EQ(tb_index_one_piece(2, false, false, sq("a1"), sq("c1"), sq("c3")), tb_offsets_one_pawnless[2][pair]);
}

TEST_F(TablebaseIndexTables, LikeMenGivenInAnyOrderShareOneIndex) {
    int a = sq("b1"), c = sq("h7");
    EXPECT_EQ(tb_index_two_pieces(2, 2, false, false, sq("a1"), sq("d5"), sq("f2"), sq("c3")),
              tb_index_two_pieces(2, 2, false, false, sq("a1"), sq("f2"), sq("d5"), sq("c3")));
    uint32_t first = tb_index_three_pieces(3, 3, 3, false, false, sq("d4"), a, sq("e6"), c, sq("g2"));
    EXPECT_EQ(first, tb_index_three_pieces(3, 3, 3, false, false, sq("d4"), c, a, sq("e6"), sq("g2")));
    EXPECT_EQ(first, tb_index_three_pieces(3, 3, 3, false, false, sq("d4"), sq("e6"), c, a, sq("g2")));
    // Only the second and third men are alike here, so only those two may change places; the queen
    // keeps its position in the call.
    EXPECT_EQ(tb_index_three_pieces(5, 1, 1, true, false, sq("c2"), sq("h8"), sq("b5"), sq("e3"), sq("g6")),
              tb_index_three_pieces(5, 1, 1, true, false, sq("c2"), sq("h8"), sq("e3"), sq("b5"), sq("g6")));
}

// The men of one group fill their king pair's block exactly once each. Men of
// different kinds may share a square in the layout; like men are sets.
struct GroupCase {
    // Like kinds stand next to each other, because the loops below compare neighbours only. Unused
    // places hold 0, which is also a real kind, so men decides how many count.
    int kinds[3];
    int men;
    bool pawn_pairs;
};

// The ordinal knows only the second king (ref), so the first king's square has to be excluded
// separately.
bool allowed(int k, int s, int first_king, int ref) { return s != first_king && tb_square_ordinal[k][ref][s] != -1; }

TEST_F(TablebaseIndexTables, EveryGroupFillsItsBlockWithoutGapsOrRepeats) {
    const GroupCase cases[] = {
        {{5, 0, 0}, 1, false}, {{0, 0, 0}, 1, true},  {{1, 0, 0}, 1, true},  {{2, 2, 0}, 2, false},
        {{4, 3, 0}, 2, false}, {{1, 1, 0}, 2, true},  {{0, 0, 0}, 2, true},  {{5, 1, 0}, 2, true},
        {{2, 2, 2}, 3, false}, {{4, 4, 2}, 3, false}, {{5, 3, 3}, 3, false}, {{5, 4, 2}, 3, false},
        {{1, 1, 1}, 3, true},  {{3, 1, 1}, 3, true},  {{4, 4, 1}, 3, true},  {{5, 3, 1}, 3, true},
        {{0, 0, 0}, 3, true},
    };
    const int kings[][2] = {{sq("a1"), sq("c3")}, {sq("d4"), sq("h8")}, {sq("b2"), sq("e2")}, {sq("d1"), sq("d3")}};
    for (const GroupCase& g : cases) {
        int k1 = g.kinds[0], k2 = g.kinds[1], k3 = g.kinds[2];
        for (const auto& kp : kings) {
            int a = kp[0], b = kp[1];
            const auto& pairs = g.pawn_pairs ? TB_KING_PAIR_PAWN.pair : TB_KING_PAIR_PAWNLESS.pair;
            int pair = pairs[a][b];
            ASSERT_NE(pair, TB_INVALID_KING_PAIR);
            int pair_count = g.pawn_pairs ? TB_PAWN_PAIR_COUNT : TB_PAWNLESS_PAIR_COUNT;
            const uint32_t* offsets;
            uint32_t total;
            if (g.men == 1) {
                offsets = g.pawn_pairs ? tb_offsets_one[k1] : tb_offsets_one_pawnless[k1];
                total = g.pawn_pairs ? tb_total_one[k1] : tb_total_one_pawnless[k1];
            } else if (g.men == 2) {
                offsets = g.pawn_pairs ? tb_offsets_two[k1][k2] : tb_offsets_two_pawnless[k1][k2];
                total = g.pawn_pairs ? tb_total_two[k1][k2] : tb_total_two_pawnless[k1][k2];
            } else {
                // Three men have a single offset table for both sorts of king pair; only
                // pair_count still depends on pawn_pairs.
                offsets = tb_offsets_three[k1][k2][k3];
                total = tb_total_three[k1][k2][k3];
            }
            // The last king pair has no following offset, so its block ends at the total.
            uint32_t begin = offsets[pair], end = pair + 1 < pair_count ? offsets[pair + 1] : total;
            std::vector<uint32_t> seen;
            for (int s1 = 0; s1 < 64; s1++) {
                if (!allowed(k1, s1, a, b)) continue;
                if (g.men == 1) {
                    seen.push_back(tb_index_one_piece(k1, g.pawn_pairs, false, a, s1, b));
                    continue;
                }
                for (int s2 = 0; s2 < 64; s2++) {
                    // Two like men are taken in rising order, so a set of squares is counted once.
                    // Different kinds get no such test and may even meet on one square.
                    if (!allowed(k2, s2, a, b) || (k1 == k2 && s2 <= s1)) continue;
                    if (g.men == 2) {
                        seen.push_back(tb_index_two_pieces(k1, k2, g.pawn_pairs, false, a, s1, s2, b));
                        continue;
                    }
                    for (int s3 = 0; s3 < 64; s3++) {
                        if (!allowed(k3, s3, a, b) || (k2 == k3 && s3 <= s2)) continue;
                        seen.push_back(tb_index_three_pieces(k1, k2, k3, g.pawn_pairs, false, a, s1, s2, s3, b));
                    }
                }
            }
            std::sort(seen.begin(), seen.end());
            // Example: two knights with kings a1 and c3 have 55 - 1 = 54 squares, hence 54 * 53 /
            // 2 = 1431 indexes.
            ASSERT_EQ(seen.size(), end - begin) << k1 << k2 << k3;
            // After sorting, a repeat or a gap would shift some entry away from begin + i.
            for (size_t i = 0; i < seen.size(); i++) ASSERT_EQ(seen[i], begin + i) << k1 << k2 << k3;
        }
    }
}

}  // namespace

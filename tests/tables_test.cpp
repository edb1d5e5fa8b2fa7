/*
 * Checks the lookup tables behind move generation and evaluation against squares written by name,
 * hand-worked numbers and a slow walk along the rays. The tables are globals shared by all the
 * tests, and the fixture makes sure they are built before each one. The test that needs another
 * personality value rebuilds them through with_rebuilt_tables, which restores the old value and
 * builds again. Random boards come from a fixed seed, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/tables.h"
#include "search/eval/personality.h"
#include "search/eval/scaled_tables.h"
#include "support/board_fixture.h"

namespace {

// Square numbers from names such as "e4".
int sq(const char* name) { return (name[0] - 'a') + 8 * ('8' - name[1]); }

// Squares count from a8 = 0 along each rank to h1 = 63, so e4 is 4 + 8 * 4 = 36. Repeated names
// change nothing, and an empty list gives an empty board.
Bitboard named(std::initializer_list<const char*> list) {
    Bitboard b = 0;
    for (const char* n : list) b |= Bitboard{1} << sq(n);
    return b;
}

// Reach of a slider by walking the board square by square.
Bitboard walk_rays(int s, Bitboard occ, const int (*dirs)[2], int count) {
    Bitboard b = 0;
    for (int i = 0; i < count; ++i) {
        // Each direction is a row step and a column step. The walk begins one step away, so the
        // slider's own square is never part of its reach, whether occ has it or not.
        int r = (s >> 3) + dirs[i][0], f = (s & 7) + dirs[i][1];
        while (r >= 0 && r < 8 && f >= 0 && f < 8) {
            b |= Bitboard{1} << (r * 8 + f);
            // The blocker is added before the ray ends, whatever its colour; the attack tables
            // count it in the same way.
            if (occ & (Bitboard{1} << (r * 8 + f))) break;
            r += dirs[i][0];
            f += dirs[i][1];
        }
    }
    return b;
}

uint64_t next_random(uint64_t& state) {
    // A xorshift step, which leaves its result in the caller's state. The seed must not be zero,
    // because zero would stay zero for ever.
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

// Rebuilds the tables under changed personality values, then puts everything back
// as the shared set-up left it.
template <typename Check>
void with_rebuilt_tables(int& param, int value, Check check) {
    // param must be the live setting itself, since init_scaled_tables takes no arguments. The
    // second build is as necessary as restoring the value: without it later tests would read
    // tables made from the changed setting.
    int saved = param;
    param = value;
    init_scaled_tables();
    check();
    param = saved;
    init_scaled_tables();
}

}  // namespace

class TablesTest : public ::testing::Test {
  protected:
    // Called for every test, so that a test run by itself also finds the tables filled.
    void SetUp() override { ensure_tables_initialised(); }
};

TEST_F(TablesTest, BitCountAndScan) {
    EXPECT_EQ(count_bits(0), 0);
    EXPECT_EQ(count_bits(~Bitboard{0}), 64);
    EXPECT_EQ(count_bits(0x8000000100000001ULL), 3);
    EXPECT_EQ(lowest_bit_index(Bitboard{1} << 63), 63);
    EXPECT_EQ(lowest_bit_index((Bitboard{1} << 5) | (Bitboard{1} << 40)), 5);
    // An empty board gives 0, the same answer as bit 0, so callers have to test for empty first.
    EXPECT_EQ(lowest_bit_index(0), 0);
    for (int k = 0; k < 64; ++k) {
        EXPECT_EQ(lowest_bit_index(Bitboard{1} << k), k);
        // All bits from k upwards are set here, which shows that higher bits do not disturb the
        // scan.
        EXPECT_EQ(lowest_bit_index(~Bitboard{0} << k), k);
    }
    const int first[8] = {0, 31, 4, 33, 60, 15, 12, 34};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(BIT_SCAN_TABLE[i], first[i]);
}

TEST_F(TablesTest, RotatedLayoutsAndTheirOrders) {
    // Entry i names the square held by bit i of the rotated board. Bits 0 to 7 are a1 to a8 and
    // bit 8 is b1, so each file becomes one byte.
    const int rot90_start[8] = {56, 48, 40, 32, 24, 16, 8, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ROT90_SQUARE_ORDER[i], rot90_start[i]);
    EXPECT_EQ(ROT90_SQUARE_ORDER[8], 57);
    // The diagonals are packed one after another, shortest first: a8, then a7 and b8, then a6, b7
    // and c8. The other direction starts from h8 in the same way.
    const int a1h8_start[7] = {0, 8, 1, 16, 9, 2, 24};
    const int a8h1_start[7] = {7, 6, 15, 5, 14, 23, 4};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(A1H8_SQUARE_ORDER[i], a1h8_start[i]);
        EXPECT_EQ(A8H1_SQUARE_ORDER[i], a8h1_start[i]);
    }
    // A shift is the total length of the diagonals packed before. For c8 these have 1 and 2
    // squares, giving 3; in the other direction a8 comes after lengths 1 to 7, giving 28.
    const int a1h8_shift[8] = {0, 1, 3, 6, 10, 15, 21, 28};
    const int a8h1_shift[8] = {28, 21, 15, 10, 6, 3, 1, 0};
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(A1H8_SHIFT[f], a1h8_shift[f]);
        EXPECT_EQ(A8H1_SHIFT[f], a8h1_shift[f]);
    }
    // Each order is a permutation, and rotating a single square gives its mask.
    for (const int* order : {ROT90_SQUARE_ORDER, A1H8_SQUARE_ORDER, A8H1_SQUARE_ORDER}) {
        Bitboard seen = 0;
        for (int i = 0; i < 64; ++i) seen |= Bitboard{1} << order[i];
        // Sixty-four entries can fill all 64 bits only if none repeats.
        EXPECT_EQ(seen, ~Bitboard{0});
    }
    for (int s = 0; s < 64; ++s) {
        // The order leads from bit to square and square_bit from square to bit, so the two
        // together must return s.
        EXPECT_EQ(ROT90_SQUARE_ORDER[lowest_bit_index(rot90_square_bit[s])], s);
        EXPECT_EQ(A1H8_SQUARE_ORDER[lowest_bit_index(a1h8_square_bit[s])], s);
        EXPECT_EQ(A8H1_SQUARE_ORDER[lowest_bit_index(a8h1_square_bit[s])], s);
        EXPECT_EQ(rot90_square_clear[s], ~rot90_square_bit[s]);
    }
    EXPECT_EQ(rot90_castle_bits[0], rotate_bitboard_r90(named({"e1", "f1", "g1", "h1"})));
    // The mask holds the squares that king and rook leave or reach: e1 and c1, a1 and d1. b1 is
    // only passed over and is not in it.
    EXPECT_EQ(a1h8_castle_bits[1], rotate_bitboard_a1h8(named({"e1", "d1", "c1", "a1"})));
    EXPECT_EQ(a8h1_castle_bits[3], rotate_bitboard_a8h1(named({"e8", "d8", "c8", "a8"})));
}

TEST_F(TablesTest, SlidingAttackExamples) {
    EXPECT_EQ(rank_attacks[56][1], named({"b1", "c1", "d1", "e1", "f1", "g1", "h1"}));
    // The second index is the occupancy of the rank, with the a-file as bit 0. 5 is binary 101, so
    // a1 and c1 are occupied, and the reach ends on c1.
    EXPECT_EQ(rank_attacks[56][5], named({"b1", "c1"}));
    int e4 = sq("e4");
    Bitboard occ = rotate_bitboard_r90(named({"e2", "e7", "e4"}));
    // The e-file is byte 4 of the rotated board, with e1 as its bit 0. e2, e4 and e7 set bits 1, 3
    // and 6, which makes the index 2 + 8 + 64 = 74.
    EXPECT_EQ(file_attacks[e4][(occ >> 8 * (e4 & 7)) & 255], named({"e2", "e3", "e5", "e6", "e7"}));
    EXPECT_EQ(a1h8_attacks[56][0], named({"b2", "c3", "d4", "e5", "f6", "g7", "h8"}));
    EXPECT_EQ(a8h1_attacks[0][0], named({"b7", "c6", "d5", "e4", "f3", "g2", "h1"}));
    // Only the first 2^length entries of a diagonal row are used.
    EXPECT_EQ(a1h8_length_mask[0], 1);
    EXPECT_EQ(a1h8_attacks[0][1], Bitboard{0});
    EXPECT_EQ(a8h1_length_mask[0], 255);
}

TEST_F(TablesTest, SlidingLookupsAgreeWithRayWalksOnRandomBoards) {
    static const int ROOK_DIRS[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    static const int BISHOP_DIRS[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    uint64_t state = 0x1234567887654321ULL;
    for (int trial = 0; trial < 300; ++trial) {
        // Combining two random words leaves about a quarter of the squares occupied, so that rays
        // of many lengths occur. The two calls may run in either order, as the result is the same.
        Bitboard occ = next_random(state) & next_random(state);
        Bitboard r90 = rotate_bitboard_r90(occ), a1h8 = rotate_bitboard_a1h8(occ), a8h1 = rotate_bitboard_a8h1(occ);
        for (int s = 0; s < 64; ++s) {
            // The normal board is shifted by the row and the rotated one by the column. Mixing
            // them up would still give valid indexes, but for the wrong line.
            Bitboard rook = rank_attacks[s][(occ >> (8 * (s >> 3))) & 255] | file_attacks[s][(r90 >> (8 * (s & 7))) & 255];
            // Diagonals differ in length, so the mask must cut off the next one packed above. For
            // c8 the shift is 3 and the mask 7.
            Bitboard bishop = a1h8_attacks[s][(a1h8 >> A1H8_SHIFT[s]) & a1h8_length_mask[s]] |
                              a8h1_attacks[s][(a8h1 >> A8H1_SHIFT[s]) & a8h1_length_mask[s]];
            // Stops at the first mismatch; a broken table could otherwise report up to 38400
            // failures.
            ASSERT_EQ(rook, walk_rays(s, occ, ROOK_DIRS, 4)) << s;
            ASSERT_EQ(bishop, walk_rays(s, occ, BISHOP_DIRS, 4)) << s;
        }
    }
}

TEST_F(TablesTest, StepAttacksAndLines) {
    EXPECT_EQ(knight_attacks[sq("a8")], named({"b6", "c7"}));
    EXPECT_EQ(king_attacks[sq("h1")], named({"g1", "g2", "h2"}));
    // Indexed by the target: these are the squares from which a white pawn attacks e4, not the
    // squares a pawn on e4 attacks. On the a-file one of them is missing, with no wrap to the
    // h-file.
    EXPECT_EQ(white_pawn_attackers[sq("e4")], named({"d3", "f3"}));
    EXPECT_EQ(black_pawn_attackers[sq("e4")], named({"d5", "f5"}));
    EXPECT_EQ(white_pawn_attackers[sq("a4")], named({"b3"}));
    // The lines leave out their own square, whereas the diagonal masks below include it. rank_mask
    // counts rows from the top, so index 7 is the first rank.
    EXPECT_EQ(rook_lines[sq("a1")], (file_mask[0] | rank_mask[7]) & ~named({"a1"}));
    EXPECT_EQ(count_bits(queen_lines[sq("d4")]), 27);
    EXPECT_EQ(a1h8_diagonal[sq("c1")], named({"c1", "d2", "e3", "f4", "g5", "h6"}));
    EXPECT_EQ(a8h1_diagonal[sq("c1")], named({"c1", "b2", "a3"}));
    EXPECT_EQ(king_distance[sq("a1")][sq("h8")], 7);
    // The larger of the file and rank differences, here 1 and 2.
    EXPECT_EQ(king_distance[sq("e4")][sq("f6")], 2);
    EXPECT_EQ(square_mirror[sq("e2")], sq("e7"));
    EXPECT_EQ(beside_squares[sq("a5")], named({"b5"}));
    EXPECT_EQ(white_pawn_support[sq("e4")], named({"d4", "f4", "d3", "f3"}));
    EXPECT_EQ(black_pawn_support[sq("e4")], named({"d4", "f4", "d5", "f5"}));
    EXPECT_EQ(pawn_neighbours[sq("h1")], named({"g1", "g2"}));
    // The square's own rank is included here, but file_squares_north below starts one rank further
    // on.
    EXPECT_EQ(adjacent_files_north[sq("b6")], named({"a6", "a7", "a8", "c6", "c7", "c8"}));
    EXPECT_EQ(adjacent_files_south[sq("b3")], named({"a3", "a2", "a1", "c3", "c2", "c1"}));
    // Files at least three away from the d-file: a, g and h.
    EXPECT_EQ(distant_files[3], file_mask[0] | file_mask[6] | file_mask[7]);
    EXPECT_EQ(file_squares_north[sq("e6")], named({"e7", "e8"}));
    EXPECT_EQ(rank_squares_west[sq("c3")], named({"a3", "b3"}));
    EXPECT_EQ(ranks_above[2], rank_mask[0] | rank_mask[1]);
    EXPECT_EQ(light_squares & named({"a8", "h1", "a1"}), named({"a8", "h1"}));
    EXPECT_EQ(square_colour_sign[sq("a1")], -1);
    EXPECT_EQ(quarter_e1h4 & named({"e1", "h4", "e5", "d1"}), named({"e1", "h4"}));
    EXPECT_EQ(white_kingside_corner, named({"f1", "g1", "h1", "f2", "g2", "h2"}));
    EXPECT_EQ(black_queenside_corner, named({"a8", "b8", "c8", "a7", "b7", "c7"}));
}

TEST_F(TablesTest, KingZones) {
    const char* a1_zone[] = {"a3", "b3", "a2", "b2", "c2", "b1", "c1"};
    int a1 = sq("a1");
    for (int i = 0; i < 7; ++i) EXPECT_EQ(king_zone[a1][i], sq(a1_zone[i])) << i;
    // The list runs in rising square order and ends with -1, because 0 is a real square, a8. Loops
    // must stop at the -1, as the slots after it hold 0.
    EXPECT_EQ(king_zone[a1][7], -1);
    EXPECT_EQ(king_zone[a1][8], 0);
    int e4 = sq("e4"), n = 0;
    while (king_zone[e4][n] != -1) ++n;
    // The 5 by 5 block around e4 has 25 squares; without its four corners and e4 itself, 20
    // remain.
    EXPECT_EQ(n, 20);
    EXPECT_EQ(white_king_front_zone[sq("e1")], named({"d1", "f1", "d2", "e2", "f2", "d3", "e3", "f3"}));
    EXPECT_EQ(white_king_front_zone[sq("e8")], Bitboard{0});
    EXPECT_EQ(black_king_front_zone[sq("e8")], named({"d8", "f8", "d7", "e7", "f7", "d6", "e6", "f6"}));
    EXPECT_EQ(black_king_front_zone[sq("e1")], Bitboard{0});
}

TEST_F(TablesTest, PasserKnightReach) {
    // A pawn on h7: the knight squares of h7 and h8 only.
    EXPECT_EQ(white_passer_knight_reach[sq("h7")], knight_attacks[sq("h7")] | knight_attacks[sq("h8")]);
    // From h5 the path square h8 lies more than one row ahead: its knight squares
    // add their own knight moves.
    Bitboard expect = knight_attacks[sq("h5")] | knight_attacks[sq("h6")] | knight_attacks[sq("h7")] |
                      knight_attacks[sq("h8")];
    // h7 and h8 lie two and three rows ahead of h5, so both add second knight moves, while h6, one
    // row ahead, does not. k &= k - 1 drops the lowest set bit in each round.
    for (const char* t : {"h7", "h8"})
        for (Bitboard k = knight_attacks[sq(t)]; k; k &= k - 1) expect |= knight_attacks[lowest_bit_index(k)];
    EXPECT_EQ(white_passer_knight_reach[sq("h5")], expect);
    EXPECT_EQ(black_passer_knight_reach[sq("a2")], knight_attacks[sq("a2")] | knight_attacks[sq("a1")]);
}

TEST_F(TablesTest, StageAndPieceValues) {
    // More material means a lower stage. 70 and 71, like 22 and 23, are neighbours on the two
    // sides of a boundary.
    EXPECT_EQ(stage_by_material[70], 1);
    EXPECT_EQ(stage_by_material[71], 0);
    EXPECT_EQ(stage_by_material[78], 0);
    EXPECT_EQ(stage_by_material[62], 2);
    EXPECT_EQ(stage_by_material[47], 3);
    EXPECT_EQ(stage_by_material[23], 4);
    EXPECT_EQ(stage_by_material[22], 5);
    EXPECT_EQ(stage_by_material[0], 5);
    // The values do not rise with the piece number, so numbers cannot be compared in place of
    // values.
    const int expect[6] = {0, 100, 500, 320, 325, 930};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(piece_value[i], expect[i]);
}

TEST_F(TablesTest, EvaluationTablesWithDefaultPersonality) {
    const int doubled[17] = {0, 0, 24, 22, 21, 20, 19, 18, 16, 15, 14, 13, 12, 12, 12, 12, 12};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(doubled_pawn_penalty[i], doubled[i]) << i;
    const int row0[7] = {135, 90, 60, 40, 20, 13, 10};
    // A fifth of row 0 with the fraction dropped: 135 / 5 = 27 and 13 / 5 = 2. Row 16 is the same
    // as row 12.
    const int row12[7] = {27, 18, 12, 8, 4, 2, 2};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(unstoppable_passer_bonus[0][k], row0[k]);
        EXPECT_EQ(unstoppable_passer_bonus[12][k], row12[k]);
        EXPECT_EQ(unstoppable_passer_bonus[16][k], row12[k]);
    }
    EXPECT_EQ(king_centralisation[sq("d4")], 9);
    EXPECT_EQ(king_centralisation[sq("e5")], 9);
    EXPECT_EQ(king_centralisation[sq("a1")], 1);
    EXPECT_EQ(king_centralisation_double[sq("h8")], 2);
    EXPECT_EQ(king_pst_stage0[sq("g1")], 18);
    EXPECT_EQ(king_pst_stage12[sq("e4")], -60);
    // Stage 0 divides rows 0-3 by five, stage 1 by two; the halves truncate.
    EXPECT_EQ(pawn_pst[0][sq("d7")], 7);
    EXPECT_EQ(pawn_pst[1][sq("d7")], 17);
    EXPECT_EQ(pawn_pst[2][sq("d7")], 35);
    EXPECT_EQ(pawn_pst[0][sq("e2")], -9);
    // Integer division truncates towards zero, so half of -9 is -4 and not -5.
    EXPECT_EQ(pawn_pst_half[0][sq("e2")], -4);
    EXPECT_EQ(passer_square_bonus[sq("b7")], 57);
    EXPECT_EQ(passer_square_bonus[sq("a7")], 64);
    // Backward pawns with 4, 8, 18: class 3 base 6, class 5 base 13.
    EXPECT_EQ(backward_pawn_table[0][3], 0);
    EXPECT_EQ(backward_pawn_table[3][0], 4);    // 6 * 8 / 10
    EXPECT_EQ(backward_pawn_table[5][3], 14);   // 13 * 11 / 10
    // Multiplying comes first: 198 / 10 = 19, while 11 / 10 taken first would leave 18.
    EXPECT_EQ(backward_pawn_table[6][4], 19);   // 18 * 11 / 10
    // Space weights 17 on d6 and 9 on a1 in stage 0.
    EXPECT_EQ(space_won_table[0][sq("d6")], 4 * 17 / 12);
    EXPECT_EQ(space_defended_table[0][sq("a1")], 8 * 9 / 12);
    EXPECT_EQ(space_defended_table[2][sq("e6")], 8 * 13 / 12);
    EXPECT_EQ(space_won_table[4][sq("d6")], 0);
    const int side[6] = {24, 16, 16, 8, 0, 0};
    const int trapped[6] = {7, 15, 20, 30, 45, 60};
    for (int st = 0; st < 6; ++st) {
        EXPECT_EQ(side_attack_by_stage[st], side[st]);
        EXPECT_EQ(rook_trapped_by_stage[st], trapped[st]);
    }
}

TEST_F(TablesTest, KingSafetyZeroClearsUnstoppablePasserBonus) {
    with_rebuilt_tables(king_safety, 0, [] {
        for (auto& row : unstoppable_passer_bonus)
            for (int v : row) EXPECT_EQ(v, 0);
    });
    // Confirms that the rebuild with the saved value really brought the default tables back.
    EXPECT_EQ(unstoppable_passer_bonus[0][0], 135);
    EXPECT_EQ(doubled_pawn_penalty[2], 24);
}

TEST_F(TablesTest, HashKeysAreFixedAndDistinct) {
    EXPECT_EQ(zobrist_piece_keys[0][0], 0x9D39247E33776D41ULL);
    std::vector<uint64_t> all;
    for (auto& row : zobrist_piece_keys)
        for (uint64_t k : row) all.push_back(k);
    for (uint64_t k : zobrist_castle_keys) all.push_back(k);
    std::sort(all.begin(), all.end());
    // After sorting, equal keys would stand side by side. Castling keys are in the same list
    // because all the keys are combined into one hash, where two equal ones would cancel out.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    // The generator hands out the same keys when seeded again.
    isaac64_init(1);
    // The piece keys are the first numbers drawn after seeding with 1, so any draw placed before
    // them would change them.
    EXPECT_EQ(isaac64_next(), zobrist_piece_keys[0][0]);
    EXPECT_EQ(isaac64_next(), zobrist_piece_keys[0][1]);
}

TEST_F(TablesTest, PrintBitboardShowsEighthRankFirst) {
    testing::internal::CaptureStdout();
    print_bitboard(named({"a8", "h1"}));
    std::string out = testing::internal::GetCapturedStdout();
    // Bit 0 is printed first and bit 63 last, followed by an empty line.
    EXPECT_EQ(out, "X.......\n........\n........\n........\n........\n........\n........\n.......X\n\n");
}

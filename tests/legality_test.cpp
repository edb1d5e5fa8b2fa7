/*
 * Runs tables of FEN positions through is_castle_legal and is_checkmated and compares each answer
 * with the row's 0 or 1. Each row builds its position afresh and keeps a copy, so a function that
 * changed the position and did not restore it shows up as a difference. The fixture sets up the
 * board tables before either test builds a position.
 */
#include <gtest/gtest.h>

#include "board/attacks.h"
#include "board/legality.h"
#include "support/board_fixture.h"

class LegalityTest : public ::testing::Test {
  protected:
    void SetUp() override { ensure_tables_initialised(); }
};

// What counts is the king's path, not the rook's: in White's long castling the king leaves e1,
// crosses d1 and lands on c1. A rook on d8 therefore gives 0, while one on b8 attacks only b1,
// which the rook alone crosses, and gives 1.
TEST_F(LegalityTest, CastleLegality) {
    struct Case {
        const char* fen;
        Move move;
        int legal;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/R3K2R w KQ -", WHITE_SHORT_CASTLE_MOVE, 1},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ -", WHITE_LONG_CASTLE_MOVE, 1},
        {"1r2k3/8/8/8/8/8/8/R3K2R w KQ -", WHITE_LONG_CASTLE_MOVE, 1},   // only b1 attacked
        {"2r1k3/8/8/8/8/8/8/R3K2R w KQ -", WHITE_LONG_CASTLE_MOVE, 0},   // c1 attacked
        {"3rk3/8/8/8/8/8/8/R3K2R w KQ -", WHITE_LONG_CASTLE_MOVE, 0},    // d1 crossed
        {"4r1k1/8/8/8/8/8/8/R3K2R w KQ -", WHITE_SHORT_CASTLE_MOVE, 0},  // in check
        {"5rk1/8/8/8/8/8/8/R3K2R w KQ -", WHITE_SHORT_CASTLE_MOVE, 0},
        {"6rk/8/8/8/8/8/8/R3K2R w KQ -", WHITE_SHORT_CASTLE_MOVE, 0},
        {"7k/8/8/8/8/8/8/R3K2R w KQ -", WHITE_SHORT_CASTLE_MOVE, 1},
        {"r3k2r/8/8/8/8/8/8/4K1R1 b kq -", BLACK_SHORT_CASTLE_MOVE, 0},
        {"r3k2r/8/8/8/8/8/8/1R2K3 b kq -", BLACK_LONG_CASTLE_MOVE, 1},
        {"r3k2r/8/8/8/8/8/8/3RK3 b kq -", BLACK_LONG_CASTLE_MOVE, 0},
    };
    for (const Case& c : cases) {
        Position pos = position_from_fen(c.fen);
        Position before = pos;
        EXPECT_EQ(is_castle_legal(pos, c.move), c.legal) << c.fen;
        EXPECT_EQ(position_differences(pos, before), "") << c.fen;
    }
}

TEST_F(LegalityTest, MateTest) {
    struct Case {
        const char* fen;
        int mated;
    } cases[] = {
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -", 1},   // fool's mate
        {"3R2k1/5ppp/8/8/8/8/8/6K1 b - -", 1},                              // back rank
        {"3R2k1/5ppp/8/8/8/8/4r3/6K1 b - -", 0},                            // the rook interposes
        {"3R2k1/5pp1/7p/8/8/8/8/6K1 b - -", 0},                             // escape square
        {"6k1/5ppp/8/8/8/8/5PPP/r5K1 w - -", 1},
        {"6k1/5ppp/8/8/R7/8/5PPP/r5K1 w - -", 0},                           // capture of the checker
        {"7k/8/8/8/8/8/6qP/6K1 w - -", 0},                                  // king takes the queen
        {"7k/8/8/8/8/8/6q1/5bK1 w - -", 1},
        {"6rk/5Npp/8/8/8/8/8/6K1 b - -", 1},                                // smothered
        // Double check by knight and rook: an interposition cannot help.
        {"4k3/8/3N4/8/8/8/8/4R1K1 b - -", 0},
        {"3bkb2/3ppp2/3N4/8/8/8/8/4R1K1 b - -", 1},
    };
    for (const Case& c : cases) {
        Position pos = position_from_fen(c.fen);
        // is_checkmated gets the kind of check from its caller, so it is worked out here for the
        // side to move.
        int kind = in_check(pos, pos.side_to_move);
        // ASSERT leaves the whole test, so is_checkmated is not run here with CHECK_NONE, and the
        // rows after a faulty one are skipped.
        ASSERT_NE(kind, CHECK_NONE) << c.fen;   // a test position must be a check
        Position before = pos;
        EXPECT_EQ(is_checkmated(pos, kind), c.mated) << c.fen;
        EXPECT_EQ(position_differences(pos, before), "") << c.fen;
    }
}

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "board/game_end.h"
#include "board/position.h"
#include "support/board_fixture.h"

class PerftTest : public ::testing::Test {
  protected:
    void SetUp() override { ensure_tables_initialised(); }
};

// Published move-path counts of well-known test positions: promotions of every
// kind, en passant (also one that would expose the king), castling through, into
// and out of check, and checks of every kind.
TEST_F(PerftTest, PublishedCounts) {
    struct Case {
        const char* fen;
        int depth;
        uint64_t nodes;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 1, 20},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 2, 400},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 4, 197281},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 1, 48},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 3, 97862},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 5, 674624},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
        {"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 4, 422333},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
        {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3, 89890},
        {"5k2/8/8/8/8/8/8/4K2R w K -", 6, 661072},
        {"3k4/8/8/8/8/8/8/R3K3 w Q -", 6, 803711},
        {"4k3/1P6/8/8/8/8/K7/8 w - -", 6, 217342},
        {"8/P1k5/K7/8/8/8/8/8 w - -", 6, 92683},
        {"K1k5/8/P7/8/8/8/8/8 w - -", 6, 2217},
        {"8/8/2k5/5q2/5n2/8/5K2/8 b - -", 4, 23527},
    };
    for (const Case& c : cases) {
        Position pos = position_from_fen(c.fen);
        Position before = pos;
        EXPECT_EQ(perft(pos, c.depth, 1), c.nodes) << c.fen << " depth " << c.depth;
        EXPECT_EQ(position_differences(pos, before), "") << c.fen;
    }
}

TEST_F(PerftTest, CountsInSixtyFourBitsAndPrintsOneDotPerTopMove) {
    static_assert(std::is_same_v<decltype(perft(std::declval<Position&>(), 1, 1)), uint64_t>);
    Position pos{};
    set_initial_position(pos);
    testing::internal::CaptureStdout();
    EXPECT_EQ(perft(pos, 3, 0), 8902u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(20, '.'));
    testing::internal::CaptureStdout();
    EXPECT_EQ(perft(pos, 0, 1), 20u);   // depth 0 counts like depth 1
    EXPECT_EQ(perft(pos, -3, 1), 20u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(PerftTest, SetUpsWithoutKingsOrWithStrayRightsCountWithoutHarm) {
    // Kings missing, rights whose king or rook is missing, pawns on the back ranks,
    // a king that can be taken: the counts stay finite and the position unchanged.
    const char* fens[] = {
        "8/8/8/8/8/8/8/8 w KQkq -",
        "r3k2r/8/8/8/8/8/8/8 w KQkq -",
        "PPPPPPPP/pppppppp/8/8/8/8/PPPPPPPP/pppppppp b KQkq -",
        "4k3/4Q3/8/8/8/8/8/4K3 w - -",
        "R3K2R/8/8/8/8/8/8/r3k2r w KQkq -",
    };
    for (const char* fen : fens) {
        Position pos = position_from_fen(fen);
        Position before = pos;
        perft(pos, 3, 1);
        EXPECT_EQ(position_differences(pos, before), "") << fen;
    }
    Position pos = position_from_fen("8/8/8/8/8/8/8/8 w KQkq -");
    EXPECT_EQ(perft(pos, 2, 1), 0u);
    pos = position_from_fen("4k3/8/8/8/8/8/8/R6R w KQ -");   // no white king: rooks only
    EXPECT_EQ(perft(pos, 1, 1), 26u);
}

// Each side has one move, a rook going to and fro between pieces that cannot move:
// a path as long as the deepest count allowed, one recursion level per ply.
TEST_F(PerftTest, TheDeepestCountAllowedFitsOnTheStack) {
    Position pos = position_from_fen("RP6/1P6/BP6/1P6/6p1/6pb/6p1/6pr w - -");
    Position before = pos;
    EXPECT_EQ(perft(pos, MAX_PERFT_DEPTH, 1), 1u);
    EXPECT_EQ(position_differences(pos, before), "");
}

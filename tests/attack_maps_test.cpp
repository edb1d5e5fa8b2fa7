#include <gtest/gtest.h>

#include "search/eval/attack_maps.h"
#include "support/eval_positions.h"

namespace {

class AttackMaps : public EvalTest {};

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

int white_count(const Position& pos, const char* name) {
    return pos.white_attack_counts[MAILBOX_CELL[square_named(name)]];
}
int black_count(const Position& pos, const char* name) {
    return pos.black_attack_counts[MAILBOX_CELL[square_named(name)]];
}

// Sum of a map over the 64 board cells only.
int board_total(const int32_t* map) {
    int total = 0;
    for (int sq = 0; sq < 64; ++sq) total += map[MAILBOX_CELL[sq]];
    return total;
}

TEST_F(AttackMaps, MailboxCellsFollowTheBoardWithATwoCellBorder) {
    EXPECT_EQ(MAILBOX_CELL[0], 26);
    EXPECT_EQ(MAILBOX_CELL[7], 33);
    EXPECT_EQ(MAILBOX_CELL[8], 38);
    EXPECT_EQ(MAILBOX_CELL[63], 117);
}

TEST_F(AttackMaps, StartPositionThirdAndSixthRanks) {
    Position pos = position_from_fen(START);
    build_attack_maps(pos);
    const char* third[8] = {"a3", "b3", "c3", "d3", "e3", "f3", "g3", "h3"};
    const char* sixth[8] = {"a6", "b6", "c6", "d6", "e6", "f6", "g6", "h6"};
    const int expected[8] = {2, 2, 3, 2, 2, 3, 2, 2};
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(white_count(pos, third[f]), expected[f]) << third[f];
        EXPECT_EQ(black_count(pos, sixth[f]), expected[f]) << sixth[f];
        EXPECT_EQ(black_count(pos, third[f]), 0) << third[f];
    }
    EXPECT_EQ(board_pawn_count, 16);
}

TEST_F(AttackMaps, RaysStopAtTheFirstPieceOfEitherColour) {
    // Two white rooks on a1 and a2: neither counts through the other.
    Position rooks = position_from_fen("4k3/8/8/8/8/8/R7/R3K3 w - -");
    build_attack_maps(rooks);
    for (const char* name : {"a3", "a4", "a5", "a6", "a7", "a8", "a2", "a1"})
        EXPECT_EQ(white_count(rooks, name), 1) << name;

    // A queen on d2 in front of its own bishop on c1: the diagonal counts once.
    Position battery = position_from_fen("4k3/8/8/8/8/8/3Q4/2B1K3 w - -");
    build_attack_maps(battery);
    for (const char* name : {"e3", "f4", "g5", "h6"}) EXPECT_EQ(white_count(battery, name), 1) << name;
}

TEST_F(AttackMaps, StepsLeavingTheBoardLandOnTheBorder) {
    // Black knight a8 and the two kings far away: of the knight's eight steps only
    // b6 and c7 are board squares.
    Position pos = position_from_fen("n7/8/8/8/8/8/8/K6k w - -");
    build_attack_maps(pos);
    EXPECT_EQ(black_count(pos, "b6"), 1);
    EXPECT_EQ(black_count(pos, "c7"), 1);
    // The black king on h1 attacks g1, g2 and h2; nothing else on the board.
    EXPECT_EQ(board_total(pos.black_attack_counts), 2 + 3);
}

TEST_F(AttackMaps, SquareControlComparesTheLeastValuableAttackers) {
    struct Case {
        const char* fen;
        const char* square;
        int expected;
    } cases[] = {
        // One black pawn (c6) against a white knight, bishop and rook on d5.
        {"4k3/8/2p5/8/8/1B2N3/8/3RK3 w - -", "d5", -1},
        // Only a white knight (c3) and a black bishop (a8) reach d5.
        {"b3k3/8/8/8/8/2N5/8/4K3 w - -", "d5", 0},
        // Only the two kings reach e5.
        {"8/8/4k3/8/4K3/8/8/8 w - -", "e5", 2},
        // Rooks come before queens: a white rook against a black queen and rook.
        {"3qk3/8/8/3r4/8/8/8/R3K3 w - -", "a5", 0},
        // No pawn or minor: the white rook on b1 outranks the black queen on a4.
        {"4k3/8/8/8/q7/8/8/RR2K3 w - -", "b4", 1},
    };
    for (const Case& c : cases) {
        Position pos = position_from_fen(c.fen);
        EXPECT_EQ(square_control(pos, square_named(c.square)), c.expected) << c.fen;
    }
}

TEST_F(AttackMaps, CrowdedPositionsStayInsideTheMaps) {
    // Ten queens a side, pawns on the first and last ranks, no kings: every step
    // and ray must stay inside the 144 cells (the sanitizer build checks this).
    Position pos = position_from_fen("QQQQQqqq/PPPPPPPP/qq6/8/8/6QQ/pppppppp/qqqqqQQQ w - -");
    build_attack_maps(pos);
    EXPECT_EQ(board_pawn_count, 16);
    EXPECT_GT(board_total(pos.white_attack_counts), 0);
}

}  // namespace

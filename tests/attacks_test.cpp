#include <gtest/gtest.h>

#include "board/attacks.h"
#include "board/make_move.h"
#include "support/board_fixture.h"

namespace {

Bitboard named(std::initializer_list<const char*> list) {
    Bitboard b = 0;
    for (const char* n : list) b |= Bitboard{1} << square_named(n);
    return b;
}

// Makes the move and asks move_gives_check, comparing with in_check.
int check_after(const char* fen, Move m) {
    Position pos = position_from_fen(fen);
    UndoRecord undo;
    make_move(undo, pos, m);
    int kind = move_gives_check(pos, m);
    EXPECT_EQ(kind != CHECK_NONE, in_check(pos, pos.side_to_move) != CHECK_NONE) << fen;
    return kind;
}

}  // namespace

class AttacksTest : public ::testing::Test {
  protected:
    void SetUp() override { ensure_tables_initialised(); }
};

TEST_F(AttacksTest, CheckKindIsTheFirstAttackerInTestOrder) {
    struct Case {
        const char* fen;
        int side, kind;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - -", WHITE, CHECK_NONE},
        {"8/8/8/8/8/8/3k4/4K3 w - -", WHITE, CHECK_KING},
        {"8/8/8/8/8/5n2/3kp3/4K3 w - -", WHITE, CHECK_KING},    // touching kings come first
        {"4k3/8/8/8/8/8/3p4/4K3 w - -", WHITE, CHECK_PAWN},
        {"4k3/8/8/8/8/5n2/3p4/4K3 w - -", WHITE, CHECK_PAWN},
        {"4k3/8/8/8/8/5n2/8/4K3 w - -", WHITE, CHECK_KNIGHT},
        {"4k3/8/8/8/8/8/8/r3K3 w - -", WHITE, CHECK_ROOK},
        {"4k3/8/8/8/8/8/8/r2PK3 w - -", WHITE, CHECK_NONE},    // blocked
        {"4k3/8/8/8/8/6b1/8/r3K3 w - -", WHITE, CHECK_ROOK},   // rank before diagonal
        {"4k3/8/8/8/4r3/8/8/q3K3 w - -", WHITE, CHECK_QUEEN},  // rank before file
        {"4k3/8/8/8/4r3/8/8/4K3 w - -", WHITE, CHECK_ROOK},
        {"4k3/8/8/b7/8/8/8/4K3 w - -", WHITE, CHECK_BISHOP},
        {"4k3/8/8/8/8/8/5q2/4K3 w - -", WHITE, CHECK_QUEEN},
        {"4k3/8/8/8/8/8/8/4K2b w - -", WHITE, CHECK_NONE},
        // A white pawn on the first rank never checks a king on the second.
        {"8/8/8/8/8/8/3k4/2P1K3 b - -", BLACK, CHECK_KING},
        {"8/8/8/8/8/8/3k4/2P3K1 b - -", BLACK, CHECK_NONE},
        {"8/8/8/8/8/8/8/2P1k1K1 b - -", BLACK, CHECK_NONE},
        {"8/8/8/8/8/4k3/3P4/6K1 b - -", BLACK, CHECK_PAWN},
        {"4k3/8/3N4/8/8/8/8/4K3 b - -", BLACK, CHECK_KNIGHT},
        // A side without its king is never in check.
        {"8/8/8/8/8/8/8/r7 w - -", WHITE, CHECK_NONE},
    };
    for (const Case& c : cases) {
        Position pos = position_from_fen(c.fen);
        EXPECT_EQ(in_check(pos, c.side), c.kind) << c.fen;
    }
}

TEST_F(AttacksTest, MoveGivesCheck) {
    // Direct checks by each piece, promotions, and discovered checks.
    EXPECT_EQ(check_after("4k3/8/8/8/8/8/8/R3K3 w - -", move_named("a1a8")), CHECK_ROOK);
    EXPECT_EQ(check_after("4k3/8/8/8/8/8/8/R3K3 w - -", move_named("a1a7")), CHECK_NONE);
    EXPECT_EQ(check_after("4k3/8/8/8/8/8/8/1N2K3 w - -", move_named("b1d2")), CHECK_NONE);
    EXPECT_EQ(check_after("4k3/8/8/8/8/8/2N5/4K3 w - -", move_named("c2d4")), CHECK_NONE);
    EXPECT_EQ(check_after("4k3/8/8/8/8/2N5/8/4K3 w - -", move_named("c3d5")), CHECK_NONE);
    EXPECT_EQ(check_after("4k3/8/8/8/2N5/8/8/4K3 w - -", move_named("c4d6")), CHECK_KNIGHT);
    EXPECT_EQ(check_after("4k3/8/8/8/8/8/8/B3K3 w - -", move_named("a1b4")), CHECK_NONE);
    EXPECT_EQ(check_after("4k3/8/8/8/8/8/8/2B1K3 w - -", move_named("c1a3")), CHECK_NONE);
    EXPECT_EQ(check_after("4k3/8/8/8/8/8/8/3BK3 w - -", move_named("d1a4")), CHECK_BISHOP);
    EXPECT_EQ(check_after("4k3/8/8/8/8/8/8/3QK3 w - -", move_named("d1h5")), CHECK_QUEEN);
    EXPECT_EQ(check_after("4k3/8/8/8/8/8/8/3QK3 w - -", move_named("d1d7")), CHECK_QUEEN);
    EXPECT_EQ(check_after("4k3/8/8/8/8/5P2/8/4K3 w - -", move_named("f3f4")), CHECK_NONE);
    EXPECT_EQ(check_after("4k3/8/5P2/8/8/8/8/4K3 w - -", move_named("f6f7")), CHECK_PAWN);
    EXPECT_EQ(check_after("4K3/8/8/8/8/3p4/8/4k3 b - -", move_named("d3d2")), CHECK_NONE);
    EXPECT_EQ(check_after("8/8/8/8/8/3p4/8/4K1k1 b - -", move_named("d3d2")), CHECK_PAWN);
    // Promotion to a knight that attacks the king.
    EXPECT_EQ(check_after("8/5P2/8/4k3/8/8/8/4K3 w - -", move_named("f7f8n")), CHECK_NONE);
    EXPECT_EQ(check_after("8/5P2/4k3/8/8/8/8/4K3 w - -", move_named("f7f8n")), CHECK_KNIGHT);
    EXPECT_EQ(check_after("4k3/5P2/8/8/8/8/8/4K3 w - -", move_named("f7f8q")), CHECK_QUEEN);
    // A king move that uncovers a rook.
    EXPECT_EQ(check_after("4k3/8/8/8/8/8/4K3/4R3 w - -", move_named("e2d3")), CHECK_ROOK);
    // A knight uncovering a bishop on each diagonal, and a queen behind a pawn.
    EXPECT_EQ(check_after("4k3/8/2N5/8/B7/8/8/4K3 w - -", move_named("c6b8")), CHECK_BISHOP);
    EXPECT_EQ(check_after("4k3/5N2/8/7B/8/8/8/4K3 w - -", move_named("f7h6")), CHECK_BISHOP);
    EXPECT_EQ(check_after("4k3/8/8/4P3/8/8/8/K3Q3 w - -", move_named("e5e6")), CHECK_NONE);
    EXPECT_EQ(check_after("4k3/8/8/4N3/8/8/8/K3Q3 w - -", move_named("e5c4")), CHECK_QUEEN);
    EXPECT_EQ(check_after("Q3N2k/8/8/8/8/8/8/K7 w - -", move_named("e8c7")), CHECK_QUEEN);
    // Castling that checks with the rook, and en passant that opens the rank.
    EXPECT_EQ(check_after("5k2/8/8/8/8/8/8/4K2R w K -", WHITE_SHORT_CASTLE_MOVE), CHECK_ROOK);
    EXPECT_EQ(check_after("8/8/8/K2pP2k/8/8/8/8 w - d6", move_named("e5d6") | MOVE_SPECIAL), CHECK_NONE);
    EXPECT_EQ(check_after("8/8/8/R2pP2k/8/8/8/7K w - d6", move_named("e5d6") | MOVE_SPECIAL), CHECK_ROOK);
}

TEST_F(AttacksTest, AttackersOfASquareAndXrays) {
    Position pos = position_from_fen("4k3/8/8/3p4/2P1N3/3R4/4B3/3QK3 w - -");
    int d5 = square_named("d5");
    EXPECT_EQ(find_attackers(pos, d5), named({"c4", "d3"}));
    EXPECT_EQ(find_attackers(pos, square_named("d4")), named({"d3"}));   // no x-rays
    // Behind the rook on d3 stands the queen on d1.
    EXPECT_EQ(add_xray_attacker(pos, 0, square_named("d3"), d5), named({"d1"}));
    // Behind the knight: nothing that moves along a line.
    EXPECT_EQ(add_xray_attacker(pos, 0, square_named("e4"), d5), 0u);
    // Along a diagonal a queen or bishop counts, a rook does not.
    pos = position_from_fen("4k3/8/8/8/3p4/4B3/5Q2/4KR2 w - -");
    EXPECT_EQ(add_xray_attacker(pos, 0, square_named("e3"), square_named("d4")), named({"f2"}));
    pos = position_from_fen("4k3/8/8/8/3p4/4B3/8/4K1R1 w - -");
    EXPECT_EQ(add_xray_attacker(pos, 0, square_named("e3"), square_named("d4")), 0u);
    // On a rank, walking towards the h-file; no wrap over the edge.
    pos = position_from_fen("4k3/8/8/8/r1R4Q/p7/8/4K3 w - -");
    EXPECT_EQ(add_xray_attacker(pos, 0, square_named("c4"), square_named("a4")), named({"h4"}));
    EXPECT_EQ(add_xray_attacker(pos, 0, square_named("a4"), square_named("h4")), 0u);
    EXPECT_EQ(add_xray_attacker(pos, 7, square_named("a4"), square_named("b6")), Bitboard{7});   // no line
}

TEST_F(AttacksTest, ExchangeValues) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        int promoted, value;
    } cases[] = {
        {"4k3/8/2p5/3n4/4P3/8/8/4K3 w - -", "e4", "d5", 0, 2},      // pawn takes a defended knight
        {"4k3/8/2p5/3p4/8/8/8/3QK3 w - -", "d1", "d5", 0, -8},      // queen takes a defended pawn
        {"4k3/8/8/3n4/8/8/8/3RK3 w - -", "d1", "d5", 0, 3},         // undefended piece
        {"3rk3/8/8/3p4/8/8/3R4/3RK3 w - -", "d2", "d5", 0, 1},      // the rook behind counts
        {"3rk3/8/8/3p4/8/8/3R4/4K3 w - -", "d2", "d5", 0, -4},
        {"4k3/1P6/8/8/8/8/8/4K3 w - -", "b7", "b8", 5, 8},          // queen promotion
        {"r3k3/1P6/8/8/8/8/8/4K3 w - -", "b7", "b8", 5, -1},       // ... onto a defended square
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5", "d6", 0, 0},        // en passant: empty target
        {"4k3/8/8/3q4/4K3/8/8/8 w - -", "e4", "d5", 0, 9},          // the king takes an undefended queen
        {"4k3/2n5/8/3q4/4K3/8/8/8 w - -", "e4", "d5", 0, -991},     // ... a defended one: the king is lost
    };
    for (const Case& c : cases) {
        Position pos = position_from_fen(c.fen);
        EXPECT_EQ(evaluate_exchange(pos, square_named(c.from), square_named(c.to), c.promoted), c.value)
            << c.fen << " " << c.from << c.to;
    }
}

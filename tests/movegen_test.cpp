/*
 * Checks which moves the generators produce and in what order, by turning each list into text and
 * comparing it with fixed strings. A position is built from a FEN string, a generator fills an
 * array and returns the address after its last entry, and the helpers join the entries with
 * spaces. Since the order counts, a change that yields the same moves in another sequence fails
 * here. Further tests cover sliding attacks, the special flag derived from the global game
 * position, and the capacity of the lists.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/attacks.h"
#include "board/game_record.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/tables.h"
#include "support/board_fixture.h"

namespace {

// Squares count from a8 = 0 to h1 = 63, so the low three bits are the file and the row is
// subtracted from 8. Square 60 has file 4 and row 7, which gives "e1".
std::string coordinates(Move m) {
    std::string s;
    for (int sq : {move_from(m), move_to(m)}) {
        s += static_cast<char>('a' + (sq & 7));
        s += static_cast<char>('8' - (sq >> 3));
    }
    // Promotion codes 1 to 4 index q, r, n and b. Code 0 means no promotion and never reaches the
    // '?' that fills its place.
    if (move_promotion(m)) s += "?qrnb"[move_promotion(m)];
    if (move_is_special(m)) s += "*";
    return s;
}

// Keeps the generator's order and puts exactly one space between moves, which the tests with fixed
// substring lengths rely on. An empty range gives an empty string.
std::string listed(const Move* begin, const Move* end) {
    std::string s;
    for (const Move* m = begin; m < end; ++m) {
        if (!s.empty()) s += ' ';
        s += coordinates(*m);
    }
    return s;
}

std::string all_moves(const Position& pos) {
    Move list[MAX_MOVES];
    return listed(list, generate_moves(pos, pos.side_to_move, list));
}

std::string captures(const Position& pos) {
    Move list[MAX_MOVES];
    return listed(list, generate_captures(pos, pos.side_to_move, list));
}

}  // namespace

class MovegenTest : public ::testing::Test {
  protected:
    void SetUp() override { ensure_tables_initialised(); }
};

// For either side the pawn moves run by ascending target square. White's double steps to rank 4
// (squares 32 to 39) therefore precede the single steps to rank 3 (40 to 47), while Black's single
// steps come first.
TEST_F(MovegenTest, InitialPositionOrderForBothSides) {
    Position pos = position_from_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    EXPECT_EQ(all_moves(pos),
              "a2a4 b2b4 c2c4 d2d4 e2e4 f2f4 g2g4 h2h4 a2a3 b2b3 c2c3 d2d3 e2e3 f2f3 g2g3 h2h3 "
              "b1a3 b1c3 g1f3 g1h3");
    pos.side_to_move = BLACK;
    EXPECT_EQ(all_moves(pos),
              "a7a6 b7b6 c7c6 d7d6 e7e6 f7f6 g7g6 h7h6 a7a5 b7b5 c7c5 d7d5 e7e5 f7f5 g7g5 h7h5 "
              "b8a6 b8c6 g8f6 g8h6");
    EXPECT_EQ(captures(pos), "");
}

TEST_F(MovegenTest, GroupOrderPromotionsCapturesPushesKingPiecesCastling) {
    // Push promotion, capture-promotion, en passant, pushes, then king, knight,
    // rook, bishop, queen and last castling.
    Position pos = position_from_fen("r3k3/1P6/8/2PpP3/8/8/6P1/R3K2R w KQ d6");
    std::string moves = all_moves(pos);
    // Ten moves of five characters and nine spaces make 59.
    EXPECT_EQ(moves.substr(0, 59), "b7b8q b7b8r b7b8n b7b8b b7a8q b7a8r b7a8n b7a8b c5d6* e5d6*");
    // The king's steps also follow ascending squares: d2, e2, f2, then d1, f1. The capture a1a8
    // stands among the rook's moves here, not with the pawn captures.
    EXPECT_NE(moves.find("e5d6* c5c6 e5e6 g2g4 g2g3 e1d2 e1e2 e1f2 e1d1 e1f1 a1a8"), std::string::npos) << moves;
    EXPECT_EQ(moves.substr(moves.size() - 21), "h1f1 h1g1 e1g1* e1c1*");
    // The capture list omits the push promotions on b8 but keeps the capturing ones on a8.
    EXPECT_EQ(captures(pos), "b7a8q b7a8r b7a8n b7a8b c5d6* e5d6* a1a8");
}

// All captures of the b2 pawn precede those of the d2 pawn, even though both can take on c1. In
// the full list the push promotions of both pawns come before any capture.
TEST_F(MovegenTest, BlackCapturesTakeTheWestPawnFirstAndPromoteOnTheFirstRank) {
    Position pos = position_from_fen("4k3/8/8/8/8/8/1p1p4/R1N4K b - -");
    EXPECT_EQ(captures(pos), "b2a1q b2a1r b2a1n b2a1b b2c1q b2c1r b2c1n b2c1b d2c1q d2c1r d2c1n d2c1b");
    std::string moves = all_moves(pos);
    EXPECT_EQ(moves.substr(0, 47), "b2b1q b2b1r b2b1n b2b1b d2d1q d2d1r d2d1n d2d1b");
    pos = position_from_fen("4k3/8/8/8/2pPp3/8/8/4K3 b - d3");
    EXPECT_EQ(captures(pos), "c4d3* e4d3*");
}

// The lists are pseudo-legal: castling needs the right, the king and rook in place and empty
// squares between, while attacked squares are left for a later check. The rook on e8 gives check,
// and the one on f8 covers f1, which the king crosses.
TEST_F(MovegenTest, CastlingIsOfferedWithoutAttackTests) {
    // The king in check, or crossing an attacked square: still generated.
    Position pos = position_from_fen("4r1k1/8/8/8/8/8/8/R3K2R w KQ -");
    EXPECT_NE(all_moves(pos).find("e1g1* e1c1*"), std::string::npos);
    pos = position_from_fen("5rk1/8/8/8/8/8/8/R3K2R w KQ -");
    EXPECT_NE(all_moves(pos).find("e1g1* e1c1*"), std::string::npos);
    // A piece between, a missing rook or a missing right: not generated.
    for (const char* fen : {"4k3/8/8/8/8/8/8/RN2K1NR w KQ -", "4k3/8/8/8/8/8/8/4K3 w KQ -",
                            "4k3/8/8/8/8/8/8/R3K2R w - -"}) {
        // None of these positions has an en passant square, so a '*' could only come from
        // castling.
        EXPECT_EQ(all_moves(position_from_fen(fen)).find('*'), std::string::npos) << fen;
    }
}

TEST_F(MovegenTest, KnightCapturesOnlyWhenItAttacksAPiece) {
    EXPECT_EQ(captures(position_from_fen("4k3/8/8/3p4/8/4N3/8/4K3 w - -")), "e3d5");
    EXPECT_EQ(captures(position_from_fen("4k3/8/8/8/8/4N3/8/4K3 w - -")), "");
}

TEST_F(MovegenTest, InterpositionsAndEvasions) {
    // With the target on white's last rank, every push promotion comes first.
    Position pos = position_from_fen("7K/P7/8/8/8/8/8/k2r3R w - -");
    Move list[MAX_MOVES];
    std::string inter = listed(list, generate_interpositions(pos, WHITE, square_named("h8"), list));
    EXPECT_EQ(inter.substr(0, 23), "a7a8q a7a8r a7a8n a7a8b");
    // No king moves, no captures, and only empty squares of the target's lines.
    EXPECT_EQ(inter.find("h1d1"), std::string::npos);
    // Rules out both a move of the king from h8 and a move onto the target square itself.
    EXPECT_EQ(inter.find("h8"), std::string::npos);
    EXPECT_NE(inter.find("h1h2"), std::string::npos);
    // The square a8 lies on the target's rank, so the promotion could turn up a second time as an
    // ordinary interposition. Searching from offset 20, inside the fourth move, shows that it does
    // not.
    EXPECT_EQ(inter.find("a7a8", 20), std::string::npos);

    // Against a knight check: king steps and captures only.
    pos = position_from_fen("4k3/8/8/8/8/5n2/3B4/R3K3 w - -");
    // The evasion generator is told the kind of check, so the kind passed below has to match the
    // position.
    ASSERT_EQ(in_check(pos, WHITE), CHECK_KNIGHT);
    std::string ev = listed(list, generate_check_evasions(pos, WHITE, list, CHECK_KNIGHT));
    EXPECT_EQ(ev, "e1e2 e1f2 e1d1 e1f1");
    // Against a rook check the interpositions follow.
    pos = position_from_fen("4r1k1/8/8/8/8/8/3B4/R3K3 w - -");
    ev = listed(list, generate_check_evasions(pos, WHITE, list, CHECK_ROOK));
    EXPECT_EQ(ev.substr(0, 19), "e1e2 e1f2 e1d1 e1f1");
    // The bishop's step to e3 blocks the e-file between the rook on e8 and the king on e1.
    EXPECT_NE(ev.find("d2e3"), std::string::npos);
}

// The black pawn on b5 and the white pawn on g5 both belong to the attack set, while a5 and h5
// behind them do not.
TEST_F(MovegenTest, SlidingAttacksIncludeTheFirstBlockerOfEitherColour) {
    Position pos = position_from_fen("4k3/8/8/1p1R2P1/8/8/8/4K3 w - -");
    int d5 = square_named("d5");
    Bitboard expect = 0;
    for (const char* s : {"c5", "b5", "e5", "f5", "g5", "d6", "d7", "d8", "d4", "d3", "d2", "d1"})
        expect |= Bitboard{1} << square_named(s);
    EXPECT_EQ(rook_attacks_from(pos, d5), expect);
    EXPECT_EQ(queen_attacks_from(pos, d5), expect | bishop_attacks_from(pos, d5));
    // No piece stands on the diagonals of d5, which hold 3 + 3 + 3 + 4 squares.
    EXPECT_EQ(count_bits(bishop_attacks_from(pos, d5)), 13);
}

// The function receives only the move and reads the pieces from the global game_position, so each
// group of checks sets that first.
TEST_F(MovegenTest, CompleteSpecialFlag) {
    set_initial_position(game_position);
    // The start square fills the low six bits and the target the next six: 60 + 62 * 64 = 0xFBC,
    // with 0x8000 as the special flag.
    EXPECT_EQ(complete_special_flag(move_named("e1g1")), 0x8FBC);   // the king stands on e1
    EXPECT_EQ(complete_special_flag(move_named("e2e4")), move_named("e2e4"));
    EXPECT_EQ(complete_special_flag(move_named("g1f3")), move_named("g1f3"));
    game_position = position_from_fen("4k3/8/8/4P3/8/8/8/4K3 w - -");
    // A pawn's diagonal step to an empty square is enough for the flag, although this position
    // records no en passant square.
    EXPECT_EQ(complete_special_flag(move_named("e5d6")), move_named("e5d6") | MOVE_SPECIAL);
    EXPECT_EQ(complete_special_flag(move_named("e8c8")), move_named("e8c8") | MOVE_SPECIAL);   // either colour
    EXPECT_EQ(complete_special_flag(move_named("e1e2")), move_named("e1e2"));
    EXPECT_EQ(complete_special_flag(move_named("e5e6")), move_named("e5e6"));
    game_position = position_from_fen("r3k3/8/8/8/8/8/8/4K3 b q -");
    EXPECT_EQ(complete_special_flag(move_named("e8c8")), 0x8084);
    EXPECT_EQ(complete_special_flag(0x8FBC), 0x8FBC);
    set_initial_position(game_position);
}

TEST_F(MovegenTest, OddSetUpsGenerateNoMovesForMissingPieces) {
    // Without kings no king moves and no castling, whatever the rights say.
    Position pos = position_from_fen("r6r/8/8/8/8/8/8/R6R w KQkq -");
    std::string moves = all_moves(pos);
    // The first move has no space before it, so the search for " e1" below would miss it.
    EXPECT_NE(moves.substr(0, 2), "e1") << moves;
    EXPECT_EQ(moves.find(" e1"), std::string::npos) << moves;
    EXPECT_EQ(moves.find('*'), std::string::npos) << moves;
    // A king away from its square with the rights still set: no castling.
    pos = position_from_fen("r3k2r/8/8/8/8/8/8/R4K1R w KQkq -");
    EXPECT_EQ(all_moves(pos).find('*'), std::string::npos);
    // Pawns on their own back ranks and far more than sixteen pawns.
    pos = position_from_fen("PPPPPPPP/pppppppp/8/8/8/8/PPPPPPPP/pppppppp w - -");
    moves = all_moves(pos);
    EXPECT_NE(moves.find("a2a3"), std::string::npos);
    EXPECT_EQ(moves.find("a8"), std::string::npos);   // a pawn on the last rank has no moves
}

TEST_F(MovegenTest, MoveListsHoldTheLargestSetUpPositions) {
    // Positions with far more moves than any game can reach: every list stays
    // inside MAX_MOVES and every move is made and unmade cleanly.
    const char* fens[] = {
        "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - -",   // 218 moves, the largest legal count known
        "QQQQQQQQ/QQQQQQQQ/8/8/8/8/8/k6K w - -",
        "Q1Q1Q1Q1/1Q1Q1Q1Q/Q1Q1Q1Q1/1Q1Q1Q1Q/8/8/8/k6K w - -",
        "1Q2Q2Q/3Q4/QQ5Q/4Q3/2Q3Q1/Q4Q2/3Q3Q/k1Q2Q1K w - -",
        "QQQQQQQB/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/QQQQQQQQ w - -",   // 288 moves
        "n1n1n1n1/PPPPPPPP/8/8/8/8/8/k6K w - -",
        "rnbqkbnr/PPPPPPPP/8/8/8/8/pppppppp/RNBQKBNR w - -",
    };
    for (const char* fen : fens) {
        Position pos = position_from_fen(fen);
        // The extra element holds a marker behind the permitted range. It reveals a write past
        // MAX_MOVES even if the returned end looks right.
        Move list[MAX_MOVES + 1];
        list[MAX_MOVES] = 0x4242;
        Move* end = generate_moves(pos, pos.side_to_move, list);
        EXPECT_LE(end - list, MAX_MOVES) << fen;
        // Guards against a generator that gives up on odd set-ups. The leanest list is near this
        // floor: the knights on rank 8 leave 16 push promotions, 28 capturing ones and 3 king
        // steps, 47 in all.
        EXPECT_GT(end - list, 40) << fen;
        EXPECT_EQ(list[MAX_MOVES], 0x4242);
        for (Move* m = list; m < end; ++m) {
            Position before = pos;
            UndoRecord undo;
            make_move(undo, pos, *m);
            unmake_move(pos, *m, undo);
            // Stops at the first difference, because pos would carry the damage into every later
            // move.
            ASSERT_EQ(position_differences(pos, before), "") << fen << " " << coordinates(*m);
        }
    }
    Position pos = position_from_fen(fens[0]);
    Move list[MAX_MOVES];
    EXPECT_EQ(generate_moves(pos, WHITE, list) - list, 218);
    pos = position_from_fen(fens[4]);
    EXPECT_EQ(generate_moves(pos, WHITE, list) - list, 288);
}

#include <gtest/gtest.h>

#include "search/eval/fast_eval.h"
#include "search/eval/king_safety.h"
#include "search/eval/personality.h"
#include "support/eval_positions.h"

namespace {

class KingSafety : public EvalTest {};

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

int raw_safety(const char* fen, const char* king, int side) {
    Position pos = position_from_fen(fen);
    evaluate_fast(pos);  // stage and majors/minors counts
    int edge_term = 0;
    return king_safety_raw(pos, square_named(king), side, edge_term);
}

TEST_F(KingSafety, ScalingByEnemyForceAndMaterial) {
    // Two rooks and two minors against the king: h = 2 + 2 x 2 + 1 = 7; T = 60.
    EXPECT_EQ(scale_king_safety(-10, 7, 60, 0), -66);  // (60 x -70) >> 6, rounded down
    EXPECT_EQ(scale_king_safety(10, 7, 60, 0), 32);    // (60 x 35) >> 6
    // Material above the starting 78 points counts as 78; the edge term is unscaled.
    EXPECT_EQ(scale_king_safety(-1, 5, 200, -8), (78 * (-5 - 8)) >> 6);
}

TEST_F(KingSafety, ZonePiecesAndContestedSquares) {
    // White king g1 behind f2, g2, h2: each shield pawn has a neighbour (+2 each);
    // every other item is neutral.
    EXPECT_EQ(raw_safety("1k6/8/8/8/8/8/5PPP/6K1 w - -", "g1", WHITE), 6);
    // A black queen on f3 inside the zone costs 6.
    EXPECT_EQ(raw_safety("1k6/8/8/8/8/5q2/5PPP/6K1 w - -", "g1", WHITE), 0);
    // f1 attacked by a knight (e3) and a bishop (c4), defended only by the king:
    // (2 - 1) x 2 = 2.
    EXPECT_EQ(raw_safety("1k6/8/8/8/2b5/4n3/5PPP/6K1 w - -", "g1", WHITE), 4);
    // The mirrored position scores the same for Black's king.
    EXPECT_EQ(raw_safety("6k1/5ppp/4N3/2B5/8/8/8/1K6 w - -", "g8", BLACK), 4);
}

TEST_F(KingSafety, MissingFianchettoPawn) {
    // King g1 behind f2 and h2 (+1 each, no neighbours), two shield files (-2),
    // and the hole of the missing g2 pawn: -1 without a light-squared bishop, -1
    // more with an enemy pawn on h3 (which also costs 1 in the zone).
    struct Case {
        const char* fen;
        const char* king;
        int side;
        int expected;
    } cases[] = {
        {"1k6/8/8/8/8/8/5P1P/6K1 w - -", "g1", WHITE, -1},
        {"1k6/7B/8/8/8/8/5P1P/6K1 w - -", "g1", WHITE, 0},    // the h7 bishop covers the holes
        {"1k6/8/8/8/8/7p/5P1P/6K1 w - -", "g1", WHITE, -3},
        {"6k1/5p1p/8/8/8/8/8/1K6 w - -", "g8", BLACK, -1},     // g7 is dark for Black
        {"6k1/5p1p/8/8/8/8/8/bK6 w - -", "g8", BLACK, 0},      // the a1 bishop covers them
        {"6k1/8/8/8/8/8/PP6/1K6 w - -", "b1", WHITE, 2},       // b2 stands: 2 + 2 - 2, no hole
    };
    for (const Case& c : cases) EXPECT_EQ(raw_safety(c.fen, c.king, c.side), c.expected) << c.fen;
}

TEST_F(KingSafety, CastlingAndCentreInTheStartPositionCancel) {
    Position pos = position_from_fen(START);
    EXPECT_EQ(evaluate_castling_and_centre(pos), 0);
}

TEST_F(KingSafety, WhenAKingCountsAsCastled) {
    // Black: king e8 with both rights, d- and e-pawns (pays reward_castle). White:
    // d- and e-pawns, no rights; its king is castled or pays all three amounts.
    const int castled = reward_castle;
    const int not_castled = reward_castle - (reward_castle + spoilt_castle_1 + spoilt_castle_2);
    struct Case {
        const char* fen;
        int expected;
    } cases[] = {
        {"4k3/3pp3/8/8/8/8/3PP3/5RK1 w kq -", castled},      // rook f1 beside the king
        {"4k3/3pp3/8/8/8/8/3PP3/6KR w kq -", not_castled},   // rook h1 shut in
        {"4k3/3pp3/8/8/8/8/3PP2R/6K1 w kq -", not_castled},  // rook h2, rank in front
        {"4k3/3pp3/8/8/8/8/2RPP3/2K5 w kq -", not_castled},  // king c1, rook in the corner
        {"4k3/3pp3/8/8/8/8/3PP3/1K1R4 w kq -", castled},     // king b1, rook d1 east of it
        {"4k3/3pp3/8/8/8/8/3PP3/4K3 w kq -", not_castled},   // back on the e-file, no rights
    };
    for (const Case& c : cases) {
        Position pos = position_from_fen(c.fen);
        EXPECT_EQ(evaluate_castling_and_centre(pos), c.expected) << c.fen;
    }
}

TEST_F(KingSafety, CentrePawns) {
    // White has only an e-pawn, Black neither centre pawn; kings castled-looking.
    Position pos = position_from_fen("6k1/p7/8/8/8/8/4P3/6K1 w - -");
    EXPECT_EQ(evaluate_castling_and_centre(pos), centre_pawn_bonus + no_centre_pawns);
}

TEST_F(KingSafety, EndgameKingActivitySteps) {
    struct Case {
        const char* fen;
        const char* king;
        int side;
        int expected;
    } cases[] = {
        // White (a rook) against a knight, kings six steps apart: (4 - 6) x 4.
        {"8/6k1/8/8/8/2n5/8/K6R w - -", "a1", WHITE, -8},
        {"8/6k1/8/8/8/8/8/K6R w - -", "a1", WHITE, -16},  // against a bare king
        {"8/8/8/8/8/2k5/n7/K6R w - -", "a1", WHITE, 8},   // two steps apart
        {"8/8/8/8/8/2k5/8/K6R w - -", "a1", WHITE, 16},
        // Black with 3, 1 and 0 points against a rook: its king table value on g7
        // (-10) once, twice, three times.
        {"8/6k1/8/8/8/2n5/8/K6R w - -", "g7", BLACK, -10},
        {"8/6k1/p7/8/8/8/8/K6R w - -", "g7", BLACK, -20},
        {"8/6k1/8/8/8/8/8/K6R w - -", "g7", BLACK, -30},
        // Without enemy rooks or queens the king table does not apply; the enemy's 3
        // points still draw the king towards the enemy king (six steps away).
        {"8/6k1/8/8/8/2n5/8/K5B1 w - -", "g7", BLACK, -8},
    };
    for (const Case& c : cases) {
        Position pos = position_from_fen(c.fen);
        evaluate_fast(pos);
        EXPECT_EQ(endgame_king_activity(square_named(c.king), pos, c.side), c.expected) << c.fen;
    }
}

}  // namespace

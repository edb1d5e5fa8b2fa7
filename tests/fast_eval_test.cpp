#include <gtest/gtest.h>

#include "board/tables.h"
#include "search/eval/fast_eval.h"
#include "search/eval/king_safety.h"
#include "search/eval/pawns.h"
#include "search/eval/personality.h"
#include "support/eval_positions.h"

namespace {

class FastEval : public EvalTest {};

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

TEST_F(FastEval, StartPosition) {
    Position pos = position_from_fen(START);
    EXPECT_EQ(evaluate_fast(pos), 0);
    EXPECT_EQ(fast_eval_raw, 0);
    EXPECT_EQ(pos.game_stage, 0);
    EXPECT_EQ(passed_pawns, 0u);
    EXPECT_EQ(breakthrough_pawns, 0u);
    EXPECT_EQ(pos.white_majors, 4);
    EXPECT_EQ(pos.black_majors, 4);
    EXPECT_EQ(pos.white_minors, 4);
    EXPECT_EQ(pos.black_minors, 4);
}

TEST_F(FastEval, CanWinFlags) {
    struct Case {
        const char* fen;
        int white_can_win;
        int black_can_win;
    } cases[] = {
        // A knight and an a-pawn can win; a bare king cannot.
        {"7k/8/8/8/P7/8/8/K1N5 w - -", 1, 0},
        // Dark-squared bishop and a4 pawn, the black king in the corner: a draw.
        {"k7/8/8/8/P3K3/8/8/2B5 w - -", 0, 0},
        // The same with a light-squared bishop, which controls a8.
        {"k7/8/8/8/P3K3/8/8/1B6 w - -", 1, 0},
        // The pawn on a6 is beyond the reach of the king on d6: unstoppable.
        {"8/8/P2k4/8/8/8/8/2B4K w - -", 1, 0},
        // Two knights cannot force mate; the black pawn keeps Black's chances.
        {"7k/6p1/8/8/8/8/8/K1NN4 w - -", 0, 1},
        // Black's h-pawn with a dark-squared bishop (h1 is light), the white king
        // nearer the corner (the tempo counts for White): Black cannot win either.
        {"k7/8/8/8/7p/8/5K2/2b5 w - -", 0, 0},
        {"8/8/8/8/7p/8/6k1/2b1K3 w - -", 0, 1},  // Black's king is nearer
    };
    for (const Case& c : cases) {
        Position pos = position_from_fen(c.fen);
        evaluate_fast(pos);
        EXPECT_EQ(white_can_win, c.white_can_win) << c.fen;
        EXPECT_EQ(black_can_win, c.black_can_win) << c.fen;
    }
}

TEST_F(FastEval, CanWinClampsTheScore) {
    // Ahead by a bishop and a pawn, but a wrong-bishop rook pawn: no advantage.
    Position pos = position_from_fen("k7/8/8/8/P3K3/8/8/2B5 w - -");
    EXPECT_EQ(evaluate_fast(pos), 0);
    EXPECT_GT(fast_eval_raw, 0);
    // Two knights against a pawn: White's positive score becomes 0.
    pos = position_from_fen("7k/6p1/8/8/8/8/8/K1NN4 w - -");
    EXPECT_EQ(evaluate_fast(pos), 0);
    EXPECT_GT(fast_eval_raw, 0);
}

TEST_F(FastEval, OppositeBishopsScaleTheScore) {
    // One pawn each, blocking each other: T = 8, the score keeps 58 %.
    Position blocked = position_from_fen("5b1k/8/8/4p3/4P3/8/8/K4B2 w - -");
    const int scaled = evaluate_fast(blocked);
    EXPECT_EQ(is_opposite_bishop_draw(blocked), 1);
    EXPECT_EQ(scaled, 58 * fast_eval_raw / 100);
    // Two passed pawns on the board: no scaling.
    Position passers = position_from_fen("5b1k/8/8/5p2/2P5/8/8/K4B2 w - -");
    const int unscaled = evaluate_fast(passers);
    EXPECT_EQ(is_opposite_bishop_draw(passers), 0);
    EXPECT_EQ(unscaled, fast_eval_raw);
    // Bishops of the same colour: no scaling.
    Position same = position_from_fen("4b2k/8/8/4p3/4P3/8/8/K4B2 w - -");
    evaluate_fast(same);
    EXPECT_EQ(is_opposite_bishop_draw(same), 0);
}

TEST_F(FastEval, EarlyAndOverstretchedQueen) {
    // White's queen on d7 (Black's d-pawn gone) against the same queen at home:
    // the table difference, 3 x overstretched, 4 x early_queen for the four minors
    // at home, and whatever the two kings' safety makes of the queen's move.
    Position away = position_from_fen("rnbqkbnr/pppQpppp/8/8/8/8/PPPPPPPP/RNB1KBNR w KQkq -");
    Position home = position_from_fen("rnbqkbnr/ppp1pppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    const int away_score = evaluate_fast(away);
    const int away_safety = evaluate_king_safety(away, away.white_king_square, WHITE) -
                            evaluate_king_safety(away, away.black_king_square, BLACK);
    const int home_score = evaluate_fast(home);
    const int home_safety = evaluate_king_safety(home, home.white_king_square, WHITE) -
                            evaluate_king_safety(home, home.black_king_square, BLACK);
    EXPECT_EQ(away.game_stage, 0);
    const int table = QUEEN_PST[square_named("d7")] - QUEEN_PST[square_named("d1")];
    EXPECT_EQ(away_score - home_score,
              table - 3 * overstretched - 4 * early_queen + (away_safety - home_safety));
}

TEST_F(FastEval, BreakthroughPawns) {
    Position pos = position_from_fen("4k3/8/4p3/4P3/3P4/8/8/4K3 w - -");
    evaluate_fast(pos);
    EXPECT_EQ(breakthrough_pawns, square_bit[square_named("e5")]);
    EXPECT_EQ(passed_pawns, 0u);
    // A black pawn on d6 covers the break, and no white pawn stands on f4.
    pos = position_from_fen("4k3/8/3pp3/4P3/3P4/8/8/4K3 w - -");
    evaluate_fast(pos);
    EXPECT_EQ(breakthrough_pawns, 0u);
    // Black's mirror image.
    pos = position_from_fen("4k3/8/8/3p4/4p3/4P3/8/4K3 w - -");
    evaluate_fast(pos);
    EXPECT_EQ(breakthrough_pawns, square_bit[square_named("e4")]);
}

TEST_F(FastEval, PassedPawnsAreFoundFromStageOne) {
    // Pawns beside each other on one rank do not stop each other.
    Position pos = position_from_fen("4k3/8/8/3pP3/8/8/8/4K3 w - -");
    evaluate_fast(pos);
    EXPECT_EQ(passed_pawns, square_bit[square_named("e5")] | square_bit[square_named("d5")]);
}

}  // namespace

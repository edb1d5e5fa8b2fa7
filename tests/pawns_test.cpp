#include <gtest/gtest.h>

#include "board/tables.h"
#include "search/eval/attack_maps.h"
#include "search/eval/fast_eval.h"
#include "search/eval/pawns.h"
#include "search/eval/personality.h"
#include "support/eval_positions.h"

namespace {

class Pawns : public EvalTest {};

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

int pawn_term(const char* fen, const char* square, int side) {
    Position pos = position_from_fen(fen);
    prepare_piece_terms(pos);
    return evaluate_pawn(square_named(square), pos, side);
}

bool outside_the_square(const char* fen, const char* square) {
    Position pos = position_from_fen(fen);
    evaluate_fast(pos);  // runs the passer term, which records the unstoppable pawns
    return (unstoppable_passers & square_bit[square_named(square)]) != 0;
}

TEST_F(Pawns, CentrePawnOfTheStartPosition) {
    // Not isolated, no connected bonus six steps out, not weak on its second rank,
    // front square covered by d2 and f2, not backward (a pawn beside it, not
    // blocked); king, queen, bishop and knight defend it: balance 4, capped at 2.
    EXPECT_EQ(pawn_term(START, "e2", WHITE), 2 * defended_pawn);
    EXPECT_EQ(pawn_term(START, "e7", BLACK), 2 * defended_pawn);
}

TEST_F(Pawns, IsolatedPawn) {
    // a2 with an own pawn only on c2, defended once by the rook (stage 0: no passer).
    EXPECT_EQ(pawn_term("nrbqkbnr/2pppppp/8/8/8/7P/P1P5/RNBQKBNR w - -", "a2", WHITE),
              -isolated_pawn + defended_pawn);
}

TEST_F(Pawns, DoubledPawnsPayByPawnCountAndEnemyPawnsAhead) {
    // The rear pawn of a doubled pair against the same pawn with its partner moved
    // to a far file: the difference is the doubled-pawn amount alone.
    struct Case {
        const char* doubled;
        const char* single;
        const char* square;
        int expected;
    } cases[] = {
        // 16 pawns, no black pawn ahead on the d- or f-file: the full 12.
        {"7k/ppp3pp/ppp5/8/4P3/8/PPPPP1PP/K7 w - -", "7k/ppp3pp/ppp5/8/7P/8/PPPPP1PP/K7 w - -", "e2", 12},
        // A black pawn ahead on the d-file halves it, on both files it is quartered.
        {"7k/ppp3pp/pp6/3p4/4P3/8/PPPPP1PP/K7 w - -", "7k/ppp3pp/pp6/3p4/7P/8/PPPPP1PP/K7 w - -", "e2", 6},
        {"7k/ppp3pp/p7/3p1p2/4P3/8/PPPPP1PP/K7 w - -", "7k/ppp3pp/p7/3p1p2/7P/8/PPPPP1PP/K7 w - -", "e2", 3},
        // Nine pawns at stage 0 and an isolated pair: the table value and doubled_pawns_iso.
        {"nrbqkbnr/2pppppp/8/8/8/P7/P1P5/RNBQKBNR w - -", "nrbqkbnr/2pppppp/8/8/8/7P/P1P5/RNBQKBNR w - -", "a2",
         doubled_pawn_penalty[9] + doubled_pawns_iso},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pawn_term(c.single, c.square, WHITE) - pawn_term(c.doubled, c.square, WHITE), c.expected)
            << c.doubled;
    }
    EXPECT_EQ(doubled_pawn_penalty[16], 12);
}

TEST_F(Pawns, BackwardPawnThatCanCatchUpWithADoubleStep) {
    // d2 is blocked (c4 and e4 outnumber c2 on d3), has c2 beside it and the d7
    // pawn ahead: class 6 - 2 - 1 = 3. With e3 diagonally ahead and d3, d4 free
    // of pawns the double step lowers it by 3 to nothing.
    Position with_partner = position_from_fen("4k3/3p4/8/8/2p1p3/4P3/2PP4/4K3 w - -");
    Position without = position_from_fen("4k3/3p4/8/8/2p1p3/7P/2PP4/4K3 w - -");
    EXPECT_EQ(backward_pawn_penalty(square_named("d2"), with_partner, WHITE, true), 0);
    EXPECT_EQ(backward_pawn_penalty(square_named("d2"), without, WHITE, true), backward_pawn_table[3][3]);
    EXPECT_GT(backward_pawn_table[3][3], 0);
    // Not blocked, with a pawn beside it: never backward.
    EXPECT_EQ(backward_pawn_penalty(square_named("d2"), without, WHITE, false), 0);
}

TEST_F(Pawns, RuleOfTheSquare) {
    struct Case {
        const char* fen;
        const char* pawn;
        bool outside;
    } cases[] = {
        // a5 against the king on d5 at stage 3, White to move (3 moves): inside
        // while a8, b7 and c6 are empty, outside once the diagonal is blocked.
        {"6qr/6br/6n1/P2k4/8/8/5B2/1Q3RRK w - -", "a5", false},
        {"6qr/6br/2n5/P2k4/8/8/5B2/1Q3RRK w - -", "a5", true},
        {"6qr/1n4br/8/P2k4/8/8/5B2/1Q3RRK w - -", "a5", true},
        // Black to move gives the king a fourth move: never outside.
        {"6qr/6br/2n5/P2k4/8/8/5B2/1Q3RRK b - -", "a5", false},
        // a2 counts five moves (the double step), six with Black to move.
        {"8/8/8/8/6k1/8/P7/7K w - -", "a2", true},
        {"8/8/8/8/6k1/8/P7/7K b - -", "a2", false},
        // Black's pawn, mirrored.
        {"7k/p7/8/8/6K1/8/8/8 b - -", "a7", true},
        {"7k/p7/8/8/6K1/8/8/8 w - -", "a7", false},
    };
    for (const Case& c : cases) EXPECT_EQ(outside_the_square(c.fen, c.pawn), c.outside) << c.fen;
}

TEST_F(Pawns, PromotionSquareTest) {
    struct Case {
        const char* fen;
        int unstoppable;
    } cases[] = {
        {"8/4P3/8/8/8/8/k7/r3K3 w - -", 1},  // e8 free; behind the pawn stands its own king
        {"8/4P3/8/8/8/8/k3r3/4K3 w - -", 0},  // a black rook behind the pawn, by x-ray
        {"r7/4P3/8/8/8/8/k7/4K3 w - -", 0},   // a black rook on the eighth rank
    };
    for (const Case& c : cases) {
        Position pos = position_from_fen(c.fen);
        evaluate_fast(pos);
        const Position before = pos;
        int unstoppable = -1;
        evaluate_passed_pawn(square_named("e7"), pos, unstoppable);
        EXPECT_EQ(unstoppable, c.unstoppable) << c.fen;
        EXPECT_EQ(pos.side_to_move, before.side_to_move);
    }
}

TEST_F(Pawns, PasserTermDoesNotReadAStalePawnCount) {
    // The passer term runs inside the fast part, before this evaluation has
    // counted the pawns for the attack maps; its result must not depend on the
    // count some earlier evaluation left behind.
    Position pos = position_from_fen("8/8/8/8/6k1/8/P7/7K w - -");
    evaluate_fast(pos);
    int u;
    int with_zero, with_sixteen;
    {
        ValueGuard<int> stale(board_pawn_count, 0);
        with_zero = evaluate_passed_pawn(square_named("a2"), pos, u);
    }
    {
        ValueGuard<int> stale(board_pawn_count, 16);
        with_sixteen = evaluate_passed_pawn(square_named("a2"), pos, u);
    }
    EXPECT_EQ(with_zero, with_sixteen);
}

int passer_value(Position& pos, const char* square) {
    int u;
    return evaluate_passed_pawn(square_named(square), pos, u);
}

TEST_F(Pawns, PawnRaces) {
    // Pawn endings whose passers are all outside the enemy king's square. The
    // expected sum is the passers' own values (White's minus Black's), then
    // `black_halves` times Black's half value given back and `unstoppable` times
    // unstoppable_pp: a race lost by Black gives its half value back once in the
    // race and twice in the final step (no black piece); a passer cancelled by a
    // check of the first new queen gives it back twice.
    struct Case {
        const char* fen;
        const char* white[2];
        const char* black;
        int black_halves;
        int unstoppable;
    } cases[] = {
        // b5 needs 3 steps, g5 4. White to move wins outright.
        {"8/8/K6k/1P4p1/8/8/8/8 w - -", {"b5"}, "g5", 3, 1},
        // Black to move: a close race, White first; b8 does not reach the king on
        // h6 and g1 does not reach a6, so the equal counts cancel.
        {"8/8/K6k/1P4p1/8/8/8/8 b - -", {"b5"}, "g5", 0, 0},
        // The same with Black's king on h8: White's new queen on b8 gives check.
        {"7k/8/K7/1P4p1/8/8/8/8 b - -", {"b5"}, "g5", 2, 1},
        // Passers that have passed each other on the b-file, two steps each, White
        // to move: the queen on b8 covers b1 along the file once the black pawn
        // promotes there (both pawns have left the squares between), and no black
        // piece guards b1, so White wins the race.
        {"8/8/1P5K/8/8/1p5k/8/8 w - -", {"b6"}, "b3", 3, 1},
        // A third pawn on b4 keeps the file shut: the race stays open.
        {"8/8/1P5K/8/1P6/1p5k/8/8 w - -", {"b6", "b4"}, "b3", 0, 0},
    };
    for (const Case& c : cases) {
        Position pos = position_from_fen(c.fen);
        evaluate_fast(pos);
        int white = 0;
        for (const char* square : c.white)
            if (square) white += passer_value(pos, square);
        const int black = passer_value(pos, c.black);
        EXPECT_EQ(evaluate_passed_pawns(pos, 0, 0),
                  white - black + c.black_halves * (black / 2) + c.unstoppable * unstoppable_pp)
            << c.fen;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include "search/eval/personality.h"
#include "search/eval/pieces.h"
#include "support/eval_positions.h"

namespace {

class Pieces : public EvalTest {};

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

using PieceTerm = int (*)(Square, const Position&, int);

int term(PieceTerm fn, const char* fen, const char* square, int side) {
    Position pos = position_from_fen(fen);
    prepare_piece_terms(pos);
    return fn(square_named(square), pos, side);
}

TEST_F(Pieces, StartPositionMinorPieces) {
    // c1: undeveloped (-10) and no free diagonal square (-3 x 4); the queen on its
    // rank is no pin without an enemy rook or queen there.
    EXPECT_EQ(term(evaluate_bishop, START, "c1", WHITE), -22);
    EXPECT_EQ(term(evaluate_bishop, START, "f8", BLACK), -22);
    // b1: seven king steps from e8 and undeveloped; a3 is safe, so not trapped.
    EXPECT_EQ(term(evaluate_knight, START, "b1", WHITE), -17);
    EXPECT_EQ(term(evaluate_knight, START, "g8", BLACK), -17);
}

TEST_F(Pieces, PinsFollowThePinnerTable) {
    // Each pair differs only in whether the enemy piece stands on the line through
    // the piece and its king; the difference is the pin penalty or nothing.
    struct Case {
        PieceTerm fn;
        const char* pinned_fen;
        const char* free_fen;
        const char* square;
        int penalty;
    } cases[] = {
        // A bishop is not pinned by a queen on its diagonal (it could take it) ...
        {evaluate_bishop, "7k/8/8/q7/8/8/3B4/4K3 w - -", "7k/8/q7/8/8/8/3B4/4K3 w - -", "d2", 0},
        // ... but it is by an enemy bishop there, and by a rook on its rank.
        {evaluate_bishop, "7k/8/8/b7/8/8/3B4/4K3 w - -", "7k/8/b7/8/8/8/3B4/4K3 w - -", "d2", bishop_pinned},
        {evaluate_bishop, "7k/8/8/8/8/8/8/r2BK3 w - -", "7k/8/8/8/8/8/r7/3BK3 w - -", "d1", bishop_pinned},
        // A rook is pinned by an enemy rook on its rank.
        {evaluate_rook, "7k/8/8/8/8/8/8/r2RK3 w - -", "7k/8/8/8/8/8/r7/3RK3 w - -", "d1", rook_pinned},
        // A knight is pinned by a queen on a diagonal.
        {evaluate_knight, "7k/8/8/q7/8/8/3N4/4K3 w - -", "7k/8/q7/8/8/8/3N4/4K3 w - -", "d2", knight_pinned},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(term(c.fn, c.free_fen, c.square, WHITE) - term(c.fn, c.pinned_fen, c.square, WHITE), c.penalty)
            << c.pinned_fen;
    }
}

TEST_F(Pieces, ShutInBishopAndQueen) {
    // d4 at stage 5 (T = 7 gives 30 - 7) with own pawns on all four diagonal
    // neighbours: 3 x bishop_tight; with e5 an enemy pawn it can capture: 2 x.
    EXPECT_EQ(term(evaluate_bishop, "4k3/8/8/2P1P3/3B4/2P1P3/8/4K3 w - -", "d4", WHITE), 23 - 3 * bishop_tight);
    EXPECT_EQ(term(evaluate_bishop, "4k3/8/8/2P1p3/3B4/2P1P3/8/4K3 w - -", "d4", WHITE), 23 - 2 * bishop_tight);
    // A queen on a1 shut in by its own a2, b2 and b1 at stage 3 (T = 48), not
    // defended: 10 x queen_trapped and 3 x queen_immobile; the diagonal towards the
    // king on h8 still gives queen_attack. The a7 pawn keeps the file closed.
    EXPECT_EQ(term(evaluate_queen, "1nrqr2k/pp6/8/8/3RR3/8/PP6/QB4K1 w - -", "a1", WHITE),
              queen_attack - 10 * queen_trapped - 3 * queen_immobile);
}

TEST_F(Pieces, KnightOutpost) {
    // d6 defended by c5 and e5 at stage 5: T - 30 for the thin ending, three king
    // steps to g8, and 14 + 7 + 7 when Black has no knight and no dark bishop.
    EXPECT_EQ(term(evaluate_knight, "6k1/8/3N4/2P1P3/8/8/8/6K1 w - -", "d6", WHITE), (5 - 30) - 3 + 28);
    // A dark-squared black bishop (a3) could fight for d6: 14 + 7.
    EXPECT_EQ(term(evaluate_knight, "6k1/8/3N4/2P1P3/8/b7/8/6K1 w - -", "d6", WHITE), (8 - 30) - 3 + 21);
    // A black pawn attacking d6 leaves no outpost.
    EXPECT_EQ(term(evaluate_knight, "6k1/4p3/3N4/2P1P3/8/8/8/6K1 w - -", "d6", WHITE), (6 - 30) - 3);
}

TEST_F(Pieces, PawnHarassment) {
    struct Case {
        const char* fen;
        const char* square;
        int side;
        int expected;
    } cases[] = {
        {"4k3/8/3p4/8/4N3/8/8/4K3 w - -", "e4", WHITE, drive_away_short},  // d6 takes d5 next
        {"4k3/3p4/8/8/4N3/8/8/4K3 w - -", "e4", WHITE, drive_away_long},   // d7-d5 from home
        {"4k3/3p4/3n4/8/4N3/8/8/4K3 w - -", "e4", WHITE, 0},               // d6 is in the way
        {"4k3/3p1p2/8/8/4N3/8/8/4K3 w - -", "e4", WHITE, 2 * drive_away_long},
        {"4k3/8/3p4/8/2P1N3/8/8/4K3 w - -", "e4", WHITE, 0},   // c4 covers d5
        {"4k3/8/8/3p4/8/4N3/8/4K3 w - -", "e3", WHITE, drive_away_short},
        {"4k3/8/3p4/8/8/4N3/8/4K3 w - -", "e3", WHITE, 0},     // the long step only from rank 4
        {"4k3/8/1p6/8/N7/8/8/4K3 w - -", "a4", WHITE, drive_away_short},  // one attack square
        {"4k3/8/4N3/8/8/8/8/4K3 w - -", "e6", WHITE, 0},       // beyond the enemy pawns' reach
        {"4k3/8/8/4n3/8/3P4/8/4K3 w - -", "e5", BLACK, drive_away_short},
        {"4k3/8/8/4n3/8/8/3P4/4K3 w - -", "e5", BLACK, drive_away_long},
    };
    for (const Case& c : cases) {
        Position pos = position_from_fen(c.fen);
        EXPECT_EQ(pawn_harassment_penalty(square_named(c.square), pos, c.side), c.expected) << c.fen;
    }
}

TEST_F(Pieces, RookOnAnOpenFile) {
    // The enemy king alone on the rook's file: it counts as an enemy piece (no
    // open-file bonus) but not as a rook or queen (a second half-open bonus), and
    // the rook aims at it (2 x rook_attack). Against the file without the king:
    // half_open_file + open_file.
    const int with_king = term(evaluate_rook, "3k4/8/8/8/8/8/8/3R3K w - -", "d1", WHITE);
    const int without = term(evaluate_rook, "7k/8/8/8/8/8/8/3R3K w - -", "d1", WHITE);
    EXPECT_EQ(with_king - without, half_open_file - open_file + 2 * rook_attack);
}

TEST_F(Pieces, RookPawnCountBonusStaysInRange) {
    // Twenty pawns set up by FEN: the pawn-count table stops at sixteen.
    const int crowded = term(evaluate_rook, "4k3/pppppppp/pppp4/8/8/PPPP4/PPPPPPPP/R3K3 w - -", "a1", WHITE);
    const int full = term(evaluate_rook, "4k3/pppppppp/8/8/8/8/PPPPPPPP/R3K3 w - -", "a1", WHITE);
    EXPECT_EQ(crowded, full);
}

}  // namespace

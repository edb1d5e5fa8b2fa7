/*
 * Tests the quiescence search and the material rules and capture scoring around it. The material
 * tests call their functions directly on parsed positions. The search tests go through a fixture
 * that fixes the iteration depth and clears the move-ordering tables, then runs one full-window
 * search and checks that the pieces are back where they were. Depth limits are expressed as plies
 * relative to that fixed iteration depth of 5.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "board/attacks.h"
#include "board/movegen.h"
#include "board/tables.h"
#include "search/eval/evaluate.h"
#include "search/eval/personality.h"
#include "search/quiescence.h"
#include "search/search_state.h"
#include "search/think.h"
#include "support/search_fixture.h"

namespace {

// The score is from White's side whoever is to move: the lone white queen gives 10000 with Black
// to move. A rook, a queen or two bishops against a bare king decide, but the bishops must stand
// on opposite colours: c1 and f1 count, b1 and d1 do not. A white knight is enough to bring
// Black's rook advantage back to 0.
TEST(MaterialTests, DecisiveMaterialScore) {
    const struct {
        const char* fen;
        int score;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/R3K3 w - -", 10000},       {"4k3/8/8/8/8/8/8/Q3K3 b - -", 10000},
        {"4k3/8/8/8/8/8/8/2B1KB2 w - -", 10000},     {"4k3/8/8/8/8/8/8/1B1BK3 w - -", 0},
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", 0},          {"4k3/8/8/8/8/8/8/1NN1K3 w - -", 0},
        {"4k3/8/8/8/8/8/4P3/R3K3 w - -", 10000},     {"r3k3/8/8/8/8/8/8/4K3 w - -", -10000},
        {"r3k3/8/8/8/8/8/8/4KN2 w - -", 0},          {"4k3/8/8/8/8/8/8/4K3 w - -", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(decisive_material_score(position_from_fen(c.fen)), c.score) << c.fen;
}

// Being one minor piece up counts as drawish, also with a rook on each side, and so do two knights
// against a bare king. Bishop and knight against a bare king do not, nor does any case here with a
// pawn or with an extra rook or queen.
TEST(MaterialTests, DrawishMaterial) {
    const struct {
        const char* fen;
        int drawish;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4KN2 w - -", 1},           {"4kb2/8/8/8/8/8/8/4KN2 w - -", 1},
        {"4k3/8/8/8/8/8/8/1NN1K3 w - -", 1},         {"4k3/8/8/8/8/8/8/1NB1K3 w - -", 0},
        {"4kn2/8/8/8/8/8/8/2BNK3 w - -", 1},         {"r3k3/8/8/8/8/8/8/R3KN2 w - -", 1},
        {"4kb2/8/8/8/8/8/8/R3KB2 w - -", 0},         {"4k3/p7/8/8/8/8/8/4KN2 w - -", 0},
        {"r3k3/8/8/8/8/8/8/R2QK3 w - -", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(is_drawish_material(position_from_fen(c.fen)), c.drawish) << c.fen;
}

class Quiescence : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        iteration_depth = 5;
        // Killers and history left by an earlier test could change the move order, so they are
        // emptied. This also means that a mate killer found afterwards comes from the test's own
        // search.
        memset(history_table, 0, sizeof history_table);
        for (int i = 0; i < MAX_SEARCH_PLY; ++i) killer_first[i] = killer_second[i] = mate_killer[i] = NO_MOVE;
        quiescence_store_cutoffs = quiescence_store_results = 1;
    }
    int search(const char* fen, int ply = 1, int fifty = 0) {
        Position pos = position_from_fen(fen);
        compute_hash_key(pos);
        // The search takes the check state as an argument, so it has to be worked out for the side
        // to move before the call.
        const int check = in_check(pos, pos.side_to_move);
        Position before = pos;
        const int s = quiescence_search(pos, -32767, 32767, ply, fifty, check);
        EXPECT_EQ(piece_differences(before, pos), "") << fen;
        return s;
    }
};

TEST_F(Quiescence, DrawsFollowTheRootSide) {
    draw_score = 37;
    // White to move at the root (game_position is the initial position).
    EXPECT_EQ(search("4k3/8/8/8/8/8/8/4KN2 w - -"), 37);
    EXPECT_EQ(search("4kb2/8/8/8/8/8/8/4KN2 b - -"), -37) << "knight against bishop, the other side to move";
    // The fifty-move count is in plies and the draw starts above 100: 101 scores as a draw and 100
    // does not. The pawns keep the material rule from deciding the result first.
    EXPECT_EQ(search("4k3/4p3/8/8/8/8/4P3/4K3 b - -", 1, 101), -37);
    EXPECT_NE(search("4k3/4p3/8/8/8/8/4P3/4K3 b - -", 1, 100), -37);
}

TEST_F(Quiescence, CheckWithoutEvasionScoresTheFullWindow) {
    // The queen on g7 is guarded by its king and covers the squares around h8, so Black has no
    // evasion and gets the bottom of the window.
    EXPECT_EQ(search("7k/6Q1/6K1/8/8/8/8/8 b - -"), -32767);
}

TEST_F(Quiescence, MatingCaptureEndsTheNode) {
    // Rxd8 mates on the back rank.
    EXPECT_EQ(search("3r2k1/5ppp/8/8/8/8/8/3R2K1 w - -", 3), 32766 - 3);
    EXPECT_EQ(move_text(mate_killer[3]), "d1d8");
}

TEST_F(Quiescence, DeepestPlyStandsPat) {
    // A hanging queen: the capture is searched up to ply iteration + max_qui.
    const char* fen = "4k3/8/8/3q4/8/8/8/3RK3 w - -";
    Position pos = position_from_fen(fen);
    const int stand_pat = evaluate_for_side_to_move(pos, -32767, 32767);
    EXPECT_GT(search(fen, 5 + max_qui), stand_pat + 500);
    // One ply past the limit the result is exactly the static evaluation, although the queen can
    // still be taken.
    EXPECT_EQ(search(fen, 5 + max_qui + 1), stand_pat);
}

TEST_F(Quiescence, EnPassantOnlyNearTheIterationDepth) {
    // The en-passant capture wins a pawn; beyond three plies past the iteration it
    // is no longer tried.
    const char* fen = "4k3/8/8/3Pp3/8/8/8/4K3 w - e6";
    Position pos = position_from_fen(fen);
    const int stand_pat = evaluate_for_side_to_move(pos, -32767, 32767);
    EXPECT_GT(search(fen, 5 + 3), stand_pat + 50);
    // At ply 9 the result equals the static evaluation because the en-passant capture is the only
    // capture on the board; at ply 8 it is still tried.
    EXPECT_EQ(search(fen, 5 + 4), stand_pat);
}

TEST_F(Quiescence, CaptureEstimatesDropLosingCaptures) {
    Position pos = position_from_fen("4k3/8/2p5/3p4/8/8/8/3QK3 w - -");
    Move moves[MAX_MOVES];
    const Move* end = generate_captures(pos, WHITE, moves);
    ScoredMove list[MAX_MOVES];
    see_cut_count = delta_cut_count = 0;
    // Qxd5 loses the queen for a pawn: dropped and counted.
    EXPECT_EQ(score_quiescence_moves(moves, end, pos, list, 2, 0, NO_MOVE), 0);
    EXPECT_EQ(see_cut_count, 1);

    // A king capture into a defended square is dropped without counting.
    pos = position_from_fen("4k3/8/8/8/8/4p2R/3n4/4K3 w - -");
    end = generate_captures(pos, WHITE, moves);
    see_cut_count = 0;
    const int kept = score_quiescence_moves(moves, end, pos, list, 2, 0, NO_MOVE);
    // The pawn on e3 guards the knight on d2, which rules out the king's capture and leaves the
    // rook's capture of that pawn.
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(move_text(list[0].move), "h3e3");
    EXPECT_EQ(see_cut_count, 0);
}

TEST_F(Quiescence, HashMoveFirstAmongKeptCaptures) {
    Position pos = position_from_fen("4k3/8/8/2r1n3/3P4/8/8/4K3 w - -");
    Move moves[MAX_MOVES];
    const Move* end = generate_captures(pos, WHITE, moves);
    ScoredMove list[MAX_MOVES];
    const Move knight = generated_move(pos, "d4e5");
    ASSERT_EQ(score_quiescence_moves(moves, end, pos, list, 2, 0, knight), 2);
    int rook_score = 0, knight_score_seen = 0;
    // The conditional selects which variable is assigned, so the scores are matched by move and
    // not by their place in the list. The ASSERT above guarantees that both entries were filled.
    for (int i = 0; i < 2; ++i) (list[i].move == knight ? knight_score_seen : rook_score) = list[i].score;
    EXPECT_EQ(rook_score, 500);
    EXPECT_EQ(knight_score_seen, 501) << "the hash move scores the list's best + 1";
}

}  // namespace

/*
 * A move whose score climbed from one iteration to the next can replace the best move at a node,
 * and these tests pin down when. The two arithmetic helpers are checked first with tables of
 * numbers. Then run_trap_pass works on a hand-made node: scores are recorded per iteration, the
 * pass reads them back, and its printed text is compared exactly along with the best score and
 * move. Whole searches come last. Recorded scores and iteration_depth are global, so the
 * recordings have to precede the pass, and the node fixture clears and restores them around each
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/game_record.h"
#include "board/legality.h"
#include "board/make_move.h"
#include "board/settings.h"
#include "board/tables.h"
#include "search/search_state.h"
#include "search/think.h"
#include "search/transposition_table.h"
#include "search/trap.h"
#include "support/search_fixture.h"

namespace {

// With d as the change in the wanted direction, the factor is 0.75 x d / |a| up to d = |a|, then
// climbs more slowly and reaches 1 at d = 4|a|. For a = 40 and prev = -80, d is 120: 0.75 for the
// first 40, plus 0.25 x 80 / 120.
TEST(TrapFactor, FollowsTheRiseOfTheLatestScore) {
    const struct {
        int a, prev, ply;
        double factor;
    } cases[] = {
        // Even ply: the score must have risen since the previous iteration.
        {40, 40, 2, 0}, {40, 50, 2, 0},
        {40, 30, 2, 0.1875},              // less than one |a| below: 0.75 x 10 / 40
        {40, 0, 2, 0.75},                 // exactly one |a| below
        {40, -80, 2, 0.75 + 0.25 * 80 / 120.0},
        {40, -120, 2, 1}, {40, -500, 2, 1},
        {0, -1, 2, 1}, {0, 0, 2, 0},      // a = 0: any fall gives 1, no division
        {-40, -60, 2, 0.375},
        // Odd ply: the mirror image.
        {40, 40, 1, 0}, {40, 30, 1, 0},
        {40, 50, 1, 0.1875},
        {40, 200, 1, 1},
        {40, 120, 1, 0.75 + 0.25 * 40 / 120.0},
        {0, 1, 3, 1},
    };
    for (const auto& c : cases) {
        // The row runs from older to newer, and index 1 names the latest score, which equals a.
        const int row[2] = {c.prev, c.a};
        EXPECT_FLOAT_EQ(trap_factor(c.a, row, 1, c.ply), static_cast<float>(c.factor))
            << c.a << " after " << c.prev << " at ply " << c.ply;
    }
}

// For n above 1 a negative x gives 0, and otherwise the result is 0.3n x (x / 2n), which is 0.15x.
// The cap of 0.3n is reached at x = 2n, so with n = 50 both 100 and 101 give 15.
TEST(TrapFactor, ScaleIsAboutFifteenPercentCappedByTheBestScore) {
    const struct {
        float x;
        int n;
        float scale;
    } cases[] = {
        {7.5f, 1, 7.5f}, {7.5f, -30, 7.5f}, {-3.0f, 1, -3.0f},   // n <= 1: x itself
        {-3.0f, 50, 0.0f},
        {10.0f, 50, 1.5f},                                         // 15 x 10 / 100
        {100.0f, 50, 15.0f}, {101.0f, 50, 15.0f},                  // capped at 0.3 x 50
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(scale_by_count(c.x, c.n), c.scale) << c.x << " " << c.n;
}

// The pass on a hand-made node of the start position, white (the root side) to move.
class TrapPass : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        set_game_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
        node_ = game_position;
        compute_hash_key(node_);
        saved_iteration_ = iteration_depth;
        clear_trap_tables();
    }
    // Scores left in the tables would count as recorded moves in a later test, so they are cleared
    // here as well as in SetUp.
    void TearDown() override {
        iteration_depth = saved_iteration_;
        clear_trap_tables();
        SearchTest::TearDown();
    }
    void record(const Position& at, const char* move, const std::vector<std::pair<int, int>>& scores) {
        for (const auto& [iteration, score] : scores) {
            // The recorder takes the column from this global, so it must be set before each call.
            // Iterations without a score are filled from the next later one when the pass reads
            // the row.
            iteration_depth = iteration;
            record_trap_score(at, generated_move(at, move), score);
        }
    }
    // Runs the pass over the moves (all of them examined unless said otherwise).
    std::string pass(const std::vector<const char*>& moves, int& best, Move& best_move, int examined = -1) {
        std::vector<ScoredMove> list;
        for (const char* m : moves) list.push_back({generated_move(node_, m), 0});
        // record() leaves the last recorded iteration in this global, so it is set again. The pass
        // then compares the scores of iterations 7 and 8.
        iteration_depth = 8;
        testing::internal::CaptureStdout();
        run_trap_pass(node_, list.data(), static_cast<int>(list.size()),
                      examined < 0 ? static_cast<int>(list.size()) : examined, best, best_move);
        return testing::internal::GetCapturedStdout();
    }
    // Builds the expected printout of a row. The first element belongs to iteration 2, so seven
    // values reach iteration 8.
    static std::string row(const std::vector<int>& t) {
        std::string s;
        for (size_t d = 0; d < t.size(); ++d) s += "TScores[" + std::to_string(d + 2) + "] = " + std::to_string(t[d]) + "\n";
        return s;
    }
    Position node_;
    int saved_iteration_ = 0;
};

TEST_F(TrapPass, BestOfOneWithFullFactorSetsTheTrapAndKeepsTheScore) {
    // The score rises from -5 to 0, and with a = 0 any rise gives factor 1. The profit is best
    // minus score, 1, and the quality is profit times factor. As best is not above 1, the scale
    // equals the quality, and 0 + 1 reaches best. d2d4 has no record and prints just Skip.
    record(node_, "e2e4", {{7, -5}, {8, 0}});
    int best = 1;
    Move best_move = generated_move(node_, "d2d4");
    const std::string out = pass({"d2d4", "e2e4"}, best, best_move);
    EXPECT_EQ(out, "Skip\n"
                   "e2e4 \n*** YOU'VE ACTIVATED MY TRAP CARD!\n"
                   "Setting trap: Best = 1, score = 0, Tfactor = 1.000000\n"
                   "profit = 1 scale = 1.000000 trapQuality 1.000000 adjEval = 1\n\n" +
                       row({-5, -5, -5, -5, -5, -5, 0}) + "\n");
    EXPECT_EQ(best, 1);
    EXPECT_EQ(move_text(best_move), "e2e4");
}

// With best above 1 the scale is at most 15 percent of the profit, and the score plus scale is
// rounded up. A gap of 1 is therefore closed by any positive scale, and a larger gap stays open.
// For g1f3, 49 + 0.020663 rounds up to 50 and sets the trap; for e2e4, 40 + 0.28125 gives 41,
// short of 50.
TEST_F(TrapPass, AboveOneOnlyAProfitOfOneIsMadeUp) {
    record(node_, "g1f3", {{3, 10}, {5, 20}, {6, 25}, {7, 40}, {8, 49}});
    record(node_, "e2e4", {{6, 30}, {7, 30}, {8, 40}});
    int best = 50;
    Move best_move = generated_move(node_, "d2d4");
    const std::string out = pass({"e2e4", "g1f3"}, best, best_move);
    EXPECT_EQ(out, "e2e4 Skipping potential trap. Best = 50, score = 40, Tfactor = 0.187500\n"
                   "profit = 10 scale = 0.281250 trapQuality 1.875000 adjEval = 41\n" +
                       row({30, 30, 30, 30, 30, 30, 40}) +
                       "g1f3 \n*** YOU'VE ACTIVATED MY TRAP CARD!\n"
                       "Setting trap: Best = 50, score = 49, Tfactor = 0.137755\n"
                       "profit = 1 scale = 0.020663 trapQuality 0.137755 adjEval = 50\n\n" +
                       row({10, 10, 20, 20, 25, 40, 49}) + "\n");
    EXPECT_EQ(best, 50);
    EXPECT_EQ(move_text(best_move), "g1f3");
}

TEST_F(TrapPass, SingleFloatRoundingOfTheScaleOnBothWidths) {
    // 2.7 x 15.23077 / 18 rounds to 2.284616 in single precision; kept in a wider
    // register it would print as 2.284615.
    record(node_, "e2e4", {{7, -25}, {8, -13}});
    // The rise from -25 to -13 gives 0.75 x 12 / 13 = 0.692308, and the profit is 9 + 13 = 22. The
    // adjusted score, -13 + 2.28 rounded up to -10, stays below 9, so no trap is set.
    int best = 9;
    Move best_move = generated_move(node_, "d2d4");
    EXPECT_EQ(pass({"e2e4"}, best, best_move),
              "e2e4 Skipping potential trap. Best = 9, score = -13, Tfactor = 0.692308\n"
              "profit = 22 scale = 2.284616 trapQuality 15.230770 adjEval = -10\n" +
                  row({-25, -25, -25, -25, -25, -25, -13}));
    EXPECT_EQ(best, 9);
}

TEST_F(TrapPass, SilentWhereNothingRoseOrNothingIsGained) {
    // Recorded in iterations 8 and 6 only: iteration 7 repeats 8, so no rise.
    record(node_, "e2e4", {{6, 10}, {8, 40}});
    // The node's own best move: no profit.
    record(node_, "d2d4", {{7, 0}, {8, 50}});
    int best = 50;
    Move best_move = generated_move(node_, "d2d4");
    // Both moves have a record at this node, so not even Skip is printed. e2e4 drops out with
    // factor 0 and d2d4 with profit 0, although its score rose from 0 to 50.
    EXPECT_EQ(pass({"d2d4", "e2e4"}, best, best_move), "");
    EXPECT_EQ(best, 50);
    EXPECT_EQ(move_text(best_move), "d2d4");
}

TEST_F(TrapPass, OnlyMovesSearchedAtTheNodeItselfCompete) {
    // b1c3 was recorded by another node of the same ply (another position), g1f3
    // only in earlier iterations, and h2h3 lies beyond what the loop examined.
    Position other = node_;
    UndoRecord undo;
    // Two half-moves bring white back to the move, so b1c3 is recorded for the root side but from
    // a different position. Neither move is taken back, which is why one undo record can serve
    // both.
    make_move(undo, other, generated_move(other, "a2a3"));
    make_move(undo, other, generated_move(other, "a7a6"));
    // A rise from -100 to 0 has factor 1 and would set the trap against best = 1. The Skip for
    // b1c3 therefore comes from the position alone.
    record(other, "b1c3", {{7, -100}, {8, 0}});
    record(node_, "g1f3", {{6, -100}, {7, 0}});
    record(node_, "h2h3", {{7, -100}, {8, 0}});
    int best = 1;
    Move best_move = generated_move(node_, "d2d4");
    // The last argument counts the moves examined. h2h3 is the fourth, so it is skipped despite a
    // fitting record.
    EXPECT_EQ(pass({"d2d4", "b1c3", "g1f3", "h2h3"}, best, best_move, 3), "Skip\nSkip\nSkip\nSkip\n");
    EXPECT_EQ(move_text(best_move), "d2d4");
    EXPECT_EQ(best, 1);
    // An empty list has no pass at all.
    EXPECT_EQ(pass({}, best, best_move), "");
}

TEST_F(TrapPass, RowsHoldTheRootSideOnly) {
    Position black = node_;
    UndoRecord undo;
    make_move(undo, black, generated_move(black, "e2e4"));
    record(black, "e7e5", {{8, 5}});
    // The table is indexed by from square, to square and iteration. The score recorded with black
    // to move must leave its cell unmarked.
    EXPECT_EQ(trap_score_valid[move_from(generated_move(black, "e7e5"))][move_to(generated_move(black, "e7e5"))][8], 0);
    record(node_, "e2e4", {{8, 5}});
    // Squares count from a8 = 0 along the ranks, so e2 is 6 x 8 + 4 = 52 and e4 is 4 x 8 + 4 = 36.
    EXPECT_EQ(trap_scores[52][36][8], 5);
    EXPECT_EQ(trap_score_valid[52][36][8], 1);
    clear_trap_tables();
    EXPECT_EQ(trap_score_valid[52][36][8], 0);
}

// Whole thinks: the pass prints only in iteration 8, and whatever it sets, the
// move chosen and the root's table entry stay legal.
class TrapThink : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        move_time = 0.0f;   // exactly min_search_depth iterations
        post_thinking = 0;
    }
    std::string think_to(int depth, Move& chosen) {
        // Dropping the tables keeps entries of an earlier search from influencing this one.
        // think() allocates them again, and they remain for the caller to probe.
        free_hash_tables();
        min_search_depth = depth;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        chosen = think();
        std::string out = testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        return out;
    }
};

TEST_F(TrapThink, PassRunsInTheEighthIterationOnly) {
    // Black has to answer the threat of mate by the rook on d8.
    set_game_fen("6k1/5ppp/8/8/8/8/5PPP/3R2K1 b - -");
    Move chosen;
    std::string out = think_to(7, chosen);
    EXPECT_EQ(iteration_depth, 7);
    EXPECT_EQ(out.find("trap"), std::string::npos);
    EXPECT_EQ(out.find("TScores"), std::string::npos);

    // The same position one iteration deeper: the trap text has to appear now, with both outcomes,
    // a trap set and a candidate turned down.
    out = think_to(8, chosen);
    EXPECT_EQ(iteration_depth, 8);
    EXPECT_NE(out.find("Setting trap: Best = "), std::string::npos) << out;
    EXPECT_NE(out.find("Skipping potential trap. Best = "), std::string::npos);
    EXPECT_NE(out.find("TScores[8] = "), std::string::npos);
    Position root = game_position;
    EXPECT_TRUE(is_legal_move(root, chosen));
    // The probe looks the position up by its key, so the key is computed for this copy first.
    compute_hash_key(root);
    const HashEntry* e = probe_hash_table(root);
    ASSERT_NE(e, nullptr);
    // The pass can change the best move of a node, so the stored move is tested for legality
    // separately from the chosen one.
    EXPECT_TRUE(is_legal_move(root, e->best_move));
}

}  // namespace

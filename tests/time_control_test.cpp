#include <gtest/gtest.h>

#include <cmath>

#include "board/game_record.h"
#include "board/settings.h"
#include "search/search_state.h"
#include "search/think.h"
#include "search/time_control.h"
#include "search/transposition_table.h"
#include "support/search_fixture.h"

namespace {

class TimeControl : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        protocol_mode = 1;
        hash_size_exponent = 14;
        easy_move = 0;
        search_score = 0;
    }
};

TEST_F(TimeControl, MoveTimeFromTheClock) {
    // game_position is the initial position: 78 points on the board.
    const struct {
        int moves_per_control, increment, ply, own, opponent;
        float expected;
        int panic;
    } cases[] = {
        // 40 moves per control at ply 20: n = (41 - 10) x 1.1 - 1 = 33.1.
        {40, 0, 20, 30000, 30000, 30000.0f / 3310.0f, 0},
        // No control: n = max((100 - 20) / 2, 30) = 40, less one for the material.
        {0, 0, 20, 30000, 30000, 30000.0f / 3900.0f, 0},
        // A longer opponent clock adds a move to plan for.
        {0, 0, 20, 30000, 40000, 30000.0f / 4000.0f, 0},
        // Nearly out of time without control or increment: 0.1 s and panic.
        {0, 0, 20, 799, 30000, 0.1f, 1},
        {0, 0, 20, 800, 800, 800.0f / 3900.0f, 0},
        // The increment is added after the division, and there is no panic.
        {0, 2, 20, 799, 799, 799.0f / 3900.0f + 2.0f, 0},
    };
    for (const auto& c : cases) {
        moves_per_control = c.moves_per_control;
        time_increment = c.increment;
        game_ply = c.ply;
        own_clock_cs = c.own;
        opponent_clock_cs = c.opponent;
        panic_mode = 0;
        allocate_move_time();
        EXPECT_NEAR(move_time, c.expected, 1e-4) << c.moves_per_control << " " << c.own;
        EXPECT_EQ(panic_mode, c.panic) << c.own;
    }
    moves_per_control = 40;
    time_increment = 0;
    game_ply = 20;
    own_clock_cs = opponent_clock_cs = 30000;
    allocate_move_time();
    EXPECT_NEAR(move_time, 9.06, 0.005);
}

TEST_F(TimeControl, QuiescenceStoresFollowTableSizeAndMoveTime) {
    // With h = 14: cut-off stores below 32 s per move, result stores below 4 s.
    const struct {
        int own_clock;
        int cutoffs, results;
    } cases[] = {{3900 * 3, 1, 1}, {3900 * 5, 1, 0}, {3900 * 33, 0, 0}};
    game_ply = 20;
    for (const auto& c : cases) {
        own_clock_cs = opponent_clock_cs = c.own_clock;
        allocate_move_time();
        EXPECT_EQ(quiescence_store_cutoffs, c.cutoffs) << move_time;
        EXPECT_EQ(quiescence_store_results, c.results) << move_time;
    }
    hash_size_exponent = 8;
    allocate_move_time();
    EXPECT_EQ(quiescence_store_cutoffs, 0);
}

TEST_F(TimeControl, FallingScoreLengthensTheAllowance) {
    move_time = 10.0f;
    own_clock_cs = 30000;
    moves_per_control = 0;
    search_score = 200;
    // A drop of 80 while still positive: f = 2 x 0.6, r = 1.5^1.2.
    adjust_time_limit(120);
    EXPECT_NEAR(time_limit, 10.0 * std::pow(1.5, 1.2), 1e-3);
    EXPECT_NEAR(time_limit, 16.27, 0.01);
    // A drop of 400 or more: f is capped at 5 (r = 7.59), then at half the clock.
    search_score = 300;
    adjust_time_limit(-200);
    EXPECT_NEAR(time_limit, 75.9, 0.05);
    own_clock_cs = 10000;
    adjust_time_limit(-200);
    EXPECT_NEAR(time_limit, 50.0, 1e-3);
    // Under 4 s on the clock after a drop the allowance is gone.
    own_clock_cs = 390;
    adjust_time_limit(-200);
    EXPECT_EQ(time_limit, 0.0f);
    // With moves per control there is no cap.
    moves_per_control = 40;
    adjust_time_limit(-200);
    EXPECT_NEAR(time_limit, 75.9, 0.05);
    // A rising score leaves move_time.
    adjust_time_limit(400);
    EXPECT_EQ(time_limit, 10.0f);
}

TEST_F(TimeControl, EasyMoveTakesAThirdOnlyInProtocolMode) {
    move_time = 9.0f;
    easy_move = 1;
    adjust_time_limit(0);
    EXPECT_NEAR(time_limit, 3.0, 1e-5);
    protocol_mode = 0;
    search_score = 500;
    adjust_time_limit(0);
    EXPECT_EQ(time_limit, 9.0f) << "at the console the allowance is always move_time";
    easy_move = 0;
}

TEST_F(TimeControl, SearchStopsAtTheAllowanceOrOneSecondBeforeTheFlag) {
    read_clock();
    time_limit = 100.0f;
    move_time = 100.0f;
    own_clock_cs = 30000;
    EXPECT_EQ(search_time_is_up(2, 0), 0);
    time_limit = 0.0f;
    EXPECT_EQ(search_time_is_up(2, 0), 1);
    time_limit = 100.0f;
    own_clock_cs = 99;
    EXPECT_EQ(search_time_is_up(2, 0), 1) << "less than a second would be left";
    protocol_mode = 0;
    EXPECT_EQ(search_time_is_up(2, 0), 0) << "the console has no clock to lose on";
}

TEST_F(TimeControl, FillingTableStopsTheQuiescenceStores) {
    read_clock();
    time_limit = 100.0f;
    allocate_hash_tables();
    quiescence_store_cutoffs = quiescence_store_results = 1;
    hash_store_count = hash_entry_count / 4 + 1;
    search_time_is_up(2, 0);
    EXPECT_EQ(quiescence_store_cutoffs, 1);
    EXPECT_EQ(quiescence_store_results, 0);
    hash_store_count = hash_entry_count * 2 / 3 + 1;
    search_time_is_up(2, 0);
    EXPECT_EQ(quiescence_store_cutoffs, 0);
    hash_store_count = 0;
}

}  // namespace

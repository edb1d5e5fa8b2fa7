/*
 * Budgets the clock for a search and tells the search when to stop. allocate_move_time derives
 * move_time, adjust_time_limit turns it into time_limit, and search_time_is_up compares that with
 * the time since read_clock, which therefore has to run first. Clock values are in centiseconds,
 * move_time and time_limit in seconds.
 */
#include "search/time_control.h"

#include <cmath>

#include "board/game_record.h"
#include "board/settings.h"
#include "platform/platform.h"
#include "search/eval/personality.h"
#include "search/search_state.h"
#include "search/transposition_table.h"

void read_clock() { search_start_time = read_wall_clock(); }

int get_elapsed_centiseconds() {
    ClockTime now = read_wall_clock();
    // The millisecond term is truncated toward zero.
    long long cs = (now.seconds - search_start_time.seconds) * 100 +
                   static_cast<long long>((now.milliseconds - search_start_time.milliseconds) * 0.1);
    return static_cast<int>(cs);
}

void allocate_move_time() {
    const int total = game_position.white_material + game_position.black_material;
    float n;
    if (moves_per_control > 0) {
        // Never falls below 2: with 40 moves per control, ply 78 gives 40 + 1 - 39 = 2, padded to
        // 2.2.
        n = static_cast<float>(moves_per_control + 1 - ((game_ply / 2) % moves_per_control));
        if (n > 1) n = n * 1.1f;
    } else {
        n = static_cast<float>((2 * game_length - game_ply) * 0.5);
        if (n < static_cast<float>(min_left)) n = static_cast<float>(min_left);
    }
    if (n > 10 && opponent_clock_cs > own_clock_cs) n += 1;
    if (n > 10 && total > 70) n -= 1;
    move_time = static_cast<float>(own_clock_cs) / (n * 100);
    if (own_clock_cs < 800 && moves_per_control == 0 && time_increment == 0) {
        move_time = 0.1f;
        panic_mode = 1;
    }
    if (time_increment > 0) move_time += static_cast<float>(time_increment);

    // A larger table takes the quiescence stores at longer move times.
    quiescence_store_cutoffs = 0;
    quiescence_store_results = 0;
    const int h = hash_size_exponent;
    // The test on h keeps the shift count from going negative. At h = 12 cutoffs are stored for
    // move times under 8 seconds, results under 1 second.
    if (h > 8 && static_cast<float>(1 << (h - 9)) > move_time) quiescence_store_cutoffs = 1;
    if (h > 11 && static_cast<float>(1 << (h - 12)) > move_time) quiescence_store_results = 1;
}

void adjust_time_limit(int score) {
    // Starting again from move_time keeps repeated calls from compounding.
    time_limit = move_time;
    if (protocol_mode && easy_move) time_limit = move_time * 0.33333334f;
    if (!protocol_mode && !panic_mode) return;
    if (score < search_score && !epd_test_mode) {
        // A drop of twice loss_scale gives f = 2; with base_incr 15 the limit grows by 1.5^2 =
        // 2.25, or by 1.5^1.2 if the score is still positive.
        float f = static_cast<float>(search_score - score) / static_cast<float>(loss_scale);
        if (f > 5.0f) f = 5.0f;
        if (score > 0) f = f * 0.6f;
        double r = pow(base_incr * 0.1, static_cast<double>(f));
        time_limit = static_cast<float>(time_limit * r);
        if (moves_per_control == 0) {
            // Never more than half of what is left on the clock.
            float cap = static_cast<float>(own_clock_cs * 0.005);
            if (r > 1 && time_limit > cap) time_limit = cap;
            // With less than 4 seconds left a falling score gets no extra time: a limit of 0 ends
            // the search at its next check.
            if (cap < 2.0f) time_limit = 0;
        }
    }
}

int search_time_is_up(int ply, int score) {
    float t = static_cast<float>(get_elapsed_centiseconds() * 0.01);
    if (ply == 0) adjust_time_limit(score);
    // A filling table stops taking the quiescence stores.
    if (3 * hash_store_count > 2 * static_cast<int64_t>(hash_entry_count)) quiescence_store_cutoffs = 0;
    if (static_cast<int64_t>(hash_entry_count) < 4 * hash_store_count) quiescence_store_results = 0;
    if (t >= time_limit) return 1;
    // Holds back the last second of the clock, whatever the allowance says.
    if (protocol_mode && own_clock_cs - static_cast<int>(t * 100.0) <= 99) return 1;
    return 0;
}

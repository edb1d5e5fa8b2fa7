/*
 * Pins the exact text that the search prints: blank padding, moves in UCI notation, the thinking
 * line in its console, xboard and UCI forms, and the closing statistics. Each check captures
 * standard output around a call and compares it with a literal, so a changed column or blank
 * fails. The thinking line and statistics tests share a fixture that plants a short variation in
 * the hash table and sets the depth and window globals, and each test then changes the globals its
 * case depends on.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/game_record.h"
#include "board/make_move.h"
#include "board/notation.h"
#include "board/settings.h"
#include "board/tables.h"
#include "search/eval/evaluate.h"
#include "search/eval/personality.h"
#include "search/search_output.h"
#include "search/search_state.h"
#include "search/think.h"
#include "search/time_control.h"
#include "search/transposition_table.h"
#include "support/search_fixture.h"

namespace {

// Returns only the blanks: pad_number does not print the number itself, so the expected strings
// below hold no digits.
std::string padded(int64_t n, int width) {
    testing::internal::CaptureStdout();
    pad_number(n, width);
    return testing::internal::GetCapturedStdout();
}

TEST(PadNumber, BlanksBeforeTheNumber) {
    const struct {
        int64_t n;
        int width;
        // The count is width + 1 minus the printed length, minus sign included, and not below
        // zero. For 45678 at width 10 that is 11 - 5 = 6; for -5 at width 2 it is 3 - 2 = 1.
        int blanks;
    } cases[] = {{5, 2, 2}, {10, 2, 1}, {100, 2, 0}, {12345, 2, 0}, {-5, 2, 1}, {0, 5, 5},
                 {25, 5, 4}, {-32767, 5, 0}, {45678, 10, 6}, {10000000000LL, 10, 0}};
    for (const auto& c : cases) EXPECT_EQ(padded(c.n, c.width), std::string(c.blanks, ' ')) << c.n;
}

// Castling moves are constants of their own, yet must print as the king's start and target
// squares. A promotion adds its lower-case letter.
TEST(MoveForUci, CastlingIsTheKingsMove) {
    const struct {
        Move m;
        const char* text;
    } cases[] = {{WHITE_SHORT_CASTLE_MOVE, "e1g1"}, {WHITE_LONG_CASTLE_MOVE, "e1c1"},
                 {BLACK_SHORT_CASTLE_MOVE, "e8g8"}, {BLACK_LONG_CASTLE_MOVE, "e8c8"},
                 {make_move_word(square_named("e7"), square_named("e8"), PROMOTION_KNIGHT), "e7e8n"},
                 {make_move_word(square_named("g1"), square_named("f3")), "g1f3"}};
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        print_move_uci(c.m, stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
    }
}

class ThinkingLine : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        allocate_hash_tables();
        // The table's principal variation: e4 e5 Nf3.
        root_ = game_position;
        // Entries are stored for a position, so the key is brought up to date before p is copied
        // and the first entry is written.
        compute_hash_key(root_);
        // Only p walks along the variation; root_ stays at the start, where the printed line has
        // to begin.
        Position p = root_;
        for (const char* m : {"e2e4", "e7e5", "g1f3"}) {
            const Move move = generated_move(p, m);
            // The entry belongs to the position before its move, so the store has to come ahead of
            // make_move. The next text is then looked up for the other side.
            hash_store(p, 0, move, 8, BOUND_EXACT, 0, 0);
            UndoRecord undo;
            make_move(undo, p, move);
        }
        iteration_depth = 5;
        // With the window fully open, a score such as 25 lies strictly inside it and gets neither
        // the "!" nor the "?" mark.
        window_alpha = -32767;
        window_beta = 32767;
    }
    // The counts are chosen so the forms can be told apart: console and xboard lines show the sum
    // 40000 + 5678 = 45678, the UCI line shows 40000 alone. The time is printed as given, except
    // in UCI form, where 120 becomes 1200.
    std::string line(int score, int t = 120) {
        testing::internal::CaptureStdout();
        print_search_line_fields(score, t, 40000, 5678, root_);
        return testing::internal::GetCapturedStdout();
    }
    Position root_{};
};

TEST_F(ThinkingLine, ConsoleForm) {
    EXPECT_EQ(line(25), "  5     25     120      45678   e4 e5 Nf3\n");
    EXPECT_EQ(line(-3, 7), "  5     -3       7      45678   e4 e5 Nf3\n");
    // The mate number is 32767 minus the size of the score: 32766 gives Mate1, 32757 gives Mate10
    // and -32756 gives Lost11.
    EXPECT_EQ(line(32766), "  5  Mate1     120      45678   e4 e5 Nf3\n");
    EXPECT_EQ(line(32757), "  5 Mate10     120      45678   e4 e5 Nf3\n");
    EXPECT_EQ(line(-32766), "  5  Lost1     120      45678   e4 e5 Nf3\n");
    EXPECT_EQ(line(-32756), "  5 Lost11     120      45678   e4 e5 Nf3\n");
    EXPECT_EQ(line(10000), "  5    Won     120      45678   e4 e5 Nf3\n");
    EXPECT_EQ(line(-10000), "  5   Lost     120      45678   e4 e5 Nf3\n");
    // A score of 25 against an upper bound of 20 is a fail high. The "!" takes the place of one
    // blank, so the later columns do not move.
    window_beta = 20;
    EXPECT_EQ(line(25), "  5     25!    120      45678   e4 e5 Nf3\n");
    window_alpha = 30;
    // The upper bound is opened again so that only the lower bound of 30, which 25 fails to reach,
    // can cause the mark.
    window_beta = 32767;
    EXPECT_EQ(line(25), "  5     25?    120      45678   e4 e5 Nf3\n");
    iteration_depth = 10;
    window_alpha = -32767;
    EXPECT_EQ(line(25).substr(0, 4), " 10 ");
}

TEST_F(ThinkingLine, XboardForm) {
    // In this mode the words Won and Mate1 give way to the plain number, while the bound marks
    // stay.
    protocol_mode = 1;
    EXPECT_EQ(line(25), "  5     25     120      45678   e4 e5 Nf3\n");
    EXPECT_EQ(line(10000), "  5  10000     120      45678   e4 e5 Nf3\n");
    EXPECT_EQ(line(32766), "  5  32766     120      45678   e4 e5 Nf3\n");
    window_beta = 20;
    EXPECT_EQ(line(25), "  5     25!    120      45678   e4 e5 Nf3\n");
}

TEST_F(ThinkingLine, UciForm) {
    protocol_mode = uci_mode = 1;
    EXPECT_EQ(line(25), "info depth 5 time 1200 nodes 40000 tbhits 0 score 25 pv e4 e5 Nf3\n");
    EXPECT_EQ(line(32766, 3), "info depth 5 time 30 nodes 40000 tbhits 0 score 32766 pv e4 e5 Nf3\n");
}

TEST_F(ThinkingLine, FirstConsoleLineWaitsUnlessItIsAMate) {
    read_clock();
    line_printed = 0;
    move_time = 10.0f;
    testing::internal::CaptureStdout();
    print_search_line(25, root_);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(line_printed, 0);
    testing::internal::CaptureStdout();
    // By the same count this is a mate in two, which is printed at once and sets line_printed.
    print_search_line(32765, root_);
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(line_printed, 1);
    // Cleared again so that the protocol mode, not an earlier line, is the reason the same score
    // of 25 now appears.
    line_printed = 0;
    protocol_mode = 1;
    testing::internal::CaptureStdout();
    print_search_line(25, root_);
    EXPECT_NE(testing::internal::GetCapturedStdout(), "") << "protocol lines are never held back";
}

TEST_F(ThinkingLine, StatisticsBlock) {
    read_clock();
    build_pv_string(root_);
    // Nearly all counters differ, so two swapped columns would show. The quiescence share is 5678
    // of 45678, or 12.4%.
    node_count = 40000;
    quiescence_node_count = 5678;
    evaluation_count = 3000;
    delta_cut_count = 12;
    see_cut_count = 345;
    mate_cut_count = 0;
    razor_cut_count = 6;
    lazy_eval_cuts = 7890;
    check_extensions = 11;
    onereply_extensions = 2;
    cmthreat_extensions = 0;
    pawn_extensions = 5;
    recap_extensions = 3;
    revcheck_extensions = 1;
    hash_store_count = 100;
    hash_probe_count = 1000;
    hash_hit_count = 250;
    // Move ordering is the share of fail highs that came on the first move: 9 of 10 gives 90.0%.
    // With no fail highs there is nothing to divide by, and N/A is expected.
    fail_high_count = 10;
    first_move_fail_high_count = 9;
    easy_move = 1;
    testing::internal::CaptureStdout();
    print_search_statistics(25, root_, generated_move(root_, "e2e4"));
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string expected = "Total Nodes Searched   : 45678  (12.4% Qui)\n"
                                 "Total Nodes Evaluated  : 3000\n"
                                 "Cuts       : Delta       12  : SEE         345  : Mate          0\n"
                                 "           : Razor        6  : Eval       7890\n"
                                 "Extensions : Check       11  : OneRep        2  : CMThreat      0\n"
                                 "           : Pawn         5  : Recap         3  : RevCheck      1\n"
                                 "Hash Stores (Size) : 100  (" + std::to_string(hash_entry_count) + ")\n"
                                 "Hash Probes (Hits) : 1000  (250)\n"
                                 "EGTB Probes (Hits) : 0  (0)\n"
                                 "Move Ordering      : 90.0%\n"
                                 "Best Move = e4\n"
                                 "Move Score = 25\n"
                                 "(Easy Move)\n";
    // The elapsed time varies from run to run, so only its label is compared. The search for the
    // line's end starts at 1 to step over the leading newline.
    EXPECT_EQ(out.substr(0, 15), "\nSearch Time : ");
    const size_t first = out.find('\n', 1);
    EXPECT_EQ(out.substr(first + 1), expected);

    // No fail high, no table use, no variation.
    fail_high_count = 0;
    // The probe counters still hold 1000 and 250, so the zeros expected below come from this
    // switch.
    use_hash = 0;
    // Without variation text the best move comes from the move argument: blank for NO_MOVE, Nf3
    // for g1f3.
    pv_text[0] = '\0';
    easy_move = 0;
    testing::internal::CaptureStdout();
    print_search_statistics(-7, root_, NO_MOVE);
    const std::string bare = testing::internal::GetCapturedStdout();
    EXPECT_NE(bare.find("Hash Probes (Hits) : 0  (0)\n"), std::string::npos);
    EXPECT_NE(bare.find("Move Ordering      : N/A\nBest Move = \nMove Score = -7\n"), std::string::npos);
    EXPECT_EQ(bare.find("Easy"), std::string::npos);
    // A search stopped before the root stored a move names the move it answers with.
    testing::internal::CaptureStdout();
    print_search_statistics(-7, root_, generated_move(root_, "g1f3"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("\nBest Move = Nf3\nMove Score = -7\n"), std::string::npos);
    use_hash = 1;
}

}  // namespace

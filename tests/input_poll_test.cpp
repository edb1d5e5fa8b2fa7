/*
 * Checks how a running search reacts to input that arrives meanwhile. The tests set global mode
 * flags, load scripted text and compare the code from poll_input with its side effects, such as
 * the text left unread, since a line may be consumed or kept for the command loop. The same line
 * can give different codes, depending on protocol or console mode, analysis and pondering.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/game_record.h"
#include "board/settings.h"
#include "frontend/frontend_settings.h"
#include "platform/platform.h"
#include "search/input_poll.h"
#include "support/search_fixture.h"

namespace {

class InputPoll : public SearchTest {
protected:
    // The base set-up runs first, so it cannot undo the protocol mode chosen here; a test of the
    // console sets protocol_mode back to 0 itself.
    void SetUp() override {
        SearchTest::SetUp();
        protocol_mode = 1;
    }
    // What the rest of the input holds after the poll.
    static std::string remaining_input() {
        std::string rest;
        char line[260];
        while (input_read_line(line, sizeof line)) rest += line;
        return rest;
    }
};

TEST_F(InputPoll, ClassifiesTheLinesOfASearch) {
    const struct {
        const char* line;
        // This flag decides the class of some lines: undo and new are ignored in a plain search
        // but give INPUT_UNDO and INPUT_NEW in an analysis, while resigning and ? count in both.
        int analysing;
        int code;
    } cases[] = {
        {"quit", 0, INPUT_STOP},          {"Quit", 0, INPUT_STOP},
        {"q", 0, INPUT_STOP},             {"qwerty", 0, INPUT_STOP},
        {"force", 0, INPUT_STOP},         {"STOP", 0, INPUT_STOP},
        {"exit", 1, INPUT_STOP},          {"result 1-0 {White mates}", 0, INPUT_STOP},
        {"Force now", 0, INPUT_STOP},     {"I resign", 0, INPUT_RESIGN},
        {"resign", 1, INPUT_RESIGN},      {"?", 0, INPUT_MOVE_NOW},
        {"? please", 1, INPUT_MOVE_NOW},  {"undo", 0, INPUT_NONE},
        {"new", 0, INPUT_NONE},           {"e2e4", 0, INPUT_NONE},
        {"time 3000", 0, INPUT_NONE},     {"undo", 1, INPUT_UNDO},
        {"UNDO", 1, INPUT_UNDO},          {"new", 1, INPUT_NEW},
        {"e4", 1, INPUT_PLAY_MOVE},       {"g1f3", 1, INPUT_PLAY_MOVE},
        {"e5", 1, INPUT_NONE},            {"hello", 1, INPUT_NONE},
        {"", 1, INPUT_NONE},
    };
    for (const auto& c : cases) {
        analyse_mode = c.analysing;
        analysis_move = NO_MOVE;
        input_set_test_text((std::string(c.line) + "\n").c_str());
        EXPECT_EQ(poll_input(), c.code) << '"' << c.line << "\" analysing " << c.analysing;
        EXPECT_EQ(remaining_input(), "") << "the line is consumed whatever its class";
    }
    // The code says only that a move was typed; the move itself is handed over in analysis_move.
    analyse_mode = 1;
    input_set_test_text("g1f3\n");
    ASSERT_EQ(poll_input(), INPUT_PLAY_MOVE);
    EXPECT_EQ(move_text(analysis_move), "g1f3");
}

TEST_F(InputPoll, StatusLineDuringAnAnalysis) {
    analyse_mode = 1;
    input_set_test_text(".\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(poll_input(), INPUT_NONE);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("stat01: ", 0), 0u) << out;
    analyse_mode = 0;
    input_set_test_text(".\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(poll_input(), INPUT_NONE);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "outside an analysis the line is dropped";
}

TEST_F(InputPoll, OnlyTheFirstLineIsReadAndTheRestStays) {
    input_set_test_text("?\nusermove e7e5\ntime 100\n");
    EXPECT_EQ(poll_input(), INPUT_MOVE_NOW);
    EXPECT_EQ(remaining_input(), "usermove e7e5\ntime 100\n");
    // A line longer than the poll reads is consumed whole: its tail is no command.
    input_set_test_text(("time 100 " + std::string(400, 'x') + " quit\nusermove e7e5\n").c_str());
    // Were the tail read as a line of its own, its quit would give INPUT_STOP.
    EXPECT_EQ(poll_input(), INPUT_NONE);
    EXPECT_EQ(remaining_input(), "usermove e7e5\n");
}

TEST_F(InputPoll, PonderingStopsForInputAndLeavesItUnread) {
    // While pondering, e7e5 stops the search and stays for the command loop, whereas a plain
    // protocol search consumes a typed move such as e2e4 and runs on.
    pondering = 1;
    input_set_test_text("e7e5\n");
    EXPECT_EQ(poll_input(), INPUT_STOP);
    EXPECT_EQ(remaining_input(), "e7e5\n");
}

TEST_F(InputPoll, NothingWaitingIsNothing) {
    // An empty test text ends at once: ended input, which only stops what input
    // alone can end.
    input_set_test_text("");
    EXPECT_EQ(poll_input(), INPUT_NONE) << "a protocol search with a clock runs on";
    analyse_mode = 1;
    input_set_test_text("");
    EXPECT_EQ(poll_input(), INPUT_STOP) << "an analysis ends with the input";
}

TEST_F(InputPoll, ScriptedConsoleInputIsLeftToTheCommandLoop) {
    protocol_mode = 0;
    // In protocol mode the same quit would be consumed and give INPUT_STOP.
    input_set_test_text("quit\n");
    EXPECT_EQ(poll_input(), INPUT_NONE);
    EXPECT_EQ(remaining_input(), "quit\n");
    // The computer playing its side after GO: the user's next move, typed ahead,
    // stays for the command loop.
    computer_plays[game_position.side_to_move] = 1;
    game_in_progress = 1;
    input_set_test_text("e7e5\n");
    EXPECT_EQ(poll_input(), INPUT_NONE);
    EXPECT_EQ(remaining_input(), "e7e5\n");
    // Only input ends an analysis: its lines are read from scripted input too.
    computer_plays[game_position.side_to_move] = 0;
    analyse_mode = 1;
    input_set_test_text("undo\n");
    EXPECT_EQ(poll_input(), INPUT_UNDO);
    input_set_test_text("");
    EXPECT_EQ(poll_input(), INPUT_STOP) << "ended input ends a console analysis";
}

TEST_F(InputPoll, OnlyTheWordQuitAloneEndsTheProgram) {
    const struct {
        const char* line;
        // Every line here stops the search, and quit_requested tells whether the program is to end
        // as well: quit matches in any letter case and with spaces around it, but not with further
        // text.
        int quits;
    } cases[] = {
        {"quit", 1}, {"QUIT", 1}, {"Quit", 1}, {"  quit  ", 1},
        {"q", 0},    {"quit now", 0}, {"quitx", 0}, {"qu it", 0}, {"force", 0},
    };
    for (const auto& c : cases) {
        // A 1 left by the case before would make q seem to end the program, so the flag is cleared
        // for each line.
        quit_requested = 0;
        input_set_test_text((std::string(c.line) + "\n").c_str());
        EXPECT_EQ(poll_input(), INPUT_STOP) << '"' << c.line << '"';
        EXPECT_EQ(quit_requested, c.quits) << '"' << c.line << '"';
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "board/game_record.h"
#include "board/position.h"
#include "board/settings.h"
#include "board/tables.h"
#include "frontend/frontend_settings.h"
#include "frontend/interpreter.h"
#include "support/search_fixture.h"

namespace {

TEST(Interpreter, WordsAreRunsOfCharactersOtherThanBlankAndNewline) {
    const struct {
        const char* line;
        int count;
    } cases[] = {
        {"", 0}, {"   \n", 0}, {"go", 1}, {"  perft   3 \n", 2}, {"a\tb", 1}, {"\t x", 2},
        {"x\r\n", 1}, {"1 2 3 4 5 6 7 8 9 10 11", 11},
    };
    for (const auto& c : cases) EXPECT_EQ(count_words(c.line), c.count) << c.line;
}

TEST(Interpreter, SplitFillsTheSlotsAndEmptiesTheRest) {
    split_words("one two three four five six", 6);
    split_words("  setboard\t8/8   w\n", 3);
    EXPECT_STREQ(command_words[0], "setboard\t8/8");
    EXPECT_STREQ(command_words[1], "w");
    for (int i = 2; i < COMMAND_MAX_WORDS; ++i) EXPECT_STREQ(command_words[i], "") << i;

    std::string longest(COMMAND_WORD_MAX, 'x');
    split_words((longest + " y").c_str(), 2);
    EXPECT_EQ(std::string(command_words[0]), longest);
    EXPECT_STREQ(command_words[1], "y");
}

}  // namespace

namespace {

// Keeps the shared game record and every setting and flag the commands below change.
class InterpreterGame : public SearchTest {
  protected:
    void SetUp() override {
        SearchTest::SetUp();
        automove_count_ = automove_count;
    }
    void TearDown() override {
        automove_count = automove_count_;
        signal(SIGINT, SIG_DFL);
        SearchTest::TearDown();
    }
    int run(const char* line) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int result = interpret_command(line);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        return result;
    }

  private:
    int automove_count_ = 0;
};

TEST_F(InterpreterGame, ResultCodesTellTheLoopWhatToDo) {
    const struct {
        const char* line;
        int result;
    } cases[] = {
        {"quit", COMMAND_QUIT}, {"Resign", COMMAND_QUIT}, {"q", COMMAND_QUIT}, {"quit now", COMMAND_DONE},
        {"comp", COMMAND_COMPUTER_MOVE}, {"analyze", COMMAND_COMPUTER_MOVE}, {"exit", COMMAND_DONE},
        {"auto 2", COMMAND_AUTO_PLAY}, {"auto 0", COMMAND_DONE}, {"e4", COMMAND_USER_MOVED},
        {"e4", COMMAND_DONE}, {"go", COMMAND_DONE}, {"force", COMMAND_DONE}, {"", COMMAND_DONE},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.line), c.result) << c.line;
    EXPECT_EQ(analyse_mode, 0);
    EXPECT_EQ(force_mode, 1);
}

TEST_F(InterpreterGame, EveryPathThatSetsUpOrChangesThePositionLeavesACorrectKey) {
    const char* lines[] = {
        "e4", "e5", "undo", "redo", "Nf3", "white", "Nc3", "black", "Nf6", "new",
        "setboard r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", "o-o-o", "undo", "redo",
        "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq -",   // refused
        "set 4k3/8/8/8/3pP3/8/8/4K3 b - e3", "dxe3", "undo", "reset",
    };
    for (const char* line : lines) {
        run(line);
        Position fresh = game_position;
        compute_hash_key(fresh);
        EXPECT_EQ(game_position.hash_key, fresh.hash_key) << "after: " << line;
    }
    uci_mode = 1;
    for (const char* line : {"e4", "position 4k3/8/8/8/8/8/8/4K2R w K -", "position startpos"}) {
        run(line);
        Position fresh = game_position;
        compute_hash_key(fresh);
        EXPECT_EQ(game_position.hash_key, fresh.hash_key) << "after: " << line;
    }
}

// A set-up without a king keeps the king's old square; "e1g1" is then a move of
// whatever stands on e1, not a castling.
TEST_F(InterpreterGame, CastlingWordsNeedTheKingOnItsSquare) {
    const struct {
        const char* fen;
        const char* move;
        int to;
        int piece;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4R3 w - -", "e1g1", 62, PIECE_ROOK},
        {"4r3/8/8/8/8/8/8/4K3 b - -", "e8c8", 2, -PIECE_ROOK},
    };
    for (const auto& c : cases) {
        set_initial_position(game_position);
        run((std::string("setboard ") + c.fen).c_str());
        EXPECT_EQ(run(c.move), COMMAND_USER_MOVED) << c.move;
        EXPECT_EQ(game_position.board[c.to], c.piece) << c.move;
    }
}

// An xboard interface sends an interrupt before each of its moves.
TEST_F(InterpreterGame, ProtocolModesIgnoreTheInterruptSignal) {
    for (const char* line : {"xboard", "uci"}) {
        signal(SIGINT, SIG_DFL);
        run(line);
        EXPECT_EQ(protocol_mode, 1);
        EXPECT_EQ(post_thinking, 0);
        EXPECT_EQ(min_search_depth, 2);
        struct sigaction current;
        sigaction(SIGINT, nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_IGN) << line;
    }
    EXPECT_EQ(uci_mode, 1);
    EXPECT_EQ(force_mode, 1);
    EXPECT_EQ(computer_plays[WHITE] + computer_plays[BLACK], 0);
}

}  // namespace

// At the console a step through the record ends the game the computer plays after
// GO, so that no search answers the position reached and cuts the record there; a
// step that fails, or goes nowhere, leaves the game alone. An interface keeps its game.
TEST_F(InterpreterGame, StepsThroughTheRecordEndOnlyTheConsoleGame) {
    const struct {
        const char* setup[2];   // lines run before the game starts
        const char* step;
        bool steps;             // the step moves through the record
    } cases[] = {
        {{"e4", "e5"}, "undo", true},
        {{"e4", "undo"}, "redo", true},
        {{"e4", "e5"}, "goto 1 w", true},
        {{"e4", "goto 1 w"}, "goto 1 b", true},
        {{"e4", "e5"}, "goto 2 w", false},   // already there
        {{"", ""}, "undo", false},           // nothing to take back
        {{"e4", "e5"}, "redo", false},       // nothing to redo
        {{"e4", "e5"}, "goto 5 w", false},   // beyond the record
        {{"e4", "e5"}, "goto 1 x", false},
    };
    for (int protocol = 0; protocol < 2; ++protocol) {
        for (const auto& c : cases) {
            protocol_mode = 0;
            set_initial_position(game_position);
            for (const char* line : c.setup) run(line);
            protocol_mode = protocol;
            computer_plays[game_position.side_to_move] = 1;
            game_in_progress = 1;
            run(c.step);
            EXPECT_EQ(game_in_progress, protocol || !c.steps ? 1 : 0) << c.step << " protocol " << protocol;
        }
    }
}

namespace {

// An xboard interface of protocol version 2 or later gets one feature line that asks
// for set-up positions as FEN; its replies to that line are read without a word.
// Elsewhere the words mean nothing.
TEST_F(InterpreterGame, FeatureLineForProtocolVersionTwoAndLater) {
    const struct {
        const char* mode;   // "console", "xboard" or "uci"
        const char* line;
        const char* printed;
    } cases[] = {
        {"xboard", "protover 2", "feature setboard=1 done=1\n"},
        {"xboard", "protover 3", "feature setboard=1 done=1\n"},
        {"xboard", "protover 1", ""},
        {"xboard", "protover", ""},
        {"xboard", "accepted setboard", ""},
        {"xboard", "accepted done", ""},
        {"xboard", "rejected setboard", ""},
        {"uci", "protover 2", ""},
        {"console", "protover 2", ""},
    };
    for (const auto& c : cases) {
        protocol_mode = std::string(c.mode) != "console";
        uci_mode = std::string(c.mode) == "uci";
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int result = interpret_command(c.line);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, COMMAND_DONE) << c.mode << ": " << c.line;
        EXPECT_EQ(out, c.printed) << c.mode << ": " << c.line;
        EXPECT_EQ(err, "") << c.mode << ": " << c.line;
    }
}

}  // namespace

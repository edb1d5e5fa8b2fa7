#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "board/game_record.h"
#include "board/make_move.h"
#include "board/notation.h"
#include "board/position.h"
#include "frontend/book.h"
#include "frontend/pgn_reader.h"
#include "frontend/pgn_study.h"
#include "platform/platform.h"
#include "support/board_fixture.h"

namespace {

const char GAMES[] =
    "[Event \"white wins\"]\n[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\n[WhiteElo \"2500\"]\n\n"
    "1. e4 e5 2. Nf3 {main (line} Nc6 (2... d6 {a)} 3. d4) 3. Bb5 a6 1-0\n\n"
    "[Event \"black wins\"]\n[Result \"0-1\"]\n[BlackElo \"2400\"]\n\n"
    "1. d4 d5 2. c4 e6 0-1\n\n"
    "[Event \"drawn\"]\n[Result \"1/2-1/2\"]\n\n"
    "1. e4 c5 2. Nf3 1/2-1/2\n";

// Keeps the game record and starts every test with an empty book.
class Study : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_tables_initialised();
        free_opening_book();
        set_initial_position(game_position);
        // A game record the study must leave alone.
        Position scratch = game_position;
        game_moves[0] = parse_move("a3", scratch, false);
        make_move(game_undo[0], game_position, game_moves[0]);
        game_ply = 1;
        position_ = game_position;
        std::copy(std::begin(game_moves), std::end(game_moves), moves_);
        // Tests run side by side in processes of their own: each gets its own file, with
        // a name short enough for the file question.
        dir_ = testing::TempDir();
        pgn_path_ = dir_ + "study" + std::to_string(getpid()) + ".pgn";
    }
    void TearDown() override {
        EXPECT_EQ(game_ply, 1);
        EXPECT_TRUE(std::equal(std::begin(moves_), std::end(moves_), std::begin(game_moves)));
        EXPECT_EQ(position_differences(game_position, position_), "");
        free_opening_book();
        set_initial_position(game_position);
        remove(pgn_path_.c_str());
    }

    std::string write_pgn(const std::string& text) {
        FILE* f = fopen(pgn_path_.c_str(), "w");
        fputs(text.c_str(), f);
        fclose(f);
        return pgn_path_;
    }

    // Runs STUDY on the file with the answers after the file name.
    std::string study(const std::string& path, const std::string& answers) {
        input_set_test_text((path + "\n" + answers).c_str());
        testing::internal::CaptureStdout();
        study_pgn_file();
        return testing::internal::GetCapturedStdout();
    }

    // The book weight of the move (SAN) after the moves (SAN) from the start, or -1
    // when the book lacks it; -2 when the book lacks the position.
    int weight(std::vector<const char*> line, const char* san) {
        Position pos{};
        set_initial_scratch_position(pos);
        for (const char* s : line) {
            Position copy = pos;
            UndoRecord undo;
            make_move(undo, pos, parse_move(s, copy, false));
        }
        char key[112];
        format_position_key(pos, key);
        const int index = find_book_entry(key);
        if (index < 0) return -2;
        Position copy = pos;
        const Move m = parse_move(san, copy, false);
        const BookEntry& e = book_entries[index];
        for (int j = 0; j < e.move_count; ++j)
            if (e.moves[j] == m) return e.weights[j];
        return -1;
    }

    Position position_;
    Move moves_[MAX_GAME_PLIES];
    std::string dir_;
    std::string pgn_path_;
};

const char SUMMARY_TAIL[] = "\nType 'savebook' to write out the new positions\n\n";

TEST_F(Study, WinnersTeachTheirFirstNoveltyAndDrawsTeachBothSides) {
    const std::string path = write_pgn(GAMES);
    std::string out = study(path, "10\n0\n1\nY\nN\nN\n");
    EXPECT_EQ(out.substr(out.find(" Loaded OK!")), " Loaded OK!\n"
              "Maximum Number of Ply to Examine [>=1] : Minimum ELO of Winning Player [>=0] : "
              "Minimum Game Length (ply) [>=1] : Accept Drawn Games? [Y/N] : Verbose Output? [Y/N] : "
              "Weight Moves by ELO? [Y/N] : Studying ...\nFile " + path + " Studied\n"
              "Total Games         : 3\nTotal New Positions : 3\nTotal New Moves     : 0\n"
              "Longest Line        : 1\n" + SUMMARY_TAIL);
    EXPECT_EQ(book_entry_count, 3);
    EXPECT_EQ(weight({}, "e4"), 2) << "learned from game 1, reinforced by the draw";
    EXPECT_EQ(weight({"d4"}, "d5"), 1) << "black's move from black's win";
    EXPECT_EQ(weight({"e4"}, "c5"), 1) << "the draw's novelty for black";
    EXPECT_EQ(weight({}, "d4"), -1) << "the loser's move is never learned";

    // A second pass reinforces what the first one learned and adds each game's next
    // novelty.
    out = study(path, "10\n0\n1\nY\nN\nN\n");
    EXPECT_NE(out.find("Total New Positions : 3\nTotal New Moves     : 0\nLongest Line        : 3\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(weight({}, "e4"), 4);
    EXPECT_EQ(weight({"e4", "e5"}, "Nf3"), 1);
    EXPECT_EQ(weight({"d4"}, "d5"), 2);
    EXPECT_EQ(weight({"d4", "d5", "c4"}, "e6"), 1);
    EXPECT_EQ(weight({"e4", "c5"}, "Nf3"), 1);

    // A known position learns a new move.
    out = study(write_pgn("[Result \"1-0\"]\n\n1. d4 *\n"), "10\n0\n1\nY\nY\nN\n");
    EXPECT_NE(out.find("\nLoaded Game Number 1  :  1 Moves, Winner = White  Winning ELO = Unknown\n1 \nExisting Position "
                       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\nAdded New Move d2d4\n\nFile "),
              std::string::npos)
        << out;
    EXPECT_EQ(weight({}, "d4"), 1);
}

TEST_F(Study, SettingsChooseTheGamesAndTheWeights) {
    const std::string path = write_pgn(GAMES);
    // Drawn games refused, weights by rating, verbose.
    std::string out = study(path, "10\n0\n1\nn\ny\ny\n");
    EXPECT_NE(out.find("\nLoaded Game Number 1  :  6 Moves, Winner = White  Winning ELO = 2500\n1 \n"
                       "Learning New Position rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n"
                       "Best Move e2e4\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\nLoaded Game Number 3  :  3 Moves, Winner = Drawn  \nGame was a draw - Skipping!\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(weight({}, "e4"), 3);
    EXPECT_EQ(weight({"d4"}, "d5"), 2);
    EXPECT_EQ(weight({"e4"}, "c5"), -2);

    // A minimum rating of 1 skips the unrated draw (its rating is the smaller one),
    // and the minimum length skips short games.
    free_opening_book();
    out = study(path, "10\n1\n5\nY\nY\nN\n");
    EXPECT_NE(out.find("Winner = Black  Winning ELO = 2400\nGame too short (4 moves) - Skipping!\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Winner = Drawn  \nWinner's ELO (0) too low - Skipping!\nGame too short (3 moves) - "
                       "Skipping!\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(book_entry_count, 1);

    // A maximum of one ply: only the first ply of each game is looked at.
    free_opening_book();
    out = study(path, "1\n0\n1\nY\nY\nN\n");
    EXPECT_NE(out.find("Longest Line        : 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Winner = Black  Winning ELO = 2400\n1 2 \n"), std::string::npos) << out;
    EXPECT_EQ(weight({}, "e4"), 2);
}

TEST_F(Study, AMoveOfWeightZeroIsNeverReinforced) {
    const int index = add_book_entry("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    ASSERT_GE(index, 0);
    ASSERT_TRUE(add_book_move(index, move_named("e2e4"), 0));
    study(write_pgn(GAMES), "10\n0\n1\nY\nN\nN\n");
    EXPECT_EQ(weight({}, "e4"), 0);
    EXPECT_EQ(weight({"e4", "e5"}, "Nf3"), 1);
}

TEST_F(Study, BadFilesAndAnswers) {
    std::string out = study(dir_ + "missing", "");
    EXPECT_NE(out.find("Can't Open File " + dir_ + "missing.pgn!\n"), std::string::npos) << out;

    // A stray closing bracket ends the study at that game.
    const std::string path = write_pgn(std::string("[Result \"1-0\"]\n\n1. e4 e5 1-0\n\n[Event \"bad\"]\n\n1. d4 } *\n") +
                                       GAMES);
    out = study(path, "10\n0\n1\nY\nN\nN\n");
    EXPECT_NE(out.find("Studying .Bad Bracket Formation in PGN!\nx\nFile "), std::string::npos) << out;
    EXPECT_NE(out.find("Total Games         : 1\n"), std::string::npos);
    EXPECT_EQ(book_entry_count, 1);

    // Invalid answers repeat their question; the end of input cancels the study.
    free_opening_book();
    out = study(write_pgn(GAMES), "0\n1\n-1\n0\n0\n");
    EXPECT_NE(out.find("Maximum Number of Ply to Examine [>=1] : Maximum Number of Ply to Examine [>=1] : "
                       "Minimum ELO of Winning Player [>=0] : Minimum ELO of Winning Player [>=0] : "
                       "Minimum Game Length (ply) [>=1] : Minimum Game Length (ply) [>=1] : "),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("Studied"), std::string::npos);
    EXPECT_EQ(book_entry_count, 0);
}

}  // namespace

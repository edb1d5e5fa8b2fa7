#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "board/game_record.h"
#include "board/position.h"
#include "frontend/pgn_reader.h"
#include "support/board_fixture.h"

namespace {

// An open file holding the text, read from its start.
FILE* file_with(const std::string& text) {
    FILE* f = tmpfile();
    fputs(text.c_str(), f);
    rewind(f);
    return f;
}

// A pipe that a thread of its own fills with the text, a few bytes at a time, and
// then closes: a file that can only be read forward, as a FIFO or a decompressor's
// output is. The text must fit in a pipe's buffer, so that the writer never waits
// for a reader that stopped early.
class PipeWith {
  public:
    explicit PipeWith(const std::string& text) {
        int fds[2];
        if (pipe(fds) != 0) return;
        writer_ = std::thread([fd = fds[1], text] {
            for (size_t at = 0; at < text.size();) {
                const ssize_t n = write(fd, text.data() + at, std::min<size_t>(7, text.size() - at));
                if (n <= 0) break;
                at += static_cast<size_t>(n);
            }
            close(fd);
        });
        file_ = fdopen(fds[0], "r");
    }
    ~PipeWith() {
        if (writer_.joinable()) writer_.join();
        if (file_) fclose(file_);
    }
    FILE* file() const { return file_; }

  private:
    std::thread writer_;
    FILE* file_ = nullptr;
};

struct ReadGame {
    bool found = false;
    bool no_moves = false;
    int result = -1, count = -1, elo = -1;
    std::vector<std::string> moves;   // in coordinates (special flag shown as "*")
    std::string out, err;
};

std::string coordinates(Move m) {
    std::string s;
    s += static_cast<char>('a' + (move_from(m) & 7));
    s += static_cast<char>('8' - (move_from(m) >> 3));
    s += static_cast<char>('a' + (move_to(m) & 7));
    s += static_cast<char>('8' - (move_to(m) >> 3));
    if (move_promotion(m)) s += "?qrnb"[move_promotion(m)];
    if (move_is_special(m)) s += "*";
    return s;
}

ReadGame read_one(PgnFile& pgn, char* white = nullptr, char* black = nullptr) {
    ReadGame g;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    g.no_moves = true;   // the reader must set it either way
    Move* moves = read_pgn_game(pgn, &g.result, &g.count, &g.elo, white, black, &g.no_moves);
    g.out = testing::internal::GetCapturedStdout();
    g.err = testing::internal::GetCapturedStderr();
    g.found = moves != nullptr;
    if (moves) {
        for (int i = 0; i < g.count; ++i) g.moves.push_back(coordinates(moves[i]));
        free(moves);
    }
    return g;
}

ReadGame read_text(const std::string& text) {
    FILE* f = file_with(text);
    PgnFile pgn{f};
    ReadGame g = read_one(pgn);
    fclose(f);
    return g;
}

using Moves = std::vector<std::string>;

class PgnReader : public ::testing::Test {
  protected:
    void SetUp() override { ensure_tables_initialised(); }
};

TEST_F(PgnReader, ResultAndRatingsFromTheTags) {
    const struct {
        const char* tags;
        int result, elo;
    } cases[] = {
        {"[Result \"1-0\"]\n[WhiteElo \"2450\"]\n[BlackElo \"2300\"]\n", PGN_WHITE_WON, 2450},
        {"[Result \"0-1\"]\n[WhiteElo \"2450\"]\n[BlackElo \"2300\"]\n", PGN_BLACK_WON, 2300},
        {"[Result \"1/2-1/2\"]\n[WhiteElo \"2450\"]\n[BlackElo \"2300\"]\n", PGN_OTHER_RESULT, 2300},
        {"[Result \"*\"]\n[WhiteElo \"2100\"]\n[BlackElo \"2300\"]\n", PGN_OTHER_RESULT, 2100},
        {"[result \"1-0\"]\n", PGN_WHITE_WON, 0},
        {"[Event \"no result\"]\n[BlackElo \"2300\"]\n", PGN_OTHER_RESULT, 0},
        {"[Result 1-0]\n", PGN_OTHER_RESULT, 0},   // no double quote: no value
    };
    for (const auto& c : cases) {
        ReadGame g = read_text(std::string(c.tags) + "\n1. e4 e5 *\n");
        ASSERT_TRUE(g.found) << c.tags;
        EXPECT_EQ(g.result, c.result) << c.tags;
        EXPECT_EQ(g.elo, c.elo) << c.tags;
        EXPECT_EQ(g.moves, (Moves{"e2e4", "e7e5"})) << c.tags;
    }
}

TEST_F(PgnReader, NamesAreUpperCasedCutToTheirBufferAndEmptyWhenATagIsMissing) {
    std::string long_name(400, 'k');
    FILE* f = file_with("[White \"Anna Smith\"]\n[Black \"" + long_name +
                        "\"]\n\n1. d4 *\n\n[Event \"second\"]\n[Black \"Bo\"]\n\n1. c4 *\n");
    PgnFile pgn{f};
    char white[PGN_NAME_SIZE] = "", black[PGN_NAME_SIZE] = "";
    ReadGame g = read_one(pgn, white, black);
    EXPECT_TRUE(g.found);
    EXPECT_STREQ(white, "ANNA SMITH");
    EXPECT_EQ(std::string(black), std::string(PGN_NAME_SIZE - 1, 'K'));
    g = read_one(pgn, white, black);
    EXPECT_TRUE(g.found);
    EXPECT_STREQ(white, "") << "no name is left from the game before";
    EXPECT_STREQ(black, "BO");
    fclose(f);
}

TEST_F(PgnReader, ANameReadsEscapedQuotesAndBackslashes) {
    std::string many_quotes;
    for (int i = 0; i < 300; ++i) many_quotes += R"(\")";
    const struct {
        std::string value, name;
    } cases[] = {
        {R"(Anna \"The Rook\" Smith)", R"(ANNA "THE ROOK" SMITH)"},
        {R"(C:\\Engines\\)", R"(C:\ENGINES\)"},   // an escaped backslash before the closing quote
        {R"(a\b \ c)", R"(A\B \ C)"},           // a backslash that escapes nothing stays
        {many_quotes, std::string(PGN_NAME_SIZE - 1, '"')},   // cut to fit as it is read
    };
    for (const auto& c : cases) {
        FILE* f = file_with("[White \"" + c.value + "\"]\n[Black \"" + c.value + "\"]\n\n1. d4 *\n");
        PgnFile pgn{f};
        char white[PGN_NAME_SIZE] = "", black[PGN_NAME_SIZE] = "";
        EXPECT_TRUE(read_one(pgn, white, black).found) << c.value;
        EXPECT_EQ(white, c.name) << c.value;
        EXPECT_EQ(black, c.name) << c.value;
        fclose(f);
    }
}

TEST_F(PgnReader, MovetextForms) {
    const struct {
        const char* movetext;
        Moves moves;
    } cases[] = {
        // Move numbers with three dots, check and mate signs, glyphs and results.
        {"1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0",
         {"e2e4", "e7e5", "d1h5", "b8c6", "f1c4", "g8f6", "h5f7"}},
        {"1.e4 $1 e5!? 2.Nf3 2... Nc6 3.Bb5+- a6?! *", {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6"}},
        // A brace comment ends only at "}", whatever brackets it holds.
        {"1. e4 {a (comment) with ( and ) and {} e5 *", {"e2e4", "e7e5"}},
        // Variations nest, and the brace comments in them are skipped whole.
        {"1. e4 (1. d4 d5 (1... Nf6 {see (here}) 2. c4) e5 *", {"e2e4", "e7e5"}},
        // A comment or variation right after a move is not part of it.
        {"1. e4{best} e5(1... c5) 2. Nf3 *", {"e2e4", "e7e5", "g1f3"}},
        // Comments across lines.
        {"1. e4 {a\nlong\ncomment} e5\n2. Nf3 *", {"e2e4", "e7e5", "g1f3"}},
        // Castling, en passant and a promotion written with "=".
        {"1. e4 d5 2. e5 f5 3. exf6 e6 4. Nf3 Bd6 5. Bc4 Ne7 6. O-O O-O 7. fxg7 Nbc6 8. gxf8=Q+ *",
         {"e2e4", "d7d5", "e4e5", "f7f5", "e5f6*", "e7e6", "g1f3", "f8d6", "f1c4", "g8e7", "e1g1*", "e8g8*",
          "f6g7", "b8c6", "g7f8q"}},
        // The game ends at the next tag line.
        {"1. e4 e5\n[Event \"next\"]\n", {"e2e4", "e7e5"}},
        // A comment before the first move number, on its line or on lines of its own.
        {"{opening} 1. e4 e5 *", {"e2e4", "e7e5"}},
        {"{after\n1. d4 the reply [d5]}\n\n1. e4 e5 *", {"e2e4", "e7e5"}},
        // Rest-of-line comments: before the moves, right after a move, in a
        // variation (where a closing bracket in them closes nothing).
        {"; 1. d4 {\n1. e4 ; e5 is {best\ne5; (a)\n2. Nf3 (2. d4 ; not :)\nd5) Nc6 *",
         {"e2e4", "e7e5", "g1f3", "b8c6"}},
        // Glyphs in UTF-8 and a lone "=" are skipped as "$" glyphs are.
        {"1. e4 \u00b1 e5 = 2. Nf3 =+ Nc6\u2213 3. Bb5 =/\u221e *", {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"}},
        // Glyphs after a check or mate sign, or after a blank.
        {"1. e4 e5 2. Bc4 Bc5 3. Bxf7+?! Kxf7 4. Qh5+? Ke7 5. Qxe5+! Kf7 6. Qxc5 d6 7. Qc4+?? Kg6 *",
         {"e2e4", "e7e5", "f1c4", "f8c5", "c4f7", "e8f7", "d1h5", "f7e7", "h5e5", "e7f7", "e5c5", "d7d6", "c5c4",
          "f7g6"}},
        {"1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6?? 4. Qxf7#! 1-0", {"e2e4", "e7e5", "d1h5", "b8c6", "f1c4", "g8f6", "h5f7"}},
        {"1. d4 e5 2. dxe5 Bb4+!? 3. c3 ?! Bc5 4. Qd5 ?? Qe7 *",
         {"d2d4", "e7e5", "d4e5", "f8b4", "c2c3", "b4c5", "d1d5", "d8e7"}},
        // Escape lines, which begin with "%", among the moves and in a variation
        // (where a closing bracket in them closes nothing).
        {"1. e4 e5\n%a note: 2. d4 and a (bracket}\n2. Nf3 (2. d4\n% in a variation )\nexd4) Nc6\r\n%crlf\r\n3. Bb5 *",
         {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"}},
    };
    for (const auto& c : cases) {
        ReadGame g = read_text(std::string("[Event \"x\"]\n\n") + c.movetext + "\n");
        ASSERT_TRUE(g.found) << c.movetext;
        EXPECT_EQ(g.moves, c.moves) << c.movetext;
        EXPECT_EQ(g.count, static_cast<int>(c.moves.size()));
        EXPECT_EQ(g.out + g.err, "") << c.movetext;
    }
}

// A file as GUIs and databases write them: comments before the first move number,
// rest-of-line comments, glyphs in UTF-8 and "=", glyphs after check signs, escape
// lines, tags that hold a player tag's name, and tag values holding escaped quotes
// and backslashes.
TEST_F(PgnReader, EveryGameOfAnExportedFileIsRead) {
    const struct {
        int result, elo, count;
        const char* white;
        const char* black;
        const char* first_move;
        const char* last_move;
    } games[] = {
        {PGN_WHITE_WON, 2450, 6, "ANNA \"THE ROOK\" SMITH", "C:\\ENGINES\\", "e2e4", "a7a6"},
        {PGN_BLACK_WON, 2380, 6, "BO", "CY", "d2d4", "g8f6"},
        {PGN_OTHER_RESULT, 0, 5, "DEE", "EVE", "c2c4", "g2g3"},
        {PGN_OTHER_RESULT, 0, 14, "FAY", "GUS", "e2e4", "f8e7"},
        {PGN_BLACK_WON, 0, 4, "HAL", "IVY", "f2f3", "d8h4"},
        {PGN_WHITE_WON, 0, 14, "JO", "KIM", "e2e4", "f7g6"},
    };
    FILE* f = fopen(OSVARIN_TEST_DATA_DIR "/exported_games.pgn", "r");
    PgnFile pgn{f};
    ASSERT_NE(f, nullptr);
    char white[PGN_NAME_SIZE] = "", black[PGN_NAME_SIZE] = "";
    int number = 0;
    for (const auto& expected : games) {
        SCOPED_TRACE("game " + std::to_string(++number));
        ReadGame g = read_one(pgn, white, black);
        ASSERT_TRUE(g.found) << g.out << g.err;
        EXPECT_EQ(g.result, expected.result);
        EXPECT_EQ(g.elo, expected.elo);
        EXPECT_EQ(g.count, expected.count);
        EXPECT_STREQ(white, expected.white);
        EXPECT_STREQ(black, expected.black);
        EXPECT_EQ(g.moves.front(), expected.first_move);
        EXPECT_EQ(g.moves.back(), expected.last_move);
        EXPECT_EQ(g.out + g.err, "");
    }
    EXPECT_TRUE(pgn_file_ended(pgn));
    fclose(f);
}

// A tag is known by its name alone: words in other tags set nothing.
TEST_F(PgnReader, TagsAreKnownByTheirNames) {
    const struct {
        const char* tags;
        const char* white;
        const char* black;
        int result, elo;
    } cases[] = {
        {"[White \"Jo\"]\n[Black \"Kim\"]\n[Result \"0-1\"]\n[WhiteTeam \"Black Knights\"]\n"
         "[BlackTeam \"White Rooks\"]\n[BlackElo \"2410\"]\n",
         "JO", "KIM", PGN_BLACK_WON, 2410},
        {"[Event \"Black Forest Open\"]\n[Site \"White Plains\"]\n[Result \"1-0\"]\n", "", "", PGN_WHITE_WON, 0},
        // Names in any case.
        {"[white \"jo\"]\n[BLACK \"Kim\"]\n[result \"1-0\"]\n[WHITEELO \"2400\"]\n", "JO", "KIM", PGN_WHITE_WON, 2400},
        // A byte-order mark before the first tag.
        {"\xEF\xBB\xBF[White \"Ann\"]\n[Result \"0-1\"]\n", "ANN", "", PGN_BLACK_WON, 0},
    };
    for (const auto& c : cases) {
        FILE* f = file_with(std::string(c.tags) + "\n1. e4 e5 *\n");
        PgnFile pgn{f};
        char white[PGN_NAME_SIZE] = "", black[PGN_NAME_SIZE] = "";
        ReadGame g = read_one(pgn, white, black);
        fclose(f);
        ASSERT_TRUE(g.found) << c.tags;
        EXPECT_STREQ(white, c.white) << c.tags;
        EXPECT_STREQ(black, c.black) << c.tags;
        EXPECT_EQ(g.result, c.result) << c.tags;
        EXPECT_EQ(g.elo, c.elo) << c.tags;
        EXPECT_EQ(g.count, 2) << c.tags;
    }
}

// Files as sites, databases and editors write them: each game is read whole, with
// its own result, and the file ends with its last game.
TEST_F(PgnReader, EveryGameOfAFileIsReadWhateverStandsBetweenThem) {
    struct Game {
        int result, count, elo = 0;
    };
    const struct {
        const char* text;
        std::vector<Game> games;
    } cases[] = {
        // Games without tags, one after another, after a byte-order mark.
        {"\xEF\xBB\xBF" "1. e4 e5 1-0\n1. d4 d5 2. c4 0-1\n\n1. c4 1/2-1/2\n1. g3 *\n",
         {{PGN_WHITE_WON, 2}, {PGN_BLACK_WON, 3}, {PGN_OTHER_RESULT, 1}, {PGN_OTHER_RESULT, 1}}},
        // Escape lines before, among and after the tags and the moves.
        {"%Exported by a database\n[Event \"one\"]\n%among the tags\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 1-0\n"
         "%after the moves, with words\n\n[Event \"two\"]\n[Result \"0-1\"]\n\n1. d4 d5 0-1\n%at the end\n",
         {{PGN_WHITE_WON, 3}, {PGN_BLACK_WON, 2}}},
        // A game's result ends its moves, so that the tags that follow are all the
        // next game's, and so is a game without tags; comments may stand between.
        {"[Result \"1-0\"]\n\n1. e4 1-0 {on time}\n[Result \"0-1\"]\n\n1. d4 0-1\n; no tags\n1. c4 1/2-1/2\n"
         "[Event \"x\"]\n\n1. Nf3 *",
         {{PGN_WHITE_WON, 1}, {PGN_BLACK_WON, 1}, {PGN_OTHER_RESULT, 1}, {PGN_OTHER_RESULT, 1}}},
        // Without a Result tag the result after the moves counts, with the winner's
        // rating; with one, the tag does.
        {"[WhiteElo \"2500\"]\n[BlackElo \"2300\"]\n\n1. e4 1-0\n[Result \"1/2-1/2\"]\n\n1. d4 0-1\n",
         {{PGN_WHITE_WON, 1, 2500}, {PGN_OTHER_RESULT, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FILE* f = file_with(c.text);
        PgnFile pgn{f};
        for (const Game& expected : c.games) {
            ReadGame g = read_one(pgn);
            ASSERT_TRUE(g.found) << g.out << g.err;
            EXPECT_EQ(g.result, expected.result);
            EXPECT_EQ(g.count, expected.count);
            EXPECT_EQ(g.elo, expected.elo);
            EXPECT_EQ(g.out + g.err, "");
        }
        EXPECT_TRUE(pgn_file_ended(pgn)) << "the file ends with its last game";
        EXPECT_FALSE(read_one(pgn).found);
        fclose(f);
    }
}

TEST_F(PgnReader, AGameEndsTheFileAtItsFirstFault) {
    ReadGame g = read_text("[Event \"x\"]\n\n1. e4 } e5 *\n");
    EXPECT_FALSE(g.found);
    EXPECT_FALSE(g.no_moves);
    EXPECT_EQ(g.out, "Bad Bracket Formation in PGN!\n");

    g = read_text("[Event \"x\"]\n\n1. e4 e5 2. Ke3 *\n");
    EXPECT_FALSE(g.found);
    EXPECT_FALSE(g.no_moves);
    EXPECT_NE(g.out.find("p p p p . p p p"), std::string::npos) << "the board is shown";
    EXPECT_EQ(g.err, "\nIllegal Move {No. 2}\"Ke3\"\n");

    // A comment that never closes ends the game with the moves before it.
    g = read_text("[Event \"x\"]\n\n1. e4 e5 {no end\n");
    EXPECT_TRUE(g.found);
    EXPECT_EQ(g.moves, (Moves{"e2e4", "e7e5"}));

    // An empty file, or one of comments and escape lines, holds no game.
    for (const char* text : {"", "\n\n", "{a comment}\n%escape\n; rest of line\n"}) {
        g = read_text(text);
        EXPECT_FALSE(g.found) << text;
        EXPECT_FALSE(g.no_moves) << text;
    }
}

// A game without moves (a forfeit, written as its tags and its result alone) ends
// at its result, wherever it stands: the reader says so, and the reading goes on
// with the next game, which starts with no result, rating or name of its own
// left over from the one before.
// What reading one game of a file gives.
struct Step {
    bool found;   // else a game without moves
    int result, count, elo;
    const char* white;
    const char* black;
};

// Reads the games of the file one by one, each as expected, and then its end.
void expect_games(FILE* f, const std::vector<Step>& steps) {
    PgnFile pgn{f};
    char white[PGN_NAME_SIZE] = "", black[PGN_NAME_SIZE] = "";
    int number = 0;
    for (const Step& expected : steps) {
        SCOPED_TRACE("game " + std::to_string(++number));
        ReadGame g = read_one(pgn, white, black);
        EXPECT_EQ(g.found, expected.found);
        EXPECT_EQ(g.no_moves, !expected.found);
        EXPECT_EQ(g.result, expected.result);
        EXPECT_EQ(g.count, expected.count);
        EXPECT_EQ(g.elo, expected.elo);
        EXPECT_STREQ(white, expected.white);
        EXPECT_STREQ(black, expected.black);
        EXPECT_EQ(g.out + g.err, "");
    }
    EXPECT_TRUE(pgn_file_ended(pgn)) << "the file ends with its last game";
    ReadGame end = read_one(pgn, white, black);
    EXPECT_FALSE(end.found);
    EXPECT_FALSE(end.no_moves);
}

TEST_F(PgnReader, AGameWithoutMovesEndsAtItsResultAndTheNextGameStartsAfresh) {
    const std::string draw = "[Event \"draw\"]\n[Result \"1/2-1/2\"]\n\n1. e4 e5 2. Nf3 Nc6 1/2-1/2\n\n";
    const std::string win = "[Event \"win\"]\n[Result \"1-0\"]\n\n1. d4 d5 2. c4 1-0\n";
    const Step draw_read = {true, PGN_OTHER_RESULT, 4, 0, "", ""};
    const Step win_read = {true, PGN_WHITE_WON, 3, 0, "", ""};
    const struct {
        std::string text;
        std::vector<Step> steps;
    } cases[] = {
        // A forfeit first, with ratings and names, then games that have none.
        {"[White \"Ann\"]\n[Black \"Bo\"]\n[Result \"0-1\"]\n[WhiteElo \"2500\"]\n[BlackElo \"2450\"]\n\n0-1\n\n" +
             draw + win,
         {{false, PGN_BLACK_WON, 0, 2450, "ANN", "BO"}, draw_read, win_read}},
        // Each result: the following game keeps its own, "*" too.
        {"[Result \"1-0\"]\n\n1-0\n[Result \"*\"]\n\n1. e4 *\n",
         {{false, PGN_WHITE_WON, 0, 0, "", ""}, {true, PGN_OTHER_RESULT, 1, 0, "", ""}}},
        {"[Result \"1/2-1/2\"]\n\n1/2-1/2\n[Result \"0-1\"]\n1. f3 e5 2. g4 Qh4# 0-1\n",
         {{false, PGN_OTHER_RESULT, 0, 0, "", ""}, {true, PGN_BLACK_WON, 4, 0, "", ""}}},
        {"[Result \"*\"]\n*\n" + win, {{false, PGN_OTHER_RESULT, 0, 0, "", ""}, win_read}},
        // The result on the line after the tags; a forfeit between two games; a
        // forfeit last, after which the file has ended.
        {draw + "[White \"X\"]\n[Result \"0-1\"]\n0-1\n" + win + "\n[Black \"Y\"]\n[Result \"1-0\"]\n\n1-0\n\n",
         {draw_read, {false, PGN_BLACK_WON, 0, 0, "X", ""}, win_read, {false, PGN_WHITE_WON, 0, 0, "", "Y"}}},
        // A comment before the result, on its line or on lines of its own, and one
        // after it.
        {"[Result \"0-1\"]\n\n{White did not\nappear} 0-1 {forfeit}\n" + draw +
             "[Result \"1-0\"]\n; no game\n{none}\n1-0\n" + win,
         {{false, PGN_BLACK_WON, 0, 0, "", ""}, draw_read, {false, PGN_WHITE_WON, 0, 0, "", ""}, win_read}},
        // Without a Result tag the result written counts, with the winner's rating.
        {"[WhiteElo \"2600\"]\n\n1-0\n" + draw, {{false, PGN_WHITE_WON, 0, 2600, "", ""}, draw_read}},
        // Without tags.
        {"0-1\n1. e4 e5 1-0\n*\n", {{false, PGN_BLACK_WON, 0, 0, "", ""}, {true, PGN_WHITE_WON, 2, 0, "", ""},
                                     {false, PGN_OTHER_RESULT, 0, 0, "", ""}}},
        // A first move number without moves, ended by a result or by the file.
        {"[Result \"0-1\"]\n\n1. 0-1\n" + win + "[Event \"x\"]\n1. {nothing}\n",
         {{false, PGN_BLACK_WON, 0, 0, "", ""}, win_read, {false, PGN_OTHER_RESULT, 0, 0, "", ""}}},
        // Tags that end the file, without any movetext.
        {win + "\n[Event \"unplayed\"]\n[White \"Z\"]\n[Result \"1-0\"]\n",
         {win_read, {false, PGN_WHITE_WON, 0, 0, "Z", ""}}},
        {"[Event \"unplayed\"]", {{false, PGN_OTHER_RESULT, 0, 0, "", ""}}},
        // Tags without even a result after them: the blank line after them ends
        // them, and the next game's tags start a game of their own; a result after
        // the last tag on its line ends the game there.
        {"[Event \"A\"]\n[White \"Absent\"]\n[Result \"0-1\"]\n\n" + draw + win,
         {{false, PGN_BLACK_WON, 0, 0, "ABSENT", ""}, draw_read, win_read}},
        {"[Event \"A\"]\n[Result \"1-0\"] 1-0\n\n" + draw, {{false, PGN_WHITE_WON, 0, 0, "", ""}, draw_read}},
        // A tag given twice in one run of tag lines is the same game's: the later
        // value stands.
        {"[Black \"B\"]\n[Result \"1-0\"]\n[Black \"C\"]\n[Round \"2\"]\n[Round \"3\"]\n[Annotator \"x\"]\n"
         "[Annotator \"y\"]\n\n1. e4 *\n",
         {{true, PGN_WHITE_WON, 1, 0, "", "C"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FILE* f = file_with(c.text);
        expect_games(f, c.steps);
        fclose(f);
    }
}

// A game's tags are one run of tag lines: a blank line ends them, as does the
// first line that is no tag line, or text after the tags of a line, where the
// movetext begins. Tags that the next game's tags follow with no movetext between
// are a game without moves, and nothing of them passes to the next game. A file
// that can only be read forward (a pipe) reads as a regular file does.
TEST_F(PgnReader, AGameKeepsTheTagsOfItsOwnRunOfTagLines) {
    const std::string roster =
        "[Event \"Club\"]\n[Site \"Hall A\"]\n[Date \"2024.05.01\"]\n[Round \"1\"]\n[White \"Ann\"]\n[Black \"Bo\"]\n";
    const std::string forfeit = "[Event \"Forfeit\"]\n[White \"Absent\"]\n[Black \"Cy\"]\n[Result \"0-1\"]\n"
                                "[BlackElo \"2600\"]\n\n";
    const Step forfeit_read = {false, PGN_BLACK_WON, 0, 2600, "ABSENT", "CY"};
    const struct {
        std::string text;
        std::vector<Step> steps;
    } cases[] = {
        // A tag given again later in the same tags: the game is one, the later value
        // stands.
        {roster + "[Result \"0-1\"]\n[BlackElo \"2400\"]\n[Site \"Hall B\"]\n\n1. e4 e5 2. Nf3 Nc6 *\n",
         {{true, PGN_BLACK_WON, 4, 2400, "ANN", "BO"}}},
        // Tags without a result or moves after them, then a game whose tags begin
        // with its ratings, on lines of their own or on one line.
        {forfeit + "[WhiteElo \"2100\"]\n[BlackElo \"2200\"]\n" + roster + "[Result \"1-0\"]\n\n1. d4 1-0\n",
         {forfeit_read, {true, PGN_WHITE_WON, 1, 2100, "ANN", "BO"}}},
        {forfeit + "[WhiteElo \"2100\"] [BlackElo \"2200\"] [Event \"G\"]\n[White \"Dee\"]\n\n1. d4 d5 0-1\n",
         {forfeit_read, {true, PGN_BLACK_WON, 2, 2200, "DEE", ""}}},
        // The next game has neither a Result tag nor ratings: none come from the
        // tags before.
        {forfeit + "[Event \"Played\"]\n[White \"Dee\"]\n[Black \"Eve\"]\n\n1. d4 d5 2. c4 *\n",
         {forfeit_read, {true, PGN_OTHER_RESULT, 3, 0, "DEE", "EVE"}}},
        // A result after the last tag on its line, then a game without tags.
        {"[Event \"Unplayed\"]\n[Result \"1-0\"] 1-0\n1. e4 e5 0-1\n",
         {{false, PGN_WHITE_WON, 0, 0, "", ""}, {true, PGN_BLACK_WON, 2, 0, "", ""}}},
        // Moves after the last tag on its line.
        {"[Result \"0-1\"] 1. f3 e5 2. g4 Qh4# 0-1\n", {{true, PGN_BLACK_WON, 4, 0, "", ""}}},
        // Several tags on a line, one value holding brackets.
        {"[Event \"Cup [final]\"] [White \"Ann\"] [Result \"1-0\"]\n\n1. e4 1-0\n",
         {{true, PGN_WHITE_WON, 1, 0, "ANN", ""}}},
        // A comment line is no tag line: the tags after it are the next game's.
        {"[White \"Ann\"]\n{no game}\n[Result \"1-0\"]\n\n1. e4 1-0\n",
         {{false, PGN_OTHER_RESULT, 0, 0, "ANN", ""}, {true, PGN_WHITE_WON, 1, 0, "", ""}}},
        // Moves that end without a result at the next game's tags leave those tags
        // whole, the first one too.
        {"[Event \"A\"]\n\n1. e4 e5\n[White \"Next\"]\n[Result \"0-1\"]\n\n1. d4 0-1\n",
         {{true, PGN_OTHER_RESULT, 2, 0, "", ""}, {true, PGN_BLACK_WON, 1, 0, "NEXT", ""}}},
        // Lines that end with a carriage return, blank lines too.
        {"[Event \"A\"]\r\n[Result \"0-1\"]\r\n\r\n[Event \"B\"]\r\n[White \"Bo\"]\r\n\r\n1. e4 *\r\n",
         {{false, PGN_BLACK_WON, 0, 0, "", ""}, {true, PGN_OTHER_RESULT, 1, 0, "BO", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        {
            SCOPED_TRACE("a regular file");
            FILE* f = file_with(c.text);
            expect_games(f, c.steps);
            fclose(f);
        }
        SCOPED_TRACE("a pipe");
        PipeWith pipe_file(c.text);
        ASSERT_NE(pipe_file.file(), nullptr);
        expect_games(pipe_file.file(), c.steps);
    }
}

TEST_F(PgnReader, GamesFollowOneAnotherAndTheFileEnds) {
    FILE* f = file_with(
        "[Event \"one\"]\n[Result \"1-0\"]\n\n1. e4 e5 1-0\n\n"
        "[Event \"two\"]\n[Result \"0-1\"]\n\n1. d4 d5 2. c4 0-1\n\n"
        "[Event \"three\"]\n\n1. c4 *\n");
    PgnFile pgn{f};
    ReadGame g = read_one(pgn);
    EXPECT_EQ(g.result, PGN_WHITE_WON);
    EXPECT_EQ(g.count, 2);
    EXPECT_FALSE(pgn_file_ended(pgn));
    g = read_one(pgn);
    EXPECT_EQ(g.result, PGN_BLACK_WON);
    EXPECT_EQ(g.count, 3);
    g = read_one(pgn);
    EXPECT_EQ(g.result, PGN_OTHER_RESULT);
    EXPECT_EQ(g.moves, (Moves{"c2c4"}));
    EXPECT_TRUE(pgn_file_ended(pgn));
    EXPECT_FALSE(read_one(pgn).found);
    fclose(f);
}

TEST_F(PgnReader, LongLinesAndLongGamesStayWithinTheirLimits) {
    // A tag line longer than the reader keeps is dropped whole, not read as two.
    std::string tag = "[Annotator \"" + std::string(3000, 'a') + "\"]\n";
    ReadGame g = read_text(tag + "[Result \"0-1\"]\n\n1. e4 0-1\n");
    EXPECT_TRUE(g.found);
    EXPECT_EQ(g.result, PGN_BLACK_WON);

    // Knights going back and forth: 1040 plies, of which the first 1000 are kept.
    std::string text = "[Event \"long\"]\n\n";
    for (int n = 1; n <= 260; ++n) {
        text += std::to_string(2 * n - 1) + ". Nf3 Nf6 " + std::to_string(2 * n) + ". Ng1 Ng8\n";
    }
    text += "Qxx9 *\n";   // past the limit nothing more is parsed
    g = read_text(text);
    ASSERT_TRUE(g.found);
    EXPECT_EQ(g.count, MAX_GAME_PLIES);
    EXPECT_EQ(g.moves[999], "f6g8");
    EXPECT_EQ(g.out + g.err, "");
}

TEST_F(PgnReader, TheGameRecordIsLeftAlone) {
    set_initial_position(game_position);
    Move before[MAX_GAME_PLIES];
    std::fill(std::begin(game_moves), std::end(game_moves), NO_MOVE);
    game_moves[0] = move_named("g1f3");
    // Even a full game record does not stop the reader's own moves.
    game_ply = MAX_GAME_PLIES - 1;
    std::copy(std::begin(game_moves), std::end(game_moves), before);
    Position position_before = game_position;

    ReadGame g = read_text("[Event \"x\"]\n\n1. e4 e5 2. Nf3 *\n");
    EXPECT_EQ(g.count, 3);
    EXPECT_EQ(game_ply, MAX_GAME_PLIES - 1);
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(game_moves)));
    EXPECT_EQ(position_differences(game_position, position_before), "");
    set_initial_position(game_position);
}

TEST(EloWeight, OneBelow2400ThenAHundredthAbove2200) {
    const int cases[][2] = {{0, 1}, {2399, 1}, {2400, 2}, {2499, 2}, {2500, 3}, {2850, 6}};
    for (const auto& c : cases) EXPECT_EQ(elo_weight(c[0]), c[1]) << c[0];
}

}  // namespace

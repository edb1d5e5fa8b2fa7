/*
 * Checks how an EPD line is split into a position, its best moves and its id, how a move is
 * compared with a written move text, and how the listed answers are printed and judged. The
 * parsing tests go through one helper that turns the filled buffers into strings. The move tests
 * instead work on the global game position, which each sets from a FEN before it looks up moves by
 * their squares. Their fixture puts that position and the ply back afterwards, so no test leaks
 * its board into another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/game_record.h"
#include "board/settings.h"
#include "frontend/epd_test.h"
#include "support/board_fixture.h"

namespace {

struct Parsed {
    int test_line;
    std::string position, id;
    std::vector<std::string> moves;
};

Parsed parse(const std::string& line) {
    Parsed p;
    // Both buffers are read below whatever the parser returns, so it must terminate them even for
    // an empty line or a missing id.
    char position[EPD_TEXT_MAX + 1], id[EPD_TEXT_MAX + 1];
    EpdBestMoves moves;
    p.test_line = parse_epd_line(line.c_str(), position, moves, id);
    p.position = position;
    p.id = id;
    // An empty entry ends the list. A full list has none, so the index bound must be tested first.
    for (int i = 0; i < EPD_MAX_BEST_MOVES && moves[i][0]; ++i) p.moves.push_back(moves[i]);
    return p;
}

using Texts = std::vector<std::string>;

TEST(EpdLine, PositionBestMovesAndId) {
    Parsed p = parse("6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#; id \"back rank\";");
    EXPECT_EQ(p.test_line, 1);
    EXPECT_EQ(p.position, "6k1/5ppp/8/8/8/8/8/R5K1 w - - ");
    EXPECT_EQ(p.moves, (Texts{"Ra8#"}));
    EXPECT_EQ(p.id, "\"back rank\"");

    // The operations may come in either order. Leading blanks stay in the position text, as does
    // the blank after its fourth field, and the id keeps its quotes.
    p = parse("  r1b2rk1/pp3ppp/8/8/8/8/PP3PPP/R1B2RK1 b - - id \"WAC.1\"; bm Qd1+ Bg4;");
    EXPECT_EQ(p.test_line, 1);
    EXPECT_EQ(p.position, "  r1b2rk1/pp3ppp/8/8/8/8/PP3PPP/R1B2RK1 b - - ");
    EXPECT_EQ(p.moves, (Texts{"Qd1+", "Bg4"}));
    EXPECT_EQ(p.id, "\"WAC.1\"");

    // No id; more than ten moves; a move text longer than 19 characters.
    p = parse("8/8/8/8/8/8/8/K6k w - - bm a b c d e f g h i j k l abcdefghijklmnopqrstuvwxyz");
    // The list is full at j; k, l and the long text are dropped.
    EXPECT_EQ(p.moves, (Texts{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}));
    EXPECT_EQ(p.id, "");
    p = parse("8/8/8/8/8/8/8/K6k w - - bm abcdefghijklmnopqrstuvwxyz;");
    // The 19 letters a to s are kept, and the cut-off rest does not become a second move.
    EXPECT_EQ(p.moves, (Texts{"abcdefghijklmnopqrs"}));
}

TEST(EpdLine, ShortLinesAndLinesWithoutBestMovesAreNoTests) {
    EXPECT_EQ(parse("8/8/8/8 w - - bm a1").test_line, 0);   // 19 characters
    // Without bm the result is 0, yet the position text is still delivered.
    Parsed p = parse("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - id \"none\";");
    EXPECT_EQ(p.test_line, 0);
    EXPECT_EQ(p.position, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - ");
    EXPECT_EQ(parse("").test_line, 0);
    // Fewer than four fields: the position text runs to the end of the line.
    p = parse("a text without enough blanks bm");
    EXPECT_EQ(p.test_line, 0);
}

class EpdMoves : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_tables_initialised();
        // A full copy, because the tests overwrite the global position.
        saved_ = game_position;
        saved_ply_ = game_ply;
    }
    void TearDown() override {
        game_position = saved_;
        game_ply = saved_ply_;
    }
    Position saved_;
    int saved_ply_ = 0;
};

TEST_F(EpdMoves, TextsMatchTheEngineMoveAsAnyMoveTextWould) {
    // White can castle both ways; a queen can check on d8.
    game_position = position_from_fen("3k4/8/8/8/8/8/8/R2QK2R w KQ -");
    const Move short_castle = WHITE_SHORT_CASTLE_MOVE, long_castle = WHITE_LONG_CASTLE_MOVE;
    const Move queen_check = move_named("d1d7");
    // Castling matches with letters or zeros and as the king's own move, but not for the other
    // wing. The check sign may be left out; a piece letter without a target square matches
    // nothing.
    const struct {
        Move m;
        const char* text;
        int matches;
    } cases[] = {
        {short_castle, "O-O", 1},    {short_castle, "0-0", 1},   {short_castle, "O-O-O", 0},
        {long_castle, "0-0-0", 1},   {long_castle, "O-O-O", 1},  {long_castle, "O-O", 0},
        {short_castle, "e1g1", 1},   {queen_check, "Qd7+", 1},   {queen_check, "Qd7", 1},
        {queen_check, "d1d7", 1},    {queen_check, "Qd6", 0},    {queen_check, "Q", 0},
        {queen_check, "Qd1d7+++", 0}, {NO_MOVE, "Qd7", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(move_matches_text(c.m, c.text), c.matches) << c.text;
    EXPECT_EQ(strict_san_input, 0) << "the strict reading holds only during the test";

    // Strict SAN: an upper-case B is a bishop.
    game_position = position_from_fen("4k3/8/8/8/8/8/1P6/2B1K3 w - -");
    EXPECT_EQ(move_matches_text(move_named("c1b2"), "Bb2"), 0);
    EXPECT_EQ(move_matches_text(move_named("b2b4"), "b4"), 1);
}

TEST_F(EpdMoves, TheAnswersArePrintedBeforeTheyAreJudged) {
    game_position = position_from_fen("3k4/8/8/8/8/8/8/R2QK2R w KQ -");
    // The entries not listed are zero-filled, which ends the list after one answer.
    EpdBestMoves one = {"Qd7+"};
    EpdBestMoves two = {"Qd7+", "Ra8+"};
    testing::internal::CaptureStdout();
    EXPECT_EQ(check_epd_answers(move_named("d1d7"), one), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "--Answer: Qd7+   ");
    testing::internal::CaptureStdout();
    // Matching the second answer is enough.
    EXPECT_EQ(check_epd_answers(move_named("a1a8"), two), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "--Answers: Qd7+ Ra8+   ");
    testing::internal::CaptureStdout();
    // The rook also gives check from h8, but that move is not listed: the result is 0 and the
    // printed text stays the same.
    EXPECT_EQ(check_epd_answers(move_named("h1h8"), two), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "--Answers: Qd7+ Ra8+   ");
}

}  // namespace

/*
 * Checks the translation between move text and encoded moves in both directions, together with the
 * castling command and the error messages. The helpers build a position from FEN, run one call,
 * collect what it printed or wrote, and confirm that the position came back unchanged. Results
 * depend on global state: two input settings, the game position and the game record. The fixture
 * therefore sets the settings to 0 and clears the record before each test, then puts the settings
 * and the initial position back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "board/game_record.h"
#include "board/make_move.h"
#include "board/notation.h"
#include "board/position.h"
#include "board/settings.h"
#include "support/board_fixture.h"

namespace {

const char* const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// Both halves are needed to tell refusals apart: illegal, ambiguous and malformed texts all give
// NO_MOVE and differ only in what is printed.
struct Parsed {
    Move move;
    std::string out;
};

// Every call also verifies that parsing leaves the position as it was, so tests that look only at
// the move or the output still cover this.
Parsed parse(const char* fen, const char* text, bool verbose = true) {
    Position pos = position_from_fen(fen);
    Position before = pos;
    testing::internal::CaptureStdout();
    Move m = parse_move(text, pos, verbose);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(position_differences(pos, before), "") << text;
    return {m, out};
}

// The returned pointer must stand on the terminating zero, so that a caller can append further
// text there. The position is compared as well, since it must be unchanged after formatting.
std::string san(const char* fen, Move m) {
    Position pos = position_from_fen(fen);
    Position before = pos;
    char buf[32];
    char* end = format_move_san(buf, m, pos);
    EXPECT_EQ(*end, '\0');
    EXPECT_EQ(position_differences(pos, before), "");
    return buf;
}

std::string coordinates(Move m, bool pad) {
    char buf[32] = {};
    FILE* f = fmemopen(buf, sizeof buf, "w");
    print_move_coordinates(m, pad, f);
    // The stream is buffered, so the text is only certain to be in buf once the stream is closed.
    fclose(f);
    return buf;
}

const std::string ILLEGAL = "Error - Illegal Move!\n";
const std::string AMBIGUOUS = "Error - Ambiguous Move!\n";

}  // namespace

// The settings are saved and restored because they are globals that tests switch midway; a failed
// assertion that leaves a test early still passes through TearDown.
class NotationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_tables_initialised();
        saved_protocol_ = protocol_mode;
        saved_strict_ = strict_san_input;
        protocol_mode = 0;
        strict_san_input = 0;
        // The parser refuses every move when the record is full, so a ply count left by another
        // test could change the results.
        clear_game_record();
    }
    void TearDown() override {
        protocol_mode = saved_protocol_;
        strict_san_input = saved_strict_;
        // Some tests load their own set-ups into game_position, which outlives them.
        set_initial_position(game_position);
    }
    int saved_protocol_ = 0, saved_strict_ = 0;
};

TEST_F(NotationTest, ReadsTheCommonForms) {
    // The table also fixes how lenient the reader is. An 'x' is accepted without a capture (e2xe4,
    // Qxh5) and '*' can replace it, but a hyphen between squares is refused. N4xd2 fails because
    // the knight on b4 cannot reach d2, and the digit rules out the one on b1 that can.
    struct Case {
        const char* fen;
        const char* text;
        const char* move;   // coordinates; "" for none
        // Added to the coordinates with a bitwise or, since an en passant capture carries
        // MOVE_SPECIAL beyond its two squares.
        Move special;
    } cases[] = {
        {START, "e2e4", "e2e4", 0}, {START, "E2E4", "e2e4", 0}, {START, "e4", "e2e4", 0},
        {START, "Pe4", "e2e4", 0},  {START, "pe4", "e2e4", 0},  {START, "Nf3", "g1f3", 0},
        {START, "nf3", "g1f3", 0},  {START, "g1f3", "g1f3", 0}, {START, "Ng1-f3", "", 0},
        {START, "e2-e4", "", 0}, {START, "e2xe4", "e2e4", 0},
        // Promotions, capture-promotions, en passant.
        {"k2r4/4P3/8/8/8/8/8/4K3 w - -", "e7e8q", "e7e8q", 0},
        {"k2r4/4P3/8/8/8/8/8/4K3 w - -", "e8q", "e7e8q", 0},
        {"k2r4/4P3/8/8/8/8/8/4K3 w - -", "e8=Q", "e7e8q", 0},
        {"k2r4/4P3/8/8/8/8/8/4K3 w - -", "e8=n", "e7e8n", 0},
        {"3r3k/4P3/8/8/8/8/8/4K3 w - -", "exd8=Q", "e7d8q", 0},
        {"3r3k/4P3/8/8/8/8/8/4K3 w - -", "exd8q", "e7d8q", 0},
        {"3r3k/4P3/8/8/8/8/8/4K3 w - -", "e7xd8r", "e7d8r", 0},
        {"3r3k/4P3/8/8/8/8/8/4K3 w - -", "e7d8b", "e7d8b", 0},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "exd6", "e5d6", MOVE_SPECIAL},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", "e5d6", MOVE_SPECIAL},
        // Check and mate marks are dropped.
        {"4k3/8/8/8/8/8/8/3QK3 w - -", "Qh5+", "d1h5", 0},
        {"4k3/8/8/8/8/8/8/3QK3 w - -", "Qh5#", "d1h5", 0},
        {"4k3/8/8/8/8/8/8/3QK3 w - -", "Qxh5", "d1h5", 0},
        // Disambiguation by file or rank.
        {"4k3/8/8/8/8/8/8/1N2KN2 w - -", "Nbd2", "b1d2", 0},
        {"4k3/8/8/8/8/8/8/1N2KN2 w - -", "Nfd2", "f1d2", 0},
        {"4k3/8/8/8/1N6/8/8/1N2K3 w - -", "N1d2", "b1d2", 0},
        {"4k3/8/8/8/1N6/8/8/1N2K3 w - -", "N4xd2", "", 0},
        {"4k3/8/8/8/1N6/8/8/1N2K3 w - -", "N4d3", "b4d3", 0},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ -", "Rad1", "a1d1", 0},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ -", "Rhxf1", "h1f1", 0},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ -", "Kd2", "e1d2", 0},
        // A pawn capture named by its file letter.
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", "exd5", "e4d5", 0},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", "e*d5", "e4d5", 0},
        {"4k3/8/8/3p4/4P3/8/8/4K3 b - -", "dxe4", "d5e4", 0},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.fen, c.text);
        if (*c.move) {
            EXPECT_EQ(p.move, move_named(c.move) | c.special) << c.text;
            EXPECT_EQ(p.out, "") << c.text;
        } else {
            EXPECT_EQ(p.move, NO_MOVE) << c.text;
            // The well-formed texts in this table that match no move must say so, unlike the
            // malformed ones tested below, which are refused silently.
            EXPECT_EQ(p.out, ILLEGAL) << c.text;
        }
    }
}

TEST_F(NotationTest, AmbiguousAndSilentTexts) {
    const char* promote = "k2r4/4P3/8/8/8/8/8/4K3 w - -";
    // Without a promotion letter the text fits all four promotions on e8, and the parser reports
    // this instead of choosing the queen.
    for (const char* text : {"e7e8", "e8", "Pe8"}) {
        Parsed p = parse(promote, text);
        EXPECT_EQ(p.move, NO_MOVE) << text;
        EXPECT_EQ(p.out, AMBIGUOUS) << text;
    }
    Parsed p = parse("4k3/8/8/8/8/8/8/1N2KN2 w - -", "Nd2");
    EXPECT_EQ(p.move, NO_MOVE);
    EXPECT_EQ(p.out, AMBIGUOUS);
    // The six-character e7e8=q, a five-character piece move with both squares.
    for (const char* text : {"e7e8=q", "Ng1f3"}) {
        // The knight move needs the start position, where g1f3 is playable, so the refusal is due
        // to the form of the text and not to the move.
        p = parse(strcmp(text, "Ng1f3") == 0 ? START : promote, text);
        EXPECT_EQ(p.move, NO_MOVE) << text;
        EXPECT_EQ(p.out, ILLEGAL) << text;
    }
    // Silent refusals: lengths outside 2..6, and the tested characters of the short forms.
    for (const char* text : {"", "e", "e2e4e5e", "abcdefgh", "i4", "e9", "e0", "e8k", "ed5", "Xe4", "N94", "e8=K",
                             "e5+#"}) {
        p = parse(promote, text);
        EXPECT_EQ(p.move, NO_MOVE) << text;
        EXPECT_EQ(p.out, "") << text;
    }
    // Without verbose nothing is printed.
    p = parse(START, "Ke5", false);
    EXPECT_EQ(p.move, NO_MOVE);
    EXPECT_EQ(p.out, "");
}

// An unchecked file letter would run into the next row: i3 would become 5 * 8 + 8 = 48, the number
// of a2. Such a text could then silently play a move the user never named.
TEST_F(NotationTest, CharactersOutsideTheBoardNameNoSquare) {
    // Letters before 'a', after 'h' and digits 0 and 9 never become squares.
    const char* fen = "4k3/8/8/8/8/8/1B5P/4K3 w - -";
    for (const char* text : {"@1h4", "B1A0", "B1a9", "b2i8", "@2c3", "h2h9", "Bi8", "B9c3", "B0c3", "@xc3",
                             "Nz3", "Bz1c3", "B2x@3", "hxi3q", "h2i3q", "@xh3=q", "h2x@3q", "Q9h5"}) {
        Parsed p = parse(fen, text);
        EXPECT_EQ(p.move, NO_MOVE) << text;
        // Either kind of refusal will do, but not an ambiguity message, which would mean that
        // moves had been matched.
        EXPECT_TRUE(p.out == ILLEGAL || p.out.empty()) << text << ": " << p.out;
    }
}

// With both settings at 0 the letter is read both ways in either case, so it is ambiguous when a
// pawn and a bishop both fit and resolves when only one does. Protocol mode reads it as the file,
// and strict input lets the case decide. The settings are switched within the test, so the order
// of the checks matters.
TEST_F(NotationTest, TheLetterBMeansFileOrBishopByMode) {
    // Both a b-pawn capture and a bishop move reach c3.
    const char* both = "4k3/8/8/B7/8/2p5/1P6/4K3 w - -";
    const char* pawn_only = "4k3/8/8/8/8/2p5/1P6/4K3 w - -";
    const char* bishop_only = "4k3/8/8/B7/8/2p5/8/4K3 w - -";
    EXPECT_EQ(parse(both, "bxc3").out, AMBIGUOUS);
    EXPECT_EQ(parse(both, "Bxc3").out, AMBIGUOUS);
    EXPECT_EQ(parse(pawn_only, "bxc3").move, move_named("b2c3"));
    EXPECT_EQ(parse(bishop_only, "bxc3").move, move_named("a5c3"));
    protocol_mode = 1;
    EXPECT_EQ(parse(both, "bxc3").move, move_named("b2c3"));
    EXPECT_EQ(parse(both, "Bxc3").move, move_named("b2c3"));
    // The bishop on a5 could take on c3, but in this mode the capital letter still means the file,
    // and no b-pawn is there.
    EXPECT_EQ(parse(bishop_only, "Bxc3").move, NO_MOVE);
    // In protocol mode B<digit> names the square on the b-file.
    EXPECT_EQ(parse("4k3/8/8/8/8/8/8/1R2K3 w - -", "B1b5").move, move_named("b1b5"));
    protocol_mode = 0;
    // From here the case decides: capital B is the bishop and small b the pawn, so the same
    // position is no longer ambiguous.
    strict_san_input = 1;
    EXPECT_EQ(parse(both, "Bxc3").move, move_named("a5c3"));
    EXPECT_EQ(parse(both, "bxc3").move, move_named("b2c3"));
    EXPECT_EQ(parse(pawn_only, "Bxc3").out, ILLEGAL);
    EXPECT_EQ(parse(both, "B5xc3").move, move_named("a5c3"));
    EXPECT_EQ(parse(both, "b2xc3").move, move_named("b2c3"));
    strict_san_input = 0;
    // Read both ways with a digit: the b-pawn from that rank, a piece from b<digit>,
    // or a bishop from that rank.
    EXPECT_EQ(parse(both, "B2xc3").move, move_named("b2c3"));
    EXPECT_EQ(parse("4k3/8/8/8/8/8/8/1N2K3 w - -", "B1c3").move, move_named("b1c3"));
    EXPECT_EQ(parse("4k3/8/8/8/8/8/8/1B2K3 w - -", "B1c2").move, move_named("b1c2"));
    EXPECT_EQ(parse("4k3/8/8/8/8/8/8/4KB2 w - -", "B1d3").out, ILLEGAL);
    // A bishop off the b-file counts when another bishop of its side on the file it
    // left lies on a diagonal with the target.
    EXPECT_EQ(parse("4k3/8/8/2B5/8/8/8/2B1K3 w - -", "B1e3").move, move_named("c1e3"));
    EXPECT_EQ(parse("4k3/2B5/8/8/8/8/8/2B1K3 w - -", "B1e3").out, ILLEGAL);
}

// Castling can be written with letters or zeros, with a check mark after it, or as the king's two
// squares. The side to move decides whose castling the words mean.
TEST_F(NotationTest, CastlingWords) {
    const char* fen = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
    EXPECT_EQ(parse(fen, "O-O").move, WHITE_SHORT_CASTLE_MOVE);
    EXPECT_EQ(parse(fen, "o-o").move, WHITE_SHORT_CASTLE_MOVE);
    EXPECT_EQ(parse(fen, "0-0").move, WHITE_SHORT_CASTLE_MOVE);
    EXPECT_EQ(parse(fen, "O-O-O").move, WHITE_LONG_CASTLE_MOVE);
    EXPECT_EQ(parse(fen, "0-0-0+").move, WHITE_LONG_CASTLE_MOVE);
    EXPECT_EQ(parse(fen, "e1g1").move, WHITE_SHORT_CASTLE_MOVE);
    EXPECT_EQ(parse(fen, "E1C1").move, WHITE_LONG_CASTLE_MOVE);
    EXPECT_EQ(parse(fen, "Kg1").move, NO_MOVE);   // castling is matched by its words only
    // These are Black's castling squares while White is to move.
    Parsed p = parse(fen, "e8g8");
    EXPECT_EQ(p.move, NO_MOVE);
    EXPECT_EQ(p.out, ILLEGAL);
    const char* black = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -";
    EXPECT_EQ(parse(black, "O-O").move, BLACK_SHORT_CASTLE_MOVE);
    EXPECT_EQ(parse(black, "e8c8").move, BLACK_LONG_CASTLE_MOVE);
    // Castling that is not legal: right lost, square attacked, piece between, in check.
    for (const char* refused : {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq -", "r3k2r/8/8/8/8/8/8/R3K1NR w KQkq -",
                                "r3k1r1/8/8/8/8/8/8/R3K2R w KQkq -", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"}) {
        if (strcmp(refused, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -") == 0) {
            // The rook on e2 gives check. A failure message still shows the marker's FEN, not this
            // one.
            p = parse("r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq -", "O-O");
        } else {
            p = parse(refused, "O-O");
        }
        EXPECT_EQ(p.move, NO_MOVE) << refused;
        EXPECT_EQ(p.out, ILLEGAL) << refused;
    }
    // With the king away from e1, e1g1 is an ordinary move of the piece there.
    EXPECT_EQ(parse("4k3/8/8/8/8/8/8/4R1K1 w - -", "e1f1").move, move_named("e1f1"));
    // The same text as White's short castling, but the piece on e1 is a rook, so it is read as an
    // ordinary rook move.
    EXPECT_EQ(parse("4k3/8/8/8/8/8/8/4R2K w - -", "e1g1").move, move_named("e1g1"));
}

// A move made from ply MAX_GAME_PLIES - 2 brings the count to MAX_GAME_PLIES - 1, where even a
// legal move is refused, and without a message despite verbose being set.
TEST_F(NotationTest, FullGameRecordAcceptsNoMove) {
    Position pos = position_from_fen(START);
    game_ply = MAX_GAME_PLIES - 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(parse_move("e2e4", pos, true), NO_MOVE);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    game_ply = MAX_GAME_PLIES - 2;
    EXPECT_EQ(parse_move("e2e4", pos, true), move_named("e2e4"));
    // The count is global and TearDown does not reset it.
    game_ply = 0;
}

// A file letter is added only if another piece of the same kind and side can also reach the
// target, and a rank digit if both share the file. The knights on b1 and b3 give N1d2, while a
// black rook on the d-file adds nothing to Rd4. Promotion letters are written in lower case, and
// castling gets a check mark too when the rook gives check from f1.
TEST_F(NotationTest, WritesSan) {
    struct Case {
        const char* fen;
        Move move;
        const char* text;
    } cases[] = {
        {START, move_named("e2e4"), "e4"},
        {START, move_named("g1f3"), "Nf3"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", static_cast<Move>(move_named("e5d6") | MOVE_SPECIAL), "exd6"},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", move_named("e4d5"), "exd5"},
        {"4k3/8/8/8/8/8/4K3/R6R w - -", move_named("a1d1"), "Rad1"},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ -", move_named("a1d1"), "Rd1"},   // the king stops the other rook
        {"3rk3/8/8/8/8/8/8/3RK3 w - -", move_named("d1d4"), "Rd4"},
        {"4k3/3R4/8/8/8/8/8/3RK3 w - -", move_named("d1d4"), "R1d4"},
        {"4k3/3R4/8/8/8/8/8/3RK3 w - -", move_named("d7d4"), "R7d4"},
        {"4k3/8/8/8/8/8/8/1N2KN2 w - -", move_named("b1d2"), "Nbd2"},
        {"4k3/8/8/8/1N6/8/8/1N2K3 w - -", move_named("b1a3"), "Na3"},   // the other knight cannot reach a3
        {"4k3/8/8/8/8/8/8/1N1NK3 w - -", move_named("b1c3"), "Nbc3"},
        {"4k3/8/8/8/8/1N6/8/1N2K3 w - -", move_named("b1d2"), "N1d2"},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ -", WHITE_SHORT_CASTLE_MOVE, "O-O"},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ -", WHITE_LONG_CASTLE_MOVE, "O-O-O"},
        {"5k2/8/8/8/8/8/8/4K2R w K -", WHITE_SHORT_CASTLE_MOVE, "O-O+"},
        {"4k3/8/8/8/8/8/8/3QK3 w - -", move_named("d1d7"), "Qd7+"},
        {"6k1/5ppp/8/8/8/8/8/3RK3 w - -", move_named("d1d8"), "Rd8#"},
        {"3r3k/4P3/8/8/8/8/8/K7 w - -", move_named("e7e8q"), "e8=q+"},
        {"3r3k/4P3/8/8/8/8/8/K7 w - -", move_named("e7d8n"), "exd8=n"},
        {"3r3k/4P3/8/8/8/8/8/K7 w - -", move_named("e7d8r"), "exd8=r+"},
        {"3r3k/4P3/8/8/8/8/8/K7 w - -", move_named("e7e8b"), "e8=b"},
        {START, NO_MOVE, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(san(c.fen, c.move), c.text) << c.fen;
}

// Padding brings moves to a common width: "O-O" gets two spaces to match "e2e4 " at five
// characters, and "O-O-O" gets one to match a promotion at six. NO_MOVE prints nothing even with
// padding.
TEST_F(NotationTest, WritesCoordinates) {
    EXPECT_EQ(coordinates(move_named("e2e4"), false), "e2e4");
    EXPECT_EQ(coordinates(move_named("e2e4"), true), "e2e4 ");
    EXPECT_EQ(coordinates(move_named("e7e8q"), false), "e7e8q");
    EXPECT_EQ(coordinates(move_named("a2a1n"), true), "a2a1n ");
    EXPECT_EQ(coordinates(WHITE_SHORT_CASTLE_MOVE, true), "O-O  ");
    EXPECT_EQ(coordinates(BLACK_LONG_CASTLE_MOVE, true), "O-O-O ");
    EXPECT_EQ(coordinates(BLACK_SHORT_CASTLE_MOVE, false), "O-O");
    // En passant shares the special flag with castling but must still be printed as squares.
    EXPECT_EQ(coordinates(static_cast<Move>(move_named("e5d6") | MOVE_SPECIAL), false), "e5d6");
    EXPECT_EQ(coordinates(NO_MOVE, true), "");
}

// Kind 1 is short castling and kind 2 long, for the side to move. Result 2 means the move was
// played and recorded, and 0 that it was refused with everything left unchanged. An attack on b1
// does not prevent long castling, because the king passes only d1 and c1.
TEST_F(NotationTest, CastlingCommands) {
    struct Case {
        const char* fen;
        int kind, result;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", 1, 2},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", 2, 2},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", 1, 2},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", 2, 2},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq -", 1, 0},     // right lost
        {"r3k2r/8/8/8/8/8/8/R4K1R w KQkq -", 1, 0},    // king away
        {"r3k2r/8/8/8/8/8/8/R3K3 w KQkq -", 1, 0},     // rook missing
        {"r3k2r/8/8/8/8/8/8/RN2K2R w KQkq -", 2, 0},   // piece between (b1)
        {"r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq -", 1, 0},  // in check
        {"r3kr2/8/8/8/8/8/8/R3K2R b KQkq -", 1, 0},    // own piece between
        {"r3k2r/8/8/8/8/8/8/R2rK2R w KQkq -", 2, 0},   // d1 taken
        {"r3k2r/8/8/8/8/8/3r4/R3K2R w KQkq -", 2, 0},  // d1 attacked
        {"1r2k2r/8/8/8/8/8/8/R3K2R w KQkq -", 2, 2},   // only b1 attacked
    };
    for (const Case& c : cases) {
        game_position = position_from_fen(c.fen);
        // Every case starts with an empty record, so that a castling move always lands in entry 0.
        clear_game_record();
        Position before = game_position;
        testing::internal::CaptureStdout();
        EXPECT_EQ(castle_from_command(game_position, c.kind), c.result) << c.fen << " " << c.kind;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        if (c.result == 2) {
            EXPECT_EQ(game_ply, 1);
            EXPECT_TRUE(game_moves[0] & MOVE_SPECIAL);
            // The entry after the last move is set to NO_MOVE, which ends the recorded line.
            EXPECT_EQ(game_moves[1], NO_MOVE);
            EXPECT_EQ(position_inconsistencies(game_position), "");
            // Taking the move back with the recorded undo data proves that the command stored a
            // usable record as well as the right position.
            unmake_move(game_position, game_moves[0], game_undo[0]);
            EXPECT_EQ(position_differences(game_position, before), "");
        } else {
            EXPECT_EQ(game_ply, 0);
            EXPECT_EQ(position_differences(game_position, before), "") << c.fen;
        }
    }
    game_position = position_from_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    game_ply = MAX_GAME_PLIES - 1;
    testing::internal::CaptureStdout();
    // With a full record the command prints its message, whereas parse_move stays silent at the
    // same ply count.
    EXPECT_EQ(castle_from_command(game_position, 1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error - Already On Last Move!\n");
    // Square 60 is e1 (7 * 8 + 4), so the king has not moved.
    EXPECT_EQ(game_position.white_king_square, 60);
}

// The position in the array is the error code, so reordering the messages would change what
// callers print.
TEST_F(NotationTest, UserErrorMessages) {
    const char* expect[] = {"Error - Illegal Input!\n", "Error - Unrecognised Command!\n", "Error - Illegal Move!\n",
                            "Error - Already on First Move!\n", "Error - Already on Last Move!\n"};
    for (int code = 0; code < 5; ++code) {
        testing::internal::CaptureStdout();
        print_user_error(code);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), expect[code]);
    }
    testing::internal::CaptureStdout();
    // The values just beyond either end of the code range must print nothing.
    print_user_error(5);
    print_user_error(-1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

/*
 * Checks how a Position is built and written out: the initial set-up, parsing from FEN text, the
 * key string, material totals, piece letters and the printed board. The parsing tests start from
 * the initial position, so that anything left over from it shows. They then compare the fields and
 * the key string or, for refused text, compare the position with a copy taken beforehand. Squares
 * count from a8 = 0 to h1 = 63, and black pieces have negative codes. The game record, game_moves
 * and game_ply, is global, so the tests that check it first put their own values there.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/game_record.h"
#include "board/position.h"
#include "board/tables.h"
#include "support/board_fixture.h"

namespace {

const char* const AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

// Runs parse_fen on a copy of `start`; returns what went to standard error.
std::string parse_capturing(Position& pos, const char* text, bool* accepted = nullptr) {
    // The parser works directly on the caller's pos, so its changes, or their absence after a
    // refusal, are visible to the test. Each capture has to be closed before the next begins,
    // because gtest allows one standard error capture at a time.
    testing::internal::CaptureStderr();
    bool ok = parse_fen(pos, text, false);
    if (accepted) *accepted = ok;
    return testing::internal::GetCapturedStderr();
}

std::string key_of(const Position& pos) {
    // The longest key needs 82 bytes: 64 squares, 7 slashes, 2 for the side, 5 for the castling
    // rights, 3 for the en-passant square and the terminator.
    char buf[100];
    format_position_key(pos, buf);
    return buf;
}

}  // namespace

class PositionTest : public ::testing::Test {
  protected:
    // Filling the tables before each test means that no test depends on another having run first.
    void SetUp() override { ensure_tables_initialised(); }
};

TEST_F(PositionTest, InitialPositionIsCompleteAndHashed) {
    Position pos{};
    // These values differ from the expected ones, so the checks below prove that
    // set_initial_position resets the record rather than finding it already clear.
    game_moves[0] = 0x1234;
    game_ply = 7;
    set_initial_position(pos);
    EXPECT_EQ(game_ply, 0);
    EXPECT_EQ(game_moves[0], NO_MOVE);
    // The last slot is checked too, since the reset has to reach the far end of the array and not
    // just the first move.
    EXPECT_EQ(game_moves[MAX_GAME_PLIES - 1], NO_MOVE);
    EXPECT_EQ(pos.white_king_square, 60);
    EXPECT_EQ(pos.black_king_square, 4);
    EXPECT_EQ(pos.castling_rights, 15);
    EXPECT_EQ(pos.en_passant_square, -1);
    EXPECT_EQ(pos.side_to_move, WHITE);
    // Eight pawns, two knights, two bishops, two rooks and a queen make 8 + 6 + 6 + 10 + 9 = 39;
    // the king adds nothing.
    EXPECT_EQ(pos.white_material, 39);
    EXPECT_EQ(pos.black_material, 39);
    // Square 0 is a8, a black rook (-2); square 3 is d8, the black queen (-5); square 60 is e1,
    // the white king (6). The bitboards use the same numbering, so the white queen on d1 is bit
    // 59.
    EXPECT_EQ(pos.board[0], -2);
    EXPECT_EQ(pos.board[3], -5);
    EXPECT_EQ(pos.board[60], 6);
    EXPECT_EQ(pos.white_queens, Bitboard{1} << 59);
    EXPECT_EQ(pos.black_rooks, (Bitboard{1} << 0) | (Bitboard{1} << 7));
    EXPECT_EQ(position_inconsistencies(pos), "");
    EXPECT_NE(pos.hash_key, 0u);
    EXPECT_EQ(key_of(pos), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
}

TEST_F(PositionTest, FenAfterE4) {
    Position pos{};
    set_initial_position(pos);
    bool ok = false;
    EXPECT_EQ(parse_capturing(pos, AFTER_E4, &ok), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(pos.side_to_move, BLACK);
    EXPECT_EQ(pos.castling_rights, 15);
    // e3 lies five ranks below the eighth on file 4, so 5 * 8 + 4 = 44. The square is kept
    // although no black pawn stands ready to capture there.
    EXPECT_EQ(pos.en_passant_square, 44);
    EXPECT_EQ(pos.white_material, 39);
    EXPECT_EQ(pos.black_material, 39);
    EXPECT_EQ(position_inconsistencies(pos), "");
    // The key ends at the en-passant field, so the two move counters of the FEN do not appear in
    // it.
    EXPECT_EQ(key_of(pos), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3");
}

TEST_F(PositionTest, FenSetsTheKeyAndClearsTheRecordOnlyWhenAsked) {
    Position pos{};
    set_initial_position(pos);
    game_moves[0] = 0x0123;
    game_ply = 1;
    testing::internal::CaptureStderr();
    parse_fen(pos, "4k3/8/8/8/8/8/8/4K2R w K -", false);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(game_ply, 1);
    // With false as the last argument, the marker move and the ply survive the parse; with true,
    // further down, both are cleared.
    EXPECT_EQ(game_moves[0], 0x0123);
    Position copy = pos;
    // Recomputing the key on a copy proves that parse_fen leaves the key that matches the new
    // position, not the one of the position it replaced.
    compute_hash_key(copy);
    EXPECT_EQ(pos.hash_key, copy.hash_key);
    parse_fen(pos, "4k3/8/8/8/8/8/8/4K3 w - -", true);
    EXPECT_EQ(game_ply, 0);
    EXPECT_EQ(game_moves[0], NO_MOVE);
    copy = pos;
    compute_hash_key(copy);
    EXPECT_EQ(pos.hash_key, copy.hash_key);
}

TEST_F(PositionTest, FenAcceptedForms) {
    struct Case {
        const char* fen;
        int side, rights, en_passant;
        const char* key;
    } cases[] = {
        {"8/8/8/8/8/8/8/8 w - -", WHITE, 0, -1, "8/8/8/8/8/8/8/8 w - -"},
        {"4k3/8/8/8/8/8/8/4K3 B", BLACK, 0, -1, "4k3/8/8/8/8/8/8/4K3 b - -"},
        {"4k3/8/8/8/8/8/8/4K3 w ", WHITE, 0, -1, "4k3/8/8/8/8/8/8/4K3 w - -"},
        {"r3k2r/8/8/8/8/8/8/R3K2R W qkQKq", WHITE, 15, -1, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 12 40", WHITE, 9, -1, "r3k2r/8/8/8/8/8/8/R3K2R w Kq -"},
        // Short ranks leave the rest empty; ranks may also end at a blank.
        {"4k/8/8/8/8/8/8/4K w", WHITE, 0, -1, "4k3/8/8/8/8/8/8/4K3 w - -"},
        {"4k3 8 8 8 8 8 8 4K3 w", WHITE, 0, -1, "4k3/8/8/8/8/8/8/4K3 w - -"},
        // A non-piece letter is an empty square.
        {"4k3/8/8/3x4/8/8/8/4K3 w - -", WHITE, 0, -1, "4k3/8/8/8/8/8/8/4K3 w - -"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", WHITE, 0, 19, "4k3/8/8/3pP3/8/8/8/4K3 w - d6"},
        // Anything after the en-passant field is ignored.
        {"4k3/8/8/8/8/8/8/4K3 w - - garbage", WHITE, 0, -1, "4k3/8/8/8/8/8/8/4K3 w - -"},
    };
    for (const Case& c : cases) {
        Position pos{};
        // Starting with rights of 15 shows that omitted fields are cleared: the text that stops
        // after "B" must end with rights 0, not with the old 15. The order and repetition of
        // castling letters do not matter, so "qkQKq" still gives 15 and is written back as "KQkq".
        set_initial_position(pos);
        bool ok = false;
        EXPECT_EQ(parse_capturing(pos, c.fen, &ok), "") << c.fen;
        EXPECT_TRUE(ok) << c.fen;
        EXPECT_EQ(pos.side_to_move, c.side) << c.fen;
        EXPECT_EQ(pos.castling_rights, c.rights) << c.fen;
        // The square d6 is two ranks below the eighth on file 3, so 2 * 8 + 3 = 19.
        EXPECT_EQ(pos.en_passant_square, c.en_passant) << c.fen;
        EXPECT_EQ(key_of(pos), c.key) << c.fen;
        EXPECT_EQ(position_inconsistencies(pos), "") << c.fen;
    }
}

// A king square changes only when the text places that king. With no king on the board the fields
// still hold 60 and 4, so a king square alone does not prove that a king stands there. Occupancy
// and material are rebuilt from the text.
TEST_F(PositionTest, EmptyBoardKeepsTheOldKingSquares) {
    Position pos{};
    set_initial_position(pos);
    testing::internal::CaptureStderr();
    parse_fen(pos, "8/8/8/8/8/8/8/8 w - -", false);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(pos.white_king_square, 60);
    EXPECT_EQ(pos.black_king_square, 4);
    EXPECT_EQ(pos.occupied, 0u);
    EXPECT_EQ(pos.white_material, 0);
}

// The en-passant cases fix the rule: with White to move the square must be on rank 6, have a black
// pawn just in front of it on rank 5, and have an empty square behind it on rank 7. The file
// letter must be lower case. In "KX" the K is accepted and the message names just the X.
TEST_F(PositionTest, FenRejectedWithMessageAndPreviousPositionKept) {
    struct Case {
        const char* fen;
        const char* message;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e3 0 1", "BAD FEN - strange EP square \"e3\"!\n"},
        {"4k3/8/8/8/8/8/8/4K3 w - e6", "BAD FEN - strange EP square \"e6\"!\n"},    // no pawn
        {"4k3/8/8/3pP3/8/8/8/4K3 w - i6", "BAD FEN - strange EP square \"i6\"!\n"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - D6", "BAD FEN - strange EP square \"D6\"!\n"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d", "BAD FEN - strange EP square \"d\"!\n"},
        {"4k3/3p4/8/3pP3/8/8/8/4K3 w - d6", "BAD FEN - strange EP square \"d6\"!\n"},   // d7 taken
        {"pppppppp/ppppppppp/8/8/8/8/8/8 w - -", "BAD FEN - too many files!\n"},
        {"8/8/8/8/8/8/8/9K w - -", "BAD FEN - too many files!\n"},
        {"8/8/8/8/8/8/8/7Kp w - -", "BAD FEN - too many files!\n"},
        {"4k3/8/8/8/8/8/8/4K3/ w - -", "BAD FEN - too many ranks!\n"},
        {"4k3/8/8/8/8/8/8/4K3 x - -", "BAD FEN - strange side to move \"x\"!\n"},
        {"4k3/8/8/8/8/8/8/4K3 w KX -", "BAD FEN - strange castling permission \"X\"!\n"},
    };
    for (const Case& c : cases) {
        Position pos{};
        set_initial_position(pos);
        pos.game_stage = 3;
        Position before = pos;
        // The flag starts out as the opposite of the expected result, so a helper that never set
        // it would fail the test.
        bool ok = true;
        EXPECT_EQ(parse_capturing(pos, c.fen, &ok), c.message) << c.fen;
        EXPECT_FALSE(ok) << c.fen;
        EXPECT_EQ(position_differences(pos, before), "") << c.fen;
    }
}

// Eight full ranks are not enough: the last one must be closed by a blank, so "8/8/8/8/8/8/8/8" is
// refused with the same message as "8/8/8".
TEST_F(PositionTest, FenWhoseBoardTextEndsEarlySaysSo) {
    // However the placement stops short, after a whole rank, after its '/', or
    // inside a rank, the text has ended inside the board.
    const char* cases[] = {
        "8/8/8",
        "rnbqkbnr/pppppppp/8",
        "8/8/8/8/8/8/8",
        "8/8/8/8/8/8/8/",
        "8/8/8/8/8/8/8/7",
        "8/8/8/8/8/8/8/8",
        "4k3/8/8/8/8/8/8/4K3",
        "4k3/8/8/8/8/8/8/4K",
        "",
    };
    for (const char* fen : cases) {
        Position pos{};
        set_initial_position(pos);
        Position before = pos;
        bool ok = true;
        EXPECT_EQ(parse_capturing(pos, fen, &ok), "BAD FEN - the text ends inside the board!\n") << fen;
        EXPECT_FALSE(ok) << fen;
        EXPECT_EQ(position_differences(pos, before), "") << fen;
    }
}

// The literal is split after \x80 because a hex escape takes every hex digit that follows, and the
// 7 would become part of it. Such bytes are negative where char is signed, which matters if they
// are used as an index.
TEST_F(PositionTest, FenNeverReadsOrWritesOutsideItsText) {
    // Texts that end early, ranks opening with '/' or a blank, and bytes outside
    // the placement characters are refused with the position kept.
    const char* cases[] = {
        "",
        "4k3/8/8",
        "4k3/8/8/8/8/8/8/4K3",
        "4k3/8/8/8/8/8/8/4K3 ",
        "/8/8/8/8/8/8/8/8 w - -",
        "4k3//8/8/8/8/8/8/4K3 w - -",
        " 8/8/8/8/8/8/8/4K3 w - -",
        "8/8/ 8/8/8/8/8/4K3 w - -",
        "8/8/8/!8/8/8/8/4K3 w - -",
        "8/8/8/\x80" "7/8/8/8/4K3 w - -",
        "8/8/8/8/8/8/8/\xff" "K w - -",
        "8/8/8/8/8/8/8/K\t w - -",
    };
    for (const char* fen : cases) {
        Position pos{};
        set_initial_position(pos);
        Position before = pos;
        bool ok = true;
        std::string err = parse_capturing(pos, fen, &ok);
        EXPECT_FALSE(ok) << fen;
        // A match at offset 0 requires the message to open with this prefix. The rest is left
        // free, since these texts fail for different reasons.
        EXPECT_EQ(err.rfind("BAD FEN - ", 0), 0u) << fen << " -> " << err;
        EXPECT_EQ(position_differences(pos, before), "") << fen;
    }
    // The text is read in place: a buffer ending right after the side letter is
    // enough (the sanitizer build checks that nothing past it is read).
    char exact[] = {'8', '/', '8', '/', '8', '/', '8', '/', '8', '/', '8', '/', '8', '/', '8', ' ', 'w', '\0'};
    Position pos{};
    set_initial_position(pos);
    EXPECT_EQ(parse_capturing(pos, exact), "");
    EXPECT_EQ(pos.occupied, 0u);
}

// Parsing checks the form of the text, not whether the position could arise in play. Each side has
// two ranks of eight pawns, hence 16 points each. The white king square is still the 60 of the
// initial position, as the text places no king.
TEST_F(PositionTest, OddSetUpsAreAcceptedAsWritten) {
    Position pos{};
    set_initial_position(pos);
    bool ok = false;
    // No kings, rights without king or rook, pawns on the back ranks, 24 pawns.
    EXPECT_EQ(parse_capturing(pos, "PPPPPPPP/pppppppp/PPPPPPPP/8/8/8/8/pppppppp w KQkq -", &ok), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(pos.castling_rights, 15);
    EXPECT_EQ(pos.white_material, 16);
    EXPECT_EQ(pos.black_material, 16);
    EXPECT_EQ(pos.white_king_square, 60);
    EXPECT_EQ(position_inconsistencies(pos), "");
}

// The sum computed by material_points must agree with the totals stored by the parse: 9 + 5 + 3 +
// 3 + 1 = 21 for Black and two queens, 18, for White.
TEST_F(PositionTest, MaterialPointsCountEveryPieceButTheKing) {
    Position pos = position_from_fen("qrbnk3/p7/8/8/8/8/8/QQ2K3 w - -");
    EXPECT_EQ(material_points(pos, BLACK), 9 + 5 + 3 + 3 + 1);
    EXPECT_EQ(material_points(pos, WHITE), 18);
    EXPECT_EQ(pos.black_material, 21);
    EXPECT_EQ(pos.white_material, 18);
}

TEST_F(PositionTest, PieceLettersAndSquares) {
    EXPECT_EQ(piece_code_from_letter('B'), 4);
    EXPECT_EQ(piece_code_from_letter('K'), 6);
    EXPECT_EQ(piece_code_from_letter('N'), 3);
    EXPECT_EQ(piece_code_from_letter('P'), 1);
    EXPECT_EQ(piece_code_from_letter('Q'), 5);
    EXPECT_EQ(piece_code_from_letter('R'), 2);
    EXPECT_EQ(piece_code_from_letter('b'), -4);
    EXPECT_EQ(piece_code_from_letter('k'), -6);
    EXPECT_EQ(piece_code_from_letter('n'), -3);
    EXPECT_EQ(piece_code_from_letter('p'), -1);
    EXPECT_EQ(piece_code_from_letter('q'), -5);
    EXPECT_EQ(piece_code_from_letter('r'), -2);
    // Zero doubles as the code of an empty square, so callers cannot tell a bad letter from an
    // empty square by this result.
    for (const char c : {'A', 'C', 'S', 'Z', 'a', 'c', 'x', 's', 'z', '1', '\x90'}) EXPECT_EQ(piece_code_from_letter(c), 0) << c;
    EXPECT_EQ(square_from_chars('a', '8'), 0);
    EXPECT_EQ(square_from_chars('H', '1'), 63);
    // The index is (8 - rank) * 8 + file, so e4 gives 4 * 8 + 4 = 36. File letters are taken in
    // either case here, unlike in the en-passant field of a FEN.
    EXPECT_EQ(square_from_chars('e', '4'), 36);
    EXPECT_EQ(PIECE_POINTS[6], 1000);
}

TEST_F(PositionTest, PrintBoard) {
    Position pos{};
    set_initial_position(pos);
    testing::internal::CaptureStdout();
    print_board(pos);
    std::string out = testing::internal::GetCapturedStdout();
    std::string expect = "\nr n b q k b n r \np p p p p p p p \n";
    for (int i = 0; i < 4; ++i) expect += ". . . . . . . . \n";
    expect += "P P P P P P P P \nR N B Q K B N R \n\n";
    EXPECT_EQ(out, expect);
    testing::internal::CaptureStdout();
    // Codes 7 and -7 lie just outside the piece range and print nothing, so the knight's letter is
    // the whole output.
    print_piece_char(7);
    print_piece_char(-7);
    print_piece_char(-3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "n");
}

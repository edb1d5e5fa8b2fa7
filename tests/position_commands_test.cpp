#include <gtest/gtest.h>

#include <string>

#include "board/game_record.h"
#include "board/make_move.h"
#include "board/notation.h"
#include "board/position.h"
#include "board/settings.h"
#include "frontend/book.h"
#include "frontend/game_snapshot.h"
#include "frontend/position_commands.h"
#include "platform/platform.h"
#include "search/transposition_table.h"
#include "support/board_fixture.h"

namespace {

// Keeps the shared game record, the protocol flag and the tables, and starts each
// test from the initial position.
class PositionCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_tables_initialised();
        save_game_record(saved_);
        protocol_ = protocol_mode;
        protocol_mode = 0;
        set_initial_position(game_position);
    }
    void TearDown() override {
        free_hash_tables();
        protocol_mode = protocol_;
        restore_game_record(saved_);
    }

    // Plays moves given in SAN on the game record as the interpreter does.
    void play(std::initializer_list<const char*> sans) {
        for (const char* san : sans) {
            Position scratch = game_position;
            Move m = parse_move(san, scratch, false);
            ASSERT_NE(m, NO_MOVE) << san;
            game_moves[game_ply] = m;
            make_move(game_undo[game_ply], game_position, m);
            ++game_ply;
            game_moves[game_ply] = NO_MOVE;
        }
    }

    std::string go_to(const char* number, const char* side) {
        char n[16], s[16];
        snprintf(n, sizeof n, "%s", number);
        snprintf(s, sizeof s, "%s", side);
        testing::internal::CaptureStdout();
        goto_move(game_position, n, s);
        return testing::internal::GetCapturedStdout();
    }

    std::string list(const char* first, const char* last) {
        testing::internal::CaptureStdout();
        print_move_list(first, last);
        return testing::internal::GetCapturedStdout();
    }

    std::string edit(const char* lines) {
        input_set_test_text(lines);
        testing::internal::CaptureStdout();
        edit_board();
        return testing::internal::GetCapturedStdout();
    }

    std::string hint() {
        testing::internal::CaptureStdout();
        give_hint();
        return testing::internal::GetCapturedStdout();
    }

    std::string fen() {
        char key[112];
        format_position_key(game_position, key);
        return key;
    }

    GameSnapshot saved_;
    int protocol_ = 0;
};

TEST_F(PositionCommands, GotoWalksTheRecordBothWays) {
    const Position start = game_position;
    play({"e4", "e5", "Nf3", "Nc6", "Bb5"});
    const Position end = game_position;

    go_to("1", "w");
    EXPECT_EQ(game_ply, 0);
    EXPECT_EQ(position_differences(game_position, start), "");
    // The moves stay recorded for the way forward.
    EXPECT_EQ(game_moves[4], move_named("f1b5"));

    std::string out = go_to("3", "B");
    EXPECT_EQ(game_ply, 5);
    EXPECT_EQ(position_differences(game_position, end), "");
    EXPECT_EQ(out.substr(0, 18), "\nr . b q k b n r \n");

    go_to("2", "black");
    EXPECT_EQ(game_ply, 3);
    go_to("3", "WHITE");
    EXPECT_EQ(game_ply, 4);
    EXPECT_EQ(position_inconsistencies(game_position), "");
}

TEST_F(PositionCommands, GotoRefusesWhatTheRecordCannotReach) {
    play({"e4", "e5", "Nf3", "Nc6", "Bb5", "a6"});
    const struct {
        const char *number, *side, *message;
    } cases[] = {
        {"10", "w", "Error - Illegal Move Number!\n"},
        {"5", "b", "Error - Illegal Move Number!\n"},
        {"0", "w", "Error - Illegal Move Number!\n"},
        {"0", "b", "Error - Illegal Move Number!\n"},
        {"501", "w", "Error - Illegal Move Number!\n"},
        {"2000000000", "b", "Error - Illegal Move Number!\n"},
        {"2", "x", "Error - Illegal Side!\n"},
        {"2", "wh", "Error - Illegal Side!\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(go_to(c.number, c.side), c.message) << c.number << " " << c.side;
        EXPECT_EQ(game_ply, 6);
    }
    // Four plies is within reach, and so is the ply after the last move.
    go_to("4", "w");
    EXPECT_EQ(game_ply, 6);
}

TEST_F(PositionCommands, MovesListsNumberedPairsUpToTheFirstMissingMove) {
    play({"e4", "e5", "Nf3"});
    EXPECT_EQ(list("1", "3"), "\n1.    e2e4    e7e5 \n2.    g1f3    \n\n");
    EXPECT_EQ(list("2", "2"), "\n2.    g1f3    \n\n");
    play({"Nc6", "Bc4", "Nf6", "O-O"});
    EXPECT_EQ(list("4", "9"), "\n4.    O-O     \n\n");

    const struct {
        const char *first, *last, *message;
    } errors[] = {
        {"0", "3", "Error - Illegal Starting Move!\n"},
        {"500", "500", "Error - Illegal Starting Move!\n"},
        {"3", "1", "Error - Illegal Ending Move!\n"},
        {"1", "500", "Error - Illegal Ending Move!\n"},
        {"5", "6", "Error - Illegal Starting Move!\n"},
    };
    for (const auto& e : errors) EXPECT_EQ(list(e.first, e.last), e.message) << e.first << " " << e.last;
}

TEST_F(PositionCommands, MovesPadsTheNumbers) {
    for (int i = 0; i < 50; ++i) play({"Nf3", "Nf6", "Ng1", "Ng8"});
    std::string out = list("9", "10");
    EXPECT_EQ(out, "\n9.    g1f3    g8f6 \n10.   f3g1    f6g8 \n\n");
    out = list("100", "100");
    EXPECT_EQ(out, "\n100.  f3g1    f6g8 \n\n");
}

TEST_F(PositionCommands, EditPlacesPiecesAndRebuildsThePosition) {
    play({"e4"});
    EXPECT_EQ(edit("#\nKe1\nc\nKe8\nQd8\n.\n"), "");
    EXPECT_EQ(fen(), "3qk3/8/8/8/8/8/8/4K3 b - -");
    EXPECT_EQ(game_ply, 0);
    EXPECT_EQ(game_moves[0], NO_MOVE);
    EXPECT_EQ(game_position.black_material, 9);
    EXPECT_EQ(game_position.black_king_square, 4);
    EXPECT_EQ(position_inconsistencies(game_position), "");

    // Letters in either case; replacing a piece; the end of input ends the edit.
    EXPECT_EQ(edit("pa2\nC\nnB1\nQe1\n"), "");
    EXPECT_EQ(fen(), "3qk3/8/8/8/8/8/P7/1n2q3 b - -");
    EXPECT_EQ(position_inconsistencies(game_position), "");
}

TEST_F(PositionCommands, EditReportsBadLocationsAndPieces) {
    EXPECT_EQ(edit("Xe4\nPd4\nPz9\nPc4\n.\n"), "Illegal Piece!\nIllegal Location!\n");
    // The pieces placed before the bad location stay; the edit ended there.
    EXPECT_EQ(fen(), "rnbqkbnr/pppppppp/8/8/3P4/8/PPPPPPPP/RNBQKBNR w KQkq -");
    EXPECT_EQ(position_inconsistencies(game_position), "");
    // Every way a location can fail.
    for (const char* line : {"Pi4\n", "Pe0\n", "Pe9\n", "P@4\n", "Pa-\n"}) {
        EXPECT_EQ(edit(line), "Illegal Location!\n") << line;
    }
    // Lines of other lengths are ignored.
    EXPECT_EQ(edit("Pe44\nP\n\n.\n"), "");
    // The line that ends the editing is read as a square first.
    EXPECT_EQ(edit(".e4\nPd3\n"), "Illegal Piece!\n");
    EXPECT_EQ(edit(".z9\nPd3\n"), "Illegal Location!\n");
    EXPECT_EQ(fen(), "rnbqkbnr/pppppppp/8/8/3P4/8/PPPPPPPP/RNBQKBNR w KQkq -");
}

TEST_F(PositionCommands, EditDropsAnEnPassantSquareItMadeImpossible) {
    play({"e4", "d5", "e5", "f5"});
    ASSERT_EQ(fen(), "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6");
    testing::internal::CaptureStderr();
    edit("Pf5\n.\n");   // the black pawn that passed f6 becomes white
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(fen(), "rnbqkbnr/ppp1p1pp/8/3pPP2/8/8/PPPP1PPP/RNBQKBNR w KQkq -");
    EXPECT_EQ(game_position.white_material, 40);
    EXPECT_EQ(position_inconsistencies(game_position), "");

    // An edit elsewhere keeps the square.
    set_initial_position(game_position);
    play({"e4", "d5", "e5", "f5"});
    edit("Na3\n.\n");
    EXPECT_EQ(fen(), "rnbqkbnr/ppp1p1pp/8/3pPp2/8/N7/PPPP1PPP/RNBQKBNR w KQkq f6");
}

TEST_F(PositionCommands, EditUnderAnInterfaceGrantsCastlingByTheHomeSquares) {
    protocol_mode = 1;
    edit("#\nKe1\nRh1\nRa2\nc\nKe8\nRa8\nRh8\n.\n");
    EXPECT_EQ(fen(), "r3k2r/8/8/8/8/8/R7/4K2R w Kkq -");
    // At the console the rights stay as they were: the empty board cleared them.
    protocol_mode = 0;
    edit("#\nKe1\nRh1\nc\nKe8\nRa8\n.\n");
    EXPECT_EQ(fen(), "r3k3/8/8/8/8/8/8/4K2R w - -");
}

TEST_F(PositionCommands, HintFromTheBookThenTheTableThenNothing) {
    EXPECT_EQ(hint(), "No Suggested Move Available\n") << "no tables before the first search";
    protocol_mode = 1;
    EXPECT_EQ(hint(), "");
    protocol_mode = 0;

    allocate_hash_tables();
    EXPECT_EQ(hint(), "No Suggested Move Available\n");
    hash_store(game_position, 20, move_named("d2d4"), 16, BOUND_EXACT, 0, 0);
    EXPECT_EQ(hint(), "I suggest you play d2d4\n");
    protocol_mode = 1;
    EXPECT_EQ(hint(), "Hint: d2d4\n");
    protocol_mode = 0;
    // A move that cannot be played here (the key is shared, or stale) is no hint.
    free_hash_tables();
    allocate_hash_tables();
    hash_store(game_position, 20, move_named("d2d5"), 16, BOUND_EXACT, 0, 0);
    EXPECT_EQ(hint(), "No Suggested Move Available\n");
    protocol_mode = 1;
    EXPECT_EQ(hint(), "");
    protocol_mode = 0;
    free_hash_tables();
    allocate_hash_tables();
    hash_store(game_position, 20, NO_MOVE, 16, BOUND_EXACT, 0, 0);
    EXPECT_EQ(hint(), "") << "an entry without a move";

    // The book comes first, whether it is switched on or not. Castling from the
    // book is shown as castling.
    const int saved_book = book_enabled;
    book_enabled = 0;
    set_initial_position(game_position);
    play({"e4", "e5", "Nf3", "Nc6", "Bc4", "Bc5"});
    char key[112];
    format_position_key(game_position, key);
    const int entries_before = book_entry_count;
    const int index = add_book_entry(key);
    ASSERT_GE(index, 0);
    ASSERT_TRUE(add_book_move(index, move_named("e1g1"), 1));
    EXPECT_EQ(hint(), "I suggest you play O-O\n");
    protocol_mode = 1;
    EXPECT_EQ(hint(), "Hint: O-O\n");
    book_enabled = saved_book;
    // Leave the book as it was found.
    if (entries_before == 0) free_opening_book();
    else book_entries[index].position_key[0] = '\0';
}

}  // namespace

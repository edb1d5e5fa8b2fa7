/*
 * Drives the commands that step through, list and edit the game record or ask for a hint, and
 * checks the text they print. Console tests pass a list of lines to console_replies, which returns
 * the output cut at the prompts: element 0 is the start-up text, so outside EDIT the k-th line is
 * answered by replies[k], and n lines give n + 2 elements. The lines of a list share one engine,
 * so an answer depends on the lines before it, and an inserted line shifts the later indices.
 * Interface cases use run_engine and look through the whole output instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "e2e/console_text.h"
#include "e2e/engine_runner.h"

namespace {

// The first four FEN fields, without move counters: the form in which a book file names a
// position.
const std::string START_KEY = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// The blank after each square and the empty lines around the board matter, since replies are
// compared whole.
const std::string AFTER_NF3 =
    "\n"
    "r n b q k b n r \n"
    "p p p p . p p p \n"
    ". . . . . . . . \n"
    ". . . . p . . . \n"
    ". . . . P . . . \n"
    ". . . . . N . . \n"
    "P P P P . P P P \n"
    "R N B Q K B . R \n"
    "\n";

const std::string AFTER_NC6 =
    "\n"
    "r . b q k b n r \n"
    "p p p p . p p p \n"
    ". . n . . . . . \n"
    ". . . . p . . . \n"
    ". . . . P . . . \n"
    ". . . . . N . . \n"
    "P P P P . P P P \n"
    "R N B Q K B . R \n"
    "\n";

TEST(PositionCommands, GotoAndMovesWalkAndListTheRecord) {
    std::vector<std::string> replies = console_replies({
        "e4", "e5", "Nf3", "Nc6", "Bb5",
        "moves 1 3", "moves 0 3", "moves 3 1", "moves 4 5",
        "goto 1 w", "goto 2 B", "goto 10 w", "goto 2 x", "goto 1", "redo", "goto 3 white", "redo", "fen",
    });
    ASSERT_EQ(replies.size(), 20u);
    EXPECT_EQ(replies[6], "\n1.    e2e4    e7e5 \n2.    g1f3    b8c6 \n3.    f1b5    \n\n");
    EXPECT_EQ(replies[7], "Error - Illegal Starting Move!\n");
    // The start, 3, is in the record, so the end that lies before it is blamed; in "moves 4 5" the
    // start is already past the three recorded moves.
    EXPECT_EQ(replies[8], "Error - Illegal Ending Move!\n");
    EXPECT_EQ(replies[9], "Error - Illegal Starting Move!\n");
    EXPECT_EQ(replies[10], INITIAL_BOARD);
    // GOTO stops before the named side's move: "2 B" leaves three plies played, and "3 white"
    // below leaves four, the board after Nc6. The side may be a capital, a small letter or a word.
    EXPECT_EQ(replies[11], AFTER_NF3);
    EXPECT_EQ(replies[12], "Error - Illegal Move Number!\n");
    EXPECT_EQ(replies[13], "Error - Illegal Side!\n");
    EXPECT_EQ(replies[14], "Usage : GOTO <mvno> <W/B>\n");
    // Forward again by REDO and by GOTO over the same moves.
    EXPECT_EQ(replies[15], AFTER_NC6);
    EXPECT_EQ(replies[16], AFTER_NC6);
    EXPECT_NE(replies[17].find("\n. B . . p . . . \n"), std::string::npos) << replies[17];
    EXPECT_EQ(replies[18], "FEN is : r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq -\n");
}

// A move played at a point of the record ends the record there, whether GOTO or
// UNDO led to that point: no command shows or reaches a move of the line left.
TEST(PositionCommands, AMovePlayedInsideTheRecordEndsItThere) {
    const struct {
        const char* what;
        std::vector<std::string> back;   // from 1. e4 e5 2. Nf3 Nc6 back to 1. e4
    } cases[] = {
        {"goto", {"goto 1 b"}},
        {"undo", {"undo", "undo", "undo"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = {"e2e4", "e7e5", "g1f3", "b8c6"};
        lines.insert(lines.end(), c.back.begin(), c.back.end());
        const size_t branch = lines.size();
        for (const char* l : {"d7d5", "moves 1 5", "redo", "goto 3 w", "goto 2 b", "undo", "undo", "goto 2 w", "moves 1 2"})
            lines.push_back(l);
        std::vector<std::string> replies = console_replies(lines);
        ASSERT_EQ(replies.size(), lines.size() + 2) << c.what;
        // reply(0) answers d7d5 whichever way back was taken: with GOTO branch is 5 and that
        // answer is replies[6], with three UNDOs it is 7 and replies[8].
        auto reply = [&](size_t k) { return replies[branch + 1 + k]; };
        // An end beyond the record is accepted and the list just stops; row 2 is empty because
        // white is to move.
        EXPECT_EQ(reply(1), "\n1.    e2e4    d7d5 \n2.       \n\n") << c.what;
        EXPECT_EQ(reply(2), "Error - Already on Last Move!\n") << c.what;
        EXPECT_EQ(reply(3), "Error - Illegal Move Number!\n") << c.what;
        // Black's second move needs a white one before it, and Nf3 went with the old line.
        EXPECT_EQ(reply(4), "Error - Illegal Move Number!\n") << c.what;
        // Back to the start and forward again over the new line only.
        EXPECT_EQ(reply(6), INITIAL_BOARD) << c.what;
        EXPECT_NE(reply(7).find("\n. . . p . . . . \n. . . . P . . . \n"), std::string::npos) << c.what << reply(7);
        EXPECT_EQ(reply(8), "\n1.    e2e4    d7d5 \n2.       \n\n") << c.what;
    }
}

TEST(PositionCommands, EditChangesTheBoardSquareBySquare) {
    std::vector<std::string> prompts;
    std::vector<std::string> replies = console_replies(
        {
            "e4", "edit", "#", "Ke1", "c", "Ke8", "Qd8", ".", "fen", "moves 1 1",
            "edit", "Xe4", "Ra1", "Pz9", "fen",
        },
        &prompts);
    // Fifteen lines give only eight replies, because the lines read by EDIT get no prompt of their
    // own.
    ASSERT_EQ(replies.size(), 8u);
    EXPECT_EQ(replies[2], "") << "editing prints nothing";
    // Pieces are white until "c" switches to black. Black is to move because e4 was played before
    // the edit.
    EXPECT_EQ(replies[3], "FEN is : 3qk3/8/8/8/8/8/8/4K3 b - -\n");
    EXPECT_EQ(replies[4], "Error - Illegal Starting Move!\n") << "the record starts afresh";
    EXPECT_EQ(prompts[3], "[1]B > ");
    EXPECT_EQ(replies[5], "Illegal Piece!\nIllegal Location!\n");
    // The bad piece did not end the edit, so Ra1 still took effect; without "#" the earlier pieces
    // stayed.
    EXPECT_EQ(replies[6], "FEN is : 3qk3/8/8/8/8/8/8/R3K3 b - -\n");
}

TEST(PositionCommands, EditUnderAnInterfaceAssumesCastlingWhereKingsAndRooksAreHome) {
    EngineRun run = run_engine(
        "xboard\nforce\nedit\n#\nKe1\nRh1\nRa1\nc\nKe8\nRa8\nRb8\n.\nfen\n");
    EXPECT_EQ(run.exit_code, 0);
    // Black gets only "q": a rook stands on a8, but the other is on b8, not h8. The console edit
    // above grants no castling at all.
    EXPECT_NE(run.out.find("FEN is : rr2k3/8/8/8/8/8/8/R3K2R w KQq -\n"), std::string::npos) << run.out;
}

TEST(PositionCommands, HintComesFromTheBookThenFromTheTable) {
    // The book is asked even when it is switched off.
    TempFolder folder({{"book.dat", START_KEY + "\nd2d4{1}\n#END#"}});
    std::vector<std::string> replies = console_replies({"book", "hint", "e4", "hint"}, nullptr, folder.options);
    ASSERT_EQ(replies.size(), 6u);
    EXPECT_EQ(replies[2], "I suggest you play d2d4\n");
    // The book has no entry after e4 and nothing was searched, so both sources are empty.
    EXPECT_EQ(replies[4], "No Suggested Move Available\n");

    // After a search the table has the move; NEW throws the table away.
    replies = console_replies({"setboard 6k1/5ppp/8/8/8/8/8/R5K1 w - -", "hint", "comp", "hint", "new", "hint"});
    ASSERT_EQ(replies.size(), 8u);
    EXPECT_EQ(replies[2], "No Suggested Move Available\n");
    // Ra8 is mate on the back rank, so the search has one clear move to leave in the table.
    EXPECT_EQ(replies[4], "I suggest you play a1a8\n");
    EXPECT_EQ(replies[6], "No Suggested Move Available\n");

    // Under an interface: "Hint: " and silence when there is nothing to suggest.
    EngineRun run = run_engine("xboard\nforce\nhint\n");
    EXPECT_EQ(run.out.find("Suggest"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Hint"), std::string::npos);
    run = run_engine("xboard\nhint\n", folder.options);
    EXPECT_NE(run.out.find("Hint: d2d4\n"), std::string::npos) << run.out;
}

}  // namespace

/*
 * Plays short games at the engine's console and checks prompts, check and mate marks, draw
 * notices, taking moves back, passing the turn, setting up positions and castling. A session is a
 * list of steps that expect_session sends to a fresh process and compares by index with the
 * answers and prompts. The steps of a session share one game, so each starts from the position the
 * one before it left. Quiet moves print nothing, so fen lines show the position where the prompt
 * does not tell enough.
 */
#include <gtest/gtest.h>

#include <optional>

#include "e2e/console_text.h"
#include "e2e/engine_runner.h"

namespace {

const std::string BOARD_AFTER_E4 =
    "\n"
    "r n b q k b n r \n"
    "p p p p p p p p \n"
    ". . . . . . . . \n"
    ". . . . . . . . \n"
    ". . . . P . . . \n"
    ". . . . . . . . \n"
    "P P P P . P P P \n"
    "R N B Q K B N R \n"
    "\n";

std::string fen_line(const std::string& key) { return "FEN is : " + key + "\n"; }

const char INITIAL_KEY[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
// Four FEN fields, without the move counters. The double step records e3 as the en passant square
// even though no black pawn could capture there.
const char AFTER_E4_KEY[] = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3";

struct Step {
    const char* line;
    std::optional<std::string> reply;   // nullopt: not checked
    const char* prompt;                 // nullptr: not checked
};

// Plays the lines in one console session; checks each reply and prompt.
void expect_session(const std::vector<Step>& steps) {
    std::vector<std::string> lines;
    for (const Step& s : steps) lines.push_back(s.line);
    std::vector<std::string> prompts;
    std::vector<std::string> replies = console_replies(lines, &prompts);
    // There is one prompt fewer than replies: one step gives two prompts and three replies.
    // prompts[0] was shown before the first line was typed, so what follows step i is at i + 1 in
    // both lists.
    ASSERT_EQ(replies.size(), steps.size() + 2) << "one prompt per line";
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].reply) {
            EXPECT_EQ(replies[i + 1], *steps[i].reply) << "line: " << steps[i].line;
        }
        if (steps[i].prompt) {
            EXPECT_EQ(prompts[i + 1], steps[i].prompt) << "line: " << steps[i].line;
        }
    }
}

TEST(ConsolePlay, MovesAdvanceThePrompt) {
    // The number rises only after Black has moved: e4 leaves it at 1, e7e5 makes it 2.
    expect_session({
        {"e4", "", "[1]B > "},
        {"e7e5", "", "[2]W > "},
        {"Nf3", "", "[2]B > "},
        {"b8c6", "", "[3]W > "},
        {"fen", fen_line("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -"), "[3]W > "},
    });
}

TEST(ConsolePlay, CheckAndMateAreAnnouncedAndMarkThePrompt) {
    // The mark stands where the prompt otherwise has a space, + for check and # for mate, next to
    // the side to move; a mate given by Black therefore shows as [3]W#.
    expect_session({
        {"e4", "", "[1]B > "},
        {"f5", "", "[2]W > "},
        {"Qh5", "Check!\n", "[2]B+> "},
    });
    expect_session({
        {"f3", "", nullptr},
        {"e5", "", nullptr},
        {"g4", "", nullptr},
        {"Qh4", "Checkmate!\n", "[3]W#> "},
    });
}

TEST(ConsolePlay, StalemateAndClaimableDraws) {
    // Qf7 takes g8, g7 and h7 from the king on h8 without attacking it, so the prompt carries no
    // mark.
    expect_session({
        {"setboard 7k/8/5QK1/8/8/8/8/8 w - -", "", "[1]W > "},
        {"Qf7", "Draw by Stalemate!\n", "[1]B > "},
    });
    expect_session({
        {"setboard 4k3/8/8/8/8/8/8/4KN2 w - -", "", nullptr},
        {"Ng3", "You May Claim Draw by Lack of Force!\n", nullptr},
        {"Kd7", "You May Claim Draw by Lack of Force!\n", nullptr},
        {"setboard 4k3/8/8/8/8/8/8/4K2R w - -", "", nullptr},
        {"Rh2", "", nullptr},   // a rook is enough to mate
    });
    // Every four knight moves lead back to the start position. It stands on the board before the
    // first move, after the fourth and after the eighth, so only the last Ng8 completes the
    // threefold repetition.
    expect_session({
        {"Nf3", "", nullptr}, {"Nf6", "", nullptr}, {"Ng1", "", nullptr}, {"Ng8", "", nullptr},
        {"Nf3", "", nullptr}, {"Nf6", "", nullptr}, {"Ng1", "", nullptr},
        {"Ng8", "You May Claim Draw by Repetition!\n", "[5]W > "},
    });
}

TEST(ConsolePlay, UndoAndRedoWalkTheGameRecord) {
    // Taking back and replaying print the board, unlike a played move. Playing d4 after u replaces
    // the rest of the record, so r later brings back d4, not e4.
    expect_session({
        {"e4", "", "[1]B > "},
        {"undo", INITIAL_BOARD, "[1]W > "},
        {"fen", fen_line(INITIAL_KEY), nullptr},
        {"redo", BOARD_AFTER_E4, "[1]B > "},
        {"fen", fen_line(AFTER_E4_KEY), nullptr},
        {"u", INITIAL_BOARD, "[1]W > "},
        {"d4", "", "[1]B > "},
        {"forward", "Error - Already on Last Move!\n", "[1]B > "},   // the new move replaced e4
        {"back", INITIAL_BOARD, nullptr},
        {"r", "\n"
              "r n b q k b n r \n"
              "p p p p p p p p \n"
              ". . . . . . . . \n"
              ". . . . . . . . \n"
              ". . . P . . . . \n"
              ". . . . . . . . \n"
              "P P P . P P P P \n"
              "R N B Q K B N R \n"
              "\n",
         "[1]B > "},
        {"retake", INITIAL_BOARD, nullptr},
        {"retake", "Error - Already on First Move!\n", "[1]W > "},
    });
}

TEST(ConsolePlay, NewAndCompLeaveOrRestoreTheStartPosition) {
    std::vector<std::string> replies = console_replies({"e4", "comp", "fen", "new", "fen"});
    // Five lines give seven parts. Reply 2, from comp, is not compared because it holds whatever
    // the search prints.
    ASSERT_EQ(replies.size(), 7u);
    EXPECT_EQ(replies[3], fen_line(AFTER_E4_KEY)) << "COMP shows a move, it does not play it";
    EXPECT_EQ(replies[4], INITIAL_BOARD);
    EXPECT_EQ(replies[5], fen_line(INITIAL_KEY));
}

TEST(ConsolePlay, SkillSetsTheLevelOfTheSideToMove) {
    expect_session({
        {"e4", "", nullptr},
        {"skill 3", "Skill Level for Black Set to 3\n", nullptr},
        {"skill", "Skill Levels : White 10  Black 3\n", nullptr},
    });
}

TEST(ConsolePlay, WhiteAndBlackHandOverTheMoveAndAPairOfThemGivesTheGameBack) {
    // Passing the turn clears the en passant square e3 but leaves the move number at 1. Nf6 is
    // then refused, as no white knight can reach f6.
    expect_session({
        {"e4", "", "[1]B > "},
        {"white", "", "[1]W > "},
        {"fen", fen_line("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -"), nullptr},
        // The recorded moves no longer lead here: nothing to take back.
        {"undo", "Error - Already on First Move!\n", nullptr},
        {"Nf6", "Error - Illegal Move!\n", nullptr},
        {"d4", "", "[1]B > "},
    });
    // A pair of flips with nothing played between them gives the game back whole:
    // the capture en passant, the record to take back, and the side to move.
    const char* setup = "setboard 4k3/8/8/8/3pP3/8/8/4K3 b - e3";
    // The first flip clears e3; unless the second brings it back, dxe3 has nothing to capture. The
    // last fen shows the black pawn on e3 and the white pawn gone from e4.
    expect_session({
        {setup, "", nullptr},
        {"white", "", nullptr},
        {"black", "", nullptr},
        {"fen", fen_line("4k3/8/8/8/3pP3/8/8/4K3 b - e3"), nullptr},
        {"dxe3", "", nullptr},
        {"fen", fen_line("4k3/8/8/8/8/4p3/8/4K3 w - -"), nullptr},
    });
    // A move between two flips: the second flip is one of its own, with nothing to
    // walk in the record it starts afresh; the flip after it gives that move back.
    expect_session({
        {"e4", "", nullptr},
        {"white", "", nullptr},
        {"d4", "", "[1]B > "},
        {"white", "", nullptr},
        {"fen", fen_line("rnbqkbnr/pppppppp/8/8/3PP3/8/PPP2PPP/RNBQKBNR w KQkq -"), nullptr},
        {"undo", "Error - Already on First Move!\n", nullptr},
        {"redo", "Error - Already on Last Move!\n", nullptr},
        {"black", "", nullptr},
        {"fen", fen_line("rnbqkbnr/pppppppp/8/8/3PP3/8/PPP2PPP/RNBQKBNR b KQkq d3"), nullptr},
        {"undo", std::nullopt, "[1]W > "},
        {"fen", fen_line("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -"), nullptr},
        {"undo", "Error - Already on First Move!\n", nullptr},
        {"redo", std::nullopt, "[1]B > "},
        {"fen", fen_line("rnbqkbnr/pppppppp/8/8/3PP3/8/PPP2PPP/RNBQKBNR b KQkq d3"), nullptr},
    });
    // Handing the move to the side that has it changes nothing.
    expect_session({
        {"e4", "", nullptr},
        {"black", "", nullptr},
        {"fen", fen_line(AFTER_E4_KEY), nullptr},
        {"undo", INITIAL_BOARD, nullptr},
    });
}

TEST(ConsolePlay, SetboardReadsUpToFourFieldsAndKeepsThePositionOnError) {
    // Fields left out become -, even castling with king and rook at home, and the trailing 0 1 is
    // dropped. The name line has more words than the set line after it, so the fen there also
    // shows that no old words fill the missing fields. The side x is refused silently and the
    // earlier position stays.
    expect_session({
        {"setboard r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "", nullptr},
        {"name a b c d", "tellics say Hello a, I'm Osvarin vrev 11 ZQ\n", nullptr},
        {"set 4k3/8/8/8/8/8/8/4K2R b", "", "[1]B > "},
        {"fen", fen_line("4k3/8/8/8/8/8/8/4K2R b - -"), nullptr},
        {"setboard rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "", nullptr},
        {"fen", fen_line(AFTER_E4_KEY), nullptr},
        {"setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq -", "", nullptr},
        {"fen", fen_line(AFTER_E4_KEY), nullptr},
    });
}

TEST(ConsolePlay, CastlingWords) {
    // e1g1 moves king and rook and drops only White's rights, leaving kq. The o-o-o after undo
    // works only if undo has given back Black's rights as well as the pieces.
    expect_session({
        {"setboard r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "", nullptr},
        {"e1g1", "", "[1]B > "},
        {"fen", fen_line("r3k2r/8/8/8/8/8/8/R4RK1 b kq -"), nullptr},
        {"E8C8", "", "[2]W > "},
        {"fen", fen_line("2kr3r/8/8/8/8/8/8/R4RK1 w - -"), nullptr},
        {"undo", "\n"
                 "r . . . k . . r \n"
                 ". . . . . . . . \n"
                 ". . . . . . . . \n"
                 ". . . . . . . . \n"
                 ". . . . . . . . \n"
                 ". . . . . . . . \n"
                 ". . . . . . . . \n"
                 "R . . . . R K . \n"
                 "\n",
         "[1]B > "},
        {"o-o-o", "", nullptr},
        {"fen", fen_line("2kr3r/8/8/8/8/8/8/R4RK1 w - -"), nullptr},
    });
    // A castling the position does not allow is refused without a word.
    expect_session({
        {"setboard 4k3/8/8/8/8/8/8/4K2R w - -", "", nullptr},
        {"e1g1", "", "[1]W > "},
        {"0-0", "", "[1]W > "},
        {"fen", fen_line("4k3/8/8/8/8/8/8/4K2R w - -"), nullptr},
        // With black to move, e1g1 is no castling word: the move parser rejects it.
        {"setboard r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "", nullptr},
        {"e1g1", "Error - Illegal Move!\n", "[1]B > "},
    });
}

}  // namespace

/*
 * Feeds scripted lines to the engine and compares the output with exact texts. Where each line has
 * one answer, console_replies cuts the output at the prompts, so an answer is matched to its line
 * by index. Tests whose lines get split or whose mode prints no prompt call run_engine and search
 * the raw output. Where a search picks the moves, only a clean end in time or the number of moves
 * is checked. Lines of one session build on the state left by earlier ones.
 */
#include <gtest/gtest.h>

#include <regex>

#include "e2e/console_text.h"
#include "e2e/engine_runner.h"

namespace {

const char HELP_SCREEN[] =
    "Command Help\n------------\n\n"
    "Board, B               Show the Current Board Position\n"
    "FEN, DFEN              Show the FEN code for the current board position\n"
    "New, Reset             Start a new game\n"
    "Comp                   Fully search the current position\n"
    "Help                   Display this screen!\n"
    "Book                   Toggle Opening Book ON/OFF\n"
    "Tablebases, TB         Toggle Endgame Tablebases ON/OFF\n"
    "Test                   Run an EPD test suite\n"
    "XBoard                 Enter XBoard Mode\n"
    "Eval, Analyse          Return Analysis of Current Position\n"
    "Undo, U, Retake, Back  Retake the last move\n"
    "Redo, R, Forward       Redo the current move\n"
    "Post, Nopost           Post thinking ON/OFF\n"
    "White, Black           Set the computer to play the specified side\n"
    "Force, Stop, Coff      Turn the automatic computer play off\n"
    "Movegen, Perft         Test the move generator\n"
    "Depth, SD              Set the default (minimum) search depth\n"
    "Limit, ST              Set the default (maximum) search time\n"
    "Time, Otim             Set the time left on your clock/Opponent's clock\n"
    "Skill                  Set the computer skill (1-10)\n"
    "Hash                   Set up the hash table size\n"
    "Ponder                 Toggle Pondering ON/OFF\n"
    "Setboard, set          Set the board to a FEN position\n"
    "Study                  Study a PGN file for new openings\n"
    "Savebook               Save the current opening book\n"
    "Annotate               Annotate a PGN game or match\n"
    "Goto                   Skip to another place in the move list\n"
    "Moves                  Print off a movelist\n"
    "Quit, Exit, Resign     Quit the program\n\n"
    "e2e4, e4, Nf3 etc.     Play a move.  Most formats can be parsed\n"
    "\n(Plus specific XBoard-only commands)\n"
    "All Commands are case insensitive, including move parsing\n\n";

const char INITIAL_FEN_LINE[] = "FEN is : rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n";

// One typed line and the exact text expected before the next prompt; an empty reply demands
// silence, it does not skip the check.
struct Exchange {
    const char* line;
    std::string reply;
};

// Runs the lines in one console session and compares what each printed.
void expect_replies(const std::vector<Exchange>& exchanges) {
    std::vector<std::string> lines;
    for (const Exchange& e : exchanges) lines.push_back(e.line);
    std::vector<std::string> replies = console_replies(lines);
    // The two extra parts are the startup text before the first prompt and the rest after the last
    // one: three lines give four prompts and five parts. A failed ASSERT leaves this function at
    // once, so the loop below cannot index past the end of replies.
    ASSERT_EQ(replies.size(), exchanges.size() + 2) << "one prompt per line";
    EXPECT_EQ(replies[0], STARTUP_TEXT);
    for (size_t i = 0; i < exchanges.size(); ++i) {
        EXPECT_EQ(replies[i + 1], exchanges[i].reply) << "line: " << exchanges[i].line;
    }
    EXPECT_EQ(replies.back(), "");
}

TEST(ConsoleCommands, MessagesAndUsageLines) {
    // All rows run in one session, so their order matters: SKILL reports White 4 because of the
    // skill 4 before it, book and bk flip the same switch and back, and undo and redo fail because
    // no row has played a move. Hash sizes are powers of two: hash 10 gives 2^10 = 1024 kb, hash 0
    // gives 2^0 = 1 kb. For alpha, a word that is no number counts as 0.
    expect_replies({
        {"", INITIAL_BOARD},
        {"   ", INITIAL_BOARD},
        {"a b c d e f g h i j k", "Error - Illegal Input!\n"},
        {"depth 1", "Depth Must be At Least 2 ply!\n"},
        {"depth 7", "Default Search Depth set to 7 Ply\n"},
        {"sd", "Usage : SD <ply>\n"},
        {"Depth 3 4", "Usage : DEPTH <ply>\n"},
        {"st 20", "Default Search Time set to 20 seconds\n"},
        {"limit", "Usage : LIMIT <time/seconds>\n"},
        {"time 500", ""},
        {"time", "Usage : TIME <time/centisecs>\n"},
        {"otim 1 2", "Usage : OTIM <time/centisecs>\n"},
        {"otim 700", ""},
        {"hash 21", "Size must be between 0-20!\n"},
        {"hash -1", "Size must be between 0-20!\n"},
        {"hash 10", "Default Hash Size set to 1024 kb\n"},
        {"hash 0", "Default Hash Size set to 1 kb\n"},
        {"hash", "Usage : HASH <0-20>\n"},
        {"skill 0", "Skill Must Be Between 1-10!\n"},
        {"skill 11", "Skill Must Be Between 1-10!\n"},
        {"skill 4", "Skill Level for White Set to 4\n"},
        {"SKILL", "Skill Levels : White 4  Black 10\n"},
        {"skill 1 2", "Usage : SKILL <skill>\n"},
        {"auto 0", "Number of Moves Must Be > 0!\n"},
        {"auto", "Usage : AUTO <moves>\n"},
        {"name", "tellics say Hello , I'm Osvarin vrev 11 ZQ\n"},
        {"name Ann Lee", "tellics say Hello Ann, I'm Osvarin vrev 11 ZQ\n"},
        {"alpha -50", "Global Alpha set to -50\n"},
        {"alpha x", "Global Alpha set to 0\n"},
        {"Beta", "Usage : BETA <value>\n"},
        {"beta 60", "Global Beta set to 60\n"},
        {"setboard", "Usage : SETBOARD <FEN>\n"},
        {"goto 1", "Usage : GOTO <mvno> <W/B>\n"},
        {"moves 1", "Usage : MOVES <from> <to>\n"},
        {"movelist 1 2 3", "Usage : MOVELIST <from> <to>\n"},
        {"level 40 5", "Usage : Level <Moves> <Time> <Inc>\n"},
        {"level 40 5 0", ""},
        {"perft", "Usage : PERFT <ply>\n"},
        {"movegen 1 2", "Usage : MOVEGEN <ply>\n"},
        {"perft 1001", "Usage : PERFT <ply>\n"},   // deeper than the recursion may go
        {"book", "Opening Book OFF!\n"},
        {"bk", "Opening Book ON!\n"},
        {"tb", "Endgame Tablebases OFF!\n"},
        {"TableBases", "Endgame Tablebases ON!\n"},
        {"ponder", "Pondering Enabled\n"},
        {"ponder", "Pondering Disabled\n"},
        {"hard", ""},
        {"easy", ""},
        {"node", "Returned work unit ignored\n"},
        {"isready", ""},   // a UCI word outside UCI mode
        {"draw", ""},
        {"rating 1 2", ""},
        {"random", ""},
        {"computer", ""},
        {"result 1-0 {White mates}", ""},
        {"exit", ""},
        {"post", ""},
        {"nopost", ""},
        {"fen", INITIAL_FEN_LINE},
        {"DFEN", INITIAL_FEN_LINE},
        {"b", INITIAL_BOARD},
        {"quit now", "Error - Illegal Move!\n"},   // QUIT takes no argument
        {"undo", "Error - Already on First Move!\n"},
        {"redo", "Error - Already on Last Move!\n"},
        {"new", INITIAL_BOARD},
    });
}

TEST(ConsoleCommands, HelpScreenByteForByte) {
    expect_replies({{"help", HELP_SCREEN}, {"HeLp", HELP_SCREEN}});
}

TEST(ConsoleCommands, PerftCountsMovePathsAndTimesThem) {
    std::vector<std::string> replies = console_replies({"perft 3", "movegen 1", "perft 0"});
    ASSERT_EQ(replies.size(), 5u);
    // The elapsed time differs from run to run, so only its form is checked. regex_match must
    // consume the whole remainder, so extra text after the time fails too.
    const std::regex seconds(R"(\d+\.\d\d Seconds\n\n)");
    // The offsets follow from the expected text: "Progress : " has 11 characters and the dots are
    // 20, so the total starts at 31; its line has 19 characters with both newlines, so the time
    // starts at 50.
    EXPECT_EQ(replies[1].substr(0, 11 + 20), "Progress : " + std::string(20, '.'));
    EXPECT_EQ(replies[1].substr(31, 19), "\nTotal: 8902 Moves\n");
    EXPECT_TRUE(std::regex_match(replies[1].substr(50), seconds)) << replies[1];
    // A depth of 0 or less counts like depth 1.
    const std::string one_ply = "Progress : " + std::string(20, '.') + "\nTotal: 20 Moves\n";
    // Replies 2 and 3 belong to movegen 1 and perft 0; both must report the 20 first moves, so the
    // two command words count alike.
    for (int i : {2, 3}) {
        EXPECT_EQ(replies[i].substr(0, one_ply.size()), one_ply);
        EXPECT_TRUE(std::regex_match(replies[i].substr(one_ply.size()), seconds)) << replies[i];
    }
}

TEST(ConsoleCommands, LongAndBinaryLinesLeaveTheSessionIntact) {
    std::string binary("\x01\xff\xfe\x80 \t\r\x7f", 8);
    // The zero byte is added as a string of its own, since a plain literal would end there and
    // lose the move behind it.
    binary += std::string(1, '\0') + "e2e4";
    // Lines are read in pieces of at most 259 characters, so 300 spaces and "fen" arrive as 259
    // spaces, then 41 spaces and the command. The forty newlines become forty-one empty lines with
    // the one added below.
    std::vector<std::string> lines = {
        std::string(5000, 'x'),
        std::string(259, 'e') + "e4",        // 259 characters, then "e4" as a line of its own
        std::string(300, ' ') + "fen",
        binary,
        "e9e4 \x1b[A",
        std::string(40, '\n'),
        "fen",
    };
    std::string input;
    for (const std::string& l : lines) input += l + "\n";
    EngineRun run = run_engine(input);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 0);
    // "e4" was played as the second piece of the 261-character line; nothing else
    // changed the game.
    const std::string after_e4 = "FEN is : rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3\n";
    // The padded fen has already printed such a line, so the search runs from the end to reach the
    // answer to the closing fen.
    size_t last = run.out.rfind("FEN is : ");
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(run.out.substr(last, after_e4.size()), after_e4);
    // The last 7 characters are the final prompt: still move 1, with Black to move. The FEN text
    // found above proves that the output is long enough for the subtraction.
    EXPECT_EQ(run.out.substr(run.out.size() - 7), "[1]B > ");
}

TEST(ConsoleCommands, XboardModeDropsThePromptAndAnnouncesResultLines) {
    EngineRun run = run_engine("xboard\nforce\nf3\ne5\ng4\nQh4\nfen\n");
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_NE(run.out.find("[1]W > \n"), std::string::npos) << "XBOARD prints a newline";
    // Skips the 7-character prompt and its newline. The rest is compared whole, so a prompt
    // printed after a later line would fail the test.
    std::string after = run.out.substr(run.out.find("[1]W > \n") + 8);
    EXPECT_EQ(after,
              "0-1 {Black Mates}\n"
              "FEN is : rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -\n");
}

TEST(ConsoleCommands, UciHandshakeAndPositions) {
    EngineRun run = run_engine(
        "uci\nisready\nposition startpos moves e2e4\nfen\n"
        "position 4k3/8/8/8/8/8/8/4K2R w K -\nfen\nposition startpos\nfen\n");
    EXPECT_EQ(run.exit_code, 0);
    std::string after = run.out.substr(run.out.find("[1]W > ") + 7);
    // Each fen probes the position command before it; the last one must find the start position
    // again after the rook ending. A prompt between the answers would break the match.
    EXPECT_EQ(after,
              "id name Osvarin vrev 11 ZQ\nid author Tambrel\nuciok\n"
              "readyok\n" +
                  std::string(INITIAL_FEN_LINE) + "FEN is : 4k3/8/8/8/8/8/8/4K2R w K -\n" + INITIAL_FEN_LINE);
}

TEST(ConsoleCommands, GoSearchesAndTheProgramStillEndsAtEndOfInput) {
    // However the search answers, the loop must neither spin nor outlive its input.
    // One second per search at the console keeps this quick once the search exists.
    for (const char* input : {"st 1\ngo\n", "st 1\ncomp\nfen\n", "xboard\nnew\ne4\n",
                              "uci\nposition startpos\ngo\nisready\n", "analyze\nexit\n", "st 1\nauto 3\nfen\n"}) {
        // Each script gets a process of its own and ends without quit. The moves a search picks
        // are not fixed, so only the time limit and the exit code are checked.
        SCOPED_TRACE(input);
        EngineOptions options;
        options.timeout_seconds = 120;
        EngineRun run = run_engine(input, options);
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.exit_code, 0);
    }
}

TEST(ConsoleCommands, NoSearchStartsOnceTheInputHasEnded) {
    // The engine plays both sides, short of time: such a search reads no input, so
    // only the descriptor can tell that the interface has gone. The search that
    // answers the last line runs and plays its move; no further one starts.
    EngineOptions options;
    options.timeout_seconds = 60;
    EngineRun run = run_engine("xboard\ntime 100\notim 100\nblack\nxboard\n", options);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 0);
    size_t moves = 0;
    // The leading newline restricts the count to lines that begin with "move ".
    for (size_t at = run.out.find("\nmove "); at != std::string::npos; at = run.out.find("\nmove ", at + 1)) ++moves;
    EXPECT_GE(moves, 1u) << run.out;
    // Playing on after the end of input would add a move line per search and pass this limit.
    EXPECT_LE(moves, 2u) << run.out;
}

}  // namespace

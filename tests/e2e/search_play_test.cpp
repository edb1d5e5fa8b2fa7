// The engine choosing and playing moves in its three command languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "e2e/engine_runner.h"
#include "e2e/long_search.h"
#include "support/thinking_lines.h"

namespace {

const char* const BACK_RANK_MATE = "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -";
const char* const ONLY_KXG1 = "7k/8/8/8/8/8/r7/6rK w - -";
const char* const CASTLING_MATES = "8/8/8/8/7Q/2N2k2/8/3NK2R w K -";

bool has_line(const std::string& out, const std::string& line) {
    return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
}

// The line that begins with `start`, once it is complete ("" when it never is).
std::string line_starting(EngineSession& session, const std::string& start, double seconds = 30) {
    if (!session.wait_for(start, seconds)) return "";
    for (int i = 0; i < 100; ++i) {
        const std::string& out = session.output();
        const size_t at = out.find(start);
        const size_t end = out.find('\n', at);
        if (end != std::string::npos) return out.substr(at, end + 1 - at);
        session.wait_for(start + "\n", 0.05);
    }
    return "";
}

EngineRun run_ok(const std::string& input) {
    EngineRun run = run_engine(input);
    EXPECT_FALSE(run.timed_out) << input;
    EXPECT_EQ(run.exit_code, 0) << input;
    return run;
}

// "Total Nodes Searched" of every search in a console transcript.
std::vector<std::string> node_counts(const std::string& out) {
    static const std::regex nodes(R"(Total Nodes Searched   : (\d+) )");
    std::vector<std::string> counts;
    for (std::sregex_iterator it(out.begin(), out.end(), nodes), end; it != end; ++it) counts.push_back((*it)[1]);
    return counts;
}

TEST(SearchPlay, MateInOneInEachLanguage) {
    EngineRun xboard = run_ok(std::string("xboard\nsetboard ") + BACK_RANK_MATE + "\ngo\n");
    EXPECT_TRUE(has_line(xboard.out, "move a1a8")) << xboard.out;
    EXPECT_TRUE(has_line(xboard.out, "1-0 {White Mates}")) << xboard.out;

    EngineRun uci = run_ok(std::string("uci\nposition ") + BACK_RANK_MATE + "\ngo\n");
    EXPECT_TRUE(has_line(uci.out, "bestmove a1a8")) << uci.out;

    EngineRun castling = run_ok(std::string("xboard\nsetboard ") + CASTLING_MATES + "\ngo\n");
    EXPECT_TRUE(has_line(castling.out, "move O-O")) << castling.out;

    EngineRun console = run_ok(std::string("setboard ") + BACK_RANK_MATE + "\ncomp\nfen\n");
    EXPECT_TRUE(has_line(console.out, "Best Move = Ra8#")) << console.out;
    EXPECT_NE(console.out.find("FEN is : 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -\n"), std::string::npos) << "COMP plays nothing";
}

TEST(SearchPlay, ForcedSingleMove) {
    EngineRun xboard = run_ok(std::string("xboard\nsetboard ") + ONLY_KXG1 + "\ngo\n");
    EXPECT_TRUE(has_line(xboard.out, "move h1g1")) << xboard.out;
    EngineRun uci = run_ok(std::string("uci\nposition ") + ONLY_KXG1 + "\ngo\n");
    EXPECT_TRUE(has_line(uci.out, "bestmove h1g1")) << uci.out;
}

// A console transcript without what the clock decides: the time field of the
// thinking lines and the search time of the statistics.
std::string without_times(const std::string& out) {
    static const std::regex thinking(R"(^( *\d+ .{7}) *\d+( +\d+   .*)$)");
    std::string kept;
    size_t start = 0;
    for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = out.substr(start, end - start);
        if (line.rfind("Search Time : ", 0) == 0 || line.rfind("Time Taken : ", 0) == 0) continue;
        kept += std::regex_replace(line, thinking, "$1 <time>$2") + "\n";
    }
    return kept + out.substr(start);
}

TEST(SearchPlay, FixedDepthConsoleSearchCountsTheSameNodesOnEveryRunAndWidth) {
    // The last search goes to 8 plies, where the trap step prints its lines.
    const std::string input = "st 0\nsd 6\ncomp\ne4\ncomp\n"
                              "setboard 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -\nsd 8\ncomp\nquit\n";
    EngineRun first = run_ok(input);
    EngineRun second = run_ok(input);
    const std::vector<std::string> counts = node_counts(first.out);
    ASSERT_EQ(counts.size(), 3u) << first.out;
    EXPECT_EQ(node_counts(second.out), counts);
    EXPECT_NE(first.out.find("Skipping potential trap. Best = "), std::string::npos);

    // The other width must search exactly the same tree and say the same about it.
    const std::string tested = engine_binary();
    for (const char* name : {"osvarin", "osvarin32"}) {
        const std::string other = std::string(OSVARIN_BUILD_DIR) + "/" + name;
        if (std::filesystem::path(other).filename() == std::filesystem::path(tested).filename() ||
            !std::filesystem::exists(other))
            continue;
        setenv("OSVARIN_BINARY", other.c_str(), 1);
        EngineRun run = run_engine(input);
        setenv("OSVARIN_BINARY", tested.c_str(), 1);
        EXPECT_EQ(node_counts(run.out), counts) << name;
        EXPECT_EQ(without_times(run.out), without_times(first.out)) << name;
    }
}

TEST(SearchPlay, UciAnswersAndReportsCastlingAsTheKingsMove) {
    EngineSession uci;
    uci.send("uci");
    ASSERT_TRUE(uci.wait_for("uciok\n", 10)) << uci.output();
    EXPECT_NE(uci.output().find("id name Osvarin vrev 11 ZQ\nid author Tambrel\nuciok\n"), std::string::npos);
    uci.send("isready");
    ASSERT_TRUE(uci.wait_for("readyok\n", 10));
    // Only castling mates: the king's move in coordinates (xboard reads "O-O").
    uci.send(std::string("position ") + CASTLING_MATES);
    uci.send("go");
    EXPECT_EQ(line_starting(uci, "bestmove "), "bestmove e1g1\n");
    uci.send("isready");
    EXPECT_TRUE(uci.wait_for("readyok\n", 10)) << "one search per go, then the next line is read";
    uci.send("quit");
    EXPECT_EQ(uci.wait_exit(10), 0);
}

TEST(SearchPlay, StopAtOnceStillAnswersWithAMove) {
    // The stop word comes in one piece with the command that starts the search, so it
    // is waiting at the search's first look at the input; the position would keep
    // the search busy for seconds. It stops within the first iteration (no thinking
    // line of the third) and still answers with a move.
    const std::string position = LONG_SEARCH_FEN;
    EngineSession uci;
    uci.send("uci\npost\nposition " + position + "\ngo\nstop");
    EXPECT_TRUE(std::regex_match(line_starting(uci, "bestmove "), std::regex(R"(bestmove [a-h][1-8][a-h][1-8]\n)")))
        << uci.output();
    EXPECT_EQ(uci.output().find("\ninfo depth 3 "), std::string::npos) << uci.output();

    EngineSession xboard;
    xboard.send("xboard\nnew\npost\nsetboard " + position + "\ngo\n?");
    EXPECT_TRUE(std::regex_match(line_starting(xboard, "move "), std::regex(R"(move ([a-h][1-8][a-h][1-8]|O-O|O-O-O)\n)")))
        << xboard.output();
    EXPECT_EQ(xboard.output().find("\n  3 "), std::string::npos) << xboard.output();
}

TEST(SearchPlay, ConsoleAutoPlaysThePlies) {
    EngineRun run = run_ok("st 0\nsd 3\nauto 3\nfen\n");
    EXPECT_NE(run.out.find("Doing Automoves for 3 ply\n"), std::string::npos);
    EXPECT_EQ(node_counts(run.out).size(), 3u);
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(FEN is : \S+ b )"))) << "three plies: black to move";
}

// The FEN line of the last FEN command in a transcript ("" when there is none).
std::string last_fen(const std::string& out) {
    const size_t at = out.rfind("FEN is : ");
    return at == std::string::npos ? "" : out.substr(at + 9, out.find('\n', at) - at - 9);
}

TEST(SearchPlay, ConsoleGoPlaysTheComputersSideUntilTheUserStopsIt) {
    // GO: the computer plays white's move and answers black's a6 (two searches, two
    // moves played). Each ending word then leaves the next move to the user, who
    // plays it unanswered.
    const struct {
        const char* ending;
        const char* user_move;   // legal for the side the ending word leaves on move
        const char* side_after;  // side to move once the user has moved
    } cases[] = {
        {"force", "h6", " w "}, {"stop", "h6", " w "},  {"black", "h6", " w "},
        {"white", "d4", " b "}, {"undo", "d4", " b "},  {"new", "e4", " b "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        EngineRun run =
            run_ok(std::string("st 0\nsd 2\ngo\na6\n") + c.ending + "\n" + c.user_move + "\nfen\n");
        EXPECT_EQ(node_counts(run.out).size(), 2u) << run.out;
        EXPECT_NE(last_fen(run.out).find(c.side_after), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Error - "), std::string::npos) << run.out;
    }
    // Without an ending word the game goes on: the computer answers h6 too.
    EngineRun run = run_ok("st 0\nsd 2\ngo\na6\nh6\nfen\n");
    EXPECT_EQ(node_counts(run.out).size(), 3u) << run.out;
    EXPECT_TRUE(std::regex_search(last_fen(run.out), std::regex(R"(^rnbqkbnr/1pppppp1/p6p/.* b )"))) << run.out;
    // COMP still only shows its move.
    EngineRun comp = run_ok("st 0\nsd 2\ncomp\nfen\n");
    EXPECT_EQ(last_fen(comp.out), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
}

// Each list that "moves 1 10" printed in a console transcript, from its first
// numbered line to the blank line that ends it.
std::vector<std::string> move_lists(const std::string& out) {
    std::vector<std::string> lists;
    for (size_t at = out.find("\n1.    "); at != std::string::npos; at = out.find("\n1.    ", at + 1))
        lists.push_back(out.substr(at + 1, out.find("\n\n", at) - at - 1));
    return lists;
}

TEST(SearchPlay, ConsoleGameEndsWhenTheUserStepsThroughTheRecord) {
    // GO, and three answered moves: seven plies, four of them the computer's. Stepping
    // back or forward then starts no search (the count of searches stays at four), and
    // every later list shows the whole record.
    const std::string game = "st 0\nsd 2\ngo\ne7e5\ng8f6\nb8c6\nmoves 1 10\n";
    const struct {
        const char* steps;
        const char* last_prompt;   // the prompt after the last step
    } cases[] = {
        {"goto 2 w\nmoves 1 10\nredo\nmoves 1 10\n", "[2]B > "},
        {"goto 2 b\nredo\nmoves 1 10\n", "[3]W > "},
        {"undo\nundo\nmoves 1 10\nredo\nmoves 1 10\n", "[4]W > "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        EngineRun run = run_ok(game + c.steps);
        EXPECT_EQ(node_counts(run.out).size(), 4u) << run.out;
        const std::vector<std::string> lists = move_lists(run.out);
        ASSERT_GE(lists.size(), 2u) << run.out;
        EXPECT_TRUE(std::regex_match(lists[0], std::regex(R"((\d\.\s+\w{4}\s+\w{4}\s*\n){3}4\.\s+\w{4}\s*)")))
            << lists[0];
        for (const std::string& list : lists) EXPECT_EQ(list, lists[0]);
        // The prompt is followed by the next command's answer, not by a search.
        EXPECT_NE(run.out.find(std::string(c.last_prompt) + "\n1.    "), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Error - "), std::string::npos) << run.out;
    }
    // GO resumes the game there: the computer plays white's second move afresh.
    EngineRun resumed = run_ok(game + "goto 2 w\ngo\nmoves 1 10\n");
    EXPECT_EQ(node_counts(resumed.out).size(), 5u) << resumed.out;
    const std::vector<std::string> lists = move_lists(resumed.out);
    ASSERT_EQ(lists.size(), 2u) << resumed.out;
    EXPECT_EQ(lists[1].substr(0, lists[1].find('\n')), lists[0].substr(0, lists[0].find('\n')));
    EXPECT_TRUE(std::regex_match(lists[1], std::regex(R"(1\.\s+\w{4}\s+\w{4}\s*\n2\.\s+\w{4}\s*)"))) << lists[1];
}

TEST(SearchPlay, ConsoleGoEndsWithAFinishedGame) {
    // The computer's only move, then the user mates: no search starts for the mated side.
    EngineRun run = run_ok("st 0\nsd 2\nsetboard 7k/8/6K1/8/8/8/8/R7 b - -\ngo\nRa8\nfen\n");
    EXPECT_EQ(node_counts(run.out).size(), 1u) << run.out;
    EXPECT_NE(run.out.find("Checkmate!\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("You are in Checkmate!"), std::string::npos) << run.out;
    EXPECT_EQ(last_fen(run.out), "R5k1/8/6K1/8/8/8/8/8 b - -");
    // The computer mates: the user has nothing to answer and nothing more is searched.
    EngineRun mates = run_ok(std::string("st 0\nsd 2\nsetboard ") + BACK_RANK_MATE + "\ngo\nfen\n");
    EXPECT_EQ(node_counts(mates.out).size(), 1u) << mates.out;
    EXPECT_EQ(last_fen(mates.out), "R5k1/5ppp/8/8/8/8/5PPP/6K1 b - -");
}

TEST(SearchPlay, ConsoleSearchStoppedByEndedInputNamesItsMove) {
    // Ended input, or a stop word, is what the console analysis meets when it first
    // looks at its input: the search stops before the root stored any move, and the
    // statistics still name the move it chose.
    static const std::regex start_move(R"(Best Move = ([a-h][34]|N[acfh]3)\n)");
    for (const char* input : {"analyze\n", "analyze\nstop\n", "analyze\nexit\n", "sd 2\nanalyze\n"}) {
        EngineRun run = run_ok(input);
        const size_t at = run.out.find("Best Move = ");
        ASSERT_NE(at, std::string::npos) << input << run.out;
        const std::string line = run.out.substr(at, run.out.find('\n', at) + 1 - at);
        EXPECT_TRUE(std::regex_match(line, start_move)) << input << line;
    }
}

TEST(SearchPlay, ConsoleAnalysisTakesMovesUndoAndExit) {
    EngineRun run = run_ok("analyze\ne4\n.\nundo\nd4\nexit\nfen\n");
    EXPECT_NE(run.out.find("Analyse mode: 'exit' to stop\n"), std::string::npos);
    EXPECT_NE(run.out.find("stat01: "), std::string::npos);
    EXPECT_NE(run.out.find("FEN is : rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3\n"), std::string::npos)
        << run.out;
}

TEST(SearchPlay, XboardResignLineStopsWithoutAMove) {
    // A thinking line shows that the search runs; in this position it would run on
    // for seconds, so the resign line reaches the search, not the command loop.
    EngineSession xboard;
    for (const char* line : {"xboard", "new", "post", "time 100000", "otim 100000"}) xboard.send(line);
    xboard.send(std::string("setboard ") + LONG_SEARCH_FEN);
    xboard.send("go");
    ASSERT_TRUE(xboard.wait_for(XBOARD_FIRST_THINKING_LINE)) << xboard.output();
    xboard.send("resign");
    xboard.send("fen");
    ASSERT_TRUE(xboard.wait_for("FEN is : ", 60)) << xboard.output();
    EXPECT_EQ(xboard.output().find("\nmove "), std::string::npos) << xboard.output();
    EXPECT_NE(xboard.output().find(std::string("FEN is : ") + LONG_SEARCH_FEN + "\n"), std::string::npos)
        << xboard.output();
}

// Sudden death with under 4 s on the clock: even with a deep minimum depth the
// engine keeps to its tenth of a second. Between iterations nothing lengthens that
// allowance (the score is compared with itself), and a new iteration starts only
// while two thirds of it are left, so every line of an iteration that another
// followed was printed within 6.67 centiseconds, on any machine. The position's 8
// plies take many seconds, so an engine that ignored the clock would print later
// lines even on a machine ten times faster.
TEST(SearchPlay, XboardWithAlmostNoTimeLeftAnswersAtOnce) {
    for (const char* clock : {"10", "300"}) {
        EngineRun run = run_ok(std::string("xboard\nnew\nlevel 0 0:03 0\nsd 8\npost\nsetboard ") + LONG_SEARCH_FEN +
                               "\ntime " + clock + "\notim 100\ngo\n");
        EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(\nmove ([a-h][1-8][a-h][1-8]|O-O|O-O-O)\n)"))) << run.out;
        const std::vector<ThinkingLine> lines = thinking_lines(run.out);
        ASSERT_FALSE(lines.empty()) << run.out;
        int last_depth = 0;
        for (const ThinkingLine& line : lines) last_depth = std::max(last_depth, line.depth);
        for (const ThinkingLine& line : lines) {
            if (line.depth < last_depth) {
                EXPECT_LE(1.5 * line.time_cs, 10 + 1.5) << "clock " << clock << "\n" << run.out;
            }
        }
    }
}

// The interface ends the game while the engine searches with almost no time left:
// the search sees the line and sends no move.
TEST(SearchPlay, XboardWithAlmostNoTimeLeftStillReadsTheInterface) {
    EngineRun run = run_ok("xboard\nnew\nlevel 0 0:03 0\nsd 8\ntime 700\notim 700\ngo\n"
                           "result 1-0 {White mates}\nforce\nnew\nfen\n");
    EXPECT_EQ(run.out.find("move "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("FEN is : rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n"), std::string::npos)
        << run.out;
}

}  // namespace

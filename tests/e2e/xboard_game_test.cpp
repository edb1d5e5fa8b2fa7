// The engine's game stays the interface's: colour words, takebacks and quitting
// under xboard and UCI.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/engine_runner.h"
#include "e2e/long_search.h"

namespace {

// The FEN lines of a transcript, in order.
std::vector<std::string> fen_lines(const std::string& out) {
    std::vector<std::string> lines;
    for (size_t at = out.find("FEN is : "); at != std::string::npos; at = out.find("FEN is : ", at + 1))
        lines.push_back(out.substr(at + 9, out.find('\n', at) - at - 9));
    return lines;
}

size_t count_of(const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

TEST(XboardGame, ColourWordsInPairsKeepTheGame) {
    // xboard gives an engine without features its colour with a pair of words around
    // the clocks; the capture en passant, the takeback and the record survive them.
    const struct {
        const char* moves;
        const char* pair;
        const char* capture;
        const char* after_capture;
        const char* after_undo;
    } cases[] = {
        {"a3\nd5\na4\nd4\ne4\n", "white\ntime 1000\notim 1000\nblack\n", "dxe3",
         "rnbqkbnr/ppp1pppp/8/8/P7/4p3/1PPP1PPP/RNBQKBNR w KQkq -",
         "rnbqkbnr/ppp1pppp/8/8/P2pP3/8/1PPP1PPP/RNBQKBNR b KQkq e3"},
        {"e4\na6\ne5\nd5\n", "black\ntime 1000\notim 1000\nwhite\n", "exd6",
         "rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR b KQkq -",
         "rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capture);
        EngineRun run = run_engine(std::string("xboard\nnew\nforce\n") + c.moves + c.pair + "force\n" + c.capture +
                                   "\nfen\nundo\nfen\nundo\nundo\nfen\n");
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.out.find("Error - "), std::string::npos) << run.out;
        const std::vector<std::string> fens = fen_lines(run.out);
        ASSERT_EQ(fens.size(), 3u) << run.out;
        EXPECT_EQ(fens[0], c.after_capture);
        EXPECT_EQ(fens[1], c.after_undo);
        EXPECT_NE(fens[2], fens[1]) << "the moves before the pair are still on the record";
    }
    // The repetition history too: the third occurrence comes after the pair.
    EngineRun run = run_engine(
        "xboard\nnew\nforce\nNf3\nNf6\nNg1\nNg8\nNf3\nNf6\nNg1\nwhite\ntime 1000\notim 1000\nblack\nforce\nNg8\n");
    EXPECT_NE(run.out.find("1/2-1/2 {Draw by Repetition}\n"), std::string::npos) << run.out;
}

TEST(XboardGame, RepetitionClaimCountsAPossibleEnPassantCapture) {
    // After d2d4 black could take e4xd3; after each c3b1 it cannot, so the board after
    // the last c3b1 has occurred twice, not three times, and nothing is claimed. The
    // next g8f6 brings back, for the third time, a position without the capture.
    const std::string moves = "g1f3\ne7e5\nf3g5\nd8g5\ne2e3\ne5e4\nd2d4\ng8f6\nb1c3\nf6g8\nc3b1\ng8f6\nb1c3\n"
                              "f6g8\nc3b1\n";
    EngineRun run = run_engine("xboard\nnew\nforce\n" + moves + "fen\ng8f6\nfen\n");
    EXPECT_EQ(run.exit_code, 0);
    const std::vector<std::string> fens = fen_lines(run.out);
    ASSERT_EQ(fens.size(), 2u) << run.out;
    EXPECT_EQ(fens[0], "rnb1kbnr/pppp1ppp/8/6q1/3Pp3/4P3/PPP2PPP/RNBQKB1R b KQkq -");
    const size_t first_fen = run.out.find("FEN is : ");
    EXPECT_EQ(run.out.find("1/2-1/2 {Draw by Repetition}\nFEN is : "), run.out.find("\n", first_fen) + 1) << run.out;
    EXPECT_EQ(count_of(run.out, "1/2-1/2"), 1u) << run.out;
}

TEST(XboardGame, ALoneColourWordStartsTheRecordAfresh) {
    // The recorded moves do not lead to the position with the other side to move:
    // neither undo nor redo may walk them, before or after a move.
    EngineRun run = run_engine("xboard\nnew\nforce\ne4\ne5\nblack\nundo\nredo\nNf6\nundo\nredo\nfen\n");
    EXPECT_EQ(run.exit_code, 0);
    const std::vector<std::string> fens = fen_lines(run.out);
    ASSERT_EQ(fens.size(), 1u) << run.out;
    EXPECT_EQ(fens[0], "rnbqkb1r/pppp1ppp/5n2/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -");
    EXPECT_NE(run.out.find("Error - Already on First Move!\n"), std::string::npos) << run.out;
}

TEST(XboardGame, RemoveTakesBackTwoPlies) {
    EngineRun run = run_engine("xboard\nnew\nforce\ne4\ne5\nNf3\nremove\nfen\nremove\nfen\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out.find("Error - "), std::string::npos) << run.out;
    const std::vector<std::string> fens = fen_lines(run.out);
    ASSERT_EQ(fens.size(), 2u) << run.out;
    EXPECT_EQ(fens[0], "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3");
    EXPECT_EQ(fens[1], fens[0]) << "one ply left: nothing is taken back";

    // In a game: the user takes back the engine's reply and its own move, then plays
    // on; the engine answers the new move.
    EngineSession xboard;
    for (const char* line : {"xboard", "new", "time 500", "otim 500", "e4"}) xboard.send(line);
    ASSERT_TRUE(xboard.wait_for("\nmove ")) << xboard.output();
    xboard.send("remove");
    xboard.send("fen");
    ASSERT_TRUE(xboard.wait_for("FEN is : rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n"))
        << xboard.output();
    xboard.send("d4");
    ASSERT_TRUE(wait_for_count(xboard, "\nmove ", 2, 20)) << xboard.output();
    EXPECT_EQ(count_of(xboard.output(), "\nmove "), 2u) << xboard.output();
    xboard.send("fen");
    ASSERT_TRUE(wait_for_count(xboard, "FEN is : ", 2, 10)) << xboard.output();
    EXPECT_NE(fen_lines(xboard.output()).back().find(" w "), std::string::npos) << xboard.output();
    xboard.close_input();
    EXPECT_EQ(xboard.wait_exit(), 0);
}

// The lines that start a search of many seconds under each protocol, with its
// thinking lines on, and a text that only a search that was not stopped prints: the
// move under xboard; under UCI, where a stopped search names its move too, the
// thinking line of the last iteration (the clock leaves time for all eight).
struct LongSearch {
    std::vector<std::string> lines;
    const char* thinking;
    const char* not_stopped;
};

std::vector<LongSearch> long_searches() {
    const std::string position = LONG_SEARCH_FEN;
    return {
        {{"xboard", "new", "post", "setboard " + position, "time 100000", "otim 100000", "go"},
         XBOARD_FIRST_THINKING_LINE, "\nmove "},
        {{"uci", "post", "time 100000", "otim 100000", "position " + position, "go"}, UCI_THINKING_LINE,
         "\ninfo depth 8 "},
    };
}

TEST(XboardGame, QuitDuringASearchEndsTheProgram) {
    // The quit reaches the search itself: a thinking line shows it runs, and it would
    // run on for seconds.
    const std::vector<LongSearch> searches = long_searches();
    for (const LongSearch& search : searches) {
        for (const char* quit : {"quit", "QUIT", "Quit"}) {
            SCOPED_TRACE(search.lines[0] + " " + quit);
            EngineSession session;
            for (const std::string& line : search.lines) session.send(line);
            ASSERT_TRUE(session.wait_for(search.thinking)) << session.output();
            session.send(quit);
            EXPECT_EQ(session.wait_exit(10, false), 0) << "with the input still open: " << session.output();
            EXPECT_EQ(session.output().find(search.not_stopped), std::string::npos) << session.output();
        }
    }
    // Another line that begins with Q stops the search and the engine waits on.
    EngineSession session;
    for (const std::string& line : searches[0].lines) session.send(line);
    ASSERT_TRUE(session.wait_for(XBOARD_FIRST_THINKING_LINE)) << session.output();
    session.send("q");
    session.send("fen");
    EXPECT_TRUE(session.wait_for("FEN is : ", 10)) << session.output();
    EXPECT_EQ(session.output().find("\nmove "), std::string::npos) << session.output();
    EXPECT_EQ(fen_lines(session.output()), std::vector<std::string>{LONG_SEARCH_FEN}) << "nothing was played";
    session.close_input();
    EXPECT_EQ(session.wait_exit(), 0);
}

// The texts of the engine's writes to standard output, as strace shows them
// (newlines as \\n), one a line; "" when strace cannot trace a program here.
std::string traced_writes(const std::string& input, const TempFolder& folder, const std::string& args) {
    if (std::system("strace -qq -o /dev/null true > /dev/null 2>&1") != 0) return "";
    write_file(folder.path("input.txt"), input);
    const std::string command = "cd " + folder.dir() + " && strace -qq -f -s 1000 -e trace=write -o writes.txt " +
                                engine_binary() + " " + args + " < input.txt > output.txt 2> /dev/null";
    if (std::system(command.c_str()) != 0) return "";
    return read_file(folder.path("writes.txt"));
}

TEST(XboardGame, TheEnginesMoveAndTheResultItBringsGoOutInOneWrite) {
    // An interface that reads the move alone passes it on to the opponent, and an
    // answer may come before the claim: it then judges the claim on the position
    // after the answer. Each move here ends the game; the record holds no earlier
    // claim.
    const std::string book = "rnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -\nf6g8{10}\n#END#\n";
    const struct {
        const char* what;
        std::string input;
        const char* written;   // one write, the newlines as strace shows them
        const char* result;
    } cases[] = {
        {"a searched move that mates", "xboard\nprotover 2\nsetboard 6k1/5ppp/8/8/8/8/8/3R2K1 w - - 0 1\ngo\n",
         "move d1d8\\n1-0 {White Mates}\\n", "1-0 {White Mates}"},
        {"automatic play", "xboard\nprotover 2\nsetboard 6k1/5ppp/8/8/8/8/8/3R2K1 w - - 0 1\nforce\nauto 3\n",
         "move d1d8\\n1-0 {White Mates}\\n", "1-0 {White Mates}"},
        // The checks leave the engine's king one move each time.
        {"a forced move that repeats",
         "xboard\nprotover 2\nsetboard 6rk/8/b7/2p5/P7/8/5nPP/6K1 b - - 0 1\nforce\nf2h3\ng1h1\nh3f2\nh1g1\nf2h3\ng1h1\n"
         "h3f2\ngo\n",
         "move h1g1\\n1/2-1/2 {Draw by Repetition}\\n", "1/2-1/2"},
        {"a book move that repeats",
         "xboard\nprotover 2\nnew\nforce\ng1f3\ng8f6\nf3g1\nf6g8\ng1f3\ng8f6\nf3g1\ngo\n",
         "move f6g8   <Book 100%>\\n1/2-1/2 {Draw by Repetition}\\n", "1/2-1/2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder({{"cycle.dat", book}});
        const std::string writes = traced_writes(c.input, folder, "book=cycle.dat");
        if (writes.empty()) GTEST_SKIP() << "needs strace";
        EXPECT_NE(writes.find(std::string("write(1, \"") + c.written + "\""), std::string::npos) << writes;
        EXPECT_EQ(count_of(read_file(folder.path("output.txt")), c.result), 1u) << writes;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/engine_runner.h"
#include "e2e/long_search.h"

namespace {

size_t count_of(const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

// The side-to-move field of the last "FEN is : " line.
std::string last_fen_side(const std::string& out) {
    const size_t at = out.rfind("FEN is : ");
    if (at == std::string::npos) return "";
    const size_t blank = out.find(' ', at + 9);
    return out.substr(blank + 1, 1);
}

TEST(Pondering, XboardPondersAfterItsMoveUntilTheReplyArrives) {
    EngineSession engine;
    // Sent at once, so that no line finds the engine idle before its move. After its
    // move in this position the pondering search lasts seconds.
    engine.send(std::string("xboard\nnew\nhard\nsetboard ") + LONG_SEARCH_FEN + "\ntime 1000\notim 1000\ngo");
    ASSERT_TRUE(engine.wait_for("Initiating Pondering\n")) << engine.output();
    const std::string before = engine.output();
    ASSERT_EQ(before.find("Finished Pondering\n"), std::string::npos) << "it still ponders: " << before;
    EXPECT_EQ(count_of(before, "\nmove "), 1u) << before;
    // Lines sent together while it ponders: each stops it unread and each is obeyed.
    engine.send(std::string("time 990\notim 990\n") + LONG_SEARCH_BLACK_REPLY);
    ASSERT_TRUE(engine.wait_for("Finished Pondering\n"));
    ASSERT_TRUE(wait_for_count(engine, "Initiating Pondering\n", 2, 60)) << engine.output();
    EXPECT_EQ(count_of(engine.output(), "\nmove "), 2u) << engine.output();
    engine.send("force");
    engine.send("fen");
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
    const std::string& out = engine.output();
    // The expected reply was taken back: the reply sent and the answer were played on the game.
    EXPECT_EQ(last_fen_side(out), "b") << out;
    EXPECT_EQ(out.find("Illegal"), std::string::npos) << out;
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
    // The lines that arrived together found input waiting each time: no pondering between them.
    EXPECT_EQ(count_of(out, "Initiating Pondering\n"), 2u) << out;
    EXPECT_EQ(count_of(out, "Finished Pondering\n"), 2u) << out;
}

TEST(Pondering, AlsoWithAlmostNoTimeLeftAndStopsForTheNextLine) {
    // Even the searches of a nearly spent clock look at the input, so pondering
    // still ends as soon as the interface sends its next line. In this position the
    // pondering search lasts seconds: the line finds it running.
    EngineSession engine;
    engine.send(std::string("xboard\nnew\nhard\nsetboard ") + LONG_SEARCH_FEN + "\ntime 500\notim 500\ngo");
    ASSERT_TRUE(engine.wait_for("\nmove ")) << engine.output();
    ASSERT_TRUE(engine.wait_for("Initiating Pondering\n", 10)) << engine.output();
    ASSERT_EQ(engine.output().find("Finished Pondering\n"), std::string::npos) << engine.output();
    engine.send("force");
    EXPECT_TRUE(engine.wait_for("Finished Pondering\n", 5)) << engine.output();
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
}

TEST(Pondering, TheConsoleNeverPonders) {
    EngineRun run = run_engine("ponder\ne4\nd5\nquit\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.out.find("Pondering Enabled\n"), std::string::npos);
    EXPECT_EQ(run.out.find("Initiating Pondering"), std::string::npos) << run.out;
}

TEST(Pondering, BookMovesAreAnsweredAtOnceAndBookPositionsAreNotPondered) {
    TempFolder folder;
    const EngineOptions& options = folder.options;
    write_file(folder.path("book.dat"),
               "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\ne2e4{3}\n"
               "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3\ne7e5{1}\n"
               "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6\ng1f3{5} f1c4{0} e1e3{9}\n#END#");
    {
        EngineSession engine(options);
        engine.send("xboard\nnew\nhard\ngo");
        ASSERT_TRUE(engine.wait_for("move e2e4   <Book 100%>\n")) << engine.output();
        engine.send("e7e5");
        // Only the legal move with weight is played; the position after it is not in
        // the book, so the engine ponders there.
        ASSERT_TRUE(engine.wait_for("Initiating Pondering\n")) << engine.output();
        engine.send("quit");
        EXPECT_EQ(engine.wait_exit(), 0);
        const std::string& out = engine.output();
        EXPECT_NE(out.find("move g1f3   <Book 100%>\n"), std::string::npos) << out;
        EXPECT_EQ(count_of(out, "Initiating Pondering\n"), 1u) << out;
        // Book moves are answered without a search.
        EXPECT_GT(out.find("Current Position"), out.find("Initiating Pondering\n")) << out;
    }
    std::error_code ignored;
    std::filesystem::remove_all(options.workdir, ignored);
}

}  // namespace

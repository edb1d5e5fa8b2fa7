#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>

#include "e2e/console_text.h"
#include "e2e/engine_runner.h"
#include "e2e/long_search.h"

namespace {

const std::string DATA = OSVARIN_TEST_DATA_DIR;

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// What every run of the mate suite reports, position by position.
void expect_mate_suite_report(const std::string& out) {
    EXPECT_NE(out.find("\n\nPosition 1 - White to play\n--------------------------\nID = \"back rank\"\n"
                       "FEN = 6k1/5ppp/8/8/8/8/8/R5K1 w - - \n\n. . . . . . k . \n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("--Answer: Ra8#    ** Correct **\nTime To Solution = "), std::string::npos);
    EXPECT_NE(out.find("\n\nPosition 2 - Black to play\n"), std::string::npos);
    EXPECT_NE(out.find("--Answer: Ra1+    ** Correct **\n"), std::string::npos) << "a check mark matches a mate";
    EXPECT_NE(out.find("--Answers: Qh8# Qb7#    ** Correct **\n"), std::string::npos);
    EXPECT_NE(out.find("--Answer: Kf2    ** Alternative CM Found **\nTime To Solution "), std::string::npos);
    EXPECT_NE(out.find("--Answer: Nh3    !! Incorrect !!\nCorrect So Far : 4/5\n"), std::string::npos);
    EXPECT_EQ(out.find("no best moves"), std::string::npos) << "lines without bm are no tests";
    EXPECT_EQ(count_of(out, "Correct So Far : "), 5u);
    EXPECT_TRUE(std::regex_search(out, std::regex("\n\nTest Completed\\.\nResults;\nCorrect : 4/5\n"
                                                  "Average Time To Solution = [0-9]+\\.[0-9][0-9] sec\n")))
        << out;
}

TEST(EpdSuite, RunsFromTheCommandLineAndEnds) {
    TempFolder folder;
    folder.options.args = {"epdtest=" + DATA + "/mate_in_one.epd", "st1"};
    EngineRun run = run_engine("", folder.options);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.out.find(DATA + "/mate_in_one.epd Loaded OK!\n"), std::string::npos);
    EXPECT_EQ(run.out.find("Output Log File"), std::string::npos) << "nothing is asked";
    expect_mate_suite_report(run.out);
    // The summary is the last thing before the program ends: no board, no prompt.
    EXPECT_EQ(run.out.substr(run.out.size() - 4), "sec\n");
}

TEST(EpdSuite, TestAsksForEverythingWritesItsFilesAndRestoresTheGame) {
    TempFolder folder;
    write_file(folder.path("mates.epd"), read_file(DATA + "/mate_in_one.epd"));
    std::vector<std::string> replies =
        console_replies({"e4", "test", "mates", "run.log", "missed.epd", "abc", "0", "1", "moves 1 1", "fen", "book"},
                        nullptr, folder.options);
    ASSERT_EQ(replies.size(), 7u);
    const std::string& out = replies[2];
    const std::string opening =
        "Directory of EPD Files\n\nmates.epd\n\nPlease Choose : mates.epd Loaded OK!\nOutput Log File ('.' for none) : ";
    EXPECT_EQ(out.substr(0, opening.size()), opening);
    EXPECT_NE(out.find("Output Log File ('.' for none) : run.log Opened OK!\n"
                       "Missed Positions File ('.' for none) : missed.epd Opened OK!\n"
                       "Set Time Limit [1-3600s] : Set Time Limit [1-3600s] : Set Time Limit [1-3600s] : \n\n"
                       "Position 1 - White to play\n"),
              std::string::npos)
        << out;
    expect_mate_suite_report(out);

    // The game, its record and the book switch are back.
    EXPECT_EQ(replies[3], "\n1.    e2e4    \n\n");
    EXPECT_EQ(replies[4], "FEN is : rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3\n");
    EXPECT_EQ(replies[5], "Opening Book OFF!\n");

    const std::string log = read_file(folder.path("run.log"));
    EXPECT_TRUE(std::regex_search(
        log, std::regex("^6k1/5ppp/8/8/8/8/8/R5K1 w - -  acd [0-9]+; acn [0-9]+; acs [0-9]+\\.[0-9][0-9]; "
                        "bm Ra8#; ce [0-9]+; id \"back rank\"; pv Ra8#; c0 \"Correct\"; c1 \"tts = [0-9.]+\"\n")))
        << log;
    EXPECT_NE(log.find("; bm Qh8# Qb7#; ce "), std::string::npos);
    EXPECT_NE(log.find("; id \"another mate\"; pv Ra8#; c0 \"Alternative Mate\"; c1 \"tts = "), std::string::npos);
    EXPECT_TRUE(std::regex_search(log, std::regex("; bm Nh3; ce -?[0-9]+; id \"not solved\"; pv [^\n]*; "
                                                  "c0 \"Incorrect\"\nTest Summary;\nCorrect : 4/5\n"
                                                  "Average Time To Solution = [0-9.]+ sec\n---END LOG---\n$")))
        << log;
    EXPECT_EQ(count_of(log, "\n"), 9u);
    EXPECT_EQ(read_file(folder.path("missed.epd")),
              "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm Nh3; id \"not solved\";\n");
}

TEST(EpdSuite, EmptySuitesMissingFilesAndCancelledQuestions) {
    TempFolder folder;
    write_file(folder.path("empty.epd"), read_file(DATA + "/no_best_moves.epd"));
    std::vector<std::string> replies =
        console_replies({"test", "empty.epd", ".", ".", "1", "test", "absent", "fen"}, nullptr, folder.options);
    ASSERT_EQ(replies.size(), 5u);
    EXPECT_NE(replies[1].find("Set Time Limit [1-3600s] : \n\nTest Completed.\nResults;\nCorrect : 0/0\n"
                              "Average Time To Solution = 0.00 sec\n"),
              std::string::npos)
        << replies[1];
    EXPECT_EQ(replies[2], "Directory of EPD Files\n\nempty.epd\n\nPlease Choose : Can't Open File absent.epd!\n");
    EXPECT_EQ(replies[3], "FEN is : rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n");

    // Output files that cannot be made leave the run without them.
    std::vector<std::string> more = console_replies(
        {"test", "empty", "no/such/dir.log", "no/such/missed.epd", "1"}, nullptr, folder.options);
    ASSERT_EQ(more.size(), 3u);
    EXPECT_NE(more[1].find("Can't Open Output File no/such/dir.log!\n"), std::string::npos) << more[1];
    EXPECT_NE(more[1].find("Can't Open Missed Positions File no/such/missed.epd!\n"), std::string::npos);
    EXPECT_NE(more[1].find("Correct : 0/0\n"), std::string::npos);

    // The end of input during the questions ends the command and the program.
    EngineRun run = run_engine("test\nempty\nrun.log\n", folder.options);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out.find("Test Completed"), std::string::npos);
}

TEST(EpdSuite, NoOutputIsTheSuiteAndTheMissedPositionsAreNotTheLog) {
    // Far more lines than a read buffer holds, all but the last no test; the test
    // position has one legal move, which is not the best move given: it is missed.
    std::string suite;
    for (int i = 0; i < 5000; ++i)
        suite += "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - id \"filler " + std::to_string(i) + "\";\n";
    const std::string missed_line = "1r5k/8/8/8/8/8/8/K6r w - - bm Kb2; id \"one move\";";
    suite += missed_line + "\n";
    ASSERT_GT(suite.size(), 300000u);
    TempFolder folder;
    write_file(folder.path("suite.epd"), suite);
    std::filesystem::create_hard_link(folder.path("suite.epd"), folder.path("link.epd"));
    const std::string whole_path = folder.path("suite.epd");
    const std::string log_prompt = "Output Log File ('.' for none) : ";
    const std::string missed_prompt = "Missed Positions File ('.' for none) : ";
    const struct {
        std::string log, missed, answers;
    } cases[] = {
        {"suite.epd", ".", log_prompt + "Output File suite.epd is the Input File!\n" + missed_prompt},
        {".", whole_path, log_prompt + missed_prompt + "Missed Positions File " + whole_path + " is the Input File!\n"},
        {"link.epd", "link.epd",
         log_prompt + "Output File link.epd is the Input File!\n" + missed_prompt +
             "Missed Positions File link.epd is the Input File!\n"},
        {"run.log", "run.log",
         log_prompt + "run.log Opened OK!\n" + missed_prompt + "Missed Positions File run.log is the Log File!\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log + " " + c.missed);
        write_file(folder.path("suite.epd"), suite);   // the same file under both names
        std::vector<std::string> replies =
            console_replies({"test", "suite", c.log, c.missed, "1"}, nullptr, folder.options);
        ASSERT_EQ(replies.size(), 3u);
        EXPECT_NE(replies[1].find(c.answers + "Set Time Limit [1-3600s] : \n\nPosition 1 - White to play\n"),
                  std::string::npos)
            << replies[1];
        EXPECT_NE(replies[1].find("\nCorrect : 0/1\n"), std::string::npos);
        EXPECT_TRUE(read_file(folder.path("suite.epd")) == suite) << "the suite is left as it was";
    }
    // The log holds the log alone.
    EXPECT_TRUE(std::regex_search(read_file(folder.path("run.log")),
                                  std::regex("^1r5k/8/8/8/8/8/8/K6r w - -  acd [0-9]+; [^\n]*; c0 \"Incorrect\"\n"
                                             "Test Summary;\nCorrect : 0/1\nAverage Time To Solution = [0-9.]+ sec\n"
                                             "---END LOG---\n$")))
        << read_file(folder.path("run.log"));
}

// A position without a legal move is not searched: its line shows no search and
// adds nothing to the average, whatever the position before it took. The first
// position keeps its search busy for the whole second: 8 plies would take far longer.
TEST(EpdSuite, APositionWithoutALegalMoveIsLoggedAndTimedAsUnsearched) {
    TempFolder folder;
    write_file(folder.path("suite.epd"),
               std::string(LONG_SEARCH_FEN) + " bm Qxf6; id \"searched\";\n"
               "k7/8/1Q6/8/8/8/8/7K b - - bm Ka7; id \"stalemate\";\n"
               "R5k1/5ppp/8/8/8/8/8/6K1 b - - bm Kh8; id \"mated\";\n"
               "8/8/8/8/8/8/8/R5K1 b - - bm Ka1; id \"no king\";\n"
               "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#; id \"back rank\";\n");
    std::vector<std::string> replies =
        console_replies({"test", "suite", "run.log", ".", "1"}, nullptr, folder.options);
    ASSERT_EQ(replies.size(), 3u);
    const std::string& out = replies[1];
    EXPECT_NE(out.find("You are in Stalemate!\n--Answer: Ka7    !! Incorrect !!\n"), std::string::npos) << out;
    EXPECT_NE(out.find("You are in Checkmate!\n--Answer: Kh8    !! Incorrect !!\n"), std::string::npos);
    EXPECT_NE(out.find("Correct : 1/5\n"), std::string::npos);

    const std::string log = read_file(folder.path("run.log"));
    for (const char* unsearched : {"k7/8/1Q6/8/8/8/8/7K b - -  acd 0; acn 0; acs 0.00; bm Ka7; ce ",
                                   "R5k1/5ppp/8/8/8/8/8/6K1 b - -  acd 0; acn 0; acs 0.00; bm Kh8; ce ",
                                   "8/8/8/8/8/8/8/R5K1 b - -  acd 0; acn 0; acs 0.00; bm Ka1; ce "})
        EXPECT_NE(log.find(unsearched), std::string::npos) << unsearched << "\n" << log;
    EXPECT_EQ(count_of(log, "; pv ; c0 \"Incorrect\"\n"), 3u) << log;

    // The average is the logged times over the positions: the search time of a
    // miss, the time to solution of a solved position.
    static const std::regex timed("acs ([0-9.]+);[^\n]*c0 \"([A-Za-z ]+)\"(; c1 \"tts = ([0-9.]+)\")?\n");
    double sum = 0, first = -1;
    int lines = 0;
    for (std::sregex_iterator it(log.begin(), log.end(), timed), end; it != end; ++it, ++lines) {
        const double t = std::stod((*it)[(*it)[2] == "Incorrect" ? 1 : 4]);
        if (first < 0) first = t;
        sum += t;
    }
    ASSERT_EQ(lines, 5) << log;
    ASSERT_GT(first, 0.05) << "the position before the stalemate took time";
    std::smatch average;
    ASSERT_TRUE(std::regex_search(out, average, std::regex("\nAverage Time To Solution = ([0-9.]+) sec\n")));
    // Each logged time and the average are rounded to hundredths.
    EXPECT_NEAR(std::stod(average[1]), sum / 5, 0.0101) << log;
}

// A file that cannot take a position's record (a full disk; here a file-size limit)
// stops the run at once with the file's name and the system's reason: no position
// after it is searched, the run is not reported completed, each file keeps the
// records it took whole and nothing of the one that failed, and the session is
// given back as after a finished run. The records of the mate suite are about 130
// bytes each, its log summary about 80.
TEST(EpdSuite, AFileThatCannotTakeItsRecordStopsTheRunAndGivesTheSessionBack) {
    const std::string one_mate = "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#; id \"back rank\";\n";
    const std::string too_large = std::string(": ") + strerror(EFBIG) + "!\n";
    const struct {
        const char* what;
        std::string suite;
        const char* log;
        const char* missed;
        long long limit;
        std::string failure;
        size_t finished;        // positions whose count was shown
        size_t log_records;     // whole records in the log
    } cases[] = {
        {"the first log record", read_file(DATA + "/mate_in_one.epd"), "run.log", ".", 0,
         "Could not write Log File run.log" + too_large, 0, 0},
        {"the second log record", read_file(DATA + "/mate_in_one.epd"), "run.log", ".", 200,
         "Could not write Log File run.log" + too_large, 1, 1},
        {"the missed position", read_file(DATA + "/mate_in_one.epd"), ".", "missed.epd", 0,
         "Could not write Missed Positions File missed.epd" + too_large, 4, 0},
        {"the log summary", one_mate, "run.log", ".", 170, "Could not write Log File run.log" + too_large, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder({{"mates.epd", c.suite}});
        folder.options.file_size_limit = c.limit;
        std::vector<std::string> replies =
            console_replies({"e4", "test", "mates", c.log, c.missed, "1", "fen", "book"}, nullptr, folder.options);
        ASSERT_EQ(replies.size(), 6u);
        const std::string& out = replies[2];
        const size_t failed_at = out.find(c.failure);
        ASSERT_NE(failed_at, std::string::npos) << out;
        EXPECT_EQ(out.substr(failed_at + c.failure.size()), "") << "nothing follows the failure";
        EXPECT_EQ(count_of(out, "Correct So Far : "), c.finished) << out;
        EXPECT_EQ(out.find("Test Completed"), std::string::npos) << out;
        EXPECT_EQ(out.find("\nCorrect : "), std::string::npos) << out;

        const std::string log = read_file(folder.path("run.log"));
        static const std::regex whole_record("[^\n]* acd [0-9]+; [^\n]*; c0 \"[A-Za-z ]+\"(; c1 \"tts = [0-9.]+\")?\n");
        EXPECT_EQ(std::regex_replace(log, whole_record, ""), "") << log;
        EXPECT_EQ(count_of(log, "\n"), c.log_records) << log;
        EXPECT_EQ(read_file(folder.path("missed.epd")), "");

        // The game and the book switch are back.
        EXPECT_EQ(replies[3], "FEN is : rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3\n");
        EXPECT_EQ(replies[4], "Opening Book OFF!\n");
    }
}

TEST(EpdSuite, UnderAnInterfaceTheSuiteSearchesAsAtTheConsole) {
    TempFolder folder;
    write_file(folder.path("mates.epd"), read_file(DATA + "/mate_in_one.epd"));
    EngineRun run = run_engine("xboard\ntest\nmates\n.\n.\n1\nfen\n", folder.options);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.out.find("Correct : 4/5\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("\nmove "), std::string::npos) << "no move of the suite is played";
    EXPECT_NE(run.out.find("FEN is : rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n"), std::string::npos);
}

// A suite whose first two positions are answered at once (a mate in one, a single
// legal move that is not the best move given) and whose other two take seconds of
// search each.
const std::string QUIT_SUITE =
    "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#; id \"mate\";\n"
    "1r5k/8/8/8/8/8/8/K6r w - - bm Kb2; id \"one move\";\n"
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - bm Qxh3; id \"long\";\n"
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - bm Rc1; id \"longer\";\n";

// QUIT typed at the console while a position is searched ends the suite and the
// program at once; the files hold the positions finished before it, whole.
TEST(EpdSuite, QuitDuringASearchEndsTheRunAndKeepsTheFinishedPositions) {
    const struct {
        const char* how;
        std::vector<std::string> args;
        std::vector<std::string> typed;
        bool files;
    } cases[] = {
        {"TEST", {}, {"test", "suite", "run.log", "missed.epd", "30"}, true},
        {"epdtest=", {"epdtest=suite.epd", "st30"}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        TempFolder folder({{"suite.epd", QUIT_SUITE}});
        folder.options.args = c.args;
        folder.options.stdin_terminal = true;   // the poll reads a console's input only at a terminal
        EngineSession session(folder.options);
        for (const std::string& line : c.typed) session.send(line);
        // The third position's search, seconds long, begins.
        ASSERT_TRUE(session.wait_for("\n\nPosition 3 - ", 60)) << session.output();
        ASSERT_TRUE(session.wait_for("\nNumber of Possible Moves = 48\n", 60)) << session.output();
        double took = 0;
        EXPECT_EQ(quit_and_wait_exit(session, 10, &took), 0) << session.output();
        EXPECT_LT(took, 10.0);

        // The position the QUIT cut short is not judged, and none after it is set up;
        // a fast machine may have finished the third before the QUIT was read.
        const std::string& out = session.output();
        const size_t started = count_of(out, "\n\nPosition ");
        ASSERT_GE(started, 3u) << out;
        const size_t finished = started - 1;
        EXPECT_EQ(count_of(out, "Correct So Far : "), finished) << out;
        EXPECT_EQ(out.find("Test Completed"), std::string::npos) << out;
        if (!c.files) continue;

        const std::string log = read_file(folder.path("run.log"));
        static const std::regex whole_line(
            "[^\n]* acd [0-9]+; acn [0-9]+; acs [0-9]+\\.[0-9][0-9]; bm [^;\n]+; ce -?[0-9]+; id \"[a-z ]+\"; "
            "pv [^\n]*; c0 \"((Correct|Alternative Mate)\"; c1 \"tts = [0-9.]+|Incorrect)\"\n");
        EXPECT_EQ(count_of(log, "\n"), finished) << log;
        EXPECT_EQ(std::regex_replace(log, whole_line, ""), "") << log;
        EXPECT_EQ(log.rfind("6k1/5ppp/8/8/8/8/8/R5K1 w - -  acd ", 0), 0u) << log;
        EXPECT_NE(log.find("\n1r5k/8/8/8/8/8/8/K6r w - -  acd "), std::string::npos) << log;
        const std::string missed = read_file(folder.path("missed.epd"));
        EXPECT_EQ(missed.rfind("1r5k/8/8/8/8/8/8/K6r w - - bm Kb2; id \"one move\";\n", 0), 0u) << missed;
    }
}

// A run ended from outside (a GUI that gives up waiting, a closed terminal) by
// SIGKILL while a position is searched: each position that the output shows
// finished is in the log and, when missed, in the missed-positions file, whole,
// and nothing of the position being searched is in either. Three positions are
// answered at once (a mate, a single legal move that is not the best move given,
// another mate); the fourth takes seconds of search.
TEST(EpdSuite, AKilledRunLeavesTheFinishedPositionsWholeInItsFiles) {
    TempFolder folder({{"suite.epd", std::string("6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#; id \"mate\";\n"
                                                 "1r5k/8/8/8/8/8/8/K6r w - - bm Kb2; id \"one move\";\n"
                                                 "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Kf2; id \"another mate\";\n") +
                                         LONG_SEARCH_FEN + " bm Qxh3; id \"long\";\n"}});
    EngineSession session(folder.options);
    for (const char* line : {"test", "suite", "run.log", "missed.epd", "30"}) session.send(line);
    ASSERT_TRUE(session.wait_for("Correct So Far : 2/3\n", 60)) << session.output();
    // The fourth position's search has begun: it prints its count of moves first.
    ASSERT_TRUE(session.wait_for("\n\nPosition 4 - ", 60)) << session.output();
    ASSERT_TRUE(session.wait_for("\nNumber of Possible Moves = 48\n", 60)) << session.output();
    ASSERT_TRUE(session.kill_now()) << session.output();
    EXPECT_EQ(count_of(session.output(), "Correct So Far : "), 3u) << session.output();

    const std::string log = read_file(folder.path("run.log"));
    EXPECT_TRUE(std::regex_match(
        log, std::regex("6k1/5ppp/8/8/8/8/8/R5K1 w - -  acd [0-9]+; acn [0-9]+; acs [0-9.]+; bm Ra8#; ce 32766; "
                        "id \"mate\"; pv Ra8#; c0 \"Correct\"; c1 \"tts = [0-9.]+\"\n"
                        "1r5k/8/8/8/8/8/8/K6r w - -  acd [0-9]+; acn [0-9]+; acs [0-9.]+; bm Kb2; ce -?[0-9]+; "
                        "id \"one move\"; pv Ka2[^\n]*; c0 \"Incorrect\"\n"
                        "6k1/5ppp/8/8/8/8/8/R5K1 w - -  acd [0-9]+; acn [0-9]+; acs [0-9.]+; bm Kf2; ce 32766; "
                        "id \"another mate\"; pv Ra8#; c0 \"Alternative Mate\"; c1 \"tts = [0-9.]+\"\n")))
        << log;
    EXPECT_EQ(read_file(folder.path("missed.epd")), "1r5k/8/8/8/8/8/8/K6r w - - bm Kb2; id \"one move\";\n");
}

}  // namespace

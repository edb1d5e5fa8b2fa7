/*
 * Runs the engine as a whole program and checks what it prints and the code it exits with, from
 * launch to the first prompt or to an early end. The tests feed it console input, arguments,
 * environment variables or a configuration file, then compare the captured output. Exact
 * comparisons show that nothing extra was printed, while searches for absent text show that a
 * later stage was not reached.
 */
#include <gtest/gtest.h>

#include "e2e/console_text.h"
#include "e2e/engine_runner.h"
#include "support/command_line_help_text.h"

namespace {

TEST(Startup, EmptyFolderPrintsTheStartupTextThenTheFirstPrompt) {
    EngineRun run = run_engine("");
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, STARTUP_TEXT + "[1]W > ");
    EXPECT_EQ(run.err, "");
}

TEST(Startup, EndOfInputEndsTheProgramWithCodeZero) {
    // Also when a last line has no newline: the text cut off by the end is dropped.
    for (const char* input : {"", "\n", "board", "fen\nquit", "e4\ne5\n"}) {
        SCOPED_TRACE(input);
        EngineRun run = run_engine(input);
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.exit_code, 0);
    }
    // Without its newline, "fen" is not run as a command, so its reply must be missing from the
    // output.
    EngineRun run = run_engine("fen");
    EXPECT_EQ(run.out.find("FEN is"), std::string::npos);
}

TEST(Startup, QuitEndsTheProgramWithCodeZero) {
    for (const char* word : {"quit", "QUIT", "q", "Resign"}) {
        // The "fen" after the quitting word is a probe: if the loop read on, its reply and a
        // second prompt would break the exact match below.
        EngineRun run = run_engine(std::string(word) + "\nfen\n");
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.out, STARTUP_TEXT + "[1]W > ") << word;
    }
}

TEST(Startup, HelpArgumentPrintsTheCommandLineHelpAndEnds) {
    EngineOptions options;
    options.args = {"?"};
    EngineRun run = run_engine("fen\n", options);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, std::string("Could not Load Config File osvarin.cfg.  Continuing...\n"
                                   "1 Argument(s) Obtained\nArgument 1: ?\n") +
                           COMMAND_LINE_HELP);

    // Arguments are echoed in upper case, and the help is found here even as the second argument,
    // after an ordinary setting.
    options.args = {"hash12", "help"};
    run = run_engine("", options);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.out.find("2 Argument(s) Obtained\nArgument 1: HASH12\nArgument 2: HELP\n" +
                           std::string(COMMAND_LINE_HELP)),
              std::string::npos);
    EXPECT_EQ(run.out.find("Welcome"), std::string::npos);
}

TEST(Startup, CommandLineOverridesEnvironmentOverridesConfigFile) {
    TempFolder folder;
    const std::string& dir = folder.dir();
    // The CRLF line ends matter: a carriage return kept in a value would show up before the "!" in
    // the file names expected below.
    write_file(dir + "/osvarin.cfg",
               "# settings\r\nOPBOOK cfg.dat\r\nPERSON cfg.per\r\nWSKILL 3\r\nBSKILL 4\r\n");
    EngineOptions options;
    options.workdir = dir;
    std::vector<std::string> replies = console_replies({"skill"}, nullptr, options);
    ASSERT_EQ(replies.size(), 3u);
    // rfind with position 0 tests for a prefix, so no message about a missing configuration file
    // may come before the welcome.
    EXPECT_EQ(replies[0].rfind("Welcome", 0), 0u) << "the configuration file was found";
    EXPECT_NE(replies[0].find("Could not find Opening Book cfg.dat!\n"), std::string::npos);
    EXPECT_NE(replies[0].find("Could not find Personality File cfg.per.  Continuing...\n"), std::string::npos);
    EXPECT_EQ(replies[1], "Skill Levels : White 3  Black 4\n");

    options.env = {{"BOOKFILE", "env.dat"}, {"PERSONALITYFILE", "env.per"}};
    // Each source now wins once: Arg.Dat beats env.dat, env.per beats cfg.per, and black's 7 beats
    // the file's 4, while white keeps the file's 3. The book name keeps its case although its
    // keyword is put in upper case.
    options.args = {"bskill7", "book=Arg.Dat"};
    replies = console_replies({"skill"}, nullptr, options);
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0].rfind("2 Argument(s) Obtained\nArgument 1: BSKILL7\nArgument 2: BOOK=Arg.Dat\n"
                               "Welcome to Brisquel Version rev 11 ZQ!\n\n"
                               "Could not find Opening Book Arg.Dat!\n"
                               "Could not find Personality File env.per.  Continuing...\n",
                               0),
              0u);
    EXPECT_EQ(replies[1], "Skill Levels : White 3  Black 7\n");

    // Out-of-range skills are brought into 1..10.
    options.args = {"wskill15", "bskill0"};
    replies = console_replies({"skill"}, nullptr, options);
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[1], "Skill Levels : White 10  Black 1\n");
}

TEST(Startup, EpdFileOnTheCommandLineRunsInsteadOfTheCommandLoop) {
    EngineOptions options;
    // The test writes no suite.epd, so it checks only which path was taken: no prompt appears and
    // the waiting "fen" gets no reply.
    options.args = {"epdtest=suite.epd"};
    EngineRun run = run_engine("fen\n", options);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.out.find("Checking for Tablebase Files\n"), std::string::npos);
    EXPECT_EQ(run.out.find("[1]W"), std::string::npos);
    EXPECT_EQ(run.out.find("FEN is"), std::string::npos);
}

}  // namespace

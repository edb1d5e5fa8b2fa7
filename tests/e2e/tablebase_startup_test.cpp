/*
 * Starts the engine on small generated tablebase files and checks what it prints and how it exits.
 * Each test fills a temporary folder with copies of the generated files, names that folder to the
 * engine, feeds it a few commands and searches the captured output. The copies have to be in place
 * before the run, because the startup tests send nothing but quit.
 */
#include <gtest/gtest.h>

#include <string>

#include "e2e/engine_runner.h"

namespace {

std::string generated(const std::string& form, const std::string& name) {
    return std::string(OSVARIN_BUILD_DIR) + "/tablebase_data/" + form + "/" + name;
}

void copy(const std::string& from, const std::string& to) { write_file(to, read_file(from)); }

EngineRun start_with_tablebases(const std::string& dir) {
    EngineOptions options;
    options.env["EGTBPATH"] = dir;
    return run_engine("quit\n", options);
}

TEST(TablebaseStartup, FoundFilesAreAnnouncedWithTheirMenCount) {
    TempFolder folder;
    const std::string& dir = folder.dir();
    copy(generated("plain", "kqk.nbw"), dir + "/kqk.nbw");
    // The dot before nbb becomes an underscore in the copy, so the folder holds both spellings of
    // a table name.
    copy(generated("compressed", "krk.nbb.emd"), dir + "/krk_nbb.emd");
    // The directory from the environment, the command line or the configuration file.
    EngineRun from_environment = start_with_tablebases(dir);
    EngineOptions argument;
    argument.args = {"tbloc=" + dir};
    // Neither this run nor the one with the argument sets EGTBPATH here, so each tries its own way
    // of naming the directory.
    TempFolder configured_folder({{"osvarin.cfg", "TBLOC " + dir + "\n"}});
    const EngineOptions& configured = configured_folder.options;
    for (const EngineRun& run : {from_environment, run_engine("quit\n", argument), run_engine("quit\n", configured)}) {
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_NE(run.out.find("Checking for Tablebase Files\nIncluding 3-man Endgame Table Bases\n"), std::string::npos)
            << run.out;
    }
}

TEST(TablebaseStartup, NoFilesLeavesOnlyTheCheckingLine) {
    TempFolder folder;
    const std::string& dir = folder.dir();
    // Two entries separated by a semicolon: a directory that does not exist, then one that exists
    // but is empty.
    EngineRun run = start_with_tablebases(dir + "/none;" + dir);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.out.find("Checking for Tablebase Files\n"), std::string::npos);
    // The text leaves out the number of men, so an announcement for any count fails the test.
    EXPECT_EQ(run.out.find("Endgame Table Bases"), std::string::npos);
}

TEST(TablebaseStartup, DamagedFilesEndTheProgramBeforeTheCommandLoop) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    std::string table = read_file(generated("plain", "kqk.nbw"));
    std::string packed = read_file(generated("compressed", "kqk.nbw.emd"));
    std::string broken = packed;
    broken[100] ^= 0x10;  // inside the header: the check value no longer matches
    // One byte too many, a file cut to 40 bytes, and a file of full length with a single bit
    // changed.
    const Case cases[] = {
        {"kqk.nbw", table + "x", " corrupted\n"},
        {"kqk.nbw.emd", packed.substr(0, 40), " - read error\n"},
        {"kqk.nbw.emd", broken, " - file broken\n"},
    };
    for (const Case& c : cases) {
        // A fresh folder per case keeps the damaged file of the previous case from being found
        // first.
        TempFolder folder;
    const std::string& dir = folder.dir();
        write_file(dir + "/" + c.name, c.bytes);
        EngineRun run = start_with_tablebases(dir);
        EXPECT_EQ(run.exit_code, 1) << c.name;
        // The wording differs by case: "*** <path> corrupted" for the plain table, "*** Unable to
        // read <path> - read error" for the cut one.
        std::string prefix = c.message == " corrupted\n" ? "*** " : "*** Unable to read ";
        EXPECT_NE(run.out.find(prefix + dir + "/" + c.name + c.message), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("[1]W"), std::string::npos) << c.name;  // no prompt
    }
}

}  // namespace

namespace {

// A king and queen against a lone king: the display takes its score from the table
// and marks it; with the tables switched off the static evaluation answers.
TEST(TablebaseDisplay, EvalOfATablePositionIsMarked) {
    TempFolder folder;
    const std::string& dir = folder.dir();
    copy(generated("plain", "kqk.nbw"), dir + "/kqk.nbw");
    copy(generated("plain", "kqk.nbb"), dir + "/kqk.nbb");
    EngineOptions options;
    options.env["EGTBPATH"] = dir;
    EngineRun on = run_engine("setboard 8/8/8/3k4/8/8/8/KQ6 w - -\neval\nquit\n", options);
    EXPECT_NE(on.out.find("White is Ahead by "), std::string::npos);
    EXPECT_NE(on.out.find(" Pawns  <TB>\n"), std::string::npos);
    EngineRun off = run_engine("setboard 8/8/8/3k4/8/8/8/KQ6 w - -\ntb\neval\nquit\n", options);
    EXPECT_EQ(off.out.find("<TB>"), std::string::npos);
    // The score line must still appear, otherwise a missing mark could just mean that eval printed
    // nothing.
    EXPECT_NE(off.out.find("White is Ahead by "), std::string::npos);
}

}  // namespace

/*
 * Checks how the start-up settings come together from the configuration file, the environment and
 * the command line, applied in that order so that a later source overwrites an earlier one. All
 * three write to the same globals, and clamp_settings then brings the numbers into range. The
 * fixture therefore saves those globals, gives each test a temporary folder as its current one,
 * and undoes both at the end. Most tests are tables of input text and the settings expected from
 * it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "board/settings.h"
#include "frontend/frontend_settings.h"
#include "frontend/startup_settings.h"
#include "support/command_line_help_text.h"

namespace {

// Runs each test in a fresh folder (the configuration file is read from the current
// one), with the environment variables unset, and puts the settings back afterwards.
class StartupSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the folder's final name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/osvarin-settings-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ASSERT_NE(getcwd(old_dir_, sizeof old_dir_), nullptr);
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        for (const char* v : {"EGTBPATH", "BOOKFILE", "PERSONALITYFILE"}) unsetenv(v);
        // Taken before the lines below overwrite the names, or TearDown would restore the test
        // values instead of the earlier ones.
        saved_ = Saved::take();
        // The skills, hash size and resign switch are not set here because load_config_file resets
        // them itself; it leaves the file names alone.
        strcpy(book_file_name, "book.dat");
        strcpy(personality_file_name, "default.per");
        strcpy(tablebase_path, "TB");
        epd_test_file[0] = '\0';
        epd_seconds = 5;
    }
    void TearDown() override {
        saved_.restore();
        // rmdir removes only an empty folder, so the file goes first. A test that wrote no
        // configuration makes this call fail, which does no harm.
        unlink((dir_ + "/osvarin.cfg").c_str());
        EXPECT_EQ(chdir(old_dir_), 0);
        rmdir(dir_.c_str());
    }
    void write_config(const std::string& text) {
        // Binary mode keeps the "\r\n" of the Windows cases byte for byte.
        FILE* f = fopen("osvarin.cfg", "wb");
        ASSERT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    // Runs load_config_file and returns what it printed.
    std::string load_config() {
        testing::internal::CaptureStdout();
        load_config_file();
        return testing::internal::GetCapturedStdout();
    }
    // Runs parse_command_line on copies of the arguments; returns its output.
    std::string parse_args(std::vector<std::string> args, int* result = nullptr) {
        // The program name takes slot 0, as in main. The insert must come before the pointers are
        // collected, because it can move the strings.
        args.insert(args.begin(), "osvarin");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        // The closing null is part of the argv convention and is not counted in the size passed
        // on.
        argv.push_back(nullptr);
        testing::internal::CaptureStdout();
        int r = parse_command_line(static_cast<int>(args.size()), argv.data());
        std::string out = testing::internal::GetCapturedStdout();
        if (result) *result = r;
        return out;
    }

  private:
    struct Saved {
        int white, black, hash, resign, seconds;
        std::string book, person, tb, epd;
        // The values are matched to the members by position, so this list must keep their order of
        // declaration. The character arrays turn into strings here, which copies their text.
        static Saved take() {
            return {white_skill, black_skill, hash_size_exponent, resign_enabled, epd_seconds,
                    book_file_name, personality_file_name, tablebase_path, epd_test_file};
        }
        // Each text goes back into the buffer it was read from, so it fits.
        void restore() const {
            white_skill = white;
            black_skill = black;
            hash_size_exponent = hash;
            resign_enabled = resign;
            epd_seconds = seconds;
            strcpy(book_file_name, book.c_str());
            strcpy(personality_file_name, person.c_str());
            strcpy(tablebase_path, tb.c_str());
            strcpy(epd_test_file, epd.c_str());
        }
    };
    std::string dir_;
    char old_dir_[4096];
    Saved saved_;
};

TEST_F(StartupSettings, MissingConfigFileKeepsTheDefaults) {
    // These values all differ from the defaults expected below, which shows that loading resets
    // them even when no file is found.
    white_skill = black_skill = 3;
    hash_size_exponent = 2;
    resign_enabled = 0;
    EXPECT_EQ(load_config(), "Could not Load Config File osvarin.cfg.  Continuing...\n");
    read_environment();
    EXPECT_EQ(parse_args({}), "");
    clamp_settings();
    EXPECT_EQ(white_skill, 10);
    EXPECT_EQ(black_skill, 10);
    EXPECT_EQ(hash_size_exponent, 14);
    EXPECT_EQ(resign_enabled, 1);
    EXPECT_STREQ(book_file_name, "book.dat");
    EXPECT_STREQ(personality_file_name, "default.per");
    EXPECT_STREQ(tablebase_path, "TB");
    EXPECT_STREQ(epd_test_file, "");
    EXPECT_EQ(epd_seconds, 5);
}

struct ConfigCase {
    const char* text;
    // The order is white before black, while the first case names BSKILL first: "BSKILL 3" and
    // "WSKILL 4" give 4, 3.
    int white, black, hash, resign;
    const char* book;
    const char* person;
    const char* tb;
};

// A number may follow its key directly, so "HASH18" gives 18, but "HASH x" has no number and keeps
// 14. RESIGN works differently: once the key is seen, anything but ON after white space means off,
// so "RESIGN=ON" and a bare "RESIGN" both give 0.
TEST_F(StartupSettings, ConfigFileLines) {
    const ConfigCase cases[] = {
        {"BSKILL 3\nWSKILL 4\nHASH 18\nOPBOOK my.dat\nPERSON p.per\nTBLOC /tb;/tb2\nRESIGN OFF\n",
         4, 3, 18, 0, "my.dat", "p.per", "/tb;/tb2"},
        // No white space, or a lot of it, between key and value.
        {"HASH18\nBSKILL\t\t 7   \nOPBOOKx.dat", 10, 7, 18, 1, "x.dat", "default.per", "TB"},
        // Windows line ends read like Unix ones.
        {"WSKILL 2\r\nOPBOOK win.dat\r\nRESIGN OFF\r\nPERSON w.per\r\n", 2, 10, 14, 0, "win.dat", "w.per", "TB"},
        {"RESIGN OFF\nRESIGN ON\r\n", 10, 10, 14, 1, "book.dat", "default.per", "TB"},
        // Comments, lower-case keys and unknown text change nothing.
        {"# HASH 3\n#BSKILL 1\nhash 5\nxyz 17\n", 10, 10, 14, 1, "book.dat", "default.per", "TB"},
        // A pattern that stops matching leaves its target alone; reading goes on.
        {"HASH x\nBSKILL 2\nWSKILL\n", 10, 2, 14, 1, "book.dat", "default.per", "TB"},
        {"RESIGN=ON\n", 10, 10, 14, 0, "book.dat", "default.per", "TB"},
        {"RESIGN", 10, 10, 14, 0, "book.dat", "default.per", "TB"},
        // The last value wins.
        {"HASH 3\nHASH 9\n", 10, 10, 9, 1, "book.dat", "default.per", "TB"},
        {"", 10, 10, 14, 1, "book.dat", "default.per", "TB"},
    };
    for (const ConfigCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A load changes only the names its text mentions, so without this reset my.dat from the
        // first case would carry over into later ones. The numbers need no reset, since each load
        // starts them from their defaults.
        strcpy(book_file_name, "book.dat");
        strcpy(personality_file_name, "default.per");
        strcpy(tablebase_path, "TB");
        write_config(c.text);
        EXPECT_EQ(load_config(), "");
        EXPECT_EQ(white_skill, c.white);
        EXPECT_EQ(black_skill, c.black);
        EXPECT_EQ(hash_size_exponent, c.hash);
        EXPECT_EQ(resign_enabled, c.resign);
        EXPECT_STREQ(book_file_name, c.book);
        EXPECT_STREQ(personality_file_name, c.person);
        EXPECT_STREQ(tablebase_path, c.tb);
    }
}

TEST_F(StartupSettings, OverLongAndHugeValuesAreCutAndClamped) {
    std::string name(300, 'n');
    // The name is longer than the 259 characters that are kept, and both skill values are beyond a
    // 32-bit int. After clamping, the huge value must end at the top of the range, 10, and the
    // negative one at the bottom, 1.
    write_config("OPBOOK " + name + "\nBSKILL 99999999999999999999\nWSKILL -99999999999\nHASH -4\n");
    load_config();
    EXPECT_EQ(std::string(book_file_name), std::string(259, 'n'));
    clamp_settings();
    EXPECT_EQ(black_skill, 10);
    EXPECT_EQ(white_skill, 1);
    EXPECT_EQ(hash_size_exponent, 0);

    // Each source uses a letter of its own, so a name left over from the step before cannot pass
    // for the new one.
    setenv("BOOKFILE", std::string(400, 'e').c_str(), 1);
    read_environment();
    unsetenv("BOOKFILE");
    EXPECT_EQ(std::string(book_file_name), std::string(259, 'e'));
    parse_args({"book=" + std::string(500, 'c')});
    EXPECT_EQ(std::string(book_file_name), std::string(259, 'c'));
}

TEST_F(StartupSettings, EnvironmentOverridesTheFileAndTheCommandLineBoth) {
    write_config("OPBOOK file.dat\nPERSON file.per\nTBLOC filetb\nHASH 18\n");
    load_config();
    setenv("BOOKFILE", "env.dat", 1);
    setenv("EGTBPATH", "/env/tb", 1);
    read_environment();
    EXPECT_STREQ(book_file_name, "env.dat");
    EXPECT_STREQ(tablebase_path, "/env/tb");
    // PERSONALITYFILE is still unset at this point, and an unset variable leaves the value from
    // the file in place.
    EXPECT_STREQ(personality_file_name, "file.per");
    setenv("PERSONALITYFILE", "env.per", 1);
    read_environment();
    EXPECT_STREQ(personality_file_name, "env.per");
    unsetenv("BOOKFILE");
    unsetenv("EGTBPATH");
    unsetenv("PERSONALITYFILE");

    // The personality is not named here, so env.per has to survive, while the hash size drops from
    // the file's 18 to 12. The book name keeps its mixed case.
    parse_args({"hash12", "book=Cmd.Dat", "tbloc=/a,/b"});
    EXPECT_EQ(hash_size_exponent, 12);
    EXPECT_STREQ(book_file_name, "Cmd.Dat");
    EXPECT_STREQ(tablebase_path, "/a,/b");
    EXPECT_STREQ(personality_file_name, "env.per");
}

struct ArgumentCase {
    std::vector<std::string> args;
    int hash, white, black, seconds;
    const char* epd;
    const char* book;
};

// Keys match in either case, and numbers are compared after clamping: skills to 1 to 10, the hash
// exponent to at most 20, so hash25 gives 20. A key is also found inside a value: "book=HASH.DAT"
// sets the book and, with no number after HASH, turns the hash exponent into 0.
TEST_F(StartupSettings, CommandLineArguments) {
    const ArgumentCase cases[] = {
        {{"hash12"}, 12, 10, 10, 5, "", "book.dat"},
        {{"hash=12"}, 0, 10, 10, 5, "", "book.dat"},     // no number right after HASH
        {{"wskill15", "bskill0", "hash25"}, 20, 10, 1, 5, "", "book.dat"},
        {{"WSkill3"}, 14, 3, 10, 5, "", "book.dat"},
        {{"epdtest=suite.epd"}, 14, 10, 10, 5, "suite.epd", "book.dat"},
        {{"st10", "epdtest=Suite.EPD"}, 14, 10, 10, 10, "Suite.EPD", "book.dat"},
        {{"epdtest=suite.epd", "st10"}, 14, 10, 10, 10, "suite.epd", "book.dat"},
        // One argument can hold several keys.
        {{"book=HASH.DAT"}, 0, 10, 10, 5, "", "HASH.DAT"},
        {{"book=my.dat"}, 14, 10, 10, 5, "", "my.dat"},
    };
    for (const ArgumentCase& c : cases) {
        SCOPED_TRACE(c.args[0]);
        // parse_command_line changes only what the arguments name, so every number is put back by
        // hand before each case.
        white_skill = black_skill = 10;
        hash_size_exponent = 14;
        epd_seconds = 5;
        epd_test_file[0] = '\0';
        strcpy(book_file_name, "book.dat");
        // Starts at a value that is neither of the two results: 1 to carry on, 0 after the help
        // was printed.
        int result = -1;
        parse_args(c.args, &result);
        EXPECT_EQ(result, 1);
        clamp_settings();
        EXPECT_EQ(hash_size_exponent, c.hash);
        EXPECT_EQ(white_skill, c.white);
        EXPECT_EQ(black_skill, c.black);
        EXPECT_EQ(epd_seconds, c.seconds);
        EXPECT_STREQ(epd_test_file, c.epd);
        EXPECT_STREQ(book_file_name, c.book);
    }
}

// Upper-casing stops at the first equals sign, so file names keep their case and a second "=" is
// ordinary text.
TEST_F(StartupSettings, ArgumentsAreEchoedUpperCasedUpToTheFirstEquals) {
    EXPECT_EQ(parse_args({"hash12", "book=My.Dat=x"}),
              "2 Argument(s) Obtained\nArgument 1: HASH12\nArgument 2: BOOK=My.Dat=x\n");
}

// A question mark or the word help, in any case, counts anywhere in the argument, as "x?y" and
// "-help" show.
TEST_F(StartupSettings, HelpArgumentPrintsTheHelpAndStops) {
    struct {
        std::vector<std::string> args;
        std::string echo;
    } cases[] = {
        {{"?"}, "1 Argument(s) Obtained\nArgument 1: ?\n"},
        {{"Help"}, "1 Argument(s) Obtained\nArgument 1: HELP\n"},
        {{"x?y"}, "1 Argument(s) Obtained\nArgument 1: X?Y\n"},
        // Arguments after the help are not looked at.
        {{"-help", "hash3"}, "2 Argument(s) Obtained\nArgument 1: -HELP\n"},
    };
    for (auto& c : cases) {
        hash_size_exponent = 14;
        int result = -1;
        EXPECT_EQ(parse_args(c.args, &result), c.echo + COMMAND_LINE_HELP);
        EXPECT_EQ(result, 0);
        // For "-help" followed by "hash3", 14 proves that the second argument was not applied. The
        // echo announces two arguments but lists only the first.
        EXPECT_EQ(hash_size_exponent, 14);
    }
    // A file name that merely contains the letters is no help request.
    int result = -1;
    // The text after the equals sign stays in lower case, so it does not match the upper-case
    // keyword.
    parse_args({"book=help.dat"}, &result);
    EXPECT_EQ(result, 1);
}

}  // namespace

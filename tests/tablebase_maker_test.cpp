// The command line of make_tablebases.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/tablebase_fixture.h"

namespace {

const char* const USAGE =
    "make_tablebases: usage: make_tablebases [--compressed] [--block-bits N] [--results] DIR [CLASS ...]\n";

class TablebaseMaker : public TablebaseFolderTest {};

// The names in a folder, to show that a refused call wrote nothing.
std::set<std::string> folder_names(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

TEST_F(TablebaseMaker, UnknownOptionsPrintTheUsageAndCreateNothing) {
    // An option it does not know is never taken for the folder to write into.
    const std::vector<std::vector<std::string>> cases = {
        {"--help"},
        {"-h"},
        {"--bogus"},
        {"-"},
        {"--compressed", "--help", "out"},
        {"out", "--results", "-x", "knk"},
        {"--encode", "--help", "in", "out"},
        {"--block-bits"},   // its number is missing
    };
    for (const std::vector<std::string>& args : cases) {
        std::string err;
        EXPECT_EQ(run_tablebase_maker_in(dir_, args, &err), 2) << args[0];
        EXPECT_EQ(err, USAGE) << args[0];
        EXPECT_TRUE(std::filesystem::is_empty(dir_)) << args[0] << ": something was created";
    }
}

TEST_F(TablebaseMaker, MissingOrEmptyFolderNamePrintsTheUsage) {
    // An empty name would put the tables into the root of the file system. Each empty
    // name is followed by an unknown class, so that a maker that took the name would
    // still write nothing there.
    const std::vector<std::vector<std::string>> cases = {{}, {"--compressed"}, {"", "kzk"}, {"--results", "", "kzk"}};
    for (const std::vector<std::string>& args : cases) {
        std::string err;
        EXPECT_EQ(run_tablebase_maker_in(dir_, args, &err), 2) << args.size();
        EXPECT_EQ(err, USAGE) << args.size();
        EXPECT_TRUE(std::filesystem::is_empty(dir_)) << args.size() << ": something was created";
    }
}

// The engine reads compressed blocks of 8192 bytes alone and stops at start-up on
// any other size: the maker makes no such table, plain or by --encode.
TEST_F(TablebaseMaker, BlockBitsOtherThanThirteenAreRefused) {
    copy_whole_file(tablebase_plain_dir() + "/knk.nbw", path("knk.nbw"));
    const std::vector<std::vector<std::string>> calls = {{"--compressed", "out", "knk"},
                                                         {"--encode", "knk.nbw", "out.emd"}};
    for (const std::vector<std::string>& call : calls) {
        for (const char* bits :
             {"1", "10", "12", "14", "16", "4294967304", "-4294967288", "8x", "x", "", " 13", "0", "17", "-3"}) {
            std::vector<std::string> args = {call[0], "--block-bits", bits};
            args.insert(args.end(), call.begin() + 1, call.end());
            std::string err;
            EXPECT_EQ(run_tablebase_maker_in(dir_, args, &err), 2) << call[0] << " " << bits;
            EXPECT_EQ(err, std::string("make_tablebases: --block-bits takes only 13 (blocks of 8192 bytes, the one "
                                       "size the engine reads), not '") +
                               bits + "'\n");
            EXPECT_EQ(folder_names(dir_), std::set<std::string>{"knk.nbw"}) << bits << ": something was created";
        }
    }
    EXPECT_EQ(run_tablebase_maker_in(dir_, {"--compressed", "--block-bits", "13", "out", "knk"}, nullptr), 0);
    EXPECT_EQ(read_whole_file(path("out/knk.nbw.emd")), read_whole_file(tablebase_compressed_dir() + "/knk.nbw.emd"));
    EXPECT_EQ(run_tablebase_maker_in(dir_, {"--encode", "--block-bits", "13", "knk.nbw", "out.emd"}, nullptr), 0);
    EXPECT_EQ(read_whole_file(path("out.emd")), read_whole_file(tablebase_compressed_dir() + "/knk.nbw.emd"));
}

TEST_F(TablebaseMaker, EncodeNeedsItsTwoFileNames) {
    const std::string usage = "make_tablebases: usage: make_tablebases --encode [--block-bits N] INPUT OUTPUT\n";
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--encode"}, {"--encode", "in"}, {"--encode", "in", "out", "more"}}) {
        std::string err;
        EXPECT_EQ(run_tablebase_maker_in(dir_, args, &err), 2) << args.size();
        EXPECT_EQ(err, usage) << args.size();
        EXPECT_TRUE(std::filesystem::is_empty(dir_)) << args.size() << ": something was created";
    }
}

TEST_F(TablebaseMaker, EncodeRefusesAnOutputThatIsItsInputAndAnInputThatIsNoPlainTable) {
    namespace fs = std::filesystem;
    const std::string plain = tablebase_plain_dir() + "/krk.nbw";
    const std::string compressed = tablebase_compressed_dir() + "/krk.nbw.emd";
    const std::vector<uint8_t> table = read_whole_file(plain);
    ASSERT_EQ(table.size(), 27030u);
    std::vector<uint8_t> short_table(table.begin(), table.end() - 1);

    // The folder every case starts from: krk.nbw, and the other names the cases use.
    copy_whole_file(plain, path("krk.nbw"));
    fs::create_directory(path("sub"));
    fs::create_symlink("../krk.nbw", path("sub/krk.nbw"));
    fs::create_symlink("krk.nbw", path("link.nbw"));
    fs::create_hard_link(path("krk.nbw"), path("hard.nbw"));
    copy_whole_file(compressed, path("kqk.nbw"));          // compressed under a plain name
    copy_whole_file(compressed, path("krk.nbw.emd"));      // and under its own
    write_whole_file(path("kbk.nbw"), short_table);        // one byte short of kbk's too
    write_whole_file(path("krk.nbb"), table);              // white's table for black's
    write_whole_file(path("knkn.nbb"), table);             // a symmetric class has no .nbb
    write_whole_file(path("table.bin"), table);
    fs::create_directory(path("knk.nbw"));
    const std::set<std::string> before = folder_names(dir_);

    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    const std::string usage = "usage: make_tablebases --encode [--block-bits N] INPUT OUTPUT";
    const std::vector<Case> cases = {
        {{"krk.nbw", "krk.nbw"}, 2, "the output krk.nbw is the input krk.nbw"},
        {{"krk.nbw", "./krk.nbw"}, 2, "the output ./krk.nbw is the input krk.nbw"},
        {{"krk.nbw", dir_ + "/sub/../krk.nbw"}, 2, "the output " + dir_ + "/sub/../krk.nbw is the input krk.nbw"},
        {{"krk.nbw", "link.nbw"}, 2, "the output link.nbw is the input krk.nbw"},
        {{"sub/krk.nbw", "krk.nbw"}, 2, "the output krk.nbw is the input sub/krk.nbw"},
        {{"krk.nbw", "hard.nbw"}, 2, "the output hard.nbw is the input krk.nbw"},
        {{"krk.nbw", ""}, 2, usage},
        {{"", "out.emd"}, 2, usage},
        {{"kqk.nbw", "out.emd"}, 1, "kqk.nbw is a compressed table, not a plain one"},
        {{"krk.nbw.emd", "out.emd"}, 1,
         "krk.nbw.emd is not named as a plain table: a class and .nbw, or .nbb for black to move"},
        {{"kbk.nbw", "out.emd"}, 1, "kbk.nbw holds 27029 bytes where a plain kbk.nbw holds 27243"},
        {{"krk.nbb", "out.emd"}, 1, "krk.nbb holds 27030 bytes where a plain krk.nbb holds 28644"},
        {{"knkn.nbb", "out.emd"}, 1, "knkn.nbb is no table of knkn: its one table, knkn.nbw, serves both sides"},
        {{"table.bin", "out.emd"}, 1,
         "table.bin is not named as a plain table: a class and .nbw, or .nbb for black to move"},
        {{"kzk.nbw", "out.emd"}, 1,
         "kzk.nbw is not named as a plain table: a class and .nbw, or .nbb for black to move"},
        {{"knk.nbw", "out.emd"}, 1, "knk.nbw is not a regular file"},
        {{"kqk.nbb", "out.emd"}, 1, "cannot read kqk.nbb"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--encode"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string err;
        const std::string what = c.args[0] + " -> " + c.args[1];
        EXPECT_EQ(run_tablebase_maker_in(dir_, args, &err), c.code) << what;
        EXPECT_EQ(err, "make_tablebases: " + c.message + "\n") << what;
        EXPECT_EQ(read_whole_file(path("krk.nbw")), table) << what << ": the input changed";
        EXPECT_EQ(folder_names(dir_), before) << what << ": something was written";
    }

    // A good call still encodes, over an output that exists as another file, exactly as
    // the build's compressed table; the other path to the input is no obstacle.
    write_whole_file(path("out.emd"), {1, 2, 3});
    EXPECT_EQ(run_tablebase_maker_in(dir_, {"--encode", "sub/krk.nbw", "out.emd"}, nullptr), 0);
    EXPECT_EQ(read_whole_file(path("out.emd")), read_whole_file(compressed));
    EXPECT_EQ(read_whole_file(path("krk.nbw")), table);
}

// A write that fails (a full disk; here a file-size limit) leaves the file that was
// there as it was, and no part of the new one in the folder: neither under the
// table's name nor under a temporary one.
TEST_F(TablebaseMaker, AFailedWriteLeavesTheOldFileAndNoPartOfTheNewOne) {
    namespace fs = std::filesystem;
    const std::vector<uint8_t> old_file(2000, 0x55);
    const struct {
        std::vector<std::string> args;
        const char* old_name;   // the file the call writes over, in out/
        long long limit;
    } cases[] = {
        {{"out", "krk"}, "krk.nbw", 1000},
        {{"--compressed", "out", "krk"}, "krk.nbw.emd", 1000},
        {{"--encode", "krk.nbw", "out/krk.nbw.emd"}, "krk.nbw.emd", 1000},
        // The tables fit; the results that follow them do not.
        {{"--results", "out", "krk"}, "krk.results", 100000},
    };
    copy_whole_file(tablebase_plain_dir() + "/krk.nbw", path("krk.nbw"));
    for (const auto& c : cases) {
        const std::string what = c.args[0] + " " + c.old_name;
        fs::remove_all(path("out"));
        fs::create_directory(path("out"));
        write_whole_file(dir_ + "/out/" + c.old_name, old_file);
        std::string err;
        EXPECT_EQ(run_tablebase_maker_in(dir_, c.args, &err, c.limit), 1) << what;
        EXPECT_EQ(err, "make_tablebases: cannot write out/" + std::string(c.old_name) + ": " + strerror(EFBIG) + "\n")
            << what;
        EXPECT_TRUE(read_whole_file(dir_ + "/out/" + c.old_name) == old_file) << what << ": the old file changed";
        std::set<std::string> left = folder_names(path("out"));
        if (c.args[0] == "--results") left.erase("krk.nbb"), left.erase("krk.nbw");
        EXPECT_EQ(left, std::set<std::string>{c.old_name}) << what << ": a partial file is left";
    }
}

TEST_F(TablebaseMaker, EveryClassIsCheckedBeforeAnyTableIsMade) {
    // A good class first: a maker that solved as it went would write its tables.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"nosuch", "unknown class nosuch"},
        {"kkr", "unknown class kkr"},
        {"kpkp", "pawns of both sides are not supported: kpkp"},
        {"kppkp", "too many men to solve here: kppkp"},
    };
    for (const auto& [bad, message] : cases) {
        std::string err;
        EXPECT_EQ(run_tablebase_maker_in(dir_, {"out", "krk", bad}, &err), 1) << bad;
        EXPECT_EQ(err, "make_tablebases: " + message + "\n") << bad;
        EXPECT_TRUE(std::filesystem::is_empty(dir_)) << bad << ": something was created";
    }
}

}  // namespace

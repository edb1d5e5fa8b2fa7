// The command line of make_tablebases.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/tablebase_fixture.h"

namespace {

const char* const USAGE =
    "make_tablebases: usage: make_tablebases [--compressed] [--block-bits N] [--results] DIR [CLASS ...]\n";

class TablebaseMaker : public TablebaseFolderTest {};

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

TEST_F(TablebaseMaker, BlockBitsMustBeANumberInRange) {
    for (const char* bits : {"4294967304", "-4294967288", "8x", "x", "", " 8", "0", "17", "-3"}) {
        std::string err;
        EXPECT_EQ(run_tablebase_maker_in(dir_, {"--compressed", "--block-bits", bits, "out", "knk"}, &err), 2) << bits;
        EXPECT_EQ(err, std::string("make_tablebases: --block-bits takes a number 1..16, not '") + bits + "'\n");
        EXPECT_TRUE(std::filesystem::is_empty(dir_)) << bits << ": something was created";
    }
    EXPECT_EQ(run_tablebase_maker_in(dir_, {"--compressed", "--block-bits", "16", "out", "knk"}, nullptr), 0);
    EXPECT_TRUE(std::filesystem::exists(path("out/knk.nbw.emd")));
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

}  // namespace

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

}  // namespace

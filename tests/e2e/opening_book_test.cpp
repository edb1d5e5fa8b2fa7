#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "e2e/console_text.h"
#include "e2e/engine_runner.h"

namespace {

const std::string START_KEY = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
const std::string AFTER_E4_E5_KEY = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6";

// A small book: the start position, and the position after 1.e4 e5.
const std::string SMALL_BOOK = START_KEY + "\r\ne2e4{1}\r\n" + AFTER_E4_E5_KEY + "\r\ng1f3{5}   f1c4{0}\r\n#END#";

TEST(OpeningBook, IsLoadedAtStartUpAndSavedWhole) {
    TempFolder folder({{"book.dat", SMALL_BOOK}});
    const EngineOptions& options = folder.options;
    std::vector<std::string> replies = console_replies({"savebook", "saved.dat", "savebook", "."}, nullptr, options);
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_NE(replies[0].find("Loading Opening Book book.dat ... OK\n[2 Positions]\n"), std::string::npos);
    // The question takes the next line; its answer is no command of its own.
    EXPECT_EQ(replies[1], "Directory of .dat Files\n\nbook.dat\n\nOutput Book File Name ('.' to cancel) : Book Saved OK!\n");
    EXPECT_EQ(replies[2], "Directory of .dat Files\n\nbook.dat\nsaved.dat\n\nOutput Book File Name ('.' to cancel) : ");
    EXPECT_EQ(read_file(options.workdir + "/saved.dat"),
              START_KEY + "\ne2e4{1}\n" + AFTER_E4_E5_KEY + "\ng1f3{5} f1c4{0}\n#END#");
}

// A book that does not fit on the disk (here: a file-size limit below its length)
// is no saved book, and costs the user nothing: the file it was to replace is as it
// was, and no part of the new one is left in the folder, under any name.
TEST(OpeningBook, ASaveThatCannotBeWrittenLeavesTheOldFileAlone) {
    auto names_in = [](const TempFolder& folder) {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.dir()))
            names.insert(entry.path().filename().string());
        return names;
    };
    for (const std::string name : {"book.dat", "new.dat"}) {
        SCOPED_TRACE(name);
        TempFolder folder({{"book.dat", SMALL_BOOK}});
        folder.options.file_size_limit = 30;
        std::vector<std::string> replies = console_replies({"savebook", name, "book"}, nullptr, folder.options);
        ASSERT_EQ(replies.size(), 4u);
        EXPECT_EQ(replies[1], "Directory of .dat Files\n\nbook.dat\n\nOutput Book File Name ('.' to cancel) : "
                              "Could not write Output File " + name + ": " + strerror(EFBIG) + "!\n");
        EXPECT_EQ(replies[2], "Opening Book OFF!\n");
        EXPECT_EQ(read_file(folder.path("book.dat")), SMALL_BOOK);
        EXPECT_EQ(names_in(folder), std::set<std::string>{"book.dat"});
    }
    // Where it fits, the save replaces the book whole, and only the book is there.
    TempFolder folder({{"book.dat", SMALL_BOOK}});
    std::vector<std::string> replies = console_replies({"savebook", "book.dat"}, nullptr, folder.options);
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(read_file(folder.path("book.dat")), START_KEY + "\ne2e4{1}\n" + AFTER_E4_E5_KEY + "\ng1f3{5} f1c4{0}\n#END#");
    EXPECT_EQ(names_in(folder), std::set<std::string>{"book.dat"});
}

TEST(OpeningBook, DamagedBooksLoadWhatCanBeRead) {
    const struct {
        std::string file;
        std::string report;
    } cases[] = {
        {"", "[0 Positions]"},
        {START_KEY + "\ne2e4{1", "[1 Position]"},
        {START_KEY + "\ne2e4{1} \x01\xfe\xff{{}}zz\n\n\n" + std::string(4000, '}') + "\n", "[2 Positions]"},
    };
    for (const auto& c : cases) {
        TempFolder folder({{"book.dat", c.file}});
        EngineRun run = run_engine("board\nquit\n", folder.options);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_NE(run.out.find("Loading Opening Book book.dat ... OK\n" + c.report + "\n"), std::string::npos) << run.out;
    }
}

}  // namespace

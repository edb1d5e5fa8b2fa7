#include <gtest/gtest.h>

#include <string>

#include "frontend/interpreter.h"

namespace {

TEST(Interpreter, WordsAreRunsOfCharactersOtherThanBlankAndNewline) {
    const struct {
        const char* line;
        int count;
    } cases[] = {
        {"", 0}, {"   \n", 0}, {"go", 1}, {"  perft   3 \n", 2}, {"a\tb", 1}, {"\t x", 2},
        {"x\r\n", 1}, {"1 2 3 4 5 6 7 8 9 10 11", 11},
    };
    for (const auto& c : cases) EXPECT_EQ(count_words(c.line), c.count) << c.line;
}

TEST(Interpreter, SplitFillsTheSlotsAndEmptiesTheRest) {
    split_words("one two three four five six", 6);
    split_words("  setboard\t8/8   w\n", 3);
    EXPECT_STREQ(command_words[0], "setboard\t8/8");
    EXPECT_STREQ(command_words[1], "w");
    for (int i = 2; i < COMMAND_MAX_WORDS; ++i) EXPECT_STREQ(command_words[i], "") << i;

    std::string longest(COMMAND_WORD_MAX, 'x');
    split_words((longest + " y").c_str(), 2);
    EXPECT_EQ(std::string(command_words[0]), longest);
    EXPECT_STREQ(command_words[1], "y");
}

}  // namespace

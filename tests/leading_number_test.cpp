/*
 * Feeds read_whole_number a table of texts and checks both its answer and its output: an optional
 * sign and digits alone are read, bounded to the int range.
 */
#include <gtest/gtest.h>

#include <climits>

#include "board/leading_number.h"

TEST(LeadingNumber, WholeNumbersAreTheOnlyTextsRead) {
    const struct {
        const char* text;
        bool whole;
        int value;
    } cases[] = {
        {"8", true, 8}, {"+8", true, 8}, {"-3", true, -3}, {"0016", true, 16},
        {"4294967304", true, INT_MAX},   // beyond the range: bounded, never wrapped to 8
        {"-4294967304", true, INT_MIN},
        {"", false, 0}, {"-", false, 0}, {"+", false, 0}, {"8x", false, 0}, {"8 ", false, 0}, {" 8", false, 0},
        {"x8", false, 0}, {"--8", false, 0}, {"8.5", false, 0}, {"1e3", false, 0},
    };
    for (const auto& c : cases) {
        // A value that no row expects, so the last check shows that a refused text leaves the
        // caller's variable untouched.
        int value = 12345;
        EXPECT_EQ(read_whole_number(c.text, &value), c.whole) << c.text;
        EXPECT_EQ(value, c.whole ? c.value : 12345) << c.text;
    }
}

/*
 * Checks the functions that read a user's answers by feeding them scripted text and comparing the
 * returned value, the caller's buffer and the printed prompts. The tests load their text with
 * input_set_test_text before they ask, and successive reads then take successive lines of it.
 * Input that runs out gives false, which is how a question ends without an answer.
 */
#include <gtest/gtest.h>

#include <string>

#include "frontend/file_questions.h"
#include "platform/platform.h"

namespace {

struct Answer {
    bool ok;
    std::string text;
    std::string printed;
};

TEST(FileQuestions, AnAnswerIsOneWholeLineWithoutItsLineEnd) {
    const struct {
        const char* input;
        // The limit leaves out the terminating null: 9 keeps the nine letters abcdefghi, so the
        // buffer needs one char more.
        int max_chars;
        bool ok;
        const char* first;
        const char* next;   // what the following read gets
    } cases[] = {
        {"game\nrest\n", 49, true, "game", "rest"},
        {"game\r\nrest\n", 49, true, "game", "rest"},
        {"game", 49, true, "game", nullptr},          // the last line has no line end
        {"game\r", 49, true, "game", nullptr},
        {"\nrest\n", 49, true, "", "rest"},
        {"abcdefghijkl\nrest\n", 9, true, "abcdefghi", "rest"},   // the rest of a long line goes
        {"", 49, false, "", nullptr},
    };
    for (const auto& c : cases) {
        input_set_test_text(c.input);
        char out[64];
        EXPECT_EQ(read_answer_line(out, c.max_chars), c.ok) << c.input;
        EXPECT_STREQ(out, c.first) << c.input;
        bool more = read_answer_line(out, 49);
        EXPECT_EQ(more, c.next != nullptr) << c.input;
        if (c.next) {
            EXPECT_STREQ(out, c.next) << c.input;
        }
    }
    // A line far longer than the reader's own pieces is still one answer.
    std::string long_line(1000, 'x');
    input_set_test_text((long_line + "\nnext\n").c_str());
    char out[64];
    EXPECT_TRUE(read_answer_line(out, 49));
    EXPECT_EQ(std::string(out), std::string(49, 'x'));
    EXPECT_TRUE(read_answer_line(out, 49));
    EXPECT_STREQ(out, "next");
}

TEST(FileQuestions, QuestionsRepeatUntilValidAndEndOfInputCancels) {
    // 0 and -3 lie outside 1 to 10 and x is no number, so three answers are refused and 7 is taken
    // at the fourth prompt.
    input_set_test_text("0\nx\n-3\n7\n");
    int value = -1;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ask_number("N? ", 1, 10, &value));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "N? N? N? N? ");
    EXPECT_EQ(value, 7);

    input_set_test_text("maybe\n\nyes please\n");
    bool yes = false;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ask_yes_no("Y/N? ", &yes));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Y/N? Y/N? Y/N? ");
    EXPECT_TRUE(yes);
    input_set_test_text("n\n");
    testing::internal::CaptureStdout();
    // yes is still true from the question before, so false here shows that the answer n was
    // stored.
    EXPECT_TRUE(ask_yes_no("", &yes));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(yes);

    input_set_test_text("0\n0\n");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ask_number("N? ", 1, 10, &value));
    input_set_test_text("x\n");
    EXPECT_FALSE(ask_yes_no("Y/N? ", &yes));
    testing::internal::GetCapturedStdout();
}

TEST(FileQuestions, AFileNameGetsItsExtensionAndFitsAtTheLongestLength) {
    const struct {
        // The extension is added only when the answer does not hold it already, even in the
        // middle: games.pgn.old stays as it is, while an empty answer becomes .pgn alone.
        const char *answer, *name;
    } cases[] = {
        {"games", "games.pgn"},
        {"games.pgn", "games.pgn"},
        {"games.pgn.old", "games.pgn.old"},
        {"", ".pgn"},
    };
    for (const auto& c : cases) {
        input_set_test_text((std::string(c.answer) + "\n").c_str());
        char name[ANSWER_NAME_SIZE];
        testing::internal::CaptureStdout();
        EXPECT_TRUE(ask_file_to_read("Heading\n\n", CandidateFiles::PGN, ".pgn", name));
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.substr(0, 9), "Heading\n\n");
        EXPECT_EQ(out.substr(out.size() - 17), "\nPlease Choose : ");
        EXPECT_STREQ(name, c.name);
    }
    // The answer is three characters too long: xyz is cut off and .epd still follows, so
    // ANSWER_NAME_SIZE must cover the longest answer, the extension and the null.
    std::string longest(ANSWER_NAME_MAX, 'n');
    input_set_test_text((longest + "xyz\n").c_str());
    char name[ANSWER_NAME_SIZE];
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ask_file_to_read("", CandidateFiles::EPD, ".epd", name));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string(name), longest + ".epd");
}

}  // namespace

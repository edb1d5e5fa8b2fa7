/*
 * Checks the table of personality parameters, the setter that stores a value by id, the clamp to
 * each row's range, the loader of personality files and the users' page that lists the parameters.
 * Most file tests go through load_text, which writes a temporary file, points the global file name
 * at it, runs load_personality and returns what was printed. The loaded values land in global
 * variables, which the tests then compare directly. Because those globals outlive a test, the
 * fixture puts the defaults back after each one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "board/settings.h"
#include "search/eval/personality.h"

namespace {

// mkstemp replaces the X characters in place, so the name must be a writable array, not a pointer
// to a literal. Writing by size in binary mode keeps zero bytes and CR LF as given. The caller
// removes the file.
std::string temp_file_with(const std::string& text) {
    char name[] = "/tmp/personality_test_XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    FILE* f = fdopen(fd, "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    return name;
}

const PersonalityParam& row_named(const char* name) {
    for (const PersonalityParam* row = PERSONALITY_TABLE; row->name; ++row)
        if (strcmp(row->name, name) == 0) return *row;
    // An unknown name fails the test but does not stop it, and a reference still has to be
    // returned, hence the fallback row.
    ADD_FAILURE() << "no row " << name;
    return PERSONALITY_TABLE[PERSONALITY_PARAM_COUNT];
}

// Loads a personality file holding `text`; returns what was printed.
std::string load_text(const std::string& text) {
    std::string path = temp_file_with(text);
    char saved[sizeof personality_file_name];
    // The file name is a global buffer. It is saved whole and put back below, so that no later
    // load looks for the file deleted here.
    memcpy(saved, personality_file_name, sizeof saved);
    snprintf(personality_file_name, sizeof personality_file_name, "%s", path.c_str());
    // GoogleTest allows one stdout capture at a time, so a caller must finish its own capture
    // before calling this.
    testing::internal::CaptureStdout();
    load_personality();
    std::string out = testing::internal::GetCapturedStdout();
    memcpy(personality_file_name, saved, sizeof saved);
    remove(path.c_str());
    return out;
}

// Tests compare this text with the program's output byte for byte, so the line ends at both its
// start and end matter.
std::string range_message(const char* name, int lo, int hi, int given, int now) {
    char buf[300];
    snprintf(buf, sizeof buf, "\n%s was outside the allowed range of %d to %d (given at %d) and was reset to %d\n",
             name, lo, hi, given, now);
    return buf;
}

}  // namespace

class PersonalityTest : public ::testing::Test {
  protected:
    // Other tests rely on the defaults.
    void TearDown() override { apply_personality_defaults(); }
};

TEST_F(PersonalityTest, TableIsSortedWithValidRowsAndDefaultsInRange) {
    int count = 0;
    // Sized so that ids 1 to 119 index it directly. The id bounds below are ASSERTs because a
    // value outside them must not reach this array.
    bool seen[120] = {};
    for (const PersonalityParam* row = PERSONALITY_TABLE; row->name; ++row, ++count) {
        if (count > 0) {
            // Strictly less, so two rows with the same name fail as well as two in the wrong
            // order.
            EXPECT_LT(strcmp(row[-1].name, row->name), 0) << row->name;
        }
        ASSERT_GE(row->id, 1);
        ASSERT_LE(row->id, 119);
        EXPECT_NE(row->id, 43);
        EXPECT_NE(row->id, 44);
        EXPECT_FALSE(seen[row->id]) << row->id;
        seen[row->id] = true;
        EXPECT_LE(row->min_value, row->default_value) << row->name;
        EXPECT_LE(row->default_value, row->max_value) << row->name;
    }
    // Ids 1 to 119 without 43 and 44 leave 117. With no id seen twice, this count means each of
    // the remaining ids has exactly one row.
    EXPECT_EQ(count, 117);
    EXPECT_EQ(PERSONALITY_TABLE[0].id, 1);
    EXPECT_STREQ(PERSONALITY_TABLE[116].name, "window");
}

// The stored values show their id: isolated_pawn reads 1042, so its id is 42. They also show that
// the setter applies no range, since window takes 1119 although its upper bound is 80.
TEST_F(PersonalityTest, SetterDispatchesByIdEveryRow) {
    // Give every parameter a distinct value by id, then read some of them back.
    for (const PersonalityParam* row = PERSONALITY_TABLE; row->name; ++row) set_personality_param(*row, 1000 + row->id);
    EXPECT_EQ(avoid_null_mat, 1001);
    EXPECT_EQ(isolated_pawn, 1042);
    EXPECT_EQ(king_safety, 1045);
    EXPECT_EQ(use_null, 1113);
    EXPECT_EQ(v_dangerous_pp, 1118);
    EXPECT_EQ(window, 1119);
    // The name in the row does not matter, only the id.
    PersonalityParam mislabelled = {"window", 45, 0, 0, 0};
    set_personality_param(mislabelled, 3);
    EXPECT_EQ(king_safety, 3);
    EXPECT_EQ(window, 1119);

    testing::internal::CaptureStdout();
    apply_personality_defaults();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(window, 29);
    EXPECT_EQ(king_safety, 8);
    EXPECT_EQ(bishop_score, 325);
}

TEST_F(PersonalityTest, SetterRefusesIdsWithoutParameter) {
    // 0 and 120 lie just outside the numbering, 43 and 44 are the gaps within it, and -5 is
    // negative. The refusal goes to stderr, unlike the range messages, which go to stdout.
    for (int id : {0, 43, 44, 120, -5}) {
        PersonalityParam row = {"ghost", id, 0, 0, 0};
        testing::internal::CaptureStderr();
        set_personality_param(row, 7);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Could Not Set Parameter ghost\n") << id;
    }
    EXPECT_EQ(window, 29);
}

TEST_F(PersonalityTest, ClampReportsAndResetsToNearerBound) {
    int value = 9999;
    testing::internal::CaptureStdout();
    clamp_parameter_value(value, row_named("window"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), range_message("window", 10, 80, 9999, 80));
    EXPECT_EQ(value, 80);
    value = -5;
    testing::internal::CaptureStdout();
    clamp_parameter_value(value, row_named("space_won"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), range_message("space_won", 0, 8, -5, 0));
    EXPECT_EQ(value, 0);
    // 10 is the lower bound of window itself: the bounds are inclusive, so nothing is printed.
    value = 10;
    testing::internal::CaptureStdout();
    clamp_parameter_value(value, row_named("window"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(PersonalityTest, FileLinesSetParametersInEveryAcceptedForm) {
    // Each line is a value, a semicolon and a name. Blanks after the semicolon and the prefix
    // "person." are optional, and words after the name are ignored.
    std::string out = load_text(
        "9999 ; window\n"
        "-5 ; space_won\n"
        "3 ; person.king_safety\n"
        "1 ;person.open_file_k\n"
        "3 ;    person.shield_one\n"
        "0;use_null\n"
        "12 ;     knight_trapped and some words\n"
        "250 ; bishop_score\r\n"
        "abc ; rook_score\n"
        "7 ; draw_score\n"
        "-7 ; draw_score\n"
        "1 ; use_verification");
    EXPECT_EQ(window, 80);
    EXPECT_EQ(space_won, 0);
    EXPECT_EQ(king_safety, 3);
    EXPECT_EQ(open_file_k, 1);
    EXPECT_EQ(shield_one, 3);
    EXPECT_EQ(use_null, 0);
    EXPECT_EQ(knight_trapped, 12);
    EXPECT_EQ(bishop_score, 275);   // the CR LF line is read; 250 is below the range
    EXPECT_EQ(rook_score, 400);     // letters read as 0, then clamped
    EXPECT_EQ(draw_score, -7);      // the last line naming a parameter wins
    EXPECT_EQ(use_verification, 1); // last line without line end
    std::string expect = "Loading Personality File ";
    // rfind with position 0 can match only at the start, so this tests that the output begins with
    // the text.
    EXPECT_EQ(out.rfind(expect, 0), 0u) << out;
    EXPECT_NE(out.find(range_message("window", 10, 80, 9999, 80)), std::string::npos);
    EXPECT_NE(out.find(range_message("space_won", 0, 8, -5, 0)), std::string::npos);
    EXPECT_NE(out.find(range_message("bishop_score", 275, 375, 250, 275)), std::string::npos);
    EXPECT_NE(out.find(range_message("rook_score", 400, 600, 0, 400)), std::string::npos);
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.size() - 3), "OK\n");
}

TEST_F(PersonalityTest, ValuesBeyondTheIntRangeStopAtItsBounds) {
    // A value too large or too small for an int is read as the nearer bound of the
    // int range and then reset into the parameter's range, on every width alike.
    struct Case {
        // 4294967297 is 2^32 + 1. Cut to 32 bits it would become 1, which is in range and gives no
        // message; stopped at 2147483647 it is reported and stored as 50.
        const char* line;
        int stored;
        int given;   // the value the range message shows; 0 for no message
    } cases[] = {
        {"4294967297 ; draw_score\n", 50, 2147483647},
        {"2147483648 ; draw_score\n", 50, 2147483647},
        {"99999999999999999999999 ; draw_score\n", 50, 2147483647},
        {"-4294967297 ; draw_score\n", -50, -2147483647 - 1},
        {"-2147483649 ; draw_score\n", -50, -2147483647 - 1},
        {"2147483647 ; draw_score\n", 50, 2147483647},
        {"-2147483648 ; draw_score\n", -50, -2147483647 - 1},
        {"17 ; draw_score\n", 17, 0},
        {"  -23 ; draw_score\n", -23, 0},
        {"+9 ; draw_score\n", 9, 0},
    };
    for (const Case& c : cases) {
        std::string out = load_text(c.line);
        EXPECT_EQ(draw_score, c.stored) << c.line;
        const std::string message = range_message("draw_score", -50, 50, c.given, c.stored);
        if (c.given != 0) EXPECT_NE(out.find(message), std::string::npos) << c.line << out;
        else EXPECT_EQ(out.find("outside"), std::string::npos) << c.line << out;
    }
}

TEST_F(PersonalityTest, BadEntriesAreReportedAndSkipped) {
    // Names are matched in exact case, and a tab before the name is not skipped as blanks are. The
    // good line comes last to show that reading goes on after bad entries.
    std::string out = load_text(
        "0 ; USE_NULL\n"
        "0 ;\tuse_hash\n"
        "\n"
        "just some text\n"
        "6 ; window person.king_safety\n"
        "20 ; window\n");
    // 1 is the default, so a 0 here would mean that the misspelt entry had been accepted.
    EXPECT_EQ(use_null, 1);
    EXPECT_EQ(use_hash, 1);
    EXPECT_EQ(window, 20);
    // The prefix is looked for on the whole rest of the line but skipped where the
    // name begins, so that line names "person.king_safety" and sets nothing.
    EXPECT_EQ(king_safety, 8);
    for (const char* line : {"0 ; USE_NULL\n", "0 ;\tuse_hash\n", "\n", "just some text\n",
                             "6 ; window person.king_safety\n"}) {
        std::string msg = std::string("\nERROR reading personality.  Did not understand file entry ") + line;
        EXPECT_NE(out.find(msg), std::string::npos) << line;
    }
    EXPECT_EQ(out.substr(out.size() - 3), "OK\n");
}

TEST_F(PersonalityTest, FilesThatSetNothing) {
    window = 55;   // the defaults come back whatever the file holds
    std::string path = "/tmp/personality_test_missing_file.per";
    // Clears any leftover file of that name, since the test needs it to be absent.
    remove(path.c_str());
    char saved[sizeof personality_file_name];
    memcpy(saved, personality_file_name, sizeof saved);
    snprintf(personality_file_name, sizeof personality_file_name, "%s", path.c_str());
    testing::internal::CaptureStdout();
    load_personality();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Could not find Personality File " + path + ".  Continuing...\n");
    memcpy(personality_file_name, saved, sizeof saved);
    EXPECT_EQ(window, 29);

    std::string out = load_text("");
    EXPECT_EQ(out.substr(out.size() - 8), " ... OK\n");
    // The explicit length 14 keeps the two zero bytes, at which a plain literal would end. Then
    // come a very long line and a last line with the prefix but no name.
    out = load_text(std::string("\x01\xff;;;\0\0garbage", 14) + std::string(5000, 'x') + "\n;person.");
    EXPECT_EQ(out.substr(out.size() - 3), "OK\n");
    EXPECT_EQ(window, 29);

    testing::internal::CaptureStdout();
    EXPECT_EQ(read_personality_file(nullptr), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error reading from personality file\n");
}

TEST_F(PersonalityTest, ReadReportsWhetherAnythingWasSet) {
    std::string path = temp_file_with("x ; nothing\n4 ; max_qui\n");
    FILE* f = fopen(path.c_str(), "r");
    testing::internal::CaptureStdout();
    // One entry that sets something is enough for 1, even after a line that was not understood.
    // The file stays open for the caller to close.
    EXPECT_EQ(read_personality_file(f), 1);
    testing::internal::GetCapturedStdout();
    fclose(f);
    remove(path.c_str());
    EXPECT_EQ(max_qui, 4);
    path = temp_file_with("x ; nothing\n");
    f = fopen(path.c_str(), "r");
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_personality_file(f), 0);
    testing::internal::GetCapturedStdout();
    fclose(f);
    remove(path.c_str());
}

namespace {

// The users' list of the parameters (docs/personality.md) is the table itself, row by
// row, and the example lines it shows load as it says.
std::string users_personality_page() {
    // If the page cannot be opened the result is an empty string, and both tests below then fail:
    // one finds no rows, the other no example.
    std::ifstream in(std::string(OSVARIN_TEST_DATA_DIR) + "/../../docs/personality.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST_F(PersonalityTest, TheUsersListNamesEveryParameterWithItsDefaultAndRange) {
    std::istringstream page(users_personality_page());
    std::string line;
    const PersonalityParam* row = PERSONALITY_TABLE;
    while (std::getline(page, line)) {
        if (line.rfind("| `", 0) != 0) continue;
        // Must stop the test here, because the checks below would otherwise compare against the
        // end row and step past it.
        ASSERT_NE(row->name, nullptr) << "more rows than parameters: " << line;
        char name[64];
        int value = 0, low = 0, high = 0;
        // 63 characters leave room for the terminating zero in name. The columns are default,
        // lowest and highest value, in that order.
        ASSERT_EQ(sscanf(line.c_str(), "| `%63[^`]` | %d | %d | %d |", name, &value, &low, &high), 4) << line;
        EXPECT_STREQ(name, row->name);
        EXPECT_EQ(value, row->default_value) << name;
        EXPECT_EQ(low, row->min_value) << name;
        EXPECT_EQ(high, row->max_value) << name;
        ++row;
    }
    // The message is built only when the check fails, and then row->name is not null.
    EXPECT_EQ(row->name, nullptr) << "the list stops before " << row->name;
}

TEST_F(PersonalityTest, TheUsersExampleLinesSetTheirParameters) {
    std::istringstream page(users_personality_page());
    std::string line, example;
    while (std::getline(page, line) && line.rfind("    ", 0) != 0) {
    }
    // Takes only the first block indented by four blanks. The indent stays in the text, so the
    // loader has to skip blanks before a value.
    for (; line.rfind("    ", 0) == 0; std::getline(page, line)) example += line + "\n";
    ASSERT_FALSE(example.empty());
    const std::string out = load_text(example);
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    // None of these three is a default (8, 29 and 1), so the values can only have come from the
    // example lines.
    EXPECT_EQ(king_safety, 12);
    EXPECT_EQ(window, 40);
    EXPECT_EQ(use_null, 0);
}

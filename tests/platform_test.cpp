/*
 * Checks the platform layer's seeded random numbers, line reading, date text, file listings and
 * recognition of an open file under other names. The input tests load a string with
 * input_set_test_text and then consume it through reader state kept between calls, so the order of
 * calls matters. The two directory tests switch to a fresh temporary directory, then restore the
 * old one and delete what they created.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/platform.h"

TEST(Platform, RandomStaysInFifteenBitsAndRepeatsForASeed) {
    game_srand(12345);
    int first[5];
    for (int& v : first) {
        v = game_rand();
        EXPECT_GE(v, 0);
        EXPECT_LE(v, GAME_RAND_MAX);
    }
    // Seeding again must reset the whole generator state, so the same five values return in the
    // same order.
    game_srand(12345);
    for (int v : first) EXPECT_EQ(v, game_rand());
    // The classic 15-bit generator seeded with 1 starts 41, 18467, 6334.
    game_srand(1);
    EXPECT_EQ(game_rand(), 41);
    EXPECT_EQ(game_rand(), 18467);
    EXPECT_EQ(game_rand(), 6334);
}

TEST(Platform, LineReaderDropsCarriageReturnAndCutsLongLines) {
    input_set_test_text("abc\r\nde\rf\nghijklmnop\nlast");
    // Eight bytes hold seven characters and the terminating null, so the ten letters of the third
    // line need two reads. A piece without a newline is therefore either a cut line or an
    // unterminated last line.
    char buf[8];
    ASSERT_NE(input_read_line(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "abc\n");
    ASSERT_NE(input_read_line(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "de\rf\n");   // a carriage return inside a line stays
    ASSERT_NE(input_read_line(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "ghijklm");   // seven bytes, then the rest
    ASSERT_NE(input_read_line(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "nop\n");
    EXPECT_GT(input_bytes_waiting(), 0u);
    ASSERT_NE(input_read_line(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "last");      // a last line without newline
    EXPECT_EQ(input_read_line(buf, sizeof buf), nullptr);
    EXPECT_TRUE(input_has_ended());
    EXPECT_GT(input_bytes_waiting(), 0u);  // ended input counts as waiting
}

// The command loop asks, before it starts a search by itself, whether the input is
// over although no read has met its end yet.
TEST(Platform, ExhaustedInputIsSeenBeforeAReadMeetsTheEnd) {
    input_set_test_text("a\nb\n");
    char buf[8];
    EXPECT_FALSE(input_is_exhausted());
    ASSERT_NE(input_read_line(buf, sizeof buf), nullptr);
    EXPECT_FALSE(input_is_exhausted());   // "b" is still to come
    ASSERT_NE(input_read_line(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "b\n");
    EXPECT_FALSE(input_has_ended());      // no read has met the end yet
    // This query itself records the end: input_has_ended is false just before it and true just
    // after, with no read between. Swapping the checks would break the test.
    EXPECT_TRUE(input_is_exhausted());
    EXPECT_TRUE(input_has_ended());
}

TEST(Platform, TextFileReaderDropsCarriageReturn) {
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    fputs("one\r\ntwo\nthree\r\n", f);
    // The stream was just written, so it must go back to the start before it can be read.
    rewind(f);
    char buf[64];
    std::string all;
    while (read_text_line(buf, sizeof buf, f)) all += buf;
    fclose(f);
    EXPECT_EQ(all, "one\ntwo\nthree\n");
}

TEST(Platform, DateHasMonthDayYear) {
    // Eight characters, such as 01/31/99, plus the terminating null.
    char date[9];
    format_date_mmddyy(date);
    ASSERT_EQ(std::string(date).size(), 8u);
    EXPECT_EQ(date[2], '/');
    EXPECT_EQ(date[5], '/');
}

TEST(Platform, CandidateFileListingsUseFixedPatterns) {
    // mkdtemp overwrites the X characters in place, so this must be a writable array; it then
    // holds the real directory name.
    char tmpl[] = "/tmp/osvarin-list-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    char old_dir[4096];
    ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
    ASSERT_EQ(chdir(tmpl), 0);
    // b.pgn is created before a.pgn to show that listings are sorted, and x.pgn.bak shows that the
    // extension must end the name.
    const char* names[] = {"b.pgn", "a.pgn", "book.dat", "suite.epd", "notes.txt", "x.pgn.bak"};
    for (const char* n : names) fclose(fopen(n, "w"));
    struct {
        CandidateFiles kind;
        const char* listing;
    } cases[] = {
        {CandidateFiles::PGN, "a.pgn\nb.pgn\n"},
        {CandidateFiles::BOOK, "book.dat\n"},
        {CandidateFiles::EPD, "suite.epd\n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        list_candidate_files(c.kind);
        fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.listing);
    }
    // rmdir removes only empty directories, so the files go first.
    for (const char* n : names) unlink(n);
    EXPECT_EQ(chdir(old_dir), 0);
    rmdir(tmpl);
}

TEST(Platform, AnOpenFileIsKnownByEveryNameItHas) {
    char tmpl[] = "/tmp/osvarin-same-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    char old_dir[4096];
    ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
    ASSERT_EQ(chdir(tmpl), 0);
    fclose(fopen("games.pgn", "w"));
    // Both files are empty, so equal contents must not count as being the same file.
    fclose(fopen("other.pgn", "w"));
    ASSERT_EQ(link("games.pgn", "hard.pgn"), 0);
    ASSERT_EQ(symlink("games.pgn", "soft.pgn"), 0);
    FILE* open = fopen("games.pgn", "r");
    ASSERT_NE(open, nullptr);
    const struct {
        std::string name;
        bool same;
    } cases[] = {
        {"games.pgn", true},     {"./games.pgn", true}, {dir + "/games.pgn", true}, {"hard.pgn", true},
        {"soft.pgn", true},      {"other.pgn", false},  {"absent.pgn", false},      {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(names_open_file(c.name.c_str(), open), c.same) << c.name;
    fclose(open);
    for (const char* n : {"games.pgn", "other.pgn", "hard.pgn", "soft.pgn"}) unlink(n);
    EXPECT_EQ(chdir(old_dir), 0);
    rmdir(tmpl);
}

/*
 * Drives the opening book from its text file to the chosen move and back: book text is written to
 * a temporary folder, loaded, probed with positions, saved, and compared as text. The book and its
 * file name are globals, so the fixture empties the book and restores the name around each test.
 * Entries are found by the text of the position key, which is why tests build keys with
 * format_position_key or use a FEN already in that form. Console output is captured because the
 * messages are part of what is checked.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "board/position.h"
#include "board/types.h"
#include "frontend/book.h"
#include "frontend/frontend_settings.h"
#include "platform/platform.h"
#include "support/board_fixture.h"

namespace {

// Serves both as a FEN to set up and as a book key, so it must match character for character what
// format_position_key writes for the start position.
const char START_KEY[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// Binary mode keeps line ends and control bytes exactly as the test spelled them. If the file
// cannot be opened the test is marked failed, but the path is still returned.
std::string write_temp(const std::string& dir, const char* name, const std::string& text) {
    std::string path = dir + "/" + name;
    FILE* f = fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr) << path;
    if (f) {
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    return path;
}

std::string read_all(const std::string& path) {
    std::string text;
    FILE* f = fopen(path.c_str(), "rb");
    // A marker instead of an empty result, so that a file never created can be told from one
    // created with nothing in it.
    if (!f) return "<missing>";
    // Must be an int: in a char, the byte 0xff could not be told from EOF.
    int c;
    while ((c = getc(f)) != EOF) text.push_back(static_cast<char>(c));
    fclose(f);
    return text;
}

std::string key_of(const Position& pos) {
    // The longest key fits: 64 squares and 7 slashes, then 10 characters such as " w KQkq e3",
    // make 81 and a terminator.
    char key[112];
    format_position_key(pos, key);
    return key;
}

std::string move_text(Move m) {
    if (m == NO_MOVE) return "none";
    std::string s;
    // Squares count from a8 = 0 to h1 = 63, so ranks run backwards. Square 60 gives 60 & 7 = 4,
    // file e, and 60 >> 3 = 7, rank 8 - 7 = 1: e1.
    s += static_cast<char>('a' + (move_from(m) & 7));
    s += static_cast<char>('8' - (move_from(m) >> 3));
    s += static_cast<char>('a' + (move_to(m) & 7));
    s += static_cast<char>('8' - (move_to(m) >> 3));
    // Promotion codes start at 1 for the queen; the leading blank fills index 0, which means no
    // promotion.
    if (move_promotion(m)) s += " qrnb"[move_promotion(m)];
    if (move_is_special(m)) s += "*";
    return s;
}

// The book's moves of one entry as "e2e4{3} d2d4{1}" (a "*" marks the special flag).
std::string entry_text(int index) {
    std::string s;
    const BookEntry& e = book_entries[index];
    for (int j = 0; j < e.move_count; ++j) {
        if (j) s += ' ';
        s += move_text(e.moves[j]) + "{" + std::to_string(e.weights[j]) + "}";
    }
    return s;
}

// Every test starts and ends with an empty book and the default file name.
class Book : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_tables_initialised();
        free_opening_book();
        // Has to be a writable array, because mkdtemp puts the generated name over the X
        // characters.
        char tmpl[] = "/tmp/osvarin-book-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        strcpy(saved_name_, book_file_name);
        // SAVEBOOK lists the .dat files of the current folder: make it ours.
        ASSERT_NE(getcwd(saved_cwd_, sizeof saved_cwd_), nullptr);
        ASSERT_EQ(chdir(dir_.c_str()), 0);
    }
    // The working directory is left before the folder is removed. rmdir only removes an empty
    // folder, so a test that writes a file under a new name must add that name to the list;
    // unlinking one that does not exist does no harm.
    void TearDown() override {
        free_opening_book();
        strcpy(book_file_name, saved_name_);
        EXPECT_EQ(chdir(saved_cwd_), 0);
        // Remove what the tests wrote: a handful of files in a folder of our own.
        for (const char* n : {"book.dat", "out.dat", "again.dat", "x.dat"}) unlink((dir_ + "/" + n).c_str());
        rmdir(dir_.c_str());
    }
    // Loads text as the book file; returns what the loader printed.
    std::string load(const std::string& text) {
        // The previous book is not freed here, so loops that load several texts call
        // free_opening_book between cases.
        const std::string path = write_temp(dir_, "book.dat", text);
        snprintf(book_file_name, sizeof book_file_name, "%s", path.c_str());
        testing::internal::CaptureStdout();
        load_opening_book();
        return testing::internal::GetCapturedStdout();
    }
    // Runs SAVEBOOK with the given answer; returns what it printed.
    std::string save(const std::string& answer) {
        // The answer has to be in place before the save asks for the file name. It must bring its
        // own line end, since a name cut off by the end of input is refused.
        input_set_test_text(answer.c_str());
        testing::internal::CaptureStdout();
        save_opening_book();
        return testing::internal::GetCapturedStdout();
    }
    std::string loading_line(const std::string& tail) {
        return "Loading Opening Book " + std::string(book_file_name) + " ... OK\n" + tail;
    }
    std::string dir_;
    // Filled by strcpy, so it must be at least as large as book_file_name.
    char saved_name_[260];
    char saved_cwd_[4096];
};

TEST_F(Book, CountsArePrintedInTheSingularOnlyForOne) {
    const struct {
        const char* file;
        const char* report;
    } cases[] = {
        {"", "[0 Positions]\n"},
        {"#END#", "[0 Positions]\n"},
        {"k1 w - -\ne2e4{1}\n#END#", "[1 Position]\n"},
        {"k1 w - -\ne2e4{1}\nk2 w - -\nd2d4{1}\n#END#", "[2 Positions]\n"},
        // A key without its moves line is dropped; a last record without line end is kept.
        {"k1 w - -\ne2e4{1}\nk2 w - -", "[1 Position]\n"},
        {"k1 w - -\ne2e4{1}", "[1 Position]\n"},
        {"k1 w - -\n\n#END#", "[1 Position]\n"},
    };
    // The count is taken from the whole book, so each case must start with an empty one.
    for (const auto& c : cases) {
        const std::string printed = load(c.file);
        EXPECT_EQ(printed, loading_line(c.report)) << c.file;
        free_opening_book();
    }
}

TEST_F(Book, MissingFileIsReportedAndLeavesTheBookEmpty) {
    snprintf(book_file_name, sizeof book_file_name, "%s/none.dat", dir_.c_str());
    testing::internal::CaptureStdout();
    load_opening_book();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not find Opening Book " + std::string(book_file_name) + "!\n");
    EXPECT_EQ(book_entry_count, 0);
    // An unlikely value, to show that a probe of an empty book leaves the caller's percent
    // untouched.
    int percent = -7;
    EXPECT_EQ(probe_opening_book(position_from_fen(START_KEY), &percent), NO_MOVE);
    EXPECT_EQ(percent, -7);
}

TEST_F(Book, TokensAreReadByPosition) {
    // A token is two squares, at most one promotion letter, and a weight in braces. An unknown
    // letter is skipped and the move kept, as with c7c8x. The upper-case case follows from
    // character codes: E lies 32 below e, which is four ranks, so e2 = 52 becomes 20 = e6 and e4 =
    // 36 becomes 4 = e8.
    const struct {
        const char* line;
        const char* moves;
    } cases[] = {
        {"e2e4{25} d2d4{10}", "e2e4{25} d2d4{10}"},
        {"   e2e4{25}    g1f3{3}   ", "e2e4{25} g1f3{3}"},
        {"e2e4{1}d2d4{2}", "e2e4{1} d2d4{2}"},
        {"e7e8q{3} e7e8Q{4} a2a1n{1} b7b8B{2} c7c8x{5}", "e7e8q{3} e7e8q{4} a2a1n{1} b7b8b{2} c7c8{5}"},
        {"e1g1{7}", "e1g1{7}"},                     // castling comes back as the king's move
        {"E2E4{1}", "e6e8{1}"},                     // upper-case files give a wrong move
        {"e2e4{12345678901234}", "e2e4{2147483647}"},  // a huge weight is held within 32 bits
        {"e2e4{0} d2d4{", "e2e4{0}"},               // a token cut off by the line end is dropped
        {"e2e4", ""},
        {"A9z0{1} e2e4{2}", "e2e4{2}"},             // squares off the board are dropped
        {"", ""},
    };
    for (const auto& c : cases) {
        load(std::string("key w - -\n") + c.line + "\n#END#");
        // Must stop the test on failure, because the next line reads entry 0.
        ASSERT_EQ(book_entry_count, 1) << c.line;
        EXPECT_EQ(entry_text(0), c.moves) << c.line;
        free_opening_book();
    }
}

TEST_F(Book, WindowsLineEndsAndLongLinesReadAsUnixOnes) {
    std::string moves;
    // Makes a line of 529 characters: 10 tokens of 7, 50 of 8, and 59 blanks. Each weight equals
    // its index, so a lost or split token would shift the last one.
    for (int i = 0; i < 60; ++i) {
        if (i) moves += ' ';
        moves += "a2a3{" + std::to_string(i) + "}";
    }
    load(std::string(START_KEY) + "\r\n" + moves + "\r\nsecond w - -\r\nd2d4{1}\r\n#END#\r\n");
    ASSERT_EQ(book_entry_count, 2);
    EXPECT_STREQ(book_entries[0].position_key, START_KEY);
    EXPECT_EQ(book_entries[0].move_count, 60);
    EXPECT_EQ(book_entries[0].weights[59], 59);
    EXPECT_STREQ(book_entries[1].position_key, "second w - -");
    EXPECT_EQ(entry_text(1), "d2d4{1}");
    // Finding the entry by the plain key shows that no carriage return stayed at its end.
    EXPECT_EQ(find_book_entry(START_KEY), 0);
}

TEST_F(Book, GarbageNeverCrashesTheReader) {
    std::string junk = "\x01\xff\x80garbage\n{{{}}}}{9\n";
    // 37 is odd, so the first 256 steps already produce each byte value once, line ends and zero
    // bytes among them.
    for (int i = 0; i < 300; ++i) junk += static_cast<char>((i * 37) & 0xff);
    junk += std::string(5000, 'x') + "\n" + std::string(3000, '{') + "\n";
    // Reaching the bracket of the count report means that the loader read to the end; how many
    // entries it made of the junk is left open.
    EXPECT_NE(load(junk).find("OK\n["), std::string::npos);
    // Keys end at the first control character or high byte.
    EXPECT_STREQ(book_entries[0].position_key, "");
    int percent;
    EXPECT_EQ(probe_opening_book(position_from_fen(START_KEY), &percent), NO_MOVE);
}

TEST_F(Book, ProbeChoosesByWeightWithTheSharedGenerator) {
    load(std::string(START_KEY) + "\ne2e4{3} d2d4{1}\n#END#");
    const Position start = position_from_fen(START_KEY);
    int seen_first = 0, seen_second = 0;
    for (unsigned k = 1; k <= 40; ++k) {
        const unsigned seed = k * 2654435761u;
        // Seeding twice with the same value makes r the very number the probe will draw. This
        // holds only while the probe takes its choice from the first number after seeding.
        game_srand(seed);
        const int r = game_rand();
        game_srand(seed);
        int percent = 0;
        const Move m = probe_opening_book(start, &percent);
        // Weight 3 of a total of 4 gets three quarters of 32768, that is the values below 24576;
        // the rest fall to the second move.
        if (r < 24576) {
            EXPECT_EQ(move_text(m), "e2e4") << r;
            EXPECT_EQ(percent, 75);
            ++seen_first;
        } else {
            EXPECT_EQ(move_text(m), "d2d4") << r;
            EXPECT_EQ(percent, 25);
            ++seen_second;
        }
    }
    // Guards the loop itself: if the seeds fell on one side only, one of the two branches would
    // never have been checked.
    EXPECT_GT(seen_first, 0);
    EXPECT_GT(seen_second, 0);
}

TEST_F(Book, ZeroWeightsAndIllegalTokensAreNeverPlayed) {
    const Position start = position_from_fen(START_KEY);
    // Illegal moves are left out of the total as well as the choice: with three weights of 9 on
    // unplayable moves, g1f3{1} still reports 100 percent. In the last case the weights add up to
    // 6442450941, more than 32 bits hold, and each move gets 33 percent, rounded down.
    const struct {
        const char* moves;
        const char* result;
        int percent;
    } cases[] = {
        {"e2e4{0} d2d4{0}", "none", 0},
        {"e2e4{0} d2d4{5}", "d2d4", 100},
        {"e2e5{9} e1g1{9} e7e5{9} g1f3{1}", "g1f3", 100},   // only the legal move counts
        {"a7a8q{4}", "none", 0},
        {"e2e4{2147483647} d2d4{2147483647} c2c4{2147483647}", "e2e4", 33},
    };
    for (const auto& c : cases) {
        load(std::string(START_KEY) + "\n" + c.moves + "\n#END#");
        game_srand(1);   // first value 41: the first legal move with weight
        int percent = 0;
        EXPECT_EQ(move_text(probe_opening_book(start, &percent)), c.result) << c.moves;
        EXPECT_EQ(percent, c.percent) << c.moves;
        free_opening_book();
    }
}

TEST_F(Book, BookMovesComeBackWithTheirSpecialFlag) {
    const Position castle = position_from_fen("r3k2r/pppq1ppp/2n1bn2/3pp3/3PP3/2N1BN2/PPPQ1PPP/R3K2R w KQkq -");
    const Position passant = position_from_fen("rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6");
    // The file holds bare squares, so the flag cannot come from there: the probe has to return the
    // matching legal move, not the word stored in the book.
    load(key_of(castle) + "\ne1g1{1}\n" + key_of(passant) + "\ne5f6{1}\n#END#");
    int percent;
    EXPECT_EQ(probe_opening_book(castle, &percent), WHITE_SHORT_CASTLE_MOVE);
    EXPECT_EQ(move_text(probe_opening_book(passant, &percent)), "e5f6*");
    // Without the right the king's two-square step is no move at all.
    Position no_right = castle;
    // Castling rights are part of the key, so this position would not find the entry loaded above.
    // It gets one of its own with e1g1, which leaves legality as the only reason for refusing the
    // move.
    no_right.castling_rights = CASTLE_BLACK_SHORT | CASTLE_BLACK_LONG;
    add_book_move(add_book_entry(key_of(no_right).c_str()), make_move_word(60, 62), 5);
    EXPECT_EQ(probe_opening_book(no_right, &percent), NO_MOVE);
}

TEST_F(Book, OnlyPositionsWithFiftyFiveMaterialPointsOrMoreUseTheBook) {
    // Points are those of both sides together. Two queens and two bishops are 18 + 6 = 24, leaving
    // 54; two queens and one rook are 18 + 5 = 23, leaving 55, the lowest total still served.
    const struct {
        const char* fen;
        int points;
        bool used;
    } cases[] = {
        {START_KEY, 78, true},
        // Queens and the c-bishops off: 78 - 24.
        {"rn2kbnr/pppppppp/8/8/8/8/PPPPPPPP/RN2KBNR w KQkq -", 54, false},
        // Queens and one rook off: 78 - 23.
        {"rnb1kbn1/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR w KQq -", 55, true},
    };
    for (const auto& c : cases) {
        const Position pos = position_from_fen(c.fen);
        // Confirms the arithmetic of the table first, so that a change in piece values is not
        // mistaken for a change in the book's limit.
        ASSERT_EQ(pos.white_material + pos.black_material, c.points) << c.fen;
        const int index = add_book_entry(key_of(pos).c_str());
        add_book_move(index, make_move_word(52, 36), 1);   // e2e4
        int percent = 0;
        EXPECT_EQ(probe_opening_book(pos, &percent) != NO_MOVE, c.used) << c.fen;
        free_opening_book();
    }
}

TEST_F(Book, TheFirstOfTwoEqualKeysIsTheOneFound) {
    load(std::string(START_KEY) + "\ne2e4{1}\n" + START_KEY + "\nd2d4{1}\n#END#");
    // Equal keys are not merged: both records stay in the book, and the later one is simply never
    // reached by a probe.
    EXPECT_EQ(book_entry_count, 2);
    int percent;
    EXPECT_EQ(move_text(probe_opening_book(position_from_fen(START_KEY), &percent)), "e2e4");
}

TEST_F(Book, AddingStopsAtTheLargestMoveCount) {
    const int index = add_book_entry("some key");
    ASSERT_EQ(index, 0);
    // These numbers are not real moves: adding does not check legality, which is left to the
    // probe.
    for (int i = 0; i < BOOK_MAX_MOVES; ++i) ASSERT_TRUE(add_book_move(index, static_cast<Move>(i), i));
    EXPECT_FALSE(add_book_move(index, 200, 1));
    EXPECT_EQ(book_entries[index].move_count, BOOK_MAX_MOVES);
    EXPECT_EQ(find_book_entry("some key"), 0);
    // Keys are compared whole, so a mere beginning of one does not match.
    EXPECT_EQ(find_book_entry("some"), -1);
    // Only entry 0 exists, so index 1 is refused like a full entry, with false.
    EXPECT_FALSE(add_book_move(1, 0, 1));
}

TEST_F(Book, SaveAndReloadReproduceTheBook) {
    std::string long_line;
    // Fills one entry to the limit with seven-digit weights and all four promotion letters in
    // turn, so its line is about as long as a full entry's gets here.
    for (int i = 0; i < BOOK_MAX_MOVES; ++i) {
        if (i) long_line += ' ';
        long_line += "h7h8";
        long_line += "qrnb"[i % 4];
        long_line += '{';
        long_line += std::to_string(1000000 + i);
        long_line += '}';
    }
    load(std::string(START_KEY) + "\n  e2e4{25}   d2d4{10}\n" + "k7/8 b - -\n\n" + "long w - -\n" + long_line +
         "\n#END#");
    ASSERT_EQ(book_entry_count, 3);
    // Learned moves keep their flag; castling goes out as the king's squares.
    const int learned = add_book_entry("learned w KQ -");
    add_book_move(learned, WHITE_SHORT_CASTLE_MOVE, 2);
    add_book_move(learned, BLACK_LONG_CASTLE_MOVE, 3);
    add_book_move(learned, static_cast<Move>(make_move_word(28, 19) | MOVE_SPECIAL), 4);   // e5d6 en passant

    const std::string out = dir_ + "/out.dat";
    // Only book.dat is listed although out.dat is the target: the listing is printed before the
    // output file is created.
    EXPECT_EQ(save(out + "\n"), std::string("Directory of .dat Files\n\nbook.dat\n") +
                                    "\nOutput Book File Name ('.' to cancel) : Book Saved OK!\n");
    // Saving keeps the order of the entries but not the spacing: tokens are parted by one blank,
    // an entry without moves keeps its empty line, and nothing follows the end mark.
    const std::string expected = std::string(START_KEY) + "\ne2e4{25} d2d4{10}\n" + "k7/8 b - -\n\n" +
                                 "long w - -\n" + long_line + "\n" + "learned w KQ -\ne1g1{2} e8c8{3} e5d6{4}\n#END#";
    EXPECT_EQ(read_all(out), expected);

    // Emptied so that what is compared next can only have come from the saved file.
    free_opening_book();
    snprintf(book_file_name, sizeof book_file_name, "%s", out.c_str());
    testing::internal::CaptureStdout();
    load_opening_book();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[4 Positions]"), std::string::npos);
    ASSERT_EQ(book_entry_count, 4);
    EXPECT_EQ(book_entries[2].move_count, BOOK_MAX_MOVES);
    EXPECT_EQ(entry_text(3), "e1g1{2} e8c8{3} e5d6{4}");   // read back without the flag
    // A second save gives the same file.
    const std::string again = dir_ + "/again.dat";
    // The printed text is not compared here, because the folder now holds more than one .dat file.
    // Equal contents show that dropping the special flag on reload loses nothing the file records.
    save(again + "\n");
    EXPECT_EQ(read_all(again), expected);
}

TEST_F(Book, SaveWritesNothingWithoutAWholeName) {
    add_book_move(add_book_entry(START_KEY), make_move_word(52, 36), 1);
    const std::string x = dir_ + "/x.dat";
    // No .dat file has been written in this test, so the listing is empty and only its blank lines
    // remain.
    const std::string prompt = "Directory of .dat Files\n\n\nOutput Book File Name ('.' to cancel) : ";
    EXPECT_EQ(save(".\n"), prompt);
    EXPECT_EQ(save(""), prompt);                // end of input
    EXPECT_EQ(save(x), prompt);                 // cut off by the end of input
    // The refused name must not have left an empty file behind either.
    EXPECT_EQ(read_all(x), "<missing>");
    const std::string missing = dir_ + "/no/such/dir.dat";
    EXPECT_EQ(save(missing + "\n"), prompt + "Can't Open Output File " + missing + "!\n");
    // A file that opens but cannot take the text is no saved book.
    if (access("/dev/full", W_OK) == 0) {
        EXPECT_EQ(save("/dev/full\n"),
                  prompt + "Could not write Output File /dev/full: " + strerror(ENOSPC) + "!\n");
    }
    // A name longer than a line is refused and its rest is not left for the commands.
    input_set_test_text((std::string(300, 'n') + "\nnext\n").c_str());
    testing::internal::CaptureStdout();
    save_opening_book();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Can't Open Output File nnn"), std::string::npos);
    char line[64];
    // If part of the long name were still waiting, this read would return it, and the command loop
    // would take it for a command.
    ASSERT_NE(input_read_line(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "next\n");
    input_set_test_text("");
}

}  // namespace

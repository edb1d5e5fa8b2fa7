/*
 * Registers endgame table files from small folders built for each test, then checks which files
 * are taken, the largest number of men found, the text printed and how bad files end the program.
 * The fixture saves the global path list before a test and restores it afterwards; start_with goes
 * through that list, while the other tests hand their folder straight to the registration. Runs
 * that must end the program happen in a child process whose standard output is sent to standard
 * error, the stream a death test matches. The damage helpers edit the bytes of one good compressed
 * table.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "board/settings.h"
#include "support/tablebase_fixture.h"
#include "tablebases/cache.h"
#include "tablebases/class_table.h"
#include "tablebases/decoder.h"
#include "tablebases/fatal_error.h"
#include "tablebases/maker/encoder.h"
#include "tablebases/registration.h"
#include "tablebases/tablebases.h"

namespace {

// tablebase_path is shared by the whole process, so a test that changed it for good would leak its
// own folder into later tests.
class TablebaseRegistration : public TablebaseFolderTest {
  protected:
    void SetUp() override {
        TablebaseFolderTest::SetUp();
        strcpy(saved_path_, tablebase_path);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the path goes back first, then the base class cleans up.
        strcpy(tablebase_path, saved_path_);
        TablebaseFolderTest::TearDown();
    }
    std::string plain(const char* name) { return tablebase_plain_dir() + "/" + name; }
    std::string compressed(const char* name) { return tablebase_compressed_dir() + "/" + name; }
    // start_tablebases over the list, with what it prints.
    std::string start_with(const std::string& list) {
        // The list passes through a fixed-size global and is cut if too long, so the test of long
        // folder names calls register_tablebases directly.
        snprintf(tablebase_path, sizeof tablebase_path, "%s", list.c_str());
        testing::internal::CaptureStdout();
        start_tablebases();
        return testing::internal::GetCapturedStdout();
    }
    // strcpy copies without a bound, so this has to be at least as large as tablebase_path.
    char saved_path_[260];
};

// A registration run whose "*** " message (printed on standard output) must match.
#define EXPECT_REGISTRATION_ENDS(list, message)                                        \
    EXPECT_EXIT(                                                                       \
        {                                                                              \
            dup2(2, 1);                                                                \
            init_tablebases((list).c_str());                                           \
            exit(0);                                                                   \
        },                                                                             \
        ::testing::ExitedWithCode(1), regex_quote(message))

TEST_F(TablebaseRegistration, NoFilesPrintsOnlyTheCheckingLine) {
    EXPECT_EQ(start_with(dir_), "Checking for Tablebase Files\n");
    EXPECT_EQ(tablebase_max_men, 0);
    EXPECT_EQ(tb_cache_entry_count, 0);
}

TEST_F(TablebaseRegistration, MenCountFollowsTheLargestClassFound) {
    copy_whole_file(plain("kpk.nbb"), dir_ + "/kpk.nbb");
    EXPECT_EQ(start_with(dir_), "Checking for Tablebase Files\nIncluding 3-man Endgame Table Bases\n");
    EXPECT_EQ(tablebase_max_men, 3);
    EXPECT_EQ(tb_cache_entry_count, 253);
    // The second index is the side to move: 0 for .nbw files, 1 for .nbb files. Only kpk.nbb is
    // present, so slot 0 stays null.
    EXPECT_EQ(endgame_classes[1].path[0], nullptr);
    EXPECT_EQ(endgame_classes[1].path[1], dir_ + "/kpk.nbb");

    // A sparse file of the expected length is enough, as registration here does not need real
    // contents. Nothing is reset between the steps: the same folder is registered again with one
    // more file, and the count climbs from 3 to 4 to 6.
    make_sparse_file(dir_ + "/kqkr.nbw", endgame_classes[19].entry_count[0]);
    EXPECT_EQ(start_with(dir_), "Checking for Tablebase Files\nIncluding 4-man Endgame Table Bases\n");
    make_sparse_file(dir_ + "/knnknn.nbw", endgame_classes[146].entry_count[0]);
    EXPECT_EQ(register_tablebases(dir_), 6);
}

TEST_F(TablebaseRegistration, SymmetricClassesAreLookedForOnlyAsWhiteToMove) {
    // Both sides of knkn have the same men, so one table can answer for either side with the
    // colours swapped. A lone .nbb file therefore counts for nothing, and it stays out even once
    // the .nbw file is there.
    make_sparse_file(dir_ + "/knkn.nbb", endgame_classes[8].entry_count[1]);
    EXPECT_EQ(register_tablebases(dir_), 0);
    make_sparse_file(dir_ + "/knkn.nbw", endgame_classes[8].entry_count[0]);
    EXPECT_EQ(register_tablebases(dir_), 4);
    EXPECT_EQ(endgame_classes[8].path[1], nullptr);
}

TEST_F(TablebaseRegistration, EveryNameOfTheFileIsTried) {
    const char* names[] = {"kqk.nbw", "kqk.nbw.emd", "kqk_nbw.emd", "kqknbw.emd"};
    for (int i = 0; i < 4; i++) {
        // Each name gets a subfolder to itself, so no other name can explain a success. Index 0 is
        // the plain table; the other three are the same compressed bytes under different names.
        std::string sub = dir_ + "/" + std::to_string(i);
        mkdir(sub.c_str(), 0755);
        copy_whole_file(i == 0 ? plain("kqk.nbw") : compressed("kqk.nbw.emd"), sub + "/" + names[i]);
        reset_tablebases();
        EXPECT_EQ(register_tablebases(sub), 3) << names[i];
        EXPECT_EQ(endgame_classes[5].path[0], sub + "/" + names[i]);
        // Decoding data belongs to compressed files alone: pass 0 expects no decode_info, a count
        // of 0 and no decode block, passes 1 to 3 expect all of them.
        EXPECT_EQ(endgame_classes[5].decode_info[0] != nullptr, i > 0) << names[i];
        EXPECT_EQ(tb_compressed_file_count, i > 0 ? 1 : 0);
        EXPECT_EQ(tb_decode_block != nullptr, i > 0);
    }
}

TEST_F(TablebaseRegistration, TheFirstDirectoryOfTheListWins) {
    std::string first = dir_ + "/first", second = dir_ + "/second";
    mkdir(first.c_str(), 0755);
    mkdir(second.c_str(), 0755);
    copy_whole_file(plain("kqk.nbw"), first + "/kqk.nbw");
    copy_whole_file(plain("kqk.nbw"), second + "/kqk.nbw");
    // krk.nbb exists in the second folder alone, which shows that the search goes on through the
    // list for classes the first folder lacks. Both list separators, the semicolon and the comma,
    // are covered.
    copy_whole_file(plain("krk.nbb"), second + "/krk.nbb");
    EXPECT_EQ(register_tablebases(first + ";" + second), 3);
    EXPECT_EQ(endgame_classes[5].path[0], first + "/kqk.nbw");
    EXPECT_EQ(endgame_classes[4].path[1], second + "/krk.nbb");
    reset_tablebases();
    EXPECT_EQ(register_tablebases(second + "," + first), 3);
    EXPECT_EQ(endgame_classes[5].path[0], second + "/kqk.nbw");
}

TEST_F(TablebaseRegistration, AnEmptyEntryMeansTheCurrentDirectory) {
    copy_whole_file(plain("kqk.nbw"), dir_ + "/kqk.nbw");
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    // The empty entry is in turn the whole list, the gap between two commas and the end after a
    // semicolon.
    for (const char* list : {"", "/nonexistent,,/nowhere", "/nonexistent;"}) {
        reset_tablebases();
        EXPECT_EQ(register_tablebases(list), 3) << list;
        // For an empty entry the stored path is the bare file name, with no slash in front.
        EXPECT_STREQ(endgame_classes[5].path[0], "kqk.nbw") << list;
    }
    // The working directory belongs to the process, so later tests would otherwise run inside this
    // test's folder.
    ASSERT_EQ(chdir(previous), 0);
}

TEST_F(TablebaseRegistration, DirectoriesOfAnyLengthAreUsed) {
    std::string deep = dir_;
    for (int i = 0; i < 3; i++) {
        // Three names of 120 characters, each with a slash, add 363 characters to dir_, while each
        // single name stays within the usual limit of 255.
        deep += "/" + std::string(120, static_cast<char>('a' + i));
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    }
    copy_whole_file(plain("kqk.nbw"), deep + "/kqk.nbw");
    ASSERT_GT(deep.size(), 300u);
    EXPECT_EQ(register_tablebases(deep), 3);
    EXPECT_EQ(endgame_classes[5].path[0], deep + "/kqk.nbw");
}

TEST_F(TablebaseRegistration, PlainWideFilesOfAnyLengthAreAccepted) {
    // Ten bytes stand for a class of 2723107830 entries and are still accepted, unlike the kqk
    // file with one byte too many in the next test. That entry count is above 2147483647, so it
    // needs an unsigned 32-bit type.
    write_whole_file(dir_ + "/krnknn.nbw", std::vector<uint8_t>(10, 1));
    EXPECT_EQ(register_tablebases(dir_), 6);
    EXPECT_EQ(endgame_classes[151].entry_count[0], 2723107830u);
}

TEST_F(TablebaseRegistration, PlainFileOfTheWrongLengthEndsTheProgram) {
    std::vector<uint8_t> bytes = read_whole_file(plain("kqk.nbw"));
    bytes.push_back(0);
    write_whole_file(dir_ + "/kqk.nbw", bytes);
    EXPECT_REGISTRATION_ENDS(dir_, "*** " + dir_ + "/kqk.nbw corrupted\n");
}

// A damaged copy of the compressed kqk table.
struct Damage {
    // Names the case in a failure report; message is the ending expected after the path. The
    // changes are plain function pointers, so their lambdas cannot capture anything.
    const char* what;
    void (*apply)(std::vector<uint8_t>&);
    const char* message;
};

uint32_t header_size(const std::vector<uint8_t>& f) {
    // The header size is stored at bytes 64 to 67, most significant byte first; put32 writes the
    // same order, so 83 becomes 0, 0, 0, 83.
    return (uint32_t{f[64]} << 24) | (uint32_t{f[65]} << 16) | (uint32_t{f[66]} << 8) | f[67];
}
void put32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) f[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
// Gives a changed header a matching check value again.
void reseal(std::vector<uint8_t>& f) {
    uint32_t h = header_size(f);
    // The check value fills the last four bytes of the header and covers everything before them,
    // so resealing must come after the other changes and needs a true header size.
    put32(f, h - 4, tb_crc32(f.data(), h - 4));
}

TEST_F(TablebaseRegistration, DamagedCompressedHeadersEndTheProgram) {
    // Cases that call reseal carry a matching check value, so it is the changed field itself that
    // must be refused. A block count of 0x10000000, at 8 bytes a block, would need 2147483648
    // bytes of header.
    const Damage damages[] = {
        {"short", [](std::vector<uint8_t>& f) { f.resize(79); }, "read error"},
        {"signature", [](std::vector<uint8_t>& f) { f[3] ^= 1; }, "read error"},
        {"check value", [](std::vector<uint8_t>& f) { f[header_size(f) - 1] ^= 1; }, "file broken"},
        {"header size", [](std::vector<uint8_t>& f) { put32(f, 64, 83); }, "file broken"},
        {"mark", [](std::vector<uint8_t>& f) { f[71] = 23; }, "file broken"},
        {"tag", [](std::vector<uint8_t>& f) { f[79] = 0; }, "file broken"},
        {"block bits", [](std::vector<uint8_t>& f) { f[70] = 17; }, "file broken"},
        {"header past the end", [](std::vector<uint8_t>& f) { put32(f, 64, static_cast<uint32_t>(f.size() + 1)); }, "out of memory"},
        {"no blocks", [](std::vector<uint8_t>& f) { put32(f, 72, 0), reseal(f); }, "file broken"},
        {"fields past the header", [](std::vector<uint8_t>& f) { put32(f, 72, 0x10000000), reseal(f); }, "file broken"},
        {"description", [](std::vector<uint8_t>& f) {
             // Width 31 for the lengths of the first-level description: far more bits
             // than the header holds.
             uint32_t n = (uint32_t{f[72]} << 24) | (uint32_t{f[73]} << 16) | (uint32_t{f[74]} << 8) | f[75];
             // Skips the 80 fixed bytes, 8 bytes for each block and n + 25 fields of 13 bits,
             // rounded up to whole bytes. With n = 1 that is 80 + 8 + (338 + 7) / 8 = 131.
             size_t start = 80 + 8 * n + ((n + 25) * 13 + 7) / 8;
             f[start] = 0x3F;
             reseal(f);
         }, "file broken"},
    };
    std::vector<uint8_t> good = read_whole_file(compressed("kqk.nbw.emd"));
    // Keeps the fixed offsets used above, the highest being 79, inside the file.
    ASSERT_GT(good.size(), 200u);
    for (const Damage& d : damages) {
        // Each case starts from a fresh copy, so damages never add up.
        std::vector<uint8_t> bad = good;
        d.apply(bad);
        write_whole_file(dir_ + "/kqk.nbw.emd", bad);
        std::string path = dir_ + "/kqk.nbw.emd";
        EXPECT_REGISTRATION_ENDS(dir_, "*** Unable to read " + path + " - " + d.message + "\n") << d.what;
    }
}

TEST_F(TablebaseRegistration, CompressedFileOfOtherBlockSizeOrLengthEndsTheProgram) {
    // The maker writes no such file: its encoder makes one here.
    maker::EncodeOptions blocks_of_4096;
    // Block sizes are powers of two: 12 bits make 4096 bytes.
    blocks_of_4096.block_bits = 12;
    write_whole_file(dir_ + "/kqk.nbw.emd", maker::encode_compressed(read_whole_file(plain("kqk.nbw")), blocks_of_4096));
    EXPECT_REGISTRATION_ENDS(dir_, "*** " + dir_ + "/kqk.nbw.emd: Unsupported block size 4096\n");

    // The kqk table under the name of krk: its length is not krk's.
    remove((dir_ + "/kqk.nbw.emd").c_str());
    // The earlier kqk file had to go first, since it could end the run with its own block size
    // message.
    copy_whole_file(compressed("kqk.nbw.emd"), dir_ + "/krk_nbw.emd");
    EXPECT_REGISTRATION_ENDS(dir_, "*** " + dir_ + "/krk_nbw.emd corrupted\n");
}

TEST_F(TablebaseRegistration, FailedAllocationEndsTheProgram) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer stops impossible allocations itself";
#endif
    // The size is within 4096 bytes of the largest size_t, so no allocator can grant it. Only the
    // fixed text is quoted, because its asterisks would act as operators in the pattern; the
    // number is left open.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            counted_alloc(SIZE_MAX - 4095);
            exit(0);
        },
        ::testing::ExitedWithCode(1), regex_quote("*** Cannot allocate ") + "[0-9]+ bytes of memory");
}

}  // namespace

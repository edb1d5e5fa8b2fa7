/*
 * Checks how table bytes travel from a file through the block cache to a probe value. Each file
 * test writes tables with chosen bytes into its own folder, registers them, and then reads either
 * raw bytes by block and offset or values by entry index. Blocks hold 8192 bytes, so byte 8192 of
 * a file is offset 0 of block 1. Several tests also look at the cache's global lists, to see which
 * blocks were loaded, kept or dropped.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/tablebase_fixture.h"
#include "tablebases/cache.h"
#include "tablebases/class_table.h"
#include "tablebases/registration.h"

namespace {

// Row numbers in endgame_classes, which the read and probe calls take as class ids.
constexpr int KQK = 5, KNKP = 7, KNKN = 8, KPPKP = 36, KBNKNN = 147, KRNKNN = 151;

class TablebaseCache : public TablebaseFolderTest {};

// Walks the list without reading through the cache, so that looking neither loads a block nor
// changes the order of use.
const TbCacheEntry* cached(int class_id, int side, int block) {
    for (const TbCacheEntry* e = tb_cache_lru_head; e; e = e->lru_next)
        if (e->class_id == class_id && e->side == side && e->block == block) return e;
    return nullptr;
}

TEST_F(TablebaseCache, EntriesFitTheMemoryGiven) {
    std::vector<uint8_t> memory(sizeof(TbCacheEntry) + TB_CACHE_DATA_SIZE);
    // One byte too few for the entry structure alone: the call reports 0 and no entry exists.
    EXPECT_EQ(set_table_cache_memory(memory.data(), sizeof(TbCacheEntry) - 1), 0);
    EXPECT_EQ(tb_cache_entry_count, 0);
    EXPECT_NE(set_table_cache_memory(memory.data(), memory.size()), 0);
    EXPECT_EQ(tb_cache_entry_count, 1);
    std::vector<uint8_t> big(TB_CACHE_MEMORY_SIZE);
    EXPECT_NE(set_table_cache_memory(big.data(), big.size()), 0);
    // The tests below rely on this 253 when they fill the cache exactly or by one block too many.
    EXPECT_EQ(tb_cache_entry_count, 253);
    // The cache must let go of `big` before the vector is destroyed; the reset in TearDown comes
    // only after that.
    set_table_cache_memory(nullptr, 0);
}

TEST_F(TablebaseCache, StoredBytesBecomeValuesAcrossBlockBoundaries) {
    std::vector<uint8_t> table(endgame_classes[KQK].entry_count[0], 0);
    table[1] = 127;
    table[2] = 0x80;  // -128
    table[3] = 0x81;  // -127
    table[8191] = 126;
    table[8192] = 0x82;  // -126
    table[table.size() - 1] = 5;
    write_whole_file(path("kqk.nbw"), table);
    ASSERT_EQ(register_tablebases(dir_), 3);
    EXPECT_EQ(read_table_byte_cached(KQK, 0, 0, 8191), 126);
    EXPECT_EQ(read_table_byte_cached(KQK, 0, 1, 0), -126);
    struct Case {
        uint32_t index;
        int value;
    };
    // A positive byte b stands for 32640 + b, so 5 gives 32645; a negative one for b - 32640, so
    // -126 gives -32766. Three bytes fall outside this: 127 is unknown, -128 gives 32640 and -127
    // gives -32640. Index 25628 is the last entry, and 25629 lies one past the end.
    const Case cases[] = {{0, 0},      {1, TB_VALUE_UNKNOWN}, {2, 32640},        {3, -32640},
                          {8191, 32766}, {8192, -32766},      {25628, 32645},    {25629, TB_VALUE_UNKNOWN}};
    for (const Case& c : cases) EXPECT_EQ(probe_table_value(KQK, 0, c.index), c.value) << c.index;
}

TEST_F(TablebaseCache, WideEntriesCombineTheirBytesAsUnsigned) {
    // Cached blocks full of 0x55 first, so that a short block lands in a used entry.
    write_whole_file(path("knkp.nbw"), std::vector<uint8_t>(endgame_classes[KNKP].entry_count[0], 0x55));
    // One full block and a single two-byte entry, so the second block has only 2 valid bytes.
    std::vector<uint8_t> wide(8194, 0);
    wide[0] = 0x34;
    wide[1] = 0x12;
    wide[8190] = 0xFF;
    wide[8191] = 0x01;
    wide[8192] = 0x00;
    wide[8193] = 0x80;
    write_whole_file(path("krnknn.nbw"), wide);
    ASSERT_EQ(register_tablebases(dir_), 6);
    // Uses up all 253 entries, so each wide block has to replace one full of 0x55.
    for (int b = 0; b < 253; b++) ASSERT_EQ(read_table_byte_cached(KNKP, 0, b, 17), 0x55);
    EXPECT_EQ(probe_table_value(KRNKNN, 0, 0), 0x1234);
    // Bytes 0xFF and 0x01, low byte first: 0x01FF = 511. A sign-extended low byte would give
    // 0x0100 - 1 = 255.
    EXPECT_EQ(probe_table_value(KRNKNN, 0, 4095), 0x01FF);  // not 0x0100 - 1
    EXPECT_EQ(probe_table_value(KRNKNN, 0, 4096), -32768);
    // Byte 8194 is beyond the data, and the old 0x55 bytes of the reused entry must not show
    // through. Such a read does not drop the table, as the next line checks.
    EXPECT_EQ(probe_table_value(KRNKNN, 0, 4097), TB_VALUE_UNKNOWN);  // past the end of the file
    EXPECT_NE(endgame_classes[KRNKNN].path[0], nullptr);
}

TEST_F(TablebaseCache, LeastRecentlyUsedBlocksMakeRoom) {
    write_whole_file(path("knkp.nbw"), std::vector<uint8_t>(endgame_classes[KNKP].entry_count[0], 1));
    ASSERT_EQ(register_tablebases(dir_), 4);
    // 254 blocks for 253 entries: the last one pushes out block 0, the oldest, and no other.
    for (int b = 0; b < 254; b++) ASSERT_EQ(read_table_byte_cached(KNKP, 0, b, 0), 1);
    EXPECT_EQ(cached(KNKP, 0, 0), nullptr);
    EXPECT_NE(cached(KNKP, 0, 1), nullptr);
    read_table_byte_cached(KNKP, 0, 0, 0);
    const TbCacheEntry* first = cached(KNKP, 0, 0);
    ASSERT_NE(first, nullptr);
    // With block 0 these make 253, so it survives as the least recently used. The read after the
    // loop must find it in the same entry and move it to the head.
    for (int b = 300; b < 552; b++) read_table_byte_cached(KNKP, 0, b, 0);  // 252 others
    read_table_byte_cached(KNKP, 0, 0, 0);
    EXPECT_EQ(cached(KNKP, 0, 0), first);
    EXPECT_EQ(tb_cache_lru_head, first);

    // A hit on the most recent entry, first in its bucket, changes neither list.
    const TbCacheEntry* tail = tb_cache_lru_tail;
    TbCacheEntry* bucket = endgame_classes[KNKP].cache_buckets[0][0];
    read_table_byte_cached(KNKP, 0, 0, 5);
    EXPECT_EQ(tb_cache_lru_head, first);
    EXPECT_EQ(tb_cache_lru_tail, tail);
    EXPECT_EQ(endgame_classes[KNKP].cache_buckets[0][0], bucket);
    EXPECT_EQ(first->lru_prev, nullptr);
    EXPECT_EQ(first->bucket_prev, nullptr);

    // None of these blocks is cached at this point, so each one evicts another; block 0, the most
    // recently used, goes with the last.
    for (int b = 1; b < 254; b++) read_table_byte_cached(KNKP, 0, b, 0);  // 253 others
    EXPECT_EQ(cached(KNKP, 0, 0), nullptr);
}

TEST_F(TablebaseCache, FixedEntriesOfKppkpNeedNoBlockRead) {
    const uint32_t fixed[] = {56802428u, 56811076u, 56849992u, 56858640u, 59592489u, 67775659u, 71071628u};
    for (uint32_t index : fixed) EXPECT_EQ(probe_table_value(KPPKP, 1, index), TB_VALUE_UNKNOWN) << "no table";

    // Both tables registered, holding draws: the fixed entries are answered without
    // reading the black-to-move file, every other entry from the files.
    make_sparse_file(path("kppkp.nbw"), endgame_classes[KPPKP].entry_count[0]);
    make_sparse_file(path("kppkp.nbb"), endgame_classes[KPPKP].entry_count[1]);
    ASSERT_EQ(register_tablebases(dir_), 5);
    for (uint32_t index : fixed) {
        EXPECT_EQ(probe_table_value(KPPKP, 1, index), -32639) << index;
        // Still empty after the probe: the answer came without loading a block. The white-to-move
        // probes do load blocks and therefore follow in a loop of their own.
        EXPECT_EQ(tb_cache_lru_head, nullptr) << index;
    }
    for (uint32_t index : fixed) EXPECT_EQ(probe_table_value(KPPKP, 0, index), 0) << index;
    // The neighbour of the first fixed index gets the file's 0, so the exception covers that exact
    // index only.
    EXPECT_EQ(probe_table_value(KPPKP, 1, 56802429), 0);
}

TEST_F(TablebaseCache, SymmetricClassesReadTheWhiteToMoveFileForBothSides) {
    make_sparse_file(path("knkn.nbw"), endgame_classes[KNKN].entry_count[0]);
    write_byte_at(path("knkn.nbw"), 100000, 9);
    ASSERT_EQ(register_tablebases(dir_), 4);
    // Black is probed first, so its answer cannot come from a block that a white probe left in the
    // cache.
    EXPECT_EQ(probe_table_value(KNKN, 1, 100000), 32649);
    EXPECT_EQ(probe_table_value(KNKN, 0, 100000), 32649);
    EXPECT_EQ(endgame_classes[KNKN].cache_buckets[1], nullptr);
    // 100000 >> 13 = 12: the block is filed under side 0 although the first probe asked for side
    // 1.
    EXPECT_NE(cached(KNKN, 0, 100000 >> 13), nullptr);
}

TEST_F(TablebaseCache, TablesBeyondTwoGigabytesAreRead) {
    uint64_t length = endgame_classes[KBNKNN].entry_count[0];
    // From here on, an offset no longer fits a signed 32-bit integer. The sparse file keeps the
    // test small on disk.
    ASSERT_GT(length, 0x80000000ull);
    make_sparse_file(path("kbnknn.nbw"), length);
    write_byte_at(path("kbnknn.nbw"), length - 1, 100);
    write_byte_at(path("kbnknn.nbw"), 0x80000005ull, 0xF0);  // -16
    ASSERT_EQ(register_tablebases(dir_), 6);
    EXPECT_EQ(endgame_classes[KBNKNN].entry_count[0], length);
    EXPECT_EQ(probe_table_value(KBNKNN, 0, static_cast<uint32_t>(length - 1)), 32740);
    EXPECT_EQ(probe_table_value(KBNKNN, 0, 0x80000005u), -32656);
    // The byte just before the one written is still zero, which shows that the large offset is
    // exact.
    EXPECT_EQ(probe_table_value(KBNKNN, 0, 0x80000004u), 0);
}

TEST_F(TablebaseCache, UnreadableTablesBecomeAbsent) {
    copy_whole_file(tablebase_plain_dir() + "/kqk.nbw", path("kqk.nbw"));
    copy_whole_file(tablebase_compressed_dir() + "/krk.nbw.emd", path("krk.nbw.emd"));
    ASSERT_EQ(register_tablebases(dir_), 3);
    // Removed after registration and before any read, so the first probe meets the missing file.
    // It clears the path, and the second probe finds no table.
    remove(path("kqk.nbw").c_str());
    EXPECT_EQ(probe_table_value(KQK, 0, 100), TB_VALUE_UNKNOWN);
    EXPECT_EQ(endgame_classes[KQK].path[0], nullptr);
    EXPECT_EQ(probe_table_value(KQK, 0, 100), TB_VALUE_UNKNOWN);

    // A compressed file cut short after start-up: its last block cannot be read.
    std::vector<uint8_t> plain = read_whole_file(tablebase_plain_dir() + "/krk.nbw");
    // Looks for the first entry that is not 127, since a 127 would decode to unknown and look just
    // like a failed read.
    uint32_t known = 0;
    while (plain[known] == 127) known++;
    std::vector<uint8_t> bytes = read_whole_file(path("krk.nbw.emd"));
    bytes.resize(bytes.size() - 10);
    write_whole_file(path("krk.nbw.emd"), bytes);
    // Has to precede the failing probe below, which takes the whole table out of use. Index 27029
    // lies in block 27029 >> 13 = 3.
    EXPECT_EQ(probe_table_value(4, 0, known), tb_byte_value(static_cast<int8_t>(plain[known])));
    EXPECT_EQ(probe_table_value(4, 0, 27029), TB_VALUE_UNKNOWN);
    EXPECT_EQ(endgame_classes[4].path[0], nullptr);
}

}  // namespace

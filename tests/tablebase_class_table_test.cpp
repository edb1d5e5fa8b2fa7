/*
 * Checks the table of endgame classes and the ways to find a class in it. The rows are compared
 * with a text listing and the flags with fixed sets of names; the other tests count the letters of
 * a name, walk the material trie and look up classes whose files were registered. A lookup gives
 * the class id, its negative when the colours are exchanged, or 0 when nothing fits.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/tablebase_fixture.h"
#include "tablebases/class_table.h"

namespace {

class TablebaseClassTable : public ::testing::Test {
  protected:
    // Lookups find registered classes only, so each test starts without registrations and makes
    // those it needs.
    void SetUp() override { reset_tablebases(); }
    void TearDown() override {
        reset_tablebases();
        remove_tablebase_temp_dir(dir_);
    }
    std::string dir_;
};

// The array parameter is a pointer, so the caller's counts are the ones filled in.
void material(TbMaterialCounts counts, const char* name) { tb_counts_from_name(name, counts); }

TEST_F(TablebaseClassTable, RowsAreTheListedClassesWithTheirEntryCounts) {
    std::ifstream in(std::string(OSVARIN_TEST_DATA_DIR) + "/endgame_classes.txt");
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    std::regex row("(\\d+) (k[a-z]*) (\\d+)/(\\d+)");
    int rows = 0;
    for (auto it = std::sregex_iterator(all.begin(), all.end(), row); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        int id = std::stoi(m[1]);
        // Asserted, because the id indexes the table next. Ids must run from 0 without gaps or
        // repeats.
        ASSERT_EQ(id, rows) << m.str();
        const EndgameClass& c = endgame_classes[id];
        EXPECT_EQ(c.id, id);
        EXPECT_STREQ(c.name, m[2].str().c_str());
        EXPECT_EQ(c.entry_count[0], std::stoul(m[3])) << c.name;
        EXPECT_EQ(c.entry_count[1], std::stoul(m[4])) << c.name;
        // Row 0 has no index functions; every other row must have one for each side.
        EXPECT_EQ(c.index_fn[0] == nullptr, id == 0) << c.name;
        EXPECT_EQ(c.index_fn[1] == nullptr, id == 0) << c.name;
        rows++;
    }
    // Also catches a listing in which the pattern matches nothing, when the loop would check no
    // row at all.
    EXPECT_EQ(rows, TB_CLASS_COUNT);
}

TEST_F(TablebaseClassTable, FlagsMarkTheSymmetricAndTheWideClassesOnly) {
    std::set<std::string> symmetric = {"kk", "knkn", "kbkb", "krkr", "kqkq", "knnknn", "kbbkbb", "krrkrr", "kqqkqq"};
    std::set<std::string> wide = {"krnknn", "krnkbb", "krbknn", "kqnkrr"};
    for (const EndgameClass& c : endgame_classes) {
        // Comparing both truth values catches a missing flag as well as one set on the wrong
        // class.
        EXPECT_EQ((c.flags & CLASS_SYMMETRIC) != 0, symmetric.count(c.name) == 1) << c.name;
        EXPECT_EQ((c.flags & CLASS_16BIT_ENTRIES) != 0, wide.count(c.name) == 1) << c.name;
        EXPECT_EQ(c.flags & ~(CLASS_SYMMETRIC | CLASS_16BIT_ENTRIES), 0) << c.name;
    }
}

TEST_F(TablebaseClassTable, NamesCountTheLettersOfEachSide) {
    int32_t counts[5];
    // Counting stops at the 'k', so the 'p' behind it is not counted. Slots 0 to 4 are pawn,
    // knight, bishop, rook, queen.
    const char* rest = tb_count_side_from_name(counts, "qrrkp");
    EXPECT_EQ(*rest, 'k');
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[3], 2);
    EXPECT_EQ(counts[4], 1);
    // With no 'k' in the text, the count runs to the terminator.
    rest = tb_count_side_from_name(counts, "nbx");
    EXPECT_EQ(*rest, '\0');
    EXPECT_EQ(counts[0], 1);  // an unknown letter counts as a pawn
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[2], 1);
}

TEST_F(TablebaseClassTable, TrieHoldsEveryMaterialOfAtMostFourMen) {
    build_class_trie();
    // Walk every leaf: 1001 combinations of at most four men besides the kings.
    int leaves = 0;
    TbMaterialCounts counts = {};
    // Gets itself as an argument, because a lambda cannot call itself by name. max_count bounds
    // the men a level may still add, and the last level has no child to follow.
    auto walk = [&](auto&& self, const TbTrieNode* node, int level) -> void {
        for (int c = 0; c <= node->max_count; c++) {
            counts[level] = c;
            if (level == TB_MATERIAL_SLOTS - 1) leaves++;
            else self(self, node->slots[c].child, level + 1);
        }
    };
    walk(walk, &tb_class_trie, 0);
    // Ten slots with a sum of at most 4 allow C(14, 4) = 1001 combinations.
    EXPECT_EQ(leaves, 1001);

    // Four white men and a black one make five, too many for the trie: both the lookup and the
    // insertion answer 0.
    TbMaterialCounts five = {1, 1, 1, 1, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(find_table_by_counts(five), 0);
    EXPECT_EQ(tb_registry_insert(99, five), 0);
    // Five queens of one side exceed the limit within a single slot.
    TbMaterialCounts heavy = {0, 0, 0, 0, 5, 0, 0, 0, 0, 0};
    EXPECT_EQ(find_table_by_counts(heavy), 0);
    TbMaterialCounts bare = {};
    EXPECT_EQ(find_table_by_counts(bare), 0);  // kk is never registered
}

TEST_F(TablebaseClassTable, RegisteredClassesAreFoundByMaterialInBothColours) {
    dir_ = make_tablebase_temp_dir();
    // One white-to-move file per class is enough for the lookups below.
    make_sparse_file(dir_ + "/knkp.nbw", endgame_classes[7].entry_count[0]);
    make_sparse_file(dir_ + "/knkn.nbw", endgame_classes[8].entry_count[0]);
    EXPECT_EQ(register_tablebases(dir_), 4);

    TbMaterialCounts counts;
    material(counts, "knkp");
    EXPECT_EQ(find_table_by_counts(counts), 7);
    material(counts, "kpkn");  // white pawn against black knight
    EXPECT_EQ(find_table_by_counts(counts), -7);
    material(counts, "knkn");
    // Both sides have the same material, so there is no exchanged form and the id stays positive.
    EXPECT_EQ(find_table_by_counts(counts), 8);
    EXPECT_EQ(find_table_by_name("knkn"), 8);
    EXPECT_EQ(find_table_by_name("kpkn"), -7);
    int32_t white[] = {TB_PAWN}, black[] = {TB_KNIGHT};
    EXPECT_EQ(find_table_by_piece_lists(white, black, 1, 1), -7);

    // A class of the table that has no file (and never had one in this process).
    material(counts, "kbbkbb");
    EXPECT_EQ(find_table_by_counts(counts), 0);
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/tables.h"
#include "search/eval/personality.h"
#include "search/eval/scaled_tables.h"
#include "support/board_fixture.h"

namespace {

struct TableBytes {
    const char* name;
    std::vector<unsigned char> bytes;
};

template <typename T>
TableBytes bytes_of(const char* name, const T& table) {
    const auto* p = reinterpret_cast<const unsigned char*>(&table);
    return {name, std::vector<unsigned char>(p, p + sizeof table)};
}

// The tables the search and the evaluation read, the scaled ones and a sample of
// the others (attack sets, zones, keys).
std::vector<TableBytes> table_contents() {
#define TABLE(t) bytes_of(#t, t)
    return {TABLE(piece_value),          TABLE(doubled_pawn_penalty), TABLE(backward_pawn_table),
            TABLE(space_won_table),      TABLE(space_defended_table), TABLE(side_attack_by_stage),
            TABLE(rook_trapped_by_stage), TABLE(unstoppable_passer_bonus), TABLE(pawn_pst),
            TABLE(pawn_pst_half),        TABLE(passer_square_bonus),  TABLE(king_centralisation),
            TABLE(stage_by_material),    TABLE(file_mask),            TABLE(distant_files),
            TABLE(light_squares),        TABLE(king_zone),            TABLE(knight_attacks),
            TABLE(rank_attacks),         TABLE(a1h8_attacks),         TABLE(rot90_castle_bits),
            TABLE(white_passer_knight_reach), TABLE(zobrist_piece_keys), TABLE(zobrist_castle_keys)};
#undef TABLE
}

}  // namespace

// The start-up fills every table from constant bases and the personality of the
// moment, so a second call (a second entry point, a fixture set up again) changes
// nothing; the doubled-pawn table once grew with every call.
TEST(TableStartup, ASecondCallGivesTheSameTables) {
    ensure_tables_initialised();
    apply_personality_defaults();
    const std::vector<TableBytes> first = table_contents();

    init_engine_tables();
    init_engine_tables();

    const std::vector<TableBytes> again = table_contents();
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(again[i].bytes == first[i].bytes) << first[i].name;
    const int doubled[17] = {0, 0, 24, 22, 21, 20, 19, 18, 16, 15, 14, 13, 12, 12, 12, 12, 12};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(doubled_pawn_penalty[i], doubled[i]) << i;
    const int values[6] = {0, 100, rook_score, knight_score, bishop_score, queen_score};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(piece_value[i], values[i]) << i;
}

/*
 * Probes positions through registered tables and compares the scores with solver results, known
 * mates and hand-made tables. A test registers a folder, sets up a position and calls
 * probe_tablebases, which picks the class and side, exchanges the colours if needed, and turns the
 * stored byte into a score for the distance from the root. Registration has to come before the
 * probe, and any table file must be written before registration. The hit and probe counters, the
 * block cache and endgame_classes are globals shared with the code under test, and several tests
 * read them to see which path a probe took.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/board_fixture.h"
#include "support/tablebase_fixture.h"
#include "tablebases/cache.h"
#include "tablebases/class_table.h"
#include "tablebases/index_tables.h"
#include "tablebases/probe.h"
#include "tablebases/tablebases.h"

namespace {

// Tablebase squares count from a1 = 0, while the boards of Position count from a8 = 0. Flipping
// the rank with ^ 56 converts either way: b1 is 1 here and 57 on the board.
constexpr int sq(const char* name) { return (name[0] - 'a') + 8 * (name[1] - '1'); }

class TablebaseProbe : public TablebaseFolderTest {
  protected:
    // The engine's tables come first, then the base fixture's own set-up.
    void SetUp() override {
        ensure_tables_initialised();
        TablebaseFolderTest::SetUp();
    }
    // Probes and returns the score, or NO_SCORE when no table answers.
    static constexpr int NO_SCORE = 99999;
    // The score starts at a value no table can give, so the check inside also shows that a probe
    // without an answer leaves the caller's score untouched.
    int probe(const Position& pos, int ply = 0) {
        int score = NO_SCORE;
        int found = probe_tablebases(pos, &score, ply);
        EXPECT_EQ(found != 0, score != NO_SCORE);
        return score;
    }
};

// The score a stored byte must give at a distance from the root.
int expected_score(uint8_t stored, int ply) {
    // The byte is signed: above 0 is a win, below 0 a loss, 0 a draw. 127 means no result and must
    // be sorted out before this call.
    int v = static_cast<int8_t>(stored);
    if (v == 0) return 0;
    // A stored 126 gives 2 * 32766 - 32768 = 32764 at the root and 32759 five plies below it, so
    // nearer wins score higher.
    if (v > 0) return 2 * (32640 + v) - 32768 - ply;
    // A stored -126 gives 2 * -32766 + 32765 = -32767 at the root. Here the ply is added, so a
    // later loss scores better.
    return ply + 2 * (v - 32640) + 32765;
}

// Every position the solver classified, with the strong side white and black.
void check_against_results(const std::string& name, int stride, int* checked) {
    // One byte per raw position, with side, white king, black king and man packed as 1 + 6 + 6 + 6
    // bits: 2 << 18 bytes. A failed ASSERT leaves only this helper, and the calling test goes on
    // with the next name.
    std::vector<uint8_t> results = read_whole_file(tablebase_plain_dir() + "/" + name + ".results");
    ASSERT_EQ(results.size(), 2u << 18) << name;
    const char* order = " pnbrq";
    // The blank in front makes the types count from 1: for "kqk" the letter q is found at 5.
    int type = static_cast<int>(std::string(order).find(name[1]));
    for (size_t raw = 0; raw < results.size(); raw += stride) {
        uint8_t stored = results[raw];
        if (stored == 127) continue;
        int side = static_cast<int>(raw >> 18), wk = (raw >> 12) & 63, bk = (raw >> 6) & 63, man = raw & 63;
        // Runs through 0 to 10, so the ply correction is tested along with the stored values.
        int ply = static_cast<int>(raw % 11);
        int score = 99999;
        int white = 0, black = 1;
        Position pos = tablebase_position_from_squares(wk, bk, &white, &type, &man, 1, side);
        ASSERT_EQ(probe_tablebases(pos, &score, ply), 1) << name << " " << raw;
        ASSERT_EQ(score, expected_score(stored, ply)) << name << " " << raw;
        // Exchanging the colours mirrors the ranks, swaps the kings' roles and passes the move to
        // the other side. The score must stay the same, since it is seen from the side to move.
        int flipped = man ^ 56;
        Position swapped = tablebase_position_from_squares(bk ^ 56, wk ^ 56, &black, &type, &flipped, 1, 1 - side);
        // Reset, or the first probe's score could pass for an answer of the second.
        score = 99999;
        ASSERT_EQ(probe_tablebases(swapped, &score, ply), 1) << name << " swapped " << raw;
        ASSERT_EQ(score, expected_score(stored, ply)) << name << " swapped " << raw;
        *checked += 2;
    }
}

TEST_F(TablebaseProbe, PlainTablesGiveTheSolverResults) {
    // The returned number is the most men of any class found in the folder.
    ASSERT_EQ(register_tablebases(tablebase_plain_dir()), 3);
    int checked = 0;
    for (const char* name : {"kqk", "krk", "kpk", "kbk", "knk"}) check_against_results(name, 1, &checked);
    // A floor on the count, so that result files full of 127 could not let the test pass with
    // nothing compared.
    EXPECT_GT(checked, 1000000);
    EXPECT_EQ(tablebase_hits, checked);
    EXPECT_EQ(tablebase_probes, checked);
}

TEST_F(TablebaseProbe, CompressedTablesGiveTheSolverResults) {
    ASSERT_EQ(register_tablebases(tablebase_compressed_dir()), 3);
    int checked = 0;
    // Every third position is enough here. The step of 3 shares no factor with 11, so all plies
    // still occur.
    for (const char* name : {"kqk", "krk", "kpk", "kbk", "knk"}) check_against_results(name, 3, &checked);
    EXPECT_GT(checked, 300000);
    EXPECT_EQ(tablebase_hits, checked);
}

TEST_F(TablebaseProbe, MatesAndStalemateOfKnownPositions) {
    ASSERT_EQ(register_tablebases(tablebase_plain_dir()), 3);
    struct Case {
        const char* men;
        int side, ply, score;
    };
    // Capital letters are white men and small letters black ones. At ply 3 the mate in one drops
    // from 32764 to 32761; at ply 4 the mated side rises from -32767 to -32763.
    const Case cases[] = {
        {"Kb6 Qc7 ka8", WHITE, 0, 32764},   // mate in one: Qc8
        {"Kb6 Qc7 ka8", WHITE, 3, 32761},
        {"Kb6 Qb7 ka8", BLACK, 0, -32767},  // mated
        {"Kb6 Qb7 ka8", BLACK, 4, -32763},
        {"Kb6 Qc7 ka8", BLACK, 0, 0},       // stalemate
        {"kb3 qc2 Ka1", BLACK, 0, 32764},   // the same with the colours exchanged
        {"kb3 qb2 Ka1", WHITE, 0, -32767},
        {"Kg6 Ph7 kh8", BLACK, 0, 0},       // stalemate with a pawn
        {"Ke1 Nb1 ke8", WHITE, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(probe(tablebase_position(c.men, c.side), c.ply), c.score) << c.men;
}

TEST_F(TablebaseProbe, GatesComeBeforeAnyCount) {
    ASSERT_EQ(register_tablebases(tablebase_plain_dir()), 3);
    Position pos = tablebase_position("Kb6 Qc7 ka8", WHITE);
    // Stage 3 is refused, and the same position is answered below at stage 4, so the stage alone
    // makes the difference.
    pos.game_stage = 3;
    EXPECT_EQ(probe(pos), NO_SCORE);
    EXPECT_EQ(tablebase_probes, 0);
    // Four men exceed the largest registered class, so the probe ends before the counter moves.
    Position four = tablebase_position("Kb6 Qc7 ka8 rh1", WHITE);
    EXPECT_EQ(probe(four), NO_SCORE);
    EXPECT_EQ(tablebase_probes, 0);
    // A king missing from its recorded square (a set-up without it) is no table's.
    Position kingless = tablebase_position("Kb6 Qc7 ka8", WHITE);
    // Only the board is emptied; white_king_square still names the square, so the two disagree.
    kingless.board[kingless.white_king_square] = 0;
    EXPECT_EQ(probe(kingless), NO_SCORE);
    kingless = tablebase_position("Kb6 Qc7 ka8", WHITE);
    kingless.board[kingless.black_king_square] = 0;
    EXPECT_EQ(probe(kingless), NO_SCORE);
    EXPECT_EQ(tablebase_probes, 0);
    pos.game_stage = 4;
    EXPECT_EQ(probe(pos), 32764);
    EXPECT_EQ(tablebase_probes, 1);
    EXPECT_EQ(tablebase_hits, 1);
    // A limit of 0 men shuts out every position, even the one just answered, and again nothing is
    // counted.
    tablebase_max_men = 0;
    EXPECT_EQ(probe(pos), NO_SCORE);
    EXPECT_EQ(tablebase_probes, 1);
}

TEST_F(TablebaseProbe, WinsLoseTheDistanceFromTheRoot) {
    EXPECT_EQ(tb_score_from_value(32640 + 126, 0), 32764);
    EXPECT_EQ(tb_score_from_value(32640 + 126, 5), 32759);
    EXPECT_EQ(tb_score_from_value(32640 + 1, 0), 32514);
    EXPECT_EQ(tb_score_from_value(-126 - 32640, 0), -32767);
    EXPECT_EQ(tb_score_from_value(-126 - 32640, 5), -32762);
    // A draw has no distance, so the ply leaves it at 0.
    EXPECT_EQ(tb_score_from_value(0, 7), 0);

    // Through a table: an entry of 126 probed five plies below the root.
    Position pos = tablebase_position("Ka1 Qh8 kc3", WHITE);
    std::vector<uint8_t> table(endgame_classes[5].entry_count[0], 0);
    // Entry 724 belongs to Ka1 Qh8 kc3: the twelve king pairs before a1/c3 take 671 entries, and
    // h8 is the last of the queen's 54 squares, number 53. The other entries stay 0, which means
    // draw.
    table[724] = 126;
    write_whole_file(path("kqk.nbw"), table);
    ASSERT_EQ(register_tablebases(dir_), 3);
    EXPECT_EQ(probe(pos, 5), 32759);
    EXPECT_EQ(probe(pos, 0), 32764);
}

TEST_F(TablebaseProbe, EntriesWithoutResultAndDrawsAreCountedApart) {
    Position pos = tablebase_position("Ka1 Qh8 kc3", WHITE);
    std::vector<uint8_t> table(endgame_classes[5].entry_count[0], 0);
    // An entry of 127 counts as a probe but not as a hit. The queen on g8 reads the neighbouring
    // entry 723, a draw, which counts as both.
    table[724] = 127;
    write_whole_file(path("kqk.nbw"), table);
    ASSERT_EQ(register_tablebases(dir_), 3);
    EXPECT_EQ(probe(pos), NO_SCORE);
    EXPECT_EQ(tablebase_probes, 1);
    EXPECT_EQ(tablebase_hits, 0);
    EXPECT_EQ(probe(tablebase_position("Ka1 Qg8 kc3", WHITE)), 0);
    EXPECT_EQ(tablebase_probes, 2);
    EXPECT_EQ(tablebase_hits, 1);
}

// Square lists of a position given as tablebase squares.
void lists_of(const char* men, int32_t white[16], int32_t black[16]) {
    Position pos = tablebase_position(men, WHITE);
    // Types count from 0 here (pawn 0, knight 1, rook 3, queen 4), one less than in " pnbrq"
    // above. Bishops are not copied, so the men given must not include one.
    fill_piece_squares(white, 0, pos.white_pawns);
    fill_piece_squares(white, 1, pos.white_knights);
    fill_piece_squares(white, 3, pos.white_rooks);
    fill_piece_squares(white, 4, pos.white_queens);
    fill_piece_squares(black, 0, pos.black_pawns);
    fill_piece_squares(black, 1, pos.black_knights);
    fill_piece_squares(black, 3, pos.black_rooks);
    fill_piece_squares(black, 4, pos.black_queens);
    white[TB_KING_SLOT] = pos.white_king_square ^ 56;
    black[TB_KING_SLOT] = pos.black_king_square ^ 56;
}

TEST_F(TablebaseProbe, ColoursAreExchangedForTheWeakerSideToProbe) {
    build_tablebase_index_tables();
    int32_t white[16], black[16];
    lists_of("Kb2 Qd1 kg7 rh6", white, black);
    // The index comes from the function for white to move, so the marked byte is the one entry
    // that can give the expected score of 2 * 32740 - 32768 = 32712.
    uint32_t index = tb_index_kqkr_wtm(white, black, TB_NO_EN_PASSANT, 0);
    make_sparse_file(path("kqkr.nbw"), endgame_classes[19].entry_count[0]);
    write_byte_at(path("kqkr.nbw"), index, 100);
    ASSERT_EQ(register_tablebases(dir_), 4);
    const int score = 2 * (32640 + 100) - 32768;
    EXPECT_EQ(probe(tablebase_position("Kb2 Qd1 kg7 rh6", WHITE)), score);
    EXPECT_EQ(probe(tablebase_position("Kb2 Qd1 kg7 rh6", BLACK)), NO_SCORE);  // no kqkr.nbb
    // Black holds the queen and is to move: the white-to-move table, colours exchanged.
    EXPECT_EQ(probe(tablebase_position("kb7 qd8 Kg2 Rh3", BLACK)), score);
    // White, now the side with the rook, is to move. With colours exchanged that is the
    // black-to-move table again, which does not exist.
    EXPECT_EQ(probe(tablebase_position("kb7 qd8 Kg2 Rh3", WHITE)), NO_SCORE);
}

TEST_F(TablebaseProbe, SymmetricClassUsesTheBlackToMoveNumberingOnTheWhiteFile) {
    build_tablebase_index_tables();
    int32_t white[16], black[16];
    lists_of("Ka1 Nb3 kh8 nf5", white, black);
    uint32_t black_index = tb_index_knkn_btm(white, black, TB_NO_EN_PASSANT, 0);
    uint32_t white_index = tb_index_knkn_wtm(white, black, TB_NO_EN_PASSANT, 0);
    // Were both numbers equal, the second write below would replace the first and the test could
    // not tell the numberings apart.
    ASSERT_NE(black_index, white_index);
    make_sparse_file(path("knkn.nbw"), endgame_classes[8].entry_count[0]);
    write_byte_at(path("knkn.nbw"), black_index, 7);
    write_byte_at(path("knkn.nbw"), white_index, 3);
    ASSERT_EQ(register_tablebases(dir_), 4);
    EXPECT_EQ(probe(tablebase_position("Ka1 Nb3 kh8 nf5", BLACK)), 2 * (32640 + 7) - 32768);
    EXPECT_EQ(probe(tablebase_position("Ka1 Nb3 kh8 nf5", WHITE)), 2 * (32640 + 3) - 32768);
}

TEST_F(TablebaseProbe, TouchingKingsHaveNoResult) {
    ASSERT_EQ(register_tablebases(tablebase_plain_dir()), 3);
    EXPECT_EQ(probe(tablebase_position("Kb6 Qc7 kb7", BLACK)), NO_SCORE);
    EXPECT_EQ(probe(tablebase_position("Ka1 Qc7 ka2", WHITE)), NO_SCORE);
}

// Edited positions that no table holds must not borrow the entry of another one:
// every table here is all draws, so an answer would be a wrong 0.
TEST_F(TablebaseProbe, PositionsNoTableHoldsHaveNoResult) {
    // Both sides' files are made for these classes, so a refusal cannot come from a missing table.
    for (int id : {1, 2, 5, 7, 13, 25, 104}) {
        const EndgameClass& c = endgame_classes[id];
        for (int s = 0; s < 2; s++)
            make_sparse_file(path((std::string(c.name) + (s ? ".nbb" : ".nbw")).c_str()), c.entry_count[s]);
    }
    ASSERT_EQ(register_tablebases(dir_), 5);
    struct Case {
        const char* men;
        int side;
        const char* legal;  // the same class and side, answered
    };
    // In the first cases the side to move could capture the enemy king; in the last four a pawn
    // stands on a rank it can never occupy.
    const Case cases[] = {
        {"Ka1 Qb7 ka8", WHITE, "Ka1 Qb6 ka8"},            // the queen could take the king
        {"ka1 qb7 Ka8", BLACK, "ka1 qb6 Ka8"},            // the same, colours exchanged
        {"Ka1 Pg7 kh8", WHITE, "Ka1 Pg6 kh8"},            // the pawn could
        {"Ka1 Nf7 kh8", WHITE, "Ka1 Nf6 kh8"},            // the knight could
        {"Ka1 Bg7 Nc3 kh8", WHITE, "Ka1 Bg6 Nc3 kh8"},
        {"Ka1 Rh1 kh8 nb3", BLACK, "Ka1 Rh1 kh8 nb4"},    // black's knight could
        {"Kd4 Nh1 kh8 pe5", BLACK, "Kd4 Nh1 kh8 pe6"},    // black's pawn could
        {"Ka1 Qb7 Rh1 ka8 rh7", WHITE, "Ka1 Qb6 Rh1 ka8 rh7"},
        {"Ka1 Qd4 Rh3 kh8 rb1", BLACK, "Ka1 Qd4 Rh3 kh8 rb2"},
        {"Ka1 Pd1 kh8", WHITE, "Ka1 Pd2 kh8"},            // pawns on the first or last rank
        {"Ka1 Pd8 kh8", BLACK, "Ka1 Pd7 kh8"},
        {"Ka1 Nh1 kh8 pd1", WHITE, "Ka1 Nh1 kh8 pd2"},
        {"Ka1 Nh1 kh8 pd8", BLACK, "Ka1 Nh1 kh8 pd7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(probe(tablebase_position(c.men, c.side)), NO_SCORE) << c.men;
        // The near twin must be answered with the draw, which shows that its table is registered
        // and that only the altered square caused the refusal.
        EXPECT_EQ(probe(tablebase_position(c.legal, c.side)), 0) << c.legal;
    }
}

TEST_F(TablebaseProbe, PieceSquaresAreListedLowestBoardSquareFirst) {
    int32_t list[16] = {};
    Position pos = tablebase_position("Ka1 Nb1 Ng8 ke8", WHITE);
    EXPECT_EQ(fill_piece_squares(list, 1, pos.white_knights), 2);
    // A type's squares start at three times its number, so the knights, type 1, begin at slot 3.
    EXPECT_EQ(list[3], sq("g8"));  // board square 6 comes before b1 (57)
    EXPECT_EQ(list[4], sq("b1"));
    EXPECT_EQ(fill_piece_squares(list, 4, ~Bitboard{0}), 64);  // counted, written no further than the list
}

TEST_F(TablebaseProbe, WholeTablesInMemoryAnswerWithoutTheFiles) {
    copy_whole_file(tablebase_plain_dir() + "/kqk.nbw", path("kqk.nbw"));
    copy_whole_file(tablebase_plain_dir() + "/krk.nbb", path("krk.nbb"));
    copy_whole_file(tablebase_compressed_dir() + "/kpk.nbw.emd", path("kpk.nbw.emd"));
    ASSERT_EQ(register_tablebases(dir_), 3);
    // Classes 1, 4 and 5 are kpk, krk and kqk; the second argument is 0 for white to move and 1
    // for black. Both ways into memory return 0 for a compressed table.
    EXPECT_EQ(read_table_into_memory(1, 0, nullptr), 0);  // compressed
    EXPECT_EQ(map_table_file(1, 0), 0);
    EXPECT_EQ(read_table_into_memory(2, 0, nullptr), 0);  // not registered

    const char* rook_positions[] = {"Kb6 Rc7 ka8", "Kc6 Rd1 ka7", "Kf3 Ra2 kh1"};
    int rook_scores[3];
    // Taken from the file while it still exists, to be compared with the answers from memory
    // below.
    for (int i = 0; i < 3; i++) rook_scores[i] = probe(tablebase_position(rook_positions[i], BLACK));
    EXPECT_EQ(probe(tablebase_position("Kb6 Rh8 ka8", BLACK)), -32767);  // mated

    // The two ways are tried on different tables: kqk is read into allocated memory, krk with
    // black to move is mapped.
    ASSERT_NE(read_table_into_memory(5, 0, nullptr), 0);
    TbFileHandle file;
    TbMapHandle mapping;
    ASSERT_NE(map_table_file_with_handles(4, 1, &file, &mapping), 0);
    EXPECT_EQ(mapping.length, endgame_classes[4].entry_count[1]);
    // Blocks cached by the probes above, or a file still open, could otherwise answer after the
    // files are removed and hide a fault in the memory images.
    reset_table_cache();  // nothing cached, no file open
    remove(path("kqk.nbw").c_str());
    remove(path("krk.nbb").c_str());
    EXPECT_EQ(probe(tablebase_position("Kb6 Qc7 ka8", WHITE)), 32764);
    EXPECT_EQ(probe(tablebase_position("Kb6 Rh8 ka8", BLACK)), -32767);
    for (int i = 0; i < 3; i++) EXPECT_EQ(probe(tablebase_position(rook_positions[i], BLACK)), rook_scores[i]);
    // Still empty after the probes, so the answers came from the images and not through the block
    // cache.
    EXPECT_EQ(tb_cache_lru_head, nullptr);

    // Unmapping needs the handles kept from the mapping call, and it also clears the class's image
    // pointer.
    EXPECT_NE(unmap_table_file(4, 1, file, mapping), 0);
    EXPECT_EQ(endgame_classes[4].memory_image[1], nullptr);
    // The image read into memory is released by the test itself. The pointer must then be cleared,
    // because endgame_classes outlives this test and a later probe would read freed memory.
    free(const_cast<uint8_t*>(endgame_classes[5].memory_image[0]));
    endgame_classes[5].memory_image[0] = nullptr;
}

}  // namespace

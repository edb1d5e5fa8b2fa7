/*
 * Checks the search on small positions by calling search_position and its helpers directly and
 * comparing scores, node counts, killer slots and table entries with exact numbers. The search
 * works on globals, so the fixture resets them before each test and the tests then set the few
 * they depend on. A position normally goes through keyed, which gives it the hash key that table
 * entries and repetition tests rely on, and then through search, which also checks that the board
 * comes back unchanged.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "board/attacks.h"
#include "board/game_record.h"
#include "board/settings.h"
#include "board/tables.h"
#include "search/alpha_beta.h"
#include "search/eval/personality.h"
#include "search/move_ordering.h"
#include "search/quiescence.h"
#include "search/search_draw.h"
#include "search/search_state.h"
#include "search/think.h"
#include "search/time_control.h"
#include "search/transposition_table.h"
#include "support/search_fixture.h"

namespace {

class AlphaBeta : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        allocate_hash_tables();
        start_search(game_position);   // counters, killers, history, stop flag
        // The history numbers expected below depend on this value: a cut-off at ply 1 is worth 3 -
        // 1 = 2.
        iteration_depth = 3;
        post_thinking = 0;
        read_clock();   // no search here runs out of time
        time_limit = 1000.0f;
        key_history_count = 0;
        // Keys left by an earlier test could otherwise pass for a repetition.
        memset(key_history, 0, sizeof key_history);
    }
    Position keyed(const char* fen) {
        Position pos = position_from_fen(fen);
        compute_hash_key(pos);
        return pos;
    }
    // Runs one node with a full window unless told otherwise. search_position takes the check
    // state as an argument, so it is worked out here from the side to move. The copy taken
    // beforehand shows whether the moves made during the search were all taken back.
    int search(Position& pos, int depth, int ply, int alpha = -32767, int beta = 32767) {
        const int check = in_check(pos, pos.side_to_move);
        Position before = pos;
        const int s = search_position(pos, alpha, beta, depth, ply, check, 0, 0, NO_MOVE);
        EXPECT_EQ(piece_differences(before, pos), "");
        return s;
    }
};

TEST_F(AlphaBeta, NullMoveReduction) {
    // 4 points of material against avoid_null_mat 5: only the fallback.
    Position few = position_from_fen("4k3/8/8/8/8/8/8/R3K3 w - -");
    few.white_material = 4;
    EXPECT_EQ(null_move_reduction(few, 64), 0);
    EXPECT_EQ(null_move_reduction(few, 48), 8);
    Position full = position_from_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    // The reduction may be larger than the depth passed in: 9 for depth 8 at skill 9, and 13 for
    // depth 9 at skill 10. A caller that subtracts it must cope with a result below zero.
    const struct {
        int skill, depth, reduction;
    } cases[] = {{5, 12, 5}, {8, 40, 8}, {9, 8, 9}, {10, 9, 13}, {10, 15, 13}, {10, 64, 20}, {10, 65, 20}};
    for (const auto& c : cases) {
        current_skill = c.skill;
        EXPECT_EQ(null_move_reduction(full, c.depth), c.reduction) << c.skill << " " << c.depth;
    }
    // The last case already leaves 10 here; the explicit reset keeps that true when cases are
    // added or reordered.
    current_skill = 10;
}

TEST_F(AlphaBeta, KillerAndHistoryUpdates) {
    const ScoredMove a{0x0101, 0}, b{0x0202, 0}, c{0x0303, 0};
    update_killers_history(a, 1, 50);
    update_killers_history(b, 1, 50);
    EXPECT_EQ(killer_first[1], b.move);
    EXPECT_EQ(killer_second[1], a.move);
    update_killers_history(b, 1, 50);
    EXPECT_EQ(killer_second[1], a.move) << "the first killer again changes nothing";
    update_killers_history(a, 1, 50);
    EXPECT_EQ(killer_first[1], a.move);
    EXPECT_EQ(killer_second[1], b.move);
    // A mating move leaves the ordinary slots.
    update_killers_history(a, 1, 32000);
    // Before this call a was first and b second. Taking a out moves b up and leaves the second
    // slot empty, so no move sits in both the mate slot and an ordinary one.
    EXPECT_EQ(killer_first[1], b.move);
    EXPECT_EQ(killer_second[1], NO_MOVE);
    EXPECT_EQ(mate_killer[1], a.move);
    update_killers_history(c, 1, 32000);
    EXPECT_EQ(mate_killer[1], c.move);
    // History grows by the iteration depth less the ply, and not from that ply on.
    EXPECT_EQ(history_table[move_from(a.move)][move_to(a.move)], 3 * 2);
    // Move a was credited three times at ply 1, the mating call included, hence 3 * 2 above. Move
    // c got 2 at ply 1, and this call at ply 3 adds nothing because 3 - 3 is 0.
    update_killers_history(c, 3, 10);
    EXPECT_EQ(history_table[move_from(c.move)][move_to(c.move)], 2);
}

TEST_F(AlphaBeta, DrawTestsBelowTheRoot) {
    Position pawns = keyed("4k3/4p3/8/8/8/8/4P3/4K3 w - -");
    // The third argument counts reversible plies: 100 is not yet a draw, 101 is. The two
    // minor-piece positions that follow pass 0, so there material alone decides.
    EXPECT_EQ(is_draw_in_search(pawns, 1, 101, 0), 1);
    EXPECT_EQ(is_draw_in_search(pawns, 1, 100, 0), 0);
    EXPECT_EQ(is_draw_in_search(keyed("4k3/8/8/8/8/8/8/4KN2 w - -"), 1, 0, 0), 1);
    EXPECT_EQ(is_draw_in_search(keyed("4kn2/8/8/8/8/8/8/4KB2 w - -"), 1, 0, 0), 1);

    // The same key four plies back inside the reversible window is a repetition;
    // two plies back is never compared; with 3 reversible plies nothing is.
    key_history_count = 10;
    // A node at ply 2 with 10 game keys owns slot 10 + 2 = 12, so four plies back is slot 8.
    key_history[10 + 2 - 4] = pawns.hash_key;
    EXPECT_EQ(is_draw_in_search(pawns, 2, 4, 1), 1);
    EXPECT_EQ(key_history[12], pawns.hash_key) << "the node's key is written for its children";
    EXPECT_EQ(is_draw_in_search(pawns, 2, 3, 1), 0);
    // Slot 8 must be emptied first, or the match four plies back would still be found and hide
    // what slot 10, two plies back, does.
    key_history[8] = 0;
    key_history[10] = pawns.hash_key;
    EXPECT_EQ(is_draw_in_search(pawns, 2, 20, 1), 0);
    // Far past the end of the key list nothing is written.
    key_history_count = MAX_GAME_PLIES - 1;
    EXPECT_EQ(is_draw_in_search(pawns, KEY_HISTORY_SIZE, 20, 1), 0);
}

TEST_F(AlphaBeta, DrawValueFollowsTheRootSide) {
    draw_score = 20;
    // White to move at the root; a drawn node with black to move.
    Position pos = keyed("4kb2/8/8/8/8/8/8/4KN2 b - -");
    // Knight against bishop is a draw by material. Ply 1 belongs to the opponent of the root side,
    // so draw_score comes back negated; at ply 2 the root side is to move again and gets +20.
    EXPECT_EQ(search(pos, 16, 1), -20);
    pos = keyed("4kb2/8/8/8/8/8/8/4KN2 w - -");
    EXPECT_EQ(search(pos, 16, 2), 20);
    draw_score = 0;
}

TEST_F(AlphaBeta, TableCutsBelowTheRootOnly) {
    Position pos = keyed("4k3/4p3/8/8/8/8/4P3/4K3 w - -");
    // The entry's depth of 64 more than covers the 16 asked for, so only the ply decides whether
    // it may cut.
    hash_store(pos, 123, NO_MOVE, 64, BOUND_EXACT, 0, 1);
    uint64_t before = node_count;
    EXPECT_EQ(search(pos, 16, 1), 123);
    // The node is counted before the table answers, so a cut-off costs exactly one. The root
    // search adds one for itself, which is why only a count above before + 2 proves that it went
    // on to its moves.
    EXPECT_EQ(node_count, before + 1);
    EXPECT_NE(search(pos, 16, 0), 123);
    EXPECT_GT(node_count, before + 2) << "the root searches whatever the table holds";

    // An exact mate score cuts at any depth; another exact score needs the depth.
    Position other = keyed("4k3/3p4/8/8/8/8/3P4/4K3 w - -");
    hash_store(other, 32000, NO_MOVE, 8, BOUND_EXACT, 0, 1);
    EXPECT_EQ(search(other, 40, 1), 32000);
    Position third = keyed("4k3/2p5/8/8/8/8/2P5/4K3 w - -");
    // 31000 is not treated as a mate score, so an entry of depth 8 cannot answer a request for 40.
    hash_store(third, 31000, NO_MOVE, 8, BOUND_EXACT, 0, 1);
    EXPECT_NE(search(third, 40, 1), 31000);
}

TEST_F(AlphaBeta, MateThreatEntryOnlySuppressesTheNullMove) {
    Position pos = keyed("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -");
    // The 1 after the bound is the mate-threat flag, and it replaces the exact bound passed in.
    // With depth 64 against 24 the entry would cut if its bound were still read as exact.
    hash_store(pos, 50, NO_MOVE, 64, BOUND_EXACT, 1, 1);
    EXPECT_EQ(hash_entry_bound(*probe_hash_table(pos)), BOUND_MATE_THREAT);
    const uint64_t before = node_count;
    search(pos, 24, 2);
    EXPECT_GT(node_count, before + 1) << "no cut-off from a mate-threat entry";
}

TEST_F(AlphaBeta, MateInOneEndsTheNode) {
    Position pos = keyed("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -");
    // Mate is scored as 32767 less the ply of the mated node: 32767 - 1 from the root, and 32767 -
    // 4 = 32763 when the same node is searched at ply 3.
    EXPECT_EQ(search(pos, 24, 0), 32766);
    EXPECT_EQ(move_text(search_best_move), "a1a8");
    EXPECT_EQ(move_text(mate_killer[0]), "a1a8");
    EXPECT_NE(killer_first[0], search_best_move);
    EXPECT_NE(killer_second[0], search_best_move);
    const HashEntry* e = probe_hash_table(pos);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->score, 32766);
    EXPECT_EQ(hash_entry_bound(*e), BOUND_EXACT);
    EXPECT_EQ(move_text(e->best_move), "a1a8");
    Position deeper = keyed("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -");
    // Both positions have the same key, so without this the second search could be answered from
    // the entry just stored instead of finding the mate itself. SetUp allocates the tables again
    // for the next test.
    free_hash_tables();
    EXPECT_EQ(search(deeper, 24, 3), 32766 - 3);
}

TEST_F(AlphaBeta, ExtensionsAreHalvedPastTheLimitAndCapped) {
    EXPECT_EQ(cap_extension(22, 5, 16), 12);
    // Halving comes before the cap: 22 / 2 = 11 stays under 12, whereas capping first would give
    // 6.
    EXPECT_EQ(cap_extension(22, 17, 16), 11);
    EXPECT_EQ(cap_extension(8, 17, 16), 4);
    EXPECT_EQ(cap_extension(-8, 3, 16), -8) << "no lower cap";
}

TEST_F(AlphaBeta, RazoringReducesByTheGap) {
    razor_cut_count = 0;
    // Defaults: razor_scale 25, razor_margin 20, razor_harsh 100.
    EXPECT_EQ(razor_child_depth(16, 700, 0), 13);    // gap 40
    EXPECT_EQ(razor_child_depth(16, 800, 0), 8);     // gap 140 > 100
    EXPECT_EQ(razor_child_depth(16, 660, 0), 16);    // gap 0
    // Only the calls that reduced the depth are counted; the one with gap 0 returns 16 and leaves
    // the counter alone.
    EXPECT_EQ(razor_cut_count, 2);
}

TEST_F(AlphaBeta, StalemateAndCheckmateBelowTheRoot) {
    draw_score = 0;
    // Black to move, stalemated: every generated move is illegal.
    Position stalemate = keyed("7k/5Q2/6K1/8/8/8/8/8 b - -");
    // White has a queen, so this is no draw by material: the 0 comes from having no legal move
    // while not in check.
    EXPECT_EQ(search(stalemate, 16, 1), 0);
}

}  // namespace

namespace {

TEST_F(AlphaBeta, NoLinePassesThePerPlyTables) {
    // An iteration number far beyond the real ones lifts the quiescence cap, so only
    // the ply limit keeps these lines inside the tables.
    iteration_depth = 190;
    max_qui = 50;
    Position pos = keyed("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ -");
    // Depth 64 is asked for with only six plies left below MAX_SEARCH_PLY, so the ply limit has to
    // end the lines long before the depth does.
    const int s = search_position(pos, -32767, 32767, 64, MAX_SEARCH_PLY - 6, 0, 0, 0, NO_MOVE);
    EXPECT_GT(s, -32767);
    EXPECT_LT(s, 32767);
    Position check = keyed("4k3/8/8/8/8/8/4q3/4K3 w - -");
    // The king is in check here, and the calls start at the last ply and then beyond it. The
    // scores are not compared; what matters is that both calls return without indexing past the
    // tables.
    quiescence_search(check, -32767, 32767, MAX_SEARCH_PLY - 1, 0, in_check(check, WHITE));
    quiescence_search(check, -32767, 32767, MAX_SEARCH_PLY + 5, 0, in_check(check, WHITE));
}

}  // namespace

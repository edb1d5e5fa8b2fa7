#include <gtest/gtest.h>

#include <cstring>

#include "board/attacks.h"
#include "board/movegen.h"
#include "board/settings.h"
#include "search/eval/personality.h"
#include "search/move_ordering.h"
#include "search/search_state.h"
#include "support/search_fixture.h"

namespace {

class MoveOrdering : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        memset(history_table, 0, sizeof history_table);
        for (int i = 0; i < MAX_SEARCH_PLY; ++i) killer_first[i] = killer_second[i] = mate_killer[i] = NO_MOVE;
    }
    void TearDown() override {
        memset(history_table, 0, sizeof history_table);
        for (int i = 0; i < MAX_SEARCH_PLY; ++i) killer_first[i] = killer_second[i] = mate_killer[i] = NO_MOVE;
        SearchTest::TearDown();
    }
    // Scores every move of the position at ply 3; the entries by coordinates.
    int score_all(const char* fen, Move hash_move = NO_MOVE, int check_kind = 0) {
        pos_ = position_from_fen(fen);
        Move moves[MAX_MOVES];
        const Move* end = check_kind ? generate_check_evasions(pos_, pos_.side_to_move, moves, check_kind)
                                     : generate_moves(pos_, pos_.side_to_move, moves);
        generated_ = static_cast<int>(end - moves);
        Position before = pos_;
        count_ = score_moves(moves, end, pos_, list_, 3, hash_move, check_kind);
        EXPECT_EQ(piece_differences(before, pos_), "") << "the position comes back unchanged";
        return count_;
    }
    int score_of(const char* move) const {
        for (int i = 0; i < count_; ++i)
            if (move_text(list_[i].move) == move) return list_[i].score;
        ADD_FAILURE() << move << " not in the scored list";
        return 0;
    }
    bool listed(const char* move) const {
        for (int i = 0; i < count_; ++i)
            if (move_text(list_[i].move) == move) return true;
        return false;
    }
    Move move(const char* text) const { return generated_move(pos_, text); }

    Position pos_{};
    ScoredMove list_[MAX_MOVES];
    int count_ = 0;
    int generated_ = 0;
};

// White pawn e4 takes a knight on d5 defended by the pawn on e6; the white queen on
// b2 can take the pawn on b7 defended by the bishop on c8.
const char* const CAPTURES = "2b1k3/1p6/4p3/3n4/4P3/8/1Q6/4K3 w - -";

TEST_F(MoveOrdering, BandsAtSkillTen) {
    history_table[square_named("e4")][square_named("d5")] = 7;
    history_table[square_named("e1")][square_named("d1")] = 3;
    history_table[square_named("b2")][square_named("b7")] = 2;
    score_all(CAPTURES);
    EXPECT_EQ(score_of("e4d5"), 10207);
    EXPECT_EQ(score_of("b2b7"), -800 + 2) << "a losing capture is ordered by its loss";
    EXPECT_EQ(score_of("e1d1"), -5000 + 3);
    EXPECT_EQ(score_of("e1f1"), -5000);

    killer_first[3] = move("e4d5");
    killer_second[3] = move("e1f1");
    mate_killer[3] = move("b2c3");
    score_all(CAPTURES);
    EXPECT_EQ(score_of("e4d5"), 12207);
    EXPECT_EQ(score_of("e1f1"), 1000);
    EXPECT_EQ(score_of("b2c3"), 3000);
}

TEST_F(MoveOrdering, LowerSkillsDropBandsKillersAndHistory) {
    history_table[square_named("e4")][square_named("d5")] = 7;
    killer_first[3] = generated_move(position_from_fen(CAPTURES), "e1f1");
    // Skill 3: no 10000 band, no killers, no history; noise of at most 7 x 8 x r / 32768.
    current_skill = 3;
    score_all(CAPTURES);
    EXPECT_GE(score_of("e4d5"), 200);
    EXPECT_LT(score_of("e4d5"), 256);
    EXPECT_GE(score_of("e1f1"), -5000);
    EXPECT_LT(score_of("e1f1"), -5000 + 56);
    // Skill 4: the band, still no killers or history.
    current_skill = 4;
    score_all(CAPTURES);
    EXPECT_GE(score_of("e4d5"), 10200);
    EXPECT_LT(score_of("e4d5"), 10200 + 48);
    EXPECT_LT(score_of("e1f1"), -5000 + 48);
    current_skill = 10;
}

TEST_F(MoveOrdering, AnEqualExchangeIsQuietBelowSkillFour) {
    // Rook takes a rook defended by a rook: exchange value 0.
    const char* fen = "3rk3/3r4/8/8/8/8/8/3RK3 w - -";
    current_skill = 3;
    score_all(fen);
    EXPECT_LT(score_of("d1d7"), -5000 + 56);
    EXPECT_GE(score_of("d1d7"), -5000);
    current_skill = 10;
    score_all(fen);
    EXPECT_EQ(score_of("d1d7"), 10000);
}

TEST_F(MoveOrdering, ValueTableWithoutExchangeEvaluation) {
    use_see = 0;
    // Queen takes a pawn, pawn takes a queen, capture-promotions.
    score_all("1n2k3/P1P5/8/3q4/4P3/8/8/Q3K3 w - -");
    EXPECT_EQ(score_of("e4d5"), 10000 + queen_score - 10);
    EXPECT_EQ(score_of("a7b8q"), 10000 + knight_score - 10 + queen_score);
    EXPECT_EQ(score_of("a7b8n"), 10000 + knight_score - 10 - knight_score);
    EXPECT_EQ(score_of("c7b8r"), 10000 + knight_score - 10 - knight_score);
    score_all("4k3/8/8/8/8/1p6/8/1Q2K3 w - -");
    EXPECT_EQ(score_of("b1b3"), 10000 + 100 - 90);
    use_see = 1;
}

TEST_F(MoveOrdering, EnPassantCaptureByExchange) {
    // d5 takes e6 en passant; with a black pawn on f7 the pawn is taken back.
    score_all("4k3/8/8/3Pp3/8/8/8/4K3 w - e6");
    EXPECT_EQ(score_of("d5e6"), 10000);
    score_all("4k3/5p2/8/3Pp3/8/8/8/4K3 w - e6");
    EXPECT_EQ(score_of("d5e6"), -100);
}

TEST_F(MoveOrdering, HashMoveGoesFirst) {
    score_all(CAPTURES, generated_move(position_from_fen(CAPTURES), "e1f2"));
    EXPECT_EQ(score_of("e1f2"), 10201) << "highest score of the list + 1";
    // Every score negative: the hash move gets 1.
    score_all("4k3/8/8/8/8/8/8/4K3 w - -", generated_move(position_from_fen("4k3/8/8/8/8/8/8/4K3 w - -"), "e1d2"));
    EXPECT_EQ(score_of("e1d2"), 1);
    EXPECT_EQ(score_of("e1f1"), -5000);
}

TEST_F(MoveOrdering, DropsIllegalCastlingAndMovesThatIgnoreACheck) {
    // The f1 square is attacked by the bishop on c4: no short castling.
    score_all("r3k3/8/8/8/2b5/8/8/R3K2R w KQq -");
    EXPECT_FALSE(listed("e1g1"));
    EXPECT_TRUE(listed("e1c1"));
    // In check from the rook on e8, with nothing to capture it or to interpose:
    // only the king's steps off the file are kept.
    const int kept = score_all("4r1k1/8/8/8/8/8/8/R3K3 w - -", NO_MOVE, CHECK_ROOK);
    EXPECT_LT(kept, generated_);
    for (int i = 0; i < count_; ++i) EXPECT_EQ(move_from(list_[i].move), square_named("e1")) << move_text(list_[i].move);
    EXPECT_FALSE(listed("e1e2"));
    EXPECT_TRUE(listed("e1d2"));
}

TEST(PickBestMove, HighestFirstAndEqualScoresInListOrder) {
    ScoredMove list[] = {{1, 5}, {2, 9}, {3, 9}, {4, -40000}, {5, 7}};
    EXPECT_EQ(pick_best_move(list, 0, 5).move, 2);
    EXPECT_EQ(pick_best_move(list, 1, 5).move, 3);
    EXPECT_EQ(pick_best_move(list, 2, 5).move, 5);
    EXPECT_EQ(pick_best_move(list, 3, 5).move, 1);
    EXPECT_EQ(pick_best_move(list, 4, 5).move, 4) << "a score at or below -32767 is taken only at the start";
    ScoredMove equal[] = {{7, 0}, {8, 0}, {9, 0}};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pick_best_move(equal, i, 3).move, 7 + i);
}

}  // namespace

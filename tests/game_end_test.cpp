#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/attacks.h"
#include "board/game_end.h"
#include "board/game_record.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/position.h"
#include "board/settings.h"
#include "support/board_fixture.h"

namespace {

// Plays a move on the game record as the command loop does.
void play(const char* text) {
    Move m = parse_move(text, game_position, false);
    ASSERT_NE(m, NO_MOVE) << text;
    make_move(game_undo[game_ply], game_position, m);
    game_moves[game_ply++] = m;
    game_moves[game_ply] = NO_MOVE;
}

void play_all(std::initializer_list<const char*> moves) {
    for (const char* m : moves) play(m);
}

struct Ending {
    int result;
    std::string out;
};

Ending check() {
    testing::internal::CaptureStdout();
    int r = check_game_end();
    return {r, testing::internal::GetCapturedStdout()};
}

void start_from(const char* fen) {
    game_position = position_from_fen(fen);
    clear_game_record();
}

}  // namespace

class GameEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_tables_initialised();
        saved_protocol_ = protocol_mode;
        saved_uci_ = uci_mode;
        protocol_mode = uci_mode = 0;
        set_initial_position(game_position);
    }
    void TearDown() override {
        protocol_mode = saved_protocol_;
        uci_mode = saved_uci_;
        set_initial_position(game_position);
    }
    int saved_protocol_ = 0;
    int saved_uci_ = 0;
};

TEST_F(GameEndTest, ResultsInConsoleAndProtocolWords) {
    struct Case {
        const char* fen;
        int result;
        const char* console;
        const char* protocol;
        int protocol_result = -1;   // -1: the same as at the console
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", GAME_CONTINUES, "", ""},
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -", CHECKMATE, "Checkmate!\n",
         "0-1 {Black Mates}\n"},
        {"6k1/5ppp/8/8/8/8/8/3R2K1 b - -", GAME_CONTINUES, "", ""},
        {"3R2k1/5ppp/8/8/8/8/8/6K1 b - -", CHECKMATE, "Checkmate!\n", "1-0 {White Mates}\n"},
        {"7k/5Q2/6K1/8/8/8/8/8 b - -", STALEMATE, "Draw by Stalemate!\n", "1/2-1/2 {Stalemate}\n"},
        {"4k3/8/8/8/8/8/8/4K2R b - -", GAME_CONTINUES, "", ""},
        {"4k3/8/8/8/8/8/8/4K1B1 b - -", DRAW_LACK_OF_FORCE, "You May Claim Draw by Lack of Force!\n",
         "1/2-1/2 {Draw by Lack of Force}\n"},
        // Minor against minor: an advisory claim at the console; under an interface only
        // bishops on squares of one colour, where no mate exists, end the game.
        {"4kb2/8/8/8/8/8/8/4KN2 w - -", DRAW_LACK_OF_FORCE, "You May Claim Draw by Lack of Force!\n", "",
         GAME_CONTINUES},
        {"4kn2/8/8/8/8/8/8/4KN2 w - -", DRAW_LACK_OF_FORCE, "You May Claim Draw by Lack of Force!\n", "",
         GAME_CONTINUES},
        {"4kb2/8/8/8/8/8/8/4KB2 w - -", DRAW_LACK_OF_FORCE, "You May Claim Draw by Lack of Force!\n", "",
         GAME_CONTINUES},
        {"4kb2/8/8/8/8/8/8/2B1K3 w - -", DRAW_LACK_OF_FORCE, "You May Claim Draw by Lack of Force!\n",
         "1/2-1/2 {Draw by Lack of Force}\n"},
        {"4k3/8/8/8/8/8/8/4KN2 b - -", DRAW_LACK_OF_FORCE, "You May Claim Draw by Lack of Force!\n",
         "1/2-1/2 {Draw by Lack of Force}\n"},
        {"4k3/8/8/8/8/8/8/r3K3 w - -", GAME_CONTINUES, "Check!\n", ""},
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", GAME_CONTINUES, "", ""},   // a pawn is no lack of force
        // Check first, then the draw that follows.
        {"4k3/8/8/1B6/8/8/8/4K3 b - -", DRAW_LACK_OF_FORCE, "Check!\nYou May Claim Draw by Lack of Force!\n",
         "1/2-1/2 {Draw by Lack of Force}\n"},
    };
    for (const Case& c : cases) {
        for (int mode = 0; mode < 2; ++mode) {
            protocol_mode = mode;
            start_from(c.fen);
            Position before = game_position;
            Ending e = check();
            EXPECT_EQ(e.result, mode && c.protocol_result >= 0 ? c.protocol_result : c.result) << c.fen;
            EXPECT_EQ(e.out, mode ? c.protocol : c.console) << c.fen;
            EXPECT_EQ(position_differences(game_position, before), "") << c.fen;
        }
    }
}

TEST_F(GameEndTest, PrintGameResultCodes) {
    for (int mode = 0; mode < 2; ++mode) {
        protocol_mode = mode;
        testing::internal::CaptureStdout();
        for (int code : {DRAW_REPETITION, DRAW_FIFTY_MOVES, ANNOUNCE_CHECK, GAME_CONTINUES, 7, -1})
            print_game_result(code);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  mode ? "1/2-1/2 {Draw by Repetition}\n1/2-1/2 {Draw by Fifty Move Rule}\n"
                       : "You May Claim Draw by Repetition!\nYou May Claim Draw by the Fifty Move Rule!\nCheck!\n");
    }
}

TEST_F(GameEndTest, RepetitionByKnightMoves) {
    play_all({"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1"});
    EXPECT_EQ(check().result, GAME_CONTINUES);
    play("Ng8");   // the initial position for the third time
    Ending e = check();
    EXPECT_EQ(e.result, DRAW_REPETITION);
    EXPECT_EQ(e.out, "You May Claim Draw by Repetition!\n");
    protocol_mode = 1;
    EXPECT_EQ(check().out, "1/2-1/2 {Draw by Repetition}\n");
}

TEST_F(GameEndTest, RepetitionAfterAnIrreversibleMove) {
    // The position after 1. e4 comes back twice more; e4 itself ends the walk but
    // the position it led to still counts.
    play_all({"e4", "Nf6", "Nf3", "Ng8", "Ng1", "Nf6", "Nf3", "Ng8"});
    EXPECT_EQ(check().result, GAME_CONTINUES);
    play("Ng1");
    EXPECT_EQ(check().result, DRAW_REPETITION);
}

TEST_F(GameEndTest, RepetitionFromASetUpPosition) {
    // Keys are computed at set-up, so a position read from FEN repeats like any other.
    start_from("4k3/8/8/8/8/8/8/R3K3 w - -");
    play_all({"Ra2", "Kd8", "Ra1", "Ke8", "Ra2", "Kd8", "Ra1"});
    EXPECT_EQ(check().result, GAME_CONTINUES);
    play("Ke8");
    EXPECT_EQ(check().result, DRAW_REPETITION);
}

TEST_F(GameEndTest, EnPassantSquareOfARepetitionClaimByMode) {
    // Each sequence brings one board back for the third time, the first of them
    // right after a double push or in the set-up position. At the console the square
    // plays no part. Under xboard the claim holds only where xboard finds the
    // repetition too: it counts the square of a set-up position as the FEN gives it,
    // and after a double push whenever an enemy pawn stands beside the pushed pawn,
    // whether it may capture or not. A UCI interface reads no claims; there the
    // square counts when a capture is possible.
    const char* const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
    const std::string CAPTURE_AFTER_D4 = "g1f3 e7e5 f3g5 d8g5 e2e3 e5e4 d2d4 g8f6 b1c3 f6g8 c3b1 g8f6 b1c3 f6g8 c3b1";
    const std::string KNIGHT_CYCLE = " f2h3 g1h1 h3f2 h1g1 f2h3 g1h1 h3f2 h1g1";
    const std::string KINGS_AFTER_D4 = "d2d4 h4h5 e1f1 h5h4 f1e1 h4h5 e1f1 h5h4 f1e1";
    const std::string KINGS_AFTER_PUSH = " e8d7 e1f1 d7e8 f1e1 e8d7 e1f1 d7e8 f1e1";
    const int R = DRAW_REPETITION, C = GAME_CONTINUES;
    const struct {
        const char* what;
        const char* fen;
        std::string moves;
        int console, xboard, uci;
    } cases[] = {
        {"e4xd3 possible after d2d4 only", START, CAPTURE_AFTER_D4, R, C, C},
        {"a cycle later", START, CAPTURE_AFTER_D4 + " g8f6 b1c3 f6g8 c3b1", R, R, R},
        {"no black pawn beside d4", START, "d2d4 g8f6 b1c3 f6g8 c3b1 g8f6 b1c3 f6g8 c3b1", R, R, R},
        {"e4xd3 would open the rook's rank to the king", "8/8/8/8/R3p2k/8/3P4/4K3 w - -", KINGS_AFTER_D4, R, C, R},
        {"the pinned pawn a cycle later", "8/8/8/8/R3p2k/8/3P4/4K3 w - -", KINGS_AFTER_D4 + " h4h5 e1f1 h5h4 f1e1", R,
         R, R},
        {"e4xd3 legal", "8/8/8/8/4p2k/8/3P4/R3K3 w - -", KINGS_AFTER_D4, R, C, C},
        {"black's double push beside a pinned pawn", "4r2k/3p4/8/4P3/8/8/8/4K3 b - -",
         "d7d5 e1d1 h8g8 d1e1 g8h8 e1d1 h8g8 d1e1 g8h8", R, C, R},
        {"a pawn of the pusher's own beside", "4k3/8/8/8/2P5/8/3P4/4K3 w - -", "d2d4" + KINGS_AFTER_PUSH, R, R, R},
        {"h4 and a3 are no neighbours", "4k3/8/8/8/8/p7/7P/4K3 w - -", "h2h4" + KINGS_AFTER_PUSH, R, R, R},
        {"a4 and h5 are no neighbours", "4k3/8/8/7p/8/8/P7/4K3 w - -", "a2a4" + KINGS_AFTER_PUSH, R, R, R},
        {"the set-up position's square, no capture", "6rk/8/b7/2p5/P7/8/5nPP/6K1 b - a3", KNIGHT_CYCLE.substr(1), R,
         C, R},
        {"the set-up position a cycle later", "6rk/8/b7/2p5/P7/8/5nPP/6K1 b - a3",
         KNIGHT_CYCLE.substr(1) + " f2h3 g1h1 h3f2 h1g1", R, R, R},
        {"a2a4 beside a pinned pawn", "1k4r1/8/b7/8/1p6/8/P4nPP/1R4K1 w - -", "a2a4" + KNIGHT_CYCLE, R, C, R},
    };
    for (const auto& c : cases) {
        const struct {
            const char* name;
            int protocol, uci, result;
        } modes[] = {{"console", 0, 0, c.console}, {"xboard", 1, 0, c.xboard}, {"uci", 1, 1, c.uci}};
        for (const auto& mode : modes) {
            SCOPED_TRACE(std::string(c.what) + ", " + mode.name + ": " + c.moves);
            protocol_mode = uci_mode = 0;
            start_from(c.fen);
            for (size_t at = 0; at < c.moves.size();) {
                const size_t end = std::min(c.moves.find(' ', at), c.moves.size());
                play(c.moves.substr(at, end - at).c_str());
                at = end + 1;
            }
            protocol_mode = mode.protocol;
            uci_mode = mode.uci;
            Ending e = check();
            EXPECT_EQ(e.result, mode.result);
            const char* claim = mode.protocol ? "1/2-1/2 {Draw by Repetition}\n" : "You May Claim Draw by Repetition!\n";
            EXPECT_EQ(e.out, mode.result == DRAW_REPETITION ? claim : "");
        }
    }
}

TEST_F(GameEndTest, CastlingRightsMakePositionsDifferent) {
    // The rook leaves and comes back: the same board, but the right is gone.
    start_from("4k3/8/8/8/8/8/8/4K2R w K -");
    play_all({"Rh2", "Kd8", "Rh1", "Ke8", "Rh2", "Kd8", "Rh1", "Ke8"});
    EXPECT_EQ(check().result, GAME_CONTINUES);
    play_all({"Rh2", "Kd8", "Rh1", "Ke8"});
    EXPECT_EQ(check().result, DRAW_REPETITION);
}

TEST_F(GameEndTest, FiftyMoveRule) {
    // Rooks and kings wander without capturing, checking or moving a pawn; the walk is fixed, so the same
    // positions come up on every run, and none comes up three times.
    auto wander = [](int plies) {
        for (int i = 0; i < plies; ++i) {
            Move list[MAX_MOVES], quiet[MAX_MOVES];
            Move* end = generate_moves(game_position, game_position.side_to_move, list);
            int count = 0;
            for (Move* m = list; m < end; ++m) {
                const int piece = game_position.board[*m & 63];
                if ((*m & MOVE_SPECIAL) || game_position.board[(*m >> 6) & 63] != 0 || piece == PIECE_PAWN ||
                    piece == -PIECE_PAWN)
                    continue;
                Position copy = game_position;
                UndoRecord undo;
                make_move(undo, copy, *m);
                if (in_check(copy, game_position.side_to_move) == CHECK_NONE &&
                    in_check(copy, copy.side_to_move) == CHECK_NONE)
                    quiet[count++] = *m;
            }
            ASSERT_GT(count, 0);
            Move m = quiet[(game_ply * 7 + 3) % count];
            make_move(game_undo[game_ply], game_position, m);
            game_moves[game_ply++] = m;
            game_moves[game_ply] = NO_MOVE;
        }
    };
    // From a set-up position: 99 reversible plies give nothing, the 100th the claim.
    start_from("r3k2r/8/8/8/8/8/8/R3K2R w - -");
    wander(99);
    EXPECT_EQ(check().result, GAME_CONTINUES);
    wander(1);
    Ending e = check();
    EXPECT_EQ(e.result, DRAW_FIFTY_MOVES);
    EXPECT_EQ(e.out, "You May Claim Draw by the Fifty Move Rule!\n");
    protocol_mode = 1;
    EXPECT_EQ(check().out, "1/2-1/2 {Draw by Fifty Move Rule}\n");
    protocol_mode = 0;

    // A capture as the 100th ply back starts the count again.
    start_from("r3k2r/8/8/8/8/8/n7/R3K2R w - -");
    play("Rxa2");
    wander(99);
    EXPECT_EQ(game_ply, 100);
    EXPECT_EQ(check().result, GAME_CONTINUES);
    wander(1);
    EXPECT_EQ(check().result, DRAW_FIFTY_MOVES);

    // A pawn move resets it too.
    start_from("r3k2r/8/8/8/8/8/P7/R3K2R w - -");
    play("a3");
    wander(99);
    EXPECT_EQ(check().result, GAME_CONTINUES);
}

TEST_F(GameEndTest, CheckGameEndLeavesTheRecordAlone) {
    play_all({"e4", "e5", "Nf3"});
    Position before = game_position;
    check();
    EXPECT_EQ(position_differences(game_position, before), "");
    EXPECT_EQ(game_ply, 3);
    EXPECT_EQ(game_moves[3], NO_MOVE);
}

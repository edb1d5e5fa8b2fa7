/*
 * Checks make_move and unmake_move as a pair: moves are made on positions built from FEN, and the
 * resulting fields, key and undo record are examined. position_inconsistencies looks at one
 * position by itself, position_differences compares two. make_move fills an UndoRecord, and
 * unmake_move needs that record together with the same move. Squares count from a8 = 0 along the
 * ranks to h1 = 63.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/tables.h"
#include "support/board_fixture.h"

namespace {

// Adding 6 turns the signed piece code into an index: a black pawn (-1) reads entry 5, an empty
// square (0) entry 6, a white pawn (1) entry 7. Empty squares have entries too, so a changed
// square takes two XORs, old content out and new content in.
uint64_t z(const char* square, int piece) { return zobrist_piece_keys[square_named(square)][piece + 6]; }

Position after(const char* fen, Move m, UndoRecord& undo) {
    Position pos = position_from_fen(fen);
    make_move(undo, pos, m);
    return pos;
}

// Walks every pseudo-legal move to `depth` plies, checking each position reached
// against one rebuilt from its board and each unmake against the position before.
// Returns the number of positions checked.
long walk(Position& pos, int depth, const char* fen) {
    Move list[MAX_MOVES];
    Move* end = generate_moves(pos, pos.side_to_move, list);
    long checked = 0;
    for (Move* m = list; m < end; ++m) {
        Position before = pos;
        UndoRecord undo;
        make_move(undo, pos, *m);
        std::string bad = position_inconsistencies(pos);
        EXPECT_EQ(bad, "") << fen << " move " << std::hex << *m;
        // Gives up on this position with the move still made. The bad position is not counted, and
        // the failure is already recorded, as EXPECT does not stop the test.
        if (!bad.empty()) return checked;
        ++checked;
        // Moves are pseudo-legal, so the mover may have left its own king attacked. Such a
        // position is still checked and unmade, but not walked further.
        if (depth > 1 && in_check(pos, before.side_to_move) == CHECK_NONE) checked += walk(pos, depth - 1, fen);
        unmake_move(pos, *m, undo);
        // Runs after the recursion, so it also covers whatever the deeper make and unmake pairs
        // left behind.
        std::string diff = position_differences(pos, before);
        EXPECT_EQ(diff, "") << fen << " move " << std::hex << *m;
        if (!diff.empty()) return checked;
    }
    return checked;
}

}  // namespace

class MakeMoveTest : public ::testing::Test {
  protected:
    void SetUp() override { ensure_tables_initialised(); }
};

TEST_F(MakeMoveTest, DoublePushSetsEnPassantAndChangesTheKeyByItsSquares) {
    Position start = position_from_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    Position pos = start;
    UndoRecord undo;
    make_move(undo, pos, move_named("e2e4"));
    // The square jumped over, not the pawn's own: e3 is row 5 from the top and column 4, both
    // counted from 0, so 5 x 8 + 4 = 44.
    EXPECT_EQ(pos.en_passant_square, 44);
    EXPECT_EQ(pos.castling_rights, 15);
    EXPECT_EQ(pos.side_to_move, BLACK);
    // e2 changes from pawn to empty and e4 from empty to pawn. No further term appears, so for
    // this move neither the change of side nor the new en passant square enters the key.
    EXPECT_EQ(pos.hash_key, start.hash_key ^ z("e2", 1) ^ z("e2", 0) ^ z("e4", 0) ^ z("e4", 1));
    EXPECT_EQ(undo.saved_en_passant, -1);
    EXPECT_EQ(undo.saved_castling, 15);
    EXPECT_EQ(undo.captured_piece, 0);
    EXPECT_EQ(undo.saved_hash_key, start.hash_key);
    unmake_move(pos, move_named("e2e4"), undo);
    EXPECT_EQ(position_differences(pos, start), "");
}

TEST_F(MakeMoveTest, CastlingMovesKingAndRookAndDropsTheSidesRights) {
    const char* fen = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
    UndoRecord undo;
    Position pos = after(fen, WHITE_SHORT_CASTLE_MOVE, undo);
    // Rights are a sum of 1 and 2 for White's short and long castling, 4 and 8 for Black's: 15 - 1
    // - 2 = 12.
    EXPECT_EQ(pos.castling_rights, 12);
    EXPECT_EQ(pos.white_king_square, 62);
    EXPECT_EQ(pos.board[62], PIECE_KING);
    EXPECT_EQ(pos.board[61], PIECE_ROOK);
    EXPECT_EQ(pos.board[60], 0);
    EXPECT_EQ(pos.board[63], 0);
    EXPECT_EQ(pos.white_rooks, (Bitboard{1} << 56) | (Bitboard{1} << 61));
    EXPECT_EQ(undo.captured_piece, 0);
    EXPECT_EQ(position_inconsistencies(pos), "");

    pos = after(fen, WHITE_LONG_CASTLE_MOVE, undo);
    EXPECT_EQ(pos.white_king_square, 58);
    EXPECT_EQ(pos.board[59], PIECE_ROOK);
    EXPECT_EQ(pos.board[57], 0);
    EXPECT_EQ(position_inconsistencies(pos), "");

    const char* black = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -";
    for (Move m : {BLACK_SHORT_CASTLE_MOVE, BLACK_LONG_CASTLE_MOVE}) {
        Position start = position_from_fen(black);
        pos = start;
        make_move(undo, pos, m);
        EXPECT_EQ(pos.castling_rights, 3);
        EXPECT_EQ(pos.black_king_square, m == BLACK_SHORT_CASTLE_MOVE ? 6 : 2);
        EXPECT_EQ(position_inconsistencies(pos), "");
        unmake_move(pos, m, undo);
        EXPECT_EQ(position_differences(pos, start), "");
    }
}

// A corner's right goes when a move leaves that corner or lands on it, whoever moves: h1h8 loses 1
// for h1 and 4 for h8, leaving 10; a8a1 loses 8 and 2, leaving 5. A king move loses both rights of
// its side.
TEST_F(MakeMoveTest, CastlingRightsFollowTheCornersTouched) {
    struct Case {
        const char* fen;
        const char* move;
        int rights;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "h1h4", 14},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "a1a4", 13},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1e2", 12},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "h1h8", 10},
        {"r3k2r/8/8/8/8/8/1B6/R3K2R w KQkq -", "b2h8", 11},
        {"r3k1nr/6P1/8/8/8/8/8/R3K2R w KQkq -", "g7h8q", 11},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "a8a1", 5},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8d8", 3},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "h8h5", 11},
    };
    for (const Case& c : cases) {
        Position start = position_from_fen(c.fen);
        Position pos = start;
        UndoRecord undo;
        make_move(undo, pos, move_named(c.move));
        EXPECT_EQ(pos.castling_rights, c.rights) << c.fen << " " << c.move;
        EXPECT_EQ(position_inconsistencies(pos), "") << c.move;
        unmake_move(pos, move_named(c.move), undo);
        EXPECT_EQ(position_differences(pos, start), "") << c.move;
    }
}

TEST_F(MakeMoveTest, EnPassantRemovesThePawnBehindTheTarget) {
    struct Case {
        const char* fen;
        const char* move;
        int captured, taken_square, loser_material;
    } cases[] = {
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", -1, square_named("d5"), 0},
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3", "e4d3", 1, square_named("d4"), 0},
    };
    for (const Case& c : cases) {
        Position start = position_from_fen(c.fen);
        Position pos = start;
        UndoRecord undo;
        // move_named sees only the text, not the position, so the en passant flag is added by
        // hand.
        Move m = move_named(c.move) | MOVE_SPECIAL;
        make_move(undo, pos, m);
        EXPECT_EQ(undo.captured_piece, c.captured);
        EXPECT_EQ(pos.board[c.taken_square], 0);
        // A negative captured piece is Black's. The loser had only that pawn besides its king, and
        // kings count nothing, so 0 is left.
        EXPECT_EQ(c.captured < 0 ? pos.black_material : pos.white_material, c.loser_material);
        EXPECT_EQ(pos.en_passant_square, -1);
        EXPECT_EQ(position_inconsistencies(pos), "");
        unmake_move(pos, m, undo);
        // The captured pawn must not come back on the target square: once e5d6 is undone, d5 is
        // filled again and d6 is empty.
        EXPECT_EQ(pos.board[move_to(m)], 0);
        EXPECT_EQ(position_differences(pos, start), "");
    }
}

TEST_F(MakeMoveTest, PromotionsChangeMaterialAndComeBack) {
    struct Case {
        const char* move;
        // Points of the new piece less the pawn given up: 9 - 1 for a queen, 5 - 1 for a rook, 3 -
        // 1 for a minor piece. A capture adds nothing to White's own count, so b7a8n gains 2 like
        // b7b8n.
        int gain;
    } cases[] = {{"b7b8q", 8}, {"b7b8r", 4}, {"b7b8n", 2}, {"b7b8b", 2}, {"b7a8n", 2}};
    for (const Case& c : cases) {
        Position start = position_from_fen("r3k3/1P6/8/8/8/8/8/4K3 w - -");
        Position pos = start;
        UndoRecord undo;
        make_move(undo, pos, move_named(c.move));
        EXPECT_EQ(pos.white_material, 1 + c.gain) << c.move;
        EXPECT_EQ(pos.white_pawns, 0u);
        EXPECT_EQ(undo.captured_piece, move_to(move_named(c.move)) == 0 ? -PIECE_ROOK : 0);
        EXPECT_EQ(position_inconsistencies(pos), "") << c.move;
        unmake_move(pos, move_named(c.move), undo);
        EXPECT_EQ(position_differences(pos, start), "") << c.move;
    }
}

TEST_F(MakeMoveTest, EveryMoveOfManyPositionsKeepsThePositionConsistent) {
    struct Case {
        const char* fen;
        int depth;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 3},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 3},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 4},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", 3},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -", 3},
        {"r3k2r/1P4P1/8/2pP4/8/8/1p4p1/R3K2R w KQkq c6", 3},
        // Set-ups that no game reaches: no kings, stray rights, back-rank pawns,
        // a side not to move in check (its king can be taken).
        {"r6r/PPPPPPPP/8/8/8/8/pppppppp/R6R w KQkq -", 3},
        {"P3k2P/8/8/8/8/8/8/p3K2p b KQkq -", 3},
        {"4k3/8/8/8/8/8/8/R3K2r w KQ -", 3},
        {"3qk3/8/8/8/8/8/8/3QK3 b - -", 2},
    };
    for (const Case& c : cases) {
        Position pos = position_from_fen(c.fen);
        Position start = pos;
        // Without this, a row that generated no moves would pass with nothing checked.
        EXPECT_GT(walk(pos, c.depth, c.fen), 0) << c.fen;
        EXPECT_EQ(position_differences(pos, start), "") << c.fen;
    }
}

TEST_F(MakeMoveTest, CapturedKingOfAnIllegalSetUpIsRestoredExactly) {
    // White to move can take the black king: the capture is recorded and undone.
    Position pos = position_from_fen("4k3/4R3/8/8/8/8/8/4K3 w - -");
    Position start = pos;
    UndoRecord undo;
    Move take = move_named("e7e8");
    make_move(undo, pos, take);
    // A king is recorded like other captured pieces, negative for Black. Black had nothing else,
    // so its piece set becomes empty, while its material was 0 already.
    EXPECT_EQ(undo.captured_piece, -PIECE_KING);
    EXPECT_EQ(pos.black_pieces, 0u);
    EXPECT_EQ(pos.black_material, 0);
    EXPECT_EQ(position_inconsistencies(pos), "");
    // The side without its king generates no king moves and is never in check.
    Move list[MAX_MOVES];
    EXPECT_EQ(generate_moves(pos, BLACK, list) - list, 0);
    EXPECT_EQ(in_check(pos, BLACK), CHECK_NONE);
    unmake_move(pos, take, undo);
    EXPECT_EQ(position_differences(pos, start), "");
}

// XOR gives the same result in any order, so keys updated move by move must agree once both orders
// reach the same placement. Knight moves from the start leave castling rights and en passant
// alone, so the final FEN describes that same position.
TEST_F(MakeMoveTest, KeyIsTheSameWhateverTheMoveOrder) {
    const char* orders[][4] = {{"g1f3", "g8f6", "b1c3", "b8c6"}, {"b1c3", "b8c6", "g1f3", "g8f6"}};
    uint64_t keys[2];
    for (int i = 0; i < 2; ++i) {
        Position pos = position_from_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
        for (const char* mv : orders[i]) {
            UndoRecord undo;
            make_move(undo, pos, move_named(mv));
        }
        keys[i] = pos.hash_key;
        Position rebuilt = pos;
        compute_hash_key(rebuilt);
        EXPECT_EQ(pos.hash_key, rebuilt.hash_key);
    }
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_EQ(keys[0], position_from_fen("r1bqkb1r/pppppppp/2n2n2/8/8/2N2N2/PPPPPPPP/R1BQKB1R w KQkq -").hash_key);
}

/*
 * Builds test positions and moves from text and checks positions field by field. Reading a
 * position first makes sure the engine tables exist, which happens once per process. The two
 * checking functions return the names of the failing fields, each followed by a blank, so an empty
 * string means success and a failed comparison shows at once what is wrong. One compares two
 * positions; the other recomputes a single position's derived fields from its board cells.
 */
#include "support/board_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "board/position.h"
#include "board/tables.h"
#include "search/eval/personality.h"
#include "search/eval/scaled_tables.h"

void ensure_tables_initialised() {
    static bool done = false;
    if (done) return;
    done = true;
    // The personality values have to be in place before the tables are built from them.
    apply_personality_defaults();
    init_engine_tables();
}

Position position_from_fen(const char* fen) {
    ensure_tables_initialised();
    Position pos{};
    set_initial_position(pos);
    // Error output is captured so that the parser's reason for a rejection ends up in the failure
    // message.
    testing::internal::CaptureStderr();
    bool ok = parse_fen(pos, fen, false);
    std::string err = testing::internal::GetCapturedStderr();
    // An EXPECT is needed because the ASSERT macros return without a value. After a rejection the
    // caller still gets whatever the parser left.
    EXPECT_TRUE(ok) << fen << ": " << err;
    return pos;
}

Move move_named(const char* text) {
    int promotion = 0;
    // For a four-character move this reads the terminating null and falls to the default, so the
    // promotion stays 0. Shorter text is not allowed.
    switch (text[4]) {
        case 'q': promotion = PROMOTION_QUEEN; break;
        case 'r': promotion = PROMOTION_ROOK; break;
        case 'n': promotion = PROMOTION_KNIGHT; break;
        case 'b': promotion = PROMOTION_BISHOP; break;
        default: break;
    }
    return make_move_word(square_named(text), square_named(text + 2), promotion);
}

std::string position_differences(const Position& a, const Position& b) {
    std::string out;
    auto field = [&](const char* name, bool same) {
        if (!same) out += std::string(name) + " ";
    };
// #f turns the field name into the reported text, so name and comparison cannot drift apart.
#define SAME(f) field(#f, a.f == b.f)
    SAME(occupied); SAME(occupied_rot90); SAME(occupied_a1h8); SAME(occupied_a8h1);
    SAME(black_pieces); SAME(white_pieces);
    SAME(black_pawns); SAME(white_pawns); SAME(black_rooks); SAME(white_rooks);
    SAME(black_knights); SAME(white_knights); SAME(black_bishops); SAME(white_bishops);
    SAME(black_queens); SAME(white_queens);
    SAME(white_king_square); SAME(black_king_square);
    SAME(en_passant_square); SAME(castling_rights); SAME(side_to_move);
    SAME(black_material); SAME(white_material); SAME(game_stage); SAME(hash_key);
    SAME(white_majors); SAME(black_majors); SAME(white_minors); SAME(black_minors);
#undef SAME
    // Arrays are compared by content with memcmp, since == would compare their addresses.
    field("board", memcmp(a.board, b.board, sizeof a.board) == 0);
    field("white_attack_counts", memcmp(a.white_attack_counts, b.white_attack_counts, sizeof a.white_attack_counts) == 0);
    field("black_attack_counts", memcmp(a.black_attack_counts, b.black_attack_counts, sizeof a.black_attack_counts) == 0);
    return out;
}

std::string position_inconsistencies(const Position& pos) {
    Position rebuilt = pos;
    // parse_fen-style rebuild from the board cells.
    Bitboard kinds[13] = {};
    Bitboard white = 0, black = 0;
    for (int s = 0; s < 64; ++s) {
        int p = pos.board[s];
        if (p == 0) continue;
        // Piece codes run from -6 to 6, and adding 6 makes them indexes: a white pawn, 1, lands in
        // slot 7, a black pawn, -1, in slot 5, and the kings in 12 and 0.
        kinds[p + 6] |= Bitboard{1} << s;
        (p > 0 ? white : black) |= Bitboard{1} << s;
    }
    std::string out;
    auto check = [&](const char* name, bool ok) {
        if (!ok) out += std::string(name) + " ";
    };
    check("white_pieces", pos.white_pieces == white);
    check("black_pieces", pos.black_pieces == black);
    check("occupied", pos.occupied == (white | black));
    check("white_pawns", pos.white_pawns == kinds[7]);
    check("white_rooks", pos.white_rooks == kinds[8]);
    check("white_knights", pos.white_knights == kinds[9]);
    check("white_bishops", pos.white_bishops == kinds[10]);
    check("white_queens", pos.white_queens == kinds[11]);
    check("black_pawns", pos.black_pawns == kinds[5]);
    check("black_rooks", pos.black_rooks == kinds[4]);
    check("black_knights", pos.black_knights == kinds[3]);
    check("black_bishops", pos.black_bishops == kinds[2]);
    check("black_queens", pos.black_queens == kinds[1]);
    check("occupied_rot90", pos.occupied_rot90 == rotate_bitboard_r90(white | black));
    check("occupied_a1h8", pos.occupied_a1h8 == rotate_bitboard_a1h8(white | black));
    check("occupied_a8h1", pos.occupied_a8h1 == rotate_bitboard_a8h1(white | black));
    check("white_material", pos.white_material == material_points(pos, WHITE));
    check("black_material", pos.black_material == material_points(pos, BLACK));
    // Works on the copy, so the key stored in pos remains available for the comparison.
    compute_hash_key(rebuilt);
    check("hash_key", pos.hash_key == rebuilt.hash_key);
    // A side without a king on the board is skipped, as its king square then has nothing to match.
    if (kinds[12]) check("white_king_square", pos.board[pos.white_king_square] == PIECE_KING);
    if (kinds[0]) check("black_king_square", pos.board[pos.black_king_square] == -PIECE_KING);
    return out;
}

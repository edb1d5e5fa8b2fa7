/*
 * Plays a move on a position in place and takes it back, keeping the board array, bitboards,
 * material, king squares, rotated occupancies, castling rights and hash key in step. make_move
 * first saves in the UndoRecord what the move alone cannot give back, then updates the position
 * field by field. unmake_move copies the saved fields back and reverses the others from the move
 * word and the captured piece. It therefore needs the same move and record, the latest move first,
 * on a position as make_move left it. Neither function tests legality.
 */
#include "board/make_move.h"

#include "board/tables.h"

namespace {

// The bitboard of each piece code (index code + 6); kings have none.
Bitboard Position::* const PIECE_BITBOARD[13] = {
    nullptr,
    &Position::black_queens,
    &Position::black_bishops,
    &Position::black_knights,
    &Position::black_rooks,
    &Position::black_pawns,
    nullptr,
    &Position::white_pawns,
    &Position::white_rooks,
    &Position::white_knights,
    &Position::white_bishops,
    &Position::white_queens,
    nullptr,
};

// Valid only for a code that has a bitboard: an empty square (0) and both kings map to a null
// member pointer, so callers rule them out first. A black pawn, -1, gives index 5.
inline Bitboard& piece_bitboard(Position& pos, int piece) { return pos.*PIECE_BITBOARD[piece + 6]; }
inline Bitboard& colour_bitboard(Position& pos, int side) {
    return side == WHITE ? pos.white_pieces : pos.black_pieces;
}
inline int32_t& material_of(Position& pos, int side) {
    return side == WHITE ? pos.white_material : pos.black_material;
}
// Code 0 has a key of its own at index 6, so an empty square counts in the hash too. Changing a
// square takes two XORs, the old content out and the new content in.
inline uint64_t piece_key(int s, int piece) { return zobrist_piece_keys[s][piece + 6]; }
inline bool is_king(int piece) { return piece == PIECE_KING || piece == -PIECE_KING; }

// Castling rights kept by a move of each side from and to each square.
struct RightsMasks {
    // Indexed by side and square; an entry is a mask of the four right bits and is ANDed into
    // castling_rights.
    int8_t from_keep[2][64];
    int8_t to_keep[2][64];
};

constexpr RightsMasks build_rights_masks() {
    RightsMasks m{};
    for (int side = 0; side < 2; ++side)
        for (int s = 0; s < 64; ++s) m.from_keep[side][s] = m.to_keep[side][s] = 15;
    // A king leaving e1 (60) gives up both rights, a rook leaving h1 (63) or a1 (56) just the one
    // on its wing.
    m.from_keep[WHITE][60] = 15 & ~(CASTLE_WHITE_SHORT | CASTLE_WHITE_LONG);
    m.from_keep[WHITE][63] = 15 & ~CASTLE_WHITE_SHORT;
    m.from_keep[WHITE][56] = 15 & ~CASTLE_WHITE_LONG;
    // A capture on h8 (7) or a8 (0) ends a right of the other side, whose rook is gone without
    // having moved. Without this, another rook reaching that square later would seem to allow
    // castling.
    m.to_keep[WHITE][7] = 15 & ~CASTLE_BLACK_SHORT;
    m.to_keep[WHITE][0] = 15 & ~CASTLE_BLACK_LONG;
    m.from_keep[BLACK][4] = 15 & ~(CASTLE_BLACK_SHORT | CASTLE_BLACK_LONG);
    m.from_keep[BLACK][7] = 15 & ~CASTLE_BLACK_SHORT;
    m.from_keep[BLACK][0] = 15 & ~CASTLE_BLACK_LONG;
    m.to_keep[BLACK][63] = 15 & ~CASTLE_WHITE_SHORT;
    m.to_keep[BLACK][56] = 15 & ~CASTLE_WHITE_LONG;
    return m;
}
constexpr RightsMasks RIGHTS = build_rights_masks();

// King from, king to, rook from, rook to: white short, white long, black short, black long.
constexpr int CASTLE_SQUARES[4][4] = {{60, 62, 63, 61}, {60, 58, 56, 59}, {4, 6, 7, 5}, {4, 2, 0, 3}};

// A king target below its start means the long side: 60 to 58 for white gives row 1, 4 to 2 for
// black gives row 3.
inline int castle_index(int side, int from, int to) { return (side == BLACK ? 2 : 0) + (to < from ? 1 : 0); }

// Moves the castling king and rook of the side from the first pair of squares to the
// second; unmake passes the pairs the other way round. The bitboard updates are
// XORs, the same in both directions.
inline void shift_castling_pieces(Position& pos, int side, int king_from, int king_to, int rook_from, int rook_to) {
    const int king = side == WHITE ? PIECE_KING : -PIECE_KING;
    const int rook = side == WHITE ? PIECE_ROOK : -PIECE_ROOK;
    pos.board[king_from] = 0;
    pos.board[rook_from] = 0;
    pos.board[king_to] = static_cast<int8_t>(king);
    pos.board[rook_to] = static_cast<int8_t>(rook);
    (side == WHITE ? pos.white_king_square : pos.black_king_square) = king_to;
    piece_bitboard(pos, rook) ^= square_bit[rook_from] | square_bit[rook_to];
    colour_bitboard(pos, side) ^=
        square_bit[king_from] | square_bit[king_to] | square_bit[rook_from] | square_bit[rook_to];
    // The plain occupancy is rebuilt here, but the rotated ones and the key are the callers' work:
    // make_move toggles them and unmake_move restores them from the record.
    pos.occupied = pos.black_pieces | pos.white_pieces;
}

// Takes the victim on `s` off the other side's boards. A king captured in a
// position set up by hand keeps no kind bitboard and no material.
inline void remove_victim(Position& pos, int other, int s, int victim) {
    // The square must be held by the other side, since XOR would set a clear bit. board[s] is left
    // to the caller.
    colour_bitboard(pos, other) ^= square_bit[s];
    if (!is_king(victim)) {
        piece_bitboard(pos, victim) ^= square_bit[s];
        material_of(pos, other) -= PIECE_POINTS[abs_piece(victim)];
    }
}

// Inverse of remove_victim. The caller writes board[s] here as well and must not pass a victim of
// 0, which has no bitboard.
inline void restore_victim(Position& pos, int other, int s, int victim) {
    colour_bitboard(pos, other) |= square_bit[s];
    if (!is_king(victim)) {
        piece_bitboard(pos, victim) |= square_bit[s];
        material_of(pos, other) += PIECE_POINTS[abs_piece(victim)];
    }
}

}  // namespace

void make_move(UndoRecord& undo, Position& pos, Move m) {
    const int from = m & 63, to = (m >> 6) & 63, promotion = (m >> 12) & 7;
    const int side = pos.side_to_move, other = side ^ 1;

    // Saved before anything changes: a lost right or the previous en-passant square cannot be
    // worked out from the move.
    undo.saved_en_passant = static_cast<int8_t>(pos.en_passant_square);
    undo.saved_castling = static_cast<int8_t>(pos.castling_rights);
    undo.saved_occupied_rot90 = pos.occupied_rot90;
    undo.saved_occupied_a1h8 = pos.occupied_a1h8;
    undo.saved_occupied_a8h1 = pos.occupied_a8h1;
    undo.saved_hash_key = pos.hash_key;

    pos.side_to_move = other;
    pos.en_passant_square = -1;
    // The old castling key goes out while castling_rights still holds the old value; the new one
    // goes in once the rights are updated.
    uint64_t key = pos.hash_key ^ zobrist_castle_keys[pos.castling_rights];
    const bool special = (m & MOVE_SPECIAL) != 0;

    if (move_is_castling(m)) {
        const int k = castle_index(side, from, to);
        const int king_from = CASTLE_SQUARES[k][0], king_to = CASTLE_SQUARES[k][1];
        const int rook_from = CASTLE_SQUARES[k][2], rook_to = CASTLE_SQUARES[k][3];
        const int king = side == WHITE ? PIECE_KING : -PIECE_KING;
        const int rook = side == WHITE ? PIECE_ROOK : -PIECE_ROOK;
        shift_castling_pieces(pos, side, king_from, king_to, rook_from, rook_to);
        pos.castling_rights &= side == WHITE ? CASTLE_BLACK_SHORT | CASTLE_BLACK_LONG
                                             : CASTLE_WHITE_SHORT | CASTLE_WHITE_LONG;
        // One mask per castling toggles all four squares, as king and rook each leave an occupied
        // square and land on an empty one.
        pos.occupied_rot90 ^= rot90_castle_bits[k];
        pos.occupied_a1h8 ^= a1h8_castle_bits[k];
        pos.occupied_a8h1 ^= a8h1_castle_bits[k];
        // Four squares change their content, each trading a piece key for the empty key or the
        // reverse, which makes eight keys.
        key ^= piece_key(rook_from, rook) ^ piece_key(rook_from, 0) ^ piece_key(king_to, king) ^
               piece_key(king_to, 0) ^ piece_key(rook_to, rook) ^ piece_key(rook_to, 0) ^
               piece_key(king_from, king) ^ piece_key(king_from, 0);
        undo.captured_piece = 0;
        pos.hash_key = key ^ zobrist_castle_keys[pos.castling_rights];
        return;
    }

    const int piece = pos.board[from];
    // Read before the target is overwritten. It is 0 for a quiet move and also for en passant,
    // whose victim stands on another square.
    const int victim = pos.board[to];
    const Bitboard from_to = square_bit[from] | square_bit[to];
    colour_bitboard(pos, side) ^= from_to;
    pos.board[from] = 0;
    int placed = piece;

    if (promotion) {
        placed = side == WHITE ? PROMOTION_PIECE[promotion] : -PROMOTION_PIECE[promotion];
        // The pawn leaves one bitboard and the new piece enters another, so the from_to XOR cannot
        // serve here. Material gains the new piece less the one point of the pawn.
        piece_bitboard(pos, piece) ^= square_bit[from];
        piece_bitboard(pos, placed) ^= square_bit[to];
        material_of(pos, side) += PIECE_POINTS[PROMOTION_PIECE[promotion]] - 1;
    } else if (is_king(piece)) {
        (side == WHITE ? pos.white_king_square : pos.black_king_square) = to;
    } else {
        piece_bitboard(pos, piece) ^= from_to;
        // The square passed over lies midway: e2 to e4 is 52 to 36, and (52 + 36) >> 1 is 44, e3.
        // It is recorded whether or not an enemy pawn could capture there.
        if (abs_piece(piece) == PIECE_PAWN && (from - to == 16 || to - from == 16))
            pos.en_passant_square = (from + to) >> 1;
    }
    pos.board[to] = static_cast<int8_t>(placed);

    if (victim != 0) remove_victim(pos, other, to, victim);
    undo.captured_piece = static_cast<int8_t>(victim);

    // Both masks can act at once: a white rook going from h1 to h8 ends white's short right
    // through from_keep and black's through to_keep.
    pos.castling_rights &= RIGHTS.from_keep[side][from] & RIGHTS.to_keep[side][to];
    key ^= piece_key(from, piece) ^ piece_key(from, 0) ^ piece_key(to, victim) ^ piece_key(to, placed) ^
           zobrist_castle_keys[pos.castling_rights];

    Bitboard rot90 = pos.occupied_rot90, a1h8 = pos.occupied_a1h8, a8h1 = pos.occupied_a8h1;
    if (special && !promotion) {
        // En passant: the captured pawn stands behind the target square.
        const int x = side == WHITE ? to + 8 : to - 8;
        const int pawn = side == WHITE ? -PIECE_PAWN : PIECE_PAWN;
        // White going from e5 (28) to d6 (19) clears x = 27, d5. The board, bitboard and material
        // steps above saw an empty target, so this pawn is removed separately.
        pos.board[x] = 0;
        remove_victim(pos, other, x, pawn);
        undo.captured_piece = static_cast<int8_t>(pawn);
        // The key step above covered just from and to, so the third square needs its own pair of
        // keys.
        key ^= piece_key(x, 0) ^ piece_key(x, pawn);
        rot90 &= rot90_square_clear[x];
        a1h8 &= a1h8_square_clear[x];
        a8h1 &= a8h1_square_clear[x];
    }
    // The target bit is set with OR, not XOR, because on a capture it is already set.
    pos.occupied_rot90 = (rot90 & rot90_square_clear[from]) | rot90_square_bit[to];
    pos.occupied_a1h8 = (a1h8 & a1h8_square_clear[from]) | a1h8_square_bit[to];
    pos.occupied_a8h1 = (a8h1 & a8h1_square_clear[from]) | a8h1_square_bit[to];
    pos.occupied = pos.black_pieces | pos.white_pieces;
    pos.hash_key = key;
}

void unmake_move(Position& pos, Move m, const UndoRecord& undo) {
    const int from = m & 63, to = (m >> 6) & 63, promotion = (m >> 12) & 7;
    pos.en_passant_square = undo.saved_en_passant;
    pos.castling_rights = undo.saved_castling;
    pos.side_to_move ^= 1;
    pos.occupied_rot90 = undo.saved_occupied_rot90;
    pos.occupied_a1h8 = undo.saved_occupied_a1h8;
    pos.occupied_a8h1 = undo.saved_occupied_a8h1;
    pos.hash_key = undo.saved_hash_key;
    // After the flip above this is again the side that made the move, so the tests on side read as
    // they do in make_move.
    const int side = pos.side_to_move, other = side ^ 1;
    const bool special = (m & MOVE_SPECIAL) != 0;

    if (move_is_castling(m)) {
        const int k = castle_index(side, from, to);
        shift_castling_pieces(pos, side, CASTLE_SQUARES[k][1], CASTLE_SQUARES[k][0], CASTLE_SQUARES[k][3],
                              CASTLE_SQUARES[k][2]);
        return;
    }

    // Read before the square is restored. After a promotion it is the new piece, so that branch
    // rebuilds the pawn from the side alone.
    const int placed = pos.board[to];
    const int captured = undo.captured_piece;
    const Bitboard from_to = square_bit[from] | square_bit[to];
    colour_bitboard(pos, side) ^= from_to;

    if (promotion) {
        const int pawn = side == WHITE ? PIECE_PAWN : -PIECE_PAWN;
        piece_bitboard(pos, placed) ^= square_bit[to];
        piece_bitboard(pos, pawn) ^= square_bit[from];
        material_of(pos, side) -= PIECE_POINTS[PROMOTION_PIECE[promotion]] - 1;
        pos.board[from] = static_cast<int8_t>(pawn);
        pos.board[to] = static_cast<int8_t>(captured);
        if (captured != 0) restore_victim(pos, other, to, captured);
    } else {
        if (is_king(placed))
            (side == WHITE ? pos.white_king_square : pos.black_king_square) = from;
        else
            piece_bitboard(pos, placed) ^= from_to;
        pos.board[from] = static_cast<int8_t>(placed);
        if (special) {
            const int x = side == WHITE ? to + 8 : to - 8;
            pos.board[to] = 0;
            pos.board[x] = static_cast<int8_t>(captured);
            // For en passant the record holds the pawn's code, so the pawn returns to x while the
            // target becomes empty.
            restore_victim(pos, other, x, captured);
        } else {
            pos.board[to] = static_cast<int8_t>(captured);
            if (captured != 0) restore_victim(pos, other, to, captured);
        }
    }
    // Has to follow restore_victim, since it is built from both colour bitboards.
    pos.occupied = pos.black_pieces | pos.white_pieces;
}

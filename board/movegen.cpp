/*
 * Writes the pseudo-legal moves of one side as move words, using shifts of the pawn bitboard and
 * the reach of the other pieces masked by the squares wanted. The list pointer is passed through
 * the helpers, which append and return the new end, so the order of the calls is the order of the
 * moves. Full lists, captures and answers to check share these helpers and differ in the masks
 * they pass. Whether the mover's king is left attacked is not tested, so a caller that needs legal
 * moves must filter. Separate functions add the special flag to a move word that came without it.
 */
#include "board/movegen.h"

#include "board/attacks.h"
#include "board/game_record.h"
#include "board/position.h"
#include "board/tables.h"

namespace {

// The promotion code sits from bit 12 up. No special flag is set, not even on a capture, which
// make_move recognises by the piece on the target.
inline Move* add_promotions(Move* list, int from, int to) {
    Move base = make_move_word(from, to);
    *list++ = static_cast<Move>(base | (PROMOTION_QUEEN << 12));
    *list++ = static_cast<Move>(base | (PROMOTION_ROOK << 12));
    *list++ = static_cast<Move>(base | (PROMOTION_KNIGHT << 12));
    *list++ = static_cast<Move>(base | (PROMOTION_BISHOP << 12));
    return list;
}

// Clearing the lowest set bit each round gives the targets in increasing square number, from a8
// (0) towards h1 (63). An empty set adds nothing.
inline Move* add_targets(Move* list, int from, Bitboard targets) {
    for (; targets; targets &= targets - 1) *list++ = make_move_word(from, lowest_bit_index(targets));
    return list;
}

// The pieces of one side as the generators see them.
struct SideView {
    Bitboard own, enemy, pawns, knights, rooks, bishops, queens;
    int king_square;   // -1 when the side has no king on its recorded square
};

// The bitboards are copied, so a view describes the position at this moment and must be taken
// afresh once a move has been made.
inline SideView view_of(const Position& pos, int side) {
    const int king = present_king_square(pos, side);
    if (side == WHITE)
        return {pos.white_pieces, pos.black_pieces, pos.white_pawns, pos.white_knights,
                pos.white_rooks,  pos.white_bishops, pos.white_queens, king};
    return {pos.black_pieces, pos.white_pieces, pos.black_pawns, pos.black_knights,
            pos.black_rooks,  pos.black_bishops, pos.black_queens, king};
}

constexpr Bitboard FILE_A = 0x0101010101010101ULL;
constexpr Bitboard FILE_H = 0x8080808080808080ULL;
constexpr Bitboard ROW_0 = 0x00000000000000FFULL;   // eighth rank
constexpr Bitboard ROW_1 = 0x000000000000FF00ULL;   // seventh rank
constexpr Bitboard ROW_6 = 0x00FF000000000000ULL;   // second rank
constexpr Bitboard ROW_7 = 0xFF00000000000000ULL;   // first rank

// Push promotions of the side, in increasing target order.
Move* push_promotions(const Position& pos, int side, Bitboard pawns, Move* list) {
    Bitboard empty = ~pos.occupied;
    if (side == WHITE) {
        // Square numbers fall towards the eighth rank, so a right shift by 8 is one step forward
        // for white: e7 (12) becomes e8 (4), and to + 8 finds the pawn again.
        for (Bitboard t = (pawns >> 8) & ROW_0 & empty; t; t &= t - 1) {
            int to = lowest_bit_index(t);
            list = add_promotions(list, to + 8, to);
        }
    } else {
        for (Bitboard t = (pawns << 8) & ROW_7 & empty; t; t &= t - 1) {
            int to = lowest_bit_index(t);
            list = add_promotions(list, to - 8, to);
        }
    }
    return list;
}

// Pawn captures including capture-promotions and the en-passant capture.
Move* pawn_captures(const Position& pos, int side, const SideView& v, Move* list) {
    Bitboard prey = v.enemy;
    // The en-passant square is empty, so without this the mask of enemy pieces would drop that
    // capture.
    if (pos.en_passant_square >= 0) prey |= square_bit[pos.en_passant_square];
    if (side == WHITE) {
        // Leaving out an edge file stops a shift from wrapping: h5 (31) less 7 would be a5 (24).
        // Of two pawns beside d6 (19), the one on c5 (26) gets there by the shift of 7 and the one
        // on e5 (28) by 9.
        Bitboard west_pawns = v.pawns & ~FILE_H;   // pawns on t + 7 capture towards the a-file
        Bitboard east_pawns = v.pawns & ~FILE_A;
        Bitboard targets = ((west_pawns >> 7) | (east_pawns >> 9)) & prey;
        for (; targets; targets &= targets - 1) {
            int to = lowest_bit_index(targets);
            bool promote = to < 8;
            // The prey holds enemy squares and the en-passant square alone, so a target without an
            // enemy piece must be the latter.
            bool en_passant = !(v.enemy & square_bit[to]);
            // Two pawns can share a target, so both origins are tried. The file test guards
            // against the wrap once more: from a5 (24), to + 7 is h5, on the same rank.
            if ((to & 7) != 0 && (v.pawns & square_bit[to + 7])) {
                if (promote) list = add_promotions(list, to + 7, to);
                else *list++ = static_cast<Move>(make_move_word(to + 7, to) | (en_passant ? MOVE_SPECIAL : 0));
            }
            if ((to & 7) != 7 && (v.pawns & square_bit[to + 9])) {
                if (promote) list = add_promotions(list, to + 9, to);
                else *list++ = static_cast<Move>(make_move_word(to + 9, to) | (en_passant ? MOVE_SPECIAL : 0));
            }
        }
    } else {
        Bitboard west_pawns = v.pawns & ~FILE_H;   // pawns on t - 9 capture towards the h-file
        Bitboard east_pawns = v.pawns & ~FILE_A;
        // Black uses left shifts: c6 (18) plus 9 and e6 (20) plus 7 both reach d5 (27).
        Bitboard targets = ((west_pawns << 9) | (east_pawns << 7)) & prey;
        for (; targets; targets &= targets - 1) {
            int to = lowest_bit_index(targets);
            bool promote = to >= 56;
            bool en_passant = !(v.enemy & square_bit[to]);
            if ((to & 7) != 0 && (v.pawns & square_bit[to - 9])) {
                if (promote) list = add_promotions(list, to - 9, to);
                else *list++ = static_cast<Move>(make_move_word(to - 9, to) | (en_passant ? MOVE_SPECIAL : 0));
            }
            if ((to & 7) != 7 && (v.pawns & square_bit[to - 7])) {
                if (promote) list = add_promotions(list, to - 7, to);
                else *list++ = static_cast<Move>(make_move_word(to - 7, to) | (en_passant ? MOVE_SPECIAL : 0));
            }
        }
    }
    return list;
}

// Single pushes (not onto the last rank) and double pushes whose target lies in
// `allowed`, in one walk over the targets.
Move* pawn_pushes(const Position& pos, int side, Bitboard pawns, Bitboard allowed, Move* list) {
    Bitboard empty = ~pos.occupied;
    if (side == WHITE) {
        Bitboard single = (pawns >> 8) & empty;
        // Double pushes grow out of single ones that reached the third rank, so a piece on the
        // square between stops both. The mask is applied last: a double push may land on an
        // allowed square though the square it crosses is not allowed.
        Bitboard targets = ((single & ~ROW_0) | (((single & (ROW_6 >> 8)) >> 8) & empty)) & allowed;
        for (; targets; targets &= targets - 1) {
            int to = lowest_bit_index(targets);
            // For target e4 (36) the nearer square is e3 (44); if no pawn is there, the move came
            // from e2 (52). A pawn on e3 would have blocked the double push, so one target has one
            // origin.
            int from = (pawns & square_bit[to + 8]) ? to + 8 : to + 16;
            *list++ = make_move_word(from, to);
        }
    } else {
        Bitboard single = (pawns << 8) & empty;
        Bitboard targets = ((single & ~ROW_7) | (((single & (ROW_1 << 8)) << 8) & empty)) & allowed;
        for (; targets; targets &= targets - 1) {
            int to = lowest_bit_index(targets);
            int from = (pawns & square_bit[to - 8]) ? to - 8 : to - 16;
            *list++ = make_move_word(from, to);
        }
    }
    return list;
}

// Knight, rook, bishop and queen moves onto `allowed`, kinds in that order.
Move* piece_moves(const Position& pos, const SideView& v, Bitboard allowed, Move* list) {
    // The mask does all the filtering: everything but own pieces for full lists, enemy pieces for
    // captures, empty squares on given lines for blocks.
    for (Bitboard p = v.knights; p; p &= p - 1) {
        int s = lowest_bit_index(p);
        list = add_targets(list, s, knight_attacks[s] & allowed);
    }
    for (Bitboard p = v.rooks; p; p &= p - 1) {
        int s = lowest_bit_index(p);
        list = add_targets(list, s, rook_attacks_from(pos, s) & allowed);
    }
    for (Bitboard p = v.bishops; p; p &= p - 1) {
        int s = lowest_bit_index(p);
        list = add_targets(list, s, bishop_attacks_from(pos, s) & allowed);
    }
    for (Bitboard p = v.queens; p; p &= p - 1) {
        int s = lowest_bit_index(p);
        list = add_targets(list, s, (rook_attacks_from(pos, s) | bishop_attacks_from(pos, s)) & allowed);
    }
    return list;
}

}  // namespace

// The calls below fix the order: push promotions, pawn captures, other pushes, king, pieces,
// castling. With no king on its recorded square the king and castling steps write nothing.
Move* generate_moves(const Position& pos, int side, Move* list) {
    SideView v = view_of(pos, side);
    list = push_promotions(pos, side, v.pawns, list);
    list = pawn_captures(pos, side, v, list);
    list = pawn_pushes(pos, side, v.pawns, ~Bitboard{0}, list);
    if (v.king_square >= 0) list = add_targets(list, v.king_square, king_attacks[v.king_square] & ~v.own);
    list = piece_moves(pos, v, ~v.own, list);

    // Castling needs the right, the king and rook on their squares and the squares
    // between empty; attacks are the caller's test.
    const int8_t* b = pos.board;
    if (side == WHITE) {
        if (v.king_square == 60) {
            if ((pos.castling_rights & CASTLE_WHITE_SHORT) && b[63] == PIECE_ROOK && b[61] == 0 && b[62] == 0)
                *list++ = WHITE_SHORT_CASTLE_MOVE;
            // The b-file square must be empty as well: the king does not cross it, but the rook
            // does.
            if ((pos.castling_rights & CASTLE_WHITE_LONG) && b[56] == PIECE_ROOK && b[57] == 0 && b[58] == 0 &&
                b[59] == 0)
                *list++ = WHITE_LONG_CASTLE_MOVE;
        }
    } else {
        if (v.king_square == 4) {
            if ((pos.castling_rights & CASTLE_BLACK_SHORT) && b[7] == -PIECE_ROOK && b[5] == 0 && b[6] == 0)
                *list++ = BLACK_SHORT_CASTLE_MOVE;
            if ((pos.castling_rights & CASTLE_BLACK_LONG) && b[0] == -PIECE_ROOK && b[1] == 0 && b[2] == 0 &&
                b[3] == 0)
                *list++ = BLACK_LONG_CASTLE_MOVE;
        }
    }
    return list;
}

// Includes capture-promotions and en passant through pawn_captures; a promotion by a plain push is
// left out.
Move* generate_captures(const Position& pos, int side, Move* list) {
    SideView v = view_of(pos, side);
    list = pawn_captures(pos, side, v, list);
    if (v.king_square >= 0) list = add_targets(list, v.king_square, king_attacks[v.king_square] & v.enemy);
    return piece_moves(pos, v, v.enemy, list);
}

Move* generate_interpositions(const Position& pos, int side, Square target, Move* list) {
    SideView v = view_of(pos, side);
    // The checking piece is not passed in, so the mask takes the empty squares of the whole
    // queen_lines entry. A move from here need not block the check.
    Bitboard empty_lines = queen_lines[target] & ~pos.occupied;
    int last_row = side == WHITE ? 0 : 7;
    // An edge square lies between two others only if both are on that edge, so a push onto the
    // last rank can shield only a king on that rank. pawn_pushes leaves such pushes out, which is
    // why they are added here.
    if ((target >> 3) == last_row) list = push_promotions(pos, side, v.pawns, list);
    list = pawn_pushes(pos, side, v.pawns, empty_lines, list);
    return piece_moves(pos, v, empty_lines, list);
}

Move* generate_check_evasions(const Position& pos, int side, Move* list, int check_kind) {
    SideView v = view_of(pos, side);
    // King steps to empty squares here and king captures in the next call together give the king's
    // moves without a repeat.
    if (v.king_square >= 0) list = add_targets(list, v.king_square, king_attacks[v.king_square] & ~pos.occupied);
    // Takes in captures of any enemy piece, not just of the one giving check.
    list = generate_captures(pos, side, list);
    // Pawn, knight and king checks cannot be blocked.
    if (check_kind != CHECK_PAWN && check_kind != CHECK_KNIGHT && check_kind != CHECK_KING && v.king_square >= 0)
        list = generate_interpositions(pos, side, v.king_square, list);
    return list;
}

Move complete_special_flag_in(const Position& pos, Move m) {
    if (m & MOVE_SPECIAL) return m;
    int from = m & 63, to = (m >> 6) & 63;
    int piece = pos.board[from];
    // A pawn changes file only by capturing, so an empty target means en passant. The position's
    // en_passant_square is not consulted; the flag names the kind of move and does not vouch for
    // its legality.
    if ((piece == PIECE_PAWN || piece == -PIECE_PAWN) && (from & 7) != (to & 7) && pos.board[to] == 0)
        return static_cast<Move>(m | MOVE_SPECIAL);
    // An ordinary king step covers one file at most, so going from the e-file to c or g is
    // castling. Rights and rook are not looked at.
    if ((piece == PIECE_KING || piece == -PIECE_KING) && (from & 7) == 4 && ((to & 7) == 2 || (to & 7) == 6))
        return static_cast<Move>(m | MOVE_SPECIAL);
    return m;
}

// Reads the moving piece from the game's own position, so the move must belong to that position
// and not to one reached during analysis.
Move complete_special_flag(Move m) { return complete_special_flag_in(game_position, m); }

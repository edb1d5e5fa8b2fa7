/*
 * Answers attack questions from lookup tables and the piece sets of a Position, which stays
 * unchanged. Square numbers grow from Black's back rank, 0-7, to White's, 56-63. A reach runs
 * along one line up to the first piece each way, so intersecting it with a piece set leaves the
 * unblocked sliders. in_check looks outward from the king, move_gives_check narrows that to what
 * one move can have changed, and evaluate_exchange plays out captures with find_attackers and
 * add_xray_attacker.
 */
#include "board/attacks.h"

#include "board/position.h"
#include "board/tables.h"

namespace {

// The check given along one line whose reach holds the first piece each way: the
// line's own slider kind first, then a queen.
inline int line_check(Bitboard reach, Bitboard sliders, int slider_kind, Bitboard queens) {
    if (reach & sliders) return slider_kind;
    if (reach & queens) return CHECK_QUEEN;
    return CHECK_NONE;
}

// The check along k's two diagonals, each looked up only when a bishop or queen
// stands on it.
inline int diagonal_check(const Position& pos, int k, Bitboard bishops, Bitboard queens) {
    const Bitboard diagonal = bishops | queens;
    if (diagonal & a1h8_diagonal[k])
        if (int kind = line_check(a1h8_reach(pos, k), bishops, CHECK_BISHOP, queens)) return kind;
    if (diagonal & a8h1_diagonal[k])
        if (int kind = line_check(a8h1_reach(pos, k), bishops, CHECK_BISHOP, queens)) return kind;
    return CHECK_NONE;
}

}  // namespace

// Returns the first attacker found, in the order king, pawn, knight, rank, file, diagonals. A
// double check by knight and rook is therefore reported as CHECK_KNIGHT. A side without a king is
// not in check.
int in_check(const Position& pos, int side) {
    const int k = present_king_square(pos, side);
    if (k < 0) return CHECK_NONE;
    const int enemy_king = side == WHITE ? pos.black_king_square : pos.white_king_square;
    const int enemy_king_code = side == WHITE ? -PIECE_KING : PIECE_KING;
    // The board is consulted as well, so a stored square that does not hold the enemy king gives
    // no check.
    if ((king_attacks[k] & square_bit[enemy_king]) && pos.board[enemy_king] == enemy_king_code) return CHECK_KING;

    // No pawn can attack a king from behind its own start rank.
    Bitboard knights, rooks, bishops, queens;
    if (side == WHITE) {
        // A king on 20 is attacked by black pawns on 11 and 13; a king on 12 would need them on 3
        // or 5, behind their start rank.
        if (k >= 16 && (pos.black_pawns & black_pawn_attackers[k])) return CHECK_PAWN;
        knights = pos.black_knights;
        rooks = pos.black_rooks;
        bishops = pos.black_bishops;
        queens = pos.black_queens;
    } else {
        if (k < 48 && (pos.white_pawns & white_pawn_attackers[k])) return CHECK_PAWN;
        knights = pos.white_knights;
        rooks = pos.white_rooks;
        bishops = pos.white_bishops;
        queens = pos.white_queens;
    }
    if (knights & knight_attacks[k]) return CHECK_KNIGHT;

    const Bitboard straight = rooks | queens;
    if (straight & rank_mask[k >> 3])
        if (int kind = line_check(rank_reach(pos, k), rooks, CHECK_ROOK, queens)) return kind;
    if (straight & file_mask[k & 7])
        if (int kind = line_check(file_reach(pos, k), rooks, CHECK_ROOK, queens)) return kind;
    return diagonal_check(pos, k, bishops, queens);
}

// Expects m to have been made already: side_to_move is then the side that may be in check, and
// board[to] holds the moved piece. A direct check from `to` is reported before one uncovered
// through `from`.
int move_gives_check(const Position& pos, Move m) {
    const int defender = pos.side_to_move;
    // The shortcut below considers just the two squares `from` and `to`, so moves flagged special
    // take the full test.
    if (m & MOVE_SPECIAL) return in_check(pos, defender);
    const int t = present_king_square(pos, defender);
    if (t < 0) return CHECK_NONE;
    const int from = m & 63, to = (m >> 6) & 63;
    const Bitboard target = square_bit[t];

    switch (pos.board[to]) {
        case PIECE_PAWN:
            // Reads the table in reverse: the squares from which a black pawn attacks `to` are
            // those a white pawn on `to` attacks.
            if (black_pawn_attackers[to] & target) return CHECK_PAWN;
            break;
        case -PIECE_PAWN:
            if (white_pawn_attackers[to] & target) return CHECK_PAWN;
            break;
        case PIECE_ROOK:
        case -PIECE_ROOK:
            if ((rank_reach(pos, to) | file_reach(pos, to)) & target) return CHECK_ROOK;
            break;
        case PIECE_KNIGHT:
        case -PIECE_KNIGHT:
            if (knight_attacks[to] & target) return CHECK_KNIGHT;
            break;
        case PIECE_BISHOP:
        case -PIECE_BISHOP:
            if ((a1h8_reach(pos, to) | a8h1_reach(pos, to)) & target) return CHECK_BISHOP;
            break;
        case PIECE_QUEEN:
        case -PIECE_QUEEN:
            if ((rank_reach(pos, to) | file_reach(pos, to) | a1h8_reach(pos, to) | a8h1_reach(pos, to)) & target)
                return CHECK_QUEEN;
            break;
        default:
            break;
    }

    // A check uncovered through the vacated square.
    if (!(queen_lines[t] & square_bit[from])) return CHECK_NONE;
    Bitboard rooks, bishops, queens;
    if (defender == WHITE) {
        rooks = pos.black_rooks;
        bishops = pos.black_bishops;
        queens = pos.black_queens;
    } else {
        rooks = pos.white_rooks;
        bishops = pos.white_bishops;
        queens = pos.white_queens;
    }
    // A `from` on the king's rank or file can open that one line alone, so this branch returns
    // without a look at the diagonals.
    if (rook_lines[t] & square_bit[from]) {
        const Bitboard straight = rooks | queens;
        if (!(straight & rook_lines[t])) return CHECK_NONE;
        Bitboard reach;
        if ((t >> 3) == (from >> 3)) {
            if (!(straight & rank_mask[t >> 3])) return CHECK_NONE;
            reach = rank_reach(pos, t);
        } else {
            if (!(straight & file_mask[t & 7])) return CHECK_NONE;
            reach = file_reach(pos, t);
        }
        return line_check(reach, rooks, CHECK_ROOK, queens);
    }
    if (!((bishops | queens) & bishop_lines[t])) return CHECK_NONE;
    return diagonal_check(pos, t, bishops, queens);
}

// Collects attackers of both colours, kings included, and ignores pins. Sliders hidden behind
// another piece are missing; add_xray_attacker supplies them as the front pieces leave.
Bitboard find_attackers(const Position& pos, Square sq) {
    Bitboard attackers = (pos.black_pawns & black_pawn_attackers[sq]) | (pos.white_pawns & white_pawn_attackers[sq]);
    attackers |= (pos.black_knights | pos.white_knights) & knight_attacks[sq];
    for (int side = WHITE; side <= BLACK; ++side) {
        int k = present_king_square(pos, side);
        if (k >= 0) attackers |= king_attacks[sq] & square_bit[k];
    }
    const Bitboard straight = pos.black_rooks | pos.white_rooks | pos.black_queens | pos.white_queens;
    if (straight & rank_mask[sq >> 3]) attackers |= rank_reach(pos, sq) & straight;
    if (straight & file_mask[sq & 7]) attackers |= file_reach(pos, sq) & straight;
    const Bitboard diagonal = pos.black_bishops | pos.white_bishops | pos.black_queens | pos.white_queens;
    if (diagonal & a1h8_diagonal[sq]) attackers |= a1h8_reach(pos, sq) & diagonal;
    if (diagonal & a8h1_diagonal[sq]) attackers |= a8h1_reach(pos, sq) & diagonal;
    return attackers;
}

// Walks from `from` directly away from `target` and adds the first piece met if it slides along
// that line. With target 36 and from 52 the row step is 1 and the file step 0, so square 60 is
// read and a rook there is added. Squares on no common line return the set unchanged.
Bitboard add_xray_attacker(const Position& pos, Bitboard attackers, Square from, Square target) {
    const int fr = from >> 3, ff = from & 7, tr = target >> 3, tf = target & 7;
    int dr, df;
    bool diagonal;
    if (fr == tr && ff != tf) {
        dr = 0;
        df = tf < ff ? 1 : -1;
        diagonal = false;
    } else if (ff == tf && fr != tr) {
        df = 0;
        dr = tr > fr ? -1 : 1;
        diagonal = false;
    } else if ((fr - tr == ff - tf || fr - tr == tf - ff) && fr != tr) {
        dr = fr > tr ? 1 : -1;
        df = ff > tf ? 1 : -1;
        diagonal = true;
    } else {
        return attackers;
    }
    for (int r = fr + dr, f = ff + df; r >= 0 && r < 8 && f >= 0 && f < 8; r += dr, f += df) {
        const int s = r * 8 + f;
        const int piece = pos.board[s];
        if (piece == 0) continue;
        const int kind = abs_piece(piece);
        if (kind == PIECE_QUEEN || kind == (diagonal ? PIECE_BISHOP : PIECE_ROOK)) attackers |= square_bit[s];
        break;
    }
    return attackers;
}

// `pos` is the position before the move. gain[k] is the mover's balance after k further captures,
// made in turn with the least valuable attacker. If a knight counts 3 and a pawn 1, a knight
// taking a guarded pawn gives 1, then -2 when a pawn retakes, then -1 when the mover takes that
// pawn.
int evaluate_exchange(const Position& pos, Square from, Square to, int promoted_piece) {
    int gain[66];
    const int8_t* board = pos.board;
    gain[0] = PIECE_POINTS[abs_piece(board[to]) & 7];

    Bitboard attackers = find_attackers(pos, to);
    const int mover = board[from];
    int on_square = promoted_piece ? PIECE_POINTS[promoted_piece & 7] : PIECE_POINTS[abs_piece(mover) & 7];
    // The mover now stands on `to`, so it leaves the set and may uncover a slider behind it.
    attackers &= square_clear[from];
    if (queen_lines[to] & square_bit[from]) attackers = add_xray_attacker(pos, attackers, from, to);

    int side = mover > 0 ? BLACK : WHITE;   // the side to capture next
    int k = 0;
    const Position& p = pos;
    while (attackers) {
        Bitboard own = attackers & (side == WHITE ? p.white_pieces : p.black_pieces);
        if (!own) break;
        Bitboard kinds[5];
        if (side == WHITE) {
            kinds[0] = p.white_pawns; kinds[1] = p.white_knights; kinds[2] = p.white_bishops;
            kinds[3] = p.white_rooks; kinds[4] = p.white_queens;
        } else {
            kinds[0] = p.black_pawns; kinds[1] = p.black_knights; kinds[2] = p.black_bishops;
            kinds[3] = p.black_rooks; kinds[4] = p.black_queens;
        }
        Bitboard chosen_set = 0;
        for (Bitboard kind_set : kinds) {
            if (own & kind_set) {
                chosen_set = own & kind_set;
                break;
            }
        }
        if (!chosen_set) chosen_set = own;   // only the king is left
        const int chosen = lowest_bit_index(chosen_set);

        gain[k + 1] = (k % 2 == 0) ? gain[k] - on_square : gain[k] + on_square;
        ++k;
        const int piece = board[chosen];
        on_square = PIECE_POINTS[abs_piece(piece) & 7];
        attackers &= square_clear[chosen];
        if (queen_lines[to] & square_bit[chosen]) attackers = add_xray_attacker(pos, attackers, chosen, to);
        side ^= 1;
        // The largest index written is 64, inside gain's 66 entries.
        if (k >= 64) break;
    }
    // Works back from the last capture, letting each side stop where going on is worse for it: odd
    // entries follow an opponent's capture and pass on the minimum, even ones the maximum. The
    // series 1, -2, -1 folds to -1.
    for (int i = k; i >= 1; --i) {
        if (i % 2 == 1) {
            if (gain[i] < gain[i - 1]) gain[i - 1] = gain[i];
        } else {
            if (gain[i] > gain[i - 1]) gain[i - 1] = gain[i];
        }
    }
    int result = gain[0];
    // Added after the fold because the pawn is gone whatever follows. If a queen counts 9 and an
    // empty target 0, losing the new queen at once gives -9 + 8 = -1, the pawn alone.
    if (promoted_piece) result += PIECE_POINTS[promoted_piece & 7] - 1;
    return result;
}

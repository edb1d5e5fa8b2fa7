#include "search/eval/king_safety.h"

#include <algorithm>

#include "board/attacks.h"
#include "board/movegen.h"
#include "board/tables.h"
#include "search/eval/eval_helpers.h"
#include "search/eval/personality.h"

const int KING_PST_ENDGAME[64] = {
    -30, -20, -20, -20, -20, -20, -20, -30,
    -20, -10, -10, -10, -10, -10, -10, -20,
    -20, -10, -5,  -5,  -5,  -5,  -10, -20,
    -20, -10, -5,  0,   0,   -5,  -10, -20,
    -20, -10, -5,  0,   0,   -5,  -10, -20,
    -20, -10, -5,  -5,  -5,  -5,  -10, -20,
    -20, -10, -10, -10, -10, -10, -10, -20,
    -30, -20, -20, -20, -20, -20, -20, -30};

namespace {

constexpr Square SQ_C8 = 2, SQ_A6 = 16, SQ_C6 = 18, SQ_F6 = 21, SQ_H6 = 23;
constexpr Square SQ_B7 = 9, SQ_G7 = 14, SQ_A3 = 40, SQ_C3 = 42, SQ_F3 = 45, SQ_H3 = 47;
constexpr Square SQ_B2 = 49, SQ_G2 = 54, SQ_C1 = 58;

// A wing's fianchetto pawn square, the colour of that square (the bishop that
// covers its holes) and the two holes in front of it.
struct FianchettoWing {
    Square pawn;
    bool dark_bishop;
    Square holes[2];
};

// By side, then queen side and king side.
constexpr FianchettoWing FIANCHETTO_WINGS[2][2] = {
    {{SQ_B2, true, {SQ_A3, SQ_C3}}, {SQ_G2, false, {SQ_F3, SQ_H3}}},
    {{SQ_B7, false, {SQ_A6, SQ_C6}}, {SQ_G7, true, {SQ_F6, SQ_H6}}},
};

// Files holding at least one pawn of the set, among the three files from first.
int files_with_pawns(Bitboard pawns, int first_file) {
    int n = 0;
    for (int f = first_file; f < first_file + 3; ++f)
        if (pawns & file_mask[f]) ++n;
    return n;
}

}  // namespace

int scale_king_safety(int raw, int enemy_force, int total_material, int edge_term) {
    int scaled = raw < 0 ? raw * enemy_force : (raw * enemy_force) >> 1;
    return (std::min(total_material, 78) * (scaled + edge_term)) >> 6;
}

int king_safety_raw(const Position& pos, Square k, int side, int& edge_term) {
    const bool white = side == WHITE;
    const SideSets own = side_sets(pos, side);
    const SideSets enemy = side_sets(pos, side ^ 1);
    const int stage = pos.game_stage;
    const int enemy_majors = white ? pos.black_majors : pos.white_majors;
    const int file = k & 7;
    const int row = k >> 3;
    const Bitboard* in_front = white ? file_squares_north : file_squares_south;
    int e = 0;

    // 1. Pieces in the king's zone, and contested squares next to it.
    for (int i = 0; king_zone[k][i] >= 0; ++i) {
        Square z = king_zone[k][i];
        int piece = pos.board[z];
        int kind = abs_piece(piece);
        bool own_piece = piece != 0 && ((piece > 0) == white);
        if (piece != 0 && !own_piece) {
            switch (kind) {
                case PIECE_QUEEN: e -= 6; break;
                case PIECE_ROOK: e -= 4; break;
                case PIECE_KNIGHT: e -= 2; break;
                case PIECE_BISHOP: e -= 1; break;
                case PIECE_PAWN: e -= 1; break;
                default: break;
            }
        } else if (own_piece) {
            if (kind == PIECE_QUEEN) e += 1;
            else if (kind == PIECE_PAWN) e += (own.pawns & pawn_neighbours[z]) ? 2 : 1;
        }
        if (king_attacks[k] & square_bit[z]) {
            // Direct attackers only; without an enemy one the square costs nothing.
            const Bitboard attackers = find_attackers(pos, z);
            const Bitboard enemy_attackers = attackers & ~own.pieces;
            if (enemy_attackers) {
                const int d = count_bits(enemy_attackers) - count_bits(attackers & own.pieces);
                if (d > 0) e -= 2 * d;
            }
        }
    }

    // 2. Open king file.
    const bool own_pawn_in_front = (in_front[k] & own.pawns) != 0;
    if (stage <= 3 && enemy_majors > 0 && !own_pawn_in_front) {
        e -= half_open_file_k;
        if ((in_front[k] & enemy.pawns) == 0) e -= open_file_k;
    }

    // 3. Holes around a missing fianchetto pawn, for a king on its back rank.
    if (row == (white ? 7 : 0) && (file <= 2 || file >= 5)) {
        const FianchettoWing& wing = FIANCHETTO_WINGS[side][file >= 5 ? 1 : 0];
        if ((own.pawns & square_bit[wing.pawn]) == 0) {
            if ((own.bishops & (wing.dark_bishop ? dark_squares : light_squares)) == 0) e -= 1;
            const Bitboard holes = square_bit[wing.holes[0]] | square_bit[wing.holes[1]];
            if ((enemy.pawns | enemy.queens | enemy.bishops) & holes) e -= 1;
        }
    }

    // 4. Shield count: the wings the king may still castle to, else its own files.
    int shield;
    const int short_right = white ? CASTLE_WHITE_SHORT : CASTLE_BLACK_SHORT;
    const int long_right = white ? CASTLE_WHITE_LONG : CASTLE_BLACK_LONG;
    if (pos.castling_rights & (short_right | long_right)) {
        int king_side = (pos.castling_rights & short_right) ? files_with_pawns(own.pawns, 5) : 0;
        int queen_side = (pos.castling_rights & long_right) ? files_with_pawns(own.pawns, 0) : 0;
        shield = std::max(king_side, queen_side);
    } else {
        int first = file == 0 ? 0 : (file == 7 ? 5 : file - 1);
        shield = files_with_pawns(own.pawns, first);
    }

    // 5. Open files beside the king (and its own file) facing enemy heavy pieces.
    auto open_file_toward_king = [&](Square base) {
        Bitboard x = in_front[base];
        if ((x & own.pawns) == 0) e -= 2 * count_bits(enemy.queens & x) + count_bits(enemy.rooks & x);
    };
    if (file > 0) open_file_toward_king(k - 1);
    if (file < 7) open_file_toward_king(k + 1);
    if (!own_pawn_in_front) open_file_toward_king(k);

    // 6. Enemy pawns that the pawns in front of the king meet.
    Bitboard storm_pawns = own.pawns & (white ? white_king_front_zone[k] : black_king_front_zone[k]);
    Bitboard contact = 0;
    while (storm_pawns) {
        Square p = pop_lowest_square(storm_pawns);
        Bitboard targets = white ? black_pawn_attackers[p] : white_pawn_attackers[p];
        contact |= targets;
        Bitboard empty_targets = targets & ~pos.occupied;
        while (empty_targets) {
            Square t = pop_lowest_square(empty_targets);
            Square beyond = white ? t - 8 : t + 8;
            if (beyond >= 0 && beyond < 64) contact |= square_bit[beyond];
        }
    }
    e -= count_bits(enemy.pawns & contact);

    // 7. Pawnless edge file on the king's wing (not scaled by the enemy force).
    int m = 0;
    if ((enemy.rooks | enemy.queens) != 0) {
        Bitboard edge = file_mask[file <= 3 ? 0 : 7];
        if (((pos.white_pawns | pos.black_pawns) & edge) == 0) {
            int v = side_attack_by_stage[stage];
            m = ((enemy.queens | enemy.rooks) & edge) ? -2 * v : -v;
        }
    }

    // 8. Enemy queens reaching the squares next to the king, backed by helpers.
    Bitboard queens = enemy.queens;
    bool first_queen = true;
    while (queens) {
        Square q = pop_lowest_square(queens);
        int n = count_bits(queen_attacks_from(pos, q) & king_attacks[k]);
        if (n < 1) continue;
        Bitboard attackers = find_attackers(pos, q);
        if (count_bits(attackers & own.pieces) == 1 && count_bits(attackers & enemy.pieces) >= 2) {
            if (first_queen) {
                e = std::min(e, 0) - defended_q_attack - (n - 1);
                first_queen = false;
            } else {
                e -= n;
            }
        }
    }

    // 9. Pawn shield.
    if (shield == 0) e -= shield_zero;
    else if (shield == 1) e -= shield_one;
    else if (shield == 2) e -= shield_two;

    edge_term = m;
    return e;
}

int evaluate_king_safety(const Position& pos, Square k, int side) {
    int edge_term;
    const int raw = king_safety_raw(pos, k, side, edge_term);
    // Scaled by the enemy's attacking force and the material left.
    const int enemy_majors = side == WHITE ? pos.black_majors : pos.white_majors;
    const int enemy_minors = side == WHITE ? pos.black_minors : pos.white_minors;
    const int enemy_force = enemy_minors + 2 * enemy_majors + 1;
    return scale_king_safety(raw, enemy_force, pos.white_material + pos.black_material, edge_term);
}

namespace {

// Whether the king of one side counts as castled for the opening term.
bool king_counts_as_castled(const Position& pos, int side) {
    const bool white = side == WHITE;
    const Square k = white ? pos.white_king_square : pos.black_king_square;
    const Bitboard rooks = white ? pos.white_rooks : pos.black_rooks;
    const int file = k & 7;
    if (file >= 3 && file <= 5) return false;
    const Bitboard* beyond = file <= 2 ? rank_squares_west : rank_squares_east;
    Bitboard ranks = beyond[k];
    // A king on the far back rank has no rank in front; its own rank alone decides.
    Square front = white ? k - 8 : k + 8;
    if (front >= 0 && front < 64) ranks |= beyond[front];
    if (rooks & ranks) return false;
    if (white && k == SQ_C1 && (rooks & white_queenside_corner)) return false;
    if (!white && k == SQ_C8 && (rooks & black_queenside_corner)) return false;
    return true;
}

int castling_penalty(const Position& pos, int side) {
    if (king_counts_as_castled(pos, side)) return 0;
    int rights = side == WHITE ? (pos.castling_rights & 3) : ((pos.castling_rights >> 2) & 3);
    int penalty = reward_castle;
    if (rights != 3) penalty += spoilt_castle_1;
    if (rights == 0) penalty += spoilt_castle_2;
    return penalty;
}

int centre_pawns(Bitboard pawns) {
    bool d = (pawns & file_mask[3]) != 0;
    bool e = (pawns & file_mask[4]) != 0;
    int s = 0;
    if (d) s += centre_pawn_bonus;
    if (e) s += centre_pawn_bonus;
    if (!d && !e) s -= no_centre_pawns;
    return s;
}

}  // namespace

int evaluate_castling_and_centre(const Position& pos) {
    int s = castling_penalty(pos, BLACK) - castling_penalty(pos, WHITE);
    s += centre_pawns(pos.white_pawns) - centre_pawns(pos.black_pawns);
    return s;
}

int endgame_king_activity(Square k, const Position& pos, int side) {
    const bool white = side == WHITE;
    const int own_material = white ? pos.white_material : pos.black_material;
    const int enemy_material = white ? pos.black_material : pos.white_material;
    const Square enemy_king = white ? pos.black_king_square : pos.white_king_square;
    const int enemy_majors = white ? pos.black_majors : pos.white_majors;
    int r = 0;
    if (enemy_material <= 4) {
        r = (4 - king_distance[k][enemy_king]) * 4;
        if (enemy_material == 0) r *= 2;
    }
    if (own_material <= 4 && enemy_majors > 0) {
        int t = KING_PST_ENDGAME[k];
        if (own_material >= 3) r += t;
        else if (own_material >= 1) r += 2 * t;
        else r += 3 * t;
    }
    return r;
}

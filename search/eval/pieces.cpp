/*
 * Scores a single bishop, knight, rook or queen for pins, mobility, files, outposts, traps and
 * closeness to the enemy king. Each evaluator first builds a PieceContext, then adds bonuses and
 * subtracts penalties in one running sum, seen from the piece's own side. The attack-count maps,
 * game stage, passed pawns and pawn count have to be current before a call, and init_scaled_tables
 * must have filled the rook trap table.
 */
#include "search/eval/pieces.h"

#include <algorithm>

#include "board/attacks.h"
#include "board/movegen.h"
#include "board/tables.h"
#include "search/eval/attack_maps.h"
#include "search/eval/eval_helpers.h"
#include "search/eval/pawns.h"
#include "search/eval/personality.h"

// Indexed by the pawns on the board. Seven are neutral; each pawn fewer adds 3, up to 21 with none
// left, and each one more takes off 2, down to -18 at sixteen.
const int ROOK_PAWN_COUNT_BONUS[17] = {21, 18, 15, 12, 9,  6,   3,   0,  -2,
                                       -4, -6, -8, -10, -12, -14, -16, -18};

// Row 0 is the eighth rank as White sees it, so the peak of 14 lies on d6 and e6. A black knight
// is looked up through square_mirror.
const int KNIGHT_OUTPOST_TABLE[64] = {
    0, 0, 0, 0,  0,  0, 0, 0,
    0, 0, 2, 4,  4,  2, 0, 0,
    0, 2, 7, 14, 14, 7, 2, 0,
    0, 0, 6, 9,  9,  6, 0, 0,
    0, 0, 1, 5,  5,  1, 0, 0,
    0, 0, 0, 0,  0,  0, 0, 0,
    0, 0, 0, 0,  0,  0, 0, 0,
    0, 0, 0, 0,  0,  0, 0, 0};

namespace {

constexpr Square SQ_D6 = 19, SQ_E6 = 20, SQ_D3 = 43, SQ_E3 = 44;

// Everything a term needs about the piece's side, computed once per call.
struct PieceContext {
    bool white;
    SideSets own;
    SideSets enemy;
    int stage;
    int total;
    int relative_row;  // 7 = own back rank, 1 = the piece's seventh rank
    int own_count;     // attack-count map of the piece's side at its square
    Bitboard lines;    // line attacks from the square, first piece included
};

PieceContext make_context(Square sq, const Position& pos, int side) {
    PieceContext c;
    c.white = side == WHITE;
    c.own = side_sets(pos, side);
    c.enemy = side_sets(pos, side ^ 1);
    c.stage = pos.game_stage;
    c.total = pos.white_material + pos.black_material;
    c.relative_row = c.white ? (sq >> 3) : 7 - (sq >> 3);
    // The attack-count maps are indexed by mailbox cell, not by the 0 to 63 square.
    const int cell = MAILBOX_CELL[sq];
    c.own_count = c.white ? pos.white_attack_counts[cell] : pos.black_attack_counts[cell];
    c.lines = queen_attacks_from(pos, sq);
    return c;
}

inline int own_attack_count(const Position& pos, const PieceContext& c, Square t) {
    return c.white ? pos.white_attack_counts[MAILBOX_CELL[t]] : pos.black_attack_counts[MAILBOX_CELL[t]];
}

inline int enemy_attack_count(const Position& pos, const PieceContext& c, Square t) {
    return c.white ? pos.black_attack_counts[MAILBOX_CELL[t]] : pos.white_attack_counts[MAILBOX_CELL[t]];
}

// A minor piece standing in front of its own unmoved centre pawn.
int blocking_centre_pawn(Square sq, const Position& pos, const PieceContext& c) {
    if (c.white && (sq == SQ_D3 || sq == SQ_E3) && pos.board[sq + 8] == PIECE_PAWN) return block_pawns;
    if (!c.white && (sq == SQ_D6 || sq == SQ_E6) && pos.board[sq - 8] == -PIECE_PAWN) return block_pawns;
    return 0;
}

// A penalty that callers subtract, charged in stages 0 to 2 only. A piece on its sixth rank or
// beyond pays 2, 1.5 and 1 times overstretched in stages 0, 1 and 2.
int development(const PieceContext& c) {
    if (c.stage > 2) return 0;
    if (c.relative_row == 7) return undeveloped;
    if (c.relative_row <= 2) return ((4 - c.stage) * overstretched) / 2;
    return 0;
}

// The pin penalty: for each line through the piece that reaches a shield square
// on one side and an enemy piece of a pinning kind on the other.
int pin_penalty(Square sq, const PieceContext& c, Bitboard shield, Bitboard straight_pinners,
                Bitboard diagonal_pinners, int penalty) {
    const Bitboard parts[4] = {c.lines & rank_mask[sq >> 3], c.lines & file_mask[sq & 7],
                               c.lines & a1h8_diagonal[sq], c.lines & a8h1_diagonal[sq]};
    int p = 0;
    for (int i = 0; i < 4; ++i) {
        const Bitboard pinners = i < 2 ? straight_pinners : diagonal_pinners;
        // Each ray ends at its first piece, so a shield piece and a pinner on one line must stand
        // on opposite sides of sq with nothing between. Pins on several lines add up.
        if ((parts[i] & shield) && (parts[i] & pinners)) p += penalty;
    }
    return p;
}

inline Bitboard own_shield(const PieceContext& c, bool with_queens) {
    return square_bit[c.own.king] | (with_queens ? c.own.queens : 0);
}

}  // namespace

int pawn_harassment_penalty(Square sq, const Position& pos, int side) {
    const bool white = side == WHITE;
    const int row = sq >> 3, file = sq & 7;
    // No enemy pawn can still step up against a piece this far forward. The return also keeps the
    // indexes on the board: for White on row 1, b1 would be negative.
    if (white ? row <= 2 : row >= 5) return 0;
    const Bitboard own_pawns = white ? pos.white_pawns : pos.black_pawns;
    const Bitboard enemy_pawns = white ? pos.black_pawns : pos.white_pawns;
    const bool on_fourth = row == (white ? 4 : 3);
    const int ahead = white ? -8 : 8;

    // Squares from which an enemy pawn would hit the piece; an edge file has just one. For a white
    // piece on e4 (36) they are d5 (27) and f5 (29).
    Square attack_squares[2];
    int n = 0;
    if (file > 0) attack_squares[n++] = white ? sq - 9 : sq + 7;
    if (file < 7) attack_squares[n++] = white ? sq - 7 : sq + 9;

    int penalty = 0;
    for (int i = 0; i < n; ++i) {
        const Square a = attack_squares[i];
        if (pos.board[a] != 0) continue;
        const Bitboard guards = white ? white_pawn_attackers[a] : black_pawn_attackers[a];
        if (guards & own_pawns) continue;
        const Square b1 = a + ahead;
        if (enemy_pawns & square_bit[b1]) {
            penalty += drive_away_short;
        } else if (on_fourth && pos.board[b1] == 0 && (enemy_pawns & square_bit[b1 + ahead])) {
            // The double step: a black pawn on d7 reaches d5 through an empty d6, which hits a
            // white piece on e4.
            penalty += drive_away_long;
        }
    }
    return penalty;
}

int evaluate_bishop(Square sq, const Position& pos, int side) {
    const PieceContext c = make_context(sq, pos, side);
    // Bishops gain as the board empties and knights lose as much: at a total of 20 a bishop gets
    // +10, a knight -10.
    int s = c.total < 30 ? 30 - c.total : 0;
    s -= blocking_centre_pawn(sq, pos, c);
    s -= development(c);
    s -= pin_penalty(sq, c, own_shield(c, true), c.enemy.rooks | c.enemy.queens, c.enemy.bishops, bishop_pinned);

    const Bitboard diagonals = c.lines & (a1h8_diagonal[sq] | a8h1_diagonal[sq]);
    // Captures count as mobility, squares held by own pieces don't. One reachable square costs 2 *
    // bishop_tight.
    const int n = count_bits(diagonals & ~c.own.pieces);
    if (n < 3) s -= (3 - n) * bishop_tight;
    return s;
}

int evaluate_knight(Square sq, const Position& pos, int side) {
    const PieceContext c = make_context(sq, pos, side);
    int s = c.total < 30 ? c.total - 30 : 0;
    s -= king_distance[sq][c.enemy.king];
    s -= blocking_centre_pawn(sq, pos, c);
    s -= development(c);
    s -= pin_penalty(sq, c, own_shield(c, true), c.enemy.rooks | c.enemy.queens,
                     c.enemy.bishops | c.enemy.queens, knight_pinned);

    // Trapped: no move to a square the enemy leaves alone or where the exchange holds.
    Bitboard moves = knight_attacks[sq] & ~c.own.pieces;
    // The search stops at the first safe square. A knight whose targets are all held by own pieces
    // skips the loop and pays knight_trapped too.
    bool safe = false;
    while (moves && !safe) {
        const Square t = pop_lowest_square(moves);
        safe = enemy_attack_count(pos, c, t) == 0 || evaluate_exchange(pos, sq, t, 0) >= 0;
    }
    if (!safe) s -= knight_trapped;

    const int harassed = pawn_harassment_penalty(sq, pos, side);
    s -= harassed;
    // A knight that a pawn can drive off gets no outpost bonus.
    if (harassed != 0) return s;

    // Outpost: out of reach of enemy pawns and defended by own pawns.
    const Bitboard enemy_pawn_guards = c.white ? black_pawn_attackers[sq] : white_pawn_attackers[sq];
    if (enemy_pawn_guards & c.enemy.pawns) return s;
    const Bitboard own_pawn_guards = c.white ? white_pawn_attackers[sq] : black_pawn_attackers[sq];
    const int defenders = count_bits(own_pawn_guards & c.own.pawns);
    if (defenders == 0) return s;
    const int b = KNIGHT_OUTPOST_TABLE[c.white ? sq : square_mirror[sq]];
    const Bitboard colour = (dark_squares & square_bit[sq]) ? dark_squares : light_squares;
    // Half the table value is added when the enemy has no knight and no bishop of this square
    // colour to trade for the knight, and another half for a second defending pawn. On d6 that
    // makes 14 + 7 + 7 = 28.
    int bonus = (c.enemy.knights == 0 && (c.enemy.bishops & colour) == 0) ? b + (b >> 1) : b;
    if (defenders == 2) bonus += b >> 1;
    return s + bonus;
}

int evaluate_rook(Square sq, const Position& pos, int side) {
    const PieceContext c = make_context(sq, pos, side);
    const int file = sq & 7;
    const bool on_back_rank = c.relative_row == 7;
    const int ahead = c.white ? -8 : 8;
    int s = (c.relative_row == 1 && c.stage <= 4) ? rook_7th_rank : 0;
    s += ROOK_PAWN_COUNT_BONUS[clamp_index(board_pawn_count, 16)];

    // File: behind a passer, (half-)open, or stuck behind its own pawn.
    const Bitboard front = c.white ? file_squares_north[sq] : file_squares_south[sq];
    const Bitboard file_part = c.lines & file_mask[file];
    const Bitboard rank_part = c.lines & rank_mask[sq >> 3];
    if (file_part & front & c.own.pawns & passed_pawns) {
        s += rook_behind_pp;
    } else if ((front & c.own.pawns) == 0) {
        // An own pawn behind the rook doesn't close the file. A file without enemy pieces earns
        // half_open_file + open_file; one with enemy pieces but no rook or queen earns
        // half_open_file twice.
        s += half_open_file;
        if ((file_mask[file] & c.enemy.pieces) == 0) s += open_file;
        else if ((file_mask[file] & (c.enemy.rooks | c.enemy.queens)) == 0) s += half_open_file;
        const int king_file = c.enemy.king & 7;
        if (king_file == file) s += 2 * rook_attack;
        else if (king_file == file - 1 || king_file == file + 1) s += rook_attack;
    } else if (on_back_rank && (c.own.pawns & square_bit[sq + ahead])) {
        s -= rook_blocked;
    }

    // Boxed in on the back rank by its own uncastled king.
    if (c.stage <= 3 && on_back_rank && (c.own.king >> 3) == (sq >> 3)) {
        // The king has to stand on the centre side of the rook. With a rook on h1, king on g1 and
        // pawn on h2, the occupied square ahead doubles the charge.
        const int king_file = c.own.king & 7;
        bool boxed = false;
        if (file <= 1 && (king_file == 1 || king_file == 2) && king_file > file) boxed = true;
        if (file >= 6 && (king_file == 5 || king_file == 6) && king_file < file) boxed = true;
        if (boxed) {
            s -= rook_boxed_in;
            if (pos.board[sq + ahead] != 0) s -= rook_boxed_in;
        }
    }

    // Rank mobility.
    const Bitboard kings = square_bit[pos.white_king_square] | square_bit[pos.black_king_square];
    // Counts the first piece met on either side, of either colour, but no king. A rook on a1
    // beside a knight on b1 has n = 1: it gains 1 and loses rook_blocked.
    const int n = count_bits(rank_part & ~kings);
    s += n;
    if (n <= 2) s -= rook_blocked;

    if (rank_part & c.own.rooks) s += connected_rooks;
    if (file_part & c.own.rooks) {
        s += doubled_rooks;
        if ((front & c.enemy.pawns) == 0) s += doubled_rooks;
    }

    s -= pin_penalty(sq, c, own_shield(c, true), c.enemy.rooks, c.enemy.bishops | c.enemy.queens, rook_pinned);
    s -= pawn_harassment_penalty(sq, pos, side);
    if (c.stage == 0 && !on_back_rank) s -= (7 - c.relative_row) * early_rook_penalty;

    // Trapped: no own piece beside it on its lines and no square to escape to.
    const Bitboard lines = rank_part | file_part;
    if (lines & c.own.pieces & ~c.own.pawns) return s;
    Bitboard targets = lines & ~c.own.pieces;
    while (targets) {
        const Square t = pop_lowest_square(targets);
        if (enemy_attack_count(pos, c, t) != 0 && evaluate_exchange(pos, sq, t, 0) < 0) continue;
        // An escape has to lead somewhere new: a rank or file neighbour of t that is off the
        // rook's present lines and not held by an own pawn.
        const Bitboard onward = king_attacks[t] & rook_lines[t] & ~c.own.pawns & ~square_bit[sq] & ~lines;
        if (onward) return s;
    }
    return s - rook_trapped_by_stage[c.stage];
}

int evaluate_queen(Square sq, const Position& pos, int side) {
    const PieceContext c = make_context(sq, pos, side);
    const int file = sq & 7, row = sq >> 3;
    int s = (c.relative_row == 1 && c.stage <= 4) ? queen_7th_rank : 0;

    // File.
    const Bitboard front = c.white ? file_squares_north[sq] : file_squares_south[sq];
    if (c.lines & front & c.own.pawns & passed_pawns) {
        s += rook_behind_pp;
    } else if ((front & c.enemy.pawns) == 0) {
        s += half_open_file_q;
        if ((file_mask[file] & (c.own.pawns | c.enemy.queens | c.enemy.rooks)) == 0) s += open_file_q;
    }

    s -= blocking_centre_pawn(sq, pos, c);
    if (c.enemy.queens == 0) s += lone_queen;

    // Lined up with the enemy king, with a supporting rook or bishop behind.
    const Square k = c.enemy.king;
    // Pieces in between don't stop queen_attack. The tests are independent, so a queen diagonally
    // next to the king (df = 1, dr = 1) passes all three and earns it three times.
    const int df = file - (k & 7), dr = row - (k >> 3);
    const bool reaches_king_zone = (c.lines & king_attacks[k]) != 0;
    if (df >= -1 && df <= 1) {
        s += queen_attack;
        if (c.lines & file_mask[file] & c.own.rooks) {
            s += queen_attack_def;
            if (reaches_king_zone) s += queen_attack_def;
        }
    }
    if (dr >= -1 && dr <= 1) {
        s += queen_attack;
        if (c.lines & rank_mask[row] & c.own.rooks) {
            s += queen_attack_def;
            if (reaches_king_zone) s += queen_attack_def;
        }
    }
    if (df == dr || df == -dr) {
        s += queen_attack;
        if (bishop_lines[k] & bishop_lines[sq] & c.own.bishops & c.lines) {
            s += queen_attack_def;
            if (reaches_king_zone) s += queen_attack_def;
        }
    }

    s -= pawn_harassment_penalty(sq, pos, side) >> 1;
    // The cost grows with the material left: at a total of 78, a queen on her third rank or beyond
    // pays 2 * 4 = 8 times early_queen_penalty.
    if (c.total > 74 && c.relative_row != 7)
        s -= std::min(7 - c.relative_row, 2) * early_queen_penalty * (c.total - 74);

    const Bitboard shield = own_shield(c, false);
    // Rooks and bishops pin at full price; an enemy queen pins on any line at half price, since
    // she can be attacked back along it.
    s -= pin_penalty(sq, c, shield, c.enemy.rooks, c.enemy.bishops, queen_pinned);
    s -= pin_penalty(sq, c, shield, c.enemy.queens, c.enemy.queens, queen_pinned >> 1);

    // Trapped: too few squares that the enemy leaves alone.
    const Bitboard free_squares = c.lines & ~c.own.pieces;
    // A square covered by two or more own attacks counts double, and cover of the queen's own
    // square adds one. Five is enough, so the loop stops there. At count 3 the charge is
    // queen_trapped in stage 0, twice that in stage 1 and four times from stage 2 on.
    int count = 0;
    for (Bitboard set = free_squares; set && count < 5;) {
        const Square t = pop_lowest_square(set);
        if (enemy_attack_count(pos, c, t) == 0) count += own_attack_count(pos, c, t) >= 2 ? 2 : 1;
    }
    if (c.own_count > 0) count += 1;
    if (count < 5) {
        if (c.stage == 0) s -= ((5 - count) * queen_trapped) / 2;
        else if (c.stage == 1) s -= (5 - count) * queen_trapped;
        else s -= 2 * (5 - count) * queen_trapped;
    }

    // Reach over the four quarters of the board.
    const int quarters = ((free_squares & quarter_a5d8) != 0) + ((free_squares & quarter_e5h8) != 0) +
                         ((free_squares & quarter_a1d4) != 0) + ((free_squares & quarter_e1h4) != 0);
    // Three quarters are neutral; reaching just one costs 2 * queen_immobile.
    if (quarters < 3) s -= (3 - quarters) * queen_immobile;
    else if (quarters == 4) s += queen_mobile;
    return s;
}

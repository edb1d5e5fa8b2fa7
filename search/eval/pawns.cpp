/*
 * Scores pawn structure one pawn at a time and totals the passed pawns of both sides, down to who
 * wins a race to promote. Square 0 is a8 and 63 is h1, so White pawns move towards lower numbers.
 * evaluate_passed_pawns walks passed_pawns and then breakthrough_pawns, which must be filled
 * beforehand, takes a value and an unstoppable flag for each pawn from evaluate_passed_pawn, and
 * gathers them per colour before it compares the sides. The passer code edits the position and
 * restores it, so nothing else may use that position meanwhile.
 */
#include "search/eval/pawns.h"

#include <algorithm>

#include "board/attacks.h"
#include "board/movegen.h"
#include "board/tables.h"
#include "search/eval/attack_maps.h"
#include "search/eval/eval_helpers.h"
#include "search/eval/personality.h"

const int CONNECTED_PAWN_BONUS[8] = {0, 25, 15, 8, 4, 2, 0, 0};
const int PASSER_STEP_BONUS[8] = {0, 32, 16, 8, 4, 2, 0, 0};
const int CONNECTED_PASSER_TABLE[3][8] = {
    {0, 46, 32, 24, 14, 12, 10, 0},
    {0, 38, 24, 18, 12, 10, 8, 0},
    {0, 20, 16, 12, 10, 8, 6, 0}};
const int ATTACKER_PENALTY[8] = {0, 10, 50, 30, 30, 90, 0, 0};

Bitboard passed_pawns = 0;
Bitboard breakthrough_pawns = 0;
// evaluate_passed_pawn only adds bits here; evaluate_passed_pawns clears the set first. A direct
// call to the former therefore leaves bits from earlier positions in place.
Bitboard unstoppable_passers = 0;

namespace {

// Rank steps a pawn of the side on sq still needs to promote.
inline int pawn_steps(Square sq, bool white) { return white ? (sq >> 3) : 7 - (sq >> 3); }

// The promotion square of the side's pawn on sq.
inline Square promotion_square(Square sq, bool white) { return white ? (sq & 7) : 56 + (sq & 7); }

// Squares strictly between two squares of one file.
inline Bitboard file_between(Square a, Square b) {
    Square lo = std::min(a, b), hi = std::max(a, b);
    return file_squares_south[lo] & file_squares_north[hi];
}

}  // namespace

// Builds a severity c and looks up the penalty by c and file; zero or less costs nothing. A pawn
// with no own pawn beside or behind to help it and no enemy pawn ahead keeps c = 6 when blocked
// and drops to 2 when not.
int backward_pawn_penalty(Square sq, const Position& pos, int side, bool blocked) {
    const bool white = side == WHITE;
    const Bitboard own_pawns = white ? pos.white_pawns : pos.black_pawns;
    const Bitboard enemy_pawns = white ? pos.black_pawns : pos.white_pawns;
    const int row = sq >> 3;

    if (white ? row <= 3 : row >= 4) return 0;
    const Bitboard defenders = white ? white_pawn_attackers[sq] : black_pawn_attackers[sq];
    if (defenders & own_pawns) return 0;

    // One step from being defended: the defending squares empty, a pawn behind them.
    const Bitboard further = white ? defenders << 8 : defenders >> 8;
    // For a white pawn on e4 the defending squares are d3 and f3. Both must be empty, but one own
    // pawn on d2 or f2 is enough for the milder start of 2.
    int c = ((defenders & pos.occupied) == 0 && (further & own_pawns) != 0) ? 2 : 6;

    const Bitboard path = white ? file_squares_north[sq] : file_squares_south[sq];
    if (path & enemy_pawns) c -= 2;

    // An unblocked pawn with a neighbour can step forward and be guarded by it, so it does not
    // count as backward.
    if (beside_squares[sq] & own_pawns) {
        if (!blocked) return 0;
        c -= 1;
    } else if (!blocked) {
        c -= 4;
    }

    // A double step from the starting rank reaches the side of a pawn ahead.
    if (row == (white ? 6 : 1)) {
        // With white pawns on e2 and d3, the pawn on d3 guards e4 after the double step, so c
        // drops by 3. The starting-rank test also keeps sq - 16 and sq + 16 on the board.
        Bitboard two_ahead = white ? (square_bit[sq - 8] | square_bit[sq - 16])
                                   : (square_bit[sq + 8] | square_bit[sq + 16]);
        Bitboard diagonal_ahead = white ? black_pawn_attackers[sq] : white_pawn_attackers[sq];
        if ((two_ahead & (pos.white_pawns | pos.black_pawns)) == 0 && (diagonal_ahead & own_pawns))
            c -= 3;
    }
    return c > 0 ? backward_pawn_table[c][sq & 7] : 0;
}

// Adds the terms into s in an order that matters: isolated must be known before the doubled and
// backward terms, and the front-square test must set blocked before backward_pawn_penalty is
// called.
int evaluate_pawn(Square sq, const Position& pos, int side) {
    const bool white = side == WHITE;
    const SideSets own = side_sets(pos, side);
    const SideSets enemy = side_sets(pos, side ^ 1);
    const int stage = pos.game_stage;
    const int file = sq & 7;
    const int row = sq >> 3;
    const int steps = pawn_steps(sq, white);
    const int rsq = white ? sq : square_mirror[sq];
    const bool passed = (passed_pawns & square_bit[sq]) != 0;
    const Bitboard path = white ? file_squares_north[sq] : file_squares_south[sq];
    const int cell = MAILBOX_CELL[sq];
    const int own_count = white ? pos.white_attack_counts[cell] : pos.black_attack_counts[cell];
    const int enemy_count = white ? pos.black_attack_counts[cell] : pos.white_attack_counts[cell];
    const int a = own_count - enemy_count;
    bool blocked = false;
    int s;

    // 1-2. Isolated, or connected to a pawn beside or diagonally ahead.
    const bool isolated = !passed && (adjacent_files[sq] & own.pawns) == 0;
    if (isolated) {
        s = -isolated_pawn;
    } else {
        Bitboard support = white ? black_pawn_support[sq] : white_pawn_support[sq];
        s = (support & own.pawns) ? CONNECTED_PAWN_BONUS[steps] : 0;
    }

    // 3. Doubled: the rear pawn pays, less when enemy pawns ahead on the
    // neighbouring files can break the pair up.
    if (path & own.pawns) {
        // Each neighbouring file with an enemy pawn ahead halves the amount, so 12 would become 6
        // with one and 3 with both. The file tests keep sq - 1 and sq + 1 from wrapping to the
        // other edge of the board.
        int d = doubled_pawn_penalty[clamp_index(board_pawn_count, 16)];
        const Bitboard* ahead = white ? file_squares_north : file_squares_south;
        if (file > 0 && (ahead[sq - 1] & enemy.pawns)) d >>= 1;
        if (file < 7 && (ahead[sq + 1] & enemy.pawns)) d >>= 1;
        s -= d;
        if (isolated) s -= doubled_pawns_iso;
        if (path & enemy.pawns) s -= doubled_pawns;
    }

    // 4. Passed pawn: king distances and blockaders.
    if (passed) {
        const int w = own_count != 0 ? 1 : king_tropism;
        // Positive when the own king is nearer. With the enemy king 5 squares away, the own king 2
        // and no defender, the default king_tropism of 4 gives 12. A late stage adds it once, and
        // an enemy without rooks and queens adds it once more.
        const int distances = (king_distance[sq][enemy.king] - king_distance[sq][own.king]) * w;
        if (stage >= 3) s += distances;
        bool piece_test = true;
        if ((enemy.rooks | enemy.queens) == 0) {
            s += distances;
        } else if ((enemy.rooks | enemy.queens) & file_mask[file]) {
            s -= hostile_blockade;
            blocked = true;
            piece_test = false;
        }
        if (piece_test && (path & enemy.pieces)) {
            s -= piece_blockade;
            blocked = true;
        }
    }

    // 5. Weak pawn: poorly defended, it loses (part of) its square value.
    if (!passed && row != (white ? 6 : 1) && a < 2) {
        // Only a pawn counts as a proper defender here. A surplus of one costs the halved table
        // value, a balance of zero or worse the full one.
        Bitboard defenders = white ? white_pawn_attackers[sq] : black_pawn_attackers[sq];
        if ((defenders & own.pawns) == 0)
            s -= a == 1 ? pawn_pst_half[stage][rsq] : pawn_pst[stage][rsq];
    }

    // 6. Front square held or outnumbered by enemy pawns. A pawn set up on its
    // last rank has no front square.
    if (steps > 0) {
        Square front = white ? sq - 8 : sq + 8;
        Bitboard own_attackers = (white ? white_pawn_attackers[front] : black_pawn_attackers[front]) & own.pawns;
        Bitboard enemy_attackers =
            (white ? black_pawn_attackers[front] : white_pawn_attackers[front]) & enemy.pawns;
        // The pawn is held by an enemy pawn in front, or when more enemy than own pawns cover that
        // square: a white pawn on e4 is blocked if a black pawn on d6 covers e5 and no white pawn
        // does.
        if ((enemy.pawns & square_bit[front]) || count_bits(own_attackers) < count_bits(enemy_attackers)) {
            s -= piece_blockade;
            blocked = true;
        }
    }

    // 7. Backward.
    if (!passed && !isolated) s -= backward_pawn_penalty(sq, pos, side, blocked);

    // The surplus is capped at 2 but has no lower limit: with the default defended_pawn of 5, four
    // extra defenders earn 10 and three missing ones cost 15.
    return s + std::min(a, 2) * defended_pawn;
}

// The owner comes from the sign of board[sq], so sq must hold a pawn. stoppers counts what may
// halt it, and unstoppable is set either when the enemy has only king and pawns left or by the
// test of the promotion square.
int evaluate_passed_pawn(Square sq, Position& pos, int& unstoppable) {
    const bool white = pos.board[sq] > 0;
    const int side = white ? WHITE : BLACK;
    const SideSets own = side_sets(pos, side);
    const SideSets enemy = side_sets(pos, side ^ 1);
    const int stage = pos.game_stage;
    const int steps = pawn_steps(sq, white);
    const int rsq = white ? sq : square_mirror[sq];
    const Bitboard path = white ? file_squares_north[sq] : file_squares_south[sq];
    const Square promotion = promotion_square(sq, white);
    const Square enemy_king = enemy.king;
    // The double step saves a move, hence at most 5, and an enemy to move gets one tempo more. The
    // result also indexes the bonus table for uncatchable passers.
    int moves = std::min(steps, 5) + (pos.side_to_move != side ? 1 : 0);
    int s = passer_square_bonus[rsq];
    int dpp = dangerous_pp;
    bool esc = false;
    unstoppable = 0;

    // 1. Rule of the square.
    const bool clear = (path & pos.occupied) == 0;
    bool outside = false;
    if (clear && stage >= 3) {
        const int king_row = enemy_king >> 3;
        const int king_file = enemy_king & 7;
        const int file = sq & 7;
        const int rank_gap = white ? king_row : 7 - king_row;
        const int file_gap = file > king_file ? file - king_file : king_file - file;
        // Take a white pawn on a5 with a clear path. With White to move there are 3 moves, and a
        // black king on e5, 4 files away, is too late. With Black to move there are 4, the gap
        // equals that, and the diagonal d6, c7, b8 is examined: a piece on it shuts the king out.
        if (rank_gap > moves || file_gap > moves) {
            outside = true;
        } else if (file_gap == moves) {
            const bool pawn_left = file < king_file;
            Bitboard walk;
            if (white)
                walk = (pawn_left ? a8h1_diagonal[enemy_king] : a1h8_diagonal[enemy_king]) & ranks_above[king_row];
            else
                walk = (pawn_left ? a1h8_diagonal[enemy_king] : a8h1_diagonal[enemy_king]) & ranks_below[king_row];
            if (walk & pos.occupied) outside = true;
        }
    }

    // 2. An enemy piece waiting on the promotion square.
    if (steps == 1 && (enemy.pieces & square_bit[promotion])) {
        int piece = pos.board[promotion];
        s += ATTACKER_PENALTY[abs_piece(piece)];
    }

    // 3. Outside the square, or how many pieces can stop it.
    int stoppers;
    if (outside) {
        unstoppable_passers |= square_bit[sq];
        // Counted here: this term runs before the attack maps of the evaluation.
        int pawns_on_board = count_bits(pos.white_pawns | pos.black_pawns);
        s += unstoppable_passer_bonus[clamp_index(pawns_on_board, 16)][moves];
        stoppers = 0;
    } else {
        // The enemy king is the first stopper. An own pawn or an enemy piece on the path halves
        // dpp, the unit that the minor-piece step multiplies.
        stoppers = 1;
        if (path & (own.pawns | enemy.pieces)) dpp = dangerous_pp >> 1;
    }

    // 4. Own rook behind the pawn.
    const Bitboard behind = white ? file_squares_south[sq] : file_squares_north[sq];
    if (behind & own.rooks) s += PASSER_STEP_BONUS[steps];

    // The king distances count only without enemy rooks and queens. An enemy king 4 squares away
    // and an own king 2 away give (3 + 2) * 4 = 20 at the default king_tropism; the floor of zero
    // leaves at least 8.
    if ((enemy.rooks | enemy.queens) == 0) {
        // 6. King distances.
        s += (std::max(king_distance[sq][enemy_king] + 1 - king_distance[sq][own.king], 0) + 2) *
             king_tropism;
        if (enemy.knights | enemy.bishops) {
            // 7. Minor pieces that can stop it.
            const Bitboard reach = white ? white_passer_knight_reach[sq] : black_passer_knight_reach[sq];
            // King, knights and a bishop of the promotion square's colour count at most one each,
            // so the factor 3 - stoppers runs from 3 down to 0.
            if (enemy.knights & reach) stoppers += 1;
            const Bitboard colour = (light_squares & square_bit[promotion]) ? light_squares : dark_squares;
            if (enemy.bishops & colour) stoppers += 1;
            s += (3 - stoppers) * dpp;
        } else {
            // 8. Only pawns and the king against it.
            s += PASSER_STEP_BONUS[steps];
            if (outside || (clear && (king_attacks[sq] & square_bit[own.king]))) {
                unstoppable = 1;
                return s;
            }
            s += dangerous_pp;
            if (find_attackers(pos, sq) & own.pieces) s += dangerous_pp;
            esc = true;
        }
    }

    // 9. The exchange on the promotion square.
    if (steps == 1 && clear) {
        // The promotion is tried as the owner's move, whoever is to play. A return placed before
        // the restore would leave the caller with the wrong side to move.
        const int saved_side = pos.side_to_move;
        pos.side_to_move = side;
        Bitboard guards = find_attackers(pos, promotion) & enemy.pieces;
        // An enemy rook behind the pawn reaches the promotion square only once the pawn has left
        // sq, so guards alone would miss it.
        Bitboard xray = add_xray_attacker(pos, 0, sq, promotion) & enemy.pieces;
        if (guards == 0 && xray == 0) {
            unstoppable = 1;
        } else {
            int v = evaluate_exchange(pos, sq, promotion, PIECE_QUEEN);
            if (v >= 1) {
                // A king next to the pawn could take it before it promotes, unless an own piece
                // guards it.
                bool king_near = (king_attacks[sq] & square_bit[enemy_king]) != 0;
                if (esc && (!king_near || (find_attackers(pos, sq) & own.pieces))) unstoppable = 1;
                else s += 80 * v;
            }
        }
        pos.side_to_move = saved_side;
    }
    return s;
}

namespace {

// half_sum is seen from its own colour's side, so taking back Black's share means adding it to the
// White-minus-Black score. best stays -1 without an unstoppable passer.
struct RaceSide {
    int unstoppable_count = 0;
    int half_sum = 0;
    Square best = -1;  // most advanced unstoppable passer
};

inline void note_unstoppable(RaceSide& r, Square sq, bool white) {
    ++r.unstoppable_count;
    if (r.best < 0 || (white ? (sq >> 3) < (r.best >> 3) : (sq >> 3) > (r.best >> 3))) r.best = sq;
}

inline bool queen_would_attack(const Position& pos, Square from, Square target) {
    return (queen_attacks_from(pos, from) & square_bit[target]) != 0;
}

// Whether the new queen of the side that promotes first covers the other side's
// promotion square along their common file once the other pawn promotes there.
// Both racing pawns have left the squares between by then; any other piece there
// still blocks the file.
bool queen_covers_along_file(const Position& pos, Square first_pawn, Square other_pawn, Square first_promo,
                             Square other_promo) {
    const Bitboard racing_pawns = square_bit[first_pawn] | square_bit[other_pawn];
    return (file_between(first_promo, other_promo) & pos.occupied & ~racing_pawns) == 0;
}

}  // namespace

int evaluate_passed_pawns(Position& pos, int black_class, int white_class) {
    int s = 0;
    RaceSide race[2];
    unstoppable_passers = 0;

    // 1. Passed pawns, with the connected-passer terms.
    Bitboard passers = passed_pawns;
    while (passers) {
        const Square sq = pop_lowest_square(passers);
        const bool white = pos.board[sq] > 0;
        const int side = white ? WHITE : BLACK;
        const int sign = white ? 1 : -1;
        const Bitboard own_pawns = white ? pos.white_pawns : pos.black_pawns;
        const Bitboard enemy_pawns = white ? pos.black_pawns : pos.white_pawns;
        int u;
        int v = evaluate_passed_pawn(sq, pos, u);
        s += sign * v;
        race[side].half_sum += v / 2;
        if (u == 1) note_unstoppable(race[side], sq, white);

        if (adjacent_files[sq] & own_pawns) {
            const Bitboard neighbours = own_pawns & pawn_neighbours[sq];
            if (neighbours == 0) {
                s += sign * defended_pawn;
            } else {
                const int steps = pawn_steps(sq, white);
                const int enemy_class = white ? black_class : white_class;
                const int a = CONNECTED_PASSER_TABLE[enemy_class][steps];
                const int b = CONNECTED_PASSER_TABLE[2][steps];
                const Bitboard path = white ? file_squares_north[sq] : file_squares_south[sq];
                int k;
                if (path & enemy_pawns) {
                    k = 4;
                } else {
                    k = 6;
                    if (enemy_pawns & (white ? adjacent_files_north[sq] : adjacent_files_south[sq])) k -= 1;
                }
                if (neighbours & passed_pawns) k += 1;
                // With 2 steps left, enemy class 0, no enemy pawns ahead and a neighbour that is
                // passed too, k is 7 and a is 32, so the bonus is 56. The base b is 16, and
                // half_sum grows by 40.
                int bonus = (k * a) / 4;
                s += sign * bonus;
                race[side].half_sum += bonus - b;
            }
        }
    }

    // 2. Breakthrough pawns, valued as passers with their blocker lifted.
    Bitboard breakers = breakthrough_pawns;
    while (breakers) {
        const Square sq = pop_lowest_square(breakers);
        const bool white = pos.board[sq] > 0;
        const int side = white ? WHITE : BLACK;
        const Square blocker = white ? sq - 8 : sq + 8;
        const Bitboard blocker_bit = square_bit[blocker];
        const bool blocker_white = pos.board[blocker] > 0;
        const Bitboard saved_occupied = pos.occupied;
        const Bitboard saved_colour = blocker_white ? pos.white_pieces : pos.black_pieces;
        // evaluate_passed_pawn reads the path from occupied and the colour sets, so the blocker
        // leaves both, while board and the per-piece sets keep it. Both are restored before the
        // next pawn.
        pos.occupied &= ~blocker_bit;
        if (blocker_white) pos.white_pieces &= ~blocker_bit;
        else pos.black_pieces &= ~blocker_bit;

        int u;
        int v = evaluate_passed_pawn(sq, pos, u);
        const SideSets enemy = side_sets(pos, side ^ 1);
        // Enemy heavy pieces halve the value and minor pieces halve it again, so 80 becomes 20
        // against both. Unlike the passers above, breakthrough pawns add nothing to half_sum.
        if (enemy.rooks | enemy.queens) v >>= 1;
        if (enemy.bishops | enemy.knights) v >>= 1;
        s += white ? v : -v;

        pos.occupied = saved_occupied;
        if (blocker_white) pos.white_pieces = saved_colour;
        else pos.black_pieces = saved_colour;
        if (u == 1) note_unstoppable(race[side], sq, white);
    }

    RaceSide& w = race[WHITE];
    RaceSide& b = race[BLACK];

    // 3. A race between the best unstoppable passers of both sides.
    if (w.best >= 0 && b.best >= 0) {
        // A pawn on its starting rank counts its double step as one.
        const int white_steps = (w.best >> 3) == 6 ? 5 : (w.best >> 3);
        const int black_steps = 7 - (b.best >> 3) == 6 ? 5 : 7 - (b.best >> 3);
        const int d = black_steps - white_steps;
        const bool white_to_move = pos.side_to_move == WHITE;
        // A clear win of the race: with 2 white steps against 3 black ones and White to move,
        // White queens on ply 3 and Black only on ply 6.
        if (d >= 2 || (d == 1 && white_to_move)) {
            s += b.half_sum;
            b.unstoppable_count = 0;
        } else if (d <= -2 || (d == -1 && !white_to_move)) {
            s -= w.half_sum;
            w.unstoppable_count = 0;
        } else {
            // Here a single ply decides: either the steps are level and the side to move queens
            // first, or one side is a step ahead and the other is to move. With 3 steps each and
            // White to move, the plies are 5 and 6.
            const int first = d == 0 ? (white_to_move ? WHITE : BLACK) : (d == 1 ? WHITE : BLACK);
            const int other = first ^ 1;
            const Square first_pawn = race[first].best;
            const Square other_pawn = race[other].best;
            const Square first_promo = promotion_square(first_pawn, first == WHITE);
            const Square other_promo = promotion_square(other_pawn, other == WHITE);
            const Square first_king = first == WHITE ? pos.white_king_square : pos.black_king_square;
            const Square other_king = other == WHITE ? pos.white_king_square : pos.black_king_square;

            // A queen that arrives with check gains time, so the other side's passers stop
            // counting. The score is not touched here; the last step acts on the zero count.
            if (queen_would_attack(pos, first_promo, other_king)) {
                race[other].unstoppable_count = 0;
            } else {
                bool covers = false;
                if ((first_pawn & 7) == (other_pawn & 7)) {
                    covers = queen_covers_along_file(pos, first_pawn, other_pawn, first_promo, other_promo);
                } else if (first_promo + other_promo == 63 && ((first_promo & 7) == 0 || (first_promo & 7) == 7)) {
                    // Opposite corners: a8 and h1 share one long diagonal, h8 and a1 the other.
                    Bitboard diagonal = (first_promo == 0 || first_promo == 63) ? a8h1_diagonal[first_promo]
                                                                                : a1h8_diagonal[first_promo];
                    covers = (diagonal & pos.occupied) == 0;
                }
                if (covers) {
                    const Bitboard other_pieces = other == WHITE ? pos.white_pieces : pos.black_pieces;
                    // The first queen can take the newly promoted piece for free only if no piece
                    // of the other side guards that square.
                    if ((find_attackers(pos, other_promo) & other_pieces) == 0) {
                        if (first == WHITE) {
                            s += b.half_sum;
                            b.unstoppable_count = 0;
                        } else {
                            s -= w.half_sum;
                            w.unstoppable_count = 0;
                        }
                    }
                } else if (queen_would_attack(pos, other_promo, first_king)) {
                    s += first == WHITE ? -dangerous_pp : dangerous_pp;
                }
            }
        }
    }

    // 4. Unstoppable passers that no race cancelled.
    if (w.unstoppable_count != b.unstoppable_count) {
        // Suppose Black's only passer, worth 40, lost the race outright: s gained 20 there, gains
        // 20 more here, and another 20 if Black has only king and pawns left. Each unstoppable
        // passer in surplus brings unstoppable_pp on top. Equal counts leave s alone.
        s += (w.unstoppable_count - b.unstoppable_count) * unstoppable_pp;
        if (b.unstoppable_count == 0) {
            s += b.half_sum;
            if ((pos.black_queens | pos.black_rooks | pos.black_bishops | pos.black_knights) == 0) s += b.half_sum;
        }
        if (w.unstoppable_count == 0) {
            s -= w.half_sum;
            if ((pos.white_queens | pos.white_rooks | pos.white_bishops | pos.white_knights) == 0) s -= w.half_sum;
        }
    }
    return s;
}

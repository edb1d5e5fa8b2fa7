/*
 * Builds the White-relative static score in steps, cheapest first, and stops early when the
 * material or the search window already settles the result. evaluate_fast must run before the
 * detailed terms, because it writes the stage, the piece counts, the can-win flags and
 * fast_eval_raw that they rely on. The attack maps come next, then one pass over the board adds
 * piece and space terms. The can-win clamps and the opposite-bishop scaling are applied last, to
 * the complete sum. evaluate_for_side_to_move wraps this for callers that think in terms of the
 * side to move.
 */
#include "search/eval/evaluate.h"

#include "board/game_record.h"
#include "board/settings.h"
#include "board/tables.h"
#include "platform/platform.h"
#include "search/eval/attack_maps.h"
#include "search/eval/fast_eval.h"
#include "search/eval/king_safety.h"
#include "search/eval/eval_helpers.h"
#include "search/eval/pawns.h"
#include "search/eval/personality.h"
#include "search/eval/pieces.h"

uint64_t evaluation_count = 0;
int lazy_eval_cuts = 0;

namespace {

// Bishops count only when both square colours are covered, so two bishops on light squares alone
// give false.
bool has_mating_material(Bitboard queens, Bitboard rooks, Bitboard bishops) {
    return queens != 0 || rooks != 0 || ((bishops & light_squares) != 0 && (bishops & dark_squares) != 0);
}

// The space term of an empty square, by who attacks it.
int space_term(const Position& pos, Square sq, int stage) {
    const int cell = MAILBOX_CELL[sq];
    const int w = pos.white_attack_counts[cell];
    const int b = pos.black_attack_counts[cell];
    // With at least one count at zero, the comparison only tells which side attacks at all; the
    // size of the other count does not matter.
    if (w == 0 || b == 0) {
        if (w > b) return space_won_table[stage][sq];
        if (w < b) return -space_won_table[stage][square_mirror[sq]];
        return 0;
    }
    const int c = square_control(pos, sq);
    if (c > 0) return space_defended_table[stage][sq];
    if (c < 0) return -space_defended_table[stage][square_mirror[sq]];
    return 0;
}

// White pieces are positive on the board and Black's negative, so piece * sign is the bare kind,
// and the same sign turns the side's own score into a White-relative one.
int piece_term(Square sq, const Position& pos, int piece) {
    const int side = piece > 0 ? WHITE : BLACK;
    const int sign = piece > 0 ? 1 : -1;
    switch (piece * sign) {
        case PIECE_PAWN: return sign * evaluate_pawn(sq, pos, side);
        case PIECE_ROOK: return sign * evaluate_rook(sq, pos, side);
        case PIECE_KNIGHT: return sign * evaluate_knight(sq, pos, side);
        case PIECE_BISHOP: return sign * evaluate_bishop(sq, pos, side);
        case PIECE_QUEEN: return sign * evaluate_queen(sq, pos, side);
        case PIECE_KING: return sign * endgame_king_activity(sq, pos, side);
        default: return 0;
    }
}

// Bishops against the pawns on their colour, or the pair.
int bishop_colour_terms(Bitboard bishops, int balance, int sign) {
    // An empty set has to leave first, since it would also pass the light-square test below and be
    // scored as a dark-squared bishop.
    if (bishops == 0) return 0;
    if ((bishops & light_squares) == 0) return sign * pawn_block * balance;
    if ((bishops & dark_squares) == 0) return -sign * pawn_block * balance;
    return sign * two_bishops;
}

}  // namespace

int decisive_material_score(const Position& pos) {
    const int w = pos.white_material;
    const int b = pos.black_material;
    if (w > 0 && b > 0) return 0;
    if (b == 0 && w > 0)
        return has_mating_material(pos.white_queens, pos.white_rooks, pos.white_bishops) ? SCORE_DECISIVE : 0;
    if (w == 0 && has_mating_material(pos.black_queens, pos.black_rooks, pos.black_bishops)) return -SCORE_DECISIVE;
    return 0;
}

int is_drawish_material(const Position& pos) {
    const int w = pos.white_material;
    const int b = pos.black_material;
    const int t = w + b;
    if (t > 13 || pos.white_pawns != 0 || pos.black_pawns != 0) return 0;
    if (w <= 3 && b <= 3) return 1;
    // A 3-3 split has already returned, so w == 6 means Black has nothing left; such a lone six is
    // a draw only when it includes no bishop.
    if (t == 6) return (w == 6 && pos.white_bishops == 0) || (b == 6 && pos.black_bishops == 0);
    if (t == 9) return pos.white_knights != 0 && pos.black_knights != 0;
    if (t == 13) return pos.white_rooks != 0 && pos.black_rooks != 0;
    return 0;
}

int evaluate_position(Position& pos, int alpha, int beta) {
    const int total = pos.white_material + pos.black_material;

    // 1. Known draws, valued for the side to move at the root.
    if (is_drawish_material(pos)) return game_position.side_to_move == WHITE ? draw_score : -draw_score;

    // 2. A bare king against mating material: a sure result outside the window is
    // returned at once, for the side that holds the material.
    const int decisive = decisive_material_score(pos);
    if (decisive != 0 && use_eval_sc) {
        if ((decisive > 0 && beta <= 4999) || (decisive < 0 && alpha >= -4999)) {
            ++lazy_eval_cuts;
            return decisive;
        }
    }

    // 3. Fast part and lazy cut.
    const int fast = evaluate_fast(pos) + decisive;
    // Both fast and the full sum include decisive, so a bare-king result that missed the cut above
    // still dominates the score. Leaving here skips build_attack_maps, so the position's maps are
    // not refreshed although its stage and counts are.
    if (use_eval_sc && (fast > beta + eval_futility || fast < alpha - eval_futility)) {
        ++lazy_eval_cuts;
        return fast;
    }

    // 4-5. The full evaluation starts from the unclamped fast sum.
    int s = fast_eval_raw + decisive;
    // Needed before the loop, because space_term reads both count maps.
    build_attack_maps(pos);
    const int stage = pos.game_stage;
    // Summed only in the loop over all squares. On the endgame path it stays 0, which leaves the
    // bishop pair as the only bishop colour term there.
    int colour_balance = 0;

    if (stage < 4) {
        // 6. Every square: pieces, pawns (with their colours) and space.
        for (Square sq = 0; sq < 64; ++sq) {
            const int piece = pos.board[sq];
            if (piece == 0) {
                s += space_term(pos, sq, stage);
                continue;
            }
            if (piece == PIECE_PAWN || piece == -PIECE_PAWN) colour_balance += square_colour_sign[sq];
            s += piece_term(sq, pos, piece);
        }
        if (stage != 3) s += evaluate_castling_and_centre(pos);
    } else {
        // 7. Endgame: occupied squares only.
        for (Bitboard set = pos.occupied; set;) {
            const Square sq = pop_lowest_square(set);
            s += piece_term(sq, pos, pos.board[sq]);
        }
    }

    // 8. Bishops and pawn colours.
    s += bishop_colour_terms(pos.white_bishops, colour_balance, 1);
    s += bishop_colour_terms(pos.black_bishops, colour_balance, -1);

    // 9. A side without pawns.
    if (pos.white_pawns == 0) s -= no_pawns;
    if (pos.black_pawns == 0) s += no_pawns;

    // 10-11. Material that cannot win, and opposite bishops.
    if (!white_can_win && s > 0) s = 0;
    if (!black_can_win && s < 0) s = 0;
    // evaluate_fast may have scaled its own return value, but s began from the raw sum, so the
    // reduction is applied just once.
    if (is_opposite_bishop_draw(pos)) s = (total + 50) * s / 100;

    // 12. Noise for the lower skill levels.
    const int k = current_skill;
    if (k != 10) {
        const int r = game_rand();
        // The spread narrows as k rises, and r = 16384 is about neutral: k = 5 gives 21 * 0.5 = 10
        // after truncation, then + 10 - 20 leaves s unchanged. Early returns above carry no noise.
        s = static_cast<int>((41 - 4 * k) * (1.0 / 32768.0) * r) + s + 2 * k - 20;
    }
    return s;
}

int evaluate_for_side_to_move(Position& pos, int alpha, int beta) {
    ++evaluation_count;
    // The window is negated and swapped: Black's (20, 50) becomes (-50, -20) for White, and a
    // White-relative -35 comes back as 35.
    if (pos.side_to_move == BLACK) return -evaluate_position(pos, -beta, -alpha);
    return evaluate_position(pos, alpha, beta);
}

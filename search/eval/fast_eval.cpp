/*
 * Sums material, square values and a few cheap positional terms into a White-relative score,
 * adding for White and subtracting for Black. One pass over the piece sets also collects the
 * rearmost pawns and the counts of majors and minors; king safety, passer detection and the
 * extra-minor term then work from these. The order matters: stage and counts are stored in the
 * position before king safety reads them, and the passer sets are settled before the drawing rules
 * look at them. The sum is saved in fast_eval_raw before those rules clamp or shrink it, so the
 * full evaluation can continue from the unreduced value. Results travel through globals, so they
 * belong to the latest position evaluated.
 */
#include "search/eval/fast_eval.h"

#include "board/tables.h"
#include "search/eval/king_safety.h"
#include "search/eval/eval_helpers.h"
#include "search/eval/pawns.h"
#include "search/eval/personality.h"

const int QUEEN_PST[64] = {
    0,  0,  0,  0, 0, 0,  0,  0,
    0,  2,  3,  4, 4, 3,  2,  0,
    0,  2,  4,  5, 5, 3,  2,  0,
    0,  2,  4,  8, 8, 4,  2,  0,
    -1, 0,  3,  6, 6, 3,  0,  -1,
    -1, 0,  2,  3, 3, 2,  0,  -1,
    -2, -1, 0,  0, 0, 0,  -1, -2,
    -3, -2, -1, 0, 0, -1, -2, -3};

// Row 0 is the eighth rank, so the last row is White's back rank. A bishop going from f1 (-6) to
// e2 (5) gains 11.
const int BISHOP_PST[64] = {
    2,  7,  7,  7,  7,  7,  7,  2,
    2,  4,  4,  4,  4,  4,  4,  2,
    4,  6,  7,  7,  7,  7,  6,  4,
    4,  6,  8,  8,  8,  8,  6,  4,
    0,  4,  6,  8,  8,  6,  4,  0,
    0,  4,  5,  6,  6,  5,  4,  0,
    0,  6,  5,  5,  5,  5,  6,  0,
    -8, -8, -6, -6, -6, -6, -8, -8};

const int KNIGHT_PST[64] = {
    -20, -10, -7,  -5, -5, -7,  -10, -20,
    -10, -5,  2,   3,  3,  2,   -5,  -10,
    -4,  5,   7,   7,  7,  7,   5,   -4,
    -5,  6,   8,   10, 10, 8,   6,   -5,
    -6,  3,   8,   10, 10, 8,   3,   -6,
    -8,  0,   5,   8,  8,  5,   0,   -8,
    -10, -8,  0,   1,  1,  0,   -8,  -10,
    -20, -10, -10, -8, -8, -10, -10, -20};

const int ROOK_PST[64] = {
    0,  1,  2, 4, 4, 2, 1,  0,
    3,  5,  7, 7, 7, 7, 5,  3,
    3,  4,  5, 6, 6, 5, 4,  3,
    -2, 0,  4, 5, 5, 4, 0,  -2,
    -4, -2, 3, 4, 4, 3, -2, -4,
    -6, -2, 3, 4, 4, 3, -2, -6,
    -6, -2, 4, 4, 4, 4, -2, -6,
    -4, -2, 2, 4, 4, 2, -2, -4};

// The row is the piece_class of the side that owns the majority. A board has at most eight pawns a
// side in play; the zeros from index 9 on only give larger counts from a set-up position a valid
// entry.
const int MAJORITY_BONUS[3][16] = {
    {0, 18, 30, 40, 54, 67, 80, 90, 100, 0, 0, 0, 0, 0, 0, 0},
    {0, 14, 26, 34, 46, 60, 75, 85, 95, 0, 0, 0, 0, 0, 0, 0},
    {0, 10, 22, 30, 38, 53, 70, 80, 90, 0, 0, 0, 0, 0, 0, 0}};

int fast_eval_raw = 0;
int white_can_win = 1;
int black_can_win = 1;

namespace {

constexpr Square SQ_A7 = 8, SQ_H7 = 15, SQ_B6 = 17, SQ_G6 = 22;
constexpr Square SQ_B3 = 41, SQ_G3 = 46, SQ_A2 = 48, SQ_H2 = 55;
constexpr Square SQ_A8 = 0, SQ_H8 = 7, SQ_A1 = 56, SQ_H1 = 63;

// Per file, the row of each side's rearmost pawn: White's largest row (-1 for
// none), Black's smallest row (8 for none). They answer the passer tests.
struct RearPawns {
    int white_row[8];
    int black_row[8];
};

// Queen terms that depend on the material, the stage and the undeveloped minors.
int queen_terms(Square sq, bool white, int total, int stage, Bitboard own_minors) {
    // The result is from the queen owner's view; the caller adds it for White and subtracts it for
    // Black.
    int s = 0;
    const int row = sq >> 3;
    // Grows as material leaves the board: a total of 30 gives 10 * late_queen_bonus.
    if (total < 40) s += (40 - total) * late_queen_bonus;
    // The enemy's three home ranks, rows 0 to 2 for a white queen and 5 to 7 for a black one. The
    // cost falls from three times overstretched at stage 0 to once at stage 2.
    if (stage <= 2 && (white ? row <= 2 : row >= 5)) s -= (3 - stage) * overstretched;
    // Each own knight or bishop still on the back rank costs early_queen once the queen has left
    // that rank; with none there, the move is free.
    if (stage == 0) {
        const int back_row = white ? 7 : 0;
        if (row != back_row) s -= early_queen * count_bits(own_minors & rank_mask[back_row]);
    }
    return s;
}

const int* king_table_for_stage(int stage) {
    switch (stage) {
        case 0: return king_pst_stage0;
        case 1:
        case 2: return king_pst_stage12;
        case 3: return KING_PST_MIDDLEGAME;
        case 4: return king_centralisation;
        default: return king_centralisation_double;
    }
}

// White pawns advance towards smaller rows, so Black's smallest row on each of the three files is
// enough: if that pawn is not ahead, none is. A pawn on e5 (row 3) is stopped by one on d7 (row 1)
// but not by one on d5 (row 3). The empty-file value 8 never stops it.
bool white_pawn_is_passed(int row, int file, const RearPawns& rear) {
    for (int f = file - 1; f <= file + 1; ++f)
        if (f >= 0 && f < 8 && rear.black_row[f] < row) return false;
    return true;
}

// The mirror case: Black advances towards larger rows, so White's largest row decides, and -1 for
// an empty file never stops the pawn.
bool black_pawn_is_passed(int row, int file, const RearPawns& rear) {
    for (int f = file - 1; f <= file + 1; ++f)
        if (f >= 0 && f < 8 && rear.white_row[f] > row) return false;
    return true;
}

// A white pawn on s, blocked by a lone black pawn on its file, with a pawn beside
// it that can break through on a neighbouring file.
bool white_breakthrough(const Position& pos, Square s, const RearPawns& rear) {
    const int row = s >> 3, file = s & 7;
    // Limits s to the fifth to seventh ranks, which also keeps s - 8, s + 7 and s + 9 on the
    // board.
    if (row < 1 || row > 3) return false;
    // The blocker must also be Black's rearmost pawn on the file, so that nothing but empty
    // squares or pieces lies beyond it once it is drawn away.
    if (pos.board[s - 8] != -PIECE_PAWN || rear.black_row[file] != row - 1) return false;
    // True when no black pawn stands on the file level with s or ahead of it; files off the board
    // count as clear.
    auto clear_file = [&](int f) { return f < 0 || f > 7 || rear.black_row[f] > row; };
    // The helper stands diagonally behind s. With white pawns on e5 and d4 against e6, and no
    // black pawn on the fifth rank or beyond on the c and d files, d4-d5 either runs on or is
    // taken by the e6 pawn, which unblocks e5.
    if (file > 0 && pos.board[s + 7] == PIECE_PAWN && clear_file(file - 1) && (file < 2 || clear_file(file - 2)))
        return true;
    if (file < 7 && pos.board[s + 9] == PIECE_PAWN && clear_file(file + 1) && (file > 5 || clear_file(file + 2)))
        return true;
    return false;
}

// The same pattern with rows reversed: a black pawn on e4 blocked by e3, with a helper on d5 (s -
// 9) or f5 (s - 7).
bool black_breakthrough(const Position& pos, Square s, const RearPawns& rear) {
    const int row = s >> 3, file = s & 7;
    if (row < 4 || row > 6) return false;
    if (pos.board[s + 8] != PIECE_PAWN || rear.white_row[file] != row + 1) return false;
    auto clear_file = [&](int f) { return f < 0 || f > 7 || rear.white_row[f] < row; };
    if (file > 0 && pos.board[s - 9] == -PIECE_PAWN && clear_file(file - 1) && (file < 2 || clear_file(file - 2)))
        return true;
    if (file < 7 && pos.board[s - 7] == -PIECE_PAWN && clear_file(file + 1) && (file > 5 || clear_file(file + 2)))
        return true;
    return false;
}

}  // namespace

int piece_class(const Position& pos, int side) {
    const SideSets own = side_sets(pos, side);
    if (own.queens) return 2;
    if (own.rooks && own.bishops) return 1;
    return 0;
}

int evaluate_fast(Position& pos) {
    const int total = pos.white_material + pos.black_material;
    int s = 0;

    // 1. Stage and piece classes.
    white_can_win = 1;
    black_can_win = 1;
    // Set before any term is added, because pawn_pst, queen_terms and the king table are chosen by
    // it, and king safety reads it back from the position.
    const int stage = stage_by_material[clamp_index(total, 255)];
    pos.game_stage = stage;
    const int white_class = piece_class(pos, WHITE);
    const int black_class = piece_class(pos, BLACK);
    int white_majors = 0, black_majors = 0, white_minors = 0, black_minors = 0;
    RearPawns rear;
    for (int f = 0; f < 8; ++f) {
        // Sentinels for a file without pawns. They lie outside rows 0 to 7, so the passer tests
        // need no separate check for an empty file.
        rear.white_row[f] = -1;
        rear.black_row[f] = 8;
    }

    // 2. White's material and square values.
    Bitboard set = pos.white_pawns;
    while (set) {
        Square sq = pop_lowest_square(set);
        s += 100 + pawn_pst[stage][sq];
        int f = sq & 7;
        if ((sq >> 3) > rear.white_row[f]) rear.white_row[f] = sq >> 3;
    }
    for (set = pos.white_rooks; set;) {
        Square sq = pop_lowest_square(set);
        s += rook_score + ROOK_PST[sq];
        ++white_majors;
    }
    for (set = pos.white_knights; set;) {
        Square sq = pop_lowest_square(set);
        s += knight_score + KNIGHT_PST[sq];
        ++white_minors;
    }
    for (set = pos.white_bishops; set;) {
        Square sq = pop_lowest_square(set);
        s += bishop_score + BISHOP_PST[sq];
        ++white_minors;
        // The enemy pawn on b6 or g6 closes the diagonal by which a bishop on a7 or h7 would
        // return to the centre.
        if ((sq == SQ_A7 && pos.board[SQ_B6] == -PIECE_PAWN) || (sq == SQ_H7 && pos.board[SQ_G6] == -PIECE_PAWN))
            s -= bishop_trapped;
    }
    for (set = pos.white_queens; set;) {
        Square sq = pop_lowest_square(set);
        s += queen_score + QUEEN_PST[sq];
        // A queen counts as two majors, so queen against two rooks is level in the comparisons
        // below.
        white_majors += 2;
        s += queen_terms(sq, true, total, stage, pos.white_knights | pos.white_bishops);
    }

    // 3. Black's, subtracted, through the mirrored tables.
    for (set = pos.black_pawns; set;) {
        Square sq = pop_lowest_square(set);
        s -= 100 + pawn_pst[stage][square_mirror[sq]];
        int f = sq & 7;
        if ((sq >> 3) < rear.black_row[f]) rear.black_row[f] = sq >> 3;
    }
    for (set = pos.black_rooks; set;) {
        Square sq = pop_lowest_square(set);
        s -= rook_score + ROOK_PST[square_mirror[sq]];
        ++black_majors;
    }
    for (set = pos.black_knights; set;) {
        Square sq = pop_lowest_square(set);
        s -= knight_score + KNIGHT_PST[square_mirror[sq]];
        ++black_minors;
    }
    for (set = pos.black_bishops; set;) {
        Square sq = pop_lowest_square(set);
        s -= bishop_score + BISHOP_PST[square_mirror[sq]];
        ++black_minors;
        if ((sq == SQ_A2 && pos.board[SQ_B3] == PIECE_PAWN) || (sq == SQ_H2 && pos.board[SQ_G3] == PIECE_PAWN))
            s += bishop_trapped;
    }
    for (set = pos.black_queens; set;) {
        Square sq = pop_lowest_square(set);
        s -= queen_score + QUEEN_PST[square_mirror[sq]];
        black_majors += 2;
        s -= queen_terms(sq, false, total, stage, pos.black_knights | pos.black_bishops);
    }

    // 5. Kings (the king tables read the same from both sides).
    const int* king_table = king_table_for_stage(stage);
    s += king_table[pos.white_king_square] - king_table[pos.black_king_square];

    // 6. The counts that the king terms and the full evaluation read.
    pos.white_majors = white_majors;
    pos.black_majors = black_majors;
    pos.white_minors = white_minors;
    pos.black_minors = black_minors;

    // 7. King safety against an enemy that still has attacking force.
    if (black_minors + 2 * black_majors > 3) s += evaluate_king_safety(pos, pos.white_king_square, WHITE);
    // A queen alone reaches the threshold (two majors, so 4), as do two rooks; a rook with one
    // minor gives 3 and the term is skipped.
    if (white_minors + 2 * white_majors > 3) s -= evaluate_king_safety(pos, pos.black_king_square, BLACK);

    // 8. Passed and breakthrough pawns.
    passed_pawns = 0;
    // All three sets are cleared even when the detection below is skipped, because the can-win and
    // opposite-bishop rules read them and would otherwise act on pawns of an earlier position.
    breakthrough_pawns = 0;
    unstoppable_passers = 0;
    if (stage >= 1 && (pos.white_pawns | pos.black_pawns)) {
        for (set = pos.white_pawns; set;) {
            Square sq = pop_lowest_square(set);
            if (white_pawn_is_passed(sq >> 3, sq & 7, rear)) {
                passed_pawns |= square_bit[sq];
                // Any white rook further back on the file earns this, whatever stands between it
                // and the pawn.
                if (file_squares_south[sq] & pos.white_rooks) s += rook_behind_pp;
            } else if (white_breakthrough(pos, sq, rear)) {
                breakthrough_pawns |= square_bit[sq];
            }
        }
        for (set = pos.black_pawns; set;) {
            Square sq = pop_lowest_square(set);
            if (black_pawn_is_passed(sq >> 3, sq & 7, rear)) {
                passed_pawns |= square_bit[sq];
                if (file_squares_north[sq] & pos.black_rooks) s -= rook_behind_pp;
            } else if (black_breakthrough(pos, sq, rear)) {
                breakthrough_pawns |= square_bit[sq];
            }
        }
        if (passed_pawns | breakthrough_pawns) s += evaluate_passed_pawns(pos, black_class, white_class);
    }

    // 9. An extra minor piece, judged against the balance of majors.
    if (stage <= 4 && white_minors != black_minors) {
        // Each extra enemy major raises the surplus of minors required by one, and a gap of three
        // or more majors gives nothing. If Black has one major more, White's 3 minors against 1
        // earn the bonus, but 2 against 1 do not.
        if (white_majors == black_majors) {
            s += white_minors > black_minors ? extra_minor : -extra_minor;
        } else if (black_majors == white_majors + 1) {
            if (white_minors > black_minors + 1) s += extra_minor;
        } else if (white_majors == black_majors + 1) {
            if (black_minors > white_minors + 1) s -= extra_minor;
        } else if (black_majors == white_majors + 2) {
            if (white_minors > black_minors + 2) s += extra_minor;
        } else if (white_majors == black_majors + 2) {
            if (black_minors > white_minors + 2) s -= extra_minor;
        }
    }

    // 10. Pawn majority on the files far from the enemy king.
    {
        Bitboard far = distant_files[pos.white_king_square & 7];
        int x = count_bits(pos.white_pawns & far) - count_bits(pos.black_pawns & far);
        // A negative x means Black has more pawns far from White's king: 1 white pawn against 3
        // black ones gives -2, so 30 is subtracted for class 0. A positive x is ignored here,
        // since that majority lies away from White's own king. Both tests can apply in one
        // position.
        if (x < 0) s -= MAJORITY_BONUS[black_class][clamp_index(-x, 15)];
        far = distant_files[pos.black_king_square & 7];
        int y = count_bits(pos.black_pawns & far) - count_bits(pos.white_pawns & far);
        if (y < 0) s += MAJORITY_BONUS[white_class][clamp_index(-y, 15)];
    }

    // 11-14. The raw sum for the full evaluation, then the corrections.
    fast_eval_raw = s;
    // With a major on either side both flags stay at 1. The call has to follow the passer step,
    // because it reads unstoppable_passers.
    if (white_majors == 0 && black_majors == 0) update_can_win_flags(pos);
    if (!white_can_win && s > 0) s = 0;
    if (!black_can_win && s < 0) s = 0;
    // The rule requires less than 16 material on each side, so total is at most 30 and at most 80
    // percent of the score remains. A total of 20 turns 90 into 63.
    if (is_opposite_bishop_draw(pos)) s = (total + 50) * s / 100;
    return s;
}

void update_can_win_flags(const Position& pos) {
    const int tempo = pos.side_to_move == WHITE ? 1 : 0;
    for (int side = WHITE; side <= BLACK; ++side) {
        const bool white = side == WHITE;
        const SideSets own = side_sets(pos, side);
        const int material = white ? pos.white_material : pos.black_material;
        const int pawns = count_bits(own.pawns);
        const int pieces = material - pawns;
        // Bound to the side's global flag. The function only ever clears it, so it must be 1
        // beforehand, as evaluate_fast ensures.
        int& can_win = white ? white_can_win : black_can_win;

        if (material == 0) {
            can_win = 0;
            continue;
        }
        if (pieces > 6) continue;
        if (pieces == 3 && pawns == 0) {
            can_win = 0;
            continue;
        }
        if (pieces == 6) {
            if (pawns == 0 && own.bishops == 0) can_win = 0;
            continue;
        }
        // Past this point the side has at most 3 points besides its pawns, and at least one pawn,
        // since the pawnless cases have been dealt with.
        if (pieces == 4 || pieces == 5) continue;

        // Rook-file pawns with at most a bishop: the defending king in the corner
        // holds unless the bishop controls the promotion square.
        if (own.knights || (own.pawns & rook_files) == 0 || (own.pawns & non_rook_files)) continue;
        const bool a_file = (own.pawns & file_mask[0]) != 0;
        const bool h_file = (own.pawns & file_mask[7]) != 0;
        // With pawns on both edges there is no single corner for the defender to hold, so the flag
        // stays set.
        if (a_file && h_file) continue;
        if (own.pawns & unstoppable_passers) continue;
        const Square corner = white ? (a_file ? SQ_A8 : SQ_H8) : (a_file ? SQ_A1 : SQ_H1);
        // A bishop that moves on the colour of the promotion corner can drive the king out, so the
        // next test leaves the flag set for it.
        const Bitboard corner_colour = (light_squares & square_bit[corner]) ? light_squares : dark_squares;
        if (own.bishops & corner_colour) continue;
        // When White is to move its king counts as one step nearer; with Black to move the plain
        // distances are compared.
        const int white_distance = king_distance[pos.white_king_square][corner] - tempo;
        const int black_distance = king_distance[pos.black_king_square][corner];
        // The flag falls only if the defending king is strictly nearer. For a white h-pawn with
        // White to move, kings 4 and 2 steps from h8 compare as 3 > 2 and clear it, while 3 and 2
        // compare as 2 > 2 and keep it.
        if (white ? white_distance > black_distance : white_distance < black_distance) can_win = 0;
    }
}

int is_opposite_bishop_draw(const Position& pos) {
    const int w = pos.white_material, b = pos.black_material;
    if (w >= 16 || b >= 16) return 0;
    if (count_bits(passed_pawns) > 1) return 0;
    if (pos.white_bishops == 0 || pos.black_bishops == 0) return 0;
    // Both sides are known to have a bishop here, so no bishop on dark squares means all are on
    // light ones. A side with bishops on both colours fails both of its tests and is not treated
    // as drawish.
    const bool white_light = (pos.white_bishops & dark_squares) == 0;
    const bool white_dark = (pos.white_bishops & light_squares) == 0;
    const bool black_light = (pos.black_bishops & dark_squares) == 0;
    const bool black_dark = (pos.black_bishops & light_squares) == 0;
    if (!((white_light && black_dark) || (white_dark && black_light))) return 0;
    // Other pieces may remain as long as the counts match, such as a rook each.
    if (pos.white_majors != pos.black_majors || pos.white_minors != pos.black_minors) return 0;
    if (w - b > 1 || b - w > 1) return 0;
    return 1;
}

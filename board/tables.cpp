/*
 * Holds the lookup tables for board geometry, piece attacks, evaluation and hashing, with the
 * rotation and hash functions that use them. Constant data gives square orders and base weights;
 * init_precomputed_tables expands it into masks, attack tables, rotated bits, stage and square
 * values and hash keys. Sliding attacks are stored by square and by the occupancy of one line.
 * Rotated bitboards turn that occupancy into a run of adjacent bits for files and diagonals, so
 * the square orders, shifts, lengths and attack tables have to agree with each other. The built
 * tables are globals that start as zero, so init_precomputed_tables must run before they are read.
 */
#include "board/tables.h"

#include <cstdio>

// ---- Fixed data ------------------------------------------------------------------
const int ROT90_SQUARE_ORDER[64] = {
    56, 48, 40, 32, 24, 16, 8, 0,
    57, 49, 41, 33, 25, 17, 9, 1,
    58, 50, 42, 34, 26, 18, 10, 2,
    59, 51, 43, 35, 27, 19, 11, 3,
    60, 52, 44, 36, 28, 20, 12, 4,
    61, 53, 45, 37, 29, 21, 13, 5,
    62, 54, 46, 38, 30, 22, 14, 6,
    63, 55, 47, 39, 31, 23, 15, 7,
};

// Lists the diagonals parallel to a1-h8 one after another, from the a8 corner to h1, each from its
// lower left end up. Entries 3 to 5, for example, are 16, 9 and 2: a6, b7, c8.
const int A1H8_SQUARE_ORDER[64] = {
    0, 8, 1, 16, 9, 2, 24, 17,
    10, 3, 32, 25, 18, 11, 4, 40,
    33, 26, 19, 12, 5, 48, 41, 34,
    27, 20, 13, 6, 56, 49, 42, 35,
    28, 21, 14, 7, 57, 50, 43, 36,
    29, 22, 15, 58, 51, 44, 37, 30,
    23, 59, 52, 45, 38, 31, 60, 53,
    46, 39, 61, 54, 47, 62, 55, 63,
};

const int A8H1_SQUARE_ORDER[64] = {
    7, 6, 15, 5, 14, 23, 4, 13,
    22, 31, 3, 12, 21, 30, 39, 2,
    11, 20, 29, 38, 47, 1, 10, 19,
    28, 37, 46, 55, 0, 9, 18, 27,
    36, 45, 54, 63, 8, 17, 26, 35,
    44, 53, 62, 16, 25, 34, 43, 52,
    61, 24, 33, 42, 51, 60, 32, 41,
    50, 59, 40, 49, 58, 48, 57, 56,
};

// Where the diagonal of a square starts in A1H8_SQUARE_ORDER. For b7 (9) the shift is 3 and
// A1H8_LENGTH is 3, so its diagonal is entries 3, 4 and 5.
const int A1H8_SHIFT[64] = {
    0, 1, 3, 6, 10, 15, 21, 28,
    1, 3, 6, 10, 15, 21, 28, 36,
    3, 6, 10, 15, 21, 28, 36, 43,
    6, 10, 15, 21, 28, 36, 43, 49,
    10, 15, 21, 28, 36, 43, 49, 54,
    15, 21, 28, 36, 43, 49, 54, 58,
    21, 28, 36, 43, 49, 54, 58, 61,
    28, 36, 43, 49, 54, 58, 61, 63,
};

const int A8H1_SHIFT[64] = {
    28, 21, 15, 10, 6, 3, 1, 0,
    36, 28, 21, 15, 10, 6, 3, 1,
    43, 36, 28, 21, 15, 10, 6, 3,
    49, 43, 36, 28, 21, 15, 10, 6,
    54, 49, 43, 36, 28, 21, 15, 10,
    58, 54, 49, 43, 36, 28, 21, 15,
    61, 58, 54, 49, 43, 36, 28, 21,
    63, 61, 58, 54, 49, 43, 36, 28,
};

const int A1H8_LENGTH[64] = {
    1, 2, 3, 4, 5, 6, 7, 8,
    2, 3, 4, 5, 6, 7, 8, 7,
    3, 4, 5, 6, 7, 8, 7, 6,
    4, 5, 6, 7, 8, 7, 6, 5,
    5, 6, 7, 8, 7, 6, 5, 4,
    6, 7, 8, 7, 6, 5, 4, 3,
    7, 8, 7, 6, 5, 4, 3, 2,
    8, 7, 6, 5, 4, 3, 2, 1,
};

const int A8H1_LENGTH[64] = {
    8, 7, 6, 5, 4, 3, 2, 1,
    7, 8, 7, 6, 5, 4, 3, 2,
    6, 7, 8, 7, 6, 5, 4, 3,
    5, 6, 7, 8, 7, 6, 5, 4,
    4, 5, 6, 7, 8, 7, 6, 5,
    3, 4, 5, 6, 7, 8, 7, 6,
    2, 3, 4, 5, 6, 7, 8, 7,
    1, 2, 3, 4, 5, 6, 7, 8,
};

const int BYTE_POPCOUNT[256] = {
    0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4,
    1, 2, 2, 3, 2, 3, 3, 4, 2, 3, 3, 4, 3, 4, 4, 5,
    1, 2, 2, 3, 2, 3, 3, 4, 2, 3, 3, 4, 3, 4, 4, 5,
    2, 3, 3, 4, 3, 4, 4, 5, 3, 4, 4, 5, 4, 5, 5, 6,
    1, 2, 2, 3, 2, 3, 3, 4, 2, 3, 3, 4, 3, 4, 4, 5,
    2, 3, 3, 4, 3, 4, 4, 5, 3, 4, 4, 5, 4, 5, 5, 6,
    2, 3, 3, 4, 3, 4, 4, 5, 3, 4, 4, 5, 4, 5, 5, 6,
    3, 4, 4, 5, 4, 5, 5, 6, 4, 5, 5, 6, 5, 6, 6, 7,
    1, 2, 2, 3, 2, 3, 3, 4, 2, 3, 3, 4, 3, 4, 4, 5,
    2, 3, 3, 4, 3, 4, 4, 5, 3, 4, 4, 5, 4, 5, 5, 6,
    2, 3, 3, 4, 3, 4, 4, 5, 3, 4, 4, 5, 4, 5, 5, 6,
    3, 4, 4, 5, 4, 5, 5, 6, 4, 5, 5, 6, 5, 6, 6, 7,
    2, 3, 3, 4, 3, 4, 4, 5, 3, 4, 4, 5, 4, 5, 5, 6,
    3, 4, 4, 5, 4, 5, 5, 6, 4, 5, 5, 6, 5, 6, 6, 7,
    3, 4, 4, 5, 4, 5, 5, 6, 4, 5, 5, 6, 5, 6, 6, 7,
    4, 5, 5, 6, 5, 6, 6, 7, 5, 6, 6, 7, 6, 7, 7, 8,
};

const int BIT_SCAN_TABLE[64] = {
    0, 31, 4, 33, 60, 15, 12, 34,
    61, 25, 51, 10, 56, 20, 22, 35,
    62, 30, 3, 54, 52, 24, 42, 19,
    57, 29, 2, 44, 47, 28, 1, 36,
    63, 32, 59, 5, 6, 50, 55, 7,
    16, 53, 13, 41, 8, 43, 46, 17,
    26, 58, 49, 14, 11, 40, 9, 45,
    21, 48, 39, 23, 18, 38, 37, 27,
};
// Equal for a row and its mirror image, so either colour can read it without flipping the square.
const int KING_PST_MIDDLEGAME[64] = {
    5,   6,   -2,  -6,  -6,  -2,  6,   5,
    -8,  -10, -14, -16, -16, -14, -10, -8,
    -10, -15, -18, -20, -20, -18, -15, -10,
    -14, -20, -25, -30, -30, -25, -20, -14,
    -14, -20, -25, -30, -30, -25, -20, -14,
    -10, -15, -18, -20, -20, -18, -15, -10,
    -8,  -10, -14, -16, -16, -14, -10, -8,
    5,   6,   -2,  -6,  -6,  -2,  6,   5,
};

// Laid out for pawns that advance towards row 0; the other colour needs square_mirror. The -8 and
// -9 on d2 and e2 favour leaving home: e2-e4 goes from -9 to 12.
const int PAWN_PST_BASE[64] = {
    0,  0,  0,  0,  0,  0,  0,  0,
    24, 28, 32, 35, 35, 32, 28, 24,
    5,  10, 16, 25, 25, 16, 10, 5,
    4,  8,  14, 19, 19, 14, 8,  4,
    3,  5,  6,  12, 12, 6,  5,  3,
    2,  4,  3,  7,  7,  3,  4,  2,
    1,  2,  3,  -8, -9, 3,  2,  1,
    0,  0,  0,  0,  0,  0,  0,  0,
};

const int PASSER_ROW_BONUS[8] = {0, 64, 50, 24, 16, 12, 8, 0};
const int FILE_WEIGHT[8] = {10, 9, 8, 7, 7, 8, 9, 10};
const int DOUBLED_PAWN_BASE[17] = {0, 0, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 10, 10, 10, 10};
// Indexed by absolute piece code: pawn, rook, knight, bishop, queen, king. Eight entries keep a
// code masked with 7 in range.
const int PIECE_POINTS[8] = {0, 1, 5, 3, 3, 9, 1000, 0};

// ---- Tables built at start-up ----------------------------------------------------
Bitboard square_bit[64];
Bitboard square_clear[64];
Bitboard rank_mask[8];
Bitboard file_mask[8];
Bitboard file_squares_north[64];
Bitboard file_squares_south[64];
Bitboard rank_squares_west[64];
Bitboard rank_squares_east[64];
Bitboard ranks_above[8];
Bitboard ranks_below[8];
Bitboard light_squares;
Bitboard dark_squares;
int square_colour_sign[64];
Bitboard rook_files;
Bitboard non_rook_files;
Bitboard quarter_a1d4;
Bitboard quarter_e1h4;
Bitboard quarter_a5d8;
Bitboard quarter_e5h8;
Bitboard white_kingside_corner;
Bitboard white_queenside_corner;
Bitboard black_kingside_corner;
Bitboard black_queenside_corner;
Bitboard beside_squares[64];
Bitboard adjacent_files[64];
Bitboard adjacent_files_north[64];
Bitboard adjacent_files_south[64];
Bitboard pawn_neighbours[64];
Bitboard white_pawn_support[64];
Bitboard black_pawn_support[64];
Bitboard distant_files[8];
Bitboard a1h8_diagonal[64];
Bitboard a8h1_diagonal[64];
Bitboard rook_lines[64];
Bitboard bishop_lines[64];
Bitboard queen_lines[64];
int king_distance[64][64];
int square_mirror[64];
// Holds up to 20 squares and then -1. The filler behind the -1 is 0, which is also a8, so a reader
// has to stop at the -1.
int king_zone[64][25];
Bitboard white_king_front_zone[64];
Bitboard black_king_front_zone[64];
Bitboard white_passer_knight_reach[64];
Bitboard black_passer_knight_reach[64];

Bitboard knight_attacks[64];
Bitboard king_attacks[64];
Bitboard white_pawn_attackers[64];
Bitboard black_pawn_attackers[64];
// The second index is the occupancy of the line, one bit per square in the order used to fill it.
// Each of the four tables takes 128 KiB.
Bitboard rank_attacks[64][256];
Bitboard file_attacks[64][256];
Bitboard a1h8_attacks[64][256];
Bitboard a8h1_attacks[64][256];
int a1h8_length_mask[64];
int a8h1_length_mask[64];

Bitboard rot90_square_bit[64];
Bitboard a1h8_square_bit[64];
Bitboard a8h1_square_bit[64];
Bitboard rot90_square_clear[64];
Bitboard a1h8_square_clear[64];
Bitboard a8h1_square_clear[64];
Bitboard rot90_castle_bits[4];
Bitboard a1h8_castle_bits[4];
Bitboard a8h1_castle_bits[4];

int stage_by_material[256];
int piece_value[6];

int king_pst_stage0[64];
int king_pst_stage12[64];
int king_centralisation[64];
int king_centralisation_double[64];
int pawn_pst[6][64];
int pawn_pst_half[6][64];
int passer_square_bonus[64];
// DOUBLED_PAWN_BASE scaled by the doubled-pawn weight at start-up.
int doubled_pawn_penalty[17];
// init_precomputed_tables does not write the tables from here to unstoppable_passer_bonus.
int backward_pawn_table[7][8];
int space_won_table[6][64];
int space_defended_table[6][64];
int side_attack_by_stage[6];
int rook_trapped_by_stage[6];
int unstoppable_passer_bonus[17][7];

// The second index is piece code + 6, so the black king is 0, an empty cell 6 and the white king
// 12.
uint64_t zobrist_piece_keys[64][13];
uint64_t zobrist_castle_keys[16];

namespace {

inline bool on_board(int row, int file) { return row >= 0 && row < 8 && file >= 0 && file < 8; }
inline Bitboard bit_at(int row, int file) { return Bitboard{1} << (row * 8 + file); }
inline int absolute(int x) { return x < 0 ? -x : x; }

// Squares reached by the given steps (row, file) from s, one step each.
Bitboard step_targets(int s, const int (*steps)[2], int count) {
    Bitboard b = 0;
    for (int i = 0; i < count; ++i) {
        int r = row_of(s) + steps[i][0], f = file_of(s) + steps[i][1];
        // Row and file are tested apart so that a step cannot wrap round the edge: from h1 (63)
        // the step (-1, 2) would land on 57, b1, by index alone, but file 9 is rejected.
        if (on_board(r, f)) b |= bit_at(r, f);
    }
    return b;
}

// Squares a slider on s reaches along (dr, df) and the opposite way on an empty board.
Bitboard empty_line(int s, int dr, int df) {
    Bitboard b = 0;
    for (int sign = -1; sign <= 1; sign += 2) {
        int r = row_of(s) + sign * dr, f = file_of(s) + sign * df;
        while (on_board(r, f)) {
            b |= bit_at(r, f);
            r += sign * dr;
            f += sign * df;
        }
    }
    return b;
}

// Line positions reached from position p on a line of `length` squares with occupancy o.
unsigned line_reach(int p, int length, unsigned o) {
    unsigned reach = 0;
    for (int q = p - 1; q >= 0; --q) {
        // The first occupied position is included and ends the walk, so attacks cover the blocker
        // whatever its colour; bit p of o is ignored. With p = 3, length 8 and positions 1 and 5
        // occupied, the reach is 1, 2, 4 and 5.
        reach |= 1u << q;
        if (o & (1u << q)) break;
    }
    for (int q = p + 1; q < length; ++q) {
        reach |= 1u << q;
        if (o & (1u << q)) break;
    }
    return reach;
}

int integer_sqrt(int n) {
    int root = 0;
    while ((root + 1) * (root + 1) <= n) ++root;
    return root;
}

void build_masks() {
    for (int s = 0; s < 64; ++s) {
        square_bit[s] = Bitboard{1} << s;
        square_clear[s] = ~square_bit[s];
    }
    for (int i = 0; i < 8; ++i) {
        rank_mask[i] = Bitboard{0xFF} << (8 * i);
        file_mask[i] = Bitboard{0x0101010101010101ULL} << i;
    }
    for (int r = 0; r < 8; ++r) {
        ranks_above[r] = 0;
        ranks_below[r] = 0;
        for (int q = 0; q < r; ++q) ranks_above[r] |= rank_mask[q];
        for (int q = r + 1; q < 8; ++q) ranks_below[r] |= rank_mask[q];
    }
    light_squares = dark_squares = 0;
    for (int s = 0; s < 64; ++s) {
        int r = row_of(s), f = file_of(s);
        bool light = ((r + f) & 1) == 0;
        (light ? light_squares : dark_squares) |= square_bit[s];
        square_colour_sign[s] = light ? 1 : -1;
        file_squares_north[s] = file_mask[f] & ranks_above[r];
        file_squares_south[s] = file_mask[f] & ranks_below[r];
        rank_squares_west[s] = rank_squares_east[s] = 0;
        for (int g = 0; g < f; ++g) rank_squares_west[s] |= bit_at(r, g);
        for (int g = f + 1; g < 8; ++g) rank_squares_east[s] |= bit_at(r, g);
        square_mirror[s] = s ^ 56;
    }
    rook_files = file_mask[0] | file_mask[7];
    non_rook_files = ~rook_files;
    Bitboard files_a_to_d = file_mask[0] | file_mask[1] | file_mask[2] | file_mask[3];
    Bitboard ranks_1_to_4 = rank_mask[4] | rank_mask[5] | rank_mask[6] | rank_mask[7];
    quarter_a1d4 = files_a_to_d & ranks_1_to_4;
    quarter_e1h4 = ~files_a_to_d & ranks_1_to_4;
    quarter_a5d8 = files_a_to_d & ~ranks_1_to_4;
    quarter_e5h8 = ~files_a_to_d & ~ranks_1_to_4;
    Bitboard files_fgh = file_mask[5] | file_mask[6] | file_mask[7];
    Bitboard files_abc = file_mask[0] | file_mask[1] | file_mask[2];
    white_kingside_corner = files_fgh & (rank_mask[7] | rank_mask[6]);
    white_queenside_corner = files_abc & (rank_mask[7] | rank_mask[6]);
    black_kingside_corner = files_fgh & (rank_mask[0] | rank_mask[1]);
    black_queenside_corner = files_abc & (rank_mask[0] | rank_mask[1]);

    for (int f = 0; f < 8; ++f) {
        // Files more than two away: for file d (3) these are a, g and h.
        distant_files[f] = 0;
        for (int g = 0; g < 8; ++g)
            if (absolute(g - f) > 2) distant_files[f] |= file_mask[g];
    }

    for (int s = 0; s < 64; ++s) {
        int r = row_of(s), f = file_of(s);
        Bitboard side_files = (f > 0 ? file_mask[f - 1] : 0) | (f < 7 ? file_mask[f + 1] : 0);
        adjacent_files[s] = side_files;
        beside_squares[s] = side_files & rank_mask[r];
        // Removing only the ranks below keeps the square's own rank in the set, unlike
        // file_squares_north, which starts one rank further on.
        adjacent_files_north[s] = side_files & ~ranks_below[r];
        adjacent_files_south[s] = side_files & ~ranks_above[r];
        Bitboard near_rows = rank_mask[r] | (r > 0 ? rank_mask[r - 1] : 0) | (r < 7 ? rank_mask[r + 1] : 0);
        pawn_neighbours[s] = side_files & near_rows;
        // Neighbours that stand beside the pawn or one rank behind it: for e4 these are d4, f4, d3
        // and f3.
        white_pawn_support[s] = side_files & (rank_mask[r] | (r < 7 ? rank_mask[r + 1] : 0));
        black_pawn_support[s] = side_files & (rank_mask[r] | (r > 0 ? rank_mask[r - 1] : 0));

        // The two diagonals include s; rook_lines, bishop_lines and queen_lines below do not.
        a1h8_diagonal[s] = empty_line(s, -1, 1) | square_bit[s];
        a8h1_diagonal[s] = empty_line(s, 1, 1) | square_bit[s];
        rook_lines[s] = empty_line(s, 0, 1) | empty_line(s, 1, 0);
        bishop_lines[s] = empty_line(s, 1, 1) | empty_line(s, -1, 1);
        queen_lines[s] = rook_lines[s] | bishop_lines[s];

        for (int t = 0; t < 64; ++t) {
            int dr = absolute(r - row_of(t)), df = absolute(f - file_of(t));
            king_distance[s][t] = dr > df ? dr : df;
        }
    }
}

void build_king_zones() {
    for (int s = 0; s < 64; ++s) {
        int r = row_of(s), f = file_of(s);
        int n = 0;
        white_king_front_zone[s] = black_king_front_zone[s] = 0;
        for (int tr = r - 2; tr <= r + 2; ++tr) {
            for (int tf = f - 2; tf <= f + 2; ++tf) {
                if (!on_board(tr, tf) || (tr == r && tf == f)) continue;
                int dr = absolute(tr - r), df = absolute(tf - f);
                // The four corners of the 5 by 5 block are left out, which with the king's own
                // square makes at most 25 - 5 = 20 entries; a king on a8 has 7.
                if (dr != 2 || df != 2) king_zone[s][n++] = tr * 8 + tf;
                bool side_file = df == 1;
                // The king's own file counts strictly ahead of it, the files beside it also level
                // with it. For g1 that is g2, g3, f1 to f3 and h1 to h3. Rows 0 and 1 are never in
                // white's zone, nor rows 6 and 7 in black's.
                if (tr >= 2 && ((tf == f && tr < r) || (side_file && tr <= r)))
                    white_king_front_zone[s] |= bit_at(tr, tf);
                if (tr <= 5 && ((tf == f && tr > r) || (side_file && tr >= r)))
                    black_king_front_zone[s] |= bit_at(tr, tf);
            }
        }
        king_zone[s][n] = -1;
        for (int i = n + 1; i < 25; ++i) king_zone[s][i] = 0;
    }
}

// The squares from which a knight reaches the path of a passer on s (its square
// and those ahead) in one move, or in two moves for the squares beyond the next one.
Bitboard passer_knight_reach(Square s, Bitboard path) {
    Bitboard reach = 0;
    for (Bitboard b = path; b; b &= b - 1) {
        int t = lowest_bit_index(b);
        reach |= knight_attacks[t];
        // Path squares differ from s by multiples of 8: 0 and 8 are the pawn's square and the next
        // one, which get the one-move reach only.
        if (absolute(t - s) > 8)
            for (Bitboard k = knight_attacks[t]; k; k &= k - 1) reach |= knight_attacks[lowest_bit_index(k)];
    }
    return reach;
}

void build_step_attacks() {
    static const int KNIGHT_STEPS[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2},
                                           {1, -2},  {1, 2},  {2, -1},  {2, 1}};
    static const int KING_STEPS[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                         {0, 1},   {1, -1}, {1, 0},  {1, 1}};
    static const int SOUTH_DIAGONALS[2][2] = {{1, -1}, {1, 1}};
    static const int NORTH_DIAGONALS[2][2] = {{-1, -1}, {-1, 1}};
    for (int s = 0; s < 64; ++s) {
        knight_attacks[s] = step_targets(s, KNIGHT_STEPS, 8);
        king_attacks[s] = step_targets(s, KING_STEPS, 8);
        // Attackers of s stand on the side the pawn comes from: a white pawn hits e4 from d3 and
        // f3, so the steps go south.
        white_pawn_attackers[s] = step_targets(s, SOUTH_DIAGONALS, 2);
        black_pawn_attackers[s] = step_targets(s, NORTH_DIAGONALS, 2);
    }
    // A second pass, because passer_knight_reach reads knight_attacks of other squares, which the
    // first loop has to finish.
    for (int s = 0; s < 64; ++s) {
        white_passer_knight_reach[s] = passer_knight_reach(s, file_squares_north[s] | square_bit[s]);
        black_passer_knight_reach[s] = passer_knight_reach(s, file_squares_south[s] | square_bit[s]);
    }
}

// Fills one sliding table: `squares` lists the line through s in position order.
void fill_line_attacks(Bitboard (&table)[256], const int* squares, int length, int position) {
    for (unsigned o = 0; o < (1u << length); ++o) {
        unsigned reach = line_reach(position, length, o);
        Bitboard b = 0;
        for (int q = 0; q < length; ++q)
            if (reach & (1u << q)) b |= square_bit[squares[q]];
        table[o] = b;
    }
}

// Fills the table of s's diagonal in one rotated layout (its square order, start
// bits and lengths) and returns the mask of the diagonal's occupancy bits.
int fill_diagonal_attacks(Bitboard (&table)[256], Square s, const int* order, const int* shift, const int* lengths) {
    const int length = lengths[s];
    int line[8];
    for (int q = 0; q < length; ++q) line[q] = order[shift[s] + q];
    // The search ends because s lies on its own line, which holds as long as order, shift and
    // lengths agree; a mismatch would run past the array.
    int p = 0;
    while (line[p] != s) ++p;
    fill_line_attacks(table, line, length, p);
    // Once a rotated board is shifted down by shift[s], this mask cuts off the diagonals that
    // follow: length 3 gives 7.
    return (1 << length) - 1;
}

void build_sliding_attacks() {
    for (int s = 0; s < 64; ++s) {
        int r = row_of(s), f = file_of(s);
        int line[8];
        for (int q = 0; q < 8; ++q) line[q] = r * 8 + q;
        fill_line_attacks(rank_attacks[s], line, 8, f);
        for (int q = 0; q < 8; ++q) line[q] = (7 - q) * 8 + f;   // from the first rank up
        // Position 7 - r matches that order, which is also the bit order of a file in
        // ROT90_SQUARE_ORDER: e4 (row 4) is position 3.
        fill_line_attacks(file_attacks[s], line, 8, 7 - r);
        a1h8_length_mask[s] = fill_diagonal_attacks(a1h8_attacks[s], s, A1H8_SQUARE_ORDER, A1H8_SHIFT, A1H8_LENGTH);
        a8h1_length_mask[s] = fill_diagonal_attacks(a8h1_attacks[s], s, A8H1_SQUARE_ORDER, A8H1_SHIFT, A8H1_LENGTH);
    }
}

void build_rotated_masks() {
    for (int s = 0; s < 64; ++s) {
        // Using the same rotation functions as for a full board keeps single-square updates in
        // step with a complete recomputation.
        rot90_square_bit[s] = rotate_bitboard_r90(square_bit[s]);
        a1h8_square_bit[s] = rotate_bitboard_a1h8(square_bit[s]);
        a8h1_square_bit[s] = rotate_bitboard_a8h1(square_bit[s]);
        rot90_square_clear[s] = ~rot90_square_bit[s];
        a1h8_square_clear[s] = ~a1h8_square_bit[s];
        a8h1_square_clear[s] = ~a8h1_square_bit[s];
    }
    // e1 f1 g1 h1 / e1 d1 c1 a1 / e8 f8 g8 h8 / e8 d8 c8 a8
    static const int CASTLE_SQUARES[4][4] = {{60, 61, 62, 63}, {60, 59, 58, 56}, {4, 5, 6, 7}, {4, 3, 2, 0}};
    for (int k = 0; k < 4; ++k) {
        Bitboard plain = 0;
        // Each listed square changes between empty and occupied when castling, so one XOR with the
        // mask plays or takes back both pieces. b1 and b8 are missing because they stay empty.
        for (int s : CASTLE_SQUARES[k]) plain |= square_bit[s];
        rot90_castle_bits[k] = rotate_bitboard_r90(plain);
        a1h8_castle_bits[k] = rotate_bitboard_a1h8(plain);
        a8h1_castle_bits[k] = rotate_bitboard_a8h1(plain);
    }
}

void build_stage_table() {
    for (int m = 0; m < 256; ++m) {
        // Stage 0 is the most material, 5 the least. The bounds are inclusive: 71 gives 0, 70
        // gives 1 and 22 gives 5.
        int stage;
        if (m >= 71) stage = 0;
        else if (m >= 63) stage = 1;
        else if (m >= 55) stage = 2;
        else if (m >= 47) stage = 3;
        else if (m >= 23) stage = 4;
        else stage = 5;
        stage_by_material[m] = stage;
    }
}

void build_evaluation_tables() {
    for (int s = 0; s < 64; ++s) {
        int r = row_of(s), f = file_of(s);
        king_pst_stage0[s] = 3 * KING_PST_MIDDLEGAME[s];
        king_pst_stage12[s] = 2 * KING_PST_MIDDLEGAME[s];
        // Twice the distance from the board's centre, which lies between squares, so that it stays
        // whole. d4 gives sqrt(2), rounded down to 1, and value 9; a corner gives sqrt(98),
        // rounded down to 9, and value 1.
        int dx = 2 * f - 7, dy = 2 * r - 7;
        king_centralisation[s] = 10 - integer_sqrt(dx * dx + dy * dy);
        king_centralisation_double[s] = 2 * king_centralisation[s];
        for (int st = 0; st < 6; ++st) {
            int v = PAWN_PST_BASE[s];
            // In the first two stages the values on ranks 5 to 8 are cut. At stage 0 a d-pawn thus
            // has 19 / 5 = 3 on d5 against 12 on d4.
            if (r <= 3 && st == 0) v /= 5;
            if (r <= 3 && st == 1) v /= 2;
            pawn_pst[st][s] = v;
            pawn_pst_half[st][s] = v / 2;
        }
        // Multiplied before the division, as FILE_WEIGHT / 10 alone would round to 0 or 1: d7
        // gives 64 * 7 / 10 = 44, a7 the full 64.
        passer_square_bonus[s] = PASSER_ROW_BONUS[r] * FILE_WEIGHT[f] / 10;
    }
}

void draw_hash_keys() {
    // The fixed seed gives the same keys in each run. The piece keys are drawn before the castling
    // keys; another order or another array size would change them.
    isaac64_init(1);
    for (auto& square_keys : zobrist_piece_keys)
        for (uint64_t& key : square_keys) key = isaac64_next();
    for (uint64_t& key : zobrist_castle_keys) key = isaac64_next();
}

// Bit i of the result is bit order[i] of b. In ROT90_SQUARE_ORDER entry 0 is 56, so a1 moves to
// bit 0 and each byte then holds one file from rank 1 up.
Bitboard rotate_by_order(Bitboard b, const int* order) {
    Bitboard result = 0;
    for (int i = 0; i < 64; ++i)
        if (b & (Bitboard{1} << order[i])) result |= Bitboard{1} << i;
    return result;
}

}  // namespace

void init_precomputed_tables() {
    // Has to be first: later builders read square_bit, file_squares_north and file_squares_south.
    build_masks();
    build_king_zones();
    build_step_attacks();
    build_sliding_attacks();
    build_rotated_masks();
    build_stage_table();
    build_evaluation_tables();
    draw_hash_keys();
}

void compute_hash_key(Position& pos) {
    uint64_t key = zobrist_castle_keys[pos.castling_rights & 15];
    // Empty cells are hashed too, with index 6, so an incremental update has to swap the empty key
    // as well as the piece's. The side to move and the en-passant square are not part of the key.
    for (int s = 0; s < 64; ++s) key ^= zobrist_piece_keys[s][pos.board[s] + 6];
    pos.hash_key = key;
}

Bitboard rotate_bitboard_r90(Bitboard b) { return rotate_by_order(b, ROT90_SQUARE_ORDER); }
Bitboard rotate_bitboard_a1h8(Bitboard b) { return rotate_by_order(b, A1H8_SQUARE_ORDER); }
Bitboard rotate_bitboard_a8h1(Bitboard b) { return rotate_by_order(b, A8H1_SQUARE_ORDER); }

void print_bitboard(Bitboard b) {
    for (int s = 0; s < 64; ++s) {
        printf("%s", (b >> s) & 1 ? "X" : ".");
        if ((s & 7) == 7) printf("\n");
    }
    printf("\n");
}

// Shared numbering of tablebase positions: the square numbering (a1 = 0), the
// symmetry masks, the two king-pair tables, the square-ordinal tables that leave out
// the squares from which a man would touch-check the enemy king, the per-pair offset
// tables, and the functions that number one, two or three men around a king pair.
#pragma once

#include <cstdint>

// Square lists handed to the index functions: men of tablebase type k in slots
// 3(k - 1) .. 3(k - 1) + 2, the king in slot 15.
constexpr int TB_KING_SLOT = 15;
constexpr int TB_NO_EN_PASSANT = 127;
constexpr int TB_INVALID_KING_PAIR = 4000;

constexpr int TB_PAWN_PAIR_COUNT = 1806;
constexpr int TB_PAWNLESS_PAIR_COUNT = 462;

// Placement kinds: 0 pawns numbered without exclusion, 1 pawns of the side to move,
// 2..5 knights, bishops, rooks, queens (equal to their tablebase type).
constexpr int TB_KIND_COUNT = 6;

constexpr int tb_file(int s) { return s & 7; }
constexpr int tb_rank(int s) { return s >> 3; }

constexpr int TB_INVERT_MASK[2] = {0, 56};

struct TbSquareTable {
    int8_t value[64];
};

constexpr TbSquareTable make_file_mask() {
    TbSquareTable t{};
    for (int s = 0; s < 64; s++) t.value[s] = tb_file(s) >= 4 ? 7 : 0;
    return t;
}
constexpr TbSquareTable make_quadrant_mask() {
    TbSquareTable t{};
    for (int s = 0; s < 64; s++) t.value[s] = (tb_file(s) >= 4 ? 7 : 0) ^ (tb_rank(s) >= 4 ? 56 : 0);
    return t;
}
constexpr TbSquareTable make_transpose() {
    TbSquareTable t{};
    for (int s = 0; s < 64; s++) t.value[s] = tb_file(s) * 8 + tb_rank(s);
    return t;
}
inline constexpr TbSquareTable TB_FILE_MASK = make_file_mask();
inline constexpr TbSquareTable TB_QUADRANT_MASK = make_quadrant_mask();
inline constexpr TbSquareTable TB_TRANSPOSE = make_transpose();

struct TbKingPairTable {
    int16_t pair[64][64];
};

constexpr bool tb_kings_apart(int a, int b) {
    int df = tb_file(a) - tb_file(b), dr = tb_rank(a) - tb_rank(b);
    if (df < 0) df = -df;
    if (dr < 0) dr = -dr;
    return df > 1 || dr > 1;
}
constexpr bool tb_in_king_triangle(int s) { return tb_file(s) <= 3 && tb_rank(s) <= tb_file(s); }

constexpr TbKingPairTable make_king_pairs(bool pawnless) {
    TbKingPairTable t{};
    int n = 0;
    for (int a = 0; a < 64; a++) {
        for (int b = 0; b < 64; b++) {
            bool valid = tb_kings_apart(a, b);
            if (pawnless) {
                valid = valid && tb_in_king_triangle(a);
                if (tb_rank(a) == tb_file(a) && tb_rank(b) > tb_file(b)) valid = false;
            } else {
                valid = valid && tb_file(a) <= 3;
            }
            t.pair[a][b] = static_cast<int16_t>(valid ? n++ : TB_INVALID_KING_PAIR);
        }
    }
    return t;
}
// Indexed [first king][second king].
inline constexpr TbKingPairTable TB_KING_PAIR_PAWN = make_king_pairs(false);
inline constexpr TbKingPairTable TB_KING_PAIR_PAWNLESS = make_king_pairs(true);

// Square ordinals by kind and reference (enemy king) square: -1 when not allowed.
extern int8_t tb_square_ordinal[TB_KIND_COUNT][64][64];
extern uint8_t tb_square_count[TB_KIND_COUNT][64];

// Offsets of every king pair's block (in pair order) and the totals.
extern uint32_t tb_offsets_one[TB_KIND_COUNT][TB_PAWN_PAIR_COUNT];
extern uint32_t tb_total_one[TB_KIND_COUNT];
extern uint32_t tb_offsets_one_pawnless[TB_KIND_COUNT][TB_PAWNLESS_PAIR_COUNT];
extern uint32_t tb_total_one_pawnless[TB_KIND_COUNT];
extern uint32_t tb_offsets_two[TB_KIND_COUNT][TB_KIND_COUNT][TB_PAWN_PAIR_COUNT];
extern uint32_t tb_total_two[TB_KIND_COUNT][TB_KIND_COUNT];
extern uint32_t tb_offsets_two_pawnless[TB_KIND_COUNT][TB_KIND_COUNT][TB_PAWNLESS_PAIR_COUNT];
extern uint32_t tb_total_two_pawnless[TB_KIND_COUNT][TB_KIND_COUNT];
// Built over the pawnless pairs when all three kinds are at least 2 (only the first
// 462 slots are used then), else over the pawn pairs.
extern uint32_t tb_offsets_three[TB_KIND_COUNT][TB_KIND_COUNT][TB_KIND_COUNT][TB_PAWN_PAIR_COUNT];
extern uint32_t tb_total_three[TB_KIND_COUNT][TB_KIND_COUNT][TB_KIND_COUNT];

// Builds the ordinal and offset tables; only the first call does the work.
void build_tablebase_index_tables();

// One-man offset table over a king-pair table.
void build_king_pair_offsets(uint32_t offsets[], const int16_t pairs[64][64], const uint8_t count_k[64],
                             const int8_t ordinal_k[64][64], uint32_t* total);
// Two and three men of kinds k1 >= k2 (>= k3); like kinds are numbered as sets.
void tb_enum_offsets_two(uint32_t offsets[], const int16_t pairs[64][64], int k1, int k2, uint32_t* total);
void tb_enum_offsets_three(uint32_t offsets[], const int16_t pairs[64][64], int k1, int k2, int k3,
                           uint32_t* total);

// Numbering of the men of the side to move around the king pair (first king = king
// of the side to move, reference king = the other). Squares in canonical form.
// A placement that no table holds (kings touching, a man of the side to move where
// it would take the enemy king) gets TB_NO_BLOCK, which lies beyond every table;
// a shape function that scales it by its block size (at most 3660) and adds a
// number within the block still lands beyond every table (modulo 2^32).
constexpr uint32_t TB_NO_BLOCK = 0xFFFFFFFFu;
uint32_t tb_index_one_piece(int k, bool pawn_pairs, bool flip, int first_king, int s, int ref_king);
uint32_t tb_index_two_pieces(int k1, int k2, bool pawn_pairs, bool flip, int first_king, int s1, int s2,
                             int ref_king);
uint32_t tb_index_three_pieces(int k1, int k2, int k3, bool pawn_pairs, bool flip, int first_king, int s1,
                               int s2, int s3, int ref_king);

constexpr uint32_t tb_pairs(uint32_t n) { return n * (n - 1) / 2; }
constexpr uint32_t tb_triples(uint32_t n) { return n * (n - 1) * (n - 2) / 6; }

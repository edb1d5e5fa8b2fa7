// Tables computed once at start-up (masks, attack sets, rotated-occupancy lookups,
// evaluation tables, hash keys) and the bit operations every subsystem uses.
// Everything here is read-only after the start-up call init_engine_tables
// (search/eval/scaled_tables.h), which runs init_precomputed_tables and then
// init_scaled_tables for the tables scaled by personality values.
#pragma once

#include <cstdint>

#include "board/types.h"

// ---- Rotated occupancy layouts and other fixed data -------------------------------
// Bit i of each rotated occupancy stands for this square.
extern const int ROT90_SQUARE_ORDER[64];
extern const int A1H8_SQUARE_ORDER[64];
extern const int A8H1_SQUARE_ORDER[64];
// Per square: start bit and length of its diagonal in the diagonal layouts.
extern const int A1H8_SHIFT[64];
extern const int A8H1_SHIFT[64];
extern const int A1H8_LENGTH[64];
extern const int A8H1_LENGTH[64];
extern const int BYTE_POPCOUNT[256];
extern const int BIT_SCAN_TABLE[64];
extern const int KING_PST_MIDDLEGAME[64];
extern const int PAWN_PST_BASE[64];
extern const int PASSER_ROW_BONUS[8];
extern const int FILE_WEIGHT[8];
// doubled_pawn_penalty before the personality scales it.
extern const int DOUBLED_PAWN_BASE[17];
// Points by piece-code magnitude: {0, 1, 5, 3, 3, 9, 1000, 0}.
extern const int PIECE_POINTS[8];

// ---- Masks and geometry ----------------------------------------------------------
extern Bitboard square_bit[64];
extern Bitboard square_clear[64];
extern Bitboard rank_mask[8];   // by row: index 0 is the eighth rank
extern Bitboard file_mask[8];
extern Bitboard file_squares_north[64];
extern Bitboard file_squares_south[64];
extern Bitboard rank_squares_west[64];
extern Bitboard rank_squares_east[64];
extern Bitboard ranks_above[8];
extern Bitboard ranks_below[8];
extern Bitboard light_squares;
extern Bitboard dark_squares;
extern int square_colour_sign[64];
extern Bitboard rook_files;
extern Bitboard non_rook_files;
extern Bitboard quarter_a1d4;
extern Bitboard quarter_e1h4;
extern Bitboard quarter_a5d8;
extern Bitboard quarter_e5h8;
extern Bitboard white_kingside_corner;
extern Bitboard white_queenside_corner;
extern Bitboard black_kingside_corner;
extern Bitboard black_queenside_corner;
extern Bitboard beside_squares[64];
extern Bitboard adjacent_files[64];
extern Bitboard adjacent_files_north[64];
extern Bitboard adjacent_files_south[64];
extern Bitboard pawn_neighbours[64];
extern Bitboard white_pawn_support[64];
extern Bitboard black_pawn_support[64];
extern Bitboard distant_files[8];
extern Bitboard a1h8_diagonal[64];
extern Bitboard a8h1_diagonal[64];
extern Bitboard rook_lines[64];
extern Bitboard bishop_lines[64];
extern Bitboard queen_lines[64];
extern int king_distance[64][64];
extern int square_mirror[64];
extern int king_zone[64][25];   // squares ending with -1
extern Bitboard white_king_front_zone[64];
extern Bitboard black_king_front_zone[64];
extern Bitboard white_passer_knight_reach[64];
extern Bitboard black_passer_knight_reach[64];

// ---- Attack tables ---------------------------------------------------------------
extern Bitboard knight_attacks[64];
extern Bitboard king_attacks[64];
extern Bitboard white_pawn_attackers[64];   // where a white pawn attacking s stands
extern Bitboard black_pawn_attackers[64];   // where a black pawn attacking s stands
extern Bitboard rank_attacks[64][256];
extern Bitboard file_attacks[64][256];
extern Bitboard a1h8_attacks[64][256];
extern Bitboard a8h1_attacks[64][256];
extern int a1h8_length_mask[64];
extern int a8h1_length_mask[64];

// ---- Rotated single-bit and castling masks for make/unmake -------------------------
extern Bitboard rot90_square_bit[64];
extern Bitboard a1h8_square_bit[64];
extern Bitboard a8h1_square_bit[64];
extern Bitboard rot90_square_clear[64];
extern Bitboard a1h8_square_clear[64];
extern Bitboard a8h1_square_clear[64];
// White king side, white queen side, black king side, black queen side.
extern Bitboard rot90_castle_bits[4];
extern Bitboard a1h8_castle_bits[4];
extern Bitboard a8h1_castle_bits[4];

// ---- Game stage and values -------------------------------------------------------
extern int stage_by_material[256];
extern int piece_value[6];   // scaled: filled by init_scaled_tables

// ---- Evaluation tables -----------------------------------------------------------
extern int king_pst_stage0[64];
extern int king_pst_stage12[64];
extern int king_centralisation[64];
extern int king_centralisation_double[64];
extern int pawn_pst[6][64];
extern int pawn_pst_half[6][64];
extern int passer_square_bonus[64];
// Scaled by personality values: filled by init_scaled_tables.
extern int doubled_pawn_penalty[17];   // by the number of pawns on the board
extern int backward_pawn_table[7][8];
extern int space_won_table[6][64];
extern int space_defended_table[6][64];
extern int side_attack_by_stage[6];
extern int rook_trapped_by_stage[6];
extern int unstoppable_passer_bonus[17][7];

// ---- Hash keys -------------------------------------------------------------------
// The key of square s holding piece code p is zobrist_piece_keys[s][p + 6].
extern uint64_t zobrist_piece_keys[64][13];
extern uint64_t zobrist_castle_keys[16];

// Builds every table except the scaled ones and draws the hash keys; a second call
// builds the same.
void init_precomputed_tables();

// The row (0 = rank 8) and file (0 = the a-file) of a square.
inline int row_of(Square s) { return s >> 3; }
inline int file_of(Square s) { return s & 7; }

inline int count_bits(Bitboard x) {
    return BYTE_POPCOUNT[x & 255] + BYTE_POPCOUNT[(x >> 8) & 255] + BYTE_POPCOUNT[(x >> 16) & 255] +
           BYTE_POPCOUNT[(x >> 24) & 255] + BYTE_POPCOUNT[(x >> 32) & 255] +
           BYTE_POPCOUNT[(x >> 40) & 255] + BYTE_POPCOUNT[(x >> 48) & 255] + BYTE_POPCOUNT[x >> 56];
}

// Index of the lowest set bit (0 for an empty set). The fold to 32 bits keeps the
// scan one multiplication on 32-bit builds as well.
inline Square lowest_bit_index(Bitboard x) {
    Bitboard below = (x & (0 - x)) - 1;
    uint32_t folded = static_cast<uint32_t>(below) ^ static_cast<uint32_t>(below >> 32);
    return BIT_SCAN_TABLE[(folded * 0x78291ACFu) >> 26];
}

// The squares a slider on s reaches along one line with the position's occupancy,
// the first blocker of either colour included: one lookup through the occupancy
// that keeps the line in contiguous bits.
inline Bitboard rank_reach(const Position& pos, Square s) {
    return rank_attacks[s][(pos.occupied >> (8 * (s >> 3))) & 255];
}
inline Bitboard file_reach(const Position& pos, Square s) {
    return file_attacks[s][(pos.occupied_rot90 >> (8 * (s & 7))) & 255];
}
inline Bitboard a1h8_reach(const Position& pos, Square s) {
    return a1h8_attacks[s][(pos.occupied_a1h8 >> A1H8_SHIFT[s]) & a1h8_length_mask[s]];
}
inline Bitboard a8h1_reach(const Position& pos, Square s) {
    return a8h1_attacks[s][(pos.occupied_a8h1 >> A8H1_SHIFT[s]) & a8h1_length_mask[s]];
}

// Sets pos.hash_key from the board and the castling rights.
void compute_hash_key(Position& pos);

// The key generator (ISAAC-64). isaac64_init seeds it from its all-zero seed words.
void isaac64_init(int flag);
void isaac64_refill();
uint64_t isaac64_next();

Bitboard rotate_bitboard_r90(Bitboard b);
Bitboard rotate_bitboard_a1h8(Bitboard b);
Bitboard rotate_bitboard_a8h1(Bitboard b);

// Debugging aid: the set as "X" and "." in eight lines, the eighth rank on top.
void print_bitboard(Bitboard b);

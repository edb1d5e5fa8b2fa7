// Line attacks of a square with the position's current occupancy, one line at a
// time, through the rotated-occupancy lookups. The evaluation terms need the rank,
// file and diagonal parts separately (pins, rook files, queen alignments).
#pragma once

#include "board/tables.h"
#include "board/types.h"

inline Bitboard rank_line_attacks(const Position& pos, Square sq) {
    return rank_attacks[sq][(pos.occupied >> (8 * (sq >> 3))) & 255];
}

inline Bitboard file_line_attacks(const Position& pos, Square sq) {
    return file_attacks[sq][(pos.occupied_rot90 >> (8 * (sq & 7))) & 255];
}

inline Bitboard a1h8_line_attacks(const Position& pos, Square sq) {
    return a1h8_attacks[sq][(pos.occupied_a1h8 >> A1H8_SHIFT[sq]) & a1h8_length_mask[sq]];
}

inline Bitboard a8h1_line_attacks(const Position& pos, Square sq) {
    return a8h1_attacks[sq][(pos.occupied_a8h1 >> A8H1_SHIFT[sq]) & a8h1_length_mask[sq]];
}

inline Bitboard straight_line_attacks(const Position& pos, Square sq) {
    return rank_line_attacks(pos, sq) | file_line_attacks(pos, sq);
}

inline Bitboard diagonal_line_attacks(const Position& pos, Square sq) {
    return a1h8_line_attacks(pos, sq) | a8h1_line_attacks(pos, sq);
}

inline Bitboard all_line_attacks(const Position& pos, Square sq) {
    return straight_line_attacks(pos, sq) | diagonal_line_attacks(pos, sq);
}

// Walks the set bits of a bitboard lowest first (a8 towards h1).
inline Square pop_lowest_square(Bitboard& set) {
    Square sq = lowest_bit_index(set);
    set &= set - 1;
    return sq;
}

// Per-colour views of the position, so that one term body serves both sides.
struct SideSets {
    Bitboard pieces, pawns, rooks, knights, bishops, queens;
    Square king;
};

inline SideSets side_sets(const Position& pos, int side) {
    if (side == WHITE) {
        return {pos.white_pieces, pos.white_pawns, pos.white_rooks, pos.white_knights,
                pos.white_bishops, pos.white_queens, pos.white_king_square};
    }
    return {pos.black_pieces, pos.black_pawns, pos.black_rooks, pos.black_knights,
            pos.black_bishops, pos.black_queens, pos.black_king_square};
}

// Table indices derived from piece counts: a position set up by FEN may hold more
// pieces than a game can, so every count-indexed lookup is kept inside its table.
inline int clamp_index(int value, int highest) {
    return value < 0 ? 0 : (value > highest ? highest : value);
}

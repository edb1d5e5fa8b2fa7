// Small helpers shared by the evaluation terms.
#pragma once

#include "board/tables.h"
#include "board/types.h"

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

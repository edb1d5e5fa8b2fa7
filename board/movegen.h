// Pseudo-legal move generation in the fixed order the search and the parser rely on.
// A generator writes from `list` on and returns one past the last move written.
#pragma once

#include "board/tables.h"
#include "board/types.h"

// Room every caller's move list must have: more than any position that can be set
// up can produce. A target square is reached by at most sixteen pieces (the nearest
// on each of the eight lines and eight knights), pawns on the last rank four times
// over, and no piece has more than 27 moves; together that bounds a list below 700.
constexpr int MAX_MOVES = 768;

Move* generate_moves(const Position& pos, int side, Move* list);
Move* generate_captures(const Position& pos, int side, Move* list);
Move* generate_interpositions(const Position& pos, int side, Square target, Move* list);
Move* generate_check_evasions(const Position& pos, int side, Move* list, int check_kind);

// One table lookup per line through the rotated occupancies; inline because the
// evaluation asks them at every piece of every node.
inline Bitboard rook_attacks_from(const Position& pos, Square sq) { return rank_reach(pos, sq) | file_reach(pos, sq); }
inline Bitboard bishop_attacks_from(const Position& pos, Square sq) { return a1h8_reach(pos, sq) | a8h1_reach(pos, sq); }
inline Bitboard queen_attacks_from(const Position& pos, Square sq) {
    return rook_attacks_from(pos, sq) | bishop_attacks_from(pos, sq);
}

// Adds MOVE_SPECIAL to a bare en-passant capture or castling move of game_position.
Move complete_special_flag(Move m);
// The same against any position (the study's scratch positions).
Move complete_special_flag_in(const Position& pos, Move m);

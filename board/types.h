// Shared board types: squares, bitboards, piece codes, moves, the position record
// and the undo record. Every other directory includes this header.
#pragma once

#include <cstdint>

using Bitboard = uint64_t;
using Square = int;     // 0 = a8 ... 7 = h8, 56 = a1 ... 63 = h1
using PieceCode = int8_t;
using Move = uint16_t;

// Piece codes: white positive, black negative, 0 empty.
constexpr int PIECE_EMPTY = 0;
constexpr int PIECE_PAWN = 1;
constexpr int PIECE_ROOK = 2;
constexpr int PIECE_KNIGHT = 3;
constexpr int PIECE_BISHOP = 4;
constexpr int PIECE_QUEEN = 5;
constexpr int PIECE_KING = 6;

// Side
constexpr int WHITE = 0;
constexpr int BLACK = 1;

// Castling rights bits
constexpr int CASTLE_WHITE_SHORT = 1;
constexpr int CASTLE_WHITE_LONG = 2;
constexpr int CASTLE_BLACK_SHORT = 4;
constexpr int CASTLE_BLACK_LONG = 8;

// Move word: bits 0-5 from, bits 6-11 to, bits 12-14 promotion code, bit 15 special.
constexpr Move MOVE_SPECIAL = 0x8000;
constexpr Move NO_MOVE = 0xFFFF;
constexpr int PROMOTION_QUEEN = 1;
constexpr int PROMOTION_ROOK = 2;
constexpr int PROMOTION_KNIGHT = 3;
constexpr int PROMOTION_BISHOP = 4;

constexpr Move WHITE_SHORT_CASTLE_MOVE = 0x8FBC;  // e1g1
constexpr Move WHITE_LONG_CASTLE_MOVE = 0x8EBC;   // e1c1
constexpr Move BLACK_SHORT_CASTLE_MOVE = 0x8184;  // e8g8
constexpr Move BLACK_LONG_CASTLE_MOVE = 0x8084;   // e8c8

constexpr int move_from(Move m) { return m & 63; }
constexpr int move_to(Move m) { return (m >> 6) & 63; }
constexpr int move_promotion(Move m) { return (m >> 12) & 7; }
constexpr bool move_is_special(Move m) { return (m & MOVE_SPECIAL) != 0; }
// A castling move: special, from the first or eighth rank.
constexpr bool move_is_castling(Move m) {
    return move_is_special(m) && ((move_from(m) >> 3) == 0 || (move_from(m) >> 3) == 7);
}
// An en-passant capture: special, from ranks 2 to 7.
constexpr bool move_is_en_passant(Move m) { return move_is_special(m) && !move_is_castling(m); }
constexpr Move make_move_word(int from, int to, int promotion = 0) {
    return static_cast<Move>(from | (to << 6) | (promotion << 12));
}

// The kind of a piece code (its magnitude): PIECE_PAWN .. PIECE_KING, 0 for empty.
constexpr int abs_piece(int p) { return p < 0 ? -p : p; }

// Promotion code -> piece-code magnitude (1 queen, 2 rook, 3 knight, 4 bishop; 0 none).
constexpr int PROMOTION_PIECE[8] = {0, PIECE_QUEEN, PIECE_ROOK, PIECE_KNIGHT, PIECE_BISHOP, 0, 0, 0};

constexpr int MAX_GAME_PLIES = 1000;

// One chess position. A flat value record: the search copies it at every node.
struct Position {
    Bitboard occupied;
    Bitboard occupied_rot90;
    Bitboard occupied_a1h8;
    Bitboard occupied_a8h1;
    Bitboard black_pieces;
    Bitboard white_pieces;
    Bitboard black_pawns;
    Bitboard white_pawns;
    Bitboard black_rooks;
    Bitboard white_rooks;
    Bitboard black_knights;
    Bitboard white_knights;
    Bitboard black_bishops;
    Bitboard white_bishops;
    Bitboard black_queens;
    Bitboard white_queens;
    int32_t white_king_square;
    int32_t black_king_square;
    int8_t board[64];
    int32_t en_passant_square;
    int32_t castling_rights;
    int32_t side_to_move;
    int32_t black_material;
    int32_t white_material;
    int32_t white_attack_counts[144];  // filled by the evaluation
    int32_t black_attack_counts[144];
    int32_t game_stage;                // written by the fast evaluation
    uint64_t hash_key;
    int32_t white_majors;
    int32_t black_majors;
    int32_t white_minors;
    int32_t black_minors;
};

// What make_move saves for unmake_move.
struct UndoRecord {
    int8_t saved_en_passant;
    int8_t captured_piece;
    int8_t saved_castling;
    uint64_t saved_occupied_rot90;
    uint64_t saved_occupied_a1h8;
    uint64_t saved_occupied_a8h1;
    uint64_t saved_hash_key;
};

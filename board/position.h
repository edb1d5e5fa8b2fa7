// Position set-up: initial position, FEN fields 1-4, the position key text, material
// points and the board display.
#pragma once

#include <cstdint>

#include "board/types.h"

// Character code minus 'B' for 'B'..'r' -> PieceCode (0 for non-piece letters).
extern const int8_t PIECE_LETTER_CODE[49];

// The side's king square, or -1 when its king does not stand there: a position set
// up without that king keeps the old square, and such a side has no king to move,
// to castle with or to be checked.
inline int present_king_square(const Position& pos, int side) {
    if (side == WHITE) return pos.board[pos.white_king_square] == PIECE_KING ? pos.white_king_square : -1;
    return pos.board[pos.black_king_square] == -PIECE_KING ? pos.black_king_square : -1;
}

void set_initial_position(Position& pos);
// Reads FEN fields 1-4. Errors go to standard error as "BAD FEN - ..." lines and
// leave the position as it was. Returns true when the text was accepted.
bool parse_fen(Position& pos, const char* text, bool reset_game_record);
// Writes FEN fields 1-4 (at most 81 characters before the terminator).
void format_position_key(const Position& pos, char* out);
int material_points(const Position& pos, int side);
void print_board(const Position& pos);
void print_piece_char(int piece);
int piece_code_from_letter(char c);
Square square_from_chars(char file, char rank);

// The game record and position set-up: initial position, FEN fields 1-4, the
// position key text, material points and the board display.
#pragma once

#include <cstdint>

#include "board/types.h"

// The game being played.
extern Position game_position;
extern Move game_moves[MAX_GAME_PLIES];       // NO_MOVE after the last replayable move
extern UndoRecord game_undo[MAX_GAME_PLIES];
extern int game_ply;                           // index of the next ply; full at 999

// Character code minus 'B' for 'B'..'r' -> PieceCode (0 for non-piece letters).
extern const int8_t PIECE_LETTER_CODE[49];
// Points by piece-code magnitude: {0, 1, 5, 3, 3, 9, 1000, 0}.
extern const int PIECE_POINTS[8];

// The side's king square, or -1 when its king does not stand there: a position set
// up without that king keeps the old square, and such a side has no king to move,
// to castle with or to be checked.
inline int present_king_square(const Position& pos, int side) {
    if (side == WHITE) return pos.board[pos.white_king_square] == PIECE_KING ? pos.white_king_square : -1;
    return pos.board[pos.black_king_square] == -PIECE_KING ? pos.black_king_square : -1;
}

// game_ply = 0 and every game_moves entry NO_MOVE.
void clear_game_record();
// Makes m on game_position and records it as the next ply (the moves after it are
// forgotten); nothing when the record is full.
void play_on_game_record(Move m);
// Takes the last recorded ply back on game_position; it stays on the record, so a
// redo can play it again. Nothing when no ply is recorded.
void take_back_game_ply();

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

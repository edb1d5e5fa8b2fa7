// Move text: coordinates and SAN, the move parser, the castling commands and the
// user error messages.
#pragma once

#include <cstdio>

#include "board/types.h"

// UserError codes.
constexpr int ERROR_ILLEGAL_INPUT = 0;
constexpr int ERROR_UNRECOGNISED_COMMAND = 1;
constexpr int ERROR_ILLEGAL_MOVE = 2;
constexpr int ERROR_FIRST_MOVE = 3;
constexpr int ERROR_LAST_MOVE = 4;

void print_move_coordinates(Move m, bool pad, FILE* out);
// A move as a UCI interface and the book file read it: coordinates, castling as the
// king's move.
void print_move_uci(Move m, FILE* out);
// The same text into out (at least 6 bytes); returns out. Empty for NO_MOVE.
char* format_move_uci(char* out, Move m);
// Writes the SAN text of m (the position is before the move); returns the terminator.
char* format_move_san(char* out, Move m, Position& pos);
Move parse_move(const char* text, Position& pos, bool verbose);
// The castling commands on the game position (pos is game_position): kind 1 short,
// 2 long; returns 2 when played and recorded on the game record, else 0.
int castle_from_command(Position& pos, int kind);
void print_user_error(int code);

// Game-end rules (mate, stalemate, claimable draws) and perft.
#pragma once

#include <cstdint>

#include "board/types.h"

// GameEndResult
constexpr int GAME_CONTINUES = 0;
constexpr int DRAW_REPETITION = 1;
constexpr int DRAW_FIFTY_MOVES = 2;
constexpr int DRAW_LACK_OF_FORCE = 3;
constexpr int STALEMATE = 4;
constexpr int CHECKMATE = 5;
constexpr int ANNOUNCE_CHECK = 6;

// The verdict on game_position and the game record, and the words that announce it
// in the current mode: at the console "Check!\n" when the side to move is in check,
// then the message of the result; nothing is printed, so that the words can go out
// in one write with the move that led to the position.
struct GameEndVerdict {
    int result;       // a GameEndResult (never ANNOUNCE_CHECK)
    char text[96];
};
GameEndVerdict judge_game_end();
// judge_game_end, with its words printed.
int check_game_end();
// Whether m, whose undo record is given, was a capture (en passant included), a
// promotion or a pawn move; `after` is the position it led to. No position before
// such a move can come again.
bool move_was_irreversible(const Position& after, Move m, const UndoRecord& undo);
void print_game_result(int code);
// Legal move paths of `depth` plies; level 0 prints a "." per legal top-level move.
// Each ply is one level of recursion with its own move list, so the depth must stay
// within MAX_PERFT_DEPTH: a set-up where each side has a single move (a rook going to
// and fro between immobile pieces) would otherwise exhaust the stack.
uint64_t perft(Position& pos, int depth, int level);
constexpr int MAX_PERFT_DEPTH = 1000;

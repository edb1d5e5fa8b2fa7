// Pawn structure terms and the passed-pawn evaluation (advance, rule of the
// square, stoppers, the exchange on the promotion square, pawn races).
#pragma once

#include "board/types.h"

// Bonuses by the steps a pawn still needs to promote (0..7).
extern const int CONNECTED_PAWN_BONUS[8];
extern const int PASSER_STEP_BONUS[8];
// Connected passers by the enemy's piece class (rows 0..2) and steps.
extern const int CONNECTED_PASSER_TABLE[3][8];
// By piece-code magnitude of a capturing (or promotion-square) piece; shared with
// the capture estimates of move ordering and the quiescence search.
extern const int ATTACKER_PENALTY[8];

// The passed and breakthrough pawns of both colours: evaluate_fast finds them, the
// pawn and piece terms read them. They live here, below the fast evaluation that
// calls the pawn terms, so that the pawn terms need nothing from it.
extern Bitboard passed_pawns;
extern Bitboard breakthrough_pawns;
// Passers that the enemy king cannot catch, found by the last evaluate_passed_pawns.
extern Bitboard unstoppable_passers;

// The structure term of side's pawn on sq, from that side's point of view. Reads
// the attack-count maps, passed_pawns and board_pawn_count of this evaluation.
int evaluate_pawn(Square sq, const Position& pos, int side);

int backward_pawn_penalty(Square sq, const Position& pos, int side, bool blocked);

// The passer term of the pawn on sq from its owner's point of view; unstoppable is
// set to 1 when nothing can stop the pawn. The side to move is changed for the
// exchange tests and restored.
int evaluate_passed_pawn(Square sq, Position& pos, int& unstoppable);

// All passers and breakthrough pawns with the connected-passer terms and pawn
// races, White minus Black. The position comes back unchanged.
int evaluate_passed_pawns(Position& pos, int black_class, int white_class);

// The game being played: its position and the record of the plies played on it,
// which undo and redo step through.
#pragma once

#include "board/types.h"

extern Position game_position;
extern Move game_moves[MAX_GAME_PLIES];       // NO_MOVE after the last replayable move
extern UndoRecord game_undo[MAX_GAME_PLIES];
extern int game_ply;                           // index of the next ply; full at 999

// game_ply = 0 and every game_moves entry NO_MOVE.
void clear_game_record();
// Makes m on game_position and records it as the next ply; the record ends after
// it (every move recorded beyond it is forgotten). Nothing when the record is full.
void play_on_game_record(Move m);
// Takes the last recorded ply back on game_position; it stays on the record, so a
// redo can play it again. Nothing when no ply is recorded.
void take_back_game_ply();

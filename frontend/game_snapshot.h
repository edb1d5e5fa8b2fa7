// What ANNOTATE and TEST keep of the user's session while they use the game
// position for positions of their own: the whole game record, and the mode flags
// that decide what a search does with its move.
#pragma once

#include "board/types.h"

struct GameSnapshot {
    Position position;
    Move moves[MAX_GAME_PLIES];
    UndoRecord undo[MAX_GAME_PLIES];
    int ply;
};

void save_game_record(GameSnapshot& snapshot);
void restore_game_record(const GameSnapshot& snapshot);

struct ModeSnapshot {
    int protocol_mode;
    int uci_mode;
    int analyse_mode;
    int pondering;
    int automove_active;
    int computer_plays[2];
    int game_in_progress;
    int force_mode;
};

// The searches of ANNOTATE and TEST behave as at the console whatever mode the
// command was typed in: each reports its move and plays none, and scripted input
// waiting behind the command is left for the command loop.
void enter_console_searches(ModeSnapshot& snapshot);
void leave_console_searches(const ModeSnapshot& snapshot);

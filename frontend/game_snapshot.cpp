/*
 * Copies the shared game record and the mode flags into structs owned by the caller, and back
 * again. The two pairs of functions are independent: the interpreter's side flip uses the record
 * pair alone. Each restore needs a snapshot that its partner has filled before.
 */
#include "frontend/game_snapshot.h"

#include <cstring>

#include "board/game_record.h"
#include "board/settings.h"
#include "frontend/frontend_settings.h"

void save_game_record(GameSnapshot& snapshot) {
    snapshot.position = game_position;
    // The whole arrays are copied, not just the plies below game_ply, because redo_move reads the
    // entry at game_ply: at ply 7 it plays game_moves[7].
    memcpy(snapshot.moves, game_moves, sizeof game_moves);
    memcpy(snapshot.undo, game_undo, sizeof game_undo);
    snapshot.ply = game_ply;
}

void restore_game_record(const GameSnapshot& snapshot) {
    game_position = snapshot.position;
    memcpy(game_moves, snapshot.moves, sizeof game_moves);
    memcpy(game_undo, snapshot.undo, sizeof game_undo);
    game_ply = snapshot.ply;
}

void enter_console_searches(ModeSnapshot& snapshot) {
    snapshot.protocol_mode = protocol_mode;
    snapshot.uci_mode = uci_mode;
    snapshot.analyse_mode = analyse_mode;
    snapshot.pondering = pondering;
    snapshot.automove_active = automove_active;
    snapshot.computer_plays[WHITE] = computer_plays[WHITE];
    snapshot.computer_plays[BLACK] = computer_plays[BLACK];
    snapshot.game_in_progress = game_in_progress;
    snapshot.force_mode = force_mode;
    // The flags change only after all are saved. A second call with the same snapshot would
    // overwrite the user's modes with these console values.
    protocol_mode = 0;
    uci_mode = 0;
    analyse_mode = 0;
    pondering = 0;
    automove_active = 0;
    computer_plays[WHITE] = 0;
    computer_plays[BLACK] = 0;
    game_in_progress = 0;
    force_mode = 1;
}

void leave_console_searches(const ModeSnapshot& snapshot) {
    // Whatever the searches did to these flags in between is overwritten.
    protocol_mode = snapshot.protocol_mode;
    uci_mode = snapshot.uci_mode;
    analyse_mode = snapshot.analyse_mode;
    pondering = snapshot.pondering;
    automove_active = snapshot.automove_active;
    computer_plays[WHITE] = snapshot.computer_plays[WHITE];
    computer_plays[BLACK] = snapshot.computer_plays[BLACK];
    game_in_progress = snapshot.game_in_progress;
    force_mode = snapshot.force_mode;
}

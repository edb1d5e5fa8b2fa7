#include "board/game_record.h"

#include "board/make_move.h"

Position game_position;
Move game_moves[MAX_GAME_PLIES];
UndoRecord game_undo[MAX_GAME_PLIES];
int game_ply;

void clear_game_record() {
    game_ply = 0;
    for (Move& m : game_moves) m = NO_MOVE;
}

void play_on_game_record(Move m) {
    if (game_ply >= MAX_GAME_PLIES - 1) return;
    make_move(game_undo[game_ply], game_position, m);
    game_moves[game_ply] = m;
    ++game_ply;
    // A move played where the record held others starts a new line: the moves of
    // the line left behind would otherwise show up again after the first gap.
    for (int ply = game_ply; ply < MAX_GAME_PLIES; ++ply) game_moves[ply] = NO_MOVE;
}

void take_back_game_ply() {
    if (game_ply == 0) return;
    --game_ply;
    unmake_move(game_position, game_moves[game_ply], game_undo[game_ply]);
}

// Pondering: while the opponent thinks, the engine searches the position after the
// reply it expects, so that the transposition table is warm when the reply comes.
// Any waiting input ends it, and that input is left for the command loop.
#include "frontend/ponder.h"

#include <cstdio>

#include "board/game_record.h"
#include "board/legality.h"
#include "board/make_move.h"
#include "board/settings.h"
#include "board/tables.h"
#include "frontend/book.h"
#include "platform/platform.h"
#include "search/input_poll.h"
#include "search/think.h"
#include "search/transposition_table.h"

namespace {

// One pondering search. The search's poll stops it as soon as input waits and
// reads nothing; its tables are kept for the search that follows.
void ponder_search(int remembered_analyse) {
    printf("Initiating Pondering\n");
    pondering = 1;
    analyse_mode = 1;
    think();
    analyse_mode = remembered_analyse;
    pondering = 0;
    printf("Finished Pondering\n");
    // What stopped the pondering search is the loop's next line, not a stop of the game.
    input_code = INPUT_NONE;
}

}  // namespace

void ponder() {
    const int remembered_analyse = analyse_mode;
    if (input_available()) return;
    if (book_enabled) {
        int percent;
        if (probe_opening_book(game_position, &percent) != NO_MOVE) return;
    }

    allocate_hash_tables();
    compute_hash_key(game_position);
    const HashEntry* entry = probe_hash_table(game_position);
    Move expected = entry ? entry->best_move : NO_MOVE;
    // A stored move is played only when it is legal here and the record has room.
    if (expected != NO_MOVE && (game_ply >= MAX_GAME_PLIES - 1 || !is_legal_move(game_position, expected)))
        expected = NO_MOVE;
    if (expected == NO_MOVE) {
        ponder_search(remembered_analyse);
        return;
    }

    // The expected reply goes on the game record for the search, so that its
    // repetition tests see the whole game; the record is given back as it was.
    const int ply = game_ply;
    const Move next_move = game_moves[ply];
    const Move move_after = game_moves[ply + 1];
    const UndoRecord next_undo = game_undo[ply];
    make_move(game_undo[ply], game_position, expected);
    game_moves[ply] = expected;
    game_ply = ply + 1;
    game_moves[ply + 1] = NO_MOVE;

    ponder_search(remembered_analyse);

    game_ply = ply;
    unmake_move(game_position, expected, game_undo[ply]);
    game_moves[ply] = next_move;
    game_moves[ply + 1] = move_after;
    game_undo[ply] = next_undo;
}

unsigned input_available() { return input_bytes_waiting(); }

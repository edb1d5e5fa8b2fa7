/*
 * Counts the legal move paths of a given length by playing each generated move, recursing and
 * taking it back; the root level prints a dot per legal move.
 */
#include <cstdio>

#include "board/attacks.h"
#include "board/game_end.h"
#include "board/legality.h"
#include "board/make_move.h"
#include "board/movegen.h"

uint64_t perft(Position& pos, int depth, int level) {
    Move list[MAX_MOVES];
    Move* end = generate_moves(pos, pos.side_to_move, list);
    const int mover = pos.side_to_move;
    uint64_t total = 0;
    for (Move* m = list; m < end; ++m) {
        const Move move = *m;
        if (move_is_castling(move) && !is_castle_legal(pos, move)) continue;
        UndoRecord undo;
        make_move(undo, pos, move);
        // Legality is settled here, after the move: leaving one's own king attacked disqualifies
        // it.
        if (in_check(pos, mover) == CHECK_NONE) {
            if (level == 0) printf(".");
            total += depth > 1 ? perft(pos, depth - 1, level + 1) : 1;
        }
        unmake_move(pos, move, undo);
    }
    return total;
}

/*
 * Decides legality by trial: a generated move is made on the caller's position, the mover's king
 * is tested with in_check, and the move is taken back. Castling takes its own path, since the king
 * must also be safe before the move and on the squares between. is_legal_move and first_legal_move
 * put moves from the generator's list through this test.
 */
#include "board/legality.h"

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/tables.h"

namespace {

// Makes m, asks whether the side's king is then attacked, and takes m back.
inline bool leaves_king_safe(Position& pos, int side, Move m) {
    UndoRecord undo;
    make_move(undo, pos, m);
    const bool safe = in_check(pos, side) == CHECK_NONE;
    unmake_move(pos, m, undo);
    return safe;
}

}  // namespace

int is_castle_legal(Position& pos, Move m) {
    const int side = pos.side_to_move;
    if (in_check(pos, side) != CHECK_NONE) return 0;
    const int from = m & 63, to = (m >> 6) & 63;
    const int step = to > from ? 1 : -1;
    for (int s = from + step;; s += step) {
        // A plain king step without the castling flag: from 60 to 62 the loop tests 61 and 62, the
        // landing square included.
        if (!leaves_king_safe(pos, side, static_cast<Move>(from | (s << 6)))) return 0;
        if (s == to) break;
    }
    return 1;
}

bool generated_move_is_legal(Position& pos, Move m) {
    if (move_is_castling(m)) return is_castle_legal(pos, m) != 0;
    return leaves_king_safe(pos, pos.side_to_move, m);
}

bool is_legal_move(Position& pos, Move m) {
    if (m == NO_MOVE) return false;
    Move list[MAX_MOVES];
    const Move* end = generate_moves(pos, pos.side_to_move, list);
    // The comparison covers the flag bits too, so a move with the right squares but other flags is
    // refused.
    for (const Move* it = list; it != end; ++it)
        if (*it == m) return generated_move_is_legal(pos, m);
    return false;
}

Move first_legal_move(Position& pos) {
    Move list[MAX_MOVES];
    const Move* end = generate_moves(pos, pos.side_to_move, list);
    for (const Move* it = list; it != end; ++it)
        if (generated_move_is_legal(pos, *it)) return *it;
    return NO_MOVE;
}

// Meant for a side already in check: without one, a 1 says only that none of the tried moves is
// legal, since other quiet moves are not generated.
int is_checkmated(Position& pos, int check_kind) {
    const int side = pos.side_to_move;
    const int k = present_king_square(pos, side);
    if (k < 0) return 0;
    for (Bitboard steps = king_attacks[k] & ~pos.occupied; steps; steps &= steps - 1)
        if (leaves_king_safe(pos, side, static_cast<Move>(k | (lowest_bit_index(steps) << 6)))) return 0;

    Move list[MAX_MOVES];
    Move* end = generate_captures(pos, side, list);
    for (Move* m = list; m < end; ++m)
        if (leaves_king_safe(pos, side, *m)) return 0;

    const int kind = abs_piece(check_kind);
    // A check by a pawn, knight or king cannot be blocked, so interpositions are tried for sliders
    // alone.
    if (kind != CHECK_PAWN && kind != CHECK_KNIGHT && kind != CHECK_KING) {
        end = generate_interpositions(pos, side, k, list);
        for (Move* m = list; m < end; ++m)
            if (leaves_king_safe(pos, side, *m)) return 0;
    }
    return 1;
}

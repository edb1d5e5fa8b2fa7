#include "board/game_end.h"

#include <cstdio>

#include "board/attacks.h"
#include "board/game_record.h"
#include "board/legality.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/settings.h"
#include "board/tables.h"

namespace {

// With no pawns and at most a minor piece each, a mate can still be forced or
// blundered into unless one side is bare or both hold a bishop on squares of one
// colour. An interface takes the result line as the end of the game and scores a
// claim in a position where mate is possible as a false one, so in protocol mode
// the lack of force is claimed only when no mate exists at all; at the console the
// advisory claim keeps the wider rule.
bool no_mate_possible(const Position& p) {
    if (p.white_material == 0 || p.black_material == 0) return true;
    const Bitboard bishops = p.white_bishops | p.black_bishops;
    return p.white_bishops && p.black_bishops && ((bishops & light_squares) == 0 || (bishops & dark_squares) == 0);
}

// The en-passant square when a legal capture there is possible, else -1. Two
// positions are the same for a repetition only when the same moves are possible, and
// an interface that tests claims judges them so: a square whose capture no pawn can
// make, or only by leaving its king in check, changes nothing, while a possible
// capture makes the position differ from the same board without it. The advisory
// claim at the console keeps the wider rule that ignores the square.
int possible_en_passant_square(Position& p) {
    if (p.en_passant_square < 0) return -1;
    Move list[MAX_MOVES];
    const Move* end = generate_captures(p, p.side_to_move, list);
    for (const Move* m = list; m < end; ++m)
        if (move_is_en_passant(*m) && generated_move_is_legal(p, *m)) return p.en_passant_square;
    return -1;
}

int report(int result) {
    print_game_result(result);
    return result;
}

}  // namespace

bool move_was_irreversible(const Position& after, Move m, const UndoRecord& undo) {
    if (undo.captured_piece != 0 || move_is_en_passant(m) || move_promotion(m) != 0) return true;
    return abs_piece(after.board[move_to(m)]) == PIECE_PAWN;
}

int check_game_end() {
    Position copy = game_position;
    compute_hash_key(copy);
    const uint64_t key = copy.hash_key;
    const int tag = copy.castling_rights + (copy.side_to_move == WHITE ? 16 : 0);

    if (perft(copy, 1, 1) == 0)
        return report(in_check(copy, copy.side_to_move) != CHECK_NONE ? CHECKMATE : STALEMATE);
    if (in_check(copy, copy.side_to_move) != CHECK_NONE) print_game_result(ANNOUNCE_CHECK);
    if (copy.white_material <= 3 && copy.black_material <= 3 && copy.white_pawns == 0 && copy.black_pawns == 0 &&
        (!protocol_mode || no_mate_possible(copy)))
        return report(DRAW_LACK_OF_FORCE);

    int seen = 0;
    const int en_passant = protocol_mode ? possible_en_passant_square(copy) : -1;
    auto same_as_now = [&] {
        if (copy.hash_key != key || copy.castling_rights + (copy.side_to_move == WHITE ? 16 : 0) != tag) return false;
        return !protocol_mode || possible_en_passant_square(copy) == en_passant;
    };
    for (int i = game_ply - 1; i >= 0; --i) {
        if (same_as_now() && ++seen == 3) return report(DRAW_REPETITION);
        if (move_was_irreversible(copy, game_moves[i], game_undo[i])) return GAME_CONTINUES;
        if (i == game_ply - 100) return report(DRAW_FIFTY_MOVES);
        unmake_move(copy, game_moves[i], game_undo[i]);
    }
    if (same_as_now() && ++seen == 3) return report(DRAW_REPETITION);
    return GAME_CONTINUES;
}

void print_game_result(int code) {
    const bool white_to_move = game_position.side_to_move == WHITE;
    const char* text = nullptr;
    switch (code) {
        case DRAW_REPETITION:
            text = protocol_mode ? "1/2-1/2 {Draw by Repetition}\n" : "You May Claim Draw by Repetition!\n";
            break;
        case DRAW_FIFTY_MOVES:
            text = protocol_mode ? "1/2-1/2 {Draw by Fifty Move Rule}\n" : "You May Claim Draw by the Fifty Move Rule!\n";
            break;
        case DRAW_LACK_OF_FORCE:
            text = protocol_mode ? "1/2-1/2 {Draw by Lack of Force}\n" : "You May Claim Draw by Lack of Force!\n";
            break;
        case STALEMATE:
            text = protocol_mode ? "1/2-1/2 {Stalemate}\n" : "Draw by Stalemate!\n";
            break;
        case CHECKMATE:
            if (protocol_mode) text = white_to_move ? "0-1 {Black Mates}\n" : "1-0 {White Mates}\n";
            else text = "Checkmate!\n";
            break;
        case ANNOUNCE_CHECK:
            if (!protocol_mode) text = "Check!\n";
            break;
        default:
            break;
    }
    if (text) fputs(text, stdout);
}

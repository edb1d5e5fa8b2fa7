#include "board/game_end.h"

#include <cstdio>
#include <cstring>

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
// positions are the same for a repetition only when the same moves are possible, so
// a square whose capture no pawn can make, or only by leaving its king in check,
// changes nothing, while a possible capture makes the position differ from the same
// board without it.
int possible_en_passant_square(Position& p) {
    if (p.en_passant_square < 0) return -1;
    Move list[MAX_MOVES];
    const Move* end = generate_captures(p, p.side_to_move, list);
    for (const Move* m = list; m < end; ++m)
        if (move_is_en_passant(*m) && generated_move_is_legal(p, *m)) return p.en_passant_square;
    return -1;
}

// The en-passant square as xboard holds it, which is how it judges a repetition
// claim: the FEN's square for the position it set up, and after a double push the
// square whenever a pawn of the side to move stands beside the pushed pawn, capture
// legal or not. Any legal capture has such a pawn, so positions alike by this square
// are alike by the possible captures too: a claim that xboard accepts holds by the
// rules of the game as well.
int xboard_en_passant_square(const Position& p, bool set_up) {
    const int s = p.en_passant_square;
    if (s < 0 || set_up) return s;
    const int pushed = p.side_to_move == WHITE ? s + 8 : s - 8;
    const int pawn = p.side_to_move == WHITE ? PIECE_PAWN : -PIECE_PAWN;
    const bool left = (pushed & 7) > 0 && p.board[pushed - 1] == pawn;
    const bool right = (pushed & 7) < 7 && p.board[pushed + 1] == pawn;
    return left || right ? s : -1;
}

// The en-passant square that tells positions of one board apart for the repetition
// claim. At the console the advisory claim ignores it. An interface takes the result
// line as the end of the game: under xboard a claim is made only when xboard will
// find the repetition too (it scores a false one as lost); a UCI interface reads no
// claims and keeps the rule of the possible captures.
int claim_en_passant_square(Position& p, bool set_up) {
    if (!protocol_mode) return -1;
    return uci_mode ? possible_en_passant_square(p) : xboard_en_passant_square(p, set_up);
}

const char* game_result_text(int code) {
    const bool white_to_move = game_position.side_to_move == WHITE;
    switch (code) {
        case DRAW_REPETITION:
            return protocol_mode ? "1/2-1/2 {Draw by Repetition}\n" : "You May Claim Draw by Repetition!\n";
        case DRAW_FIFTY_MOVES:
            return protocol_mode ? "1/2-1/2 {Draw by Fifty Move Rule}\n" : "You May Claim Draw by the Fifty Move Rule!\n";
        case DRAW_LACK_OF_FORCE:
            return protocol_mode ? "1/2-1/2 {Draw by Lack of Force}\n" : "You May Claim Draw by Lack of Force!\n";
        case STALEMATE:
            return protocol_mode ? "1/2-1/2 {Stalemate}\n" : "Draw by Stalemate!\n";
        case CHECKMATE:
            if (protocol_mode) return white_to_move ? "0-1 {Black Mates}\n" : "1-0 {White Mates}\n";
            return "Checkmate!\n";
        case ANNOUNCE_CHECK:
            return protocol_mode ? nullptr : "Check!\n";
        default:
            return nullptr;
    }
}

void append_text(GameEndVerdict& v, int code) {
    if (const char* text = game_result_text(code)) strncat(v.text, text, sizeof v.text - strlen(v.text) - 1);
}

GameEndVerdict verdict(GameEndVerdict v, int result) {
    v.result = result;
    append_text(v, result);
    return v;
}

}  // namespace

bool move_was_irreversible(const Position& after, Move m, const UndoRecord& undo) {
    if (undo.captured_piece != 0 || move_is_en_passant(m) || move_promotion(m) != 0) return true;
    return abs_piece(after.board[move_to(m)]) == PIECE_PAWN;
}

GameEndVerdict judge_game_end() {
    GameEndVerdict v{};
    Position copy = game_position;
    compute_hash_key(copy);
    const uint64_t key = copy.hash_key;
    const int tag = copy.castling_rights + (copy.side_to_move == WHITE ? 16 : 0);

    if (perft(copy, 1, 1) == 0)
        return verdict(v, in_check(copy, copy.side_to_move) != CHECK_NONE ? CHECKMATE : STALEMATE);
    if (in_check(copy, copy.side_to_move) != CHECK_NONE) append_text(v, ANNOUNCE_CHECK);
    if (copy.white_material <= 3 && copy.black_material <= 3 && copy.white_pawns == 0 && copy.black_pawns == 0 &&
        (!protocol_mode || no_mate_possible(copy)))
        return verdict(v, DRAW_LACK_OF_FORCE);

    int seen = 0;
    const int en_passant = claim_en_passant_square(copy, game_ply == 0);
    auto same_as_now = [&](bool set_up) {
        if (copy.hash_key != key || copy.castling_rights + (copy.side_to_move == WHITE ? 16 : 0) != tag) return false;
        return claim_en_passant_square(copy, set_up) == en_passant;
    };
    for (int i = game_ply - 1; i >= 0; --i) {
        if (same_as_now(false) && ++seen == 3) return verdict(v, DRAW_REPETITION);
        if (move_was_irreversible(copy, game_moves[i], game_undo[i])) return v;
        if (i == game_ply - 100) return verdict(v, DRAW_FIFTY_MOVES);
        unmake_move(copy, game_moves[i], game_undo[i]);
    }
    if (same_as_now(true) && ++seen == 3) return verdict(v, DRAW_REPETITION);
    return v;
}

int check_game_end() {
    const GameEndVerdict v = judge_game_end();
    fputs(v.text, stdout);
    return v.result;
}

void print_game_result(int code) {
    if (const char* text = game_result_text(code)) fputs(text, stdout);
}

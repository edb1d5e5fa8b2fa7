/*
 * Gives each generated move a score, hands the moves out best first, and learns from those that
 * raise alpha. score_moves reads the killer slots and history_table that update_killers_history
 * fills, so a success at one node changes the order at later ones. A caller scores a list once,
 * then calls pick_best_move with start advancing by one, so a node that cuts off early never pays
 * for a full sort.
 */
#include "search/move_ordering.h"

#include "board/attacks.h"
#include "board/legality.h"
#include "board/make_move.h"
#include "board/settings.h"
#include "board/tables.h"
#include "platform/platform.h"
#include "search/eval/pawns.h"
#include "search/eval/personality.h"
#include "search/search_state.h"

int score_moves(const Move* begin, const Move* end, Position& pos, ScoredMove* out, int ply,
                Move hash_move, int check_kind) {
    const int side = pos.side_to_move;
    const bool killers_on = use_killers && current_skill >= 5;
    ScoredListWriter list{out, hash_move};
    for (const Move* it = begin; it != end; ++it) {
        const Move m = *it;
        if (move_is_castling(m) && !is_castle_legal(pos, m)) continue;
        // Only in check is every move tried on the board; otherwise a move that exposes the king
        // stays in the list and is left to the caller.
        if (check_kind != 0) {
            UndoRecord undo;
            make_move(undo, pos, m);
            const bool exposed = in_check(pos, side) != 0;
            unmake_move(pos, m, undo);
            if (exposed) continue;
        }
        const int from = move_from(m);
        const int to = move_to(m);
        const int victim = abs_piece(pos.board[to]);
        int score = 0;
        bool quiet = true;
        if (victim != 0 || move_is_en_passant(m)) {
            const int promo = PROMOTION_PIECE[move_promotion(m)];
            if (use_see) {
                score = evaluate_exchange(pos, from, to, promo) * 100;
                quiet = score < 0;   // a losing capture is ordered with the quiet moves
            } else {
                const int taken = victim != 0 ? victim : PIECE_PAWN;
                score = piece_value[taken] - ATTACKER_PENALTY[abs_piece(pos.board[from])];
                if (promo == PIECE_QUEEN) score += queen_score;
                else if (promo != 0) score -= knight_score;
                quiet = false;
            }
            if (!quiet) {
                if (current_skill >= 4) score += 10000;
                if (killers_on) score += killer_bonus(m, ply);
            }
        }
        if (quiet && killers_on) score += killer_bonus(m, ply);
        // A quiet move without a killer bonus drops below a mildly losing capture: an exchange of
        // -3 scores -300 and still precedes it until history adds more than 4700.
        if (score == 0) score = -5000;
        if (use_history && current_skill >= 6) score += history_table[from][to];
        if (current_skill <= 9) score += (10 - current_skill) * 8 * game_rand() / 32768;
        list.add(m, score);
    }
    return list.finish();
}

ScoredMove& pick_best_move(ScoredMove* list, int start, int end) {
    int best = -32767;
    int chosen = start;
    for (int i = start; i < end; ++i) {
        if (list[i].score > best) {
            best = list[i].score;
            chosen = i;
        }
    }
    if (chosen != start) {
        ScoredMove t = list[start];
        list[start] = list[chosen];
        list[chosen] = t;
    }
    return list[start];
}

void update_killers_history(const ScoredMove& entry, int ply, int score) {
    const Move m = entry.move;
    // Moves nearer the root weigh more: in iteration 8 a success at ply 2 adds 6. At or beyond the
    // nominal depth nothing is added.
    if (ply < iteration_depth) history_table[move_from(m)][move_to(m)] += iteration_depth - ply;
    if (score > MATE_THRESHOLD) {
        // A mating move leaves the ordinary killer slots.
        if (m == killer_first[ply]) {
            killer_first[ply] = killer_second[ply];
            killer_second[ply] = NO_MOVE;
        } else if (m == killer_second[ply]) {
            killer_second[ply] = NO_MOVE;
        }
        mate_killer[ply] = m;
    } else if (m != killer_first[ply]) {
        // The old first killer moves down before it is overwritten; the test above keeps one move
        // from filling both slots.
        killer_second[ply] = killer_first[ply];
        killer_first[ply] = m;
    }
}

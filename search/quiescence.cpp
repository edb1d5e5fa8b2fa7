/*
 * Searches captures, or all evasions when in check, past the nominal depth until the score can be
 * trusted without further exchanges. Each node tests for a draw, takes the static score as a floor
 * unless in check, asks the hash table, and only then generates moves. Quiet nodes order and prune
 * their captures with score_quiescence_moves, while nodes in check use score_moves, which drops
 * illegal moves itself. Scores are from the side to move's view, so each recursion negates the
 * result and swaps the window.
 */
#include "search/quiescence.h"

#include "board/attacks.h"
#include "board/game_record.h"
#include "board/legality.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/settings.h"
#include "board/tables.h"
#include "platform/platform.h"
#include "search/eval/evaluate.h"
#include "search/eval/fast_eval.h"
#include "search/eval/pawns.h"
#include "search/eval/personality.h"
#include "search/search_draw.h"
#include "search/search_state.h"
#include "search/transposition_table.h"

int score_quiescence_moves(const Move* begin, const Move* end, Position& pos, ScoredMove* out, int ply,
                           int margin, Move hash_move) {
    const int mover = pos.side_to_move;
    const bool delta_after_move = use_delta && current_skill > 6;
    ScoredListWriter list{out, hash_move};
    for (const Move* it = begin; it != end; ++it) {
        const Move m = *it;
        const int from = move_from(m);
        const int to = move_to(m);
        const int victim = abs_piece(pos.board[to]);
        const int attacker = abs_piece(pos.board[from]);
        const int promo = PROMOTION_PIECE[move_promotion(m)];
        const bool en_passant = move_is_en_passant(m);

        // What the capture wins, and the correction that keeps under-promotions last.
        int estimate;
        int correction = 0;
        if (use_see && (victim != 0 || en_passant)) {
            estimate = 100 * evaluate_exchange(pos, from, to, promo);
        } else {
            // Without a victim this is a plain promotion or an en passant capture, whose target
            // square is empty although a pawn is taken.
            const int taken = victim != 0 ? victim : (en_passant ? PIECE_PAWN : PIECE_EMPTY);
            const int base = piece_value[taken] + piece_value[promo] - ATTACKER_PENALTY[attacker];
            if (promo == PIECE_QUEEN) {
                estimate = base + queen_score;
            } else if (promo != 0) {
                estimate = base + piece_value[promo];
                // The estimate cancels out when the two are added, so an under-promotion ends at
                // -knight_score whatever it captures, while the pruning tests just below still see
                // the full estimate.
                correction = -(knight_score + estimate);
            } else {
                estimate = base;
            }
        }

        // The order of these tests decides the counters: a hopeless move goes uncounted, and one
        // that fails both later tests counts as a delta cut. The hash move is exempt from the
        // first delta test only.
        if (estimate < -queen_score) continue;
        if (use_delta && delta_level + estimate + bishop_score < margin && m != hash_move && current_skill > 6) {
            ++delta_cut_count;
            continue;
        }
        if (estimate < 0) {
            ++see_cut_count;
            continue;
        }
        // The second delta test looks at the position after the capture; without it
        // the move need not be made at all.
        if (delta_after_move && delta_level + estimate + correction < margin) {
            UndoRecord undo;
            make_move(undo, pos, m);
            int after;
            if (is_drawish_material(pos)) {
                // draw_score belongs to the side to move in the game, so it is turned into White's
                // view here, the view that after keeps until the flip for Black below.
                after = game_position.side_to_move == WHITE ? draw_score : -draw_score;
            } else {
                after = evaluate_fast(pos) + decisive_material_score(pos);
            }
            unmake_move(pos, m, undo);
            if (mover == BLACK) after = -after;   // margin is in the mover's view
            if (after + delta_level < margin) {
                ++delta_cut_count;
                continue;
            }
        }

        int s;
        // At low skill the estimate plays no part in the order, so captures come out nearly at
        // random: at skill 4 a draw of 16384 adds 12.
        if (current_skill <= 4) {
            s = correction + (10 - current_skill) * 4 * game_rand() / 32768;
        } else {
            s = estimate + correction;
            if (use_killers) s += killer_bonus(m, ply);
            if (current_skill <= 9) s += (10 - current_skill) * 4 * game_rand() / 32768;
        }
        list.add(m, s);
    }
    return list.finish();
}

int quiescence_search(Position& pos, int alpha, int beta, int ply, int fifty, int check_kind) {
    ++quiescence_node_count;
    const int side = pos.side_to_move;
    // The same draw is worth opposite amounts to the two sides, so the sign depends on whether
    // this node's mover is the side to move in the game.
    const int draw_value = side == game_position.side_to_move ? draw_score : -draw_score;

    // Draws: the fifty-move count and bare material; no repetition test here.
    if (is_draw_in_search(pos, ply, fifty, 0)) return draw_value;

    // Stand pat.
    int best = check_kind == 0 ? evaluate_for_side_to_move(pos, -32767, beta) : -32767;
    // In check best is still -32767, so there is no standing pat and an evasion has to supply the
    // score.
    if (best > alpha) {
        if (best >= beta) return best;
        alpha = best;
    }

    // The table's bound decides whatever the stored depth.
    Move hash_move = NO_MOVE;
    // The stored move is kept for ordering even when its bound does not cut.
    if (HashEntry* e = probe_hash_table(pos); e && use_hash) {
        hash_move = e->best_move;
        if (hash_bound_cuts(*e, alpha, beta)) return e->score;
    }

    // The ply limit keeps the per-ply killer tables in range. A node in check has no static score
    // yet, so it must be evaluated here instead of returning -32767.
    if (ply - iteration_depth > max_qui || ply >= SEARCH_PLY_LIMIT) {
        if (check_kind == 0) return best;
        return evaluate_for_side_to_move(pos, -32767, beta);
    }

    Move moves[MAX_MOVES];
    ScoredMove list[MAX_MOVES];
    int count;
    if (check_kind == 0) {
        const Move* end = generate_captures(pos, side, moves);
        count = score_quiescence_moves(moves, end, pos, list, ply, alpha - best, hash_move);
    } else {
        const Move* end = generate_check_evasions(pos, side, moves, check_kind);
        count = score_moves(moves, end, pos, list, ply, hash_move, check_kind);
    }

    Move best_move = NO_MOVE;
    bool alpha_raised = false;
    // From the fourth ply past the iteration depth on, say ply 10 in iteration 6, a quiet node
    // skips moves to an empty square, en passant included.
    const bool deep = ply - iteration_depth > 3;
    for (int i = 0; i < count; ++i) {
        ScoredMove& entry = pick_best_move(list, i, count);
        const Move m = entry.move;
        const bool capture = pos.board[move_to(m)] != 0;
        if (deep && check_kind == 0 && !capture) continue;
        const bool pawn_move = abs_piece(pos.board[move_from(m)]) == PIECE_PAWN;
        const int child_fifty = (capture || pawn_move || move_is_castling(m)) ? 0 : fifty + 1;

        UndoRecord undo;
        make_move(undo, pos, m);
        // Captures were generated without a legality test, so one that exposes the mover's own
        // king is found here; evasions were already filtered by score_moves.
        if (check_kind == 0 && in_check(pos, side)) {
            unmake_move(pos, m, undo);
            continue;
        }
        const int gives_check = move_gives_check(pos, m);
        // Mate is recognised before descending. Subtracting the ply makes a quicker mate score
        // higher: 32766 at ply 0, 32763 at ply 3. Passing 32767 on files the move as a mate
        // killer.
        if (gives_check != 0 && is_checkmated(pos, gives_check)) {
            unmake_move(pos, m, undo);
            if (quiescence_store_cutoffs) hash_store(pos, 32766 - ply, m, 1, BOUND_EXACT, 0, ply);
            update_killers_history(entry, ply, 32767);
            return 32766 - ply;
        }
        const int score = -quiescence_search(pos, -beta, -alpha, ply + 1, child_fifty, gives_check);
        unmake_move(pos, m, undo);

        if (score > best) {
            best = score;
            best_move = m;
            if (score > alpha) {
                update_killers_history(entry, ply, score);
                if (score >= beta) {
                    if (quiescence_store_cutoffs) hash_store(pos, score, m, 1, BOUND_LOWER, 0, ply);
                    return score;
                }
                alpha = score;
                alpha_raised = true;
            }
        }
    }

    // alpha_raised is set by moves only, so a node that merely stood pat is stored as an upper
    // bound, with NO_MOVE when no move beat the static score.
    if (quiescence_store_results)
        hash_store(pos, best, best_move, 1, alpha_raised ? BOUND_EXACT : BOUND_UPPER, 0, ply);
    return best;
}

/*
 * Scores a position by negamax alpha-beta: a node's value is from the view of its side to move,
 * and the parent negates it. A node first tries to finish early through draws, tablebases, the
 * hash table and a null move, then searches its ordered moves at depths counted in eighths of a
 * ply, passing to the quiescence search when less than one ply remains. It also leaves its move in
 * search_best_move, which nested searches overwrite, so a caller must read it right after the
 * call. Once stop_search is set, a child's value is dropped while the nodes unwind.
 */
#include "search/alpha_beta.h"

#include "board/attacks.h"
#include "board/game_record.h"
#include "board/legality.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/settings.h"
#include "board/tables.h"
#include "search/eval/evaluate.h"
#include "search/eval/fast_eval.h"
#include "search/eval/personality.h"
#include "search/input_poll.h"
#include "search/move_ordering.h"
#include "search/quiescence.h"
#include "search/search_draw.h"
#include "search/search_output.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "search/transposition_table.h"
#include "search/trap.h"
#include "tablebases/tablebases.h"

// Set before a child is searched and read by that child at ply - 1, so a node knows whether the
// move leading to it captured.
int capture_at_ply[MAX_SEARCH_PLY];

// With little material or few men, passing can be better than any real move (zugzwang), so only
// shallow nodes get a reduction there. Skills up to 8 use their own number, so skill 0 means no
// null move. Above that it grows with depth: depth 24 gives 12 + 3 = 15, and depth 64 gives 20,
// the ceiling.
int null_move_reduction(const Position& pos, int depth) {
    const int fallback = depth <= ignore_zugzwang ? 8 : 0;
    const bool white = pos.side_to_move == WHITE;
    const int material = white ? pos.white_material : pos.black_material;
    const int men = count_bits(white ? pos.white_pieces : pos.black_pieces);
    if (material < avoid_null_mat || men < avoid_null_pieces) return fallback;
    if (current_skill <= 8) return current_skill;
    if (depth <= 8) return 8 + depth / 8;
    if (depth <= 64) return 12 + depth / 8;
    return 20;
}

// A sum of 30 past the limit is halved to 15, then capped at 12, one and a half plies. Negative
// sums are not capped, so a reduction asked for by the caller survives.
int cap_extension(int sum, int ply, int extension_limit) {
    if (ply > extension_limit) sum /= 2;
    return sum > 12 ? 12 : sum;
}

// The allowance grows with the square of the depth, so deep children need a much larger gap before
// they lose anything. The loss is then proportional: a gap of half razor_harsh costs 4 eighths,
// and a full ply is the most taken.
int razor_child_depth(int child_depth, int alpha, int estimate) {
    const int gap = alpha - estimate - razor_margin - (child_depth * child_depth * razor_scale) / 10;
    if (gap <= 0) return child_depth;
    ++razor_cut_count;
    return gap > razor_harsh ? child_depth - 8 : child_depth - (8 * gap) / razor_harsh;
}

int search_position(Position& pos, int alpha, int beta, int depth, int ply, int check_kind,
                    int reversible_plies, int after_null, Move last_move) {
    // 1. Entry.
    ++node_count;
    // Lies below the mate scores too, so the first move searched becomes best even when it loses
    // by force.
    int best = -32767;
    Move best_move = NO_MOVE;
    search_best_move = NO_MOVE;
    // Must come before capture_at_ply is indexed, since extensions can carry a line very deep.
    if (ply >= SEARCH_PLY_LIMIT)
        return quiescence_search(pos, alpha, beta, ply, reversible_plies, check_kind);
    capture_at_ply[ply] = 0;
    const int side = pos.side_to_move;
    // draw_score is seen from the root's side to move: 20 there becomes -20 at nodes where the
    // opponent moves.
    const int draw_value = side == game_position.side_to_move ? draw_score : -draw_score;

    // 2. Draws and tablebases, below the root only.
    if (ply > 0) {
        if (is_draw_in_search(pos, ply, reversible_plies, 1)) return draw_value;
        int tb_score;
        if (tablebases_enabled && probe_tablebases(pos, &tb_score, ply)) return tb_score;
        no_node_expanded = 0;
    }

    // 3. Transposition table.
    Move hash_move = NO_MOVE;
    bool null_forbidden = false;
    if (HashEntry* e = probe_hash_table(pos); e && use_hash) {
        hash_move = e->best_move;
        // The root takes only the move from the entry; returning a stored score there would skip
        // the search of its moves.
        if (ply > 0) {
            const int bound = hash_entry_bound(*e);
            // A winning exact mate is accepted from any depth, because searching deeper cannot
            // undo a forced mate.
            if (e->depth >= depth || (bound == BOUND_EXACT && e->score > MATE_THRESHOLD)) {
                if (bound == BOUND_MATE_THREAT) null_forbidden = true;
                else if (hash_bound_cuts(*e, alpha, beta)) return e->score;
            }
        }
    }

    // 4. Null move, verified by a search of the same depth with the side kept.
    int mate_threat = 0;
    if (use_null && ply >= 2 && !null_forbidden && check_kind == 0 && !after_null && !panic_mode &&
        depth > 8) {
        const int r = null_move_reduction(pos, depth);
        if (r != 0) {
            // The pass changes only these two fields, and both must be back before this node's own
            // moves are generated.
            const int saved_side = pos.side_to_move;
            const int saved_ep = pos.en_passant_square;
            pos.side_to_move ^= 1;
            pos.en_passant_square = -1;
            int v;
            // At depth 24 with r = 15, 9 eighths remain and a full search follows. With 7 or less,
            // quiescence answers alone and nothing is verified.
            if (depth - r > 7) {
                v = -search_position(pos, -beta, 1 - beta, depth - r, ply + 1, 0, 0, 1, NO_MOVE);
                if (v >= beta) {
                    // The verification gives the move back to the side that really has it, so a
                    // position where only passing looks good fails here.
                    pos.side_to_move = saved_side;
                    v = search_position(pos, beta - 1, beta, depth - r, ply + 1, 0, reversible_plies, 1, last_move);
                }
            } else {
                v = -quiescence_search(pos, -beta, 1 - beta, ply + 1, 0, 0);
            }
            pos.side_to_move = saved_side;
            pos.en_passant_square = saved_ep;
            // Passing runs into mate, so the opponent threatens one: the moves below are extended
            // and not razored.
            if (v < -MATE_THRESHOLD && current_skill == 10) mate_threat = 1;
            // The stored depth counts the pass as a ply: 24 + 8 - 15 = 17.
            if (v >= beta) {
                // A stopped search returns no real value: nothing of it is stored.
                if (!stop_search) hash_store(pos, v, search_best_move, depth + 8 - r, BOUND_LOWER, 0, ply);
                return v;
            }
        }
    }

    // 5. Internal iterative deepening for a move to try first.
    if (use_iid && hash_move == NO_MOVE && !after_null && depth > 23 && current_skill > 8 && !panic_mode) {
        // Searches this same node two plies shallower, just for the move it leaves behind. Depth
        // 40 leads to 24, which may deepen once more to 8.
        const int r = search_position(pos, alpha, beta, depth - 16, ply, check_kind, 0, 0, last_move);
        // After a fail low the window is opened downwards to get a move all the same.
        if (r <= alpha) search_position(pos, -32767, alpha + 1, depth - 16, ply, check_kind, 0, 0, last_move);
        hash_move = search_best_move;
        // The inner search used the same ply and left its own flag here.
        capture_at_ply[ply] = 0;
    }

    // 6. Moves.
    Move moves[MAX_MOVES];
    // Outside check, moves that expose the king are filtered in the loop after make_move. Evasions
    // skip that test, so they must already be legal.
    const Move* end = check_kind == 0 ? generate_moves(pos, side, moves)
                                      : generate_check_evasions(pos, side, moves, check_kind);
    ScoredMove list[MAX_MOVES];
    const int count = score_moves(moves, end, pos, list, ply, hash_move, check_kind);
    search_best_move = NO_MOVE;
    // Below the root, the parent detects mate before descending, so an empty list here means
    // stalemate.
    if (count == 0) return draw_value;

    // 7. Node-wide values.
    int extension_base = 0;
    if (mate_threat) {
        extension_base += cmthreat_extend;
        ++cmthreat_extensions;
    }
    // Outside check this count can still include moves the loop will reject as illegal.
    if (count == 1) {
        extension_base += onereply_extend;
        ++onereply_extensions;
    }
    int estimate = 0;
    if (use_razoring && !mate_threat && check_kind == 0 && ply >= 2) {
        if (is_drawish_material(pos)) {
            estimate = draw_value;
        } else {
            estimate = evaluate_fast(pos) + decisive_material_score(pos);
            if (side == BLACK) estimate = -estimate;
        }
    }
    // At least twice the iteration depth: iteration 10 with a max_extend of 6 gives 20.
    const int extension_limit = iteration_depth + (max_extend > iteration_depth ? max_extend : iteration_depth);
    // Step 5 can also search ply 0, at a smaller depth; the depth test keeps that inner search
    // away from the root's exchange records.
    const bool root_iteration = ply == 0 && depth == ONE_PLY * iteration_depth;
    const Bitboard fork_targets =
        side == WHITE ? (pos.black_rooks | pos.black_queens | square_bit[pos.black_king_square])
                      : (pos.white_rooks | pos.white_queens | square_bit[pos.white_king_square]);

    // 8. Move loop.
    int legal = 0;
    bool alpha_raised = false;
    bool stopped = false;
    int previous_child_depth = 0;
    int examined = 0;
    for (int i = 0; i < count; ++i) {
        examined = i + 1;
        ScoredMove& entry = pick_best_move(list, i, count);
        const Move m = entry.move;
        const int from = move_from(m);
        const int to = move_to(m);

        int exchange = 0;
        if (root_iteration) {
            exchange = 100 * evaluate_exchange(pos, from, to, PROMOTION_PIECE[move_promotion(m)]);
            if (i == 0) root_first_exchange = exchange;
            else if (exchange > root_best_other_exchange || i == 1) root_best_other_exchange = exchange;
            root_move_index = i;
        }

        // Read before make_move changes the board. En passant leaves captured at 0, as its target
        // square is empty.
        const int moving = abs_piece(pos.board[from]);
        const int captured = abs_piece(pos.board[to]);
        UndoRecord undo;
        make_move(undo, pos, m);
        if (check_kind == 0 && in_check(pos, side)) {
            unmake_move(pos, m, undo);
            continue;
        }
        ++legal;
        const int gives_check = move_gives_check(pos, m);

        if (gives_check != 0 && is_checkmated(pos, gives_check)) {
            unmake_move(pos, m, undo);
            // Nearer mates score higher: 32766 at ply 0, 32764 at ply 2. No other move can do
            // better, so the node ends at once.
            const int s = 32766 - ply;
            hash_store(pos, s, m, depth, BOUND_EXACT, 0, ply);
            update_killers_history(entry, ply, 32767);
            search_best_move = m;
            if (legal == 1) ++first_move_fail_high_count;
            ++fail_high_count;
            if (ply == 0 && post_thinking) print_search_line(s, pos);
            return s;
        }

        const bool is_capture = captured != 0 || move_is_en_passant(m);
        capture_at_ply[ply] = is_capture ? 1 : 0;
        const int child_reversible =
            (moving == PIECE_PAWN || is_capture || move_is_castling(m)) ? 0 : reversible_plies + 1;

        // Extensions, in eighths of a ply.
        int extension = extension_base;
        if (gives_check != 0 && current_skill > 2) {
            extension += check_extend;
            ++check_extensions;
            if (gives_check != moving) {
                extension += revcheck_extend;
                ++revcheck_extensions;
            }
        }
        if (ply > 0 && capture_at_ply[ply - 1] && to == move_to(last_move) &&
            PIECE_POINTS[captured] == PIECE_POINTS[moving] && current_skill > 4) {
            extension += recap_extend;
            ++recap_extensions;
        }
        if (moving == PIECE_PAWN && current_skill > 7) {
            // A pawn cannot move onto its own first two ranks, so testing both ends finds only
            // pawns about to promote or promoting.
            const int row = to >> 3;
            if (row <= 1 || row >= 6) {
                extension += pawnpush_extend;
                ++pawn_extensions;
            }
        }
        if (moving == PIECE_KNIGHT && count_bits(knight_attacks[to] & fork_targets) >= 2) extension += 8;
        if (ply == 0 && easy_move && previous_child_depth > 23 && is_capture && root_iteration &&
            exchange + easy_move_margin < root_first_exchange && m != killer_first[0] && m != killer_second[0])
            extension -= 8;
        // A child can end up deeper than its parent: depth 24 with a sum of 20 gives 24 + 12 - 8 =
        // 28.
        int child_depth = depth + cap_extension(extension, ply, extension_limit) - ONE_PLY;
        previous_child_depth = child_depth;

        // Razoring: moves far below alpha are searched less deeply.
        if (use_razoring && !mate_threat && check_kind == 0 && gives_check == 0 && !is_capture &&
            move_promotion(m) == 0 && alpha >= -MATE_THRESHOLD && alpha <= MATE_THRESHOLD && ply >= 4 &&
            legal > avoid_raz_num && child_depth > 7)
            child_depth = razor_child_depth(child_depth, alpha, estimate);

        // Child search: the first move with the full window, the others with a
        // null window and a re-search when they fall inside it.
        int s;
        if (child_depth <= 7) {
            s = -quiescence_search(pos, -beta, -alpha, ply + 1, child_reversible, gives_check);
        } else if (legal == 1) {
            s = -search_position(pos, -beta, -alpha, child_depth, ply + 1, gives_check, child_reversible, 0, m);
        } else {
            s = -search_position(pos, -alpha - 1, -alpha, child_depth, ply + 1, gives_check, child_reversible, 0, m);
            // With alpha 10 and beta 50 the test window is 10 to 11. A result of 30 shows only
            // that the move beats alpha, so it is searched again from 30 to 50.
            if (alpha < s && s < beta && !stop_search)
                s = -search_position(pos, -beta, -s, child_depth, ply + 1, gives_check, child_reversible, 0, m);
        }
        unmake_move(pos, m, undo);

        if (ply == TRAP_RECORD_PLY) record_trap_score(pos, m, s);
        if (stop_search) {
            stopped = true;
            break;
        }

        if (s > best) {
            best = s;
            // A move that fails low is still remembered, so the node has a best move to store even
            // if alpha is never raised.
            if (s <= alpha) {
                best_move = m;
                if (root_iteration && legal == 1) {
                    hash_store(pos, s, m, depth, BOUND_UPPER, mate_threat, 0);
                    if (post_thinking) print_search_line(s, pos);
                }
            } else {
                update_killers_history(entry, ply, s);
                if (s >= beta) {
                    search_best_move = m;
                    ++fail_high_count;
                    hash_store(pos, s, m, depth, BOUND_LOWER, mate_threat, ply);
                    if (legal == 1) ++first_move_fail_high_count;
                    return s;
                }
                if (root_iteration) {
                    // Stored at once, so the principal variation can be read back.
                    hash_store(pos, s, m, depth, BOUND_EXACT, mate_threat, 0);
                    if (post_thinking) print_search_line(s, pos);
                }
                alpha = s;
                alpha_raised = true;
                best_move = m;
            }
        }

        // Clock and input: near the root after every move, elsewhere every 4096 nodes.
        // The clock spares the iterations up to the minimum depth, except when almost
        // no time is left: then only the first iteration, a few milliseconds that give
        // the move a real search, runs to its end.
        if ((node_count & 4095) == 0 || ply <= 3) {
            const bool clock_applies = iteration_depth > min_search_depth || (panic_mode && iteration_depth > 2);
            if (clock_applies && !analyse_mode && search_time_is_up(ply, s)) {
                // This move's score is already in best, so only the moves after it go unsearched.
                stop_search = 1;
                stopped = true;
                break;
            }
            input_code = poll_input();
            if (input_code != INPUT_NONE) {
                stop_search = 1;
                stopped = true;
                break;
            }
        }
    }

    // 9. End of node.
    if (legal == 0) {
        best = draw_value;
        best_move = NO_MOVE;
    }
    // A stopped node has not seen all its moves, so its best value is no bound and must not be
    // stored.
    if (!stopped) {
        if (alpha_raised) hash_store(pos, best, best_move, depth, BOUND_EXACT, mate_threat, ply);
        else if (ply > 0 || iteration_depth == 2) hash_store(pos, best, best_move, depth, BOUND_UPPER, mate_threat, ply);
    }
    if (ply == TRAP_PASS_PLY && iteration_depth == 8) run_trap_pass(pos, list, count, examined, best, best_move);
    // best is still -32767 when no move was finished, and then there is no line to print.
    if (ply == 0 && stopped && root_iteration && best >= -32766 && input_code != INPUT_RESIGN)
        print_search_line(best, pos);
    // Written last, because the child searches have overwritten it.
    search_best_move = best_move;
    return best;
}

#include "search/think.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "board/attacks.h"
#include "board/game_end.h"
#include "board/game_record.h"
#include "board/legality.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/position.h"
#include "board/settings.h"
#include "board/tables.h"
#include "frontend/book.h"
#include "search/alpha_beta.h"
#include "search/eval/evaluate.h"
#include "search/eval/personality.h"
#include "search/input_poll.h"
#include "search/search_output.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "search/transposition_table.h"
#include "search/trap.h"
#include "tablebases/tablebases.h"

namespace {

// The line that names the engine's move to an interface, ended by `tail`: "move "
// under xboard, "bestmove " under UCI (whose interfaces read castling only as the
// king's move in coordinates), the move alone at the console.
void format_move_line(char* out, size_t size, Move m, bool pad, const char* tail) {
    char move[MOVE_TEXT_MAX];
    if (uci_mode) {
        char* o = format_move_uci(move, m);
        if (pad) *o++ = ' ';
        *o = '\0';
    } else {
        format_move_coordinates(move, m, pad);
    }
    snprintf(out, size, "%s%s%s", uci_mode ? "bestmove " : protocol_mode ? "move " : "", move, tail);
}

// Plays m on the game record and writes its line. Under xboard the line goes out in
// one write with the verdict on the position the move leads to (a claim, a mate):
// xboard then reads the claim with the move, before the opponent can answer it, and
// judges it on the position it was made for.
void play_and_report(Move m, const char* line) {
    play_on_game_record(m);
    char out[256];
    snprintf(out, sizeof out, "%s%s", line, xboard_mode() ? judge_game_end().text : "");
    fwrite(out, 1, strlen(out), stdout);
}

}  // namespace

int root_search(Position& p, int alpha, int beta, int root_check) {
    return search_position(p, alpha, beta, ONE_PLY * iteration_depth, 0, root_check, key_history_count, 0,
                           NO_MOVE);
}

int search_iteration(Position& p, int root_check, RootSearch root) {
    if (!use_window || iteration_depth == 2) return root(p, -32767, 32767, root_check);

    window_alpha = search_score - window;
    window_beta = search_score + window;
    int s = root(p, window_alpha, window_beta, root_check);
    if (window_alpha < s && s < window_beta) {
        if (!stop_search) line_printed = 0;
    } else if (!stop_search) {
        if (abs(s) > MATE_THRESHOLD) {
            if (post_thinking) print_search_line(s, p);
        } else {
            if (s >= window_beta && post_thinking) print_search_line(s, p);
            if (s <= window_alpha) {
                window_alpha = -32767;
                window_beta = s + 1;
            } else {
                window_alpha = s - 1;
                window_beta = 32767;
            }
            s = root(p, window_alpha, window_beta, root_check);
            if (!stop_search && !(window_alpha < s && s < window_beta)) {
                window_alpha = -32767;
                window_beta = 32767;
                s = root(p, window_alpha, window_beta, root_check);
            }
        }
    }
    // The easy move: the first root capture is clearly better than any other.
    easy_move = root_best_other_exchange + easy_move_margin < root_first_exchange && search_best_move != NO_MOVE &&
                100 * evaluate_exchange(p, move_from(search_best_move), move_to(search_best_move),
                                        PROMOTION_PIECE[move_promotion(search_best_move)]) == root_first_exchange;
    return s;
}

int collect_repetition_keys() {
    memset(key_history, 0, sizeof key_history);
    Position s = game_position;
    int n = 0;
    for (int a = game_ply - 1; a >= 0; --a) {
        ++n;
        if (move_was_irreversible(s, game_moves[a], game_undo[a])) break;
        unmake_move(s, game_moves[a], game_undo[a]);
    }
    s = game_position;
    for (int j = 0;; ) {
        compute_hash_key(s);
        key_history[n - j] = s.hash_key;
        if (j == game_ply) break;
        const int a = game_ply - j - 1;
        if (move_was_irreversible(s, game_moves[a], game_undo[a])) break;
        unmake_move(s, game_moves[a], game_undo[a]);
        ++j;
        if (j > n) break;
    }
    return n;
}

void start_search(Position& pos) {
    quiescence_node_count = 0;
    evaluation_count = 0;
    node_count = 0;
    first_move_fail_high_count = 0;
    fail_high_count = 0;
    memset(history_table, 0, sizeof history_table);
    for (int i = 0; i < MAX_SEARCH_PLY; ++i) killer_first[i] = killer_second[i] = mate_killer[i] = NO_MOVE;

    stop_search = 0;
    hash_hit_count = hash_probe_count = hash_store_count = 0;
    tablebase_probes = tablebase_hits = 0;
    lazy_eval_cuts = 0;
    mate_cut_count = see_cut_count = delta_cut_count = razor_cut_count = 0;

    root_static_eval = search_score = evaluate_for_side_to_move(pos, -32767, 32767);

    panic_mode = 0;
    if (protocol_mode) {
        allocate_move_time();
    } else {
        quiescence_store_cutoffs = 1;
        quiescence_store_results = 1;
    }
    current_skill = pos.side_to_move == WHITE ? white_skill : black_skill;
    time_limit = move_time;

    recap_extensions = cmthreat_extensions = check_extensions = 0;
    revcheck_extensions = onereply_extensions = pawn_extensions = 0;
    line_printed = 0;
    mate_found = 0;
    best_move_time = 0;
    tracked_best_move = analysis_move = NO_MOVE;
    easy_move = 0;
}

int continue_iterating(int score, int next_depth) {
    if (node_count == 0 || stop_search) return 0;
    // Almost out of time, the minimum depth is not worth the clock.
    if (min_search_depth >= next_depth && !panic_mode) return 1;
    if (move_time == 0) return 0;
    const float t = static_cast<float>(get_elapsed_centiseconds() * 0.01);
    adjust_time_limit(score);
    // A new iteration starts only while at most two thirds of the allowance are used.
    if (epd_test_mode) return t <= time_limit;
    return 1.5f * t <= time_limit;
}

bool resignation_considered() {
    // Never while pondering or analysing: nothing is being played then.
    return !pondering && !epd_test_mode && !analyse_mode && resign_enabled && iteration_depth >= 6 &&
           own_clock_cs < opponent_clock_cs && root_static_eval < current_skill * 10 - 200;
}

int maybe_resign(int score) {
    if (score >= current_skill * 40 - 1000) return 0;
    printf(protocol_mode ? "resign\n" : "I Resign!\n");
    game_in_progress = 0;
    return 1;
}

Move think() {
    // 1. The search works on a copy; the game position changes only when a move is played.
    Position p = game_position;
    input_code = INPUT_NONE;

    // A move that would be played needs room on the game record: on a full record
    // the engine neither searches nor announces a move it could not make (the loop
    // would otherwise search and announce it again and again).
    const bool would_play = !uci_mode && (protocol_mode || automove_active) && !analyse_mode && !pondering;
    if (would_play && game_ply >= MAX_GAME_PLIES - 1) {
        if (!protocol_mode) print_user_error(ERROR_LAST_MOVE);
        return NO_MOVE;
    }

    // 2. The book.
    if (!analyse_mode && book_enabled) {
        int percent = 0;
        Move m = probe_opening_book(p, &percent);
        if (m != NO_MOVE) m = complete_special_flag(m);
        if (m != NO_MOVE && is_legal_move(p, m)) {
            char tail[32], line[64];
            snprintf(tail, sizeof tail, "  <Book %d%%>\n", percent);
            format_move_line(line, sizeof line, m, true, tail);
            if (protocol_mode || automove_active) play_and_report(m, line);
            else fputs(line, stdout);
            return m;
        }
    }

    // 3-7. Preparation.
    allocate_hash_tables();
    key_history_count = collect_repetition_keys();
    start_search(p);
    const int root_check = in_check(p, p.side_to_move);
    printf("Current Position = %.2f\n", root_static_eval * 0.01);
    root_legal_moves = static_cast<int>(perft(p, 1, 1));
    if (!protocol_mode) printf("Number of Possible Moves = %d\n\n", root_legal_moves);
    if (root_legal_moves == 0) {
        printf(root_check ? "You are in Checkmate!\n" : "You are in Stalemate!\n");
        if (!analyse_mode) return NO_MOVE;
    }

    // 8.
    compute_hash_key(p);
    read_clock();
    no_node_expanded = 1;
    window_beta = global_beta;
    window_alpha = global_alpha;
    Move result = NO_MOVE;
    Move searched_best = NO_MOVE;   // the root's own answer, for a search without tables
    clear_trap_tables();
    int s = 0;

    // 9. Iterative deepening.
    if (root_legal_moves > 0) {
        for (int d = 2;; ++d) {
            iteration_depth = d;
            s = search_iteration(p, root_check, root_search);
            if (search_best_move != NO_MOVE) searched_best = search_best_move;

            // The iteration's result is the root's table entry.
            HashEntry* e = probe_hash_table(p);
            const Move entry_move = e && is_legal_move(p, e->best_move) ? e->best_move : NO_MOVE;
            if (entry_move != NO_MOVE) {
                result = entry_move;
                s = e->score;
            } else if (hash_entry_count == 0) {
                // Without tables the search's own best move stands.
                if (searched_best != NO_MOVE) result = searched_best;
                if (stop_search && result == NO_MOVE) s = search_score;
            } else {
                if (!e) printf("Could Not Find First Ply Hash Entry!\n");
                fprintf(stderr, "No Best Move! Assigning previous\n");
                if (e) s = e->score;
                if (stop_search && result == NO_MOVE) s = search_score;
            }
            search_score = s;
            search_best_move = result;

            const bool go_on = analyse_mode ? !stop_search : continue_iterating(s, d + 1) != 0;
            if (d == 8 || abs(s) > MATE_THRESHOLD || (root_legal_moves <= 1 && !analyse_mode) || !go_on ||
                no_node_expanded)
                break;
        }
    }
    // A stop before any iteration found a move: the best move known, else the
    // first legal one, never no move at all.
    if (result == NO_MOVE && root_legal_moves > 0)
        result = searched_best != NO_MOVE && is_legal_move(p, searched_best) ? searched_best : first_legal_move(p);

    // 10-14. Closing the search.
    search_time_cs = get_elapsed_centiseconds();
    if (!line_printed) print_search_line(s, p);
    const int resigned = resignation_considered() ? maybe_resign(s) : 0;
    build_pv_string(p);
    if (!protocol_mode) print_search_statistics(s, p, result);
    if (input_code == INPUT_RESIGN) input_code = INPUT_STOP;

    // 16. Report and play: never from a pondering or analysing search.
    if (result != NO_MOVE && !pondering && !analyse_mode) {
        char line[32] = "";   // at the console the statistics name the move
        if (protocol_mode) format_move_line(line, sizeof line, result, false, "\n");
        if (uci_mode) {
            fputs(line, stdout);
        } else if ((automove_active || protocol_mode) && !resigned && input_code != INPUT_STOP) {
            play_and_report(result, line);
            if (input_code == INPUT_MOVE_NOW) input_code = INPUT_NONE;
        }
    }

    // The tables age once the move is out: walking a large (or freshly allocated)
    // table takes long enough that the interface should not wait for it.
    if (!epd_test_mode && !analyse_mode && own_clock_cs > 100) hash_age();

    // 17. Analysis: wait for the next line the poll classifies.
    if (analyse_mode && !pondering) {
        while (input_code == INPUT_NONE) {
            input_code = poll_input();
            if (input_code == INPUT_NONE) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        switch (input_code) {
            case INPUT_PLAY_MOVE:
                if (is_legal_move(game_position, analysis_move)) play_on_game_record(analysis_move);
                break;
            case INPUT_UNDO:
                take_back_game_ply();
                break;
            case INPUT_NEW:
                set_initial_position(game_position);
                break;
            default:
                break;
        }
    }
    // 18-21.
    if (input_code == INPUT_NONE || input_code == INPUT_STOP) analyse_mode = 0;
    if (s > MATE_THRESHOLD) mate_found = 1;
    // A pondering search keeps its tables: they are what it was run for.
    if (epd_test_mode || (analyse_mode && !pondering)) free_hash_tables();
    return result;
}

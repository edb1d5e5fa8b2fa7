// The state that several files of the search share: its units and bounds, the
// results of the last search that the front end reads back, the figures of the
// running search and its root, the repetition keys, the killer and history tables,
// the search counters, and the clock allowance with its switches. It has a module of
// its own, below every search file that reads or writes it, so that the files of the
// search include one another only downward. State that one module fills with its own
// code stays there: the transposition tables and their counters, the trap tables,
// the code and move of the input poll.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "platform/platform.h"

// ---- Units and bounds ------------------------------------------------------------
constexpr int ONE_PLY = 8;
constexpr int MATE_THRESHOLD = 31767;
// Per-ply tables hold this many plies; no node at or beyond the last one searches
// deeper, whatever the extensions did.
constexpr int MAX_SEARCH_PLY = 200;
constexpr int SEARCH_PLY_LIMIT = MAX_SEARCH_PLY - 1;
constexpr int PV_TEXT_SIZE = 1024;

// ---- Results of the last search --------------------------------------------------
extern int search_score;        // root score from the side to move's view
extern int iteration_depth;     // the iteration being searched or last searched
extern uint64_t node_count;
extern int search_time_cs;
extern char pv_text[PV_TEXT_SIZE];
extern int best_move_time;      // EPD runs: centiseconds until the root's best move last changed
extern int mate_found;

// ---- The running search and its root ---------------------------------------------
extern Move search_best_move;
extern int stop_search;
extern int no_node_expanded;
extern int root_static_eval;
extern int root_legal_moves;
extern int root_first_exchange;
extern int root_best_other_exchange;
extern int root_move_index;
extern int window_alpha;
extern int window_beta;
extern int easy_move;
extern Move tracked_best_move;
extern int line_printed;         // a thinking line was printed since it was last cleared

// Keys of the game positions since the last irreversible move (the current one at
// key_history_count), then one per ply of the line being searched.
constexpr int KEY_HISTORY_SIZE = MAX_GAME_PLIES + MAX_SEARCH_PLY;
extern uint64_t key_history[KEY_HISTORY_SIZE];
extern int key_history_count;

// ---- Killers and history -----------------------------------------------------------
extern Move killer_first[MAX_SEARCH_PLY];
extern Move killer_second[MAX_SEARCH_PLY];
extern Move mate_killer[MAX_SEARCH_PLY];
extern int history_table[64][64];

// ---- Counters ----------------------------------------------------------------------
extern int64_t fail_high_count;
extern int64_t first_move_fail_high_count;
extern int64_t check_extensions;
extern int64_t revcheck_extensions;
extern int64_t onereply_extensions;
extern int64_t cmthreat_extensions;
extern int64_t pawn_extensions;
extern int64_t recap_extensions;
extern int64_t razor_cut_count;
extern uint64_t quiescence_node_count;
extern int64_t delta_cut_count;
extern int64_t see_cut_count;
extern int64_t mate_cut_count;   // printed with the cuts; nothing counts it

// ---- Clock -------------------------------------------------------------------------
extern ClockTime search_start_time;
extern float time_limit;     // seconds: the allowance of the running search
extern int panic_mode;       // almost no time left: no null move, no deepening, no ageing;
                             // the clock binds from the second iteration
// Whether the quiescence search may store its cut-offs and its results.
extern int quiescence_store_cutoffs;
extern int quiescence_store_results;

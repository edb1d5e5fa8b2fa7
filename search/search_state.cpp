/*
 * Defines the storage and starting values of the state that the search files share; it contains no
 * logic.
 */
#include "search/search_state.h"

int search_score = 0;
int iteration_depth = 0;
uint64_t node_count = 0;
int search_time_cs = 0;
// Empty until a variation is built, which print_search_statistics takes as the sign to name the
// chosen move instead.
char pv_text[PV_TEXT_SIZE] = "";
int best_move_time = 0;
int mate_found = 0;

Move search_best_move = NO_MOVE;
int stop_search = 0;
int no_node_expanded = 0;
int root_static_eval = 0;
int root_legal_moves = 0;
int root_first_exchange = 0;
int root_best_other_exchange = 0;
int root_move_index = 0;
// The window starts fully open, with the same extremes that the search uses for its lowest and
// highest scores.
int window_alpha = -32767;
int window_beta = 32767;
int easy_move = 0;
Move tracked_best_move = NO_MOVE;
int line_printed = 0;

uint64_t key_history[KEY_HISTORY_SIZE];
int key_history_count = 0;

// Indexed by ply, so a reader must stay below MAX_SEARCH_PLY; quiescence_search stops at
// SEARCH_PLY_LIMIT for this.
Move killer_first[MAX_SEARCH_PLY];
Move killer_second[MAX_SEARCH_PLY];
Move mate_killer[MAX_SEARCH_PLY];
int history_table[64][64];

int64_t fail_high_count = 0;
int64_t first_move_fail_high_count = 0;
int64_t check_extensions = 0;
int64_t revcheck_extensions = 0;
int64_t onereply_extensions = 0;
int64_t cmthreat_extensions = 0;
int64_t pawn_extensions = 0;
int64_t recap_extensions = 0;
int64_t razor_cut_count = 0;
uint64_t quiescence_node_count = 0;
int64_t delta_cut_count = 0;
int64_t see_cut_count = 0;
int64_t mate_cut_count = 0;

ClockTime search_start_time = {0, 0};
float time_limit = 0.0f;
int panic_mode = 0;
int quiescence_store_cutoffs = 1;
int quiescence_store_results = 1;

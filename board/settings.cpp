/*
 * Defines the settings and mode flags with the values they hold until something overwrites them:
 * skills at 10, the search window open from -32767 to 32767, book and tablebases on, interface
 * modes off.
 */
#include "board/settings.h"

int white_skill = 10;
int black_skill = 10;
int current_skill = 10;
int hash_size_exponent = 14;
int resign_enabled = 1;
char personality_file_name[260] = "default.per";
char tablebase_path[260] = "TB";

int min_search_depth = 5;
float move_time = 10.0f;
int own_clock_cs = 30000;
int opponent_clock_cs = 30000;
int moves_per_control = 0;
int time_increment = 0;
int global_alpha = -32767;
int global_beta = 32767;

int protocol_mode = 0;
int uci_mode = 0;
int analyse_mode = 0;
int pondering = 0;
int game_in_progress = 0;
int automove_active = 0;
int epd_test_mode = 0;
int book_enabled = 1;
int tablebases_enabled = 1;
int post_thinking = 1;
int strict_san_input = 0;

// Settings and mode flags: written by the front end (configuration file,
// environment, command line and commands), read by the board code, the search and
// the tablebases. They live here, at the base, so that no subsystem has to look up
// to the front end for them; how the front end fills them stays in
// frontend/startup_settings and the commands, and those that only the front end
// reads are in frontend/frontend_settings.h.
#pragma once

// Start-up settings.
extern int white_skill;            // 1..10
extern int black_skill;            // 1..10
extern int current_skill;          // skill of the side the engine is searching for
extern int hash_size_exponent;     // 0..20
extern int resign_enabled;
extern char personality_file_name[260];
extern char tablebase_path[260];   // directories separated by "," or ";"

// Clock and search settings.
extern int min_search_depth;       // whole plies
extern float move_time;            // seconds per move
extern int own_clock_cs;
extern int opponent_clock_cs;
extern int moves_per_control;
extern int time_increment;         // seconds
extern int global_alpha;
extern int global_beta;

// Mode flags.
extern int protocol_mode;          // xboard or UCI interface
extern int uci_mode;
extern int analyse_mode;
extern int pondering;
extern int game_in_progress;
extern int automove_active;
extern int epd_test_mode;
extern int book_enabled;
extern int tablebases_enabled;
extern int post_thinking;
extern int strict_san_input;

// Under an xboard interface: protocol mode that is not UCI.
inline bool xboard_mode() { return protocol_mode && !uci_mode; }

// Longest text a text setting holds (one more byte for the terminator).
constexpr int SETTING_TEXT_MAX = 259;

// The engine's personality: 117 named weights and switches of the search and the
// evaluation, each with a default and a permitted range, read at start-up from the
// personality file. The search and the evaluation read the variables directly.
#pragma once

#include <cstdio>

struct PersonalityParam {
    const char* name;   // nullptr in the row that ends the table
    int id;             // 1..119 (43 and 44 unused)
    int default_value;
    int min_value;
    int max_value;
};

constexpr int PERSONALITY_PARAM_COUNT = 117;

// The parameters in byte order of their names, then one row with a null name.
extern const PersonalityParam PERSONALITY_TABLE[PERSONALITY_PARAM_COUNT + 1];

// One variable per parameter, named like the parameter.
extern int avoid_null_mat;
extern int avoid_null_pieces;
extern int avoid_raz_num;
extern int back_rank_unsafe;
extern int backward_pawn_1;
extern int backward_pawn_2;
extern int backward_pawn_3;
extern int base_incr;
extern int bishop_enprise;
extern int bishop_pinned;
extern int bishop_score;
extern int bishop_tight;
extern int bishop_trapped;
extern int block_pawns;
extern int centre_pawn_bonus;
extern int check_extend;
extern int cmthreat_extend;
extern int connected_rooks;
extern int dangerous_pp;
extern int defended_pawn;
extern int defended_q_attack;
extern int delta_level;
extern int doubled_pawns;
extern int doubled_pawns_iso;
extern int doubled_rooks;
extern int draw_score;
extern int drive_away_long;
extern int drive_away_short;
extern int early_queen;
extern int early_queen_penalty;
extern int early_rook_penalty;
extern int easy_move_margin;
extern int eval_futility;
extern int extend_scale;
extern int extra_minor;
extern int game_length;
extern int half_open_file;
extern int half_open_file_k;
extern int half_open_file_q;
extern int hostile_blockade;
extern int ignore_zugzwang;
extern int isolated_pawn;
extern int king_safety;
extern int king_tropism;
extern int knight_enprise;
extern int knight_pinned;
extern int knight_score;
extern int knight_trapped;
extern int late_queen_bonus;
extern int lone_queen;
extern int loss_scale;
extern int max_extend;
extern int max_qui;
extern int min_left;
extern int no_centre_pawns;
extern int no_king_threat;
extern int no_pawns;
extern int onereply_extend;
extern int open_file;
extern int open_file_k;
extern int open_file_q;
extern int overstretched;
extern int pawn_block;
extern int pawnpush_extend;
extern int piece_blockade;
extern int pp_attacked;
extern int pp_storm;
extern int queen_7th_rank;
extern int queen_attack;
extern int queen_attack_def;
extern int queen_enprise;
extern int queen_immobile;
extern int queen_mobile;
extern int queen_occupied;
extern int queen_pinned;
extern int queen_score;
extern int queen_trapped;
extern int razor_harsh;
extern int razor_margin;
extern int razor_scale;
extern int recap_extend;
extern int revcheck_extend;
extern int reward_castle;
extern int rook_7th_rank;
extern int rook_attack;
extern int rook_behind_pp;
extern int rook_blocked;
extern int rook_boxed_in;
extern int rook_enprise;
extern int rook_occupied;
extern int rook_pinned;
extern int rook_score;
extern int rook_trapped;
extern int shield_one;
extern int shield_two;
extern int shield_zero;
extern int side_attack;
extern int space_defended;
extern int space_won;
extern int spoilt_castle_1;
extern int spoilt_castle_2;
extern int two_bishops;
extern int undeveloped;
extern int unstoppable_pp;
extern int use_delta;
extern int use_eval_sc;
extern int use_hash;
extern int use_history;
extern int use_iid;
extern int use_killers;
extern int use_null;
extern int use_razoring;
extern int use_see;
extern int use_verification;
extern int use_window;
extern int v_dangerous_pp;
extern int window;

// Stores value into the parameter with the row's id, without a range test. An id
// without a parameter stores nothing and says so on standard error.
void set_personality_param(PersonalityParam param, int value);
// Applies every default (warning about one outside its range).
void apply_personality_defaults();
// Brings value into the row's range, reporting each reset.
void clamp_parameter_value(int& value, const PersonalityParam& param);
// Reads parameter lines from an open file; 1 when at least one line set a parameter.
int read_personality_file(FILE* file);
// Defaults, then the file named by personality_file_name.
void load_personality();

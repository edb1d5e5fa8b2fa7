/*
 * Holds the engine's tunable weights as global ints and fills them from a text file.
 * PERSONALITY_TABLE gives each name an id, a default and a range, and PARAM_VARIABLE_BY_ID turns
 * the id into a variable. load_personality writes the defaults first and then has the file read
 * line by line; each entry is matched by name, clamped to its range and stored through
 * set_personality_param. The weights are plain globals without locking, so loading must not
 * overlap with code that reads them.
 */
#include "search/eval/personality.h"

#include <cstring>

#include "board/leading_number.h"
#include "board/settings.h"
#include "platform/platform.h"

// These initial values equal the defaults in PERSONALITY_TABLE and apply until load_personality
// runs. A new default has to be entered in both places: changed only here, it is overwritten by
// the table's value; changed only in the table, code that runs before loading still sees the old
// one.
int avoid_null_mat = 5;
int avoid_null_pieces = 3;
int avoid_raz_num = 4;
int back_rank_unsafe = 5;
int backward_pawn_1 = 4;
int backward_pawn_2 = 8;
int backward_pawn_3 = 18;
int base_incr = 15;
int bishop_enprise = 25;
int bishop_pinned = 10;
int bishop_score = 325;
int bishop_tight = 4;
int bishop_trapped = 100;
int block_pawns = 3;
int centre_pawn_bonus = 3;
int check_extend = 8;
int cmthreat_extend = 6;
int connected_rooks = 5;
int dangerous_pp = 30;
int defended_pawn = 5;
int defended_q_attack = 4;
int delta_level = 500;
int doubled_pawns = 12;
int doubled_pawns_iso = 10;
int doubled_rooks = 8;
int draw_score = 0;
int drive_away_long = 4;
int drive_away_short = 7;
int early_queen = 8;
int early_queen_penalty = 2;
int early_rook_penalty = 4;
int easy_move_margin = 200;
int eval_futility = 150;
int extend_scale = 3;
int extra_minor = 150;
int game_length = 50;
int half_open_file = 4;
int half_open_file_k = 4;
int half_open_file_q = 3;
int hostile_blockade = 5;
int ignore_zugzwang = 56;
int isolated_pawn = 18;
int king_safety = 8;
int king_tropism = 4;
int knight_enprise = 25;
int knight_pinned = 10;
int knight_score = 320;
int knight_trapped = 20;
int late_queen_bonus = 3;
int lone_queen = 40;
int loss_scale = 40;
int max_extend = 4;
int max_qui = 8;
int min_left = 30;
int no_centre_pawns = 6;
int no_king_threat = 25;
int no_pawns = 5;
int onereply_extend = 8;
int open_file = 6;
int open_file_k = 2;
int open_file_q = 4;
int overstretched = 12;
int pawn_block = 2;
int pawnpush_extend = 4;
int piece_blockade = 4;
int pp_attacked = 6;
int pp_storm = 20;
int queen_7th_rank = 14;
int queen_attack = 3;
int queen_attack_def = 10;
int queen_enprise = 60;
int queen_immobile = 5;
int queen_mobile = 5;
int queen_occupied = 80;
int queen_pinned = 24;
int queen_score = 930;
int queen_trapped = 4;
int razor_harsh = 100;
int razor_margin = 20;
int razor_scale = 25;
int recap_extend = 4;
int revcheck_extend = 2;
int reward_castle = 8;
int rook_7th_rank = 16;
int rook_attack = 4;
int rook_behind_pp = 14;
int rook_blocked = 3;
int rook_boxed_in = 8;
int rook_enprise = 40;
int rook_occupied = 50;
int rook_pinned = 12;
int rook_score = 500;
int rook_trapped = 30;
int shield_one = 5;
int shield_two = 2;
int shield_zero = 8;
int side_attack = 8;
int space_defended = 8;
int space_won = 4;
int spoilt_castle_1 = 8;
int spoilt_castle_2 = 8;
int two_bishops = 15;
int undeveloped = 10;
int unstoppable_pp = 400;
// The use_ parameters are switches held as ints. Their table rows allow just 0 and 1, so a file
// entry of 5 ends up as 1.
int use_delta = 0;
int use_eval_sc = 1;
int use_hash = 1;
int use_history = 1;
int use_iid = 1;
int use_killers = 1;
int use_null = 1;
int use_razoring = 1;
int use_see = 1;
int use_verification = 1;
int use_window = 1;
int v_dangerous_pp = 150;
int window = 29;

// A row holds name, id, default, minimum and maximum: draw_score has id 26, default 0 and a range
// of -50 to 50. Names are compared with strcmp, so upper and lower case differ. The row with the
// null name ends the loops over the table and must stay last. Ids 43 and 44 belong to no row.
const PersonalityParam PERSONALITY_TABLE[PERSONALITY_PARAM_COUNT + 1] = {
    {"avoid_null_mat", 1, 5, 0, 20},
    {"avoid_null_pieces", 2, 3, 0, 10},
    {"avoid_raz_num", 3, 4, 3, 5},
    {"back_rank_unsafe", 4, 5, 3, 7},
    {"backward_pawn_1", 5, 4, 2, 8},
    {"backward_pawn_2", 6, 8, 4, 16},
    {"backward_pawn_3", 7, 18, 9, 36},
    {"base_incr", 8, 15, 10, 20},
    {"bishop_enprise", 9, 25, 15, 35},
    {"bishop_pinned", 10, 10, 5, 25},
    {"bishop_score", 11, 325, 275, 375},
    {"bishop_tight", 12, 4, 0, 12},
    {"bishop_trapped", 13, 100, 20, 200},
    {"block_pawns", 14, 3, 1, 5},
    {"centre_pawn_bonus", 15, 3, 1, 5},
    {"check_extend", 16, 8, 0, 8},
    {"cmthreat_extend", 17, 6, 0, 8},
    {"connected_rooks", 18, 5, 3, 8},
    {"dangerous_pp", 19, 30, 10, 90},
    {"defended_pawn", 20, 5, 2, 20},
    {"defended_q_attack", 21, 4, 2, 6},
    {"delta_level", 22, 500, 50, 10000},
    {"doubled_pawns", 23, 12, 6, 18},
    {"doubled_pawns_iso", 24, 10, 5, 15},
    {"doubled_rooks", 25, 8, 5, 15},
    {"draw_score", 26, 0, -50, 50},
    {"drive_away_long", 27, 4, 2, 6},
    {"drive_away_short", 28, 7, 3, 10},
    {"early_queen", 29, 8, 0, 20},
    {"early_queen_penalty", 30, 2, 0, 5},
    {"early_rook_penalty", 31, 4, 0, 6},
    {"easy_move_margin", 32, 200, 150, 500},
    {"eval_futility", 33, 150, 100, 10000},
    {"extend_scale", 34, 3, 1, 10},
    {"extra_minor", 35, 150, 0, 300},
    {"game_length", 36, 50, 40, 70},
    {"half_open_file", 37, 4, 2, 8},
    {"half_open_file_k", 38, 4, 0, 6},
    {"half_open_file_q", 39, 3, 0, 5},
    {"hostile_blockade", 40, 5, 3, 9},
    {"ignore_zugzwang", 41, 56, 24, 72},
    {"isolated_pawn", 42, 18, 9, 36},
    {"king_safety", 45, 8, 0, 16},
    {"king_tropism", 46, 4, 0, 10},
    {"knight_enprise", 47, 25, 15, 55},
    {"knight_pinned", 48, 10, 5, 25},
    {"knight_score", 49, 320, 270, 370},
    {"knight_trapped", 50, 20, 10, 40},
    {"late_queen_bonus", 51, 3, 0, 6},
    {"lone_queen", 52, 40, 20, 80},
    {"loss_scale", 53, 40, 25, 150},
    {"max_extend", 54, 4, 0, 20},
    {"max_qui", 55, 8, 4, 50},
    {"min_left", 56, 30, 20, 40},
    {"no_centre_pawns", 57, 6, 3, 9},
    {"no_king_threat", 58, 25, 0, 50},
    {"no_pawns", 59, 5, 0, 12},
    {"onereply_extend", 60, 8, 4, 8},
    {"open_file", 61, 6, 0, 12},
    {"open_file_k", 62, 2, 0, 4},
    {"open_file_q", 63, 4, 1, 8},
    {"overstretched", 64, 12, 5, 25},
    {"pawn_block", 65, 2, 0, 10},
    {"pawnpush_extend", 66, 4, 0, 8},
    {"piece_blockade", 67, 4, 0, 12},
    {"pp_attacked", 68, 6, 0, 20},
    {"pp_storm", 69, 20, 0, 50},
    {"queen_7th_rank", 70, 14, 7, 28},
    {"queen_attack", 71, 3, 0, 9},
    {"queen_attack_def", 72, 10, 5, 20},
    {"queen_enprise", 73, 60, 30, 90},
    {"queen_immobile", 74, 5, 0, 20},
    {"queen_mobile", 75, 5, 0, 20},
    {"queen_occupied", 76, 80, 40, 120},
    {"queen_pinned", 77, 24, 12, 48},
    {"queen_score", 78, 930, 800, 1100},
    {"queen_trapped", 79, 4, 0, 8},
    {"razor_harsh", 80, 100, 50, 200},
    {"razor_margin", 81, 20, 0, 100},
    {"razor_scale", 82, 25, 10, 50},
    {"recap_extend", 83, 4, 2, 8},
    {"revcheck_extend", 84, 2, 0, 8},
    {"reward_castle", 85, 8, 0, 16},
    {"rook_7th_rank", 86, 16, 6, 36},
    {"rook_attack", 87, 4, 0, 14},
    {"rook_behind_pp", 88, 14, 7, 28},
    {"rook_blocked", 89, 3, 0, 15},
    {"rook_boxed_in", 90, 8, 0, 100},
    {"rook_enprise", 91, 40, 10, 80},
    {"rook_occupied", 92, 50, 25, 80},
    {"rook_pinned", 93, 12, 6, 24},
    {"rook_score", 94, 500, 400, 600},
    {"rook_trapped", 95, 30, 10, 60},
    {"shield_one", 96, 5, 2, 10},
    {"shield_two", 97, 2, 1, 4},
    {"shield_zero", 98, 8, 4, 16},
    {"side_attack", 99, 8, 4, 16},
    {"space_defended", 100, 8, 0, 16},
    {"space_won", 101, 4, 0, 8},
    {"spoilt_castle_1", 102, 8, 4, 16},
    {"spoilt_castle_2", 103, 8, 4, 16},
    {"two_bishops", 104, 15, 0, 45},
    {"undeveloped", 105, 10, 5, 20},
    {"unstoppable_pp", 106, 400, 100, 600},
    {"use_delta", 107, 0, 0, 1},
    {"use_eval_sc", 108, 1, 0, 1},
    {"use_hash", 109, 1, 0, 1},
    {"use_history", 110, 1, 0, 1},
    {"use_iid", 111, 1, 0, 1},
    {"use_killers", 112, 1, 0, 1},
    {"use_null", 113, 1, 0, 1},
    {"use_razoring", 114, 1, 0, 1},
    {"use_see", 115, 1, 0, 1},
    {"use_verification", 116, 1, 0, 1},
    {"use_window", 117, 1, 0, 1},
    {"v_dangerous_pp", 118, 150, 75, 300},
    {"window", 119, 29, 10, 80},
    {nullptr, 0, 0, 0, 0},
};

namespace {

// Highest id in use; it sizes the pointer array and bounds the check in set_personality_param. A
// pointer's position in the array is its id, so an entry inserted or dropped in the middle would
// send later values into the wrong variables without any message. A new parameter at the end needs
// this constant raised, a pointer at the new index and a table row with the same id.
constexpr int MAX_PARAM_ID = 119;

// The variable each id selects; ids without a parameter hold nullptr.
int* const PARAM_VARIABLE_BY_ID[MAX_PARAM_ID + 1] = {
    nullptr,  // 0
    &avoid_null_mat,  // 1
    &avoid_null_pieces,  // 2
    &avoid_raz_num,  // 3
    &back_rank_unsafe,  // 4
    &backward_pawn_1,  // 5
    &backward_pawn_2,  // 6
    &backward_pawn_3,  // 7
    &base_incr,  // 8
    &bishop_enprise,  // 9
    &bishop_pinned,  // 10
    &bishop_score,  // 11
    &bishop_tight,  // 12
    &bishop_trapped,  // 13
    &block_pawns,  // 14
    &centre_pawn_bonus,  // 15
    &check_extend,  // 16
    &cmthreat_extend,  // 17
    &connected_rooks,  // 18
    &dangerous_pp,  // 19
    &defended_pawn,  // 20
    &defended_q_attack,  // 21
    &delta_level,  // 22
    &doubled_pawns,  // 23
    &doubled_pawns_iso,  // 24
    &doubled_rooks,  // 25
    &draw_score,  // 26
    &drive_away_long,  // 27
    &drive_away_short,  // 28
    &early_queen,  // 29
    &early_queen_penalty,  // 30
    &early_rook_penalty,  // 31
    &easy_move_margin,  // 32
    &eval_futility,  // 33
    &extend_scale,  // 34
    &extra_minor,  // 35
    &game_length,  // 36
    &half_open_file,  // 37
    &half_open_file_k,  // 38
    &half_open_file_q,  // 39
    &hostile_blockade,  // 40
    &ignore_zugzwang,  // 41
    &isolated_pawn,  // 42
    nullptr,  // 43
    nullptr,  // 44
    &king_safety,  // 45
    &king_tropism,  // 46
    &knight_enprise,  // 47
    &knight_pinned,  // 48
    &knight_score,  // 49
    &knight_trapped,  // 50
    &late_queen_bonus,  // 51
    &lone_queen,  // 52
    &loss_scale,  // 53
    &max_extend,  // 54
    &max_qui,  // 55
    &min_left,  // 56
    &no_centre_pawns,  // 57
    &no_king_threat,  // 58
    &no_pawns,  // 59
    &onereply_extend,  // 60
    &open_file,  // 61
    &open_file_k,  // 62
    &open_file_q,  // 63
    &overstretched,  // 64
    &pawn_block,  // 65
    &pawnpush_extend,  // 66
    &piece_blockade,  // 67
    &pp_attacked,  // 68
    &pp_storm,  // 69
    &queen_7th_rank,  // 70
    &queen_attack,  // 71
    &queen_attack_def,  // 72
    &queen_enprise,  // 73
    &queen_immobile,  // 74
    &queen_mobile,  // 75
    &queen_occupied,  // 76
    &queen_pinned,  // 77
    &queen_score,  // 78
    &queen_trapped,  // 79
    &razor_harsh,  // 80
    &razor_margin,  // 81
    &razor_scale,  // 82
    &recap_extend,  // 83
    &revcheck_extend,  // 84
    &reward_castle,  // 85
    &rook_7th_rank,  // 86
    &rook_attack,  // 87
    &rook_behind_pp,  // 88
    &rook_blocked,  // 89
    &rook_boxed_in,  // 90
    &rook_enprise,  // 91
    &rook_occupied,  // 92
    &rook_pinned,  // 93
    &rook_score,  // 94
    &rook_trapped,  // 95
    &shield_one,  // 96
    &shield_two,  // 97
    &shield_zero,  // 98
    &side_attack,  // 99
    &space_defended,  // 100
    &space_won,  // 101
    &spoilt_castle_1,  // 102
    &spoilt_castle_2,  // 103
    &two_bishops,  // 104
    &undeveloped,  // 105
    &unstoppable_pp,  // 106
    &use_delta,  // 107
    &use_eval_sc,  // 108
    &use_hash,  // 109
    &use_history,  // 110
    &use_iid,  // 111
    &use_killers,  // 112
    &use_null,  // 113
    &use_razoring,  // 114
    &use_see,  // 115
    &use_verification,  // 116
    &use_window,  // 117
    &v_dangerous_pp,  // 118
    &window,  // 119
};

// Serves both the line read from the file and the name cut out of it, so a name taken from one
// line fits. Both buffers are on the stack at the same time, about 8 KB together.
constexpr int LINE_BUFFER_SIZE = 4096;

}  // namespace

// Finds the variable by param.id alone; the name is used just for the message. The value is not
// compared with the range, so input from outside has to go through clamp_parameter_value first.
void set_personality_param(PersonalityParam param, int value) {
    // The bounds are tested first because the lookup after them would otherwise read outside the
    // array. Ids 43 and 44 pass the bounds and are caught by the null pointer. A rejected id
    // leaves the variables unchanged.
    if (param.id < 1 || param.id > MAX_PARAM_ID || PARAM_VARIABLE_BY_ID[param.id] == nullptr) {
        fprintf(stderr, "Could Not Set Parameter %s\n", param.name ? param.name : "");
        return;
    }
    *PARAM_VARIABLE_BY_ID[param.id] = value;
}

void apply_personality_defaults() {
    for (const PersonalityParam* row = PERSONALITY_TABLE; row->name != nullptr; ++row) {
        // This checks the table itself, not user input. It only prints a notice: the default is
        // stored as it stands, without clamping.
        if (row->default_value > row->max_value || row->default_value < row->min_value)
            printf("Strange Default Value for %s  (%d)\n", row->name, row->default_value);
        set_personality_param(*row, row->default_value);
    }
}

// Corrects value in place and reports the change. With king_safety's range of 0 to 16, 20 becomes
// 16 and -3 becomes 0, while a value on a bound passes silently. The message comes before the
// assignment because it also shows the value as given.
void clamp_parameter_value(int& value, const PersonalityParam& param) {
    if (value > param.max_value) {
        printf("\n%s was outside the allowed range of %d to %d (given at %d) and was reset to %d\n",
               param.name, param.min_value, param.max_value, value, param.max_value);
        value = param.max_value;
    }
    if (value < param.min_value) {
        printf("\n%s was outside the allowed range of %d to %d (given at %d) and was reset to %d\n",
               param.name, param.min_value, param.max_value, value, param.min_value);
        value = param.min_value;
    }
}

namespace {

// Applies one line of the file; true when it set a parameter.
bool apply_personality_line(const char* line) {
    // The value stands first and the name follows a semicolon. In "12 ; person.king_safety" p
    // moves past the semicolon, the space and the seven-character prefix to king_safety, while the
    // 12 is read later from the start of the line.
    const char* p = strchr(line, ';');
    if (p == nullptr) {
        // Without a semicolon p points to the end of the line and the name comes out empty. No
        // table row has an empty name, so such a line, even a blank one, ends in the error message
        // and sets nothing.
        p = line + strlen(line);
    } else {
        ++p;
        while (*p == ' ') ++p;
        // The prefix is expected right here: wherever it stands on the rest of the
        // line, the name is read from seven characters further on.
        if (strstr(p, "person.") != nullptr) p += 7;
    }
    char name[LINE_BUFFER_SIZE];
    size_t n = 0;
    // The name ends at the first space or line end, and the carriage return covers files with
    // Windows line ends. The test on n keeps one byte free for the terminating zero.
    while (p[n] != '\0' && p[n] != ' ' && p[n] != '\r' && p[n] != '\n' && n + 1 < sizeof name) {
        name[n] = p[n];
        ++n;
    }
    name[n] = '\0';

    // A linear search that stops at the match or at the terminator row, whose null name must be
    // tested before strcmp is called on it.
    const PersonalityParam* row = PERSONALITY_TABLE;
    while (row->name != nullptr && strcmp(row->name, name) != 0) ++row;
    if (row->name == nullptr) {
        printf("\nERROR reading personality.  Did not understand file entry %s\n", line);
        return false;
    }
    // Read like atoi, but a value beyond the int range stops at its bound (and is
    // then reset into the parameter's range), the same on every width.
    int value = read_leading_number(line);
    // Clamping has to come before the store, which takes the value unchecked. The line "20 ;
    // king_safety" therefore stores 16 and still counts as a parameter set.
    clamp_parameter_value(value, *row);
    set_personality_param(*row, value);
    return true;
}

}  // namespace

// Returns 1 when at least one line set a parameter, otherwise 0, also for a null file. The file is
// left open for the caller to close. Parameters that are not named keep their values, and when a
// name occurs twice the later line wins.
int read_personality_file(FILE* file) {
    if (file == nullptr) {
        printf("Error reading from personality file\n");
        return 0;
    }
    int any_set = 0;
    char line[LINE_BUFFER_SIZE];
    while (read_text_line(line, sizeof line, file) != nullptr) {
        if (apply_personality_line(line)) any_set = 1;
    }
    return any_set;
}

void load_personality() {
    // The defaults go in before the file is opened. A missing file therefore leaves a complete set
    // of defaults, and a file with a few entries changes only those, with nothing left over from
    // an earlier load.
    apply_personality_defaults();
    FILE* file = fopen(personality_file_name, "r");
    if (file == nullptr) {
        printf("Could not find Personality File %s.  Continuing...\n", personality_file_name);
        return;
    }
    printf("Loading Personality File %s ... ", personality_file_name);
    read_personality_file(file);
    fclose(file);
    printf("OK\n");
}

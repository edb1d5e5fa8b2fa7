/*
 * Turns the personality weights into the value, penalty and bonus tables that the evaluation looks
 * up. The weights have to be loaded before these functions run, and a later change to one reaches
 * the tables only when init_scaled_tables runs again.
 */
#include "search/eval/scaled_tables.h"

#include "board/tables.h"
#include "search/eval/personality.h"

void init_scaled_tables() {
    piece_value[0] = 0;
    piece_value[PIECE_PAWN] = 100;
    piece_value[PIECE_ROOK] = rook_score;
    piece_value[PIECE_KNIGHT] = knight_score;
    piece_value[PIECE_BISHOP] = bishop_score;
    piece_value[PIECE_QUEEN] = queen_score;

    for (int n = 0; n < 17; ++n) doubled_pawn_penalty[n] = DOUBLED_PAWN_BASE[n] * doubled_pawns / 10;

    const int b1 = backward_pawn_1, b2 = backward_pawn_2, b3 = backward_pawn_3;
    // Odd entries are halfway steps between the weights: b1 = 8 and b2 = 12 give bases[3] = 10.
    const int bases[7] = {0, b1 / 2, b1, (b1 + b2) / 2, b2, (b2 + b3) / 2, b3};
    for (int f = 0; f < 8; ++f) {
        backward_pawn_table[0][f] = 0;
        for (int c = 1; c < 7; ++c) backward_pawn_table[c][f] = bases[c] * (18 - FILE_WEIGHT[f]) / 10;
    }

    static const int SPACE_ROW_TERM[8] = {1, 2, 3, 2, 1, 0, -1, -2};
    static const int SPACE_FILE_TERM[8] = {-1, 0, 1, 2, 2, 1, 0, -1};
    static const int SPACE_BASE[6] = {12, 12, 8, 4, 0, 0};
    for (int st = 0; st < 6; ++st) {
        for (int s = 0; s < 64; ++s) {
            // Square 19 in stage 0 gives 12 + 3 + 2 = 17, so a space_won of 12 stores 17.
            int w = st >= 4 ? 0 : SPACE_BASE[st] + SPACE_ROW_TERM[row_of(s)] + SPACE_FILE_TERM[file_of(s)];
            space_won_table[st][s] = space_won * w / 12;
            space_defended_table[st][s] = space_defended * w / 12;
        }
    }

    const int sa = side_attack;
    const int side_attack_values[6] = {3 * sa, 2 * sa, 2 * sa, sa, 0, 0};
    const int rt = rook_trapped;
    const int rook_trapped_values[6] = {rt / 4, rt / 2, (2 * rt) / 3, rt, (3 * rt) / 2, 2 * rt};
    for (int st = 0; st < 6; ++st) {
        side_attack_by_stage[st] = side_attack_values[st];
        rook_trapped_by_stage[st] = rook_trapped_values[st];
    }

    for (int n = 0; n <= 16; ++n) {
        // With king_safety 10 and n = 6, e is 30 and row[0] to row[6] become 100, 67, 45, 30, 15,
        // 10, 7. row[1] needs row[2] and row[0] needs row[1], so their order matters.
        int e = n < 12 ? king_safety * (12 - n) / 3 + king_safety : king_safety;
        int* row = unstoppable_passer_bonus[n];
        row[3] = e;
        row[4] = e / 2;
        row[5] = e / 3;
        row[6] = e / 4;
        row[2] = 3 * e / 2;
        row[1] = 3 * row[2] / 2;
        row[0] = 3 * row[1] / 2;
    }
}

void init_engine_tables() {
    init_precomputed_tables();
    init_scaled_tables();
}

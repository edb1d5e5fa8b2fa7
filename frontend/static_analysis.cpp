#include "frontend/static_analysis.h"

#include <cstdio>

#include "board/settings.h"
#include "board/tables.h"
#include "search/eval/evaluate.h"
#include "search/eval/eval_helpers.h"
#include "tablebases/tablebases.h"

namespace {

// The tablebase value of the position for the side to move, when a table answers
// (the display then marks it "  <TB>"). The probe only answers in the endgame
// stages, so the copy's stage is brought up to date from its material first: the
// game position itself is never evaluated, so its stage field may be stale.
bool probe_display_tablebase(Position& pos, int& score) {
    if (!tablebases_enabled) return false;
    pos.game_stage = stage_by_material[clamp_index(pos.white_material + pos.black_material, 255)];
    return probe_tablebases(pos, &score, 0) == 1;
}

}  // namespace

void print_static_analysis(Position pos) {
    printf("Current Position\n----------------\n\n");
    printf("White Points: %d\n", pos.white_material);
    printf("Black Points: %d\n", pos.black_material);
    const int difference = pos.white_material - pos.black_material;
    if (difference == 0) {
        printf("(Even Sides");
    } else {
        const int ahead = difference > 0 ? difference : -difference;
        printf(difference > 0 ? "(White is Ahead by %d Pt" : "(Black is Ahead by %d Pt", ahead);
        if (ahead > 1) printf("s");
    }
    printf(")\n");

    int score = 0;
    const bool from_tablebase = probe_display_tablebase(pos, score);
    if (!from_tablebase) score = evaluate_for_side_to_move(pos, -32767, 32767);

    printf("\nStatic Analysis Score\n");
    const bool white_to_move = pos.side_to_move == WHITE;
    if (score == 0) {
        printf("Exactly Even Sides");
    } else if (score > 0) {
        printf(white_to_move ? "White is Ahead by %.2f Pawns" : "Black is Ahead by %.2f Pawns", score * 0.01);
    } else {
        printf(white_to_move ? "Black is Ahead by %.2f Pawns" : "White is Ahead by %.2f Pawns", -score * 0.01);
    }
    if (from_tablebase) printf("  <TB>");
    printf("\n\n");
}

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "board/settings.h"
#include "frontend/static_analysis.h"
#include "search/eval/evaluate.h"
#include "support/eval_positions.h"
#include "support/tablebase_fixture.h"

namespace {

class StaticAnalysis : public EvalTest {};

// Runs the display with standard output sent to a temporary file.
std::string display_of(const Position& pos) {
    std::fflush(stdout);
    std::FILE* capture = std::tmpfile();
    const int saved = dup(fileno(stdout));
    dup2(fileno(capture), fileno(stdout));
    print_static_analysis(pos);
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    std::string text;
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;) text += static_cast<char>(c);
    std::fclose(capture);
    return text;
}

std::string display_of(const char* fen) { return display_of(position_from_fen(fen)); }

std::string pawns(double score) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", score * 0.01);
    return buf;
}

TEST_F(StaticAnalysis, StartPosition) {
    EXPECT_EQ(display_of("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"),
              "Current Position\n----------------\n\n"
              "White Points: 39\nBlack Points: 39\n(Even Sides)\n"
              "\nStatic Analysis Score\nExactly Even Sides\n\n");
}

TEST_F(StaticAnalysis, MaterialImbalance) {
    struct Case {
        const char* fen;
        const char* points;
        const char* leader;  // who the score favours
    } cases[] = {
        // Black's queen is gone, White to move: a positive score for White.
        {"rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
         "White Points: 39\nBlack Points: 30\n(White is Ahead by 9 Pts)\n", "White"},
        // The same with Black to move: a negative score from Black's view, still White.
        {"rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -",
         "White Points: 39\nBlack Points: 30\n(White is Ahead by 9 Pts)\n", "White"},
        // One pawn down for White: "Pt" without the plural.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPP1/RNBQKBNR b KQkq -",
         "White Points: 38\nBlack Points: 39\n(Black is Ahead by 1 Pt)\n", "Black"},
    };
    for (const Case& c : cases) {
        Position pos = position_from_fen(c.fen);
        const int score = evaluate_for_side_to_move(pos, -32767, 32767);
        const std::string expected = std::string("Current Position\n----------------\n\n") + c.points +
                                     "\nStatic Analysis Score\n" + c.leader + " is Ahead by " +
                                     pawns(score < 0 ? -score : score) + " Pawns\n\n";
        EXPECT_EQ(display_of(c.fen), expected) << c.fen;
    }
}

TEST_F(StaticAnalysis, TablebasesSwitchedOnWithoutTables) {
    // With no table to answer, the static score is shown without the mark.
    std::string text;
    {
        ValueGuard<int> enabled(tablebases_enabled, 1);
        text = display_of("8/8/8/4k3/8/8/3QK3/8 w - -");
    }
    EXPECT_EQ(text.find("<TB>"), std::string::npos);
    EXPECT_NE(text.find("White is Ahead by"), std::string::npos);
}

TEST_F(StaticAnalysis, TablebaseValueIsShownAndMarked) {
    // The game position's stage field is whatever its last evaluation left (here
    // the opening stage); the display brings its copy up to date before probing.
    reset_tablebases();
    ASSERT_EQ(register_tablebases(tablebase_plain_dir()), 3);
    const std::string header = "Current Position\n----------------\n\n"
                               "White Points: 9\nBlack Points: 0\n(White is Ahead by 9 Pts)\n"
                               "\nStatic Analysis Score\n";
    struct Case {
        const char* fen;
        const char* score_line;
    } cases[] = {
        {"k7/2Q5/1K6/8/8/8/8/8 w - -", "White is Ahead by 327.64 Pawns  <TB>\n\n"},  // mate in one
        {"k7/1Q6/1K6/8/8/8/8/8 b - -", "White is Ahead by 327.67 Pawns  <TB>\n\n"},  // Black is mated
        {"k7/2Q5/1K6/8/8/8/8/8 b - -", "Exactly Even Sides  <TB>\n\n"},              // stalemate
    };
    {
        ValueGuard<int> enabled(tablebases_enabled, 1);
        for (const Case& c : cases) {
            Position pos = position_from_fen(c.fen);
            pos.game_stage = 0;
            EXPECT_EQ(display_of(pos), header + c.score_line) << c.fen;
        }
    }
    // Switched off, the static score is shown.
    {
        ValueGuard<int> disabled(tablebases_enabled, 0);
        EXPECT_EQ(display_of(cases[0].fen).find("<TB>"), std::string::npos);
    }
    reset_tablebases();
}

}  // namespace

// Shared set-up for the search tests: the tables and the default personality, the
// settings a plain console search starts from, and the restoration of everything a
// search changes (game record, modes, clocks, transposition tables, input).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "board/types.h"
#include "support/board_fixture.h"

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the game position the one of the FEN text, with an empty game record.
    void set_game_fen(const char* fen);
    // Plays a move given in coordinates on the game record.
    void play_game_move(const char* text);

private:
    struct Saved;
    Saved* saved_ = nullptr;
};

// A move of the position as the generator writes it (with its special flag), from
// coordinates such as "e1g1" or "e7e8q"; NO_MOVE when no generated move matches.
Move generated_move(const Position& pos, const char* text);
// Differences between two positions in everything but the evaluation's work fields
// (stage, majors and minors, attack-count maps), which every evaluation rewrites.
std::string piece_differences(Position a, const Position& b);
// Coordinates of a move, castling as the king's move, e.g. "e1g1", "a7a8q".
std::string move_text(Move m);

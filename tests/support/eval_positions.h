// Helpers for the evaluation tests: colour-mirrored FEN text, the terms' set-up,
// and a guard that restores a global (personality value or setting) when a test
// changes it. Positions and square names come from the board fixture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/types.h"
#include "support/board_fixture.h"

// The same position with the colours exchanged and the board turned upside down:
// ranks reversed, letter case swapped, side to move, castling rights and the
// en-passant square exchanged.
std::string mirrored_fen(const char* fen);

// `count` positions (FEN fields 1-4) met in random games from the initial position,
// legal moves only, each taken after a move. The seed fixes every game; games
// differ in length, in how often they prefer a capture and in how often they take
// the move the fast evaluation likes best, so that the sample reaches from the
// opening to bare endings.
std::vector<std::string> random_game_positions(uint64_t seed, int count);

// Runs the parts of an evaluation that the single-piece terms rely on: the fast
// part (stage, counts, passed pawns) and the attack-count maps.
void prepare_piece_terms(Position& pos);

// Base of the evaluation test suites: the tables and the default personality are
// in place before any expectation reads them.
class EvalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
};

template <typename T>
class ValueGuard {
public:
    ValueGuard(T& target, T value) : target_(target), saved_(target) { target_ = value; }
    ~ValueGuard() { target_ = saved_; }
    ValueGuard(const ValueGuard&) = delete;
    ValueGuard& operator=(const ValueGuard&) = delete;

private:
    T& target_;
    T saved_;
};

// Helpers for the evaluation tests: colour-mirrored FEN text, the terms' set-up,
// and a guard that restores a global (personality value or setting) when a test
// changes it. Positions and square names come from the board fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "board/types.h"
#include "support/board_fixture.h"

// The same position with the colours exchanged and the board turned upside down:
// ranks reversed, letter case swapped, side to move, castling rights and the
// en-passant square exchanged.
std::string mirrored_fen(const char* fen);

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

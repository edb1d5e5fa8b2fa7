// Shared set-up for unit tests of the board: builds the precomputed tables once per
// test process with the default personality (building twice would rescale the
// doubled-pawn table again), reads test positions and checks them.
#pragma once

#include <string>

#include "board/types.h"

void ensure_tables_initialised();

// A position read from FEN fields 1-4 (fails the calling test when rejected).
Position position_from_fen(const char* fen);

// Square number from a name such as "e4".
inline int square_named(const char* name) { return (name[0] - 'a') + 8 * ('8' - name[1]); }

// A move from coordinates such as "e2e4" or "e7e8q" (promotion letter q r n b),
// without the special flag.
Move move_named(const char* text);

// Differences between two positions, field by field ("" when equal).
std::string position_differences(const Position& a, const Position& b);

// What is inconsistent in a position: bitboards, rotations, material or key against
// the board ("" when consistent).
std::string position_inconsistencies(const Position& pos);

// Retrograde solver for small endgame classes, with its own board and move rules.
// Results are exact distances to mate in plies; nothing here uses the engine's
// tablebase reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace maker {

constexpr int WHITE_SIDE = 0, BLACK_SIDE = 1;
// Man types: the tablebase order (pawn 1 .. queen 5) and the king.
constexpr int PAWN = 1, KNIGHT = 2, BISHOP = 3, ROOK = 4, QUEEN = 5, KING = 6;
constexpr int MAX_MEN = 6;  // kings included

// Result of one position for the side to move.
constexpr int16_t RESULT_ILLEGAL = INT16_MIN;
constexpr int16_t RESULT_DRAW = 0;
// Win in d plies (d odd): +d. Loss after d plies (d even, 0 = mated now): -(d + 1).
inline int16_t result_win(int plies) { return static_cast<int16_t>(plies); }
inline int16_t result_loss(int plies) { return static_cast<int16_t>(-(plies + 1)); }
inline bool result_is_win(int16_t r) { return r > 0; }
inline bool result_is_loss(int16_t r) { return r < 0 && r != RESULT_ILLEGAL; }
inline int result_plies(int16_t r) { return r > 0 ? r : -r - 1; }
// The byte a table file stores for a result.
uint8_t result_byte(int16_t r);

// Squares are numbered a1 = 0 .. h8 = 63. Men: [0] white king, [1] black king, then
// the class's men in name order (white's, then black's).
struct ClassMen {
    std::string name;
    int men;             // kings included
    int color[MAX_MEN];
    int type[MAX_MEN];
};

bool parse_class_name(const std::string& name, ClassMen& layout);
// Canonical class name of a material (strong side first); swapped is set when the
// name's white men are the given black men.
std::string class_name_for(const int* colors, const int* types, int men, bool* swapped);

struct Solved {
    ClassMen layout;
    std::vector<int16_t> result;  // by raw index
};

// Raw index: side to move, then the men's squares in order, 6 bits each.
uint64_t raw_position_count(int men);
uint64_t raw_index(int side, const int* squares, int men);
void raw_decode(uint64_t index, int men, int* side, int* squares);

// Whether solve_class can take the class on: a canonical name, at most four men, no
// pawns of both colours; *error says why not. The classes it converts into are
// smaller and pass as well, so a caller can check every class before solving any.
bool class_can_be_solved(const std::string& name, ClassMen& layout, std::string* error);

// Solves a class and, first, every class it converts into. Classes with pawns of
// both colours are not supported (no en-passant rules here).
const Solved* solve_class(const std::string& name, std::string* error);

}  // namespace maker

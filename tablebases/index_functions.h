// Index functions: one per material shape and side to move, and the functions of
// every endgame class, which bind their shape to the class's piece types.
#pragma once

#include <cstdint>

// Tablebase piece types (not the board's piece codes).
constexpr int TB_PAWN = 1;
// From this value up, a tablebase type is also a placement kind of the numbering in
// index_tables.h, so it can be handed on as k without conversion. Pawns differ: they have two
// kinds, 0 and 1, and type 1 matches only the second. That is why the numbering separates pawns
// from pieces with the tests k <= 1 and k >= 2. Giving knights another value would break those
// tests, the switch in excluded_square and the square-list layout, where type 2 takes slots 3 to
// 5, just enough for the three knights of knnnk.
constexpr int TB_KNIGHT = 2;
// The numeric order of the types matters as well as their values. Every row of TB_CLASS_LIST names
// the men of one side from the highest type to the lowest, so bishop and knight appear as kbnk
// with types 3, 2. The numbering of two or three men expects the same descending order, because
// its offset tables are filled only for k1 >= k2 >= k3. Calling it with 2, 3 would select the
// entries [2][3], which the builder leaves at zero, and blocks of different king pairs would then
// share one base. Bishops use slots 6 to 8 of a square list.
constexpr int TB_BISHOP = 3;
// Rooks use slots 9 to 11. As a placement kind the value 4 selects the orthogonal neighbour test,
// so a rook of the side to move loses the squares directly beside the enemy king but keeps distant
// squares on the same file or rank. With the enemy king on e4 that removes e4, d4, f4, e3 and e5
// and leaves 59 squares. In a corner only three squares go, leaving 61. Block sizes therefore
// depend on the type and on where the king stands, which is why tables of one shape can differ in
// size from class to class.
constexpr int TB_ROOK = 4;
// This is the highest type, and several sizes depend on that. Queens use slots 12 to 14, and the
// next slot, 15, is TB_KING_SLOT; a type 6 would start at 3 * (6 - 1) = 15 and land on the king.
// TB_KIND_COUNT is 6 because the kinds run from 0 to this value, and it dimensions every ordinal
// and offset table. The queen also has no case of its own in excluded_square: it is handled by the
// default branch, which removes all neighbours of the enemy king, so any further kind would
// silently be treated as a queen.
constexpr int TB_QUEEN = 5;

// (white squares[16], black squares[16], en-passant square or TB_NO_EN_PASSANT,
// invert = 1 when the caller exchanged the colours) -> index in the class's table.
using TbIndexFunction = uint32_t (*)(const int32_t* white_squares, const int32_t* black_squares,
                                     int32_t en_passant, int32_t invert);

// Shape functions. x, y, z, w are the tablebase types of the men in the order of the
// class name (kXk, kXkY, kXYk, kXYkZ, kXYZk, kXYkZW); unused ones are 0.
#define TB_DECLARE_SHAPE(shape)                                                                        \
    uint32_t tb_index_##shape##_wtm(int x, int y, int z, int w, const int32_t* white_squares,        \
                                    const int32_t* black_squares, int32_t en_passant, int32_t invert); \
    uint32_t tb_index_##shape##_btm(int x, int y, int z, int w, const int32_t* white_squares,        \
                                    const int32_t* black_squares, int32_t en_passant, int32_t invert);
// Each line declares a _wtm and a _btm function. The names here must match the second column of
// TB_CLASS_LIST. A name such as 4man may start with a digit because it is only pasted into the
// middle of tb_index_4man_wtm. Shape functions take four types before the squares and so do not
// fit TbIndexFunction; the class functions declared at the end have the fitting signature. For
// example, the row krpkn stands for shape 5man with types 4, 1, 2, 0. The list has kqkr but no
// krkq: such a position needs its colours exchanged, which invert reports.
TB_DECLARE_SHAPE(kxk)
TB_DECLARE_SHAPE(4man)
TB_DECLARE_SHAPE(kxyk)
TB_DECLARE_SHAPE(5man)
TB_DECLARE_SHAPE(kxyzk)
TB_DECLARE_SHAPE(kxykzw)
#undef TB_DECLARE_SHAPE

// Every class but kk: X(class name, shape, types of its men in name order).
#define TB_CLASS_LIST(X) \
    X(kpk, kxk, TB_PAWN, 0, 0, 0) \
    X(knk, kxk, TB_KNIGHT, 0, 0, 0) \
    X(kbk, kxk, TB_BISHOP, 0, 0, 0) \
    X(krk, kxk, TB_ROOK, 0, 0, 0) \
    X(kqk, kxk, TB_QUEEN, 0, 0, 0) \
    X(kpkp, 4man, TB_PAWN, TB_PAWN, 0, 0) \
    X(knkp, 4man, TB_KNIGHT, TB_PAWN, 0, 0) \
    X(knkn, 4man, TB_KNIGHT, TB_KNIGHT, 0, 0) \
    X(kbkp, 4man, TB_BISHOP, TB_PAWN, 0, 0) \
    X(kbkn, 4man, TB_BISHOP, TB_KNIGHT, 0, 0) \
    X(kbkb, 4man, TB_BISHOP, TB_BISHOP, 0, 0) \
    X(krkp, 4man, TB_ROOK, TB_PAWN, 0, 0) \
    X(krkn, 4man, TB_ROOK, TB_KNIGHT, 0, 0) \
    X(krkb, 4man, TB_ROOK, TB_BISHOP, 0, 0) \
    X(krkr, 4man, TB_ROOK, TB_ROOK, 0, 0) \
    X(kqkp, 4man, TB_QUEEN, TB_PAWN, 0, 0) \
    X(kqkn, 4man, TB_QUEEN, TB_KNIGHT, 0, 0) \
    X(kqkb, 4man, TB_QUEEN, TB_BISHOP, 0, 0) \
    X(kqkr, 4man, TB_QUEEN, TB_ROOK, 0, 0) \
    X(kqkq, 4man, TB_QUEEN, TB_QUEEN, 0, 0) \
    X(kppk, kxyk, TB_PAWN, TB_PAWN, 0, 0) \
    X(knpk, kxyk, TB_KNIGHT, TB_PAWN, 0, 0) \
    X(knnk, kxyk, TB_KNIGHT, TB_KNIGHT, 0, 0) \
    X(kbpk, kxyk, TB_BISHOP, TB_PAWN, 0, 0) \
    X(kbnk, kxyk, TB_BISHOP, TB_KNIGHT, 0, 0) \
    X(kbbk, kxyk, TB_BISHOP, TB_BISHOP, 0, 0) \
    X(krpk, kxyk, TB_ROOK, TB_PAWN, 0, 0) \
    X(krnk, kxyk, TB_ROOK, TB_KNIGHT, 0, 0) \
    X(krbk, kxyk, TB_ROOK, TB_BISHOP, 0, 0) \
    X(krrk, kxyk, TB_ROOK, TB_ROOK, 0, 0) \
    X(kqpk, kxyk, TB_QUEEN, TB_PAWN, 0, 0) \
    X(kqnk, kxyk, TB_QUEEN, TB_KNIGHT, 0, 0) \
    X(kqbk, kxyk, TB_QUEEN, TB_BISHOP, 0, 0) \
    X(kqrk, kxyk, TB_QUEEN, TB_ROOK, 0, 0) \
    X(kqqk, kxyk, TB_QUEEN, TB_QUEEN, 0, 0) \
    X(kppkp, 5man, TB_PAWN, TB_PAWN, TB_PAWN, 0) \
    X(kppkn, 5man, TB_PAWN, TB_PAWN, TB_KNIGHT, 0) \
    X(kppkb, 5man, TB_PAWN, TB_PAWN, TB_BISHOP, 0) \
    X(kppkr, 5man, TB_PAWN, TB_PAWN, TB_ROOK, 0) \
    X(kppkq, 5man, TB_PAWN, TB_PAWN, TB_QUEEN, 0) \
    X(knpkp, 5man, TB_KNIGHT, TB_PAWN, TB_PAWN, 0) \
    X(knpkn, 5man, TB_KNIGHT, TB_PAWN, TB_KNIGHT, 0) \
    X(knpkb, 5man, TB_KNIGHT, TB_PAWN, TB_BISHOP, 0) \
    X(knpkr, 5man, TB_KNIGHT, TB_PAWN, TB_ROOK, 0) \
    X(knpkq, 5man, TB_KNIGHT, TB_PAWN, TB_QUEEN, 0) \
    X(knnkp, 5man, TB_KNIGHT, TB_KNIGHT, TB_PAWN, 0) \
    X(knnkn, 5man, TB_KNIGHT, TB_KNIGHT, TB_KNIGHT, 0) \
    X(knnkb, 5man, TB_KNIGHT, TB_KNIGHT, TB_BISHOP, 0) \
    X(knnkr, 5man, TB_KNIGHT, TB_KNIGHT, TB_ROOK, 0) \
    X(knnkq, 5man, TB_KNIGHT, TB_KNIGHT, TB_QUEEN, 0) \
    X(kbpkp, 5man, TB_BISHOP, TB_PAWN, TB_PAWN, 0) \
    X(kbpkn, 5man, TB_BISHOP, TB_PAWN, TB_KNIGHT, 0) \
    X(kbpkb, 5man, TB_BISHOP, TB_PAWN, TB_BISHOP, 0) \
    X(kbpkr, 5man, TB_BISHOP, TB_PAWN, TB_ROOK, 0) \
    X(kbpkq, 5man, TB_BISHOP, TB_PAWN, TB_QUEEN, 0) \
    X(kbnkp, 5man, TB_BISHOP, TB_KNIGHT, TB_PAWN, 0) \
    X(kbnkn, 5man, TB_BISHOP, TB_KNIGHT, TB_KNIGHT, 0) \
    X(kbnkb, 5man, TB_BISHOP, TB_KNIGHT, TB_BISHOP, 0) \
    X(kbnkr, 5man, TB_BISHOP, TB_KNIGHT, TB_ROOK, 0) \
    X(kbnkq, 5man, TB_BISHOP, TB_KNIGHT, TB_QUEEN, 0) \
    X(kbbkp, 5man, TB_BISHOP, TB_BISHOP, TB_PAWN, 0) \
    X(kbbkn, 5man, TB_BISHOP, TB_BISHOP, TB_KNIGHT, 0) \
    X(kbbkb, 5man, TB_BISHOP, TB_BISHOP, TB_BISHOP, 0) \
    X(kbbkr, 5man, TB_BISHOP, TB_BISHOP, TB_ROOK, 0) \
    X(kbbkq, 5man, TB_BISHOP, TB_BISHOP, TB_QUEEN, 0) \
    X(krpkp, 5man, TB_ROOK, TB_PAWN, TB_PAWN, 0) \
    X(krpkn, 5man, TB_ROOK, TB_PAWN, TB_KNIGHT, 0) \
    X(krpkb, 5man, TB_ROOK, TB_PAWN, TB_BISHOP, 0) \
    X(krpkr, 5man, TB_ROOK, TB_PAWN, TB_ROOK, 0) \
    X(krpkq, 5man, TB_ROOK, TB_PAWN, TB_QUEEN, 0) \
    X(krnkp, 5man, TB_ROOK, TB_KNIGHT, TB_PAWN, 0) \
    X(krnkn, 5man, TB_ROOK, TB_KNIGHT, TB_KNIGHT, 0) \
    X(krnkb, 5man, TB_ROOK, TB_KNIGHT, TB_BISHOP, 0) \
    X(krnkr, 5man, TB_ROOK, TB_KNIGHT, TB_ROOK, 0) \
    X(krnkq, 5man, TB_ROOK, TB_KNIGHT, TB_QUEEN, 0) \
    X(krbkp, 5man, TB_ROOK, TB_BISHOP, TB_PAWN, 0) \
    X(krbkn, 5man, TB_ROOK, TB_BISHOP, TB_KNIGHT, 0) \
    X(krbkb, 5man, TB_ROOK, TB_BISHOP, TB_BISHOP, 0) \
    X(krbkr, 5man, TB_ROOK, TB_BISHOP, TB_ROOK, 0) \
    X(krbkq, 5man, TB_ROOK, TB_BISHOP, TB_QUEEN, 0) \
    X(krrkp, 5man, TB_ROOK, TB_ROOK, TB_PAWN, 0) \
    X(krrkn, 5man, TB_ROOK, TB_ROOK, TB_KNIGHT, 0) \
    X(krrkb, 5man, TB_ROOK, TB_ROOK, TB_BISHOP, 0) \
    X(krrkr, 5man, TB_ROOK, TB_ROOK, TB_ROOK, 0) \
    X(krrkq, 5man, TB_ROOK, TB_ROOK, TB_QUEEN, 0) \
    X(kqpkp, 5man, TB_QUEEN, TB_PAWN, TB_PAWN, 0) \
    X(kqpkn, 5man, TB_QUEEN, TB_PAWN, TB_KNIGHT, 0) \
    X(kqpkb, 5man, TB_QUEEN, TB_PAWN, TB_BISHOP, 0) \
    X(kqpkr, 5man, TB_QUEEN, TB_PAWN, TB_ROOK, 0) \
    X(kqpkq, 5man, TB_QUEEN, TB_PAWN, TB_QUEEN, 0) \
    X(kqnkp, 5man, TB_QUEEN, TB_KNIGHT, TB_PAWN, 0) \
    X(kqnkn, 5man, TB_QUEEN, TB_KNIGHT, TB_KNIGHT, 0) \
    X(kqnkb, 5man, TB_QUEEN, TB_KNIGHT, TB_BISHOP, 0) \
    X(kqnkr, 5man, TB_QUEEN, TB_KNIGHT, TB_ROOK, 0) \
    X(kqnkq, 5man, TB_QUEEN, TB_KNIGHT, TB_QUEEN, 0) \
    X(kqbkp, 5man, TB_QUEEN, TB_BISHOP, TB_PAWN, 0) \
    X(kqbkn, 5man, TB_QUEEN, TB_BISHOP, TB_KNIGHT, 0) \
    X(kqbkb, 5man, TB_QUEEN, TB_BISHOP, TB_BISHOP, 0) \
    X(kqbkr, 5man, TB_QUEEN, TB_BISHOP, TB_ROOK, 0) \
    X(kqbkq, 5man, TB_QUEEN, TB_BISHOP, TB_QUEEN, 0) \
    X(kqrkp, 5man, TB_QUEEN, TB_ROOK, TB_PAWN, 0) \
    X(kqrkn, 5man, TB_QUEEN, TB_ROOK, TB_KNIGHT, 0) \
    X(kqrkb, 5man, TB_QUEEN, TB_ROOK, TB_BISHOP, 0) \
    X(kqrkr, 5man, TB_QUEEN, TB_ROOK, TB_ROOK, 0) \
    X(kqrkq, 5man, TB_QUEEN, TB_ROOK, TB_QUEEN, 0) \
    X(kqqkp, 5man, TB_QUEEN, TB_QUEEN, TB_PAWN, 0) \
    X(kqqkn, 5man, TB_QUEEN, TB_QUEEN, TB_KNIGHT, 0) \
    X(kqqkb, 5man, TB_QUEEN, TB_QUEEN, TB_BISHOP, 0) \
    X(kqqkr, 5man, TB_QUEEN, TB_QUEEN, TB_ROOK, 0) \
    X(kqqkq, 5man, TB_QUEEN, TB_QUEEN, TB_QUEEN, 0) \
    X(kpppk, kxyzk, TB_PAWN, TB_PAWN, TB_PAWN, 0) \
    X(knppk, kxyzk, TB_KNIGHT, TB_PAWN, TB_PAWN, 0) \
    X(knnpk, kxyzk, TB_KNIGHT, TB_KNIGHT, TB_PAWN, 0) \
    X(knnnk, kxyzk, TB_KNIGHT, TB_KNIGHT, TB_KNIGHT, 0) \
    X(kbppk, kxyzk, TB_BISHOP, TB_PAWN, TB_PAWN, 0) \
    X(kbnpk, kxyzk, TB_BISHOP, TB_KNIGHT, TB_PAWN, 0) \
    X(kbnnk, kxyzk, TB_BISHOP, TB_KNIGHT, TB_KNIGHT, 0) \
    X(kbbpk, kxyzk, TB_BISHOP, TB_BISHOP, TB_PAWN, 0) \
    X(kbbnk, kxyzk, TB_BISHOP, TB_BISHOP, TB_KNIGHT, 0) \
    X(kbbbk, kxyzk, TB_BISHOP, TB_BISHOP, TB_BISHOP, 0) \
    X(krppk, kxyzk, TB_ROOK, TB_PAWN, TB_PAWN, 0) \
    X(krnpk, kxyzk, TB_ROOK, TB_KNIGHT, TB_PAWN, 0) \
    X(krnnk, kxyzk, TB_ROOK, TB_KNIGHT, TB_KNIGHT, 0) \
    X(krbpk, kxyzk, TB_ROOK, TB_BISHOP, TB_PAWN, 0) \
    X(krbnk, kxyzk, TB_ROOK, TB_BISHOP, TB_KNIGHT, 0) \
    X(krbbk, kxyzk, TB_ROOK, TB_BISHOP, TB_BISHOP, 0) \
    X(krrpk, kxyzk, TB_ROOK, TB_ROOK, TB_PAWN, 0) \
    X(krrnk, kxyzk, TB_ROOK, TB_ROOK, TB_KNIGHT, 0) \
    X(krrbk, kxyzk, TB_ROOK, TB_ROOK, TB_BISHOP, 0) \
    X(krrrk, kxyzk, TB_ROOK, TB_ROOK, TB_ROOK, 0) \
    X(kqppk, kxyzk, TB_QUEEN, TB_PAWN, TB_PAWN, 0) \
    X(kqnpk, kxyzk, TB_QUEEN, TB_KNIGHT, TB_PAWN, 0) \
    X(kqnnk, kxyzk, TB_QUEEN, TB_KNIGHT, TB_KNIGHT, 0) \
    X(kqbpk, kxyzk, TB_QUEEN, TB_BISHOP, TB_PAWN, 0) \
    X(kqbnk, kxyzk, TB_QUEEN, TB_BISHOP, TB_KNIGHT, 0) \
    X(kqbbk, kxyzk, TB_QUEEN, TB_BISHOP, TB_BISHOP, 0) \
    X(kqrpk, kxyzk, TB_QUEEN, TB_ROOK, TB_PAWN, 0) \
    X(kqrnk, kxyzk, TB_QUEEN, TB_ROOK, TB_KNIGHT, 0) \
    X(kqrbk, kxyzk, TB_QUEEN, TB_ROOK, TB_BISHOP, 0) \
    X(kqrrk, kxyzk, TB_QUEEN, TB_ROOK, TB_ROOK, 0) \
    X(kqqpk, kxyzk, TB_QUEEN, TB_QUEEN, TB_PAWN, 0) \
    X(kqqnk, kxyzk, TB_QUEEN, TB_QUEEN, TB_KNIGHT, 0) \
    X(kqqbk, kxyzk, TB_QUEEN, TB_QUEEN, TB_BISHOP, 0) \
    X(kqqrk, kxyzk, TB_QUEEN, TB_QUEEN, TB_ROOK, 0) \
    X(kqqqk, kxyzk, TB_QUEEN, TB_QUEEN, TB_QUEEN, 0) \
    X(knnknn, kxykzw, TB_KNIGHT, TB_KNIGHT, TB_KNIGHT, TB_KNIGHT) \
    X(kbnknn, kxykzw, TB_BISHOP, TB_KNIGHT, TB_KNIGHT, TB_KNIGHT) \
    X(kbbknn, kxykzw, TB_BISHOP, TB_BISHOP, TB_KNIGHT, TB_KNIGHT) \
    X(kbbkbn, kxykzw, TB_BISHOP, TB_BISHOP, TB_BISHOP, TB_KNIGHT) \
    X(kbbkbb, kxykzw, TB_BISHOP, TB_BISHOP, TB_BISHOP, TB_BISHOP) \
    X(krnknn, kxykzw, TB_ROOK, TB_KNIGHT, TB_KNIGHT, TB_KNIGHT) \
    X(krnkbb, kxykzw, TB_ROOK, TB_KNIGHT, TB_BISHOP, TB_BISHOP) \
    X(krbknn, kxykzw, TB_ROOK, TB_BISHOP, TB_KNIGHT, TB_KNIGHT) \
    X(krbkbb, kxykzw, TB_ROOK, TB_BISHOP, TB_BISHOP, TB_BISHOP) \
    X(krrknn, kxykzw, TB_ROOK, TB_ROOK, TB_KNIGHT, TB_KNIGHT) \
    X(krrkbn, kxykzw, TB_ROOK, TB_ROOK, TB_BISHOP, TB_KNIGHT) \
    X(krrkbb, kxykzw, TB_ROOK, TB_ROOK, TB_BISHOP, TB_BISHOP) \
    X(krrkrn, kxykzw, TB_ROOK, TB_ROOK, TB_ROOK, TB_KNIGHT) \
    X(krrkrr, kxykzw, TB_ROOK, TB_ROOK, TB_ROOK, TB_ROOK) \
    X(kqnknn, kxykzw, TB_QUEEN, TB_KNIGHT, TB_KNIGHT, TB_KNIGHT) \
    X(kqnkbb, kxykzw, TB_QUEEN, TB_KNIGHT, TB_BISHOP, TB_BISHOP) \
    X(kqnkrr, kxykzw, TB_QUEEN, TB_KNIGHT, TB_ROOK, TB_ROOK) \
    X(kqbknn, kxykzw, TB_QUEEN, TB_BISHOP, TB_KNIGHT, TB_KNIGHT) \
    X(kqbkbb, kxykzw, TB_QUEEN, TB_BISHOP, TB_BISHOP, TB_BISHOP) \
    X(kqbkrr, kxykzw, TB_QUEEN, TB_BISHOP, TB_ROOK, TB_ROOK) \
    X(kqrknn, kxykzw, TB_QUEEN, TB_ROOK, TB_KNIGHT, TB_KNIGHT) \
    X(kqrkbb, kxykzw, TB_QUEEN, TB_ROOK, TB_BISHOP, TB_BISHOP) \
    X(kqrkrr, kxykzw, TB_QUEEN, TB_ROOK, TB_ROOK, TB_ROOK) \
    X(kqqknn, kxykzw, TB_QUEEN, TB_QUEEN, TB_KNIGHT, TB_KNIGHT) \
    X(kqqkbn, kxykzw, TB_QUEEN, TB_QUEEN, TB_BISHOP, TB_KNIGHT) \
    X(kqqkbb, kxykzw, TB_QUEEN, TB_QUEEN, TB_BISHOP, TB_BISHOP) \
    X(kqqkrn, kxykzw, TB_QUEEN, TB_QUEEN, TB_ROOK, TB_KNIGHT) \
    X(kqqkrb, kxykzw, TB_QUEEN, TB_QUEEN, TB_ROOK, TB_BISHOP) \
    X(kqqkrr, kxykzw, TB_QUEEN, TB_QUEEN, TB_ROOK, TB_ROOK) \
    X(kqqkqn, kxykzw, TB_QUEEN, TB_QUEEN, TB_QUEEN, TB_KNIGHT) \
    X(kqqkqb, kxykzw, TB_QUEEN, TB_QUEEN, TB_QUEEN, TB_BISHOP) \
    X(kqqkqr, kxykzw, TB_QUEEN, TB_QUEEN, TB_QUEEN, TB_ROOK) \
    X(kqqkqq, kxykzw, TB_QUEEN, TB_QUEEN, TB_QUEEN, TB_QUEEN)

#define TB_DECLARE_CLASS_FUNCTIONS(name, shape, a, b, c, d)                                         \
    uint32_t tb_index_##name##_wtm(const int32_t* white_squares, const int32_t* black_squares,       \
                                   int32_t en_passant, int32_t invert);                             \
    uint32_t tb_index_##name##_btm(const int32_t* white_squares, const int32_t* black_squares,       \
                                   int32_t en_passant, int32_t invert);
TB_CLASS_LIST(TB_DECLARE_CLASS_FUNCTIONS)
#undef TB_DECLARE_CLASS_FUNCTIONS

/*
 * Counts how often each side attacks each square and judges who controls a single square. The
 * counts live on a 12 by 12 mailbox board whose border is two cells wide, so steps and rays can
 * leave the board without a bounds test. build_attack_maps refills both maps and board_pawn_count
 * from the position, so they go stale once a piece moves. square_control does not use the maps; it
 * looks up the attackers afresh.
 */
#include "search/eval/attack_maps.h"

#include <cstring>

#include "board/attacks.h"
#include "board/tables.h"
#include "search/eval/eval_helpers.h"

namespace {

// The square of each mailbox cell, -1 on the border: the sliding rays stop there.
struct CellSquares {
    int square[144];
};

// Square 28 is row 3, column 4, so its cell is 26 + 36 + 4 = 66. MAILBOX_CELL holds the same
// mapping the other way round and must agree with it.
constexpr CellSquares make_cell_squares() {
    CellSquares t{};
    for (int c = 0; c < 144; ++c) t.square[c] = -1;
    for (int sq = 0; sq < 64; ++sq) t.square[26 + 12 * (sq >> 3) + (sq & 7)] = sq;
    return t;
}

constexpr CellSquares CELL_SQUARE = make_cell_squares();

// The longest step, 25, takes the corner cells 26 and 117 to 1 and 142, still inside the 144
// cells.
constexpr int KNIGHT_STEPS[8] = {-25, -23, -14, -10, 10, 14, 23, 25};
constexpr int KING_STEPS[8] = {-13, -12, -11, -1, 1, 11, 12, 13};
constexpr int ROOK_RAYS[4] = {1, -1, 12, -12};
constexpr int BISHOP_RAYS[4] = {-13, -11, 11, 13};

// Counts every square of the ray up to and including the first occupied one.
inline void add_rays(const Position& pos, int32_t* map, int cell, const int* rays) {
    for (int r = 0; r < 4; ++r) {
        int c = cell + rays[r];
        int sq;
        while ((sq = CELL_SQUARE.square[c]) >= 0) {
            // Counted before the occupancy test, so a piece of either colour that ends the ray is
            // itself attacked or defended. Nothing behind it is counted.
            ++map[c];
            if (pos.board[sq] != 0) break;
            c += rays[r];
        }
    }
}

}  // namespace

const int MAILBOX_CELL[64] = {
    26, 27, 28, 29, 30, 31, 32, 33, 38, 39, 40, 41, 42, 43, 44, 45,
    50, 51, 52, 53, 54, 55, 56, 57, 62, 63, 64, 65, 66, 67, 68, 69,
    74, 75, 76, 77, 78, 79, 80, 81, 86, 87, 88, 89, 90, 91, 92, 93,
    98, 99, 100, 101, 102, 103, 104, 105, 110, 111, 112, 113, 114, 115, 116, 117};

int board_pawn_count = 0;

void build_attack_maps(Position& pos) {
    std::memset(pos.white_attack_counts, 0, sizeof pos.white_attack_counts);
    std::memset(pos.black_attack_counts, 0, sizeof pos.black_attack_counts);
    board_pawn_count = count_bits(pos.white_pawns | pos.black_pawns);

    for (Bitboard set = pos.occupied; set;) {
        const Square sq = pop_lowest_square(set);
        const int piece = pos.board[sq];
        int32_t* map = piece > 0 ? pos.white_attack_counts : pos.black_attack_counts;
        const int m = MAILBOX_CELL[sq];
        switch (piece) {
            case PIECE_PAWN:
                // White pawns attack towards lower rows: from square 52, cell 102, they hit cells
                // 89 and 91. Edge pawns also count on a border cell, which is no real square.
                ++map[m - 13];
                ++map[m - 11];
                break;
            case -PIECE_PAWN:
                ++map[m + 11];
                ++map[m + 13];
                break;
            case PIECE_KNIGHT:
            case -PIECE_KNIGHT:
                for (int step : KNIGHT_STEPS) ++map[m + step];
                break;
            case PIECE_KING:
            case -PIECE_KING:
                for (int step : KING_STEPS) ++map[m + step];
                break;
            case PIECE_ROOK:
            case -PIECE_ROOK:
                add_rays(pos, map, m, ROOK_RAYS);
                break;
            case PIECE_BISHOP:
            case -PIECE_BISHOP:
                add_rays(pos, map, m, BISHOP_RAYS);
                break;
            case PIECE_QUEEN:
            case -PIECE_QUEEN:
                add_rays(pos, map, m, ROOK_RAYS);
                add_rays(pos, map, m, BISHOP_RAYS);
                break;
            default:
                break;
        }
    }
}

// The least valuable class among the attackers decides alone, as White's count minus Black's. One
// white pawn against two black knights gives 1, since the knights are never looked at.
int square_control(const Position& pos, Square sq) {
    // The direct attackers of both colours; kings among them never form a class.
    const Bitboard attackers = find_attackers(pos, sq);
    const Bitboard classes[4] = {
        pos.white_pawns | pos.black_pawns,
        pos.white_knights | pos.black_knights | pos.white_bishops | pos.black_bishops,
        pos.white_rooks | pos.black_rooks,
        pos.white_queens | pos.black_queens,
    };
    // The order of the classes is the rule itself: pawns, then knights and bishops together, then
    // rooks, then queens. Equal numbers in the first class present give 0 and end the search.
    for (const Bitboard kind : classes) {
        const Bitboard present = attackers & kind;
        if (present) return count_bits(present & pos.white_pieces) - count_bits(present & pos.black_pieces);
    }
    // Also reached when nothing attacks the square.
    return 2;  // kings alone never decide a square
}

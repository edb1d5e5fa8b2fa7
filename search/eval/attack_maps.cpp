#include "search/eval/attack_maps.h"

#include <cstring>

#include "board/tables.h"
#include "search/eval/line_attacks.h"

namespace {

constexpr int cell_of(int sq) { return 26 + 12 * (sq >> 3) + (sq & 7); }

struct MailboxTables {
    int cell[64];
    int square_of_cell[144];  // -1 on the border
};

constexpr MailboxTables make_mailbox_tables() {
    MailboxTables t{};
    for (int c = 0; c < 144; ++c) t.square_of_cell[c] = -1;
    for (int sq = 0; sq < 64; ++sq) {
        t.cell[sq] = cell_of(sq);
        t.square_of_cell[cell_of(sq)] = sq;
    }
    return t;
}

constexpr MailboxTables MAILBOX = make_mailbox_tables();

constexpr int KNIGHT_STEPS[8] = {-25, -23, -14, -10, 10, 14, 23, 25};
constexpr int KING_STEPS[8] = {-13, -12, -11, -1, 1, 11, 12, 13};
constexpr int ROOK_RAYS[4] = {1, -1, 12, -12};
constexpr int BISHOP_RAYS[4] = {-13, -11, 11, 13};

// Counts every square of the ray up to and including the first occupied one.
inline void add_rays(const Position& pos, int32_t* map, int cell, const int* rays) {
    for (int r = 0; r < 4; ++r) {
        int c = cell + rays[r];
        int sq;
        while ((sq = MAILBOX.square_of_cell[c]) >= 0) {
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

    for (int sq = 0; sq < 64; ++sq) {
        int piece = pos.board[sq];
        if (piece == 0) continue;
        int32_t* map = piece > 0 ? pos.white_attack_counts : pos.black_attack_counts;
        int m = MAILBOX.cell[sq];
        switch (piece) {
            case PIECE_PAWN:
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

int square_control(const Position& pos, Square sq) {
    Bitboard white_pawns = white_pawn_attackers[sq] & pos.white_pawns;
    Bitboard black_pawns = black_pawn_attackers[sq] & pos.black_pawns;
    if ((white_pawns | black_pawns) != 0) return count_bits(white_pawns) - count_bits(black_pawns);

    Bitboard straight = 0;
    Bitboard diagonal = 0;
    Bitboard line_rooks = pos.white_rooks | pos.black_rooks | pos.white_queens | pos.black_queens;
    Bitboard line_bishops = pos.white_bishops | pos.black_bishops | pos.white_queens | pos.black_queens;
    if (line_rooks & rank_mask[sq >> 3]) straight |= rank_line_attacks(pos, sq);
    if (line_rooks & file_mask[sq & 7]) straight |= file_line_attacks(pos, sq);
    if (line_bishops & a1h8_diagonal[sq]) diagonal |= a1h8_line_attacks(pos, sq);
    if (line_bishops & a8h1_diagonal[sq]) diagonal |= a8h1_line_attacks(pos, sq);

    Bitboard knights = knight_attacks[sq];
    Bitboard white_minors = (knights & pos.white_knights) | (diagonal & pos.white_bishops);
    Bitboard black_minors = (knights & pos.black_knights) | (diagonal & pos.black_bishops);
    if ((white_minors | black_minors) != 0) return count_bits(white_minors) - count_bits(black_minors);

    Bitboard white_rooks = straight & pos.white_rooks;
    Bitboard black_rooks = straight & pos.black_rooks;
    if ((white_rooks | black_rooks) != 0) return count_bits(white_rooks) - count_bits(black_rooks);

    Bitboard white_queens = (straight | diagonal) & pos.white_queens;
    Bitboard black_queens = (straight | diagonal) & pos.black_queens;
    if ((white_queens | black_queens) != 0) return count_bits(white_queens) - count_bits(black_queens);

    return 2;  // kings alone never decide a square
}

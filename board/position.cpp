/*
 * Sets up a Position from the initial array or from FEN text, and writes it back as text. Both
 * set-up paths fill the 64 board cells first and then derive the rest from them: bitboards,
 * rotated occupancies, material and finally the hash key. Cell 0 is a8 and cell 63 is h1, so rows
 * run from rank 8 down; white pieces have positive codes and black ones negative.
 * init_precomputed_tables must have run before either path, or the key is built from empty tables.
 */
#include "board/position.h"

#include <cstdio>
#include <cstring>

#include "board/game_record.h"
#include "board/tables.h"

// Indexed by character code minus 'B', for 'B' .. 'r'.
const int8_t PIECE_LETTER_CODE[49] = {
    4, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 3, 0, 1, 5, 2,  // B .. R
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -4, 0,  // S .. c
    0, 0, 0, 0, 0, 0, 0, -6, 0, 0, -3, 0, -1, -5, -2,  // d .. r
};

namespace {

// Rebuilds every bitboard and the material from the board cells.
void rebuild_from_board(Position& pos) {
    // The sets are cleared first because the loop only adds bits; those of the previous position
    // would otherwise survive.
    pos.black_pieces = pos.white_pieces = 0;
    pos.black_pawns = pos.white_pawns = 0;
    pos.black_rooks = pos.white_rooks = 0;
    pos.black_knights = pos.white_knights = 0;
    pos.black_bishops = pos.white_bishops = 0;
    pos.black_queens = pos.white_queens = 0;
    for (int s = 0; s < 64; ++s) {
        int piece = pos.board[s];
        if (piece == 0) continue;
        Bitboard bit = Bitboard{1} << s;
        bool white = piece > 0;
        (white ? pos.white_pieces : pos.black_pieces) |= bit;
        switch (abs_piece(piece)) {
            case PIECE_PAWN: (white ? pos.white_pawns : pos.black_pawns) |= bit; break;
            case PIECE_ROOK: (white ? pos.white_rooks : pos.black_rooks) |= bit; break;
            case PIECE_KNIGHT: (white ? pos.white_knights : pos.black_knights) |= bit; break;
            case PIECE_BISHOP: (white ? pos.white_bishops : pos.black_bishops) |= bit; break;
            case PIECE_QUEEN: (white ? pos.white_queens : pos.black_queens) |= bit; break;
            // Kings land here: they have no bitboard of their own and show up only in white_pieces
            // or black_pieces.
            default: break;
        }
    }
    pos.occupied = pos.black_pieces | pos.white_pieces;
    pos.occupied_rot90 = rotate_bitboard_r90(pos.occupied);
    pos.occupied_a1h8 = rotate_bitboard_a1h8(pos.occupied);
    pos.occupied_a8h1 = rotate_bitboard_a8h1(pos.occupied);
    pos.white_material = material_points(pos, WHITE);
    pos.black_material = material_points(pos, BLACK);
}

bool fen_error(const char* message) {
    fputs(message, stderr);
    return false;
}

// Reads the piece placement into cells; returns the character after the blank that
// closed rank 1, or nullptr after reporting an error.
const char* read_placement(const char* p, int8_t* cells, int& white_king, int& black_king) {
    // file is at most 7 whenever a cell is written: it starts at 0, and the check at the bottom of
    // the loop stops a rank that runs on past its eighth square. A rank may end early, and its
    // remaining cells stay 0.
    for (int row = 0; row < 8; ++row) {
        int file = 0;
        for (;;) {
            unsigned char c = static_cast<unsigned char>(*p);
            if (c == '\0') {
                fen_error("BAD FEN - the text ends inside the board!\n");
                return nullptr;
            }
            // Blanks and '/' only close a rank; other characters below '0' and bytes
            // above 127 would move the file backwards.
            if (c < '0' || c > 127) {
                fen_error("BAD FEN - strange character in the board!\n");
                return nullptr;
            }
            // A digit skips that many empty files: in "4k3" the 4 moves file to 4, k is stored
            // there and the 3 brings file to 8, which the closing '/' then accepts.
            if (c <= '<') {
                file += c - '0';
            } else {
                int piece = piece_code_from_letter(static_cast<char>(c));
                cells[row * 8 + file] = static_cast<int8_t>(piece);
                if (piece == PIECE_KING) white_king = row * 8 + file;
                if (piece == -PIECE_KING) black_king = row * 8 + file;
                ++file;
            }
            char next = *++p;
            if (next == ' ' || next == '/') {
                if (row == 7 && next == '/') {
                    fen_error("BAD FEN - too many ranks!\n");
                    return nullptr;
                }
                ++p;
                break;
            }
            // A text that stops right after a rank's last square has not closed
            // the board: that is what is wrong with it, not the number of files.
            if (next == '\0') {
                fen_error("BAD FEN - the text ends inside the board!\n");
                return nullptr;
            }
            // Tested after the closing characters, since a full rank also leaves file at 8.
            if (file > 7) {
                fen_error("BAD FEN - too many files!\n");
                return nullptr;
            }
        }
    }
    return p;
}

}  // namespace

void set_initial_position(Position& pos) {
    static const int8_t BACK_RANK[8] = {2, 3, 4, 5, 6, 4, 3, 2};
    memset(pos.board, 0, sizeof pos.board);
    for (int f = 0; f < 8; ++f) {
        pos.board[f] = static_cast<int8_t>(-BACK_RANK[f]);
        pos.board[8 + f] = -PIECE_PAWN;
        pos.board[48 + f] = PIECE_PAWN;
        pos.board[56 + f] = BACK_RANK[f];
    }
    rebuild_from_board(pos);
    // rebuild_from_board does not locate the kings, so their squares, e1 and e8, are set by hand.
    pos.white_king_square = 60;
    pos.black_king_square = 4;
    pos.castling_rights = 15;
    pos.en_passant_square = -1;
    pos.side_to_move = WHITE;
    compute_hash_key(pos);
    clear_game_record();
}

bool parse_fen(Position& pos, const char* text, bool reset_game_record) {
    if (text == nullptr) return fen_error("BAD FEN - the text ends inside the board!\n");
    int8_t cells[64] = {};
    // Seeded with the current squares, so a text without a king keeps the old one;
    // present_king_square then gives -1, as the cell does not hold that king. With several kings
    // of one colour the last one read counts.
    int white_king = pos.white_king_square;
    int black_king = pos.black_king_square;

    const char* p = read_placement(text, cells, white_king, black_king);
    if (p == nullptr) return false;

    int side;
    if (*p == 'w' || *p == 'W') {
        side = WHITE;
    } else if (*p == 'b' || *p == 'B') {
        side = BLACK;
    } else if (*p == '\0') {
        return fen_error("BAD FEN - the text ends inside the board!\n");
    } else {
        fprintf(stderr, "BAD FEN - strange side to move \"%c\"!\n", *p);
        return false;
    }

    // Fields 3 and 4 may be missing: a text that ends after the side to move gives no castling
    // rights and no en-passant square.
    int rights = 0;
    int en_passant = -1;
    if (p[1] != '\0' && p[2] != '\0') {
        const char* c = p + 2;
        for (; *c != ' ' && *c != '\0'; ++c) {
            switch (*c) {
                case 'K': rights |= CASTLE_WHITE_SHORT; break;
                case 'Q': rights |= CASTLE_WHITE_LONG; break;
                case 'k': rights |= CASTLE_BLACK_SHORT; break;
                case 'q': rights |= CASTLE_BLACK_LONG; break;
                case '-': break;
                default:
                    fprintf(stderr, "BAD FEN - strange castling permission \"%c\"!\n", *c);
                    return false;
            }
        }
        // The en-passant field starts two places after the last castling character.
        if (*c != '\0' && c[1] != '\0') {
            const char* e = c + 1;
            if (*e != '-') {
                char letter = e[0], digit = e[1];
                bool ok = letter >= 'a' && letter <= 'h' &&
                          ((digit == '6' && side == WHITE) || (digit == '3' && side == BLACK));
                if (ok) {
                    // For e6, s = 4 + 8 * 2 = 20. With white to move, a black pawn must stand on
                    // e5 (28) while e6 and e7 (12) are empty, as they are right after e7-e5. The
                    // digit test keeps s in row 2 or 5, so s - 8 and s + 8 stay on the board.
                    int s = (letter - 'a') + 8 * ('8' - digit);
                    if (side == WHITE)
                        ok = cells[s + 8] == -PIECE_PAWN && cells[s] == 0 && cells[s - 8] == 0;
                    else
                        ok = cells[s - 8] == PIECE_PAWN && cells[s] == 0 && cells[s + 8] == 0;
                    if (ok) en_passant = s;
                }
                if (!ok) {
                    char shown[3] = {letter, digit, '\0'};
                    fprintf(stderr, "BAD FEN - strange EP square \"%s\"!\n", shown);
                    return false;
                }
            }
        }
    }

    // Nothing past this point can fail. New checks belong above it, since pos is overwritten from
    // here on.
    memcpy(pos.board, cells, sizeof cells);
    pos.white_king_square = white_king;
    pos.black_king_square = black_king;
    pos.side_to_move = side;
    pos.castling_rights = rights;
    pos.en_passant_square = en_passant;
    rebuild_from_board(pos);
    // Reads the cells and the castling rights, so both have to be final by now.
    compute_hash_key(pos);
    if (reset_game_record) clear_game_record();
    return true;
}

void format_position_key(const Position& pos, char* out) {
    static const char LETTERS[] = "kqbnrp.PRNBQK";
    char* o = out;
    for (int row = 0; row < 8; ++row) {
        int empty = 0;
        for (int f = 0; f < 8; ++f) {
            int piece = pos.board[row * 8 + f];
            if (piece == 0) {
                ++empty;
                continue;
            }
            // A pending run of empty cells is written before the piece that ends it, and again at
            // the end of the row, so a king alone on e8 gives 4k3.
            if (empty) *o++ = static_cast<char>('0' + empty);
            empty = 0;
            *o++ = (piece >= -6 && piece <= 6) ? LETTERS[piece + 6] : '?';
        }
        if (empty) *o++ = static_cast<char>('0' + empty);
        if (row < 7) *o++ = '/';
    }
    *o++ = ' ';
    *o++ = pos.side_to_move == WHITE ? 'w' : 'b';
    *o++ = ' ';
    if (pos.castling_rights & 15) {
        if (pos.castling_rights & CASTLE_WHITE_SHORT) *o++ = 'K';
        if (pos.castling_rights & CASTLE_WHITE_LONG) *o++ = 'Q';
        if (pos.castling_rights & CASTLE_BLACK_SHORT) *o++ = 'k';
        if (pos.castling_rights & CASTLE_BLACK_LONG) *o++ = 'q';
    } else {
        *o++ = '-';
    }
    *o++ = ' ';
    // Square 20 is written as e6: 20 & 7 = 4 gives the file and 8 - (20 >> 3) = 6 the rank.
    if (pos.en_passant_square < 0 || pos.en_passant_square > 63) {
        *o++ = '-';
    } else {
        *o++ = static_cast<char>('a' + (pos.en_passant_square & 7));
        *o++ = static_cast<char>('8' - (pos.en_passant_square >> 3));
    }
    *o = '\0';
}

// Kings are left out, as PIECE_POINTS gives them 1000. The initial position has 39 a side: 8 for
// pawns, 10 for rooks, 12 for knights and bishops and 9 for the queen.
int material_points(const Position& pos, int side) {
    int total = 0;
    for (int s = 0; s < 64; ++s) {
        int piece = pos.board[s];
        if (piece == 0 || piece == PIECE_KING || piece == -PIECE_KING) continue;
        if ((side == WHITE) == (piece > 0)) total += PIECE_POINTS[abs_piece(piece) & 7];
    }
    return total;
}

void print_piece_char(int piece) {
    static const char* const CELLS[13] = {"k", "q", "b", "n", "r", "p", ".", "P", "R", "N", "B", "Q", "K"};
    if (piece < -6 || piece > 6) return;
    printf("%s", CELLS[piece + 6]);
}

void print_board(const Position& pos) {
    printf("\n");
    for (int row = 0; row < 8; ++row) {
        for (int f = 0; f < 8; ++f) {
            print_piece_char(pos.board[row * 8 + f]);
            printf(" ");
        }
        printf("\n");
    }
    printf("\n");
}

int piece_code_from_letter(char c) {
    // The bounds keep the table index within 0 .. 48.
    if (c < 'B' || c > 'r') return 0;
    return PIECE_LETTER_CODE[c - 'B'];
}

// e4 gives 4 + 8 * 4 = 36. Ranges are not checked: i4 would give 40, which is a3, so the caller
// has to test the characters first.
Square square_from_chars(char file, char rank) {
    char upper = (file >= 'a' && file <= 'z') ? static_cast<char>(file - 'a' + 'A') : file;
    return (upper - 'A') + 8 * ('8' - rank);
}

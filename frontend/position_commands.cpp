#include "frontend/position_commands.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "board/game_record.h"
#include "board/leading_number.h"
#include "board/legality.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/position.h"
#include "board/settings.h"
#include "board/tables.h"
#include "frontend/book.h"
#include "frontend/file_questions.h"
#include "frontend/text_util.h"
#include "search/transposition_table.h"

namespace {

// An en-passant square survives an edit only while the pawn that just made its
// double step still stands beyond it and the two squares it passed are empty.
bool en_passant_still_possible(const Position& pos) {
    const int s = pos.en_passant_square;
    if (s < 0 || s > 63) return false;
    const int8_t* b = pos.board;
    if (pos.side_to_move == WHITE)
        return (s >> 3) == 2 && b[s + 8] == -PIECE_PAWN && b[s] == 0 && b[s - 8] == 0;
    return (s >> 3) == 5 && b[s - 8] == PIECE_PAWN && b[s] == 0 && b[s + 8] == 0;
}

// What an xboard interface assumes after sending an edited position: a side may
// castle wherever its king and that rook stand on their home squares.
int castling_rights_by_home_squares(const Position& pos) {
    const int8_t* b = pos.board;
    int rights = 0;
    if (b[60] == PIECE_KING) {
        if (b[63] == PIECE_ROOK) rights |= CASTLE_WHITE_SHORT;
        if (b[56] == PIECE_ROOK) rights |= CASTLE_WHITE_LONG;
    }
    if (b[4] == -PIECE_KING) {
        if (b[7] == -PIECE_ROOK) rights |= CASTLE_BLACK_SHORT;
        if (b[0] == -PIECE_ROOK) rights |= CASTLE_BLACK_LONG;
    }
    return rights;
}

void print_hint(Move m) {
    fputs(protocol_mode ? "Hint: " : "I suggest you play ", stdout);
    print_move_coordinates(m, false, stdout);
    printf("\n");
}

}  // namespace

void goto_move(Position& pos, char* move_number, char* side) {
    upper_case(side);
    const long long n = read_leading_number(move_number);
    long long target;
    if (strcmp(side, "B") == 0 || strcmp(side, "BLACK") == 0) {
        target = 2 * n - 1;
    } else if (strcmp(side, "W") == 0 || strcmp(side, "WHITE") == 0) {
        target = 2 * n - 2;
    } else {
        printf("Error - Illegal Side!\n");
        return;
    }
    bool reachable = target >= 0 && target < MAX_GAME_PLIES;
    for (long long ply = game_ply; reachable && ply < target; ++ply)
        if (game_moves[ply] == NO_MOVE) reachable = false;
    if (!reachable) {
        printf("Error - Illegal Move Number!\n");
        return;
    }
    while (game_ply < target) {
        make_move(game_undo[game_ply], pos, game_moves[game_ply]);
        ++game_ply;
    }
    while (game_ply > target) {
        --game_ply;
        unmake_move(pos, game_moves[game_ply], game_undo[game_ply]);
    }
    print_board(pos);
}

void print_move_list(const char* first, const char* last) {
    const int a = read_leading_number(first);
    const int b = read_leading_number(last);
    if (a < 1 || a > 499) {
        printf("Error - Illegal Starting Move!\n");
        return;
    }
    if (b < a || b > 499) {
        printf("Error - Illegal Ending Move!\n");
        return;
    }
    for (int ply = 0; ply <= 2 * a - 2; ++ply) {
        if (game_moves[ply] == NO_MOVE) {
            printf("Error - Illegal Starting Move!\n");
            return;
        }
    }
    for (int n = a; n <= b; ++n) {
        printf("\n%d.  ", n);
        if (n < 100) printf(" ");
        if (n < 10) printf(" ");
        const Move white_move = game_moves[2 * n - 2];
        const Move black_move = game_moves[2 * n - 1];
        print_move_coordinates(white_move, true, stdout);
        printf("   ");
        print_move_coordinates(black_move, true, stdout);
        if (white_move == NO_MOVE || black_move == NO_MOVE) break;
    }
    printf("\n\n");
}

void edit_board() {
    int colour = 1;   // sign of the pieces placed: white first
    char line[SETTING_TEXT_MAX + 1];
    while (read_answer_line(line, SETTING_TEXT_MAX)) {
        if (strcmp(line, "#") == 0) {
            parse_fen(game_position,
                      game_position.side_to_move == WHITE ? "8/8/8/8/8/8/8/8 w - -" : "8/8/8/8/8/8/8/8 b - -", true);
        } else if (strcmp(line, "c") == 0 || strcmp(line, "C") == 0) {
            colour = -colour;
        } else if (strlen(line) == 3) {
            const char file = static_cast<char>(toupper(static_cast<unsigned char>(line[1])));
            const char rank = line[2];
            if (file < 'A' || file > 'H' || rank < '1' || rank > '8') {
                printf("Illegal Location!\n");
                break;
            }
            const int square = (file - 'A') + 8 * ('8' - rank);
            int kind;
            switch (toupper(static_cast<unsigned char>(line[0]))) {
                case 'B': kind = PIECE_BISHOP; break;
                case 'K': kind = PIECE_KING; break;
                case 'N': kind = PIECE_KNIGHT; break;
                case 'P': kind = PIECE_PAWN; break;
                case 'Q': kind = PIECE_QUEEN; break;
                case 'R': kind = PIECE_ROOK; break;
                default: kind = 0; break;
            }
            if (kind) game_position.board[square] = static_cast<int8_t>(colour * kind);
            else printf("Illegal Piece!\n");
        }
        // A line is taken as it stands before its '.' ends the editing.
        if (line[0] == '.') break;
    }

    // The board was changed cell by cell: every other field is rebuilt from it by
    // reading the position back. An en-passant square the edit made impossible
    // would be refused by the reader, so it goes first.
    if (!en_passant_still_possible(game_position)) game_position.en_passant_square = -1;
    if (protocol_mode) game_position.castling_rights = castling_rights_by_home_squares(game_position);
    char key[112];
    format_position_key(game_position, key);
    parse_fen(game_position, key, true);
}

void give_hint() {
    int percent = 0;
    Move m = probe_opening_book(game_position, &percent);
    if (m != NO_MOVE) {
        print_hint(complete_special_flag(m));
        return;
    }
    compute_hash_key(game_position);
    const HashEntry* entry = probe_hash_table(game_position);
    if (!entry) {
        if (!protocol_mode) printf("No Suggested Move Available\n");
        return;
    }
    if (entry->best_move == NO_MOVE) return;
    // The key leaves out the en-passant square, and another position may share it:
    // the entry's move is shown only when it can be played here.
    if (!is_legal_move(game_position, entry->best_move)) {
        if (!protocol_mode) printf("No Suggested Move Available\n");
        return;
    }
    print_hint(entry->best_move);
}

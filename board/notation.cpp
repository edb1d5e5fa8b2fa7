/*
 * Turns move words into text and typed text into moves, and plays castling commands. Parsing has
 * two stages: read_form turns the upper-cased characters into Conditions, then parse_move makes
 * the generated moves one by one, drops those that leave the king in check and compares the rest
 * through matches. A text is accepted when exactly one move meets it, and the word returned is the
 * generator's, flags included. Castling words are recognised before this and tested with
 * is_legal_move. Parsing and algebraic output both make and unmake moves on the caller's position,
 * so nothing else may use it meanwhile.
 */
#include "board/notation.h"

#include <cctype>
#include <cstring>

#include "board/attacks.h"
#include "board/game_record.h"
#include "board/legality.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/settings.h"
#include "board/tables.h"

namespace {

// Square 0 is a8 and 63 is h1: 60 has file 4 and row 7, which gives e1.
inline char file_letter(int s) { return static_cast<char>('a' + (s & 7)); }
inline char rank_digit(int s) { return static_cast<char>('8' - (s >> 3)); }

// Indexed by the promotion code; a 0 entry means no letter is written.
constexpr char PROMOTION_LETTER[8] = {0, 'q', 'r', 'n', 'b', 0, 0, 0};

// ---- Move parser -------------------------------------------------------------------

constexpr int ANY = -1;
// Longer input is cut here before parsing; the buffer has one more place for the terminator.
constexpr int MAX_TEXT = 259;

// The b-file or bishop reading of a text starting with B.
enum BLetter { B_NONE, B_BOTH };

// Each field set narrows the moves accepted, and ANY leaves it open. A text of a known form that
// names no real square sets impossible: it matches nothing but can still be reported as an illegal
// move, whereas an unknown form is turned down silently.
struct Conditions {
    int kind = ANY;        // piece-code magnitude standing on the target after the move
    int from = ANY;
    int to = ANY;
    int from_file = ANY;
    int from_row = ANY;
    int promotion = ANY;   // promotion code; ANY also accepts a plain move
    bool impossible = false;
    BLetter b_letter = B_NONE;
    int b_digit_row = ANY;  // the digit of the B forms, as a row (ANY without one)
};

inline bool is_file(char c) { return c >= 'A' && c <= 'H'; }
inline bool is_rank(char c) { return c >= '1' && c <= '8'; }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_letter(char c) { return c >= 'A' && c <= 'Z'; }
inline bool is_capture_mark(char c) { return c == 'X' || c == '*'; }
inline bool is_promotion_letter(char c) { return c == 'Q' || c == 'R' || c == 'N' || c == 'B'; }
inline bool is_piece_letter(char c) { return piece_code_from_letter(c) > 0; }

// An unknown letter gives ANY, which accepts a plain move and any promotion. The forms that
// require a real letter therefore test it before calling this.
int promotion_code(char c) {
    switch (c) {
        case 'Q': return PROMOTION_QUEEN;
        case 'R': return PROMOTION_ROOK;
        case 'N': return PROMOTION_KNIGHT;
        case 'B': return PROMOTION_BISHOP;
        default: return ANY;
    }
}

// A square from a file letter and a rank digit; characters outside a-h / 1-8 name
// no square, so the conditions can never be met.
void set_square(int& field, char file, char rank, Conditions& c) {
    if (is_file(file) && is_rank(rank)) field = square_from_chars(file, rank);
    else c.impossible = true;
}

// A from-file or from-rank condition; characters outside a-h / 1-8 can never be met.
void set_file(int& field, char file, Conditions& c) {
    if (is_file(file)) field = file - 'A';
    else c.impossible = true;
}
void set_row(int& field, char rank, Conditions& c) {
    if (is_rank(rank)) field = '8' - rank;
    else c.impossible = true;
}

// The two characters before the target in the forms P g, B d, P d, c d and c g (of a
// four-character text, or of a five-character text with the capture mark third).
void read_origin(const char* t, Conditions& c) {
    // The order of the tests matters. A piece letter with a second letter is piece and file; B
    // with a digit is set aside as ambiguous before the next case could claim it as a bishop; what
    // is left with a digit, such as e2, is an origin square.
    if (is_piece_letter(t[0]) && is_letter(t[1])) {
        c.kind = piece_code_from_letter(t[0]);
        set_file(c.from_file, t[1], c);
    } else if (t[0] == 'B' && is_digit(t[1])) {
        c.b_letter = B_BOTH;
        set_row(c.b_digit_row, t[1], c);
    } else if (is_piece_letter(t[0]) && is_digit(t[1])) {
        c.kind = piece_code_from_letter(t[0]);
        set_row(c.from_row, t[1], c);
    } else if (is_digit(t[1])) {
        set_square(c.from, t[0], t[1], c);
    } else {
        c.impossible = true;
    }
}

// Reads the form of the text; false for the forms whose characters are tested
// (a silent NO_MOVE).
bool read_form(const char* t, int len, char first_original, Conditions& c) {
    switch (len) {
        case 2:
            if (!is_file(t[0]) || !is_rank(t[1])) return false;
            c.kind = PIECE_PAWN;
            // Tying the origin to the target's file makes this a push: e4 sets file 4 and target
            // 36, so a pawn capturing on e4 from another file does not match.
            set_file(c.from_file, t[0], c);
            set_square(c.to, t[0], t[1], c);
            return true;
        case 3:
            // A digit in second place means the text starts with a square, as in e8q; otherwise it
            // is piece and target, as in Nf3. There the last character is left to set_square, so
            // Nf9 becomes impossible and not an unknown form.
            if (is_digit(t[1])) {   // f r q
                if (!is_file(t[0]) || !is_rank(t[1]) || !is_promotion_letter(t[2])) return false;
                c.kind = PIECE_PAWN;
                set_file(c.from_file, t[0], c);
                set_square(c.to, t[0], t[1], c);
                c.promotion = promotion_code(t[2]);
                return true;
            }
            if (!is_piece_letter(t[0]) || !is_file(t[1])) return false;   // P f r
            c.kind = piece_code_from_letter(t[0]);
            set_square(c.to, t[1], t[2], c);
            return true;
        case 4:
            if (t[2] == '=') {   // f r = q
                if (!is_file(t[0]) || !is_rank(t[1]) || !is_promotion_letter(t[3])) return false;
                c.kind = PIECE_PAWN;
                set_file(c.from_file, t[0], c);
                set_square(c.to, t[0], t[1], c);
                c.promotion = promotion_code(t[3]);
                return true;
            }
            set_square(c.to, t[2], t[3], c);
            // With the mark second, the origin is a single letter: a pawn's file in exd5, a piece
            // in Nxd5. Bxc3 could be either and waits for the B rules below.
            if (is_capture_mark(t[1])) {
                if (t[0] == 'B') {
                    c.b_letter = B_BOTH;
                } else if (is_piece_letter(t[0])) {
                    c.kind = piece_code_from_letter(t[0]);
                } else {
                    c.kind = PIECE_PAWN;
                    set_file(c.from_file, t[0], c);
                }
            } else {
                read_origin(t, c);
            }
            break;
        case 5:
            if (is_capture_mark(t[2])) {
                set_square(c.to, t[3], t[4], c);
                read_origin(t, c);
            } else if (is_capture_mark(t[1])) {   // f x f r s
                c.kind = PIECE_PAWN;
                set_file(c.from_file, t[0], c);
                set_square(c.to, t[2], t[3], c);
                c.promotion = promotion_code(t[4]);
            } else {   // f r f r s
                // Five characters without a capture mark are read as a promotion in coordinates,
                // such as e7e8q, hence the pawn.
                c.kind = PIECE_PAWN;
                set_square(c.from, t[0], t[1], c);
                set_square(c.to, t[2], t[3], c);
                c.promotion = promotion_code(t[4]);
            }
            break;
        case 6:
            c.kind = PIECE_PAWN;
            // In exd8=q the character before the last is not examined; the promotion is read from
            // t[5].
            if (is_capture_mark(t[1])) {   // f x f r s s
                set_file(c.from_file, t[0], c);
                set_square(c.to, t[2], t[3], c);
            } else if (is_capture_mark(t[2])) {   // f r x f r s
                set_square(c.from, t[0], t[1], c);
                set_square(c.to, t[3], t[4], c);
            } else {
                c.impossible = true;
            }
            c.promotion = promotion_code(t[5]);
            break;
        default:
            return false;
    }

    // Upper-casing has merged the b-file with the bishop, and the settings may now pick one
    // reading. If neither setting applies, b_letter stays B_BOTH and matches_b_reading tries both
    // against each move.
    if (c.b_letter == B_BOTH) {
        if (protocol_mode && len == 4) {
            // b-file: a pawn capture from it, or any piece from b<digit>.
            c.b_letter = B_NONE;
            // b2b4 gets the origin b2 and leaves the piece open, while bxc3 gets a pawn from file
            // 1.
            if (is_digit(t[1])) {
                set_square(c.from, 'B', t[1], c);
            } else {
                c.kind = PIECE_PAWN;
                c.from_file = 1;
            }
        } else if (strict_san_input) {
            c.b_letter = B_NONE;
            // The text as typed still has its case: a small b means the pawn and a capital B the
            // bishop. A digit after it, if present, becomes the origin's row in both readings.
            if (first_original == 'b') {
                c.kind = PIECE_PAWN;
                c.from_file = 1;
            } else {
                c.kind = PIECE_BISHOP;
            }
            c.from_row = c.b_digit_row;
        }
    }
    return true;
}

// Whether a legal move, already made on pos, meets the conditions of a B text read
// both ways: a b-file pawn, a piece from b<digit>, or a bishop.
bool matches_b_reading(const Position& pos, const Conditions& c, int from, int to, int kind, int promotion) {
    if (to != c.to) return false;
    const bool with_digit = c.b_digit_row != ANY;
    // With a digit the pawn's row must agree, as in b2b4. Without one, as in bxc3, a promoting
    // pawn is refused.
    if (kind == PIECE_PAWN && (from & 7) == 1) {
        if (with_digit) {
            if ((from >> 3) == c.b_digit_row) return true;
        } else if (promotion == 0) {
            return true;
        }
    }
    if (with_digit && kind != PIECE_PAWN && kind != PIECE_BISHOP && (from & 7) == 1 && (from >> 3) == c.b_digit_row)
        return true;
    if (kind == PIECE_BISHOP && promotion == 0) {
        if (!with_digit) return true;
        // The digit after B can name the square b<digit> or the rank that tells two bishops on one
        // file apart. The first reading fits a bishop from the b-file at once; the second needs
        // the other bishop searched for below.
        if ((from >> 3) != c.b_digit_row) return false;
        if ((from & 7) == 1) return true;
        // Another bishop of the mover on the file it left, the one nearest rank 8,
        // lying on a diagonal with the target.
        const int bishop = pos.side_to_move == BLACK ? PIECE_BISHOP : -PIECE_BISHOP;   // mover's code
        // The first other bishop found decides, and pieces in its way are not considered. For B1e3
        // with bishops on c1 and c5, the one on c5 (row 3, file 2) differs from e3 (row 5, file 4)
        // by -2 in both, so the text fits.
        for (int row = 0; row < 8; ++row) {
            int s = row * 8 + (from & 7);
            if (s == from || pos.board[s] != bishop) continue;
            int dr = (s >> 3) - (to >> 3), df = (s & 7) - (to & 7);
            return dr == df || dr == -df;
        }
    }
    return false;
}

bool matches(const Position& pos, const Conditions& c, Move m, int moved_kind) {
    const int from = m & 63, to = (m >> 6) & 63, promotion = (m >> 12) & 7;
    // While both readings are open the remaining fields are passed over, since matches_b_reading
    // tests piece and origin itself.
    if (c.b_letter == B_BOTH) return matches_b_reading(pos, c, from, to, moved_kind, promotion);
    if (c.kind != ANY && c.kind != moved_kind) return false;
    if (c.from != ANY && c.from != from) return false;
    if (c.to != ANY && c.to != to) return false;
    if (c.from_file != ANY && c.from_file != (from & 7)) return false;
    if (c.from_row != ANY && c.from_row != (from >> 3)) return false;
    if (c.promotion != ANY && c.promotion != promotion) return false;
    return true;
}

// The castling word of the text, or NO_MOVE.
Move castling_word(const char* t, const Position& pos) {
    const bool white = pos.side_to_move == WHITE;
    // The long word contains the short one, so it must be tested first. The search covers the
    // whole text, so a check mark after the word does no harm.
    if (strstr(t, "O-O-O") || strstr(t, "0-0-0")) return white ? WHITE_LONG_CASTLE_MOVE : BLACK_LONG_CASTLE_MOVE;
    if (strstr(t, "O-O") || strstr(t, "0-0")) return white ? WHITE_SHORT_CASTLE_MOVE : BLACK_SHORT_CASTLE_MOVE;
    const bool white_king_home = pos.board[60] == PIECE_KING;
    const bool black_king_home = pos.board[4] == -PIECE_KING;
    // With the king on e1, e1g1 can mean nothing but castling. With another piece there the text
    // goes on to the ordinary reader as a move between two squares.
    if (strstr(t, "E1G1") && white_king_home) return WHITE_SHORT_CASTLE_MOVE;
    if (strstr(t, "E8G8") && black_king_home) return BLACK_SHORT_CASTLE_MOVE;
    if (strstr(t, "E1C1") && white_king_home) return WHITE_LONG_CASTLE_MOVE;
    if (strstr(t, "E8C8") && black_king_home) return BLACK_LONG_CASTLE_MOVE;
    return NO_MOVE;
}

}  // namespace

void print_move_coordinates(Move m, bool pad, FILE* out) {
    if (m == NO_MOVE) return;
    const int from = m & 63, to = (m >> 6) & 63;
    if (move_is_castling(m)) {
        if (to > from) fputs(pad ? "O-O  " : "O-O", out);
        else fputs(pad ? "O-O-O " : "O-O-O", out);
        return;
    }
    // At most seven characters are used: two squares, a promotion letter, the pad and the
    // terminator.
    char text[8];
    int n = 0;
    text[n++] = file_letter(from);
    text[n++] = rank_digit(from);
    text[n++] = file_letter(to);
    text[n++] = rank_digit(to);
    if (PROMOTION_LETTER[(m >> 12) & 7]) text[n++] = PROMOTION_LETTER[(m >> 12) & 7];
    if (pad) text[n++] = ' ';
    text[n] = '\0';
    fputs(text, out);
}

// Returns the start of out, which needs room for six characters. NO_MOVE gives an empty string,
// and castling is written as the king's two squares, not as a word.
char* format_move_uci(char* out, Move m) {
    int n = 0;
    if (m != NO_MOVE) {
        const int from = move_from(m), to = move_to(m);
        out[n++] = file_letter(from);
        out[n++] = rank_digit(from);
        out[n++] = file_letter(to);
        out[n++] = rank_digit(to);
        if (const char p = PROMOTION_LETTER[move_promotion(m)]) out[n++] = p;
    }
    out[n] = '\0';
    return out;
}

void print_move_uci(Move m, FILE* out) {
    char text[8];
    fputs(format_move_uci(text, m), out);
}

// Returns a pointer to the terminator, not to the start, so a caller can append. pos must be the
// position before the move, because the moving piece and the capture are read from it.
char* format_move_san(char* out, Move m, Position& pos) {
    char* o = out;
    if (m == NO_MOVE) {
        *o = '\0';
        return o;
    }
    const int from = m & 63, to = (m >> 6) & 63, promotion = (m >> 12) & 7;
    if (move_is_castling(m)) {
        const char* word = to > from ? "O-O" : "O-O-O";
        while (*word) *o++ = *word++;
    } else {
        const int piece = pos.board[from];
        const int kind = abs_piece(piece);
        if (kind == PIECE_PAWN) {
            // A pawn that changes file is capturing and starts with its file, as in exd5; a pushed
            // pawn gets no prefix.
            if ((from & 7) != (to & 7)) *o++ = file_letter(from);
        } else {
            *o++ = " PRNBQK"[kind & 7];
        }
        if (kind >= PIECE_ROOK && kind <= PIECE_QUEEN) {
            Bitboard same = 0;
            for (int s = 0; s < 64; ++s)
                if (pos.board[s] == piece) same |= square_bit[s];
            if (count_bits(same) > 1) {
                // Looking back from the target finds the pieces of the same kind and colour that
                // could go there. Pins are not considered, so a pinned twin still calls for a
                // distinguishing mark.
                Bitboard reach;
                switch (kind) {
                    case PIECE_KNIGHT: reach = knight_attacks[to]; break;
                    case PIECE_ROOK: reach = rook_attacks_from(pos, to); break;
                    case PIECE_BISHOP: reach = bishop_attacks_from(pos, to); break;
                    default: reach = queen_attacks_from(pos, to); break;
                }
                Bitboard rivals = same & reach;
                if (count_bits(rivals) > 1) {
                    // The file is enough when no rival shares it: knights on b1 and f3 give Nbd2.
                    // With knights on b1 and b3 the file says nothing, so the rank is written,
                    // N1d2.
                    if (count_bits(rivals & file_mask[from & 7]) == 1) *o++ = file_letter(from);
                    else *o++ = rank_digit(from);
                }
            }
        }
        // Castling took the other branch, so the flag here means en passant, whose target square
        // is empty.
        if (pos.board[to] != 0 || (m & MOVE_SPECIAL)) *o++ = 'x';
        *o++ = file_letter(to);
        *o++ = rank_digit(to);
        if (promotion) {
            *o++ = '=';
            *o++ = PROMOTION_LETTER[promotion];
        }
    }
    UndoRecord undo;
    // Check and mate belong to the position after the move, so it is made, the side then to move
    // is asked, and the move is taken back before returning.
    make_move(undo, pos, m);
    int kind = in_check(pos, pos.side_to_move);
    if (kind != CHECK_NONE) *o++ = is_checkmated(pos, kind) ? '#' : '+';
    unmake_move(pos, m, undo);
    *o = '\0';
    return o;
}

Move parse_move(const char* text, Position& pos, bool verbose) {
    // With the game record full, text is refused without a message even when verbose is set.
    if (game_ply >= MAX_GAME_PLIES - 1 || text == nullptr) return NO_MOVE;
    char t[MAX_TEXT + 1];
    int len = 0;
    while (len < MAX_TEXT && text[len] != '\0') {
        // The cast keeps toupper defined for characters that are negative where char is signed.
        t[len] = static_cast<char>(toupper(static_cast<unsigned char>(text[len])));
        ++len;
    }
    t[len] = '\0';

    Move castle = castling_word(t, pos);
    if (castle != NO_MOVE) {
        // Once a castling word is found the text never reaches the ordinary forms: the castling is
        // legal or the text is refused.
        if (is_legal_move(pos, castle)) return castle;
        if (verbose) print_user_error(ERROR_ILLEGAL_MOVE);
        return NO_MOVE;
    }

    // A check or mate mark is dropped by shortening len alone: Nf3+ goes from 4 to 3. The buffer
    // still holds the mark, so read_form must go by len and not by the terminator.
    if (strchr(t, '+') || strchr(t, '#')) --len;
    if (len < 2 || len > 6) return NO_MOVE;

    Conditions c;
    if (!read_form(t, len, text[0], c)) return NO_MOVE;

    Move found = NO_MOVE;
    int count = 0;
    // Conditions that cannot be met skip the search, which leaves count at 0 and leads to the
    // illegal-move message.
    if (!c.impossible) {
        const int side = pos.side_to_move;
        Move list[MAX_MOVES];
        Move* end = generate_moves(pos, side, list);
        // The second match ends the walk, being enough to show the text is ambiguous. A bare e8
        // with a pawn free to advance from e7 ends this way, as the queen and rook promotions both
        // fit.
        for (Move* m = list; m < end && count < 2; ++m) {
            // Castling has its own words above, and the generator writes it without testing for
            // attacks.
            if (move_is_castling(*m)) continue;
            UndoRecord undo;
            make_move(undo, pos, *m);
            // A move that exposes the mover's own king must not count, or a pinned piece could
            // make a clear text look ambiguous.
            if (in_check(pos, side) == CHECK_NONE) {
                // After a promotion the target holds the new piece, while the conditions speak of
                // the pawn.
                const int moved_kind = ((*m >> 12) & 7) ? PIECE_PAWN : abs_piece(pos.board[(*m >> 6) & 63]);
                if (matches(pos, c, *m, moved_kind)) {
                    if (++count == 1) found = *m;
                }
            }
            // Runs for matches and failures alike, the second match included, so pos is back as it
            // was when the loop ends.
            unmake_move(pos, *m, undo);
        }
    }
    if (count == 1) return found;
    if (verbose) {
        if (count > 1) printf("Error - Ambiguous Move!\n");
        else print_user_error(ERROR_ILLEGAL_MOVE);
    }
    return NO_MOVE;
}

// kind is 1 for short and 2 for long. The result is 2 when the castling was played and 0 when it
// was refused; a full record prints a message, while an illegal castling is left to the caller to
// report.
int castle_from_command(Position& pos, int kind) {
    if (kind != 1 && kind != 2) return 0;
    const Move m = pos.side_to_move == WHITE ? (kind == 1 ? WHITE_SHORT_CASTLE_MOVE : WHITE_LONG_CASTLE_MOVE)
                                             : (kind == 1 ? BLACK_SHORT_CASTLE_MOVE : BLACK_LONG_CASTLE_MOVE);
    if (!is_legal_move(pos, m)) return 0;
    if (game_ply >= MAX_GAME_PLIES - 1) {
        printf("Error - Already On Last Move!\n");
        return 0;
    }
    // Legality was asked of pos, but the record gets just the move, so pos must be the position
    // the game record stands at.
    play_on_game_record(m);
    return 2;
}

void print_user_error(int code) {
    static const char* const MESSAGES[5] = {
        "Error - Illegal Input!\n",
        "Error - Unrecognised Command!\n",
        "Error - Illegal Move!\n",
        "Error - Already on First Move!\n",
        "Error - Already on Last Move!\n",
    };
    // A code outside 0 to 4 prints nothing instead of reading past the table.
    if (code >= 0 && code < 5) fputs(MESSAGES[code], stdout);
}

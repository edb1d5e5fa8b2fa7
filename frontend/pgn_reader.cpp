#include "frontend/pgn_reader.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "board/game_record.h"
#include "board/leading_number.h"
#include "board/make_move.h"
#include "board/notation.h"
#include "board/position.h"
#include "board/settings.h"
#include "frontend/text_util.h"
#include "platform/platform.h"

namespace {

void skip_rest_of_line(FILE* file) {
    int c;
    while ((c = getc(file)) != EOF && c != '\n') {
    }
}

// The text after the first double quote of a tag line, or nullptr.
const char* tag_value(const char* line) {
    const char* quote = strchr(line, '"');
    return quote ? quote + 1 : nullptr;
}

// The value ends at the first quote that is not escaped: a tag value writes a
// quote as \" and a backslash as \\. Any other backslash stands for itself.
void read_tag_name(const char* line, char* name) {
    const char* value = tag_value(line);
    if (!value || !name) return;
    int n = 0;
    while (*value && *value != '"' && n < PGN_NAME_SIZE - 1) {
        if (value[0] == '\\' && (value[1] == '"' || value[1] == '\\')) ++value;
        name[n++] = *value++;
    }
    name[n] = '\0';
}

// A tag is known by its name alone, in any case (the line has been upper-cased), so
// that a value or a longer name holding a known one ("BlackTeam", "Black Forest
// Open") sets nothing. The line is what follows the opening bracket. *result stays
// negative until a Result tag is read.
// Whether the tag line (what follows the opening bracket) names this tag.
bool tag_is(const char* line, const char* tag) {
    while (*line == ' ' || *line == '\t') ++line;
    const size_t length = strcspn(line, " \t\"");
    return length == strlen(tag) && strncmp(line, tag, length) == 0;
}

void read_tag_line(const char* line, int* result, int* white_rating, int* black_rating, char* white_name,
                   char* black_name) {
    const char* value = tag_value(line);
    if (!value) return;
    auto is = [line](const char* tag) { return tag_is(line, tag); };
    if (is("RESULT")) {
        if (value[0] == '0') *result = PGN_BLACK_WON;
        else if (value[0] == '1' && value[1] == '-') *result = PGN_WHITE_WON;
        else if (*result < 0) *result = PGN_OTHER_RESULT;
    }
    if (is("WHITEELO")) *white_rating = read_leading_number(value);
    if (is("BLACKELO")) *black_rating = read_leading_number(value);
    if (is("WHITE")) read_tag_name(line, white_name);
    if (is("BLACK")) read_tag_name(line, black_name);
}

// The seven tags every exported game carries, each once. A second one in what
// reads as one tag section is the next game's: the game before it had no moves
// and not even a result after its tags. Returns the tag's bit, or 0 for any other
// tag. The line is what follows the opening bracket, upper-cased.
unsigned roster_tag_bit(const char* line) {
    static const char* const ROSTER[] = {"EVENT", "SITE", "DATE", "ROUND", "WHITE", "BLACK", "RESULT"};
    for (unsigned i = 0; i < sizeof ROSTER / sizeof ROSTER[0]; ++i)
        if (tag_is(line, ROSTER[i])) return 1u << i;
    return 0;
}

// Skips a brace comment whose "{" has been read: only "}" closes it. False when
// the file ends inside it.
bool skip_comment(FILE* file) {
    int c;
    while ((c = getc(file)) != EOF)
        if (c == '}') return true;
    return false;
}

// Skips a variation whose "(" has been read, with the variations nested in it;
// brace and rest-of-line comments and escape lines inside are skipped whole, so
// their brackets do not count.
bool skip_variation(FILE* file) {
    int depth = 1;
    int c;
    bool line_start = false;
    while ((c = getc(file)) != EOF) {
        const bool escape_line = c == '%' && line_start;
        line_start = c == '\n';
        if (c == '{') {
            if (!skip_comment(file)) return false;
        } else if (c == ';' || escape_line) {
            skip_rest_of_line(file);
            line_start = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0) return true;
        }
    }
    return false;
}

bool is_token_char(int c) { return isalnum(c) || c == '-' || c == '=' || c == '?' || c == '!'; }

bool is_blank(int c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Skips what may stand before a tag line or the first move number, and between
// games: blanks; comments, which exported games often carry before the first move
// number (read as tag lines, they would swallow the movetext, or start it at a
// "1." inside them); escape lines ("%" first), which only the programs that wrote
// them read; and the byte-order mark that some editors put at a file's start. The
// next character is left unread.
void skip_to_tag_or_moves(FILE* file) {
    int c;
    while ((c = getc(file)) != EOF) {
        if (is_blank(c)) continue;
        if (c == '{') {
            skip_comment(file);
        } else if (c == ';' || c == '%') {
            skip_rest_of_line(file);
        } else if (c == 0xEF) {
            // Any other line that starts with this byte is no tag line either.
            if (((c = getc(file)) != 0xBB || (c = getc(file)) != 0xBF) && c != '\n' && c != EOF)
                skip_rest_of_line(file);
        } else {
            ungetc(c, file);
            return;
        }
    }
}

// A result written after the moves ends them: "1-0", "0-1", "*", or "1/2-1/2", of
// which the token "1" and the "/" that ended it have been read. The next game
// then starts afresh, with or without tags. Returns the result code, or -1 for any
// other token.
int result_ending_the_moves(const char* token, int next, FILE* file) {
    if (strcmp(token, "1-0") == 0) return PGN_WHITE_WON;
    if (strcmp(token, "0-1") == 0) return PGN_BLACK_WON;
    if (strcmp(token, "*") == 0) return PGN_OTHER_RESULT;
    if (strcmp(token, "1") != 0 || next != '/') return -1;
    for (const char* rest = "2-1/2"; *rest; ++rest) {
        const int c = getc(file);
        if (c != *rest) {
            if (c != EOF) ungetc(c, file);
            return -1;
        }
    }
    return PGN_OTHER_RESULT;
}

// The game's rating goes with its result: the winner's, or the smaller one.
void set_result(int code, int white_rating, int black_rating, int* result, int* elo) {
    *result = code;
    if (code == PGN_WHITE_WON) *elo = white_rating;
    else if (code == PGN_BLACK_WON) *elo = black_rating;
    else *elo = white_rating < black_rating ? white_rating : black_rating;
}

// The parser refuses every move once the game record is full, but these moves are
// played on a scratch position and never reach the record.
Move parse_scratch_move(const char* token, Position& pos) {
    const int saved_ply = game_ply;
    const int saved_strict = strict_san_input;
    game_ply = 0;
    strict_san_input = 1;
    Position copy = pos;
    Move m = parse_move(token, copy, false);
    strict_san_input = saved_strict;
    game_ply = saved_ply;
    return m;
}

}  // namespace

void set_initial_scratch_position(Position& pos) {
    parse_fen(pos, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", false);
}

int elo_weight(int rating) { return rating < 2400 ? 1 : (rating - 2200) / 100; }

Move* read_pgn_game(FILE* file, int* result, int* count, int* elo, char* white_name, char* black_name,
                    bool* no_moves) {
    *result = PGN_OTHER_RESULT;
    *count = 0;
    *elo = 0;
    int white_rating = 0, black_rating = 0;
    int tag_result = -1;
    bool no_moves_here = false;
    if (!no_moves) no_moves = &no_moves_here;
    *no_moves = false;
    if (white_name) white_name[0] = '\0';
    if (black_name) black_name[0] = '\0';

    // Tag section: it ends with the first move number "1." of the movetext, or
    // with a result that stands for the whole movetext of a game without moves.
    char line[PGN_LINE_MAX + 1];
    bool tags_read = false;
    bool next_game_tags = false;   // the tags of the next game have begun
    unsigned roster_tags = 0;
    for (;;) {
        skip_to_tag_or_moves(file);
        int c = getc(file);
        if (c == EOF) break;
        if (c == '[') {
            // Where the tag line starts, to give it back to the next game (a file that
            // cannot be repositioned, such as a pipe, reads on as one tag section).
            const long tag_start = ftell(file) - 1;
            read_line_cut(file, line, PGN_LINE_MAX);
            upper_case(line);
            const unsigned bit = roster_tag_bit(line);
            if ((roster_tags & bit) != 0 && tag_start >= 0 && fseek(file, tag_start, SEEK_SET) == 0) {
                next_game_tags = true;
                break;
            }
            roster_tags |= bit;
            read_tag_line(line, &tag_result, &white_rating, &black_rating, white_name, black_name);
            tags_read = true;
            continue;
        }
        char token[8];
        int n = 0;
        token[n++] = static_cast<char>(c);
        int next;
        while ((next = getc(file)) != EOF && is_token_char(next))
            if (n < static_cast<int>(sizeof token) - 1) token[n++] = static_cast<char>(next);
        token[n] = '\0';
        if (strcmp(token, "1") == 0 && next == '.') break;
        if (next == '{' || next == ';') ungetc(next, file);
        const int ending = result_ending_the_moves(token, next, file);
        if (ending >= 0) {
            // A game that was never played (a forfeit) ends at its result like any
            // other: the tags that follow are the next game's.
            if (tag_result < 0) tag_result = ending;
            set_result(tag_result, white_rating, black_rating, result, elo);
            skip_to_tag_or_moves(file);
            *no_moves = true;
            return nullptr;
        }
        // Whatever else a line holds before the moves (quoted words too) is dropped.
        if (next != '\n' && next != EOF) skip_rest_of_line(file);
    }
    set_result(tag_result >= 0 ? tag_result : PGN_OTHER_RESULT, white_rating, black_rating, result, elo);
    if (next_game_tags || feof(file)) {
        // Tags that the next game's tags or the end of the file follow are a game
        // without moves.
        *no_moves = tags_read;
        return nullptr;
    }

    Move* moves = static_cast<Move*>(malloc(MAX_GAME_PLIES * sizeof(Move)));
    if (!moves) return nullptr;
    int stored = 0;
    Position pos;
    set_initial_scratch_position(pos);
    bool ok = true;
    bool ended = false;        // by a result
    bool line_start = false;   // the movetext starts after "1."
    for (;;) {
        int c = getc(file);
        if (c == EOF) break;
        const bool escape_line = c == '%' && line_start;
        line_start = c == '\n';
        if (is_blank(c)) continue;
        // Glyphs written in UTF-8 ("±", "∓") are skipped as "$" glyphs are.
        if (c >= 128) continue;
        if (c == '[' || c == '#') {
            skip_rest_of_line(file);
            break;
        }
        if (c == '{') {
            if (!skip_comment(file)) break;
            continue;
        }
        if (c == ';' || escape_line) {
            skip_rest_of_line(file);
            line_start = true;
            continue;
        }
        if (c == '(') {
            if (!skip_variation(file)) break;
            continue;
        }
        if (c == ')' || c == '}') {
            printf("Bad Bracket Formation in PGN!\n");
            ok = false;
            break;
        }
        char token[PGN_LINE_MAX + 1];
        int n = 0;
        token[n++] = static_cast<char>(c);
        // Glyphs such as "?!" stand alone after a check or mate sign ("Qh5+?"),
        // which ends the move's token.
        bool glyph_marks = c == '?' || c == '!';
        int next;
        while ((next = getc(file)) != EOF && is_token_char(next)) {
            if (next == '?' || next == '!') continue;
            glyph_marks = false;
            if (n < PGN_LINE_MAX) token[n++] = static_cast<char>(next);
        }
        token[n] = '\0';
        line_start = next == '\n';
        // The character that ended the token goes with it (a check or mate sign),
        // except one that opens a comment or a variation.
        if (next == '{' || next == '(' || next == ';') ungetc(next, file);
        if (next == '.') continue;   // a move number
        if (glyph_marks) continue;
        if (strcmp(token, "=") == 0) continue;   // a glyph of equality ("=", "=+", "=/+")
        const int ending = result_ending_the_moves(token, next, file);
        if (ending >= 0) {
            // A game without a Result tag, as games without tags are, has the
            // result written after its moves.
            if (tag_result < 0) set_result(ending, white_rating, black_rating, result, elo);
            ended = true;
            break;
        }
        if (stored >= MAX_GAME_PLIES) continue;
        Move m = parse_scratch_move(token, pos);
        if (m != NO_MOVE) {
            UndoRecord undo;
            make_move(undo, pos, m);
            moves[stored++] = m;
        } else if (static_cast<unsigned char>(token[0]) > '<') {
            print_board(pos);
            fprintf(stderr, "\nIllegal Move {No. %d}\"%s\"\n", stored / 2 + 1, token);
            ok = false;
            break;
        }
    }
    // What follows a result up to the next game is read now, so that the file is
    // seen to end with its last game.
    if (ended) skip_to_tag_or_moves(file);
    if (!ok || stored == 0) {
        free(moves);
        *no_moves = ok;
        return nullptr;
    }
    *count = stored;
    return moves;
}

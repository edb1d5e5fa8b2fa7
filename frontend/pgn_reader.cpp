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

namespace {

int next_char(PgnFile& pgn) {
    if (pgn.ahead_next < pgn.ahead_end) return static_cast<unsigned char>(pgn.ahead[pgn.ahead_next++]);
    return getc(pgn.file);
}

// Gives back the character just read (not EOF), to be read again next; one at a
// time, as ungetc does.
void put_back(PgnFile& pgn, int c) {
    if (pgn.ahead_next == 0) pgn.ahead_end = 1;   // nothing was held
    else --pgn.ahead_next;
    pgn.ahead[pgn.ahead_next] = static_cast<char>(c);
}

// Holds text of a line already read, and its line end when it had one, to be read
// before the rest of the file. Nothing else is held then: the line was read whole.
void hold_ahead(PgnFile& pgn, const char* text, bool line_end) {
    int n = static_cast<int>(strnlen(text, PGN_LINE_MAX));
    memcpy(pgn.ahead, text, n);
    if (line_end) pgn.ahead[n++] = '\n';
    pgn.ahead_next = 0;
    pgn.ahead_end = n;
}

void skip_rest_of_line(PgnFile& pgn) {
    int c;
    while ((c = next_char(pgn)) != EOF && c != '\n') {
    }
}

// Skips a brace comment whose "{" has been read: only "}" closes it. False when
// the file ends inside it.
bool skip_comment(PgnFile& pgn) {
    int c;
    while ((c = next_char(pgn)) != EOF)
        if (c == '}') return true;
    return false;
}

// Skips a variation whose "(" has been read, with the variations nested in it;
// brace and rest-of-line comments and escape lines inside are skipped whole, so
// their brackets do not count.
bool skip_variation(PgnFile& pgn) {
    int depth = 1;
    int c;
    bool line_start = false;
    while ((c = next_char(pgn)) != EOF) {
        const bool escape_line = c == '%' && line_start;
        line_start = c == '\n';
        if (c == '{') {
            if (!skip_comment(pgn)) return false;
        } else if (c == ';' || escape_line) {
            skip_rest_of_line(pgn);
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

// A blank within a line.
bool is_line_blank(int c) { return c == ' ' || c == '\t' || c == '\r'; }

// Skips what may stand before a game's tags or its first move number: blanks;
// comments, which exported games often carry before the first move number (they
// may hold a "[" or a "1." of their own); escape lines ("%" first), which only the
// programs that wrote them read; and the byte-order mark that some editors put at
// a file's start. The next character is left unread.
void skip_to_tag_or_moves(PgnFile& pgn) {
    int c;
    while ((c = next_char(pgn)) != EOF) {
        if (is_blank(c)) continue;
        if (c == '{') {
            skip_comment(pgn);
        } else if (c == ';' || c == '%') {
            skip_rest_of_line(pgn);
        } else if (c == 0xEF) {
            // Any other line that starts with this byte is no tag line either.
            if (((c = next_char(pgn)) != 0xBB || (c = next_char(pgn)) != 0xBF) && c != '\n' && c != EOF)
                skip_rest_of_line(pgn);
        } else {
            put_back(pgn, c);
            return;
        }
    }
}

// What the tags of a game give.
struct GameTags {
    int result;   // a result code, or -1 until a Result tag gives one
    int white_rating, black_rating;
    char* white_name;   // PGN_NAME_SIZE bytes, or none
    char* black_name;
};

const char* skip_line_blanks(const char* text) {
    while (is_line_blank(static_cast<unsigned char>(*text))) ++text;
    return text;
}

// A tag is known by its name alone, in any case, so that a longer name holding a
// known one ("BlackTeam") sets nothing.
bool tag_is(const char* name, size_t length, const char* tag) {
    if (length != strlen(tag)) return false;
    for (size_t i = 0; i < length; ++i)
        if (toupper(static_cast<unsigned char>(name[i])) != tag[i]) return false;
    return true;
}

// Reads a tag's value, text being what follows its opening quote, into value (room
// for PGN_LINE_MAX characters), and returns what follows its closing quote. The
// value ends at the first quote that is not escaped: a tag value writes a quote as
// \" and a backslash as \\. Any other backslash stands for itself.
const char* read_tag_value(const char* text, char* value) {
    int n = 0;
    while (*text && *text != '"' && n < PGN_LINE_MAX) {
        if (text[0] == '\\' && (text[1] == '"' || text[1] == '\\')) ++text;
        value[n++] = *text++;
    }
    value[n] = '\0';
    return *text == '"' ? text + 1 : text;
}

void set_name(char* name, const char* value) {
    if (!name) return;
    copy_text_cut(name, value, PGN_NAME_SIZE - 1);
    upper_case(name);
}

void apply_tag(const char* name, size_t length, const char* value, GameTags& tags) {
    auto is = [name, length](const char* tag) { return tag_is(name, length, tag); };
    if (is("RESULT")) {
        if (value[0] == '0') tags.result = PGN_BLACK_WON;
        else if (value[0] == '1' && value[1] == '-') tags.result = PGN_WHITE_WON;
        else if (tags.result < 0) tags.result = PGN_OTHER_RESULT;
    }
    if (is("WHITEELO")) tags.white_rating = read_leading_number(value);
    if (is("BLACKELO")) tags.black_rating = read_leading_number(value);
    if (is("WHITE")) set_name(tags.white_name, value);
    if (is("BLACK")) set_name(tags.black_name, value);
}

// Reads one tag, text being what follows its "[", and returns what follows its
// closing "]" (the end of the text when it has none). A tag without a quoted value
// gives nothing.
const char* read_tag(const char* text, GameTags& tags) {
    const char* name = text = skip_line_blanks(text);
    while (*text && !is_line_blank(static_cast<unsigned char>(*text)) && *text != '"' && *text != ']') ++text;
    const size_t length = static_cast<size_t>(text - name);
    while (*text && *text != '"' && *text != ']') ++text;
    if (*text == '"') {
        char value[PGN_LINE_MAX + 1];
        text = read_tag_value(text + 1, value);
        apply_tag(name, length, value, tags);
        while (*text && *text != ']') ++text;
    }
    return *text == ']' ? text + 1 : text;
}

// Reads a tag line whose "[" has been read: one tag or several, the rest of a line
// too long to keep being dropped. False when text other than tags follows them:
// the movetext begins there, and that text is held for it.
bool read_tag_line(PgnFile& pgn, GameTags& tags) {
    char line[PGN_LINE_MAX + 1];
    int n = 0;
    int c;
    while ((c = next_char(pgn)) != EOF && c != '\n')
        if (n < PGN_LINE_MAX) line[n++] = static_cast<char>(c);
    line[n] = '\0';
    const char* rest = skip_line_blanks(read_tag(line, tags));
    while (*rest == '[') rest = skip_line_blanks(read_tag(rest + 1, tags));
    if (*rest == '\0') return true;
    hold_ahead(pgn, rest, c == '\n');
    return false;
}

// Reads a game's tag section, whose first "[" has been read: one run of tag lines,
// among which escape lines, being no part of the game, may stand. A blank line
// ends it, as exported games have one after their tags, and so does any other line
// that is not a tag line (its first character is left unread), or text after the
// tags of a line: the movetext begins there. The next game's tags, however close
// they follow, are never read as this game's.
void read_tag_section(PgnFile& pgn, GameTags& tags) {
    bool tags_go_on = read_tag_line(pgn, tags);
    while (tags_go_on) {
        int c = next_char(pgn);
        while (is_line_blank(c)) c = next_char(pgn);
        if (c == '[') {
            tags_go_on = read_tag_line(pgn, tags);
        } else if (c == '%') {
            skip_rest_of_line(pgn);
        } else {
            if (c != '\n' && c != EOF) put_back(pgn, c);
            tags_go_on = false;
        }
    }
}

// A result written after the moves ends them: "1-0", "0-1", "*", or "1/2-1/2", of
// which the token "1" and the "/" that ended it have been read. The next game
// then starts afresh, with or without tags. Returns the result code, or -1 for any
// other token.
int result_ending_the_moves(const char* token, int next, PgnFile& pgn) {
    if (strcmp(token, "1-0") == 0) return PGN_WHITE_WON;
    if (strcmp(token, "0-1") == 0) return PGN_BLACK_WON;
    if (strcmp(token, "*") == 0) return PGN_OTHER_RESULT;
    if (strcmp(token, "1") != 0 || next != '/') return -1;
    for (const char* rest = "2-1/2"; *rest; ++rest) {
        const int c = next_char(pgn);
        if (c != *rest) {
            if (c != EOF) put_back(pgn, c);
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

// The movetext before its first move number "1.": a result there stands for the
// whole movetext of a game without moves (a forfeit), and the next game's tags
// there end a game that has none; whatever else a line holds before the moves
// (quoted words too) is dropped. True when the moves begin, the "1." being read;
// else the game has no moves, and *written is the result written, or stays -1.
bool find_first_move(PgnFile& pgn, int* written) {
    for (;;) {
        skip_to_tag_or_moves(pgn);
        const int c = next_char(pgn);
        if (c == EOF) return false;
        if (c == '[') {
            put_back(pgn, c);
            return false;
        }
        char token[8];
        int n = 0;
        token[n++] = static_cast<char>(c);
        int next;
        while ((next = next_char(pgn)) != EOF && is_token_char(next))
            if (n < static_cast<int>(sizeof token) - 1) token[n++] = static_cast<char>(next);
        token[n] = '\0';
        if (strcmp(token, "1") == 0 && next == '.') return true;
        if (next == '{' || next == ';') put_back(pgn, next);
        const int ending = result_ending_the_moves(token, next, pgn);
        if (ending >= 0) {
            *written = ending;
            return false;
        }
        if (next != '\n' && next != EOF) skip_rest_of_line(pgn);
    }
}

// Reads the moves after the first move number into moves (room for MAX_GAME_PLIES)
// and their number into *stored, checking each on a scratch position; a result
// written after them goes to *written. They end at the result, at the next game's
// tags, at a "#" (whose line is dropped) or at the end of the file. False after an
// illegal move or a stray closing bracket, which are reported.
bool read_moves(PgnFile& pgn, Move* moves, int* stored, int* written) {
    Position pos;
    set_initial_scratch_position(pos);
    bool line_start = false;   // the movetext goes on after "1."
    for (;;) {
        int c = next_char(pgn);
        if (c == EOF) return true;
        const bool escape_line = c == '%' && line_start;
        line_start = c == '\n';
        if (is_blank(c)) continue;
        // Glyphs written in UTF-8 ("±", "∓") are skipped as "$" glyphs are.
        if (c >= 128) continue;
        if (c == '[') {
            put_back(pgn, c);
            return true;
        }
        if (c == '#') {
            skip_rest_of_line(pgn);
            return true;
        }
        if (c == '{') {
            if (!skip_comment(pgn)) return true;
            continue;
        }
        if (c == ';' || escape_line) {
            skip_rest_of_line(pgn);
            line_start = true;
            continue;
        }
        if (c == '(') {
            if (!skip_variation(pgn)) return true;
            continue;
        }
        if (c == ')' || c == '}') {
            printf("Bad Bracket Formation in PGN!\n");
            return false;
        }
        char token[PGN_LINE_MAX + 1];
        int n = 0;
        token[n++] = static_cast<char>(c);
        // Glyphs such as "?!" stand alone after a check or mate sign ("Qh5+?"),
        // which ends the move's token.
        bool glyph_marks = c == '?' || c == '!';
        int next;
        while ((next = next_char(pgn)) != EOF && is_token_char(next)) {
            if (next == '?' || next == '!') continue;
            glyph_marks = false;
            if (n < PGN_LINE_MAX) token[n++] = static_cast<char>(next);
        }
        token[n] = '\0';
        line_start = next == '\n';
        // The character that ended the token goes with it (a check or mate sign),
        // except one that opens a comment, a variation or the next game's tags.
        if (next == '{' || next == '(' || next == ';' || next == '[') put_back(pgn, next);
        if (next == '.') continue;   // a move number
        if (glyph_marks) continue;
        if (strcmp(token, "=") == 0) continue;   // a glyph of equality ("=", "=+", "=/+")
        const int ending = result_ending_the_moves(token, next, pgn);
        if (ending >= 0) {
            *written = ending;
            return true;
        }
        if (*stored >= MAX_GAME_PLIES) continue;
        Move m = parse_scratch_move(token, pos);
        if (m != NO_MOVE) {
            UndoRecord undo;
            make_move(undo, pos, m);
            moves[(*stored)++] = m;
        } else if (static_cast<unsigned char>(token[0]) > '<') {
            print_board(pos);
            fprintf(stderr, "\nIllegal Move {No. %d}\"%s\"\n", *stored / 2 + 1, token);
            return false;
        }
    }
}

}  // namespace

void set_initial_scratch_position(Position& pos) {
    parse_fen(pos, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", false);
}

int elo_weight(int rating) { return rating < 2400 ? 1 : (rating - 2200) / 100; }

bool pgn_file_ended(const PgnFile& pgn) {
    return pgn.ahead_next == pgn.ahead_end && feof(pgn.file);
}

Move* read_pgn_game(PgnFile& pgn, int* result, int* count, int* elo, char* white_name, char* black_name,
                    bool* no_moves) {
    *result = PGN_OTHER_RESULT;
    *count = 0;
    *elo = 0;
    bool no_moves_here = false;
    if (!no_moves) no_moves = &no_moves_here;
    *no_moves = false;
    if (white_name) white_name[0] = '\0';
    if (black_name) black_name[0] = '\0';

    skip_to_tag_or_moves(pgn);
    const int first = next_char(pgn);
    if (first == EOF) return nullptr;
    GameTags tags = {-1, 0, 0, white_name, black_name};
    if (first == '[') read_tag_section(pgn, tags);
    else put_back(pgn, first);

    Move* moves = nullptr;
    int stored = 0;
    int written = -1;
    bool ok = true;
    if (find_first_move(pgn, &written)) {
        moves = static_cast<Move*>(malloc(MAX_GAME_PLIES * sizeof(Move)));
        if (!moves) return nullptr;
        ok = read_moves(pgn, moves, &stored, &written);
    }
    // A Result tag counts before the result written after the moves, which games
    // without tags have alone.
    set_result(tags.result >= 0 ? tags.result : written >= 0 ? written : PGN_OTHER_RESULT, tags.white_rating,
               tags.black_rating, result, elo);
    // What follows up to the next game is read now, so that the file is seen to end
    // with its last game.
    if (ok) skip_to_tag_or_moves(pgn);
    if (!ok || stored == 0) {
        free(moves);
        *no_moves = ok;
        return nullptr;
    }
    *count = stored;
    return moves;
}

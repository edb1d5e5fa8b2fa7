// The opening book: reading the book file, the weighted probe, SAVEBOOK, and the
// additions that the study of PGN games makes.
#include "frontend/book.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/legality.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/position.h"
#include "board/tables.h"
#include "frontend/file_questions.h"
#include "frontend/frontend_settings.h"
#include "frontend/text_util.h"
#include "platform/file_writes.h"
#include "platform/platform.h"

BookEntry* book_entries = nullptr;
int book_entry_count = 0;

namespace {

int book_entry_capacity = 0;

// Reads one line of any length into line, without its line end (a carriage return
// before the line feed, or at the very end of the file, is dropped too). Returns
// false when nothing could be read; *ended tells whether the file ended on this line.
bool read_book_line(FILE* file, std::string& line, bool* ended) {
    line.clear();
    *ended = false;
    int c;
    bool any = false;
    while ((c = getc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    if (c == EOF) *ended = true;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

// The key ends at its first control character or byte of 128 and above (read as a
// signed byte, both are 31 or less).
void cut_key(std::string& key) {
    for (size_t i = 0; i < key.size(); ++i) {
        if (static_cast<signed char>(key[i]) <= 31) {
            key.resize(i);
            return;
        }
    }
}

int promotion_from_letter(char c) {
    switch (c) {
        case 'Q': case 'q': return PROMOTION_QUEEN;
        case 'R': case 'r': return PROMOTION_ROOK;
        case 'N': case 'n': return PROMOTION_KNIGHT;
        case 'B': case 'b': return PROMOTION_BISHOP;
        default: return 0;
    }
}

// Tokens are read by position: four coordinate characters, an optional promotion
// letter (the brace after it is taken on trust), then the weight up to "}". A token
// cut off by the end of the line is dropped, and so is one whose squares fall off
// the board; any other malformed token gives a wrong move, never an error.
void parse_moves_line(int index, const std::string& text) {
    const size_t len = text.size();
    size_t p = 0;
    for (;;) {
        while (p < len && text[p] == ' ') ++p;
        if (p + 4 > len) return;
        const int from = (text[p] - 'a') + 8 * (8 - (text[p + 1] - '0'));
        const int to = (text[p + 2] - 'a') + 8 * (8 - (text[p + 3] - '0'));
        p += 4;
        if (p >= len) return;
        int promotion = 0;
        if (text[p] != '{') {
            promotion = promotion_from_letter(text[p]);
            p += 2;
        } else {
            p += 1;
        }
        // Digits are accumulated as written; the value is held within 32 bits.
        int64_t weight = 0;
        bool closed = false;
        while (p < len) {
            const char c = text[p++];
            if (c == '}') {
                closed = true;
                break;
            }
            weight = weight * 10 + (c - '0');
            if (weight > INT32_MAX) weight = INT32_MAX;
            if (weight < INT32_MIN) weight = INT32_MIN;
        }
        if (!closed) return;
        if (from >= 0 && from < 64 && to >= 0 && to < 64)
            add_book_move(index, make_move_word(from, to, promotion), static_cast<int32_t>(weight));
        if (p >= len) return;
    }
}

// The generator's form of book move m when it is legal in pos, else NO_MOVE. Moves
// are compared without the special flag, which the file does not carry.
Move legal_form(Position& pos, Move m) {
    Move list[MAX_MOVES];
    const Move* end = generate_moves(pos, pos.side_to_move, list);
    for (const Move* it = list; it != end; ++it) {
        const Move g = *it;
        if ((g & ~MOVE_SPECIAL) != (m & ~MOVE_SPECIAL)) continue;
        return generated_move_is_legal(pos, g) ? g : NO_MOVE;
    }
    return NO_MOVE;
}

}  // namespace

int find_book_entry(const char* key) {
    for (int i = 0; i < book_entry_count; ++i)
        if (strcmp(book_entries[i].position_key, key) == 0) return i;
    return -1;
}

int add_book_entry(const char* key) {
    if (book_entry_count == book_entry_capacity) {
        const int capacity = book_entry_capacity ? 2 * book_entry_capacity : 256;
        void* grown = realloc(book_entries, static_cast<size_t>(capacity) * sizeof(BookEntry));
        if (!grown) return -1;
        book_entries = static_cast<BookEntry*>(grown);
        book_entry_capacity = capacity;
    }
    char* copy = static_cast<char*>(malloc(strlen(key) + 1));
    if (!copy) return -1;
    strcpy(copy, key);
    BookEntry& e = book_entries[book_entry_count];
    e.position_key = copy;
    e.move_count = 0;
    e.moves = nullptr;
    e.weights = nullptr;
    return book_entry_count++;
}

bool add_book_move(int index, Move m, int32_t weight) {
    if (index < 0 || index >= book_entry_count) return false;
    BookEntry& e = book_entries[index];
    if (e.move_count >= BOOK_MAX_MOVES) return false;
    const size_t n = static_cast<size_t>(e.move_count) + 1;
    void* moves = realloc(e.moves, n * sizeof(Move));
    if (!moves) return false;
    e.moves = static_cast<Move*>(moves);
    void* weights = realloc(e.weights, n * sizeof(int32_t));
    if (!weights) return false;
    e.weights = static_cast<int32_t*>(weights);
    e.moves[n - 1] = m;
    e.weights[n - 1] = weight;
    e.move_count = static_cast<int8_t>(n);
    return true;
}

void load_opening_book() {
    free_opening_book();
    FILE* file = fopen(book_file_name, "r");
    if (!file) {
        printf("Could not find Opening Book %s!\n", book_file_name);
        return;
    }
    printf("Loading Opening Book %s ... ", book_file_name);
    std::string key, moves;
    bool ended = false;
    for (;;) {
        if (!read_book_line(file, key, &ended)) break;
        cut_key(key);
        if (key.find("#END#") != std::string::npos) break;
        if (!read_book_line(file, moves, &ended)) break;
        const int index = add_book_entry(key.c_str());
        if (index < 0) break;
        parse_moves_line(index, moves);
        if (ended) break;
    }
    fclose(file);
    printf("OK\n[%d Position%s]\n", book_entry_count, book_entry_count == 1 ? "" : "s");
}

Move probe_opening_book(const Position& pos, int* percent) {
    // Only while plenty of material is on the board (game stages 0 to 2).
    int material = pos.white_material + pos.black_material;
    if (material < 0) material = 0;
    if (material > 255) material = 255;
    if (stage_by_material[material] >= 3) return NO_MOVE;

    char key[112];
    format_position_key(pos, key);
    const int index = find_book_entry(key);
    if (index < 0) return NO_MOVE;
    const BookEntry& e = book_entries[index];

    Position scratch = pos;
    Move legal[BOOK_MAX_MOVES];
    int64_t weight[BOOK_MAX_MOVES];
    int n = 0;
    int64_t sum = 0;
    for (int j = 0; j < e.move_count; ++j) {
        const Move g = legal_form(scratch, e.moves[j]);
        if (g == NO_MOVE) continue;
        legal[n] = g;
        weight[n] = e.weights[j];
        sum += weight[n];
        ++n;
    }
    if (sum == 0) return NO_MOVE;

    int64_t c = sum * game_rand() / 32768;
    for (int j = 0; j < n; ++j) {
        c -= weight[j];
        if (c < 0) {
            if (percent) *percent = static_cast<int>(weight[j] * 100 / sum);
            return legal[j];
        }
    }
    return NO_MOVE;
}

void save_opening_book() {
    printf("Directory of .dat Files\n\n");
    list_candidate_files(CandidateFiles::BOOK);
    printf("\nOutput Book File Name ('.' to cancel) : ");

    char name[260];
    if (!input_read_line(name, sizeof name)) return;
    size_t n = strlen(name);
    if (n == 0 || name[n - 1] != '\n') {
        // A name cut off by the end of input was never given whole.
        if (input_has_ended()) return;
        // A name longer than the line buffer: the rest of its line is not a command.
        char rest[260];
        do {
            if (!input_read_line(rest, sizeof rest)) break;
        } while (rest[0] != '\0' && rest[strlen(rest) - 1] != '\n');
        printf("Can't Open Output File %s!\n", name);
        return;
    }
    name[--n] = '\0';
    if (name[0] == '.') return;

    // The book is written whole or not at all: a book that does not fit on the disk
    // leaves the file that was there as it was.
    std::string text;
    char move[MOVE_TEXT_MAX];
    for (int i = 0; i < book_entry_count; ++i) {
        const BookEntry& e = book_entries[i];
        append_format(text, "%s\n", e.position_key);
        for (int j = 0; j < e.move_count; ++j) {
            // Castling goes out as the king's squares, which the reader takes back.
            format_move_uci(move, e.moves[j]);
            append_format(text, j > 0 ? " %s{%d}" : "%s{%d}", move, static_cast<int>(e.weights[j]));
        }
        text += '\n';
    }
    text += "#END#";
    int error = 0;
    switch (replace_whole_file(name, text.data(), text.size(), &error)) {
        case ReplaceResult::REPLACED: printf("Book Saved OK!\n"); break;
        case ReplaceResult::NOT_CREATED: printf("Can't Open Output File %s!\n", name); break;
        case ReplaceResult::NOT_WRITTEN: report_write_failure("Output File", name, error); break;
    }
}

void free_opening_book() {
    for (int i = 0; i < book_entry_count; ++i) {
        free(book_entries[i].position_key);
        free(book_entries[i].moves);
        free(book_entries[i].weights);
    }
    free(book_entries);
    book_entries = nullptr;
    book_entry_count = 0;
    book_entry_capacity = 0;
}

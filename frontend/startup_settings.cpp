// Start-up settings: built-in defaults, the configuration file osvarin.cfg, the
// environment and the command line, then the range clamp.
#include "frontend/startup_settings.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/leading_number.h"
#include "board/settings.h"
#include "frontend/frontend_settings.h"
#include "frontend/text_util.h"

namespace {

const char CONFIG_FILE_NAME[] = "osvarin.cfg";

// The configuration file is read character by character with formatted-input
// patterns. This reader hands out one character at a time, keeps one character of
// push-back, and turns a carriage return that stands before a newline into nothing,
// so files written on Windows read exactly like Unix ones.
struct ConfigReader {
    FILE* file;
    int pending;   // a pushed-back character, or NO_PENDING
};
constexpr int NO_PENDING = -2;

int next_char(ConfigReader& r) {
    if (r.pending != NO_PENDING) {
        int c = r.pending;
        r.pending = NO_PENDING;
        return c;
    }
    int c = fgetc(r.file);
    if (c == '\r') {
        int d = fgetc(r.file);
        if (d == '\n') return '\n';
        if (d != EOF) ungetc(d, r.file);
    }
    return c;
}

void unread_char(ConfigReader& r, int c) {
    if (c != EOF) r.pending = c;
}

void skip_space(ConfigReader& r) {
    int c;
    do c = next_char(r);
    while (c != EOF && isspace(c));
    unread_char(r, c);
}

// Matches literal text; on a mismatch the differing character is left unread.
bool match_text(ConfigReader& r, const char* text) {
    for (; *text; ++text) {
        int c = next_char(r);
        if (c != static_cast<unsigned char>(*text)) {
            unread_char(r, c);
            return false;
        }
    }
    return true;
}

// A decimal number as "%d" reads it; the value saturates at the int range.
bool read_number(ConfigReader& r, int* out) {
    skip_space(r);
    int c = next_char(r);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = next_char(r);
    }
    if (c == EOF || !isdigit(c)) {
        unread_char(r, c);
        return false;
    }
    long long value = 0;
    while (c != EOF && isdigit(c)) {
        if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (c - '0');
        c = next_char(r);
    }
    unread_char(r, c);
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    *out = static_cast<int>(value);
    return true;
}

// One word as "%s" reads it; a longer word is cut to the setting's length and the
// rest of it is dropped.
bool read_word(ConfigReader& r, char* out) {
    skip_space(r);
    int c = next_char(r);
    if (c == EOF) return false;
    int n = 0;
    while (c != EOF && !isspace(c)) {
        if (n < SETTING_TEXT_MAX) out[n++] = static_cast<char>(c);
        c = next_char(r);
    }
    unread_char(r, c);
    out[n] = '\0';
    return true;
}

// "<rest of key> %d\n": the key's remaining letters, a number, trailing white space.
void read_number_setting(ConfigReader& r, const char* rest, int* target) {
    if (!match_text(r, rest)) return;
    skip_space(r);
    int value;
    if (!read_number(r, &value)) return;
    *target = value;
    skip_space(r);
}

// "<rest of key> %s\n".
void read_word_setting(ConfigReader& r, const char* rest, char* target) {
    if (!match_text(r, rest)) return;
    skip_space(r);
    char word[SETTING_TEXT_MAX + 1];
    if (!read_word(r, word)) return;
    strcpy(target, word);
    skip_space(r);
}

// "ESIGN O%c": ON switches resigning on; anything else, a pattern that does not
// match included, switches it off.
void read_resign_setting(ConfigReader& r) {
    int letter = EOF;
    if (match_text(r, "ESIGN")) {
        skip_space(r);
        if (match_text(r, "O")) letter = next_char(r);
    }
    if (letter == 'N') {
        resign_enabled = 1;
    } else {
        resign_enabled = 0;
        match_text(r, "F");
    }
    skip_space(r);
}

// The number written right after the text at p (0 when none follows).
int number_after(const char* p, const char* key) { return read_leading_number(p + strlen(key)); }

}  // namespace

void load_config_file() {
    white_skill = 10;
    black_skill = 10;
    hash_size_exponent = 14;
    resign_enabled = 1;

    FILE* file = fopen(CONFIG_FILE_NAME, "r");
    if (!file) {
        printf("Could not Load Config File %s.  Continuing...\n", CONFIG_FILE_NAME);
        return;
    }
    ConfigReader r{file, NO_PENDING};
    int c;
    while ((c = next_char(r)) != EOF) {
        switch (c) {
            case '#':
                do c = next_char(r);
                while (c != EOF && c != '\n');
                break;
            case 'B': read_number_setting(r, "SKILL", &black_skill); break;
            case 'W': read_number_setting(r, "SKILL", &white_skill); break;
            case 'H': read_number_setting(r, "ASH", &hash_size_exponent); break;
            case 'O': read_word_setting(r, "PBOOK", book_file_name); break;
            case 'P': read_word_setting(r, "ERSON", personality_file_name); break;
            case 'T': read_word_setting(r, "BLOC", tablebase_path); break;
            case 'R': read_resign_setting(r); break;
            default: break;
        }
    }
    fclose(file);
}

void read_environment() {
    if (const char* v = getenv("EGTBPATH")) copy_text_cut(tablebase_path, v, SETTING_TEXT_MAX);
    if (const char* v = getenv("BOOKFILE")) copy_text_cut(book_file_name, v, SETTING_TEXT_MAX);
    if (const char* v = getenv("PERSONALITYFILE")) copy_text_cut(personality_file_name, v, SETTING_TEXT_MAX);
}

int parse_command_line(int argc, char** argv) {
    if (argc <= 1) return 1;
    printf("%d Argument(s) Obtained\n", argc - 1);
    for (int i = 1; i < argc; ++i) {
        char* arg = argv[i];
        // Keys are case-free; what follows the first '=' (a file name) keeps its case.
        for (char* p = arg; *p; ++p) {
            *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
            if (*p == '=') break;
        }
        printf("Argument %d: %s\n", i, arg);
        if (strstr(arg, "HELP") || strchr(arg, '?')) {
            print_command_line_help();
            return 0;
        }
        const char* p;
        if ((p = strstr(arg, "HASH"))) hash_size_exponent = number_after(p, "HASH");
        if ((p = strstr(arg, "WSKILL"))) white_skill = number_after(p, "WSKILL");
        if ((p = strstr(arg, "BSKILL"))) black_skill = number_after(p, "BSKILL");
        if ((p = strstr(arg, "TBLOC="))) copy_text_cut(tablebase_path, p + 6, SETTING_TEXT_MAX);
        if ((p = strstr(arg, "BOOK="))) copy_text_cut(book_file_name, p + 5, SETTING_TEXT_MAX);
        if ((p = strstr(arg, "PERSON="))) copy_text_cut(personality_file_name, p + 7, SETTING_TEXT_MAX);
        bool epd_file = (p = strstr(arg, "EPDTEST=")) != nullptr;
        if (epd_file) copy_text_cut(epd_test_file, p + 8, SETTING_TEXT_MAX);
        if (!epd_file && (p = strstr(arg, "ST"))) epd_seconds = number_after(p, "ST");
    }
    return 1;
}

void clamp_settings() {
    if (hash_size_exponent < 0) hash_size_exponent = 0;
    if (hash_size_exponent > 20) hash_size_exponent = 20;
    if (white_skill > 10) white_skill = 10;
    if (white_skill <= 0) white_skill = 1;
    if (black_skill > 10) black_skill = 10;
    if (black_skill <= 0) black_skill = 1;
}

void print_command_line_help() {
    printf("Command Line Arguments:\n\n");
    printf("?, help            - Print this file\n");
    printf("hash<num>          - Set the hash table size (2^n kb)\n");
    printf("tbloc=<directory>  - Set the tablebase location\n");
    printf("book=<filename>    - Set the opening book\n");
    printf("person=<filename>  - Set the personality file\n");
    printf("wskill<num>        - Set the skill level for white (1 to 10)\n");
    printf("bskill<num>        - Set the skill level for black (1 to 10)\n");
    printf("epdtest=<file>     - Run an EPD test and quit immediately\n");
    printf("st<num>            - Set the time per move for an EPD test (default 5s)\n");
}

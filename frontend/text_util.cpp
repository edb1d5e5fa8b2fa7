/*
 * Edits C strings in place or within a bound, and appends printf-style text to a std::string by
 * measuring it first, then writing.
 */
#include "frontend/text_util.h"

#include <cctype>
#include <cstdio>

void upper_case(char* text) {
    for (; *text; ++text) *text = static_cast<char>(toupper(static_cast<unsigned char>(*text)));
}

void copy_text_cut(char* dest, const char* src, int max_chars) {
    int i = 0;
    for (; i < max_chars && src[i]; ++i) dest[i] = src[i];
    dest[i] = '\0';
}

void append_format_list(std::string& text, const char* format, va_list args) {
    va_list again;
    // Measuring uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    const int length = vsnprintf(nullptr, 0, format, args);
    if (length > 0) {
        const size_t at = text.size();
        // One byte more for vsnprintf's terminating zero, trimmed afterwards: "abc" adds 4, then
        // leaves 3.
        text.resize(at + length + 1);
        vsnprintf(&text[at], length + 1, format, again);
        text.resize(at + length);
    }
    va_end(again);
}

void append_format(std::string& text, const char* format, ...) {
    va_list args;
    va_start(args, format);
    append_format_list(text, format, args);
    va_end(args);
}

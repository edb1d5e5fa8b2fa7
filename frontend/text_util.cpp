#include "frontend/text_util.h"

#include <cctype>

void upper_case(char* text) {
    for (; *text; ++text) *text = static_cast<char>(toupper(static_cast<unsigned char>(*text)));
}

void copy_text_cut(char* dest, const char* src, int max_chars) {
    int i = 0;
    for (; i < max_chars && src[i]; ++i) dest[i] = src[i];
    dest[i] = '\0';
}

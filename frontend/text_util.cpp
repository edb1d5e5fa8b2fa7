#include "frontend/text_util.h"

#include <cctype>
#include <climits>

int read_leading_number(const char* text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (isspace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    while (isdigit(*p)) {
        if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (*p - '0');
        ++p;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

void upper_case(char* text) {
    for (; *text; ++text) *text = static_cast<char>(toupper(static_cast<unsigned char>(*text)));
}

void copy_text_cut(char* dest, const char* src, int max_chars) {
    int i = 0;
    for (; i < max_chars && src[i]; ++i) dest[i] = src[i];
    dest[i] = '\0';
}

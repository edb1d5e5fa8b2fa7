/*
 * Parses decimal integers, clamped to the int range; read_whole_number checks the form of the
 * whole text first and leaves the value to read_leading_number.
 */
#include "board/leading_number.h"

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
        // Once past 2147483648 further digits are skipped, so value stays below 21474836490 and
        // cannot overflow before the clamps.
        if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (*p - '0');
        ++p;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool read_whole_number(const char* text, int* value) {
    // At most one sign is skipped, so "-" and "+-5" are refused and *value stays untouched.
    const char* p = text + (*text == '+' || *text == '-');
    if (!isdigit(static_cast<unsigned char>(*p))) return false;
    while (isdigit(static_cast<unsigned char>(*p))) ++p;
    if (*p != '\0') return false;
    *value = read_leading_number(text);
    return true;
}

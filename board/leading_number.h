// The leading decimal number of a text, read the same on every width: the
// configuration file, the command interpreter and the personality file all take
// their numbers through it.
#pragma once

// The leading decimal number of a text as atoi reads it (white space, an optional
// sign, then digits up to the first other character; 0 when no digit follows).
// Values beyond the int range stop at its bounds, so that every width reads the same.
int read_leading_number(const char* text);

// Whether the whole text is one decimal number: an optional sign, then digits, and
// nothing else (no blanks, no trailing text). Its value, read and bounded as above,
// goes to *value; a program's arguments are read with it, so that "8x" or a number
// beyond the int range is refused instead of taken for another number.
bool read_whole_number(const char* text, int* value);

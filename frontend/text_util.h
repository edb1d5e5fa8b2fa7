// Small text helpers shared by the settings readers and the command interpreter.
#pragma once

// The leading decimal number of a text as atoi reads it (white space, an optional
// sign, then digits up to the first other character; 0 when no digit follows).
// Values beyond the int range stop at its bounds, so that every width reads the same.
int read_leading_number(const char* text);

// Upper-cases the text in place.
void upper_case(char* text);

// Copies src into dest (room for max_chars + 1 bytes), cutting it at max_chars.
void copy_text_cut(char* dest, const char* src, int max_chars);

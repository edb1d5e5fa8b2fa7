// Small text helpers shared by the settings readers, the command interpreter and the
// commands that write files.
#pragma once

#include <cstdarg>
#include <string>

// Upper-cases the text in place.
void upper_case(char* text);

// Copies src into dest (room for max_chars + 1 bytes), cutting it at max_chars.
void copy_text_cut(char* dest, const char* src, int max_chars);

// Appends printf-formatted text to a string: a record is built whole before it is
// written.
[[gnu::format(printf, 2, 3)]] void append_format(std::string& text, const char* format, ...);
void append_format_list(std::string& text, const char* format, va_list args);

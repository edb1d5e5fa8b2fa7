// Small text helpers shared by the settings readers and the command interpreter.
#pragma once

// Upper-cases the text in place.
void upper_case(char* text);

// Copies src into dest (room for max_chars + 1 bytes), cutting it at max_chars.
void copy_text_cut(char* dest, const char* src, int max_chars);

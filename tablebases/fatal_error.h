// The end of the program on a tablebase fault that cannot be gone round: a damaged
// file, a failed read, or memory that cannot be had.
#pragma once

#include <cstddef>

// Allocates size bytes (at least one); when the memory cannot be had, ends the
// program through tb_fatal.
void* counted_alloc(size_t size);
// Prints a "*** " message (a format and its arguments) and ends the program with code 1.
[[noreturn]] void tb_fatal(const char* format, ...);

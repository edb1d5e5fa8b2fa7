/*
 * Allocation and fatal exit work together: a failed request ends the program, so callers get no
 * null.
 */
#include "tablebases/fatal_error.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void* counted_alloc(size_t size) {
    // malloc(0) may return null, which would look like a failure.
    void* memory = malloc(size ? size : 1);
    if (!memory) tb_fatal("*** Cannot allocate %llu bytes of memory\n", static_cast<unsigned long long>(size));
    return memory;
}

void tb_fatal(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    fflush(stdout);
    exit(1);
}

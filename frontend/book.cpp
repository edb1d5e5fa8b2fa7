// Stand-in until the opening book is built: a missing book file is reported as the
// finished book will report it; an existing one is not read yet, so the book never
// has a move.
#include "frontend/book.h"

#include <cstdio>

#include "frontend/settings.h"

void load_opening_book() {
    FILE* file = fopen(book_file_name, "r");
    if (!file) {
        printf("Could not find Opening Book %s!\n", book_file_name);
        return;
    }
    fclose(file);
    printf("Opening Book %s not read: the book reader is not built yet.\n", book_file_name);
}

Move probe_opening_book(const Position&, int* percent) {
    if (percent) *percent = 0;
    return NO_MOVE;
}

void save_opening_book() { printf("Saving the opening book is not built yet.\n"); }

void free_opening_book() {}

// Stand-in until the search is built: it reports that and chooses nothing, so the
// command loop sees "no move" and never searches again by itself.
#include "search/think.h"

#include <cstdio>

#include "frontend/settings.h"

int input_code = INPUT_NONE;

Move think() {
    input_code = INPUT_NONE;
    analyse_mode = 0;
    printf("The search is not built yet.\n");
    return NO_MOVE;
}

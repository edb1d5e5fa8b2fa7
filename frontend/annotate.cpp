// Stand-in until game annotation is built.
#include "frontend/annotate.h"

#include <cstdio>

void annotate_pgn_file() { printf("ANNOTATE is not built yet.\n"); }

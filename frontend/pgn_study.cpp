// Stand-in until the PGN reader and book study are built.
#include "frontend/pgn_study.h"

#include <cstdio>

void study_pgn_file() { printf("STUDY is not built yet.\n"); }

// Placeholder start-up until the tablebase reader is built: no file is registered.
#include <cstdio>

#include "tablebases/tablebases.h"

int tablebase_max_men = 0;

void start_tablebases() { printf("Checking for Tablebase Files\n"); }

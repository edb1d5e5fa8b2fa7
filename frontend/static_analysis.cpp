// Placeholder until the evaluation is built.
#include <cstdio>

#include "frontend/static_analysis.h"

void print_static_analysis(Position) { printf("The static evaluation is not built yet.\n"); }

// Stand-in until EPD test suites are built.
#include "frontend/epd_test.h"

#include <cstdio>

void run_epd_test(const char*, int) { printf("EPD test suites are not built yet.\n"); }

// Empty hooks until the trap step is built.
#include "search/trap.h"

void clear_trap_tables() {}

void record_trap_score(Move, int) {}

void run_trap_pass(const ScoredMove*, int, int&, Move&) {}

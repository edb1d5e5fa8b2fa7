// No tablebase probe is linked in yet: no table ever answers and the counters stay
// at zero. This is the one place to connect it.
#include "search/tablebase_probe.h"

int probe_tablebases_in_search(const Position&, int*, int) { return 0; }

int tablebase_probe_count() { return 0; }

int tablebase_hit_count() { return 0; }

void clear_tablebase_counters() {}

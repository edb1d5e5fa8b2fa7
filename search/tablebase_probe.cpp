// The search's use of the endgame tablebases: the probe below the root and the
// counters of the statistics, which the tablebase reader keeps.
#include "search/tablebase_probe.h"

#include "tablebases/tablebases.h"

int probe_tablebases_in_search(const Position& pos, int* score, int ply) { return probe_tablebases(pos, score, ply); }

int tablebase_probe_count() { return tablebase_probes; }

int tablebase_hit_count() { return tablebase_hits; }

void clear_tablebase_counters() {
    tablebase_probes = 0;
    tablebase_hits = 0;
}

// The search's link to the endgame tablebases: the probe made at every node below
// the root and the two counters the statistics print.
#pragma once

#include "board/types.h"

// 1 with *score set (side to move's view, distance from the root folded in) when a
// table answers for the position, else 0.
int probe_tablebases_in_search(const Position& pos, int* score, int ply);
int tablebase_probe_count();
int tablebase_hit_count();
void clear_tablebase_counters();

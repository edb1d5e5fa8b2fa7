// Endgame tablebases: what the start-up, the search and the evaluation display use.
#pragma once

#include "board/types.h"

// Largest number of men (kings included) among the registered classes; 0 = none,
// which keeps the probe from running.
extern int tablebase_max_men;

// Probes attempted and answered; the think cycle clears them, the statistics print them.
extern int tablebase_probes;
extern int tablebase_hits;

// Start-up: scans the directories of tablebase_path, registers the files found and
// sets aside the block cache. A damaged file ends the program with code 1.
void start_tablebases();

// The exact result of a position with few men: 1 with *score set (centipawns from
// the side to move's view, beyond the mate threshold for wins and losses, the
// distance from the root `ply` folded in) or 0 with *score untouched. Only
// positions whose game_stage (left by the last fast evaluation) is 4 or 5 are probed.
int probe_tablebases(const Position& pos, int* score, int ply);

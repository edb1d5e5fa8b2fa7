// Endgame tablebases: start-up registration and the probe used by the search.
#pragma once

// Largest number of men (kings included) among the registered classes; 0 = none.
extern int tablebase_max_men;

// Start-up: scans the tablebase directories and registers the files found.
void start_tablebases();

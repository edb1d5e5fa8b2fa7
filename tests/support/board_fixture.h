// Shared set-up for unit tests that need the precomputed tables: builds them once
// per test process with the default personality (building twice would rescale the
// doubled-pawn table again).
#pragma once

void ensure_tables_initialised();

// The precomputed tables whose values scale with personality parameters: the
// move-ordering piece values and the pawn, space, side-attack, trapped-rook and
// unstoppable-passer tables of the evaluation. The tables themselves are declared
// with the other precomputed tables in board/tables.h; they are filled here because
// the board code knows nothing of the personality.
#pragma once

// Fills the tables from constant bases and the personality values of this moment;
// a second call under the same personality gives the same values.
void init_scaled_tables();

// The start-up of every table the search and the evaluation read: the board's
// precomputed tables and hash keys, then the scaled tables. Every entry point calls
// it once the personality has been read; calling it again changes nothing.
void init_engine_tables();

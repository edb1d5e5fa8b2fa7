// The precomputed tables whose values scale with personality parameters: the
// move-ordering piece values and the pawn, space, side-attack, trapped-rook and
// unstoppable-passer tables of the evaluation. The tables themselves are declared
// with the other precomputed tables in board/tables.h; they are filled here because
// the board code knows nothing of the personality.
#pragma once

// Fills the tables from the personality values of this moment. Call once, after
// the personality has been loaded: it rescales doubled_pawn_penalty in place, so a
// second call would scale it twice.
void init_scaled_tables();

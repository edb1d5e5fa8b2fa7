// STUDY: learning opening moves from the winners of a PGN file into the in-memory
// opening book (SAVEBOOK writes it out).
#pragma once

void study_pgn_file();

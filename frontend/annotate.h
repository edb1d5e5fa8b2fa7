// Annotating the games of a PGN file with the engine's analysis.
#pragma once

void annotate_pgn_file();

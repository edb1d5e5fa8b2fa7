// Reading PGN games and studying them into the opening book.
#pragma once

void study_pgn_file();

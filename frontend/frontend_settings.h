// Settings and mode flags that only the front end reads: the book file, the EPD
// test run of the command line, and the modes of the command loop (pondering under
// an interface, force mode, the sides the engine plays, the plies left to play by
// itself). The settings that the board code, the search or the tablebases read are
// in board/settings.h.
#pragma once

// Start-up settings.
extern char book_file_name[260];
extern char epd_test_file[260];
extern int epd_seconds;

// Mode flags.
extern int ponder_enabled;
extern int force_mode;
extern int computer_plays[2];      // by Side
extern int automove_count;

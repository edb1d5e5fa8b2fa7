/*
 * Defines the front end's shared settings and mode flags with their start values.
 */
#include "frontend/frontend_settings.h"

char book_file_name[260] = "book.dat";
char epd_test_file[260] = "";
int epd_seconds = 5;

int ponder_enabled = 0;
int force_mode = 0;
int computer_plays[2] = {0, 0};
int automove_count = 0;

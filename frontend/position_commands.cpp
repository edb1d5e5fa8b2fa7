// Stand-ins until the position commands are built: each says so and changes nothing.
#include "frontend/position_commands.h"

#include <cstdio>

void goto_move(Position&, char*, char*) { printf("GOTO is not built yet.\n"); }

void print_move_list(const char*, const char*) { printf("MOVES is not built yet.\n"); }

void edit_board() { printf("EDIT is not built yet.\n"); }

void give_hint() { printf("HINT is not built yet.\n"); }

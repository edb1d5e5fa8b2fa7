// The console help screen.
#pragma once

void print_command_help();

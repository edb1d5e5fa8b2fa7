// Start-up settings: the layers main applies in this order, each overriding the
// one before, then the range clamp.
#pragma once

// Defaults for the skills, hash size and resign switch, then osvarin.cfg.
void load_config_file();
// EGTBPATH, BOOKFILE and PERSONALITYFILE.
void read_environment();
// Returns 0 when the command-line help was printed (the program then ends), else 1.
// Upper-cases each argument in place up to and including its first '='.
int parse_command_line(int argc, char** argv);
// Brings the hash exponent into 0..20 and the skills into 1..10.
void clamp_settings();
void print_command_line_help();

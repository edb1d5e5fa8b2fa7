// The argument help, as the unit and the end-to-end tests of the start-up expect it.
#pragma once

inline constexpr char COMMAND_LINE_HELP[] =
    "Command Line Arguments:\n\n"
    "?, help            - Print this file\n"
    "hash<num>          - Set the hash table size (2^n kb)\n"
    "tbloc=<directory>  - Set the tablebase location\n"
    "book=<filename>    - Set the opening book\n"
    "person=<filename>  - Set the personality file\n"
    "wskill<num>        - Set the skill level for white (1 to 10)\n"
    "bskill<num>        - Set the skill level for black (1 to 10)\n"
    "epdtest=<file>     - Run an EPD test and quit immediately\n"
    "st<num>            - Set the time per move for an EPD test (default 5s)\n";

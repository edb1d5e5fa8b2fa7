/*
 * Prints the console help from a fixed table of text, which the interpreter reaches through its
 * one-word HELP command in every mode. Nothing links the table to the interpreter's keyword
 * tables, so a command added or renamed there changes the help only when the text here is edited
 * as well.
 */
#include "frontend/help.h"

#include <cstdio>

namespace {

// Fixed text: where it is loose (WHITE and BLACK, EXIT, "Analyse") the commands
// themselves decide, and the text stays as users have always seen it.
const char* const HELP_LINES[] = {
    "Command Help\n------------\n\n",
    "Board, B               Show the Current Board Position\n",
    "FEN, DFEN              Show the FEN code for the current board position\n",
    "New, Reset             Start a new game\n",
    "Comp                   Fully search the current position\n",
    "Help                   Display this screen!\n",
    "Book                   Toggle Opening Book ON/OFF\n",
    "Tablebases, TB         Toggle Endgame Tablebases ON/OFF\n",
    "Test                   Run an EPD test suite\n",
    "XBoard                 Enter XBoard Mode\n",
    "Eval, Analyse          Return Analysis of Current Position\n",
    "Undo, U, Retake, Back  Retake the last move\n",
    "Redo, R, Forward       Redo the current move\n",
    "Post, Nopost           Post thinking ON/OFF\n",
    "White, Black           Set the computer to play the specified side\n",
    "Force, Stop, Coff      Turn the automatic computer play off\n",
    "Movegen, Perft         Test the move generator\n",
    "Depth, SD              Set the default (minimum) search depth\n",
    "Limit, ST              Set the default (maximum) search time\n",
    "Time, Otim             Set the time left on your clock/Opponent's clock\n",
    "Skill                  Set the computer skill (1-10)\n",
    "Hash                   Set up the hash table size\n",
    "Ponder                 Toggle Pondering ON/OFF\n",
    "Setboard, set          Set the board to a FEN position\n",
    "Study                  Study a PGN file for new openings\n",
    "Savebook               Save the current opening book\n",
    "Annotate               Annotate a PGN game or match\n",
    "Goto                   Skip to another place in the move list\n",
    "Moves                  Print off a movelist\n",
    "Quit, Exit, Resign     Quit the program\n\n",
    "e2e4, e4, Nf3 etc.     Play a move.  Most formats can be parsed\n",
    "\n(Plus specific XBoard-only commands)\n",
    "All Commands are case insensitive, including move parsing\n\n",
};

}  // namespace

// Entries appear in table order, and the loop takes its length from the array, so a new line needs
// no count to be updated.
void print_command_help() {
    // fputs adds no line end, so each entry must carry its own: the first one, with its three,
    // prints the title, the rule and a blank line. It also reads no format, so a percent sign in
    // the text would print as it stands.
    for (const char* line : HELP_LINES) fputs(line, stdout);
}

// The questions that STUDY, ANNOTATE, SAVEBOOK and TEST ask on standard input. The
// answers come through the same reader as the command loop's lines; each answer is
// one whole line, and the end of input cancels the question (every function then
// returns false, so no loop waits for ever).
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

#include "platform/platform.h"

// Longest file name a question takes, and the room a name needs with the ".pgn" or
// ".epd" that is added when the name lacks it.
constexpr int ANSWER_NAME_MAX = 49;
constexpr int ANSWER_NAME_SIZE = ANSWER_NAME_MAX + 4 + 1;
// Longest short answer (numbers, Y/N).
constexpr int ANSWER_SHORT_MAX = 9;

// Reads one whole line; keeps at most max_chars characters of it without its line
// end (the rest of a longer line is read and dropped). False when the input ended
// before any character of a line arrived.
bool read_answer_line(char* out, int max_chars);
// Prints the prompt, then reads an answer as above.
bool ask_text(const char* prompt, char* out, int max_chars);
// Asks until the answer's leading decimal number lies in minimum..maximum.
bool ask_number(const char* prompt, int minimum, int maximum, int* value);
// Asks until the answer's first character is Y or N in either case.
bool ask_yes_no(const char* prompt, bool* yes);
// Prints the heading and the fixed listing of candidate files, asks
// "\nPlease Choose : " and adds the extension when the name does not hold it.
// out needs ANSWER_NAME_SIZE bytes.
bool ask_file_to_read(const char* heading, CandidateFiles kind, const char* extension, char* out);
// Opens a file to read: "%s Loaded OK!\n", or "Can't Open File %s!\n" and nullptr.
FILE* open_file_to_read(const char* name);
// A file the command holds open (the input it reads, an output already opened)
// that an output must not be, and the text (a format taking the output's name)
// that refuses such an output. A null file is no file.
struct OpenFile {
    FILE* file;
    const char* refusal;
};
// An output file of a run (a log, a missed-positions file, an annotated PGN file):
// its stream (null: no output), its name, what the messages call it ("Log File",
// "Output File" ...), and the record being built for it.
struct OutputFile {
    explicit OutputFile(const char* what) : kind(what) {}
    FILE* file = nullptr;
    const char* kind;
    char name[ANSWER_NAME_SIZE] = "";
    std::string record;
};
// Opens an output file in the given fopen mode unless the name begins with "."
// (no file): "%s Opened OK!\n", or the failure text (a format taking the name) and
// no file. A name of one of the open files gets its refusal and no file, and the
// file is left untouched: written into while it is read it would grow under its
// reader, or be emptied before it is read. The file is written a record at a time
// with write_record.
void open_output_file(OutputFile& out, const char* name, const char* mode, const char* failure,
                      std::initializer_list<OpenFile> open_files = {});
// Hands the finished record (a position's log line, a game, a summary) to the
// system in one write, before the run goes on, and empties it: a run ended from
// outside (a GUI that gives up waiting, a closed terminal, a kill) leaves every
// finished record whole in the file and nothing of the next. True for no file.
// False when the system did not take it whole (a full disk): the file is left with
// the records before it, and "Could not write <kind> <name>: <reason>!" is printed;
// the run stops there.
bool write_record(OutputFile& out);
// Closes the file (nothing for no file); false, with the message above, when the
// system reports a failure that only the close shows.
bool close_output_file(OutputFile& out);
// The message of a file that was not written whole, with the system's reason.
void report_write_failure(const char* kind, const char* name, int error);
// Asks for a file as ask_file_to_read does and opens it as above; nullptr when the
// input ended or the file could not be opened.
FILE* ask_and_open_file(const char* heading, CandidateFiles kind, const char* extension, char* out);

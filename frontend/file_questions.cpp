/*
 * Turns lines of standard input into checked answers and handles the files that those answers
 * name. The ask functions all read through read_answer_line, and its false result, the end of
 * input, passes straight up to the caller. For output, open_output_file fills an OutputFile, the
 * caller builds its record, write_record hands that over and close_output_file ends the stream. A
 * null stream means no output throughout that chain, so a run without a log can make the same
 * calls.
 */
#include "frontend/file_questions.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "board/leading_number.h"
#include "frontend/text_util.h"
#include "platform/file_writes.h"

bool read_answer_line(char* out, int max_chars) {
    int kept = 0;
    bool got_text = false;
    out[0] = '\0';
    char piece[260];
    // A piece without a newline means the line goes on, so reading continues even when out is
    // full; otherwise the tail would be taken as the next answer.
    for (;;) {
        if (!input_read_line(piece, sizeof piece)) break;
        got_text = true;
        size_t n = strlen(piece);
        bool ended = n > 0 && piece[n - 1] == '\n';
        if (ended) piece[--n] = '\0';
        // out needs max_chars + 1 bytes: with max_chars 9, "1234567890" is kept as "123456789" and
        // the terminator takes the tenth byte.
        for (size_t i = 0; i < n && kept < max_chars; ++i) out[kept++] = piece[i];
        out[kept] = '\0';
        if (ended) break;
    }
    // A line that came without its line end (the last one of the input) may still
    // carry the carriage return of a CR LF pair.
    if (kept > 0 && out[kept - 1] == '\r') out[--kept] = '\0';
    // An empty line is an answer too: it gives true with an empty out.
    return got_text;
}

bool ask_text(const char* prompt, char* out, int max_chars) {
    fputs(prompt, stdout);
    return read_answer_line(out, max_chars);
}

bool ask_number(const char* prompt, int minimum, int maximum, int* value) {
    char answer[ANSWER_SHORT_MAX + 1];
    for (;;) {
        if (!ask_text(prompt, answer, ANSWER_SHORT_MAX)) return false;
        int v = read_leading_number(answer);
        if (v >= minimum && v <= maximum) {
            *value = v;
            return true;
        }
    }
}

bool ask_yes_no(const char* prompt, bool* yes) {
    char answer[ANSWER_SHORT_MAX + 1];
    for (;;) {
        if (!ask_text(prompt, answer, ANSWER_SHORT_MAX)) return false;
        // toupper is undefined for negative values, hence the cast. An empty answer gives '\0'
        // here and asks again.
        char c = static_cast<char>(toupper(static_cast<unsigned char>(answer[0])));
        if (c == 'Y' || c == 'N') {
            *yes = c == 'Y';
            return true;
        }
    }
}

bool ask_file_to_read(const char* heading, CandidateFiles kind, const char* extension, char* out) {
    fputs(heading, stdout);
    list_candidate_files(kind);
    if (!ask_text("\nPlease Choose : ", out, ANSWER_NAME_MAX)) return false;
    // A name of 49 characters plus a four-character extension and the terminator fills
    // ANSWER_NAME_SIZE, 54 bytes, exactly.
    if (!strstr(out, extension)) strcat(out, extension);
    return true;
}

FILE* open_file_to_read(const char* name) {
    FILE* file = fopen(name, "r");
    if (file) printf("%s Loaded OK!\n", name);
    else printf("Can't Open File %s!\n", name);
    return file;
}

void open_output_file(OutputFile& out, const char* name, const char* mode, const char* failure,
                      std::initializer_list<OpenFile> open_files) {
    // Reset first, so that each early return below leaves the struct meaning no output.
    out.file = nullptr;
    out.record.clear();
    if (name[0] == '.') return;
    // Asked before the file is opened: opening it for writing would already empty it.
    for (const OpenFile& open : open_files) {
        if (open.file && names_open_file(name, open.file)) {
            // The refusal serves as the printf format and may take only the name.
            printf(open.refusal, name);
            return;
        }
    }
    out.file = fopen(name, mode);
    if (!out.file) {
        printf(failure, name);
        return;
    }
    copy_text_cut(out.name, name, ANSWER_NAME_SIZE - 1);
    printf("%s Opened OK!\n", name);
}

void report_write_failure(const char* kind, const char* name, int error) {
    printf("Could not write %s %s: %s!\n", kind, name, strerror(error));
}

bool write_record(OutputFile& out) {
    int error = 0;
    const bool written = !out.file || out.record.empty() || append_record(out.file, out.record.data(), out.record.size(), &error);
    // Cleared on failure too, so a record that failed is not sent again with the next one.
    out.record.clear();
    if (!written) report_write_failure(out.kind, out.name, error);
    return written;
}

bool close_output_file(OutputFile& out) {
    if (!out.file) return true;
    const bool closed = fclose(out.file) == 0;
    // fclose ends the stream even when it fails, so the pointer must go in both cases; a second
    // call then returns true.
    out.file = nullptr;
    if (!closed) report_write_failure(out.kind, out.name, errno);
    return closed;
}

FILE* ask_and_open_file(const char* heading, CandidateFiles kind, const char* extension, char* out) {
    if (!ask_file_to_read(heading, kind, extension, out)) return nullptr;
    return open_file_to_read(out);
}

#include "platform/platform.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <glob.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// ---- Clock -------------------------------------------------------------------

ClockTime read_wall_clock() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ClockTime{static_cast<long long>(ts.tv_sec), static_cast<int>(ts.tv_nsec / 1000000)};
}

long long calendar_seconds() { return static_cast<long long>(time(nullptr)); }

void format_date_mmddyy(char* out) {
    time_t now = time(nullptr);
    tm local;
    localtime_r(&now, &local);
    strftime(out, 9, "%m/%d/%y", &local);
}

// ---- Standard input ------------------------------------------------------------
// One buffer holds every byte read from descriptor 0 and not yet handed out, so the
// command loop's line reads and the search's poll see a single byte stream and
// nothing read ahead is ever lost.

namespace {

constexpr int INPUT_BUFFER_SIZE = 1 << 16;
char input_buffer[INPUT_BUFFER_SIZE];
int input_start = 0;   // first byte not yet handed out
int input_end = 0;     // one past the last byte read
bool input_eof = false;
bool input_from_test = false;

// Reads more bytes from descriptor 0 into the buffer; blocks. Returns false at end.
bool fill_input_buffer() {
    if (input_eof) return false;
    if (input_from_test) {
        input_eof = true;
        return false;
    }
    if (input_start > 0 && input_start == input_end) input_start = input_end = 0;
    if (input_end == INPUT_BUFFER_SIZE) {
        memmove(input_buffer, input_buffer + input_start, input_end - input_start);
        input_end -= input_start;
        input_start = 0;
    }
    for (;;) {
        ssize_t n = read(0, input_buffer + input_end, INPUT_BUFFER_SIZE - input_end);
        if (n > 0) {
            input_end += static_cast<int>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        input_eof = true;  // end of input, or an error that will not go away
        return false;
    }
}

}  // namespace

void init_standard_streams() {
    setvbuf(stdout, nullptr, _IONBF, 0);
    setvbuf(stdin, nullptr, _IONBF, 0);
    fflush(nullptr);
}

char* input_read_line(char* buf, int size) {
    if (size <= 0) return nullptr;
    int len = 0;
    while (len < size - 1) {
        if (input_start == input_end && !fill_input_buffer()) break;
        char c = input_buffer[input_start++];
        if (c == '\r') {
            // A carriage return is dropped when a newline follows it.
            if (input_start == input_end) fill_input_buffer();
            if (input_start < input_end && input_buffer[input_start] == '\n') continue;
        }
        buf[len++] = c;
        if (c == '\n') break;
    }
    buf[len] = '\0';
    if (len == 0) return nullptr;
    return buf;
}

unsigned input_bytes_waiting() {
    if (input_end > input_start) return static_cast<unsigned>(input_end - input_start);
    if (input_eof) return 1;
    pollfd p{0, POLLIN, 0};
    int r = poll(&p, 1, 0);
    if (r < 0) return errno == EINTR ? 0 : 1;
    if (r == 0) return 0;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return 1;
    int count = 0;
    if (ioctl(0, FIONREAD, &count) == 0 && count > 0) return static_cast<unsigned>(count);
    return 1;
}

bool stdin_is_terminal() { return !input_from_test && isatty(0) == 1; }

bool input_has_ended() { return input_eof && input_start == input_end; }

bool input_is_exhausted() {
    if (input_end > input_start) return false;
    if (!input_eof && !input_from_test) {
        pollfd p{0, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return false;   // nothing ready: not known to have ended
    }
    fill_input_buffer();   // ready, so the read does not wait
    return input_has_ended();
}

void input_set_test_text(const char* text) {
    size_t n = strlen(text);
    if (n > static_cast<size_t>(INPUT_BUFFER_SIZE)) n = INPUT_BUFFER_SIZE;
    memcpy(input_buffer, text, n);
    input_start = 0;
    input_end = static_cast<int>(n);
    input_eof = false;
    input_from_test = true;
}

// ---- Text files ----------------------------------------------------------------

char* read_text_line(char* buf, int size, FILE* file) {
    if (!fgets(buf, size, file)) return nullptr;
    size_t n = strlen(buf);
    if (n >= 2 && buf[n - 1] == '\n' && buf[n - 2] == '\r') {
        buf[n - 2] = '\n';
        buf[n - 1] = '\0';
    } else if (n >= 1 && buf[n - 1] == '\r') {
        // The line was cut right after a carriage return: drop it if a newline follows.
        int c = fgetc(file);
        if (c == '\n') {
            buf[n - 1] = '\n';
        } else if (c != EOF) {
            ungetc(c, file);
        }
    }
    return buf;
}

bool read_line_cut(FILE* file, char* out, int max_chars) {
    int n = 0;
    int c;
    bool any = false;
    while ((c = getc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (n < max_chars) out[n++] = static_cast<char>(c);
    }
    if (n > 0 && out[n - 1] == '\r') --n;
    out[n] = '\0';
    return any;
}

// ---- Random numbers --------------------------------------------------------------
// A linear congruential generator with the classic 15-bit output, so that book
// choices and skill noise have the same range on every platform.

namespace {
unsigned long long random_state = 1;
}

void game_srand(unsigned seed) { random_state = seed; }

int game_rand() {
    random_state = (random_state * 214013ULL + 2531011ULL) & 0xFFFFFFFFULL;
    return static_cast<int>((random_state >> 16) & 0x7FFF);
}

// ---- Signals and files -------------------------------------------------------------

void ignore_interrupt_signal() { signal(SIGINT, SIG_IGN); }

void list_matching_files(const char* pattern) {
    glob_t matches;
    if (glob(pattern, 0, nullptr, &matches) == 0) {
        for (size_t i = 0; i < matches.gl_pathc; ++i) printf("%s\n", matches.gl_pathv[i]);
    }
    globfree(&matches);
}

void list_candidate_files(CandidateFiles kind) {
    switch (kind) {
        case CandidateFiles::PGN: list_matching_files("*.pgn"); break;
        case CandidateFiles::BOOK: list_matching_files("*.dat"); break;
        case CandidateFiles::EPD: list_matching_files("*.epd"); break;
    }
}

bool names_open_file(const char* name, FILE* file) {
    struct stat named, open_one;
    if (stat(name, &named) != 0 || fstat(fileno(file), &open_one) != 0) return false;
    return named.st_dev == open_one.st_dev && named.st_ino == open_one.st_ino;
}

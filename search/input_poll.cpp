#include "search/input_poll.h"

#include <cctype>
#include <cstring>

#include "board/game_record.h"
#include "board/notation.h"
#include "board/settings.h"
#include "platform/platform.h"
#include "search/search_output.h"

int input_code = INPUT_NONE;
Move analysis_move = NO_MOVE;
int quit_requested = 0;

namespace {

bool starts_with(const char* text, const char* word) { return strncmp(text, word, strlen(word)) == 0; }

// What ended input means: the waits that only input can end are over; a search
// with a clock of its own runs to its end, and the command loop then meets the end.
int ended_input_code() {
    if (pondering || analyse_mode || !protocol_mode) return INPUT_STOP;
    return INPUT_NONE;
}

// The line holds the one word QUIT, in any case, with nothing but blanks around it:
// what the command loop itself takes as the quit command.
bool is_quit_line(const char* upper) {
    while (*upper == ' ') ++upper;
    if (strncmp(upper, "QUIT", 4) != 0) return false;
    for (upper += 4; *upper == ' '; ++upper) {
    }
    return *upper == '\0';
}

}  // namespace

bool poll_watches_input() {
    // Scripted console input is left to the command loop, as the console's own
    // keyboard test would leave it: a move typed ahead is then played, not dropped.
    if (protocol_mode || stdin_is_terminal()) return true;
    return analyse_mode != 0;
}

int classify_input_line(const char* text) {
    char upper[260];
    size_t n = 0;
    for (; text[n] && n < sizeof upper - 1; ++n) upper[n] = static_cast<char>(toupper(static_cast<unsigned char>(text[n])));
    upper[n] = '\0';

    if (is_quit_line(upper)) {
        quit_requested = 1;
        return INPUT_STOP;
    }
    if (upper[0] == 'Q' || starts_with(upper, "FORCE") || starts_with(upper, "STOP") ||
        starts_with(upper, "EXIT") || starts_with(upper, "RESULT"))
        return INPUT_STOP;
    if (strstr(upper, "RESIGN")) return INPUT_RESIGN;
    if (text[0] == '?') return INPUT_MOVE_NOW;
    if (analyse_mode != 1) return INPUT_NONE;
    if (starts_with(upper, "UNDO")) return INPUT_UNDO;
    if (starts_with(upper, "NEW")) return INPUT_NEW;
    if (text[0] == '.') {
        print_status_line();
        return INPUT_NONE;
    }
    Position scratch = game_position;
    Move m = parse_move(text, scratch, false);
    if (m == NO_MOVE) return INPUT_NONE;
    analysis_move = m;
    return INPUT_PLAY_MOVE;
}

int poll_input() {
    if (!poll_watches_input()) return INPUT_NONE;
    if (input_bytes_waiting() == 0) return INPUT_NONE;
    // A pondering search stops for any input and leaves it to the command loop.
    if (pondering) return INPUT_STOP;
    char line[260];
    if (!input_read_line(line, sizeof line)) return ended_input_code();
    const size_t length = strcspn(line, "\n");
    if (line[length] == '\0') {
        // A line longer than the buffer: its tail belongs to this line, not to the
        // command loop.
        char rest[260];
        while (input_read_line(rest, sizeof rest) && rest[strcspn(rest, "\n")] == '\0') {
        }
    }
    line[length] = '\0';
    if (line[0] == '\0') return input_has_ended() ? ended_input_code() : INPUT_NONE;
    return classify_input_line(line);
}

// The command loop: between searches it is the only reader of standard input. It
// hands each line to the interpreter, acts on the result, announces the end of the
// game after every move, counts down automatic play, and starts a search by itself
// whenever the computer is to move.
#include "frontend/command_loop.h"

#include <cstdio>

#include "board/attacks.h"
#include "board/game_end.h"
#include "board/game_record.h"
#include "board/legality.h"
#include "board/position.h"
#include "board/settings.h"
#include "frontend/frontend_settings.h"
#include "frontend/interpreter.h"
#include "frontend/ponder.h"
#include "platform/platform.h"
#include "search/input_poll.h"
#include "search/think.h"
#include "search/transposition_table.h"

void init_game_defaults() {
    set_initial_position(game_position);
    printf("\n\n");
    min_search_depth = 5;
    own_clock_cs = 30000;
    opponent_clock_cs = 30000;
    move_time = 10.0f;
    moves_per_control = 0;
    time_increment = 0;
    epd_test_mode = 0;
    automove_count = 0;
    free_hash_tables();   // the first think allocates them
    game_srand(static_cast<unsigned>(calendar_seconds()));
    global_alpha = -32767;
    global_beta = 32767;
}

void print_prompt() {
    Position scratch = game_position;
    int side = scratch.side_to_move;
    char mark = ' ';
    int kind = in_check(scratch, side);
    if (kind != CHECK_NONE) mark = is_checkmated(scratch, kind) ? '#' : '+';
    printf("[%d]%c%c> ", game_ply / 2 + 1, side == WHITE ? 'W' : 'B', mark);
}

namespace {

void prompt_at_console() {
    if (!protocol_mode) print_prompt();
}

// The verdict after a search. A move that the search played under xboard went out
// in one write with its verdict, so it is not announced a second time.
int game_end_after_search(int ply_before) {
    return xboard_mode() && game_ply != ply_before ? judge_game_end().result : check_game_end();
}

}  // namespace

// At the console a mate or stalemate ends the game the computer was playing after
// GO: no search is started for a side that has no move.
void end_console_game_when_over(int result) {
    if (!protocol_mode && (result == CHECKMATE || result == STALEMATE)) game_in_progress = 0;
}

void run_command_loop() {
    char line[260];
    int code = COMMAND_DONE;
    // The search due was started because the computer plays the side to move at the
    // console (after GO): that search plays its move, as one automatic ply does.
    bool console_game_move = false;
    for (;;) {
        int ply_before = game_ply;
        bool searched = false;
        if (code == COMMAND_DONE) {
            // A last piece of text that the end of input cut off is not executed.
            if (!input_read_line(line, sizeof line) || input_has_ended()) code = COMMAND_QUIT;
            else code = interpret_command(line);
        }

        switch (code) {
            case COMMAND_COMPUTER_MOVE:
                if (console_game_move) automove_active = 1;
                if (think() == NO_MOVE) game_in_progress = 0;
                automove_active = 0;
                console_game_move = false;
                searched = true;
                if (game_ply != ply_before && input_code == INPUT_NONE) {
                    end_console_game_when_over(game_end_after_search(ply_before));
                    code = COMMAND_DONE;
                } else if (input_code == INPUT_STOP) {
                    interpret_command("FORCE");
                    code = COMMAND_DONE;
                } else {
                    code = input_code != INPUT_NONE ? COMMAND_COMPUTER_MOVE : COMMAND_DONE;
                }
                prompt_at_console();
                break;
            case COMMAND_AUTO_PLAY:
                automove_active = 1;
                think();
                automove_active = 0;
                if (game_end_after_search(ply_before) > GAME_CONTINUES || --automove_count <= 0) code = COMMAND_DONE;
                if (code != COMMAND_AUTO_PLAY) prompt_at_console();
                break;
            case COMMAND_USER_MOVED:
                end_console_game_when_over(check_game_end());
                code = COMMAND_DONE;
                prompt_at_console();
                break;
            case COMMAND_QUIT:
                break;
            default:
                prompt_at_console();
                break;
        }

        // Quit and the end of input always end the program, and so does a QUIT that
        // a search read.
        if (code == COMMAND_QUIT || quit_requested) break;

        if (computer_plays[game_position.side_to_move] == 1 && game_in_progress) {
            // A search is due. Ended input can stop no search any more, so none is
            // started then: the next read meets the end and the program ends. A search
            // that answers the line just read always runs; one that would follow a
            // search (the engine playing both sides) looks at the descriptor itself,
            // since a search short of time reads no input and so never meets the end.
            const bool ended = searched ? input_is_exhausted() : input_has_ended();
            if (code != COMMAND_AUTO_PLAY && !force_mode && !ended) {
                code = COMMAND_COMPUTER_MOVE;
                console_game_move = !protocol_mode;
                // A UCI interface gets one search per GO.
                if (uci_mode) computer_plays[WHITE] = computer_plays[BLACK] = 0;
                if (!protocol_mode) printf("\n");
            }
        } else if (code == COMMAND_DONE && protocol_mode && ponder_enabled && !force_mode) {
            ponder();
        }
    }
}

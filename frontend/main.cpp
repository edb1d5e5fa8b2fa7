// Program entry: the settings, the book, the personality, the precomputed tables,
// the game defaults and the tablebases come up in this order; then either an EPD
// suite named on the command line runs, or the command loop takes over.
#include <cstdio>

#include "board/game_record.h"
#include "board/position.h"
#include "frontend/book.h"
#include "frontend/command_loop.h"
#include "frontend/epd_test.h"
#include "frontend/frontend_settings.h"
#include "frontend/startup_settings.h"
#include "platform/file_writes.h"
#include "platform/platform.h"
#include "search/eval/personality.h"
#include "search/eval/scaled_tables.h"
#include "search/transposition_table.h"
#include "tablebases/tablebases.h"

int main(int argc, char** argv) {
    // Unbuffered both ways: the line reads of the loop and the search's input poll
    // share one byte stream, and every output line reaches a pipe at once.
    init_standard_streams();
    ignore_file_size_signal();

    load_config_file();
    read_environment();
    if (!parse_command_line(argc, argv)) return 0;
    clamp_settings();

    printf("Welcome to Brisquel Version rev 11 ZQ!\n\n");

    load_opening_book();
    load_personality();
    init_engine_tables();        // after the personality: some tables scale with it
    init_game_defaults();
    start_tablebases();

    if (epd_test_file[0] != '\0') {
        run_epd_test(epd_test_file, epd_seconds);
        return 0;
    }

    print_board(game_position);
    print_prompt();
    run_command_loop();

    free_opening_book();
    free_hash_tables();
    return 0;
}

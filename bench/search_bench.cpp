// Search speed: a fixed set of positions searched to a fixed depth with the default
// personality, as a console search with fresh tables for each. The node total is a
// signature of the search: it changes only when the search or the evaluation does.
// Then the perft speed of the start position. Usage: search_bench [depth [perft depth]]
// (defaults 7 and 5).
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <unistd.h>
#include <fcntl.h>

#include "board/game_end.h"
#include "board/game_record.h"
#include "board/leading_number.h"
#include "board/notation.h"
#include "board/position.h"
#include "board/settings.h"
#include "platform/platform.h"
#include "search/eval/personality.h"
#include "search/eval/scaled_tables.h"
#include "search/search_state.h"
#include "search/think.h"
#include "search/transposition_table.h"

namespace {

const char* const POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ -",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
    "2rq1rk1/pp1bppbp/3p1np1/4n3/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - -",
    "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "6k1/5ppp/1p6/p1p5/P1P2n2/1P3P2/4rPKP/3R4 b - -",
    "8/8/4kpp1/3p1b2/p6P/2B5/6P1/6K1 b - -",
    "5rk1/pp4pp/4p3/2R3Q1/3n4/2q4r/P1P2PPP/5RK1 b - -",
};

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reads argument `index`, when given, into *value; false with a message when it is
// no number within low..high.
bool read_argument(int argc, char** argv, int index, const char* name, int low, int high, int* value) {
    if (argc <= index) return true;
    if (read_whole_number(argv[index], value) && *value >= low && *value <= high) return true;
    fprintf(stderr, "search_bench: the %s must be a number %d-%d, not '%s'\n", name, low, high, argv[index]);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    int depth = 7, perft_depth = 5;
    if (!read_argument(argc, argv, 1, "depth", 2, 8, &depth) ||
        !read_argument(argc, argv, 2, "perft depth", 1, 7, &perft_depth)) {
        fprintf(stderr, "usage: search_bench [depth 2-8 [perft depth 1-7]]\n");
        return 2;
    }
    init_standard_streams();
    apply_personality_defaults();
    init_engine_tables();
    input_set_test_text("");   // nothing arrives during the searches
    move_time = 0.0f;
    min_search_depth = depth;
    post_thinking = 0;
    book_enabled = 0;
    tablebases_enabled = 0;
    resign_enabled = 0;

    // The searches talk at the console; their words go to /dev/null.
    fflush(stdout);
    const int saved_stdout = dup(1);
    const int null_fd = open("/dev/null", O_WRONLY);

    uint64_t total = 0;
    double total_seconds = 0;
    printf("search to depth %d\n", depth);
    for (const char* fen : POSITIONS) {
        Position pos{};
        set_initial_position(pos);
        if (!parse_fen(pos, fen, true)) return 1;
        game_position = pos;
        clear_game_record();
        free_hash_tables();
        game_srand(1);
        dup2(null_fd, 1);
        const auto start = std::chrono::steady_clock::now();
        const Move m = think();
        const double seconds = seconds_since(start);
        dup2(saved_stdout, 1);
        const uint64_t nodes = node_count + quiescence_node_count;
        total += nodes;
        total_seconds += seconds;
        printf("  %-70s %10" PRIu64 " nodes %7.3f s %9.0f nodes/s  ", fen, nodes, seconds,
               seconds > 0 ? nodes / seconds : 0.0);
        print_move_coordinates(m, false, stdout);
        printf("\n");
    }
    printf("signature %" PRIu64 " nodes, %.3f s, %.0f nodes/s\n", total, total_seconds,
           total_seconds > 0 ? total / total_seconds : 0.0);

    Position start_pos{};
    set_initial_position(start_pos);
    const auto start = std::chrono::steady_clock::now();
    const uint64_t leaves = perft(start_pos, perft_depth, 1);
    const double seconds = seconds_since(start);
    printf("perft %d of the start position: %" PRIu64 " leaves, %.3f s, %.0f leaves/s\n", perft_depth, leaves, seconds,
           seconds > 0 ? leaves / seconds : 0.0);
    free_hash_tables();
    return 0;
}

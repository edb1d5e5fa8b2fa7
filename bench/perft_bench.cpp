// Move-generator speed: perft of the start position and of standard test positions,
// with their published counts checked. Usage: perft_bench [start-position depth]
// (default 6; 7 counts 3,195,901,860 paths and takes about a minute).
#include <chrono>
#include <cinttypes>
#include <cstdio>

#include "board/game_end.h"
#include "board/leading_number.h"
#include "board/position.h"
#include "search/eval/personality.h"
#include "search/eval/scaled_tables.h"

namespace {

// One test position: run() sets it up from `fen` and expects exactly `nodes` leaves at `depth`.
struct BenchCase {
    const char* name;
    const char* fen;
    int depth;
    uint64_t nodes;
};

// Indexed by depth, so START_COUNTS[3] is 8902; main() admits 1 to 7, which keeps the index inside
// the eight entries.
const uint64_t START_COUNTS[8] = {1, 20, 400, 8902, 197281, 4865609, 119060324, 3195901860ULL};

// A null `fen` keeps the start position. A FEN that does not parse returns false before any line
// is printed, and main() then counts the case as failed.
bool run(const char* name, const char* fen, int depth, uint64_t expected) {
    Position pos{};
    set_initial_position(pos);
    if (fen && !parse_fen(pos, fen, true)) return false;
    auto start = std::chrono::steady_clock::now();
    // Level 1 rather than 0 keeps perft from printing its dot per top-level move.
    uint64_t nodes = perft(pos, depth, 1);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double rate = seconds > 0 ? nodes / seconds : 0;
    bool ok = nodes == expected;
    printf("%-10s depth %d  %14" PRIu64 " leaves  %8.3f s  %12.0f leaves/s  %s\n", name, depth, nodes, seconds, rate,
           ok ? "ok" : "WRONG");
    if (!ok) printf("           expected %" PRIu64 "\n", expected);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    int start_depth = 6;
    // The range is tested after a successful read, so "6x", "0" and "8" are all refused here.
    if (argc > 1 && (!read_whole_number(argv[1], &start_depth) || start_depth < 1 || start_depth > 7)) {
        fprintf(stderr, "perft_bench: the depth must be a number 1-7, not '%s'\n", argv[1]);
        fprintf(stderr, "usage: perft_bench [start-position depth 1-7]\n");
        return 2;
    }
    apply_personality_defaults();
    init_engine_tables();

    const BenchCase cases[] = {
        {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 5, 193690690ULL},
        {"endgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 6, 11030083ULL},
        {"promotion", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 5, 15833292ULL},
        {"talkchess", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 5, 89941194ULL},
        {"middle", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 5, 164075551ULL},
    };
    bool ok = run("start", nullptr, start_depth, START_COUNTS[start_depth]);
    // run() stands left of && so that the remaining positions are still run after a failure; the
    // other order would skip them.
    for (const BenchCase& c : cases) ok = run(c.name, c.fen, c.depth, c.nodes) && ok;
    return ok ? 0 : 1;
}

// The benchmark programs refuse a numeric argument they cannot use before doing any
// work, instead of reading "7x" as 7 or wrapping a number beyond the int range.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/engine_runner.h"

namespace {

// Runs a program of the build tree's bench folder instead of the engine.
EngineRun run_benchmark(const std::string& name, const std::vector<std::string>& args) {
    // The environment variable belongs to the whole test process, so the engine's path is read
    // before it is overwritten and put back after the run; otherwise later tests in the same
    // process would start the benchmark program instead.
    const std::string tested = engine_binary();
    setenv("OSVARIN_BINARY", (std::string(OSVARIN_BUILD_DIR) + "/bench/" + name).c_str(), 1);
    EngineOptions options;
    options.args = args;
    options.timeout_seconds = 10;
    EngineRun run = run_engine("", options);
    setenv("OSVARIN_BINARY", tested.c_str(), 1);
    return run;
}

TEST(BenchmarkArguments, NumbersOutOfRangeOrWithTrailingTextAreRefused) {
    // 4294967303 is 2^32 + 7 and 4294967297 is 2^32 + 1: cut to 32 bits they would become 7 and 1
    // and pass the range check. The refused argument stands last in each row, because the trace
    // label below takes args.back().
    const struct {
        const char* program;
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {"perft_bench", {"4294967303"}, "perft_bench: the depth must be a number 1-7, not '4294967303'\n"},
        {"perft_bench", {"7x"}, "perft_bench: the depth must be a number 1-7, not '7x'\n"},
        {"perft_bench", {"8"}, "perft_bench: the depth must be a number 1-7, not '8'\n"},
        {"perft_bench", {""}, "perft_bench: the depth must be a number 1-7, not ''\n"},
        {"search_bench", {"4294967303"}, "search_bench: the depth must be a number 2-8, not '4294967303'\n"},
        {"search_bench", {"7x"}, "search_bench: the depth must be a number 2-8, not '7x'\n"},
        {"search_bench", {"1"}, "search_bench: the depth must be a number 2-8, not '1'\n"},
        {"search_bench", {"2", "4294967297"}, "search_bench: the perft depth must be a number 1-7, not '4294967297'\n"},
        {"search_bench", {"2", "5 "}, "search_bench: the perft depth must be a number 1-7, not '5 '\n"},
    };
    const std::string usage[] = {"usage: perft_bench [start-position depth 1-7]\n",
                                 "usage: search_bench [depth 2-8 [perft depth 1-7]]\n"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.args.back());
        EngineRun run = run_benchmark(c.program, c.args);
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.exit_code, 2);
        // The comparison yields false or true, used as index 0 or 1 into the two usage lines.
        // Wrapping the program name in a std::string makes it compare characters, not pointers.
        EXPECT_EQ(run.err, c.message + usage[std::string(c.program) == "search_bench"]);
        EXPECT_EQ(run.out, "") << "nothing was measured";
    }
}

}  // namespace

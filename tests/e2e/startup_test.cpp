#include <gtest/gtest.h>

#include "e2e/engine_runner.h"

TEST(Startup, EndOfInputEndsTheProgramWithCodeZero) {
    EngineRun run = run_engine("");
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.out.find("Welcome to Brisquel Version rev 11 ZQ!\n\n"), std::string::npos);
}

// Texts the console prints that several end-to-end tests compare against, a
// helper that cuts a console transcript at its prompts, and one that quits a
// running session.
#pragma once

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "e2e/engine_runner.h"

inline const std::string INITIAL_BOARD =
    "\n"
    "r n b q k b n r \n"
    "p p p p p p p p \n"
    ". . . . . . . . \n"
    ". . . . . . . . \n"
    ". . . . . . . . \n"
    ". . . . . . . . \n"
    "P P P P P P P P \n"
    "R N B Q K B N R \n"
    "\n";

// Everything the program prints from an empty folder before the first prompt.
inline const std::string STARTUP_TEXT =
    "Could not Load Config File osvarin.cfg.  Continuing...\n"
    "Welcome to Brisquel Version rev 11 ZQ!\n\n"
    "Could not find Opening Book book.dat!\n"
    "Could not find Personality File default.per.  Continuing...\n"
    "\n\n"
    "Checking for Tablebase Files\n" +
    INITIAL_BOARD;

// The text between consecutive console prompts: element 0 is what came before the
// first prompt, element i what the i-th input line printed. `prompts` receives the
// prompts themselves.
inline std::vector<std::string> split_at_prompts(const std::string& out,
                                                 std::vector<std::string>* prompts = nullptr) {
    static const std::regex prompt(R"(\[\d+\][WB][ +#]> )");
    std::vector<std::string> parts;
    size_t from = 0;
    for (std::sregex_iterator it(out.begin(), out.end(), prompt), end; it != end; ++it) {
        parts.push_back(out.substr(from, it->position() - from));
        if (prompts) prompts->push_back(it->str());
        from = it->position() + it->length();
    }
    parts.push_back(out.substr(from));
    return parts;
}

// Runs the engine at the console on the given lines (each ended by a newline) and
// returns what each line printed before its prompt. The run must end cleanly.
inline std::vector<std::string> console_replies(const std::vector<std::string>& lines,
                                                std::vector<std::string>* prompts = nullptr,
                                                const EngineOptions& options = {}) {
    std::string input;
    for (const std::string& l : lines) input += l + "\n";
    EngineRun run = run_engine(input, options);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 0);
    return split_at_prompts(run.out, prompts);
}

// Types QUIT into a running session, its input left open, and waits at most
// `seconds` for the program to end. Returns the exit code (-1 when it did not end)
// and sets `took` to the seconds from the QUIT to the end.
inline int quit_and_wait_exit(EngineSession& session, double seconds, double* took) {
    session.send("quit");
    const auto typed_at = std::chrono::steady_clock::now();
    const int code = session.wait_exit(seconds, false);
    *took = std::chrono::duration<double>(std::chrono::steady_clock::now() - typed_at).count();
    return code;
}

// The thinking lines of a transcript in the console and xboard form, for tests that
// judge a search by when its iterations printed.
#pragma once

#include <regex>
#include <string>
#include <vector>

struct ThinkingLine {
    int depth, time_cs;
};

inline std::vector<ThinkingLine> thinking_lines(const std::string& out) {
    static const std::regex line(R"((?:^|\n) *(\d+) +-?\d+[!? ] +(\d+) +\d+   )");
    std::vector<ThinkingLine> lines;
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
        lines.push_back({std::stoi((*it)[1]), std::stoi((*it)[2])});
    return lines;
}

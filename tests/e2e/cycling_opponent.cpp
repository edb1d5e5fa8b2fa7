// An xboard engine for the tests that plays a fixed cycle of moves, to lead a game
// under the real xboard into a chosen line (a repetition, a position where castling
// rights matter):
//
//   cycling_opponent [--resign-after N] [--pause-ms N] MOVE [MOVE ...]
//
// Each time it is to move it sends the next move of the cycle, starting over after
// the last; with --resign-after it resigns instead of playing its (N+1)-th move, so
// that a game ends after a known number of moves. Without --pause-ms it answers at
// once; with it, it waits that long before each move, as an opponent that thinks
// does, so that xboard has read whatever the other engine wrote after its own move
// before the answer comes. It never looks at the board: the line it drives must
// keep its moves legal.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

bool is_coordinate_move(const std::string& s) {
    if (s.size() != 4 && s.size() != 5) return false;
    auto file = [](char c) { return c >= 'a' && c <= 'h'; };
    auto rank = [](char c) { return c >= '1' && c <= '8'; };
    return file(s[0]) && rank(s[1]) && file(s[2]) && rank(s[3]) &&
           (s.size() == 4 || std::strchr("qrbn", s[4]) != nullptr);
}

void say(const std::string& text) {
    std::cout << text << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    // xboard interrupts an engine before its moves unless told not to; be safe either way.
    std::signal(SIGINT, SIG_IGN);
    long resign_after = -1;
    long pause_ms = 0;
    std::vector<std::string> cycle;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--resign-after") == 0 && i + 1 < argc) resign_after = std::atol(argv[++i]);
        else if (std::strcmp(argv[i], "--pause-ms") == 0 && i + 1 < argc) pause_ms = std::atol(argv[++i]);
        else cycle.push_back(argv[i]);
    }
    if (cycle.empty()) {
        std::cerr << "usage: cycling_opponent [--resign-after N] [--pause-ms N] MOVE [MOVE ...]\n";
        return 2;
    }

    long played = 0;
    bool forced = false;
    auto play = [&] {
        if (resign_after >= 0 && played >= resign_after) {
            say("resign");
            forced = true;
            return;
        }
        if (pause_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
        say("move " + cycle[static_cast<size_t>(played) % cycle.size()]);
        ++played;
    };

    std::string line;
    while (std::getline(std::cin, line)) {
        const std::string word = line.substr(0, line.find(' '));
        if (word == "quit") break;
        if (word == "protover") say("feature myname=\"cycler\" setboard=1 sigint=0 ping=1 done=1");
        else if (word == "ping") say("pong" + line.substr(4));
        else if (word == "new") forced = false, played = 0;
        else if (word == "force" || word == "edit" || word == "result") forced = true;
        else if (word == "go") forced = false, play();
        else if (is_coordinate_move(word) && !forced) play();
    }
    return 0;
}

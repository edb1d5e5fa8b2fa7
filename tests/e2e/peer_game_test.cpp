// A whole game through the xboard protocol against another chess program, with a
// small referee in between: it keeps both clocks, passes the moves on, and checks
// that neither program rejects a move, that the engine never oversteps its clock,
// and that the game ends with a result line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "e2e/engine_runner.h"
#include "e2e/long_search.h"

namespace {

using Clock = std::chrono::steady_clock;

// A chess program on pipes, read line by line.
class Program {
  public:
    Program(const std::string& path, const std::string& dir) {
        int in_pipe[2], out_pipe[2];
        if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in_pipe[0], 0);
            dup2(out_pipe[1], 1);
            int null_fd = open("/dev/null", O_WRONLY);
            if (null_fd >= 0) dup2(null_fd, 2);
            for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1]}) close(fd);
            if (chdir(dir.c_str()) != 0) _exit(126);
            execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in_pipe[0]);
        close(out_pipe[1]);
        in_fd_ = in_pipe[1];
        out_fd_ = out_pipe[0];
        signal(SIGPIPE, SIG_IGN);
    }
    ~Program() {
        if (in_fd_ >= 0) close(in_fd_);
        if (pid_ > 0) {
            int status;
            for (int i = 0; i < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(20000);
            if (waitpid(pid_, &status, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
        }
        if (out_fd_ >= 0) close(out_fd_);
    }
    void send(const std::string& line) {
        const std::string text = line + "\n";
        if (in_fd_ >= 0 && write(in_fd_, text.data(), text.size()) < 0) {
        }
    }
    // The next complete line, waiting at most `seconds`; false on time-out or end.
    bool next_line(std::string& line, double seconds) {
        const auto start = Clock::now();
        for (;;) {
            const size_t nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return true;
            }
            const double left = seconds - std::chrono::duration<double>(Clock::now() - start).count();
            if (left <= 0 || out_fd_ < 0) return false;
            pollfd p{out_fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
            char buf[4096];
            const ssize_t k = read(out_fd_, buf, sizeof buf);
            if (k <= 0) {
                close(out_fd_);
                out_fd_ = -1;
                return false;
            }
            buffer_.append(buf, static_cast<size_t>(k));
        }
    }

  private:
    int pid_ = -1;
    int in_fd_ = -1;
    int out_fd_ = -1;
    std::string buffer_;
};

bool is_result(const std::string& line) {
    return line.rfind("1-0", 0) == 0 || line.rfind("0-1", 0) == 0 || line.rfind("1/2-1/2", 0) == 0 ||
           line.rfind("resign", 0) == 0;
}

bool rejects_move(const std::string& line) {
    return line.find("Illegal move") != std::string::npos || line.find("Illegal Move") != std::string::npos ||
           line.rfind("Error", 0) == 0;
}

// The engine writes castling as "O-O" / "O-O-O", which xboard reads; a program on
// the other end gets the king's move.
std::string coordinates(const std::string& move, bool white) {
    if (move == "O-O") return white ? "e1g1" : "e8g8";
    if (move == "O-O-O") return white ? "e1c1" : "e8c8";
    return move;
}

// The engine's quickest answer, in centiseconds: with under a second left its rule
// still runs the first iterations of a middlegame search, and that time is the
// machine's, not the clock's.
int quickest_answer_cs(const std::string& dir) {
    Program engine(engine_binary(), dir);
    for (const char* line : {"xboard", "new", "level 40 0:03 0", "time 50", "otim 50"}) engine.send(line);
    engine.send(std::string("setboard ") + LONG_SEARCH_FEN);
    std::string line;
    const auto start = Clock::now();
    engine.send("go");
    while (engine.next_line(line, 30) && line.rfind("move ", 0) != 0) {
    }
    const int used = static_cast<int>(std::chrono::duration<double>(Clock::now() - start).count() * 100);
    engine.send("quit");
    return used;
}

TEST(PeerGame, CompleteXboardGameAgainstAnotherProgram) {
    const std::string peer = "/usr/games/fairymax";
    if (!std::filesystem::exists(peer))
        GTEST_SKIP() << "no peer program: install Debian's fairymax (" << peer << ") to play this game";

    const std::string dir = make_temp_dir();
    // 40 moves in 3 seconds for each side, or more where the machine is so slow that
    // 40 of the engine's quickest answers would not fit with room to spare in what
    // the engine keeps back (it stops searching with a second left).
    const int control_cs = std::max(300, (100 + 3 * 40 * quickest_answer_cs(dir) + 99) / 100 * 100);
    char level[40];
    snprintf(level, sizeof level, "level 40 %d:%02d 0", control_cs / 6000, control_cs / 100 % 60);
    std::string transcript;
    std::string outcome;
    {
        Program engine(engine_binary(), dir);
        Program other(peer, dir);
        Program* side[2] = {&engine, &other};   // the engine has white
        for (Program* p : side) {
            p->send("xboard");
            p->send("new");
            p->send(level);
        }
        int clock[2] = {control_cs, control_cs};
        int moves_made[2] = {0, 0};
        std::string last_move;
        for (int ply = 0; ply < 400 && outcome.empty(); ++ply) {
            const int mover = ply % 2;
            Program& p = *side[mover];
            p.send("time " + std::to_string(clock[mover]));
            p.send("otim " + std::to_string(clock[1 - mover]));
            p.send(ply == 0 ? "go" : last_move);
            const auto start = Clock::now();
            std::string line, move;
            // Result lines of the program that received the last move come first.
            while (move.empty() && outcome.empty()) {
                if (!p.next_line(line, 30)) {
                    outcome = mover == 0 ? "engine silent or gone" : "peer silent or gone";
                    break;
                }
                transcript += (mover == 0 ? "E: " : "P: ") + line + "\n";
                if (rejects_move(line)) outcome = "rejected: " + line;
                else if (is_result(line)) outcome = "result: " + line;
                else if (line.rfind("move ", 0) == 0) move = line.substr(5);
            }
            if (!outcome.empty()) break;
            const int used = static_cast<int>(std::chrono::duration<double>(Clock::now() - start).count() * 100);
            clock[mover] -= used;
            if (clock[mover] < 0) {
                outcome = mover == 0 ? "engine lost on time" : "result: peer lost on time";
                break;
            }
            if (++moves_made[mover] % 40 == 0) clock[mover] += control_cs;
            last_move = coordinates(move, mover == 0);
            transcript += "   " + std::to_string(ply + 1) + ". " + last_move + "  clock " + std::to_string(clock[mover]) + "\n";
        }
        // The last move may have ended the game: both programs announce it.
        std::string line;
        for (Program* p : side) {
            while (outcome.empty() && p->next_line(line, 0.5)) {
                transcript += "   " + line + "\n";
                if (rejects_move(line)) outcome = "rejected: " + line;
                else if (is_result(line)) outcome = "result: " + line;
            }
        }
        for (Program* p : side) p->send("quit");
    }
    std::filesystem::remove_all(dir);
    printf("game against %s: %s\n", peer.c_str(), outcome.c_str());
    if (getenv("OSVARIN_SHOW_GAME")) printf("%s", transcript.c_str());
    EXPECT_EQ(outcome.rfind("result: ", 0), 0u) << outcome << "\n" << transcript;
}

}  // namespace

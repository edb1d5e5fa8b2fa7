/*
 * Runs the engine as a forked child whose standard streams are descriptors the tests hold.
 * run_engine does a whole run in one call: a single poll loop feeds the input and collects both
 * outputs until they close or the time is up. EngineSession keeps the child alive between calls;
 * pump appends what it prints to out_, and the waiting methods search that text. The child is
 * reaped once: wait_exit and kill_now set pid_ to -1, which tells the destructor that nothing is
 * left to wait for.
 */
#include "e2e/engine_runner.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "support/file_size_limit.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Puts a pseudo-terminal in place of the input pipe: the program reads the
// terminal's side (fds[0]), the runner writes to its master (fds[1]). The terminal
// is not made the program's controlling terminal, and it does not echo: what the
// runner types would otherwise pile up unread on the master.
void use_terminal_for_input(int fds[2]) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    // The terminal's side can be opened only once grantpt and unlockpt have succeeded on the
    // master.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) throw std::runtime_error("posix_openpt failed");
    const char* name = ptsname(master);
    const int terminal = name ? open(name, O_RDWR | O_NOCTTY) : -1;
    if (terminal < 0) throw std::runtime_error("cannot open the pseudo-terminal");
    termios mode;
    if (tcgetattr(terminal, &mode) == 0) {
        // ECHONL goes too, since it can echo newlines even with ECHO off.
        mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
        tcsetattr(terminal, TCSANOW, &mode);
    }
    close(fds[0]);
    close(fds[1]);
    fds[0] = terminal;
    fds[1] = master;
}

// Forks the engine with pipes on its three standard streams.
int spawn(const EngineOptions& options, const std::string& dir, int* in_fd, int* out_fd, int* err_fd) {
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) throw std::runtime_error("pipe failed");
    if (options.stdin_terminal) use_terminal_for_input(in_pipe);
    // Resolved before the fork, so options.env cannot change which binary is started.
    std::string binary = engine_binary();
    int pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        // A session reads no standard error: it goes to /dev/null, not to a pipe nobody reads.
        if (err_fd) dup2(err_pipe[1], 2);
        else if (int null_fd = open("/dev/null", O_WRONLY); null_fd >= 0) dup2(null_fd, 2);
        // The child must not keep in_pipe[1]: while it held a write end of its own input, it would
        // never meet the end of that input.
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
        // A failed setup step ends the child with its own code (126 folder, 125 size limit, 127
        // exec), which the caller sees as the exit code. _exit skips the exit handlers and stream
        // buffers copied from the test process.
        if (chdir(dir.c_str()) != 0) _exit(126);
        if (options.file_size_limit >= 0 && !limit_file_size(options.file_size_limit)) _exit(125);
        for (const auto& [name, value] : options.env) {
            if (value.empty()) unsetenv(name.c_str());
            else setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(binary.c_str()));
        for (const auto& a : options.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(in_pipe[0]);
    close(out_pipe[1]);
    // With the write ends closed here, a read meets end of file once the child's side is closed.
    close(err_pipe[1]);
    *in_fd = in_pipe[1];
    *out_fd = out_pipe[0];
    if (err_fd) *err_fd = err_pipe[0];
    else close(err_pipe[0]);
    // Writing to an engine that has ended then fails with EPIPE instead of killing the test
    // process.
    signal(SIGPIPE, SIG_IGN);
    return pid;
}

int decode_status(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return -1;
}

}  // namespace

std::string engine_binary() {
    const char* b = getenv("OSVARIN_BINARY");
    if (b && *b) return b;
    return std::string(OSVARIN_BUILD_DIR) + "/osvarin";
}

std::string make_temp_dir() {
    // mkdtemp fills in the X's in place, so this must be a writable array; the return copies it
    // into a string.
    char tmpl[] = "/tmp/osvarin-e2e-XXXXXX";
    char* d = mkdtemp(tmpl);
    if (!d) throw std::runtime_error("mkdtemp failed");
    return d;
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TempFolder::TempFolder(const std::map<std::string, std::string>& files) {
    options.workdir = make_temp_dir();
    for (const auto& [name, text] : files) write_file(options.workdir + "/" + name, text);
}

TempFolder::~TempFolder() {
    // With an error code, remove_all reports failure without throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(options.workdir, ignored);
}

EngineRun run_engine(const std::string& input, const EngineOptions& options) {
    std::string dir = options.workdir.empty() ? make_temp_dir() : options.workdir;
    int in_fd, out_fd, err_fd;
    int pid = spawn(options, dir, &in_fd, &out_fd, &err_fd);
    EngineRun run;
    size_t written = 0;
    bool in_open = true;
    // A blocking write of a long input could stall while the engine itself stalls on a full output
    // pipe, and neither would move again.
    fcntl(in_fd, F_SETFL, O_NONBLOCK);
    auto start = Clock::now();
    bool out_open = true, err_open = true;
    while (out_open || err_open) {
        // Empty input meets this test on the first pass, so the engine gets end of input at once.
        if (in_open && written == input.size() && options.close_stdin) {
            close(in_fd);
            in_open = false;
        }
        double left = options.timeout_seconds - seconds_since(start);
        if (left <= 0) {
            run.timed_out = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd fds[3];
        int n = 0;
        int out_i = -1, err_i = -1, in_i = -1;
        if (out_open) { fds[n] = {out_fd, POLLIN, 0}; out_i = n++; }
        if (err_open) { fds[n] = {err_fd, POLLIN, 0}; err_i = n++; }
        if (in_open && written < input.size()) { fds[n] = {in_fd, POLLOUT, 0}; in_i = n++; }
        // Rounded up to at least 1 ms: with 0.0004 s left, 0.4 truncates to 0 and becomes 1, so
        // the loop does not spin.
        int r = poll(fds, n, static_cast<int>(left * 1000) + 1);
        if (r < 0 && errno == EINTR) continue;
        char buf[65536];
        // Any event leads to a read, a hang-up included: remaining bytes come first, then a result
        // of 0 closes this stream's part of the loop.
        if (out_i >= 0 && fds[out_i].revents) {
            ssize_t k = read(out_fd, buf, sizeof buf);
            if (k > 0) run.out.append(buf, k); else out_open = false;
        }
        if (err_i >= 0 && fds[err_i].revents) {
            ssize_t k = read(err_fd, buf, sizeof buf);
            if (k > 0) run.err.append(buf, k); else err_open = false;
        }
        if (in_i >= 0 && fds[in_i].revents) {
            ssize_t k = write(in_fd, input.data() + written, input.size() - written);
            // A partial write advances the offset and EAGAIN waits for the next poll. Other errors
            // end only the input; output is still collected.
            if (k > 0) written += k;
            else if (k < 0 && errno != EAGAIN) { close(in_fd); in_open = false; }
        }
    }
    if (in_open) close(in_fd);
    close(out_fd);
    close(err_fd);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exit_code = run.timed_out ? -1 : decode_status(status);
    if (options.workdir.empty()) std::filesystem::remove_all(dir);
    return run;
}

EngineSession::EngineSession(const EngineOptions& options) {
    owns_dir_ = options.workdir.empty();
    dir_ = owns_dir_ ? make_temp_dir() : options.workdir;
    pid_ = spawn(options, dir_, &in_fd_, &out_fd_, nullptr);
}

EngineSession::~EngineSession() {
    if (in_fd_ >= 0) close(in_fd_);
    if (pid_ > 0) {
        int status;
        // A result of 0 means the child is still running, so it is killed and then reaped.
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
    if (out_fd_ >= 0) close(out_fd_);
    if (owns_dir_) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

void EngineSession::send(const std::string& line) {
    std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        ssize_t k = write(in_fd_, text.data() + done, text.size() - done);
        // If the engine no longer reads, the rest of the line is dropped and the caller is not
        // told.
        if (k <= 0) break;
        done += k;
    }
}

// Does at most one read, waiting up to the given time for it. End of file or an error sets out_fd_
// to -1, which the loops below use as their stop sign.
void EngineSession::pump(double seconds) {
    pollfd p{out_fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(seconds * 1000)) > 0) {
        char buf[65536];
        ssize_t k = read(out_fd_, buf, sizeof buf);
        if (k > 0) out_.append(buf, k);
        else { close(out_fd_); out_fd_ = -1; }
    }
}

bool EngineSession::wait_for(const std::string& needle, double seconds, size_t from) {
    auto start = Clock::now();
    // The search restarts at from after each read, so a needle split between two reads is still
    // found. Text already collected counts even when the time is up or the output has closed.
    while (out_.find(needle, from) == std::string::npos) {
        double left = seconds - seconds_since(start);
        if (left <= 0 || out_fd_ < 0) return false;
        pump(left < 0.2 ? left : 0.2);
    }
    return true;
}

void EngineSession::close_input() {
    if (in_fd_ >= 0) close(in_fd_);
    in_fd_ = -1;
}

int EngineSession::wait_exit(double seconds, bool close_input_first) {
    if (close_input_first) close_input();
    auto start = Clock::now();
    while (seconds_since(start) < seconds) {
        // Output is drained while waiting, because an engine blocked on a full pipe could not
        // exit.
        if (out_fd_ >= 0) pump(0.05);
        int status;
        int r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            pid_ = -1;
            while (out_fd_ >= 0) pump(0.05);
            return decode_status(status);
        }
        // pump no longer does the waiting once the output is closed, so this sleep keeps the loop
        // from spinning.
        if (out_fd_ < 0) usleep(10000);
    }
    return -1;
}

bool EngineSession::kill_now() {
    // This guard also matters because kill with pid -1 would signal every process the user may
    // signal.
    if (pid_ <= 0) return false;
    kill(pid_, SIGKILL);
    int status = 0;
    // A child that had already ended keeps its own status until reaped, so the late signal does
    // not show in it.
    const bool reaped = waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    // What it wrote before the signal is still in the pipe.
    while (out_fd_ >= 0) pump(1.0);
    return reaped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

bool wait_for_count(EngineSession& session, const std::string& needle, size_t count, double seconds) {
    const auto start = Clock::now();
    size_t from = 0;
    // All the waits share one time limit. Searching on past each match avoids overlap: "aa" is
    // counted once in "aaa" and twice in "aaaa".
    for (size_t seen = 0; seen < count; ++seen) {
        if (!session.wait_for(needle, seconds - seconds_since(start), from)) return false;
        from = session.output().find(needle, from) + needle.size();
    }
    return true;
}

// Starts the built engine as a child process, feeds it standard input and collects
// what it prints. The engine under test is named by the OSVARIN_BINARY environment
// variable (set by CTest: once for osvarin, once for osvarin32).
#pragma once

#include <map>
#include <string>
#include <vector>

struct EngineRun {
    std::string out;       // standard output
    std::string err;       // standard error
    int exit_code = -1;    // exit status, or -1 when killed or signalled
    bool timed_out = false;
};

struct EngineOptions {
    std::vector<std::string> args;             // command-line arguments
    std::string workdir;                       // working directory ("" = a fresh empty folder)
    std::map<std::string, std::string> env;    // variables to set ("" value = unset)
    double timeout_seconds = 60.0;
    bool close_stdin = true;                   // close input after writing it (end of input)
    // Standard input is a pseudo-terminal, without echo, instead of a pipe: the
    // program sees a person at its console. For EngineSession: closing the input
    // hangs the terminal up, and the program then meets the end of its input.
    bool stdin_terminal = false;
    // No file the program writes grows beyond this many bytes (-1: no limit), and
    // a write past them fails as on a full disk.
    long long file_size_limit = -1;
};

// Path of the engine under test.
std::string engine_binary();

// A fresh, empty temporary folder (the caller removes it). Runs given no folder
// work in one of these and remove it afterwards.
std::string make_temp_dir();

// Writes text to a file (creating or replacing it).
void write_file(const std::string& path, const std::string& text);
std::string read_file(const std::string& path);

// A folder of its own holding the given files (name -> content), removed when the
// test ends; options.workdir names it.
struct TempFolder {
    explicit TempFolder(const std::map<std::string, std::string>& files = {});
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path(const std::string& name) const { return options.workdir + "/" + name; }
    const std::string& dir() const { return options.workdir; }
    EngineOptions options;
};

// Runs the engine once with the given input.
EngineRun run_engine(const std::string& input, const EngineOptions& options = {});

// A running engine for conversations that depend on what it answers.
class EngineSession {
  public:
    explicit EngineSession(const EngineOptions& options = {});
    ~EngineSession();
    void send(const std::string& line);            // writes line + "\n"
    // Reads output until `needle` appears (at or after offset `from` of the output) or
    // the time runs out.
    bool wait_for(const std::string& needle, double seconds = 30.0, size_t from = 0);
    const std::string& output() const { return out_; }
    void close_input();
    // Exit code, -1 on timeout/signal. Closes the input first unless told to keep it
    // open (to see that the program ends by itself).
    int wait_exit(double seconds = 30.0, bool close_input_first = true);
    // Ends the program at once with SIGKILL, as a GUI that gives up waiting may,
    // and reads what it had printed before. True when the signal ended it (false
    // when it had already ended by itself).
    bool kill_now();
  private:
    void pump(double seconds);
    int pid_ = -1;
    int in_fd_ = -1;
    int out_fd_ = -1;
    std::string out_;
    std::string dir_;
    bool owns_dir_ = false;
};

// Reads the session's output until `needle` has appeared `count` times (counted
// without overlap) or the time runs out: for a line that every search prints again.
bool wait_for_count(EngineSession& session, const std::string& needle, size_t count, double seconds = 30.0);

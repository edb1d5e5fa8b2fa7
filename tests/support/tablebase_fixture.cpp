// Supplies the tablebase tests with files, child processes, registration state and positions. File
// helpers build or damage tables in a temporary folder, register_tablebases makes the engine code
// use them, and reset_tablebases takes them out of use again, putting back the entry counts copied
// at program start. The maker runs as a forked child, so its working folder and file-size limit do
// not affect the test process. The macro has to stand before the first system header, since it
// selects the width of off_t there.
#define _FILE_OFFSET_BITS 64  // sparse test files beyond 2 GiB on 32-bit builds too

#include "support/tablebase_fixture.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "support/file_size_limit.h"
#include "tablebases/cache.h"
#include "tablebases/class_table.h"
#include "tablebases/registration.h"
#include "tablebases/tablebases.h"

namespace {

// The class table's counts as built, before any registration wrote into them.
struct OriginalCounts {
    // Filled during static initialisation, ahead of any test; the copy is right only if
    // endgame_classes already holds its values by then.
    uint32_t count[TB_CLASS_COUNT][2];
    OriginalCounts() {
        for (int i = 0; i < TB_CLASS_COUNT; i++)
            for (int s = 0; s < 2; s++) count[i][s] = endgame_classes[i].entry_count[s];
    }
};
const OriginalCounts original_counts;

// Goes up two levels from the running program: /b/tests/unit gives /b. If the link cannot be read,
// the paths become relative to the current folder.
std::string build_tree() {
    char exe[4096];
    // readlink writes no terminator, hence the byte kept free for the one added below.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return ".";
    exe[n] = '\0';
    // The unit tests live in <build>/tests.
    return std::filesystem::path(exe).parent_path().parent_path().string();
}

// Allocated at the first call and kept until the process ends; each registration is handed the
// same block again.
void* cache_memory() {
    static void* memory = malloc(TB_CACHE_MEMORY_SIZE);
    return memory;
}

}  // namespace

std::string tablebase_plain_dir() { return build_tree() + "/tablebase_data/plain"; }
std::string tablebase_compressed_dir() { return build_tree() + "/tablebase_data/compressed"; }
std::string tablebase_maker() { return build_tree() + "/tablebases/maker/make_tablebases"; }

int run_tablebase_maker(const std::vector<std::string>& args) { return run_tablebase_maker_in("", args, nullptr); }

// Codes 125 to 127 come from the child before the maker starts: limit not set, folder not entered,
// program not executed. The result is -1 when the pipe, the fork or the wait fails, and also when
// a signal ended the child.
int run_tablebase_maker_in(const std::string& workdir, const std::vector<std::string>& args, std::string* err,
                           long long file_size_limit) {
    std::string program = tablebase_maker();
    int err_pipe[2] = {-1, -1};
    if (err && pipe(err_pipe) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        if (err) {
            dup2(err_pipe[1], 2);
            close(err_pipe[0]);
            close(err_pipe[1]);
        }
        // Done in the child, so the test keeps its own folder; relative arguments are then
        // resolved in workdir. _exit skips the exit handlers and stdio buffers inherited from the
        // test process.
        if (!workdir.empty() && chdir(workdir.c_str()) != 0) _exit(126);
        // Both the limit and the signal's default action stay in force across execv.
        if (file_size_limit >= 0 && !limit_file_size(file_size_limit)) _exit(125);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (err) {
        // The parent's write end must be closed first, or read would never report the end of the
        // data. Reading comes before waitpid because a child that fills the pipe blocks until
        // someone empties it.
        close(err_pipe[1]);
        err->clear();
        char buffer[4096];
        ssize_t got;
        while (pid > 0 && (got = read(err_pipe[0], buffer, sizeof buffer)) > 0) err->append(buffer, static_cast<size_t>(got));
        close(err_pipe[0]);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string make_tablebase_temp_dir() {
    // A writable array, because mkdtemp replaces the X characters in place.
    char name[] = "/tmp/osvarin-tb-XXXXXX";
    char* dir = mkdtemp(name);
    return dir ? dir : "";
}

void remove_tablebase_temp_dir(const std::string& dir) {
    // Deletion is recursive, so a name outside the temporary prefix is left alone, such as the
    // unset dir_ of a test that made no folder.
    if (dir.rfind("/tmp/osvarin-tb-", 0) != 0) return;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

// A file that cannot be opened gives the same empty result as an empty one.
std::vector<uint8_t> read_whole_file(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    fclose(f);
    return bytes;
}

void write_whole_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

void copy_whole_file(const std::string& from, const std::string& to) { write_whole_file(to, read_whole_file(from)); }

void make_sparse_file(const std::string& path, uint64_t length) {
    // O_TRUNC drops old content first, so that the extended file holds nothing but zero bytes.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    if (ftruncate(fd, static_cast<off_t>(length)) != 0) perror("ftruncate");
    close(fd);
}

void write_byte_at(const std::string& path, uint64_t offset, uint8_t value) {
    // Neither creates nor truncates: the file must exist, and its other bytes stay.
    int fd = open(path.c_str(), O_WRONLY);
    if (fd < 0) return;
    if (pwrite(fd, &value, 1, static_cast<off_t>(offset)) != 1) perror("pwrite");
    close(fd);
}

void reset_tablebases() {
    for (EndgameClass& c : endgame_classes) {
        for (int s = 0; s < 2; s++) {
            c.memory_image[s] = nullptr;  // tests that load images release them themselves
            c.memory_length[s] = 0;
        }
    }
    init_tablebases("/nonexistent/osvarin-no-tablebases");
    // Comes after init_tablebases, so that the original counts have the last word.
    for (int i = 0; i < TB_CLASS_COUNT; i++)
        for (int s = 0; s < 2; s++) endgame_classes[i].entry_count[s] = original_counts.count[i][s];
    set_table_cache_memory(nullptr, 0);
    tablebase_max_men = 0;
    tablebase_probes = 0;
    tablebase_hits = 0;
}

int register_tablebases(const std::string& directory_list) {
    tablebase_max_men = init_tablebases(directory_list.c_str());
    set_table_cache_memory(cache_memory(), TB_CACHE_MEMORY_SIZE);
    return tablebase_max_men;
}

// Squares must be distinct and types lie in 1 to 5, neither of which is checked. Fields not set
// here stay zero.
Position tablebase_position_from_squares(int white_king, int black_king, const int* colors, const int* types,
                                         const int* squares, int men, int side_to_move) {
    Position pos;
    memset(&pos, 0, sizeof pos);
    // Zero would name the square a8, so "none" needs a value off the board.
    pos.en_passant_square = -1;
    pos.side_to_move = side_to_move;
    pos.game_stage = 5;
    // Tablebase type -> board piece code.
    static const int PIECE_OF_TYPE[6] = {0, PIECE_PAWN, PIECE_KNIGHT, PIECE_BISHOP, PIECE_ROOK, PIECE_QUEEN};
    auto place = [&](int tb_square, int color, int code) {
        // Tablebase squares start at a1, board squares at a8; the XOR flips the rank. b6 is 1 + 8
        // * 5 = 41 there and 41 ^ 56 = 17 here.
        int s = tb_square ^ 56;
        Bitboard bit = Bitboard{1} << s;
        pos.occupied |= bit;
        (color == WHITE ? pos.white_pieces : pos.black_pieces) |= bit;
        pos.board[s] = static_cast<int8_t>(color == WHITE ? code : -code);
        Bitboard* white_sets[6] = {nullptr, &pos.white_pawns, &pos.white_knights, &pos.white_bishops,
                                   &pos.white_rooks, &pos.white_queens};
        Bitboard* black_sets[6] = {nullptr, &pos.black_pawns, &pos.black_knights, &pos.black_bishops,
                                   &pos.black_rooks, &pos.black_queens};
        // A king matches none of the five types: it enters the board, the occupancy and its
        // colour's set, and its square is stored separately below.
        for (int t = 1; t <= 5; t++)
            if (PIECE_OF_TYPE[t] == code) *(color == WHITE ? white_sets[t] : black_sets[t]) |= bit;
    };
    place(white_king, WHITE, PIECE_KING);
    place(black_king, BLACK, PIECE_KING);
    pos.white_king_square = white_king ^ 56;
    pos.black_king_square = black_king ^ 56;
    for (int i = 0; i < men; i++) place(squares[i], colors[i], PIECE_OF_TYPE[types[i]]);
    return pos;
}

// Each man takes three characters, so "Qc7" gives square 2 + 8 * 6 = 50. The list must name both
// kings, in any place, and at most eight other men.
Position tablebase_position(const char* men, int side_to_move) {
    int colors[8], types[8], squares[8], n = 0, white_king = -1, black_king = -1;
    for (const char* p = men; *p;) {
        while (*p == ' ') p++;
        if (!*p) break;
        char letter = p[0];
        int square = (p[1] - 'a') + 8 * (p[2] - '1');
        p += 3;
        int color = isupper(static_cast<unsigned char>(letter)) ? WHITE : BLACK;
        char lower = static_cast<char>(tolower(static_cast<unsigned char>(letter)));
        if (lower == 'k') {
            (color == WHITE ? white_king : black_king) = square;
            continue;
        }
        // The index in this string is the tablebase type, p = 1 to q = 5; the blank fills index 0.
        // The letter must be one of these.
        const char* order = " pnbrq";
        colors[n] = color;
        types[n] = static_cast<int>(strchr(order, lower) - order);
        squares[n] = square;
        n++;
    }
    return tablebase_position_from_squares(white_king, black_king, colors, types, squares, n, side_to_move);
}

// Puts a backslash before each special character: "kqk.nbw" becomes "kqk\.nbw".
std::string regex_quote(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (strchr(".[]{}()\\*+?|^$", c)) out += '\\';
        out += c;
    }
    return out;
}

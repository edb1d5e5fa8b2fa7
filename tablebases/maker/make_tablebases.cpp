// make_tablebases: writes endgame tables of small classes, solved here by retrograde
// analysis, as plain files (name.nbw, name.nbb) or compressed ones (name.nbw.emd).
// The engine's index functions only place each result at its index.
//
//   make_tablebases [--compressed] [--block-bits N] [--results] DIR [CLASS ...]
//   make_tablebases --encode [--block-bits N] INPUT OUTPUT
//
// --results also writes name.results: one byte per raw position (side to move, then
// the squares a1 = 0 of the white king, the black king and the men in name order,
// 6 bits each), coded like the table entries, 127 for positions that cannot occur.
// --block-bits takes 13 alone: the engine reads compressed blocks of 8192 bytes only.
// Every table goes to disk whole or not at all (platform/file_writes).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "board/leading_number.h"
#include "platform/file_writes.h"
#include "tablebases/class_table.h"
#include "tablebases/decoder.h"
#include "tablebases/index_tables.h"
#include "tablebases/maker/encoder.h"
#include "tablebases/maker/solver.h"
#include "tablebases/registration.h"

namespace {

// The block size of the compressed tables that the engine reads, 2^13 bytes.
constexpr int ENGINE_BLOCK_BITS = 13;
static_assert(1 << ENGINE_BLOCK_BITS == TB_BLOCK_SIZE);

const char* const DEFAULT_CLASSES[] = {"knk", "kbk", "krk", "kqk", "kpk"};

const char* const USAGE = "usage: make_tablebases [--compressed] [--block-bits N] [--results] DIR [CLASS ...]";

int fail(const std::string& message) {
    fprintf(stderr, "make_tablebases: %s\n", message.c_str());
    return 1;
}

// A command line it cannot read: nothing is made, and the exit code tells a
// mistyped call from a failed run.
int refuse(const std::string& message) {
    fail(message);
    return 2;
}

int usage_error() { return refuse(USAGE); }

bool make_directory(const std::string& path) {
    for (size_t i = 1; i <= path.size(); i++) {
        if (i < path.size() && path[i] != '/') continue;
        std::string part = path.substr(0, i);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Writes a file whole, in place of any file of that name only once it is complete:
// a table that does not fit on the disk leaves the good one that was there, and no
// part of itself under a table's name. Empty, or the failure with its reason.
std::string write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    int error = 0;
    if (replace_whole_file(path.c_str(), bytes.data(), bytes.size(), &error) == ReplaceResult::REPLACED) return "";
    return "cannot write " + path + ": " + strerror(error);
}

bool read_bytes(const std::string& path, std::vector<uint8_t>& bytes) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    bytes.clear();
    uint8_t buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

int class_id_of(const std::string& name) {
    for (const EndgameClass& c : endgame_classes)
        if (name == c.name) return c.id;
    return -1;
}

// The table of one side to move: each legal position's result at its index; indexes
// that no position reaches hold 127. Two positions at one index must agree.
bool build_table(const maker::Solved& solved, const EndgameClass& c, int side, std::vector<uint8_t>& table,
                 std::string* error) {
    const maker::ClassMen& layout = solved.layout;
    table.clear();
    std::vector<uint8_t> placed;
    bool symmetric = (c.flags & CLASS_SYMMETRIC) != 0;
    uint64_t count = maker::raw_position_count(layout.men);
    for (uint64_t raw = 0; raw < count; raw++) {
        int16_t r = solved.result[raw];
        if (r == maker::RESULT_ILLEGAL) continue;
        int to_move, squares[maker::MAX_MEN];
        maker::raw_decode(raw, layout.men, &to_move, squares);
        if (to_move != side && !symmetric) continue;
        int32_t lists[2][16] = {};
        lists[0][TB_KING_SLOT] = squares[0];
        lists[1][TB_KING_SLOT] = squares[1];
        int seen[2][6] = {};
        for (int i = 2; i < layout.men; i++) {
            int color = layout.color[i], type = layout.type[i];
            lists[color][3 * (type - 1) + seen[color][type]++] = squares[i];
        }
        uint32_t index = c.index_fn[to_move](lists[0], lists[1], TB_NO_EN_PASSANT, 0);
        if (index >= 0x10000000u) {
            *error = std::string(c.name) + ": index out of range";
            return false;
        }
        if (index >= table.size()) {
            table.resize(index + 1, 127);
            placed.resize(index + 1, 0);
        }
        uint8_t byte = maker::result_byte(r);
        if (placed[index] && table[index] != byte) {
            *error = std::string(c.name) + ": two positions with different results share index " +
                     std::to_string(index);
            return false;
        }
        table[index] = byte;
        placed[index] = 1;
    }
    return true;
}

void results_dump(const maker::Solved& solved, std::vector<uint8_t>& out) {
    out.resize(solved.result.size());
    for (size_t i = 0; i < solved.result.size(); i++) out[i] = maker::result_byte(solved.result[i]);
}

// The class and side to move of a plain table, from its file name as the engine
// looks for it (class name, then .nbw or .nbb); null, with the reason, for any other
// name, and for the .nbb of a class whose one table serves both sides, which the
// engine never reads.
const EndgameClass* class_of_table_name(const std::string& path, int* side, std::string* error) {
    std::string name = path.substr(path.rfind('/') + 1);
    std::string suffix = name.size() >= 4 ? name.substr(name.size() - 4) : "";
    int id = suffix == ".nbw" || suffix == ".nbb" ? class_id_of(name.substr(0, name.size() - 4)) : -1;
    if (id <= 0) {
        *error = path + " is not named as a plain table: a class and .nbw, or .nbb for black to move";
        return nullptr;
    }
    const EndgameClass& c = endgame_classes[id];
    *side = suffix == ".nbb" ? 1 : 0;
    if (*side == 1 && (c.flags & CLASS_SYMMETRIC)) {
        *error = path + " is no table of " + c.name + ": its one table, " + c.name + ".nbw, serves both sides";
        return nullptr;
    }
    return &c;
}

// Whether a file starts like a compressed table.
bool starts_compressed(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t head[sizeof TB_COMPRESSED_SIGNATURE];
    bool compressed = fread(head, 1, sizeof head, f) == sizeof head &&
                      std::equal(head, head + sizeof head, TB_COMPRESSED_SIGNATURE);
    fclose(f);
    return compressed;
}

// Reads the plain table INPUT names, or says why it is none: a compressed file, or a
// length other than its class's entries, would be coded into a file the engine
// refuses or misreads. The length is checked before the table is read.
bool read_plain_table(const std::string& input, std::vector<uint8_t>& bytes, std::string* error) {
    int side;
    const EndgameClass* c = class_of_table_name(input, &side, error);
    if (!c) return false;
    struct stat info;
    if (stat(input.c_str(), &info) != 0) {
        *error = "cannot read " + input;
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *error = input + " is not a regular file";
        return false;
    }
    if (starts_compressed(input)) {
        *error = input + " is a compressed table, not a plain one";
        return false;
    }
    uint64_t entry_bytes = (c->flags & CLASS_16BIT_ENTRIES) ? 2 : 1;
    uint64_t expected = entry_bytes * c->entry_count[side];
    uint64_t length = static_cast<uint64_t>(info.st_size);
    if (length != expected) {
        *error = input + " holds " + std::to_string(length) + " bytes where a plain " + c->name +
                 (side ? ".nbb" : ".nbw") + " holds " + std::to_string(expected);
        return false;
    }
    if (!read_bytes(input, bytes) || bytes.size() != expected) {
        *error = "cannot read " + input;
        return false;
    }
    return true;
}

// Whether the output already exists as the very file of the input, by whatever path
// or link it is named. An output that does not exist yet cannot be the input.
bool same_file(const std::string& input, const std::string& output) {
    struct stat in, out;
    return stat(input.c_str(), &in) == 0 && stat(output.c_str(), &out) == 0 && in.st_dev == out.st_dev &&
           in.st_ino == out.st_ino;
}

// Every check comes before the output is opened, so that a refused call leaves the
// output as it was, or absent.
int encode_file(const std::string& input, const std::string& output, const maker::EncodeOptions& options) {
    if (same_file(input, output)) return refuse("the output " + output + " is the input " + input);
    std::vector<uint8_t> bytes;
    std::string error;
    if (!read_plain_table(input, bytes, &error)) return fail(error);
    error = write_bytes(output, maker::encode_compressed(bytes, options));
    return error.empty() ? 0 : fail(error);
}

}  // namespace

int main(int argc, char** argv) {
    ignore_file_size_signal();
    bool compressed = false, results = false, encode = false;
    maker::EncodeOptions options;
    std::vector<std::string> words;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--compressed") compressed = true;
        else if (a == "--results") results = true;
        else if (a == "--encode") encode = true;
        else if (a == "--block-bits" && i + 1 < argc) {
            // The engine stops at start-up on a table of any other block size.
            const char* text = argv[++i];
            if (!read_whole_number(text, &options.block_bits) || options.block_bits != ENGINE_BLOCK_BITS)
                return refuse(std::string("--block-bits takes only 13 (blocks of 8192 bytes, the one size the "
                                          "engine reads), not '") +
                              text + "'");
        }
        // An option it does not know (--help among them) would otherwise become the
        // name of the folder it creates.
        else if (a[0] == '-') return usage_error();
        else words.push_back(a);
    }
    if (encode) {
        // An empty name is no file to read or write, like an empty folder name below.
        if (words.size() != 2 || words[0].empty() || words[1].empty())
            return refuse("usage: make_tablebases --encode [--block-bits N] INPUT OUTPUT");
        return encode_file(words[0], words[1], options);
    }
    // An empty folder name would put the tables into the root of the file system.
    if (words.empty() || words[0].empty()) return usage_error();
    std::string dir = words[0];
    std::vector<std::string> classes(words.begin() + 1, words.end());
    if (classes.empty()) classes.assign(std::begin(DEFAULT_CLASSES), std::end(DEFAULT_CLASSES));
    // A class it cannot make, named after others, would otherwise stop the run with
    // the tables before it written.
    for (const std::string& name : classes) {
        if (class_id_of(name) <= 0) return fail("unknown class " + name);
        maker::ClassMen layout;
        std::string error;
        if (!maker::class_can_be_solved(name, layout, &error)) return fail(error);
    }
    if (!make_directory(dir)) return fail("cannot create " + dir);

    build_tablebase_index_tables();
    for (const std::string& name : classes) {
        std::string error;
        const maker::Solved* solved = maker::solve_class(name, &error);
        if (!solved) return fail(error);
        const EndgameClass& c = endgame_classes[class_id_of(name)];
        int sides = (c.flags & CLASS_SYMMETRIC) ? 1 : 2;
        for (int side = 0; side < sides; side++) {
            std::vector<uint8_t> table;
            if (!build_table(*solved, c, side, table, &error)) return fail(error);
            std::string path = dir + "/" + name + (side ? ".nbb" : ".nbw");
            if (table.size() != c.entry_count[side])
                return fail(path + " holds " + std::to_string(table.size()) + " entries, the class table " +
                            std::to_string(c.entry_count[side]));
            error = compressed ? write_bytes(path + ".emd", maker::encode_compressed(table, options))
                               : write_bytes(path, table);
            if (!error.empty()) return fail(error);
        }
        if (results) {
            std::vector<uint8_t> dump;
            results_dump(*solved, dump);
            error = write_bytes(dir + "/" + name + ".results", dump);
            if (!error.empty()) return fail(error);
        }
    }
    return 0;
}

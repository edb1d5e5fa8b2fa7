// Shared helpers of the tablebase tests: the tables made by make_tablebases during
// the build, temporary folders, and a clean registration state per test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/types.h"

// The folders of the generated test tables ("plain" also holds name.results).
std::string tablebase_plain_dir();
std::string tablebase_compressed_dir();
// The make_tablebases program of this build tree.
std::string tablebase_maker();
// Runs make_tablebases with the given arguments; returns its exit code.
int run_tablebase_maker(const std::vector<std::string>& args);
// The same in the folder workdir, with what it wrote to standard error in *err;
// with a file-size limit (bytes, as a full disk gives) when one is given.
int run_tablebase_maker_in(const std::string& workdir, const std::vector<std::string>& args, std::string* err,
                           long long file_size_limit = -1);

std::string make_tablebase_temp_dir();
void remove_tablebase_temp_dir(const std::string& dir);
std::vector<uint8_t> read_whole_file(const std::string& path);
void write_whole_file(const std::string& path, const std::vector<uint8_t>& bytes);
void copy_whole_file(const std::string& from, const std::string& to);
// A file of the given length (sparse: holes read as zero bytes).
void make_sparse_file(const std::string& path, uint64_t length);
void write_byte_at(const std::string& path, uint64_t offset, uint8_t value);

// No registered files, the class table's entry counts as built, empty counters.
void reset_tablebases();
// One registration run over the list, then the block cache (2 MB), quietly.
int register_tablebases(const std::string& directory_list);

// A test with a temporary folder of its own (dir_) and a clean registration state
// before and after it.
class TablebaseFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_tablebases();
        dir_ = make_tablebase_temp_dir();
    }
    void TearDown() override {
        reset_tablebases();
        remove_tablebase_temp_dir(dir_);
    }
    std::string path(const char* name) { return dir_ + "/" + name; }
    std::string dir_;
};

// A position from a list like "Kb6 Qc7 ka8" (upper case white, lower case black),
// in endgame stage 5, with the given side to move.
Position tablebase_position(const char* men, int side_to_move);
// The same from tablebase squares (a1 = 0): kings, then men with colour and type.
Position tablebase_position_from_squares(int white_king, int black_king, const int* colors, const int* types,
                                         const int* squares, int men, int side_to_move);

// Regular-expression text that matches `text` literally.
std::string regex_quote(const std::string& text);

// Start-up of the tablebases: the directory scan, the file names tried, the size
// check of plain files and the header of compressed files.
#pragma once

#include <cstddef>
#include <cstdint>

// The 64 bytes every compressed file starts with.
extern const uint8_t TB_COMPRESSED_SIGNATURE[64];

// Fixed header fields of compressed files (offsets in bytes; numbers big-endian).
constexpr int TB_HEADER_FIXED_SIZE = 80;
constexpr int TB_HEADER_SIZE_OFFSET = 64;
constexpr int TB_HEADER_BLOCK_BITS_OFFSET = 70;
constexpr int TB_HEADER_MARK_OFFSET = 71;
constexpr int TB_HEADER_MARK = 24;
constexpr int TB_HEADER_BLOCK_COUNT_OFFSET = 72;
constexpr int TB_HEADER_TAG_OFFSET = 76;
constexpr uint8_t TB_HEADER_TAG[4] = {0x00, 0x40, 0x01, 0xF5};
constexpr int TB_DECODE_BLOCK_ERROR = 211973;
constexpr unsigned TB_CACHE_MEMORY_SIZE = 2097152;

extern int tb_compressed_file_count;

int init_tablebases(const char* directory_list);
int register_tablebase_file(const char* directory, int class_id, int side);

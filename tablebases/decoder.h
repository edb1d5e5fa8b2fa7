// Compressed tablebase files: the header check value, the bit reader, the decoder
// description (code lengths), the prefix-code decoding tables and the decoding of
// one block of literals and back-references.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int TB_BLOCK_SIZE = 8192;
constexpr int TB_BLOCK_SPARE = 36;          // the decoder's short over-writes land here
constexpr int TB_SYMBOL_COUNT = 1024;       // 256 literals and 768 back-references
constexpr int TB_DISTANCE_COUNT = 24;
constexpr int TB_DIRECT_BITS = 13;
constexpr int TB_DECODE_TABLE_SIZE = 8192 + 2048;

// Error numbers of the description reader and the table builder.
constexpr int TB_ERROR_LENGTH_TOO_LONG = 84998;
constexpr int TB_ERROR_SINGLE_CODE = 88326;
constexpr int TB_ERROR_ODD_CODE_COUNT = 92422;
constexpr int TB_ERROR_INCOMPLETE_CODE = 93446;
constexpr int TB_ERROR_ZERO_RUN = 114950;
constexpr int TB_ERROR_LENGTH_RUN = 126726;
// A bit stream that ends before its fields do (the file's bytes are never read past).
constexpr int TB_ERROR_STREAM_END = 131072;

struct TbDecodeInfo {
    int16_t decode_table[TB_DECODE_TABLE_SIZE];
    int32_t distance[TB_DISTANCE_COUNT];
    int32_t block_size;
    int32_t block_count;
    int32_t last_block_length;
    uint64_t* block_offset;   // block_count + 1 file offsets
};

// The single work area of the block decoder.
struct TbDecodeBlock {
    uint8_t input[TB_BLOCK_SIZE];
    uint8_t* output_start;
    uint8_t* output_position;
    uint32_t bits;
    int32_t bit_count;
    const uint8_t* input_position;
    int32_t current_block;
    int32_t current_length;
};

// Reads a bit stream most significant bit first. Bytes past `length` read as zero
// and are counted, so that a stream that runs out is detected.
struct TbBitReader {
    uint32_t bits;
    int32_t count;
    const uint8_t* data;
    size_t next;
    size_t length;
};

// The check-value table, built once.
void tb_build_crc_table();
uint32_t tb_crc_table_entry(int i);
uint32_t tb_crc32(const uint8_t* data, size_t length);

void tb_reader_start(TbBitReader& reader, const uint8_t* data, size_t length);
// Next k (0..16) bits.
uint32_t tb_reader_peek(const TbBitReader& reader, int k);
void tb_reader_consume(TbBitReader& reader, int k);
uint32_t tb_reader_read(TbBitReader& reader, int k);
// Whether more bits were consumed than the stream holds.
bool tb_reader_overrun(const TbBitReader& reader);

int tb_read_code_lengths(TbBitReader& reader, uint8_t* lengths, int count);
int tb_build_decode_table(int16_t table[], const uint8_t* lengths, int count, int direct_bits);
// Size of the table that tb_build_decode_table fills for count symbols.
constexpr int tb_decode_table_size(int count, int direct_bits) { return (1 << direct_bits) + 2 * count; }
int tb_decode_symbol(const int16_t table[], TbBitReader& reader, int direct_bits);

// Decodes block `block` of a file from its stored bytes into dest (at least
// TB_BLOCK_SIZE + TB_BLOCK_SPARE bytes). Returns 0 on success, nonzero when the
// stored bytes do not make a whole block.
int tb_decode_block_data(TbDecodeBlock& work, const TbDecodeInfo& info, int block, const uint8_t* stored,
                         uint32_t stored_length, uint8_t* dest);

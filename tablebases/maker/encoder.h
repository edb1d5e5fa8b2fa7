// Writer of the block-compressed table format: a header (signature, sizes, the
// per-block size fields, 24 back-reference distances, the description of the prefix
// code, a check value) followed by blocks, each coded by itself as literals and
// back-references or stored as it is when coding would not make it smaller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace maker {

struct EncodeOptions {
    int block_bits = 13;
    // Distances of the 24 back-reference slots (0 = the encoder's own choice).
    int distances[24] = {};
};

// The whole compressed file for the given table bytes (at least one byte).
std::vector<uint8_t> encode_compressed(const std::vector<uint8_t>& table, const EncodeOptions& options);

// The header check value, computed bit by bit.
uint32_t check_value(const uint8_t* data, size_t length);

}  // namespace maker

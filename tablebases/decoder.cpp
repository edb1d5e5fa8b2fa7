// Check value, bit reader, code-length description, decoding tables and the block
// decoder of compressed tablebase files. Every read stays inside the bytes it was
// given: a stream that ends early, a back-reference before the start of the block
// or a distance of 0 makes the block fail instead of reading or writing elsewhere.
#include "tablebases/decoder.h"

#include <cstring>

namespace {

uint32_t crc_table[256];
bool crc_table_built = false;

uint32_t stream_byte(const TbBitReader& r, size_t i) { return i < r.length ? r.data[i] : 0u; }

}  // namespace

void tb_build_crc_table() {
    if (crc_table_built) return;
    crc_table_built = true;
    for (uint32_t i = 0; i < 256; i++) {
        uint32_t x = i;
        for (int k = 0; k < 8; k++) x = (x & 1) ? (x >> 1) : ((x >> 1) ^ 0xEDB88320u);
        crc_table[i] = x;
    }
}

uint32_t tb_crc_table_entry(int i) {
    tb_build_crc_table();
    return crc_table[i & 255];
}

// The value starts at 0 and gets no final inversion, so empty input gives 0.
uint32_t tb_crc32(const uint8_t* data, size_t length) {
    tb_build_crc_table();
    uint32_t c = 0;
    for (size_t i = 0; i < length; i++) c = (c >> 8) ^ crc_table[(c ^ data[i]) & 0xFF];
    return c;
}

void tb_reader_start(TbBitReader& r, const uint8_t* data, size_t length) {
    r.data = data;
    r.length = length;
    r.bits = (stream_byte(r, 0) << 24) | (stream_byte(r, 1) << 16) | (stream_byte(r, 2) << 8) | stream_byte(r, 3);
    // The buffer holds 16 + count valid bits, and count is 1..16 between calls. That margin lets a
    // peek of up to 16 bits work without a refill.
    r.count = 16;
    r.next = 4;
}

// A shift by 32 would be undefined, hence the separate case for k = 0.
uint32_t tb_reader_peek(const TbBitReader& r, int k) { return k == 0 ? 0u : r.bits >> (32 - k); }

void tb_reader_consume(TbBitReader& r, int k) {
    if (k == 0) return;
    r.bits <<= k;
    r.count -= k;
    if (r.count <= 0) {
        uint32_t w = (stream_byte(r, r.next) << 8) | stream_byte(r, r.next + 1);
        // The new 16 bits go right below those still valid. Example: count 3 and k 5 give count
        // -2, so 14 bits remain, w is shifted left by 2 and count becomes 14.
        r.bits |= w << (-r.count);
        r.count += 16;
        r.next += 2;
    }
}

uint32_t tb_reader_read(TbBitReader& r, int k) {
    uint32_t v = tb_reader_peek(r, k);
    tb_reader_consume(r, k);
    return v;
}

// Bits merely prefetched do not count, so a stream may end exactly on its last bit. With 3 bytes,
// consuming 16 and then 9 bits leaves next 6 and count 7: 48 - 23 = 25 > 24 is an overrun.
bool tb_reader_overrun(const TbBitReader& r) {
    // Bits fetched minus the bits still waiting in the buffer.
    uint64_t consumed = 8 * static_cast<uint64_t>(r.next) - static_cast<uint64_t>(16 + r.count);
    return consumed > 8 * static_cast<uint64_t>(r.length);
}

// Fills a two-part table. The first 2^direct_bits entries are looked up with the next bits and
// hold (symbol << 5) | length, or minus the position of a pair of entries for longer codes. The
// pairs after them form a binary tree whose leaves hold the bare symbol. Symbol 1023 is the
// largest whose shifted form still fits int16_t.
int tb_build_decode_table(int16_t table[], const uint8_t* lengths, int count, int direct_bits) {
    int length_count[32] = {};
    int used = 0, single = -1;
    for (int i = 0; i < count; i++) {
        if (lengths[i] > 31) return TB_ERROR_LENGTH_TOO_LONG;
        if (lengths[i]) {
            length_count[lengths[i]]++;
            used++;
            single = i;
        }
    }
    int direct = 1 << direct_bits;
    // Without codes the direct entries decode to symbol 0 and take no bits.
    if (used == 0) {
        for (int i = 0; i < direct; i++) table[i] = 0;
        return 0;
    }
    if (used == 1) {
        if (lengths[single] != 1) return TB_ERROR_SINGLE_CODE;
        // The length bits stay 0: a lone symbol is implied and decoding it takes nothing from the
        // stream.
        for (int i = 0; i < direct; i++) table[i] = static_cast<int16_t>(single << 5);
        return 0;
    }
    // Completeness check: codes of one length merge in pairs into codes one bit shorter, and a
    // full set ends as exactly one root. Lengths 1, 2, 2 give 2/2 = 1, then (1 + 1)/2 = 1; four
    // codes of length 1 leave 2 and fail.
    int carry = 0;
    for (int len = 31; len >= 1; len--) {
        carry += length_count[len];
        if (carry & 1) return TB_ERROR_ODD_CODE_COUNT;
        carry /= 2;
    }
    if (carry != 1) return TB_ERROR_INCOMPLETE_CODE;

    // Codes are canonical: ascending by length, then by symbol. Lengths 1, 2, 2 yield 0, 10 and
    // 11.
    uint32_t next_code[32] = {};
    uint32_t code = 0;
    for (int len = 1; len <= 31; len++) {
        code = (code + static_cast<uint32_t>(length_count[len - 1])) << 1;
        next_code[len] = code;
    }
    for (int i = 0; i < direct; i++) table[i] = 0;
    int next_free = direct, table_end = tb_decode_table_size(count, direct_bits);
    for (int sym = 0; sym < count; sym++) {
        int len = lengths[sym];
        if (!len) continue;
        uint32_t c = next_code[len]++;
        if (len <= direct_bits) {
            // A short code owns all entries that begin with it. With 8 direct bits, the code 10
            // fills entries 128..191.
            int first = static_cast<int>(c << (direct_bits - len)), n = 1 << (direct_bits - len);
            for (int i = 0; i < n; i++) table[first + i] = static_cast<int16_t>((sym << 5) | len);
            continue;
        }
        int extra = len - direct_bits;
        int slot = static_cast<int>(c >> extra);
        // Walks the bits beyond the direct part, highest first. An entry that is not negative has
        // no branch yet, so it gets a fresh zeroed pair; the new pair must be zeroed for the same
        // test to work one level down.
        for (int bit = extra - 1; bit >= 0; bit--) {
            if (table[slot] >= 0) {
                if (next_free + 2 > table_end) return TB_ERROR_INCOMPLETE_CODE;
                table[slot] = static_cast<int16_t>(-next_free);
                table[next_free] = table[next_free + 1] = 0;
                next_free += 2;
            }
            slot = -table[slot] + static_cast<int>((c >> bit) & 1);
        }
        table[slot] = static_cast<int16_t>(sym);
    }
    return 0;
}

// Expects a table built with the same direct_bits. A negative entry leads into the pairs, where
// each further bit picks one of two entries until a symbol is reached.
int tb_decode_symbol(const int16_t table[], TbBitReader& r, int direct_bits) {
    int e = table[tb_reader_peek(r, direct_bits)];
    if (e >= 0) {
        tb_reader_consume(r, e & 31);
        return e >> 5;
    }
    tb_reader_consume(r, direct_bits);
    do {
        e = table[-e + static_cast<int>(r.bits >> 31)];
        tb_reader_consume(r, 1);
    } while (e < 0);
    return e;
}

namespace {

// Short form: a 5-bit width, then lengths of that width; a 0 is followed by a 4-bit
// count of further zeros.
int read_short_lengths(TbBitReader& r, uint8_t* lengths, int count) {
    int width = static_cast<int>(tb_reader_read(r, 5));
    int filled = 0;
    while (filled < count) {
        uint32_t v = 0;
        for (int left = width; left > 0;) {  // widths above 16 are read in two parts
            int k = left > 16 ? 16 : left;
            v = (v << k) | tb_reader_read(r, k);
            left -= k;
        }
        // An oversized value is clamped, not truncated, so it stays above 31 and
        // tb_build_decode_table rejects it.
        lengths[filled++] = static_cast<uint8_t>(v > 255 ? 255 : v);
        if (v == 0) {
            // With width 3, the bits 000 0101 stand for six zeros: the one just stored and five
            // more.
            int run = static_cast<int>(tb_reader_read(r, 4));
            if (filled + run > count) return TB_ERROR_ZERO_RUN;
            for (int i = 0; i < run; i++) lengths[filled++] = 0;
        }
        // Past its end the stream supplies zeros, which would go on filling lengths, so the check
        // belongs inside the loop.
        if (tb_reader_overrun(r)) return TB_ERROR_STREAM_END;
    }
    return 0;
}

}  // namespace

int tb_read_code_lengths(TbBitReader& r, uint8_t* lengths, int count) {
    if (tb_reader_read(r, 1)) {
        for (int i = 0; i < count; i++) lengths[i] = 0;
        return tb_reader_overrun(r) ? TB_ERROR_STREAM_END : 0;
    }
    // Also ends the recursion below, which asks for 128 lengths.
    if (count <= 128) return read_short_lengths(r, lengths, count);

    uint8_t first_level[128];
    int error = tb_read_code_lengths(r, first_level, 128);
    if (error) return error;
    // The first 64 lengths describe the codes for lengths and repeated values, the last 64 those
    // for run sizes.
    int16_t table_a[tb_decode_table_size(64, 8)], table_b[tb_decode_table_size(64, 8)];
    if ((error = tb_build_decode_table(table_a, first_level, 64, 8))) return error;
    if ((error = tb_build_decode_table(table_b, first_level + 64, 64, 8))) return error;
    int filled = 0;
    while (filled < count) {
        int f = tb_decode_symbol(table_a, r, 8);
        if (f <= 31) {
            lengths[filled++] = static_cast<uint8_t>(f);
        } else {
            // Symbols 32..63 repeat the length f - 32. Run symbols 0..31 mean 2..33; from 32 on, k
            // extra bits extend the range without gaps: 34, 35..36, 37..40 and so on up to 1056.
            int h = tb_decode_symbol(table_b, r, 8);
            int run;
            if (h <= 31) {
                run = h + 2;
            } else {
                int k = h - 32;
                if (k >= 10) return TB_ERROR_LENGTH_RUN;
                run = (1 << k) + 33 + static_cast<int>(tb_reader_read(r, k));
            }
            if (filled + run > count) return TB_ERROR_LENGTH_RUN;
            for (int i = 0; i < run; i++) lengths[filled++] = static_cast<uint8_t>(f - 32);
        }
        if (tb_reader_overrun(r)) return TB_ERROR_STREAM_END;
    }
    return 0;
}

int tb_decode_block_data(TbDecodeBlock& work, const TbDecodeInfo& info, int block, const uint8_t* stored,
                         uint32_t stored_length, uint8_t* dest) {
    if (block < 0 || block >= info.block_count) return 1;
    int size = block == info.block_count - 1 ? info.last_block_length : info.block_size;
    if (size <= 0 || size > TB_BLOCK_SIZE) return 1;
    // Set before decoding, so after a failure they name a block whose bytes are not complete; only
    // the return value tells.
    work.output_start = dest;
    work.current_block = block;
    work.current_length = size;
    // A block stored at its full size is not compressed and is copied as it is.
    if (stored_length == static_cast<uint32_t>(size)) {
        memcpy(dest, stored, static_cast<size_t>(size));
        work.output_position = dest + size;
        return 0;
    }
    TbBitReader r;
    tb_reader_start(r, stored, stored_length);
    int out = 0;
    while (out < size) {
        int sym = tb_decode_symbol(info.decode_table, r, TB_DIRECT_BITS);
        if (sym < 256) {
            dest[out++] = static_cast<uint8_t>(sym);
            continue;
        }
        // A back-reference symbol combines a distance slot (upper bits) with a length code (low
        // five bits). Symbol 307 gives s = 51, slot 1 and c = 19, so k = 5 and the length is
        // 46..77.
        int s = sym - 256, slot = s >> 5, c = s & 31;
        if (slot >= TB_DISTANCE_COUNT) return 1;
        int length;
        if (c <= 14) {
            length = c + 1;
        } else if (c <= 30) {
            int k = c - 14;
            length = (1 << k) + 14 + static_cast<int>(tb_reader_read(r, k));
        } else {
            // 17 extra bits exceed what one read may take, so they come as 16 and 1.
            length = (1 << 17) + 14 + 2 * static_cast<int>(tb_reader_read(r, 16));
            length += static_cast<int>(tb_reader_read(r, 1));
        }
        int distance = info.distance[slot];
        if (distance <= 0 || distance > out) return 1;
        // A run may be coded longer than the space left; it is cut at the end of the block.
        if (length > size - out) length = size - out;
        const uint8_t* from = dest + out - distance;
        uint8_t* to = dest + out;
        if (distance >= length) {
            memcpy(to, from, static_cast<size_t>(length));
        } else {
            for (int i = 0; i < length; i++) to[i] = from[i];  // overlapping: repeats the recent bytes
        }
        out += length;
    }
    work.output_position = dest + out;
    work.bits = r.bits;
    work.bit_count = r.count;
    // next counts bytes past the end too, so it is capped to keep the pointer within the stored
    // bytes.
    work.input_position = stored + (r.next < stored_length ? r.next : stored_length);
    // One check at the end is enough: every symbol yields at least one byte, so the loop ends even
    // on the zeros that follow a short stream.
    return tb_reader_overrun(r) ? 1 : 0;
}

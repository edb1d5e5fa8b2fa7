// Compressed table writer. Blocks are parsed greedily into literals and the longest
// back-reference among the 24 fixed distances; one canonical prefix code over the
// 1024 symbols serves the whole file, and its code lengths are written as a
// run-length description that is itself prefix coded.
#include "tablebases/maker/encoder.h"

#include <algorithm>
#include <queue>

#include "tablebases/registration.h"

namespace maker {

namespace {

// Symbols 0 to 255 are literal bytes. From 256 on, each of the 24 distance slots owns 32 symbols
// for match lengths: 256 + 24 * 32 = 1024.
constexpr int SYMBOLS = 1024;
constexpr int DEFAULT_DISTANCES[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14,
                                       16, 24, 32, 48, 60, 61, 62, 64, 128, 256, 1024, 4096};

// Packs bits from the most significant end, so the first bit put becomes the top bit of the first
// byte. A put of 0 bits writes nothing, which the callers rely on for symbols without extra bits.
struct BitWriter {
    std::vector<uint8_t> bytes;
    uint32_t pending = 0;
    int pending_bits = 0;

    void put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; i--) {
            pending = (pending << 1) | ((value >> i) & 1u);
            if (++pending_bits == 8) {
                bytes.push_back(static_cast<uint8_t>(pending));
                pending = 0;
                pending_bits = 0;
            }
        }
    }
    void finish() {
        // The last byte is filled up with zero bits on the right: the bits 101 alone become 0xA0.
        if (pending_bits) bytes.push_back(static_cast<uint8_t>(pending << (8 - pending_bits)));
        pending = 0;
        pending_bits = 0;
    }
};

// Code lengths of an optimal prefix code, no longer than `limit` bits.
std::vector<uint8_t> code_lengths(std::vector<uint64_t> frequency, int limit) {
    // `frequency` is a copy because the flattening below changes it. Symbols that never occur keep
    // length 0 and stay out of the tree.
    size_t n = frequency.size();
    std::vector<uint8_t> lengths(n, 0);
    std::vector<int> used;
    for (size_t i = 0; i < n; i++)
        if (frequency[i]) used.push_back(static_cast<int>(i));
    if (used.empty()) return lengths;
    // A lone symbol would be the root of its own tree at depth 0, which means unused; length 1
    // keeps it in the code.
    if (used.size() == 1) {
        lengths[used[0]] = 1;
        return lengths;
    }
    for (;;) {
        // Tree nodes: leaves first, then the merged ones; parent links give depths.
        std::vector<int> parent(2 * used.size(), -1);
        using Item = std::pair<uint64_t, int>;
        // Equal frequencies are ordered by node number, so the lengths depend on the input alone.
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
        for (size_t i = 0; i < used.size(); i++) queue.push({frequency[used[i]], static_cast<int>(i)});
        int next = static_cast<int>(used.size());
        while (queue.size() > 1) {
            Item a = queue.top();
            queue.pop();
            Item b = queue.top();
            queue.pop();
            parent[a.second] = parent[b.second] = next;
            queue.push({a.first + b.first, next++});
        }
        int longest = 0;
        for (size_t i = 0; i < used.size(); i++) {
            int depth = 0;
            for (int x = static_cast<int>(i); parent[x] >= 0; x = parent[x]) depth++;
            lengths[used[i]] = static_cast<uint8_t>(depth);
            longest = std::max(longest, depth);
        }
        if (longest <= limit) return lengths;
        // Rounding up keeps every count at 1 or more, so no symbol drops out. Repeated halving
        // evens the counts out, and equal counts give a balanced tree: at most 10 levels for 1024
        // symbols and 6 for 64, below the limits of 31 and 15 used here, so the loop ends.
        for (int s : used) frequency[s] = (frequency[s] + 1) / 2;  // flatten and retry
    }
}

struct PrefixCode {
    std::vector<uint8_t> length;
    std::vector<uint32_t> code;
    int used = 0;
};

// Canonical codes: by length, then by symbol; shorter codes are numerically smaller.
PrefixCode canonical_code(const std::vector<uint8_t>& lengths) {
    PrefixCode c;
    c.length = lengths;
    c.code.assign(lengths.size(), 0);
    std::vector<int> order;
    for (size_t i = 0; i < lengths.size(); i++)
        if (lengths[i]) order.push_back(static_cast<int>(i));
    // Stability keeps symbols of equal length in ascending order, which a canonical code needs if
    // it is to be rebuilt from the lengths alone.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lengths[a] < lengths[b]; });
    c.used = static_cast<int>(order.size());
    uint32_t code = 0;
    int previous = 0;
    for (size_t k = 0; k < order.size(); k++) {
        int len = lengths[order[k]];
        // Lengths {2, 1, 2} give symbol 1 the code 0, then symbol 0 gets (0 + 1) << 1 = 10 in
        // binary, and symbol 2 gets 11.
        if (k > 0) code = (code + 1) << (len - previous);
        c.code[order[k]] = code;
        previous = len;
    }
    return c;
}

// A code with one symbol costs no bits: the reader knows it without looking.
void put_symbol(BitWriter& w, const PrefixCode& c, int symbol) {
    if (c.used > 1) w.put(c.code[symbol], c.length[symbol]);
}

int floor_log2(uint32_t x) {
    int k = 0;
    while (x >>= 1) k++;
    return k;
}

// Calls itself at most once: a list of more than 128 lengths is coded with tables A and B, whose
// own 64 + 64 lengths make a list of 128, short enough for the direct form.
void write_description(BitWriter& w, const std::vector<uint8_t>& lengths) {
    size_t count = lengths.size();
    bool all_zero = std::all_of(lengths.begin(), lengths.end(), [](uint8_t v) { return v == 0; });
    if (all_zero) {
        w.put(1, 1);
        return;
    }
    w.put(0, 1);
    if (count <= 128) {
        int longest = *std::max_element(lengths.begin(), lengths.end());
        // `longest` is at least 1 here, as the all-zero list has already returned; a longest
        // length of 15 gives 4 bits per value.
        int width = floor_log2(static_cast<uint32_t>(longest)) + 1;
        w.put(static_cast<uint32_t>(width), 5);
        for (size_t i = 0; i < count;) {
            uint8_t v = lengths[i++];
            w.put(v, width);
            if (v == 0) {
                // Each zero is followed by a 4-bit count of the zeros after it. Twenty zeros are
                // written as a zero with count 15, then a zero with count 3.
                uint32_t run = 0;
                while (run < 15 && i + run < count && lengths[i + run] == 0) run++;
                w.put(run, 4);
                i += run;
            }
        }
        return;
    }
    // Runs of equal lengths: single values by table A, runs by A (value + 32) and a
    // run length by table B.
    struct Run {
        int value, length;
    };
    std::vector<Run> runs;
    for (size_t i = 0; i < count;) {
        size_t j = i;
        while (j < count && lengths[j] == lengths[i]) j++;
        runs.push_back({lengths[i], static_cast<int>(j - i)});
        i = j;
    }
    std::vector<uint64_t> frequency_a(64, 0), frequency_b(64, 0);
    // Run lengths 2 to 33 map straight to symbols 0 to 31. Longer ones use 32 + k with k extra
    // bits: a run of 40 has 40 - 33 = 7, so k = 2, symbol 34, extra 3. The longest run, 1024,
    // gives symbol 41, within the 64 of table B.
    auto run_symbol = [](int r, int* extra_bits, uint32_t* extra) {
        if (r <= 33) {
            *extra_bits = 0;
            *extra = 0;
            return r - 2;
        }
        int k = floor_log2(static_cast<uint32_t>(r - 33));
        *extra_bits = k;
        *extra = static_cast<uint32_t>(r - 33 - (1 << k));
        return 32 + k;
    };
    for (const Run& r : runs) {
        int bits;
        uint32_t extra;
        if (r.length == 1) {
            frequency_a[r.value]++;
        } else {
            // The offset works because code lengths stay at 31 or below; a larger one would leave
            // the 64 entries of table A.
            frequency_a[32 + r.value]++;
            frequency_b[run_symbol(r.length, &bits, &extra)]++;
        }
    }
    PrefixCode a = canonical_code(code_lengths(frequency_a, 15));
    PrefixCode b = canonical_code(code_lengths(frequency_b, 15));
    std::vector<uint8_t> first_level(a.length);
    first_level.insert(first_level.end(), b.length.begin(), b.length.end());
    // Goes out before the runs, because they are coded with the two codes it describes.
    write_description(w, first_level);
    for (const Run& r : runs) {
        if (r.length == 1) {
            put_symbol(w, a, r.value);
            continue;
        }
        int bits;
        uint32_t extra;
        int h = run_symbol(r.length, &bits, &extra);
        put_symbol(w, a, 32 + r.value);
        put_symbol(w, b, h);
        w.put(extra, bits);
    }
}

struct Token {
    int symbol;
    int extra_bits;
    uint32_t extra;
};

// Takes the longest match at each position. Bytes before the block are never referred to, so a
// block can be decoded without its neighbours. Five equal bytes become one literal and a match of
// length 4 at distance 1, symbol 256 + 3 = 259 if slot 0 holds distance 1; a match may thus
// overlap the bytes it produces.
std::vector<Token> parse_block(const uint8_t* data, int size, const int* distances) {
    std::vector<Token> tokens;
    for (int pos = 0; pos < size;) {
        int best_length = 0, best_slot = 0;
        for (int slot = 0; slot < 24; slot++) {
            int d = distances[slot];
            if (d <= 0 || d > pos) continue;
            int length = 0;
            while (pos + length < size && data[pos + length] == data[pos + length - d]) length++;
            // On equal lengths the lower slot wins, so slots that hold the same distance do not
            // split the counts between them.
            if (length > best_length) best_length = length, best_slot = slot;
        }
        if (best_length < 2) {
            tokens.push_back({data[pos], 0, 0});
            pos++;
            continue;
        }
        Token t;
        int c;
        if (best_length <= 15) {
            c = best_length - 1;
            t.extra_bits = 0;
            t.extra = 0;
        } else {
            // Lengths 2 to 15 took the values 1 to 14 above. From 16 on, k extra bits follow:
            // length 21 has 21 - 14 = 7, so k = 2, c = 16, extra 3.
            int k = floor_log2(static_cast<uint32_t>(best_length - 14));
            c = 14 + k;
            t.extra_bits = k;
            t.extra = static_cast<uint32_t>(best_length - 14 - (1 << k));
        }
        t.symbol = 256 + best_slot * 32 + c;
        tokens.push_back(t);
        pos += best_length;
    }
    return tokens;
}

void put_big_endian(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace

uint32_t check_value(const uint8_t* data, size_t length) {
    uint32_t c = 0;
    for (size_t i = 0; i < length; i++) {
        // Uses the reflected CRC-32 polynomial, but starts from 0 and inverts each input byte
        // instead of inverting the register at start and end, so the usual CRC-32 routines give
        // other values.
        c ^= static_cast<uint8_t>(~data[i]);
        for (int k = 0; k < 8; k++) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c;
}

std::vector<uint8_t> encode_compressed(const std::vector<uint8_t>& table, const EncodeOptions& options) {
    int bits = options.block_bits;
    size_t block_size = size_t{1} << bits;
    // Rounds up, so the last block may be short: 8193 bytes in blocks of 8192 make two, the second
    // of one byte.
    size_t n = (table.size() + block_size - 1) / block_size;
    int distances[24];
    for (int i = 0; i < 24; i++) {
        int d = options.distances[i] ? options.distances[i] : DEFAULT_DISTANCES[i];
        // A distance must be shorter than the block to find a source inside it, and must fit the
        // `bits` wide field it is written to.
        distances[i] = std::min(d, static_cast<int>(block_size) - 1);
    }

    std::vector<std::vector<Token>> parsed(n);
    std::vector<uint64_t> frequency(SYMBOLS, 0);
    // All blocks are parsed before any is coded, because the one code needs the symbol counts of
    // the whole table.
    for (size_t i = 0; i < n; i++) {
        size_t size = std::min(block_size, table.size() - i * block_size);
        parsed[i] = parse_block(table.data() + i * block_size, static_cast<int>(size), distances);
        for (const Token& t : parsed[i]) frequency[t.symbol]++;
    }
    // The limit of 31 is what write_description can hold, since it adds 32 to a length within a
    // 64-symbol table.
    std::vector<uint8_t> lengths = code_lengths(frequency, 31);
    PrefixCode code = canonical_code(lengths);

    std::vector<std::vector<uint8_t>> stored(n);
    bool any_coded = false;
    for (size_t i = 0; i < n; i++) {
        size_t size = std::min(block_size, table.size() - i * block_size);
        BitWriter w;
        for (const Token& t : parsed[i]) {
            put_symbol(w, code, t.symbol);
            w.put(t.extra, t.extra_bits);
        }
        w.finish();
        // A code with one symbol produces no bits at all. The block still needs a byte, because a
        // size field of 0 stands for a full block.
        if (w.bytes.empty()) w.bytes.push_back(0);
        // A coded block is kept only when strictly shorter, so the size alone tells it from a
        // stored one; no other mark is written.
        if (w.bytes.size() >= size) {
            stored[i].assign(table.begin() + static_cast<std::ptrdiff_t>(i * block_size),
                             table.begin() + static_cast<std::ptrdiff_t>(i * block_size + size));
        } else {
            stored[i] = std::move(w.bytes);
            any_coded = true;
        }
    }
    if (!any_coded) lengths.assign(SYMBOLS, 0);  // every block stored: no code needed

    BitWriter fields;
    // The full block size needs one bit more than the field has, so it is written as 0, a size no
    // block has.
    auto field = [&](size_t v) { fields.put(v == block_size ? 0u : static_cast<uint32_t>(v), bits); };
    for (size_t i = 0; i < n; i++) field(stored[i].size());
    field(table.size() - (n - 1) * block_size);
    for (int d : distances) fields.put(static_cast<uint32_t>(d), bits);
    fields.finish();
    BitWriter description;
    write_description(description, lengths);
    description.finish();

    // The fixed 80 bytes are the signature (64), this size (4), four single bytes, the block count
    // (4) and four constant bytes; the final 4 are the check value. One block with 13-bit fields
    // has 1 + 1 + 24 of them, 338 bits or 43 bytes.
    uint32_t header_size = static_cast<uint32_t>(80 + 8 * n + fields.bytes.size() + description.bytes.size() + 4);
    std::vector<uint8_t> out(TB_COMPRESSED_SIGNATURE, TB_COMPRESSED_SIGNATURE + 64);
    put_big_endian(out, header_size);
    out.push_back(0);
    out.push_back(0);
    out.push_back(static_cast<uint8_t>(bits));
    out.push_back(24);
    put_big_endian(out, static_cast<uint32_t>(n));
    for (uint8_t b : {0x00, 0x40, 0x01, 0xF5}) out.push_back(b);
    out.insert(out.end(), 8 * n, 0);
    out.insert(out.end(), fields.bytes.begin(), fields.bytes.end());
    out.insert(out.end(), description.bytes.begin(), description.bytes.end());
    // Covers every header byte before it, so it must be appended after all of them; the blocks are
    // not included.
    put_big_endian(out, check_value(out.data(), out.size()));
    for (const auto& block : stored) out.insert(out.end(), block.begin(), block.end());
    return out;
}

}  // namespace maker

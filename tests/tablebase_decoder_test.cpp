/*
 * Feeds hand-written bit streams to the tablebase decoder, layer by layer: bit reader, code length
 * descriptions, decode tables, then whole blocks with literals and back-references. The block
 * tests build a one-block decode info from a set of lengths, decode a stream with it and compare
 * both status and text. The last part goes through files instead: the encoder packs a byte array,
 * registration reads the header and the cache returns every byte. Those round trips change the
 * global class table, so it is reset after each case.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/tablebase_fixture.h"
#include "tablebases/cache.h"
#include "tablebases/class_table.h"
#include "tablebases/decoder.h"
#include "tablebases/maker/encoder.h"

namespace {

// Bits written most significant first, as the files hold them.
struct Bits {
    std::vector<uint8_t> bytes;
    int used = 0;
    void put(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; i--) {
            // A zero byte is added whenever the previous one is full, so back() is valid below and
            // unwritten bits stay 0. On an empty stream put(5, 3) gives the byte 0xA0.
            if (used % 8 == 0) bytes.push_back(0);
            if ((value >> i) & 1) bytes.back() |= static_cast<uint8_t>(0x80 >> (used % 8));
            used++;
        }
    }
    void put_text(const char* ones_and_zeros) {
        for (const char* c = ones_and_zeros; *c; c++)
            if (*c != ' ') put(*c == '1', 1);
    }
};

// Short-form description: flag 0, width, then lengths with zero runs.
void put_short_description(Bits& b, const std::vector<uint8_t>& lengths, int width) {
    b.put(0, 1);
    // Every length must fit in width bits, because put() writes only the lowest bits of a value.
    b.put(static_cast<uint32_t>(width), 5);
    for (size_t i = 0; i < lengths.size();) {
        b.put(lengths[i], width);
        if (lengths[i++] == 0) {
            // The run counts the zeros after the one just written and is capped at 15 to fit its 4
            // bits. Twenty zeros thus become a zero with run 15 and a zero with run 3.
            uint32_t run = 0;
            while (run < 15 && i + run < lengths.size() && lengths[i + run] == 0) run++;
            b.put(run, 4);
            i += run;
        }
    }
}

TbBitReader reader_of(const Bits& b) {
    // Call this once the stream is complete, since the reader gets its address and size as they
    // are now.
    TbBitReader r;
    tb_reader_start(r, b.bytes.data(), b.bytes.size());
    return r;
}

std::unique_ptr<TbDecodeInfo> info_with(const std::vector<uint8_t>& lengths, int block_length) {
    auto info = std::make_unique<TbDecodeInfo>();
    // This has to come before the table is built, or it would wipe it.
    memset(info.get(), 0, sizeof(TbDecodeInfo));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has one
    // to return.
    EXPECT_EQ(tb_build_decode_table(info->decode_table, lengths.data(), TB_SYMBOL_COUNT, TB_DIRECT_BITS), 0);
    info->block_size = TB_BLOCK_SIZE;
    // With a single block, last_block_length is the number of bytes each decode has to produce.
    info->block_count = 1;
    info->last_block_length = block_length;
    info->distance[0] = 1;
    info->distance[1] = 3;
    info->distance[2] = 0;
    return info;
}

struct Decoded {
    int status;
    std::string text;
};

Decoded decode(const TbDecodeInfo& info, const Bits& stream) {
    // The work area survives between calls, so each decode starts with what the previous one left
    // there, and calls must not run in parallel.
    static TbDecodeBlock work;
    // Bytes the decoder never writes remain '#' and show up in the compared text.
    std::vector<uint8_t> out(TB_BLOCK_SIZE + TB_BLOCK_SPARE, '#');
    int status = tb_decode_block_data(work, info, 0, stream.bytes.data(), static_cast<uint32_t>(stream.bytes.size()),
                                      out.data());
    return {status, std::string(out.begin(), out.begin() + info.last_block_length)};
}

TEST(TablebaseDecoder, CheckValueOfKnownBytes) {
    EXPECT_EQ(tb_crc32(reinterpret_cast<const uint8_t*>("abc"), 3), 0xCADBBEC2u);
    EXPECT_EQ(tb_crc32(nullptr, 0), 0u);
    EXPECT_EQ(tb_crc_table_entry(0), 0x2D02EF8Du);
    EXPECT_EQ(tb_crc_table_entry(1), 0x5A05DF1Bu);
    EXPECT_EQ(tb_crc_table_entry(255), 0u);
}

TEST(TablebaseDecoder, ReaderDeliversBitsInOrderAndNoticesTheEnd) {
    Bits b;
    b.put(0xABCDE, 20);
    TbBitReader r = reader_of(b);
    EXPECT_EQ(tb_reader_read(r, 4), 0xAu);
    EXPECT_EQ(tb_reader_read(r, 16), 0xBCDEu);
    EXPECT_FALSE(tb_reader_overrun(r));
    tb_reader_read(r, 4);  // the padding of the last byte
    EXPECT_FALSE(tb_reader_overrun(r));
    // The 20 bits take three bytes, so 4 + 16 + 4 reads use up all 24 and this is the first bit
    // past the end.
    tb_reader_read(r, 1);
    EXPECT_TRUE(tb_reader_overrun(r));
}

TEST(TablebaseDecoder, FlagOneMeansEveryLengthIsZeroAndEveryLookupIsLiteralZero) {
    Bits b;
    b.put(1, 1);
    TbBitReader r = reader_of(b);
    // Filled with 9 so that the zeros checked below must have been written by the reader.
    std::vector<uint8_t> lengths(TB_SYMBOL_COUNT, 9);
    ASSERT_EQ(tb_read_code_lengths(r, lengths.data(), TB_SYMBOL_COUNT), 0);
    for (uint8_t v : lengths) ASSERT_EQ(v, 0);
    auto info = info_with(lengths, 300);
    Bits stored;
    // Two stored bytes for a block of 300, so this is not a block stored at its full length.
    stored.put(0x5A5A, 16);
    Decoded d = decode(*info, stored);
    EXPECT_EQ(d.status, 0);
    EXPECT_EQ(d.text, std::string(300, '\0'));
}

TEST(TablebaseDecoder, SingleCodeConsumesNoBits) {
    std::vector<uint8_t> lengths(TB_SYMBOL_COUNT, 0);
    lengths['A'] = 1;
    auto info = info_with(lengths, 50);
    Bits stored;
    stored.put(0xFF, 8);
    TbBitReader r = reader_of(stored);
    for (int i = 0; i < 5; i++) EXPECT_EQ(tb_decode_symbol(info->decode_table, r, TB_DIRECT_BITS), 'A');
    EXPECT_EQ(r.count, 16);  // nothing consumed
    // Fifty symbols come out of eight stored bits, which is possible only if the code costs none.
    EXPECT_EQ(decode(*info, stored).text, std::string(50, 'A'));
}

TEST(TablebaseDecoder, CanonicalCodesFromLengths) {
    // Lengths {1, 2, 2}: codes 0, 10 and 11.
    std::vector<uint8_t> lengths(TB_SYMBOL_COUNT, 0);
    lengths[0] = 1;
    // Equal lengths get their codes in symbol order, so 1 comes before 2.
    lengths[1] = 2;
    lengths[2] = 2;
    std::vector<int16_t> table(tb_decode_table_size(TB_SYMBOL_COUNT, TB_DIRECT_BITS));
    ASSERT_EQ(tb_build_decode_table(table.data(), lengths.data(), TB_SYMBOL_COUNT, TB_DIRECT_BITS), 0);
    Bits b;
    b.put_text("0 10 11 0 11 10");
    TbBitReader r = reader_of(b);
    for (int expected : {0, 1, 2, 0, 2, 1}) EXPECT_EQ(tb_decode_symbol(table.data(), r, TB_DIRECT_BITS), expected);
    EXPECT_FALSE(tb_reader_overrun(r));
}

TEST(TablebaseDecoder, CodesLongerThanTheDirectTableWalkTheTree) {
    // Lengths 1, 2, ..., 15, 15: symbol i < 15 is i ones and a zero, symbol 15 is 15 ones.
    std::vector<uint8_t> lengths(TB_SYMBOL_COUNT, 0);
    for (int i = 0; i < 15; i++) lengths[i] = static_cast<uint8_t>(i + 1);
    lengths[15] = 15;
    std::vector<int16_t> table(tb_decode_table_size(TB_SYMBOL_COUNT, TB_DIRECT_BITS));
    ASSERT_EQ(tb_build_decode_table(table.data(), lengths.data(), TB_SYMBOL_COUNT, TB_DIRECT_BITS), 0);
    // Short and long codes alternate, so each lookup must leave the reader exactly at the start of
    // the next code.
    const int order[] = {15, 0, 13, 14, 2, 12, 15, 1, 14};
    Bits b;
    for (int s : order) {
        // For example, s = 2 gives ((1 << 2) - 1) << 1 = 6, written in 3 bits as 110.
        if (s == 15) b.put(0x7FFF, 15);
        else b.put(((1u << s) - 1) << 1, s + 1);
    }
    TbBitReader r = reader_of(b);
    for (int s : order) ASSERT_EQ(tb_decode_symbol(table.data(), r, TB_DIRECT_BITS), s);
    EXPECT_FALSE(tb_reader_overrun(r));
}

TEST(TablebaseDecoder, BadCodeLengthsAreRefused) {
    struct Case {
        std::vector<uint8_t> lengths;
        int error;
    };
    // The odd count is not that of all codes in use, as {1, 2, 2} is accepted above. In both odd
    // cases three codes share the longest length, where a complete set has them in pairs. {1, 1,
    // 1, 1} has pairs but claims twice the code space.
    const Case cases[] = {
        {{1, 32}, TB_ERROR_LENGTH_TOO_LONG},
        {{0, 2, 0}, TB_ERROR_SINGLE_CODE},
        {{1, 1, 1}, TB_ERROR_ODD_CODE_COUNT},
        {{1, 1, 1, 1}, TB_ERROR_INCOMPLETE_CODE},
        {{2, 2, 2, 0}, TB_ERROR_ODD_CODE_COUNT},
    };
    for (const Case& c : cases) {
        // The size and the build must be given the same symbol count and direct bits.
        std::vector<int16_t> table(tb_decode_table_size(static_cast<int>(c.lengths.size()), 8));
        EXPECT_EQ(tb_build_decode_table(table.data(), c.lengths.data(), static_cast<int>(c.lengths.size()), 8), c.error);
    }
}

TEST(TablebaseDecoder, RunsThatPassTheEndOfTheDescriptionAreRefused) {
    // Short form: a zero followed by 15 more zeros, for 10 lengths.
    Bits s;
    s.put_text("0 00011 000 1111");
    TbBitReader r = reader_of(s);
    uint8_t lengths[TB_SYMBOL_COUNT];
    // The limit is the count passed in, 10, and not the larger size of the array.
    EXPECT_EQ(tb_read_code_lengths(r, lengths, 10), TB_ERROR_ZERO_RUN);

    // Long form: table A codes symbol 0 as 0 and 32 (a run of zeros) as 1; table B
    // has the single symbol 31 (runs of 33). Thirty-two runs pass 1024.
    std::vector<uint8_t> first(128, 0);
    first[0] = 1;
    first[32] = 1;
    // The 128 lengths hold table A in the first 64 and table B from index 64.
    first[64 + 31] = 1;
    Bits l;
    // This flag belongs to the long form; the nested description of the 128 lengths then begins
    // with a flag of its own.
    l.put(0, 1);
    put_short_description(l, first, 1);
    // Each 1 is a whole run, since the only symbol of table B takes no bits. 31 runs make 31 * 33
    // = 1023 lengths and the 32nd would make 1056.
    for (int i = 0; i < 32; i++) l.put(1, 1);
    r = reader_of(l);
    EXPECT_EQ(tb_read_code_lengths(r, lengths, TB_SYMBOL_COUNT), TB_ERROR_LENGTH_RUN);

    // The same with 31 runs and one single length 0 fills exactly 1024.
    Bits ok;
    ok.put(0, 1);
    put_short_description(ok, first, 1);
    for (int i = 0; i < 31; i++) ok.put(1, 1);
    ok.put(0, 1);
    r = reader_of(ok);
    EXPECT_EQ(tb_read_code_lengths(r, lengths, TB_SYMBOL_COUNT), 0);

    // A description that stops before its lengths are all read.
    Bits cut;
    // Width 5 and one length, 3. Padding to 16 bits leaves five zero bits, far too few for 100
    // lengths.
    cut.put_text("0 00101 00011");
    r = reader_of(cut);
    EXPECT_EQ(tb_read_code_lengths(r, lengths, 100), TB_ERROR_STREAM_END);
}

// Literal 'x' and 'y' and three back-references: slot 0 (distance 1) of length 10,
// slot 0 with one extra bit (length 16 or 17), slot 2 (distance 0) of length 2.
std::vector<uint8_t> reference_lengths() {
    std::vector<uint8_t> lengths(TB_SYMBOL_COUNT, 0);
    lengths['x'] = 2;                 // 00
    lengths['y'] = 2;                 // 01
    // A reference symbol is 256 + slot * 32 + a length code. Codes 1 and 9 mean lengths 2 and 10;
    // code 15 means 16 plus the extra bit. The five codes together fill the code space: 3/4 + 2/8
    // = 1.
    lengths[256 + 0 * 32 + 9] = 2;    // 10
    lengths[256 + 0 * 32 + 15] = 3;   // 110
    lengths[256 + 2 * 32 + 1] = 3;    // 111
    return lengths;
}

TEST(TablebaseDecoder, BackReferencesRepeatRecentBytes) {
    auto info = info_with(reference_lengths(), 11);
    Bits b;
    b.put_text("00 10");  // x, then distance 1 length 10
    // The copy overlaps its own output, so each byte must be written before it is read as the
    // source of the next. The four padding bits would decode as two more x's; the block length
    // ends the decoding first.
    Decoded d = decode(*info, b);
    EXPECT_EQ(d.status, 0);
    EXPECT_EQ(d.text, std::string(11, 'x'));

    info->last_block_length = 19;
    Bits longer;
    longer.put_text("01 00 110 1");  // y, x, then distance 1 length 17
    d = decode(*info, longer);
    EXPECT_EQ(d.status, 0);
    EXPECT_EQ(d.text, "yx" + std::string(17, 'x'));

    // A reference longer than the rest of the block stops at its end.
    info->last_block_length = 5;
    d = decode(*info, b);
    EXPECT_EQ(d.status, 0);
    EXPECT_EQ(d.text, std::string(5, 'x'));
}

TEST(TablebaseDecoder, BrokenBlocksFailWithoutReadingOutside) {
    auto info = info_with(reference_lengths(), 11);
    Bits before_start;
    before_start.put_text("10");  // a reference with nothing before it
    EXPECT_NE(decode(*info, before_start).status, 0);
    Bits zero_distance;
    // The x comes first so that the reference has a byte before it and only its distance of 0 can
    // make it fail.
    zero_distance.put_text("00 111");
    EXPECT_NE(decode(*info, zero_distance).status, 0);
    // Larger than the four literals, so the decoder still needs symbols when the bits run out.
    info->last_block_length = 40;
    Bits short_stream;
    short_stream.put_text("00 01 00 01");  // one byte: four literals, then the stream is spent
    EXPECT_NE(decode(*info, short_stream).status, 0);
}

TEST(TablebaseDecoder, BlockStoredAtItsFullLengthIsCopied) {
    // The length equals the four stored bytes, which selects the plain copy. Taken as codes, the
    // first byte alone would give "xxxx".
    auto info = info_with(reference_lengths(), 4);
    Bits stored;
    stored.put_text("00000000 10101010 00000000 01000000");  // would also decode as codes
    Decoded d = decode(*info, stored);
    EXPECT_EQ(d.status, 0);
    // The explicit length keeps the zero bytes, at which a C string would end.
    EXPECT_EQ(d.text, std::string("\x00\xAA\x00\x40", 4));
}

// Round trips: the maker's encoder writes the compressed file, registration reads its
// header and the cache decodes every block back.
class TablebaseRoundTrip : public TablebaseFolderTest {
  protected:
    void round_trip(const std::vector<uint8_t>& data, const char* what) {
        std::string packed = dir_ + "/kqk.nbw.emd";
        write_whole_file(packed, maker::encode_compressed(data, maker::EncodeOptions()));
        endgame_classes[5].entry_count[0] = 0;  // take whatever length the file has
        ASSERT_EQ(register_tablebases(dir_), 3) << what;
        const TbDecodeInfo* info = endgame_classes[5].decode_info[0];
        ASSERT_NE(info, nullptr) << what;
        EXPECT_EQ(endgame_classes[5].entry_count[0], data.size()) << what;
        // Rounded up, so one byte makes one block and TB_BLOCK_SIZE + 1 bytes make two.
        EXPECT_EQ(info->block_count, static_cast<int>((data.size() + TB_BLOCK_SIZE - 1) / TB_BLOCK_SIZE)) << what;
        for (size_t i = 0; i < data.size(); i++) {
            int v = read_table_byte_cached(5, 0, static_cast<int>(i / TB_BLOCK_SIZE), static_cast<int>(i % TB_BLOCK_SIZE));
            // Table bytes come back signed: 0x81 is read as -127.
            ASSERT_EQ(v, static_cast<int8_t>(data[i])) << what << " at " << i;
        }
        EXPECT_NE(endgame_classes[5].path[0], nullptr) << what;
    }
};

// The state must not be zero, because shifts and xors would keep it at zero.
uint64_t next_random(uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

TEST_F(TablebaseRoundTrip, EdgeCaseBlocksComeBackUnchanged) {
    uint64_t state = 88172645463325252ull;
    std::vector<uint8_t> random(20000);
    for (uint8_t& b : random) b = static_cast<uint8_t>(next_random(state));
    // Bytes of geometric frequency: codes far longer than the direct table.
    std::vector<uint8_t> skewed(3 * TB_BLOCK_SIZE);
    for (uint8_t& b : skewed) {
        // v counts the trailing one bits of r, so each value is half as likely as the one before:
        // r ending in 0111 gives v = 3 and the byte 9.
        uint64_t r = next_random(state);
        int v = 0;
        while ((r & 1) && v < 40) v++, r >>= 1;
        b = static_cast<uint8_t>(v * 3);
    }
    // Table-like data: runs and repeats at strides of 61 and 62.
    std::vector<uint8_t> table(5 * TB_BLOCK_SIZE + 123);
    // In every 427 bytes the first 61 are zero. Elsewhere each stride of 62 falls from 120 to 111
    // over 30 bytes and then holds one value that changes every 500 bytes; i = 70 gives 120 - 8 /
    // 3 = 118.
    for (size_t i = 0; i < table.size(); i++)
        table[i] = static_cast<uint8_t>((i / 61) % 7 == 0 ? 0 : (i % 62 < 30 ? 120 - (i % 62) / 3 : 0x90 + (i / 500) % 5));
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    const Case cases[] = {
        {"all zeros, exact blocks", std::vector<uint8_t>(3 * TB_BLOCK_SIZE, 0)},
        {"random, stored blocks", random},
        {"one byte", std::vector<uint8_t>(1, 0x81)},
        {"one byte past a block", std::vector<uint8_t>(TB_BLOCK_SIZE + 1, 7)},
        {"skewed", skewed},
        {"table-like", table},
    };
    for (const Case& c : cases) {
        // A failed ASSERT leaves only round_trip, so the reset still runs and the next case starts
        // afresh.
        round_trip(c.data, c.what);
        reset_tablebases();
    }
}

}  // namespace

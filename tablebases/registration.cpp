// Start-up and registration of tablebase files. Every field of a compressed header
// is checked against the header's own bounds before it is used; a damaged file ends
// the program with a "*** " message and code 1.
#define _FILE_OFFSET_BITS 64

#include "tablebases/registration.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/types.h>

#include "board/settings.h"
#include "tablebases/cache.h"
#include "tablebases/class_table.h"
#include "tablebases/decoder.h"
#include "tablebases/fatal_error.h"
#include "tablebases/index_tables.h"
#include "tablebases/tablebases.h"

// Finds the table files at start-up and fills endgame_classes with what probing needs: path, entry
// count, cache buckets and, for compressed files, decode information. start_tablebases calls
// init_tablebases, which clears earlier state, then tries the classes in each listed directory
// through register_tablebase_file. That function opens the file, has a compressed header read and
// checked, and enters the material in the registry. The men count that comes back becomes
// tablebase_max_men, the limit the probe tests, and cache memory is handed over only when it is
// not 0.
static_assert(sizeof(off_t) == 8, "tablebase files need 64-bit file offsets");

// The whole 64 bytes are compared, trailing zeros included, before any header field is looked at.
const uint8_t TB_COMPRESSED_SIGNATURE[64] = {
    'B', 'l', 'o', 'c', 'k', '-', 'c', 'o', 'm', 'p', 'r', 'e', 's', 's', 'e', 'd', ' ', 'e', 'n', 'd', 'g',
    'a', 'm', 'e', ' ', 't', 'a', 'b', 'l', 'e', ',', ' ', '8', '1', '9', '2', '-', 'b', 'y', 't', 'e', ' ',
    'b', 'l', 'o', 'c', 'k', 's', '\r', '\n', 0x1A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

int tablebase_max_men = 0;
// Counts compressed files during one init_tablebases run; the decode block is allocated only if it
// ends above 0.
int tb_compressed_file_count = 0;

namespace {

// The index tables do not depend on the directories, so they are built once and kept across later
// calls.
bool index_tables_ready = false;
void* cache_memory = nullptr;

// Widening before the shift matters: a first byte of 0x80 or more shifted by 24 would not fit a
// signed int. Bytes 00 00 20 00 give 8192.
uint32_t big_endian32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// Takes a length because a directory entry ends at a separator, not at a terminator. The caller
// releases the copy with free.
char* copy_text(const char* text, size_t length) {
    char* copy = static_cast<char*>(counted_alloc(length + 1));
    memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

// Accepts null and a half-built info whose block_offset is still null, which lets the header
// reader use it on its failure paths.
void release_decode_info(TbDecodeInfo* info) {
    if (!info) return;
    free(info->block_offset);
    free(info);
}

// Pointers are set to null after release because register_tablebase_file takes a non-null path as
// already registered. Ids start at 1, since the registry uses the sign of an id for the colours
// and 0 for no match.
void release_registrations() {
    for (int id = 1; id < TB_CLASS_COUNT; id++) {
        EndgameClass& c = endgame_classes[id];
        for (int s = 0; s < 2; s++) {
            if (!c.memory_image[s]) {
                free(c.cache_buckets[s]);
                c.cache_buckets[s] = nullptr;
            }
            free(c.path[s]);
            c.path[s] = nullptr;
            release_decode_info(c.decode_info[s]);
            c.decode_info[s] = nullptr;
        }
    }
    free(tb_decode_block);
    tb_decode_block = nullptr;
}

// Outcome of reading a compressed header.
struct HeaderResult {
    // When this is null, info is set and belongs to the caller; otherwise info is null and
    // everything allocated on the way has been freed.
    const char* reason;  // "read error", "file broken", "out of memory" or null
    TbDecodeInfo* info;
    int block_bits;
};

// Reads the header that follows the 80 fixed bytes; the fields and the description
// must lie within bytes 80 + 8 n .. H - 5.
HeaderResult read_compressed_header(FILE* f) {
    HeaderResult result = {nullptr, nullptr, 0};
    uint8_t fixed[TB_HEADER_FIXED_SIZE];
    if (fread(fixed, 1, sizeof fixed, f) != sizeof fixed || memcmp(fixed, TB_COMPRESSED_SIGNATURE, 64) != 0) {
        result.reason = "read error";
        return result;
    }
    // The signed conversion turns sizes of 2^31 and above negative, so the lower bound below
    // rejects them as well.
    int32_t header_size = static_cast<int32_t>(big_endian32(fixed + TB_HEADER_SIZE_OFFSET));
    int block_bits = fixed[TB_HEADER_BLOCK_BITS_OFFSET];
    uint32_t block_count = big_endian32(fixed + TB_HEADER_BLOCK_COUNT_OFFSET);
    // A header needs its 80 fixed bytes and a 4-byte checksum, so 84 is the least size. Limiting
    // block_bits to 16 keeps a full block at 65536 bytes or less.
    if (header_size <= 83 || block_bits > 16 || fixed[TB_HEADER_MARK_OFFSET] != TB_HEADER_MARK ||
        memcmp(fixed + TB_HEADER_TAG_OFFSET, TB_HEADER_TAG, 4) != 0) {
        result.reason = "file broken";
        return result;
    }
    // The rest of the header must be in the file before it is allocated.
    off_t here = ftello(f);
    if (here < 0 || fseeko(f, 0, SEEK_END) != 0) {
        result.reason = "out of memory";
        return result;
    }
    off_t file_length = ftello(f);
    // Comparing with the real file length keeps a false size field from causing a huge allocation.
    // Reading then resumes right after the fixed bytes.
    if (file_length < header_size || fseeko(f, here, SEEK_SET) != 0) {
        result.reason = "out of memory";
        return result;
    }
    uint8_t* header = static_cast<uint8_t*>(malloc(static_cast<size_t>(header_size)));
    if (!header) {
        result.reason = "out of memory";
        return result;
    }
    // The checksum runs from the first byte of the file, so the fixed part has to be in the same
    // buffer as the rest.
    memcpy(header, fixed, sizeof fixed);
    size_t rest = static_cast<size_t>(header_size) - sizeof fixed;
    if (fread(header + sizeof fixed, 1, rest, f) != rest) {
        free(header);
        result.reason = "out of memory";
        return result;
    }
    size_t checked = static_cast<size_t>(header_size) - 4;
    // The last four header bytes hold the checksum of all those before them. The caller must have
    // run tb_build_crc_table by now.
    if (tb_crc32(header, checked) != big_endian32(header + checked)) {
        free(header);
        result.reason = "file broken";
        return result;
    }
    TbDecodeInfo* info = static_cast<TbDecodeInfo*>(malloc(sizeof(TbDecodeInfo)));
    if (!info) {
        free(header);
        result.reason = "out of memory";
        return result;
    }
    // Set at once so that release_decode_info can be called before the offsets are allocated.
    info->block_offset = nullptr;
    uint64_t fields_start = TB_HEADER_FIXED_SIZE + 8 * static_cast<uint64_t>(block_count);
    // Bits are rounded up to whole bytes: 100 blocks of 13 bits give 125 * 13 = 1625 bits, hence
    // 204 bytes. The 64-bit arithmetic keeps a large block count from wrapping round before it is
    // checked.
    uint64_t fields_bytes = ((static_cast<uint64_t>(block_count) + 25) * block_bits + 7) / 8;
    uint64_t description_start = fields_start + fields_bytes;
    // The fields lie within the header, so the block count also fits in 31 bits.
    if (block_count == 0 || description_start >= checked) {
        free(header);
        release_decode_info(info);
        result.reason = "file broken";
        return result;
    }
    // One offset more than there are blocks, so block i runs from block_offset[i] to
    // block_offset[i + 1], the last one included.
    info->block_offset = static_cast<uint64_t*>(malloc((static_cast<size_t>(block_count) + 1) * sizeof(uint64_t)));
    if (!info->block_offset) {
        free(header);
        release_decode_info(info);
        result.reason = "out of memory";
        return result;
    }
    uint32_t full = 1u << block_bits;
    TbBitReader fields;
    tb_reader_start(fields, header + fields_start, static_cast<size_t>(fields_bytes));
    uint64_t offset = static_cast<uint64_t>(header_size);
    info->block_offset[0] = offset;
    for (uint32_t i = 0; i < block_count; i++) {
        uint32_t size = tb_reader_read(fields, block_bits);
        // A full block does not fit in block_bits bits and is stored as 0. With 13 bits, a header
        // of 1000 bytes and sizes 5000 and 0, the offsets are 1000, 6000 and 14192.
        offset += size ? size : full;
        info->block_offset[i + 1] = offset;
    }
    // The reader only moves forward, so the last block's length must be read after the sizes and
    // before the distances.
    uint32_t last = tb_reader_read(fields, block_bits);
    for (int i = 0; i < TB_DISTANCE_COUNT; i++) info->distance[i] = static_cast<int32_t>(tb_reader_read(fields, block_bits));
    TbBitReader description;
    tb_reader_start(description, header + description_start, static_cast<size_t>(checked - description_start));
    uint8_t lengths[TB_SYMBOL_COUNT];
    // Overrun is tested once, after all the fields are read; values taken past the end are dropped
    // with the info. The code lengths must be read before the decode table is built from them.
    bool broken = tb_reader_overrun(fields) ||
                  tb_read_code_lengths(description, lengths, TB_SYMBOL_COUNT) != 0 ||
                  tb_build_decode_table(info->decode_table, lengths, TB_SYMBOL_COUNT, TB_DIRECT_BITS) != 0;
    free(header);
    if (broken) {
        release_decode_info(info);
        result.reason = "file broken";
        return result;
    }
    info->block_size = static_cast<int32_t>(full);
    info->block_count = static_cast<int32_t>(block_count);
    info->last_block_length = static_cast<int32_t>(last ? last : full);
    result.info = info;
    result.block_bits = block_bits;
    return result;
}

// Opens the plain name, else the three compressed names derived from it (the name
// is rewritten in place; it has room for ".emd").
FILE* open_table_file(char* name, bool* compressed) {
    *compressed = false;
    // On success name holds the variant that was opened, and the caller records it as the path.
    FILE* f = fopen(name, "rb");
    if (f) return f;
    *compressed = true;
    strcat(name, ".emd");
    if ((f = fopen(name, "rb"))) return f;
    size_t length = strlen(name);
    // The last eight characters are the side suffix and ".emd", so this is the dot before the
    // side: "kqk.nbw.emd" becomes "kqk_nbw.emd".
    name[length - 8] = '_';
    if ((f = fopen(name, "rb"))) return f;
    // Drops the underscore by moving seven characters and the terminator one place left, giving
    // "kqknbw.emd". The ranges overlap, hence memmove.
    memmove(name + length - 8, name + length - 7, 8);
    return fopen(name, "rb");
}

}  // namespace

// Returns 0 only when no file is found, and -1 when the table is registered now or was before. A
// damaged file ends the program instead of being passed over.
int register_tablebase_file(const char* directory, int class_id, int side) {
    EndgameClass& c = endgame_classes[class_id];
    int s = tb_side_index(c, side);
    // The first directory in the list that has the file wins; later ones are not opened for it.
    if (c.path[s] || c.memory_image[s]) return -1;

    size_t directory_length = strlen(directory);
    // Room for a slash, the class name, the side suffix, ".emd" and the terminator;
    // open_table_file appends in place and relies on it.
    size_t name_room = directory_length + 1 + strlen(c.name) + 4 + 4 + 1;
    char* name = static_cast<char*>(counted_alloc(name_room));
    snprintf(name, name_room, "%s%s%s%s", directory, directory_length ? "/" : "", c.name, side ? ".nbb" : ".nbw");
    bool compressed;
    FILE* f = open_table_file(name, &compressed);
    if (!f) {
        free(name);
        return 0;
    }
    bool wide = (c.flags & CLASS_16BIT_ENTRIES) != 0;
    uint64_t count;
    TbDecodeInfo* info = nullptr;
    if (!compressed) {
        if (wide) {
            // Wide plain tables take the count from the class data; the file length is not
            // compared here.
            count = c.entry_count[s];
        } else {
            if (fseeko(f, 0, SEEK_END) != 0) tb_fatal("*** Seek in %s failed\n", name);
            off_t length = ftello(f);
            if (length < 0) tb_fatal("*** Seek in %s failed\n", name);
            count = static_cast<uint64_t>(length);
            // One byte per entry makes the file length the count. A known count must agree with
            // it, while 0 means not known yet and is filled in below.
            if (c.entry_count[s] != 0 && count != c.entry_count[s]) tb_fatal("*** %s corrupted\n", name);
        }
    } else {
        tb_compressed_file_count++;
        tb_build_crc_table();
        HeaderResult header = read_compressed_header(f);
        if (header.reason) tb_fatal("*** Unable to read %s - %s\n", name, header.reason);
        info = header.info;
        if (info->block_size != TB_BLOCK_SIZE)
            tb_fatal("*** %s: Unsupported block size %d\n", name, static_cast<int>(info->block_size));
        uint64_t blocks_before = static_cast<uint64_t>(info->block_count) - 1;
        // All blocks but the last are full. With 8192-byte blocks, three blocks and a last length
        // of 100, this gives 2 * 8192 + 100 = 16484 entries, or 2 * 4096 + 50 = 8242 when entries
        // take two bytes.
        count = wide ? blocks_before * (TB_BLOCK_SIZE / 2) + info->last_block_length / 2
                     : blocks_before * TB_BLOCK_SIZE + info->last_block_length;
        if (c.entry_count[s] != 0 && count != c.entry_count[s]) tb_fatal("*** %s corrupted\n", name);
    }
    // Entry counts and probe indexes are 32 bits wide, so a larger count would be cut short by the
    // cast.
    if (count > 0xFFFFFFFFu) tb_fatal("*** %s corrupted\n", name);
    c.entry_count[s] = static_cast<uint32_t>(count);
    fclose(f);

    TbMaterialCounts counts, swapped;
    tb_counts_from_name(c.name, counts);
    for (int i = 0; i < 5; i++) {
        swapped[i] = counts[i + 5];
        swapped[i + 5] = counts[i];
    }
    if (!tb_registry_insert(class_id, counts)) tb_fatal("*** Unable to register %s\n", name);
    // The negative id lets the probe recognise the same men with colours reversed. A symmetric
    // class has equal halves, so its swapped counts are the ones just inserted.
    if (!(c.flags & CLASS_SYMMETRIC) && !tb_registry_insert(-class_id, swapped))
        tb_fatal("*** Unable to register %s\n", name);

    c.path[s] = copy_text(name, strlen(name));
    free(name);
    c.cache_buckets[s] = static_cast<TbCacheEntry**>(counted_alloc(TB_BUCKET_COUNT * sizeof(TbCacheEntry*)));
    for (int b = 0; b < TB_BUCKET_COUNT; b++) c.cache_buckets[s][b] = nullptr;
    // Stays null for a plain file, which is how the whole-table functions tell the two kinds
    // apart.
    c.decode_info[s] = info;
    return -1;
}

// Can be called again with another list: earlier registrations are released first, otherwise their
// paths would make register_tablebase_file skip the new files. Returns the men count of the
// highest registered class id, so ids must not fall as the number of men grows.
int init_tablebases(const char* directory_list) {
    // Cached blocks point into the bucket arrays released below.
    reset_table_cache();
    close_tablebase_files();
    if (!index_tables_ready) {
        build_tablebase_index_tables();
        index_tables_ready = true;
    }
    build_class_trie();
    release_registrations();
    tb_compressed_file_count = 0;

    int largest = 0;
    const char* entry = directory_list ? directory_list : "";
    for (;;) {
        // Both separators are accepted and "a,b;c" gives three passes. An empty entry, or a null
        // list, gives an empty directory, so bare file names are tried in the working directory.
        size_t length = strcspn(entry, ",;");
        char* directory = copy_text(entry, length);
        for (int id = 1; id < TB_CLASS_COUNT; id++) {
            if (register_tablebase_file(directory, id, 0) && id > largest) largest = id;
            // A symmetric class has a single table, stored under side 0.
            if (!(endgame_classes[id].flags & CLASS_SYMMETRIC) && register_tablebase_file(directory, id, 1) &&
                id > largest)
                largest = id;
        }
        free(directory);
        if (entry[length] == '\0') break;
        entry += length + 1;
    }

    if (tb_compressed_file_count > 0) {
        tb_decode_block = static_cast<TbDecodeBlock*>(malloc(sizeof(TbDecodeBlock)));
        if (!tb_decode_block) tb_fatal("*** Cannot allocate decode block: error code %d\n", TB_DECODE_BLOCK_ERROR);
        tb_decode_block->output_start = tb_decode_block->output_position = nullptr;
        tb_decode_block->bits = 0;
        tb_decode_block->bit_count = 0;
        tb_decode_block->input_position = nullptr;
        // -1 is no valid block number, so nothing counts as decoded yet.
        tb_decode_block->current_block = -1;
        tb_decode_block->current_length = 0;
    }
    return tb_men_count_of_class(largest);
}

void start_tablebases() {
    printf("Checking for Tablebase Files\n");
    tablebase_max_men = init_tablebases(tablebase_path);
    if (tablebase_max_men == 0) return;
    void* memory = malloc(TB_CACHE_MEMORY_SIZE);
    if (!memory) {
        printf("Not Enough memory for EGTBs!\n");
        // The tables stay registered, but a limit of 0 makes the probe return before it would need
        // the cache.
        tablebase_max_men = 0;
        return;
    }
    printf("Including %d-man Endgame Table Bases\n", tablebase_max_men);
    // The new memory is installed before the old block is freed, so the cache never refers to
    // released memory.
    set_table_cache_memory(memory, TB_CACHE_MEMORY_SIZE);
    free(cache_memory);  // an earlier run's cache, no longer referenced
    cache_memory = memory;
}

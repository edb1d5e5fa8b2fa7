// Block cache and value lookup. Files are opened at their first use and stay open;
// a block that cannot be read or decoded makes its table absent for the rest of the
// run. Offsets are 64-bit, so tables beyond 2 GiB are read on both widths.
#define _FILE_OFFSET_BITS 64

#include "tablebases/cache.h"

#include <cstdio>
#include <cstdlib>
#include <sys/types.h>

#include "tablebases/class_table.h"
#include "tablebases/decoder.h"

static_assert(sizeof(off_t) == 8, "tablebase files need 64-bit file offsets");

TbCacheEntry* tb_cache_entries = nullptr;
int tb_cache_entry_count = 0;
TbCacheEntry* tb_cache_free_list = nullptr;
TbCacheEntry* tb_cache_lru_head = nullptr;
TbCacheEntry* tb_cache_lru_tail = nullptr;
TbDecodeBlock* tb_decode_block = nullptr;

namespace {

constexpr int KPPKP_ID = 36;
constexpr uint32_t KPPKP_BLACK_FIXED[7] = {56802428, 56811076, 56849992, 56858640, 59592489, 67775659, 71071628};
constexpr int KPPKP_BLACK_FIXED_VALUE = -32639;

bool kppkp_fixed_entry(int class_id, int s, uint32_t index) {
    if (class_id != KPPKP_ID || s != 1) return false;
    for (uint32_t fixed : KPPKP_BLACK_FIXED)
        if (fixed == index) return true;
    return false;
}

// An entry without a previous one is the head and one without a next is the tail, so both ends of
// the list are repaired here too.
void lru_unlink(TbCacheEntry* e) {
    if (e->lru_prev) e->lru_prev->lru_next = e->lru_next;
    else tb_cache_lru_head = e->lru_next;
    if (e->lru_next) e->lru_next->lru_prev = e->lru_prev;
    else tb_cache_lru_tail = e->lru_prev;
    e->lru_next = e->lru_prev = nullptr;
}

void lru_push_front(TbCacheEntry* e) {
    e->lru_prev = nullptr;
    e->lru_next = tb_cache_lru_head;
    if (tb_cache_lru_head) tb_cache_lru_head->lru_prev = e;
    tb_cache_lru_head = e;
    if (!tb_cache_lru_tail) tb_cache_lru_tail = e;
}

// The chain is worked out from the entry's own class_id, side and block, so these must still hold
// the old key when an entry is unlinked. The mask needs a power of two: with 32 buckets, block 37
// goes to chain 5.
TbCacheEntry** bucket_head(const TbCacheEntry* e) {
    TbCacheEntry** buckets = endgame_classes[e->class_id].cache_buckets[e->side];
    return buckets ? &buckets[e->block & (TB_BUCKET_COUNT - 1)] : nullptr;
}

void bucket_unlink(TbCacheEntry* e) {
    TbCacheEntry** head = bucket_head(e);
    if (e->bucket_prev) e->bucket_prev->bucket_next = e->bucket_next;
    else if (head && *head == e) *head = e->bucket_next;
    if (e->bucket_next) e->bucket_next->bucket_prev = e->bucket_prev;
    e->bucket_next = e->bucket_prev = nullptr;
}

void bucket_push_front(TbCacheEntry* e) {
    TbCacheEntry** head = bucket_head(e);
    e->bucket_prev = nullptr;
    e->bucket_next = *head;
    if (*head) (*head)->bucket_prev = e;
    *head = e;
}

int entry_byte(const TbCacheEntry* e, int offset) {
    if (offset >= e->valid_length) return TB_VALUE_UNKNOWN;  // past the end of a short file
    return static_cast<int8_t>(e->data[offset]);
}

// The caller has checked that the path is set. If the first fopen fails, the open table files are
// closed and the open is tried once more; the other tables reopen theirs at their next block load.
bool open_table_file(EndgameClass& c, int side) {
    if (c.file[side]) return true;
    c.file[side] = fopen(c.path[side], "rb");
    if (!c.file[side]) {
        close_tablebase_files();  // free handles for the one retry
        c.file[side] = fopen(c.path[side], "rb");
    }
    return c.file[side] != nullptr;
}

bool load_block(TbCacheEntry* e, EndgameClass& c, int side, int block) {
    if (!c.path[side] || block < 0 || !open_table_file(c, side)) return false;
    FILE* f = c.file[side];
    const TbDecodeInfo* info = c.decode_info[side];
    if (!info) {
        if (fseeko(f, static_cast<off_t>(block) * TB_BLOCK_SIZE, SEEK_SET) != 0) return false;
        size_t got = fread(e->data, 1, TB_BLOCK_SIZE, f);
        // A short read is normal for the last block of a plain file, so only ferror counts as a
        // failure. A block wholly past the end loads with length 0, and entry_byte then answers
        // unknown without the table being dropped.
        if (ferror(f)) {
            clearerr(f);
            return false;
        }
        e->valid_length = static_cast<int32_t>(got);
        return true;
    }
    if (!tb_decode_block || block >= info->block_count) return false;
    // block_offset needs one more element than there are blocks, as the end of the last block is
    // read from it. The size check keeps a damaged pair of offsets from reading more than one
    // block's worth into the input area.
    uint64_t start = info->block_offset[block], end = info->block_offset[block + 1];
    if (end < start || end - start > TB_BLOCK_SIZE) return false;
    uint32_t stored = static_cast<uint32_t>(end - start);
    if (fseeko(f, static_cast<off_t>(start), SEEK_SET) != 0) return false;
    if (fread(tb_decode_block->input, 1, stored, f) != stored) {
        clearerr(f);
        return false;
    }
    if (tb_decode_block_data(*tb_decode_block, *info, block, tb_decode_block->input, stored, e->data) != 0)
        return false;
    e->valid_length = block == info->block_count - 1 ? info->last_block_length : info->block_size;
    return true;
}

// The table of this class and side is given up: later probes find no file.
void drop_table(EndgameClass& c, int side) {
    // The path is heap memory owned by the class row. Clearing it is what makes the loss
    // permanent, since load_block tests it before any open and table_is_present reads it.
    free(c.path[side]);
    c.path[side] = nullptr;
    if (c.file[side]) {
        fclose(c.file[side]);
        c.file[side] = nullptr;
    }
}

}  // namespace

void close_tablebase_files() {
    if (tb_cache_entry_count == 0) return;
    for (EndgameClass& c : endgame_classes) {
        for (FILE*& f : c.file) {
            if (f) fclose(f);
            f = nullptr;
        }
    }
}

int set_table_cache_memory(void* memory, size_t size) {
    // Must run before the count is zeroed, because close_tablebase_files does nothing once it is
    // 0.
    close_tablebase_files();
    tb_cache_entries = nullptr;
    tb_cache_entry_count = 0;
    tb_cache_free_list = tb_cache_lru_head = tb_cache_lru_tail = nullptr;
    if (!memory || size < sizeof(TbCacheEntry)) return 0;
    // The memory holds all entries first and then their data areas. With 56-byte entries, as on a
    // 64-bit build, 1 MiB gives 1048576 / 8284 = 126 entries, and the data starts at byte 126 * 56
    // = 7056. The memory stays the caller's and is not freed here.
    size_t count = size / (sizeof(TbCacheEntry) + TB_CACHE_DATA_SIZE);
    tb_cache_entries = static_cast<TbCacheEntry*>(memory);
    uint8_t* data = static_cast<uint8_t*>(memory) + count * sizeof(TbCacheEntry);
    for (size_t i = 0; i < count; i++) tb_cache_entries[i].data = data + i * TB_CACHE_DATA_SIZE;
    tb_cache_entry_count = static_cast<int>(count);
    reset_table_cache();
    return 1;
}

void reset_table_cache() {
    if (tb_cache_entry_count == 0) return;
    close_tablebase_files();
    for (int i = 0; i < tb_cache_entry_count; i++) {
        TbCacheEntry& e = tb_cache_entries[i];
        // Between loads an entry is either on this free list, chained by lru_next alone, or on
        // both the LRU list and a bucket chain.
        e.lru_next = i + 1 < tb_cache_entry_count ? &tb_cache_entries[i + 1] : nullptr;
        e.lru_prev = e.bucket_next = e.bucket_prev = nullptr;
        e.class_id = e.side = 0;
        e.block = -1;
        e.valid_length = 0;
    }
    tb_cache_free_list = tb_cache_entries;
    tb_cache_lru_head = tb_cache_lru_tail = nullptr;
    for (EndgameClass& c : endgame_classes) {
        for (TbCacheEntry** buckets : c.cache_buckets) {
            if (!buckets) continue;
            for (int b = 0; b < TB_BUCKET_COUNT; b++) buckets[b] = nullptr;
        }
    }
}

int read_table_byte_cached(int class_id, int side, int block, int offset) {
    if (class_id <= 0 || class_id >= TB_CLASS_COUNT || side < 0 || side > 1) return TB_VALUE_UNKNOWN;
    if (offset < 0 || offset >= TB_BLOCK_SIZE) return TB_VALUE_UNKNOWN;
    EndgameClass& c = endgame_classes[class_id];
    TbCacheEntry** buckets = c.cache_buckets[side];
    if (!buckets || tb_cache_entry_count == 0) return TB_VALUE_UNKNOWN;
    TbCacheEntry** head = &buckets[block & (TB_BUCKET_COUNT - 1)];
    for (TbCacheEntry* e = *head; e; e = e->bucket_next) {
        if (e->block != block) continue;
        if (e != tb_cache_lru_head) {
            lru_unlink(e);
            lru_push_front(e);
        }
        if (e != *head) {
            bucket_unlink(e);
            bucket_push_front(e);
        }
        return entry_byte(e, offset);
    }

    TbCacheEntry* e = tb_cache_free_list;
    if (e) {
        tb_cache_free_list = e->lru_next;
        e->lru_next = nullptr;
    } else {
        // An empty free list means that every entry is on the LRU list, so the tail is set. Both
        // unlinks come before the key is overwritten, because bucket_unlink finds the old chain
        // through it.
        e = tb_cache_lru_tail;
        lru_unlink(e);
        bucket_unlink(e);
    }
    e->class_id = class_id;
    e->side = side;
    e->block = block;
    // The entry is on no list during the load, so a failure only has to put it back on the free
    // list. Blocks of the dropped table that are already cached go on answering hits.
    if (!load_block(e, c, side, block)) {
        drop_table(c, side);
        e->block = -1;
        e->lru_next = tb_cache_free_list;
        tb_cache_free_list = e;
        return TB_VALUE_UNKNOWN;
    }
    lru_push_front(e);
    bucket_push_front(e);
    return entry_byte(e, offset);
}

// Positive bytes move up by 32640 and negative ones down: 5 becomes 32645 and -5 becomes -32645.
// The two lowest codes give the bare bounds, -127 to -32640 and -128 to 32640, while 127 marks an
// unknown entry.
int tb_byte_value(int v) {
    if (v == 0) return 0;
    if (v == 127) return TB_VALUE_UNKNOWN;
    if (v == -127) return -32640;
    if (v == -128) return 32640;
    return v > 0 ? 32640 + v : v - 32640;
}

int probe_table_value(int class_id, int side, uint32_t index) {
    if (class_id <= 0 || class_id >= TB_CLASS_COUNT || side < 0 || side > 1) return TB_VALUE_UNKNOWN;
    EndgameClass& c = endgame_classes[class_id];
    int s = tb_side_index(c, side);
    bool wide = (c.flags & CLASS_16BIT_ENTRIES) != 0;
    if (const uint8_t* image = c.memory_image[s]) {
        if (wide) {
            // Doubled in 64 bits, since 2 * 2723107830 would not fit in 32.
            uint64_t at = 2 * static_cast<uint64_t>(index);
            if (at + 1 >= c.memory_length[s]) return TB_VALUE_UNKNOWN;
            return static_cast<int16_t>(image[at] | (image[at + 1] << 8));
        }
        if (kppkp_fixed_entry(class_id, s, index)) return KPPKP_BLACK_FIXED_VALUE;
        if (index >= c.memory_length[s]) return TB_VALUE_UNKNOWN;
        return tb_byte_value(static_cast<int8_t>(image[index]));
    }
    // The fixed kppkp answers stand in for entries of a table at hand, not for a missing one.
    if (tb_cache_entry_count == 0 || !c.cache_buckets[s]) return TB_VALUE_UNKNOWN;
    if (!wide && kppkp_fixed_entry(class_id, s, index)) return KPPKP_BLACK_FIXED_VALUE;
    // Indexes beyond the table's entries hold no position.
    if (index >= c.entry_count[s]) return TB_VALUE_UNKNOWN;
    if (wide) {
        // A block holds 4096 two-byte entries: index 5000 gives block 1 and offset 2 * 904 = 1808.
        // The low byte comes first. Each byte is compared with the unknown mark before it is
        // masked, since the mark lies outside the signed byte range and masking would hide it.
        int block = static_cast<int>(index >> 12), offset = static_cast<int>(2 * (index & 4095));
        int low = read_table_byte_cached(class_id, s, block, offset);
        if (low == TB_VALUE_UNKNOWN) return TB_VALUE_UNKNOWN;
        int high = read_table_byte_cached(class_id, s, block, offset + 1);
        if (high == TB_VALUE_UNKNOWN) return TB_VALUE_UNKNOWN;
        return static_cast<int16_t>((low & 0xFF) | ((high & 0xFF) << 8));
    }
    // Here a block holds 8192 entries, so index 20000 is byte 3616 of block 2.
    int v = read_table_byte_cached(class_id, s, static_cast<int>(index >> 13), static_cast<int>(index & 8191));
    if (v == TB_VALUE_UNKNOWN) return TB_VALUE_UNKNOWN;
    return tb_byte_value(v);
}

int table_is_present(int class_id, int side) {
    if (class_id <= 0 || class_id >= TB_CLASS_COUNT || side < 0 || side > 1) return 0;
    const EndgameClass& c = endgame_classes[class_id];
    return c.path[tb_side_index(c, side)] != nullptr;
}

TbIndexFunction table_descriptor(int class_id, int side) {
    if (class_id < 0 || class_id >= TB_CLASS_COUNT || side < 0 || side > 1) return nullptr;
    // Indexed by the plain side, not through tb_side_index, as symmetric rows carry a function for
    // each side. Class 0 is let through and gives null.
    return endgame_classes[class_id].index_fn[side];
}

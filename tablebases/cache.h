// The block cache of the tablebase files (least recently used 8192-byte blocks in
// one fixed allocation, found through 32 buckets per class and side) and the value
// lookup that turns a stored entry into the value the probe scores.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tablebases/index_functions.h"

struct TbDecodeBlock;

constexpr int TB_VALUE_UNKNOWN = 32767;
constexpr int TB_CACHE_DATA_SIZE = 8228;  // a block and the decoder's spare bytes

struct TbCacheEntry {
    int32_t class_id;
    int32_t side;          // per-side index (0 for symmetric classes)
    int32_t block;
    int32_t valid_length;  // bytes of the block that the file really held
    TbCacheEntry* lru_next;     // towards the least recently used end; the free list's link
    TbCacheEntry* lru_prev;
    TbCacheEntry* bucket_next;
    TbCacheEntry* bucket_prev;
    uint8_t* data;
};

extern TbCacheEntry* tb_cache_entries;
extern int tb_cache_entry_count;
extern TbCacheEntry* tb_cache_free_list;
extern TbCacheEntry* tb_cache_lru_head;
extern TbCacheEntry* tb_cache_lru_tail;
// The block decoder's work area, set aside by the start-up when it registers a
// compressed file (null while none is registered).
extern TbDecodeBlock* tb_decode_block;

int set_table_cache_memory(void* memory, size_t size);
void reset_table_cache();
// Closes the open table files (nothing while no cache is set up).
void close_tablebase_files();
// Signed byte -128..127, or TB_VALUE_UNKNOWN when the block cannot be had.
int read_table_byte_cached(int class_id, int side, int block, int offset);
int probe_table_value(int class_id, int side, uint32_t index);
int table_is_present(int class_id, int side);
TbIndexFunction table_descriptor(int class_id, int side);
// The value of a stored byte entry.
int tb_byte_value(int stored);

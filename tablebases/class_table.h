// The endgame classes the engine knows (material combinations with at most four men
// besides the kings), their per-side run-time state, and the material lookup that
// turns the piece counts of a position into a registered class.
#pragma once

#include <cstdint>
#include <cstdio>

#include "tablebases/index_functions.h"

struct TbDecodeInfo;
struct TbCacheEntry;

constexpr int TB_CLASS_COUNT = 179;
constexpr int TB_BUCKET_COUNT = 32;

// EndgameClassFlags
constexpr int CLASS_SYMMETRIC = 1;      // one file (white to move) serves both sides to move
constexpr int CLASS_16BIT_ENTRIES = 2;  // two bytes per entry, low byte first

struct EndgameClass {
    int32_t id;
    int32_t flags;
    TbIndexFunction index_fn[2];  // [0] white to move, [1] black to move
    char name[8];
    uint32_t entry_count[2];
    // Run-time state per side ([0] the ".nbw" file, [1] the ".nbb" file).
    char* path[2] = {};                       // non-null: the file is registered
    FILE* file[2] = {};                       // opened on first use by the block cache
    TbDecodeInfo* decode_info[2] = {};        // compressed files only
    TbCacheEntry** cache_buckets[2] = {};     // TB_BUCKET_COUNT heads
    const uint8_t* memory_image[2] = {};      // the whole table in memory, when loaded
    uint64_t memory_length[2] = {};           // bytes of the memory image
};

extern EndgameClass endgame_classes[TB_CLASS_COUNT];

// Index of the per-side fields: symmetric classes keep everything at [0].
inline int tb_side_index(const EndgameClass& c, int side) { return (c.flags & CLASS_SYMMETRIC) ? 0 : side; }

// Men of each kind: [0..4] white pawns, knights, bishops, rooks, queens; [5..9] black.
constexpr int TB_MATERIAL_SLOTS = 10;
using TbMaterialCounts = int32_t[TB_MATERIAL_SLOTS];

struct TbTrieNode;
union TbTrieSlot {
    TbTrieNode* child;   // levels 0..8
    int32_t reference;   // level 9: 0 none, +id, -id with the colours exchanged
};
struct TbTrieNode {
    int32_t max_count;
    TbTrieSlot* slots;   // max_count + 1 slots
};

extern TbTrieNode tb_class_trie;

int find_table_by_counts(const TbMaterialCounts counts);
int tb_registry_insert(int reference, const TbMaterialCounts counts);
const char* tb_count_side_from_name(int32_t counts[5], const char* text);
int find_table_by_piece_lists(const int32_t white_types[], const int32_t black_types[], int white_count,
                              int black_count);
int find_table_by_name(const char* name);
TbTrieNode* alloc_count_tree(int max_count, int levels_below);
// Builds the trie below the root; only the first call does the work.
void build_class_trie();
// Counts of both sides from a class name ("kqkr").
void tb_counts_from_name(const char* name, TbMaterialCounts counts);
// Largest number of men (kings included) of a class id.
int tb_men_count_of_class(int id);

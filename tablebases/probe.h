// The probe's helpers and the whole-table facility (a plain table held in memory,
// read whole or mapped read-only), which the engine itself does not use.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/types.h"

// Writes the squares of `men` (tablebase numbering) from list[3 * kind_slot] on,
// lowest board square first; returns how many men there are.
int fill_piece_squares(int32_t list[16], int kind_slot, Bitboard men);

// Score of a table value for the side to move at distance `ply` from the root.
int tb_score_from_value(int value, int ply);

struct TbFileHandle {
    int descriptor;
};
struct TbMapHandle {
    void* view;
    size_t length;
};

int read_table_into_memory(int class_id, int side, void* buffer);
int map_table_file(int class_id, int side);
int map_table_file_with_handles(int class_id, int side, TbFileHandle* file, TbMapHandle* mapping);
int unmap_table_file(int class_id, int side, TbFileHandle file, TbMapHandle mapping);
const void* map_file_readonly(const char* path, TbFileHandle* file, TbMapHandle* mapping);

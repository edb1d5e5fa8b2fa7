// The tablebase probe: position -> material class -> index -> stored value -> score.
// Also the whole-table facility, which holds a plain table in memory, read whole or
// mapped read-only.
#define _FILE_OFFSET_BITS 64

#include "tablebases/probe.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "board/tables.h"
#include "tablebases/cache.h"
#include "tablebases/class_table.h"
#include "tablebases/fatal_error.h"
#include "tablebases/index_tables.h"
#include "tablebases/tablebases.h"

// Turns a position into a search score: the material picks a class, the men's squares give an
// index, and the stored value becomes a score. probe_tablebases drives this and returns 0, leaving
// *score untouched, whenever no table answers. The rest holds a registered plain table as one
// memory image, either read by read_table_into_memory or mapped by map_table_file. Both parts work
// on endgame_classes, which registration must have filled first: path tells that a file was found,
// memory_image that its contents are in memory.
int tablebase_probes = 0;
int tablebase_hits = 0;

// Kinds start three slots apart, so kind 1 begins at list[3] and kind 4 at list[12]. The count
// goes on when a slot falls outside the list: a fifth man of kind 4 would need slot 16 and is not
// written, yet 5 is returned, so the material lookup still sees the true number.
int fill_piece_squares(int32_t list[16], int kind_slot, Bitboard men) {
    int n = 0;
    while (men) {
        int slot = 3 * kind_slot + n;
        if (slot < 16) list[slot] = square_mirror[lowest_bit_index(men)];
        n++;
        men &= men - 1;
    }
    return n;
}

// One step in value is worth two points of score, one ply a single point. Value 32767 gives 32766
// at the root and 32763 at ply 3. Value -32766 gives -32767 at the root and -32763 at ply 4, so a
// later loss scores better than an early one.
int tb_score_from_value(int value, int ply) {
    // Wins lose the distance from the root, so that a deeper win never outscores a
    // nearer one and every score stays within the search's range.
    if (value > 0) return 2 * value - 32768 - ply;
    if (value < 0) return ply + 2 * value + 32765;
    return 0;
}

int probe_tablebases(const Position& pos, int* score, int ply) {
    if (pos.game_stage <= 3) return 0;
    // With no tables registered tablebase_max_men is 0, so any position with men on it leaves
    // here.
    if (count_bits(pos.occupied) > tablebase_max_men) return 0;
    // A set-up without a king keeps a stale king square, which no table describes.
    if (pos.board[pos.white_king_square] != PIECE_KING || pos.board[pos.black_king_square] != -PIECE_KING) return 0;
    tablebase_probes++;

    int32_t white[16] = {}, black[16] = {};
    TbMaterialCounts counts;
    // The order, five white kinds and then five black ones, must match the order in which
    // registration swaps the halves to register a class with colours reversed.
    counts[0] = fill_piece_squares(white, 0, pos.white_pawns);
    counts[1] = fill_piece_squares(white, 1, pos.white_knights);
    counts[2] = fill_piece_squares(white, 2, pos.white_bishops);
    counts[3] = fill_piece_squares(white, 3, pos.white_rooks);
    counts[4] = fill_piece_squares(white, 4, pos.white_queens);
    counts[5] = fill_piece_squares(black, 0, pos.black_pawns);
    counts[6] = fill_piece_squares(black, 1, pos.black_knights);
    counts[7] = fill_piece_squares(black, 2, pos.black_bishops);
    counts[8] = fill_piece_squares(black, 3, pos.black_rooks);
    counts[9] = fill_piece_squares(black, 4, pos.black_queens);
    // The sign tells who holds the men the class names first: positive for white, negative for
    // black. 0 means the material is not registered.
    int reference = find_table_by_counts(counts);
    if (reference == 0) return 0;
    white[TB_KING_SLOT] = square_mirror[pos.white_king_square];
    black[TB_KING_SLOT] = square_mirror[pos.black_king_square];
    // Touching kings or a pawn on the first or last rank (an edited position) have no
    // place in any table: their numbers would be those of other positions. So has a
    // man of the side to move that could take the enemy king, which the numbering
    // itself refuses (TB_NO_BLOCK).
    constexpr Bitboard BACK_RANKS = 0xFF000000000000FFull;
    if (!tb_kings_apart(white[TB_KING_SLOT], black[TB_KING_SLOT]) || ((pos.white_pawns | pos.black_pawns) & BACK_RANKS))
        return 0;

    int id, table_side, invert;
    const int32_t *first, *second;
    if (reference > 0) {
        id = reference;
        table_side = pos.side_to_move;
        first = white;
        second = black;
        invert = 0;
    } else {
        id = -reference;
        // With colours reversed the side to move is reversed too: side_to_move 1 reads table side
        // 0. The lists change places as well, and invert tells the index function about it.
        table_side = 1 - pos.side_to_move;
        first = black;
        second = white;
        invert = 1;
    }
    const EndgameClass& c = endgame_classes[id];
    // The material is registered as soon as one side's file is found, so the file for this side
    // may still be absent.
    if (!c.path[tb_side_index(c, table_side)]) return 0;
    uint32_t index = c.index_fn[table_side](first, second, TB_NO_EN_PASSANT, invert);
    int value = probe_table_value(id, table_side, index);
    // This must be tested before the conversion, which would turn the marker into an ordinary
    // looking score.
    if (value == TB_VALUE_UNKNOWN) return 0;
    *score = tb_score_from_value(value, ply);
    tablebase_hits++;
    return 1;
}

namespace {

// Registration stores decode information only for compressed files, so a path without it means a
// plain file.
bool plain_table_registered(const EndgameClass& c, int s) { return c.path[s] && !c.decode_info[s]; }

}  // namespace

// Returns 0 when there is no plain table to read or it cannot be opened; a failure after that ends
// the program. A caller's buffer must hold the whole table and outlive its use, because
// memory_image points straight at it.
int read_table_into_memory(int class_id, int side, void* buffer) {
    if (class_id <= 0 || class_id >= TB_CLASS_COUNT) return 0;
    EndgameClass& c = endgame_classes[class_id];
    int s = tb_side_index(c, side);
    if (!plain_table_registered(c, s)) return 0;
    FILE* f = fopen(c.path[s], "rb");
    if (!f) return 0;
    uint64_t length;
    if (c.flags & CLASS_16BIT_ENTRIES) {
        if (c.entry_count[s] > 0x7FFFFFFFu) tb_fatal("*** %s too big to read into memory\n", c.path[s]);
        length = 2 * static_cast<uint64_t>(c.entry_count[s]);
    } else {
        length = c.entry_count[s];
    }
    // A zero entry count means the size is not known from the class data, so the file itself is
    // measured.
    if (length == 0) {
        if (fseeko(f, 0, SEEK_END) != 0) tb_fatal("*** Seek in %s failed\n", c.path[s]);
        off_t end = ftello(f);
        if (end < 0) tb_fatal("*** Cannot find length of %s\n", c.path[s]);
        if (fseeko(f, 0, SEEK_SET) != 0) tb_fatal("*** Seek in %s failed\n", c.path[s]);
        length = static_cast<uint64_t>(end);
    }
    if (length > SIZE_MAX) tb_fatal("*** %s too big to read into memory\n", c.path[s]);
    uint8_t* memory = static_cast<uint8_t*>(buffer ? buffer : counted_alloc(static_cast<size_t>(length)));
    if (fread(memory, 1, static_cast<size_t>(length), f) != length) tb_fatal("*** Read from %s failed\n", c.path[s]);
    fclose(f);
    c.memory_image[s] = memory;
    c.memory_length[s] = length;
    return 1;
}

// Failures end the program, so the returned view is usable without a check. A caller that passes
// no mapping must learn the length elsewhere, since munmap needs it.
const void* map_file_readonly(const char* path, TbFileHandle* file, TbMapHandle* mapping) {
    int fd = open(path, O_RDONLY);
    if (fd < 0) tb_fatal("*** Couldn't open file %s with CreateFile()\n", path);
    struct stat info;
    // An empty file is refused here because mmap does not accept a zero length.
    if (fstat(fd, &info) != 0 || info.st_size <= 0 || static_cast<uint64_t>(info.st_size) > SIZE_MAX) {
        close(fd);
        tb_fatal("*** Couldn't open file %s mapping with CreateFileMapping()\n", path);
    }
    size_t length = static_cast<size_t>(info.st_size);
    void* view = mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED) {
        close(fd);
        tb_fatal("*** Couldn't map view of file %s with MapViewOfFile()\n", path);
    }
    posix_madvise(view, length, POSIX_MADV_RANDOM);
    if (mapping) *mapping = {view, length};
    if (file) file->descriptor = fd;
    else close(fd);  // the mapping stays valid without the descriptor
    return view;
}

int map_table_file_with_handles(int class_id, int side, TbFileHandle* file, TbMapHandle* mapping) {
    if (class_id <= 0 || class_id >= TB_CLASS_COUNT) return 0;
    EndgameClass& c = endgame_classes[class_id];
    int s = tb_side_index(c, side);
    if (!plain_table_registered(c, s)) return 0;
    // A table already in memory is not mapped again. The handles then say that there is nothing to
    // close and no separate length.
    if (c.memory_image[s]) {
        if (file) file->descriptor = -1;
        if (mapping) *mapping = {nullptr, 0};
        return 1;
    }
    // The length is needed for memory_length even when the caller asks for no mapping.
    TbMapHandle local;
    const void* view = map_file_readonly(c.path[s], file, &local);
    if (mapping) *mapping = local;
    c.memory_image[s] = static_cast<const uint8_t*>(view);
    c.memory_length[s] = local.length;
    return 1;
}

int map_table_file(int class_id, int side) { return map_table_file_with_handles(class_id, side, nullptr, nullptr); }

// Meant for images made by the mapping functions. A caller without a kept descriptor must pass a
// negative one, as 0 counts as a real descriptor and would be closed; a zero mapping length falls
// back to the recorded memory_length.
int unmap_table_file(int class_id, int side, TbFileHandle file, TbMapHandle mapping) {
    if (class_id <= 0 || class_id >= TB_CLASS_COUNT) return 0;
    EndgameClass& c = endgame_classes[class_id];
    int s = tb_side_index(c, side);
    if (!c.path[s]) return 0;
    if (!c.memory_image[s]) return 1;
    bool unmapped = munmap(const_cast<uint8_t*>(c.memory_image[s]), mapping.length ? mapping.length : c.memory_length[s]) == 0;
    bool closed = file.descriptor < 0 || close(file.descriptor) == 0;
    if (!unmapped || !closed) tb_fatal("*** Couldn't unmap file\n");
    // A non-null image marks the table as loaded, so it must be cleared before the table can be
    // mapped again.
    c.memory_image[s] = nullptr;
    c.memory_length[s] = 0;
    return 1;
}

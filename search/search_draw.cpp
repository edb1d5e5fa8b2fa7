#include "search/search_draw.h"

#include "search/search_state.h"

int is_draw_in_search(const Position& pos, int ply, int reversible_plies, int with_repetition) {
    if (reversible_plies > 100) return 1;
    const int larger = pos.white_material > pos.black_material ? pos.white_material : pos.black_material;
    if (larger <= 3 && pos.white_pawns == 0 && pos.black_pawns == 0) return 1;
    if (with_repetition) {
        const int i = key_history_count + ply;
        if (i < 0 || i >= KEY_HISTORY_SIZE) return 0;
        const uint64_t key = pos.hash_key;
        key_history[i] = key;
        // Only positions with the same side to move are compared, within the
        // reversible window; one earlier occurrence is enough.
        if (reversible_plies > 3) {
            const int lowest = i - reversible_plies;
            for (int j = i - 4; j >= lowest && j >= 0; j -= 2) {
                if (key_history[j] == key) return 1;
            }
        }
    }
    return 0;
}

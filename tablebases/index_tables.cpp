// Square-ordinal and offset tables of the tablebase index, and the numbering of one,
// two or three men of the side to move around a king pair.
#include "tablebases/index_tables.h"

// These arrays are zero until build_tablebase_index_tables has run. A zero ordinal looks like a
// valid one, so a lookup made before the build would return a wrong index instead of TB_NO_BLOCK.
int8_t tb_square_ordinal[TB_KIND_COUNT][64][64];
uint8_t tb_square_count[TB_KIND_COUNT][64];

uint32_t tb_offsets_one[TB_KIND_COUNT][TB_PAWN_PAIR_COUNT];
uint32_t tb_total_one[TB_KIND_COUNT];
uint32_t tb_offsets_one_pawnless[TB_KIND_COUNT][TB_PAWNLESS_PAIR_COUNT];
uint32_t tb_total_one_pawnless[TB_KIND_COUNT];
uint32_t tb_offsets_two[TB_KIND_COUNT][TB_KIND_COUNT][TB_PAWN_PAIR_COUNT];
uint32_t tb_total_two[TB_KIND_COUNT][TB_KIND_COUNT];
uint32_t tb_offsets_two_pawnless[TB_KIND_COUNT][TB_KIND_COUNT][TB_PAWNLESS_PAIR_COUNT];
uint32_t tb_total_two_pawnless[TB_KIND_COUNT][TB_KIND_COUNT];
uint32_t tb_offsets_three[TB_KIND_COUNT][TB_KIND_COUNT][TB_KIND_COUNT][TB_PAWN_PAIR_COUNT];
uint32_t tb_total_three[TB_KIND_COUNT][TB_KIND_COUNT][TB_KIND_COUNT];

namespace {

bool index_tables_built = false;

int absolute(int x) { return x < 0 ? -x : x; }

// Whether a man of kind k on s would touch or attack the king on r in a way that
// the numbering leaves out (the square of r itself included).
bool excluded_square(int k, int r, int s) {
    // Two men cannot share a square, so this applies to every kind, including kind 0. The other
    // cases drop contact checks, since the side to move cannot already be attacking the enemy
    // king. Distant slider checks stay in, because another man may stand between and this test
    // sees only two squares.
    if (s == r) return true;
    int df = tb_file(s) - tb_file(r), dr = tb_rank(s) - tb_rank(r);
    switch (k) {
        case 0:
            return false;
        case 1:  // a pawn of the side to move capturing towards higher ranks
            // The file tests stop a capture from wrapping round the board edge. For a king on e5
            // (36) the excluded pawn squares are f4 (29 + 7) and d4 (27 + 9).
            return (s + 7 == r && tb_file(s) != 0) || (s + 9 == r && tb_file(s) != 7);
        case 2:
            return (absolute(df) == 1 && absolute(dr) == 2) || (absolute(df) == 2 && absolute(dr) == 1);
        case 3:
            return absolute(df) == 1 && absolute(dr) == 1;
        case 4:
            return absolute(df) + absolute(dr) == 1;
        default:
            return absolute(df) <= 1 && absolute(dr) <= 1;
    }
}

void build_square_ordinals() {
    for (int k = 0; k < TB_KIND_COUNT; k++) {
        // Pawn kinds are limited to ranks 2 to 7, squares 8 to 55, which gives at most 48
        // ordinals.
        int low = k <= 1 ? 8 : 0, high = k <= 1 ? 55 : 63;
        for (int r = 0; r < 64; r++) {
            int n = 0;
            for (int s = 0; s < 64; s++) {
                bool allowed = s >= low && s <= high && !excluded_square(k, r, s);
                // Ordinals are handed out in rising square order without gaps. The index functions
                // rely on this: men sorted by square are also sorted by ordinal.
                tb_square_ordinal[k][r][s] = static_cast<int8_t>(allowed ? n++ : -1);
            }
            tb_square_count[k][r] = static_cast<uint8_t>(n);
        }
    }
}

bool first_king_allowed(int k, int first_king, int ref_king) {
    // The table is indexed by reference king first, then by square, the reverse of the parameter
    // order here.
    return tb_square_ordinal[k][ref_king][first_king] != -1;
}

// Squares available to a man of kind k for the king pair (a, b).
uint32_t available_squares(int k, int a, int b) {
    // The first king takes one square away only if that square was counted. For kind 0 with the
    // other king on e8 there are 48 squares: a first king on d2 leaves 47, one on e1 still leaves
    // 48.
    return tb_square_count[k][b] - (first_king_allowed(k, a, b) ? 1u : 0u);
}

// Ordinal of s among the squares available to kind k for the king pair; -1 when s
// is not one of them.
int ordinal_for_pair(int k, int first_king, int s, int ref_king) {
    int o = tb_square_ordinal[k][ref_king][s];
    if (o < 0) return -1;
    // Closes the gap left by the first king. For kind 0 with the reference king on e8, e2 has
    // ordinal 4; a first king on d2 makes it 3, while c2, below the king, keeps 2.
    if (first_king_allowed(k, first_king, ref_king) && first_king < s) o--;
    return o;
}

uint32_t two_block_size(int k1, int k2, int a, int b) {
    uint32_t n1 = available_squares(k1, a, b), n2 = available_squares(k2, a, b);
    // Two like men form an unordered pair, so 47 squares give 47 * 46 / 2 = 1081 slots. Unlike men
    // are counted independently, so the block also has slots for both on the same square.
    return k1 == k2 ? tb_pairs(n1) : n1 * n2;
}

uint32_t three_block_size(int k1, int k2, int k3, int a, int b) {
    uint32_t n1 = available_squares(k1, a, b), n2 = available_squares(k2, a, b);
    uint32_t n3 = available_squares(k3, a, b);
    // The cases must match those in tb_index_three_pieces, or indices would run out of their
    // block. Since k1 >= k2 >= k3, like kinds are neighbours and comparing k1 with k3 is
    // unnecessary.
    if (k1 == k2 && k2 == k3) return tb_triples(n1);
    if (k1 == k2) return tb_pairs(n1) * n3;
    if (k2 == k3) return n1 * tb_pairs(n2);
    return n1 * n2 * n3;
}

template <typename BlockSize>
void enumerate_offsets(uint32_t offsets[], const int16_t pairs[64][64], uint32_t* total, BlockSize block_size) {
    uint32_t sum = 0;
    for (int a = 0; a < 64; a++) {
        for (int b = 0; b < 64; b++) {
            int p = pairs[a][b];
            if (p == TB_INVALID_KING_PAIR) continue;
            // A running sum: each pair starts where the previous one ended. The loops visit pairs
            // in the order make_king_pairs numbered them, so p rises by one each time. For kind 0
            // the first pair, a1 and c1, gets offset 0 and the second, a1 and d1, gets 48.
            offsets[p] = sum;
            sum += block_size(a, b);
        }
    }
    *total = sum;
}

bool both_pieces(int k1, int k2) { return k1 >= 2 && k2 >= 2; }

}  // namespace

void build_king_pair_offsets(uint32_t offsets[], const int16_t pairs[64][64], const uint8_t count_k[64],
                             const int8_t ordinal_k[64][64], uint32_t* total) {
    enumerate_offsets(offsets, pairs, total, [&](int a, int b) {
        return static_cast<uint32_t>(count_k[b]) - (ordinal_k[b][a] != -1 ? 1u : 0u);
    });
}

void tb_enum_offsets_two(uint32_t offsets[], const int16_t pairs[64][64], int k1, int k2, uint32_t* total) {
    enumerate_offsets(offsets, pairs, total, [&](int a, int b) { return two_block_size(k1, k2, a, b); });
}

void tb_enum_offsets_three(uint32_t offsets[], const int16_t pairs[64][64], int k1, int k2, int k3,
                           uint32_t* total) {
    enumerate_offsets(offsets, pairs, total,
                      [&](int a, int b) { return three_block_size(k1, k2, k3, a, b); });
}

void build_tablebase_index_tables() {
    if (index_tables_built) return;
    index_tables_built = true;
    // Must come first, because every block size below is computed from the counts and ordinals it
    // fills.
    build_square_ordinals();
    const auto& pawn = TB_KING_PAIR_PAWN.pair;
    const auto& pawnless = TB_KING_PAIR_PAWNLESS.pair;
    for (int k = 0; k < TB_KIND_COUNT; k++) {
        build_king_pair_offsets(tb_offsets_one[k], pawn, tb_square_count[k], tb_square_ordinal[k],
                                &tb_total_one[k]);
        // The pawnless pairs also fold the board across ranks and the diagonal, which would change
        // how a pawn moves, so pawn kinds get no such table.
        if (k >= 2)
            build_king_pair_offsets(tb_offsets_one_pawnless[k], pawnless, tb_square_count[k],
                                    tb_square_ordinal[k], &tb_total_one_pawnless[k]);
    }
    for (int k1 = 0; k1 < TB_KIND_COUNT; k1++) {
        // Kind 0 is combined only with itself; the other kinds start at 1. Combinations outside
        // these loops keep zero offsets and totals.
        for (int k2 = (k1 == 0 ? 0 : 1); k2 <= k1; k2++) {
            tb_enum_offsets_two(tb_offsets_two[k1][k2], pawn, k1, k2, &tb_total_two[k1][k2]);
            if (both_pieces(k1, k2))
                tb_enum_offsets_two(tb_offsets_two_pawnless[k1][k2], pawnless, k1, k2,
                                    &tb_total_two_pawnless[k1][k2]);
            for (int k3 = (k1 == 0 ? 0 : 1); k3 <= k2; k3++) {
                bool no_pawn = k3 >= 2;
                tb_enum_offsets_three(tb_offsets_three[k1][k2][k3], no_pawn ? pawnless : pawn, k1, k2, k3,
                                      &tb_total_three[k1][k2][k3]);
            }
        }
    }
}

uint32_t tb_index_one_piece(int k, bool pawn_pairs, bool flip, int first_king, int s, int ref_king) {
    // Kind 1 is tabulated for pawns capturing towards higher ranks, so pawns going the other way
    // are mirrored by rank, as e7 (52) to e2 (12). Both kings must be mirrored too. For pieces
    // flip is ignored.
    if (k <= 1 && flip) {
        first_king ^= 56;
        s ^= 56;
        ref_king ^= 56;
    }
    int pair = pawn_pairs ? TB_KING_PAIR_PAWN.pair[first_king][ref_king]
                          : TB_KING_PAIR_PAWNLESS.pair[first_king][ref_king];
    int o = ordinal_for_pair(k, first_king, s, ref_king);
    // The check has to precede the offset lookup: the invalid pair value 4000 is larger than
    // either offset row.
    if (pair == TB_INVALID_KING_PAIR || o < 0) return TB_NO_BLOCK;
    uint32_t base = pawn_pairs ? tb_offsets_one[k][pair] : tb_offsets_one_pawnless[k][pair];
    return base + static_cast<uint32_t>(o);
}

uint32_t tb_index_two_pieces(int k1, int k2, bool pawn_pairs, bool flip, int first_king, int s1, int s2,
                             int ref_king) {
    // k2 is the lower kind, so testing it alone tells whether a pawn is present.
    if (k2 <= 1 && flip) {
        first_king ^= 56;
        s1 ^= 56;
        s2 ^= 56;
        ref_king ^= 56;
    }
    // Sorting comes after the mirroring, which can reverse the order: 12 and 20 become 52 and 44.
    if (k1 == k2 && s2 < s1) {
        int t = s1;
        s1 = s2;
        s2 = t;
    }
    int pair = pawn_pairs ? TB_KING_PAIR_PAWN.pair[first_king][ref_king]
                          : TB_KING_PAIR_PAWNLESS.pair[first_king][ref_king];
    int ordinal1 = ordinal_for_pair(k1, first_king, s1, ref_king);
    int ordinal2 = ordinal_for_pair(k2, first_king, s2, ref_king);
    if (pair == TB_INVALID_KING_PAIR || ordinal1 < 0 || ordinal2 < 0) return TB_NO_BLOCK;
    uint32_t o1 = static_cast<uint32_t>(ordinal1), o2 = static_cast<uint32_t>(ordinal2);
    uint32_t base = pawn_pairs ? tb_offsets_two[k1][k2][pair] : tb_offsets_two_pawnless[k1][k2][pair];
    // With o1 < o2 each pair gets its own number: ordinals 2 and 5 give 2 + 5 * 4 / 2 = 12.
    if (k1 == k2) return base + o1 + tb_pairs(o2);
    return base + o1 * available_squares(k2, first_king, ref_king) + o2;
}

uint32_t tb_index_three_pieces(int k1, int k2, int k3, bool pawn_pairs, bool flip, int first_king, int s1,
                               int s2, int s3, int ref_king) {
    (void)pawn_pairs;  // the kinds decide: the pawnless pairs exactly when no kind is a pawn
    // Must agree with no_pawn in the builder, since three men have a single offset table, laid out
    // over one pair numbering or the other.
    bool pawnless = k3 >= 2;
    if (k3 <= 1 && flip) {
        first_king ^= 56;
        s1 ^= 56;
        s2 ^= 56;
        s3 ^= 56;
        ref_king ^= 56;
    }
    auto order = [](int& a, int& b) {
        if (b < a) {
            int t = a;
            a = b;
            b = t;
        }
    };
    bool alike12 = k1 == k2, alike23 = k2 == k3;
    if (alike12 && alike23) {
        // Three exchanges sort any order: 30, 20, 10 becomes 20, 30, 10, then 20, 10, 30, then 10,
        // 20, 30.
        order(s1, s2);
        order(s2, s3);
        order(s1, s2);
    } else if (alike12) {
        order(s1, s2);
    } else if (alike23) {
        order(s2, s3);
    }
    int pair = pawnless ? TB_KING_PAIR_PAWNLESS.pair[first_king][ref_king]
                        : TB_KING_PAIR_PAWN.pair[first_king][ref_king];
    int ordinal1 = ordinal_for_pair(k1, first_king, s1, ref_king);
    int ordinal2 = ordinal_for_pair(k2, first_king, s2, ref_king);
    int ordinal3 = ordinal_for_pair(k3, first_king, s3, ref_king);
    if (pair == TB_INVALID_KING_PAIR || ordinal1 < 0 || ordinal2 < 0 || ordinal3 < 0) return TB_NO_BLOCK;
    uint32_t o1 = static_cast<uint32_t>(ordinal1), o2 = static_cast<uint32_t>(ordinal2);
    uint32_t o3 = static_cast<uint32_t>(ordinal3);
    uint32_t n1 = available_squares(k1, first_king, ref_king);
    uint32_t n2 = available_squares(k2, first_king, ref_king);
    uint32_t n3 = available_squares(k3, first_king, ref_king);
    uint32_t base = tb_offsets_three[k1][k2][k3][pair];
    // Numbers sorted triples without gaps: ordinals 1, 3, 5 give 1 + 3 + 10 = 14.
    if (alike12 && alike23) return base + o1 + tb_pairs(o2) + tb_triples(o3);
    if (alike12) return base + o3 + n3 * (o1 + tb_pairs(o2));
    // Here the single man varies fastest, so the pair number is scaled by n1; in the case above it
    // is scaled by n3.
    if (alike23) return base + o1 + n1 * (o2 + tb_pairs(o3));
    // Mixed-radix number with the third man fastest: ordinals 1, 2, 3 with n2 = 40 and n3 = 47
    // give 3 + 47 * (2 + 40) = 1977.
    return base + o3 + n3 * (o2 + n2 * o1);
}

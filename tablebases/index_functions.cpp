// Index functions by material shape. Each brings the position to its canonical form
// (files a-d for the reference king with pawns; the a1-d1-d4 triangle without), then
// numbers the men of the side to move around the king pair and the other men by the
// squares left free.
#include "tablebases/index_functions.h"

#include "tablebases/index_tables.h"

namespace {

// Working squares: [0] white king, [1] black king, [2..] the men in name order.
constexpr int WK = 0, BK = 1, M1 = 2, M2 = 3, M3 = 4;

// Room for two kings and four men, the largest class.
struct Squares {
    int s[6];
    int count;
};

// Takes the men of the given types from a square list, like men in slot order.
void gather(Squares& q, const int32_t* list, const int* types, int n) {
    for (int i = 0; i < n; i++) {
        // Each type has three slots in the list, so the second man of type 2 is read from slot 3 *
        // 1 + 1 = 4.
        int occurrence = 0;
        for (int j = 0; j < i; j++) occurrence += types[j] == types[i];
        q.s[q.count++] = list[3 * (types[i] - 1) + occurrence];
    }
}

Squares collect(const int32_t* white, const int32_t* black, const int* white_types, int white_count,
                const int* black_types, int black_count) {
    Squares q{};
    q.s[WK] = white[TB_KING_SLOT];
    q.s[BK] = black[TB_KING_SLOT];
    // White's men follow the kings, then Black's; the M1.. positions used by the callers depend on
    // this order.
    q.count = 2;
    gather(q, white, white_types, white_count);
    gather(q, black, black_types, black_count);
    return q;
}

// Without pawns all eight board symmetries keep the value, so the reference king can always be
// brought into the triangle. The same map must go to every man, or the position would change.
void pawnless_form(Squares& q, int reference, int other) {
    int m = TB_QUADRANT_MASK.value[q.s[reference]];
    for (int i = 0; i < q.count; i++) q.s[i] ^= m;
    int r = q.s[reference], o = q.s[other];
    // A king on a3 is reflected to c1. When it stands on the diagonal the reflection leaves it in
    // place, so the other king decides; with both on the diagonal nothing is reflected.
    if (tb_rank(r) > tb_file(r) || (tb_rank(r) == tb_file(r) && tb_rank(o) > tb_file(o))) {
        for (int i = 0; i < q.count; i++) q.s[i] = TB_TRANSPOSE.value[q.s[i]];
    }
}

// Returns the mask applied, so that the en-passant square can follow.
int pawn_form(Squares& q, int reference, int invert) {
    // Pawns move in one direction, so there is no reflection in the diagonal here. Both masks are
    // joined in one XOR, which the caller can apply to the en-passant square as well.
    int m = TB_FILE_MASK.value[q.s[reference]] ^ TB_INVERT_MASK[invert ? 1 : 0];
    for (int i = 0; i < q.count; i++) q.s[i] ^= m;
    return m;
}

// The freeN helpers below close the gaps left by occupied squares, so the numbers run without
// holes: with 3 and 10 taken, square 12 becomes 10. The square s itself must not be among the
// taken ones.
constexpr uint32_t below(int a, int s) { return a < s ? 1u : 0u; }
// The number of s among the squares not in the given set.
constexpr uint32_t free2(int s, int a, int b) { return s - below(a, s) - below(b, s); }
constexpr uint32_t free3(int s, int a, int b, int c) { return s - below(a, s) - below(b, s) - below(c, s); }
constexpr uint32_t free4(int s, int a, int b, int c, int d) {
    return s - below(a, s) - below(b, s) - below(c, s) - below(d, s);
}
constexpr uint32_t free5(int s, int a, int b, int c, int d, int e) {
    return s - below(a, s) - below(b, s) - below(c, s) - below(d, s) - below(e, s);
}

// Men alike are interchangeable, so their squares are sorted before numbering; otherwise one
// position would have two indices.
void sort2(int& a, int& b) {
    if (b < a) {
        int t = a;
        a = b;
        b = t;
    }
}

// Placement kind of a man of the side to move.
constexpr int kind(int type) { return type; }

// In both lookups the king of the side to move comes first.
int kp(int a, int b) { return TB_KING_PAIR_PAWN.pair[a][b]; }
int kpn(int a, int b) { return TB_KING_PAIR_PAWNLESS.pair[a][b]; }

// Returns -1 when there is no en-passant square, which the callers test as e < 0.
int transformed_ep(int en_passant, int mask) { return en_passant == TB_NO_EN_PASSANT ? -1 : en_passant ^ mask; }

}  // namespace

// White has the extra man and is to move, so the white king is the reference; the btm twin uses
// the black king. All the pairs below follow this pattern.
uint32_t tb_index_kxk_wtm(int x, int, int, int, const int32_t* white, const int32_t* black, int32_t,
                          int32_t invert) {
    Squares q = collect(white, black, &x, 1, nullptr, 0);
    int* s = q.s;
    if (x == TB_PAWN) {
        pawn_form(q, WK, invert);
        return tb_index_one_piece(1, true, false, s[WK], s[M1], s[BK]);
    }
    pawnless_form(q, WK, BK);
    return tb_index_one_piece(kind(x), false, false, s[WK], s[M1], s[BK]);
}

uint32_t tb_index_kxk_btm(int x, int, int, int, const int32_t* white, const int32_t* black, int32_t,
                          int32_t invert) {
    Squares q = collect(white, black, &x, 1, nullptr, 0);
    int* s = q.s;
    if (x == TB_PAWN) {
        pawn_form(q, BK, invert);
        // Kind 0 stands for a pawn of the side not to move, kind 1 for a pawn of the mover. The
        // last flag marks Black to move and is set only with pawns, whose direction makes the two
        // sides differ.
        return tb_index_one_piece(0, true, true, s[BK], s[M1], s[WK]);
    }
    pawnless_form(q, BK, WK);
    // A white man may give check with Black to move, so all 62 squares off the kings are numbered.
    return kpn(s[BK], s[WK]) * 62u + free2(s[M1], s[BK], s[WK]);
}

// White's man x is numbered around the kings and Black's y by the squares left. A pawn as x is
// handled only together with a pawn as y, so a class with a pawn against a piece must not use this
// shape.
uint32_t tb_index_4man_wtm(int x, int y, int, int, const int32_t* white, const int32_t* black,
                           int32_t en_passant, int32_t invert) {
    Squares q = collect(white, black, &x, 1, &y, 1);
    int* s = q.s;
    int X = M1, Y = M2;
    if (y == TB_PAWN) {
        int e = transformed_ep(en_passant, pawn_form(q, WK, invert));
        if (x == TB_PAWN) {
            // A pawn has 48 squares from rank 2 to rank 7, numbered from s - 8; one is taken by
            // the other pawn, which leaves 47.
            if (e < 0) return tb_index_one_piece(1, true, false, s[WK], s[X], s[BK]) * 47u + (s[Y] - 8 - below(s[X], s[Y]));
            // Captures toward the a-file get 0..6, the others 7..13. A white pawn on e5 taking on
            // d6 gives c = 3, on f6 c = 11.
            uint32_t c = e == s[X] + 7 ? tb_file(s[X]) - 1 : tb_file(s[X]) + 7;
            // En-passant positions follow all ordinary ones. King pair and capture fix both pawns,
            // so 14 entries per pair suffice.
            return tb_total_one[1] * 47u + kp(s[WK], s[BK]) * 14u + c;
        }
        return tb_index_one_piece(kind(x), true, false, s[WK], s[X], s[BK]) * 48u + (s[Y] - 8);
    }
    pawnless_form(q, WK, BK);
    return tb_index_one_piece(kind(x), false, false, s[WK], s[X], s[BK]) * 61u +
           free3(s[Y], s[BK], s[WK], s[X]);
}

// Mirrors the wtm function with the black king as reference and Black's man numbered first.
uint32_t tb_index_4man_btm(int x, int y, int, int, const int32_t* white, const int32_t* black,
                           int32_t en_passant, int32_t invert) {
    Squares q = collect(white, black, &x, 1, &y, 1);
    int* s = q.s;
    int X = M1, Y = M2;
    if (y == TB_PAWN) {
        int e = transformed_ep(en_passant, pawn_form(q, BK, invert));
        if (x != TB_PAWN)
            return tb_index_one_piece(1, true, true, s[BK], s[Y], s[WK]) * 61u + free3(s[X], s[BK], s[WK], s[Y]);
        if (e < 0) return tb_index_one_piece(1, true, true, s[BK], s[Y], s[WK]) * 47u + (s[X] - 8 - below(s[Y], s[X]));
        // Black captures downwards: a pawn on d4 taking on c3 (18 + 9 = 27) gives c = 2, on e3 c =
        // 10.
        uint32_t c = s[Y] == e + 9 ? tb_file(s[Y]) - 1 : tb_file(s[Y]) + 7;
        return tb_total_one[1] * 47u + kp(s[BK], s[WK]) * 14u + c;
    }
    pawnless_form(q, BK, WK);
    return tb_index_one_piece(kind(y), false, false, s[BK], s[Y], s[WK]) * 61u +
           free3(s[X], s[BK], s[WK], s[Y]);
}

uint32_t tb_index_kxyk_wtm(int x, int y, int, int, const int32_t* white, const int32_t* black, int32_t,
                           int32_t invert) {
    int types[2] = {x, y};
    Squares q = collect(white, black, types, 2, nullptr, 0);
    int* s = q.s;
    // Men come in name order with pawns last, so testing the last man tells whether the side has
    // any pawn.
    if (y == TB_PAWN) {
        pawn_form(q, WK, invert);
        return tb_index_two_pieces(kind(x), 1, true, false, s[WK], s[M1], s[M2], s[BK]);
    }
    pawnless_form(q, WK, BK);
    return tb_index_two_pieces(kind(x), kind(y), false, false, s[WK], s[M1], s[M2], s[BK]);
}

uint32_t tb_index_kxyk_btm(int x, int y, int, int, const int32_t* white, const int32_t* black, int32_t,
                           int32_t invert) {
    int types[2] = {x, y};
    Squares q = collect(white, black, types, 2, nullptr, 0);
    int* s = q.s;
    int X = M1, Y = M2;
    if (y == TB_PAWN) {
        pawn_form(q, BK, invert);
        if (x == TB_PAWN) return tb_index_two_pieces(0, 0, true, true, s[BK], s[X], s[Y], s[WK]);
        return tb_index_one_piece(0, true, true, s[BK], s[Y], s[WK]) * 61u + free3(s[X], s[BK], s[WK], s[Y]);
    }
    pawnless_form(q, BK, WK);
    uint32_t p = kpn(s[BK], s[WK]);
    // 3782 = 62 * 61 ordered placements of two different men.
    if (x != y) return p * 3782u + free2(s[X], s[BK], s[WK]) * 61u + free3(s[Y], s[BK], s[WK], s[X]);
    int s1 = s[X], s2 = s[Y];
    sort2(s1, s2);
    // 1891 = 62 * 61 / 2 unordered placements; the lower number is added to the pair term of the
    // higher.
    return p * 1891u + free2(s1, s[BK], s[WK]) + tb_pairs(free2(s2, s[BK], s[WK]));
}

uint32_t tb_index_kxyzk_wtm(int x, int y, int z, int, const int32_t* white, const int32_t* black, int32_t,
                            int32_t invert) {
    int types[3] = {x, y, z};
    Squares q = collect(white, black, types, 3, nullptr, 0);
    int* s = q.s;
    bool pawns = z == TB_PAWN;
    if (pawns) pawn_form(q, WK, invert);
    else pawnless_form(q, WK, BK);
    return tb_index_three_pieces(kind(x), kind(y), kind(z), pawns, false, s[WK], s[M1], s[M2], s[M3], s[BK]);
}

// The men of the waiting side are numbered by free squares alone, except for pawns, which go
// through the shared piece numbering first. Men alike are counted as unordered groups, so each
// pattern of equal men needs its own factor.
uint32_t tb_index_kxyzk_btm(int x, int y, int z, int, const int32_t* white, const int32_t* black, int32_t,
                            int32_t invert) {
    int types[3] = {x, y, z};
    Squares q = collect(white, black, types, 3, nullptr, 0);
    int* s = q.s;
    int X = M1, Y = M2, Z = M3;
    int bk = 0, wk = 0;
    if (z == TB_PAWN) {
        pawn_form(q, BK, invert);
        bk = s[BK];
        wk = s[WK];
        if (x == TB_PAWN) return tb_index_three_pieces(0, 0, 0, true, true, bk, s[X], s[Y], s[Z], wk);
        if (y == TB_PAWN)
            return tb_index_two_pieces(0, 0, true, true, bk, s[Y], s[Z], wk) * 60u +
                   free4(s[X], bk, wk, s[Y], s[Z]);
        uint32_t o = tb_index_one_piece(0, true, true, bk, s[Z], wk);
        // 3660 = 61 * 60 for two different men once the kings and the pawn are placed; two alike
        // need half, 1830.
        if (x != y) return o * 3660u + free3(s[X], bk, wk, s[Z]) * 60u + free4(s[Y], bk, wk, s[X], s[Z]);
        int s1 = s[X], s2 = s[Y];
        sort2(s1, s2);
        return o * 1830u + free3(s1, bk, wk, s[Z]) + tb_pairs(free3(s2, bk, wk, s[Z]));
    }
    pawnless_form(q, BK, WK);
    bk = s[BK];
    wk = s[WK];
    uint32_t p = kpn(bk, wk);
    if (x == y && y == z) {
        int s1 = s[X], s2 = s[Y], s3 = s[Z];
        // Three exchanges sort three squares.
        sort2(s1, s2);
        sort2(s2, s3);
        sort2(s1, s2);
        // 37820 = 62 * 61 * 60 / 6 unordered triples.
        return p * 37820u + free2(s1, bk, wk) + tb_pairs(free2(s2, bk, wk)) + tb_triples(free2(s3, bk, wk));
    }
    if (x == y) {
        int s1 = s[X], s2 = s[Y];
        sort2(s1, s2);
        // The odd man has 62 squares and the pair is numbered on the 61 left, so the factor is
        // 1830 * 62 = 113460.
        return p * 113460u + (free3(s1, bk, wk, s[Z]) + tb_pairs(free3(s2, bk, wk, s[Z]))) * 62u +
               free2(s[Z], bk, wk);
    }
    if (y == z) {
        int s1 = s[Y], s2 = s[Z];
        sort2(s1, s2);
        return p * 113460u + free2(s[X], bk, wk) * 1830u + free3(s1, bk, wk, s[X]) +
               tb_pairs(free3(s2, bk, wk, s[X]));
    }
    // 226920 = 62 * 61 * 60: each man is numbered among the squares the earlier ones leave free.
    return p * 226920u + free2(s[X], bk, wk) * 3660u + free3(s[Y], bk, wk, s[X]) * 60u +
           free4(s[Z], bk, wk, s[X], s[Y]);
}

// White has x and y, Black has z. The branches separate the pawn patterns, since each gives
// Black's man a different count: 60 free squares for a piece, and 48, 47 or 46 for a pawn facing
// none, one or two white pawns.
uint32_t tb_index_5man_wtm(int x, int y, int z, int, const int32_t* white, const int32_t* black,
                           int32_t en_passant, int32_t invert) {
    int types[2] = {x, y};
    Squares q = collect(white, black, types, 2, &z, 1);
    int* s = q.s;
    int X = M1, Y = M2, Z = M3;
    if (y != TB_PAWN && z != TB_PAWN) {
        pawnless_form(q, WK, BK);
        return tb_index_two_pieces(kind(x), kind(y), false, false, s[WK], s[X], s[Y], s[BK]) * 60u +
               free4(s[Z], s[BK], s[WK], s[X], s[Y]);
    }
    int e = transformed_ep(en_passant, pawn_form(q, WK, invert));
    int wk = s[WK], bk = s[BK];
    if (z != TB_PAWN)
        return tb_index_two_pieces(kind(x), 1, true, false, wk, s[X], s[Y], bk) * 60u +
               free4(s[Z], bk, wk, s[X], s[Y]);
    if (x == TB_PAWN) {
        if (e < 0)
            return tb_index_two_pieces(1, 1, true, false, wk, s[X], s[Y], bk) * 46u +
                   (s[Z] - 8 - below(s[X], s[Z]) - below(s[Y], s[Z]));
        // Either white pawn may be the capturing one. The lower square is tried first, so a
        // position where both can capture still has one index.
        int s1 = s[X], s2 = s[Y];
        sort2(s1, s2);
        int capturing, other;
        uint32_t c;
        // The file tests stop a wrap round the board edge: h4 + 9 is a6, yet a pawn on h4 cannot
        // capture there.
        if (e == s1 + 7 && tb_file(s1) != 0) {
            capturing = s1, other = s2, c = tb_file(s1) - 1;
        } else if (e == s1 + 9 && tb_file(s1) != 7) {
            capturing = s1, other = s2, c = tb_file(s1) + 7;
        } else {
            // Reached when the lower pawn cannot capture, so the higher one is taken to be able
            // to: an en-passant square may be passed only when a capture exists.
            capturing = s2, other = s1;
            c = (e == s2 + 7 && tb_file(s2) != 0) ? tb_file(s2) - 1 : tb_file(s2) + 7;
        }
        // The second pawn cannot stand on the en-passant square, on the black pawn, on the square
        // that pawn started from or on the capturing pawn. That leaves 48 - 4 = 44 squares, and 44
        // * 14 = 616.
        uint32_t pos = other - 8 - below(e, other) - below(s[Z], other) - below(e + 8, other) -
                       below(capturing, other);
        return tb_total_two[1][1] * 46u + kp(wk, bk) * 616u + pos * 14u + c;
    }
    if (y == TB_PAWN) {
        if (e < 0)
            return tb_index_two_pieces(kind(x), 1, true, false, wk, s[X], s[Y], bk) * 47u +
                   (s[Z] - 8 - below(s[Y], s[Z]));
        uint32_t c = e == s[Y] + 7 ? tb_file(s[Y]) - 1 : tb_file(s[Y]) + 7;
        return tb_total_two[kind(x)][1] * 47u + tb_index_one_piece(kind(x), true, false, wk, s[X], bk) * 14u + c;
    }
    return tb_index_two_pieces(kind(x), kind(y), true, false, wk, s[X], s[Y], bk) * 48u + (s[Z] - 8);
}

// Black's man z is numbered around the kings first, then White's two. The cases without white
// pawns leave that first number in o and share the ending after the branches.
uint32_t tb_index_5man_btm(int x, int y, int z, int, const int32_t* white, const int32_t* black,
                           int32_t en_passant, int32_t invert) {
    int types[2] = {x, y};
    Squares q = collect(white, black, types, 2, &z, 1);
    int* s = q.s;
    int X = M1, Y = M2, Z = M3;
    uint32_t o;
    if (y != TB_PAWN && z != TB_PAWN) {
        pawnless_form(q, BK, WK);
        o = tb_index_one_piece(kind(z), false, false, s[BK], s[Z], s[WK]);
    } else {
        int e = transformed_ep(en_passant, pawn_form(q, BK, invert));
        int wk = s[WK], bk = s[BK];
        if (z != TB_PAWN) {
            uint32_t base = tb_index_one_piece(kind(z), true, true, bk, s[Z], wk);
            if (x == TB_PAWN) {
                int s1 = s[X], s2 = s[Y];
                sort2(s1, s2);
                // 1128 = 48 * 47 / 2 pawn pairs; squares occupied by other men are not closed up
                // here.
                return base * 1128u + (s1 - 8) + tb_pairs(s2 - 8);
            }
            return base * 2880u + free4(s[X], bk, wk, s[Y], s[Z]) * 48u + (s[Y] - 8);
        }
        if (x == TB_PAWN) {
            if (e < 0) {
                int s1 = s[X], s2 = s[Y];
                sort2(s1, s2);
                // Removing Black's pawn leaves 47 squares, hence 47 * 46 / 2 = 1081 pairs.
                uint32_t t1 = s1 - below(s[Z], s1), t2 = s2 - below(s[Z], s2);
                return tb_index_one_piece(1, true, true, bk, s[Z], wk) * 1081u + (t1 - 8) + tb_pairs(t2 - 8);
            }
            uint32_t c = (s[Z] == e + 9 && tb_file(s[Z]) != 0) ? tb_file(s[Z]) - 1 : tb_file(s[Z]) + 7;
            // The pawn that has just advanced stands on e + 8, so the other one is what remains to
            // be numbered.
            int other = s[X] == e + 8 ? s[Y] : s[X];
            // Besides the two pawns, the advance rules out e and its starting square e - 8. With e
            // = e3 these are e3 and e2, and 44 squares remain.
            uint32_t pos = other - 8 - below(s[Z], other) - below(e, other) - below(e - 8, other) -
                           below(e + 8, other);
            return tb_total_one[1] * 1081u + kp(bk, wk) * 616u + pos * 14u + c;
        }
        if (y == TB_PAWN) {
            if (e < 0)
                return tb_index_one_piece(1, true, true, bk, s[Z], wk) * 2820u +
                       free4(s[X], bk, wk, s[Y], s[Z]) * 47u + (s[Y] - 8 - below(s[Z], s[Y]));
            uint32_t c = s[Z] == e + 9 ? tb_file(s[Z]) - 1 : tb_file(s[Z]) + 7;
            // White's piece has 60 squares off the kings and pawns; the two just crossed or left
            // by the pawn must be empty too, so 58 * 14 = 812.
            return tb_total_one[1] * 2820u + kp(bk, wk) * 812u +
                   (free4(s[X], bk, wk, s[Y], s[Z]) - below(e - 8, s[X]) - below(e, s[X])) * 14u + c;
        }
        o = tb_index_one_piece(1, true, true, bk, s[Z], wk);
    }
    // Reached only when White has no pawns; o already covers the kings and Black's man.
    int bk = s[BK], wk = s[WK];
    if (x == y) {
        int s1 = s[X], s2 = s[Y];
        sort2(s1, s2);
        return o * 1830u + free3(s1, bk, wk, s[Z]) + tb_pairs(free3(s2, bk, wk, s[Z]));
    }
    return o * 3660u + free3(s[X], bk, wk, s[Z]) * 60u + free4(s[Y], bk, wk, s[X], s[Z]);
}

namespace {

// Two men against two, no pawns: the men of the side to move (of kinds k1 >= k2, at
// working squares mover and mover + 1) are numbered around the king pair, the other
// side's two (at other and other + 1) by the squares left free.
uint32_t two_against_two(Squares& q, int mover_king, int mover, int k1, int k2, int other, bool others_alike) {
    // Both sides share this code: the caller says which king moves and where each side's men start
    // in the working squares.
    int other_king = mover_king == WK ? BK : WK;
    pawnless_form(q, mover_king, other_king);
    const int* s = q.s;
    int a = s[mover_king], b = s[other_king], m1 = s[mover], m2 = s[mover + 1];
    uint32_t o = tb_index_two_pieces(kind(k1), kind(k2), false, false, a, m1, m2, b);
    int s1 = s[other], s2 = s[other + 1];
    // 3540 = 60 * 59 for different men; the pair of alike men below needs half, 1770.
    if (!others_alike) return o * 3540u + free4(s1, a, b, m1, m2) * 59u + free5(s2, a, b, m1, m2, s1);
    sort2(s1, s2);
    return o * 1770u + free4(s1, a, b, m1, m2) + tb_pairs(free4(s2, a, b, m1, m2));
}

}  // namespace

// The en-passant and invert arguments go unnamed because the numbering handles no pawns.
uint32_t tb_index_kxykzw_wtm(int x, int y, int z, int w, const int32_t* white, const int32_t* black, int32_t,
                             int32_t) {
    int wt[2] = {x, y}, bt[2] = {z, w};
    Squares q = collect(white, black, wt, 2, bt, 2);
    return two_against_two(q, WK, M1, x, y, M3, z == w);
}

// Black moves, so its men at M3 are numbered first and White's at M1 become the others; the test
// for alike men therefore looks at x and y.
uint32_t tb_index_kxykzw_btm(int x, int y, int z, int w, const int32_t* white, const int32_t* black, int32_t,
                             int32_t) {
    int wt[2] = {x, y}, bt[2] = {z, w};
    Squares q = collect(white, black, wt, 2, bt, 2);
    return two_against_two(q, BK, M3, z, w, M1, x == y);
}

// Turns each list entry into a wtm and a btm function with the common signature, binding the man
// types as constants. The shape is pasted into the called name, so it must match a pair defined
// above; shapes with fewer men ignore the spare arguments.
#define TB_DEFINE_CLASS_FUNCTIONS(name, shape, a, b, c, d)                                              \
    uint32_t tb_index_##name##_wtm(const int32_t* white_squares, const int32_t* black_squares,           \
                                   int32_t en_passant, int32_t invert) {                                \
        return tb_index_##shape##_wtm(a, b, c, d, white_squares, black_squares, en_passant, invert);     \
    }                                                                                                   \
    uint32_t tb_index_##name##_btm(const int32_t* white_squares, const int32_t* black_squares,           \
                                   int32_t en_passant, int32_t invert) {                                \
        return tb_index_##shape##_btm(a, b, c, d, white_squares, black_squares, en_passant, invert);     \
    }
TB_CLASS_LIST(TB_DEFINE_CLASS_FUNCTIONS)
#undef TB_DEFINE_CLASS_FUNCTIONS

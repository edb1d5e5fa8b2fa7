#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tablebases/class_table.h"
#include "tablebases/index_functions.h"
#include "tablebases/index_tables.h"

namespace {

constexpr int sq(const char* name) { return (name[0] - 'a') + 8 * (name[1] - '1'); }

// A placement in tablebase squares: kings and the men of a class in name order.
struct Placement {
    int wk = 0, bk = 0;
    int men = 0;
    int color[4] = {}, type[4] = {}, square[4] = {};
};

// The men of a class name: colours and tablebase types in name order.
Placement class_men(const char* name) {
    Placement p;
    const char* order = " pnbrq";
    int color = 0;
    for (const char* c = name + 1; *c; c++) {
        if (*c == 'k') {
            color = 1;
            continue;
        }
        p.color[p.men] = color;
        p.type[p.men] = static_cast<int>(std::string(order).find(*c));
        p.men++;
    }
    return p;
}

void fill_lists(const Placement& p, int32_t white[16], int32_t black[16]) {
    for (int i = 0; i < 16; i++) white[i] = black[i] = -1;
    white[TB_KING_SLOT] = p.wk;
    black[TB_KING_SLOT] = p.bk;
    int used[2][6] = {};
    for (int i = 0; i < p.men; i++) {
        int32_t* list = p.color[i] ? black : white;
        list[3 * (p.type[i] - 1) + used[p.color[i]][p.type[i]]++] = p.square[i];
    }
}

uint32_t index_of(const EndgameClass& c, int side, const Placement& p, int en_passant = TB_NO_EN_PASSANT) {
    int32_t white[16], black[16];
    fill_lists(p, white, black);
    return c.index_fn[side](white, black, en_passant, 0);
}

int file_of(int s) { return s & 7; }
int rank_of(int s) { return s >> 3; }

// Whether a man (or king, type 6) of `color` on `from` attacks `to`.
bool attacks(const Placement& p, int type, int color, int from, int to) {
    int df = file_of(to) - file_of(from), dr = rank_of(to) - rank_of(from);
    int adf = std::abs(df), adr = std::abs(dr);
    if (from == to) return false;
    switch (type) {
        case 6: return adf <= 1 && adr <= 1;
        case TB_KNIGHT: return (adf == 1 && adr == 2) || (adf == 2 && adr == 1);
        case TB_PAWN: return adf == 1 && dr == (color == 0 ? 1 : -1);
        default: break;
    }
    bool line = (df == 0 || dr == 0) && (type == TB_ROOK || type == TB_QUEEN);
    bool diagonal = adf == adr && (type == TB_BISHOP || type == TB_QUEEN);
    if (!line && !diagonal) return false;
    int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
    for (int x = from + sf + 8 * sr; x != to; x += sf + 8 * sr) {
        if (x == p.wk || x == p.bk) return false;
        for (int i = 0; i < p.men; i++)
            if (p.square[i] == x) return false;
    }
    return true;
}

bool in_check(const Placement& p, int side) {
    int king = side ? p.bk : p.wk;
    if (attacks(p, 6, 1 - side, side ? p.wk : p.bk, king)) return true;
    for (int i = 0; i < p.men; i++)
        if (p.color[i] != side && attacks(p, p.type[i], p.color[i], p.square[i], king)) return true;
    return false;
}

// Legal with `side` to move: distinct squares, kings apart, pawns on ranks 2-7, the
// side not to move not in check.
bool legal(const Placement& p, int side) {
    if (std::abs(file_of(p.wk) - file_of(p.bk)) <= 1 && std::abs(rank_of(p.wk) - rank_of(p.bk)) <= 1) return false;
    for (int i = 0; i < p.men; i++) {
        if (p.square[i] == p.wk || p.square[i] == p.bk) return false;
        for (int j = 0; j < i; j++)
            if (p.square[i] == p.square[j]) return false;
        if (p.type[i] == TB_PAWN && (p.square[i] < 8 || p.square[i] > 55)) return false;
    }
    return !in_check(p, 1 - side);
}

uint64_t next_random(uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

Placement random_legal(const char* name, int side, uint64_t& state) {
    Placement p = class_men(name);
    do {
        p.wk = static_cast<int>(next_random(state) % 64);
        p.bk = static_cast<int>(next_random(state) % 64);
        for (int i = 0; i < p.men; i++) p.square[i] = static_cast<int>(next_random(state) % 64);
    } while (!legal(p, side));
    return p;
}

bool has_pawn(const Placement& p) {
    for (int i = 0; i < p.men; i++)
        if (p.type[i] == TB_PAWN) return true;
    return false;
}

Placement map_squares(const Placement& p, int (*f)(int, int), int arg) {
    Placement q = p;
    q.wk = f(p.wk, arg);
    q.bk = f(p.bk, arg);
    for (int i = 0; i < p.men; i++) q.square[i] = f(p.square[i], arg);
    return q;
}
int reflect(int s, int mask) { return s ^ mask; }
int reflect_transpose(int s, int mask) { return TB_TRANSPOSE.value[s ^ mask]; }

class TablebaseIndexFunctions : public ::testing::Test {
  protected:
    void SetUp() override { build_tablebase_index_tables(); }
};

struct ExampleCase {
    int class_id, side;
    const char *wk, *bk, *man;
    uint32_t index;
};

TEST_F(TablebaseIndexFunctions, KnownPositionsHaveTheirIndexes) {
    const ExampleCase cases[] = {
        {5, 0, "a1", "c3", "h8", 724},   // kqk
        {5, 0, "h1", "f3", "a8", 724},   // its mirror image
        {1, 0, "e1", "e8", "e2", 10487},  // kpk
        {1, 0, "d1", "d8", "d2", 10487},
        {1, 1, "e1", "e8", "e2", 10854},
        {4, 1, "a1", "c3", "h8", 21575},  // krk: both kings stay on the diagonal
    };
    for (const ExampleCase& e : cases) {
        Placement p = class_men(endgame_classes[e.class_id].name);
        p.wk = sq(e.wk);
        p.bk = sq(e.bk);
        p.square[0] = sq(e.man);
        EXPECT_EQ(index_of(endgame_classes[e.class_id], e.side, p), e.index) << endgame_classes[e.class_id].name;
    }
}

TEST_F(TablebaseIndexFunctions, LikeMenInAnySlotOrderGiveOneIndex) {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int id = 1; id < TB_CLASS_COUNT; id++) {
        const EndgameClass& c = endgame_classes[id];
        for (int side = 0; side < 2; side++) {
            for (int trial = 0; trial < 20; trial++) {
                Placement p = random_legal(c.name, side, state);
                uint32_t index = index_of(c, side, p);
                // Every permutation of men of one colour and type.
                Placement q = p;
                std::vector<int> order(p.men);
                for (int i = 0; i < p.men; i++) order[i] = i;
                while (std::next_permutation(order.begin(), order.end())) {
                    bool same_kinds = true;
                    for (int i = 0; i < p.men; i++) {
                        int j = order[i];
                        same_kinds &= p.color[i] == p.color[j] && p.type[i] == p.type[j];
                        q.square[i] = p.square[j];
                    }
                    if (same_kinds) {
                        ASSERT_EQ(index_of(c, side, q), index) << c.name;
                    }
                }
            }
        }
    }
}

TEST_F(TablebaseIndexFunctions, SymmetricImagesGiveOneIndex) {
    uint64_t state = 0x2545F4914F6CDD1Dull;
    for (int id = 1; id < TB_CLASS_COUNT; id++) {
        const EndgameClass& c = endgame_classes[id];
        for (int side = 0; side < 2; side++) {
            for (int trial = 0; trial < 30; trial++) {
                Placement p = random_legal(c.name, side, state);
                uint32_t index = index_of(c, side, p);
                if (has_pawn(p)) {
                    ASSERT_EQ(index_of(c, side, map_squares(p, reflect, 7)), index) << c.name;
                    continue;
                }
                int reference = side ? p.bk : p.wk, other = side ? p.wk : p.bk;
                int m = TB_QUADRANT_MASK.value[reference];
                bool kings_on_diagonal = rank_of(reference ^ m) == file_of(reference ^ m) &&
                                         rank_of(other ^ m) == file_of(other ^ m);
                for (int mask : {0, 7, 56, 63}) {
                    ASSERT_EQ(index_of(c, side, map_squares(p, reflect, mask)), index) << c.name;
                    if (!kings_on_diagonal) {
                        ASSERT_EQ(index_of(c, side, map_squares(p, reflect_transpose, mask)), index) << c.name;
                    }
                }
            }
        }
    }
}

TEST_F(TablebaseIndexFunctions, LegalPositionsFallWithinTheTables) {
    uint64_t state = 0xD1B54A32D192ED03ull;
    for (int id = 1; id < TB_CLASS_COUNT; id++) {
        const EndgameClass& c = endgame_classes[id];
        for (int side = 0; side < 2; side++) {
            for (int trial = 0; trial < 2000; trial++) {
                Placement p = random_legal(c.name, side, state);
                ASSERT_LT(index_of(c, side, p), c.entry_count[side]) << c.name << " side " << side;
            }
        }
    }
}

TEST_F(TablebaseIndexFunctions, LargestIndexOfTheSmallClassesEndsTheirTables) {
    for (int id = 1; id <= 5; id++) {
        const EndgameClass& c = endgame_classes[id];
        Placement p = class_men(c.name);
        for (int side = 0; side < 2; side++) {
            int64_t largest = -1;
            for (p.wk = 0; p.wk < 64; p.wk++)
                for (p.bk = 0; p.bk < 64; p.bk++)
                    for (p.square[0] = 0; p.square[0] < 64; p.square[0]++)
                        if (legal(p, side)) largest = std::max<int64_t>(largest, index_of(c, side, p));
            EXPECT_EQ(largest + 1, static_cast<int64_t>(c.entry_count[side])) << c.name << " side " << side;
        }
    }
}

TEST_F(TablebaseIndexFunctions, EnPassantPositionsUseTheirOwnPart) {
    const EndgameClass& kpkp = endgame_classes[6];
    uint32_t ordinary = tb_total_one[1] * 47;
    Placement p = class_men("kpkp");
    // White to move: black has just played d7-d5 next to the white pawn on e5.
    p.wk = sq("b1");
    p.bk = sq("h8");
    p.square[0] = sq("e5");
    p.square[1] = sq("d5");
    uint32_t plain = index_of(kpkp, 0, p);
    uint32_t capture = index_of(kpkp, 0, p, sq("d6"));
    EXPECT_LT(plain, ordinary);
    EXPECT_GE(capture, ordinary);
    EXPECT_LT(capture, kpkp.entry_count[0]);
    Placement mirrored = map_squares(p, reflect, 7);
    EXPECT_EQ(index_of(kpkp, 0, mirrored, sq("d6") ^ 7), capture);
    // The same pawn capturing towards the other side is another entry.
    p.square[1] = sq("f5");
    EXPECT_NE(index_of(kpkp, 0, p, sq("f6")), capture);
    EXPECT_GE(index_of(kpkp, 0, p, sq("f6")), ordinary);

    // Black to move: white has just played e2-e4 next to the black pawn on d4.
    p.wk = sq("a1");
    p.bk = sq("h8");
    p.square[0] = sq("e4");
    p.square[1] = sq("d4");
    EXPECT_LT(index_of(kpkp, 1, p), ordinary);
    uint32_t black_capture = index_of(kpkp, 1, p, sq("e3"));
    EXPECT_GE(black_capture, ordinary);
    EXPECT_LT(black_capture, kpkp.entry_count[1]);
}

}  // namespace

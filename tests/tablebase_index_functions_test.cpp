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

const EndgameClass& class_named(const char* name) {
    for (const EndgameClass& c : endgame_classes)
        if (std::string(c.name) == name) return c;
    ADD_FAILURE() << "no class " << name;
    return endgame_classes[0];
}

// Squares from which a man of each type and colour attacks each square on an empty
// board ([type][colour][target]): a cheap first test before the walk of `attacks`.
struct EmptyBoardReach {
    uint64_t from[6][2][64] = {};
    EmptyBoardReach() {
        Placement empty;
        empty.wk = empty.bk = -1;
        for (int type = TB_PAWN; type <= TB_QUEEN; type++)
            for (int color = 0; color < 2; color++)
                for (int to = 0; to < 64; to++)
                    for (int s = 0; s < 64; s++)
                        if (attacks(empty, type, color, s, to)) from[type][color][to] |= uint64_t{1} << s;
    }
};

// The largest index of the legal placements of a class with two men, with `side`
// to move, by going through all of them. Placements are taken up to the board
// symmetries that leave the index unchanged (see SymmetricImagesGiveOneIndex),
// which keeps the count to a few million: the king of the side to move stays on
// files a-d when there are pawns, in the a1-d1-d4 triangle when there are none.
// With pawns on both sides, the placements in which the side to move may take en
// passant count as well. The square lists are kept up to date in place and
// legality is tested only as far as it can fail here, because the sanitizer build
// runs this loop too.
int64_t largest_legal_index_of_two_men(const EndgameClass& c, int side) {
    static const EmptyBoardReach reach;
    Placement p = class_men(c.name);
    const bool pawns = has_pawn(p);
    int& mover_king = side ? p.bk : p.wk;
    int& other_king = side ? p.wk : p.bk;
    int32_t white[16], black[16];
    fill_lists(p, white, black);
    int32_t* man_slot[2];
    for (int i = 0; i < 2; i++) {
        int32_t* list = p.color[i] ? black : white;
        const int same_before = i == 1 && p.color[0] == p.color[1] && p.type[0] == p.type[1];
        man_slot[i] = &list[3 * (p.type[i] - 1) + same_before];
    }
    int64_t largest = -1;
    // The kings stand apart and the men on squares of their own, pawns on ranks 2-7;
    // what is left to test is whether a man of the side to move attacks the other king.
    auto consider = [&](int en_passant) {
        for (int i = 0; i < 2; i++) {
            if (p.color[i] != side) continue;
            if ((reach.from[p.type[i]][side][other_king] >> p.square[i] & 1) &&
                attacks(p, p.type[i], side, p.square[i], other_king))
                return;
        }
        white[TB_KING_SLOT] = p.wk;
        black[TB_KING_SLOT] = p.bk;
        *man_slot[0] = p.square[0];
        *man_slot[1] = p.square[1];
        largest = std::max<int64_t>(largest, c.index_fn[side](white, black, en_passant, 0));
    };
    auto first = [&](int i) { return p.type[i] == TB_PAWN ? 8 : 0; };
    auto last = [&](int i) { return p.type[i] == TB_PAWN ? 55 : 63; };
    for (mover_king = 0; mover_king < 64; mover_king++) {
        if (pawns ? tb_file(mover_king) > 3 : !tb_in_king_triangle(mover_king)) continue;
        for (other_king = 0; other_king < 64; other_king++) {
            if (!tb_kings_apart(mover_king, other_king)) continue;
            for (p.square[0] = first(0); p.square[0] <= last(0); p.square[0]++) {
                if (p.square[0] == p.wk || p.square[0] == p.bk) continue;
                for (p.square[1] = first(1); p.square[1] <= last(1); p.square[1]++) {
                    if (p.square[1] == p.wk || p.square[1] == p.bk || p.square[1] == p.square[0]) continue;
                    consider(TB_NO_EN_PASSANT);
                }
            }
        }
    }
    if (!(p.type[0] == TB_PAWN && p.type[1] == TB_PAWN && p.color[0] != p.color[1])) return largest;

    // En passant: the pawn of the side not to move has just come two squares from
    // its starting rank, over the square the other pawn may now take on, and that
    // pawn stands beside it. Both squares it crossed are empty, and on its starting
    // square it did not attack the king of the side now to move.
    const int mover = side == 0 ? 0 : 1;    // men in name order: white's, then black's
    const int moved = 1 - mover;
    const int forward = side == 0 ? -8 : 8;  // the moved pawn's direction
    const int rank = side == 0 ? 4 : 3;
    for (mover_king = 0; mover_king < 64; mover_king++) {
        if (tb_file(mover_king) > 3) continue;
        for (other_king = 0; other_king < 64; other_king++) {
            if (!tb_kings_apart(mover_king, other_king)) continue;
            for (int file = 0; file < 8; file++) {
                const int to = 8 * rank + file;
                const int passed = to - forward;
                const int from = passed - forward;
                if (to == p.wk || to == p.bk || passed == p.wk || passed == p.bk || from == p.wk || from == p.bk)
                    continue;
                for (int beside : {file - 1, file + 1}) {
                    if (beside < 0 || beside > 7) continue;
                    p.square[moved] = from;
                    p.square[mover] = 8 * rank + beside;
                    if (p.square[mover] == p.wk || p.square[mover] == p.bk) continue;
                    if (attacks(p, TB_PAWN, 1 - side, from, mover_king)) continue;
                    p.square[moved] = to;
                    consider(passed);
                }
            }
        }
    }
    return largest;
}

// One case per class, so that the sanitizer build can run them side by side.
class LargestIndexOfFourManClasses : public TablebaseIndexFunctions,
                                     public ::testing::WithParamInterface<const char*> {};

TEST_P(LargestIndexOfFourManClasses, EndsTheirTables) {
    const EndgameClass& c = class_named(GetParam());
    for (int side = 0; side < 2; side++) {
        EXPECT_EQ(largest_legal_index_of_two_men(c, side) + 1, static_cast<int64_t>(c.entry_count[side]))
            << c.name << " side " << side;
    }
}

// One man each without pawns, with a pawn on one side and with a pawn on each side
// (and its en-passant part); two men against the bare king without and with a pawn.
// krkp and kbnk with white to move end a little before their index layout, the
// others with its last entry.
INSTANTIATE_TEST_SUITE_P(TablebaseIndexFunctions, LargestIndexOfFourManClasses,
                         ::testing::Values("kqkr", "krkp", "kpkp", "kbnk", "knpk"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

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

// Retrograde analysis: every legal position of a class is classified by counting its
// moves, then results spread backwards level by level from the mates (and from the
// moves that leave the class by a capture or a promotion, whose results come from
// the smaller classes solved first).
#include "tablebases/maker/solver.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace maker {

namespace {

// Indexed by man type. side_letters and stronger_side rely on the types rising from pawn to queen
// in strength.
const char TYPE_LETTER[7] = {'?', 'p', 'n', 'b', 'r', 'q', 'k'};

// `sq` and `at` mirror each other: `at` holds the man's number on its square, or -1 when empty.
// Men 0 and 1 are the white and the black king, which lets code find a king by its side.
struct Board {
    int men;
    int sq[MAX_MEN];  // -1 once captured
    int color[MAX_MEN];
    int type[MAX_MEN];
    int8_t at[64];
};

int file_of(int s) { return s & 7; }
int rank_of(int s) { return s >> 3; }
// The number of king steps between two squares; 1 means adjacent.
int distance(int a, int b) { return std::max(std::abs(file_of(a) - file_of(b)), std::abs(rank_of(a) - rank_of(b))); }

// Also serves as the eight ray directions of the sliding pieces.
const int KING_STEPS[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
const int KNIGHT_STEPS[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

// Square reached by a step of (df, dr), or -1 off the board.
int step(int s, int df, int dr) {
    // File and rank are checked apart, so a step east from h4 (square 31) gives -1 and does not
    // wrap round to a5.
    int f = file_of(s) + df, r = rank_of(s) + dr;
    return (f < 0 || f > 7 || r < 0 || r > 7) ? -1 : r * 8 + f;
}

bool slides_rook(int type) { return type == ROOK || type == QUEEN; }
bool slides_bishop(int type) { return type == BISHOP || type == QUEEN; }

// A captured man, at square -1, attacks nothing. The occupant of the target does not matter, so
// empty squares can be tested too.
bool man_attacks(const Board& b, int i, int target) {
    int s = b.sq[i];
    if (s < 0 || s == target) return false;
    int df = file_of(target) - file_of(s), dr = rank_of(target) - rank_of(s);
    switch (b.type[i]) {
        case KING:
            return distance(s, target) == 1;
        case KNIGHT:
            return (std::abs(df) == 1 && std::abs(dr) == 2) || (std::abs(df) == 2 && std::abs(dr) == 1);
        case PAWN: {
            int forward = b.color[i] == WHITE_SIDE ? 1 : -1;
            return dr == forward && std::abs(df) == 1;
        }
        default: {
            bool straight = df == 0 || dr == 0, diagonal = std::abs(df) == std::abs(dr);
            if (!((straight && slides_rook(b.type[i])) || (diagonal && slides_bishop(b.type[i])))) return false;
            int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
            // The target is known to lie on this ray, so the walk reaches it before it could leave
            // the board.
            for (int x = step(s, sf, sr); x != target; x = step(x, sf, sr))
                if (b.at[x] >= 0) return false;
            return true;
        }
    }
}

bool square_attacked(const Board& b, int target, int by) {
    for (int i = 0; i < b.men; i++)
        if (b.color[i] == by && man_attacks(b, i, target)) return true;
    return false;
}

// Indexes the king by side, which holds because parse_class_name puts the white king first and the
// black one second.
bool in_check(const Board& b, int side) { return square_attacked(b, b.sq[side], 1 - side); }

// The placement of a raw position, or false when two men share a square.
bool build_board(const ClassMen& layout, const int* squares, Board& b) {
    b.men = layout.men;
    for (int s = 0; s < 64; s++) b.at[s] = -1;
    for (int i = 0; i < layout.men; i++) {
        // The board is left half filled in this case and must not be used.
        if (b.at[squares[i]] >= 0) return false;
        b.sq[i] = squares[i];
        b.color[i] = layout.color[i];
        b.type[i] = layout.type[i];
        b.at[squares[i]] = static_cast<int8_t>(i);
    }
    return true;
}

// Legal as a position with `side` to move: kings apart, pawns off the first and last
// ranks, the side not to move not in check.
bool legal_position(const Board& b, int side) {
    if (distance(b.sq[0], b.sq[1]) <= 1) return false;
    for (int i = 2; i < b.men; i++)
        if (b.sq[i] >= 0 && b.type[i] == PAWN && (b.sq[i] < 8 || b.sq[i] > 55)) return false;
    return !in_check(b, 1 - side);
}

// Does not look at the target square: a man captured there must be taken off first, or its `sq`
// would still point to it. Called with the old square, it also takes a move back.
void move_man(Board& b, int i, int to) {
    b.at[b.sq[i]] = -1;
    b.sq[i] = to;
    b.at[to] = static_cast<int8_t>(i);
}

// Target squares of a man's moves (captures included), as a list.
int move_targets(const Board& b, int i, int* out) {
    // Moves that leave the own king in check are included; solve_into sorts them out. A queen has
    // at most 27 targets, so the callers' lists of 32 are large enough.
    int n = 0, s = b.sq[i], type = b.type[i];
    auto add_if_not_own = [&](int t) {
        if (t >= 0 && (b.at[t] < 0 || b.color[b.at[t]] != b.color[i])) out[n++] = t;
    };
    if (type == KING) {
        for (auto& d : KING_STEPS) add_if_not_own(step(s, d[0], d[1]));
    } else if (type == KNIGHT) {
        for (auto& d : KNIGHT_STEPS) add_if_not_own(step(s, d[0], d[1]));
    } else if (type == PAWN) {
        int forward = b.color[i] == WHITE_SIDE ? 1 : -1;
        int one = step(s, 0, forward);
        if (one >= 0 && b.at[one] < 0) {
            out[n++] = one;
            int start_rank = b.color[i] == WHITE_SIDE ? 1 : 6;
            int two = step(s, 0, 2 * forward);
            // The rank test must come first: `two` is -1 for a pawn one step from promotion, and
            // would index outside the board.
            if (rank_of(s) == start_rank && b.at[two] < 0) out[n++] = two;
        }
        for (int df : {-1, 1}) {
            int t = step(s, df, forward);
            if (t >= 0 && b.at[t] >= 0 && b.color[b.at[t]] != b.color[i]) out[n++] = t;
        }
    } else {
        for (auto& d : KING_STEPS) {
            bool diagonal = d[0] != 0 && d[1] != 0;
            if (diagonal ? !slides_bishop(type) : !slides_rook(type)) continue;
            for (int t = step(s, d[0], d[1]); t >= 0; t = step(t, d[0], d[1])) {
                if (b.at[t] >= 0) {
                    if (b.color[b.at[t]] != b.color[i]) out[n++] = t;
                    break;
                }
                out[n++] = t;
            }
        }
    }
    return n;
}

// Squares a man may have come from by a move that captured nothing.
int unmove_targets(const Board& b, int i, int* out) {
    // Mirrors the quiet moves of move_targets exactly, since solve_into counts those down one by
    // one. Captures and promotions need no reverse here: they start in one class and end in
    // another, and the forward pass handles them.
    int n = 0, s = b.sq[i], type = b.type[i];
    auto add_if_empty = [&](int t) {
        if (t >= 0 && b.at[t] < 0) out[n++] = t;
    };
    if (type == KING) {
        for (auto& d : KING_STEPS) add_if_empty(step(s, d[0], d[1]));
    } else if (type == KNIGHT) {
        for (auto& d : KNIGHT_STEPS) add_if_empty(step(s, d[0], d[1]));
    } else if (type == PAWN) {
        int back = b.color[i] == WHITE_SIDE ? -1 : 1;
        int one = step(s, 0, back);
        // A pawn cannot have come from the first or last rank.
        if (one >= 0 && b.at[one] < 0 && rank_of(one) >= 1 && rank_of(one) <= 6) {
            out[n++] = one;
            // Only a pawn on its fourth rank, counted from its own side, can have made a double
            // step. As in move_targets, the rank test guards the use of `two`.
            int double_rank = b.color[i] == WHITE_SIDE ? 3 : 4;
            int two = step(s, 0, 2 * back);
            if (rank_of(s) == double_rank && b.at[two] < 0) out[n++] = two;
        }
    } else {
        for (auto& d : KING_STEPS) {
            bool diagonal = d[0] != 0 && d[1] != 0;
            if (diagonal ? !slides_bishop(type) : !slides_rook(type)) continue;
            for (int t = step(s, d[0], d[1]); t >= 0 && b.at[t] < 0; t = step(t, d[0], d[1])) out[n++] = t;
        }
    }
    return n;
}

// Owns each solved class until the program ends, so the pointers that solve_class returns stay
// valid while more classes are added.
std::map<std::string, std::unique_ptr<Solved>> solved_classes;

// Result (for the side to move there) of a position outside the class being solved,
// given by the men still on the board.
int16_t external_result(const Board& b, int side, std::string* error, bool* ok) {
    // Closes the gaps left by captures. Kings are never captured, so they stay at 0 and 1 and the
    // class name is built from the men after them.
    int colors[MAX_MEN], types[MAX_MEN], squares[MAX_MEN], n = 0;
    for (int i = 0; i < b.men; i++) {
        if (b.sq[i] < 0) continue;
        colors[n] = b.color[i];
        types[n] = b.type[i];
        squares[n] = b.sq[i];
        n++;
    }
    bool swapped;
    std::string name = class_name_for(colors + 2, types + 2, n - 2, &swapped);
    if (name == "kk") return RESULT_DRAW;
    // May solve the smaller class first. The recursion ends because a capture removes a man and a
    // promotion removes a pawn.
    const Solved* sub = solve_class(name, error);
    if (!sub) {
        *ok = false;
        return RESULT_DRAW;
    }
    int placed[MAX_MEN];
    bool used[MAX_MEN] = {};
    // When the name puts the black men first, the position is looked up with colors exchanged and
    // the board turned top to bottom: ^ 56 flips the rank, so a2 (8) becomes a7 (48). The side to
    // move is exchanged as well, below.
    placed[0] = swapped ? squares[1] ^ 56 : squares[0];
    placed[1] = swapped ? squares[0] ^ 56 : squares[1];
    for (int j = 2; j < sub->layout.men; j++) {
        for (int i = 2; i < n; i++) {
            int color = swapped ? 1 - colors[i] : colors[i];
            // `used` keeps two like men from taking the same square. Which of them comes first
            // does not matter, as the table holds both orders with equal results.
            if (used[i] || color != sub->layout.color[j] || types[i] != sub->layout.type[j]) continue;
            used[i] = true;
            placed[j] = swapped ? squares[i] ^ 56 : squares[i];
            break;
        }
    }
    return sub->result[raw_index(swapped ? 1 - side : side, placed, sub->layout.men)];
}

bool has_pawns_of_both_sides(const ClassMen& layout) {
    bool white = false, black = false;
    for (int i = 2; i < layout.men; i++) {
        if (layout.type[i] != PAWN) continue;
        (layout.color[i] == WHITE_SIDE ? white : black) = true;
    }
    return white && black;
}

// FINAL marks a settled result that must not change. EXTERNAL_DRAW marks a drawing move out of the
// class, which rules out a loss but not a win; EXTERNAL_WIN marks a winning one, already queued.
constexpr uint8_t FLAG_FINAL = 1, FLAG_LEGAL = 2, FLAG_EXTERNAL_DRAW = 4, FLAG_EXTERNAL_WIN = 8;

// Works in two passes. The first counts the moves that stay inside each position's class and
// queues what is decided without them; the second takes the queues in order of plies to mate and
// carries each result back to the positions before it.
bool solve_into(Solved& out, std::string* error) {
    const ClassMen& layout = out.layout;
    uint64_t count = raw_position_count(layout.men);
    out.result.assign(count, RESULT_ILLEGAL);
    // `remaining` counts the moves inside the class not yet known to lose. A byte is enough: a
    // king and two queens have at most 8 + 27 + 27 = 62 moves.
    std::vector<uint8_t> remaining(count, 0), flags(count, 0);
    std::vector<int16_t> max_loss(count, 0);
    std::vector<std::vector<uint32_t>> buckets;
    // A level is the number of plies to mate. Pushing can move the buckets in memory, so the loops
    // below index them afresh and hold no reference across a push. Four men give 2^25 positions,
    // which fit the 32-bit entries.
    auto push = [&](int level, uint64_t index) {
        if (buckets.size() <= static_cast<size_t>(level)) buckets.resize(level + 1);
        buckets[level].push_back(static_cast<uint32_t>(index));
    };

    for (uint64_t index = 0; index < count; index++) {
        int side, squares[MAX_MEN];
        raw_decode(index, layout.men, &side, squares);
        Board b;
        if (!build_board(layout, squares, b) || !legal_position(b, side)) continue;
        flags[index] = FLAG_LEGAL;
        // Every legal position starts as a draw, and those that neither side can force to mate are
        // simply never changed.
        out.result[index] = RESULT_DRAW;
        int legal_moves = 0, internal = 0, best_external_win = 1 << 30;
        int16_t loss = 0;
        for (int i = 0; i < b.men; i++) {
            if (b.color[i] != side) continue;
            int targets[32];
            int n = move_targets(b, i, targets);
            for (int k = 0; k < n; k++) {
                int t = targets[k];
                bool promotes = b.type[i] == PAWN && (rank_of(t) == 0 || rank_of(t) == 7);
                // Runs through all four pieces only for a promotion; any other move leaves the
                // loop in its first round.
                for (int promotion : {QUEEN, ROOK, BISHOP, KNIGHT}) {
                    Board next = b;
                    int victim = next.at[t];
                    if (victim >= 0) {
                        if (next.type[victim] == KING) break;
                        next.sq[victim] = -1;
                        next.at[t] = -1;
                    }
                    move_man(next, i, t);
                    if (promotes) next.type[i] = promotion;
                    // The promoted piece makes no difference to its own king's exposure, so one
                    // failure settles all four.
                    if (in_check(next, side)) break;
                    legal_moves++;
                    if (victim < 0 && !promotes) {
                        internal++;
                        break;
                    }
                    bool ok = true;
                    int16_t r = external_result(next, 1 - side, error, &ok);
                    if (!ok) return false;
                    // The result is seen from the opponent, so his loss is a win here, one ply
                    // longer. The quickest win and the slowest loss are kept: replies that win for
                    // him in 3 and 7 plies give a loss in 8.
                    if (result_is_loss(r)) best_external_win = std::min(best_external_win, result_plies(r) + 1);
                    else if (result_is_win(r)) loss = std::max<int16_t>(loss, static_cast<int16_t>(result_plies(r) + 1));
                    else flags[index] |= FLAG_EXTERNAL_DRAW;
                    if (!promotes) break;
                }
            }
        }
        remaining[index] = static_cast<uint8_t>(internal);
        max_loss[index] = loss;
        if (legal_moves == 0) {
            // Checkmate is a loss in 0 plies and seeds the backward pass.
            if (in_check(b, side)) push(0, index);
            else flags[index] |= FLAG_FINAL;  // stalemate
            continue;
        }
        if (best_external_win < (1 << 30)) {
            flags[index] |= FLAG_EXTERNAL_WIN;
            // Only an upper bound: if a move inside the class wins sooner, the position is settled
            // at that lower level and this entry is skipped later.
            push(best_external_win, index);
        } else if (internal == 0 && !(flags[index] & FLAG_EXTERNAL_DRAW)) {
            // Every legal move leaves the class and loses, so the backward pass could never reach
            // this position by a countdown.
            push(loss, index);
        }
    }

    // The size is read again each round because pushes add levels. They go to a higher level than
    // the current one, so a level is complete when its turn comes.
    for (size_t level = 0; level < buckets.size(); level++) {
        for (size_t k = 0; k < buckets[level].size(); k++) {
            uint64_t index = buckets[level][k];
            // A position can be queued several times; the first entry taken has the fewest plies
            // and stands.
            if (flags[index] & FLAG_FINAL) continue;
            flags[index] |= FLAG_FINAL;
            // Mate is level 0 and each move adds one, so the winner to move is at odd levels and
            // the loser at even ones.
            bool win = level & 1;
            out.result[index] = win ? result_win(static_cast<int>(level)) : result_loss(static_cast<int>(level));
            int side, squares[MAX_MEN];
            raw_decode(index, layout.men, &side, squares);
            Board b;
            build_board(layout, squares, b);
            int mover = 1 - side;
            for (int i = 0; i < b.men; i++) {
                if (b.color[i] != mover) continue;
                int targets[32];
                int n = unmove_targets(b, i, targets);
                int from = b.sq[i];
                for (int j = 0; j < n; j++) {
                    move_man(b, i, targets[j]);
                    int placed[MAX_MEN];
                    for (int m = 0; m < b.men; m++) placed[m] = b.sq[m];
                    uint64_t previous = raw_index(mover, placed, b.men);
                    // Tested while the man stands on its earlier square, with the side that made
                    // the move to play. The board is then restored before any `continue`, so the
                    // next target starts from the same position.
                    bool usable = legal_position(b, mover) && !(flags[previous] & FLAG_FINAL);
                    move_man(b, i, from);
                    if (!usable) continue;
                    // One move to a lost position is enough to win, so the earlier position is
                    // queued at once: from mate at level 0 to a win in 1.
                    if (!win) {
                        push(static_cast<int>(level) + 1, previous);
                        continue;
                    }
                    // The move leads to a win for the opponent, so it is one escape fewer. Each
                    // position is settled once, hence each move is counted down once. At zero,
                    // with no drawing or winning move out of the class, the position is lost after
                    // the longest resistance, including the losing captures and promotions from
                    // the first pass.
                    remaining[previous]--;
                    max_loss[previous] = std::max<int16_t>(max_loss[previous], static_cast<int16_t>(level + 1));
                    if (remaining[previous] == 0 && !(flags[previous] & (FLAG_EXTERNAL_DRAW | FLAG_EXTERNAL_WIN)))
                        push(max_loss[previous], previous);
                }
            }
        }
    }
    return true;
}

}  // namespace

// Counts moves, not plies, and reads as a signed byte: a win in 1 ply is 126, in 3 plies 125;
// being mated is -126 (130 unsigned), a loss in 2 plies -125 (131).
uint8_t result_byte(int16_t r) {
    if (r == RESULT_ILLEGAL) return 127;
    if (r == RESULT_DRAW) return 0;
    int plies = result_plies(r);
    if (result_is_win(r)) return static_cast<uint8_t>(127 - (plies + 1) / 2);
    return static_cast<uint8_t>(static_cast<int8_t>(plies / 2 - 126));
}

// Two sides to move times 64 squares per man: three men give 524288 positions, and each further
// man multiplies that by 64.
uint64_t raw_position_count(int men) { return 2ull << (6 * men); }

// The side is the highest digit and the last man the lowest, in base 64. Side 1 with kings on 4
// and 60 gives (1 * 64 + 4) * 64 + 60 = 4412.
uint64_t raw_index(int side, const int* squares, int men) {
    uint64_t index = static_cast<uint64_t>(side);
    for (int i = 0; i < men; i++) index = index * 64 + static_cast<uint64_t>(squares[i]);
    return index;
}

void raw_decode(uint64_t index, int men, int* side, int* squares) {
    // Takes the digits off in the reverse order of raw_index; what is left at the end is the side.
    for (int i = men - 1; i >= 0; i--) {
        squares[i] = static_cast<int>(index & 63);
        index >>= 6;
    }
    *side = static_cast<int>(index);
}

namespace {

// Gives 0 for an unknown letter and for 'k', so parse_class_name refuses a name with a third king.
int type_of_letter(char c) {
    for (int t = PAWN; t <= QUEEN; t++)
        if (TYPE_LETTER[t] == c) return t;
    return 0;
}

// Letters of one side, strongest first.
std::string side_letters(const int* colors, const int* types, int men, int color) {
    std::string s;
    for (int t = QUEEN; t >= PAWN; t--)
        for (int i = 0; i < men; i++)
            if (colors[i] == color && types[i] == t) s += TYPE_LETTER[t];
    return s;
}

// Whether letters a (of one side) come before letters b in a class name.
bool stronger_side(const std::string& a, const std::string& b) {
    // The number of men counts before their strength: two knights come before a single rook,
    // giving knnkr.
    if (a.size() != b.size()) return a.size() > b.size();
    for (size_t i = 0; i < a.size(); i++)
        if (a[i] != b[i]) return type_of_letter(a[i]) > type_of_letter(b[i]);
    return true;  // alike: white first
}

}  // namespace

std::string class_name_for(const int* colors, const int* types, int men, bool* swapped) {
    // A lone white king against a black queen yields "kqk" with `swapped` set, so that mirrored
    // positions share one class.
    std::string white = side_letters(colors, types, men, WHITE_SIDE);
    std::string black = side_letters(colors, types, men, BLACK_SIDE);
    *swapped = !stronger_side(white, black);
    return *swapped ? "k" + black + "k" + white : "k" + white + "k" + black;
}

bool parse_class_name(const std::string& name, ClassMen& layout) {
    if (name.size() < 2 || name[0] != 'k') return false;
    size_t second = name.find('k', 1);
    if (second == std::string::npos) return false;
    layout.name = name;
    layout.color[0] = WHITE_SIDE;
    layout.type[0] = KING;
    layout.color[1] = BLACK_SIDE;
    layout.type[1] = KING;
    layout.men = 2;
    for (size_t i = 1; i < name.size(); i++) {
        if (i == second) continue;
        int t = type_of_letter(name[i]);
        if (!t || layout.men == MAX_MEN) return false;
        layout.color[layout.men] = i < second ? WHITE_SIDE : BLACK_SIDE;
        layout.type[layout.men] = t;
        layout.men++;
    }
    bool swapped;
    // Building the name again from its men accepts just the one standard spelling: "kkq" is
    // refused because its men are named "kqk".
    return class_name_for(layout.color + 2, layout.type + 2, layout.men - 2, &swapped) == name && !swapped;
}

bool class_can_be_solved(const std::string& name, ClassMen& layout, std::string* error) {
    if (!parse_class_name(name, layout)) {
        *error = "not a class name: " + name;
        return false;
    }
    // Checked before any array is allocated, as each further man makes them 64 times larger.
    if (layout.men > 4) {
        *error = "too many men to solve here: " + name;
        return false;
    }
    // En passant needs pawns of both sides, and move_targets does not generate it.
    if (has_pawns_of_both_sides(layout)) {
        *error = "pawns of both sides are not supported: " + name;
        return false;
    }
    return true;
}

// Returns a pointer owned by `solved_classes`, or null with the reason in `error`. A class is
// stored only once fully solved, so a failed attempt leaves no entry behind.
const Solved* solve_class(const std::string& name, std::string* error) {
    auto found = solved_classes.find(name);
    if (found != solved_classes.end()) return found->second.get();
    auto solved = std::make_unique<Solved>();
    if (!class_can_be_solved(name, solved->layout, error)) return nullptr;
    if (!solve_into(*solved, error)) return nullptr;
    const Solved* result = solved.get();
    solved_classes[name] = std::move(solved);
    return result;
}

}  // namespace maker

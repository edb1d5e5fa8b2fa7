#include "support/eval_positions.h"

#include <cctype>

#include "board/legality.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/position.h"
#include "search/eval/attack_maps.h"
#include "search/eval/fast_eval.h"
#include "support/board_fixture.h"

void EvalTest::SetUpTestSuite() { ensure_tables_initialised(); }

std::string mirrored_fen(const char* fen) {
    std::string text(fen);
    std::string fields[4];
    int field = 0;
    for (char c : text) {
        if (c == ' ') {
            if (++field > 3) break;
            continue;
        }
        fields[field] += c;
    }
    // Placement: ranks in reverse order, colours swapped.
    std::string ranks[8];
    int r = 0;
    for (char c : fields[0]) {
        if (c == '/') {
            ++r;
            continue;
        }
        ranks[r] += std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                                 : static_cast<char>(std::toupper(c));
    }
    std::string out;
    for (int i = 7; i >= 0; --i) {
        out += ranks[i];
        if (i > 0) out += '/';
    }
    out += fields[1] == "w" ? " b " : " w ";
    std::string rights;
    for (char c : std::string("KQkq")) {
        char wanted = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                                  : static_cast<char>(std::toupper(c));
        if (fields[2].find(wanted) != std::string::npos) rights += c;
    }
    out += rights.empty() ? "-" : rights;
    out += ' ';
    if (fields[3].size() == 2) {
        out += fields[3][0];
        out += fields[3][1] == '3' ? '6' : '3';
    } else {
        out += '-';
    }
    return out;
}

namespace {

// splitmix64: the same sequence on every platform and at both widths, which a
// standard distribution does not promise.
struct GameRandom {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
};

}  // namespace

std::vector<std::string> random_game_positions(uint64_t seed, int count) {
    ensure_tables_initialised();
    GameRandom random{seed};
    std::vector<std::string> out;
    while (static_cast<int>(out.size()) < count) {
        // Games that rarely capture stay in the opening and middlegame for long;
        // games that nearly always capture reach the endings within a few dozen
        // moves. Games that often take the move the fast evaluation likes best
        // castle, develop and keep their pawns together, which moves picked at
        // random seldom do. A game ends when the material on the board falls below
        // its floor, so that the thin endings do not crowd out the rest.
        const int capture_percent = random.below(101);
        const int greedy_percent = random.below(101);
        const int length = 4 + random.below(240);
        const int keep_one_in = 1 + random.below(3);
        const int material_floor = random.below(72);
        Position pos{};
        set_initial_position(pos);
        for (int ply = 0; ply < length && static_cast<int>(out.size()) < count; ++ply) {
            Move list[MAX_MOVES];
            Move legal[MAX_MOVES];
            Move captures[MAX_MOVES];
            int legal_count = 0;
            int capture_count = 0;
            Move* end = generate_moves(pos, pos.side_to_move, list);
            for (Move* it = list; it != end; ++it) {
                if (!generated_move_is_legal(pos, *it)) continue;
                legal[legal_count++] = *it;
                if (pos.board[move_to(*it)] != 0 || move_is_en_passant(*it)) captures[capture_count++] = *it;
            }
            if (legal_count == 0) break;
            Move m;
            UndoRecord undo;
            if (random.below(100) < greedy_percent) {
                // The first of the moves after which the fast score is best for the mover.
                const int sign = pos.side_to_move == WHITE ? 1 : -1;
                int best = 0;
                m = legal[0];
                for (int i = 0; i < legal_count; ++i) {
                    Position next = pos;
                    make_move(undo, next, legal[i]);
                    const int score = sign * evaluate_fast(next);
                    if (i == 0 || score > best) {
                        best = score;
                        m = legal[i];
                    }
                }
            } else if (capture_count > 0 && random.below(100) < capture_percent) {
                m = captures[random.below(capture_count)];
            } else {
                m = legal[random.below(legal_count)];
            }
            make_move(undo, pos, m);
            if (random.below(keep_one_in) == 0) {
                char key[96];
                format_position_key(pos, key);
                out.emplace_back(key);
            }
            const int material = pos.white_material + pos.black_material;
            if (material == 0 || material < material_floor) break;
        }
    }
    return out;
}

void prepare_piece_terms(Position& pos) {
    evaluate_fast(pos);
    build_attack_maps(pos);
}

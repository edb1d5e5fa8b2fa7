// The search with the generated king-and-queen tables: it plays a move to the
// position the tables rate as the quickest loss for the lone king, and reports the
// tables' score of that position.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "e2e/engine_runner.h"

namespace {

std::string generated(const std::string& name) { return std::string(OSVARIN_BUILD_DIR) + "/tablebase_data/plain/" + name; }

// The solver's results for kqk: one byte per side to move and the squares (a1 = 0)
// of the white king, the black king and the white queen, coded like table entries.
class KqkResults {
  public:
    KqkResults() : bytes_(read_file(generated("kqk.results"))) {}
    bool loaded() const { return bytes_.size() == (2u << 18); }
    int stored(int side, int white_king, int black_king, int queen) const {
        return static_cast<signed char>(bytes_[(side << 18) | (white_king << 12) | (black_king << 6) | queen]);
    }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

std::string square_name(int s) { return std::string(1, static_cast<char>('a' + (s & 7))) + static_cast<char>('1' + (s >> 3)); }

// White king, white queen and black king with white to move; or, with the colours
// exchanged, the mirror image with black to move.
std::string fen_of(int king, int queen, int lone_king, bool exchanged) {
    char board[8][8];
    for (auto& rank : board)
        for (char& c : rank) c = '.';
    auto put = [&](int s, char piece) {
        if (exchanged) s ^= 56;
        board[7 - (s >> 3)][s & 7] = piece;
    };
    put(king, exchanged ? 'k' : 'K');
    put(queen, exchanged ? 'q' : 'Q');
    put(lone_king, exchanged ? 'K' : 'k');
    std::string fen;
    for (int r = 0; r < 8; r++) {
        int empty = 0;
        for (int f = 0; f < 8; f++) {
            if (board[r][f] == '.') {
                empty++;
                continue;
            }
            if (empty) fen += std::to_string(empty);
            empty = 0;
            fen += board[r][f];
        }
        if (empty) fen += std::to_string(empty);
        if (r < 7) fen += '/';
    }
    return fen + (exchanged ? " b - -" : " w - -");
}

std::string line_value(const std::string& out, const std::string& label) {
    size_t at = out.find(label);
    if (at == std::string::npos) return "";
    at += label.size();
    return out.substr(at, out.find('\n', at) - at);
}

struct Reply {
    char piece;  // 'K' or 'Q'
    int to;      // in the white-to-move colouring
};

// Every move of the strong side, each with the stored result of the position after it.
void for_each_reply(int king, int queen, int lone_king, const KqkResults& results,
                    const std::function<void(Reply, int)>& visit) {
    for (int df = -1; df <= 1; df++) {
        for (int dr = -1; dr <= 1; dr++) {
            if (!df && !dr) continue;
            int f = (king & 7) + df, r = (king >> 3) + dr;
            if (f < 0 || f > 7 || r < 0 || r > 7 || r * 8 + f == queen) continue;
            int stored = results.stored(1, r * 8 + f, lone_king, queen);
            if (stored != 127) visit({'K', r * 8 + f}, stored);  // 127: the kings would touch
        }
    }
    for (int df = -1; df <= 1; df++) {
        for (int dr = -1; dr <= 1; dr++) {
            if (!df && !dr) continue;
            for (int f = (queen & 7) + df, r = (queen >> 3) + dr; f >= 0 && f < 8 && r >= 0 && r < 8; f += df, r += dr) {
                int to = r * 8 + f;
                if (to == king || to == lone_king) break;
                visit({'Q', to}, results.stored(1, king, lone_king, to));
            }
        }
    }
}

TEST(TablebaseSearch, PlaysTheShortestMateAndReportsTheTablesScore) {
    KqkResults results;
    ASSERT_TRUE(results.loaded());
    TempFolder folder;
    const std::string& dir = folder.dir();
    write_file(dir + "/kqk.nbw", read_file(generated("kqk.nbw")));
    write_file(dir + "/kqk.nbb", read_file(generated("kqk.nbb")));

    // The first of the longest wins in the results, besides two chosen positions.
    int longest = -1;
    for (size_t raw = 0; raw < (1u << 18); raw++) {
        int stored = static_cast<signed char>(results.bytes()[raw]);
        if (stored > 0 && stored != 127 && (longest < 0 || stored < static_cast<signed char>(results.bytes()[longest])))
            longest = static_cast<int>(raw);
    }
    ASSERT_GE(longest, 0);
    struct Case {
        int king, queen, lone_king;
    };
    const Case cases[] = {
        {0 * 8 + 0, 0 * 8 + 1, 4 * 8 + 3},                            // Ka1 Qb1 kd5
        {5 * 8 + 1, 6 * 8 + 2, 7 * 8 + 0},                            // Kb6 Qc7 ka8: mate in one
        {(longest >> 12) & 63, longest & 63, (longest >> 6) & 63},
    };
    for (const Case& c : cases) {
        ASSERT_GT(results.stored(0, c.king, c.lone_king, c.queen), 0) << "a won position";
        int quickest = 0;  // the most negative stored loss after a reply
        for_each_reply(c.king, c.queen, c.lone_king, results, [&](Reply, int stored) {
            if (stored < 0) quickest = std::min(quickest, stored);
        });
        ASSERT_LT(quickest, 0);
        // The table's score of the position after the reply, one ply below the root.
        const int expected_score = -(1 + 2 * (quickest - 32640) + 32765);

        for (bool exchanged : {false, true}) {
            const std::string fen = fen_of(c.king, c.queen, c.lone_king, exchanged);
            EngineOptions options;
            options.env["EGTBPATH"] = dir;
            EngineRun run = run_engine("setboard " + fen + "\ncomp\nquit\n", options);
            ASSERT_EQ(run.exit_code, 0) << fen;
            std::string move = line_value(run.out, "Best Move = ");
            ASSERT_GE(move.size(), 3u) << fen << "\n" << run.out;
            bool found = false;
            for_each_reply(c.king, c.queen, c.lone_king, results, [&](Reply reply, int stored) {
                int to = exchanged ? reply.to ^ 56 : reply.to;
                if (move.compare(0, 3, std::string(1, reply.piece) + square_name(to)) != 0) return;
                found = true;
                EXPECT_EQ(stored, quickest) << fen << ": " << move << " is not a shortest mate";
            });
            EXPECT_TRUE(found) << fen << ": " << move;
            EXPECT_EQ(line_value(run.out, "Move Score = "), std::to_string(expected_score)) << fen;
            EXPECT_NE(run.out.find("EGTB Probes (Hits) : "), std::string::npos) << fen;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/game_record.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/settings.h"
#include "board/tables.h"
#include "platform/platform.h"
#include "search/eval/eval_helpers.h"
#include "search/eval/evaluate.h"
#include "search/eval/fast_eval.h"
#include "search/eval/pawns.h"
#include "search/eval/personality.h"
#include "support/eval_positions.h"

namespace {

class Evaluate : public EvalTest {};

constexpr int FULL = 32767;

// Positions of every kind: openings, middlegames with open kings, passers,
// breakthroughs, pawn races, minor-piece endings, promotions about to happen.
const char* const POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -",
    "r2q1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R b KQ -",
    "2kr3r/ppp2ppp/2n5/3q4/3P4/2P2N2/P4PPP/R2QR1K1 w - -",
    "r1b2rk1/1pq1bppp/p2ppn2/8/3NPP2/2N1B3/PPPQ2PP/2KR1B1R w - -",
    "6k1/5ppp/8/3P4/8/8/5PPP/6K1 w - -",
    "8/8/K6k/1P4p1/8/8/8/8 b - -",
    "4k3/8/4p3/4P3/3P4/8/8/4K3 w - -",
    "8/4P3/8/8/8/8/k3r3/4K3 w - -",
    "8/2k5/8/3P4/2K5/8/8/8 b - -",
    "5b1k/8/8/4p3/4P3/8/8/K4B2 w - -",
    "r3k2r/pb1n1ppp/1p2p3/q1ppP3/3P4/P1PB1N2/2P2PPP/R1BQK2R w KQkq -",
    "8/5pk1/6p1/7p/1r5P/6P1/5PK1/R7 w - -",
    "3r2k1/1p3ppp/p7/2b5/8/1B3P2/PP4PP/3R2K1 b - -",
    "6k1/1P6/8/8/8/8/5ppp/6K1 w - -",
    "2r3k1/5ppp/8/8/8/8/1q3PPP/2R3K1 w - -",
};

bool same_pieces(const Position& a, const Position& b) {
    return a.occupied == b.occupied && a.occupied_rot90 == b.occupied_rot90 &&
           a.occupied_a1h8 == b.occupied_a1h8 && a.occupied_a8h1 == b.occupied_a8h1 &&
           a.black_pieces == b.black_pieces && a.white_pieces == b.white_pieces &&
           a.black_pawns == b.black_pawns && a.white_pawns == b.white_pawns &&
           a.black_rooks == b.black_rooks && a.white_rooks == b.white_rooks &&
           a.black_knights == b.black_knights && a.white_knights == b.white_knights &&
           a.black_bishops == b.black_bishops && a.white_bishops == b.white_bishops &&
           a.black_queens == b.black_queens && a.white_queens == b.white_queens &&
           a.white_king_square == b.white_king_square && a.black_king_square == b.black_king_square &&
           std::memcmp(a.board, b.board, sizeof a.board) == 0 && a.en_passant_square == b.en_passant_square &&
           a.castling_rights == b.castling_rights && a.side_to_move == b.side_to_move &&
           a.black_material == b.black_material && a.white_material == b.white_material &&
           a.hash_key == b.hash_key;
}

int full_window(const char* fen) {
    Position pos = position_from_fen(fen);
    return evaluate_position(pos, -FULL, FULL);
}

TEST_F(Evaluate, StartPositionIsEven) { EXPECT_EQ(full_window(POSITIONS[0]), 0); }

// The colour asymmetries that the evaluation has by design. Each is recognised as
// narrowly as it can be, so that the mirror tests leave a position out only where
// one of them can tip the score; any other difference between a position and its
// colour mirror is a fault. Two more are kept out by the settings of those tests:
// a known draw is valued for the side to move of the game record whichever
// colour's version is evaluated (so the draw score is 0 there), and the noise of
// the lower skill levels (skill 10 there).
enum Asymmetry { NO_ASYMMETRY, KINGS_ALONE, ROOK_PAWN_TEMPO, EXCHANGE_ORDER, ASYMMETRY_KINDS };
const char* const ASYMMETRY_NAMES[ASYMMETRY_KINDS] = {
    "none", "square reached by the two kings alone", "rook-pawn tempo", "exchange attacker order"};

// An empty square next to both kings and attacked by nothing else counts as held
// by White in either colour's version of the position (stages 0 to 3, where the
// space term runs), so the two scores keep the space values of both squares.
// Reads game_stage of the evaluation just made of pos.
bool kings_alone_reach_an_empty_square(const Position& pos) {
    const int stage = pos.game_stage;
    if (stage >= 4) return false;
    const Square wk = pos.white_king_square;
    const Square bk = pos.black_king_square;
    const Bitboard kings = square_bit[wk] | square_bit[bk];
    for (Bitboard shared = king_attacks[wk] & king_attacks[bk] & ~pos.occupied; shared;) {
        const Square sq = pop_lowest_square(shared);
        if (find_attackers(pos, sq) == kings &&
            space_defended_table[stage][sq] + space_defended_table[stage][square_mirror[sq]] != 0)
            return true;
    }
    return false;
}

// The rook-pawn test of the can-win flags takes the tempo off the White king's
// distance to the promotion corner for both colours, where a side's own move
// would count for its own king. For a side whose test is reached at all, the two
// readings part when its king is one step further from the corner than the enemy
// king with that side to move, or equally far with the enemy to move. Reads
// unstoppable_passers of the evaluation just made of pos.
bool rook_pawn_tempo_decides(const Position& pos) {
    if (pos.white_rooks | pos.black_rooks | pos.white_queens | pos.black_queens) return false;
    for (int side : {WHITE, BLACK}) {
        const SideSets own = side_sets(pos, side);
        const int material = side == WHITE ? pos.white_material : pos.black_material;
        const int piece_points = material - count_bits(own.pawns);
        if (material == 0 || !(piece_points < 3 || (piece_points == 3 && own.pawns != 0))) continue;
        if (own.knights != 0 || own.pawns == 0 || (own.pawns & non_rook_files) != 0) continue;
        const bool a_file = (own.pawns & file_mask[0]) != 0;
        const bool h_file = (own.pawns & file_mask[7]) != 0;
        if ((a_file && h_file) || (own.pawns & unstoppable_passers) != 0) continue;
        const Square corner = side == WHITE ? (a_file ? 0 : 7) : (a_file ? 56 : 63);
        const Bitboard corner_colour = (light_squares & square_bit[corner]) ? light_squares : dark_squares;
        if ((own.bishops & corner_colour) != 0) continue;
        const Square enemy_king = side == WHITE ? pos.black_king_square : pos.white_king_square;
        const int lead = king_distance[own.king][corner] - king_distance[enemy_king][corner];
        if (lead == (pos.side_to_move == side ? 1 : 0)) return true;
    }
    return false;
}

// Two pieces of one kind and colour that can take part in an exchange on sq.
bool tied_attackers(const Position& pos, Square sq) {
    for (int side : {WHITE, BLACK}) {
        const SideSets own = side_sets(pos, side);
        const Bitboard pawns = own.pawns & (side == WHITE ? white_pawn_attackers[sq] : black_pawn_attackers[sq]);
        if (count_bits(pawns) > 1 || count_bits(own.knights & knight_attacks[sq]) > 1 ||
            count_bits(own.bishops & bishop_lines[sq]) > 1 || count_bits(own.rooks & rook_lines[sq]) > 1 ||
            count_bits(own.queens & queen_lines[sq]) > 1)
            return true;
    }
    return false;
}

// The exchange evaluator takes, among attackers of one kind, the one on the lowest
// square first; turning the board over turns that order round, which can uncover a
// hidden slider at another moment of the exchange. The evaluation asks it about
// knight and rook moves (the trap tests) and about passers promoting; a position
// counts here when one of those exchanges has tied attackers and comes out
// otherwise than its mirror's. An exchange that differs without tied attackers is
// not excused.
bool exchange_order_decides(const Position& pos, const Position& mirror) {
    auto differs = [&](Square from, Square to, int promoted) {
        return evaluate_exchange(pos, from, to, promoted) !=
                   evaluate_exchange(mirror, square_mirror[from], square_mirror[to], promoted) &&
               tied_attackers(pos, to);
    };
    for (Bitboard set = pos.occupied; set;) {
        const Square sq = pop_lowest_square(set);
        const int piece = pos.board[sq];
        const Bitboard own = piece > 0 ? pos.white_pieces : pos.black_pieces;
        Bitboard targets = 0;
        if (abs_piece(piece) == PIECE_KNIGHT) targets = knight_attacks[sq] & ~own;
        if (abs_piece(piece) == PIECE_ROOK) targets = rook_attacks_from(pos, sq) & ~own;
        while (targets) {
            if (differs(sq, pop_lowest_square(targets), 0)) return true;
        }
        if (piece == PIECE_PAWN && (sq >> 3) == 1 && pos.board[sq - 8] == 0 && differs(sq, sq - 8, PIECE_QUEEN))
            return true;
        if (piece == -PIECE_PAWN && (sq >> 3) == 6 && pos.board[sq + 8] == 0 && differs(sq, sq + 8, PIECE_QUEEN))
            return true;
    }
    return false;
}

// position_from_fen without its capture of the error stream, which costs more than
// the evaluation itself; these texts come from the position writer.
Position parsed(const std::string& fen) {
    Position pos{};
    set_initial_position(pos);
    EXPECT_TRUE(parse_fen(pos, fen.c_str(), false)) << fen;
    return pos;
}

struct MirrorScores {
    int score;           // of the position
    int mirrored;        // of its colour mirror
    int stage;           // -1 for a known draw, which is decided before the stage
    Asymmetry named;     // the first named asymmetry that applies
};

MirrorScores score_with_mirror(const std::string& fen) {
    Position pos = parsed(fen);
    Position mirror = parsed(mirrored_fen(fen.c_str()));
    MirrorScores r{evaluate_position(pos, -FULL, FULL), 0, -1, NO_ASYMMETRY};
    // The tests read what this evaluation left behind, before the mirror's
    // evaluation rewrites it.
    if (!is_drawish_material(pos)) {
        r.stage = pos.game_stage;
        if (kings_alone_reach_an_empty_square(pos)) r.named = KINGS_ALONE;
        else if (rook_pawn_tempo_decides(pos)) r.named = ROOK_PAWN_TEMPO;
        else if (exchange_order_decides(pos, mirror)) r.named = EXCHANGE_ORDER;
    }
    r.mirrored = evaluate_position(mirror, -FULL, FULL);
    return r;
}

TEST_F(Evaluate, ColourMirroredPositionsScoreTheNegation) {
    ValueGuard<int> draw(draw_score, 0);
    ValueGuard<int> skill(current_skill, 10);
    for (const char* fen : POSITIONS) {
        const MirrorScores r = score_with_mirror(fen);
        EXPECT_EQ(r.named, NO_ASYMMETRY) << fen;
        EXPECT_EQ(r.score, -r.mirrored) << fen << "  /  " << mirrored_fen(fen);
    }
}

TEST_F(Evaluate, RandomGamePositionsScoreTheNegationOfTheirMirror) {
    ValueGuard<int> draw(draw_score, 0);
    ValueGuard<int> skill(current_skill, 10);
    const int count = 8000;
    const std::vector<std::string> fens = random_game_positions(0x6F73766172696E, count);
    ASSERT_EQ(static_cast<int>(fens.size()), count);
    int by_stage[6] = {};
    int known_draws = 0;
    int left_out[ASYMMETRY_KINDS] = {};
    int mismatches = 0;
    for (const std::string& fen : fens) {
        const MirrorScores r = score_with_mirror(fen);
        if (r.stage < 0) ++known_draws;
        else ++by_stage[r.stage];
        if (r.named != NO_ASYMMETRY) {
            ++left_out[r.named];
            continue;
        }
        if (r.score == -r.mirrored) continue;
        // The first few in full; a broken term would otherwise fill the log.
        if (++mismatches <= 10) {
            ADD_FAILURE() << fen << " scores " << r.score << ", its mirror " << mirrored_fen(fen.c_str())
                          << " scores " << r.mirrored << " (stage " << r.stage << ")";
        }
    }
    EXPECT_EQ(mismatches, 0) << "positions whose mirror does not score the negation";

    // The sample reaches every stage of the game, and the named asymmetries leave
    // out only a small part of it.
    for (int stage = 0; stage < 6; ++stage) EXPECT_GE(by_stage[stage], count / 20) << "stage " << stage;
    EXPECT_LT(known_draws, count / 20);
    int total = 0;
    std::string summary;
    for (int kind = KINGS_ALONE; kind < ASYMMETRY_KINDS; ++kind) {
        total += left_out[kind];
        summary += std::string(ASYMMETRY_NAMES[kind]) + ": " + std::to_string(left_out[kind]) + "; ";
    }
    EXPECT_LT(total, count / 100) << summary;
}

TEST_F(Evaluate, NamedAsymmetriesAreRecognised) {
    // Positions where a named asymmetry tips the score, each recognised under its
    // own name (and under no earlier one).
    ValueGuard<int> draw(draw_score, 0);
    const struct {
        const char* fen;
        Asymmetry named;
    } cases[] = {
        // d5, e5 and f5 are reached by the two kings only.
        {"rnbq1bnr/pppppppp/4k3/8/4K3/8/PPPPPPPP/RNBQ1BNR w - -", KINGS_ALONE},
        // White's king is three steps from h8, Black's two, White to move: White
        // can win. Turned over, Black to move, Black is judged unable to.
        {"8/5k2/8/4K2P/8/8/8/3B4 w - -", ROOK_PAWN_TEMPO},
        // e2-e1=Q: White's knight takes the queen, and Black's rook on e7 retakes
        // before the one on g1, which would have uncovered White's h1 rook; in the
        // mirror the g8 rook comes first.
        {"6k1/4r3/8/8/8/8/2N1pK2/6rR w - -", EXCHANGE_ORDER},
    };
    for (const auto& c : cases) {
        const MirrorScores r = score_with_mirror(c.fen);
        EXPECT_EQ(r.named, c.named) << c.fen;
        EXPECT_NE(r.score, -r.mirrored) << c.fen;
    }
}

TEST_F(Evaluate, KingsAloneHoldASquareForWhite) {
    // d5, e5 and f5 are reached by the two kings only; in the mirrored position
    // d4, e4 and f4 are. Each such square counts for White, so the two scores do
    // not cancel but leave the space values of those six squares.
    const char* fen = "rnbq1bnr/pppppppp/4k3/8/4K3/8/PPPPPPPP/RNBQ1BNR w - -";
    const std::string mirror = mirrored_fen(fen);
    int expected = 0;
    for (const char* name : {"d5", "e5", "f5", "d4", "e4", "f4"})
        expected += space_defended_table[0][square_named(name)];
    EXPECT_EQ(full_window(fen) + full_window(mirror.c_str()), expected);
}

TEST_F(Evaluate, LazyCutNeverChangesAFullWindowScore) {
    for (const char* fen : POSITIONS) {
        const int with_cut = full_window(fen);
        ValueGuard<int> off(use_eval_sc, 0);
        EXPECT_EQ(full_window(fen), with_cut) << fen;
    }
}

TEST_F(Evaluate, WithoutEarlyReturnsTheWindowDoesNotMatter) {
    ValueGuard<int> off(use_eval_sc, 0);
    const int windows[][2] = {{-FULL, FULL}, {-10, 10}, {5000, 5001}, {-6000, -5999}};
    for (const char* fen : {POSITIONS[3], POSITIONS[6], "7k/8/8/8/8/8/8/KBB5 w - -"}) {
        Position pos = position_from_fen(fen);
        const int reference = evaluate_position(pos, -FULL, FULL);
        for (const auto& w : windows) EXPECT_EQ(evaluate_position(pos, w[0], w[1]), reference) << fen;
    }
}

TEST_F(Evaluate, KnownDrawsAreValuedForTheRootSide) {
    ValueGuard<int> draw(draw_score, 7);
    const char* draws[] = {
        "7k/8/8/8/8/8/8/KB6 w - -",       // bishop
        "7k/8/8/8/8/8/8/KNN5 b - -",      // two knights
        "7k/6b1/8/8/8/8/8/KN6 w - -",     // knight against bishop
        "6rk/8/8/8/8/8/8/KNR5 w - -",     // rook and knight against rook
    };
    for (const char* fen : draws) {
        for (int root_side : {WHITE, BLACK}) {
            ValueGuard<int32_t> root(game_position.side_to_move, root_side);
            Position pos = position_from_fen(fen);
            const int expected = root_side == WHITE ? 7 : -7;
            EXPECT_EQ(evaluate_position(pos, -FULL, FULL), expected) << fen;
            EXPECT_EQ(evaluate_position(pos, 100, 200), expected) << fen;
        }
    }
    // Bishop and knight can mate: not a known draw.
    EXPECT_GT(full_window("7k/8/8/8/8/8/8/KBN5 w - -"), 500);
}

TEST_F(Evaluate, BareKingAgainstMatingMaterial) {
    const char* bishops = "7k/8/8/8/8/8/8/KBB5 w - -";  // b1 light, c1 dark
    Position pos = position_from_fen(bishops);

    int cuts = lazy_eval_cuts;
    EXPECT_EQ(evaluate_position(pos, -FULL, 4999), SCORE_DECISIVE);
    EXPECT_EQ(lazy_eval_cuts, cuts + 1);

    // beta 5000: no decisive return, but the fast score plus 10000 is far above
    // beta + eval_futility, so the lazy cut returns it.
    cuts = lazy_eval_cuts;
    const int lazy = evaluate_position(pos, -FULL, 5000);
    EXPECT_EQ(lazy_eval_cuts, cuts + 1);
    Position copy = position_from_fen(bishops);
    EXPECT_EQ(lazy, evaluate_fast(copy) + SCORE_DECISIVE);

    {
        ValueGuard<int> off(use_eval_sc, 0);
        EXPECT_GT(evaluate_position(pos, -FULL, 4999), SCORE_DECISIVE);
    }

    // Two bishops on one colour are not mating material.
    EXPECT_LT(full_window("7k/8/8/8/8/8/B7/KB6 w - -"), 5000);
    // A rook is, whatever pawns stand beside it.
    Position rook = position_from_fen("7k/8/8/8/8/8/P7/KR6 w - -");
    EXPECT_EQ(evaluate_position(rook, -FULL, 4999), SCORE_DECISIVE);
}

TEST_F(Evaluate, DecisiveReturnBelongsToTheSideWithTheMaterial) {
    // Black has the queen. A window whose top is at most 4999 must not turn that
    // into a White win; only a bottom of at least -4999 returns -10000 at once.
    Position pos = position_from_fen("7k/8/8/8/8/8/q7/K7 w - -");
    const int score = evaluate_position(pos, -FULL, 0);
    EXPECT_LT(score, -SCORE_DECISIVE + 2000);
    EXPECT_EQ(evaluate_position(pos, -4999, FULL), -SCORE_DECISIVE);
    EXPECT_NE(evaluate_position(pos, -5000, FULL), -SCORE_DECISIVE);
    // White's material with a window bottom of -4999 (and top above 4999) goes on.
    Position white = position_from_fen("7k/8/8/8/8/8/8/KQ6 w - -");
    EXPECT_NE(evaluate_position(white, -4999, FULL), -SCORE_DECISIVE);
    EXPECT_GT(evaluate_position(white, -4999, FULL), SCORE_DECISIVE);
}

TEST_F(Evaluate, BishopColoursAndPawnlessSides) {
    // How the full score moves when one weight changes: its effect alone.
    auto effect = [](int& weight, int value, const char* fen) {
        const int with = [&] {
            ValueGuard<int> set(weight, value);
            return full_window(fen);
        }();
        ValueGuard<int> off(weight, 0);
        return with - full_window(fen);
    };
    // Stage 0, White with both bishops, Black with its dark f8 bishop alone; the
    // d2 pawn is gone, so one more pawn stands on light squares than on dark ones.
    // White gets two_bishops and no pawn-colour term; Black's bishop gains for the
    // pawn on the other colour, that is, White's score loses pawn_block.
    const char* pair = "rn1qkbnr/pppppppp/8/8/8/8/PPP1PPPP/RNBQKBNR w KQkq -";
    EXPECT_EQ(effect(two_bishops, 15, pair), 15);
    EXPECT_EQ(effect(pawn_block, 2, pair), -2);
    // At stage 5 a single bishop gets no pawn-colour term.
    EXPECT_EQ(effect(pawn_block, 2, "4k3/pppp4/8/8/8/8/PPP5/2B1K3 w - -"), 0);
    // A side without pawns loses no_pawns; two pawnless sides cancel.
    EXPECT_EQ(effect(no_pawns, 5, "4k3/pppp4/8/8/8/8/8/R3K3 w - -"), -5);
    EXPECT_EQ(effect(no_pawns, 5, "4k3/8/8/8/8/8/8/R3K2r w - -"), 0);
}

TEST_F(Evaluate, SideToMoveView) {
    const char* fen = POSITIONS[3];
    Position white_view = position_from_fen(fen);
    const int white_score = evaluate_position(white_view, -FULL, FULL);
    const std::string black_fen = std::string(fen).replace(std::string(fen).find(" w "), 3, " b ");
    Position black_to_move = position_from_fen(black_fen.c_str());
    const int as_white = evaluate_position(black_to_move, -FULL, FULL);
    const uint64_t count = evaluation_count;
    EXPECT_EQ(evaluate_for_side_to_move(black_to_move, -FULL, FULL), -as_white);
    EXPECT_EQ(evaluate_for_side_to_move(white_view, -FULL, FULL), white_score);
    EXPECT_EQ(evaluation_count, count + 2);
}

TEST_F(Evaluate, EvaluationLeavesThePiecesAsItFoundThem) {
    for (const char* fen : POSITIONS) {
        Position pos = position_from_fen(fen);
        pos.hash_key = 0x0123456789ABCDEFull;
        const Position before = pos;
        evaluate_position(pos, -FULL, FULL);
        EXPECT_TRUE(same_pieces(pos, before)) << fen;
    }
}

TEST_F(Evaluate, SkillNoise) {
    const char* fen = POSITIONS[2];
    const int base = full_window(fen);
    EXPECT_EQ(full_window(fen), base);  // skill 10: deterministic
    game_srand(12345);
    struct Range {
        int skill, low, high;
    } ranges[] = {{1, -18, 18}, {5, -10, 10}, {9, -2, 2}};
    for (const Range& r : ranges) {
        ValueGuard<int> skill(current_skill, r.skill);
        int lowest = FULL, highest = -FULL;
        for (int i = 0; i < 400; ++i) {
            const int noise = full_window(fen) - base;
            lowest = std::min(lowest, noise);
            highest = std::max(highest, noise);
        }
        EXPECT_GE(lowest, r.low) << r.skill;
        EXPECT_LE(highest, r.high) << r.skill;
        EXPECT_LT(lowest, highest) << r.skill;
    }
}

TEST_F(Evaluate, PositionsOnlyFenCanSetUp) {
    // Far more material than a game can hold, pawns on the first and last ranks,
    // no kings: every count-indexed table lookup must stay in range (the
    // sanitizer build checks), and the score is the same every time.
    const char* fens[] = {
        "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQ1/qqqqqqq1/qqqqqqqq/qqqqqqqq/qqqqqqqq w - -",
        "PPPPPPPP/pppppppp/pppp4/8/8/PPPP4/PPPPPPPP/pppppppp b - -",
        "4k3/PPPPPPPP/PPPP4/8/8/8/8/4K3 w - -",
        "P6p/8/8/8/8/8/8/p6P w - -",
        "rnbqkbnr/pppppppp/8/8/8/8/8/8 w - -",
        "1k6/8/8/8/8/8/PPPPPPPP/PPPPPPPP w - -",
    };
    for (const char* fen : fens) {
        Position pos = position_from_fen(fen);
        const Position before = pos;
        const int first = evaluate_position(pos, -FULL, FULL);
        EXPECT_EQ(evaluate_position(pos, -FULL, FULL), first) << fen;
        EXPECT_TRUE(same_pieces(pos, before)) << fen;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/game_record.h"
#include "board/legality.h"
#include "board/make_move.h"
#include "board/position.h"
#include "board/settings.h"
#include "board/tables.h"
#include "frontend/book.h"
#include "platform/platform.h"
#include "search/eval/personality.h"
#include "search/input_poll.h"
#include "search/search_draw.h"
#include "search/search_output.h"
#include "search/search_state.h"
#include "search/think.h"
#include "search/time_control.h"
#include "search/transposition_table.h"
#include "support/search_fixture.h"
#include "support/tablebase_fixture.h"
#include "support/thinking_lines.h"
#include "tablebases/tablebases.h"

namespace {

class Think : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        move_time = 0.0f;   // fixed depth: min_search_depth plies, no clock
        min_search_depth = 3;
        post_thinking = 0;
    }
    // think() with its output.
    Move run(std::string& out) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const Move m = think();
        out = testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        return m;
    }
    static bool has_line(const std::string& out, const std::string& line) {
        return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
    }
};

const char* const BACK_RANK_MATE = "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -";

TEST_F(Think, ConsoleShowsTheMoveWithoutPlayingIt) {
    set_game_fen(BACK_RANK_MATE);
    std::string out;
    EXPECT_EQ(move_text(run(out)), "a1a8");
    EXPECT_EQ(game_ply, 0);
    EXPECT_NE(out.find("Number of Possible Moves = "), std::string::npos);
    EXPECT_TRUE(has_line(out, "Best Move = Ra8#")) << out;
    EXPECT_EQ(mate_found, 1);
    EXPECT_EQ(out.find("move "), std::string::npos);
}

TEST_F(Think, XboardPlaysTheMove) {
    protocol_mode = 1;
    set_game_fen(BACK_RANK_MATE);
    std::string out;
    run(out);
    EXPECT_TRUE(has_line(out, "move a1a8")) << out;
    EXPECT_EQ(game_ply, 1);
    EXPECT_EQ(move_text(game_moves[0]), "a1a8");
    EXPECT_EQ(game_moves[1], NO_MOVE);
    EXPECT_EQ(out.find("Number of Possible Moves"), std::string::npos);
}

TEST_F(Think, UciReportsWithoutPlaying) {
    protocol_mode = uci_mode = 1;
    set_game_fen(BACK_RANK_MATE);
    std::string out;
    run(out);
    EXPECT_TRUE(has_line(out, "bestmove a1a8")) << out;
    EXPECT_EQ(game_ply, 0);
}

TEST_F(Think, BookMoveLineInEachMode) {
    // Enough material for the book; castling is written as the king's move.
    set_game_fen("rnbqk2r/pppppppp/8/8/8/8/PPPPPPPP/RNBQK2R w KQkq -");
    char key[128];
    format_position_key(game_position, key);
    const int index = add_book_entry(key);
    ASSERT_GE(index, 0);
    ASSERT_TRUE(add_book_move(index, make_move_word(square_named("e1"), square_named("g1")), 4));
    const struct {
        int protocol, uci, automove;
        const char* line;
        int played;
    } cases[] = {
        {0, 0, 0, "O-O    <Book 100%>\n", 0},
        {0, 0, 1, "O-O    <Book 100%>\n", 1},
        {1, 0, 0, "move O-O    <Book 100%>\n", 1},
        {1, 1, 0, "bestmove e1g1   <Book 100%>\n", 1},
    };
    book_enabled = 1;
    const Position start = game_position;
    for (const auto& c : cases) {
        game_position = start;
        clear_game_record();
        protocol_mode = c.protocol;
        uci_mode = c.uci;
        automove_active = c.automove;
        node_count = 12345;
        std::string out;
        const Move m = run(out);
        EXPECT_EQ(out, c.line);
        EXPECT_TRUE(move_is_castling(m));
        EXPECT_EQ(game_ply, c.played) << c.line;
        if (c.played) {
            EXPECT_EQ(game_position.board[square_named("g1")], PIECE_KING);
        }
        EXPECT_EQ(node_count, 12345u) << "a book answer touches nothing of the search";
    }
    free_opening_book();
}

TEST_F(Think, SingleLegalMoveSearchesTwoPlies) {
    protocol_mode = 1;
    min_search_depth = 5;
    set_game_fen("7k/8/8/8/8/8/r7/6rK w - -");   // only Kxg1
    std::string out;
    run(out);
    EXPECT_TRUE(has_line(out, "move h1g1")) << out;
    EXPECT_EQ(iteration_depth, 2);
}

TEST_F(Think, NoLegalMove) {
    protocol_mode = 1;
    set_game_fen("7k/6Q1/6K1/8/8/8/8/8 b - -");
    std::string out;
    EXPECT_EQ(run(out), NO_MOVE);
    EXPECT_NE(out.find("You are in Checkmate!\n"), std::string::npos);
    EXPECT_EQ(out.find("move"), std::string::npos);
    set_game_fen("7k/5Q2/6K1/8/8/8/8/8 b - -");
    EXPECT_EQ(run(out), NO_MOVE);
    EXPECT_NE(out.find("You are in Stalemate!\n"), std::string::npos);
}

TEST_F(Think, StopBeforeAnyMoveStillAnswersWithALegalMove) {
    protocol_mode = 1;
    for (const char* stop : {"?\n", "stop\n"}) {
        for (int uci : {0, 1}) {
            uci_mode = uci;
            set_initial_position(game_position);
            clear_game_record();
            free_hash_tables();
            input_set_test_text(stop);
            std::string out;
            const Move m = run(out);
            const bool plays = stop[0] == '?' || uci;
            const std::string word = uci ? "bestmove " : "move ";
            if (plays) {
                ASSERT_NE(m, NO_MOVE) << stop;
                EXPECT_TRUE(has_line(out, word + move_text(m))) << out;
            }
            EXPECT_EQ(out.find(word + "\n"), std::string::npos) << out;
            EXPECT_EQ(game_ply, plays && !uci ? 1 : 0) << stop << uci;
        }
    }
    uci_mode = 0;
}

TEST_F(Think, ResignLineStopsAndNothingIsPlayed) {
    protocol_mode = 1;
    input_set_test_text("resign\n");
    std::string out;
    run(out);
    EXPECT_EQ(input_code, INPUT_STOP);
    EXPECT_EQ(out.find("move "), std::string::npos);
    EXPECT_EQ(game_ply, 0);
}

TEST_F(Think, AnalysisAppliesTypedMovesAndNeverReports) {
    protocol_mode = uci_mode = 1;
    analyse_mode = 1;
    min_search_depth = 2;
    allocate_hash_tables();
    input_set_test_text("e2e4\n");
    std::string out;
    run(out);
    EXPECT_EQ(input_code, INPUT_PLAY_MOVE);
    EXPECT_EQ(analyse_mode, 1);
    EXPECT_EQ(game_ply, 1);
    EXPECT_EQ(out.find("bestmove"), std::string::npos) << out;
    EXPECT_EQ(hash_entry_count, 0) << "an analysis frees its tables";
    input_set_test_text("undo\n");
    run(out);
    EXPECT_EQ(game_ply, 0);
    input_set_test_text("exit\n");
    run(out);
    EXPECT_EQ(input_code, INPUT_STOP);
    EXPECT_EQ(analyse_mode, 0);
    // Ended input ends the wait as well.
    analyse_mode = 1;
    input_set_test_text("");
    run(out);
    EXPECT_EQ(analyse_mode, 0);
    uci_mode = 0;
}

TEST_F(Think, PonderingNeitherPlaysNorReports) {
    protocol_mode = 1;
    pondering = analyse_mode = 1;
    set_game_fen(BACK_RANK_MATE);
    std::string out;
    run(out);
    EXPECT_EQ(out.find("move "), std::string::npos);
    EXPECT_EQ(game_ply, 0);
    EXPECT_GT(hash_entry_count, 0) << "pondering keeps the tables it warmed";
    pondering = analyse_mode = 0;
}

TEST_F(Think, ResignationNeverWhileAnalysing) {
    resign_enabled = 1;
    iteration_depth = 6;
    own_clock_cs = 100;
    opponent_clock_cs = 200;
    root_static_eval = -500;
    EXPECT_TRUE(resignation_considered());
    analyse_mode = 1;
    EXPECT_FALSE(resignation_considered());
    analyse_mode = 0;
    pondering = 1;
    EXPECT_FALSE(resignation_considered());
    pondering = 0;
    own_clock_cs = 300;
    EXPECT_FALSE(resignation_considered());
}

TEST_F(Think, ResignsBelowTheSkillThreshold) {
    protocol_mode = 1;
    game_in_progress = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(maybe_resign(-600), 0);
    EXPECT_EQ(maybe_resign(-601), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "resign\n");
    EXPECT_EQ(game_in_progress, 0);
    current_skill = 1;
    protocol_mode = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(maybe_resign(-960), 0);
    EXPECT_EQ(maybe_resign(-961), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "I Resign!\n");
    current_skill = 10;
}

TEST_F(Think, ContinueIterating) {
    read_clock();
    node_count = 0;
    stop_search = 0;
    EXPECT_EQ(continue_iterating(0, 3), 0) << "nothing searched";
    node_count = 100;
    min_search_depth = 5;
    EXPECT_EQ(continue_iterating(0, 5), 1);
    EXPECT_EQ(continue_iterating(0, 6), 0) << "move_time 0 ends at the minimum depth";
    move_time = 10.0f;
    search_score = 0;
    EXPECT_EQ(continue_iterating(0, 6), 1);
    stop_search = 1;
    EXPECT_EQ(continue_iterating(0, 3), 0);
    stop_search = 0;

    // Almost out of time, the clock refuses even the iterations up to the minimum depth.
    panic_mode = 1;
    move_time = 0.1f;
    read_clock();
    EXPECT_EQ(continue_iterating(0, 3), 1) << "nothing of the allowance used yet";
    search_start_time.seconds -= 1;
    EXPECT_EQ(continue_iterating(0, 3), 0);
    panic_mode = 0;
    EXPECT_EQ(continue_iterating(0, 3), 1);
}

// A full game record has no room for the engine's move: under an interface no move
// is announced (it could not be played, and the loop would ask again and again), at
// the console automatic play says the record is at its end; COMP still answers.
TEST_F(Think, AFullGameRecordGetsNoMoveThatCannotBePlayed) {
    set_game_fen(BACK_RANK_MATE);
    game_ply = MAX_GAME_PLIES - 1;
    struct Case {
        int protocol, automove;
        const char* printed;
        bool answers;
    } cases[] = {
        {1, 0, "", false},
        {0, 1, "Error - Already on Last Move!\n", false},
        {0, 0, nullptr, true},
    };
    for (const Case& c : cases) {
        protocol_mode = c.protocol;
        automove_active = c.automove;
        std::string out;
        const Move m = run(out);
        EXPECT_EQ(m != NO_MOVE, c.answers) << c.protocol << c.automove;
        if (c.printed) {
            EXPECT_EQ(out, c.printed);
        }
        EXPECT_EQ(game_ply, MAX_GAME_PLIES - 1);
    }
    automove_active = 0;
    protocol_mode = 0;
    game_ply = 0;
}

// However little is left on the clock, the first iteration runs to its end, so the
// move played has had a real search: here the mate in one, not the first move listed.
TEST_F(Think, AlmostNoTimeLeftStillFinishesTheFirstIteration) {
    protocol_mode = 1;
    set_game_fen(BACK_RANK_MATE);
    own_clock_cs = 1;
    opponent_clock_cs = 1000;
    std::string out;
    const Move m = run(out);
    EXPECT_EQ(panic_mode, 1);
    EXPECT_EQ(move_text(m), "a1a8") << out;
    EXPECT_TRUE(has_line(out, "move a1a8")) << out;
    own_clock_cs = opponent_clock_cs = 30000;
}

// The most that the time rule can allow a search in sudden death with `clock_cs`
// left and less than 8 s of it, while a root move is searched: a tenth of a second, lengthened when a root move
// scores below the last iteration by at most (base_incr / 10) to the fifth power,
// but never beyond half the clock, and cut to nothing by such a fall under 4 s.
double panic_allowance_cap_cs(int clock_cs) {
    const double tenth = 10.0;
    const double half_clock = clock_cs * 0.5;
    if (half_clock < 200.0) return tenth;
    return std::max(tenth, std::min(tenth * std::pow(base_incr * 0.1, 5.0), half_clock));
}

// An xboard search in sudden death with almost nothing on the clock: however deep
// the minimum depth, the iterations and the answer keep to the time rule, and the
// move is a legal one. The bounds are the rule's own, so that they hold on a fast
// machine (which reaches the iterations where the score falls and the allowance
// grows) as on a slow one (whose last iteration is stopped later after the
// allowance, at the next reading of the clock).
TEST_F(Think, AlmostNoTimeLeftAnswersWithinTheAllowance) {
    protocol_mode = 1;
    post_thinking = 1;
    // Only the clock can stop this search short of 8 plies: they take many seconds
    // here, so that an engine ignoring the clock would break the bounds below even
    // on a machine ten times faster.
    const char* const position = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";
    min_search_depth = 8;
    for (int clock : {1, 50, 300, 700}) {
        set_game_fen(position);
        free_hash_tables();
        own_clock_cs = clock;
        opponent_clock_cs = 1000;
        std::string out;
        const Move m = run(out);
        EXPECT_EQ(panic_mode, 1) << clock;
        EXPECT_EQ(game_ply, 1) << clock;
        EXPECT_TRUE(has_line(out, "move " + move_text(m))) << out;
        Position start = position_from_fen(position);
        EXPECT_TRUE(is_legal_move(start, m)) << clock;

        const double cap_cs = panic_allowance_cap_cs(clock);
        const std::vector<ThinkingLine> lines = thinking_lines(out);
        ASSERT_FALSE(lines.empty()) << out;
        // A new iteration starts only while two thirds of the allowance are left, and
        // between iterations the score cannot have fallen below itself, so that
        // allowance is the plain tenth of a second: a line of an iteration that
        // another followed was printed before that start.
        for (const ThinkingLine& line : lines) {
            if (line.depth < iteration_depth) {
                EXPECT_LE(1.5 * line.time_cs, 10 + 1.5) << "clock " << clock << "\n" << out;
            }
        }
        // The last iteration stops at the first reading of the clock after the
        // allowance: near the root after every move, elsewhere every 4096 nodes of
        // the main search. The time beyond the cap is bounded by what a few such
        // stretches took at this search's own speed.
        const double per_node_cs = search_time_cs / std::max(1.0, static_cast<double>(node_count));
        const double reading_gap_cs = std::max(2.0, 4 * 4096 * per_node_cs);
        EXPECT_LE(search_time_cs, cap_cs + reading_gap_cs)
            << "clock " << clock << ", nodes " << node_count << "\n" << out;
    }
    own_clock_cs = opponent_clock_cs = 30000;
}

// With almost no time left the search still reads the interface's lines.
TEST_F(Think, AlmostNoTimeLeftStillSeesAStopLine) {
    protocol_mode = 1;
    min_search_depth = 8;
    own_clock_cs = 700;
    const struct {
        const char* line;
        int code;
        int plays;
    } cases[] = {
        {"result 1-0 {White mates}\n", INPUT_STOP, 0},
        {"force\n", INPUT_STOP, 0},
        {"?\n", INPUT_NONE, 1},   // moves at once; the code is spent by playing
    };
    for (const auto& c : cases) {
        set_initial_position(game_position);
        clear_game_record();
        free_hash_tables();
        input_set_test_text(c.line);
        std::string out;
        run(out);
        EXPECT_EQ(panic_mode, 1) << c.line;
        EXPECT_EQ(input_code, c.code) << c.line;
        EXPECT_EQ(game_ply, c.plays) << c.line;
        EXPECT_EQ(out.find("move ") != std::string::npos, c.plays != 0) << c.line << out;
        EXPECT_EQ(iteration_depth, 2) << "seen at the first poll: " << c.line;
    }
    own_clock_cs = 30000;
}

// A root search that answers from a script and notes every window it was given.
struct ScriptedRoot {
    static constexpr int SIZE = 4;
    int answers[SIZE];
    int stop_after = 0;          // stop_search is set by this search (1-based), 0 never
    int calls = 0;
    int windows[SIZE][2] = {};
};
ScriptedRoot script;

int scripted_root(Position&, int alpha, int beta, int) {
    ScriptedRoot& r = script;
    r.windows[r.calls][0] = alpha;
    r.windows[r.calls][1] = beta;
    const int s = r.answers[r.calls];
    ++r.calls;
    if (r.calls == r.stop_after) stop_search = 1;
    return s;
}

TEST_F(Think, AspirationWindowAndItsReSearches) {
    const int F = 32767;
    const struct {
        const char* what;
        int iteration, use, answers[3], stop_after;
        int searches, windows[3][2];
        int accepted, line_reset;
        const char* printed;   // the marks of the thinking lines printed by the iteration
    } cases[] = {
        {"iteration 2 has the full window", 2, 1, {500}, 0, 1, {{-F, F}}, 500, 0, ""},
        {"no window without use_window", 3, 0, {500}, 0, 1, {{-F, F}}, 500, 0, ""},
        {"inside the window", 3, 1, {120}, 0, 1, {{65, 135}}, 120, 1, ""},
        {"fail high prints \"!\", then (s - 1, full)", 3, 1, {140, 150}, 0, 2, {{65, 135}, {139, F}}, 150, 0, "!"},
        {"fail low prints nothing, then (full, s + 1)", 3, 1, {65, 40}, 0, 2, {{65, 135}, {-F, 66}}, 40, 0, ""},
        {"a second failure opens the window", 3, 1, {140, 139, 90}, 0, 3, {{65, 135}, {139, F}, {-F, F}}, 90, 0, "!"},
        {"a mate outside the window is taken", 3, 1, {32760}, 0, 1, {{65, 135}}, 32760, 0, "!"},
        {"a stopped failure is taken", 3, 1, {20}, 1, 1, {{65, 135}}, 20, 0, ""},
        {"a stopped re-search is taken", 3, 1, {140, 160}, 2, 2, {{65, 135}, {139, F}}, 160, 0, "!"},
        {"inside but stopped keeps the line flag", 3, 1, {100}, 1, 1, {{65, 135}}, 100, 0, ""},
    };
    protocol_mode = 1;   // the lines print whatever the time
    post_thinking = 1;
    window = 35;
    Position root = game_position;
    compute_hash_key(root);
    for (const auto& c : cases) {
        script = ScriptedRoot{};
        for (int i = 0; i < 3; ++i) script.answers[i] = c.answers[i];
        script.stop_after = c.stop_after;
        use_window = c.use;
        iteration_depth = c.iteration;
        search_score = 100;
        stop_search = 0;
        line_printed = 1;
        window_alpha = window_beta = 0;
        testing::internal::CaptureStdout();
        const int s = search_iteration(root, 0, scripted_root);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(s, c.accepted) << c.what;
        ASSERT_EQ(script.calls, c.searches) << c.what;
        for (int i = 0; i < c.searches; ++i) {
            EXPECT_EQ(script.windows[i][0], c.windows[i][0]) << c.what << " search " << i;
            EXPECT_EQ(script.windows[i][1], c.windows[i][1]) << c.what << " search " << i;
        }
        EXPECT_EQ(line_printed, c.line_reset ? 0 : 1) << c.what;
        std::string found;
        size_t start = 0;
        for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
            found += out[start + 10];   // the mark after the padded score
        EXPECT_EQ(found, c.printed) << c.what << "\n" << out;
    }
    stop_search = 0;
}

TEST_F(Think, EasyMoveAfterAnAspirationIterationOnly) {
    // White's queen takes an undefended rook: the first root capture, clearly best.
    set_game_fen("4k3/8/8/3r4/8/8/8/3QK3 w - -");
    Position root = game_position;
    compute_hash_key(root);
    const Move capture = generated_move(root, "d1d5");
    const struct {
        int iteration, first, best_other;
        Move best;
        int easy_before, easy_after;
    } cases[] = {
        {3, 500, 0, capture, 0, 1},
        {3, 500, 300, capture, 0, 0},                       // not more than the margin better
        {3, 500, 0, generated_move(root, "e1e2"), 0, 0},    // another move was best
        {3, 500, 0, NO_MOVE, 1, 0},
        {2, 500, 0, NO_MOVE, 1, 1},                         // a full-window iteration keeps it
    };
    use_window = 1;
    for (const auto& c : cases) {
        script = ScriptedRoot{};
        script.answers[0] = 0;
        iteration_depth = c.iteration;
        search_score = 0;
        stop_search = 0;
        root_first_exchange = c.first;
        root_best_other_exchange = c.best_other;
        search_best_move = c.best;
        easy_move = c.easy_before;
        search_iteration(root, 0, scripted_root);
        EXPECT_EQ(easy_move, c.easy_after) << c.iteration << " " << c.best_other << " " << move_text(c.best);
    }
    easy_move = 0;
}

TEST_F(Think, RepetitionKeysSinceTheLastIrreversibleMove) {
    compute_hash_key(game_position);
    const uint64_t start = game_position.hash_key;
    for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) play_game_move(m);
    EXPECT_EQ(collect_repetition_keys(), 4);
    EXPECT_EQ(key_history[0], start);
    EXPECT_EQ(key_history[4], start);
    EXPECT_NE(key_history[2], start);

    set_initial_position(game_position);
    clear_game_record();
    play_game_move("e2e4");
    Position after_e4 = game_position;
    compute_hash_key(after_e4);
    play_game_move("g8f6");
    EXPECT_EQ(collect_repetition_keys(), 2);
    EXPECT_EQ(key_history[1], after_e4.hash_key);
    EXPECT_EQ(key_history[0], 0u) << "nothing before the irreversible move";
}

TEST_F(Think, RepeatedPositionIsADrawInTheSearch) {
    // After Nf3 Nf6 Ng1 Ng8 the start position stands again: the repetition is seen
    // below the root.
    for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6"}) play_game_move(m);
    key_history_count = collect_repetition_keys();
    Position p = game_position;
    compute_hash_key(p);
    // f3g1 now repeats the position four plies back with black to move.
    Move m = generated_move(p, "f3g1");
    UndoRecord undo;
    make_move(undo, p, m);
    EXPECT_EQ(is_draw_in_search(p, 1, key_history_count + 1, 1), 1);
    unmake_move(p, m, undo);
}

TEST_F(Think, PrincipalVariationFromTheTable) {
    allocate_hash_tables();
    Position p = game_position;
    compute_hash_key(p);
    Position walk = p;
    for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) {
        const Move move = generated_move(walk, m);
        hash_store(walk, 0, move, 8, BOUND_EXACT, 0, 0);
        UndoRecord undo;
        make_move(undo, walk, move);
    }
    Position before = p;
    build_pv_string(p);
    EXPECT_STREQ(pv_text, "Nf3 Nf6 Ng1 Ng8 &rep.");
    EXPECT_EQ(piece_differences(before, p), "");

    // A stored move that is not legal ends the walk before it is made.
    free_hash_tables();
    allocate_hash_tables();
    hash_store(p, 0, make_move_word(square_named("e2"), square_named("e5")), 8, BOUND_EXACT, 0, 0);
    build_pv_string(p);
    EXPECT_STREQ(pv_text, "");
    EXPECT_EQ(piece_differences(before, p), "");
}

TEST_F(Think, LegalityOfMovesFromTheTable) {
    Position p = game_position;
    EXPECT_TRUE(is_legal_move(p, generated_move(p, "e2e4")));
    EXPECT_FALSE(is_legal_move(p, make_move_word(square_named("e2"), square_named("e5"))));
    EXPECT_FALSE(is_legal_move(p, make_move_word(square_named("e7"), square_named("e5"))));
    EXPECT_FALSE(is_legal_move(p, NO_MOVE));
    Position pinned = position_from_fen("4k3/4r3/8/8/8/8/4B3/4K3 w - -");
    EXPECT_FALSE(is_legal_move(pinned, generated_move(pinned, "e2d3")));
    EXPECT_EQ(move_text(first_legal_move(p)), "a2a4");
}

TEST_F(Think, FixedDepthSearchIsRepeatable) {
    min_search_depth = 4;
    game_srand(5);
    std::string out;
    run(out);
    const uint64_t first = node_count + quiescence_node_count;
    free_hash_tables();
    run(out);
    EXPECT_EQ(node_count + quiescence_node_count, first);
    EXPECT_EQ(iteration_depth, 4);
}

}  // namespace

namespace {

class ThinkWithTablebases : public Think {
protected:
    void SetUp() override {
        Think::SetUp();
        reset_tablebases();
        ASSERT_GT(register_tablebases(tablebase_plain_dir()), 0);
        tablebases_enabled = 1;
    }
    void TearDown() override {
        reset_tablebases();
        Think::TearDown();
    }
};

TEST_F(ThinkWithTablebases, SearchProbesBelowTheRootAndSeesTheMate) {
    set_game_fen("8/8/8/4k3/8/8/8/R3K3 w - -");
    std::string out;
    const Move m = run(out);
    EXPECT_NE(m, NO_MOVE);
    EXPECT_GT(tablebase_hits, 0);
    EXPECT_GT(search_score, 31767) << "a won table position is a mate score";
    EXPECT_NE(out.find("EGTB Probes (Hits) : " + std::to_string(tablebase_probes) + "  (" +
                       std::to_string(tablebase_hits) + ")\n"),
              std::string::npos)
        << out;
    tablebases_enabled = 0;
    run(out);
    EXPECT_EQ(tablebase_probes, 0);
}

}  // namespace

/*
 * Puts the engine's globals into a known state for each search test and restores them afterwards.
 * SetUp copies the game, the settings and the modes into a heap block, then overwrites them with
 * fixed values; TearDown writes the copy back and frees it, so a test's changes to them do not
 * reach the next test. In between, set_game_fen and play_game_move work on the same global game.
 * The free functions at the end get what they work on as arguments: they turn moves into text,
 * find moves by their text and compare positions.
 */
#include "support/search_fixture.h"

#include <cstring>

#include "board/game_record.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/settings.h"
#include "frontend/frontend_settings.h"
#include "platform/platform.h"
#include "search/eval/personality.h"
#include "search/input_poll.h"
#include "search/search_state.h"
#include "search/transposition_table.h"

// Defined here because the header only declares it. A further setting needs three entries to
// survive a test: a field here, a copy in SetUp ahead of the first overwrite, and the way back in
// TearDown.
struct SearchTest::Saved {
    Position position;
    Move moves[MAX_GAME_PLIES];
    UndoRecord undo[MAX_GAME_PLIES];
    int ply;
    int white_skill, black_skill, current_skill, hash_size_exponent, resign_enabled;
    int min_search_depth;
    float move_time;
    int own_clock_cs, opponent_clock_cs, moves_per_control, time_increment, global_alpha, global_beta;
    int protocol_mode, uci_mode, analyse_mode, pondering, ponder_enabled, force_mode, game_in_progress;
    int computer_plays[2];
    int automove_active, epd_test_mode, book_enabled, tablebases_enabled, post_thinking;
};

void SearchTest::SetUp() {
    ensure_tables_initialised();
    apply_personality_defaults();
    saved_ = new Saved{};
    Saved& s = *saved_;
    s.position = game_position;
    memcpy(s.moves, game_moves, sizeof s.moves);
    memcpy(s.undo, game_undo, sizeof s.undo);
    s.ply = game_ply;
    s.white_skill = white_skill;
    s.black_skill = black_skill;
    s.current_skill = current_skill;
    s.hash_size_exponent = hash_size_exponent;
    s.resign_enabled = resign_enabled;
    s.min_search_depth = min_search_depth;
    s.move_time = move_time;
    s.own_clock_cs = own_clock_cs;
    s.opponent_clock_cs = opponent_clock_cs;
    s.moves_per_control = moves_per_control;
    s.time_increment = time_increment;
    s.global_alpha = global_alpha;
    s.global_beta = global_beta;
    s.protocol_mode = protocol_mode;
    s.uci_mode = uci_mode;
    s.analyse_mode = analyse_mode;
    s.pondering = pondering;
    s.ponder_enabled = ponder_enabled;
    s.force_mode = force_mode;
    s.game_in_progress = game_in_progress;
    s.computer_plays[0] = computer_plays[0];
    s.computer_plays[1] = computer_plays[1];
    s.automove_active = automove_active;
    s.epd_test_mode = epd_test_mode;
    s.book_enabled = book_enabled;
    s.tablebases_enabled = tablebases_enabled;
    s.post_thinking = post_thinking;

    // A console search with defaults, small tables and no input.
    white_skill = black_skill = current_skill = 10;
    hash_size_exponent = 10;
    resign_enabled = 0;
    min_search_depth = 5;
    move_time = 10.0f;
    own_clock_cs = opponent_clock_cs = 30000;
    moves_per_control = time_increment = 0;
    global_alpha = -32767;
    global_beta = 32767;
    protocol_mode = uci_mode = analyse_mode = pondering = ponder_enabled = force_mode = 0;
    game_in_progress = 0;
    computer_plays[0] = computer_plays[1] = 0;
    automove_active = epd_test_mode = 0;
    book_enabled = 0;
    tablebases_enabled = 0;
    post_thinking = 1;
    panic_mode = 0;
    input_code = INPUT_NONE;
    quit_requested = 0;
    free_hash_tables();
    // Ended input: nothing arrives during the searches of a test unless it says so.
    input_set_test_text("");
    char scratch[4];
    input_read_line(scratch, sizeof scratch);
    // One fixed seed per test, so that a random choice does not depend on the tests that ran
    // before.
    game_srand(1);
    // Only the position is passed here; a test that needs an empty game record gets one from
    // set_game_fen.
    set_initial_position(game_position);
}

// Reads through saved_ without a check, so it relies on SetUp having run first.
void SearchTest::TearDown() {
    Saved& s = *saved_;
    free_hash_tables();
    game_position = s.position;
    memcpy(game_moves, s.moves, sizeof s.moves);
    memcpy(game_undo, s.undo, sizeof s.undo);
    game_ply = s.ply;
    white_skill = s.white_skill;
    black_skill = s.black_skill;
    current_skill = s.current_skill;
    hash_size_exponent = s.hash_size_exponent;
    resign_enabled = s.resign_enabled;
    min_search_depth = s.min_search_depth;
    move_time = s.move_time;
    own_clock_cs = s.own_clock_cs;
    opponent_clock_cs = s.opponent_clock_cs;
    moves_per_control = s.moves_per_control;
    time_increment = s.time_increment;
    global_alpha = s.global_alpha;
    global_beta = s.global_beta;
    protocol_mode = s.protocol_mode;
    uci_mode = s.uci_mode;
    analyse_mode = s.analyse_mode;
    pondering = s.pondering;
    ponder_enabled = s.ponder_enabled;
    force_mode = s.force_mode;
    game_in_progress = s.game_in_progress;
    computer_plays[0] = s.computer_plays[0];
    computer_plays[1] = s.computer_plays[1];
    automove_active = s.automove_active;
    epd_test_mode = s.epd_test_mode;
    book_enabled = s.book_enabled;
    tablebases_enabled = s.tablebases_enabled;
    post_thinking = s.post_thinking;
    // These three have no field in Saved: they go back to the fixed values that SetUp gives them,
    // not to what they held before the test.
    panic_mode = 0;
    input_code = INPUT_NONE;
    quit_requested = 0;
    apply_personality_defaults();
    input_set_test_text("");
    delete saved_;
    saved_ = nullptr;
}

void SearchTest::set_game_fen(const char* fen) {
    game_position = position_from_fen(fen);
    clear_game_record();
}

// The text is looked up before make_move changes the position it refers to. On unknown text the
// assertion leaves only this function, with the game unchanged, and the calling test runs on. The
// slot after the new move is written too, as the end mark, so the record needs room for one entry
// more than the moves played.
void SearchTest::play_game_move(const char* text) {
    Move m = generated_move(game_position, text);
    ASSERT_NE(m, NO_MOVE) << text;
    game_moves[game_ply] = m;
    make_move(game_undo[game_ply], game_position, m);
    ++game_ply;
    game_moves[game_ply] = NO_MOVE;
}

// Compares texts instead of building a move, so the flags come from the generator. A promotion
// needs its letter: "e7e8" does not match the move written "e7e8q".
Move generated_move(const Position& pos, const char* text) {
    Move list[MAX_MOVES];
    const Move* end = generate_moves(pos, pos.side_to_move, list);
    for (const Move* it = list; it != end; ++it) {
        if (move_text(*it) == text) return *it;
    }
    return NO_MOVE;
}

std::string move_text(Move m) {
    if (m == NO_MOVE) return "none";
    std::string s;
    for (int sq : {move_from(m), move_to(m)}) {
        // Squares count from a8 = 0 along the ranks down to h1 = 63. Square 60 gives 60 & 7 = 4,
        // the file e, and 60 >> 3 = 7, the rank '8' - 7 = '1': "e1".
        s += static_cast<char>('a' + (sq & 7));
        s += static_cast<char>('8' - (sq >> 3));
    }
    // Promotion codes run from 1 to 4 for q, r, n, b; the '?' fills index 0, which the condition
    // keeps out.
    if (move_promotion(m)) s += "?qrnb"[move_promotion(m)];
    return s;
}

// Takes `a` by value: the work fields of `b` are copied over those of the copy, so they compare
// equal and the caller's position stays as it was.
std::string piece_differences(Position a, const Position& b) {
    a.game_stage = b.game_stage;
    a.white_majors = b.white_majors;
    a.black_majors = b.black_majors;
    a.white_minors = b.white_minors;
    a.black_minors = b.black_minors;
    memcpy(a.white_attack_counts, b.white_attack_counts, sizeof a.white_attack_counts);
    memcpy(a.black_attack_counts, b.black_attack_counts, sizeof a.black_attack_counts);
    return position_differences(a, b);
}

// Each studied game is walked from its first move: the winner's moves that the book
// already knows are reinforced, and the first winning move the book lacks is
// learned, as a new move of a known position or as a new position; then the game
// is left. Drawn games, when accepted, teach both sides' moves.
#include "frontend/pgn_study.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/position.h"
#include "frontend/book.h"
#include "frontend/file_questions.h"
#include "frontend/pgn_reader.h"

namespace {

struct StudySettings {
    int max_ply;
    int min_elo;
    int min_length;
    bool accept_draws;
    bool verbose;
    bool weight_by_elo;
};

struct StudyCounts {
    int games;
    int new_positions;
    int new_moves;
    int longest_line;
};

bool ask_settings(StudySettings& s) {
    return ask_number("Maximum Number of Ply to Examine [>=1] : ", 1, INT_MAX, &s.max_ply) &&
           ask_number("Minimum ELO of Winning Player [>=0] : ", 0, INT_MAX, &s.min_elo) &&
           ask_number("Minimum Game Length (ply) [>=1] : ", 1, INT_MAX, &s.min_length) &&
           ask_yes_no("Accept Drawn Games? [Y/N] : ", &s.accept_draws) &&
           ask_yes_no("Verbose Output? [Y/N] : ", &s.verbose) &&
           ask_yes_no("Weight Moves by ELO? [Y/N] : ", &s.weight_by_elo);
}

void print_progress(const StudySettings& s, int game_number, int plies, int result, int elo) {
    if (!s.verbose) {
        if (game_number % 1000 == 0) printf("[%d]", game_number);
        else if (game_number % 100 == 0) printf("x");
        else printf(".");
        return;
    }
    printf("\nLoaded Game Number %d  :  %d Moves, Winner = ", game_number, plies);
    if (result == PGN_OTHER_RESULT) {
        printf("Drawn  ");
    } else {
        printf(result == PGN_WHITE_WON ? "White  " : "Black  ");
        printf("Winning ELO = ");
        if (elo < 1) printf("Unknown");
        else printf("%d", elo);
    }
    printf("\n");
    if (elo < s.min_elo) printf("Winner's ELO (%d) too low - Skipping!\n", elo);
    if (plies < s.min_length) printf("Game too short (%d moves) - Skipping!\n", plies);
    if (!s.accept_draws && result == PGN_OTHER_RESULT) printf("Game was a draw - Skipping!\n");
}

void study_game(const Move* moves, int count, int result, int elo, const StudySettings& s, StudyCounts& counts) {
    const int weight = s.weight_by_elo ? elo_weight(elo) : 1;
    Position pos;
    set_initial_scratch_position(pos);
    for (int ply = 0;; ++ply) {
        if (s.verbose) printf("%d ", ply + 1);
        if (ply >= count || ply >= s.max_ply) return;
        if (ply > counts.longest_line) counts.longest_line = ply;
        const Move m = moves[ply];
        const bool learned = result == PGN_OTHER_RESULT || (result == PGN_WHITE_WON && pos.side_to_move == WHITE) ||
                             (result == PGN_BLACK_WON && pos.side_to_move == BLACK);
        if (learned) {
            char key[112];
            format_position_key(pos, key);
            const int index = find_book_entry(key);
            if (index < 0) {
                const int added = add_book_entry(key);
                if (added < 0 || !add_book_move(added, m, weight)) return;
                if (s.verbose) {
                    printf("\nLearning New Position %s\n", key);
                    printf("Best Move ");
                    print_move_coordinates(m, false, stdout);
                }
                ++counts.new_positions;
                return;
            }
            BookEntry& entry = book_entries[index];
            bool known = false;
            for (int j = 0; j < entry.move_count && !known; ++j) {
                if (complete_special_flag_in(pos, entry.moves[j]) != m) continue;
                known = true;
                // A weight of 0 or less marks a move the book must never play.
                // The sum stops at the largest weight the book holds, so that a
                // heavily played move never wraps round to a forbidden one.
                if (entry.weights[j] > 0) {
                    const int64_t sum = static_cast<int64_t>(entry.weights[j]) + weight;
                    entry.weights[j] = static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum);
                }
            }
            if (!known) {
                // A position that holds as many moves as an entry can count learns
                // nothing more; the game is left as after a novelty.
                if (!add_book_move(index, m, weight)) return;
                if (s.verbose) {
                    printf("\nExisting Position %s\n", key);
                    printf("Added New Move ");
                    print_move_coordinates(m, false, stdout);
                }
                ++counts.new_moves;
                return;
            }
        }
        UndoRecord undo;
        make_move(undo, pos, m);
    }
}

}  // namespace

void study_pgn_file() {
    char name[ANSWER_NAME_SIZE];
    FILE* file = ask_and_open_file("Directory of PGN Files\n\n", CandidateFiles::PGN, ".pgn", name);
    if (!file) return;
    StudySettings s;
    if (!ask_settings(s)) {
        fclose(file);
        return;
    }
    if (!s.verbose) printf("Studying ");

    StudyCounts counts = {0, 0, 0, 0};
    PgnFile input{file};
    for (;;) {
        int result, plies, elo;
        bool no_moves;
        Move* moves = read_pgn_game(input, &result, &plies, &elo, nullptr, nullptr, &no_moves);
        if (!moves) {
            // A game without moves (a forfeit) has nothing to teach and is not
            // counted; the games after it are studied.
            if (no_moves) {
                if (pgn_file_ended(input)) break;
                continue;
            }
            printf("x");
            break;
        }
        ++counts.games;
        print_progress(s, counts.games, plies, result, elo);
        const bool skipped = elo < s.min_elo || plies < s.min_length || (result == PGN_OTHER_RESULT && !s.accept_draws);
        if (!skipped) {
            study_game(moves, plies, result, elo, s, counts);
            if (s.verbose) printf("\n");
        }
        free(moves);
        if (pgn_file_ended(input)) break;
    }
    fclose(file);

    printf("\nFile %s Studied\n", name);
    printf("Total Games         : %d\n", counts.games);
    printf("Total New Positions : %d\n", counts.new_positions);
    printf("Total New Moves     : %d\n", counts.new_moves);
    printf("Longest Line        : %d\n\n", counts.longest_line);
    printf("Type 'savebook' to write out the new positions\n\n");
}

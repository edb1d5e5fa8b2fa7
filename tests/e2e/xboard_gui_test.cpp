// Games under the real xboard (Debian's, headless under Xvfb) from positions loaded
// into the GUI. xboard judges every move and every claim by the FEN it holds, so
// the engine must get that FEN, castling rights and en-passant square included:
// it asks for set-up positions as FEN in its feature reply. The opponent is
// cycling_opponent, which plays a fixed cycle of moves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "e2e/engine_runner.h"

namespace {

const char* const XBOARD = "/usr/games/xboard";

bool have_program(const std::string& name) {
    for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"})
        if (access((std::string(dir) + "/" + name).c_str(), X_OK) == 0) return true;
    return false;
}

struct GuiGame {
    std::string pgn;         // the game as xboard saved it
    std::string debug_log;   // every line xboard exchanged with both engines
    std::string xboard_out;
    int exit_code = -1;
};

int run_program(const std::vector<std::string>& args, const std::string& dir, const std::string& output) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        // xboard reads and may write settings in the home folder: give it a fresh one.
        setenv("HOME", dir.c_str(), 1);
        if (!freopen(output.c_str(), "w", stdout) || !freopen(output.c_str(), "a", stderr)) _exit(126);
        if (!freopen("/dev/null", "r", stdin)) _exit(126);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The engine's seat in xboard's first game: its first program plays white, its
// second black, whoever is to move.
enum Seat { ENGINE_WHITE, ENGINE_BLACK };

// One game of the engine against the cycling opponent at 40 moves in 20 seconds,
// from `start`: a FEN, or a PGN game (it begins with a tag) that xboard loads and
// plays on from its last move.
GuiGame play_under_xboard(const std::string& start, const std::string& opponent_args, Seat seat = ENGINE_WHITE) {
    GuiGame game;
    const std::string dir = make_temp_dir();
    const bool loaded_game = start.rfind("[", 0) == 0;
    const std::string start_file = dir + (loaded_game ? "/start.pgn" : "/start.fen");
    write_file(start_file, start + "\n");
    const std::string opponent = std::string(CYCLING_OPPONENT) + " " + opponent_args;
    const std::vector<std::string> args = {
        "timeout", "-k", "10", "240", "xvfb-run", "-a", "-s", "-screen 0 1024x768x24", XBOARD, "-noGUI",
        "-xexit", "-xponder", "-autoCallFlag", "true", "-testLegality", "true", "-testClaims", "true",
        "-saveSettingsOnExit", "false", "-fcp", seat == ENGINE_WHITE ? engine_binary() : opponent, "-fd", dir,
        "-firstIsUCI", "false", "-scp", seat == ENGINE_WHITE ? opponent : engine_binary(), "-sd", dir,
        "-secondIsUCI", "false", "-matchGames", "1", "-tc", "0:20", "-mps", "40", "-saveGameFile",
        dir + "/games.pgn", "-debugMode", "true", "-nameOfDebugFile", dir + "/debug.log", "-engineDebugOutput", "1",
        loaded_game ? "-loadGameFile" : "-loadPositionFile", start_file,
        loaded_game ? "-loadGameIndex" : "-loadPositionIndex", "1",
    };
    // Two servers started at the same moment may pick the same display number; the
    // loser fails at once and tries again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        game.exit_code = run_program(args, dir, dir + "/xboard.out");
        game.xboard_out = read_file(dir + "/xboard.out");
        if (game.xboard_out.find("Xvfb failed to start") == std::string::npos) break;
        usleep(200000 * (attempt + 1) + 100000 * (getpid() % 5));
    }
    game.pgn = read_file(dir + "/games.pgn");
    game.debug_log = read_file(dir + "/debug.log");
    std::filesystem::remove_all(dir);
    return game;
}

// The moves the engine sent, as it wrote them.
std::vector<std::string> engine_moves(const std::string& debug_log) {
    std::vector<std::string> moves;
    const std::string mark = "<first : move ";
    for (size_t at = debug_log.find(mark); at != std::string::npos; at = debug_log.find(mark, at + 1)) {
        const size_t from = at + mark.size();
        moves.push_back(debug_log.substr(from, debug_log.find_first_of("\r\n", from) - from));
    }
    return moves;
}

// The movetext of a saved game as one line, without comments: "1... Qf1+ 2. Kh2 ...".
std::string movetext(const std::string& pgn) {
    std::string text;
    for (size_t i = pgn.find("\n1"); i < pgn.size(); ++i) {
        if (pgn[i] == '{') {
            i = pgn.find('}', i);
            if (i == std::string::npos) break;
        } else if (pgn[i] == '\n' || pgn[i] == ' ') {
            if (!text.empty() && text.back() != ' ') text += ' ';
        } else {
            text += pgn[i];
        }
    }
    return text;
}

class XboardGui : public ::testing::Test {
  protected:
    void SetUp() override {
        if (access(XBOARD, X_OK) != 0 || !have_program("xvfb-run") || !have_program("xauth"))
            GTEST_SKIP() << "needs Debian's xboard, xvfb and xauth";
    }
};

TEST_F(XboardGui, SetUpPositionsReachTheEngineWithTheirCastlingRightsAndEnPassantSquare) {
    const struct {
        const char* what;
        const char* fen;
        const char* opponent;     // cycling_opponent's arguments
        const char* result;       // the PGN's Result tag
        int engine_moves;         // at least this many
        const char* ending;       // xboard's reason, the comment before the result
        const char* last_moves;   // the end of the movetext, without comments
    } cases[] = {
        // King and rooks at home without castling rights: the engine never castles
        // (given the board alone, it castled at its fourth move). The opponent
        // shuffles its rook and resigns after five moves; it plays blind, so a
        // move the engine's play made illegal ends the game earlier, in a win too.
        {"no castling rights", "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w - - 4 4",
         "--resign-after 5 h8g8 g8h8", "1-0", 4, nullptr, nullptr},
        // exd3 e.p. is possible in the start position only, so that position is not
        // repeated when the king comes back to h1 (the engine's king moves are
        // forced); the engine claims the draw when Qf1+ stands on the board for the
        // third time, and xboard checks the claim.
        {"en passant in the start position", "4k3/R7/1R6/8/3Pp3/7P/5q2/7K b - d3 0 1", "f2f1 f1f2", "1/2-1/2", 4,
         "{Draw by Repetition}", "5. Kh1 Qf1+"},
    };
    for (const auto& c : cases) {
        const GuiGame game = play_under_xboard(c.fen, c.opponent);
        const std::string context = std::string(c.what) + "\n--- xboard:\n" + game.xboard_out + "\n--- pgn:\n" +
                                    game.pgn + "\n--- debug log:\n" + game.debug_log;
        ASSERT_EQ(game.exit_code, 0) << context;
        const std::string fen(c.fen);
        const std::string board_and_rights = fen.substr(0, fen.rfind(' ', fen.rfind(' ') - 1));
        EXPECT_NE(game.debug_log.find(">first : setboard " + board_and_rights + " "), std::string::npos) << context;
        EXPECT_EQ(game.debug_log.find(">first : edit"), std::string::npos) << context;
        EXPECT_NE(game.pgn.find("[Result \"" + std::string(c.result) + "\"]"), std::string::npos) << context;
        const std::vector<std::string> moves = engine_moves(game.debug_log);
        EXPECT_GE(moves.size(), static_cast<size_t>(c.engine_moves)) << context;
        for (const std::string& m : moves) EXPECT_TRUE(m != "O-O" && m != "e1g1" && m != "O-O-O" && m != "e1c1") << context;
        if (c.ending) {
            EXPECT_NE(game.pgn.find(std::string(c.ending) + " " + c.result), std::string::npos) << context;
        }
        if (c.last_moves) {
            const std::string text = movetext(game.pgn);
            EXPECT_NE(text.find(std::string(c.last_moves) + " " + c.result), std::string::npos) << text << "\n" << context;
        }
    }
}

// A claim that xboard finds false loses the game. The engine claims a repetition
// only where xboard finds it too, and a claim that follows the engine's move reaches
// xboard with that move, before the opponent's answer can change the position.
TEST_F(XboardGui, DrawClaimsHoldWhereXboardJudgesThem) {
    // White's rook walks a7 ... f1 rank by rank, then its king a2 ... e3, while
    // Black's king goes between g8 and h8: 99 plies without capture or pawn move.
    std::string quiet_plies;
    const char* const rook_path[] = {"e7", "d7", "c7", "b7", "a7", "a6", "b6", "c6", "d6", "e6", "f6", "f5", "e5", "d5",
                                     "c5", "b5", "a5", "a4", "b4", "c4", "d4", "e4", "f4", "f3", "e3", "d3", "c3", "b3",
                                     "a3", "a2", "b2", "c2", "d2", "e2", "f2", "f1", "e1", "d1", "c1", "b1"};
    const char* const king_path[] = {"a2", "a3", "a4", "a5", "a6", "a7", "b6", "c5", "d4", "e3"};
    std::vector<std::string> white;
    for (const char* s : rook_path) white.push_back(std::string("R") + s);
    for (const char* s : king_path) white.push_back(std::string("K") + s);
    ASSERT_EQ(white.size(), 50u);
    for (size_t i = 0; i < white.size(); ++i) {
        quiet_plies += std::to_string(i + 1) + ". " + white[i] + " ";
        if (i + 1 < white.size()) quiet_plies += i % 2 ? "Kh8 " : "Kg8 ";
    }

    const struct {
        const char* what;
        std::string start;        // a FEN, or a PGN game xboard plays on from
        const char* opponent;     // cycling_opponent's arguments
        Seat seat;
        const char* ending;       // xboard's reason and the result
        const char* last_moves;   // how the movetext ends, without comments (a regular expression)
    } cases[] = {
        // No pawn can take on a3, but xboard counts the FEN's square: the position
        // after 5. Kg1 has stood on the board twice, not three times. The opponent
        // answers after a pause, so that even a claim written apart from its move is
        // judged on the position it was made for: these two cases try the square
        // alone, and the fifty-move case, answered at once, the one write. The
        // checks force the engine's king moves.
        {"the set-up position's square", "6rk/8/b7/2p5/P7/8/5nPP/6K1 b - a3 0 1", "--pause-ms 300 f2h3 h3f2",
         ENGINE_WHITE, "{Draw by Repetition} 1/2-1/2", R"(5\. Kg1 Nh3\+ 1/2-1/2)"},
        // The b4 pawn beside a4 is pinned; xboard records the square all the same.
        {"a double push beside a pinned pawn", "[FEN \"1k4r1/8/b7/8/1p6/8/P4nPP/1R4K1 w - - 0 1\"]\n\n1. a4 *",
         "--pause-ms 300 f2h3 h3f2", ENGINE_WHITE, "{Draw by Repetition} 1/2-1/2", R"(5\. Kg1 Nh3\+ 1/2-1/2)"},
        // The engine's 100th quiet ply gives the claim; the opponent answers with a
        // pawn move at once, and xboard must read the claim before that answer.
        {"the fifty moves", "[FEN \"7k/5R2/8/8/8/8/7P/K7 w - - 0 1\"]\n\n" + quiet_plies + "*", "h2h3", ENGINE_BLACK,
         "{Draw by Fifty Move Rule} 1/2-1/2", R"(50\. Ke3 K[a-h][1-8] 1/2-1/2)"},
    };
    for (const auto& c : cases) {
        const GuiGame game = play_under_xboard(c.start, c.opponent, c.seat);
        const std::string context = std::string(c.what) + "\n--- xboard:\n" + game.xboard_out + "\n--- pgn:\n" +
                                    game.pgn + "\n--- debug log:\n" + game.debug_log;
        ASSERT_EQ(game.exit_code, 0) << context;
        EXPECT_NE(game.pgn.find("[Result \"1/2-1/2\"]"), std::string::npos) << context;
        EXPECT_NE(game.pgn.find(c.ending), std::string::npos) << context;
        EXPECT_EQ(game.pgn.find("False"), std::string::npos) << context;
        const std::string text = movetext(game.pgn);
        EXPECT_TRUE(std::regex_search(text, std::regex(c.last_moves))) << text << "\n" << context;
    }
}

}  // namespace

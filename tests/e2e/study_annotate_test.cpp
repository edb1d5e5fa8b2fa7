#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>

#include "e2e/console_text.h"
#include "e2e/engine_runner.h"

namespace {

const std::string DATA = OSVARIN_TEST_DATA_DIR;
const std::string START_KEY = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// A folder of its own holding copies of the test games, removed at the end.
struct Folder : TempFolder {
    Folder()
        : TempFolder({{"opening.pgn", read_file(DATA + "/book_opening.pgn")},
                      {"stalemate.pgn", read_file(DATA + "/stalemate_game.pgn")}}) {}
};

TEST(Study, GrowsTheBookThatSavebookWritesAndLeavesTheGameAlone) {
    Folder folder;
    write_file(folder.path("book.dat"), START_KEY + "\ne2e4{3} d2d4{1}\n#END#");
    std::vector<std::string> replies = console_replies(
        {"a3", "study", "opening", "10", "0", "1", "y", "n", "y", "savebook", "grown.dat", "moves 1 1", "fen"},
        nullptr, folder.options);
    ASSERT_EQ(replies.size(), 7u);
    EXPECT_EQ(replies[2],
              "Directory of PGN Files\n\nopening.pgn\nstalemate.pgn\n\nPlease Choose : opening.pgn Loaded OK!\n"
              "Maximum Number of Ply to Examine [>=1] : Minimum ELO of Winning Player [>=0] : "
              "Minimum Game Length (ply) [>=1] : Accept Drawn Games? [Y/N] : Verbose Output? [Y/N] : "
              "Weight Moves by ELO? [Y/N] : Studying ..\nFile opening.pgn Studied\n"
              "Total Games         : 2\nTotal New Positions : 2\nTotal New Moves     : 0\n"
              "Longest Line        : 2\n\nType 'savebook' to write out the new positions\n\n");
    // Game 1 (1-0, rated 2500: weight 3) reinforces e4 and teaches Nf3; game 2 (no
    // result, unrated: weight 1) reinforces d4 and teaches d5.
    EXPECT_EQ(read_file(folder.path("grown.dat")),
              START_KEY + "\ne2e4{6} d2d4{2}\n"
              "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6\ng1f3{3}\n"
              "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3\nd7d5{1}\n#END#");
    EXPECT_EQ(replies[4], "\n1.    a2a3    \n\n");
    EXPECT_EQ(replies[5], "FEN is : rnbqkbnr/pppppppp/8/8/8/P7/1PPPPPPP/RNBQKBNR b KQkq -\n");
}

// Annotates the book move of one game and the stalemating move of another.
const std::vector<std::string> ANNOTATION_RUN = {
    "e4",
    "annotate", "opening", "1", "w", "1-1", "0", "notes.log", "notes.pgn",
    "annotate", "stalemate.pgn", "1", "W", "10", "0", "notes.log", "notes.pgn",
    "moves 1 1", "fen",
};

TEST(Annotate, WritesTheLogAndTheAnnotatedGames) {
    Folder folder;
    write_file(folder.path("book.dat"), START_KEY + "\ne2e4{3} d2d4{1}\n#END#");
    std::vector<std::string> replies = console_replies(ANNOTATION_RUN, nullptr, folder.options);
    ASSERT_EQ(replies.size(), 7u);

    const std::string& first = replies[2];
    EXPECT_NE(first.find("Please Choose : opening.pgn Loaded OK!\n"
                         "Maximum Thinking Time Per Move (seconds) : "
                         "Annotate For Which Side [(B)lack (W)hite (A)ll (N)ame] : "
                         "Annotate Which Moves? (e.g. '5' (start at 5) or '6-20') : "
                         "Minimum Score Margin for Annotation (centipawns) : "
                         "Output Log File ('.' for none) : notes.log Opened OK!\n"
                         "Output PGN File ('.' for none) : notes.pgn Opened OK!\n"
                         "\nLoaded Game Number 1  :  5 Moves, Winner = White  \n"
                         "\n[1W] Move Played: e4\nMove Found in Opening Book.  Weighting 75%\n"
                         "\n**  Osvarin Agrees with the Move Played in the Game\n\n"
                         "\n[1B] Move Played: e5\nSkipping Move by Black\n"
                         "\n[2W] Move Played: Nf3\nSkipping Move by White\n"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("\nLoaded Game Number 2  :  3 Moves, Winner = Drawn  \n"), std::string::npos);
    EXPECT_NE(first.find("\nFile opening.pgn Studied\nTotal Games Annotated : 2\n"), std::string::npos);

    const std::string& second = replies[3];
    EXPECT_NE(second.find("\n[10W] Move Played: Qe6\n"), std::string::npos) << second;
    EXPECT_NE(second.find("\n!!  Osvarin Disagrees! Analysing the Move Played in the Game\n\n"), std::string::npos);
    EXPECT_EQ(second.find("Stalemate"), std::string::npos) << "the stalemate is scored, not searched";
    EXPECT_NE(second.find("\nFile stalemate.pgn Studied\nTotal Games Annotated : 1\n"), std::string::npos);

    // The game in progress is back.
    EXPECT_EQ(replies[4], "\n1.    e2e4    \n\n");
    EXPECT_EQ(replies[5], "FEN is : rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3\n");

    const std::string log = read_file(folder.path("notes.log"));
    EXPECT_EQ(log.substr(0, 300),
              std::string("Annotation by Osvarin Zozu 11 ZQ\nTime per Position = 1 Second(s)\n"
                          "\nLoaded Game Number 1  :  5 Moves\n"
                          "\n[1W] Move Played: e4\nMove Found in Opening Book.  Weighting 75%\n"
                          "\n[1B] Move Played: e5\nSkipping Move by Black\n"
                          "\n[2W] Move Played: Nf3\nSkipping Move by White\n"
                          "\n[2B] Move Played: Nc6\nSkipping Move by Black\n"
                          "\n[3W] Move Played: Bb5\nSkipping Move by White\n"
                          "\n----------------\nEnd Of Game\n----------------\n\n")
                  .substr(0, 300));
    // The stalemating move: the engine's own choice is searched, the game move is
    // worth a draw, and the difference is the estimated loss.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        log, m,
        std::regex("\n\\[10W\\] Move Played: Qe6\n"
                   "2Q2bnr/4p1pq/5pkr/7p/7P/4P3/PPPP1PP1/RNB1KBNR w KQ - acd [0-9]+; acn [0-9]+; "
                   "acs [0-9]+\\.[0-9][0-9]; ce ([0-9]+); pv [^\n]+\n"
                   "!!  Osvarin Disagrees with the Move Played\n"
                   "Analysing the Move Played in the Game\n"
                   "acd 0; acn 0; acs 0\\.00; ce 0\n"
                   "Estimated Loss : ([0-9]+) centipawn\\(s\\)\n"
                   "\n----------------\nEnd Of Game\n----------------\n\n$")))
        << log;
    EXPECT_EQ(m[1], m[2]);
    EXPECT_GT(std::stoi(m[1]), 1000);

    // The second game has no White tag: its white player has no name, not the
    // first game's.
    const std::string pgn = read_file(folder.path("notes.pgn"));
    const std::string header =
        "\\[Event \"Annotated Game\"\\]\n\\[Date \"[0-9][0-9]/[0-9][0-9]/[0-9][0-9]\"\\]\n\\[Number \"1\"\\]\n";
    ASSERT_TRUE(std::regex_search(
        pgn, std::regex("^" + header +
                        "\\[White \"FIRST PLAYER\"\\]\n\\[Black \"SECOND PLAYER\"\\]\n\\[Result \"1-0\"\\]\n"
                        "\\[Annotator \"Osvarin Zozu 11 ZQ\"\\]\n\\{Annotating for White Only\\}\n"
                        "\\{Time per Position = 1 Second\\(s\\)\\}\n\n"
                        "1. e4 e5 2. Nf3 Nc6 3. Bb5  1-0\n\n"
                        "\\[Event \"Annotated Game\"\\]\n\\[Date \"[^\"]+\"\\]\n\\[Number \"2\"\\]\n"
                        "\\[White \"\"\\]\n\\[Black \"THIRD PLAYER\"\\]\n"
                        "\\[Result \"1/2-1/2\"\\]\n\\[Annotator \"Osvarin Zozu 11 ZQ\"\\]\n"
                        "\\{Annotating for White Only\\}\n\\{Time per Position = 1 Second\\(s\\)\\}\n\n"
                        "1. d4 d5 2. c4  1/2-1/2\n\n")))
        << pgn;
    // Moves wrap once a line has more than 50 counted characters; the comment holds
    // the game move with its value and the engine's move with its score.
    ASSERT_TRUE(std::regex_search(
        pgn, std::regex("\\[White \"SAMUEL LOYD\"\\]\n\\[Black \"COMPOSED\"\\]\n\\[Result \"1/2-1/2\"\\]\n"
                        "\\[Annotator \"Osvarin Zozu 11 ZQ\"\\]\n\\{Annotating for White Only\\}\n"
                        "\\{Time per Position = 1 Second\\(s\\)\\}\n\n"
                        "1. e3 a5 2. Qh5 Ra6 3. Qxa5 h5 4. h4 Rah6 5. Qxc7 f6 \n"
                        "6. Qxd7\\+ Kf7 7. Qxb7 Qd3 8. Qxb8 Qh7 9. Qxc8 Kg6 10. Qe6 \n"
                        "\\{Qe6 0.00, [^ ]+ [0-9]+\\.[0-9][0-9]\\}  1/2-1/2\n\n$")))
        << pgn;
}

TEST(Annotate, AMatingGameMoveIsWorthAMateAndABookChoiceIsSearched) {
    Folder folder;
    // Black has two mates, Qh4# and Bg3#; the game plays the first.
    write_file(folder.path("mate.pgn"),
               "[White \"A\"]\n[Black \"B\"]\n[Result \"0-1\"]\n\n1. f3 e6 2. g4 Bd6 3. h3 Qh4# 0-1\n");
    // The book answers the position before the mate with another move, which has no
    // score to set against the game move: the engine searches for its own choice.
    write_file(folder.path("book.dat"), "rnbqk1nr/pppp1ppp/3bp3/8/6P1/5P1P/PPPPP3/RNBQKBNR b KQkq -\na7a6{1}\n#END#");
    std::vector<std::string> replies = console_replies(
        {"annotate", "mate", "1", "b", "3", "0", "notes.log", "notes.pgn"}, nullptr, folder.options);
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_NE(replies[1].find("\n[3B] Move Played: Qh4#\na7a6   <Book 100%>\nCurrent Position = "), std::string::npos)
        << replies[1];
    EXPECT_NE(replies[1].find("Best Move = Bg3#\nMove Score = 32766\n\n"
                              "!!  Osvarin Disagrees! Analysing the Move Played in the Game\n\n"
                              "\nFile mate.pgn Studied\n"),
              std::string::npos)
        << replies[1];
    // The searched mate and the mate of the game move, which leaves no reply to search.
    const std::string log = read_file(folder.path("notes.log"));
    EXPECT_TRUE(std::regex_search(
        log, std::regex("\n\\[3B\\] Move Played: Qh4#\n"
                        "rnbqk1nr/pppp1ppp/3bp3/8/6P1/5P1P/PPPPP3/RNBQKBNR b KQkq - acd 2; acn [1-9][0-9]*; "
                        "acs [0-9.]+; ce 32766; pv Bg3#\n"
                        "!!  Osvarin Disagrees with the Move Played\nAnalysing the Move Played in the Game\n"
                        "acd 0; acn 0; acs 0\\.00; ce 32766\n"
                        "Osvarin Reckons the Game Move is Equivalent\n"
                        "\n----------------\nEnd Of Game\n----------------\n\n$")))
        << log;
    const std::string pgn = read_file(folder.path("notes.pgn"));
    EXPECT_NE(pgn.find("\n\n1. f3 e6 2. g4 Bd6 3. h3 Qh4#  0-1\n\n"), std::string::npos) << pgn;
}

// A game move that leads to a position of the book is valued by a search of that
// position, not by the book's answer, and the verdict follows the two scores.
TEST(Annotate, AGameMoveIntoTheBookIsValuedByASearch) {
    struct Case {
        const char* game;
        const char* book_key;   // the position after the annotated game move
        const char* book_move;
        const char* side;
        const char* range;
        bool must_disagree;     // the engine's choice after 1. e4 varies with the depth reached
        int least_loss;
    };
    const Case cases[] = {
        {"1. e4 e5 2. Nf3 1-0", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6", "g1f3", "B", "1",
         false, INT_MIN},
        // The queen is left to the bishop.
        {"1. e4 d5 2. Qg4 Bxg4 0-1", "rnbqkbnr/ppp1pppp/8/3p4/4P1Q1/8/PPPP1PPP/RNB1KBNR b KQkq -", "c8g4", "W",
         "2-2", true, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        Folder folder;
        write_file(folder.path("a.pgn"), std::string("[Event \"Test\"]\n[White \"A\"]\n[Black \"B\"]\n\n") + c.game + "\n");
        write_file(folder.path("book.dat"), std::string(c.book_key) + "\n" + c.book_move + "{1}\n#END#");
        std::vector<std::string> replies =
            console_replies({"annotate", "a", "1", c.side, c.range, "0", "log.txt", "."}, nullptr, folder.options);
        ASSERT_EQ(replies.size(), 3u);
        EXPECT_EQ(replies[1].find("<Book"), std::string::npos) << replies[1];

        const std::string log = read_file(folder.path("log.txt"));
        std::smatch m;
        const bool analysed = std::regex_search(
            log, m,
            std::regex(" acd [0-9]+; acn [0-9]+; acs [0-9.]+; ce (-?[0-9]+); pv [^\n]*\n"
                       "!!  Osvarin Disagrees with the Move Played\nAnalysing the Move Played in the Game\n"
                       "acd ([0-9]+); acn ([0-9]+); acs [0-9.]+; ce (-?[0-9]+)\n([^\n]*)\n"));
        if (c.must_disagree) {
            ASSERT_TRUE(analysed) << log;
        }
        if (!analysed) {
            EXPECT_NE(log.find("**  Osvarin Agrees with the Move Played\n"), std::string::npos) << log;
            continue;
        }
        EXPECT_GE(std::stoi(m[2]), 2) << log;
        EXPECT_GT(std::stoll(m[3]), 0) << log;
        const int engine_score = std::stoi(m[1]);
        const int value = std::stoi(m[4]);
        const std::string verdict = m[5];
        if (value < engine_score)
            EXPECT_EQ(verdict, "Estimated Loss : " + std::to_string(engine_score - value) + " centipawn(s)");
        else if (value > engine_score)
            EXPECT_EQ(verdict, "Osvarin Changes its Mind - The Game Move is Better");
        else
            EXPECT_EQ(verdict, "Osvarin Reckons the Game Move is Equivalent");
        EXPECT_GE(engine_score - value, c.least_loss) << log;
    }
}

TEST(Annotate, UnderAnInterfaceItSearchesAsAtTheConsoleAndGivesTheModeBack) {
    Folder folder;
    // The reply comes with 5 s on the clock, so that it takes a fraction of a second
    // however the score of its search moves.
    EngineRun run = run_engine("xboard\nannotate\nstalemate\n1\nw\n10\n0\n.\n.\nfen\ntime 500\notim 500\ne4\n",
                               folder.options);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.out.find("Total Games Annotated : 1\n"), std::string::npos) << run.out;
    const size_t annotated = run.out.find("Total Games Annotated");
    EXPECT_EQ(run.out.find("\nmove "), run.out.find("\nmove ", annotated)) << "the annotation plays no move";
    EXPECT_NE(run.out.find("FEN is : " + START_KEY + "\n"), std::string::npos);
    // Back under the interface: its move gets the engine's reply.
    EXPECT_NE(run.out.find("\nmove ", annotated), std::string::npos) << run.out;
}

// Far more games than a read buffer holds, so a file written while it is read
// would keep growing under its reader.
std::string many_games(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "[Event \"Game " + std::to_string(i) + "\"]\n[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n"
                "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 1-0\n\n";
    return text;
}

TEST(Annotate, NoOutputIsThePgnFileBeingReadAndThePgnOutputIsNotTheLog) {
    const std::string games = many_games(3000);
    ASSERT_GT(games.size(), 300000u);
    TempFolder folder;
    write_file(folder.path("games.pgn"), games);
    std::filesystem::create_hard_link(folder.path("games.pgn"), folder.path("link.pgn"));
    const std::string whole_path = folder.path("games.pgn");
    const struct {
        std::string log, pgn, refusals;
    } cases[] = {
        {"games.pgn", ".",
         "Output Log File ('.' for none) : Log File games.pgn is the Input File!\n"
         "Output PGN File ('.' for none) : \nLoaded Game Number 1  :  "},
        {".", whole_path,
         "Output Log File ('.' for none) : Output PGN File ('.' for none) : "
         "Output File " + whole_path + " is the Input File!\n\nLoaded Game Number 1  :  "},
        {"link.pgn", "link.pgn",
         "Output Log File ('.' for none) : Log File link.pgn is the Input File!\n"
         "Output PGN File ('.' for none) : Output File link.pgn is the Input File!\n\nLoaded Game Number 1  :  "},
        {"notes.log", folder.path("notes.log"),
         "Output Log File ('.' for none) : notes.log Opened OK!\n"
         "Output PGN File ('.' for none) : Output File " + folder.path("notes.log") +
             " is the Log File!\n\nLoaded Game Number 1  :  "},
    };
    // Written into while it is read, the file would never end: the run is cut short.
    folder.options.timeout_seconds = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log + " " + c.pgn);
        write_file(folder.path("games.pgn"), games);   // the same file under both names
        // Every move is skipped: the run only reads the games.
        std::vector<std::string> replies =
            console_replies({"annotate", "games", "1", "w", "100", "0", c.log, c.pgn}, nullptr, folder.options);
        ASSERT_EQ(replies.size(), 3u);
        EXPECT_NE(replies[1].find(c.refusals), std::string::npos) << replies[1].substr(0, 1000);
        EXPECT_NE(replies[1].find("\nFile games.pgn Studied\nTotal Games Annotated : 3000\n"), std::string::npos);
        EXPECT_TRUE(read_file(folder.path("games.pgn")) == games) << "the games are left as they were";
    }
    // The log holds the log alone, every game of it.
    const std::string log = read_file(folder.path("notes.log"));
    EXPECT_EQ(log.rfind("Annotation by Osvarin Zozu 11 ZQ\nTime per Position = 1 Second(s)\n"
                        "\nLoaded Game Number 1  :  10 Moves\n\n[1W] Move Played: e4\n",
                        0),
              0u)
        << log.substr(0, 1000);
    EXPECT_EQ(log.find("[Event"), std::string::npos);
    EXPECT_NE(log.find("\nLoaded Game Number 3000  :  10 Moves\n"), std::string::npos);
    const std::string last_game_end = "[5B] Move Played: Be7\nSkipping Move by Black\n"
                                      "\n----------------\nEnd Of Game\n----------------\n\n";
    EXPECT_EQ(log.substr(log.size() - last_game_end.size()), last_game_end);
}

// A file as GUIs and databases write them (comments before the first move number,
// rest-of-line comments, glyphs in UTF-8 and "=", glyphs after check signs, escape
// lines, team tags that hold the other player tag's name, escaped quotes in tag
// values): STUDY and ANNOTATE read all of its games, and the annotated games keep
// the escapes, so that they read back the same.
TEST(StudyAnnotate, ReadEveryGameOfAnExportedFile) {
    TempFolder folder({{"exported.pgn", read_file(DATA + "/exported_games.pgn")}});
    // Annotating from move 1000 on skips every move: nothing is searched.
    std::vector<std::string> replies = console_replies(
        {"study", "exported", "10", "0", "1", "y", "n", "n",
         "annotate", "exported", "1", "a", "1000", "0", ".", "notes.pgn",
         "annotate", "notes", "1", "a", "1000", "0", ".", "again.pgn"},
        nullptr, folder.options);
    ASSERT_EQ(replies.size(), 5u);
    EXPECT_NE(replies[1].find("Studying ......\nFile exported.pgn Studied\nTotal Games         : 6\n"
                              "Total New Positions : 5\nTotal New Moves     : 1\n"),
              std::string::npos)
        << replies[1];

    const char* games[] = {"1  :  6 Moves, Winner = White", "2  :  6 Moves, Winner = Black",
                           "3  :  5 Moves, Winner = Drawn", "4  :  14 Moves, Winner = Drawn",
                           "5  :  4 Moves, Winner = Black", "6  :  14 Moves, Winner = White"};
    for (const char* game : games) {
        EXPECT_NE(replies[2].find(std::string("\nLoaded Game Number ") + game + "  \n"), std::string::npos)
            << game << "\n" << replies[2];
    }
    EXPECT_NE(replies[2].find("\nFile exported.pgn Studied\nTotal Games Annotated : 6\n"), std::string::npos);
    EXPECT_NE(replies[3].find("\nFile notes.pgn Studied\nTotal Games Annotated : 6\n"), std::string::npos)
        << replies[3];

    const std::string notes = read_file(folder.path("notes.pgn"));
    EXPECT_NE(notes.find("[Number \"1\"]\n"
                         R"([White "ANNA \"THE ROOK\" SMITH"])" "\n"
                         R"([Black "C:\\ENGINES\\"])" "\n"
                         "[Result \"1-0\"]\n"),
              std::string::npos)
        << notes;
    EXPECT_NE(notes.find("\n\n1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6 \n"
                         "6. Be2 e5 7. Nb3 Be7  1/2-1/2\n\n"),
              std::string::npos)
        << notes;
    EXPECT_NE(notes.find("[Number \"6\"]\n[White \"JO\"]\n[Black \"KIM\"]\n[Result \"1-0\"]\n"), std::string::npos)
        << notes;
    EXPECT_NE(notes.find("\n\n1. e4 e5 2. Bc4 Bc5 3. Bxf7+ Kxf7 4. Qh5+ Ke7 5. Qxe5+ \n"
                         "Kf7 6. Qxc5 d6 7. Qc4+ Kg6  1-0\n\n"),
              std::string::npos)
        << notes;
    // The second annotation, of the first one's output, writes the same games.
    const std::regex date("\\[Date \"[^\"]*\"\\]\n");
    EXPECT_EQ(std::regex_replace(read_file(folder.path("again.pgn")), date, ""), std::regex_replace(notes, date, ""));
}

// Games without tags one after another, the first after a byte-order mark, with an
// escape line between them: each is read with the result written after its moves.
TEST(StudyAnnotate, ReadEveryGameOfAFileWithoutTags) {
    TempFolder folder({{"tagless.pgn", read_file(DATA + "/tagless_games.pgn")}});
    std::vector<std::string> replies = console_replies(
        {"study", "tagless", "10", "0", "1", "n", "y", "n", "annotate", "tagless", "1", "a", "1000", "0", ".", "notes.pgn"},
        nullptr, folder.options);
    ASSERT_EQ(replies.size(), 4u);
    // The winners' first moves are learned; the drawn game is read and skipped.
    EXPECT_NE(replies[1].find("\nLoaded Game Number 1  :  7 Moves, Winner = White  Winning ELO = Unknown\n1 \n"
                              "Learning New Position " + START_KEY + "\nBest Move e2e4\n\n"
                              "Loaded Game Number 2  :  8 Moves, Winner = Black  Winning ELO = Unknown\n1 2 \n"
                              "Learning New Position rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3\n"
                              "Best Move e7e5\n\n"
                              "Loaded Game Number 3  :  4 Moves, Winner = Drawn  \nGame was a draw - Skipping!\n\n"
                              "File tagless.pgn Studied\nTotal Games         : 3\n"),
              std::string::npos)
        << replies[1];
    EXPECT_NE(replies[2].find("\nLoaded Game Number 1  :  7 Moves, Winner = White  \n"), std::string::npos) << replies[2];
    EXPECT_NE(replies[2].find("\nLoaded Game Number 2  :  8 Moves, Winner = Black  \n"), std::string::npos);
    EXPECT_NE(replies[2].find("\nLoaded Game Number 3  :  4 Moves, Winner = Drawn  \n"), std::string::npos);
    EXPECT_NE(replies[2].find("\nFile tagless.pgn Studied\nTotal Games Annotated : 3\n"), std::string::npos);
    const std::string notes = read_file(folder.path("notes.pgn"));
    EXPECT_NE(notes.find("\n\n1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7#  1-0\n\n"), std::string::npos) << notes;
    EXPECT_NE(notes.find("\n\n1. d4 e5 2. dxe5 Bb4+ 3. c3 Bc5 4. Qd5 Qe7  0-1\n\n"), std::string::npos) << notes;
    EXPECT_NE(notes.find("\n\n1. c4 c5 2. Nc3 Nc6  1/2-1/2\n\n"), std::string::npos) << notes;
}

// Games without moves (forfeits: tags, then the result alone, first, between games
// and last, one with a comment before its result) are skipped by STUDY and
// ANNOTATE alike, not counted, and give nothing of theirs (result, rating, names)
// to the game after them: the draw is studied for both sides and written as a
// draw, and the game tagged "*" after a 1-0 forfeit as a game without a winner.
TEST(StudyAnnotate, GamesWithoutMovesAreSkippedAndLeaveNothingToTheNextGame) {
    TempFolder folder({{"forfeits.pgn", read_file(DATA + "/forfeit_games.pgn")},
                       // Tags that end the file, without movetext.
                       {"unplayed.pgn", "[Event \"played\"]\n\n1. e4 *\n\n[Event \"unplayed\"]\n[Result \"1-0\"]\n"}});
    std::vector<std::string> replies = console_replies(
        {"study", "forfeits", "10", "0", "1", "y", "n", "n",
         "study", "forfeits", "10", "0", "1", "y", "y", "n",
         "annotate", "forfeits", "1", "a", "1000", "0", "notes.log", "notes.pgn",
         "study", "unplayed", "10", "0", "1", "y", "n", "n",
         "annotate", "unplayed", "1", "a", "1000", "0", ".", "."},
        nullptr, folder.options);
    ASSERT_EQ(replies.size(), 7u);
    // One mark for each game with moves, and no "x": the file ended with its last game.
    EXPECT_NE(replies[1].find("Studying ...\nFile forfeits.pgn Studied\nTotal Games         : 3\n"
                              "Total New Positions : 1\nTotal New Moves     : 2\n"),
              std::string::npos)
        << replies[1];
    EXPECT_NE(replies[2].find("Weight Moves by ELO? [Y/N] : \n"
                              "Loaded Game Number 1  :  4 Moves, Winner = Drawn  \n1 2 \n"
                              "Learning New Position rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3\n"
                              "Best Move e7e5\n\n"
                              "Loaded Game Number 2  :  3 Moves, Winner = Drawn  \n1 2 \n"
                              "Learning New Position rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3\n"
                              "Best Move d7d5\n\n"
                              "Loaded Game Number 3  :  3 Moves, Winner = White  Winning ELO = Unknown\n1 2 3 \n"),
              std::string::npos)
        << replies[2];
    EXPECT_NE(replies[2].find("\nTotal Games         : 3\n"), std::string::npos);

    const std::string& annotated = replies[3];
    EXPECT_NE(annotated.find("\nLoaded Game Number 1  :  4 Moves, Winner = Drawn  \n"), std::string::npos) << annotated;
    EXPECT_NE(annotated.find("\nLoaded Game Number 2  :  3 Moves, Winner = Drawn  \n"), std::string::npos);
    EXPECT_NE(annotated.find("\nLoaded Game Number 3  :  3 Moves, Winner = White  \n"), std::string::npos);
    EXPECT_EQ(annotated.find("\nLoaded Game Number 4"), std::string::npos);
    EXPECT_NE(annotated.find("\nFile forfeits.pgn Studied\nTotal Games Annotated : 3\n"), std::string::npos);
    const std::string pgn = read_file(folder.path("notes.pgn"));
    const std::string header_end = "\\]\n\\[Annotator \"Osvarin Zozu 11 ZQ\"\\]\n\\{Annotating for Black and White\\}\n"
                                   "\\{Time per Position = 1 Second\\(s\\)\\}\n\n";
    EXPECT_TRUE(std::regex_match(
        pgn, std::regex("\\[Event \"Annotated Game\"\\]\n\\[Date \"[^\"]+\"\\]\n\\[Number \"1\"\\]\n"
                        "\\[White \"\"\\]\n\\[Black \"\"\\]\n\\[Result \"1/2-1/2\"" + header_end +
                        "1. e4 e5 2. Nf3 Nc6  1/2-1/2\n\n"
                        "\\[Event \"Annotated Game\"\\]\n\\[Date \"[^\"]+\"\\]\n\\[Number \"2\"\\]\n"
                        "\\[White \"\"\\]\n\\[Black \"\"\\]\n\\[Result \"1/2-1/2\"" + header_end +
                        "1. d4 d5 2. c4  1/2-1/2\n\n"
                        "\\[Event \"Annotated Game\"\\]\n\\[Date \"[^\"]+\"\\]\n\\[Number \"3\"\\]\n"
                        "\\[White \"WI\"\\]\n\\[Black \"NN\"\\]\n\\[Result \"1-0\"" + header_end +
                        "1. c4 e5 2. Nc3  1-0\n\n")))
        << pgn;
    const std::string log = read_file(folder.path("notes.log"));
    EXPECT_NE(log.find("\nLoaded Game Number 3  :  3 Moves\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("\nLoaded Game Number 4"), std::string::npos) << log;

    // Tags that end the file are a game without moves too.
    EXPECT_NE(replies[4].find("Studying .\nFile unplayed.pgn Studied\nTotal Games         : 1\n"), std::string::npos)
        << replies[4];
    EXPECT_NE(replies[5].find("\nFile unplayed.pgn Studied\nTotal Games Annotated : 1\n"), std::string::npos)
        << replies[5];
}

// Starts a program that copies the source into the FIFO, as a decompressor fills
// one: it waits until the engine opens the FIFO. Returns its process id.
pid_t fill_fifo(const std::string& source, const std::string& fifo) {
    const char* argv[] = {"sh", "-c", "exec cat \"$1\" > \"$2\"", "sh", source.c_str(), fifo.c_str(), nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, "sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return -1;
    return pid;
}

// Each game keeps the tags of its own run of tag lines: a tag given again in them
// (a second Site) is the same game's; tags that a blank line ends and the next
// game's tags follow are a game without moves, which gives nothing to the next
// game (here one without a Result tag, whose ratings come first); a result after
// the last tag on its line ends a game, and the game without tags after it is one
// of its own. A FIFO that another program fills reads as a regular file does.
TEST(StudyAnnotate, EachGameKeepsTheTagsOfItsOwnRunOfTagLinesInAFileOrAFifo) {
    const std::string games =
        "[Event \"Club\"]\n[Site \"Hall A\"]\n[Date \"2024.05.01\"]\n[Round \"1\"]\n[White \"Ann\"]\n[Black \"Bo\"]\n"
        "[Result \"0-1\"]\n[BlackElo \"2400\"]\n[Site \"Hall B\"]\n\n1. e4 e5 2. Nf3 Nc6 *\n\n"
        "[Event \"Forfeit\"]\n[White \"Absent\"]\n[Black \"Cy\"]\n[Result \"0-1\"]\n[BlackElo \"2600\"]\n\n"
        "[WhiteElo \"2100\"]\n[BlackElo \"2200\"]\n[Event \"G\"]\n[White \"Dee\"]\n[Black \"Eve\"]\n\n"
        "1. d4 d5 2. c4 1-0\n\n"
        "[Event \"Unplayed\"]\n[Result \"1-0\"] 1-0\n1. c4 c5 0-1\n";
    const std::string study =
        "Weight Moves by ELO? [Y/N] : \n"
        "Loaded Game Number 1  :  4 Moves, Winner = Black  Winning ELO = 2400\n1 2 \n"
        "Learning New Position rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3\nBest Move e7e5\n\n"
        "Loaded Game Number 2  :  3 Moves, Winner = White  Winning ELO = 2100\n1 \n"
        "Learning New Position " + START_KEY + "\nBest Move d2d4\n\n"
        "Loaded Game Number 3  :  2 Moves, Winner = Black  Winning ELO = Unknown\n1 2 \n"
        "Learning New Position rnbqkbnr/pppppppp/8/8/2P5/8/PP1PPPPP/RNBQKBNR b KQkq c3\nBest Move c7c5\n"
        "\nFile games.pgn Studied\nTotal Games         : 3\n";
    const std::string header_end = "\\]\n\\[Annotator \"Osvarin Zozu 11 ZQ\"\\]\n\\{Annotating for Black and White\\}\n"
                                   "\\{Time per Position = 1 Second\\(s\\)\\}\n\n";
    const std::regex annotated(
        "\\[Event \"Annotated Game\"\\]\n\\[Date \"[^\"]+\"\\]\n\\[Number \"1\"\\]\n"
        "\\[White \"ANN\"\\]\n\\[Black \"BO\"\\]\n\\[Result \"0-1\"" + header_end + "1. e4 e5 2. Nf3 Nc6  0-1\n\n"
        "\\[Event \"Annotated Game\"\\]\n\\[Date \"[^\"]+\"\\]\n\\[Number \"2\"\\]\n"
        "\\[White \"DEE\"\\]\n\\[Black \"EVE\"\\]\n\\[Result \"1-0\"" + header_end + "1. d4 d5 2. c4  1-0\n\n"
        "\\[Event \"Annotated Game\"\\]\n\\[Date \"[^\"]+\"\\]\n\\[Number \"3\"\\]\n"
        "\\[White \"\"\\]\n\\[Black \"\"\\]\n\\[Result \"0-1\"" + header_end + "1. c4 c5  0-1\n\n");
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a regular file");
        TempFolder folder({{"games.txt", games}});
        if (fifo) {
            ASSERT_EQ(mkfifo(folder.path("games.pgn").c_str(), 0600), 0);
        } else {
            write_file(folder.path("games.pgn"), games);
        }
        // One command a run: a FIFO is read once for each program that fills it.
        auto replies = [&](const std::vector<std::string>& lines) {
            const pid_t writer = fifo ? fill_fifo(folder.path("games.txt"), folder.path("games.pgn")) : 0;
            EXPECT_GE(writer, 0);
            std::vector<std::string> got = console_replies(lines, nullptr, folder.options);
            if (writer > 0) {
                kill(writer, SIGKILL);   // one that the engine never let in
                waitpid(writer, nullptr, 0);
            }
            return got;
        };
        std::vector<std::string> studied = replies({"study", "games", "10", "0", "1", "y", "y", "n"});
        ASSERT_EQ(studied.size(), 3u);
        EXPECT_NE(studied[1].find(study), std::string::npos) << studied[1];

        // Annotated from move 1000 on: every move is skipped, nothing is searched.
        std::vector<std::string> notes = replies({"annotate", "games", "1", "a", "1000", "0", ".", "notes.pgn"});
        ASSERT_EQ(notes.size(), 3u);
        const char* loaded[] = {"1  :  4 Moves, Winner = Black", "2  :  3 Moves, Winner = White",
                                "3  :  2 Moves, Winner = Black"};
        for (const char* game : loaded) {
            EXPECT_NE(notes[1].find(std::string("\nLoaded Game Number ") + game + "  \n"), std::string::npos)
                << game << "\n" << notes[1];
        }
        EXPECT_NE(notes[1].find("\nFile games.pgn Studied\nTotal Games Annotated : 3\n"), std::string::npos);
        const std::string pgn = read_file(folder.path("notes.pgn"));
        EXPECT_TRUE(std::regex_match(pgn, annotated)) << pgn;
    }
}

TEST(Annotate, BadFilesAndAnswers) {
    Folder folder;
    write_file(folder.path("broken.pgn"), "[Event \"x\"]\n\n1. e4 Ke7 2. Kz9 *\n");
    std::vector<std::string> replies = console_replies(
        {"annotate", "absent", "annotate", "broken", "0", "x", "1", "q", "a", "0", "5-3", "2", "-1", "2000", "7",
         "no/such/dir.log", "no/such/dir.pgn", "fen"},
        nullptr, folder.options);
    ASSERT_EQ(replies.size(), 5u);
    EXPECT_EQ(replies[1], "Directory of PGN Files\n\nbroken.pgn\nopening.pgn\nstalemate.pgn\n\n"
                          "Please Choose : Can't Open File absent.pgn!\n");
    EXPECT_NE(replies[2].find("Maximum Thinking Time Per Move (seconds) : Maximum Thinking Time Per Move (seconds) : "
                              "Maximum Thinking Time Per Move (seconds) : "
                              "Annotate For Which Side [(B)lack (W)hite (A)ll (N)ame] : "
                              "Annotate For Which Side [(B)lack (W)hite (A)ll (N)ame] : "
                              "Annotate Which Moves? (e.g. '5' (start at 5) or '6-20') : "
                              "Annotate Which Moves? (e.g. '5' (start at 5) or '6-20') : "
                              "Annotate Which Moves? (e.g. '5' (start at 5) or '6-20') : "
                              "Minimum Score Margin for Annotation (centipawns) : "
                              "Minimum Score Margin for Annotation (centipawns) : "
                              "Minimum Score Margin for Annotation (centipawns) : "
                              "Output Log File ('.' for none) : Can't Open Log File no/such/dir.log!\n"
                              "Output PGN File ('.' for none) : Can't Open Output File no/such/dir.pgn!\n"),
              std::string::npos)
        << replies[2];
    // The game with the illegal move ends the run before any of it is annotated; the
    // reader shows the position the move was refused in.
    EXPECT_NE(replies[2].find(". . . . . . . . \n. . . . P . . . \n"), std::string::npos);
    EXPECT_NE(replies[2].find("\nFile broken.pgn Studied\nTotal Games Annotated : 0\n"), std::string::npos);
    EXPECT_EQ(replies[3], "FEN is : " + START_KEY + "\n");

    // The end of input during the questions ends the command and the program.
    EngineRun run = run_engine("annotate\nstalemate\n1\nw\n", folder.options);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out.find("Loaded Game"), std::string::npos);
}

// An output that cannot take what the run writes to it (a full disk; here a
// file-size limit) stops the run at once with the file's name and the system's
// reason: no game after it is annotated, the run is not reported as done, each file
// keeps what it held and the records it took whole, nothing of the one that failed,
// and the game being played is back. The heading of the log is about 65 bytes, the
// log of one game of many_games about 500.
TEST(Annotate, AnOutputThatCannotTakeItsRecordStopsTheRunAndGivesTheGameBack) {
    const std::string earlier = "what an earlier run wrote\n";
    const std::string heading = "Annotation by Osvarin Zozu 11 ZQ\nTime per Position = 1 Second(s)\n";
    const std::string too_large = std::string(": ") + strerror(EFBIG) + "!\n";
    const struct {
        const char* what;
        std::vector<std::string> outputs;   // the answers for the log and the PGN output
        long long limit;
        std::string failure;
        size_t games_loaded;
        std::string log, pgn;               // the files afterwards
    } cases[] = {
        // The command ends before the PGN output is asked for.
        {"the log's heading", {"notes.log"}, 0, "Could not write Log File notes.log" + too_large, 0, earlier, earlier},
        {"the first game's log", {"notes.log", "."}, 200, "Could not write Log File notes.log" + too_large, 1,
         earlier + heading, earlier},
        {"the first game's PGN", {".", "notes.pgn"}, 0, "Could not write Output File notes.pgn" + too_large, 1, earlier,
         earlier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder({{"games.pgn", many_games(3)}, {"notes.log", earlier}, {"notes.pgn", earlier}});
        folder.options.file_size_limit = c.limit;
        // Every move is skipped: the run only reads the games and writes the files.
        std::vector<std::string> lines = {"e4", "annotate", "games", "1", "w", "100", "0"};
        lines.insert(lines.end(), c.outputs.begin(), c.outputs.end());
        lines.push_back("fen");
        std::vector<std::string> replies = console_replies(lines, nullptr, folder.options);
        ASSERT_EQ(replies.size(), 5u);
        const std::string& out = replies[2];
        const size_t failed_at = out.find(c.failure);
        ASSERT_NE(failed_at, std::string::npos) << out;
        EXPECT_EQ(out.substr(failed_at + c.failure.size()), "") << "nothing follows the failure";
        size_t loaded = 0;
        for (size_t at = out.find("\nLoaded Game Number "); at != std::string::npos;
             at = out.find("\nLoaded Game Number ", at + 1))
            ++loaded;
        EXPECT_EQ(loaded, c.games_loaded) << out;
        EXPECT_EQ(out.find("Studied"), std::string::npos) << out;
        EXPECT_EQ(out.find("Total Games Annotated"), std::string::npos) << out;
        EXPECT_EQ(read_file(folder.path("notes.log")), c.log);
        EXPECT_EQ(read_file(folder.path("notes.pgn")), c.pgn);
        EXPECT_EQ(replies[3], "FEN is : rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3\n");
    }
}

// A PGN comment has no escape: a "}" in the player's name written into the header
// comment would end it early and leave the rest of the name as movetext.
TEST(Annotate, APlayerNameWithABraceKeepsTheHeaderCommentWhole) {
    Folder folder;
    // The name matches no player: every move is skipped and nothing is searched.
    std::vector<std::string> replies = console_replies(
        {"annotate", "opening", "1", "n", "Smith} 1. h4 {x", "1", "0", ".", "notes.pgn",
         "annotate", "notes", "1", "a", "1000", "0", ".", "."},
        nullptr, folder.options);
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_NE(replies[1].find("\nFile opening.pgn Studied\nTotal Games Annotated : 2\n"), std::string::npos)
        << replies[1];
    const std::string notes = read_file(folder.path("notes.pgn"));
    EXPECT_NE(notes.find("]\n{Annotating for Player \"SMITH) 1. H4 {X\"}\n{Time per Position = 1 Second(s)}\n\n"
                         "1. e4 e5 2. Nf3 Nc6 3. Bb5  1-0\n\n"),
              std::string::npos)
        << notes;
    // Read back, the annotated file holds the same games.
    EXPECT_NE(replies[2].find("\nLoaded Game Number 1  :  5 Moves, Winner = White  \n"), std::string::npos)
        << replies[2];
    EXPECT_NE(replies[2].find("\nFile notes.pgn Studied\nTotal Games Annotated : 2\n"), std::string::npos);
}

// QUIT typed at the console while a move is searched ends the annotation and the
// program at once. The games finished before it are complete in both outputs; the
// game it cut short is in neither, not even in part.
TEST(Annotate, QuitDuringASearchEndsTheRunAndKeepsTheFinishedGames) {
    TempFolder folder;
    write_file(folder.path("games.pgn"),
          "[Event \"Short\"]\n[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 1-0\n\n"
          "[Event \"Long\"]\n[White \"C\"]\n[Black \"D\"]\n[Result \"1/2-1/2\"]\n\n"
          "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O 9. h3 Nb8 "
          "10. d4 Nbd7 11. Nbd2 Bb7 12. Bc2 Re8 13. Nf1 Bf8 14. Ng3 g6 15. a4 c5 1/2-1/2\n");
    folder.options.stdin_terminal = true;   // the poll reads a console's input only at a terminal
    EngineSession session(folder.options);
    // From move 10 on, which the short game never reaches: its moves are all
    // skipped, and the long game has a search or two for each of its last moves.
    for (const char* line : {"annotate", "games", "30", "a", "10", "0", "notes.log", "notes.pgn"}) session.send(line);
    ASSERT_TRUE(session.wait_for("\n[10W] Move Played: d4\n", 60)) << session.output();
    // The first search of the long game begins: the first of many seconds of searches.
    ASSERT_TRUE(session.wait_for("\nNumber of Possible Moves = 28\n", 60)) << session.output();
    double took = 0;
    EXPECT_EQ(quit_and_wait_exit(session, 10, &took), 0) << session.output();
    EXPECT_LT(took, 10.0);
    EXPECT_EQ(session.output().find("Studied"), std::string::npos) << session.output();

    EXPECT_EQ(read_file(folder.path("notes.log")),
              "Annotation by Osvarin Zozu 11 ZQ\nTime per Position = 30 Second(s)\n"
              "\nLoaded Game Number 1  :  3 Moves\n"
              "\n[1W] Move Played: e4\nSkipping Move by White\n"
              "\n[1B] Move Played: e5\nSkipping Move by Black\n"
              "\n[2W] Move Played: Nf3\nSkipping Move by White\n"
              "\n----------------\nEnd Of Game\n----------------\n\n");
    const std::string pgn = read_file(folder.path("notes.pgn"));
    EXPECT_TRUE(std::regex_match(
        pgn, std::regex("\\[Event \"Annotated Game\"\\]\n\\[Date \"[^\"]+\"\\]\n\\[Number \"1\"\\]\n"
                        "\\[White \"A\"\\]\n\\[Black \"B\"\\]\n\\[Result \"1-0\"\\]\n"
                        "\\[Annotator \"Osvarin Zozu 11 ZQ\"\\]\n\\{Annotating for Black and White\\}\n"
                        "\\{Time per Position = 30 Second\\(s\\)\\}\n\n"
                        "1. e4 e5 2. Nf3  1-0\n\n")))
        << pgn;
}

// A run ended from outside (a GUI that gives up waiting, a closed terminal) by
// SIGKILL while a move of the second game is searched: the first game, finished,
// is whole in the log and in the PGN output, and nothing of the second is in
// either. The first game's log is larger than a stream's buffer, which would split
// it; its moves are all skipped, so that it is finished at once, and it is written
// as a run of that game alone writes it.
TEST(Annotate, AKilledRunLeavesTheFinishedGamesWholeInItsFiles) {
    std::string first = "[Event \"Skipped\"]\n[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n";
    for (int n = 1; n <= 50; ++n)
        first += std::to_string(2 * n - 1) + ". Nf3 Nf6 " + std::to_string(2 * n) + ". Ng1 Ng8\n";
    first += "1-0\n\n";
    // The one move searched is white's 15th, in a middlegame whose 8 plies take many
    // seconds (about 10 s where the initial position takes under one): the kill
    // comes long before that search could end, however fast the machine.
    const std::string second =
        "[Event \"Searched\"]\n[White \"Searched\"]\n[Black \"C\"]\n[Result \"*\"]\n\n"
        "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O 9. h3 Nb8\n"
        "10. d4 Nbd7 11. Nbd2 Bb7 12. Bc2 Re8 13. Nf1 Bf8 14. Ng3 g6 15. a4 *\n";
    TempFolder folder({{"games.pgn", first + second}, {"first.pgn", first}});
    // Only the moves of the player named, from move 15 on, are searched.
    const std::vector<std::string> answers = {"30", "n", "searched", "15", "0", "notes.log", "notes.pgn"};

    std::vector<std::string> alone = {"annotate", "first"};
    alone.insert(alone.end(), answers.begin(), answers.end());
    ASSERT_EQ(console_replies(alone, nullptr, folder.options).size(), 3u);
    std::filesystem::rename(folder.path("notes.log"), folder.path("first.log"));
    std::filesystem::rename(folder.path("notes.pgn"), folder.path("first_notes.pgn"));
    const std::string first_log = read_file(folder.path("first.log"));
    ASSERT_GT(first_log.size(), 8192u);
    const std::string game_end = "Skipping Move by Black\n\n----------------\nEnd Of Game\n----------------\n\n";
    ASSERT_EQ(first_log.substr(first_log.size() - game_end.size()), game_end);

    EngineSession session(folder.options);
    session.send("annotate");
    session.send("games");
    for (const std::string& line : answers) session.send(line);
    ASSERT_TRUE(session.wait_for("\nLoaded Game Number 2  :  29 Moves, Winner = Drawn  \n", 60)) << session.output();
    // The search of the second game has begun.
    const size_t second_game = session.output().find("\nLoaded Game Number 2 ");
    ASSERT_TRUE(session.wait_for("\n[15W] Move Played: a4\n", 60, second_game)) << session.output();
    ASSERT_TRUE(session.wait_for("\nNumber of Possible Moves = 37\n", 60, second_game)) << session.output();
    ASSERT_TRUE(session.kill_now()) << session.output();
    EXPECT_EQ(session.output().find("Agrees", second_game), std::string::npos) << "no move of it was finished";

    EXPECT_TRUE(read_file(folder.path("notes.log")) == first_log) << read_file(folder.path("notes.log"));
    const std::regex date("\\[Date \"[^\"]*\"\\]\n");
    const std::string pgn = read_file(folder.path("notes.pgn"));
    EXPECT_EQ(std::regex_replace(pgn, date, ""), std::regex_replace(read_file(folder.path("first_notes.pgn")), date, ""));
}

}  // namespace

// Records appended whole or not at all, and files replaced whole.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_writes.h"
#include "support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;

class FileWrites : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/osvarin-writes-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_)) found.insert(entry.path().filename().string());
        return found;
    }
    std::string read(const std::string& name) const {
        std::string text;
        if (FILE* f = fopen(path(name).c_str(), "rb")) {
            for (int c; (c = getc(f)) != EOF;) text.push_back(static_cast<char>(c));
            fclose(f);
        }
        return text;
    }
    void write(const std::string& name, const std::string& text) const {
        FILE* f = fopen(path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fputs(text.c_str(), f);
        fclose(f);
    }
    std::string dir_;
};

// How a child process runs its work: under a limit on the size of its files (-1
// none), with the signal of that limit ignored as the programs do or left to kill
// it, and as an ordinary user rather than root (for whom no permission holds).
struct Child {
    long long file_size_limit = -1;
    bool killed_by_the_limit = false;
    bool as_a_user = false;
};

// Runs work in a child process; returns the two numbers work gave back (a result
// and an error number), {-1, -1} when the child gave none (it was killed).
std::pair<int, int> run_in_child(const Child& how, const std::function<std::pair<int, int>()>& work) {
    int channel[2];
    if (pipe(channel) != 0) return {-1, -1};
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        int values[2] = {-2, -2};
        bool ready = how.file_size_limit < 0 || limit_file_size(how.file_size_limit);
        if (!how.killed_by_the_limit) ignore_file_size_signal();
        if (how.as_a_user && geteuid() == 0) ready = ready && setgid(65534) == 0 && setuid(65534) == 0;
        if (ready) std::tie(values[0], values[1]) = work();
        const bool sent = ::write(channel[1], values, sizeof values) == static_cast<ssize_t>(sizeof values);
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    int values[2] = {-1, -1};
    if (pid < 0 || read(channel[0], values, sizeof values) != static_cast<ssize_t>(sizeof values)) values[0] = values[1] = -1;
    close(channel[0]);
    int status;
    if (pid > 0) waitpid(pid, &status, 0);
    return {values[0], values[1]};
}

std::pair<int, int> run_with_file_size_limit(long long limit, const std::function<std::pair<int, int>()>& work) {
    return run_in_child({limit, false, false}, work);
}

// replace_whole_file in a child, as its result and error number.
std::pair<int, int> replace_in_child(const Child& how, const std::string& target, const std::string& text) {
    return run_in_child(how, [&] {
        int e = 0;
        const ReplaceResult r = replace_whole_file(target.c_str(), text.data(), text.size(), &e);
        return std::make_pair(static_cast<int>(r), e);
    });
}

TEST_F(FileWrites, AReplacementTakesThePlaceOfTheOldFileWhole) {
    const std::string text = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\ne2e4{1}\n#END#";
    write("old.dat", "the old book\n");
    ASSERT_EQ(chmod(path("old.dat").c_str(), 0640), 0);
    write("real.dat", "the book a link names\n");
    ASSERT_EQ(symlink("real.dat", path("link.dat").c_str()), 0);
    const struct {
        const char* name;        // the name written to
        const char* holder;      // the file that holds the text afterwards
        mode_t mode;             // its permissions, when they are known before
    } cases[] = {
        {"new.dat", "new.dat", 0},
        {"old.dat", "old.dat", 0640},   // the permissions stay
        {"link.dat", "real.dat", 0},    // the link stays a link
    };
    for (const auto& c : cases) {
        int error = 0;
        EXPECT_EQ(replace_whole_file(path(c.name).c_str(), text.data(), text.size(), &error), ReplaceResult::REPLACED)
            << c.name;
        EXPECT_EQ(read(c.holder), text) << c.name;
        struct stat info;
        ASSERT_EQ(stat(path(c.holder).c_str(), &info), 0);
        if (c.mode) {
            EXPECT_EQ(info.st_mode & 0777, c.mode) << c.name;
        }
    }
    EXPECT_TRUE(fs::is_symlink(path("link.dat")));
    EXPECT_EQ(names(), (std::set<std::string>{"new.dat", "old.dat", "real.dat", "link.dat"}));

    int error = 0;
    EXPECT_EQ(replace_whole_file(path("no/such/dir.dat").c_str(), text.data(), text.size(), &error),
              ReplaceResult::NOT_CREATED);
    EXPECT_EQ(error, ENOENT);
}

TEST_F(FileWrites, AFailedReplacementLeavesTheOldFileAndNoPartOfTheNewOne) {
    const std::string old_text = "the old book\n";
    write("old.dat", old_text);
    const std::string text(100, 'x');
    for (const char* name : {"old.dat", "new.dat"}) {
        const std::string target = path(name);
        const auto [result, error] = replace_in_child({10, false, false}, target, text);
        EXPECT_EQ(result, static_cast<int>(ReplaceResult::NOT_WRITTEN)) << name;
        EXPECT_EQ(error, EFBIG) << name;
        EXPECT_EQ(read("old.dat"), old_text) << name;
        EXPECT_EQ(names(), std::set<std::string>{"old.dat"}) << name << ": a partial file is left";

        // Killed in the middle of the write (by the limit's own signal), the
        // replacement leaves nothing of itself either.
        const auto killed = replace_in_child({10, true, false}, target, text);
        EXPECT_EQ(killed.first, -1) << name << ": the writer was not killed";
        EXPECT_EQ(read("old.dat"), old_text) << name;
        EXPECT_EQ(names(), std::set<std::string>{"old.dat"}) << name << ": a partial file is left after a kill";
    }
}

// A rename asks nothing of the file it replaces, so the replacement asks it itself:
// a file that may not be written is left alone, and one that may, in a folder that
// takes no new file, is written in place as before.
TEST_F(FileWrites, AReplacementKeepsToThePermissionsOfTheFileAndItsFolder) {
    ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
    write("locked.dat", "locked\n");
    ASSERT_EQ(chmod(path("locked.dat").c_str(), 0444), 0);
    auto replaced = replace_in_child({-1, false, true}, path("locked.dat"), "new\n");
    EXPECT_EQ(replaced.first, static_cast<int>(ReplaceResult::NOT_CREATED));
    EXPECT_EQ(replaced.second, EACCES);
    EXPECT_EQ(read("locked.dat"), "locked\n");

    fs::create_directory(path("shut"));
    const std::string open_file = path("shut/open.dat");
    FILE* f = fopen(open_file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("old\n", f);
    fclose(f);
    ASSERT_EQ(chmod(open_file.c_str(), 0666), 0);
    ASSERT_EQ(chmod(path("shut").c_str(), 0555), 0);
    replaced = replace_in_child({-1, false, true}, open_file, "new\n");
    EXPECT_EQ(replaced.first, static_cast<int>(ReplaceResult::REPLACED));
    replaced = replace_in_child({-1, false, true}, path("shut/other.dat"), "new\n");
    EXPECT_EQ(replaced.first, static_cast<int>(ReplaceResult::NOT_CREATED));
    EXPECT_EQ(replaced.second, EACCES);
    ASSERT_EQ(chmod(path("shut").c_str(), 0755), 0);
    f = fopen(open_file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char text[16] = {};
    EXPECT_NE(fgets(text, sizeof text, f), nullptr);
    fclose(f);
    EXPECT_STREQ(text, "new\n");
    EXPECT_EQ(fs::directory_iterator(path("shut"))->path().filename(), "open.dat");
}

TEST_F(FileWrites, ARecordThatIsNotTakenWholeLeavesTheRecordsBeforeIt) {
    write("run.log", "first record\n");
    const std::string log = path("run.log");
    const auto [written, error] = run_with_file_size_limit(20, [&] {
        FILE* f = fopen(log.c_str(), "a");
        setvbuf(f, nullptr, _IONBF, 0);
        int e = 0;
        const std::string record = "the second record\n";
        const bool w = append_record(f, record.data(), record.size(), &e);
        fclose(f);
        return std::make_pair(w ? 1 : 0, e);
    });
    EXPECT_EQ(written, 0);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(read("run.log"), "first record\n");

    // Without a limit the record is appended.
    FILE* f = fopen(log.c_str(), "a");
    ASSERT_NE(f, nullptr);
    setvbuf(f, nullptr, _IONBF, 0);
    int e = 0;
    EXPECT_TRUE(append_record(f, "second\n", 7, &e));
    fclose(f);
    EXPECT_EQ(read("run.log"), "first record\nsecond\n");
}

}  // namespace

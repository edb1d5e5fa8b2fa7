#include "platform/file_writes.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes every byte, going on after a write the system took in part. False with
// *error when a write failed.
bool write_all(int fd, const void* data, size_t size, int* error) {
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, next, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            *error = errno;
            return false;
        }
        next += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The file written in place of one that cannot be replaced.
ReplaceResult write_in_place(const char* path, const void* data, size_t size, int* error) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = errno;
        return ReplaceResult::NOT_CREATED;
    }
    bool written = write_all(fd, data, size, error);
    if (close(fd) != 0 && written) {
        *error = errno;
        written = false;
    }
    return written ? ReplaceResult::REPLACED : ReplaceResult::NOT_WRITTEN;
}

// The name of a temporary beside target; it starts with a dot, so that no listing
// of candidate files shows it.
std::string temporary_name(const std::string& target, int attempt) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    // A name near the system's longest gains no room to grow.
    const std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 200);
    return folder + "." + base + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
}

std::string folder_of(const std::string& target) {
    const size_t slash = target.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : target.substr(0, slash);
}

// Finds a free temporary name beside target: attempt(name) claims it (creates or
// links a file there), and a name that is taken already (EEXIST) gives way to the
// next. False with *error when no name could be claimed.
template <class Attempt>
bool claim_temporary_name(const std::string& target, std::string* temporary, int* error, Attempt attempt) {
    for (int n = 0; n < 100; ++n) {
        *temporary = temporary_name(target, n);
        if (attempt(temporary->c_str())) return true;
        if (errno != EEXIST) break;
    }
    *error = errno;
    temporary->clear();
    return false;
}

// The owner and group of the file replaced, as far as the system lets this user
// give them (root may, an owner may keep a group of its own); otherwise the new file
// is its writer's, as any new file is.
void keep_owner(int fd, const struct stat& old) {
    if (fchown(fd, old.st_uid, old.st_gid) == 0) return;
    const int group_kept = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    (void)group_kept;
}

enum class Temporary { UNNAMED, NAMED };

// One attempt at the replacement through a temporary of the given kind; nothing
// when the system can neither make nor name an unnamed one, and the caller tries
// the named kind.
std::optional<ReplaceResult> replace_through(Temporary kind, const std::string& target, const struct stat* old,
                                             const void* data, size_t size, int* error) {
    std::string temporary;
    int fd = -1;
    if (kind == Temporary::UNNAMED) {
        fd = open(folder_of(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0) return std::nullopt;
    } else if (!claim_temporary_name(target, &temporary, error, [&](const char* name) {
                   fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                   return fd >= 0;
               })) {
        return ReplaceResult::NOT_CREATED;
    }
    // Each step runs only when every one before it succeeded; the first failure
    // leaves its reason.
    bool done = true;
    auto step = [&](bool succeeded) {
        if (done && !succeeded) {
            *error = errno;
            done = false;
        }
    };
    if (old) {
        step(fchmod(fd, old->st_mode & 0777) == 0);
        keep_owner(fd, *old);
    }
    if (done) done = write_all(fd, data, size, error);
    if (done) step(fsync(fd) == 0);
    // An unnamed file gets its name only once it is whole: until then a kill leaves
    // nothing behind.
    bool unnamed_lost = false;
    if (done && kind == Temporary::UNNAMED) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        unnamed_lost = !claim_temporary_name(target, &temporary, error, [&](const char* name) {
            return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0;
        });
    }
    step(close(fd) == 0);
    if (unnamed_lost) return std::nullopt;
    if (done) step(rename(temporary.c_str(), target.c_str()) == 0);
    if (!done && !temporary.empty()) unlink(temporary.c_str());
    return done ? ReplaceResult::REPLACED : ReplaceResult::NOT_WRITTEN;
}

}  // namespace

bool append_record(FILE* file, const void* data, size_t size, int* error) {
    const int fd = fileno(file);
    struct stat before;
    const bool regular = fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
    if (write_all(fd, data, size, error)) return true;
    // What the system took of the record is no record: the file ends as before it.
    if (regular && ftruncate(fd, before.st_size) == 0) lseek(fd, before.st_size, SEEK_SET);
    return false;
}

void ignore_file_size_signal() { signal(SIGXFSZ, SIG_IGN); }

ReplaceResult replace_whole_file(const char* path, const void* data, size_t size, int* error) {
    struct stat old;
    const bool exists = stat(path, &old) == 0;
    // Renaming over a device or a pipe would put a plain file in its place.
    if (exists && !S_ISREG(old.st_mode)) return write_in_place(path, data, size, error);
    // A rename asks nothing of the file it replaces: a file that may not be written
    // keeps its protection.
    if (exists && access(path, W_OK) != 0) {
        *error = errno;
        return ReplaceResult::NOT_CREATED;
    }
    std::string target = path;
    if (exists) {
        // The file a link names is the one to replace, in its own folder.
        if (char* real = realpath(path, nullptr)) {
            target = real;
            free(real);
        }
    }
    const struct stat* kept = exists ? &old : nullptr;
    const std::optional<ReplaceResult> unnamed = replace_through(Temporary::UNNAMED, target, kept, data, size, error);
    const ReplaceResult result = unnamed ? *unnamed : *replace_through(Temporary::NAMED, target, kept, data, size, error);
    // A folder that takes no new file still lets a file in it that may be written be
    // saved over, as before: in place, the one way left.
    if (result == ReplaceResult::NOT_CREATED && exists && (*error == EACCES || *error == EPERM))
        return write_in_place(path, data, size, error);
    return result;
}

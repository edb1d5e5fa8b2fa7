#include "platform/file_writes.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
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

// Creates a new file beside target for its replacement; its name starts with a dot,
// so that no listing of candidate files shows it. -1 with *error when none can be made.
int create_temporary(const std::string& target, std::string* temporary, int* error) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    // A name near the system's longest gains no room to grow.
    const std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary = folder + "." + base + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
        const int fd = open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    *error = errno;
    return -1;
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

ReplaceResult replace_whole_file(const char* path, const void* data, size_t size, int* error) {
    struct stat old;
    const bool exists = stat(path, &old) == 0;
    // Renaming over a device or a pipe would put a plain file in its place.
    if (exists && !S_ISREG(old.st_mode)) return write_in_place(path, data, size, error);
    std::string target = path;
    if (exists) {
        // The file a link names is the one to replace, in its own folder.
        if (char* real = realpath(path, nullptr)) {
            target = real;
            free(real);
        }
    }
    std::string temporary;
    const int fd = create_temporary(target, &temporary, error);
    if (fd < 0) return ReplaceResult::NOT_CREATED;
    // Each step runs only when every one before it succeeded; the first failure
    // leaves its reason.
    bool done = true;
    auto step = [&](bool succeeded) {
        if (done && !succeeded) {
            *error = errno;
            done = false;
        }
    };
    if (exists) step(fchmod(fd, old.st_mode & 0777) == 0);
    if (done) done = write_all(fd, data, size, error);
    if (done) step(fsync(fd) == 0);
    step(close(fd) == 0);
    if (done) step(rename(temporary.c_str(), target.c_str()) == 0);
    if (!done) unlink(temporary.c_str());
    return done ? ReplaceResult::REPLACED : ReplaceResult::NOT_WRITTEN;
}

#include "support/file_size_limit.h"

#include <csignal>
#include <sys/resource.h>

bool limit_file_size(long long bytes) {
    // The signal's default, which kills the process at the write past the limit, as
    // a shell's ulimit -f leaves it: the programs must turn it into a failed write
    // themselves.
    signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

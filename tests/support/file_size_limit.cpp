#include "support/file_size_limit.h"

#include <csignal>
#include <sys/resource.h>

bool limit_file_size(long long bytes) {
    // An ignored signal stays ignored across exec.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

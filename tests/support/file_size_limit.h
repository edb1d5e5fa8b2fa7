// A disk that fills up, for a child process: no file it writes grows beyond the
// given bytes, and a write past them fails ("File too large") instead of ending the
// process. Call it after fork, before exec.
#pragma once

bool limit_file_size(long long bytes);

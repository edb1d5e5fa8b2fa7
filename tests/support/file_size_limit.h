// A disk that fills up, for a child process: no file it writes grows beyond the
// given bytes. As under a shell's ulimit -f, the write past them ends the process
// unless the program ignores the signal it brings (the engine and the maker do, so
// that the write fails with "File too large"). Call it after fork, before exec.
#pragma once

bool limit_file_size(long long bytes);

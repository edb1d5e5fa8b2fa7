// Checked writes of the files the programs make. A record appended to a log goes
// to the system in one write and stays only when it was taken whole; a file that
// replaces another whole (a saved book, a table) is written beside it under a
// temporary name and takes the old file's place only once it is complete, so that a
// failed write or a kill never costs the user the file that was there.
#pragma once

#include <cstddef>
#include <cstdio>

// Appends size bytes to the file the stream writes, in one write to the system that
// passes by the stream's buffer (so nothing else may be written through the
// stream). False, with the system's error number in *error, when they were not all
// taken; a regular file is then cut back to the length it had before the call, so
// that it ends with the last record that went out whole.
bool append_record(FILE* file, const void* data, size_t size, int* error);

// A limit on the size of files (ulimit -f) kills a program at the write that would
// pass it, in the middle of a record and without a word. Ignored, that write fails
// as on a full disk, and the program reports it like any other failed write.
void ignore_file_size_signal();

enum class ReplaceResult {
    REPLACED,      // path now holds the data, whole
    NOT_CREATED,   // no file could be made there: nothing was written
    NOT_WRITTEN,   // the data could not be written whole: the old file is untouched
};

// Makes size bytes the whole content of path. They are written to a temporary file
// in path's folder (one without a name while it is written, where the system has
// them, so that even a kill leaves nothing of it behind), which is flushed to the
// disk, closed and renamed over path only when every step succeeded; on a failure
// the temporary is removed, and *error holds the system's error number. An existing
// file is replaced only when it may be written (NOT_CREATED otherwise, as when it
// is opened for writing), and keeps its permissions and, where the system lets it,
// its owner; a symbolic link stays a link, and the file it names is replaced. A
// path that names no regular file (a device, a pipe) cannot be replaced, nor a
// file in a folder that takes no new file: those are written in place.
ReplaceResult replace_whole_file(const char* path, const void* data, size_t size, int* error);

#pragma once
// Under a file-size limit (`ulimit -f`) a write beyond it raises SIGXFSZ, whose default action
// ends the program without a word. Ignored, the write fails with EFBIG instead and the tool's own
// error path reports it. Standard output has no such path of its own: what could not be written
// to it is reported at exit, which then ends with status 1. Every tool calls this first thing in
// main.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace toolargs {

// The reason the first failed write to standard output gave, kept for the report at exit: a
// later flush of an emptied buffer fails without one.
inline int& StandardOutputError() {
    static int error = 0;
    return error;
}

// What the tool changed before its output failed, added to the report at exit so that status 1
// does not hide it (a file changed all the same).
inline std::string& StandardOutputNote() {
    // Never destroyed: the report at exit runs after static objects are gone.
    static std::string* note = new std::string;
    return *note;
}

// Writes `size` bytes to standard output at once; a failure is reported at exit.
inline void PutStandardOutput(const char* data, std::size_t size) {
    if ((std::fwrite(data, 1, size, stdout) != size || std::fflush(stdout) != 0) &&
        !StandardOutputError())
        StandardOutputError() = errno;
}

inline void ReportFileSizeLimitAsWriteError() {
    std::signal(SIGXFSZ, SIG_IGN);
    std::atexit(+[] {
        errno = 0;
        if (std::fflush(stdout) == 0 && !std::ferror(stdout))
            return;
        const int error = StandardOutputError() ? StandardOutputError() : errno;
        // The reason of a write that failed before, outside PutStandardOutput, is gone with its
        // errno.
        const std::string& note = StandardOutputNote();
        std::fprintf(stderr, "%s: standard output: %s%s%s%s\n", program_invocation_short_name,
                     error ? std::strerror(error) : "write error", note.empty() ? "" : " (",
                     note.c_str(), note.empty() ? "" : ")");
        _exit(1);
    });
}

} // namespace toolargs

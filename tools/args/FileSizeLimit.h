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
#include <unistd.h>

namespace toolargs {

inline void ReportFileSizeLimitAsWriteError() {
    std::signal(SIGXFSZ, SIG_IGN);
    std::atexit(+[] {
        errno = 0;
        if (std::fflush(stdout) == 0 && !std::ferror(stdout))
            return;
        // The reason of a write that failed before is gone with its errno.
        std::fprintf(stderr, "%s: standard output: %s\n", program_invocation_short_name,
                     errno ? std::strerror(errno) : "write error");
        _exit(1);
    });
}

} // namespace toolargs

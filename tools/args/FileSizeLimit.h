#pragma once
// Under a file-size limit (`ulimit -f`) a write beyond it raises SIGXFSZ, whose default action
// ends the program without a word. Ignored, the write fails with EFBIG instead and the tool's own
// error path reports it. Every tool calls this first thing in main.

#include <csignal>

namespace toolargs {

inline void ReportFileSizeLimitAsWriteError() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace toolargs

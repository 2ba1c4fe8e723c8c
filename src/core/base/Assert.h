#pragma once
// FL_ASSERT(condition, action): a check of what the code itself guarantees. When it fails, debug
// and test builds stop at once with the condition's text, so the fault is found where it
// happens; release builds write a record to the error log, tell the user once and run `action`
// (e.g. `return false`, `continue`) so that the program goes on from a known state.
// A build with tests (FL_ASSERT_FATAL) stops even when NDEBUG is set.
// Thread: the report runs on the UI thread; elsewhere only debug and test builds may fail one.

namespace fl {

enum class AssertMode {
    Fatal,  // print the condition and abort
    Report, // log, one message through prompts(), then the caller recovers
};

// What a failed check does in `mode`. Returns only in Report mode.
void AssertFailed(AssertMode mode, const char* condition, const char* file, int line);

} // namespace fl

#if defined(NDEBUG) && !defined(FL_ASSERT_FATAL)
#define FL_ASSERT_MODE ::fl::AssertMode::Report
#else
#define FL_ASSERT_MODE ::fl::AssertMode::Fatal
#endif

#define FL_ASSERT(condition, action)                                                               \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            ::fl::AssertFailed(FL_ASSERT_MODE, #condition, __FILE__, __LINE__);                    \
            action;                                                                                \
        }                                                                                          \
    } while (false)

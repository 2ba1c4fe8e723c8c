/*
 * Carries out a failed FL_ASSERT. Fatal mode prints the condition, file name and line to stderr
 * and aborts. Report mode appends an error-log record under its own exception class and shows one
 * message. It then returns so that the caller's action runs.
 */
#include "core/base/Assert.h"

#include "core/base/AppContext.h"

#include "core/base/ErrorLog.h"
#include "platform/dialogs/Prompts.h"

#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace fl {

namespace {

// The record's exception class, so that the log tells a failed check from a thrown error.
class EAssertionFailed : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace

void AssertFailed(AssertMode mode, const char* condition, const char* file, int line) {
    // Only the file's name is shown, not its directory.
    const QString where =
        QStringLiteral("%1 line %2").arg(QFileInfo(QString::fromUtf8(file)).fileName()).arg(line);
    const QString text =
        QStringLiteral("Internal check failed: %1 (%2)").arg(QString::fromUtf8(condition), where);
    if (mode == AssertMode::Fatal) {
        // Printed directly, because the process ends before any log or dialog could show it.
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
        std::abort();
    }
    // No sender is passed, because the check has no originating object.
    AppendErrorRecord(nullptr, std::make_exception_ptr(EAssertionFailed(text.toStdString())));
    prompts().error(QStringLiteral("%1.\nThe program goes on; please report this error together "
                                   "with the error log.")
                        .arg(text));
}

} // namespace fl

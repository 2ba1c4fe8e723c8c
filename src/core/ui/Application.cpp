#include "core/ui/Application.h"

#include "core/base/AppContext.h"

#include "core/base/AppException.h"
#include "core/base/ErrorLog.h"
#include "platform/dialogs/Prompts.h"

#include <QThread>
#include <cstdlib>
#include <exception>

namespace {

// Exceptions that escape a thread or a noexcept function end here. The record is written; the
// message is shown only on the UI thread, where a message box can run.
[[noreturn]] void terminateHandler() {
    static bool inside = false;
    if (!inside) {
        inside = true;
        if (std::exception_ptr e = std::current_exception()) {
            AppendErrorRecord(nullptr, e);
            if (QCoreApplication::instance() &&
                QThread::currentThread() == QCoreApplication::instance()->thread()) {
                const ExceptionText text = DescribeException(e);
                prompts().error(HideSecrets(text.message));
            }
        }
    }
    std::abort();
}

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    std::set_terminate(terminateHandler);
}

int TApplication::HandleException(const QObject* sender, std::exception_ptr exception) {
    // A second exception while the first is being reported (the message box runs events) only
    // ends the program.
    static bool handling = false;
    if (handling) {
        QCoreApplication::exit(1);
        return 1;
    }
    handling = true;
    AppExceptionOutcome outcome = AppExceptionOutcome::EndProgram;
    try {
        outcome = AppException(sender, exception);
    } catch (...) {
    }
    handling = false;
    if (outcome == AppExceptionOutcome::Continue)
        return 0;
    QCoreApplication::exit(1);
    return 1;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(receiver, std::current_exception());
        return false;
    }
}

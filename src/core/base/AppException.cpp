/*
 * Decides the fate of an uncaught exception. An input/output error from the partner-profile
 * dialog, or from any of its descendants, is only beeped and reported. Everything else closes the
 * logbook, writes an error record, shows the message with secrets hidden and ends the program.
 */
#include "core/base/AppException.h"

#include "core/base/AppContext.h"

#include "core/base/ErrorLog.h"
#include "platform/dialogs/Prompts.h"

#include <QObject>
#include <QPointer>

namespace {

bool isInOutError(std::exception_ptr e) {
    try {
        // Rethrowing is the way to test the dynamic type held by an exception_ptr.
        std::rethrow_exception(e);
    } catch (const EInOutError&) {
        return true;
    } catch (...) {
        return false;
    }
}

bool fromPartnerDialog(const QObject* sender) {
    const QObject* dialog = AppContext().PartnerProfileDialog.data();
    // Walks the sender's parent chain. When no dialog exists, the answer is false.
    for (const QObject* o = sender; dialog && o; o = o->parent())
        if (o == dialog)
            return true;
    return false;
}

} // namespace

AppExceptionOutcome AppException(const QObject* sender, std::exception_ptr exception) {
    if (exception && fromPartnerDialog(sender) && isInOutError(exception)) {
        prompts().beep(platform::Beep::Error);
        prompts().error(QStringLiteral("Selected drive is not valid."));
        return AppExceptionOutcome::Continue;
    }
    try {
        AppContext().CloseLogbook();
    } catch (...) {
        // The program ends anyway; the record and the message matter more.
    }
    AppendErrorRecord(sender, exception);
    const ExceptionText text = DescribeException(exception);
    // When the message is empty, the class name is shown instead.
    prompts().error(HideSecrets(text.message.isEmpty() ? text.className : text.message));
    return AppExceptionOutcome::EndProgram;
}

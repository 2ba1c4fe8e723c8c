/*
 * Runs one command, turns any failure into a single user message, and rolls back a logbook
 * transaction the command opened itself. Run notes whether a transaction was already open before
 * the call, and RollBack uses that note to leave the caller's transaction alone. CommandName turns
 * a menu caption into a plain command name.
 */
#include "core/shell/CommandBoundary.h"

#include "core/base/AppContext.h"

#include "core/base/ErrorLog.h"
#include "core/shell/DuplicateText.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/Prompts.h"

#include <exception>

bool TCommandBoundary::Run(const QString& what, const std::function<void()>& command) {
    // Read before the command runs, so that a transaction the command begins can be told from one
    // the caller already held.
    const bool wasInTransaction = FLogbook && FLogbook->inTransaction();
    QString detail;
    try {
        command();
        return true;
    } catch (const platform::db::Error& e) {
        // An aborted operation has told the user already. Statements and the logbook's table
        // names are for the error log, not for the user.
        const bool missing = e.kind() == platform::db::Error::Kind::Missing;
        const bool duplicate = e.kind() == platform::db::Error::Kind::Duplicate;
        if (missing)
            detail = QStringLiteral("a part of the logbook that this program needs is missing");
        else if (duplicate)
            detail = DuplicateEntryText(e.table());
        else if (e.kind() != platform::db::Error::Kind::Aborted)
            detail = e.message();
        // Only missing parts, duplicates and errors that carry a statement go to the error log,
        // together with the current exception.
        if (missing || duplicate || !e.statement().isEmpty())
            AppendErrorRecord(nullptr, std::current_exception());
    } catch (const std::exception& e) {
        detail = QString::fromLocal8Bit(e.what());
        if (detail.isEmpty())
            detail = DescribeException(std::current_exception()).className;
    } catch (...) {
        // An exception of unknown type still undoes the command's transaction, but it is rethrown
        // without a message.
        RollBack(wasInTransaction, nullptr);
        throw;
    }
    QString failure;
    RollBack(wasInTransaction, &failure);
    // An aborted database error leaves detail empty, so nothing is shown unless the rollback also
    // failed. Run still returns false in that case.
    if (!detail.isEmpty() || !failure.isEmpty()) {
        QString text = QStringLiteral("%1 failed: %2").arg(what, detail);
        if (!failure.isEmpty())
            text += QStringLiteral("\nIts changes could not be undone: %1").arg(failure);
        prompts().error(HideSecrets(text));
    }
    return false;
}

void TCommandBoundary::RollBack(bool wasInTransaction, QString* failure) {
    // Nothing is done without a connection, when the caller owns the open transaction, or when the
    // command left none open.
    if (!FLogbook || wasInTransaction || !FLogbook->inTransaction())
        return;
    try {
        FLogbook->rollback();
    } catch (const std::exception& e) {
        if (failure)
            *failure = QString::fromLocal8Bit(e.what());
    }
}

// Example: "Save && &Close..." becomes "Save & Close". The double ampersand is parked as \x01
// while single ones are removed, then restored, and trailing dots and spaces are cut.
QString CommandName(QString caption) {
    // "&&" stands for a shown "&"; a single one marks the access key.
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    while (caption.endsWith(QLatin1Char('.')))
        caption.chop(1);
    return caption.trimmed();
}

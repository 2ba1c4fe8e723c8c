#include "core/data/LogbookCheck.h"

#include "core/base/AppContext.h"
#include "core/base/ErrorLog.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/Prompts.h"

#include <QFileInfo>
#include <stdexcept>

using platform::thread::WorkerThread;

TLogbookCheck::TLogbookCheck(const platform::db::Connection& logbook, QObject* parent)
    : QObject(parent), FLogbook(logbook) {
    FResults.connect(this, [this](const TLogbookCheckResult& result) { Arrived(result); });
}

TLogbookCheck::~TLogbookCheck() {
    Cancel();
}

void TLogbookCheck::Start(const QString& path, const QString& key) {
    Cancel();
    const quint64 run = ++FRun;
    FPending = true;
    FWorker = std::make_unique<WorkerThread>([this, run, path, key] {
        TLogbookCheckResult result{run, path, {}};
        try {
            platform::db::Connection db;
            db.open(path, key, platform::db::Connection::OpenMode::ReadOnly);
            result.Findings = db.quickCheck([] { return WorkerThread::cancelRequested(); });
        } catch (const platform::db::Error& e) {
            if (e.kind() == platform::db::Error::Kind::Aborted)
                return;
            // The file could not be read at all (locked, gone): nothing to tell about its pages.
            result.Findings.clear();
        }
        if (!WorkerThread::cancelRequested())
            FResults.post(result);
    });
    FWorker->start(QThread::LowPriority);
}

void TLogbookCheck::Cancel() {
    ++FRun; // a result already queued belongs to a dropped check
    FPending = false;
    if (FWorker) {
        FWorker->cancel();
        FWorker.reset(); // joins
    }
}

bool TLogbookCheck::Busy() const {
    return FPending;
}

bool TLogbookCheck::WaitForWorker(int ms) {
    return !FWorker || FWorker->wait(QDeadlineTimer(ms));
}

void TLogbookCheck::Arrived(const TLogbookCheckResult& result) {
    if (result.Run != FRun)
        return;
    FPending = false;
    if (result.Findings.isEmpty() || !FLogbook.isOpen() || FLogbook.path() != result.Path)
        return;
    // The engine's findings name pages and tables: they go to the error log.
    try {
        throw std::runtime_error(QStringLiteral("Quick check of '%1': %2")
                                     .arg(result.Path, result.Findings.join(QStringLiteral("; ")))
                                     .toStdString());
    } catch (...) {
        AppendErrorRecord(this, std::current_exception());
    }
    prompts().beep(platform::Beep::Error);
    prompts().error(LogbookDamagedText(result.Path));
    emit damageReported(result.Path);
}

QString LogbookDamagedText(const QString& path) {
    // Import copies every dive of a file; Export only the selected ones.
    return QStringLiteral("The logbook '%1' is damaged: a part of the file cannot be read. Dives "
                          "stored in that part may be missing or wrong.\n\nMake a new logbook "
                          "with Logbook > New..., bring the dives over from '%1' with Logbook > "
                          "Import..., and go on with the new logbook.")
        .arg(QFileInfo(path).fileName());
}

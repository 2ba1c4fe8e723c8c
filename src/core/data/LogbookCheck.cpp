#include "core/data/LogbookCheck.h"

#include "core/base/AppContext.h"
#include "core/base/ErrorLog.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/Prompts.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <stdexcept>

using platform::thread::WorkerThread;

TLogbookCheck::TLogbookCheck(const platform::db::Connection& logbook, QObject* parent)
    : QObject(parent), FLogbook(logbook) {
    FResults.connect(this, [this](const TLogbookCheckResult& result) { Arrived(result); });
    FRetry.setSingleShot(true);
    connect(&FRetry, &QTimer::timeout, this, &TLogbookCheck::Launch);
    // Runs on this (the UI) thread, inside the write that met the check's lock. A worker opening
    // its connection derives the logbook key under the lock and cannot stop that: the write waits
    // for it, however long the derivation takes on a loaded machine.
    FLogbook.setBusyHook([this] {
        if (FWorker)
            FGiveWay = true;
        return FOpening.load() > 0;
    });
}

TLogbookCheck::~TLogbookCheck() {
    Cancel();
    FLogbook.setBusyHook({});
}

void TLogbookCheck::Start(const QString& path, const QString& key) {
    Cancel();
    FPath = path;
    FKey = key;
    FPending = true;
    Launch();
}

void TLogbookCheck::Launch() {
    Retire();
    const quint64 run = ++FRun;
    FGiveWay = false;
    FWorker = std::make_unique<WorkerThread>([this, run, path = FPath, key = FKey] {
        TLogbookCheckResult result{run, path, {}};
        auto cancelled = [] { return WorkerThread::cancelRequested(); };
        try {
            // The engine's check cannot be interrupted and reads under a shared lock that would
            // hold up the program's writes, so it checks a snapshot; the copy gives way to a
            // write at once.
            QTemporaryDir folder;
            const QString snapshot = folder.filePath(QStringLiteral("check.flb"));
            {
                platform::db::Connection db;
                {
                    ++FOpening;
                    const auto opened = qScopeGuard([this] { --FOpening; });
                    db.open(path, key, platform::db::Connection::OpenMode::ReadOnly);
                }
                db.snapshotTo(snapshot, [&] { return cancelled() || FGiveWay.load(); });
            }
            platform::db::Connection copy;
            copy.open(snapshot, key, platform::db::Connection::OpenMode::ReadOnly);
            result.Findings = copy.quickCheck(cancelled);
        } catch (const platform::db::Error& e) {
            if (e.kind() != platform::db::Error::Kind::Aborted) {
                // The file could not be read at all (gone, no room for the snapshot): nothing
                // to tell about its pages.
                result.Findings.clear();
            } else if (cancelled()) {
                return;
            } else {
                result.GaveWay = true;
            }
        }
        if (!cancelled())
            FResults.post(result);
    });
    FWorker->start(QThread::LowPriority);
}

void TLogbookCheck::Cancel() {
    ++FRun; // a result already queued belongs to a dropped check
    FPending = false;
    FRetry.stop();
    Retire();
}

void TLogbookCheck::Retire() {
    if (!FWorker)
        return;
    FWorker->cancel();
    if (FWorker->isFinished()) {
        FWorker.reset();
        return;
    }
    // The engine's check cannot be interrupted: a cancelled worker ends on its own, unseen, while
    // the program goes on (it holds only its snapshot, no lock on the logbook).
    WorkerThread* worker = FWorker.get();
    connect(
        worker, &QThread::finished, this,
        [this, worker] {
            std::erase_if(FRetired, [worker](const auto& w) { return w.get() == worker; });
        },
        Qt::QueuedConnection);
    FRetired.push_back(std::move(FWorker));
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
    if (result.GaveWay) {
        FRetry.start(RetryMs);
        return;
    }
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

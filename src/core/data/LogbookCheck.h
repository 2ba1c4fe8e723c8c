#pragma once
// The background check of an opened logbook: the engine's quick check reads every page of the
// file on a read-only connection of its own, on a worker, so the open and the dive list never
// wait for it. A damaged file is reported once per check, through prompts(), from a queued result
// on the UI thread, with the advice to copy the dives to a new logbook. Cancel(), a new Start()
// and the destruction drop a running check: its result never reaches the user, so a closed or
// replaced logbook is never reported for. The check reads under a shared lock, which would hold
// up a write of the logbook: when a write meets the lock, the check gives way at once and starts
// again a little later.
// Owner: the data module; UI thread only (the worker keeps only the path and the key).

#include "platform/thread/ResultChannel.h"
#include "platform/thread/WorkerThread.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <memory>
#include <vector>

namespace platform::db {
class Connection;
}

struct TLogbookCheckResult {
    quint64 Run = 0; // which Start() it answers
    QString Path;
    QStringList Findings; // empty: the file is sound
    bool GaveWay = false; // a write needed the file: the check stopped before its end
};
Q_DECLARE_METATYPE(TLogbookCheckResult)

class TLogbookCheck : public QObject {
    Q_OBJECT
public:
    // `logbook`: the connection the check follows; a result for another file than the one it
    // has open is dropped.
    explicit TLogbookCheck(const platform::db::Connection& logbook, QObject* parent = nullptr);
    ~TLogbookCheck() override;

    // Checks `path` in the background, dropping any check still running.
    void Start(const QString& path, const QString& key);
    void Cancel();
    // A check is running or its result has not been handled yet.
    bool Busy() const;
    // Waits up to `ms` for the worker to end (its result may still be queued); true when it
    // ended. For tests that need a result waiting in the queue.
    bool WaitForWorker(int ms);
    // How long a check that gave way to a write waits before it starts again.
    int RetryMs = 10000;

signals:
    // The damage was reported (after the message was shown).
    void damageReported(const QString& path);

private:
    void Arrived(const TLogbookCheckResult& result);
    void Launch();
    void Retire();

    const platform::db::Connection& FLogbook;
    quint64 FRun = 0;
    bool FPending = false;
    QString FPath, FKey;
    QTimer FRetry;
    std::atomic<bool> FGiveWay{false};
    std::atomic<int> FOpening{0}; // workers opening their connection to the logbook
    // Declared before the worker that posts to it, so it outlives the worker.
    platform::thread::ResultChannel<TLogbookCheckResult> FResults;
    std::unique_ptr<platform::thread::WorkerThread> FWorker;
    // Cancelled workers still ending; last, so they are joined before what they use goes.
    std::vector<std::unique_ptr<platform::thread::WorkerThread>> FRetired;
};

// The message for a damaged logbook `path`.
QString LogbookDamagedText(const QString& path);

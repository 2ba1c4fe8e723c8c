#pragma once
// WorkerThread: runs one work function on its own thread, with a cancel flag that the work polls
// and that interrupts its waits at once.
//
// Ownership and threads: created, cancelled and destroyed by its owner on the UI thread (never by
// its own work); the destructor cancels and joins, so the owner never outlives a running work. The
// work keeps no widget or database pointer and hands its results over as values (ResultChannel,
// Synchronize). An exception the work lets out never crosses the thread: run() ends the work and
// reports it by the failed() signal (a cancelled Synchronize ends the work quietly).

#include <QThread>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace platform::thread {

namespace detail {
struct SyncCall;
}

class WorkerThread : public QThread {
    Q_OBJECT
public:
    explicit WorkerThread(std::function<void()> work, QObject* parent = nullptr);
    ~WorkerThread() override;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Any thread. The flag stays set; waits of the work return at once from now on.
    void cancel();
    bool isCancelled() const;

    // The worker whose work the calling thread runs; null on any other thread.
    static WorkerThread* current();
    // Sleeps up to `duration`; on a worker it returns early once that worker is cancelled. False
    // when the wait ended by a cancel (or the worker was cancelled already).
    static bool sleepFor(std::chrono::milliseconds duration);
    // The calling worker's cancel flag; false on any other thread.
    static bool cancelRequested();

signals:
    // The work threw; emitted on the worker thread, so UI receivers get it queued.
    void failed(const QString& message);

protected:
    void run() override;

private:
    friend void runOnUiThread(const std::function<void()>& call);
    // A Synchronize of the work waits on `call`; cancel() wakes it. Null when it ends.
    void setPendingCall(std::shared_ptr<detail::SyncCall> call);

    std::function<void()> work_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    bool cancelled_ = false;
    std::shared_ptr<detail::SyncCall> pendingCall_;
};

} // namespace platform::thread

/*
 * Implements the worker's cancel flag and its waits. One mutex guards both the flag and the
 * pending synchronized call. cancel() sets the flag, then wakes the worker's own sleep and any
 * call it waits on. run() turns what the work throws into the failed() signal.
 */
#include "platform/thread/WorkerThread.h"

#include "platform/thread/SyncCall.h"
#include "platform/thread/Synchronize.h"

#include <algorithm>
#include <exception>

namespace platform::thread {

WorkerThread::WorkerThread(std::function<void()> work, QObject* parent)
    : QThread(parent), work_(std::move(work)) {}

WorkerThread::~WorkerThread() {
    // Cancel comes before wait(), so a work asleep in sleepFor or waiting in a Synchronize returns
    // at once instead of holding up the join.
    cancel();
    quit();
    wait();
}

void WorkerThread::cancel() {
    std::shared_ptr<detail::SyncCall> call;
    {
        std::lock_guard guard(lock_);
        cancelled_ = true;
        // The shared pointer is copied under the lock, so the call stays alive for the notify
        // below even if the worker clears it meanwhile.
        call = pendingCall_;
    }
    wake_.notify_all();
    if (call) {
        // Taken and released so the waiter either sees the flag or is already waiting.
        { std::lock_guard guard(call->lock); }
        call->changed.notify_all();
    }
}

bool WorkerThread::isCancelled() const {
    std::lock_guard guard(lock_);
    return cancelled_;
}

WorkerThread* WorkerThread::current() {
    return qobject_cast<WorkerThread*>(QThread::currentThread());
}

bool WorkerThread::sleepFor(std::chrono::milliseconds duration) {
    WorkerThread* self = current();
    if (!self) {
        // A negative duration sleeps zero milliseconds rather than wrapping to a huge unsigned
        // value.
        QThread::msleep(static_cast<unsigned long>(std::max<long long>(duration.count(), 0)));
        return true;
    }
    std::unique_lock guard(self->lock_);
    // wait_for with a predicate returns the predicate's last value: true when cancelled (before or
    // during the wait), so this gives false then and true on a full timeout.
    return !self->wake_.wait_for(guard, duration, [self] { return self->cancelled_; });
}

bool WorkerThread::cancelRequested() {
    WorkerThread* self = current();
    return self && self->isCancelled();
}

void WorkerThread::setPendingCall(std::shared_ptr<detail::SyncCall> call) {
    std::lock_guard guard(lock_);
    pendingCall_ = std::move(call);
}

void WorkerThread::run() {
    try {
        work_();
    } catch (const Cancelled&) {
    } catch (const std::exception& e) {
        emit failed(QString::fromStdString(e.what()));
    } catch (...) {
        emit failed(QStringLiteral("unknown exception"));
    }
}

} // namespace platform::thread

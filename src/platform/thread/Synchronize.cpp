/*
 * runOnUiThread queues the caller's function onto the application object's thread and blocks on a
 * shared SyncCall until that thread marks it Done, rethrowing anything the function threw. A
 * WorkerThread cancelled while the call is still Pending marks it Dropped and throws Cancelled;
 * the shared pointer keeps the state alive for the queued lambda, which then returns without
 * running.
 */
#include "platform/thread/Synchronize.h"

#include "platform/thread/SyncCall.h"
#include "platform/thread/WorkerThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <memory>
#include <stdexcept>

namespace platform::thread {

using detail::SyncCall;

void runOnUiThread(const std::function<void()>& call) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        throw std::logic_error("Synchronize without an application object");
    // Waiting here would block the very event loop that must run the call.
    if (QThread::currentThread() == app->thread())
        throw std::logic_error("Synchronize called on the UI thread");

    auto shared = std::make_shared<SyncCall>();
    shared->call = &call;
    WorkerThread* worker = WorkerThread::current();
    if (worker)
        worker->setPendingCall(shared);

    QMetaObject::invokeMethod(
        app,
        [shared] {
            {
                std::lock_guard guard(shared->lock);
                // The waiter has already thrown Cancelled; its function may be gone.
                if (shared->state == SyncCall::State::Dropped)
                    return;
                shared->state = SyncCall::State::Running;
            }
            // Nothing the call throws may cross the event loop: it goes back to the waiter.
            try {
                (*shared->call)();
            } catch (...) {
                shared->error = std::current_exception();
            }
            {
                std::lock_guard guard(shared->lock);
                shared->state = SyncCall::State::Done;
            }
            shared->changed.notify_all();
        },
        Qt::QueuedConnection);

    std::unique_lock guard(shared->lock);
    // A call the UI thread already runs is waited for: it uses the waiter's stack.
    shared->changed.wait(guard, [&] {
        return shared->state == SyncCall::State::Done ||
               (shared->state == SyncCall::State::Pending && worker && worker->isCancelled());
    });
    bool done = shared->state == SyncCall::State::Done;
    if (!done)
        shared->state = SyncCall::State::Dropped;
    guard.unlock();
    // Cleared before either throw so the worker holds no stale call.
    if (worker)
        worker->setPendingCall(nullptr);
    if (!done)
        throw Cancelled();
    if (shared->error)
        std::rethrow_exception(shared->error);
}

} // namespace platform::thread

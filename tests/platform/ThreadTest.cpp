/*
 * Tests the worker-thread tools. WorkerThread runs a callable on its own thread and cancels and
 * joins when destroyed. sleepFor is a wait that a cancel ends early. Synchronize runs a callable
 * on the UI thread while the worker blocks, then hands back its value or exception. ResultChannel
 * delivers posted values, queued, on the UI thread. The suite creates one QCoreApplication, and
 * RunUntilFinished pumps its event loop so that queued calls and signals from workers get
 * delivered.
 */
#include "platform/thread/ResultChannel.h"
#include "platform/thread/Synchronize.h"
#include "platform/thread/WorkerThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;
using platform::thread::Cancelled;
using platform::thread::ResultChannel;
using platform::thread::Synchronize;
using platform::thread::WorkerThread;

namespace {

// Long enough that a test which finishes has not sat out a wait.
constexpr auto Forever = 10min;
// A bound on joins, so that a fault fails the test instead of hanging it.
constexpr int JoinLimitMs = 30000;

struct Reading {
    int depth = 0;
    QString site;
};

class Threads : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // These are static because QCoreApplication keeps using argc and argv for as long as it
        // lives.
        static int argc = 1;
        static char name[] = "platform_thread_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv); // lives as long as the test program
    }

    // Runs the UI thread's event loop until the worker has ended; true when it has.
    static bool RunUntilFinished(WorkerThread& worker) {
        QEventLoop loop;
        QObject::connect(&worker, &QThread::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(JoinLimitMs, &loop, &QEventLoop::quit);
        // If the worker has already finished, finished() was emitted before the connect, and
        // exec() would sit out the whole limit.
        if (!worker.isFinished())
            loop.exec();
        // finished() is emitted just before the thread ends: give it the bound to end.
        bool joined = worker.wait(QDeadlineTimer(JoinLimitMs));
        // Delivers queued signals and results posted just before the thread ended, so the checks
        // after it see them.
        QCoreApplication::processEvents();
        return joined;
    }
};

TEST_F(Threads, CancelEndsAWaitAtOnce) {
    std::atomic<int> outcome{-1};
    // sleepFor returns false when a cancel ended the wait and true when the time ran out.
    WorkerThread worker([&] { outcome = WorkerThread::sleepFor(Forever) ? 1 : 0; });
    worker.start();
    // The cancel may arrive before the worker reaches sleepFor. An outcome of 0 shows the request
    // is kept and seen when the wait begins.
    worker.cancel();
    ASSERT_TRUE(worker.wait(QDeadlineTimer(JoinLimitMs)));
    EXPECT_EQ(outcome, 0) << "the wait must report the cancel";
    EXPECT_TRUE(worker.isCancelled());

    // Without a cancel a wait runs out and says so; off a worker it is a plain sleep.
    std::atomic<int> plain{-1};
    WorkerThread quiet([&] { plain = WorkerThread::sleepFor(1ms) ? 1 : 0; });
    quiet.start();
    ASSERT_TRUE(quiet.wait(QDeadlineTimer(JoinLimitMs)));
    EXPECT_EQ(plain, 1);
    // Off a worker thread, sleepFor simply sleeps and returns true, and no cancel is ever
    // reported.
    EXPECT_TRUE(WorkerThread::sleepFor(0ms));
    EXPECT_FALSE(WorkerThread::cancelRequested());
}

TEST_F(Threads, DestroyingTheOwnerCancelsAndJoins) {
    std::atomic<bool> waiting{false};
    std::atomic<bool> ended{false};
    auto worker = std::make_unique<WorkerThread>([&] {
        waiting = true;
        EXPECT_FALSE(WorkerThread::sleepFor(Forever));
        EXPECT_TRUE(WorkerThread::cancelRequested());
        ended = true;
    });
    worker->start();
    // Waits until the worker is about to sleep, so the reset cancels a running wait.
    while (!waiting)
        QThread::yieldCurrentThread();
    // The destructor must cancel and join: ended is true only if the worker finished before reset
    // returned.
    worker.reset();
    EXPECT_TRUE(ended);
}

TEST_F(Threads, SynchronizeRunsOnTheUiThreadAndHandsBackValueOrException) {
    QThread* ranOn = nullptr;
    int value = 0;
    std::string error;
    WorkerThread worker([&] {
        // The worker blocks here until the UI thread's event loop, run by RunUntilFinished,
        // executes the lambda.
        value = Synchronize([&] {
            ranOn = QThread::currentThread();
            return 42;
        });
        try {
            Synchronize([] { throw std::runtime_error("refused on the UI thread"); });
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
    });
    worker.start();
    ASSERT_TRUE(RunUntilFinished(worker));
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(value, 42);
    EXPECT_EQ(error, "refused on the UI thread");
}

TEST_F(Threads, SynchronizeOnTheUiThreadIsRefused) {
    bool ran = false;
    // From the UI thread it throws std::logic_error, and the later processEvents shows no call was
    // queued either.
    EXPECT_THROW(Synchronize([&] { ran = true; }), std::logic_error);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

TEST_F(Threads, CancelReleasesAWorkerInsideSynchronizeAndDropsItsCall) {
    std::atomic<bool> entering{false};
    std::atomic<bool> cancelled{false};
    bool ran = false;
    auto worker = std::make_unique<WorkerThread>([&] {
        entering = true;
        try {
            Synchronize([&] { ran = true; });
        } catch (const Cancelled&) {
            cancelled = true;
            // Rethrown so WorkerThread sees the Cancelled itself; the failure count of 0 shows it
            // is not reported through failed.
            throw;
        }
    });
    std::atomic<int> failures{0};
    QObject::connect(worker.get(), &WorkerThread::failed, [&] { ++failures; });
    worker->start();
    while (!entering)
        QThread::yieldCurrentThread();
    // The UI thread runs no event loop here: only the cancel can free the worker.
    worker.reset();
    // Would run any call still queued; ran staying false shows the call was dropped.
    QCoreApplication::processEvents();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(ran);
    EXPECT_EQ(failures, 0) << "a cancel is no failure";
}

TEST_F(Threads, WorkThatThrowsIsReportedAndEnds) {
    QString message;
    WorkerThread worker([] { throw std::runtime_error("socket gone"); });
    // failed carries the exception's what() text.
    QObject::connect(&worker, &WorkerThread::failed, &worker,
                     [&](const QString& text) { message = text; });
    worker.start();
    ASSERT_TRUE(RunUntilFinished(worker));
    EXPECT_EQ(message, "socket gone");
}

TEST_F(Threads, ResultsArriveAsQueuedValuesOnTheUiThread) {
    ResultChannel<Reading> channel;
    QObject window;
    std::vector<Reading> received;
    std::vector<QThread*> threads;
    channel.connect(&window, [&](const Reading& r) {
        received.push_back(r);
        threads.push_back(QThread::currentThread());
    });

    Reading reading{31, "Blue Hole"};
    WorkerThread worker([&] {
        channel.post(reading);
        channel.post({12, "Reef"});
    });
    worker.start();
    ASSERT_TRUE(RunUntilFinished(worker));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].depth, 31);
    EXPECT_EQ(received[0].site, "Blue Hole");
    EXPECT_EQ(received[1].site, "Reef");
    for (QThread* t : threads)
        EXPECT_EQ(t, QCoreApplication::instance()->thread());

    // Queued even when posted on the UI thread itself.
    channel.post({5, "Pier"});
    EXPECT_EQ(received.size(), 2u);
    QCoreApplication::processEvents();
    EXPECT_EQ(received.size(), 3u);
}

} // namespace

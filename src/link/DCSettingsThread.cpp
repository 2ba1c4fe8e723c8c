/*
 * Runs the settings window's exchange with the dive computer on a worker thread once the link
 * monitor grants a settings run. Start copies the window's public values and asks the monitor for
 * the link; RunStart, on the monitor's clientRunStart, creates the worker from those copies; Run
 * reads, or writes and verifies, through a TSettingsExchange and hands each result to the UI
 * thread with Synchronize. WorkerEnded, queued on the worker's finished signal, releases the
 * worker and tells the monitor the run is over. waiting_ and worker_ together allow only one run
 * to be pending or going at a time.
 */
#include "link/DCSettingsThread.h"

#include "link/LinkMonitor.h"
#include "platform/thread/Synchronize.h"
#include "platform/thread/WorkerThread.h"

#include <QCoreApplication>

using platform::thread::Synchronize;
using platform::thread::WorkerThread;

namespace {

const char* const CommError = "Error in infrared communication -- retry";
const char* const VerifyError = "Verify data failed (data not correctly set in DC) -- retry";

// Hands the sequences' progress to the thread's signals.
class TProgressRelay : public ISettingsProgress {
public:
    // Run builds this relay on the worker, so these three signals are emitted on the worker
    // thread.
    explicit TProgressRelay(TDCSettingsThread& owner) : owner_(owner) {}
    void SetMaximum(int maximum) override { emit owner_.progressMaximum(maximum); }
    void LowerMaximum(int by) override { emit owner_.progressLowered(by); }
    void Step() override { emit owner_.progressStepped(); }

private:
    TDCSettingsThread& owner_;
};

} // namespace

TDCSettingsThread::TDCSettingsThread(TLinkMonitor& monitor, QObject* parent)
    : QObject(parent), monitor_(monitor) {
    connect(&monitor_, &TLinkMonitor::clientRunStart, this, &TDCSettingsThread::RunStart);
}

// The worker is asked to cancel before it is released; no ClientRunEnded is sent from here.
TDCSettingsThread::~TDCSettingsThread() {
    if (worker_) {
        worker_->cancel();
        worker_.reset();
    }
}

void TDCSettingsThread::Start() {
    // A second Start while a run is pending or going is ignored, so the copies a waiting run will
    // use are not overwritten.
    if (worker_ || waiting_)
        return;
    waiting_ = true;
    writeMode_ = WriteMode;
    work_ = Work;
    asRead_ = AsRead;
    usePCTime_ = UsePCTime;
    monitor_.RequestClientRun();
}

void TDCSettingsThread::RunStart(TClientMode mode) {
    // Other clients' starts, a start with no pending request, and a repeated start are all
    // ignored.
    if (mode != TClientMode::Settings || !waiting_ || worker_)
        return;
    waiting_ = false;
    monitor_.Log("DCTh opened");
    // The lambda captures copies, so the worker never reads members the UI thread may change
    // meanwhile.
    worker_ =
        std::make_unique<WorkerThread>([this, mode = writeMode_, work = work_, asRead = asRead_,
                                        pc = usePCTime_] { Run(mode, work, asRead, pc); });
    // Queued, so WorkerEnded runs on this object's thread, where worker_ may be reset.
    connect(worker_.get(), &QThread::finished, this, &TDCSettingsThread::WorkerEnded,
            Qt::QueuedConnection);
    worker_->start();
}

// With a worker, only a cancel request is made, and ClientRunEnded follows from WorkerEnded;
// before the worker exists, the pending request is withdrawn and the run ends at once.
void TDCSettingsThread::Stop() {
    if (worker_) {
        worker_->cancel();
    } else if (waiting_) {
        waiting_ = false;
        monitor_.ClientRunEnded();
    }
}

void TDCSettingsThread::WorkerEnded() {
    // The worker must really have finished before it is released.
    if (!worker_ || !worker_->isFinished())
        return;
    worker_.reset();
    // While the application shuts down, the monitor is not called and no signal is emitted.
    if (QCoreApplication::closingDown())
        return;
    monitor_.ClientRunEnded();
    monitor_.Log("DCTh closed");
    emit ended();
}

void TDCSettingsThread::Run(bool writeMode, TDCSettings work, TDCSettings asRead, bool usePCTime) {
    TDynaIrDA& link = monitor_.Link();
    TProgressRelay progress(*this);
    TSettingsExchange x{link, &monitor_, &progress, usePCTime};
    auto cancelled = [] { return WorkerThread::cancelRequested(); };

    if (!writeMode) {
        // A read starts afresh: a value this computer does not hold is not the last one's.
        work = TDCSettings{};
        bool ok = work.ReadAll(x, true);
        // A cancelled read stopped early: its values are not shown.
        if (!cancelled())
            Synchronize([&] { emit settingsRead(work, ok); });
    } else {
        work.WriteChanged(x, asRead);
        // Taken before SnapshotInto overwrites asRead, while asRead still holds the old reference.
        const bool clockChanged = usePCTime || work.DeviceClock != asRead.DeviceClock;
        // The written values become the reference before the readback, so VerifyWritten compares
        // what the computer returns with what was written.
        work.SnapshotInto(asRead);
        Synchronize([&] { emit asReadTaken(asRead); });
        bool readOk = false;
        // After a cancel the readback is skipped and readOk stays false.
        if (!cancelled())
            readOk = work.ReadAll(x, false);
        if (!cancelled())
            Synchronize([&] {
                bool ok = TDCSettings::VerifyWritten(work, asRead, clockChanged) && readOk;
                emit verified(work, asRead, ok);
                if (!ok)
                    emit message(VerifyError);
            });
    }
    // After a cancel nothing more is emitted, not even the link-failure message.
    if (!cancelled())
        Synchronize([&] {
            if (!link.LinkOK) {
                monitor_.CloseLink();
                // A failed write may have left the computer half written: its window closes. A
                // failed read changed nothing: the window stays as it was, edits and all.
                if (writeMode)
                    emit windowClose();
                emit message(CommError);
            }
            // After the close began: the window enables what a closed link leaves usable.
            emit progressReset();
        });
}

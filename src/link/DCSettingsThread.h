#pragma once
// TDCSettingsThread: the settings window's link client. In read mode it reads all settings; in
// write mode it writes the changed ones, takes the written values as the new reference, reads
// everything back and verifies it.
//
// Threads: create, start and destroy it on the UI thread; the worker exchanges through the
// monitor's link. The progress signals are emitted on the worker (connect them with a receiver
// on the UI thread, so they arrive queued); every other signal is emitted on the UI thread from a
// synchronised call, before the worker goes on. The window sets the public values before the
// monitor starts the client and takes results only from the signals.

#include "link/DCSettings.h"
#include "link/LinkMonitor.h"

#include <QObject>
#include <QString>

#include <memory>

namespace platform::thread {
class WorkerThread;
}

class TDCSettingsThread : public QObject {
    Q_OBJECT
public:
    explicit TDCSettingsThread(TLinkMonitor& monitor, QObject* parent = nullptr);
    ~TDCSettingsThread() override;

    // Set before the start: the mode, the window's Work and AsRead, its "Use PC time" box.
    bool WriteMode = false;
    TDCSettings Work;
    TDCSettings AsRead;
    bool UsePCTime = false;

    // Called when the monitor connected for the settings window: takes the values set above and
    // asks the monitor for the link; the worker starts once no link run is going on.
    void Start();
    // The monitor's stop request.
    void Stop();
    bool Running() const { return worker_ != nullptr || waiting_; }

signals:
    // Worker thread.
    void progressMaximum(int maximum);
    void progressLowered(int by);
    void progressStepped();
    // Read mode: the values read (the window's SnapshotAsRead, then ShowSettings(ok)); with ok
    // false the read failed and the values are not the computer's.
    void settingsRead(const TDCSettings& work, bool ok);
    // Write mode: the values written become the reference (SnapshotAsRead).
    void asReadTaken(const TDCSettings& asRead);
    // Write mode: the window's Work after the verification, and the reference of the next write:
    // the values written, or after a failed check what the computer holds.
    void verified(const TDCSettings& work, const TDCSettings& reference, bool ok);
    // Progress 0, maximum 15, controls enabled again.
    void progressReset();
    // A write failed on the link: its close has begun; the window closes. (A failed read closes
    // the link but leaves the window.)
    void windowClose();
    void message(const QString& text);
    // The worker ended; ClientBusy is clear.
    void ended();

private:
    void RunStart(TClientMode mode);
    void Run(bool writeMode, TDCSettings work, TDCSettings asRead, bool usePCTime);
    void WorkerEnded();

    TLinkMonitor& monitor_;
    std::unique_ptr<platform::thread::WorkerThread> worker_;
    // What Start took, for the worker the monitor lets run.
    bool waiting_ = false;
    bool writeMode_ = false;
    TDCSettings work_, asRead_;
    bool usePCTime_ = false;
};

// The settings worker as the link monitor's Settings client.

#include "MonitorFixture.h"

#include "link/DCSettingsThread.h"

namespace {

// Runs the settings worker through the link monitor. The monitor's Settings client start and stop
// reach the worker, and every signal the worker sends is counted or kept in the fields below.
class DCSettingsWorker : public MonitorFixture {
protected:
    // The monitor and worker are made on the first run only, so connections are never doubled.
    // Each run then hands the worker its mode and the current work and asRead records, and opens
    // the link.
    void Run(bool writeMode) {
        if (!monitor) {
            Make();
            monitor->ClientMode = TClientMode::Settings;
        }
        if (!thread) {
            thread = std::make_unique<TDCSettingsThread>(*monitor);
            auto* t = thread.get();
            // The worker starts only when the monitor starts a Settings client.
            QObject::connect(monitor.get(), &TLinkMonitor::clientStart, t, [t](TClientMode mode) {
                if (mode == TClientMode::Settings)
                    t->Start();
            });
            QObject::connect(monitor.get(), &TLinkMonitor::clientStopRequested, t,
                             &TDCSettingsThread::Stop);
            // maximum follows progressMaximum and drops by each progressLowered, while position
            // counts the steps. The tests compare them once a run has ended.
            QObject::connect(t, &TDCSettingsThread::progressMaximum, t,
                             [this](int m) { maximum = m; });
            QObject::connect(t, &TDCSettingsThread::progressLowered, t,
                             [this](int by) { maximum -= by; });
            QObject::connect(t, &TDCSettingsThread::progressStepped, t, [this] { ++position; });
            // After a read, work takes the record read and asRead becomes its snapshot, the pair
            // the next write compares.
            QObject::connect(t, &TDCSettingsThread::settingsRead, t,
                             [this](const TDCSettings& s, bool ok) {
                                 readOk.push_back(ok);
                                 work = s;
                                 s.SnapshotInto(asRead);
                             });
            QObject::connect(t, &TDCSettingsThread::asReadTaken, t,
                             [this](const TDCSettings& s) { asRead = s; });
            // After a write's check, work is the record the worker sends and reference is the one
            // it compared against.
            QObject::connect(t, &TDCSettingsThread::verified, t,
                             [this](const TDCSettings& s, const TDCSettings& r, bool ok) {
                                 verifiedOk.push_back(ok);
                                 work = s;
                                 reference = r;
                             });
            QObject::connect(t, &TDCSettingsThread::progressReset, t, [this] { ++resets; });
            QObject::connect(t, &TDCSettingsThread::windowClose, t, [this] { ++windowCloses; });
            QObject::connect(t, &TDCSettingsThread::message, t,
                             [this](const QString& m) { seen.messages << m; });
            QObject::connect(t, &TDCSettingsThread::ended, t, [this] { ++ended; });
        }
        thread->WriteMode = writeMode;
        thread->Work = work;
        thread->AsRead = asRead;
        // Steps are counted per run; the worker sets maximum anew.
        position = 0;
        // A run is over when ended rises past its value from before the link opened, and the
        // client must be idle by then.
        const int before = ended;
        monitor->OpenLink();
        ASSERT_TRUE(RunUntil([&] { return ended > before; }));
        EXPECT_FALSE(monitor->ClientBusy());
    }
    // The worker's log lines reach the monitor's log after it ended.
    bool Logged(const QString& line) {
        return RunUntil([&] { return seen.log.contains(line); });
    }

    std::unique_ptr<TDCSettingsThread> thread;
    TDCSettings work, asRead;
    std::vector<bool> readOk, verifiedOk;
    TDCSettings reference; // of the next write, as the last check left it
    int maximum = 0, position = 0, resets = 0, windowCloses = 0, ended = 0;
};

// A read of model 20 runs 18 steps. The write that follows takes 27, with one progressReset per
// run and no message.
TEST_F(DCSettingsWorker, ReadsWritesAndVerifies) {
    Sim({"--model", "20"});
    Run(false);
    EXPECT_EQ(readOk, std::vector<bool>{true});
    EXPECT_TRUE(Logged("DCTh opened"));
    EXPECT_TRUE(Logged("DCTh closed"));
    ASSERT_TRUE(RunUntil([&] { return position == 18; }));
    EXPECT_EQ(maximum, 18);
    EXPECT_EQ(work.ModelCode, 20);

    // The link stays open for the window: the write runs on the next start.
    monitor->CloseLink();
    ASSERT_TRUE(Closed(1));
    work.SetGaugeMode(true);
    // work carries gauge mode into the write, and the verified work and the asRead taken back both
    // show it.
    Run(true);
    EXPECT_EQ(verifiedOk, std::vector<bool>{true});
    EXPECT_TRUE(work.IsGaugeMode());
    EXPECT_TRUE(asRead.IsGaugeMode());
    ASSERT_TRUE(RunUntil([&] { return position == 27; }));
    EXPECT_EQ(maximum, 27);
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(windowCloses, 0);
    EXPECT_TRUE(seen.messages.isEmpty()) << seen.messages.join("|").toStdString();
}

// With writes ignored the check fails. work keeps the user's raised backlight, reference holds the
// computer's value, and the window is not closed.
TEST_F(DCSettingsWorker, IgnoredWriteReportsVerifyFailure) {
    Sim({"--model", "18", "--ignore-writes"});
    Run(false);
    monitor->CloseLink();
    ASSERT_TRUE(Closed(1));
    const std::uint8_t held = work.Backlight;
    work.Backlight = std::uint8_t(held + 1);
    Run(true);
    EXPECT_EQ(verifiedOk, std::vector<bool>{false});
    EXPECT_EQ(work.Backlight, held + 1);
    EXPECT_EQ(reference.Backlight, held) << "what the computer holds";
    EXPECT_EQ(seen.messages,
              QStringList{"Verify data failed (data not correctly set in DC) -- retry"});
    EXPECT_EQ(windowCloses, 0);
}

// A failed exchange closes the link with its message. A failed read changed nothing: the window
// stays; a write whose exchanges fail may have left the computer half written: its window closes.
TEST_F(DCSettingsWorker, FailedExchangeClosesTheLink) {
    const QString commError = QStringLiteral("Error in infrared communication -- retry");
    // A short answer makes the exchanges fail. The read reports false, closes the link and resets
    // progress once, but leaves the window open.
    Sim({"--model", "17", "--short-answer=FF3B"});
    Run(false);
    EXPECT_EQ(readOk, std::vector<bool>{false});
    EXPECT_EQ(windowCloses, 0);
    EXPECT_EQ(seen.messages, QStringList{commError});
    EXPECT_TRUE(Closed(1));
    EXPECT_EQ(resets, 1);

    work.Backlight = std::uint8_t(work.Backlight + 1);
    // A failed write closes the window as well, with the same message a second time.
    Run(true);
    EXPECT_EQ(verifiedOk, std::vector<bool>{false});
    EXPECT_EQ(windowCloses, 1);
    EXPECT_EQ(seen.messages.count(commError), 2) << seen.messages.join("|").toStdString();
    EXPECT_TRUE(Closed(2));
    EXPECT_EQ(resets, 2);
}

} // namespace

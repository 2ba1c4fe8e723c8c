#pragma once
// A simulated Zenthra in a temporary rendezvous folder, a host that records what the transfer
// engine tells the main window, and the wire trace the device saw.

#include "dcsim/DcSimulator.h"
#include "platform/dialogs/Prompts.h"
#include "setuptool/transfer/SetupCommands.h"
#include "setuptool/transfer/SetupIrDA.h"
#include "setuptool/transfer/TransferFiles.h"
#include "setuptool/transfer/TransferRunner.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class RecordingHost : public TTransferHost {
public:
    TSetupAction SetupAction() const override { return Action; }
    void PrepareUpload(TDeviceInfo& info) override {
        ++Prepared;
        info.Header = Header;
        info.Picture = Picture;
        info.Upload = Upload;
    }
    std::vector<TFileHeader> DirectoryEntries() const override { return Directory; }
    std::vector<TFileHeader> SelectedEntries() const override { return Selected; }
    int DefaultIndex() const override { return Default; }
    void SetProgressMax(int max) override { ProgressMax = max; }
    void StepProgress() override {
        ++Steps;
        ++Bar;
    }
    void SetProgressPosition(int position) override { Position = Bar = position; }
    void SetLastPartSent(bool last) override {
        LastParts.push_back(last);
        BarAtParts.push_back(Bar);
    }
    void TransferDone(bool write, const TDeviceInfo& info) override {
        if (ThrowInDone || DoneThrows-- > 0)
            throw std::runtime_error("the list is gone");
        Done.push_back(info);
    }
    void Finish(bool failed) override { Finished.push_back(failed); }
    void EndProgram() override { ++Ended; }

    TSetupAction Action = saIdle;
    std::string Header, Picture, Upload;
    std::vector<TFileHeader> Directory, Selected;
    int Default = 0;
    bool ThrowInDone = false;
    int DoneThrows = 0; // TransferDone throws this many times first
    int ProgressMax = 0, Steps = 0, Position = -1, Prepared = 0, Ended = 0;
    int Bar = 0; // the progress bar's position, not held at its maximum
    std::vector<bool> LastParts, Finished;
    std::vector<int> BarAtParts; // Bar when each firmware part was over
    std::vector<TDeviceInfo> Done;
};

class TransferFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/fl-setup-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ::setenv("FATHOMLOG_IRDA_DIR", dir.c_str(), 1);
        timing.BeforeCommandMs = 0;
        timing.AfterCommandMs = 0;
        timing.WatchdogMs = 2000;
        timing.ReadyPollLimit = 50;
        timing.PresenceRoundMs = 10;
        timing.Link = TLinkTiming{}.Scaled(1000);
    }
    void TearDown() override {
        sim.reset();
        ::unsetenv("FATHOMLOG_IRDA_DIR");
        std::filesystem::remove_all(dir);
    }

    // A simulated device in range, published after those already there.
    static std::unique_ptr<dcsim::Simulator> NewSim(const std::vector<std::string>& args) {
        dcsim::Options o;
        bool help = false;
        std::string error;
        EXPECT_TRUE(dcsim::ParseOptions(args, o, help, error)) << error;
        auto device = std::make_unique<dcsim::Simulator>(o);
        EXPECT_TRUE(device->Start(error)) << error;
        return device;
    }
    dcsim::Simulator& Sim(std::vector<std::string> args = {}) {
        sim = NewSim(args);
        return *sim;
    }

    // Runs the host's action against the simulated device; the device's trace once it has served
    // every connection of the action.
    TAttemptEnd Run(bool write) { return RunOn(*sim, write); }
    TAttemptEnd RunOn(dcsim::Simulator& device, bool write) {
        const std::uint32_t id = device.DeviceId();
        const std::array<std::uint8_t, 4> address{std::uint8_t(id), std::uint8_t(id >> 8),
                                                  std::uint8_t(id >> 16), std::uint8_t(id >> 24)};
        TTransferRunner runner(host, prompts, timing);
        const TAttemptEnd end = runner.Run(address, write);
        retries = runner.RetryCount();
        const std::size_t connections = std::size_t(device.Connections());
        device.WaitUntil([&](const dcsim::Counts& c) { return c.Closed >= connections; });
        return end;
    }

    // The device's directory of one type as the engine reads it.
    std::vector<TFileHeader> DeviceDirectory(std::uint8_t type) const {
        return DirectoryOf(*sim, type);
    }
    static std::vector<TFileHeader> DirectoryOf(const dcsim::Simulator& device, std::uint8_t type) {
        const dcsim::Bytes answer = device.Directory(type);
        std::string error;
        auto entries = ReadDirectoryEntries(std::string(answer.begin(), answer.end()), error);
        EXPECT_TRUE(entries) << error;
        return entries.value_or(std::vector<TFileHeader>{});
    }

    std::vector<std::string> Trace() const { return sim->Requests(); }

    // Another writer, which holds no list: stores each of `files` (entry and data) in one
    // connection, as uploads do.
    void StoreAsAnotherWriter(const std::vector<std::string>& files) {
        const std::uint32_t id = sim->DeviceId();
        const std::size_t handled = sim->Counters().Handled;
        int frames = 0;
        TSetupIrDA irda;
        irda.Timing = timing.Link;
        irda.LinkOK = true;
        irda.CreateDataSocket({std::uint8_t(id), std::uint8_t(id >> 8), std::uint8_t(id >> 16),
                               std::uint8_t(id >> 24)});
        irda.SetNoLinger();
        irda.Connect(false);
        const auto frame = [&](char kind, const std::string& bytes) {
            TCommandDescriptor d = SetupCommand(scDataFrame);
            d.Data += kind + bytes;
            ASSERT_TRUE(irda.ExecCommand(d));
            ++frames;
        };
        for (const std::string& file : files) {
            frame('\x00', file.substr(0, 32));
            std::size_t at = 32;
            for (; file.size() - at > 54; at += 54)
                frame('\x01', file.substr(at, 54));
            frame('\x02', file.substr(at));
        }
        irda.CloseClient();
        // The frames have no answer: they are stored once the device has handled them.
        ASSERT_TRUE(sim->WaitUntil(
            [&](const dcsim::Counts& c) { return c.Handled >= handled + std::size_t(frames); }));
    }

    std::string dir;
    TSetupTiming timing;
    RecordingHost host;
    platform::ScriptedPrompts prompts;
    std::unique_ptr<dcsim::Simulator> sim;
    int retries = 0;
};

// The requests of a wire trace, built from bytes.
class TraceBuilder {
public:
    TraceBuilder& Add(const std::string& bytes) {
        lines.push_back(
            dcsim::Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        return *this;
    }
    TraceBuilder& Polls(int n) {
        for (int i = 0; i < n; ++i)
            Add("\x10");
        return *this;
    }
    std::vector<std::string> lines;
};

// Runs the event loop until `done` holds; false when `ms` passed first.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

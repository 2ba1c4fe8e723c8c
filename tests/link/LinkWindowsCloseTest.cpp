// The transfer window and the link monitor closed by the user: each way out of the transfer
// window stops the download with its link, as its close does; the monitor goes with the link only.

#include "MonitorFixture.h"

#include "core/base/AppContext.h"
#include "link/Download.h"
#include "link/ui/LinkMonitorWindow.h"
#include "link/ui/TransferWindow.h"
#include "platform/ui/OwnedWindows.h"
#include "support/ui/WaysOut.h"

#include <QWidget>

namespace {

class LinkWindowsClose : public MonitorFixture {
protected:
    // A download from a computer that never answers, its window and the monitor's shown; the
    // stall watchdog far off, so that only the user ends it.
    void StartStalledDownload() {
        Sim({"--model", "16", "--stall"});
        TLinkTiming timing = Fast();
        timing.WatchdogMs = 600000;
        Make(timing);
        download = std::make_unique<TDownload>(*monitor);
        QObject::connect(monitor.get(), &TLinkMonitor::clientStart, download.get(),
                         &TDownload::Start);
        QObject::connect(monitor.get(), &TLinkMonitor::clientStopRequested, download.get(),
                         &TDownload::Stop);
        monitorWindow = std::make_unique<TIrDAMonitorDialog>(*monitor, &main);
        transfer = std::make_unique<TTransferDialog>(*download, *monitor, &main);
        main.show();
        monitor->ClientMode = TClientMode::Transfer;
        monitor->OpenLink();
        ASSERT_TRUE(RunUntil([&] { return transfer->isVisible() && monitor->ClientBusy(); }));
    }
    void TearDown() override {
        transfer.reset();
        monitorWindow.reset();
        download.reset();
        monitor.reset();
        MonitorFixture::TearDown();
    }

    TAppContext context;
    QWidget main;
    std::unique_ptr<TDownload> download;
    std::unique_ptr<TIrDAMonitorDialog> monitorWindow;
    std::unique_ptr<TTransferDialog> transfer;
};

TEST_F(LinkWindowsClose, EveryWayOutOfTheTransferWindowStopsTheDownloadWithItsLink) {
    std::vector<TWayOut> ways = {
        {"Escape", PressEscape},
        {"window manager", CloseByWindowManager},
        {"program's exit", [this](QWidget&) { EXPECT_TRUE(platform::closeOwnedWindows(main)); }}};
    for (const auto& [name, wayOut] : ways) {
        SCOPED_TRACE(name);
        StartStalledDownload();
        wayOut(*transfer);
        EXPECT_FALSE(transfer->isVisible());
        ASSERT_TRUE(Closed(1)) << "the link closes";
        EXPECT_TRUE(RunUntil([&] { return !monitor->ClientBusy(); })) << "the download stopped";
        EXPECT_FALSE(seen.busy.back()) << "the device commands are back";
        EXPECT_FALSE(monitorWindow->isVisible());
        TearDown();
        SetUp();
        seen = Seen{};
    }
}

// The monitor shows the link's state while it is open: Escape or the window manager's close do not
// take it away; it goes when the program's exit has closed the link.
TEST_F(LinkWindowsClose, TheMonitorStaysWhileTheLinkIsOpen) {
    StartStalledDownload();
    ASSERT_TRUE(monitorWindow->isVisible());
    PressEscape(*monitorWindow);
    EXPECT_TRUE(monitorWindow->isVisible());
    CloseByWindowManager(*monitorWindow);
    EXPECT_TRUE(monitorWindow->isVisible());
    EXPECT_TRUE(platform::closeOwnedWindows(main));
    EXPECT_FALSE(transfer->isVisible());
    ASSERT_TRUE(Closed(1));
    EXPECT_FALSE(monitorWindow->isVisible());
}

} // namespace

#include "DcsimSnapshot.h"

#include "core/base/AppContext.h"
#include "dcsim/DcSimulator.h"
#include "link/LinkMonitor.h"
#include "link/ui/DCSettingsSheetSnapshot.h"
#include "link/ui/DCSettingsWindow.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QToolButton>

#include <stdexcept>
#include <string>

namespace printpdf {

print::TSettingsSnapshot SnapshotOfSimulator(int modelCode) {
    dcsim::Options options;
    bool help = false;
    std::string error;
    if (!dcsim::ParseOptions({"--model", std::to_string(modelCode)}, options, help, error))
        throw std::runtime_error("dcsim: " + error);
    dcsim::Simulator sim(options);
    if (!sim.Start(error))
        throw std::runtime_error("dcsim: " + error);

    TAppContext context;
    TLinkMonitor monitor{TLinkTiming{}};
    TDiveComputerSettings window(monitor);
    monitor.ClientMode = TClientMode::Settings;
    monitor.OpenLink();
    // The read ends with the controls enabled again; a failed one closes the window.
    const QDeadlineTimer deadline(60000);
    bool started = false;
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        started = started || window.isVisible();
        if (started && (!window.isVisible() || (!window.Busy() && window.ReadBtn->isEnabled())))
            break;
    }
    if (!window.isVisible() || window.Busy())
        throw std::runtime_error("dcsim: the settings were not read");
    print::TSettingsSnapshot snapshot = SettingsSheetSnapshot(window, false);
    window.close();
    return snapshot;
}

} // namespace printpdf

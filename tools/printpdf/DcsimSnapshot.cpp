#include "DcsimSnapshot.h"

#include "core/base/AppContext.h"
#include "dcsim/DcSimulator.h"
#include "link/LinkMonitor.h"
#include "link/ui/DCSettingsSheetSnapshot.h"
#include "link/ui/DCSettingsWindow.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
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
    // A rendezvous folder of its own: another computer in range (a dcsim of another model, the
    // simulator of a second printpdf) is never read in place of this one.
    const QTemporaryDir rendezvous;
    if (!rendezvous.isValid())
        throw std::runtime_error("dcsim: no folder for the simulator: " +
                                 rendezvous.errorString().toStdString());
    qputenv("FATHOMLOG_IRDA_DIR", QFile::encodeName(rendezvous.path()));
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
    if (snapshot.modelCode != modelCode)
        throw std::runtime_error("dcsim: the settings read are not those of model " +
                                 std::to_string(modelCode));
    return snapshot;
}

} // namespace printpdf

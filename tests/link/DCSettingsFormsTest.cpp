// The main window's "Dive Computer Settings" action opens the settings window on the computer.

#include "core/base/AppContext.h"
#include "core/shell/ui/ActionRegistry.h"
#include "core/ui/Main.h"
#include "dcsim/DcSimulator.h"
#include "link/session/LinkSession.h"
#include "link/ui/DCSettingsWindow.h"
#include "link/ui/LinkCommands.h"
#include "link/ui/LinkForms.h"
#include "support/ui/FormsTestApp.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdlib>

// Starts a simulated dive computer that meets the link in a temporary directory named by an
// environment variable, then builds the main form with the transfer, link-monitor and settings
// forms and registers the link commands, which binds the settings action. Triggering that action
// is expected to show the settings window and read the computer. The test waits up to 30 seconds
// for the window to be visible, idle and with its read button enabled, and checks the serial
// shown. It then closes the window and waits for the action to be enabled again.
TEST_F(FormsTest, DCSettingsActionOpensTheSettingsWindow) {
    QTemporaryDir rendezvous;
    ::setenv("FATHOMLOG_IRDA_DIR", rendezvous.path().toLocal8Bit().constData(), 1);
    dcsim::Options o;
    bool help = false;
    std::string error;
    ASSERT_TRUE(dcsim::ParseOptions({"--model", "18", "--serial", "1234567"}, o, help, error))
        << error;
    dcsim::Simulator sim(o);
    ASSERT_TRUE(sim.Start(error)) << error;

    TMainForm& main = *Own(context, std::make_unique<TMainForm>());
    CreateTransferForms(context, &main);
    CreateLinkMonitorForm(context, &main);
    CreateDCSettingsForm(context, &main);
    RegisterLinkCommands(main, *LinkSession());
    TDiveComputerSettings* window = context.Window<TDiveComputerSettings>();
    ASSERT_NE(window, nullptr);
    QAction* action = main.Actions().Action("DCSettingsAction");
    ASSERT_NE(action, nullptr) << "bound by the link's registration";
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    QElapsedTimer clock;
    clock.start();
    // Events are pumped in 10 ms slices so the window's read can run, and the wait ends only when
    // all three conditions hold at once.
    while (!(window->isVisible() && !window->Busy() && window->ReadBtn->isEnabled()) &&
           clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->eSN->text(), "0123456728");
    window->close();
    while (action->isEnabled() == false && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(action->isEnabled()) << "the link closed with the window";
    sim.Stop();
    ::unsetenv("FATHOMLOG_IRDA_DIR");
}

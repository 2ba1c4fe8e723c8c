// The layout check over ZenthraSetup's windows: the main window with the simulated Zenthra present,
// and each dialog the program's dialog maker opens, at their first size and at their smallest,
// every page in turn.

#include "TransferFixture.h"

#include "platform/dialogs/FileDialogs.h"
#include "setuptool/ui/ModalSetupDialogs.h"
#include "setuptool/ui/SetupMainForm.h"
#include "setuptool/ui/WaitForm.h"
#include "support/ui/LayoutCheck.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <iostream>

namespace {

// Checks the modal dialog `open` shows, then closes it; a dialog that never shows is a fault.
QStringList CheckModal(const QString& what, const std::function<void()>& open) {
    QStringList faults;
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        shown = true;
        faults << layoutcheck::FaultsAtBothSizes(*dialog);
        dialog->reject();
    });
    poll.start(5);
    open();
    if (!shown)
        faults << what + QStringLiteral(": the dialog could not be made");
    return faults;
}

} // namespace

class SetupLayout : public TransferFixture {};

TEST_F(SetupLayout, EveryWindowShowsItsWholeTextAtItsFirstAndSmallestSize) {
    Sim();
    platform::ScriptedFileDialogs files;
    TModalSetupDialogs dialogs(prompts);
    TMainForm window(prompts, files, dialogs, timing);
    window.show();
    ASSERT_TRUE(WaitUntil([&] { return window.DevicePresent() && !window.Busy(); }));

    QStringList faults = layoutcheck::FaultsAtBothSizes(window);
    // The wait window as the program shows it when it closes with the device still polled.
    TWaitForm wait(&window);
    wait.SetText(QStringLiteral("Please wait! Closing infrared communication."));
    wait.show();
    faults << layoutcheck::FaultsAtBothSizes(wait);
    wait.hide();
    faults << CheckModal("firmware wizard", [&] { dialogs.FirmwareWizard(&window); });
    faults << CheckModal("language disclaimer",
                         [&] { dialogs.LanguageDisclaimer(&window, QStringLiteral("Deutsch")); });

    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

#include "core/ui/ProgramBlock.h"

#include "core/base/AppException.h"
#include "core/base/DatabasePassword.h"
#include "core/base/ErrorLog.h"
#include "core/base/fGlobals.h"
#include "core/base/settings/SettingsSections.h"
#include "core/data/DataModul.h"
#include "core/shell/Startup.h"
#include "core/ui/Application.h"
#include "core/ui/Main.h"
#include "core/ui/SetUnits.h"
#include "core/ui/Splash.h"
#include "core/ui/UserName.h"
#include "exchange/ui/ReadProgress.h"
#include "platform/sys/SingleInstance.h"
#include "platform/ui/FormPlacement.h"

#include <QApplication>
#include <QFileInfo>
#include <memory>

namespace {

void bringToFront(QWidget* window) {
    if (!window)
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void RestoreChildWindowStates(QWidget* diveTableForm, QWidget* diveForm) {
    const std::pair<QWidget*, QString> windows[] = {{diveTableForm, DiveTableSection},
                                                    {diveForm, DiveSection}};
    for (const auto& [window, section] : windows)
        if (window)
            if (const auto state = StoredChildWindowState(section))
                platform::applyShowCmd(*window, *state);
}

int RunFathomlog(const QString& programPath, const QStringList& arguments) {
    // 1. The checks; the single-copy lock lives as long as the program runs.
    platform::sys::SingleInstance instance(QFileInfo(programPath).completeBaseName());
    if (!RunStartupChecks({programPath, arguments, &instance}))
        return 0;

    // 2.-4. The application.
    QApplication::setApplicationName(QStringLiteral("Fathomlog"));
    QApplication::setApplicationDisplayName(QStringLiteral("Fathomlog"));
    SplashPictureFound = QFileInfo::exists(ProgramFolder + QStringLiteral("Fathomlog.gif"));
    std::unique_ptr<TSplashScreen> splash;
    if (SplashPictureFound && ShowSplash) {
        splash = std::make_unique<TSplashScreen>();
        splash->show();
        splash->LoadPicture(ProgramFolder + QStringLiteral("Fathomlog.gif"));
    }

    // 5. The global forms and data modules, one each, in this order. Forms of later areas take
    // their place here when they exist: LayoutForm, TransferSettingsDialog,
    // TransferDialog, DiveTableForm, DiveForm, then RestoreChildWindowStates(DiveTableForm,
    // DiveForm), then MarkerForm, DiveData (opens the
    // last logbook or CommandLineLogbook), EditForm, PrintForm, PrintFormDCS, PrintDialog,
    // SetUnitsForm, StatisticForm, StatisticData, SelectForm, DiveTempl, ImageViewForm,
    // IrDAMonitorDialog, DiveComputerSettings. They are destroyed in the reverse order.
    std::unique_ptr<TMainForm> mainForm;
    std::unique_ptr<TUserNameForm> userNameForm; // a child of the main window: freed before it
    std::unique_ptr<TDiveData> diveData;
    std::unique_ptr<TSetUnitsForm> setUnitsForm;
    const auto releaseForms = [&] {
        SetUnitsForm = nullptr;
        setUnitsForm.reset();
        SetCloseLogbookHandler({});
        DiveData = nullptr;
        diveData.reset();
        UserNameForm = nullptr;
        userNameForm.reset();
        MainForm = nullptr;
        mainForm.reset();
    };
    try {
        mainForm = std::make_unique<TMainForm>();
        MainForm = mainForm.get();
        userNameForm = std::make_unique<TUserNameForm>(mainForm.get());
        UserNameForm = userNameForm.get();

        RegisterSecretText(DatabasePassword());
        TReadProgress::InstallAsDefault(); // copies and conversions show their progress
        diveData = std::make_unique<TDiveData>();
        DiveData = diveData.get();
        diveData->ProgramFolder = ProgramFolder; // where the start checks found the program
        SetCloseLogbookHandler([] {
            if (DiveData) {
                DiveData->CloseDatasets();
                DiveData->Connection.close();
            }
        });
        // Cancelling the start-up open dialog ends the program before the message loop.
        if (!diveData->DataModuleCreate()) {
            releaseForms();
            return 0;
        }

        setUnitsForm = std::make_unique<TSetUnitsForm>(mainForm.get());
        SetUnitsForm = setUnitsForm.get();
    } catch (...) {
        const int rc = TApplication::HandleException(nullptr, std::current_exception());
        releaseForms();
        return rc;
    }
    QObject::connect(&instance, &platform::sys::SingleInstance::raiseRequested, mainForm.get(),
                     [form = mainForm.get()] { bringToFront(form); });

    // 6. The splash goes once the forms exist.
    splash.reset();

    // 7.-8. The message loop.
    mainForm->show();
    const int rc = QApplication::exec();
    releaseForms();
    return rc;
}

#include "app/ui/ProgramBlock.h"
#include "app/ui/LayoutWiring.h"

#include "core/ui/BtnImages.h"

#include "core/base/AppContext.h"
#include "core/base/AppException.h"
#include "core/base/DatabasePassword.h"
#include "core/base/ErrorLog.h"
#include "core/base/settings/SettingsSections.h"
#include "core/data/DataModul.h"
#include "core/decode/DecodeOldProfile.h"
#include "core/decode/DecodeProfile.h"
#include "core/shell/Startup.h"
#include "core/ui/Application.h"
#include "core/ui/Main.h"
#include "core/ui/SetUnits.h"
#include "core/ui/Splash.h"
#include "core/ui/UserName.h"
#include "diveview/ui/DiveForm.h"
#include "diveview/ui/DiveWindowCommands.h"
#include "exchange/ui/ExchangeCommands.h"
#include "exchange/ui/ReadProgress.h"
#include "link/session/LinkSession.h"
#include "link/ui/LinkCommands.h"
#include "link/ui/LinkForms.h"
#include "logbook/details/ui/UserDetailsForm.h"
#include "logbook/editor/ui/EditForm.h"
#include "logbook/editor/ui/EditorCommands.h"
#include "logbook/stats/ui/StatisticForm.h"
#include "logbook/ui/DiveListForms.h"
#include "logbook/ui/ImageViewer.h"
#include "platform/sys/SingleInstance.h"
#include "platform/ui/FormPlacement.h"
#include "print/ui/DiveReports.h"
#include "print/ui/DiveSnapshot.h"
#include "print/ui/PrintCommands.h"
#include "print/ui/ReportForm.h"

#include <QApplication>
#include <QFileInfo>
#include <csignal>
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

// An unhandled exception closes the data module's connection before the program ends.
struct DiveDataCloser final : ILogbookCloser {
    void CloseLogbook() override {
        if (TDiveData* data = DiveData()) {
            data->CloseDatasets();
            data->Connection.close();
        }
    }
};

} // namespace

void RestoreChildWindowStates(QWidget* diveTableForm, QWidget* diveForm) {
    const std::pair<QWidget*, QString> windows[] = {{diveTableForm, DiveTableSection},
                                                    {diveForm, DiveSection}};
    for (const auto& [window, section] : windows)
        if (window)
            if (const auto state = StoredChildWindowState(section))
                platform::applyShowCmd(*window, *state);
}

int RunFathomlog(const QString& programPath, const QStringList& arguments,
                 platform::Prompts& prompts, platform::FileDialogs& fileDialogs) {
    // Under a file-size limit a write beyond it would end the program by SIGXFSZ; ignored, the
    // write fails (EFBIG) and the logbook's error path reports it like any failed write.
    std::signal(SIGXFSZ, SIG_IGN);
    // The program's context: services, switches, records and the global forms for the whole run.
    DiveDataCloser closer; // outlives the context that points at it
    TAppContext context(prompts, fileDialogs);

    // 1. The checks; the single-copy lock lives as long as the program runs.
    platform::sys::SingleInstance instance(QFileInfo(programPath).completeBaseName());
    if (!RunStartupChecks({programPath, arguments, &instance}))
        return 0;

    // 2.-4. The application.
    QApplication::setApplicationName(QStringLiteral("Fathomlog"));
    UseIconTheme();
    QApplication::setWindowIcon(ProgramIcon());
    context.Switches.SplashPictureFound =
        QFileInfo::exists(context.ProgramFolder() + QStringLiteral("Fathomlog.gif"));
    std::unique_ptr<TSplashScreen> splash;
    if (context.Switches.SplashPictureFound && context.Switches.ShowSplash) {
        splash = std::make_unique<TSplashScreen>();
        splash->ShowPicture(context.ProgramFolder() + QStringLiteral("Fathomlog.gif"));
    }

    // 5. The global forms and data modules, one each, in this order, owned by the context (which
    // frees them in the reverse order). Forms of later areas take their place here when they
    // exist: LayoutForm, DiveTableForm, DiveForm, then RestoreChildWindowStates(DiveTableForm,
    // DiveForm), then MarkerForm, EditForm before the report form, PrintFormDCS between the
    // report form and the print dialog, then StatisticForm, StatisticData, SelectForm,
    // DiveTempl, DiveComputerSettings.
    try {
        TMainForm* mainForm = Own(context, std::make_unique<TMainForm>());
        // A child of the main window: freed before it.
        Own(context, std::make_unique<TUserNameForm>(mainForm));
        CreateTransferForms(context, mainForm);

        context.SecretTexts << DatabasePassword();
        // Copies and conversions show their progress.
        context.ReadProgress = &TReadProgress::Create;
        TDiveData* diveData = Own(context.DiveData, std::make_unique<TDiveData>(context));
        context.LogbookCloser = &closer;
        // Cancelling the start-up open dialog ends the program before the message loop, unless
        // the logbook was damaged: then the program goes on with no logbook open.
        if (!diveData->DataModuleCreate())
            return 0;
        // The dive list window and the selection dialog follow the module's list, so they come
        // once the list is open.
        CreateLayoutForm(context, *mainForm);
        RegisterDiveListWindows(context, *mainForm, *diveData);
        TDiveForm* diveForm = CreateDiveForm(context, *mainForm, *diveData);
        QObject::connect(mainForm, &TMainForm::TraceChoiceApplied, diveForm,
                         &TDiveForm::SetTraceChoice);
        QObject::connect(mainForm, &TMainForm::CursorColourSet, diveForm,
                         &TDiveForm::SetCursorColour);
        QObject::connect(mainForm, &TMainForm::CursorFormChosen, diveForm,
                         &TDiveForm::SetCursorForm);
        // The dive list reopens itself in the new units; the dive window shows its dive again and
        // the selection dialog its depth bounds.
        QObject::connect(mainForm, &TMainForm::UnitsChanged, diveForm, &TDiveForm::RefreshDive);
        QObject::connect(mainForm, &TMainForm::UnitsChanged, context.Window<TSelectForm>(),
                         &TSelectForm::FollowLengthUnit);
        ConnectDiveWindowLayout(context, *mainForm);
        RestoreChildWindowStates(context.Window<TDiveTableForm>(), diveForm);
        RegisterDiveWindowCommands(context, *mainForm, *diveData);
        TEditForm* editForm = CreateEditForm(context, mainForm, *diveData);
        // The editor's rules read the profile the dive window shows (none for older-format dives).
        editForm->ShownProfile = [diveForm]() -> std::optional<TShownProfileFacts> {
            const TDecodedProfile* dive = diveForm->View().Shown().Dive();
            if (!dive)
                return std::nullopt;
            return TShownProfileFacts{dive->ModelFamily, dive->DisplayFlags, dive->SettingsWord,
                                      dive->TankTransmitter};
        };
        // After a pressure or tank change the dive window decodes the dive again; the editor's
        // consumption panels show the figures of what it shows.
        editForm->RefreshDiveWindow = [diveForm] { diveForm->RefreshDive(); };
        editForm->ShownConsumption = [diveForm](TConsumptionFacts& facts) {
            if (const TDecodedProfile* dive = diveForm->View().Shown().Dive()) {
                facts.Average = {dive->TankSac[0], dive->TankSac[1], dive->TankSac[2]};
                facts.Maximum = {dive->TankMaxSac[0], dive->TankMaxSac[1], dive->TankMaxSac[2]};
            }
            if (TOldDecodedProfile* old = diveForm->View().Shown().Old()) {
                facts.OldAverage = old->Old().GetAverageAir();
                facts.OldMaximum = old->Old().GetMaxAir();
            }
        };
        // The dive window's top panel opens the editor at the page clicked.
        QObject::connect(diveForm, &TDiveForm::editRequested, mainForm,
                         [&context](int page) { OpenDiveEditor(context, page); });
        CreatePrintForms(context, mainForm);
        RegisterDiveReports(*context.Window<TPrintForm>(), [diveForm, diveData] {
            return SnapshotOfDiveWindow(*diveForm, *diveData);
        });
        Own(context, std::make_unique<TSetUnitsForm>(mainForm));
        // It follows the list's reopen, which a change of units gives as well.
        CreateStatisticForm(context, mainForm);
        Own(context, std::make_unique<TImageViewForm>(mainForm));
        CreateLinkMonitorForm(context, mainForm);
        CreateDCSettingsForm(context, mainForm);

        // The features plug their commands into the main window, one line each.
        RegisterExchangeCommands(*mainForm).ShownProfile = &diveForm->View().Shown();
        RegisterLinkCommands(*mainForm, *LinkSession());
        RegisterStatisticCommands(*mainForm);
        RegisterDiveEditorCommands(context, *mainForm);
        UserNameForm()->SetDetailsHandler(&ShowUserDetails);
        RegisterPrintCommands(*mainForm);
    } catch (...) {
        return TApplication::HandleException(nullptr, std::current_exception());
    }
    QObject::connect(&instance, &platform::sys::SingleInstance::raiseRequested, MainForm(),
                     [form = MainForm()] { bringToFront(form); });

    // 6. The splash goes once the forms exist.
    splash.reset();

    // 7.-8. The message loop. On the first start (no dive window stored yet) the dive list and
    // the dive window are tiled, so the dive window does not cover the list.
    const bool firstLayout = !StoredChildWindowState(DiveSection);
    MainForm()->show();
    if (firstLayout)
        MainForm()->WinTileHorizontalExecute();
    return QApplication::exec();
}

// The main window's logbook file commands and dive commands: thin bindings of the file commands
// (core/data/LogbookFileCommands.h), the dive commands' table work (core/store/DiveCommands.h),
// their dialogs, the caption and the reopen list.

#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "core/data/LogbookFileCommands.h"
#include "core/data/LogbookFileRules.h"
#include "core/shell/ui/ActionRegistry.h"
#include "core/store/DiveCommands.h"
#include "core/store/StoreServices.h"
#include "core/ui/AdjustTimeZone.h"
#include "core/ui/DBNav.h"
#include "core/ui/DiveTempl.h"
#include "core/ui/Main.h"
#include "core/ui/RenumberDialog.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/dialogs/Prompts.h"
#include "platform/time/DateTime.h"

#include <QApplication>
#include <QDateTime>
#include <QProgressDialog>
#include <algorithm>

// Runs once the data module exists. The file commands are created as this window's child and all
// their signals are connected before the actions are bound, so the state pushed at the end already
// reaches the caption and the enable logic.
void TMainForm::ConnectLogbookCommands(TDiveData& data) {
    FFileCommands = new TLogbookFileCommands(data, this);
    connect(FFileCommands, &TLogbookFileCommands::pictureStripReset, this,
            [this] { emit PicturesShown(View.ViewPictures, View.ViewFish); });
    connect(FFileCommands, &TLogbookFileCommands::busyChanged, this, [this](bool busy) {
        // The work runs on this thread while the logbook is closed: a modal progress window
        // keeps input away and says why.
        if (busy) {
            // A 0..0 range gives a busy indicator, and the empty button text leaves no cancel
            // button. The object name lets the not-busy branch find the dialog, and
            // WA_DeleteOnClose frees it when it closes.
            auto* progress = new QProgressDialog(
                QStringLiteral("Writing the compressed logbook..."), QString(), 0, 0, this);
            progress->setObjectName(QStringLiteral("CompressProgress"));
            progress->setAttribute(Qt::WA_DeleteOnClose);
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setMinimumDuration(0);
            progress->show();
            // Lets the dialog paint before the blocking work starts, while user input stays
            // queued.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            // Pairs with the setOverrideCursor of the busy branch; the dialog is found again by
            // its object name.
            QApplication::restoreOverrideCursor();
            if (auto* progress = findChild<QProgressDialog*>(QStringLiteral("CompressProgress")))
                progress->close();
        }
    });
    connect(FFileCommands, &TLogbookFileCommands::logbookStateChanged, this,
            &TMainForm::SetLogbookActionsEnabled);
    connect(&data, &TDiveData::captionChanged, this, &TMainForm::SetLogbookCaption);
    // The replaced logbook and the path now open go to AddToReopenList; the submenu is then
    // rebuilt from the changed ReopenFiles.
    connect(&data, &TDiveData::logbookReplaced, this, [this](const QString& previous) {
        AddToReopenList(ReopenFiles, previous, FOpenedPath);
        BuildReopenMenu();
    });

    Bind(NewAction, [this] { FFileCommands->New(); });
    Bind(OpenAction, [this] { FFileCommands->Open(); });
    Bind(SaveAsAction, [this] { FFileCommands->SaveAs(); });
    Bind(InsertAction, [this] { InsertActionExecute(); });
    Bind(DeleteDiveAction, [this] { DeleteDiveActionExecute(); });
    Bind(Renumber1, [this] { RenumberClick(); });
    Bind(AdjustTimeZoneAction, [this] { AdjustTimeZoneActionExecute(); });
    Bind(DiveTemplate1, [this] { DiveTemplate1Click(); });

    // A logbook opened before this connection existed sent its captionChanged too early, so its
    // caption is set here.
    if (FFileCommands->LogbookOpen())
        SetLogbookCaption(AppContext().Switches.LogbookFileName);
    // Pushes the current open state at once instead of waiting for the first logbookStateChanged.
    SetLogbookActionsEnabled(FFileCommands->LogbookOpen());
}

void TMainForm::SetLogbookCaption(const QString& path) {
    FOpenedPath = path;
    // The open logbook is never listed.
    if (RemoveFromReopenList(ReopenFiles, path))
        BuildReopenMenu();
    const QString owner = DiveData() ? DiveData()->Tables.GetUserName() : QString();
    setWindowTitle(LogbookCaption(path, owner));
}

// Each listed action needs both an open logbook and a handler bound in FActions, so an unbound
// command stays disabled even while a logbook is open. On close the caption falls back to the form
// without a path.
void TMainForm::SetLogbookActionsEnabled(bool open) {
    FLogbookOpen = open;
    if (!open)
        setWindowTitle(LogbookCaption(QString(), QString()));
    for (QAction* a :
         {SaveAsAction, PrintAction, PrintDialogAction, InsertAction, DeleteDiveAction, EditAction,
          SelectAction, StatisticAction, AdjustTimeZoneAction, AddMarkerAction, Renumber1,
          DiveTemplate1, InsertPartnerProfile1, ClearPartnerProfile1, DeleteMarker, EditMarker})
        a->setEnabled(open && FActions->IsBound(a));
    // The features' commands follow their own rules.
    FActions->UpdateEnabled();
}

void TMainForm::Reopen1Click(int n) {
    // ReopenFiles is read at indexes 1..9 only; before ConnectLogbookCommands has run there are no
    // file commands and nothing happens.
    if (n < 1 || n > 9 || !FFileCommands)
        return;
    // Copied so that removing the entry from ReopenFiles, which can happen inside the run, does
    // not change the path being opened.
    const QString path = ReopenFiles[n];
    FActions->Run(QStringLiteral("Reopen"), [&] {
        // A reopen that fails drops its entry, and the menu is rebuilt only when something was
        // actually removed.
        if (!FFileCommands->Reopen(path) && RemoveFromReopenList(ReopenFiles, path))
            BuildReopenMenu();
    });
}

void TMainForm::CloseQueryLogbook() {
    if (!FFileCommands)
        return;
    // Closing goes on whatever happens here.
    FActions->Run(QStringLiteral("Close"), [this] { FFileCommands->CloseQuery(); });
}

// With no marks, the current row's bookmark becomes a one-entry selection. Example: nothing
// marked, cursor on some dive: the command gets {that dive}. An inactive or empty table leaves the
// selection empty.
TDiveSelection TMainForm::CommandSelection() {
    TDiveData& data = *DiveData();
    if (DiveSelection.empty() && data.tblDive.isActive() && !data.tblDive.isEmpty())
        DiveSelection.push_back(data.tblDive.bookmark());
    return DiveSelection;
}

// Any selection of exactly one entry is cleared, whether CommandSelection added it or the dive
// list window marked it; two or more entries stay.
void TMainForm::EndCommandSelection() {
    if (DiveSelection.size() == 1)
        DiveSelection.clear();
}

void TMainForm::InsertActionExecute() {
    // The new dive takes the stored template choice and today's date. The navigator buttons are
    // refreshed because the row count changed.
    InsertDive(*DiveData(), ReadTemplateChoice(), DayOfDateTime(QDateTime::currentDateTime()));
    DBNavigatorU1->RefreshButtons();
}

void TMainForm::DeleteDiveActionExecute() {
    const TDiveSelection selection = CommandSelection();
    // The selection is taken before the question, so the count asked about is the count deleted.
    prompts().beep(platform::Beep::Question);
    // An empty list still has a current row: the question counts it.
    const QString question = QStringLiteral("Do you really want to delete %1 dive(s)?")
                                 .arg(std::max<std::size_t>(1, selection.size()));
    if (prompts().yesNo(question) != platform::Answer::Yes) {
        // Declining clears only a one-entry selection, so a user's marks of two or more survive.
        EndCommandSelection();
        return;
    }
    DeleteDives(*DiveData(), selection);
    // The deleted dives are gone, so all marks are cleared whatever their number.
    DiveSelection.clear();
    DBNavigatorU1->RefreshButtons();
    // The list was reopened in place, without a rebuild that would recount it.
    ShowDiveCount();
}

void TMainForm::RenumberClick() {
    TDiveData& data = *DiveData();
    TRenumberDialog dialog(data.Tables.FirstDiveNumber(), this);
    // Only an accepted dialog renumbers; Number() holds the checked value just then.
    if (dialog.exec() == QDialog::Accepted)
        data.List.RenumberDives(dialog.Number(), -1);
}

void TMainForm::AdjustTimeZoneActionExecute() {
    TAdjustTimeZone dialog(this);
    // EndCommandSelection below runs on both the accept and the cancel paths.
    const TDiveSelection selection = CommandSelection();
    if (dialog.exec() == QDialog::Accepted) {
        // Marks are cleared only when AdjustTimeZone reports true.
        if (AdjustTimeZone(*DiveData(), selection, dialog.GetOffset()))
            DiveSelection.clear();
        DBNavigatorU1->RefreshButtons();
    }
    EndCommandSelection();
}

void TMainForm::DiveTemplate1Click() {
    // Created at the first use and kept as a child of this window; later runs reuse the same
    // instance.
    if (!FDiveTempl)
        FDiveTempl = new TDiveTempl(this);
    FDiveTempl->Run(*DiveData());
}

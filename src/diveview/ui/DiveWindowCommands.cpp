/*
 * Wires the dive window's marker editor and its partner-profile commands to the main window's
 * actions. RegisterDiveWindowCommands creates the marker editor, loads its markers now and again
 * each time the form shows a dive, and binds named main-window actions to marker and partner
 * commands. Those actions are enabled only while a logbook is open. The chart's Marker submenu
 * gets items that trigger the same actions and copy their enabled state. Inserting a partner
 * profile remembers the dialog's folder in the registry.
 */
#include "diveview/ui/DiveWindowCommands.h"

#include "core/base/AppContext.h"
#include "core/base/DatabasePassword.h"
#include "core/base/Registry.h"
#include "core/data/DataModul.h"
#include "core/shell/ui/ActionRegistry.h"
#include "core/shell/ui/Shell.h"
#include "diveview/ui/ChartPopupMenu.h"
#include "diveview/ui/DiveForm.h"
#include "diveview/ui/MarkerForm.h"
#include "diveview/ui/PartnerProfileDialog.h"
#include "platform/db/Field.h"

#include <QAction>
#include <QMenu>

namespace {

const QString kPartnerSection = QStringLiteral("\\PartnerProfile");
const QString kPartnerFolder = QStringLiteral("DirectoryListBox_Directory");

// Returns the dive table's current Idx, or -1 when the table is closed or empty, has no Idx field,
// or holds null there.
int currentDiveIdx(TDiveData& data) {
    if (!data.tblDive.isActive() || data.tblDive.isEmpty())
        return -1;
    const platform::db::Field* f = data.tblDive.findField(QStringLiteral("Idx"));
    return f && !f->isNull() ? int(f->asInteger()) : -1;
}

void insertPartnerProfile(TAppContext& context, TDiveForm& form) {
    // With no folder stored yet, the dialog opens at the logbook file name.
    QString folder = ReadRegString(kPartnerSection, kPartnerFolder);
    if (folder.isEmpty())
        folder = context.Switches.LogbookFileName;
    TOpenPartnerProfile dialog(folder, DatabasePassword(), &form);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Written before the result is checked, so the folder the dialog ended on is kept even when it
    // was cancelled.
    WriteRegString(kPartnerSection, kPartnerFolder, dialog.Folder());
    if (!ok)
        return;
    const std::optional<TPartnerDive> dive = dialog.ChosenDive();
    // Nothing changes unless a dive was chosen and the trace went in; only then is the shift panel
    // shown above its siblings and the chart redrawn.
    if (!dive || !InsertPartnerTrace(form.View(), form.FMGraph->MultGraph, *dive,
                                     dialog.DiverText(), DefaultCalcFactory()))
        return;
    form.PanelShift->show();
    form.PanelShift->raise();
    form.FMGraph->Redraw();
}

} // namespace

void ClearPartnerProfile(TDiveForm& form) {
    // The shift panel hides only when RemovePartnerTrace returns false; the axes are rescaled and
    // the chart redrawn in either case.
    if (!RemovePartnerTrace(form.FMGraph->MultGraph))
        form.HideShiftPanel();
    form.View().RescaleAxes();
    form.FMGraph->Redraw();
}

void RegisterDiveWindowCommands(TAppContext& context, TShell& shell, TDiveData& data) {
    // Without a dive window nothing is created or bound.
    TDiveForm* form = context.Window<TDiveForm>();
    if (!form)
        return;
    // The connection callback is asked at each use, so the editor gets null whenever the logbook
    // connection is closed then. It holds data by reference, so data must outlive the editor.
    TMarkerForm* markers = Own(context, std::make_unique<TMarkerForm>(*form, [&data] {
                                   return data.Connection.isOpen() ? &data.Connection : nullptr;
                               }));
    // Reloads the markers of the current dive (-1 when there is none) in the view's current length
    // unit.
    const auto load = [&context, &data, form, markers] {
        markers->LoadMarkers(currentDiveIdx(data), form->View().Units.LengthUnit,
                             context.Options.CheckBoxShow);
    };
    QObject::connect(form, &TDiveForm::diveShown, markers, load);
    load();

    // An action missing from the main window is skipped without notice. Each bound action is
    // enabled only while the shell reports an open logbook.
    const auto bind = [&shell](const char* name, std::function<void()> run) {
        if (auto* a = shell.ShellWindow()->findChild<QAction*>(QString::fromLatin1(name)))
            shell.Actions().Bind(a, std::move(run), [&shell] { return shell.LogbookOpen(); });
    };
    bind("AddMarkerAction", [markers] { markers->AddMarker(); });
    bind("EditMarker", [markers] { markers->EditMarker(false); });
    bind("DeleteMarker", [markers] { markers->DeleteMarker(); });
    // The chart's "Marker" submenu runs the same commands, enabled as they are.
    const std::pair<QAction*, const char*> items[] = {{markers->AddItem, "AddMarkerAction"},
                                                      {markers->EditItem, "EditMarker"},
                                                      {markers->DeleteItem, "DeleteMarker"}};
    // Each submenu item takes its action's text, fires that action when triggered, and copies its
    // enabled state just before the menu opens.
    for (const auto& [item, name] : items)
        if (auto* a = shell.ShellWindow()->findChild<QAction*>(QString::fromLatin1(name))) {
            item->setText(a->text());
            QObject::connect(item, &QAction::triggered, a, &QAction::trigger);
            QObject::connect(markers->MarkerMenu, &QMenu::aboutToShow, item,
                             [item, a] { item->setEnabled(a->isEnabled()); });
        }
    AddChartPopupSubmenus(*form, *shell.ShellWindow());
    bind("InsertPartnerProfile1", [&context, form] { insertPartnerProfile(context, *form); });
    bind("ClearPartnerProfile1", [form] { ClearPartnerProfile(*form); });
}

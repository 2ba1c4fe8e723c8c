/*
 * Builds the dive list window and the selection dialog, kept by the context, and ties them
 * together: the dialog's Apply marks every listed dive, the end of a selection clears the marks,
 * its navigator refresh goes to the shell, and while it is in use the Renumber1 action is
 * disabled.
 */
#include "logbook/ui/DiveListForms.h"

#include "core/base/AppContext.h"
#include "core/shell/ui/ActionRegistry.h"
#include "core/shell/ui/Shell.h"

#include <QAction>

void ConnectSelectForm(TSelectForm& select, TDiveTableForm& table) {
    select.OnSelectAllListed = [&table] { table.SelectAll(); };
    select.OnClearMarks = [&table] { table.ClearSelection(); };
}

void RegisterDiveListWindows(TAppContext& context, TShell& shell, TDiveData& data) {
    TDiveTableForm* table = CreateDiveTableForm(context, shell, data);
    QWidget* main = shell.ShellWindow();
    TSelectForm* select = Own(context, std::make_unique<TSelectForm>(data, main));
    ConnectSelectForm(*select, *table);
    select->OnRefreshNavigator = [&shell] { shell.RefreshLogbookView(); };
    if (auto* renumber = main->findChild<QAction*>(QStringLiteral("Renumber1")))
        select->OnInUse = [renumber](bool inUse) { renumber->setEnabled(!inUse); };
    // Bound only when the main window has an action of this name; it opens the dialog and is
    // enabled only while a logbook is open.
    if (auto* action = main->findChild<QAction*>(QStringLiteral("SelectAction")))
        shell.Actions().Bind(
            action, [select] { select->ShowFrom(false); },
            [&shell] { return shell.LogbookOpen(); });
}

/*
 * Creates the dive editor, kept by the application context, and installs its lookup, relation,
 * InstallEditDan and picture parts. The other two functions reach that editor through the context.
 * OpenDiveEditor selects a page and starts editing the current dive. RegisterDiveEditorCommands
 * connects the navigator refresh, the main window's Edit action and the dive list's double click
 * to the editor.
 */
#include "logbook/editor/ui/EditorCommands.h"

#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "core/shell/ui/ActionRegistry.h"
#include "core/shell/ui/Shell.h"
#include "logbook/editor/ui/EditDan.h"
#include "logbook/editor/ui/EditForm.h"
#include "logbook/editor/ui/EditLookups.h"
#include "logbook/editor/ui/EditPictures.h"
#include "logbook/editor/ui/EditRelations.h"
#include "logbook/ui/DiveTable.h"
#include "platform/settings/FormStorage.h"

#include <QAction>

TEditForm* CreateEditForm(TAppContext& context, QWidget* mainWindow, TDiveData& data) {
    TEditForm* form = Own(
        context, std::make_unique<TEditForm>(
                     data, platform::settings::FormStorage(UserSettings(), QStringLiteral("Edit")),
                     mainWindow));
    InstallEditLookups(*form, data);
    InstallEditRelations(*form, data);
    InstallEditDan(*form, data);
    InstallEditPictures(*form, data);
    return form;
}

// `page` is passed to SelectPage unchanged, so -1 reaches it as is.
void OpenDiveEditor(TAppContext& context, int page) {
    TEditForm* form = context.Window<TEditForm>();
    form->SelectPage(page);
    form->EditCurrentDive();
}

// Each hookup is skipped when its window or action does not exist. The lambdas hold `context` and
// `shell` by reference, so both must outlive the form, the action and the dive table.
void RegisterDiveEditorCommands(TAppContext& context, TShell& shell) {
    if (TEditForm* form = context.Window<TEditForm>())
        form->OnRefreshNavigator = [&shell] { shell.RefreshLogbookView(); };
    if (auto* action = shell.ShellWindow()->findChild<QAction*>(QStringLiteral("EditAction")))
        shell.Actions().Bind(
            action, [&context] { OpenDiveEditor(context, LogSheet); },
            [&shell] { return shell.LogbookOpen(); });
    if (TDiveTableForm* table = context.Window<TDiveTableForm>())
        QObject::connect(table->DBGridDive, &QAbstractItemView::doubleClicked, table,
                         [&context, &shell] {
                             shell.Actions().Run(QStringLiteral("Edit"),
                                                 [&context] { OpenDiveEditor(context, -1); });
                         });
}

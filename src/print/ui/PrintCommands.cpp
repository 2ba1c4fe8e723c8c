/*
 * Creates the report form and the print dialog, and binds the shell's two print actions to the
 * dialog.
 */
#include "print/ui/PrintCommands.h"

#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "core/shell/ui/ActionRegistry.h"
#include "core/shell/ui/Shell.h"
#include "print/ui/LogbookReports.h"
#include "print/ui/PrintDialog.h"
#include "print/ui/ReportForm.h"

#include <QAction>
#include <QWidget>

void CreatePrintForms(TAppContext& context, QWidget* mainWindow) {
    // The form is created and kept first because the dialog is built holding a reference to it.
    TPrintForm* form = Own(context, std::make_unique<TPrintForm>(mainWindow));
    RegisterLogbookReports(*form);
    Own(context, std::make_unique<TPrintDialog>(
                     *form, platform::settings::FormStorage(UserSettings(), "Print"), mainWindow));
}

void RegisterPrintCommands(TShell& shell) {
    QWidget* window = shell.ShellWindow();
    // Actions are found by object name in the shell window; one that is not there is simply left
    // unbound.
    auto* printDialog = window->findChild<QAction*>(QStringLiteral("PrintDialogAction"));
    auto* print = window->findChild<QAction*>(QStringLiteral("PrintAction"));
    const auto open = [&shell] { return shell.LogbookOpen(); };
    if (printDialog)
        shell.Actions().Bind(
            printDialog,
            [] {
                // The dialog is looked up when the action fires; without one, nothing happens.
                if (auto* dialog = AppContext().Window<TPrintDialog>())
                    dialog->exec();
            },
            open);
    if (print)
        shell.Actions().Bind(
            print,
            [] {
                if (auto* dialog = AppContext().Window<TPrintDialog>())
                    dialog->PrintLastChoice();
            },
            open);
}

#pragma once
// The print commands in the shell: the main window's Print... (the print dialog) and Print (the
// report last chosen, without the dialog). CreatePrintForms keeps the report form and the print
// dialog in the context; RegisterPrintCommands binds the two actions. UI thread only.

class TAppContext;
class TShell;
class QWidget;

void CreatePrintForms(TAppContext& context, QWidget* mainWindow);
void RegisterPrintCommands(TShell& shell);

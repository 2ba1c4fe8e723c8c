#pragma once
// How the rest of the program opens the dive editor: the editor kept by the application context,
// the one call that opens it at a page, and the registration of the main window's Edit command
// and the dive list's double click. UI thread only.

class QWidget;
class TAppContext;
class TDiveData;
class TEditForm;
class TShell;

// Creates the editor, kept by the context, with its placement in the "Edit" settings section.
TEditForm* CreateEditForm(TAppContext& context, QWidget* mainWindow, TDiveData& data);

// Opens the editor modally on the dive list's current dive at `page` (a TEditorPage; -1: the page
// it was left at). The dive window's clicks call it with their pages. Returns when it closed.
void OpenDiveEditor(TAppContext& context, int page);

// The Edit command opens the Logbook page; a double click on the dive list opens the page last
// used. Call after the editor and the dive list window exist.
void RegisterDiveEditorCommands(TAppContext& context, TShell& shell);

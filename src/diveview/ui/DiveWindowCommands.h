#pragma once
// The dive window's marker and partner-profile commands: the marker editor (created after the
// dive window) and the main window's Add Marker, Edit, Delete, Insert Partner Profile and Clear
// Partner Profile bound to it; the chart's View, Cursor and Background submenus and trace choices.
// UI thread only.

class TAppContext;
class TDiveData;
class TDiveForm;
class TShell;

void RegisterDiveWindowCommands(TAppContext& context, TShell& shell, TDiveData& data);

// The main window's Clear Partner Profile: the last partner trace goes; with none left the shift
// panel hides (and its repeat stops); the scales follow the partners that remain.
void ClearPartnerProfile(TDiveForm& form);

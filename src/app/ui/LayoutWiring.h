#pragma once
// The layout manager between the main window's view, cursor and background commands and the
// dive window. UI thread only.

class TAppContext;
class TMainForm;

// Creates the layout manager (kept by the context) and binds the main window's Layout command
// to it; the dive window is looked up when a choice is applied, so it may come later.
void CreateLayoutForm(TAppContext& context, TMainForm& mainForm);
// Lets the dive window follow the main window's view commands.
void ConnectDiveWindowLayout(TAppContext& context, TMainForm& mainForm);

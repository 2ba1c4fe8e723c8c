#pragma once
// The dive list window and the selection dialog, created into the context once the data module
// has opened its list, with the main window's Select command. The program block calls it once.

#include "logbook/ui/DiveTable.h"
#include "logbook/ui/Query.h"

// Wires the dialog to the list window: Apply marks every listed dive, the end of a selection
// forgets the marks.
void ConnectSelectForm(TSelectForm& select, TDiveTableForm& table);

void RegisterDiveListWindows(TAppContext& context, TShell& shell, TDiveData& data);

#pragma once
// What the settings window shows, taken for its printed sheets: the values as displayed, which
// controls are enabled and which the window paints as missing on the connected model. UI thread.

#include "print/SettingsSheets.h"

class TDiveComputerSettings;

// greyScale: the print dialog's grey-scale option.
print::TSettingsSnapshot SettingsSheetSnapshot(const TDiveComputerSettings& window, bool greyScale);
// The attentions sheet of the warnings page: each row from its audible box, checked and enabled
// as shown, the selection of individual attentions switched on.
print::TAttentionsSnapshot AttentionsSheetSnapshot(const TDiveComputerSettings& window);

#pragma once
// The hand-over of the handheld's synchronisation: when the program options ask for it and a
// synchronisation has left a file, the Import command opens by itself for that file, once the
// main window shows; a file imported from that dialog is marked as imported, a cancelled dialog
// leaves it waiting for the next start. Pure functions; any thread.

#include "core/base/settings/PalmSettings.h"

// Whether the import dialog opens by itself.
bool AutomaticPalmImportDue(bool optionOn, const TPalmSettings& palm);

// The synchronisation's state after the automatic import's dialog was confirmed with `format`
// (-1: cancelled); `palmFormat` is the Palm logbook's format.
TPalmSettings AfterAutomaticPalmImport(TPalmSettings palm, int format, int palmFormat);

#pragma once
// The main window's view choices in "\Main", named after its actions: "<action>_Checked" for the
// cursor, view and background marks ("True"/"False"), "<action>_Tag" for the background and cursor
// colours and "ToolButton21_ImageIndex" for the picture of the workload button. Thread: UI thread.
// Nothing throws.

#include "core/shell/MainRules.h"

struct TMainViewSettings {
    TViewChoices View;
    int WorkLoadImageIndex = 24;

    // The stored choices over defaults: a mark keeps the default only when missing (any text but
    // "True" reads as false); a number keeps it when missing or not a number.
    static TMainViewSettings Read(const TMainViewSettings& defaults);
    static TMainViewSettings Read();
    void Write() const;
};

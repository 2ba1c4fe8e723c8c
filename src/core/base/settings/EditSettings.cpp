/*
 * Loads and stores the two editor flags of "\Edit" through the shared flag texts. A value stored
 * under any other key name is not found, and that flag reads as false.
 */
#include "core/base/settings/EditSettings.h"

#include "core/base/Registry.h"
#include "core/base/settings/SettingsSections.h"
#include "core/base/settings/SettingsText.h"

namespace {
const QString kFull = QStringLiteral("RadioButtonFull_Checked");
const QString kVanDerWaals = QStringLiteral("CheckBoxT1_Checked");
} // namespace

TEditSettings TEditSettings::Read() {
    TEditSettings s;
    s.ShowFullVolume = ReadRegBool(EditSection, kFull);
    s.UseVanDerWaals = ReadRegBool(EditSection, kVanDerWaals);
    return s;
}

void TEditSettings::Write() const {
    WriteRegString(EditSection, kFull, BoolText(ShowFullVolume));
    WriteRegString(EditSection, kVanDerWaals, BoolText(UseVanDerWaals));
}

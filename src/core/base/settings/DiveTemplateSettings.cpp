/*
 * Loads and stores the two template flags of "\DiveTemplate" as "True" or "False" texts. Write
 * always stores both flags, so a Read after it gives back the same values.
 */
#include "core/base/settings/DiveTemplateSettings.h"

#include "core/base/Registry.h"
#include "core/base/settings/SettingsSections.h"
#include "core/base/settings/SettingsText.h"

namespace {
const QString kUseTemplate = QStringLiteral("UseTempl_Checked");
const QString kLastDive = QStringLiteral("rbLastDive_Checked");
} // namespace

TDiveTemplateSettings TDiveTemplateSettings::Read() {
    TDiveTemplateSettings s;
    s.UseTemplate = ReadRegBool(DiveTemplateSection, kUseTemplate);
    s.LastDive = ReadRegBool(DiveTemplateSection, kLastDive);
    return s;
}

void TDiveTemplateSettings::Write() const {
    WriteRegString(DiveTemplateSection, kUseTemplate, BoolText(UseTemplate));
    WriteRegString(DiveTemplateSection, kLastDive, BoolText(LastDive));
}

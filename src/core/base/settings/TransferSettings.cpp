/*
 * Loads and stores the three download options of "\TransferSettings": the limit as a decimal
 * number of centimetres and the two flags as "True" or "False".
 */
#include "core/base/settings/TransferSettings.h"

#include "core/base/Registry.h"
#include "core/base/settings/SettingsSections.h"
#include "core/base/settings/SettingsText.h"

namespace {
const QString kShallow = QStringLiteral("CheckBoxShallow_Checked");
const QString kShallowTag = QStringLiteral("EditShallow_Tag");
const QString kOrvistoTime = QStringLiteral("CheckBoxOrvistoTime_Checked");
} // namespace

TTransferSettings TTransferSettings::Read() {
    TTransferSettings s;
    s.Shallow = ReadRegBool(TransferSettingsSection, kShallow);
    // A text that is not a number reads as 0. The range check that follows also turns a stored
    // "70000" into 0, not into 65535.
    s.ShallowTag = ReadRegInteger(TransferSettingsSection, kShallowTag);
    // A limit the store cannot compare with is not cut to one it can.
    if (s.ShallowTag < 0 || s.ShallowTag > MaxShallowTag)
        s.ShallowTag = 0;
    s.OrvistoTime = ReadRegBool(TransferSettingsSection, kOrvistoTime);
    return s;
}

void TTransferSettings::Write() const {
    WriteRegString(TransferSettingsSection, kShallow, BoolText(Shallow));
    // Written as it is, without the range check that Read applies.
    WriteRegString(TransferSettingsSection, kShallowTag, QString::number(ShallowTag));
    WriteRegString(TransferSettingsSection, kOrvistoTime, BoolText(OrvistoTime));
}

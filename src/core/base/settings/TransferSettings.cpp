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
    s.ShallowTag = ReadRegInteger(TransferSettingsSection, kShallowTag);
    s.OrvistoTime = ReadRegBool(TransferSettingsSection, kOrvistoTime);
    return s;
}

void TTransferSettings::Write() const {
    WriteRegString(TransferSettingsSection, kShallow, BoolText(Shallow));
    WriteRegString(TransferSettingsSection, kShallowTag, QString::number(ShallowTag));
    WriteRegString(TransferSettingsSection, kOrvistoTime, BoolText(OrvistoTime));
}

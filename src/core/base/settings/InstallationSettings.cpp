/*
 * Reads and writes the installation record in the base key itself. All three texts are kept
 * exactly as given, with no check or conversion.
 */
#include "core/base/settings/InstallationSettings.h"

#include "core/base/Registry.h"
#include "core/base/settings/SettingsSections.h"

namespace {
const QString kDirectory = QStringLiteral("Directory");
const QString kInstallationTime = QStringLiteral("InstallationTime");
const QString kOriginalName = QStringLiteral("OriginalName");
} // namespace

TInstallationSettings TInstallationSettings::Read() {
    TInstallationSettings s;
    s.Directory = ReadRegString(BaseKeySection, kDirectory);
    s.InstallationTime = ReadRegString(BaseKeySection, kInstallationTime);
    s.OriginalName = ReadRegString(BaseKeySection, kOriginalName);
    return s;
}

void TInstallationSettings::Write() const {
    WriteRegString(BaseKeySection, kDirectory, Directory);
    WriteRegString(BaseKeySection, kInstallationTime, InstallationTime);
    WriteRegString(BaseKeySection, kOriginalName, OriginalName);
}

// The version is written as 8 upper-case hexadecimal digits padded with zeros: 20301 is 0x4F4D and
// is stored as "00004F4D".
void TInstallationSettings::WriteSoftwareVersion(std::int32_t version) {
    WriteRegString(BaseKeySection, QStringLiteral("SWVersion"),
                   QStringLiteral("%1").arg(version, 8, 16, QLatin1Char('0')).toUpper());
}

/*
 * Loads and stores the "\Palm" hand-over values. The status goes through the shared integer
 * reader, so a stored text that is not a decimal number reads as 0, which means imported.
 */
#include "core/base/settings/PalmSettings.h"

#include "core/base/Registry.h"
#include "core/base/settings/SettingsSections.h"

namespace {
const QString kImportSub = QStringLiteral("ImportSub");
const QString kImportFull = QStringLiteral("ImportFull");
const QString kImportStatus = QStringLiteral("ImportStatus");
} // namespace

TPalmSettings TPalmSettings::Read() {
    TPalmSettings s;
    s.ImportSub = ReadRegString(PalmSection, kImportSub);
    s.ImportFull = ReadRegString(PalmSection, kImportFull);
    s.ImportStatus = ReadRegInteger(PalmSection, kImportStatus);
    return s;
}

void TPalmSettings::Write() const {
    WriteRegString(PalmSection, kImportSub, ImportSub);
    WriteRegString(PalmSection, kImportFull, ImportFull);
    // Written in decimal, so the reset value -1 comes back as -1.
    WriteRegString(PalmSection, kImportStatus, QString::number(ImportStatus));
}

/*
 * Stores the "\Main" values one at a time, each read or write going straight to the settings, and
 * the Reopen names as "OldFileName1" to "OldFileName9".
 */
#include "core/base/settings/MainSettings.h"

#include "core/base/Registry.h"
#include "core/base/settings/SettingsSections.h"

namespace {
const QString kFileName = QStringLiteral("FileName_Caption");
const QString kMyDocuments = QStringLiteral("MyDocuments");

QString reopenName(int n) {
    return QStringLiteral("OldFileName%1").arg(n);
}
} // namespace

QString TMainSettings::LogbookFileName() {
    return ReadRegString(MainSection, kFileName);
}

void TMainSettings::WriteLogbookFileName(const QString& file) {
    WriteRegString(MainSection, kFileName, file);
}

// Removes the value instead of storing an empty text, so the name then reads as missing.
void TMainSettings::RemoveLogbookFileName() {
    UserSettings().removeValue(MainSection, kFileName);
}

QString TMainSettings::MyDocumentsFolder() {
    return ReadRegString(MainSection, kMyDocuments);
}

void TMainSettings::WriteMyDocumentsFolder(const QString& folder) {
    WriteRegString(MainSection, kMyDocuments, folder);
}

// The raw stored text. DataModul's DatabasePassword uses the default in place of an empty one.
QString TMainSettings::DatabasePassword() {
    return ReadRegString(MainSection, QStringLiteral("DatabasePassword"));
}

// Slot 0 is never read or written. A missing name leaves its slot empty.
TReopenSettings TReopenSettings::Read() {
    TReopenSettings s;
    for (int n = 1; n <= 9; ++n)
        s.Files[n] = ReadRegString(MainSection, reopenName(n));
    return s;
}

void TReopenSettings::Write() const {
    for (int n = 1; n <= 9; ++n)
        WriteRegString(MainSection, reopenName(n), Files[n]);
}

#pragma once
// The user's installation record in the base key: "Directory" (program folder with a trailing
// separator), "InstallationTime" (when this user's settings were last reset), "OriginalName" and
// "SWVersion" (the program version as 8 upper-case hexadecimal digits, written on leaving).
// Thread: UI thread. Nothing throws.

#include <QString>
#include <cstdint>

struct TInstallationSettings {
    QString Directory;
    QString InstallationTime;
    QString OriginalName;

    // Missing values read as empty.
    static TInstallationSettings Read();
    // Writes the three values above (not "SWVersion").
    void Write() const;

    static void WriteSoftwareVersion(std::int32_t version);
};

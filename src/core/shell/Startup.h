#pragma once
// The start-up checks that run before any window exists: a single running copy, the run-time
// libraries and the database library, the first-start reset of the user's settings with the demo
// logbook, the command-line switches and the logbook argument.
//
// Questions and messages go through prompts() and fileDialogs().
// Thread: UI thread (an application object must exist). Nothing throws.

#include "platform/settings/FormStorage.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace platform::sys {
class SingleInstance;
}

struct StartupEnvironment {
    QString programPath;   // the program file; its folder is the program folder
    QStringList arguments; // the command line without the program itself
    // The single-copy lock; null skips the check (a test that is not a program start).
    platform::sys::SingleInstance* instance = nullptr;
};

// All the checks, in order. False: the program ends at once (the reason, if any, was shown).
bool RunStartupChecks(const StartupEnvironment& environment);

// Version text of a run-time library found in programFolder; never empty (a message text when
// the library is missing or has no version).
QString GetComServerVersion(const QString& progId, const QString& programFolder);
// Leading number of a version text with at most one decimal mark ("1.4.0.12" -> 1.4); 0 for a text
// that does not start with a number.
double VersionTextToFloat(const QString& text);
// The component checks with their Abort/Ignore questions, in order: the dive calculator, the
// older-logbook server, SQLite and SQLCipher. False when the user chose Abort.
struct DatabaseVersionTexts {
    QString sqlite;
    QString sqlcipher;
};
DatabaseVersionTexts LinkedDatabaseVersions();
bool CheckComponents(const QString& programFolder, const DatabaseVersionTexts& database);

// The installation record written by the install step, beside the program; read-only here.
QString InstallationRecordFile(const QString& programFolder);
// Section of the record: major version "." first digit of the minor version ("\2.0").
QString InstallationRecordSection();
// "Now" as stored in "InstallationTime": a UTC day number, "." as decimal mark.
QString InstallationTimeText();
// True when the user's settings are to be reset: the record's time is later than the user's, or
// (without a record) the user has none. Unreadable times never reset.
bool CheckInstallationTime(const QString& programFolder);
// Deletes the user's settings and writes the first-start values; puts the demo logbook in place.
void ResetUserSettings(const QString& programFolder);

// The switches and the logbook argument (steps after the reset).
void ApplyCommandLine(const QStringList& arguments);
// True when argument is one of the program's switches (whole argument, any case).
bool IsCommandLineSwitch(const QString& argument);

// The stored window state of a child window's section ("\DiveTable", "\Dive"): 1, 2 or 3.
std::optional<platform::settings::ShowCmd> StoredChildWindowState(const QString& section);

#pragma once
// Program-wide texts and constants, and the start-up switches set once before any window exists.
// The switches and paths live in the application context; these read them (writes go through
// AppContext().Switches).

#include "core/base/AppContext.h"

#include <QString>
#include <cstdint>

// The program version times 10000 (shown as 2.0301).
inline constexpr std::int32_t ProgramVersion = 20301;

// Required run-time libraries by ProgID.
inline constexpr const char* ProgIdCalculate = "Calculate.Calc";
inline constexpr const char* ProgIdOld = "Old.OldPelagrin";

inline const QString& RegistryBaseKey() {
    return AppContext().Switches.RegistryBaseKey;
}
inline const QString& LogbookFileName() {
    return AppContext().Switches.LogbookFileName;
}
inline const QString& CommandLineLogbook() {
    return AppContext().Switches.CommandLineLogbook;
}
// Folder of the program file with a trailing "/"; set first thing at start.
inline QString ProgramFolder() {
    return AppContext().ProgramFolder();
}

// Start-up switches.
inline bool ShowSplash() {
    return AppContext().Switches.ShowSplash;
}
inline bool NonBlockingIrDA() {
    return AppContext().Switches.NonBlockingIrDA;
}
inline bool ShowComponentVersions() {
    return AppContext().Switches.ShowComponentVersions;
}
inline bool NoErrorLog() {
    return AppContext().Switches.NoErrorLog;
}
inline bool ShowSelectionInfo() {
    return AppContext().Switches.ShowSelectionInfo;
}
inline std::int32_t LastRecallNoticeNumber() {
    return AppContext().Switches.LastRecallNoticeNumber;
}
inline bool SplashPictureFound() {
    return AppContext().Switches.SplashPictureFound;
}

// Locale separators as the program's texts use them.
QString LocaleDecimalSeparator();
QString LocaleTimeSeparator();
QString LocaleDateSeparator();

// Copies of text in which every character other than "0" to "9" is replaced: by ".", by the locale
// decimal, time or date separator; for universal time the first by the time separator and every
// later one by a blank.
QString ReplaceNonDigitsByDot(const QString& text);
QString ReplaceNonDigitsByDecimalSeparator(const QString& text);
QString ReplaceNonDigitsByTimeSeparator(const QString& text);
QString ReplaceNonDigitsByDateSeparator(const QString& text);
QString ReplaceNonDigitsForUniversalTime(const QString& text);

#pragma once
// Program-wide texts and constants, and the start-up switches set once before any window exists.

#include <QString>
#include <cstdint>

// The program version times 10000 (shown as 2.0301).
inline constexpr std::int32_t ProgramVersion = 20301;

// Required run-time libraries by ProgID.
inline constexpr const char* ProgIdCalculate = "Calculate.Calc";
inline constexpr const char* ProgIdOld = "Old.OldPelagrin";

extern QString RegistryBaseKey;    // "Software\" + program file name without extension
extern QString LogbookFileName;    // full path of the open logbook; empty at start
extern QString CommandLineLogbook; // logbook named on the command line, else empty
// Folder of the program file with a trailing "/"; set first thing at start.
extern QString ProgramFolder;

// Start-up switches.
extern bool ShowSplash;
extern bool NonBlockingIrDA;
extern bool ShowComponentVersions;
extern bool NoErrorLog;
extern bool ShowSelectionInfo;
extern std::int32_t LastRecallNoticeNumber;
extern bool SplashPictureFound;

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

#pragma once
// Texts of lengths, depths, durations and coordinates in the user's units, the parsers of typed
// numbers and coordinates, and the fixed text tables of the units and the data module.
// The separators come from localeFormats(), the units from the globals of core/units/Units.h.
// Pure functions; reentrant as long as nobody changes the settings meanwhile; nothing is thrown.

#include <QString>
#include <QStringList>

// Names of the altitude classes 0-5, by LengthUnit.
extern const char* const AltitudeClassTexts[2][6];

// Names of lookup rows and dive types that the data module creates.
extern const QStringList WaterTypeTexts; // Water.Type 1 and 2
extern const QStringList DiveTypeTexts;
extern const QStringList ActivityTexts;
extern const QStringList WeatherTexts;
extern const QStringList SuitTexts;
extern const QString NotSetText; // "---": a value that is not set, and the empty lookup row

// Keeps digits, the decimal separator, "-", "E" and "e"; "." becomes the decimal separator.
QString NormalizeDecimalText(const QString& text);

// The first run of "+", "-", ",", "." and digits in text as a number ("." and "," both mark the
// decimals; a second mark ends the number); 0 when there is none or it is not a number.
double ExtractNumber(const QString& text);

// A whole text read as a floating-point number with the locale's decimal separator; blanks
// around it allowed. False when it is not one.
bool ReadFloatText(const QString& text, double& value);

QString FormatLengthText(double metres);
QString FormatDepthText(double metres, bool salt);
// Days as " h:mm", rounded to the nearest minute.
QString FormatHoursMinutes(double days);
// Days as "hh:00", any started minute counting as a further hour.
QString FormatWholeHours(double days);
// Degrees in the CoordinateFormat; a value between -1 and 0 keeps its minus sign.
QString FormatCoordinate(double degrees);

// Degrees from a typed coordinate: "N 47° 30' 36", "S 47°30'", "-47.25", "47°30' S"; a hemisphere
// letter S or W before or after the numbers makes the value negative; 0 when unreadable.
double ParseCoordinate(const QString& text);

struct CoordinatePair {
    QString First;
    QString Second;
};
// Splits "N 47°30' E 8°15'" at the first blank, "/", ":" or ";" after the first digit.
CoordinatePair SplitCoordinatePair(const QString& text);

#pragma once
// Texts of lengths, depths, durations and coordinates in the user's units, the parsers of typed
// numbers and coordinates, and the fixed text tables of the units and the data module.
// The separators come from localeFormats(), the units from the globals of core/units/Units.h.
// Pure functions; reentrant as long as nobody changes the settings meanwhile; nothing is thrown.

#include <QString>
#include <QStringList>

#include <optional>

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

// A number a file wrote, the same whatever the locale: digits, "-", "E" and "e" kept, ".", ","
// and the locale's decimal separator all read as the one decimal mark, every other character
// dropped. None when it holds more than one mark or is no number.
std::optional<double> ReadFileDecimal(const QString& text);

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

// Which hemisphere letters a position may carry: N and S for a latitude, E and W for a
// longitude, all four when the text may be either.
enum class TCoordinateAxis { Any, Latitude, Longitude };

// Degrees from a typed position, negative for south and west. Read are decimal degrees
// ("47.1"), degrees and minutes ("47°06.000'", "47 06.000", "4706.000'": the minutes are the two
// digits before the decimal point), and degrees, minutes and seconds ("47°06'30\"", "47 06 30"),
// with a sign or a hemisphere letter before or after ("S 47°06'", "47 06.5 s"). The marks may
// stand or be left out; a part without its mark takes the unit after the one before it.
// None for anything else: minutes or seconds of 60 or more, a fraction before the last part,
// a sign and a letter, a letter of the other axis.
std::optional<double> ReadCoordinate(const QString& text,
                                     TCoordinateAxis axis = TCoordinateAxis::Any);
// ReadCoordinate, 0 when the text is not a position.
double ParseCoordinate(const QString& text);

struct CoordinatePair {
    QString First;
    QString Second;
};
// Splits "N 47°30' E 8°15'" at the first blank, "/", ":" or ";" after the first digit.
CoordinatePair SplitCoordinatePair(const QString& text);

#pragma once
// Display and entry texts of the logbook's fields: one display handler (stored value -> text for
// grids and data-aware controls) and one entry handler (typed text -> stored value) per kind of
// quantity, and the table of which field takes which. Values are stored metric; the texts follow
// the unit settings of core/units/Units.h and the separators of localeFormats().
//
// Pure functions, called on the user-interface thread; nothing is thrown. An entry handler that
// returns no value leaves the field unchanged.

#include "core/units/TypedNumber.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

// --- Display handlers -------------------------------------------------------------------------

QString GetTime(double days);  // durations; below -2 "RESET", below 0 "---"
QString GetTim2(double days);  // whole minutes
QString GetNoFly(double days); // whole hours; negative "---"
QString GetDepth(double metres, std::int32_t diveMode);
QString GetAvgHR(std::int32_t beatsPerMinute);
QString GetLength(double metres);
QString GetMOD(double metres);
QString GetLengthCm(double centimetres);
QString GetSpeed(double metresPerSecond);
QString GetP(double bar); // 0 or less "---": not recorded
// A temperature the dive computer did not measure (-199 °C and below) reads as not set: "---".
QString GetT(double celsius);
// Whether a stored temperature is the mark of one not measured; NULL is not set either.
bool TemperatureNotSet(double celsius);
// The mark stored for a temperature not measured (a download's, a new dive's).
inline constexpr double TemperatureNotMeasured = -199;
// GetVol1 .. GetVol3 and GetVolTank: a water volume with its tank's nominal pressure.
QString TankVolumeText(double waterVolume, double nominalPressure);
QString GetWeight(double kg);
QString GetWeightTons(double kg);
QString GetPercent(double percent);
QString GetBar(double bar);
QString GetCoordinate(double degrees);
QString GetNostopDeco(std::int32_t minutes);
QString GetMBLevel(std::int32_t level);
QString GetWaterType(std::int32_t type);
QString GetPieces(std::int32_t amount);
QString GetHigherThan0(std::int32_t value);
QString GetPositive(std::int32_t value);
// The date in longDateFormat (Qt's date letters); empty before 1 January of year 1.
QString GetDateYear(double day, const QString& longDateFormat);
// Outside the classes 0-5 the text is empty.
QString AltitudeGetText(std::int32_t altitudeClass);

// --- Entry handlers ---------------------------------------------------------------------------

double SetValue(const QString& text);   // ExtractNumber, unconverted
double SetCurrent(const QString& text); // m/s from m/s or ft/s
// -1 (not set) for a lone "-" or letter; 0 for anything else that is not an integer.
std::int32_t SetIntValue(const QString& text);
// A duration in days from minutes ("90", "45.5", "45 min") or hours and minutes below 60 ("1:30",
// "1h30", ":45", "2:"); -1 for "-" (not set).
std::optional<double> SetTime(const QString& text);
// A time of day (fraction of a day) from "14.30", "2:30pm".
std::optional<double> SetUniversalTime(const QString& text);
// A day number from a date typed in the ISO form (1980-03-12) or in the locale's order, month
// names allowed.
std::optional<double> SetDate(const QString& text);
// The forms a typed date takes, shown beside date fields: "yyyy-mm-dd or m/d/yyyy".
QString DateEntryHint();
// The first day of a typed month and year ("3/1912", "1912"), or a full date as SetDate reads it.
std::optional<double> SetDateYear(const QString& text);
double SetP(const QString& text);
double SetLength(const QString& text);
double SetLengthCm(const QString& text);
double SetWeight(const QString& text);
double SetWeightTons(const QString& text);
double SetT(const QString& text);
// A water volume in litres from a typed volume, with the tank's nominal pressure.
double SetVolTank(const QString& text, double nominalPressure);
double SetCoordinate(const QString& text);
// A whole number with or without the pieces' word ("1,500 pieces"), else the text's digits.
std::int32_t SetPieces(const QString& text);

// --- Binding ----------------------------------------------------------------------------------

enum class DisplayHandler {
    None,
    GetTime,
    GetTim2,
    GetNoFly,
    GetDepth,
    GetAvgHR,
    GetLength,
    GetMOD,
    GetLengthCm,
    GetSpeed,
    GetP,
    GetT,
    GetVol1,
    GetVol2,
    GetVol3,
    GetVolTank,
    GetWeight,
    GetWeightTons,
    GetPercent,
    GetBar,
    GetCoordinate,
    GetNostopDeco,
    GetMBLevel,
    GetWaterType,
    GetPieces,
    GetHigherThan0,
    GetPositive,
    GetDateYear,
    AltitudeGetText,
};

enum class EntryHandler {
    None,
    SetValue,
    SetCurrent,
    SetIntValue,
    SetTime,
    SetUniversalTime,
    SetDate,
    SetDateYear,
    SetP,
    SetLength,
    SetLengthCm,
    SetWeight,
    SetWeightTons,
    SetT,
    SetVolTank,
    SetCoordinate,
    SetPieces,
};

// Table: a logbook table ("Dives", "Site", "Wreck", ...) or "DiveList" for the fields that only
// the dive list has (joined and calculated fields such as "Tank1Query.Volume", "Latitude",
// "MODT1"); the dive list also shows the "Dives" fields.
struct FieldTextBinding {
    const char* Table;
    const char* Field;
    DisplayHandler Display;
    EntryHandler Entry;
};

std::span<const FieldTextBinding> FieldTextBindings();
// The binding of a field, or nullptr when the field has none.
const FieldTextBinding* FindFieldTextBinding(const QString& table, const QString& field);

// Reads another field of the same row by name (a null value reads as 0).
using RowValue = std::function<QVariant(const QString& field)>;

// The text of a stored value; a null value is "---" (empty for a water type and a month). Handlers
// that depend on another field of the row read it through row: GetDepth "Mode"; GetVol1..3
// "Tank1Query.NominalPressure"..; GetVolTank "NominalPressure". GetDateYear uses the four-digit
// form of the locale's short date format.
QString DisplayText(DisplayHandler handler, const QVariant& value, const RowValue& row);
// The quantity whose units a handler's typed text may carry (core/units/TypedNumber.h); none for
// the handlers that read no unit.
std::optional<TypedQuantity> QuantityOf(EntryHandler handler);
// The value to store for typed text; none when the field stays unchanged. An empty text, or
// "---", is a null value (not set) for every number, duration and coordinate. SetVolTank reads
// "NominalPressure" through row.
std::optional<QVariant> EntryValue(EntryHandler handler, const QString& text, const RowValue& row);

// --- Lookup post errors -----------------------------------------------------------------------

// "List of Sites: The data you entered ..." for a lookup dataset ("tblSite"); empty for others.
QString LookupPostErrorText(const QString& datasetName);
// "The logbook could not be written: <reason>. ..." for a write the file refused.
QString LogbookWriteFailedText(const QString& reason);
// Beeps and shows LookupPostErrorText as an error; the caller abandons the post.
void ShowLookupPostError(const QString& datasetName);

/*
 * Each Dives column is a constexpr TDivesColumn in namespace dives that pairs the column's name,
 * as a Latin-1 literal, with the platform::db::FieldType the catalogue uses for it. Code that
 * writes or reads a Dives row names these constants, and turns one into a QString through name()
 * when it builds a statement. DivesColumns() is declared below to give all of them at once.
 */
#pragma once
// The columns of a Dives row with their field types, in the schema's order: the one description
// through which template values, handheld records and pre-dive blocks are written into a row and
// read back. Names are compile-time constants, so a misspelt column does not build.
// Plain constants; thread: any.

#include "platform/db/Catalogue.h"

#include <QString>
#include <vector>

// A literal type of two trivially copied members, which is what lets each column below be an
// inline constexpr value shared by every translation unit without a static initializer.
struct TDivesColumn {
    // Points at a string literal with static storage, so a TDivesColumn can be copied freely and
    // its name never dangles; it must stay Latin-1, since name() decodes it that way.
    const char* Name;
    platform::db::FieldType Type;

    // Builds a new QString on every call, so a caller that names a column in a loop pays one
    // conversion per call.
    QString name() const { return QString::fromLatin1(Name); }
};

namespace dives {
using enum platform::db::FieldType;

// The row key, and the only column here typed AutoInc.
inline constexpr TDivesColumn Idx{"Idx", AutoInc};
inline constexpr TDivesColumn DiveNumber{"DiveNumber", Integer};
// Date and Immersion are separate DateTime values; the copy code adds them to get the dive's start
// when it names a dive or derives its time counter.
inline constexpr TDivesColumn Date{"Date", DateTime};
inline constexpr TDivesColumn Immersion{"Immersion", DateTime};
inline constexpr TDivesColumn AltitudeIdx{"AltitudeIdx", Integer};
// Intvl, DiveTime, OutTime and the desaturation and no-fly columns are typed DateTime like Date;
// the copy stores OutTime as Immersion plus DiveTime.
inline constexpr TDivesColumn Intvl{"Intvl", DateTime};
inline constexpr TDivesColumn DiveTime{"DiveTime", DateTime};
inline constexpr TDivesColumn OutTime{"OutTime", DateTime};
inline constexpr TDivesColumn DesatBefore{"DesatBefore", DateTime};
inline constexpr TDivesColumn DesatAfter{"DesatAfter", DateTime};
inline constexpr TDivesColumn NoFlyBefore{"NoFlyBefore", DateTime};
inline constexpr TDivesColumn NoFly{"NoFly", DateTime};
inline constexpr TDivesColumn NostopDeco{"NostopDeco", Integer};
inline constexpr TDivesColumn MaxDepth{"MaxDepth", Float};
inline constexpr TDivesColumn Visibility{"Visibility", Float};
inline constexpr TDivesColumn Weight{"Weight", Float};
// Three gas columns, the first without a suffix and the others numbered 2 and 3, as PStart/PEnd
// and PPO2Limit below are.
inline constexpr TDivesColumn O2Fraction{"O2Fraction", Float};
inline constexpr TDivesColumn O2Fraction2{"O2Fraction2", Float};
inline constexpr TDivesColumn O2Fraction3{"O2Fraction3", Float};
inline constexpr TDivesColumn PStart{"PStart", Float};
inline constexpr TDivesColumn PEnd{"PEnd", Float};
inline constexpr TDivesColumn PStart2{"PStart2", Float};
inline constexpr TDivesColumn PEnd2{"PEnd2", Float};
inline constexpr TDivesColumn PStart3{"PStart3", Float};
inline constexpr TDivesColumn PEnd3{"PEnd3", Float};
inline constexpr TDivesColumn AirTemperature{"AirTemperature", Float};
inline constexpr TDivesColumn MinWaterTemperature{"MinWaterTemperature", Float};
inline constexpr TDivesColumn MaxWaterTemperature{"MaxWaterTemperature", Float};
inline constexpr TDivesColumn Alarms{"Alarms", Integer};
inline constexpr TDivesColumn Mode{"Mode", Integer};
inline constexpr TDivesColumn DiveComputerType{"DiveComputerType", Integer};
inline constexpr TDivesColumn DiveComputerNumber{"DiveComputerNumber", Integer};
inline constexpr TDivesColumn DiveTimeCounter{"DiveTimeCounter", Integer};
// Log and Profile are the only Blob columns; the copy compares such values byte for byte.
inline constexpr TDivesColumn Log{"Log", Blob};
inline constexpr TDivesColumn Profile{"Profile", Blob};
// These Idx columns hold keys of other tables' rows as plain Integer, not AutoInc; a copy between
// logbooks rewrites them to the destination's keys.
inline constexpr TDivesColumn SiteIdx{"SiteIdx", Integer};
inline constexpr TDivesColumn SuitIdx{"SuitIdx", Integer};
inline constexpr TDivesColumn WeatherIdx{"WeatherIdx", Integer};
inline constexpr TDivesColumn SurfaceIdx{"SurfaceIdx", Integer};
inline constexpr TDivesColumn UnderwaterIdx{"UnderwaterIdx", Integer};
inline constexpr TDivesColumn Tank1Idx{"Tank1Idx", Integer};
inline constexpr TDivesColumn Tank2Idx{"Tank2Idx", Integer};
inline constexpr TDivesColumn Tank3Idx{"Tank3Idx", Integer};
inline constexpr TDivesColumn SecFact{"SecFact", Smallint};
inline constexpr TDivesColumn Remarks{"Remarks", Memo};
inline constexpr TDivesColumn DepthLimit{"DepthLimit", Float};
inline constexpr TDivesColumn TimeLimit{"TimeLimit", Smallint};
inline constexpr TDivesColumn PPO2Limit{"PPO2Limit", Float};
inline constexpr TDivesColumn PPO2Limit2{"PPO2Limit2", Float};
inline constexpr TDivesColumn PPO2Limit3{"PPO2Limit3", Float};
inline constexpr TDivesColumn TankPressureLimit{"TankPressureLimit", Float};
inline constexpr TDivesColumn PReserveLimit{"PReserveLimit", Float};
inline constexpr TDivesColumn WorkSensitivity{"WorkSensitivity", Float};
inline constexpr TDivesColumn Current{"Current", Float};
inline constexpr TDivesColumn RepetitiveNo{"RepetitiveNo", Smallint};
inline constexpr TDivesColumn BatteryQ{"BatteryQ", Smallint};
inline constexpr TDivesColumn Purpose{"Purpose", Smallint};
inline constexpr TDivesColumn Program{"Program", Smallint};
inline constexpr TDivesColumn Environment{"Environment", Smallint};
inline constexpr TDivesColumn Platform{"Platform", Smallint};
inline constexpr TDivesColumn DivePlan{"DivePlan", Smallint};
inline constexpr TDivesColumn DiveTable{"DiveTable", Smallint};
inline constexpr TDivesColumn Dress{"Dress", Smallint};
inline constexpr TDivesColumn Apparatus{"Apparatus", Smallint};
inline constexpr TDivesColumn GasSource{"GasSource", Smallint};
inline constexpr TDivesColumn BreathingGas{"BreathingGas", Smallint};
inline constexpr TDivesColumn Decompression{"Decompression", Smallint};
inline constexpr TDivesColumn RestBeforeDive{"RestBeforeDive", Smallint};
inline constexpr TDivesColumn AlcoholBeforeDive{"AlcoholBeforeDive", Smallint};
inline constexpr TDivesColumn ExerciseBeforeDive{"ExerciseBeforeDive", Smallint};
inline constexpr TDivesColumn ThermalComfort{"ThermalComfort", Smallint};
inline constexpr TDivesColumn Workload{"Workload", Smallint};
inline constexpr TDivesColumn Problems{"Problems", Smallint};
inline constexpr TDivesColumn Malfunctions{"Malfunctions", Smallint};
inline constexpr TDivesColumn ExposureToAltitude{"ExposureToAltitude", Smallint};
// Symptoms is the only Boolean column; Medication and VoskID are the only Text ones.
inline constexpr TDivesColumn Symptoms{"Symptoms", Boolean};
inline constexpr TDivesColumn Medication{"Medication", Text};
inline constexpr TDivesColumn VoskID{"VoskID", Text};

} // namespace dives

// Every column, in the schema's order.
const std::vector<TDivesColumn>& DivesColumns();

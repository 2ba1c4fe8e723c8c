/*
 * Hands an older-format profile to the Old library and turns the points Old computes into display
 * series. The constructor passes the bytes to SetProfile, turns a failing result into an exception
 * and calls BuildSeries, which steps Old through every point. BuildWarningSeries is a later pass
 * over the same points. Old holds a single current point, set by MakeCurrent and mirrored in
 * CurrentPoint, and every point accessor reads whichever point is current at that moment.
 */
#include "core/decode/DecodeOldProfile.h"

#include "core/base/ProgramOptions.h"
#include "core/decode/ProfileConversions.h"
#include "core/units/Units.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr double DiveDepthBound = 1.2; // metres: shallower points are not dive time

// Surface pressure of Old's altitude range, 1/4096 bar.
constexpr int kRangeSurface[6] = {4096, 3776, 3392, 3024, 2544, 2544};

double lengthFactor() {
    return LengthUnit() == 1 ? FeetPerMetre : 1.0;
}

// Allowed ascent speed in metres per minute at depth d (metres). Depths outside the bands take
// the nearest band.
int ascentLimit(double d) {
    struct Band {
        double upTo;
        int limit;
    };
    // Bands are searched in order, so the first upper bound at or above d wins: 10 m falls in the
    // 12 m band and gets 8 m/min.
    static constexpr Band bands[] = {{6, 7},   {12, 8},  {18, 9},  {23, 10}, {27, 11}, {31, 13},
                                     {35, 15}, {39, 17}, {44, 18}, {50, 19}, {199, 20}};
    for (const Band& b : bands)
        if (d <= b.upTo)
            return b.limit;
    return 20;
}

IOldPelagrin& oldOf(const TOldProfilePoint& p) {
    return p.Owner->Old();
}

std::uint8_t cnsOf(const TOldProfilePoint& p) {
    return static_cast<std::uint8_t>(oldOf(p).GetCNSO2());
}

bool warning(const TOldProfilePoint& p, std::uint8_t mask) {
    return oldOf(p).GetProfileWarning(mask) != 0;
}

} // namespace

// Code 1 names the first file and 5 the last; negative codes and codes above 5 get the general
// message.
QString OldResultText(std::int32_t code) {
    static const char* const names[] = {"PGASC.TAB", "PGDOTOX.TAB", "PGEPS.TAB", "PGFIKT.TAB",
                                        "PGREAL.TAB"};
    if (code == 0)
        return {};
    if (code >= 1 && code <= 5)
        return QStringLiteral("The file '%1' does not exist.").arg(QLatin1String(names[code - 1]));
    return QStringLiteral("The dive profile could not be calculated.");
}

// With 13 dives the first ten are named, followed by " and 3 more".
QString UncalculatedProfilesText(const QStringList& dives) {
    constexpr qsizetype kNamed = 10;
    QString named = dives.mid(0, kNamed).join(QStringLiteral(", "));
    if (dives.size() > kNamed)
        named += QStringLiteral(" and %1 more").arg(dives.size() - kNamed);
    return QStringLiteral("The profile of %1 could not be calculated; the dive was imported "
                          "without its no-stop time.")
        .arg(named);
}

// Example: from 1000 cm to 900 cm the drop is 1 m at 9 m, whose limit is 8 m/min, so 1 / 8 * 100 *
// 3 = 37.5, which rounds to 38.
std::int16_t OldAscentPercent(int previousCm, int currentCm) {
    const double current = currentCm * 0.01;
    const double drop = previousCm * 0.01 - current;
    if (drop <= 0)
        return 0;
    // The drop is per 20 seconds: times 3 per minute.
    return static_cast<std::int16_t>(std::nearbyint(drop / ascentLimit(current) * 100 * 3));
}

TOldDecodedProfile::TOldDecodedProfile(const QByteArray& ProfileData, std::uint8_t Range,
                                       std::uint16_t TypeOf, std::uint16_t Flags, double TankSize,
                                       double Used, double /*MaxDepth*/) {
    std::int32_t r = -1;
    // SetProfile takes the length as 16 bits, so a longer profile is not passed at all; r stays -1
    // and ends in EProfileNotCalculated with the general message.
    if (ProfileData.size() <= 0xFFFF)
        r = Old().SetProfile(static_cast<std::int8_t>(Range), TypeOf, Flags, TankSize, Used,
                             static_cast<std::uint16_t>(ProfileData.size()),
                             reinterpret_cast<const std::uint8_t*>(ProfileData.constData()));
    // EProfileNotCalculated derives from EMissingTabFile, so a handler for EMissingTabFile also
    // catches a refused profile unless the narrower type is caught first.
    if (r >= 1 && r <= 5)
        throw EMissingTabFile(OldResultText(r).toStdString());
    if (r != 0)
        throw EProfileNotCalculated(OldResultText(r).toStdString());
    BuildSeries();
}

void TOldDecodedProfile::MakeCurrent(int index) {
    Old().SetProfilePoint(static_cast<std::uint16_t>(index));
    CurrentPoint = index;
}

void TOldDecodedProfile::BuildSeries() {
    IOldPelagrin& old = Old();
    const int n = old.GetProfileLength();
    const double factor = lengthFactor();
    Points.assign(n, {});
    DepthSeries.assign(n, 0);
    TemperatureSeries.assign(n, 0);
    TimeAxis.assign(n, 0);
    MaxDepth = 0;
    AvgDepth = 0;
    bool markRunning = false;
    int divePointsBefore = 0; // earlier points at 1.2 m or deeper
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        TOldProfilePoint& pt = Points[i];
        pt.Owner = this;
        MakeCurrent(i);
        // GetPW is in bar of water, so times 10 gives metres. The dive-time bound and the
        // centimetre depth use metres; only DepthSeries is converted to display units.
        const double metres = old.GetPW() * 10;
        const double depth = metres * factor;
        DepthSeries[i] = depth;
        sum += depth;
        if (depth > MaxDepth)
            MaxDepth = depth;
        // A mark starts once the depth is at least 1 display unit below the running maximum,
        // continues while it stays below, and ends when the maximum is reached again. With a
        // maximum of 20, depths 19, 19.5 and 20 give marks 20, 20 and 0.
        if ((!markRunning && MaxDepth - 1 >= depth) || (markRunning && depth < MaxDepth)) {
            pt.MaxDepthMark = MaxDepth;
            markRunning = true;
        } else {
            pt.MaxDepthMark = 0;
            markRunning = false;
        }
        TimeAxis[i] = i / 3.0;
        // Only earlier points are counted: 7 earlier points at 1.2 m or deeper give 2 minutes.
        pt.DiveMinutes = static_cast<std::int16_t>(divePointsBefore / 3);
        if (metres >= DiveDepthBound)
            ++divePointsBefore;
        pt.Depth = static_cast<std::uint16_t>(std::llrint(metres / 0.01));
        pt.AscentPercent = i == 0 ? 0 : OldAscentPercent(Points[i - 1].Depth, pt.Depth);
    }
    // A profile without points has no mean depth.
    AvgDepth = n > 0 ? sum / n : 0;
    // When there are points, the loop leaves the last one current, so this is the CNS value of the
    // final point.
    CnsPercent = static_cast<std::uint8_t>(old.GetCNSO2());
}

// BuildSeries must run first, because this pass sizes everything from DepthSeries and reads
// TimeAxis. A -1 marks a point where nothing is drawn.
void TOldDecodedProfile::BuildWarningSeries() {
    const int n = static_cast<int>(DepthSeries.size());
    for (auto& row : WarningRows)
        row.assign(n, -1);
    for (auto& row : AlarmRows)
        row.assign(n, -1);
    WarningFlags.fill(0);
    AlarmFlags.fill(0);
    AnyWarningSeries.assign(n, -1);
    AnyAlarmSeries.assign(n, -1);
    WorkloadSeries.assign(n, 0);
    if (n == 0)
        return;
    // Point 0 takes the workload of the last point.
    MakeCurrent(n - 1);
    WorkloadSeries[0] = Old().GetLFaktPerc();

    // When on, both ends of the interval (i - 1 and i) are filled so a segment joins them; when
    // off, only i is cleared, and i - 1 keeps what the previous interval set. Only WarningRows[5]
    // and AlarmRows[0] to [5] are written; the other rows stay -1 with flag 0.
    auto setRow = [&](TDoubleArray& row, std::uint8_t& flag, bool on, int i) {
        if (on) {
            flag = 1;
            row[i - 1] = TimeAxis[i - 1];
            row[i] = TimeAxis[i];
        } else {
            row[i] = -1;
        }
    };
    auto setAny = [&](TDoubleArray& series, bool on, int i) {
        if (on) {
            series[i - 1] = DepthSeries[i - 1];
            series[i] = DepthSeries[i];
        } else {
            series[i] = -1;
        }
    };
    for (int i = 1; i < n; ++i) {
        // The state of point i - 1 covers the interval up to point i.
        MakeCurrent(i - 1);
        // Points[i] only supplies the Owner: every ShowPoint check reads Old's current point,
        // which is i - 1.
        const TOldProfilePoint& p = Points[i];
        const bool cns75 = ShowPointCns75(p);
        const bool alarms[6] = {ShowPointMissedDeco(p),    ShowPointWorkload(p),
                                ShowPointAscentWarning(p), ShowPointRbt0(p),
                                ShowPointPpO2(p),          ShowPointCns100(p)};
        setRow(WarningRows[5], WarningFlags[5], cns75, i);
        bool anyAlarm = false;
        for (int row = 0; row < 6; ++row) {
            setRow(AlarmRows[row], AlarmFlags[row], alarms[row], i);
            anyAlarm = anyAlarm || alarms[row];
        }
        setAny(AnyWarningSeries, cns75, i);
        setAny(AnyAlarmSeries, anyAlarm, i);
        WorkloadSeries[i] = Old().GetLFaktPerc();
    }
}

void TOldDecodedProfile::GetPoint(int Index, TOldProfilePoint& Point) {
    if (Index < 0 || Index >= PointCount())
        throw std::out_of_range("older-format point index out of range");
    if (Index != CurrentPoint)
        MakeCurrent(Index);
    Point = Points[Index];
}

double TOldDecodedProfile::GetMod() {
    IOldPelagrin& old = Old();
    double limit = old.GetppO2Limit();
    if (limit == 0)
        limit = 1.5;
    int o2 = old.GetO2Frac();
    if (o2 == 0) // no oxygen share would divide by zero; such a gas counts as air
        o2 = 21;
    const int range = old.GetRange();
    // Ranges above 5 use the last entry.
    const double surface = kRangeSurface[range < 6 ? range : 5];
    // This is the pressure in millibar above the surface at which the oxygen reaches the limit.
    // For 1.4 bar with 21 % at range 0: 1.4 * 100000 / 21 - 1000 = 5666.7, which rounds to 5667.
    const int p =
        static_cast<int>(std::floor(limit * 1000 * 100 / o2 - surface * 1000 / 4096 + 0.5));
    if (LengthUnit() == 1)
        return PressureToFeet(p, false);
    return PressureToDecimetres(p, false) / 10.0;
}

double GetPointDepth(const TOldProfilePoint& p) {
    const double bar = oldOf(p).GetPW();
    return bar < 0 ? 0 : bar;
}

int GetPointAscentPercentStep(const TOldProfilePoint& p) {
    // Rounds down to a multiple of ten and caps at 190: 38 gives 30 and 250 gives 190.
    const int step = p.AscentPercent / 10 * 10;
    return step > 190 ? 190 : step;
}

bool IsPointAscending(const TOldProfilePoint& p) {
    // Depth is the record's centimetres, so 120 is the same 1.2 m bound that counts dive time.
    return GetPointAscentPercentStep(p) >= 10 && p.Depth >= 120;
}

bool IsPointAscentAlarm(const TOldProfilePoint& p) {
    return GetPointAscentPercentStep(p) >= 110 && p.Depth >= 120;
}

int GetPointCnsStep(const TOldProfilePoint& p) {
    // Rounds the current point's CNS down to a multiple of five: 47 gives 45.
    return cnsOf(p) / 5 * 5;
}

bool IsPointCnsShown(const TOldProfilePoint& p) {
    // An ascending point hides its CNS value, and a CNS below 5 shows nothing.
    return !IsPointAscending(p) && GetPointCnsStep(p) != 0;
}

int GetPointAscentTime(const TOldProfilePoint& p) {
    const int t = oldOf(p).GetAscentTime();
    return t > 99 ? 99 : t;
}

int GetPointDecoDepth(const TOldProfilePoint& p) {
    return static_cast<int>(std::llrint(oldOf(p).GetDecoDepth() * lengthFactor()));
}

bool IsPointNoDeco(const TOldProfilePoint& p) {
    return oldOf(p).GetDecoLevel() == 0;
}

int GetPointNoStopTime(const TOldProfilePoint& p) {
    return oldOf(p).GetNoStopDecoTime();
}

int GetPointO2Percent(const TOldProfilePoint& p) {
    return oldOf(p).GetO2Frac();
}

int GetPointTissue(const TOldProfilePoint& p, int i) {
    return oldOf(p).GetTissue(static_cast<std::uint8_t>(i));
}

std::int32_t GetPointTissueColor(const TOldProfilePoint& p, int i) {
    return oldOf(p).GetTissueColor(static_cast<std::uint8_t>(i));
}

bool IsPointWarningFlag1(const TOldProfilePoint& p) {
    return warning(p, 1);
}

// Each ShowPoint check needs both its program option and its bit of Old's profile warning at the
// current point.
bool ShowPointRbt0(const TOldProfilePoint& p) {
    return ProgramOptions().AlarmRBT0 && warning(p, 2);
}

bool ShowPointAscentWarning(const TOldProfilePoint& p) {
    return ProgramOptions().AlarmAscent && warning(p, 4);
}

bool ShowPointMissedDeco(const TOldProfilePoint& p) {
    return ProgramOptions().AlarmMissedDeco && warning(p, 8);
}

bool ShowPointWorkload(const TOldProfilePoint& p) {
    return ProgramOptions().AlarmWorkLoad && warning(p, 16);
}

bool ShowPointPpO2(const TOldProfilePoint& p) {
    return ProgramOptions().AlarmppO2 && warning(p, 64);
}

bool ShowPointCns75(const TOldProfilePoint& p) {
    // The CNS value is a whole number, so more than 74 means 75 or more, and more than 99 below
    // means 100 or more.
    return ProgramOptions().AlarmCNS75 && cnsOf(p) > 74;
}

bool ShowPointCns100(const TOldProfilePoint& p) {
    return ProgramOptions().AlarmCNS100 && cnsOf(p) > 99;
}

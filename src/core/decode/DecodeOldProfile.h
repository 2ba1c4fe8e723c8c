#pragma once
// A dive of the older format (its Log ends in "Format92"): the stored profile bytes are handed to
// the Old library, which computes one point every 20 seconds; this class builds from Old's answers
// the depth, time, warning, alarm and workload series the dive window and the exporters show.
// Values beyond the depth are read from Old on demand through the point accessors below.
//
// Ownership: the creator owns the profile and frees it; each profile owns its own Old object
// (TOldPelagrin), so it has its own current profile and current point. Every point's Owner points
// back at its profile, so a profile is neither copied nor moved.
// Thread: the creating thread only.
// Throws: EMissingTabFile from the constructor when a table file is missing,
// EProfileNotCalculated when Old refuses the profile itself; EOleError when the Old library gives
// no object.

#include "core/decode/DoubleArray.h"
#include "core/decode/OldWrapper.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

class TOldDecodedProfile;

// Old could not calculate a profile: a table file is missing, or another failure.
class EMissingTabFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Old refused this one profile (its tables are there): other dives may still be calculated.
class EProfileNotCalculated : public EMissingTabFile {
public:
    using EMissingTabFile::EMissingTabFile;
};

// The message for a result code of Old's SetProfile: "The file '<name>' does not exist." for
// the codes 1-5 of the table files, "The dive profile could not be calculated." for any other
// code; empty for 0.
QString OldResultText(std::int32_t code);

// The warning after an import that kept dives (named in `dives`) whose profile Old refused,
// without the no-stop time only the profile gives. The first ten are named, the rest counted.
QString UncalculatedProfilesText(const QStringList& dives);

struct TOldProfilePoint {
    std::uint16_t Depth = 0; // centimetres
    double MaxDepthMark = 0; // display units; 0 where no mark runs
    std::int16_t DiveMinutes = 0;
    std::int16_t AscentPercent = 0;
    TOldDecodedProfile* Owner = nullptr;
};

// Ascent within one 20-second point as percent of the allowed rate at the current depth.
// Depths in centimetres; 0 when there is no drop.
std::int16_t OldAscentPercent(int previousCm, int currentCm);

class TOldDecodedProfile : public TOldPelagrin {
public:
    // Range: the dive's AltitudeIdx + 1; TypeOf: the first word of its Log; Flags: its
    // DiveComputerType; TankSize: tank 1's volume (0 when unknown); Used: the pressure drop;
    // MaxDepth (display units) is not used.
    TOldDecodedProfile(const QByteArray& ProfileData, std::uint8_t Range, std::uint16_t TypeOf,
                       std::uint16_t Flags, double TankSize, double Used, double MaxDepth);

    // Fills the warning and alarm rows and flags, the any-warning/any-alarm series and the
    // workload series. Moves Old's current point (CurrentPoint follows it).
    void BuildWarningSeries();

    // Makes point Index current in Old and copies its record; out of range throws
    // std::out_of_range. The point accessors read Old's current point.
    void GetPoint(int Index, TOldProfilePoint& Point);
    int PointCount() const { return static_cast<int>(Points.size()); }

    // Maximum operating depth in display units.
    double GetMod();

    std::int32_t CurrentPoint = -1; // the point current in Old, -1 before any
    std::vector<TOldProfilePoint> Points;
    TDoubleArray DepthSeries;       // display units
    TDoubleArray TemperatureSeries; // 0 throughout: the format has no temperature
    TDoubleArray AnyWarningSeries;
    TDoubleArray AnyAlarmSeries;
    TDoubleArray WorkloadSeries;
    std::array<TDoubleArray, 9> WarningRows;
    std::array<std::uint8_t, 9> WarningFlags{};
    std::array<TDoubleArray, 9> AlarmRows;
    std::array<std::uint8_t, 9> AlarmFlags{};
    TDoubleArray TimeAxis; // minutes
    double MaxDepth = 0;   // display units
    double AvgDepth = 0;   // display units
    std::uint8_t CnsPercent = 0;

private:
    void BuildSeries();
    void MakeCurrent(int index);
};

// Point accessors: each reads Old's current point through the record's Owner, which must be set
// and alive. The ShowPoint... forms are false when their alarm option is cleared.
double GetPointDepth(const TOldProfilePoint& p); // bar of water, not below 0
int GetPointAscentPercentStep(const TOldProfilePoint& p);
bool IsPointAscending(const TOldProfilePoint& p);
bool IsPointAscentAlarm(const TOldProfilePoint& p);
int GetPointCnsStep(const TOldProfilePoint& p);
bool IsPointCnsShown(const TOldProfilePoint& p);
int GetPointAscentTime(const TOldProfilePoint& p);
int GetPointDecoDepth(const TOldProfilePoint& p); // display units
bool IsPointNoDeco(const TOldProfilePoint& p);
int GetPointNoStopTime(const TOldProfilePoint& p);
int GetPointO2Percent(const TOldProfilePoint& p);
int GetPointTissue(const TOldProfilePoint& p, int i);
std::int32_t GetPointTissueColor(const TOldProfilePoint& p, int i); // 0x00BBGGRR
bool IsPointWarningFlag1(const TOldProfilePoint& p);
bool ShowPointRbt0(const TOldProfilePoint& p);
bool ShowPointAscentWarning(const TOldProfilePoint& p);
bool ShowPointMissedDeco(const TOldProfilePoint& p);
bool ShowPointWorkload(const TOldProfilePoint& p);
bool ShowPointPpO2(const TOldProfilePoint& p);
bool ShowPointCns75(const TOldProfilePoint& p);
bool ShowPointCns100(const TOldProfilePoint& p);

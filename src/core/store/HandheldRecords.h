#pragma once
// Dive entries of the handheld logbooks (Roamwise CE, kind 1; Roamwise Palm, kind 2) that the
// imports hand to the store routine with the memory image, one record per dive: the i-th record
// belongs to the i-th dive record of the image, further records are dives without raw data.
//
// Plain values: the records own their texts and lists. Thread: any.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <limits>
#include <vector>

// A marker of a CE entry: the sample it marks and its text.
struct TMarkerCE {
    std::int32_t SampleIndex = 0;
    QString Text;
};

// One dive of a Roamwise CE logbook. Fixed-point values keep the handheld's scaling.
struct TLogEntryCE {
    double Date = 0;                     // day number with time of day
    QString Location, Site, Coordinates; // coordinates as "latitude / longitude"
    QString Tank1Type, Tank2Type, Tank3Type;
    std::uint32_t Tank1Volume = 0, Tank2Volume = 0, Tank3Volume = 0; // litres x 1000
    std::uint16_t PStart = 0, PEnd = 0;                              // bar x 128
    std::uint16_t PStart2 = 0, PEnd2 = 0, PStart3 = 0, PEnd3 = 0;    // bar x 128
    QString Suit, Weather, Surface, Water, Underwater, Remarks;
    std::uint32_t Weight = 0;     // kg x 1000
    std::uint16_t Visibility = 0; // metres x 10
    QStringList Buddies, Gear;
    std::vector<TMarkerCE> Markers;
    // The CE file's pre-dive header (171 bytes), only for entries that were not rebuilt into the
    // memory image; empty otherwise. Read through the offsets of the CE format, bounds checked.
    QByteArray Header;
    QByteArray OldProfile; // the older-format profile bytes of such an entry
};

// A Palm value the file leaves out: stored as not set, unlike a value given as 0.
inline constexpr float kPalmAbsent = std::numeric_limits<float>::quiet_NaN();
inline constexpr double kPalmAbsentDays = std::numeric_limits<double>::quiet_NaN();

// One tank of a Palm entry.
struct TPalmTank {
    std::int32_t Idx = -1; // Tank row, -1 none
    float PStart = kPalmAbsent, PEnd = kPalmAbsent, O2 = kPalmAbsent, PPO2Limit = kPalmAbsent;
};

// One dive of a Roamwise Palm (UDDF) logbook.
struct TLogEntryPalm {
    std::uint8_t ModelType = 0;
    std::uint32_t ComputerNumber = 0;
    double Date = 0;
    bool TimeLeftOut = false; // Date is the day alone: the time of day stays unset
    std::int32_t SiteIdx = -1, SuitIdx = -1, Dress = -1, SurfaceIdx = -1;
    std::int32_t Workload = 0;
    QStringList Buddies, Gear, DiveTypes;
    std::vector<TPalmTank> Tanks;
    float Weight = kPalmAbsent, AirTemperature = kPalmAbsent, WaterTemperature = kPalmAbsent;
    float Current = kPalmAbsent, Visibility = kPalmAbsent, MaxDepth = kPalmAbsent;
    double DiveTime = kPalmAbsentDays, Interval = kPalmAbsentDays; // days
    QString Weather, Remarks, VoskID;
};

// Whether two entries are the same whole entry, every field alike (a value left out alike in both).
bool SameEntry(const TLogEntryCE& a, const TLogEntryCE& b);
bool SameEntry(const TLogEntryPalm& a, const TLogEntryPalm& b);

// The run of records handed with one image: all of one kind (0 = none).
struct THandheldRecords {
    int Kind = 0; // 1 CE, 2 Palm
    std::vector<TLogEntryCE> CE;
    std::vector<TLogEntryPalm> Palm;

    std::size_t size() const { return Kind == 1 ? CE.size() : Kind == 2 ? Palm.size() : 0; }
    bool empty() const { return size() == 0; }
};

// One record of a run, or none.
struct THandheldRef {
    const TLogEntryCE* CE = nullptr;
    const TLogEntryPalm* Palm = nullptr;
    bool empty() const { return !CE && !Palm; }
    // Both none, or the same whole entry of one kind.
    friend bool SameEntry(const THandheldRef& a, const THandheldRef& b) {
        if (a.CE && b.CE)
            return SameEntry(*a.CE, *b.CE);
        if (a.Palm && b.Palm)
            return SameEntry(*a.Palm, *b.Palm);
        return a.empty() && b.empty();
    }
    static THandheldRef At(const THandheldRecords& run, std::size_t i) {
        THandheldRef r;
        if (run.Kind == 1 && i < run.CE.size())
            r.CE = &run.CE[i];
        else if (run.Kind == 2 && i < run.Palm.size())
            r.Palm = &run.Palm[i];
        return r;
    }
};

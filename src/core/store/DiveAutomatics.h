#pragma once
// What storing a dive derives from its decoded profile on its own: the automatic markers and
// the automatic dive types. Pure functions over a summary of the profile. Thread: any.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The values of a decoded profile that the append of a dive reads (series in display units).
struct TProfileFacts {
    struct Sample {
        double Time = 0;  // minutes (the profile's TimeAxis)
        double Depth = 0; // display depth (the profile's DepthSeries)
        std::int16_t SafetyStopTimer = -1;
        std::int16_t Bearing = -1;
        std::int16_t AvgDepthReset = -1;
    };
    double MaxTemperatureCelsius = -199;
    bool GaugeMode = false;
    std::uint16_t DesatTime = 0; // minutes
    std::uint16_t NoFlyTime = 0; // minutes
    std::int16_t NostopDecoMin = 99;
    bool SafetyStopDone = false;
    bool MultipleAscent = false;
    std::uint32_t SettingsWord = 0;
    std::uint16_t SafetyStopSeconds = 0;
    double MaxDepth = 0; // display units
    std::vector<Sample> Samples;
};

// The program options that govern automatic markers.
struct TMarkerOptions {
    bool Generate = true;   // bookmarks (and safety-stop markers)
    bool GenStop = false;   // safety-stop markers
    bool GenBearing = true; // model type 17
    bool GenAvgReset = true;
    int Max = 100; // markers of each kind at most
};

// One marker to write: the sample it marks.
struct TAutoMarker {
    QString Text;
    std::size_t Sample = 0;
};

// The automatic markers of a dive of the given model type, in the order they are written:
// bookmarks and safety-stop markers, then bearings, then average-depth resets.
std::vector<TAutoMarker> AutomaticMarkers(const TProfileFacts& profile, int modelType,
                                          const TMarkerOptions& options);

// The automatic dive types of a dive with a pre-dive block, in the order they are linked.
// `profile` may be null (no decoded profile). The row values are those of the stored dive.
QStringList AutomaticDiveTypes(const TProfileFacts* profile, std::int32_t diveComputerType,
                               double o2Fraction, std::int32_t nostopDeco, std::int32_t alarms);

#pragma once
// What the dive window reads of the dive list's current row: the stored profile and pre-dive
// block, and the values shown when the dive has no profile or that the readout needs.

#include "platform/db/Dataset.h"

#include <QByteArray>
#include <QDateTime>
#include <cstdint>
#include <optional>

struct TDiveRecord {
    QByteArray Profile;
    QByteArray Log;
    std::int32_t DiveComputerType = 0;
    int SecFact = -1;
    double DiveTime = 0;                                     // days (a time of day)
    double MaxDepth = 0;                                     // metres
    std::optional<double> MinWaterTemperature;               // none when not stored
    double O2Fraction = 0, O2Fraction2 = 0, O2Fraction3 = 0; // percent
    double PPO2Limit2 = 0, PPO2Limit3 = 0;                   // bar
    std::int32_t NostopDeco = 0;
    double DepthLimit = 0; // metres
    int AltitudeIdx = 0;
    QDateTime Immersion;
    double Tank1Volume = 0, Tank2Volume = 0, Tank3Volume = 0;
    double DPressure = 0, DPressure2 = 0, DPressure3 = 0;
    QString Remarks;

    bool OldFormat() const { return Log.contains("Format92"); }
    // The first 16-bit word of an older-format Log.
    std::uint16_t OldTypeWord() const;
};

// The current row of the dive list; fields it lacks keep their defaults. None when the list is
// closed or empty: there is no current dive.
std::optional<TDiveRecord> ReadDiveRecord(const platform::db::Dataset& dives);

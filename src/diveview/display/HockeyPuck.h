#pragma once
// The round display of the hockey-puck models: the Orvisto values with info pages (clock, gas,
// MOD, maximum and average depth, MB level), a six-segment nitrogen bar and an indicator field.

#include "diveview/display/Orvisto.h"

#include <QDateTime>
#include <cstdint>

struct THockeyPuckValues {
    // The safety-stop countdown: seconds in StopTime, minutes in StopDepth and AscentTime.
    bool SafetyStopShown = true;
    std::uint8_t N2Bar = 0;         // nitrogen bar, 0-6 segments
    std::uint8_t IndicatorMode = 1; // bottom right: 0 O2 %, 1 the ascent value, 2 CNS
    std::uint8_t CnsPercent = 188;
    QDateTime Immersion;          // start of the dive; the clock shows its time of day onwards
    std::int32_t SampleIndex = 0; // sample at the cursor, 4 s apart
    double AvgDepth = 0;
    double Mod = 0;
    bool FlagSign = false;
    bool operator==(const THockeyPuckValues&) const = default;
};

class THockeyPuck : public TOrvisto, public THockeyPuckValues {
public:
    THockeyPuck();
    const char* ModelName() const override { return "HockeyPuck"; }
    void Draw(platform::draw::Canvas& canvas) override;

    // Named by number, 0-18.
    static const TLCDBox Boxes[19];

    // The nitrogen bar's segment glyphs, first (lowest) to sixth.
    static QChar N2Segment(int segment) { return QChar(char16_t(0x85 - segment)); }

private:
    void text(platform::draw::Canvas& canvas, int box, const QString& s);
};

// Seconds of the day: the time of day of start plus sampleIndex samples of 4 s.
int ClockSeconds(const QDateTime& start, std::int32_t sampleIndex);

#pragma once
// The Orvisto display: the display of every dive without a model of its own, and the carrier of
// the master display values that the other models are given copies of.

#include "diveview/display/LCD.h"

#include <cstdint>

// The value fields, in declaration order; the initial values are the all-segments test pattern.
struct TOrvistoValues {
    std::int32_t Temperature = 188;
    bool TemperatureShown = true; // false: none was measured, the field shows "--"
    std::int32_t MbLevel = 188;
    std::uint8_t O2Percent = 188;
    double Depth = 88.8;
    double MaxDepth = 88.8;
    std::uint16_t DiveTime = 188;
    std::uint8_t StopTime = 88;
    std::uint8_t StopDepth = 88;
    std::uint8_t AscentTime = 88;
    std::uint8_t AscentCns = 188;
    bool CnsShown = true;
    std::uint8_t InfoMode = 3;
    bool AscentShown = true;
    bool SlowSign = true;
    bool LevelShown = false;
    bool SafetyFactorSign = true;
    bool NoProfileSign = true;
    bool WarningSign = true;
    std::uint8_t StopState = 4;
    std::uint8_t DepthUnit = 0;
    std::uint8_t SurfaceState = 0;
    bool operator==(const TOrvistoValues&) const = default;
};

class TOrvisto : public TLCD, public TOrvistoValues {
public:
    TOrvisto();
    const char* ModelName() const override { return "Orvisto"; }
    // The picture fitted before (FitLCDPicture), then the values.
    virtual void Draw(platform::draw::Canvas& canvas);

    // The text boxes, in this order: CNS sign, slow sign, attention sign, depth, dive time, stop
    // time, stop depth, ascent time, maximum depth, stop icon, temperature, no-profile sign, O2
    // side sign, O2, ascent/CNS value, ascent/CNS sign.
    static const TLCDBox Boxes[16];
    static const TLCDBox& Box(const char* name);

    // The unit glyph after a stop depth, and the stop icon for a stop state (blank outside 2-6).
    QChar DepthUnitGlyph() const;
    static QChar StopIcon(int stopState);
};

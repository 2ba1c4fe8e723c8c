#pragma once
// The Kesto Rul display with air integration, in its two variants: Z (dsDCKZ) and T (dsDCKT).

#include "diveview/display/Orvisto.h"

#include <cstdint>

// The Orvisto value fields (InfoMode with more codes) and the model's own; the initial values are
// the all-segments test pattern.
struct TKestoRulValues : TOrvistoValues {
    TKestoRulValues() {
        InfoMode = 10;
        StopTime = 188;
        AscentTime = 188;
        DiveTime = 888;
        StopState = 2;
    }
    std::int32_t TankPressure = 8880;
    // 0 dashes, 1 the value and its companions, other values nothing.
    std::uint8_t PressureShown = 1;
    std::int32_t Rbt = 88;
    bool ReserveSign = true;
    bool WorkloadSign = true;
    std::uint8_t PressureUnit = 1;
    // The safety-stop countdown replaces the stop fields: seconds in StopTime, minutes in
    // AscentTime and StopDepth.
    bool SafetyStopShown = true;
    bool NoPressureSignal = true;
    std::uint8_t TankSymbols = 7; // tank signs 0-7
    bool operator==(const TKestoRulValues&) const = default;
};

class TKestoRul : public TLCD, public TKestoRulValues {
public:
    TKestoRul();
    const char* ModelName() const override { return "KestoRul"; }
    // variant 3 (dsDCKZ) draws variant Z, every other value variant T.
    void Draw(platform::draw::Canvas& canvas, int variant);

    // Boxes 0-23 serve variant T and both, 24-38 variant Z; named by number.
    static const TLCDBox Boxes[39];

private:
    void text(platform::draw::Canvas& canvas, int box, const QString& s);
    // The ascent time's box (8) reaches left over the stop depth's (stopDepthBox), whose unit
    // ends at that box's edge: its text keeps right of it.
    void ascentText(platform::draw::Canvas& canvas, int stopDepthBox, const QString& s);
    void drawPressure(platform::draw::Canvas& canvas);
    void drawZ(platform::draw::Canvas& canvas);
    void drawT(platform::draw::Canvas& canvas);
};

// The pressure as the Kesto Rul and Zenthra displays show it: psi rounded to tens.
int RoundedPressure(int tankPressure, int pressureUnit);

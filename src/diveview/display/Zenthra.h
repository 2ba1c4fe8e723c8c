#pragma once
// The dot-matrix display of the Zenthra family: text in Arial on a 130 x 81 picture, alarms and
// limits drawn inverted on black boxes, grey field frames and two ten-segment bars. What the
// display changes of its own state (the page, the held maximum, the message toggle) is worked
// out once per readout by Prepare, so drawing never changes what is shown.

#include "diveview/display/Orvisto.h"

#include <QColor>
#include <QDateTime>
#include <cstdint>

struct TZenthraValues {
    std::uint32_t HeartRate = 0; // 0 shows dashes
    bool HeartPlusMode = false;
    bool HeartRateOn = false; // in gauge mode the heart rate replaces the clock
    std::uint8_t Page = 0;    // info page 1-12
    bool FahrenheitUnit = false;
    // The safety-stop countdown: minutes in StopDepth, seconds in StopTime.
    bool SafetyStopShown = false;
    std::int32_t Stopwatch = 0; // seconds
    std::uint8_t N2Bar = 0;     // 0-10 segments
    std::uint8_t CnsPercent = 0;
    QDateTime Immersion;
    std::int32_t SampleIndex = 0;
    double Mod = 0;
    double AvgDepth = 0;
    double DepthLimit = 0;
    double PpO2 = 0;
    // The gauge-mode maximum: the deepest depth passed while the cursor moves forward near the
    // maximum, and the sample it was taken at. Kept from one readout to the next.
    double HeldDepth = 0;
    std::int32_t HeldIndex = 0;
    bool MissedDecoAlarm = false;
    bool LevelReducedWarning = false;
    bool DepthLimitShown = false;
    bool DiveTimeLimitShown = false;
    bool PpO2High = false;
    bool MessageShown = false;    // this readout the alarm message replaces the bottom row
    bool MessageWasShown = false; // set when the message was shown; cleared by the readout
    std::int32_t TankPressure = 0;
    std::uint8_t PressureShown = 0; // 1 value; 0, 2, 3 dashes; other values nothing
    std::int32_t Rbt = 0;
    std::uint8_t PressureUnit = 0;
    bool NoPressureSignal = false;
    std::uint8_t GasSwitch = 0; // 4 tank 2, 5 and 6 the decompression tank
    std::uint8_t TankLabel = 0; // 1 "T1", 2 "T2", 3 "TD"
    bool MultiGas = false;
    std::uint8_t Family = 0; // 0-2; family 2 has its own bottom row
    std::uint16_t PdisTimer = 0;
    std::uint16_t PdisDepth = 0;
    std::uint8_t PdisState = 0; // 0 stop with timer, 1 "OK", 2 "NO", 3 depth only, 4 none
    // What Prepare worked out for the gauge-mode maximum field.
    double ShownMaximum = 0;
    bool operator==(const TZenthraValues&) const = default;
};

class TZenthra : public TOrvisto, public TZenthraValues {
public:
    TZenthra();
    const char* ModelName() const override { return "Zenthra"; }
    // Once per readout, before drawing: the page the display falls back to, the held maximum and
    // whether the alarm message was shown.
    void Prepare();
    void Draw(platform::draw::Canvas& canvas) override;

    // Text boxes Z0-Z59 and rectangles R0-R43 (R0-R9 the N2 bar, R10-R19 the O2 bar).
    static const TLCDBox TextBoxes[60];
    struct FrameBox {
        const char* Name;
        int X, Y, Width, Height;
    };
    static const FrameBox Rects[44];
    static const QColor Background; // RGB(163, 194, 146): inverted text is drawn in it

    // O2 bar segments lit for a CNS %.
    static int O2Segments(int cnsPercent);

private:
    using Canvas = platform::draw::Canvas;
    void text(Canvas& c, int box, const QString& s, bool inverted = false);
    void fill(Canvas& c, int rect);
    void frame(Canvas& c, int rect);
    QString unit() const;
    QString withUnit(double depth) const;
    QString temperatureText() const;
    QString tankLabel() const;
    QString clockText() const;
    QString pdisTimerText() const;
    QString pressureText() const;
    void drawDepthRow(Canvas& c);
    void drawMiddle(Canvas& c);
    void drawNoStopField(Canvas& c);
    void drawStopFields(Canvas& c);
    void drawGaugeRows(Canvas& c);
    void drawSpeedOrTemperature(Canvas& c, bool switchShown);
    void drawBottomRow(Canvas& c, bool switchShown);
    void drawFamily2Row(Canvas& c);
    void drawPressure(Canvas& c);
    void drawFrames(Canvas& c, bool switchShown);
    void drawBars(Canvas& c);
    void drawInfoPage(Canvas& c, int page);
    void drawGasSwitch(Canvas& c);
    bool switchWanted() const { return GasSwitch >= 4 && GasSwitch <= 6; }
    bool surface() const { return SurfaceState == 2; }
    // The middle field's alarm or warning, drawn instead of the stop fields.
    bool ascentAlarm() const;
    bool pressureWarning() const;
    bool switchShown() const;
};

/*
 * Turns a dive record into the dive window's chart, emulated display, panels and labels, along one
 * of three paths: no profile, a current-format profile or an older-format profile. LoadDive
 * decodes the profile and picks the path. Each path fills the five own traces and the alarm rows,
 * then calls ScaleAxes with remember set, which stores the request in FScale. Zoom and pan calls
 * change FZoom and replay FScale through RescaleAxes, together with one widening request per
 * partner trace; the zoom is clamped only after all of them. Cursor moves read the sample under
 * the cursor from the profile held in FShown, chosen by the format of FDive.
 */
#include "diveview/form/DiveView.h"

#include "core/base/AppContext.h"
#include "core/decode/ProfileAccessors.h"
#include "core/units/FieldTexts.h"
#include "core/units/UnitTexts.h"
#include "diveview/form/DiveCaption.h"

#include <algorithm>
#include <cmath>

namespace {

// The own traces are depth, second trace, warnings, alarms and MOD line. Any trace from this index
// on is a partner trace.
constexpr int kOwnTraces = 5;

// These are indexed by alarm row. Current-format dives use all nine rows and older-format dives
// the first six.
const char* const kAlarmHints[9] = {
    "Decompression stop ignored",
    "Increased workload",
    "Exceeding the prescribed ascent rate",
    "Remaining Bottom Time is three minutes or less (yellow) or zero (red)",
    "Preset maximum oxygen partial pressure reached",
    "Oxygen toxicity has reached 75% (yellow) or 100% (red)",
    "Microbubble level reduced",
    "Preset maximum depth reached",
    "Preset maximum dive time reached",
};

// llrint uses the current rounding mode, which by default rounds halves to even: 2.5 gives 2.
int roundInt(double v) {
    return int(std::llrint(v));
}

template <typename Rows, typename Flags>
void setAlarmRows(TAlarms& alarms, int rows, const Flags& warningFlags, const Flags& alarmFlags,
                  const Rows& warningRows, const Rows& alarmRows) {
    // Visible is rebuilt as a bit mask with bit row set for each row that has a warning or an
    // alarm. Rows at or beyond rows keep their old intervals but lose their bit.
    alarms.Visible = 0;
    for (int row = 0; row < rows; ++row) {
        alarms.WarningIntervals[row].clear();
        alarms.AlarmIntervals[row].clear();
        if (!warningFlags[row] && !alarmFlags[row])
            continue;
        alarms.Visible |= 1u << row;
        alarms.WarningIntervals[row] = warningRows[row];
        alarms.AlarmIntervals[row] = alarmRows[row];
    }
}

} // namespace

TDiveView::TDiveView(const TParts& parts, TCalcFactory calcFactory)
    : FParts(parts), FCalcFactory(std::move(calcFactory)) {}

QString TDiveView::depthUnit() const {
    return Units.LengthUnit == 1 ? QStringLiteral("ft") : QStringLiteral("m");
}

QString TDiveView::depthCaption() const {
    return QStringLiteral("Depth") + QStringLiteral(" [") + depthUnit() + QLatin1Char(']');
}

QString TDiveView::secondCaption() const {
    if (SecondTrace == stWorkload)
        return QStringLiteral("Workload") + QStringLiteral(" [%]");
    if (SecondTrace == stHeartRate)
        return QStringLiteral("Heart rate") + QStringLiteral(" [") + QStringLiteral("bpm") +
               QLatin1Char(']');
    return QStringLiteral("Temp") + QStringLiteral(" [") +
           (Units.TemperatureUnit == 1 ? QStringLiteral("°F") : QStringLiteral("°C")) +
           QLatin1Char(']');
}

QString TDiveView::sacText(double value) const {
    // No tank volume (or no pressure drop, or too short a dive) leaves the figure uncomputed: it
    // is not set, not 0 litres a minute.
    if (!(value > 0) || !std::isfinite(value))
        return NotSetText;
    // Litres a minute are converted to cubic feet a minute.
    if (Units.VolumeUnit == 1)
        return QString::asprintf("%4.2f", value * 0.03531466672148859) + QStringLiteral(" cft/min");
    return QString::asprintf("%4.1f", value) + QStringLiteral(" l/min  ");
}

// Builds the fixed layout that all loads rely on: five traces, the grid, fonts, alarm row styles
// and hints, and a vertical cursor.
void TDiveView::SetUpChart() {
    TMultGraph& g = FParts.Graph;
    g.SetNTraces(kOwnTraces);
    g.SetShowGrid(gX | gY);
    g.SetxGrids(10);
    g.SetyGrids(10);
    g.NumberFont.face = QStringLiteral("Arial");
    g.CaptionFont.face = QStringLiteral("Arial");
    g.XAxis()->SetCaption(QStringLiteral("Time [min]"));
    struct Design {
        const char* caption;
        QColor color;
        int width;
        TLeftRight side;
        TVisibleSetTrace visible;
    };
    const Design design[kOwnTraces] = {
        {"Depth", QColor(0, 0, 128), 2, aLeft, vCaption | vNumbers | vTrace},
        {"Temp", QColor(128, 0, 0), 1, aRight, vCaption | vNumbers | vTrace},
        {"Warnings", QColor(255, 255, 0), 2, aRight, vTrace},
        {"Alarms", QColor(255, 0, 0), 2, aRight, vTrace},
        {"", QColor(0, 0, 0), 2, aLeft, vTrace},
    };
    for (int i = 0; i < kOwnTraces; ++i) {
        TTrace& t = *g.Trace(i);
        t.SetCaption(QString::fromLatin1(design[i].caption));
        t.SetTraceStyle(TPen{design[i].color, design[i].width});
        t.SetTextColor(design[i].color);
        t.SetTAlignment(design[i].side);
        t.SetVisible(design[i].visible);
        // All traces except the second share the depth orientation, so the warning, alarm and MOD
        // marks line up with depth.
        if (i != 1) {
            t.SetRegularMin(2000);
            t.SetRegularMax(-0.2);
            t.SetMax(0); // depth runs down from the top
        }
        t.ClearValues();
    }
    g.Alarms.AlarmStyle = TPen{QColor(255, 0, 0), 2};
    g.Alarms.WarnStyle = TPen{QColor(255, 255, 0), 2};
    g.Alarms.GridStyle = TPen{QColor(0, 0, 128), 1};
    for (int row = 0; row < 9; ++row)
        g.Alarms.Hints[row] = QString::fromLatin1(kAlarmHints[row]);
    g.Alarms.Visible = 0;
    FParts.Cursor.SetCursorStyle(TPen{QColor(0, 255, 255), 2});
    FParts.Cursor.SetCursorType(VerticalLine);
    FParts.Cursor.SetCursorEnabled(true);
}

void TDiveView::RefreshDive(const TDiveRecord& dive) {
    // The cursor goes back to the first sample before the load, so the readout below starts at
    // sample 0.
    FParts.Cursor.ValueIndex = 0;
    LoadDive(dive);
    TDisplay& d = FParts.Display;
    d.Orvisto.DepthUnit = Units.LengthUnit;
    d.Brev.PressureUnit = Units.PressureUnit;
    d.Orvisto.StopDepth = 0;
    d.Orvisto.SlowSign = false;
    d.Orvisto.WarningSign = false;
    d.Orvisto.CnsShown = false;
    d.Orvisto.AscentShown = false;
    // The display pages start again at the first page for each dive.
    FPages.ZenthraPage = 0;
    FPages.PuckPage = 0;
    d.CopyToKestoRul();
    d.CopyToHockeyPuck();
    d.CopyToZenthra();
    d.RedrawValues();
    if (FHasProfile)
        UpdateCursorValues();
}

void TDiveView::ShowNoDive() {
    // The shown profile is dropped first. The blank record has an empty Profile, so LoadDive takes
    // the no-profile path.
    FShown.Clear();
    RefreshDive(TDiveRecord{});
}

void TDiveView::LoadDive(const TDiveRecord& dive) {
    FDive = dive;
    TDisplay& d = FParts.Display;
    d.Orvisto.SafetyFactorSign = dive.SecFact >= 1;
    FModelFamily = DiveModelFamily(dive.DiveComputerType);
    FPages.PuckFeature15 = true;
    // A profile shorter than 6 bytes counts as no profile.
    if (dive.Profile.size() < 6) {
        loadNoProfile(dive);
        return;
    }
    // The new profile is built first: a failure leaves the shown one in place.
    try {
        if (!dive.OldFormat()) {
            // At most the first 255 bytes of Log are passed to the decoder.
            auto profile = std::make_unique<TDecodedProfile>(
                dive.Profile, dive.Log.left(255), FModelFamily, float(dive.Tank1Volume),
                float(dive.DPressure), float(dive.Tank2Volume), float(dive.DPressure2),
                float(dive.Tank3Volume), float(dive.DPressure3), FCalcFactory);
            // The diagnostics are copied because profile is moved into the view on the next line.
            const TDecodeDiagnostics diagnostics = profile->Diagnostics;
            loadCurrent(dive, std::move(profile));
            if (!diagnostics.empty())
                ShowDecodeDiagnostics(diagnostics);
        } else {
            // Feet per metre: the older decoder takes the maximum depth in the user's length unit.
            const double feet = Units.LengthUnit == 1 ? 3.2808398950131235 : 1.0;
            auto profile = std::make_unique<TOldDecodedProfile>(
                dive.Profile, std::uint8_t(dive.AltitudeIdx + 1), dive.OldTypeWord(),
                std::uint16_t(dive.DiveComputerType), dive.Tank1Volume, dive.DPressure,
                dive.MaxDepth * feet);
            // The warning series are built before loadOld reads them into traces 2 and 3.
            profile->BuildWarningSeries();
            loadOld(dive, std::move(profile));
        }
    } catch (const std::exception& e) {
        loadNoProfile(dive);
        prompts().error(QString::fromUtf8(e.what()));
    }
}

// Same header steps as LoadDive, but with no size or format check and no diagnostics shown. The
// caller must hand in a current-format profile.
void TDiveView::LoadProfile(const TDiveRecord& dive, std::unique_ptr<TDecodedProfile> profile) {
    FDive = dive;
    FParts.Display.Orvisto.SafetyFactorSign = dive.SecFact >= 1;
    FModelFamily = DiveModelFamily(dive.DiveComputerType);
    FPages.PuckFeature15 = true;
    loadCurrent(dive, std::move(profile));
}

void TDiveView::zeroPanels() {
    for (auto& bar : FParts.Tissue.Bars)
        bar.SetValue(0);
    FLabels.Cns = QStringLiteral("0%");
    FParts.Phys.Bubble.SetValue(0);
    FParts.Phys.Temp.SetValue(0);
    FParts.Phys.Power.SetValue(0);
}

void TDiveView::setGasLabels(bool showMax, bool showAverage) {
    FLabels.AirMaxShown = showMax;
    FLabels.AirAverageShown = showAverage;
    // The tacho dial is shown with the maximum gas label.
    FParts.Phys.TachoVisible = showMax;
}

void TDiveView::loadNoProfile(const TDiveRecord& dive) {
    TDisplay& d = FParts.Display;
    TMultGraph& g = FParts.Graph;
    FHasProfile = false;
    d.Orvisto.NoProfileSign = true;
    FLabels.BuzzerShown = false;
    setGasLabels(false, false);
    d.SetLCDType(dsDCZ);
    g.Trace(0)->SetCaption(depthCaption());
    if (!dive.OldFormat()) {
        FLabels.Caption = DiveCaption(FModelFamily, false, 0);
        g.Trace(1)->SetVisible(vCaption | vNumbers | vTrace);
        g.Trace(1)->SetCaption(secondCaption());
        // The units shown must not be those of the dive shown before.
        d.Orvisto.InfoMode = infoAtSurface();
        FLabels.SecFactD = dive.SecFact < 0 ? QString()
                                            : QStringLiteral("MB-level") + QStringLiteral(": ") +
                                                  QString::number(dive.SecFact);
    } else {
        FLabels.Caption = DiveCaption(FModelFamily, true, 0);
        g.Trace(1)->SetVisible(0);
        d.Orvisto.InfoMode = 0;
        FLabels.SecFactD.clear();
    }
    // DiveTime is a fraction of a day. Whole days are dropped and the rest becomes minutes:
    // 0.03125 gives 45.
    const double fraction = dive.DiveTime - std::floor(dive.DiveTime);
    d.Orvisto.DiveTime = std::uint16_t(roundInt(fraction * 24 * 60));
    const double length = Units.LengthUnit == 1 ? 3.2808398950131235 : 1.0;
    d.Orvisto.MaxDepth = dive.MaxDepth > 0 ? dive.MaxDepth * length : 0;
    const std::optional<double> water = dive.MinWaterTemperature;
    d.Orvisto.TemperatureShown = water && !TemperatureNotSet(*water);
    d.Orvisto.Temperature = !d.Orvisto.TemperatureShown  ? 0
                            : Units.TemperatureUnit == 1 ? roundInt(*water * 9 / 5 + 32)
                                                         : roundInt(*water);
    const int t = d.Orvisto.Temperature;
    // The temperature range always includes zero. A reading of 18 asks for 18 .. 0 and a reading
    // of -2 for 0 .. -2.
    ScaleAxes(
        {t < 0 ? 0 : t, t < 0 ? t : 0, int(std::ceil(d.Orvisto.MaxDepth)), int(d.Orvisto.DiveTime)},
        true);
    d.Orvisto.LevelShown = false;
    d.Orvisto.O2Percent = std::uint8_t(roundInt(dive.O2Fraction));
    d.Orvisto.Depth = 0;
    d.Orvisto.SurfaceState = 0;
    // -9999 marks no stop data: no-stop state with ascent time 0. Other negative values are deco
    // ascent minutes (state 4), and values of 0 or more are no-stop minutes.
    if (dive.NostopDeco == -9999) {
        d.Orvisto.AscentTime = 0;
        d.Orvisto.StopState = 2;
    } else if (dive.NostopDeco < 0) {
        d.Orvisto.AscentTime = std::uint8_t(-dive.NostopDeco);
        d.Orvisto.StopState = 4;
    } else {
        d.Orvisto.AscentTime = std::uint8_t(dive.NostopDeco);
        d.Orvisto.StopState = 2;
    }
    d.Orvisto.StopTime = 255;
    g.Trace(2)->SetMin(g.Trace(0)->Min());
    g.Trace(3)->SetMin(g.Trace(0)->Min());
    zeroPanels();
    for (int i = 0; i < kOwnTraces; ++i)
        g.Trace(i)->ClearValues();
    g.Alarms.Visible = 0;
    FLabels.AvDepth.clear();
    FLabels.RawLine.clear();
    // Zooming is disabled because there is no time axis to zoom.
    FButtons.ZoomIn = false;
}

// All five own traces share the profile's time samples.
void TDiveView::setTraces(const TDoubleArray& x) {
    for (int i = 0; i < kOwnTraces; ++i)
        FParts.Graph.Trace(i)->X = x;
}

void TDiveView::loadCurrent(const TDiveRecord& dive, std::unique_ptr<TDecodedProfile> profile) {
    TDisplay& d = FParts.Display;
    TMultGraph& g = FParts.Graph;
    FHasProfile = true;
    d.Orvisto.NoProfileSign = false;
    // The new profile replaces the shown one here. From this point p refers to the copy owned by
    // FShown.
    FShown.Replace(std::move(profile));
    const TDecodedProfile& p = *FShown.Dive();
    FLabels.Caption = DiveCaption(FModelFamily, false, p.DisplayFlags);

    setTraces(p.TimeAxis);
    g.Trace(0)->Y = p.DepthSeries;
    g.Trace(0)->SetCaption(depthCaption());
    TTrace& second = *g.Trace(1);
    second.SetVisible(vCaption | vNumbers | vTrace);
    second.SetCaption(secondCaption());
    second.Y = SecondTrace == stWorkload    ? p.WorkloadSeries
               : SecondTrace == stHeartRate ? p.HeartRateSeries
                                            : p.TemperatureSeries;
    g.Trace(2)->Y = p.AnyWarningSeries;
    g.Trace(3)->Y = p.AnyAlarmSeries;
    g.Trace(4)->Y = p.ModSeries;
    for (int i = 0; i < kOwnTraces; ++i)
        g.Trace(i)->LengthMismatchLogged = false;
    setAlarmRows(g.Alarms, 9, p.WarningFlags, p.AlarmFlags, p.WarningRows, p.AlarmRows);

    const double lastTime = p.TimeAxis.empty() ? 0 : p.TimeAxis.back();
    // Temperatures are rounded outward and depth and last time rounded up, so the scales hold
    // every sample.
    ScaleAxes({int(std::ceil(p.MaxTemperature)), int(std::floor(p.MinTemperature)),
               int(std::ceil(p.MaxDepth)), int(std::ceil(lastTime))},
              true);

    // The MOD line runs to the end of the time axis and is cut where it leaves the depth range.
    TTrace& mod = *g.Trace(4);
    if (!mod.Y.empty()) {
        // The added point extends X and Y to the time axis end. bottom is the depth scale's deep
        // end, which ScaleAxes gave to trace 4. Where a segment crosses it, the point beyond is
        // pulled onto it: with bottom 25, values 30 and 20 become 25 and 20.
        mod.AddPoint(g.XAxis()->Max(), mod.Y.back());
        mod.SetRegularMin(mod.Min());
        const double bottom = mod.Min();
        for (std::size_t i = 0; i + 1 < mod.Y.size(); ++i) {
            if (mod.Y[i] > bottom && mod.Y[i + 1] < bottom)
                mod.Y[i] = bottom;
            else if (mod.Y[i] < bottom && mod.Y[i + 1] > bottom)
                mod.Y[i + 1] = bottom;
        }
    }

    FLabels.AvDepth = FloatToStrF(p.AvgDepth, ffNumber, 3, 1) + QLatin1Char(' ') + depthUnit();

    const int f = FModelFamily;
    // For these families both gas labels show when tank 1 has volume and pressure drop, when
    // family 24 has this for tank 2 or 3, or when the top display flag bit is set. When the labels
    // are hidden they keep their previous text.
    if (f == 0 || f == 1 || f == 2 || f == 20 || f == 24 || f == 28) {
        const bool shown = (dive.DPressure > 0 && dive.Tank1Volume > 0) ||
                           (f == 24 && ((dive.DPressure2 > 0 && dive.Tank2Volume > 0) ||
                                        (dive.DPressure3 > 0 && dive.Tank3Volume > 0))) ||
                           (p.DisplayFlags & 0x80000000u) != 0;
        if (shown) {
            FLabels.AirMax = sacText(p.MaxSac);
            FLabels.AirAverage = sacText(p.AverageSac);
        }
        setGasLabels(shown, shown);
        if (f == 20)
            d.SetLCDType(dsDCKC);
        else if (f == 28)
            d.SetLCDType(dsDCKZ);
        else if (f == 24)
            d.SetLCDType(dsDCKT);
        else {
            d.SetLCDType(dsDCKL);
            d.Zenthra.Immersion = dive.Immersion;
        }
    } else {
        // Other families show only the average and never the maximum.
        if (dive.DPressure > 0 && dive.Tank1Volume > 0) {
            FLabels.AirAverage = sacText(p.AverageSac);
            setGasLabels(false, true);
        } else {
            setGasLabels(false, false);
        }
        if (f == 18 || f == 19) {
            d.SetLCDType(dsDCHP);
            d.HockeyPuck.Immersion = dive.Immersion;
            // Bit 0x8000 of the display flags selects the puck's feature page.
            FPages.PuckFeature15 = (p.DisplayFlags & 0x8000u) != 0;
        } else {
            d.SetLCDType(dsDCKP);
        }
    }
}

void TDiveView::loadOld(const TDiveRecord& dive, std::unique_ptr<TOldDecodedProfile> profile) {
    TDisplay& d = FParts.Display;
    TMultGraph& g = FParts.Graph;
    FHasProfile = true;
    d.Orvisto.NoProfileSign = false;
    FShown.Replace(std::move(profile));
    TOldDecodedProfile& p = *FShown.Old();
    FLabels.Caption = DiveCaption(FModelFamily, true, 0);
    // The high nibble 0xA0, or any family above 239, marks the older O2 models.
    FOldO2Model = (FModelFamily & 0xF0) == 0xA0 || FModelFamily > 239;

    setTraces(p.TimeAxis);
    g.Trace(0)->Y = p.DepthSeries;
    g.Trace(0)->SetCaption(depthCaption());
    TTrace& second = *g.Trace(1);
    if (SecondTrace == stWorkload) {
        second.Y = p.WorkloadSeries;
        second.SetVisible(vCaption | vNumbers | vTrace);
        second.SetCaption(secondCaption());
    } else {
        second.Y = p.TemperatureSeries;
        second.SetVisible(0);
        if (SecondTrace == stTemperature)
            second.SetCaption(secondCaption());
    }
    g.Trace(2)->Y = p.AnyWarningSeries;
    g.Trace(3)->Y = p.AnyAlarmSeries;
    for (int i = 0; i < kOwnTraces; ++i)
        g.Trace(i)->LengthMismatchLogged = false;
    setAlarmRows(g.Alarms, 6, p.WarningFlags, p.AlarmFlags, p.WarningRows, p.AlarmRows);

    // Only the first temperature sample sets the temperature range, with zero included as in
    // loadNoProfile.
    const double t = p.TemperatureSeries.empty() ? 0 : p.TemperatureSeries.front();
    const double lastTime = p.TimeAxis.empty() ? 0 : p.TimeAxis.back();
    ScaleAxes({t >= 0 ? int(std::ceil(t)) : 0, t >= 0 ? 0 : int(std::floor(t)),
               int(std::ceil(p.MaxDepth)), int(std::ceil(lastTime))},
              true);

    TTrace& mod = *g.Trace(4);
    const double m = p.GetMod();
    // A MOD deeper than the depth scale is dropped. Otherwise it becomes a flat line across the
    // whole time axis.
    if (m > g.Trace(0)->Min()) {
        mod.ClearValues();
    } else {
        mod.X = {0, g.XAxis()->Max()};
        mod.Y = {m, m};
    }
    mod.LengthMismatchLogged = false;

    FLabels.AvDepth = FloatToStrF(p.AvgDepth, ffNumber, 3, 1) + QLatin1Char(' ') + depthUnit();
    if (dive.DPressure > 0 && dive.Tank1Volume > 0) {
        FLabels.AirMax = sacText(p.Old().GetMaxAir());
        FLabels.AirAverage = sacText(p.Old().GetAverageAir());
        setGasLabels(true, true);
    } else {
        setGasLabels(false, false);
    }
    d.SetLCDType(dsDCZ);
    FLabels.SecFactD.clear();
}

void TDiveView::ScaleAxes(const TScaleRequest& request, bool remember) {
    // The stored request lets RescaleAxes replay the dive's own scales after a zoom or pan.
    if (remember)
        FScale = request;
    ::ScaleAxes(FParts.Graph, FZoom, SecondTrace, Units.LengthUnit, request, remember);
}

bool TDiveView::HasPartnerTraces() const {
    const TMultGraph& g = FParts.Graph;
    // Partner traces are recognised by the axis unit of the last trace.
    return g.NTraces() > kOwnTraces &&
           g.Trace(g.NTraces() - 1)->AxisUnit() == QLatin1String("PartnerTrace");
}

void TDiveView::RescaleAxes() {
    ScaleAxes(FScale, true);
    TMultGraph& g = FParts.Graph;
    for (int i = kOwnTraces; i < g.NTraces(); ++i) {
        const TTrace& t = *g.Trace(i);
        // Partner requests pass TempHigh 0 below TempLow 1, so TemperatureRange fails and, without
        // remember, the second trace is left as the dive set it.
        ScaleAxes({0, 1, int(std::ceil(t.PeakY)), int(std::ceil(t.LastX))}, false);
    }
    // The clamp comes only now, because a partner may have raised MaxZoomLevel or MaxPanStep above
    // the dive's own.
    ClampZoom(FZoom);
}

void TDiveView::zoomButtons() {
    FButtons.PanLeft = FZoom.PanStep != 0;
    FButtons.PanRight = FZoom.PanStep != FZoom.MaxPanStep;
}

void TDiveView::ZoomIn() {
    if (!FButtons.ZoomIn || FZoom.ZoomLevel >= FZoom.MaxZoomLevel)
        return;
    ++FZoom.ZoomLevel;
    // Marker detection and adding markers stay off while the view is zoomed in.
    FParts.Graph.DetectMarkers = false;
    FButtons.AddMarker = false;
    RescaleAxes();
    zoomButtons();
    FButtons.Reset = FButtons.ZoomOut = true;
    FButtons.ZoomIn = FZoom.ZoomLevel < FZoom.MaxZoomLevel;
}

void TDiveView::ZoomOut() {
    if (!FButtons.ZoomOut || FZoom.ZoomLevel <= 0)
        return;
    --FZoom.ZoomLevel;
    RescaleAxes();
    FButtons.ZoomIn = true;
    if (FZoom.ZoomLevel > 0) {
        zoomButtons();
    } else {
        FParts.Graph.DetectMarkers = true;
        FButtons.AddMarker = true;
        // Back at the whole dive, panning, reset and zoom out have nothing to act on.
        FButtons.PanLeft = FButtons.PanRight = FButtons.Reset = FButtons.ZoomOut = false;
    }
}

void TDiveView::PanLeft() {
    if (!FButtons.PanLeft || FZoom.PanStep < 1)
        return;
    --FZoom.PanStep;
    FButtons.PanLeft = FZoom.PanStep != 0;
    FButtons.PanRight = true;
    RescaleAxes();
}

void TDiveView::PanRight() {
    if (!FButtons.PanRight || FZoom.PanStep >= FZoom.MaxPanStep)
        return;
    ++FZoom.PanStep;
    FButtons.PanRight = FZoom.PanStep != FZoom.MaxPanStep;
    FButtons.PanLeft = true;
    RescaleAxes();
}

void TDiveView::ResetZoom() {
    // FButtons = {} restores the defaults: ZoomIn and AddMarker on, everything else off. Nothing
    // is rescaled here; the caller shows the dive again.
    FZoom = {};
    FParts.Graph.DetectMarkers = true;
    FButtons = {};
}

bool TDiveView::ResetProfile() {
    if (!FButtons.Reset || FZoom.ZoomLevel <= 0)
        return false;
    ResetZoom();
    return true;
}

void TDiveView::ShiftPartnerProfile(double minutes) {
    if (!HasPartnerTraces())
        return;
    TTrace& t = *FParts.Graph.Trace(FParts.Graph.NTraces() - 1);
    for (double& x : t.X)
        x += minutes;
    // ShiftX accumulates every shift, so RestorePartnerProfile can undo them all in one call.
    t.ShiftX += minutes;
}

void TDiveView::RestorePartnerProfile() {
    if (HasPartnerTraces())
        ShiftPartnerProfile(-FParts.Graph.Trace(FParts.Graph.NTraces() - 1)->ShiftX);
}

int TDiveView::LastIndex() const {
    // This is -1 for a dive with no samples.
    return int(FParts.Graph.Trace(0)->X.size()) - 1;
}

bool TDiveView::MoveCursor(int index) {
    if (FParts.Graph.Trace(0)->X.size() <= 1)
        return false;
    // An out-of-range index goes to the nearest end.
    FParts.Cursor.ValueIndex = std::clamp(index, 0, LastIndex());
    if (FHasProfile)
        UpdateCursorValues();
    return true;
}

void TDiveView::UpdateCursorValues() {
    if (!FHasProfile)
        return;
    const int index = FParts.Cursor.ValueIndex;
    // The reader is chosen by the format of FDive. The index is checked against the count of the
    // profile that FShown holds.
    if (FDive.OldFormat()) {
        if (FShown.Old() && index >= 0 && index < FShown.Old()->PointCount())
            readOld(index);
    } else if (FShown.Dive() && index >= 0 && index < FShown.Dive()->SampleCount()) {
        readCurrent(index);
    }
}

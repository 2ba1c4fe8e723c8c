// The readout at the cursor: what the dive computer showed at that sample, written into the
// emulated display's models, the buzzer labels, the panels and the -ddata line.

#include "diveview/form/DiveView.h"

#include "core/decode/ProfileAccessors.h"
#include "core/decode/ProfileConversions.h"
#include "diveview/form/GasMod.h"

#include <algorithm>
#include <cmath>

namespace {

// Exact feet per metre, because one foot is 0.3048 m.
constexpr double kFeetPerMetre = 3.2808398950131235;

int roundInt(double v) {
    // llrint rounds to nearest under the default rounding mode, with ties going to the even
    // integer. So 2.5 gives 2 and 3.5 gives 4.
    return int(std::llrint(v));
}

QColor colorOfBgr(std::uint32_t bgr) {
    // The lowest byte becomes red, bits 8 to 15 green, and bits 16 to 23 blue. For example,
    // 0x0000FF gives pure red.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The tank signs of the Kesto and Zenthra displays by the sample's phase.
std::uint8_t tankSymbols(int phase) {
    // Phases not listed give 0 (no sign). readCurrent treats 4 and up as a gas switch, with 4
    // meaning the second gas and 5 or 6 the third.
    switch (phase) {
    case 5:
        return 1;
    case 10:
        return 2;
    case 15:
        return 3;
    case 6:
    case 9:
        return 4;
    case 7:
    case 13:
        return 5;
    case 11:
    case 14:
        return 6;
    default:
        return 0;
    }
}

// The dial's position for a gas consumption; current-format dives never pass 355 degrees.
int dialPosition(double consumption, bool metric) {
    // Metric consumption scales by 6, so 10 gives 60. Otherwise the divisor makes a consumption
    // equal to it reach exactly 360.
    return metric ? roundInt(consumption * 6) : roundInt(consumption * 360 / 67.9604318208);
}

} // namespace

// Reads the sample at index and fills the Orvisto model as the master, then the family-specific
// puck, Zenthra and Kesto fields. After that come the shared fields, then the copy into the other
// models and the redraw, then the panels, the dial and the raw line. It needs a shown current dive
// and an index inside DepthSeries, which is read without a size check. The page fields it leaves
// in FPages are what the click handlers step from.
void TDiveView::readCurrent(int index) {
    const TDecodedProfile& p = *FShown.Dive();
    TProfileSample s;
    p.GetSample(index, s);
    TDisplay& d = FParts.Display;
    TOrvisto& o = d.Orvisto;
    THockeyPuck& puck = d.HockeyPuck;
    TZenthra& z = d.Zenthra;
    const int family = FModelFamily;
    const bool feet = Units.LengthUnit == 1;
    // Bit 20 of the settings word selects salt water for the depth conversions and the MOD.
    const bool salt = (p.SettingsWord & 0x00100000u) != 0;
    const TGasModDive gasDive{family, FDive.AltitudeIdx, salt, Units.LengthUnit};

    // 1.-3. Flag, buzzer panel, MB level.
    puck.FlagSign = (s.AlarmBits & 0x100) == 0x100;
    FLabels.BuzzerShown = true;
    // With the buzzer-off bit set, the marks are hidden and "OFF" is shown. Otherwise alarm bit 1
    // marks the alarm and bit 0 the warning.
    if (p.SettingsWord & 0x02000000u) {
        FLabels.BuzzerMarksShown = false;
        FLabels.BuzzerCaption = QStringLiteral("OFF");
    } else {
        FLabels.BuzzerMarksShown = true;
        FLabels.BuzzerCaption.clear();
        FLabels.AlarmMark = (s.AlarmBits & 0x02) ? QStringLiteral("*") : QString();
        FLabels.WarningMark = (s.AlarmBits & 0x01) ? QStringLiteral("*") : QString();
    }
    // The settings-word mask is 10 bits wide for family 20, 12 bits for 24 and 28, and 9 bits
    // otherwise. Warnings count as enabled only when all the masked bits are 0.
    const std::uint32_t mask = p.ModelFamily == 20                            ? 0x3FFu
                               : (p.ModelFamily == 24 || p.ModelFamily == 28) ? 0xFFFu
                                                                              : 0x1FFu;
    FLabels.WarningEnabled = (p.SettingsWord & mask) == 0;
    // A negative SecFact hides the MB-level line. ReadDiveRecord stores -1 when the field is
    // missing.
    FLabels.SecFactD = FDive.SecFact < 0 ? QString()
                                         : QStringLiteral("MB-level") + QStringLiteral(": ") +
                                               QString::number(GetSampleMbLevel(s));

    // 4. Master values.
    o.DiveTime = std::uint16_t(s.DiveMinutes);
    o.Depth = p.DepthSeries[index];
    o.StopState = std::uint8_t(GetSampleStopState(s));
    // A depth of 0.8 m or more gives surface state 0. Shallower samples give 2 when the stop state
    // is at most 2, or else 1.
    o.SurfaceState = GetSampleDepthMetres(s) >= 0.8 ? 0 : (o.StopState <= 2 ? 2 : 1);
    o.LevelShown = s.LevelReducedShown != 0;
    o.Temperature = GetSampleTemperature(s);
    o.TemperatureShown = true;
    o.MaxDepth = s.MaxDepthMark;
    o.MbLevel = GetSampleMbLevel(s);
    o.O2Percent = std::uint8_t(GetSampleO2Percent(s));
    // MOD is 0 when ModSeries ends before this sample.
    const double mod = index < int(p.ModSeries.size()) ? p.ModSeries[index] : 0;

    // 5. By family.
    if (family == 18 || family == 19) {
        // PuckMode is 1 in gauge mode. Otherwise it is 2 when display flag bit 7 is set and the MB
        // level is non-zero, or else 0; puckClick branches on this value.
        FPages.PuckMode =
            p.IsGaugeMode() ? 1 : ((p.DisplayFlags & 0x80u) && GetSampleMbLevel(s) != 0 ? 2 : 0);
        // Depth and MOD compared in the display unit.
        const double depth = (s.Pressure / 100.0 - 10) * (feet ? kFeetPerMetre : 1.0);
        // The default page is chosen in priority order: reduced level first, then below the MOD
        // during a stop, then a max-depth mark, then the surface page.
        FPages.PuckDefaultPage = o.LevelShown                        ? 13
                                 : (depth > mod && o.StopState != 0) ? 9
                                 : o.MaxDepth > 0                    ? 10
                                                                     : infoAtSurface();
        // Phase 7 shows the third gas: its O2 and a MOD from its ppO2 limit. PuckGasPage then
        // blocks clicks.
        if (s.Phase == 7) {
            o.InfoMode = 6;
            FPages.PuckGasPage = true;
            o.O2Percent = std::uint8_t(roundInt(FDive.O2Fraction3));
            puck.Mod = ComputeGasMod(roundInt(1000 * FDive.PPO2Limit3), roundInt(FDive.O2Fraction3),
                                     gasDive);
        } else {
            FPages.PuckGasPage = false;
            // PuckPage 0 means no page was picked by click, so the automatic page is shown and
            // saved in AutoInfoMode.
            if (FPages.PuckPage == 0) {
                if (o.LevelShown) {
                    o.InfoMode = 13;
                } else if (IsSamplePpO2High(s)) {
                    o.InfoMode = 9;
                    puck.Mod = mod;
                } else {
                    o.InfoMode = o.MaxDepth > 0 ? 10 : infoAtSurface();
                }
                FPages.AutoInfoMode = o.InfoMode;
            } else if (IsSamplePpO2High(s)) {
                o.InfoMode = 9;
                puck.Mod = mod;
            } else {
                switch (FPages.PuckPage) {
                case 10:
                    if (o.MaxDepth > 0) {
                        o.InfoMode = 10;
                    } else {
                        o.InfoMode = infoAtSurface();
                        // Without a depth mark, page 10 cannot stay. Clearing PuckPage hands the
                        // choice back to the automatic selection.
                        FPages.PuckPage = 0;
                    }
                    break;
                case 3:
                case 4:
                    o.InfoMode = infoAtSurface();
                    break;
                case 11:
                    o.InfoMode = 11;
                    break;
                default:
                    o.InfoMode = FPages.PuckDefaultPage;
                }
            }
        }
        // Ascending gives indicator 1. A shown CNS during a stop gives 2. The value is saved so
        // puckClick can restore it.
        puck.IndicatorMode =
            IsSampleAscending(s) ? 1 : (IsSampleCnsShown(s) && o.StopState != 0 ? 2 : 0);
        FPages.PuckIndicator = puck.IndicatorMode;
        puck.SampleIndex = index;
        // The N2 bar is capped at 6 segments here and at 10 on the Zenthra.
        puck.N2Bar = std::min<std::uint8_t>(s.StateByte, 6);
        puck.CnsPercent = GetSampleCns(s);
        puck.AvgDepth = 0;
        if (index > 0 && o.StopState == 0) {
            double sum = 0;
            for (int i = 0; i < index; ++i)
                sum += p.DepthSeries[i];
            puck.AvgDepth = index > 1 ? sum / (index - 1) : p.DepthSeries[1];
        }
    } else if (family <= 2) {
        z.Family = std::uint8_t(family);
        z.MessageShown = false;
        z.FahrenheitUnit = Units.TemperatureUnit == 1;
        // The percentage source depends on z.StopState as it stands before this call's copy step.
        z.AscentShown = IsSampleAscending(s);
        if (z.AscentShown)
            z.AscentCns = std::uint8_t(z.StopState == 0 ? GetSampleAscentPercent(s)
                                                        : GetSampleAscentPercentStep(s));
        // PDIS codes 0xFFF0 to 0xFFF3 become states 1 to 4. Any other value is a timer under state
        // 0. Depth is filled only for state 3 and for timers. With PDIS off the state is 4, which
        // later drops page 12.
        if (p.IsPdisOn()) {
            z.PdisTimer = 0;
            z.PdisDepth = 0;
            // Decimetres are cut to whole metres, so 123 gives 12.
            const auto convert = [&](int depth) {
                return std::uint16_t(feet ? PressureToFeet(depth, salt)
                                          : PressureToDecimetres(depth, salt) / 10);
            };
            switch (std::uint16_t(s.Pdis)) {
            case 0xFFF0:
                z.PdisState = 1;
                break;
            case 0xFFF1:
                z.PdisState = 2;
                break;
            case 0xFFF2:
                z.PdisState = 3;
                z.PdisDepth = convert(s.PdisDepth);
                break;
            case 0xFFF3:
                z.PdisState = 4;
                break;
            default:
                z.PdisState = 0;
                z.PdisTimer = std::uint16_t(s.Pdis);
                z.PdisDepth = convert(s.PdisDepth);
            }
        } else {
            z.PdisState = 4;
        }
        // A negative heart rate is shown as 0.
        z.HeartRate = std::uint32_t(std::max<int>(s.HeartRate, 0));
        z.TankLabel = s.TankIndex;
        z.PpO2 = GetSamplePpO2(s);
        z.CnsPercent = GetSampleCns(s);
        z.N2Bar = std::min<std::uint8_t>(s.StateByte, 10);
        z.SampleIndex = index;
        z.HeartPlusMode = p.IsHeartPlusMode();
        z.HeartRateOn = p.IsHeartRateOn();
        z.PpO2High = IsSamplePpO2High(s);
        z.DepthLimitShown = IsSampleDepthLimitShown(s);
        z.DiveTimeLimitShown = IsSampleDiveTimeLimitShown(s);
        z.Mod = mod;
        z.MissedDecoAlarm = ShowSampleMissedDeco(s);
        z.LevelReducedWarning = s.LevelReduced != 0;
        z.DepthLimit = FDive.DepthLimit * (feet ? kFeetPerMetre : 1.0);
        z.AvgDepth = index < int(p.AvgDepthSeries.size()) ? p.AvgDepthSeries[index] : 0;
        z.Stopwatch = index < int(p.StopwatchSeconds.size()) ? p.StopwatchSeconds[index] : 0;

        // Priority order: page 12 first while PDIS runs and no page was clicked, then the alarm
        // and warning pages, then the automatic page. A clicked page is kept, but page 2 falls to
        // 3 without a depth mark.
        std::uint8_t page;
        if (z.PdisState != 4 && FPages.ZenthraPage == 0)
            page = 12;
        else if (o.LevelShown && o.MbLevel == 0)
            page = 7;
        else if (IsSamplePpO2High(s) && family != 2)
            page = 1;
        else if (IsSampleCns75(s))
            page = 9;
        else if (IsSampleDepthLimitShown(s))
            page = 2;
        else if (o.LevelShown && !IsSampleAscentAlarm(s))
            page = 6;
        else if (FPages.ZenthraPage == 0) {
            page = (o.MaxDepth > 0 && family != 2) ? 2 : 3;
            z.MessageWasShown = false;
        } else
            page = (FPages.ZenthraPage == 2 && o.MaxDepth == 0) ? 3 : FPages.ZenthraPage;
        // A new page since the last readout lets a pending message show again.
        if (page != FPages.ZenthraLastPage)
            z.MessageWasShown = false;
        // A click page of 12 cannot stay once PDIS stops, and a click page of 7 gives way to 6
        // when an MB level is set.
        if (FPages.ZenthraPage == 12 && z.PdisState == 4)
            page = 3;
        if (FPages.ZenthraPage == 7 && z.MbLevel > 0)
            page = 6;
        FPages.ZenthraLastPage = page;
        z.Page = page;

        z.MultiGas = p.IsMultiGas();
        z.NoPressureSignal = s.StreamFlag != 0;
        const std::uint8_t gasSwitch = tankSymbols(s.Phase);
        z.GasSwitch = gasSwitch;
        // Gas-switch symbols override O2, MOD and ppO2 with the second gas (symbol 4) or the third
        // (symbols 5 and 6). The override applies only while z.StopState is non-zero.
        if (gasSwitch >= 4 && z.StopState != 0) {
            const bool second = gasSwitch == 4;
            const double o2 = second ? FDive.O2Fraction2 : FDive.O2Fraction3;
            const double limit = second ? FDive.PPO2Limit2 : FDive.PPO2Limit3;
            o.O2Percent = std::uint8_t(roundInt(o2));
            z.Mod = ComputeGasMod(roundInt(1000 * limit), roundInt(o2), gasDive);
            z.PpO2 = limit;
        }
        // The message pops up once per page. MessageWasShown suppresses it until the page changes.
        if (z.MissedDecoAlarm || z.LevelReducedWarning)
            z.MessageShown = !z.MessageWasShown;
    } else if (family == 24) {
        // The page saved in AutoInfoMode is what kestoClick returns to from page 12.
        o.InfoMode = o.LevelShown ? 12 : (o.MaxDepth > 0 ? 10 : infoAtSurface());
        FPages.AutoInfoMode = o.InfoMode;
    } else {
        o.InfoMode = infoAtSurface();
    }

    // 6. Common part.
    o.MbLevel = GetSampleMbLevel(s);
    // Mode 10 needs a max-depth mark for every family. Without one, the surface page is shown and
    // any clicked puck page is dropped.
    if (o.InfoMode == 10 && !(o.MaxDepth > 0)) {
        o.InfoMode = infoAtSurface();
        FPages.PuckPage = 0;
    }
    // puckClick compares against this value to decide whether the indicator is restored.
    FPages.ShownInfoMode = o.InfoMode;
    o.AscentTime = std::uint8_t(GetSampleAscentTime(s));
    o.WarningSign = IsSampleWarningSign(s);
    o.SlowSign = IsSampleAscentAlarm(s);
    o.CnsShown = false;
    // Families 0 to 2 fill the ascent values in the Zenthra branch above instead.
    if (family >= 3) {
        o.AscentShown = IsSampleAscending(s);
        if (o.AscentShown)
            o.AscentCns = std::uint8_t(GetSampleAscentPercentStep(s));
    }
    // When CNS is shown it replaces the ascent percentage for families 3 and up, except 18 and 19.
    // The puck keeps CNS in its own field.
    if (IsSampleCnsShown(s)) {
        o.CnsShown = true;
        puck.CnsPercent = GetSampleCns(s);
        if (family >= 3 && family != 18 && family != 19)
            o.AscentCns = GetSampleCns(s);
    }

    // 7.-8. Air integration.
    TBrev& b = d.Brev;
    b.PressureShown = s.PressureSignal;
    b.TankPressure = Units.PressureUnit == 1 ? TankPressureToPsi(s.TankPressure)
                                             : TankPressureToBar(s.TankPressure);
    b.PressureUnit = Units.PressureUnit;
    // RBT is -1, meaning hidden, above 0.8 m or when flagged invalid. Otherwise it is capped at
    // 99.
    b.Rbt = (GetSampleDepthMetres(s) < 0.8 || s.RbtInvalid) ? -1 : std::min<int>(s.Rbt, 99);
    b.ReserveSign = IsSampleReserveWarning(s);
    b.WorkloadSign = IsSampleWorkload(s);
    d.KestoRul.NoPressureSignal = s.StreamFlag != 0;
    d.KestoRul.TankSymbols = tankSymbols(s.Phase);

    // 9. Stop fields; a running safety stop counts down in their place.
    if (o.StopState != 1 && o.StopState != 2) {
        o.StopDepth = std::uint8_t(GetSampleStopDepth(s));
        o.StopTime = std::uint8_t(GetSampleStopTime(s));
        d.KestoRul.SafetyStopShown = puck.SafetyStopShown = z.SafetyStopShown = false;
    } else {
        o.StopDepth = 0;
        // During stop states 1 and 2, a running safety-stop timer is split into minutes and
        // seconds. For example, 185 s gives StopTime 5 and AscentTime 3.
        if (s.SafetyStopTimer >= 0) {
            const int t = s.SafetyStopTimer;
            d.KestoRul.SafetyStopShown = puck.SafetyStopShown = z.SafetyStopShown = true;
            o.StopTime = std::uint8_t(t % 60);
            o.AscentTime = std::uint8_t(t / 60);
            o.StopDepth = std::uint8_t(t / 60);
        } else {
            d.KestoRul.SafetyStopShown = puck.SafetyStopShown = z.SafetyStopShown = false;
            o.StopTime = 255;
        }
    }

    // 10. The other models take the master values.
    d.CopyToHockeyPuck();
    d.CopyToKestoRul();
    d.CopyToZenthra();
    d.RedrawValues();

    // 11. Panels.
    if (p.IsGaugeMode() || o.StopState == 1) {
        // Gauge mode and stop state 1 blank the tissue, CNS and physiology panels.
        zeroPanels();
    } else {
        // Each of the eight tissue bars takes its percentage and colour from the sample.
        for (int i = 0; i < 8; ++i) {
            FParts.Tissue.Bars[i].SetValue(GetSampleTissuePercent(s, i));
            FParts.Tissue.Bars[i].BarBrush = colorOfBgr(GetSampleTissueColor(s, i));
        }
        FLabels.Cns = QString::number(p.StartCns) + QStringLiteral("%");
        FParts.Phys.Bubble.SetValue(s.BubblePercent);
        FParts.Phys.Temp.SetValue(s.ThermalPercent);
        FParts.Phys.Power.SetValue(s.WorkloadPercent);
    }

    // 12. Dial.
    const bool metric = Units.VolumeUnit != 1;
    FParts.Phys.MetricTacho = metric;
    // Whatever the consumption, the dial arrow is cut at 355.
    FParts.Phys.Arrow.Position = std::min(dialPosition(GetSampleSmoothSac(s), metric), 355);

    // 13. Raw values.
    FLabels.RawLine.clear();
    // The raw line is cleared first, so it disappears whenever ShowSelectionInfo is off.
    if (!ShowSelectionInfo)
        return;
    TProfileSample s0;
    p.GetSample(0, s0);
    // Fifteen samples per minute at 4 s each. For example, index 37 gives "  2:28".
    QString line = QString::asprintf("  %3u:%2.2u", unsigned(index / 15), unsigned(index % 15 * 4));
    // Depth is measured from the first sample's pressure, divided by 102.5 in salt water or 100
    // otherwise. For example, a difference of 1025 in salt water gives 10.00 m.
    const double depth = (s.Pressure - s0.Pressure) / (salt ? 102.5 : 100.0);
    line += feet ? QString::asprintf("    %5.1f ", depth * kFeetPerMetre) + QStringLiteral("ft")
                 : QString::asprintf("    %6.2f ", depth) + QStringLiteral("m");
    line += QString::asprintf("    %5.1f ", p.RawTemperatureSeries[index]) +
            (Units.TemperatureUnit == 1 ? QStringLiteral("°F") : QStringLiteral("°C"));
    if (family == 20 || family == 24 || family == 28 ||
        ((family == 0 || family == 1) && (p.DisplayFlags & 0x80000000u))) {
        // The raw tank value divided by 4 is printed as bar. The psi form multiplies by the
        // psi-per-bar factor and floors. For example, raw 800 gives 200.0 bar or 2900 psi.
        line += Units.PressureUnit == 1
                    ? QString::asprintf("    %4u ", unsigned(std::floor(s.TankPressure / 4.0 *
                                                                        14.50377377302092))) +
                          QStringLiteral("psi")
                    : QString::asprintf("    %5.1f ", s.TankPressure / 4.0) + QStringLiteral("bar");
        line += QString::asprintf(" %3u ", unsigned(s.Rbt)) + QStringLiteral("RBT");
    }
    // Heart rate appears for families 0 to 2 when settings bit 31 is set.
    if ((p.SettingsWord & 0x80000000u) && family < 3)
        line += QString::asprintf("    %4u ", unsigned(s.HeartRate)) + QStringLiteral("bpm");
    // Workload is printed divided by 14 and rounded.
    if (family <= 2 || family == 20 || family == 24 || family == 28)
        line += QString::asprintf("    %4u ", unsigned(roundInt(s.WorkloadPercent / 14.0))) +
                QStringLiteral("WL");
    // A bearing of -1 is left out.
    if (family <= 2 && s.Bearing != -1)
        line += QString::asprintf("    %3u ", unsigned(s.Bearing)) + QStringLiteral("Bearing");
    FLabels.RawLine = line;
}

// Fills the master model from an older-format point and copies it to the other models. It shows no
// buzzer and uses InfoMode 0. This format knows only stop states 2 (no deco) and 4.
void TDiveView::readOld(int index) {
    TOldDecodedProfile& p = *FShown.Old();
    TOldProfilePoint pt;
    p.GetPoint(index, pt);
    TDisplay& d = FParts.Display;
    TOrvisto& o = d.Orvisto;
    const bool feet = Units.LengthUnit == 1;

    FLabels.BuzzerShown = false;
    o.InfoMode = 0;
    o.DiveTime = std::uint16_t(pt.DiveMinutes);
    o.Depth = p.DepthSeries[index];
    o.StopState = IsPointNoDeco(pt) ? 2 : 4;
    // The point depth times 10 must reach 0.5 for the diver to count as under water.
    o.SurfaceState = GetPointDepth(pt) * 10 >= 0.5 ? 0 : (o.StopState <= 2 ? 2 : 1);
    o.O2Percent = std::uint8_t(GetPointO2Percent(pt));
    o.Temperature =
        index < int(p.TemperatureSeries.size()) ? roundInt(p.TemperatureSeries[index]) : 0;
    o.TemperatureShown = true;
    // The max-depth mark is rounded to whole feet or to tenths of a metre. For example, 12.34
    // gives 12.3 m.
    o.MaxDepth =
        feet ? std::floor(pt.MaxDepthMark + 0.5) : std::floor(pt.MaxDepthMark * 10 + 0.5) / 10;
    o.AscentTime = std::uint8_t(GetPointNoStopTime(pt));
    o.SlowSign = IsPointAscentAlarm(pt);
    o.AscentShown = IsPointAscending(pt);
    if (o.AscentShown)
        o.AscentCns = std::uint8_t(GetPointAscentPercentStep(pt));
    o.CnsShown = false;
    // CNS replaces the ascent percentage only for dives on the older O2 model.
    if (FOldO2Model && IsPointCnsShown(pt)) {
        o.CnsShown = true;
        o.AscentCns = std::uint8_t(GetPointCnsStep(pt));
    }
    o.SafetyFactorSign = false;
    // Only the no-deco case (state 2) can reach this branch, and it blanks the stop fields.
    if (o.StopState == 1 || o.StopState == 2) {
        o.StopTime = 255;
        o.StopDepth = 0;
    } else {
        o.StopDepth = std::uint8_t(GetPointDecoDepth(pt));
        o.StopTime = std::uint8_t(GetPointAscentTime(pt));
    }
    d.CopyToKestoRul();
    d.CopyToHockeyPuck();
    d.CopyToZenthra();
    d.RedrawValues();

    if (o.StopState == 1) {
        zeroPanels();
    } else {
        for (int i = 0; i < 8; ++i) {
            FParts.Tissue.Bars[i].SetValue(GetPointTissue(pt, i));
            FParts.Tissue.Bars[i].BarBrush = colorOfBgr(std::uint32_t(GetPointTissueColor(pt, i)));
        }
        FLabels.Cns = QString::number(p.CnsPercent) + QStringLiteral("%");
        FParts.Phys.Bubble.SetValue(p.Old().GetBFaktPerc());
        FParts.Phys.Temp.SetValue(p.Old().GetTFaktPerc());
        FParts.Phys.Power.SetValue(p.Old().GetLFaktPerc());
    }
    // The consumption byte is read as signed, so 0xF0 becomes -16 before it moves the dial.
    const int g = std::int8_t(p.Old().GetAirCons());
    const bool metric = Units.VolumeUnit != 1;
    FParts.Phys.MetricTacho = metric;
    FParts.Phys.Arrow.Position = dialPosition(g, metric);

    FLabels.RawLine.clear();
    if (!ShowSelectionInfo)
        return;
    // Three points per minute at 20 s each. For example, index 7 gives "  2:20".
    QString line = QString::asprintf("  %3u:%2.2u", unsigned(index / 3), unsigned(index % 3 * 20));
    // The point depth is stored in hundredths, so 1234 prints as 12.34 m.
    line += feet ? QString::asprintf("    %5.1f ", pt.Depth / 100.0 * kFeetPerMetre) +
                       QStringLiteral("ft")
                 : QString::asprintf("    %6.2f ", pt.Depth / 100.0) + QStringLiteral("m");
    FLabels.RawLine = line;
}

/*
 * Fits, draws and fills with sample values the LCD models of each display type. FitLCDType and
 * RedrawLCDType pick the model or models that a type uses, and DrawLCDType runs them in that
 * order. The copy helpers push the TOrvisto and TBrev master values into the other models.
 * DisplayScenes lists named sets of values, and ApplyDisplayScene resets the models to their
 * defaults before applying one. TDisplay draws each scene on recorded copies to find the smallest
 * digit a size produces, and from that it searches for and caches the least legible height and
 * width.
 */
#include "diveview/display/Display.h"
#include "diveview/display/SegmentGlyphs.h"

#include "platform/draw/GlyphFace.h"
#include "platform/draw/RecordingCanvas.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <limits>
#include <vector>

// r comes by value, so the caller's rectangle is left as is. For dsDCKC the upper 6/10 goes to
// TOrvisto: with Top 0 and Bottom 500, Bottom becomes 300, and TBrev then starts at 300 with the
// height the first fit returned.
void FitLCDType(const TDisplayModels& models, TDCom type, TRect r) {
    switch (type) {
    case dsDCKC: {
        r.Bottom = r.Top + LCDRound(6.0 * (r.Bottom - r.Top) / 10);
        const int h = models.Orvisto.FitLCDPicture(r, 2);
        r.Top = r.Bottom;
        r.Bottom = r.Top + h;
        models.Brev.FitLCDPicture(r, 1);
        break;
    }
    case dsDCKZ:
    case dsDCKT:
        models.KestoRul.FitLCDPicture(r, 0);
        break;
    case dsDCHP:
        models.HockeyPuck.FitLCDPicture(r, 0);
        break;
    case dsDCKL:
        models.Zenthra.FitLCDPicture(r, 0);
        break;
    // Any type not listed draws the TOrvisto picture alone.
    default:
        models.Orvisto.FitLCDPicture(r, 0);
    }
}

void DrawLCDType(const TDisplayModels& models, TDCom type, platform::draw::Canvas& canvas,
                 TRect r) {
    // RedrawLCDType takes no rectangle, so it draws where this fit has just placed the models; the
    // fit has to come first.
    FitLCDType(models, type, r);
    RedrawLCDType(models, type, canvas);
}

namespace {

// The master values into the other models, as the readout's copies do.
void copyToKestoRul(const TDisplayModels& m) {
    // Assigning through the TOrvistoValues base copies only those fields, leaving the rest of the
    // model as it was; the pressure fields then come from TBrev one at a time.
    static_cast<TOrvistoValues&>(m.KestoRul) = m.Orvisto;
    m.KestoRul.TankPressure = m.Brev.TankPressure;
    m.KestoRul.PressureShown = m.Brev.PressureShown;
    m.KestoRul.Rbt = m.Brev.Rbt;
    m.KestoRul.ReserveSign = m.Brev.ReserveSign;
    m.KestoRul.WorkloadSign = m.Brev.WorkloadSign;
    m.KestoRul.PressureUnit = m.Brev.PressureUnit;
}

void copyToHockeyPuck(const TDisplayModels& m) {
    // Only the shared TOrvistoValues part is copied.
    static_cast<TOrvistoValues&>(m.HockeyPuck) = m.Orvisto;
}

void copyToZenthra(const TDisplayModels& m) {
    // The readout writes the Zenthra's own info mode and ascent values.
    TZenthra& z = m.Zenthra;
    // These are saved before the base copy overwrites them and put back after it.
    const auto infoMode = z.InfoMode;
    const auto ascentShown = z.AscentShown;
    const auto ascentCns = z.AscentCns;
    static_cast<TOrvistoValues&>(z) = m.Orvisto;
    z.InfoMode = infoMode;
    z.AscentShown = ascentShown;
    z.AscentCns = ascentCns;
    z.TankPressure = m.Brev.TankPressure;
    z.PressureShown = m.Brev.PressureShown;
    z.Rbt = m.Brev.Rbt;
    z.PressureUnit = m.Brev.PressureUnit;
}

// The master values written: copied down, then the models' own.
void down(const TDisplayModels& m) {
    // The order of the three calls does not matter, since each one reads only TOrvisto, TBrev and
    // the model it writes.
    copyToKestoRul(m);
    copyToHockeyPuck(m);
    copyToZenthra(m);
}

// A Zenthra under water at a stop of its own, on an info page: the bars, pressure and frames
// around the page.
void zenthraDeco(const TDisplayModels& m, int page) {
    // The master values are set before down, so the copy carries them into the TZenthra; the
    // fields set after down are the last write to them.
    m.Orvisto.StopState = 4;
    m.Orvisto.SlowSign = false;
    m.Orvisto.StopDepth = 99;
    m.Orvisto.StopTime = 99;
    m.Orvisto.AscentTime = 99;
    m.Brev.PressureShown = 1;
    m.Brev.TankPressure = 888;
    down(m);
    TZenthra& z = m.Zenthra;
    z.Page = std::uint8_t(page);
    z.PdisState = 4;
    z.N2Bar = 10;
    z.CnsPercent = 100;
    z.MultiGas = true;
    z.TankLabel = 3;
    z.Immersion = QDateTime(QDate(2024, 5, 1), QTime(10, 15));
}

} // namespace

// Built once, on the first call. Each entry holds a name, a function that sets values and, for
// some entries, a mask of display types.
const std::vector<TDisplayScene>& DisplayScenes() {
    using M = const TDisplayModels&;
    static const std::vector<TDisplayScene> scenes = {
        {"test pattern",
         [](M m) {
             down(m);
             m.HockeyPuck.FlagSign = true;
             m.HockeyPuck.N2Bar = 6;
         }},
        {"no stop, Celsius",
         [](M m) {
             // Master fields set before down(m) reach every model; per-model fields such as
             // SafetyStopShown are set after it, so they, not the copied values, stand.
             m.Orvisto.InfoMode = 3;
             m.Orvisto.StopState = 2;
             m.Orvisto.AscentShown = false;
             down(m);
             m.KestoRul.SafetyStopShown = false;
             m.HockeyPuck.SafetyStopShown = false;
         }},
        {"stop of two digits, CNS",
         [](M m) {
             m.Orvisto.StopState = 4;
             m.Orvisto.StopTime = 99;
             m.Orvisto.StopDepth = 99;
             m.Orvisto.AscentTime = 99;
             m.Orvisto.AscentShown = false;
             m.Orvisto.CnsShown = true;
             down(m);
             m.KestoRul.SafetyStopShown = false;
             m.HockeyPuck.SafetyStopShown = false;
             m.HockeyPuck.IndicatorMode = 2;
             m.HockeyPuck.CnsPercent = 188;
         }},
        {"ascent of three digits, stop of 199",
         [](M m) {
             m.Orvisto.StopState = 4;
             m.Orvisto.StopTime = 199;
             m.Orvisto.StopDepth = 88;
             m.Orvisto.AscentTime = 188;
             m.Orvisto.AscentShown = false;
             down(m);
             m.KestoRul.SafetyStopShown = false;
             m.HockeyPuck.SafetyStopShown = false;
             m.HockeyPuck.IndicatorMode = 0;
         }},
        {"ascent of two digits",
         [](M m) {
             m.Orvisto.StopState = 4;
             m.Orvisto.StopDepth = 88;
             m.Orvisto.AscentTime = 88;
             m.Orvisto.AscentShown = false;
             down(m);
             m.KestoRul.SafetyStopShown = false;
             m.HockeyPuck.SafetyStopShown = false;
         }},
        {"stop of one digit, ascent",
         [](M m) {
             m.Orvisto.StopState = 6;
             m.Orvisto.StopTime = 5;
             m.Orvisto.StopDepth = 3;
             m.Orvisto.AscentTime = 9;
             m.Orvisto.AscentShown = true;
             down(m);
             m.KestoRul.SafetyStopShown = false;
             m.HockeyPuck.SafetyStopShown = false;
             m.HockeyPuck.IndicatorMode = 1;
         }},
        {"no stop depth",
         [](M m) {
             m.Orvisto.StopState = 5;
             m.Orvisto.StopDepth = 100;
             down(m);
             m.KestoRul.SafetyStopShown = false;
             m.HockeyPuck.SafetyStopShown = false;
         }},
        {"Fahrenheit, feet, psi",
         [](M m) {
             m.Orvisto.InfoMode = 4;
             m.Orvisto.DepthUnit = 1;
             m.Orvisto.Temperature = 199;
             m.Orvisto.AscentShown = false;
             m.Brev.PressureUnit = 1;
             down(m);
             m.KestoRul.SafetyStopShown = false;
             m.HockeyPuck.SafetyStopShown = false;
             m.HockeyPuck.IndicatorMode = 0;
             m.Zenthra.FahrenheitUnit = true;
             m.Zenthra.Page = 3;
         }},
        {"frost, bar",
         [](M m) {
             m.Orvisto.InfoMode = 3;
             m.Orvisto.Temperature = -99;
             m.Brev.PressureUnit = 0;
             down(m);
             m.KestoRul.SafetyStopShown = false;
             m.HockeyPuck.SafetyStopShown = false;
         }},
        {"level shown",
         [](M m) {
             m.Orvisto.LevelShown = true;
             m.Orvisto.AscentShown = false;
             m.Orvisto.InfoMode = 12;
             down(m);
             m.KestoRul.SafetyStopShown = false;
             m.HockeyPuck.SafetyStopShown = false;
             m.HockeyPuck.IndicatorMode = 2;
             m.HockeyPuck.CnsPercent = 15;
         }},
        {"gauge, average",
         [](M m) {
             m.Orvisto.StopState = 0;
             m.Orvisto.InfoMode = 11;
             down(m);
             m.HockeyPuck.AvgDepth = 88.8;
             m.HockeyPuck.IndicatorMode = 0;
             TZenthra& z = m.Zenthra;
             z.Stopwatch = 35999;
             z.AvgDepth = 88.8;
             z.Immersion = QDateTime(QDate(2024, 5, 1), QTime(10, 15));
             z.PressureShown = 1;
             z.TankPressure = 888;
             z.MultiGas = true;
             z.TankLabel = 3;
         }},
        {"gauge, heart rate, feet, speed",
         [](M m) {
             m.Orvisto.StopState = 0;
             m.Orvisto.DepthUnit = 1;
             m.Orvisto.DiveTime = 6000;
             down(m);
             m.HockeyPuck.FlagSign = true;
             TZenthra& z = m.Zenthra;
             z.HeartRateOn = true;
             z.HeartRate = 188;
             z.AscentShown = true;
             z.AscentCns = 188;
             z.Family = 2;
         }},
        {"gauge, speed, limit",
         [](M m) {
             m.Orvisto.StopState = 0;
             down(m);
             TZenthra& z = m.Zenthra;
             z.AscentShown = true;
             z.AscentCns = 188;
             z.Page = 2;
             z.DepthLimitShown = true;
             z.DepthLimit = 88.8;
             z.PressureShown = 1;
             z.PressureUnit = 1;
             z.TankPressure = 3000;
         }},
        {"maximum",
         [](M m) {
             m.Orvisto.InfoMode = 10;
             m.Orvisto.AscentShown = false;
             down(m);
         }},
        {"gas page, safety stop",
         [](M m) {
             m.Orvisto.StopState = 2;
             m.Orvisto.InfoMode = 5;
             down(m);
             m.KestoRul.SafetyStopShown = true;
             m.HockeyPuck.SafetyStopShown = false;
             m.HockeyPuck.Mod = 88.8;
         }},
        {"gas page, safety stop, feet",
         [](M m) {
             m.Orvisto.StopState = 2;
             m.Orvisto.InfoMode = 6;
             m.Orvisto.DepthUnit = 1;
             m.Orvisto.MaxDepth = 66;
             down(m);
             m.HockeyPuck.SafetyStopShown = true;
         }},
        {"clock page, safety stop",
         [](M m) {
             m.Orvisto.StopState = 1;
             m.Orvisto.InfoMode = 1;
             down(m);
             m.KestoRul.SafetyStopShown = true;
             m.HockeyPuck.SafetyStopShown = true;
             m.HockeyPuck.StopState = 2;
         }},
        {"level zero",
         [](M m) {
             m.Orvisto.StopState = 4;
             m.Orvisto.InfoMode = 14;
             down(m);
             m.HockeyPuck.SafetyStopShown = false;
         }},
        {"at the surface",
         [](M m) {
             m.Orvisto.SurfaceState = 2;
             m.Orvisto.StopState = 4;
             m.Orvisto.CnsShown = true;
             down(m);
             m.HockeyPuck.SafetyStopShown = false;
             m.Zenthra.PdisState = 1;
         }},
        // The Zenthra's pages, alarms and messages.
        {"MOD page, stop dashes",
         [](M m) {
             // These scenes carry the mask 1u << dsDCKL, the bit of that one type, and build on
             // zenthraDeco with a page number.
             zenthraDeco(m, 1);
             m.Zenthra.Mod = 88.8;
             m.Zenthra.StopTime = 200;
             m.Zenthra.AscentTime = 100;
         },
         1u << dsDCKL},
        {"maximum page at the limit",
         [](M m) {
             zenthraDeco(m, 2);
             m.Zenthra.DepthLimitShown = true;
             m.Zenthra.DepthLimit = 88.8;
         },
         1u << dsDCKL},
        {"O2 page, psi",
         [](M m) {
             // Set before zenthraDeco, so that down(m) inside it copies the psi unit into the
             // TZenthra.
             m.Brev.PressureUnit = 1;
             zenthraDeco(m, 3);
             m.Zenthra.TankPressure = 3000;
         },
         1u << dsDCKL},
        {"heart page",
         [](M m) {
             zenthraDeco(m, 4);
             m.Zenthra.HeartPlusMode = true;
             m.Zenthra.HeartRate = 188;
         },
         1u << dsDCKL},
        {"stopwatch page",
         [](M m) {
             zenthraDeco(m, 5);
             m.Zenthra.Stopwatch = 35999;
         },
         1u << dsDCKL},
        {"level page, reduced",
         [](M m) {
             zenthraDeco(m, 6);
             m.Zenthra.LevelReducedWarning = true;
             m.Zenthra.MbLevel = 5;
         },
         1u << dsDCKL},
        {"level zero page", [](M m) { zenthraDeco(m, 7); }, 1u << dsDCKL},
        {"clock page", [](M m) { zenthraDeco(m, 8); }, 1u << dsDCKL},
        {"CNS page",
         [](M m) {
             zenthraDeco(m, 9);
             m.Zenthra.CnsPercent = 188;
         },
         1u << dsDCKL},
        {"average page",
         [](M m) {
             zenthraDeco(m, 10);
             m.Zenthra.AvgDepth = 88.8;
         },
         1u << dsDCKL},
        {"ppO2 page",
         [](M m) {
             zenthraDeco(m, 11);
             m.Zenthra.PpO2 = 1.6;
         },
         1u << dsDCKL},
        {"PDIS page",
         [](M m) {
             zenthraDeco(m, 12);
             // Overrides the PdisState 4 that zenthraDeco set.
             m.Zenthra.PdisState = 0;
             m.Zenthra.PdisTimer = 599;
             m.Zenthra.PdisDepth = 188;
         },
         1u << dsDCKL},
        {"PDIS stop, timer",
         [](M m) {
             zenthraDeco(m, 3);
             TZenthra& z = m.Zenthra;
             // Set on the TZenthra after zenthraDeco, so the TOrvisto keeps its StopState of 4
             // while this model shows its own.
             z.StopState = 2;
             z.PdisState = 0;
             z.PdisTimer = 599;
             z.PdisDepth = 188;
         },
         1u << dsDCKL},
        {"PDIS stop, no",
         [](M m) {
             zenthraDeco(m, 3);
             m.Zenthra.StopState = 2;
             m.Zenthra.PdisState = 2;
         },
         1u << dsDCKL},
        {"level zero title",
         [](M m) {
             zenthraDeco(m, 7);
             TZenthra& z = m.Zenthra;
             z.StopState = 2;
             z.PdisState = 3;
             z.PdisDepth = 188;
             z.MbLevel = 3;
         },
         1u << dsDCKL},
        {"safety stop",
         [](M m) {
             zenthraDeco(m, 3);
             TZenthra& z = m.Zenthra;
             z.StopState = 2;
             z.SafetyStopShown = true;
             z.StopDepth = 3;
             z.StopTime = 59;
         },
         1u << dsDCKL},
        {"ascent alarm",
         [](M m) {
             zenthraDeco(m, 3);
             // zenthraDeco leaves SlowSign false on the master; here it is set true on the
             // TZenthra alone.
             m.Zenthra.SlowSign = true;
             m.Zenthra.AscentCns = 188;
         },
         1u << dsDCKL},
        {"no pressure signal",
         [](M m) {
             zenthraDeco(m, 3);
             m.Zenthra.SlowSign = false;
             m.Zenthra.NoPressureSignal = true;
         },
         1u << dsDCKL},
        {"gas switch",
         [](M m) {
             zenthraDeco(m, 1);
             TZenthra& z = m.Zenthra;
             z.SlowSign = false;
             z.GasSwitch = 5;
             z.O2Percent = 100;
             z.PpO2 = 1.6;
             z.Mod = 88.8;
         },
         1u << dsDCKL},
        {"gas switch in gauge mode",
         [](M m) {
             // Uses down alone rather than zenthraDeco, so StopState 0 reaches the TZenthra
             // without the deco values.
             m.Orvisto.StopState = 0;
             down(m);
             m.Zenthra.GasSwitch = 4;
         },
         1u << dsDCKL},
        {"missed stop",
         [](M m) {
             zenthraDeco(m, 3);
             m.Zenthra.SlowSign = false;
             m.Zenthra.MessageShown = true;
             m.Zenthra.MissedDecoAlarm = true;
         },
         1u << dsDCKL},
        {"level reduced",
         [](M m) {
             zenthraDeco(m, 3);
             m.Zenthra.SlowSign = false;
             m.Zenthra.MessageShown = true;
             m.Zenthra.LevelReducedWarning = true;
         },
         1u << dsDCKL},
        {"family 2, ppO2 high",
         [](M m) {
             zenthraDeco(m, 4);
             TZenthra& z = m.Zenthra;
             z.Family = 2;
             z.PpO2High = true;
             z.Mod = 88.8;
             z.CnsPercent = 188;
         },
         1u << dsDCKL},
        {"family 2, at the limit",
         [](M m) {
             zenthraDeco(m, 10);
             TZenthra& z = m.Zenthra;
             z.Family = 2;
             z.DepthLimitShown = true;
             z.DepthLimit = 88.8;
             z.AvgDepth = 88.8;
         },
         1u << dsDCKL},
        {"too deep, time limit",
         [](M m) {
             // Depth is a master value: set before zenthraDeco, it is copied into the TZenthra by
             // down.
             m.Orvisto.Depth = 421;
             zenthraDeco(m, 3);
             m.Zenthra.DiveTimeLimitShown = true;
             m.Zenthra.DepthLimitShown = true;
         },
         1u << dsDCKL},
    };
    return scenes;
}

// Each model's value parts are reset from a default-constructed model of its type, kept static so
// it is built only once; state outside those parts is kept. THockeyPuck and TZenthra take two
// assignments, one for each value base.
void ApplyDisplayScene(const TDisplayModels& m, const TDisplayScene& scene) {
    static const TOrvisto orvisto;
    static const TBrev brev;
    static const TKestoRul kestoRul;
    static const THockeyPuck hockeyPuck;
    static const TZenthra zenthra;
    static_cast<TOrvistoValues&>(m.Orvisto) = orvisto;
    static_cast<TBrevValues&>(m.Brev) = brev;
    static_cast<TKestoRulValues&>(m.KestoRul) = kestoRul;
    static_cast<TOrvistoValues&>(m.HockeyPuck) = hockeyPuck;
    static_cast<THockeyPuckValues&>(m.HockeyPuck) = hockeyPuck;
    static_cast<TOrvistoValues&>(m.Zenthra) = zenthra;
    static_cast<TZenthraValues&>(m.Zenthra) = zenthra;
    // Prepare is called once the scene's values are in place, the same order RedrawValues keeps.
    scene.Set(m);
    m.Zenthra.Prepare();
}

// Takes the smallest result over the scenes that serve the current type. A zero from any scene
// ends the search, since nothing can be smaller. When no scene serves the type, the infinite start
// value is returned as 0.
double TDisplay::SmallestDigitInk(int width, int height) const {
    double smallest = std::numeric_limits<double>::infinity();
    for (const TDisplayScene& scene : DisplayScenes()) {
        if (!scene.Serves(FLCDType))
            continue;
        smallest = std::min(smallest, smallestDigitInk(width, height, scene));
        if (smallest == 0)
            break;
    }
    return std::isinf(smallest) ? 0 : smallest;
}

double TDisplay::smallestDigitInk(int width, int height, const TDisplayScene& scene) const {
    // Drawn on copies into a record: the models keep the rectangle they were last drawn in.
    TOrvisto orvisto = Orvisto;
    TBrev brev = Brev;
    TKestoRul kestoRul = KestoRul;
    THockeyPuck hockeyPuck = HockeyPuck;
    TZenthra zenthra = Zenthra;
    // Only what this drawing leaves out counts: a model the type does not draw keeps the count
    // of its own last drawing.
    for (TLCD* model :
         std::initializer_list<TLCD*>{&orvisto, &brev, &kestoRul, &hockeyPuck, &zenthra}) {
        model->Trace = nullptr;
        model->TextsLeftOut = 0;
    }
    // TDisplayModels binds the local copies, so both the scene and the drawing touch only them.
    const TDisplayModels models{orvisto, brev, kestoRul, hockeyPuck, zenthra};
    ApplyDisplayScene(models, scene);
    // The recording canvas stores each draw call in ops, and the measuring below reads them from
    // there.
    platform::draw::RecordingCanvas canvas;
    DrawLCDType(models, FLCDType, canvas, {0, 0, width, height});
    // A model that left any text out of this drawing makes the size illegible outright, and the
    // result is 0.
    for (const TLCD* model :
         std::initializer_list<const TLCD*>{&orvisto, &brev, &kestoRul, &hockeyPuck, &zenthra})
        if (model->TextsLeftOut > 0)
            return 0;
    double smallest = std::numeric_limits<double>::infinity();
    for (const platform::draw::DrawOp& op : canvas.ops) {
        // Only text operations count; every other recorded call is skipped.
        if (op.kind != platform::draw::DrawOp::Text)
            continue;
        // The digits as drawn, after a value too wide for its box was written smaller: the ink of
        // the segment face (its em holds much blank), the em of an installed font as any text.
        // A segment digit with a bar lost or run into its neighbour at this size is no digit at
        // all; any digit may come at the place of another, so a number holds all ten to it.
        // The letters, units and captions beside them are read as well: each drawn whole.
        if (op.font.glyphs) {
            QString read = op.text;
            // When the text holds any digit, all ten are checked at this height, because another
            // value may put any digit in its place: "42" still yields 0 at a height where "8"
            // loses a bar.
            if (std::any_of(op.text.begin(), op.text.end(), [](QChar c) { return c.isDigit(); }))
                read += QStringLiteral("0123456789");
            for (const QChar c : read)
                if (HasOrvistoGlyph(c) && !OrvistoGlyphWhole(c, op.font.height))
                    return 0;
        }
        // In an installed font the captions and units are read at the same size as the digits.
        if (!op.font.glyphs && op.text.trimmed().size() > 0)
            smallest = std::min(smallest, double(op.font.height));
        // Characters other than digits add nothing here; for the segment face only the digits' ink
        // counts toward the smallest.
        for (const QChar c : op.text) {
            if (!c.isDigit())
                continue;
            const double ink =
                op.font.glyphs ? op.font.glyphs->outline(c, op.font.height).boundingRect().height()
                               : double(op.font.height);
            smallest = std::min(smallest, ink);
        }
    }
    // A drawing with no text leaves infinity, which is returned as 0.
    return std::isinf(smallest) ? 0 : smallest;
}

// Results are cached in FLegible by display type and width, since each search draws many scenes
// many times; LegibleWidth shares the map under the width -1.
int TDisplay::LegibleHeight(int width) const {
    const auto known = FLegible.find({int(FLCDType), width});
    if (known != FLegible.end())
        return known->second;
    const int least = findLegibleHeight(width);
    FLegible[{int(FLCDType), width}] = least;
    return least;
}

int TDisplay::LegibleWidth() const {
    const auto known = FLegible.find({int(FLCDType), -1});
    if (known != FLegible.end())
        return known->second;
    const int least = findLegibleWidth();
    FLegible[{int(FLCDType), -1}] = least;
    return least;
}

int TDisplay::findLegibleHeight(int width) const {
    // Past a height of twice the width every picture is bound by the width.
    const int highest = std::max(1, 2 * width);
    const double wanted =
        std::min<double>(platform::draw::kLegibleTextHeight, SmallestDigitInk(width, highest));
    // The digits grow with the height until the width bounds the picture: the least height that
    // reaches the wanted size, checked upwards past a size that rounds below it.
    int low = 1, high = highest;
    // Height highest always reaches wanted, since wanted is at most its ink, so the search ends
    // within 1..highest.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (SmallestDigitInk(width, middle) >= wanted)
            high = middle;
        else
            low = middle + 1;
    }
    // From there, the first height whose next height also reaches wanted, so one pixel taller does
    // not fall back below it; highest when no such height is found.
    for (int height = low; height < highest; ++height)
        if (SmallestDigitInk(width, height) >= wanted &&
            SmallestDigitInk(width, height + 1) >= wanted)
            return height;
    return highest;
}

int TDisplay::findLegibleWidth() const {
    // The least width at which the digits can be drawn legible at all, the height not binding.
    const auto legible = [this](int width) {
        // The height is twice the width, the point past which the width bounds the picture.
        return SmallestDigitInk(width, 2 * width) >= platform::draw::kLegibleTextHeight;
    };
    constexpr int kWidest = 4096;
    // When the digits are not legible even at 4096, 4096 is returned as the answer.
    if (!legible(kWidest))
        return kWidest;
    int low = 1, high = kWidest;
    // A binary search that assumes legibility holds from some width upward.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (legible(middle))
            high = middle;
        else
            low = middle + 1;
    }
    // Rounding makes legibility stray near the edge: the least width that is legible and stays
    // so a pixel wider.
    while (low < kWidest && !(legible(low) && legible(low + 1)))
        ++low;
    return low;
}

// No rectangle is passed: each model draws where its last FitLCDPicture placed it. dsDCKZ and
// dsDCKT share the KestoRul, which is passed the type; dsDCKC draws TBrev after TOrvisto, in the
// lower part FitLCDType gave it.
void RedrawLCDType(const TDisplayModels& models, TDCom type, platform::draw::Canvas& canvas) {
    switch (type) {
    case dsDCKZ:
    case dsDCKT:
        models.KestoRul.Draw(canvas, type);
        break;
    case dsDCHP:
        models.HockeyPuck.Draw(canvas);
        break;
    case dsDCKL:
        models.Zenthra.Draw(canvas);
        break;
    default:
        models.Orvisto.Draw(canvas);
        if (type == dsDCKC)
            models.Brev.Draw(canvas);
    }
}

TDisplay::TDisplay() = default;

// Emits lcdTypeChanged only on a real change; cached legible sizes are keyed by type and need no
// clearing here.
void TDisplay::SetLCDType(TDCom value) {
    if (value == FLCDType)
        return;
    FLCDType = value;
    emit lcdTypeChanged();
}

void TDisplay::Paint(platform::draw::Canvas& canvas, const QRect& client) {
    canvas.setBrushClear();
    DrawLCDType({Orvisto, Brev, KestoRul, HockeyPuck, Zenthra}, FLCDType, canvas,
                TRect::From(client));
}

void TDisplay::CopyToKestoRul() {
    copyToKestoRul({Orvisto, Brev, KestoRul, HockeyPuck, Zenthra});
}

void TDisplay::CopyToHockeyPuck() {
    copyToHockeyPuck({Orvisto, Brev, KestoRul, HockeyPuck, Zenthra});
}

void TDisplay::CopyToZenthra() {
    copyToZenthra({Orvisto, Brev, KestoRul, HockeyPuck, Zenthra});
}

void TDisplay::RedrawValues() {
    // Prepare runs before the request is emitted, so it has finished by the time a handler
    // redraws.
    Zenthra.Prepare();
    emit redrawRequested();
}

// Redraws the values in the rectangles of the last fit, without fitting again.
void TDisplay::DrawValues(platform::draw::Canvas& canvas) {
    canvas.setBrushClear();
    RedrawLCDType({Orvisto, Brev, KestoRul, HockeyPuck, Zenthra}, FLCDType, canvas);
}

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
    default:
        models.Orvisto.FitLCDPicture(r, 0);
    }
}

void DrawLCDType(const TDisplayModels& models, TDCom type, platform::draw::Canvas& canvas,
                 TRect r) {
    FitLCDType(models, type, r);
    RedrawLCDType(models, type, canvas);
}

// The values a segment display is measured with: the all-segments test pattern, then variants
// that bring out the letters it shows only at other values (units, level, the pages, no stop,
// safety stop). Its least size is then the type's, whatever it shows at the time.
struct TMeasuredValues {
    TOrvistoValues master;
    TBrevValues brev;
    TKestoRulValues kestoRul;
    THockeyPuckValues hockeyPuck;
};

namespace {

using Measured = TMeasuredValues;

void setAll(Measured& m, const std::function<void(TOrvistoValues&)>& set) {
    set(m.master);
    set(m.kestoRul);
}

std::vector<Measured> measuredValues() {
    std::vector<Measured> sets;
    const auto variant = [&](const std::function<void(Measured&)>& change) {
        Measured m;
        m.master.StopState = 2; // as the hockey puck starts
        change(m);
        sets.push_back(m);
    };
    variant([](Measured&) {});
    variant([](Measured& m) {
        setAll(m, [](TOrvistoValues& o) { o.InfoMode = 3; });
        m.master.StopState = m.kestoRul.StopState = 4;
        m.master.AscentShown = m.kestoRul.AscentShown = false;
        m.kestoRul.SafetyStopShown = false;
    });
    variant([](Measured& m) {
        setAll(m, [](TOrvistoValues& o) {
            o.InfoMode = 4;
            o.DepthUnit = 1;
            o.AscentShown = false;
        });
        m.brev.PressureUnit = 1;
        m.kestoRul.PressureUnit = 0;
        m.kestoRul.SafetyStopShown = false;
        m.hockeyPuck.SafetyStopShown = false;
        m.hockeyPuck.IndicatorMode = 0;
    });
    variant([](Measured& m) {
        setAll(m, [](TOrvistoValues& o) {
            o.LevelShown = true;
            o.AscentShown = false;
            o.InfoMode = 12;
        });
        m.kestoRul.SafetyStopShown = false;
        m.hockeyPuck.SafetyStopShown = false;
        m.hockeyPuck.IndicatorMode = 2;
        m.hockeyPuck.CnsPercent = 15;
    });
    variant([](Measured& m) {
        setAll(m, [](TOrvistoValues& o) {
            o.StopState = 0;
            o.InfoMode = 11;
        });
        m.hockeyPuck.AvgDepth = 9.3;
        m.hockeyPuck.IndicatorMode = 0;
    });
    variant([](Measured& m) { setAll(m, [](TOrvistoValues& o) { o.InfoMode = 10; }); });
    variant([](Measured& m) {
        setAll(m, [](TOrvistoValues& o) {
            o.StopState = 2;
            o.InfoMode = 5;
        });
        m.hockeyPuck.SafetyStopShown = false;
        m.hockeyPuck.Mod = 33.2;
    });
    variant([](Measured& m) {
        setAll(m, [](TOrvistoValues& o) {
            o.StopState = 2;
            o.InfoMode = 6;
            o.DepthUnit = 1;
        });
        m.hockeyPuck.SafetyStopShown = true;
    });
    variant([](Measured& m) {
        setAll(m, [](TOrvistoValues& o) {
            o.StopState = 2;
            o.InfoMode = 1;
        });
        m.hockeyPuck.SafetyStopShown = true;
    });
    return sets;
}

} // namespace

double TDisplay::SmallestDigitInk(int width, int height) const {
    // The Zenthra writes in an installed font and is measured at its values; the segment
    // displays at every measured set.
    if (FLCDType == dsDCKL)
        return smallestDigitInk(width, height, nullptr);
    static const std::vector<Measured> sets = measuredValues();
    double smallest = std::numeric_limits<double>::infinity();
    for (const Measured& m : sets) {
        smallest = std::min(smallest, smallestDigitInk(width, height, &m));
        if (smallest == 0)
            break;
    }
    return smallest;
}

double TDisplay::smallestDigitInk(int width, int height, const TMeasuredValues* values) const {
    // Drawn on copies into a record: the models keep the rectangle they were last drawn in.
    TOrvisto orvisto = Orvisto;
    TBrev brev = Brev;
    TKestoRul kestoRul = KestoRul;
    THockeyPuck hockeyPuck = HockeyPuck;
    TZenthra zenthra = Zenthra;
    if (values) {
        const TMeasuredValues& m = *values;
        static_cast<TOrvistoValues&>(orvisto) = m.master;
        static_cast<TBrevValues&>(brev) = m.brev;
        static_cast<TKestoRulValues&>(kestoRul) = m.kestoRul;
        static_cast<TOrvistoValues&>(hockeyPuck) = m.master;
        static_cast<THockeyPuckValues&>(hockeyPuck) = m.hockeyPuck;
    }
    // Only what this drawing leaves out counts: a model the type does not draw keeps the count
    // of its own last drawing.
    for (TLCD* model :
         std::initializer_list<TLCD*>{&orvisto, &brev, &kestoRul, &hockeyPuck, &zenthra}) {
        model->Trace = nullptr;
        model->TextsLeftOut = 0;
    }
    const TDisplayModels models{orvisto, brev, kestoRul, hockeyPuck, zenthra};
    platform::draw::RecordingCanvas canvas;
    DrawLCDType(models, FLCDType, canvas, {0, 0, width, height});
    for (const TLCD* model :
         std::initializer_list<const TLCD*>{&orvisto, &brev, &kestoRul, &hockeyPuck, &zenthra})
        if (model->TextsLeftOut > 0)
            return 0;
    double smallest = std::numeric_limits<double>::infinity();
    for (const platform::draw::DrawOp& op : canvas.ops) {
        if (op.kind != platform::draw::DrawOp::Text)
            continue;
        // The digits as drawn, after a value too wide for its box was written smaller: the ink of
        // the segment face (its em holds much blank), the em of an installed font as any text.
        // A segment digit with a bar lost or run into its neighbour at this size is no digit at
        // all; any digit may come at the place of another, so a number holds all ten to it.
        // The letters, units and captions beside them are read as well: each drawn whole.
        if (op.font.glyphs) {
            QString read = op.text;
            if (std::any_of(op.text.begin(), op.text.end(), [](QChar c) { return c.isDigit(); }))
                read += QStringLiteral("0123456789");
            for (const QChar c : read)
                if (HasOrvistoGlyph(c) && !OrvistoGlyphWhole(c, op.font.height))
                    return 0;
        }
        // In an installed font the captions and units are read at the same size as the digits.
        if (!op.font.glyphs && op.text.trimmed().size() > 0)
            smallest = std::min(smallest, double(op.font.height));
        for (const QChar c : op.text) {
            if (!c.isDigit())
                continue;
            const double ink =
                op.font.glyphs ? op.font.glyphs->outline(c, op.font.height).boundingRect().height()
                               : double(op.font.height);
            smallest = std::min(smallest, ink);
        }
    }
    return std::isinf(smallest) ? 0 : smallest;
}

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
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (SmallestDigitInk(width, middle) >= wanted)
            high = middle;
        else
            low = middle + 1;
    }
    for (int height = low; height < highest; ++height)
        if (SmallestDigitInk(width, height) >= wanted &&
            SmallestDigitInk(width, height + 1) >= wanted)
            return height;
    return highest;
}

int TDisplay::findLegibleWidth() const {
    // The least width at which the digits can be drawn legible at all, the height not binding.
    const auto legible = [this](int width) {
        return SmallestDigitInk(width, 2 * width) >= platform::draw::kLegibleTextHeight;
    };
    constexpr int kWidest = 4096;
    if (!legible(kWidest))
        return kWidest;
    int low = 1, high = kWidest;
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
    static_cast<TOrvistoValues&>(KestoRul) = Orvisto;
    KestoRul.TankPressure = Brev.TankPressure;
    KestoRul.PressureShown = Brev.PressureShown;
    KestoRul.Rbt = Brev.Rbt;
    KestoRul.ReserveSign = Brev.ReserveSign;
    KestoRul.WorkloadSign = Brev.WorkloadSign;
    KestoRul.PressureUnit = Brev.PressureUnit;
}

void TDisplay::CopyToHockeyPuck() {
    static_cast<TOrvistoValues&>(HockeyPuck) = Orvisto;
}

void TDisplay::CopyToZenthra() {
    // The readout writes the Zenthra's own info mode and ascent values.
    const auto infoMode = Zenthra.InfoMode;
    const auto ascentShown = Zenthra.AscentShown;
    const auto ascentCns = Zenthra.AscentCns;
    static_cast<TOrvistoValues&>(Zenthra) = Orvisto;
    Zenthra.InfoMode = infoMode;
    Zenthra.AscentShown = ascentShown;
    Zenthra.AscentCns = ascentCns;
    Zenthra.TankPressure = Brev.TankPressure;
    Zenthra.PressureShown = Brev.PressureShown;
    Zenthra.Rbt = Brev.Rbt;
    Zenthra.PressureUnit = Brev.PressureUnit;
}

void TDisplay::RedrawValues() {
    Zenthra.Prepare();
    emit redrawRequested();
}

void TDisplay::DrawValues(platform::draw::Canvas& canvas) {
    canvas.setBrushClear();
    RedrawLCDType({Orvisto, Brev, KestoRul, HockeyPuck, Zenthra}, FLCDType, canvas);
}

#include "diveview/display/Display.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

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

namespace {

template <std::size_t N> int smallestText(const TLCDBox (&boxes)[N]) {
    int smallest = std::numeric_limits<int>::max();
    for (const TLCDBox& b : boxes)
        smallest = std::min(smallest, std::abs(b.Box.FontHeight));
    return smallest;
}

// The smallest text of a fitted model in screen pixels.
double shownText(const TLCD& model, int smallest) {
    return model.PicWidth > 0 ? double(model.DrawRect.Width()) * smallest / model.PicWidth : 0;
}

} // namespace

int TDisplay::LegibleHeight(int width) const {
    // Fitted on copies: the models keep the rectangle they were last drawn in.
    TOrvisto orvisto = Orvisto;
    TBrev brev = Brev;
    TKestoRul kestoRul = KestoRul;
    THockeyPuck hockeyPuck = HockeyPuck;
    TZenthra zenthra = Zenthra;
    const TDisplayModels models{orvisto, brev, kestoRul, hockeyPuck, zenthra};
    const auto text = [&](int height) {
        FitLCDType(models, FLCDType, {0, 0, width, height});
        switch (FLCDType) {
        case dsDCKC:
            return std::min(shownText(orvisto, smallestText(TOrvisto::Boxes)),
                            shownText(brev, smallestText(TBrev::Boxes)));
        case dsDCKZ: {
            // Variant Z writes the depth, dive and stop times of the shared boxes and its own.
            int smallest = std::numeric_limits<int>::max();
            for (int box : {3, 4, 5, 8})
                smallest = std::min(smallest, std::abs(TKestoRul::Boxes[box].Box.FontHeight));
            for (int box = 24; box < 39; ++box)
                smallest = std::min(smallest, std::abs(TKestoRul::Boxes[box].Box.FontHeight));
            return shownText(kestoRul, smallest);
        }
        case dsDCKT: {
            int smallest = std::numeric_limits<int>::max();
            for (int box = 0; box < 24; ++box)
                smallest = std::min(smallest, std::abs(TKestoRul::Boxes[box].Box.FontHeight));
            return shownText(kestoRul, smallest);
        }
        case dsDCHP:
            return shownText(hockeyPuck, smallestText(THockeyPuck::Boxes));
        case dsDCKL:
            return shownText(zenthra, smallestText(TZenthra::TextBoxes));
        default:
            return shownText(orvisto, smallestText(TOrvisto::Boxes));
        }
    };
    // Past a height of twice the width every picture is bound by the width.
    const int highest = std::max(1, 2 * width);
    const double largest = text(highest);
    const double wanted = std::min<double>(platform::draw::kLegibleTextHeight, largest);
    for (int height = 1; height < highest; ++height)
        if (text(height) >= wanted)
            return height;
    return highest;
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

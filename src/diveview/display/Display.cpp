#include "diveview/display/Display.h"

void DrawLCDType(const TDisplayModels& models, TDCom type, platform::draw::Canvas& canvas,
                 TRect r) {
    switch (type) {
    case dsDCKC: {
        r.Bottom = r.Top + LCDRound(6.0 * (r.Bottom - r.Top) / 10);
        const int h = models.Orvisto.FitLCDPicture(r, 2);
        models.Orvisto.Draw(canvas);
        r.Top = r.Bottom;
        r.Bottom = r.Top + h;
        models.Brev.FitLCDPicture(r, 1);
        models.Brev.Draw(canvas);
        break;
    }
    case dsDCKZ:
    case dsDCKT:
        models.KestoRul.FitLCDPicture(r, 0);
        models.KestoRul.Draw(canvas, type);
        break;
    case dsDCHP:
        models.HockeyPuck.FitLCDPicture(r, 0);
        models.HockeyPuck.Draw(canvas);
        break;
    case dsDCKL:
        models.Zenthra.FitLCDPicture(r, 0);
        models.Zenthra.Draw(canvas);
        break;
    default:
        models.Orvisto.FitLCDPicture(r, 0);
        models.Orvisto.Draw(canvas);
    }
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

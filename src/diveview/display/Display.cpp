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
    case dsDCHP:
    case dsDCKL:
        // The Kesto Rul, hockey-puck and Zenthra models join the display with their own code.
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
    case dsDCHP:
    case dsDCKL:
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
    DrawLCDType({Orvisto, Brev}, FLCDType, canvas, TRect::From(client));
}

void TDisplay::RedrawValues() {
    emit redrawRequested();
}

void TDisplay::DrawValues(platform::draw::Canvas& canvas) {
    canvas.setBrushClear();
    RedrawLCDType({Orvisto, Brev}, FLCDType, canvas);
}

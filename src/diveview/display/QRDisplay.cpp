/*
 * Keeps a report copy of the display models. The constructor turns Orvisto and Brev change
 * callbacks into the invalidated signal. AssignDisplay copies in the screen values and LCD type,
 * and Paint and Print draw the chosen model only while visible.
 */
#include "diveview/display/QRDisplay.h"

TQRDisplay::TQRDisplay() {
    Orvisto.OnChange = [this] { emit invalidated(); };
    Brev.OnChange = [this] { emit invalidated(); };
}

void TQRDisplay::SetVisible(bool value) {
    // Setting the same value again returns early, so it raises no repaint.
    if (FVisible == value)
        return;
    FVisible = value;
    emit invalidated();
}

void TQRDisplay::AssignDisplay(const TDisplay& source) {
    // Each assignment goes through a reference to a value base class, so only that subobject is
    // copied. HockeyPuck and Zenthra get both their Orvisto values and their own.
    static_cast<TOrvistoValues&>(Orvisto) = source.Orvisto;
    static_cast<TBrevValues&>(Brev) = source.Brev;
    static_cast<TKestoRulValues&>(KestoRul) = source.KestoRul;
    static_cast<TOrvistoValues&>(HockeyPuck) = source.HockeyPuck;
    static_cast<THockeyPuckValues&>(HockeyPuck) = source.HockeyPuck;
    static_cast<TOrvistoValues&>(Zenthra) = source.Zenthra;
    static_cast<TZenthraValues&>(Zenthra) = source.Zenthra;
    FLCDType = source.LCDType();
}

void TQRDisplay::draw(platform::draw::Canvas& canvas, const TRect& r) {
    canvas.setBrushClear();
    DrawLCDType({Orvisto, Brev, KestoRul, HockeyPuck, Zenthra}, FLCDType, canvas, r);
}

void TQRDisplay::Paint(platform::draw::Canvas& canvas) {
    if (FVisible)
        draw(canvas, {1, 1, Bounds.width() - 2, Bounds.height() - 2});
}

void TQRDisplay::Print(platform::draw::Canvas& canvas, const QRect& target) {
    // The rectangle is built from the target's origin, so the display lands inside the printable's
    // area on the printer canvas.
    if (FVisible)
        draw(canvas, {target.left() + 1, target.top() + 1, target.x() + target.width() - 2,
                      target.y() + target.height() - 2});
}

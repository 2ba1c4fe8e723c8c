#pragma once
// The display on a report page or the printer: its own models, given the screen display's values
// by AssignDisplay, drawn like the screen display.

#include "diveview/display/Display.h"

class TQRDisplay : public QObject {
    Q_OBJECT
public:
    TQRDisplay();

    TOrvisto Orvisto;
    TBrev Brev;
    TKestoRul KestoRul;
    THockeyPuck HockeyPuck;
    TZenthra Zenthra;
    QRect Bounds{0, 0, 150, 100}; // position and size on the report

    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    TDCom LCDType() const { return FLCDType; }

    // Copies every value field of every model (the Zenthra's prepared page, held maximum and
    // message toggle included), and the LCD type, from the screen display; the pictures stay the
    // report's own. The printed display is always one that appeared on screen.
    void AssignDisplay(const TDisplay& source);
    // Preview: the display in (1, 1, Width - 2, Height - 2) of the printable's own canvas.
    void Paint(platform::draw::Canvas& canvas);
    // Printer: target is the printable's rectangle in printer pixels.
    void Print(platform::draw::Canvas& canvas, const QRect& target);

signals:
    void invalidated();

private:
    void draw(platform::draw::Canvas& canvas, const TRect& r);
    bool FVisible = true;
    TDCom FLCDType = dsDCZ;
};

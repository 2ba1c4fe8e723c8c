#pragma once
// The emulated dive-computer display beside the profile chart: its models, which of them is
// drawn (LCDType), and how a type is laid out in a rectangle. The screen host (diveview_ui) and
// the print copy (TQRDisplay) draw through the same code. UI thread only.

#include "diveview/display/Brev.h"
#include "diveview/display/HockeyPuck.h"
#include "diveview/display/KestoRul.h"
#include "diveview/display/Orvisto.h"
#include "diveview/display/Zenthra.h"

#include <QObject>
#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// Which display is drawn. Stored as a byte: any value above dsDCKL draws the Orvisto display.
enum TDCom : std::uint8_t {
    dsDCZ = 0,  // Orvisto (no profile, or the older format)
    dsDCKP = 1, // Orvisto
    dsDCKC = 2, // Orvisto above, Brev hung below it
    dsDCKZ = 3, // Kesto Rul, variant Z
    dsDCKT = 4, // Kesto Rul, variant T
    dsDCHP = 5, // hockey puck
    dsDCKL = 6, // Zenthra
};

// The models a display draws from.
struct TDisplayModels {
    TOrvisto& Orvisto;
    TBrev& Brev;
    TKestoRul& KestoRul;
    THockeyPuck& HockeyPuck;
    TZenthra& Zenthra;
};

// Values that together fill every box a readout can fill on every display type, each with a
// value as wide as the box takes (two-digit stop times, the no-stop dashes, the units, the pages,
// the alarms): a type's least size is measured with them, whatever it shows at the time.
struct TDisplayScene {
    const char* Name;
    // Sets the values on the models' initial ones (the all-segments test pattern).
    void (*Set)(const TDisplayModels& models);
    // The types it is measured on, bits 1 << TDCom; 0: every type.
    unsigned Types = 0;
    bool Serves(TDCom type) const { return Types == 0 || (Types & (1u << std::min(+type, 31))); }
};
const std::vector<TDisplayScene>& DisplayScenes();
// The models' values as the scene has them (pictures and places stay), prepared as a readout
// leaves them.
void ApplyDisplayScene(const TDisplayModels& models, const TDisplayScene& scene);

// Fits and draws the models of a type in r.
void DrawLCDType(const TDisplayModels& models, TDCom type, platform::draw::Canvas& canvas, TRect r);
// Fits the models of a type in r without drawing them.
void FitLCDType(const TDisplayModels& models, TDCom type, TRect r);
// Draws the type's models again in their last DrawRect, without fitting.
void RedrawLCDType(const TDisplayModels& models, TDCom type, platform::draw::Canvas& canvas);

class TDisplay : public QObject {
    Q_OBJECT
public:
    TDisplay();

    TOrvisto Orvisto;
    TBrev Brev;
    TKestoRul KestoRul;
    THockeyPuck HockeyPuck;
    TZenthra Zenthra;
    int Width = 150, Height = 100;

    TDCom LCDType() const { return FLCDType; }
    // A new type: the host clears the control with the button face and paints it again.
    void SetLCDType(TDCom value);
    // The height in pixels of the smallest digit the current type draws in a control of that
    // size: the ink of a segment digit, the em of a digit or caption in an installed font (0: none
    // drawn, or a segment digit, letter, unit or caption not drawn whole). Measured at every
    // scene of DisplayScenes, not at the values shown.
    double SmallestDigitInk(int width, int height) const;
    // The least control height at which the current type's smallest digit is drawn at least
    // platform::draw::kLegibleTextHeight high in a control `width` wide; where no height does
    // that, the least height at which its digits are as large as the width lets them be.
    int LegibleHeight(int width) const;
    // The least control width at which some height draws every digit legible.
    int LegibleWidth() const;
    // Fits and draws the current type on the control's client rectangle.
    void Paint(platform::draw::Canvas& canvas, const QRect& client);
    // The master values of Orvisto and Brev copied into the other models (the readout writes the
    // fields of their own).
    void CopyToKestoRul();
    void CopyToHockeyPuck();
    void CopyToZenthra();
    // Once per readout, after the values are written: works out what the models show (the
    // Zenthra page, held maximum and message toggle) and asks the host to draw them again over the
    // last drawing. Painting only draws, so a repaint shows the same.
    void RedrawValues();
    // What RedrawValues has the host do: picture and values in the last DrawRect, unfitted,
    // uncleared.
    void DrawValues(platform::draw::Canvas& canvas);

signals:
    void lcdTypeChanged();
    void redrawRequested();

private:
    double smallestDigitInk(int width, int height, const TDisplayScene& scene) const;
    int findLegibleHeight(int width) const;
    int findLegibleWidth() const;
    TDCom FLCDType = dsDCKP;
    // Least sizes found, by type and width (-1: the least width): drawing to find them is slow.
    mutable std::map<std::pair<int, int>, int> FLegible;
};

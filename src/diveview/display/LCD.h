#pragma once
// The base of the emulated dive-computer displays: a background picture at a design width, text
// boxes in picture pixels of that width, fitting the picture into a rectangle and writing a text
// into a box in the segment glyphs. The number formats the display models share. UI thread only.

#include "diveview/display/LCDPicture.h"
#include "platform/draw/Canvas.h"

#include <QString>
#include <functional>

// A rectangle as edges; Right and Bottom are excluded.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TRect&) const = default;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    // Empty as a QRect when the rectangle has no area.
    QRect toQRect() const;
    static TRect From(const QRect& r) {
        return {r.left(), r.top(), r.x() + r.width(), r.y() + r.height()};
    }
};

// A text box in picture pixels of the design width. FontHeight is negative: the em size.
struct LCDTextBox {
    int X, Y, Width, Height, FontHeight, LeftAlign;
};

struct TLCDBox {
    const char* Name;
    LCDTextBox Box;
};

class TLCD;

// Told what a model draws: tools and tests name the boxes behind the recorded texts.
class TLCDTrace {
public:
    virtual ~TLCDTrace() = default;
    // A model starts drawing (its picture is next).
    virtual void ModelBegins(const TLCD& model) = 0;
    // The next text drawn goes into this box.
    virtual void BoxText(const TLCD& model, const TLCDBox& box) = 0;
};

class TLCD {
public:
    virtual ~TLCD() = default;
    // The model's name in dumps ("Orvisto", "Brev", ...).
    virtual const char* ModelName() const = 0;

    const TLCDPicture& Picture() const { return FPicture; }
    // Sets the picture and PicWidth to its width.
    void SetPicture(const TLCDPicture& picture);
    int PicWidth = 0;
    // Stored for the owner; no model fires it.
    std::function<void()> OnChange;
    // Screen pixels per picture pixel: DrawRect's width over PicWidth at the last draw.
    double Scale = 1.0;
    TRect DrawRect;
    // Not owned; null draws without telling anyone.
    TLCDTrace* Trace = nullptr;
    // Texts the last Draw left out as too small to be drawn whole (below the least size).
    int TextsLeftOut = 0;

    // Places the picture in r keeping its aspect (mode 1 at the top, 2 at the bottom, else
    // centred) and returns the height a picture hung below it gets; 0 and DrawRect unchanged for
    // an empty picture.
    int FitLCDPicture(const TRect& r, int mode);

protected:
    // Start of every Draw: false when nothing is to be drawn (an empty picture, or a drawing area
    // without area); otherwise sets Scale and stretches the picture into DrawRect.
    bool BeginDraw(platform::draw::Canvas& canvas);
    // Writes text into the box: right-aligned unless LeftAlign is 1, clipped to the box, on the
    // clear brush. A text that would not lie whole inside the box at the box's font height
    // (its run, or the ink of outline glyphs) is written at the largest height that does. A text
    // in the segment glyphs that cannot then be drawn whole (a bar lost or run into another) is
    // left out rather than drawn as something else.
    void DrawLCDText(platform::draw::Canvas& canvas, const QString& text, const TLCDBox& box);
    // Where a box overlaps a neighbour whose text reaches to the neighbour's edge: the text keeps
    // its ink a blank column right of the neighbour (a left-aligned text moves right as far as
    // that takes) or a blank row above it, written smaller where it then no longer fits its box.
    enum class TClearSide { RightOf, Above };
    void DrawLCDTextClearOf(platform::draw::Canvas& canvas, const QString& text, const TLCDBox& box,
                            const TLCDBox& neighbour, TClearSide side);
    // The same placing in another font (height taken from the box).
    void DrawBoxText(platform::draw::Canvas& canvas, const QString& text, const TLCDBox& box,
                     platform::draw::Font font);

private:
    // The box in screen pixels of the last fitting.
    TRect boxRect(const TLCDBox& box) const;
    // Writes text into the box's rectangle r with its ink inside `ink` (a part of r).
    void drawBoxText(platform::draw::Canvas& canvas, const QString& text, const TLCDBox& box,
                     platform::draw::Font font, const TRect& r, const TRect& ink);

    TLCDPicture FPicture;
};

// round() of the display code: halves go to the even neighbour.
int LCDRound(double x);
// n div 10 "." n mod 10, the sign in front for a negative n.
QString FormatTenths(int n);
// Depth-like values in display units: whole feet (unit 1); metres with one decimal below 100.
QString DepthFormat(double value, int depthUnit);
// A temperature that keeps its minus sign, limited to "-99" and "199", then the unit.
QString SignedTemperature(int value, const QString& unit);

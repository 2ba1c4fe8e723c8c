#include "diveview/display/LCD.h"

#include "diveview/display/SegmentGlyphs.h"
#include "platform/draw/GlyphFace.h"

#include <algorithm>
#include <cmath>

QRect TRect::toQRect() const {
    return QRect(Left, Top, Right - Left, Bottom - Top);
}

int LCDRound(double x) {
    constexpr double kFar = 1e9;
    return int(std::nearbyint(std::clamp(x, -kFar, kFar)));
}

QString FormatTenths(int n) {
    if (n < 0)
        return QStringLiteral("-") + FormatTenths(-n);
    return QString::number(n / 10) + QLatin1Char('.') + QString::number(n % 10);
}

QString DepthFormat(double value, int depthUnit) {
    const int whole = int(std::floor(std::clamp(value + 0.5, -1e9, 1e9)));
    if (depthUnit == 1)
        return QString::number(whole);
    const int tenths = int(std::floor(std::clamp(value * 10 + 0.5, -1e9, 1e9)));
    return tenths < 1000 ? FormatTenths(tenths) : QString::number(whole);
}

QString SignedTemperature(int value, const QString& unit) {
    if (value >= 200)
        return QStringLiteral("199") + unit;
    if (value < -99)
        return QStringLiteral("-99") + unit;
    return QString::number(value) + unit;
}

void TLCD::SetPicture(const TLCDPicture& picture) {
    FPicture = picture;
    PicWidth = picture.Width();
}

int TLCD::FitLCDPicture(const TRect& r, int mode) {
    if (FPicture.Empty())
        return 0;
    const int h = r.Bottom - r.Top;
    const int w = r.Right - r.Left;
    int a = LCDRound(h * 0.97) - 1;
    const int b = (h - a) / 2;
    int c = LCDRound(w * 0.97) - 1;
    const double ratio = double(FPicture.Width()) / FPicture.Height();
    int d;
    if (c > a * ratio) {
        c = LCDRound(a * ratio);
        d = h;
    } else {
        a = LCDRound(c / ratio);
        d = LCDRound(w / ratio);
    }
    DrawRect.Left = r.Left + (w - c) / 2;
    DrawRect.Right = DrawRect.Left + c;
    if (mode == 1) {
        DrawRect.Top = r.Top + b;
        DrawRect.Bottom = DrawRect.Top + a;
    } else if (mode == 2) {
        DrawRect.Top = r.Bottom - a - b;
        DrawRect.Bottom = r.Bottom - b;
    } else {
        DrawRect.Top = r.Top + (h - a) / 2;
        DrawRect.Bottom = DrawRect.Top + a;
    }
    return LCDRound(4.0 * d / 6);
}

bool TLCD::BeginDraw(platform::draw::Canvas& canvas) {
    TextsLeftOut = 0;
    // A control too small for the picture leaves nothing to draw in: no mirrored picture or text.
    if (FPicture.Empty() || PicWidth <= 0 || DrawRect.Width() <= 0 || DrawRect.Height() <= 0)
        return false;
    Scale = double(DrawRect.Width()) / PicWidth;
    if (Trace)
        Trace->ModelBegins(*this);
    const QRect target = DrawRect.toQRect();
    canvas.stretchDraw(target, FPicture.Rendered(target.size()), true);
    return true;
}

void TLCD::DrawLCDText(platform::draw::Canvas& canvas, const QString& text, const TLCDBox& box) {
    platform::draw::Font font = canvas.font();
    font.face = QStringLiteral("Orvisto");
    font.bold = false;
    font.glyphs = &OrvistoGlyphs();
    DrawBoxText(canvas, text, box, font);
}

namespace {

// What the text covers with its cell's top left at (0, 0): in an installed font the pen's run,
// one em high; in our own outlines their ink (a blank only places the glyphs after it).
QRectF textReach(const platform::draw::Canvas& canvas, const QString& text) {
    const platform::draw::Font& f = canvas.font();
    if (!f.glyphs)
        return QRectF(0, 0, canvas.textWidth(text), f.height);
    QRectF reach;
    int x = 0;
    for (const QChar c : text) {
        const QRectF ink = f.glyphs->outline(c, f.height).boundingRect();
        if (!ink.isEmpty())
            reach |= ink.translated(x, 0);
        x += f.glyphs->advance(c, f.height);
    }
    return reach;
}

// Where the text starts in its box r: at the aligned edge; a left-aligned text whose ink must
// begin further right than r's left moves right as far as that takes for any digits in its
// places (as far as for eights: a value does not move with its digits).
int textLeft(const platform::draw::Canvas& canvas, const QString& text, const TRect& r,
             const TRect& ink, bool leftAlign) {
    if (!leftAlign)
        return r.Right - canvas.textWidth(text);
    if (ink.Left <= r.Left)
        return r.Left;
    QString eights = text;
    for (QChar& c : eights)
        if (c.isDigit())
            c = u'8';
    const QRectF reach = textReach(canvas, eights);
    return reach.isEmpty() ? r.Left : std::max(r.Left, int(std::ceil(ink.Left - reach.left())));
}

bool fitsBox(const platform::draw::Canvas& canvas, const QString& text, const TRect& r,
             const TRect& ink, bool leftAlign) {
    const QRectF reach =
        textReach(canvas, text).translated(textLeft(canvas, text, r, ink, leftAlign), r.Top);
    if (reach.isEmpty())
        return true;
    return reach.left() >= ink.Left && reach.right() <= ink.Right && reach.top() >= ink.Top &&
           reach.bottom() <= ink.Bottom;
}

// An installed font is the system's to draw at any size (the Zenthra's design writes 6 px).
bool drawnWhole(const platform::draw::Font& font, const QString& text) {
    if (!font.glyphs)
        return true;
    return std::all_of(text.begin(), text.end(),
                       [&](QChar c) { return OrvistoGlyphWhole(c, font.height); });
}

} // namespace

TRect TLCD::boxRect(const TLCDBox& box) const {
    const LCDTextBox& b = box.Box;
    return {DrawRect.Left + LCDRound(b.X * Scale), DrawRect.Top + LCDRound(b.Y * Scale),
            DrawRect.Left + LCDRound((b.X + b.Width) * Scale),
            DrawRect.Top + LCDRound((b.Y + b.Height) * Scale)};
}

void TLCD::DrawBoxText(platform::draw::Canvas& canvas, const QString& text, const TLCDBox& box,
                       platform::draw::Font font) {
    const TRect r = boxRect(box);
    drawBoxText(canvas, text, box, font, r, r);
}

void TLCD::DrawLCDTextClearOf(platform::draw::Canvas& canvas, const QString& text,
                              const TLCDBox& box, const TLCDBox& neighbour, TClearSide side) {
    platform::draw::Font font = canvas.font();
    font.face = QStringLiteral("Orvisto");
    font.bold = false;
    font.glyphs = &OrvistoGlyphs();
    const TRect r = boxRect(box);
    const TRect other = boxRect(neighbour);
    // The neighbour's edge column or row is its own (its clip ends there); the next stays blank.
    TRect ink = r;
    if (side == TClearSide::RightOf)
        ink.Left = std::clamp(other.Right + 1, r.Left, r.Right);
    else
        ink.Bottom = std::clamp(other.Top - 1, r.Top, r.Bottom);
    drawBoxText(canvas, text, box, font, r, ink);
}

void TLCD::drawBoxText(platform::draw::Canvas& canvas, const QString& text, const TLCDBox& box,
                       platform::draw::Font font, const TRect& r, const TRect& ink) {
    font.height = -LCDRound(box.Box.FontHeight * Scale);
    canvas.setFont(font);
    const bool leftAlign = box.Box.LeftAlign == 1;
    // A value wider or taller than its box is written smaller rather than cut by the clip.
    if (!fitsBox(canvas, text, r, ink, leftAlign)) {
        const QRectF reach = textReach(canvas, text);
        double shrink = std::min(reach.width() > 0 ? ink.Width() / reach.width() : 1.0,
                                 reach.height() > 0 ? ink.Height() / reach.height() : 1.0);
        // Ink kept above a row: it grows down from the box's top.
        if (ink.Bottom < r.Bottom && reach.bottom() > 0)
            shrink = std::min(shrink, (ink.Bottom - r.Top) / reach.bottom());
        font.height = std::max(1, std::min(font.height - 1, int(font.height * shrink)));
        canvas.setFont(font);
        while (font.height > 1 && !fitsBox(canvas, text, r, ink, leftAlign)) {
            --font.height;
            canvas.setFont(font);
        }
    }
    if (!drawnWhole(font, text)) {
        ++TextsLeftOut;
        return;
    }
    canvas.setBrushClear();
    const int x = textLeft(canvas, text, r, ink, leftAlign);
    if (Trace)
        Trace->BoxText(*this, box);
    canvas.setClip(ink.toQRect());
    canvas.textOut(x, r.Top, text);
    canvas.clearClip();
}

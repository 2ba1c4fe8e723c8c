/*
 * Turns typed text into a device-sized black-on-white canvas. The text is split into lines and
 * only the first lines are kept. Each line is drawn at a top computed from the font's rounded
 * point size plus the extra spacing, with font size and spacing scaled by pixels per inch.
 */
#include "setuptool/pictures/TextPicture.h"

#include "link/files/FileHeader.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

QStringList LinesOfText(const QString& text) {
    // "\r\n" is replaced first so it counts as one break; a trailing break leaves a final empty
    // line.
    if (text.isEmpty())
        return {};
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QChar(0x2029), QChar('\n')); // paragraph separator of rich text
    plain.replace(QChar('\r'), QChar('\n'));
    return plain.split(QChar('\n'));
}

QStringList KeptTextLines(const QStringList& lines) {
    return lines.mid(0, TextLinesKept);
}

int ExtraLineSpacing(int shift, double pixelsPerInch) {
    const int value = std::clamp(shift, TextShiftMin, TextShiftMax);
    // At 120 ppi a clamped value of 1 gives 6 * 1.25 = 7.5, which rounds to 8.
    return int(std::lround((value + 5) * pixelsPerInch / 96.0));
}

int TextLineTop(int line, int fontPoints, int extraSpacing) {
    return line * (fontPoints + extraSpacing) + 5;
}

QFont DefaultTextFont(double pixelsPerInch) {
    QFont font(QStringLiteral("Small Fonts"));
    font.setStyleHint(QFont::SansSerif);
    // 7 * 96 / ppi points drawn at ppi dots per inch comes to 7 * 96 / 72 pixels at any ppi: 7
    // points at 96 ppi and 5.6 at 120 ppi.
    font.setPointSizeF(7.0 * 96.0 / (pixelsPerInch > 0 ? pixelsPerInch : 96.0));
    return font;
}

QImage RenderTextCanvas(const QStringList& lines, const QFont& font, int extraSpacing,
                        double pixelsPerInch) {
    QImage canvas(PictureWidth, PictureHeight, QImage::Format_RGB32);
    // At 96 ppi this gives 3780 dots per metre, so the canvas converts font points to pixels at
    // the given ppi.
    const int dotsPerMeter = int(std::lround((pixelsPerInch > 0 ? pixelsPerInch : 96.0) / 0.0254));
    canvas.setDotsPerMeterX(dotsPerMeter);
    canvas.setDotsPerMeterY(dotsPerMeter);
    canvas.fill(Qt::white);

    QFont drawn = font;
    drawn.setStyleStrategy(QFont::NoAntialias);
    QPainter painter(&canvas);
    painter.setFont(drawn);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(drawn, &canvas);
    const double ppi = pixelsPerInch > 0 ? pixelsPerInch : 96.0;
    const int points = int(std::lround(
        font.pointSizeF() > 0 ? font.pointSizeF() : std::max(0, font.pixelSize()) * 72.0 / ppi));
    for (int i = 0; i < TextLinesKept && i < lines.size(); ++i) {
        const int top = TextLineTop(i, points, extraSpacing);
        if (top >= PictureHeight)
            break;
        // Each line's band is cleared before drawing, so a line that overlaps the one above covers
        // it.
        painter.fillRect(0, top, PictureWidth, metrics.height(), Qt::white);
        painter.drawText(0, top + metrics.ascent(), lines[i]);
    }
    return canvas;
}

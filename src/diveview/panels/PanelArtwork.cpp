/*
 * Paints the panel pictures in code with QPainter: a gas-consumption dial face in either unit, a
 * tank label for the dial, three symbols for the bar labels, and a banded grid for the bars. px
 * converts sizes from design units. Each picture derives its strokes and text from its own pixel
 * size, so changing a size keeps the proportions. The label and dial pictures start fully
 * transparent, while the grid is opaque.
 */
#include "diveview/panels/PanelArtwork.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace {

// Design units (1000 an inch) to picture pixels (50 an inch).
int px(int units) {
    // Rounds to the nearest pixel, halves up, for non-negative units: 7196 gives (7196 + 10) / 20
    // = 360.
    return (units + 10) / 20;
}

QImage transparentPicture(int widthUnits, int heightUnits) {
    QImage picture(px(widthUnits), px(heightUnits), QImage::Format_ARGB32_Premultiplied);
    // Premultiplied ARGB filled with transparent, so only the painted shapes cover whatever the
    // picture is later drawn over.
    picture.fill(Qt::transparent);
    return picture;
}

const QColor kInk(60, 60, 60);

// A point at a dial position (degrees; 0 down, rising clockwise on the screen).
QPointF onDial(QPointF centre, double radius, double position) {
    // Position 0 gives a = -pi/2, a point one radius below the centre, because screen y grows
    // downwards. Position 90 gives a = -pi, a point to the left.
    const double a = -(position + 90) / 180 * std::numbers::pi;
    return {centre.x() + std::cos(a) * radius, centre.y() - std::sin(a) * radius};
}

} // namespace

QImage DialFaceArtwork(bool metric) {
    QImage picture = transparentPicture(7196, 7197);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const double size = std::min(picture.width(), picture.height());
    const QPointF centre(picture.width() / 2.0, picture.height() / 2.0);
    // The 360-pixel picture gives r = 179. The disc's 12-pixel pen is centred on radius 173, so
    // its outer edge lands exactly on r.
    const double r = size / 2 - 1;
    p.setPen(QPen(kInk, size / 30));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, r - size / 60, r - size / 60);
    // A tick every 30 degrees (5 litres or 0.2 cubic feet), a long one and a number every 60.
    for (int position = 0; position < 360; position += 30) {
        const bool major = position % 60 == 0;
        p.setPen(QPen(kInk, major ? size / 40 : size / 60, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(onDial(centre, r * (major ? 0.72 : 0.8), position),
                   onDial(centre, r * 0.92, position));
    }
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(int(size / 7));
    font.setBold(true);
    p.setFont(font);
    p.setPen(kInk);
    // Six numbers, one every 60 degrees: 0-50 litres or 0.4-2.0 cubic feet. The full-turn value
    // shares position 0, which reads "0" rather than "0.0".
    for (int step = 0; step < 6; ++step) {
        const QString text =
            metric ? QString::number(step * 10)
                   : (step == 0 ? QStringLiteral("0") : QString::number(step * 0.4, 'f', 1));
        const QPointF at = onDial(centre, r * 0.5, step * 60);
        const double box = size / 3;
        p.drawText(QRectF(at.x() - box / 2, at.y() - box / 2, box, box), Qt::AlignCenter, text);
    }
    font.setPixelSize(int(size / 12));
    font.setBold(false);
    p.setFont(font);
    // Placed just below the centre, away from the number at position 180, which sits at the top.
    const QString unit = metric ? QStringLiteral("l/min") : QStringLiteral("cuft/min");
    p.drawText(QRectF(centre.x() - r / 2, centre.y() + r * 0.12, r, size / 10), Qt::AlignCenter,
               unit);
    return picture;
}

QImage DialLabelArtwork() {
    QImage picture = transparentPicture(786, 788);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = picture.width(), h = picture.height();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // A tank with its valve.
    p.drawRoundedRect(QRectF(w * 0.3, h * 0.3, w * 0.4, h * 0.66), w * 0.15, w * 0.15);
    p.drawRect(QRectF(w * 0.43, h * 0.12, w * 0.14, h * 0.2));
    p.drawRect(QRectF(w * 0.35, h * 0.06, w * 0.3, h * 0.1));
    return picture;
}

QImage BarLabelArtwork() {
    QImage picture = transparentPicture(3936, 788);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = picture.width(), h = picture.height();
    const double stroke = h / 9;
    p.setPen(QPen(kInk, stroke));
    p.setBrush(Qt::NoBrush);
    // Under the bars at an eighth, half and seven eighths of the width.
    const double bubbles = w / 8, thermometer = w / 2, dumbbell = w * 7 / 8;
    p.drawEllipse(QPointF(bubbles - h * 0.12, h * 0.62), h * 0.26, h * 0.26);
    p.drawEllipse(QPointF(bubbles + h * 0.26, h * 0.3), h * 0.16, h * 0.16);
    p.drawEllipse(QPointF(bubbles + h * 0.3, h * 0.76), h * 0.1, h * 0.1);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(thermometer, h * 0.74), h * 0.17, h * 0.17);
    // The stem ends inside the filled bulb, whose top is at 0.57 h, so the round cap is hidden
    // there.
    p.setPen(QPen(kInk, stroke * 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(thermometer, h * 0.12), QPointF(thermometer, h * 0.7));
    p.setPen(QPen(kInk, stroke * 1.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(dumbbell - h * 0.45, h * 0.5), QPointF(dumbbell + h * 0.45, h * 0.5));
    p.setPen(Qt::NoPen);
    for (int side : {-1, 1})
        p.drawRoundedRect(QRectF(dumbbell + side * h * 0.36 - h * 0.1, h * 0.2, h * 0.2, h * 0.6),
                          h * 0.05, h * 0.05);
    return picture;
}

QImage BarGridArtwork() {
    // Opaque, filled with the pale field: 412 x 583 pixels.
    QImage picture(px(8246), px(11659), QImage::Format_RGB32);
    picture.fill(QColor(226, 238, 250));
    QPainter p(&picture);
    const int h = picture.height(), w = picture.width();
    // Lines thick enough to stay visible when the picture shrinks some fifteen times.
    for (int i = 1; i < 10; ++i) {
        const int y = h - i * h / 10;
        // For h = 583 each tenth band is h / 50 = 11 pixels thick, starting h / 100 = 5 pixels
        // above its line.
        p.fillRect(QRect(0, y - h / 100, w, h / 50), QColor(170, 190, 215));
    }
    for (int i = 1; i < 4; ++i) {
        const int y = h - i * h / 4;
        // Drawn after the tenth bands, so the darker band wins at half height, which both sets
        // share.
        p.fillRect(QRect(0, y - h / 80, w, h / 40), QColor(120, 140, 170));
    }
    return picture;
}

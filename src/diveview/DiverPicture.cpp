#include "diveview/DiverPicture.h"

#include <QPainter>
#include <QPainterPath>

QImage DiverCursorPicture() {
    // Drawn once at 96 x 64; the cursor stretches it to a sixth of the plot's width.
    QImage image(96, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor suit(20, 28, 40);
    // Fins, legs and body in one line from the fins (left) to the shoulders.
    QPainterPath fins;
    fins.moveTo(2, 20);
    fins.lineTo(16, 30);
    fins.lineTo(4, 36);
    fins.closeSubpath();
    p.fillPath(fins, suit);
    p.setPen(QPen(suit, 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(14, 30, 34, 36);
    p.setPen(QPen(suit, 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(34, 36, 56, 40);
    // The arm reaching forward, below the head.
    p.setPen(QPen(suit, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(54, 44, 72, 50);
    // The tank on the back.
    p.setPen(QPen(QColor(120, 90, 0), 1));
    p.setBrush(QColor(240, 190, 30));
    p.drawRoundedRect(QRectF(30, 25, 24, 7), 3, 3);
    // Head and mask: the mask sits at two thirds of the picture.
    p.setPen(Qt::NoPen);
    p.setBrush(suit);
    p.drawEllipse(QPointF(62, 40), 7, 7);
    p.setBrush(QColor(120, 200, 240));
    p.drawEllipse(QRectF(62, 38, 6, 5));
    // Bubbles rising from the regulator.
    p.setPen(QPen(QColor(70, 130, 200), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(70, 28), 3, 3);
    p.drawEllipse(QPointF(74, 18), 4, 4);
    p.drawEllipse(QPointF(80, 7), 5, 5);
    return image;
}

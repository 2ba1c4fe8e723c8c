/*
 * Draws a thermometer: the caption at the top, a rounded glass tube centred across the panel, a
 * bulb at its foot and the reading's text below. ShowReading stores the value and range and asks
 * for a repaint. Fill asks the layout code how many pixels of the column to fill for the tube's
 * current height, and paintEvent draws that many up from the tube's bottom.
 */
#include "diveview/ui/TemperaturePanel.h"

#include "diveview/layout/DiveLayout.h"

#include <QPainter>

namespace {

constexpr int kTubeWidth = 10;
constexpr int kBulb = 18;

} // namespace

TTemperaturePanel::TTemperaturePanel(QWidget* parent) : QWidget(parent) {
    setToolTip(QStringLiteral("Temp"));
    setMinimumHeight(120);
}

void TTemperaturePanel::ShowReading(double value, double lowest, double highest,
                                    const QString& text) {
    FValue = value;
    FLowest = lowest;
    // An empty text puts the highest below the lowest, the same state a new panel starts in
    // (FLowest 0, FHighest -1), and the bulb is then drawn as empty glass.
    FHighest = text.isEmpty() ? lowest - 1 : highest;
    FText = text;
    update();
}

// Leaves one text line plus 6 px for the caption above, and for the value and the bulb below; a
// 120 px panel with 16 px lines gives top 22, bottom 120-16-6-18 = 80, height 58. A panel too
// small for that gives height 0.
QRect TTemperaturePanel::tube() const {
    const int line = fontMetrics().height();
    const int top = line + 6;
    const int bottom = height() - line - 6 - kBulb;
    return QRect((width() - kTubeWidth) / 2, top, kTubeWidth, std::max(0, bottom - top));
}

int TTemperaturePanel::Fill() const {
    return divelayout::TemperatureBarFill(FValue, FLowest, FHighest, tube().height());
}

void TTemperaturePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setRenderHint(QPainter::Antialiasing);
    const int line = fontMetrics().height();
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(0, 2, width(), line), Qt::AlignHCenter, QStringLiteral("Temp"));
    const QRect t = tube();
    // The bulb starts 2 px above the tube's last row, so the two shapes overlap without a gap.
    const QRect bulb((width() - kBulb) / 2, t.bottom() - 2, kBulb, kBulb);
    const QColor glass(250, 250, 250), column(200, 30, 30), rim(110, 110, 110);
    p.setPen(QPen(rim, 1));
    p.setBrush(glass);
    p.drawRoundedRect(t.adjusted(0, -3, 0, 3), kTubeWidth / 2.0, kTubeWidth / 2.0);
    p.setBrush(FText.isEmpty() ? glass : column);
    p.drawEllipse(bulb);
    const int fill = Fill();
    if (fill > 0)
        p.fillRect(QRect(t.left() + 2, t.bottom() - fill + 1, t.width() - 3, fill + 3), column);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(0, height() - line - 3, width(), line), Qt::AlignHCenter, FText);
}

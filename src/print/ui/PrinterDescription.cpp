/*
 * Fills a PrinterDescription from a Qt printer's page layout, with pixel sizes at the printer's
 * resolution or at a given one.
 */
#include "print/ui/PrinterDescription.h"

#include <QPageLayout>
#include <QPrinter>
#include <cmath>

namespace print {

PrinterDescription DescribePrinter(const QPrinter& printer, int dotsPerInch) {
    PrinterDescription d;
    d.name = printer.printerName();
    d.copies = printer.copyCount();
    const int dpi = dotsPerInch > 0 ? dotsPerInch : printer.resolution();
    d.dotsPerInchX = d.dotsPerInchY = dpi;
    QPageLayout layout = printer.pageLayout();
    const QRect full = layout.fullRectPixels(dpi);
    d.physicalWidth = full.width();
    d.physicalHeight = full.height();
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF minimum = layout.minimumMargins();
    // Minimum margins in millimetres become dots: 5 mm at 600 dpi gives qRound(118.1) = 118.
    d.physicalOffsetX = qRound(minimum.left() * dpi / 25.4);
    d.physicalOffsetY = qRound(minimum.top() * dpi / 25.4);
    const int windowsId = layout.pageSize().windowsId();
    d.paperSize = windowsId > 0 ? windowsId : 256; // 256: a user-defined paper
    d.landscape = layout.orientation() == QPageLayout::Landscape;
    // The diagonal of one dot at the same x and y resolution: at 600 dpi, qRound(848.5) = 849.
    d.aspectXY = qRound(std::hypot(dpi, dpi));
    return d;
}

} // namespace print

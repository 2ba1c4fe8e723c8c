/*
 * Derives a report page in millimetres from a printer's description, and builds such descriptions
 * for a PDF writer. SetupReportPage() takes the paper size from the paper code when it names a
 * known paper, otherwise from the printer's physical page in dots. It then raises the requested
 * margins to the printer's unprintable offset and derives the usable width and length. Custom
 * papers in landscape are stored in portrait order; Sheet() and OnSheet() swap them back, so
 * layout sees the sheet as printed.
 */
#include "print/ReportPageSetup.h"

#include <QPageSize>
#include <cmath>
#include <stdexcept>

namespace print {

namespace {

constexpr double kMmPerInch = 25.4;

// Whole millimetres, halves to even.
double WholeMm(int dots, int dotsPerInch) {
    // Example: 4960 dots at 600 dpi is 4960 × 25.4 / 600 = 209.97, which gives 210 mm. nearbyint
    // uses the current rounding mode, to nearest by default.
    return std::nearbyint(dots * kMmPerInch / dotsPerInch);
}

} // namespace

QPageSize::PageSizeId PaperOfCode(int paperSize) {
    // Codes of zero or below name no paper. QPageSize::id maps a Windows code to its id, and to
    // Custom when no paper has that code.
    return paperSize > 0 ? QPageSize::id(paperSize) : QPageSize::Custom;
}

PrinterDescription PdfPrinterDescription(int paperSize, bool landscape) {
    const QPageSize::PageSizeId id = PaperOfCode(paperSize);
    // A code that names no paper is replaced by A4, so the PDF description always has a real size.
    return PdfPrinterDescription(QPageSize(id == QPageSize::Custom ? QPageSize::A4 : id),
                                 landscape);
}

PrinterDescription PdfPrinterDescription(const QPageSize& paper, bool landscape) {
    constexpr int kDpi = 600;
    PrinterDescription d;
    d.name = QStringLiteral("PDF");
    // A paper without a code is a user-defined one to the page setup: its size is the page's.
    const int code = paper.windowsId();
    // Papers without a Windows code get 256, which the page setup treats as user-defined.
    d.paperSize = code > 0 ? code : 256;
    // sizePixels gives the portrait size in 600 dpi dots. The width and height are swapped for
    // landscape because the description's physical sizes are of the page as oriented.
    const QSize portrait = paper.sizePixels(kDpi);
    d.dotsPerInchX = d.dotsPerInchY = kDpi;
    d.physicalWidth = landscape ? portrait.height() : portrait.width();
    d.physicalHeight = landscape ? portrait.width() : portrait.height();
    d.landscape = landscape;
    d.aspectXY = 849; // the diagonal of a 600 dpi dot
    return d;
}

platform::report::PageGeometry ReportPage::Sheet() const {
    platform::report::PageGeometry g;
    // SetupReportPage stores a custom landscape page with its portrait sizes, so width and length
    // are swapped back here to give the sheet as printed.
    const bool stored = paperSize == kCustomPaper && landscape; // kept in portrait
    g.width = stored ? length : width;
    g.length = stored ? width : length;
    g.leftMargin = leftMargin;
    g.topMargin = topMargin;
    g.rightMargin = rightMargin;
    g.bottomMargin = bottomMargin;
    g.landscape = landscape;
    return g;
}

ReportPage ReportPage::OnSheet(double sheetWidth, double sheetLength) const {
    ReportPage page = *this;
    const bool stored = paperSize == kCustomPaper && landscape; // kept in portrait
    page.width = stored ? sheetLength : sheetWidth;
    page.length = stored ? sheetWidth : sheetLength;
    // The usable sizes come from the sheet as printed, not from the stored and possibly swapped
    // width and length.
    page.pageWidth = sheetWidth - (leftMargin + rightMargin);
    page.pageLength = sheetLength - (topMargin + bottomMargin);
    return page;
}

ReportPage SetupReportPage(const PrinterDescription& printer, int leftMm, int topMm) {
    // With a zero resolution the millimetre conversions below would divide by zero, and with no
    // page there is nothing to place margins in.
    if (printer.dotsPerInchX <= 0 || printer.dotsPerInchY <= 0 || printer.physicalWidth <= 0 ||
        printer.physicalHeight <= 0)
        throw std::invalid_argument("the printer reports no page size or resolution");
    ReportPage page;
    page.printerName = printer.name;
    page.printerIndex = printer.index;
    page.copies = printer.copies;
    page.title = QString::fromLatin1(kPrintJobTitle);
    // Only the low byte of the bin number is kept.
    page.outputBin = printer.bin & 0xff;
    page.landscape = printer.landscape;

    // Codes at or above kCustomPaper are treated as user-defined even where QPageSize knows a
    // paper for them.
    const QPageSize::PageSizeId known = printer.paperSize > 0 && printer.paperSize < kCustomPaper
                                            ? QPageSize::id(printer.paperSize)
                                            : QPageSize::Custom;
    if (known != QPageSize::Custom) {
        page.paperSize = printer.paperSize;
        const QSizeF portrait = QPageSize::size(known, QPageSize::Millimeter);
        page.width = page.landscape ? portrait.height() : portrait.width();
        page.length = page.landscape ? portrait.width() : portrait.height();
    } else {
        // A user-defined paper (or none named): the printer's own page.
        page.paperSize = printer.paperSize < kCustomPaper ? printer.paperSize : kCustomPaper;
        page.width = WholeMm(printer.physicalWidth, printer.dotsPerInchX);
        page.length = WholeMm(printer.physicalHeight, printer.dotsPerInchY);
    }

    // 0.02 < 25.4 / ASPECTXY < 0.2, compared on the integer so that the bounds stay out exactly.
    const bool dotSizeUsable = printer.aspectXY > 127 && printer.aspectXY < 1270;
    page.dotSize = dotSizeUsable ? kMmPerInch / printer.aspectXY : kDefaultDotSize;

    // The unprintable offsets converted from dots to millimetres, so they can be compared with the
    // requested margins.
    const float offX =
        static_cast<float>(printer.physicalOffsetX * kMmPerInch / printer.dotsPerInchX);
    const float offY =
        static_cast<float>(printer.physicalOffsetY * kMmPerInch / printer.dotsPerInchY);
    int left = leftMm;
    int top = topMm;
    // In landscape the two margins trade places. The log page's top margin is first replaced: left
    // 12, top 77 become top 12, left 35, and after the swap left 12, top 35. Other margins simply
    // swap, for example left 18, top 10 become left 10, top 18.
    if (page.landscape) {
        if (top == kLogPageTopMm) {
            top = left;
            left = 35;
        }
        std::swap(left, top);
    }
    // The margins are raised to at least the unprintable offset. Right and bottom margins keep
    // their default of 10 mm.
    page.leftMargin = std::max<double>(left, offX);
    page.topMargin = std::max<double>(top, offY);
    page.pageWidth = page.width - (page.leftMargin + page.rightMargin);
    page.pageLength = page.length - (page.topMargin + page.bottomMargin);

    // Done after the usable sizes are computed from the landscape sizes, so only the stored width
    // and length return to portrait order: physicalHeight, the short side, becomes the width.
    if (page.paperSize == kCustomPaper && page.landscape) {
        page.width = WholeMm(printer.physicalHeight, printer.dotsPerInchY);
        page.length = WholeMm(printer.physicalWidth, printer.dotsPerInchX);
    }
    return page;
}

} // namespace print

#pragma once
// A report's page from the printer's description: paper, orientation, margins raised to the
// unprintable border, the usable page and the size of a printer dot. Pure; the printer is read
// elsewhere.

#include "platform/report/ReportDefinition.h"

#include <QPageSize>
#include <QString>

namespace print {

// What a printer reports of itself, in device dots where not said otherwise.
struct PrinterDescription {
    QString name;
    int index = -1; // -1: the default printer
    int copies = 1;
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;
    int dotsPerInchX = 600;
    int dotsPerInchY = 600;
    int physicalWidth = 4960; // of the page as oriented
    int physicalHeight = 7016;
    int paperSize = 9; // the Windows paper code (9: A4)
    int bin = 0;
    bool landscape = false;
    int aspectXY = 848; // the diagonal of a dot; 0 when the printer reports none
};

inline constexpr int kCustomPaper = 27;
inline constexpr double kDefaultDotSize = 0.06;
inline constexpr char kPrintJobTitle[] = "Fathomlog";

struct ReportPage {
    QString printerName;
    int printerIndex = -1;
    int copies = 1;
    int outputBin = 0;
    QString title;
    int paperSize = 9; // below 27 the Windows code, else kCustomPaper
    bool landscape = false;
    // The page as the report stores it: for a custom paper in landscape the portrait sizes.
    double width = 0;
    double length = 0;
    double leftMargin = 0;
    double topMargin = 0;
    double rightMargin = 10;
    double bottomMargin = 10;
    double pageWidth = 0; // usable: width - (left + right margins), as printed
    double pageLength = 0;
    double dotSize = kDefaultDotSize;

    // The sheet as printed, with the margins, for the layout.
    platform::report::PageGeometry Sheet() const;
    // The same page on a sheet of another size as printed, its margins kept.
    ReportPage OnSheet(double sheetWidth, double sheetLength) const;
};

// Throws std::invalid_argument when the printer reports no resolution or no page: its margins
// would be made up.
ReportPage SetupReportPage(const PrinterDescription& printer, int leftMm, int topMm);

// The paper a stored Windows paper code names, Custom for a code no paper has: the print dialog
// puts it on the printer and the PDF writer prints on it, so that both print on the same sheet.
QPageSize::PageSizeId PaperOfCode(int paperSize);

// A PDF writer's description at 600 dpi with no unprintable border, on the paper (Windows code;
// A4 when unknown, the PDF printer's own paper) and in the orientation given: reports written to
// PDF without a printer.
PrinterDescription PdfPrinterDescription(int paperSize, bool landscape);
// The same on a paper given whole, also one without a code or of the user's own size.
PrinterDescription PdfPrinterDescription(const QPageSize& paper, bool landscape);

// The margins of the reports: left, top in millimetres.
inline constexpr int kReportLeftMm = 18;
inline constexpr int kReportTopMm = 10;
inline constexpr int kLogPageLeftMm = 12;
inline constexpr int kLogPageTopMm = 77;

} // namespace print

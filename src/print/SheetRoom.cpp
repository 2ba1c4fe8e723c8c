#include "print/SheetRoom.h"

#include "platform/report/ReportLayout.h"

#include <cmath>

namespace print {

namespace {

QString Millimetres(double width, double length, bool roundUp) {
    const auto whole = [roundUp](double mm) {
        return QString::number(roundUp ? std::ceil(mm - 1e-6) : std::round(mm));
    };
    return QStringLiteral("%1 x %2 mm").arg(whole(width), whole(length));
}

} // namespace

QString PaperName(const QPageSize& paper) {
    if (paper.id() != QPageSize::Custom)
        return paper.name();
    const QSizeF size = paper.size(QPageSize::Millimeter);
    return QStringLiteral("Custom %1").arg(Millimetres(size.width(), size.height(), false));
}

QString SheetTooSmallText(const QString& report, const QString& paper,
                          const platform::report::PageGeometry& sheet,
                          const platform::report::SheetSize& least) {
    // A report too wide for the sheet was measured with its texts wrapped to that width, so its
    // length then says nothing of what a wider sheet needs: only the width is named.
    const bool tooNarrow = sheet.width + 1e-6 < least.width;
    const QString needed = tooNarrow
                               ? QStringLiteral("%1 mm wide").arg(std::ceil(least.width - 1e-6))
                               : Millimetres(least.width, least.length, true);
    return QStringLiteral("The report \"%1\" does not fit on the paper %2 (%3 as printed): it "
                          "needs a sheet of at least %4. Nothing was printed; choose a larger "
                          "paper.")
        .arg(report, paper.trimmed(), Millimetres(sheet.width, sheet.length, false), needed);
}

platform::report::DisplayList LayOutOnSheet(const platform::report::ReportDefinition& definition,
                                            const platform::report::ReportRows& rows,
                                            const QString& report, const QString& paper) {
    if (!platform::report::SheetHolds(definition))
        throw SheetTooSmall(SheetTooSmallText(report, paper, definition.page,
                                              platform::report::LeastSheet(definition))
                                .toStdString());
    return platform::report::LayOut(definition, rows);
}

} // namespace print

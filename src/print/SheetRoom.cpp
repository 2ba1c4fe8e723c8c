#include "print/SheetRoom.h"

#include "platform/report/ReportLayout.h"

#include <algorithm>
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

NeededSheet FindNeededSheet(const platform::report::ReportDefinition& definition,
                            const SheetReport& forSheet) {
    using platform::report::PageGeometry;
    constexpr double kHair = 1e-6;
    constexpr int kRounds = 8;
    const PageGeometry& given = definition.page;
    // A sheet no wider or longer than its margins has no page at all.
    const double leastWidth = given.leftMargin + given.rightMargin + 1;
    const double leastLength = given.topMargin + given.bottomMargin + 1;
    platform::report::SheetSize least = platform::report::LeastSheet(definition);
    NeededSheet needed;
    needed.wider = given.width + kHair < std::max(least.width, leastWidth);
    needed.longer = given.length + kHair < std::max(least.length, leastLength);
    // The report laid out for a larger sheet may need more again (a wider page, a taller
    // picture), and what length it needs shows only at the width it prints on: the sheet widens
    // first, then lengthens, until one holds it, never below the one given.
    PageGeometry tried = given;
    const auto holds = [&] {
        platform::report::ReportDefinition laidOut = forSheet ? forSheet(tried) : definition;
        laidOut.page = tried;
        if (platform::report::SheetHolds(laidOut))
            return true;
        least = platform::report::LeastSheet(laidOut);
        return false;
    };
    for (int round = 0; round < kRounds; ++round) {
        const PageGeometry before = tried;
        tried.width = std::max({tried.width, std::ceil(least.width - kHair), leastWidth});
        bool found = holds();
        if (!found) {
            tried.width = std::max(tried.width, std::ceil(least.width - kHair));
            tried.length = std::max({tried.length, std::ceil(least.length - kHair), leastLength});
            found = holds();
        }
        if (found) {
            needed.holding = platform::report::SheetSize{tried.width, tried.length};
            break;
        }
        if (tried == before)
            break; // no larger sheet is asked for: none found
    }
    return needed;
}

QString SheetTooSmallText(const QString& report, const QString& paper,
                          const platform::report::PageGeometry& sheet, const NeededSheet& needed) {
    QString needs;
    if (needed.holding) {
        // Only the width when the sheet's own length holds the report at that width.
        const bool widthOnly = needed.holding->length <= sheet.length + 1e-6;
        needs = widthOnly
                    ? QStringLiteral("a sheet of at least %1 mm wide")
                          .arg(std::ceil(needed.holding->width - 1e-6))
                    : QStringLiteral("a sheet of at least %1")
                          .arg(Millimetres(needed.holding->width, needed.holding->length, true));
    } else {
        needs = needed.wider && needed.longer ? QStringLiteral("a wider and longer sheet")
                : needed.longer               ? QStringLiteral("a longer sheet")
                                              : QStringLiteral("a wider sheet");
    }
    return QStringLiteral("The report \"%1\" does not fit on the paper %2 (%3 as printed): it "
                          "needs %4. Nothing was printed; choose a larger paper.")
        .arg(report, paper.trimmed(), Millimetres(sheet.width, sheet.length, false), needs);
}

platform::report::DisplayList LayOutOnSheet(const platform::report::ReportDefinition& definition,
                                            const platform::report::ReportRows& rows,
                                            const QString& report, const QString& paper,
                                            const SheetReport& forSheet) {
    if (!platform::report::SheetHolds(definition))
        throw SheetTooSmall(
            SheetTooSmallText(report, paper, definition.page, FindNeededSheet(definition, forSheet))
                .toStdString());
    return platform::report::LayOut(definition, rows);
}

} // namespace print

#include "print/LogbookListReport.h"

#include "platform/report/TextMeasure.h"
#include "print/ReportPens.h"

#include <algorithm>
#include <stdexcept>

namespace print {

using namespace platform::report;

namespace {

Printable Text(const QString& name, ItemKind kind, const RectMm& bounds, const ReportFont& font) {
    Printable p;
    p.name = name;
    p.kind = kind;
    p.bounds = bounds;
    p.font = font;
    return p;
}

Printable Frame(const QString& name, double left, double top, double width, double height,
                int penPixels) {
    Printable p;
    p.name = name;
    p.kind = ItemKind::Shape;
    p.shape = ShapeKind::Rectangle;
    p.bounds = {left, top, left + width, top + height};
    p.penWidth = PenMm(penPixels);
    return p;
}

} // namespace

QStringList ListFields(const std::vector<ListColumn>& columns) {
    QStringList fields;
    for (const ListColumn& c : columns)
        if (c.visible)
            fields << c.field;
    return fields;
}

ReportDefinition BuildLogbookList(const LogbookListInput& input) {
    const int s = std::clamp(input.fontSize, kMinListFontSize, kMaxListFontSize);
    ReportDefinition report;
    report.title = QStringLiteral("Fathomlog - Logbook");

    Band header;
    header.name = QStringLiteral("TitleBand2");
    header.kind = BandKind::PageHeader;
    header.height = s * 15.0 / 10;
    ReportFont titleFont{QStringLiteral("Arial"), double(s * 12 / 10), true, input.colour};
    const double titleHeight = s * 6.0 / 10;
    const QString logbook = QStringLiteral("Logbook");
    const double logbookWidth = TextWidthMm(titleFont, logbook);
    Printable logbookLabel = Text(QStringLiteral("QRLabelLogbook2"), ItemKind::Label,
                                  RectOfSize(0, 0, logbookWidth, titleHeight), titleFont);
    logbookLabel.text = logbook;
    header.items.push_back(logbookLabel);
    titleFont.bold = false;
    Printable fileLabel =
        Text(QStringLiteral("QRLabelFile2"), ItemKind::Label,
             RectOfSize(logbookWidth + 2, 0,
                        std::min(TextWidthMm(titleFont, input.fileLabel),
                                 std::max(0.0, input.pageWidth - logbookWidth - 2)),
                        titleHeight),
             titleFont);
    fileLabel.text = input.fileLabel;
    header.items.push_back(fileLabel);

    Band detail;
    detail.name = QStringLiteral("DetailBand2");
    detail.kind = BandKind::Detail;
    const float r = float(s * 5.3 / 10); // single precision, as the band height is kept
    detail.height = r;

    const double t = s * 2.0 / 10;
    const ReportFont boldFont{QStringLiteral("Arial"), double(s), true, input.colour};
    const ReportFont textFont{QStringLiteral("Arial"), double(s), false, input.colour};
    std::vector<const ListColumn*> printed;
    std::vector<double> widths;
    double designed = 0;
    for (const ListColumn& c : input.columns) {
        if (!c.visible)
            continue;
        if (c.titleTextHeight <= 0)
            throw std::invalid_argument("the column \"" + c.title.toStdString() +
                                        "\" has a title of no height");
        const double width = double(r) * c.width / c.titleTextHeight;
        if (designed + width > input.pageWidth)
            break;
        designed += width;
        printed.push_back(&c);
        widths.push_back(width);
    }
    // A value is never cut: its column takes its widest text and the gap after it (the first
    // column also the half gap its text keeps from the frame's left line).
    double values = 0, freeTexts = 0;
    for (std::size_t i = 0; i < printed.size(); ++i) {
        if (printed[i]->freeText) {
            freeTexts += widths[i];
            continue;
        }
        const double gaps = i == 0 ? t * 1.5 : t;
        for (std::size_t row = 0; row < input.rows.rows.size(); ++row)
            widths[i] = std::max(
                widths[i],
                TextWidthMm(textFont, input.rows.value(int(row), printed[i]->field)) + gaps);
        values += widths[i];
    }
    // The free texts give up the room the values took, each down to its title at the least;
    // when that is not room enough, the last columns are left out.
    while (!printed.empty() && values + freeTexts > input.pageWidth + 1e-9) {
        double floors = 0;
        std::vector<double> floor(printed.size(), 0);
        for (std::size_t i = 0; i < printed.size(); ++i)
            if (printed[i]->freeText) {
                floor[i] = std::min(widths[i], TextWidthMm(boldFont, printed[i]->title) +
                                                   (i == 0 ? t * 1.5 : t));
                floors += floor[i];
            }
        if (freeTexts > floors && values + floors <= input.pageWidth) {
            const double share = (input.pageWidth - values - floors) / (freeTexts - floors);
            for (std::size_t i = 0; i < printed.size(); ++i)
                if (printed[i]->freeText)
                    widths[i] = floor[i] + (widths[i] - floor[i]) * share;
            break;
        }
        (printed.back()->freeText ? freeTexts : values) -= widths.back();
        printed.pop_back();
        widths.pop_back();
    }
    std::vector<double> bounds{0};
    for (const double width : widths)
        bounds.push_back(bounds.back() + width);

    const double frameHeight = s * 6.6 / 10;
    const int n = int(printed.size()) - 1;
    for (int i = 0; i <= n; ++i) {
        const ListColumn& c = *printed[size_t(i)];
        const double bi = bounds[size_t(i)];
        const double bn = bounds[size_t(i) + 1];
        double frameLeft = bi - t / 2;
        double frameWidth = bn - bi;
        if (i == 0) {
            frameLeft = bi;
            frameWidth = bn - bi - t / 2;
        } else if (i == n) {
            frameWidth = bn - bi + t / 2;
        }
        // Texts start half a gap inside their frame; the first frame starts on the boundary.
        const double textLeft = frameLeft + t / 2;
        const double textWidth = bn - t - textLeft;
        Printable title = Text(QStringLiteral("ColumnTitle%1").arg(i), ItemKind::Label,
                               RectOfSize(textLeft, header.height * 2 / 3, textWidth, r), boldFont);
        title.text = c.title;
        title.alignment = c.titleAlignment;
        header.items.push_back(title);
        header.items.push_back(Frame(QStringLiteral("ColumnTitleFrame%1").arg(i), frameLeft,
                                     header.height - frameHeight, frameWidth, frameHeight, 2));
        Printable text = Text(QStringLiteral("ColumnText%1").arg(i), ItemKind::FieldText,
                              RectOfSize(textLeft, s * 1.0 / 10, textWidth, r), textFont);
        text.field = c.field;
        text.alignment = c.alignment;
        detail.items.push_back(text);
        detail.items.push_back(Frame(QStringLiteral("ColumnCellFrame%1").arg(i), frameLeft, 0,
                                     frameWidth, s * 6.0 / 10, 1));
    }
    detail.enabled = n >= 0; // no column fits: the page header alone
    report.bands.push_back(std::move(header));
    report.bands.push_back(std::move(detail));
    return report;
}

} // namespace print

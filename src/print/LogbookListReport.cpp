#include "print/LogbookListReport.h"

#include "platform/report/TextMeasure.h"
#include "print/LeftOutColumns.h"
#include "print/ReportPens.h"

#include <QSet>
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

// A printed column's width and the least it can do with, in millimetres.
struct ColumnRoom {
    double width = 0;
    double least = 0;
    bool freeText = false;
};

// Takes `excess` from the columns of one kind, each giving in proportion to what it has above its
// least width; what they could not give stays in `excess`.
void GiveUpRoom(std::vector<ColumnRoom>& rooms, bool freeText, double& excess) {
    double spare = 0;
    for (const ColumnRoom& room : rooms)
        if (room.freeText == freeText)
            spare += room.width - room.least;
    if (spare <= 0 || excess <= 0)
        return;
    const double given = std::min(excess, spare);
    for (ColumnRoom& room : rooms)
        if (room.freeText == freeText)
            room.width -= (room.width - room.least) * given / spare;
    excess -= given;
}

// How many columns from the start print within `pageWidth`, their widths set. The columns of
// values first give up the room beyond their titles and values (nothing is cut), then the names
// theirs down to their titles; only when that is not room enough is the last column left out.
// The first column always prints.
std::size_t FitColumns(std::vector<ColumnRoom>& rooms, double pageWidth) {
    constexpr double kHair = 1e-9;
    for (std::size_t n = rooms.size(); n > 0; --n) {
        std::vector<ColumnRoom> tried(rooms.begin(), rooms.begin() + std::ptrdiff_t(n));
        double excess = -pageWidth;
        for (const ColumnRoom& room : tried)
            excess += room.width;
        GiveUpRoom(tried, false, excess);
        GiveUpRoom(tried, true, excess);
        if (excess <= kHair) {
            rooms = std::move(tried);
            return n;
        }
    }
    // Not even the first column fits: it keeps its least width past the page, so that the sheet
    // is found too narrow rather than a list without a dive printed.
    rooms.resize(std::min<std::size_t>(rooms.size(), 1));
    for (ColumnRoom& room : rooms)
        room.width = room.least;
    return rooms.size();
}

// Every page names the shown columns that found no room on it, so that a reader knows the list
// is not the whole of what the dive list shows.
Band LeftOutFooter(const std::vector<const ListColumn*>& leftOut, const ReportFont& font,
                   double pageWidth) {
    QStringList titles;
    for (const ListColumn* c : leftOut)
        titles << c->title;
    const QString text = LeftOutColumnsText(titles);
    const double gap = font.size / 10;
    const double height = double(WrapText(font, text, pageWidth).size()) * LineHeightMm(font);
    Band footer;
    footer.name = QStringLiteral("LeftOutBand2");
    footer.kind = BandKind::PageFooter;
    footer.height = gap + height;
    Printable line = Text(QStringLiteral("QRLabelLeftOut2"), ItemKind::Memo,
                          RectOfSize(0, gap, pageWidth, height), font);
    line.text = text;
    line.stretch = false;
    footer.items.push_back(line);
    return footer;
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
    std::vector<ColumnRoom> rooms;
    for (const ListColumn& c : input.columns) {
        if (!c.visible)
            continue;
        if (c.titleTextHeight <= 0)
            throw std::invalid_argument("the column \"" + c.title.toStdString() +
                                        "\" has a title of no height");
        // A value is never cut: its column takes its widest text and the gap after it (the
        // first column also the half gap its text keeps from the frame's left line). Its title
        // and its values are the least it keeps; a name keeps its title.
        const double gaps = printed.empty() ? t * 1.5 : t;
        ColumnRoom room;
        room.freeText = c.freeText;
        room.width = double(r) * c.width / c.titleTextHeight;
        room.least = TextWidthMm(boldFont, c.title) + gaps;
        if (!c.freeText) {
            QSet<QString> texts; // a list repeats its values: each is measured once
            for (std::size_t row = 0; row < input.rows.rows.size(); ++row)
                texts.insert(input.rows.value(int(row), c.field));
            for (const QString& text : texts) {
                const double value = TextWidthMm(textFont, text) + gaps;
                room.width = std::max(room.width, value);
                room.least = std::max(room.least, value);
            }
        }
        room.least = std::min(room.least, room.width);
        printed.push_back(&c);
        rooms.push_back(room);
    }
    const std::size_t fitting = FitColumns(rooms, input.pageWidth);
    const std::vector<const ListColumn*> leftOut(printed.begin() + std::ptrdiff_t(fitting),
                                                 printed.end());
    printed.resize(fitting);
    std::vector<double> widths;
    for (const ColumnRoom& room : rooms)
        widths.push_back(room.width);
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
    detail.enabled = n >= 0; // no column shown: the page header alone
    report.bands.push_back(std::move(header));
    report.bands.push_back(std::move(detail));
    if (!leftOut.empty())
        report.bands.push_back(LeftOutFooter(leftOut, textFont, input.pageWidth));
    return report;
}

} // namespace print

/*
 * Builds the statistics report's definition from figures that arrive as texts. It makes a page
 * header with the bold "Logbook" title and the file label, then body bands for each ticked
 * section, in the order of StatisticsSections(). Every size is derived from the font size s: E is
 * a row height, F a top inset, w a gap kept inside each cell's right edge, and h half that gap.
 * The depth table fits five columns to their widest texts and drops trailing ones that find no
 * room. The count column width o and the name column width m are computed once, so every group's
 * table lines up.
 */
#include "print/StatisticsReport.h"

#include "platform/report/TextMeasure.h"
#include "print/LeftOutColumns.h"
#include "print/ReportPens.h"

#include <algorithm>

namespace print {

using namespace platform::report;

namespace {

// A text item in the given box, left-aligned unless told otherwise.
Printable Label(const QString& name, const QString& text, const RectMm& bounds,
                const ReportFont& font, Qt::Alignment alignment = Qt::AlignLeft) {
    Printable p;
    p.name = name;
    p.kind = ItemKind::Label;
    p.text = text;
    p.bounds = bounds;
    p.font = font;
    p.alignment = alignment;
    return p;
}

// An outlined rectangle with its pen width from penPixels; headers use 2, rows 1.
Printable Cell(const QString& name, const RectMm& bounds, int penPixels) {
    Printable p;
    p.name = name;
    p.kind = ItemKind::Shape;
    p.shape = ShapeKind::Rectangle;
    p.bounds = bounds;
    p.penWidth = PenMm(penPixels);
    return p;
}

// A rule of zero height, built from a cell with a one-pixel pen and then turned into a horizontal
// line.
Printable Line(const QString& name, double left, double top, double width) {
    Printable p = Cell(name, RectOfSize(left, top, width, 0), 1);
    p.shape = ShapeKind::HorizontalLine;
    return p;
}

Band BodyBand(const QString& name, double height) {
    Band b;
    b.name = name;
    b.kind = BandKind::Body;
    b.height = height;
    return b;
}

} // namespace

// Index i here matches input.sections[i], since the loop below walks both by position. Sections 0
// and 1 have no groups and are handled by index; a group's bool asks for a closing rule.
const std::array<StatisticsSection, 9>& StatisticsSections() {
    static const std::array<StatisticsSection, 9> sections = {{
        {"Logbook", {}},
        {"Nitrox Dives", {}},
        {"Dive Site",
         {{"Location", true},
          {"Site", true},
          {"Platform", true},
          {"Water", true},
          {"Bottom", false}}},
        {"Buddies", {{"Buddy", false}}},
        {"Conditions", {{"Weather", true}, {"Surface", true}, {"Underwater", false}}},
        {"Gear", {{"Suit", true}, {"Gear", false}}},
        {"Activities", {{"Activity", false}}},
        {"Type", {{"Type", false}}},
        {"Fish", {{"Fish", false}}},
    }};
    return sections;
}

ReportDefinition BuildStatisticsReport(const StatisticsReportInput& input) {
    // For s = 10: header height 7, title height 6, E = 5.3, F = 0.8, w = 2, h = 1.
    const int s = input.fontSize;
    ReportDefinition report;
    report.title = QStringLiteral("Fathomlog - Statistics");

    Band header;
    header.name = QStringLiteral("TitleBand3");
    header.kind = BandKind::PageHeader;
    header.height = s * 7.0 / 10;
    // s * 12 / 10 is integer division before the conversion, so s = 9 gives a size of 10, not
    // 10.8.
    ReportFont titleFont{QStringLiteral("Arial"), double(s * 12 / 10), true, input.colour};
    const double titleHeight = s * 6.0 / 10;
    const QString logbook = QStringLiteral("Logbook");
    const double logbookWidth = TextWidthMm(titleFont, logbook);
    header.items.push_back(Label(QStringLiteral("QRLabelLogbook3"), logbook,
                                 RectOfSize(0, 0, logbookWidth, titleHeight), titleFont));
    titleFont.bold = false;
    // The file label starts 2 mm after "Logbook" and is clipped to the room left on the page,
    // never to a negative width.
    header.items.push_back(
        Label(QStringLiteral("QRLabelFile3"), input.fileLabel,
              RectOfSize(logbookWidth + 2, 0,
                         std::min(TextWidthMm(titleFont, input.fileLabel),
                                  std::max(0.0, input.pageWidth - logbookWidth - 2)),
                         titleHeight),
              titleFont));
    report.bands.push_back(std::move(header));

    const double E = s * 5.3 / 10;
    const double F = s * 0.8 / 10;
    const double w = s * 2.0 / 10;
    const double h = w / 2;
    // The window's pixel widths are scaled by s / 26; for example 114 px at s = 10 gives about
    // 43.85 mm.
    double o = double(input.countColumnPixels) * s / 26;
    double m = double(input.textColumnPixels) * s / 26;
    double u = double(input.depthColumnPixels) * s / 26;
    QStringList depthHeaders{"Depth Range", "Dive Count", "Dive Time", "Average", "Sum of Depths"};
    // When five default-width depth columns overflow the page, the short headers are used and each
    // default becomes a fifth of the page.
    if (input.pageWidth < 5 * u) {
        depthHeaders = QStringList{"Depth", "Count", "Time", "Average", "Sum"};
        u = input.pageWidth / 5;
    }
    const ReportFont font{QStringLiteral("Arial"), double(s), false, input.colour};
    // A figure and a header are never cut: a column is at least as wide as its widest text and a
    // gap, so that the text stays inside its cell.
    std::array<double, 5> need{};
    // Each column needs its header width plus the gap w; rows with fewer than five texts only
    // widen the columns they have.
    for (size_t j = 0; j < 5; ++j)
        need[j] = TextWidthMm(font, depthHeaders[int(j)]) + w;
    for (const QStringList& row : input.depthRows)
        for (int j = 0; j < 5 && j < row.size(); ++j)
            need[size_t(j)] = std::max(need[size_t(j)], TextWidthMm(font, row[j]) + w);
    // The last columns that find no room even at their least are left out (the first always
    // prints), and a line under the table names them.
    int columns = 5;
    double least = 0;
    for (const double n : need)
        least += n;
    // Needs of 30, 25, 25, 20, 20 on a 100 mm page sum to 120, so column 4 goes; 100 is not above
    // 100, so four columns stay.
    while (columns > 1 && least > input.pageWidth) {
        --columns;
        least -= need[size_t(columns)];
    }
    // Columns wider than their texts give up room to those that need it, down to their texts.
    std::array<double, 5> widths{};
    double total = 0, surplus = 0;
    for (size_t j = 0; j < size_t(columns); ++j) {
        widths[j] = std::max(u, need[j]);
        total += widths[j];
        surplus += widths[j] - need[j];
    }
    // Every surplus shrinks by the same factor. Widths 44, 44 with needs 30, 40 on an 80 mm page
    // give keep = 1 − 8/18, so the widths become 37.8 and 42.2. At keep 0 each column is exactly
    // its need.
    if (total > input.pageWidth && surplus > 0) {
        const double keep = std::max(0.0, 1 - (total - input.pageWidth) / surplus);
        for (size_t j = 0; j < size_t(columns); ++j)
            widths[j] = need[j] + (widths[j] - need[j]) * keep;
    }
    // xs holds the column left edges; xs[columns] is the whole table's width.
    std::array<double, 6> xs{};
    for (size_t j = 0; j < size_t(columns); ++j)
        xs[j + 1] = xs[j] + widths[j];
    const double depthWidth = xs[size_t(columns)];
    // The count column keeps its header and its widest count; the names take the room it
    // leaves. Where a name needs more, the count column gives up its room down to its texts, and
    // a name still longer wraps onto further lines: names that differ only at their ends must
    // never print alike.
    double countLeast = TextWidthMm(font, QStringLiteral("Dive Count")) + w;
    double widestName = 0;
    for (const StatisticsSection& section : StatisticsSections())
        for (const StatisticsGroup& group : section.groups)
            widestName =
                std::max(widestName, TextWidthMm(font, QString::fromLatin1(group.label)) + w);
    for (const auto& [group, rows] : input.counts)
        for (const QStringList& row : rows) {
            countLeast = std::max(countLeast, TextWidthMm(font, row.value(1)) + w);
            widestName = std::max(widestName, TextWidthMm(font, row.value(0)) + w);
        }
    // The count column never drops below its header and widest count. If names need more room, it
    // shrinks toward pageWidth − widestName but not below countLeast. For example, page 150,
    // widest name 120 and countLeast 25 give o = 30.
    o = std::max(o, countLeast);
    if (input.pageWidth - o < widestName)
        o = std::max(countLeast, input.pageWidth - widestName);
    // The names' column keeps room for a letter a line: on a page too narrow for that the table
    // runs past it, and the sheet is found too narrow rather than the names printed in no room.
    m = std::max(input.pageWidth - o, TextWidthMm(font, QStringLiteral("W")) + w);
    // Count cells start at m − h, so their width is o + h for their right edge to land on the page
    // edge.
    const double M = o + h;
    const ReportFont bold{QStringLiteral("Arial"), double(s), true, input.colour};
    const QString dives = QStringLiteral("Dive Count");

    // Makes the first group of every section after a printed one start a new page; the logbook and
    // nitrox bands never set it.
    bool printedBefore = false;
    const auto& sections = StatisticsSections();
    for (size_t section = 0; section < sections.size(); ++section) {
        if (!input.sections[section])
            continue;
        const StatisticsSection& sec = sections[section];
        const QString title = QString::fromLatin1(sec.title);
        // For example, "Dive Site" becomes "DiveSiteTitle".
        const QString titleName = QString(title).remove(QLatin1Char(' ')) + QStringLiteral("Title");
        if (section == 0) {
            // The columns left out are named under the title, above the table they belong to.
            const QString leftOutText =
                columns < 5 ? LeftOutColumnsText(depthHeaders.mid(columns)) : QString();
            // The note's height is its wrapped line count across the page times the line height,
            // and zero when all columns print. The header band stacks the title row, the note and
            // the column-header row.
            const double note = columns < 5
                                    ? double(WrapText(font, leftOutText, input.pageWidth).size()) *
                                          LineHeightMm(font)
                                    : 0;
            Band head = BodyBand(QStringLiteral("LogbookHeader"), 2 * E + note);
            head.items.push_back(
                Label(titleName, title, RectOfSize(0, F, depthWidth, E - F), bold));
            if (columns < 5) {
                Printable leftOut = Label(QStringLiteral("LogbookLeftOut"), leftOutText,
                                          RectOfSize(0, E, input.pageWidth, note), font);
                leftOut.kind = ItemKind::Memo;
                leftOut.stretch = false;
                head.items.push_back(leftOut);
            }
            for (int j = 0; j < columns; ++j) {
                const double x = xs[size_t(j)], width = widths[size_t(j)];
                // Header texts start at the column edge and end w short of it; the cell starts h
                // to the left.
                head.items.push_back(Label(QStringLiteral("LogbookHead%1").arg(j), depthHeaders[j],
                                           RectOfSize(x, note + E + F, width - w, E - F), font));
                head.items.push_back(Cell(QStringLiteral("LogbookHeadCell%1").arg(j),
                                          RectOfSize(x - h, note + E, width, E), 2));
            }
            report.bands.push_back(std::move(head));
            for (const QStringList& row : input.depthRows) {
                Band line = BodyBand(QStringLiteral("LogbookRow"), E);
                // Ties each row to its header band, so that band can be repeated where the table
                // continues on a further page.
                line.heading = QStringLiteral("LogbookHeader");
                for (int j = 0; j < columns && j < row.size(); ++j) {
                    const double x = xs[size_t(j)], width = widths[size_t(j)];
                    // Right-aligned in a box shifted left by w: its right edge is x + width − w,
                    // which is h inside the cell's right edge at x − h + width.
                    line.items.push_back(Label(QStringLiteral("LogbookText%1").arg(j), row[j],
                                               RectOfSize(x - w, F, width, E - F), font,
                                               Qt::AlignRight));
                    line.items.push_back(Cell(QStringLiteral("LogbookCell%1").arg(j),
                                              RectOfSize(x - h, 0, width, E), 1));
                }
                report.bands.push_back(std::move(line));
            }
            Band footer = BodyBand(QStringLiteral("LogbookFooter"), E);
            // The rule sits just above the footer's top, closing the table under its last row.
            footer.items.push_back(Line(QStringLiteral("LogbookLine"), -h, -0.1, depthWidth));
            report.bands.push_back(std::move(footer));
            printedBefore = true;
            continue;
        }
        if (section == 1) {
            Band head = BodyBand(QStringLiteral("NitroxHeader"), E);
            // m + M spans the name and count columns together, the same width as every group
            // table.
            head.items.push_back(Label(titleName, title, RectOfSize(0, F, m + M, E - F), bold));
            report.bands.push_back(std::move(head));
            Band line = BodyBand(QStringLiteral("NitroxRow"), E);
            // A sentence with a figure in it: it wraps on a narrow page rather than being cut.
            Printable nitrox = Label(QStringLiteral("QRLabelNitroxText"),
                                     input.nitroxBefore + QLatin1Char(' ') + input.nitroxCount +
                                         QLatin1Char(' ') + input.nitroxAfter,
                                     RectOfSize(0, F, m + M, E - F), font);
            // A memo, so the joined sentence wraps on a narrow page instead of being cut.
            nitrox.kind = ItemKind::Memo;
            line.items.push_back(nitrox);
            report.bands.push_back(std::move(line));
            printedBefore = true;
            continue;
        }
        bool first = true;
        for (const StatisticsGroup& group : sec.groups) {
            const QString label = QString::fromLatin1(group.label);
            // The first group's header is two rows high, carrying the section title above the
            // column labels.
            Band head = BodyBand(label + QStringLiteral("Header"), first ? 2 * E : E);
            head.forceNewPage = first && printedBefore;
            const double labelTop = first ? E + F : F;
            const double cellTop = first ? E : 0;
            if (first)
                head.items.push_back(Label(titleName, title, RectOfSize(0, F, m + M, E - F), bold));
            head.items.push_back(Label(label + QStringLiteral("Label"), label,
                                       RectOfSize(0, labelTop, m - w, E - F), font));
            head.items.push_back(Label(label + QStringLiteral("CountLabel"), dives,
                                       RectOfSize(m, labelTop, M - w, E - F), font));
            head.items.push_back(
                Cell(label + QStringLiteral("HeadCell"), RectOfSize(-h, cellTop, m, E), 2));
            head.items.push_back(
                Cell(label + QStringLiteral("CountHeadCell"), RectOfSize(m - h, cellTop, M, E), 2));
            report.bands.push_back(std::move(head));
            // A group with no counts prints only its header and, if asked for, its footer.
            const auto rows = input.counts.find(label);
            if (rows != input.counts.end())
                for (const QStringList& row : rows->second) {
                    const QString name = row.value(0);
                    // A name that fits in m − w takes one line; otherwise it takes as many lines
                    // as it wraps to, at least one.
                    const qsizetype lines =
                        TextWidthMm(font, name) <= m - w
                            ? 1
                            : std::max<qsizetype>(1, WrapText(font, name, m - w).size());
                    // Wrapped rows get F plus their lines' height, never less than E; the count
                    // stays on the first line.
                    const double rowHeight =
                        lines == 1 ? E : std::max(E, F + double(lines) * LineHeightMm(font));
                    Band line = BodyBand(label + QStringLiteral("Row"), rowHeight);
                    line.heading = label + QStringLiteral("Header");
                    Printable text = Label(label + QStringLiteral("Text"), name,
                                           RectOfSize(0, F, m - w, rowHeight - F), font);
                    // Only a wrapped name becomes a memo; stretch is off so the band keeps the
                    // height computed here.
                    if (lines > 1) {
                        text.kind = ItemKind::Memo;
                        text.stretch = false;
                    }
                    line.items.push_back(text);
                    line.items.push_back(Label(label + QStringLiteral("Count"), row.value(1),
                                               RectOfSize(m, F, M - w, E - F), font));
                    line.items.push_back(
                        Cell(label + QStringLiteral("Cell"), RectOfSize(-h, 0, m, rowHeight), 1));
                    line.items.push_back(Cell(label + QStringLiteral("CountCell"),
                                              RectOfSize(m - h, 0, M, rowHeight), 1));
                    report.bands.push_back(std::move(line));
                }
            if (group.footer) {
                // A half-row band that only holds the closing rule.
                Band footer = BodyBand(label + QStringLiteral("Footer"), E / 2);
                footer.items.push_back(Line(label + QStringLiteral("Line"), -h, -0.1, m + M));
                report.bands.push_back(std::move(footer));
            }
            first = false;
        }
        // Set even when every group was skipped, so the next ticked section still starts a new
        // page.
        printedBefore = true;
    }
    return report;
}

} // namespace print

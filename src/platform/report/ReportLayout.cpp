/*
 * Turns a report definition and its rows into a display list of items placed on numbered pages,
 * and checks whether a sheet and a printable's frame are large enough. LayOut runs a Paginator:
 * Run walks the rows, StartPage places footer and header on each new page, PlaceBody decides page
 * breaks from a cursor y_ going down the page, and Place turns each enabled printable into a
 * PlacedItem in sheet millimetres. Band heights come from Height, which grows a band to fit its
 * stretching memos. MemoLines is shared by the layout and PrintsWhole, so both wrap a memo the
 * same way. LeastSheet and SheetHolds reason from band heights and item frames only, without rows.
 */
#include "platform/report/ReportLayout.h"

#include "platform/report/TextMeasure.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace platform::report {

// An unknown field (indexOf gives -1), a row out of range, or a row shorter than the column gives
// an empty string. A missing value therefore prints blank, and row -1 is a valid way to ask for
// "no row".
QString ReportRows::value(int row, const QString& field) const {
    const int column = fields.indexOf(field);
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0 ||
        column >= rows[static_cast<size_t>(row)].size())
        return {};
    return rows[static_cast<size_t>(row)][column];
}

namespace {

// Tolerance in millimetres for comparing heights. A band that exactly fills the page is not pushed
// over by rounding, and a frame exactly three lines high counts as three lines rather than 2.999.
constexpr double kEpsilon = 1e-9;

// A memo's lines at widthMm: wrapped at words, or, without word wrap, each ending at the frame.
QStringList MemoLines(const Printable& item, const QString& text, double widthMm) {
    // Word wrap with word breaking: WrapText splits an overlong word across lines.
    if (item.wordWrap && item.breakWords)
        return WrapText(item.font, text, widthMm);
    // Word wrap without breaking words: each word is first elided to the width, so WrapText never
    // has to split it. An overlong word ends up alone on a line, ending in an ellipsis.
    if (item.wordWrap) {
        QStringList paragraphs = SplitLines(text);
        for (QString& paragraph : paragraphs) {
            QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (QString& word : words)
                word = ElideText(item.font, word, widthMm);
            paragraph = words.join(QLatin1Char(' '));
        }
        return WrapText(item.font, paragraphs.join(QLatin1Char('\n')), widthMm);
    }
    // No word wrap: only the text's own line breaks end lines, and each line is cut with an
    // ellipsis at the frame.
    QStringList lines = SplitLines(text);
    for (QString& line : lines)
        line = ElideText(item.font, line, widthMm);
    return lines;
}

// The lines of `font` a frame `height` high holds, at least one.
qsizetype LinesHeld(const ReportFont& font, double height) {
    // For example, a 10 mm frame with 4 mm lines gives 2.5, so 2 lines. A 2 mm frame gives 0,
    // raised to 1.
    return std::max<qsizetype>(1, static_cast<qsizetype>(height / LineHeightMm(font) + kEpsilon));
}

// Definition order decides which band wins: only the first enabled band of a kind is used.
const Band* FirstEnabled(const ReportDefinition& report, BandKind kind) {
    for (const Band& band : report.bands)
        if (band.kind == kind && band.enabled)
            return &band;
    return nullptr;
}

// Lays out one report in a single pass. The pass keeps the current page (page_), the next free
// height (y_), the top of the footer (bodyBottom_), and whether a body band already sits on the
// page (bodyOnPage_). It holds references to the definition and rows, so both must outlive it.
class Paginator {
public:
    // Resolves the single title, header, footer and detail bands once. Every enabled group header
    // is collected in definition order, and Run treats that order as outermost first.
    Paginator(const ReportDefinition& report, const ReportRows& rows)
        : report_(report), rows_(rows), title_(FirstEnabled(report, BandKind::Title)),
          header_(FirstEnabled(report, BandKind::PageHeader)),
          footer_(FirstEnabled(report, BandKind::PageFooter)),
          detail_(FirstEnabled(report, BandKind::Detail)) {
        for (const Band& band : report.bands)
            if (band.kind == BandKind::GroupHeader && band.enabled)
                groups_.push_back(&band);
        out_.title = report.title;
        out_.page = report.page;
    }

    // Run moves out_ away at its end, so a Paginator is run once.
    DisplayList Run() {
        const int rowCount = static_cast<int>(rows_.rows.size());
        // With no rows, -1 makes every field read in the title and body bands come out empty
        // through ReportRows::value.
        const int row0 = rowCount > 0 ? 0 : -1;
        StartPage(row0);
        // The title goes through Place rather than PlaceBody. It never breaks a page and does not
        // count as a body band on the first page.
        if (title_)
            Place(*title_, row0, y_);
        y_ += title_ ? Height(*title_, row0) : 0;
        std::vector<QString> groupValues(groups_.size());
        for (int row = 0; row < rowCount; ++row) {
            bool changed = false;
            for (size_t g = 0; g < groups_.size(); ++g) {
                const QString value = rows_.value(row, groups_[g]->groupField);
                // Once an outer group changes, every inner group header reprints too, and on row 0
                // all of them print. Example with groups A, B and rows (x,1), (x,2), (y,2): row 1
                // prints B only; row 2 prints A and B, although B did not change.
                changed = changed || row == 0 || value != groupValues[g];
                groupValues[g] = value;
                if (changed)
                    PlaceBody(*groups_[g], row);
            }
            if (detail_)
                PlaceBody(*detail_, row);
        }
        // Body bands follow the last row and read fields from the first row (or none).
        for (const Band& band : report_.bands)
            if (band.kind == BandKind::Body && band.enabled)
                PlaceBody(band, row0);
        // page_ is the number of the last page started, so it is also the page count.
        out_.pageCount = page_;
        return std::move(out_);
    }

private:
    // Example: a 10 mm band whose stretching memo sits 2 mm down and needs three 5 mm lines grows
    // to 17 mm. Growth is capped at BandRoom, but a band defined taller than BandRoom keeps its
    // own height.
    double Height(const Band& band, int row) const {
        double height = band.height;
        for (const Printable& item : band.items)
            if (item.enabled && item.kind == ItemKind::Memo && item.stretch)
                height = std::max(height, item.bounds.top + LaidOutMemo(item, row).height);
        return std::max(band.height, std::min(height, BandRoom()));
    }

    // The most a band may grow to: a page's body under its header and above its footer.
    double BandRoom() const {
        const PageGeometry& g = report_.page;
        return g.length - g.topMargin - g.bottomMargin - (header_ ? header_->height : 0) -
               (footer_ ? footer_->height : 0);
    }

    // The item's left and right on the sheet, kept on the paper.
    std::pair<double, double> Across(const Printable& item) const {
        const double left = report_.page.leftMargin;
        // Printables may reach into the margins while they stay on the paper. The result can have
        // right below left when an item lies wholly off the sheet, and Place checks for that.
        return {std::max(0.0, left + item.bounds.left),
                std::min(report_.page.width, left + item.bounds.right)};
    }

    // A memo's laid-out lines and the height in millimetres its frame takes.
    struct MemoText {
        QStringList lines;
        double height = 0;
    };

    // The memo's lines wrapped to its width on the paper, as many as its frame holds (a
    // stretching one: as many as a page's body holds); the last one shown ends in an ellipsis
    // when more would follow.
    MemoText LaidOutMemo(const Printable& item, int row, double bottomRoom = -1) const {
        const auto [left, right] = Across(item);
        const double width = std::max(0.0, right - left);
        const double lineHeight = LineHeightMm(item.font);
        MemoText memo;
        memo.lines = MemoLines(item, ItemText(item, row), width);
        // A stretching memo may use its frame or all the body room below its top, whichever is
        // more. bottomRoom (passed by Place as the distance from the memo's top to the sheet's
        // bottom) caps this further; -1, as Height passes, means no cap.
        double room = item.stretch ? std::max(item.bounds.height(), BandRoom() - item.bounds.top)
                                   : item.bounds.height();
        if (bottomRoom >= 0)
            room = std::min(room, bottomRoom);
        const qsizetype fitting = LinesHeld(item.font, room);
        // Example: a frame holding 2 lines with text that wraps to 4 keeps 2 lines. The second
        // line gets an ellipsis appended and is then elided to the width, so a full line loses its
        // end to make room for it.
        if (memo.lines.size() > fitting) {
            memo.lines.resize(fitting);
            memo.lines.back() = ElideText(item.font, memo.lines.back() + QChar(0x2026), width);
        }
        const double needed = static_cast<double>(memo.lines.size()) * lineHeight;
        // A fixed memo keeps its frame height even with fewer lines; a stretching one takes the
        // larger of its frame and its lines.
        memo.height = item.stretch ? std::max(item.bounds.height(), needed) : item.bounds.height();
        if (bottomRoom >= 0)
            memo.height = std::min(memo.height, std::max(bottomRoom, 0.0));
        return memo;
    }

    // FieldText, and a memo that names a field, read the row's value; labels and memos without a
    // field print their fixed text.
    QString ItemText(const Printable& item, int row) const {
        const bool fromField = item.kind == ItemKind::FieldText ||
                               (item.kind == ItemKind::Memo && !item.field.isEmpty());
        return fromField ? rows_.value(row, item.field) : item.text;
    }

    // The footer is placed at the sheet's bottom as soon as the page starts, with the row current
    // at the break, so its fields show that row. The header skips page 1 unless it is marked for
    // the first page.
    void StartPage(int row) {
        ++page_;
        const PageGeometry& g = report_.page;
        y_ = g.topMargin;
        // Cleared so the first body band on a page is always placed, even when taller than the
        // room. Without this, such a band would start pages without end.
        bodyOnPage_ = false;
        bodyBottom_ = g.length - g.bottomMargin;
        if (footer_) {
            bodyBottom_ -= footer_->height;
            Place(*footer_, row, bodyBottom_);
        }
        if (header_ && (page_ > 1 || header_->firstPage)) {
            Place(*header_, row, y_);
            y_ += Height(*header_, row);
        }
    }

    // Breaks only when the page already holds a body band, either because the band does not fit
    // above the footer or because it forces a new page. A band too tall for an empty page is
    // placed anyway.
    void PlaceBody(const Band& band, int row) {
        const double height = Height(band, row);
        if (bodyOnPage_ && (band.forceNewPage || y_ + height > bodyBottom_ + kEpsilon)) {
            StartPage(row);
            // After a break for lack of room, the band named as its heading is repeated at the new
            // page's top. A forced break does not repeat it.
            if (const Band* heading = Named(band.heading); heading && !band.forceNewPage) {
                Place(*heading, row, y_);
                y_ += Height(*heading, row);
            }
        }
        Place(band, row, y_);
        y_ += height;
        bodyOnPage_ = true;
    }

    // An empty name matches no band; otherwise the first enabled band with that name is returned.
    const Band* Named(const QString& name) const {
        if (name.isEmpty())
            return nullptr;
        for (const Band& band : report_.bands)
            if (band.name == name && band.enabled)
                return &band;
        return nullptr;
    }

    // Places each enabled printable at the left margin plus its frame, with `top` as the band's
    // top. Shapes, pictures and custom items keep their full frame; only texts are clipped to the
    // paper below.
    void Place(const Band& band, int row, double top) {
        const PageGeometry& g = report_.page;
        for (const Printable& item : band.items) {
            if (!item.enabled)
                continue;
            PlacedItem placed;
            placed.page = page_;
            placed.band = band.name;
            placed.item = item.name;
            placed.kind = item.kind;
            placed.rect = {g.leftMargin + item.bounds.left, top + item.bounds.top,
                           g.leftMargin + item.bounds.right, top + item.bounds.bottom};
            placed.font = item.font;
            placed.alignment = item.alignment;
            placed.shape = item.shape;
            placed.penWidth = item.penWidth;
            placed.penColor = item.penColor;
            placed.penStyle = item.penStyle;
            placed.brush = item.brush;
            placed.picture = item.picture;
            placed.fit = item.fit;
            placed.custom = item.custom;
            const bool text = item.kind == ItemKind::Label || item.kind == ItemKind::FieldText ||
                              item.kind == ItemKind::Memo;
            if (text) {
                // A text prints inside its frame and on the paper, or not at all.
                std::tie(placed.rect.left, placed.rect.right) = Across(item);
                placed.rect.top = std::max(0.0, placed.rect.top);
                const double bottomRoom = g.length - placed.rect.top;
                const bool empty = ItemText(item, row).isEmpty();
                // A text is dropped when it starts at or below the sheet's bottom, when it lies
                // wholly off the side of the paper, or when it has text but no width. An empty
                // text of no width is still placed.
                if (bottomRoom <= kEpsilon || placed.rect.right < placed.rect.left - kEpsilon ||
                    (!empty && placed.rect.width() <= kEpsilon))
                    continue;
                placed.rect.right = std::max(placed.rect.right, placed.rect.left);
                if (item.kind == ItemKind::Memo) {
                    const MemoText memo = LaidOutMemo(item, row, bottomRoom);
                    placed.lines = memo.lines;
                    // A memo keeps its full text beside the laid-out lines it prints.
                    placed.text = ItemText(item, row);
                    placed.lineHeight = LineHeightMm(item.font);
                    placed.rect.bottom = placed.rect.top + memo.height;
                } else {
                    // Single-line texts are elided to the width left on the paper, and their
                    // bottom is cut at the sheet's edge.
                    placed.text = ElideText(item.font, ItemText(item, row), placed.rect.width());
                    placed.rect.bottom = std::min(placed.rect.bottom, g.length);
                }
            }
            out_.items.push_back(std::move(placed));
        }
    }

    const ReportDefinition& report_;
    const ReportRows& rows_;
    const Band* title_;
    const Band* header_;
    const Band* footer_;
    const Band* detail_;
    std::vector<const Band*> groups_;
    DisplayList out_;
    int page_ = 0;
    // Millimetres from the sheet's top edge, not from the top margin.
    double y_ = 0;
    double bodyBottom_ = 0;
    bool bodyOnPage_ = false;
};

} // namespace

DisplayList LayOut(const ReportDefinition& report, const ReportRows& rows) {
    return Paginator(report, rows).Run();
}

// Unlike the paginator, this takes the tallest band of each page-band kind rather than the first.
SheetSize LeastSheet(const ReportDefinition& report) {
    const PageGeometry& g = report.page;
    // A band that moves on to a new page takes its heading with it: the two share that page.
    const auto headingHeight = [&report](const Band& band) {
        for (const Band& heading : report.bands)
            if (!band.heading.isEmpty() && heading.name == band.heading && heading.enabled)
                return heading.height;
        return 0.0;
    };
    // first stays -1 until the first body, group or detail band in definition order is seen.
    double right = 0, header = 0, footer = 0, title = 0, tallest = 0, first = -1;
    const Band* pageHeader = FirstEnabled(report, BandKind::PageHeader);
    const bool headerOnFirst = pageHeader && pageHeader->firstPage;
    for (const Band& band : report.bands) {
        if (!band.enabled)
            continue;
        for (const Printable& item : band.items)
            if (item.enabled)
                right = std::max(right, item.bounds.right);
        switch (band.kind) {
        case BandKind::PageHeader:
            header = std::max(header, band.height);
            break;
        case BandKind::PageFooter:
            footer = std::max(footer, band.height);
            break;
        case BandKind::Title:
            title = std::max(title, band.height);
            break;
        default:
            tallest =
                std::max(tallest, band.height + (band.forceNewPage ? 0 : headingHeight(band)));
            if (first < 0)
                first = band.height;
        }
    }
    SheetSize least;
    // Example: left margin 20, right margin 15, rightmost edge 180 gives 200. With no printables,
    // it gives 35, both margins.
    least.width = g.leftMargin + std::max(right, g.rightMargin);
    // A band longer than the room left starts a page, where it may reach into the bottom margin
    // (as a printable may into the right one) unless a page footer stands there. A page header
    // printed on the later pages only does not stand above the title and the first band.
    const double firstPage = (headerOnFirst ? header : 0) + title + std::max(first, 0.0);
    const double body = std::max(firstPage, header + tallest);
    // Example: top margin 10, header 15, tallest band 100, footer 10, bottom margin 10 gives 145.
    // Without a footer, 125, since the band may reach into the bottom margin.
    least.length = g.topMargin + body + (footer > 0 ? footer + g.bottomMargin : 0);
    return least;
}

bool SheetHolds(const ReportDefinition& report) {
    const PageGeometry& g = report.page;
    const SheetSize least = LeastSheet(report);
    // A sheet no wider or longer than its margins has no page at all.
    return g.width + kEpsilon >= least.width && g.length + kEpsilon >= least.length &&
           g.width - g.leftMargin - g.rightMargin > kEpsilon &&
           g.length - g.topMargin - g.bottomMargin > kEpsilon;
}

// Uses the frame's own width, not the width left on the paper as Place does.
bool PrintsWhole(const Printable& item, const QString& text) {
    const double width = std::max(0.0, item.bounds.width());
    switch (item.kind) {
    case ItemKind::Memo: {
        const QStringList lines = MemoLines(item, text, width);
        // Without breaking words, a word wider than the line is cut.
        const auto wordsFit = [&] {
            // The text's lines are joined and split at single spaces. Empty pieces between double
            // spaces elide to themselves and pass.
            for (const QString& word :
                 SplitLines(text).join(QLatin1Char(' ')).split(QLatin1Char(' ')))
                if (ElideText(item.font, word, width) != word)
                    return false;
            return true;
        };
        // Without wrap, the text is whole when no line was elided. With word breaking, wrapping
        // loses no characters. Otherwise every word must fit on a line.
        const bool whole = !item.wordWrap    ? lines == SplitLines(text)
                           : item.breakWords ? true
                                             : wordsFit();
        // A stretching memo is still judged against its frame height here.
        return whole && lines.size() <= LinesHeld(item.font, item.bounds.height());
    }
    case ItemKind::Label:
    case ItemKind::FieldText:
        return ElideText(item.font, text, width) == text;
    default:
        return true;
    }
}

} // namespace platform::report

/*
 * Lays out the dive log page report from a DiveWindowSnapshot. LogPageLayout::Run fills a title
 * band and a main band in order (header, data line, blocks), splits the main band into parts when
 * the page is longer than the sheet, and frames them. It then appends bands that print whole the
 * texts the frame cut. Header and Blocks record those cut texts in whole_ and remarksCut_ as they
 * add items. Beneath and RemarksBeneath read that record, so they run only after Blocks. Positions
 * are millimetres, and kPx turns the window's pixel offsets into them.
 */
#include "print/LogPageReport.h"

#include "platform/report/ReportLayout.h"
#include "platform/report/TextMeasure.h"
#include "print/ChartForPrint.h"
#include "print/ProfileReport.h"
#include "print/ReportIcons.h"
#include "print/ReportItems.h"
#include "print/ReportPens.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace print {

using namespace platform::report;

// Items are joined with ", ", and a line break is put before an item when the text so far,
// measured without its breaks, is wider than memoWidth plus o. o is 0 until the first break and is
// then set to memoWidth once. So the second break comes when the text passes two memo widths, and
// after that every further item takes its own line. An empty list gives an empty string.
QString JoinedGear(const QStringList& items, double memoWidth, const ReportFont& font) {
    QString text;
    double o = 0;
    bool broken = false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i == 0) {
            text = items[i];
            continue;
        }
        // Only the text before items[i] is measured; the item about to be added is not counted.
        const double width = TextWidthMm(font, QString(text).remove(QLatin1Char('\n')));
        if (memoWidth < width - o) {
            text += QStringLiteral(",\n");
            if (!broken)
                o = memoWidth;
            broken = true;
        } else {
            text += QStringLiteral(", ");
        }
        text += items[i];
    }
    return text;
}

namespace {

// One window pixel in millimetres, used to place items at the window's pixel offsets.
constexpr double kPx = kMmPerScreenPixel;
// The least room between two texts of one line.
constexpr double kGap = 2;
const QColor kNavy(0, 0, 128);

// Run moves title_ and main_ out into the report, so a layout object builds one report only.
class LogPageLayout {
public:
    LogPageLayout(const DiveWindowSnapshot& w, double pageWidth, double pageLength)
        : w_(w), pageWidth_(pageWidth), pageLength_(pageLength) {}

    ReportDefinition Run() {
        ReportDefinition report;
        report.title = QStringLiteral("Fathomlog - Dive Profile");
        title_.name = QStringLiteral("QRTitleBand4");
        title_.kind = BandKind::Title;
        title_.height = 7.1;
        main_.name = QStringLiteral("QRMainBand");
        main_.kind = BandKind::Detail;
        main_.height = 133.6;
        // These three fill title_ and main_ and record cut texts. Parts must follow them, because
        // it takes main_'s items apart.
        Header();
        DataLine();
        Blocks();
        std::vector<Band> parts = Parts();
        Frame(parts);
        report.bands.push_back(std::move(title_));
        report.bands.push_back(std::move(main_));
        for (Band& band : parts)
            report.bands.push_back(std::move(band));
        std::vector<Band> beneath = Beneath();
        for (Band& band : RemarksBeneath())
            beneath.push_back(std::move(band));
        // The continuation header is added only when the report may run past one sheet: when the
        // page is split or when whole texts follow the frame.
        if (!beneath.empty() || !parts.empty())
            report.bands.push_back(ContinuationBand());
        for (Band& band : beneath)
            report.bands.push_back(std::move(band));
        return report;
    }

private:
    static ReportFont Font(double size = 7, bool bold = false, QColor colour = kNavy) {
        return {QStringLiteral("Arial"), size, bold, colour};
    }

    Printable& Add(Band& band, const QString& name, ItemKind kind, const RectMm& bounds,
                   const ReportFont& font = Font()) {
        return AddItem(band, name, kind, bounds, font);
    }
    Printable& Text(Band& band, const QString& name, double left, double top, const QString& text,
                    const ReportFont& font = Font()) {
        return AddTextLabel(band, name, left, top, text, font);
    }
    // The item is exactly as wide as the value the window shows now, and it is bound to the field
    // by name.
    Printable& Field(Band& band, const QString& name, double left, double top, const QString& field,
                     const ReportFont& font = Font()) {
        Printable& p = Add(
            band, name, ItemKind::FieldText,
            RectOfSize(left, top, TextWidthMm(font, w_.Field(field)), LineHeightMm(font)), font);
        p.field = field;
        return p;
    }
    Printable& Line(Band& band, const QString& name, ShapeKind shape, const RectMm& bounds) {
        Printable& p = Add(band, name, ItemKind::Shape, bounds);
        p.shape = shape;
        p.penColor = kNavy;
        return p;
    }
    // Icons always go into the main band, and each picture is looked up by the item's own name.
    Printable& Icon(const QString& name, const RectMm& bounds) {
        Printable& p = Add(main_, name, ItemKind::Picture, bounds);
        p.picture = ReportIcon(name);
        return p;
    }
    // Moves an item sideways and keeps its width.
    static void MoveTo(Printable& p, double left) {
        const double width = p.bounds.width();
        p.bounds.left = left;
        p.bounds.right = left + width;
    }

    // A page longer than the sheet's usable length continues on the next sheet: the main band
    // breaks above the chart and above the remarks, each part framed on its own.
    std::vector<Band> Parts() {
        std::vector<Band> parts;
        // The tolerance keeps a page that fits exactly, up to floating-point sums, from being
        // split.
        if (title_.height + main_.height <= pageLength_ + 1e-9)
            return parts;
        // The cuts are main-band offsets just above the chart (at 40) and the remarks frame (at
        // 107). The last cut is the band's full height, so the second part reaches its end.
        const double cuts[] = {39.5, 106.5, main_.height};
        const char* names[] = {"QRMainBandChart", "QRMainBandRemarks"};
        std::vector<Printable> items = std::move(main_.items);
        main_.items.clear();
        main_.height = cuts[0];
        for (int i = 0; i < 2; ++i) {
            Band part;
            part.name = QLatin1String(names[i]);
            part.kind = BandKind::Body;
            part.height = cuts[i + 1] - cuts[i];
            parts.push_back(std::move(part));
        }
        for (Printable& p : items) {
            // An item goes by its top alone, so one that straddles a cut moves whole into the part
            // where it starts.
            const int i = p.bounds.top < cuts[0] - 1e-9 ? 0 : p.bounds.top < cuts[1] - 1e-9 ? 1 : 2;
            if (i == 0) {
                main_.items.push_back(std::move(p));
                continue;
            }
            // Moves the item into its part's coordinates: remarks at 107.5 become 1.0 in the
            // second part.
            p.bounds.top -= cuts[i - 1];
            p.bounds.bottom -= cuts[i - 1];
            parts[std::size_t(i - 1)].items.push_back(std::move(p));
        }
        return parts;
    }

    // The side lines sit in the title band but are drawn as tall as the title and main bands
    // together. This uses the main band's height after Parts has shortened it.
    void Frame(std::vector<Band>& parts) {
        const double height = title_.height + main_.height;
        Line(title_, QStringLiteral("QRShapeLeftRight"), ShapeKind::VerticalLine,
             RectOfSize(0, 0, 0, height));
        Line(title_, QStringLiteral("QRShapeLeftRightEnd"), ShapeKind::VerticalLine,
             RectOfSize(kLogPageWidth, 0, 0, height));
        // A short tick ten window pixels long, ending at the frame's left edge halfway down.
        const double mid = 10 * kPx;
        Line(title_, QStringLiteral("QRShapeMid"), ShapeKind::HorizontalLine,
             RectOfSize(-mid, height / 2, mid, 0));
        Line(title_, QStringLiteral("QRShapeTop"), ShapeKind::HorizontalLine,
             RectOfSize(0, 0, kLogPageWidth, 0));
        // Each part of a continued page is closed where a sheet may end or begin.
        for (Band& part : parts) {
            Line(part, QStringLiteral("QRShapeLeftRight"), ShapeKind::VerticalLine,
                 RectOfSize(0, 0, 0, part.height));
            Line(part, QStringLiteral("QRShapeLeftRightEnd"), ShapeKind::VerticalLine,
                 RectOfSize(kLogPageWidth, 0, 0, part.height));
            Line(part, QStringLiteral("QRShapePartTop"), ShapeKind::HorizontalLine,
                 RectOfSize(0, 0, kLogPageWidth, 0));
        }
        // The bottom edge closes the last band: the main band when the page is not split.
        Band& last = parts.empty() ? main_ : parts.back();
        Line(last, QStringLiteral("QRShapeEnd"), ShapeKind::HorizontalLine,
             RectOfSize(0, last.height, kLogPageWidth, 0));
    }

    // The further sheets of a continued page say which dive they continue, as the page's header
    // reads it, and in which logbook.
    Band ContinuationBand() const {
        Band band;
        band.name = QStringLiteral("ContinuationBand");
        band.kind = BandKind::PageHeader;
        // The band prints only on sheets after the first.
        band.firstPage = false;
        const ReportFont font = Font();
        band.height = LineHeightMm(font) + 1;
        QStringList dive;
        // The date is added only when the window shows one.
        dive << QStringLiteral("No. ") + w_.Field("DiveNumber");
        if (!w_.Field("Date").isEmpty())
            dive << QStringLiteral("Date: ") + w_.Field("Date");
        const Printable& title = AddTextLabel(band, QStringLiteral("ContinuationDive"), 0, 0,
                                              dive.join(QStringLiteral("  ")), Font(7, true));
        Printable& file = AddTextLabel(band, QStringLiteral("ContinuationFile"),
                                       title.bounds.right + kGap, 0, w_.fileLabel, font);
        // The file name is cut at the page's right edge. A name starting beyond the edge gets zero
        // width rather than a negative one.
        file.bounds.right = std::max(file.bounds.left, std::min(file.bounds.right, pageWidth_));
        return band;
    }

    void Header() {
        const Printable& nb =
            Text(title_, QStringLiteral("QRLabelNb"), 1, 1.5, QStringLiteral("No."));
        Field(title_, QStringLiteral("QRDBNumber"), nb.bounds.right + 1, 1,
              QStringLiteral("DiveNumber"), Font(10, true));
        const QString dateCaption = QStringLiteral("Date: "),
                      timeCaption = QStringLiteral("Time: ");
        const double dateRight =
            Text(title_, QStringLiteral("QRLabelDate"), 80 * kPx, 0.4, dateCaption).bounds.right;
        const double timeRight =
            Text(title_, QStringLiteral("QRLabelTime"), 80 * kPx, 3.6, timeCaption).bounds.right;
        // The values start after the caption with more characters. At equal counts, as with these
        // two, they start after the time caption.
        const double valueLeft = timeCaption.size() < dateCaption.size() ? dateRight : timeRight;
        const double dateEnd =
            Field(title_, QStringLiteral("QRDBDate"), valueLeft, 0.4, QStringLiteral("Date"))
                .bounds.right;
        const double timeEnd =
            Field(title_, QStringLiteral("QRDBTimeIn"), valueLeft, 3.6, QStringLiteral("Immersion"))
                .bounds.right;
        const ReportFont bold = Font(7, true);
        // Both start where the wider of them ends inside the frame by the inset "No." keeps from
        // its left edge, but never before the date and time have ended: a longer text is cut.
        const double right = kLogPageWidth - 1;
        const double widest = std::max(TextWidthMm(bold, w_.Field("Location.Text")),
                                       TextWidthMm(bold, w_.Field("Site.Text")));
        // If the date ends at 40 mm, the right edge is at 120 and the wider name is 60 mm, then
        // left = max(42, 60) = 60. If the name is 90 mm, left is 42 and the name is cut at the
        // right edge.
        const double left = std::max(std::max(dateEnd, timeEnd) + kGap, right - widest);
        Printable& location = Field(title_, QStringLiteral("QRDBLocation"), left, 0.4,
                                    QStringLiteral("Location.Text"), bold);
        location.bounds.right = right;
        // A cut location or site puts both names under the Site block printed beneath the frame.
        const bool locationCut = !PrintsWhole(location, w_.Field("Location.Text"));
        Printable& site =
            Field(title_, QStringLiteral("QRDBSite"), left, 3.6, QStringLiteral("Site.Text"), bold);
        site.bounds.right = right;
        const bool siteCut = !PrintsWhole(site, w_.Field("Site.Text"));
        Whole(QStringLiteral("Site"), QStringLiteral("QRSiteImage"),
              {w_.Field("Location.Text"), w_.Field("Site.Text")}, locationCut || siteCut);
    }

    void DataLine() {
        const double top = 1;
        const bool air = w_.Control("LabelAirAverageT").visible;
        // The spacing between groups is 16 window pixels when air consumption is shown and 35 when
        // it is not.
        const double e = (air ? 16 : 35) * kPx;
        const ReportFont font = Font();
        const Printable& intv =
            Text(main_, QStringLiteral("QRLabelIntv"), 1, top, QStringLiteral("Interval:"));
        const double intervalLeft = intv.bounds.right;
        Field(main_, QStringLiteral("QRDBInterval"), intervalLeft, top, QStringLiteral("Intvl"));
        const double icon = 16 * kPx;
        const double iconTop = top - 0.5;
        // The dive time icon starts one icon width short of the interval value's end plus the
        // spacing.
        const double dvtmLeft = intervalLeft + TextWidthMm(font, w_.Field("Intvl")) + e - 16 * kPx;
        Icon(QStringLiteral("QRImageDvTm"), RectOfSize(dvtmLeft, iconTop, icon, icon));
        // No dive (an empty logbook, a filter that leaves none) or no dive time ("---"): no unit
        // without its value.
        const QString minutes = w_.Control("DBText5").text;
        const bool value = !minutes.isEmpty() && minutes != QStringLiteral("---");
        const Printable& diveTime =
            Text(main_, QStringLiteral("QRLabelDiveTm"), dvtmLeft + icon + 3 * kPx, top,
                 value ? minutes + QStringLiteral(" min") : minutes);
        const double mxLeft = diveTime.bounds.right + e;
        Icon(QStringLiteral("QRImageMxDep"), RectOfSize(mxLeft, iconTop, icon, icon));
        const double depthLeft = mxLeft + icon + 2 * kPx;
        Field(main_, QStringLiteral("QRDBMxDep"), depthLeft, top, QStringLiteral("MaxDepth"));
        double tempLeft = 0;
        if (air) {
            // The temperature icon follows the max depth text, measured from the DBText4 control's
            // text rather than the field.
            tempLeft = depthLeft + TextWidthMm(font, w_.Control("DBText4").text);
            // The label is placed at 0 until its width is known. It is then moved by index, since
            // adding the icon may move the band's items; the label is the second-last item.
            Printable& cons = Text(main_, QStringLiteral("QRLabelAirCons"), 0, top,
                                   w_.Control("LabelAirAverage").text);
            const double consLeft = kLogPageWidth - icon - cons.bounds.width() - 1 * kPx;
            Icon(QStringLiteral("QRImageAirCons"), RectOfSize(consLeft, iconTop, icon, icon));
            MoveTo(main_.items[main_.items.size() - 2], consLeft + icon + 1 * kPx);
        } else {
            // Without air consumption, the temperature icon is set back from the frame's right
            // edge by its value's width plus 15 window pixels.
            tempLeft = kLogPageWidth - icon - TextWidthMm(font, w_.Field("MinWaterTemperature")) -
                       15 * kPx;
        }
        Icon(QStringLiteral("QRImageTemp"), RectOfSize(tempLeft, iconTop, icon, icon));
        Field(main_, QStringLiteral("QRDBWaterTemp"), tempLeft + icon, top,
              QStringLiteral("MinWaterTemperature"));
        Line(main_, QStringLiteral("QRShapeDiveData"), ShapeKind::HorizontalLine,
             RectOfSize(0, 5, kLogPageWidth, 0));
    }

    Printable& Memo(const QString& name, const RectMm& bounds, const QString& text) {
        Printable& p = Add(main_, name, ItemKind::Memo, bounds);
        p.text = text;
        p.stretch = false;    // the page is a logbook's page: its blocks keep their places
        p.breakWords = false; // a list breaks only between its entries' words
        return p;
    }

    void Blocks() {
        const double icon = 5;
        const double half = kLogPageWidth / 2;
        Icon(QStringLiteral("QRImage11"), RectOfSize(1, 6, icon, icon));
        Text(main_, QStringLiteral("QRLabelBuddy"), 7, 6.5, QStringLiteral("Buddy"), Font(7, true));
        const auto cut = [](const Printable& p) { return !PrintsWhole(p, p.text); };
        // A buddy list taller or wider than its 11 mm memo is recorded for printing whole.
        Whole(QStringLiteral("Buddy"), QStringLiteral("QRImage11"), w_.buddies,
              cut(Memo(QStringLiteral("BuddyMemo4"), RectOfSize(7, 10, half - 8, 11),
                       w_.buddies.join('\n'))));
        Icon(QStringLiteral("QRImage12"), RectOfSize(half, 6, icon, icon));
        // The conditions print one a line, never wrapped inside one.
        const QStringList conditions(w_.conditions.begin(), w_.conditions.end());
        Printable& conditionMemo =
            Memo(QStringLiteral("ConditionMemo4"), RectOfSize(half + 6, 6.5, half - 7, 11),
                 conditions.join('\n'));
        conditionMemo.wordWrap = false;
        Whole(QStringLiteral("Condition"), QStringLiteral("QRImage12"), conditions,
              cut(conditionMemo));
        Icon(QStringLiteral("QRImage13"), RectOfSize(1, 22, icon, icon));
        const double suitTop = 22.5;
        QString suit = w_.Field("Suit.Text");
        const QString weightText = w_.Field("Weight");
        // A weight that is empty or "0" counts as none. Then no separator is added and the weight
        // field is disabled.
        const bool weight = !weightText.isEmpty() && weightText != QLatin1String("0");
        if (weight)
            suit += QStringLiteral("; ");
        Printable& suitLabel = Text(main_, QStringLiteral("QRLabelSuit"), 7, suitTop, suit);
        // Suit and weight end before the tank's icon; a longer suit is cut.
        const double weightWidth = weight ? TextWidthMm(Font(), w_.Field("Weight")) : 0;
        // With the tank icon at 95 mm, a 2 mm gap and a weight 10 mm wide, the suit ends by 84 mm.
        suitLabel.bounds.right = std::min(suitLabel.bounds.right, half - kGap / 2 - weightWidth);
        // Judged before the next item is added: adding may move the band's items.
        const bool suitCut = cut(suitLabel);
        // The weight starts where the suit, cut or not, ends.
        const double weightLeft = suitLabel.bounds.right;
        Field(main_, QStringLiteral("QRDBWeight"), weightLeft, suitTop, QStringLiteral("Weight"))
            .enabled = weight;
        const double gearWidth = half - 8;
        // The gear is joined to the memo's width, so its lines break between entries where
        // JoinedGear puts them.
        const bool gearCut = cut(Memo(QStringLiteral("GearMemo4"), RectOfSize(7, 26, gearWidth, 8),
                                      JoinedGear(w_.gear, gearWidth, Font())));
        const QString suitText = w_.Field("Suit.Text");
        Whole(QStringLiteral("Gear"), QStringLiteral("QRImage13"),
              (suitText.isEmpty() ? QStringList() : QStringList{suitText}) + w_.gear,
              suitCut || gearCut);
        Icon(QStringLiteral("QRImage14"), RectOfSize(half, 22, icon, icon));
        Field(main_, QStringLiteral("QRDBText17"), half + 6, 22.5, QStringLiteral("O2Fraction"));
        Field(main_, QStringLiteral("QRDBText18"), half + 6, 25.8,
              QStringLiteral("Tank1Query.Volume"));
        Field(main_, QStringLiteral("QRDBText19"), half + 6, 29.1, QStringLiteral("DPressure"));
        Corner();
        // The chart sits between the first two cuts, so on a split page it forms the first part by
        // itself.
        Printable& chart = Add(main_, QStringLiteral("QRMultGraph4"), ItemKind::Custom,
                               RectOfSize(0.5, 40, kLogPageWidth - 1, 66));
        if (w_.chart)
            chart.custom = ChartPrintable(LogPageChart(*w_.chart));
        // Without a chart the item stays but is disabled and has nothing to paint.
        chart.enabled = w_.chart != nullptr;
        Line(main_, QStringLiteral("QRShapeRemarks"), ShapeKind::Rectangle,
             RectOfSize(0, 107, kLogPageWidth, 19));
        Printable& remarks = Add(main_, QStringLiteral("QRDBText27"), ItemKind::Memo,
                                 RectOfSize(1, 107.5, kLogPageWidth - 2, 18));
        remarks.field = QStringLiteral("Remarks");
        remarks.stretch = false;
        // RemarksBeneath reads this after the layout to decide whether to add the remarks beneath
        // the frame.
        remarksCut_ = !PrintsWhole(remarks, w_.Field("Remarks"));
        const ReportFont small = Font(5);
        const double dcRight =
            Text(main_, QStringLiteral("QRLabelDC4"), 1, 128.5, DiveComputerText(w_.caption), small)
                .bounds.right;
        Printable& file =
            Text(main_, QStringLiteral("QRLabelFile4"), 0, 128.5, w_.fileLabel, small);
        // Right-aligned; a name too long to end there starts after the dive computer's line.
        MoveTo(file, kLogPageWidth - file.bounds.width() - 1);
        file.bounds.left = std::max(file.bounds.left, dcRight + kGap);
    }

    // A block whose texts the frame cuts prints them whole beneath it, one text a line beside
    // the block's icon, as the profile report does below the window.
    void Whole(const QString& name, const QString& icon, const QStringList& texts, bool cut) {
        QStringList shown;
        for (const QString& text : texts)
            if (!text.isEmpty())
                shown << text;
        if (cut && !shown.isEmpty())
            whole_.push_back({name, icon, shown});
    }

    // The blocks fill the room the page leaves below the frame, in the page's text size or, when
    // that takes too much room, in the least legible one; side by side where the page is wide
    // enough for them.
    std::vector<Band> Beneath() const {
        // The room left on the sheet below the frame. It is negative when the frame itself is
        // longer than the sheet, and then neither size fits and the least one is kept.
        const double room = pageLength_ - title_.height - main_.height;
        std::vector<Band> bands;
        // Text size 7 is kept if it fits; otherwise the least size is used, even if that still
        // does not fit.
        for (const int points : {7, kLeastEquipmentPoints}) {
            bands = BeneathIn(Font(points));
            double height = 0;
            for (const Band& band : bands)
                height += band.height;
            if (height <= room + 1e-9)
                break;
        }
        return bands;
    }

    std::vector<Band> BeneathIn(const ReportFont& font) const {
        const double icon = 5, gap = 1;
        double widest = 0;
        for (const WholeBlock& block : whole_)
            for (const QString& text : block.texts)
                widest = std::max(widest, TextWidthMm(font, text));
        const double blockWidth = icon + gap + widest;
        // Shows how many blocks fit side by side with gaps between them. A 180 mm page with 59 mm
        // blocks and 1 mm gaps gives floor(181 / 60) = 3. At least one is always placed.
        const int across =
            std::max(1, int(std::floor((pageWidth_ + gap) / (blockWidth + gap) + 1e-9)));
        // A lone column wraps its text to the page's width beside the icon. Several columns each
        // take the widest text's width, so no text wraps.
        const double memoWidth = across == 1 ? std::max(0.0, pageWidth_ - icon - gap) : widest;
        std::vector<Band> bands;
        // Each band holds one row of blocks, and its name joins theirs, as in
        // "WholeBuddyGearBand".
        for (std::size_t first = 0; first < whole_.size(); first += std::size_t(across)) {
            Band band;
            band.kind = BandKind::Body;
            band.name = QStringLiteral("Whole");
            double height = 0;
            const std::size_t end = std::min(whole_.size(), first + std::size_t(across));
            for (std::size_t i = first; i < end; ++i) {
                const WholeBlock& block = whole_[i];
                band.name += block.name;
                const double left = double(i - first) * (blockWidth + gap);
                AddItem(band, QStringLiteral("Whole%1Image").arg(block.name), ItemKind::Picture,
                        RectOfSize(left, gap, icon, icon), {})
                    .picture = ReportIcon(block.icon);
                const QString text = block.texts.join(QLatin1Char('\n'));
                // The memo is as tall as its wrapped lines, so it never stretches.
                const double textHeight =
                    double(WrapText(font, text, memoWidth).size()) * LineHeightMm(font);
                Printable& memo =
                    AddItem(band, QStringLiteral("Whole%1Memo").arg(block.name), ItemKind::Memo,
                            RectOfSize(left + icon + gap, gap, memoWidth, textHeight), font);
                memo.text = text;
                memo.stretch = false;
                // A row is as tall as its tallest block, and never shorter than an icon.
                height = std::max(height, std::max(icon, textHeight));
            }
            band.name += QStringLiteral("Band");
            band.height = gap + height;
            bands.push_back(std::move(band));
        }
        return bands;
    }

    // Remarks the frame cuts print whole beneath the blocks across the page, a band a line, so
    // that they continue on the next sheet where the page ends.
    std::vector<Band> RemarksBeneath() const {
        std::vector<Band> bands;
        if (!remarksCut_)
            return bands;
        const ReportFont font = Font();
        const double gap = 1;
        // The remarks are wrapped to the page's width and each line gets its own band, so a sheet
        // can end between any two lines. Only the first line gets the gap above it.
        const QStringList lines = WrapText(font, w_.Field("Remarks"), pageWidth_);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            Band band;
            band.kind = BandKind::Body;
            band.name = QStringLiteral("WholeRemarksBand");
            const double top = i == 0 ? gap : 0;
            Printable& memo = AddItem(band, QStringLiteral("WholeRemarksMemo"), ItemKind::Memo,
                                      RectOfSize(0, top, pageWidth_, LineHeightMm(font)), font);
            memo.text = lines[i];
            memo.stretch = false;
            band.height = top + LineHeightMm(font);
            bands.push_back(std::move(band));
        }
        return bands;
    }

    // Right-aligned at the frame's edge: altitude, its icon, the safety level.
    void Corner() {
        const double top = 35;
        Printable& altitude =
            Text(main_, QStringLiteral("QRLabelAltitude"), 0, top, w_.Control("lblAltitude").text);
        MoveTo(altitude, kLogPageWidth - altitude.bounds.width() - 1);
        // The altitude icon is 4 mm wide and sits 1 mm left of the altitude text. The safety level
        // ends 1 mm left of the icon.
        const double iconLeft = altitude.bounds.left - 4 - 1;
        Icon(QStringLiteral("QRImageAlti"), RectOfSize(iconLeft, top - 0.5, 4, 4));
        Printable& level =
            Text(main_, QStringLiteral("QRLabellSafetyL"), 0, top, w_.Control("LbSecFactD").text);
        MoveTo(level, iconLeft - level.bounds.width() - 1);
    }

    // The snapshot is held by reference and must outlive the layout, as it does inside
    // BuildLogPageReport.
    const DiveWindowSnapshot& w_;
    const double pageWidth_, pageLength_;
    Band title_, main_;
    struct WholeBlock {
        QString name, icon;
        QStringList texts;
    };
    // Filled by Whole during Header and Blocks, and read by BeneathIn.
    std::vector<WholeBlock> whole_; // in the page's order
    bool remarksCut_ = false;
};

} // namespace

// Each call builds a fresh layout and runs it once.
ReportDefinition BuildLogPageReport(const DiveWindowSnapshot& window, double pageWidth,
                                    double pageLength) {
    return LogPageLayout(window, pageWidth, pageLength).Run();
}

} // namespace print

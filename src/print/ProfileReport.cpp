/*
 * Turns a snapshot of the dive window into a report definition that copies the window onto the
 * page. ProfileGeometryFor scales the window's client size to the page's width and, if needed, to
 * its length. ProfileLayout then fills a title band and a detail band with frames, labels, field
 * texts, memos, icons and custom painters at scaled window positions. Run calls the steps in a
 * fixed order: DiveDataBlock records the profile's place for InfoPanel, and PicturePanel records
 * the strip height that RemarksPanel starts below. Any text that its frame cuts, or that has no
 * room in the window's copy, is also queued whole in extra body bands printed after the detail
 * band, with a page header that names the dive on later sheets.
 */
#include "print/ProfileReport.h"

#include "platform/picture/PictureFiles.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TextMeasure.h"
#include "print/ReportIcons.h"
#include "print/ReportItems.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace print {

using namespace platform::report;

// Unknown names get a reference to one static control with an empty rect, font size 8, no text and
// not visible, so callers can read .rect, .text or .visible without checking first.
const SnapshotControl& DiveWindowSnapshot::Control(const QString& name) const {
    static const SnapshotControl none{QRect(), 8, QString(), false};
    const auto found = controls.find(name);
    return found == controls.end() ? none : found->second;
}

// An unknown field name yields an empty string, never a failure.
QString DiveWindowSnapshot::Field(const QString& name) const {
    const auto found = fields.find(name);
    return found == fields.end() ? QString() : found->second;
}

// The width is the page width times profileScale. The height keeps the client's aspect, and the
// title band is a twentieth of it. Example: client 800x600, page width 200, scale 1 gives 200 x
// 150 with a 7.5 title. For a 100 mm page length the total of 157.9 is too long, so height = (100
// - 0.4) * 20 / 21 ≈ 94.86, title ≈ 4.74 and width ≈ 126.48. A client with no area returns g as
// default-constructed.
ProfileGeometry ProfileGeometryFor(QSize client, double pageWidth, double pageLength,
                                   double profileScale) {
    ProfileGeometry g;
    if (client.width() <= 0 || client.height() <= 0)
        return g;
    g.width = pageWidth * profileScale;
    g.height = client.height() * g.width / client.width();
    g.title = g.height / 20;
    // The detail band is 0.4 mm taller than the window: it has to fit beside the title too.
    if (g.title + g.height + 0.4 > pageLength) {
        // Solves height + height / 20 + 0.4 = pageLength, so the title band, the window and the
        // extra 0.4 mm fill the page exactly.
        g.height = (pageLength - 0.4) * 20 / 21;
        g.title = g.height / 20;
        g.width = client.width() * g.height / client.height();
    }
    // Unit k is the page width of 1/270 of the copy; margins, gaps and point sizes throughout the
    // layout scale with it.
    g.unit = float(g.width / 270);
    return g;
}

// Example: 9 window points at unit 0.74 give floor(8 * 0.74) = 5 points, raised to
// kLeastEquipmentPoints if that is smaller.
int EquipmentTextPoints(int windowPoints, double unit) {
    return std::max(kLeastEquipmentPoints, int(std::floor((windowPoints - 1) * unit)));
}

// Same as EquipmentTextPoints but without taking one point off first: 9 points at 0.74 give
// floor(6.66) = 6.
int SiteLinePoints(int windowPoints, double unit) {
    return std::max(kLeastEquipmentPoints, int(std::floor(windowPoints * unit)));
}

// Drops the caption's last character, then takes the model from the text after "Dive" plus three
// more characters. Example: "Dive - Abc)" gives head "Dive - Abc" and model "Abc". A head of at
// most four characters prints "---", and a head of five to seven prints nothing after the colon.
QString DiveComputerText(const QString& caption) {
    const QString head = caption.left(caption.size() - 1);
    const QString dive = QStringLiteral("Dive");
    const QString model = head.size() > dive.size() ? head.mid(dive.size() + 3) : QString();
    return QStringLiteral("Dive Computer: ") +
           (model.isEmpty() && head.size() <= dive.size() ? QStringLiteral("---") : model) +
           QLatin1Char(' ');
}

// Gives a single row whose columns are the snapshot's field names, in the fields container's
// iteration order, with the values at the same index.
ReportRows ProfileRows(const DiveWindowSnapshot& window) {
    ReportRows rows;
    QStringList values;
    for (const auto& [name, value] : window.fields) {
        rows.fields << name;
        values << value;
    }
    rows.rows.push_back(values);
    return rows;
}

// Draws a 320 px wide grey image whose height keeps the aspect of imageWidth x imageHeight, at
// least 1 px and at most 32000 px. Example: 40 x 30 gives 240 px. If imageWidth is not positive,
// the image is 1 px high.
QImage PicturePlaceholder(const QString& message, const QString& path, double imageWidth,
                          double imageHeight) {
    const int height =
        imageWidth > 0 ? std::max(1, int(std::floor(imageHeight * 320 / imageWidth))) : 1;
    QImage image(320, std::min(height, 32000), QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter painter(&image);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(22);
    painter.setFont(font);
    // y is the top of a 22 px line centred vertically. Below 44 px of height there is no room for
    // two lines, so only the message is drawn. Otherwise the message sits one line above the
    // centre and the file name one line below it.
    const int y = (image.height() - 22) / 2;
    const auto centred = [&](const QString& text, int top) {
        painter.drawText(QRect(0, top, 320, 22), Qt::AlignHCenter | Qt::AlignTop, text);
    };
    if (y < 22) {
        centred(message, y);
    } else {
        centred(message, y - 22);
        centred(QFileInfo(path).fileName(), y + 22);
    }
    return image;
}

namespace {

// The layout keeps references to the input and to its window snapshot, so it must not outlive
// them. Its bands and panel positions fill up as Run calls each step once.
class ProfileLayout {
public:
    // W, H and k read g_ in the initialiser list, which relies on g_ being declared before them.
    explicit ProfileLayout(const ProfileReportInput& in)
        : in_(in), w_(in.window),
          g_(ProfileGeometryFor(w_.client, in.pageWidth, in.pageLength, in.profileScale)),
          W(g_.width), H(g_.height), k(g_.unit) {}

    // The report holds the title band, then the detail band, then a continuation header only if
    // some text is queued beneath, then the queued bands in the order the steps added them. If the
    // window copy has no width, only the title is set.
    ReportDefinition Run() {
        ReportDefinition report;
        report.title = QStringLiteral("Fathomlog - Dive Profile");
        if (W <= 0)
            return report;
        title_.name = QStringLiteral("TitleBand1");
        title_.kind = BandKind::Title;
        title_.height = g_.title;
        detail_.name = QStringLiteral("DetailBand1");
        detail_.kind = BandKind::Detail;
        // The extra 0.4 mm matches the allowance ProfileGeometryFor reserves in the page length.
        detail_.height = H + 0.4;
        TitleBand();
        EquipmentBlock();
        DiveDataBlock();
        InfoPanel(w_.Control("InfoPanel").visible);
        PicturePanel(w_.Control("PicturePanel").visible);
        RemarksPanel(w_.Control("RemarksPanel").visible);
        report.bands.push_back(std::move(title_));
        report.bands.push_back(std::move(detail_));
        if (!beneath_.empty())
            report.bands.push_back(ContinuationBand());
        for (Band& band : beneath_)
            report.bands.push_back(std::move(band));
        return report;
    }

private:
    // Window pixels to page millimetres: with a client 800 px wide and W of 200, X(40) is 10 mm.
    double X(double x) const { return x * W / w_.client.width(); }
    double Y(double y) const { return y * H / w_.client.height(); }
    // Returns a reference into the snapshot, or the static empty control's rect for unknown names.
    const QRect& R(const char* name) const { return w_.Control(QLatin1String(name)).rect; }

    // Sizes below one point are raised to 1, so no font ever has a zero or negative size.
    ReportFont Font(int size, bool bold = false, QColor colour = Qt::black) const {
        return {QStringLiteral("Arial"), double(std::max(size, 1)), bold, colour};
    }

    Printable& Add(Band& band, const QString& name, ItemKind kind, const RectMm& bounds,
                   const ReportFont& font = {}) {
        return AddItem(band, name, kind, bounds, font);
    }

    // An auto-sized label: as wide and high as its text.
    Printable& Label(Band& band, const QString& name, double left, double top, const QString& text,
                     const ReportFont& font) {
        return AddTextLabel(band, name, left, top, text, font);
    }

    // A negative width means as wide as the field's current value measures in this font. The item
    // also records the field name.
    Printable& FieldText(const QString& name, double left, double top, const QString& field,
                         const ReportFont& font, double width = -1) {
        const double wide = width >= 0 ? width : TextWidthMm(font, w_.Field(field));
        Printable& p = Add(detail_, name, ItemKind::FieldText,
                           RectOfSize(left, top, wide, LineHeightMm(font)), font);
        p.field = field;
        return p;
    }

    Printable& Memo(const QString& name, const RectMm& bounds, const QStringList& lines,
                    const ReportFont& font) {
        Printable& p = Add(detail_, name, ItemKind::Memo, bounds, font);
        // Entries are joined one per line; an empty list gives an empty memo.
        p.text = lines.join(QLatin1Char('\n'));
        p.stretch = false;    // the page's blocks stand where the window shows them
        p.breakWords = false; // a list breaks only between its entries' words
        return p;
    }

    Printable& Frame(const QString& name, ShapeKind shape, const RectMm& bounds) {
        Printable& p = Add(detail_, name, ItemKind::Shape, bounds);
        p.shape = shape;
        return p;
    }

    // The icon is looked up by the item's own name, so names passed here must be ones ReportIcon
    // knows.
    Printable& Picture(const QString& name, const RectMm& bounds) {
        Printable& p = Add(detail_, name, ItemKind::Picture, bounds);
        p.picture = ReportIcon(name);
        return p;
    }

    void Custom(const QString& name, const RectMm& bounds,
                const std::shared_ptr<const CustomPaint>& paint) {
        Printable& p = Add(detail_, name, ItemKind::Custom, bounds);
        p.custom = paint;
        // A null painter, such as a window with no chart, leaves the item in place but disabled.
        p.enabled = paint != nullptr;
    }

    void TitleBand() {
        // The point size is 1.5 times the title band's height in millimetres, floored: a 7.5 mm
        // band gives 11 points.
        const ReportFont font = Font(int(std::floor(g_.title * 3 / 2)), false, in_.colour);
        ReportFont bold = font;
        bold.bold = true;
        const Printable& logbook =
            Label(title_, QStringLiteral("QRLabelLogbook1"), 0, 0, QStringLiteral("Logbook"), bold);
        const QString dc = DiveComputerText(w_.caption);
        // The dive computer text ends at the right edge W; its left is its measured width back
        // from there.
        const double dcLeft = W - TextWidthMm(font, dc);
        // The file's name ends before the dive computer's line; a longer one is cut.
        Printable& file = Label(title_, QStringLiteral("QRLabelFile1"),
                                logbook.bounds.width() + 2 * k, 0, w_.fileLabel, font);
        // The outer max keeps the file label at zero width rather than a negative one when the
        // dive computer text reaches over its start.
        file.bounds.right = std::max(file.bounds.left, std::min(file.bounds.right, dcLeft - 2 * k));
        Label(title_, QStringLiteral("QRLabelDC1"), dcLeft, 0, dc, font).alignment = Qt::AlignRight;
    }

    // What is printed beneath the window may run onto a further sheet: each one says which dive it
    // continues, as the first page's title row reads it, in the title band's style.
    Band ContinuationBand() const {
        // Header band marked not to print on the first page, where the title band already names
        // the dive.
        Band band;
        band.name = QStringLiteral("ContinuationBand");
        band.kind = BandKind::PageHeader;
        band.firstPage = false;
        // Unlike the title band, this font never drops below kLeastEquipmentPoints, and the band
        // is at least one line of it high.
        const ReportFont font = Font(
            std::max(kLeastEquipmentPoints, int(std::floor(g_.title * 3 / 2))), false, in_.colour);
        band.height = std::max(g_.title, LineHeightMm(font));
        ReportFont bold = font;
        bold.bold = true;
        QStringList dive;
        // Label plus number and label plus date; blank ones are dropped and the rest are joined
        // with two spaces.
        for (const QString& text : {w_.Control("Label18").text + w_.Field("DiveNumber"),
                                    w_.Control("Label7").text + w_.Field("Date")})
            if (!text.trimmed().isEmpty())
                dive << text.trimmed();
        const Printable& title = AddTextLabel(band, QStringLiteral("ContinuationDive"), 0, 0,
                                              dive.join(QStringLiteral("  ")), bold);
        Printable& file = AddTextLabel(band, QStringLiteral("ContinuationFile"),
                                       title.bounds.right + 2 * k, 0, w_.fileLabel, font);
        // The file name is clipped at the page copy's right edge W, and never to a negative width.
        file.bounds.right = std::max(file.bounds.left, std::min(file.bounds.right, W));
        return band;
    }

    void EquipmentBlock() {
        // The top frame spans the TopPanel's height; the five icons share BuddyPanel's top, width
        // and height but each takes its own panel's left.
        const double top = Y(R("TopPanel").height());
        Frame(QStringLiteral("TitleInfoRect"), ShapeKind::Rectangle, RectOfSize(0, 0, W, top));
        const double f = Y(R("BuddyPanel").top());
        const double e = Y(R("BuddyPanel").height());
        const double gw = X(R("BuddyPanel").width());
        const double G = X(2);
        // TitleBlock runs before the icon columns, so its queued Date and Site bands come before
        // the columns' bands beneath the window.
        TitleBlock();
        const char* panels[] = {"BuddyPanel", "ConditionsPanel", "GearPanel", "TankPanel",
                                "TypePanel"};
        const char* icons[] = {"QRBuddyImage", "QRWeatherImage", "QRGearImage", "QRTankImage",
                               "QRTypeImage"};
        double iconLeft[5];
        for (int i = 0; i < 5; ++i) {
            iconLeft[i] = X(R(panels[i]).left());
            Picture(QLatin1String(icons[i]), RectOfSize(iconLeft[i], f, gw, e));
        }
        const SnapshotControl& buzzer = w_.Control("PanelBuzzer");
        // The window shows the box below the icons, the copy in their row: it never starts over
        // the type icon (in a small window the instrument panel's box reaches under it).
        const double boxRight = X(buzzer.rect.left() + buzzer.rect.width());
        // Example: if the type icon ends at 152 mm and G is 0.5, the box starts at 152.5 even when
        // the window's left maps to 150; its width shrinks by the same amount.
        const double boxLeft = std::max(X(buzzer.rect.left()), iconLeft[4] + gw + G);
        const double boxWidth = boxRight - boxLeft;
        // BuzzerBox runs before the columns' WholeBeneath calls, so its queued band comes first
        // among them.
        if (buzzer.visible)
            BuzzerBox(buzzer, boxLeft, boxWidth, f, e);
        // The texts beside the icons keep a legible size on paper; what their frames cut then
        // prints whole beneath the window.
        const ReportFont t = Font(EquipmentTextPoints(w_.Control("BuddyViewGrid").fontSize, k));
        // D is the height from the icons' top to the TopPanel's bottom: the room each text column
        // has.
        const double D = Y(R("TopPanel").height() - R("BuddyPanel").top());
        // The lines under the suit and the tank's first value start below them.
        const double S = std::max(0.8 * Y(R("DBTextSuit").height()), LineHeightMm(t));
        // after(i) is the text start right of icon i, and upTo(i, next) the width that ends one
        // gap G before the next icon.
        const auto after = [&](int i) { return iconLeft[i] + gw + G; };
        const auto upTo = [&](int i, double next) { return next - after(i) - G; };
        // A memo or field counts as cut when PrintsWhole reports that its frame does not show all
        // of the text.
        const auto cut = [](const Printable& p, const QString& text) {
            return !PrintsWhole(p, text);
        };
        const auto lines = [](const QStringList& l) { return l.join(QLatin1Char('\n')); };
        const QStringList conditions(w_.conditions.begin(), w_.conditions.end());
        WholeBeneath(0, w_.buddies, t,
                     cut(Memo(QStringLiteral("BuddyMemo"),
                              RectOfSize(after(0), f, upTo(0, iconLeft[1]), D), w_.buddies, t),
                         lines(w_.buddies)));
        // The conditions print one a line, never wrapped inside one.
        Printable& conditionMemo =
            Memo(QStringLiteral("ConditionMemo"), RectOfSize(after(1), f, upTo(1, iconLeft[2]), D),
                 conditions, t);
        conditionMemo.wordWrap = false;
        WholeBeneath(1, conditions, t, cut(conditionMemo, lines(conditions)));
        const double gearWidth = upTo(2, iconLeft[3]);
        const QString suit = w_.Field("Suit.Text");
        bool gearCut = cut(FieldText(QStringLiteral("QRDBTextSuit"), after(2), f,
                                     QStringLiteral("Suit.Text"), t, gearWidth),
                           suit);
        Printable& gear = Memo(QStringLiteral("GearMemo"),
                               RectOfSize(after(2), f + S, gearWidth, D - S), w_.gear, t);
        // Below disables the gear memo if even its first line would reach past the column's bottom
        // f + D.
        const bool gearRoom = Below(gear, f + D);
        // The column goes beneath if a non-empty gear list has no room, the gear text is cut, or
        // the suit line was cut; the whole list then repeats the suit first.
        gearCut = (!gearRoom && !w_.gear.isEmpty()) || cut(gear, lines(w_.gear)) || gearCut;
        WholeBeneath(2, (suit.isEmpty() ? QStringList() : QStringList{suit}) + w_.gear, t, gearCut);
        const double tankWidth = upTo(3, iconLeft[4]);
        bool tankCut = false;
        QStringList tank;
        // The three tank values print at f, f + S and f + 2S. Each line that would pass f + D is
        // disabled, and a hidden non-empty value or a cut one marks the column cut. Empty values
        // are left out of the whole list.
        for (const auto& [name, field, line] : {std::tuple{"QRDBTextO2", "O2Fraction", 0},
                                                std::tuple{"QRDBTextTank", "Tank1Query.Volume", 1},
                                                std::tuple{"QRDBTextDP", "DPressure", 2}}) {
            const QString value = w_.Field(QLatin1String(field));
            Printable& p = FieldText(QLatin1String(name), after(3), f + line * S,
                                     QLatin1String(field), t, tankWidth);
            const bool room = Below(p, f + D);
            tankCut = (!room && !value.isEmpty()) || cut(p, value) || tankCut;
            if (!value.isEmpty())
                tank << value;
        }
        WholeBeneath(3, tank, t, tankCut);
        WholeBeneath(4, w_.types, t,
                     cut(Memo(QStringLiteral("TypeMemo"),
                              RectOfSize(after(4), f, upTo(4, boxLeft), D), w_.types, t),
                         lines(w_.types)));
    }

    // The buzzer box and its texts, each in the least legible size. The texts keep the window's
    // order and their share of the box; where they would not fit it apart, the box prints empty
    // and its texts print whole in a row beneath the window.
    void BuzzerBox(const SnapshotControl& buzzer, double boxLeft, double boxWidth, double f,
                   double e) {
        // The frame has the icons' height e, and share scales window offsets inside the box to its
        // printed width: a 100 px box that maps to 25 mm but prints 20 mm wide has share 0.8, so a
        // caption 12.5 mm in lands 10 mm from boxLeft. The 1e-9 keeps a zero-width box from
        // dividing by zero.
        Frame(QStringLiteral("QRShapeBuzzer"), ShapeKind::Rectangle,
              RectOfSize(boxLeft, f, boxWidth, e));
        const double share = boxWidth / std::max(X(buzzer.rect.width()), 1e-9);
        const double G = X(2);
        const auto size = [&](const SnapshotControl& c) {
            return Font(EquipmentTextPoints(c.fontSize, k));
        };
        std::vector<std::pair<QString, double>> texts; // the box's labels, by their window left
        const SnapshotControl& label = w_.Control("LabelBuzzer");
        // The left of 0 is only provisional, because Centre or MoveTo sets the real one; the top
        // follows the label's window top.
        Printable& l = Label(detail_, QStringLiteral("QRLabelBuzzer"), 0, f + Y(label.rect.top()),
                             label.text, size(label));
        Centre(l, boxLeft, boxWidth);
        texts.emplace_back(l.name, l.bounds.left);
        const bool marks = w_.Control("LabelAlarm").visible;
        // Centred, a label that shares its row with the captions would print over them.
        if (marks &&
            SharesRow(label, {"LabelAlarmT", "LabelAlarm", "LabelWarningT", "LabelWarning"})) {
            // The label's scaled window left, taken as an offset inside the box.
            MoveTo(l, boxLeft + share * X(label.rect.left()));
            texts.back().second = l.bounds.left;
        }
        if (marks) {
            // A mark alone says nothing on paper: its caption prints where the window's box
            // shows it.
            for (const auto& [from, caption, to, toCaption, colour] :
                 {std::tuple{"LabelAlarm", "LabelAlarmT", "QRLabelAlarm", "QRLabelAlarmCaption",
                             QColor(Qt::red)},
                  std::tuple{"LabelWarning", "LabelWarningT", "QRLabelWarning",
                             "QRLabelWarningCaption", QColor(Qt::yellow)}}) {
                // Each caption prints only when its control is visible, but each mark always
                // prints while the marks show, with the alarm in red and the warning in yellow.
                if (const SnapshotControl& t = w_.Control(QLatin1String(caption)); t.visible)
                    texts.emplace_back(QLatin1String(toCaption),
                                       Label(detail_, QLatin1String(toCaption),
                                             boxLeft + share * X(t.rect.left()),
                                             f + Y(t.rect.top()), t.text, size(t))
                                           .bounds.left);
                const SnapshotControl& c = w_.Control(QLatin1String(from));
                ReportFont font = size(c);
                font.color = colour;
                texts.emplace_back(QLatin1String(to), Label(detail_, QLatin1String(to),
                                                            boxLeft + share * X(c.rect.left()),
                                                            f + Y(c.rect.top()), c.text, font)
                                                          .bounds.left);
            }
        } else {
            // Vertically centred: half of the box's height minus the control's font size in
            // pixels, scaled by H over the client height.
            Printable& off =
                Label(detail_, QStringLiteral("QRLabelBuzzerOff"), 0,
                      f + (buzzer.rect.height() - buzzer.fontSize) * H / (w_.client.height() * 2.0),
                      buzzer.text, size(buzzer));
            Centre(off, boxLeft, boxWidth);
            texts.emplace_back(off.name, off.bounds.left);
        }
        // stable_sort orders the texts by their printed left and keeps the insertion order where
        // lefts are equal.
        std::stable_sort(texts.begin(), texts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        // These pointers stay valid because nothing is added to detail_.items after this point in
        // this method; the row built below goes into a new band.
        std::vector<Printable*> row;
        for (const auto& text : texts)
            for (Printable& p : detail_.items)
                if (p.name == text.first)
                    row.push_back(&p);
        // One after the other where they share a line; each inside the box.
        bool fits = true;
        // Left to right, each text moves to one gap after any earlier text that shares its
        // vertical span and starts less than G after it. It fits only if it stays inside the box
        // horizontally and one line from its top ends within f + e.
        for (std::size_t i = 0; i < row.size(); ++i) {
            Printable& p = *row[i];
            for (std::size_t j = 0; j < i; ++j) {
                const Printable& o = *row[j];
                if (o.bounds.top < p.bounds.bottom && p.bounds.top < o.bounds.bottom &&
                    p.bounds.left < o.bounds.right + G)
                    MoveTo(p, o.bounds.right + G);
            }
            fits = fits && p.bounds.left >= boxLeft - 1e-9 &&
                   p.bounds.right <= boxLeft + boxWidth + 1e-9 &&
                   p.bounds.top + LineHeightMm(p.font) <= f + e + 1e-9;
        }
        if (fits)
            return;
        // On a misfit, every row text in the box is disabled and the non-empty ones print side by
        // side with 2k gaps in a new band, as high as the tallest plus the gap.
        Band band;
        band.name = QStringLiteral("WholeBuzzerBand");
        band.kind = BandKind::Body;
        const double gap = 2 * k;
        double left = 0, height = 0;
        for (Printable* p : row) {
            p->enabled = false;
            if (p->text.isEmpty())
                continue;
            const Printable& whole =
                AddTextLabel(band, QStringLiteral("Whole") + p->name, left, gap, p->text, p->font);
            left = whole.bounds.right + gap;
            height = std::max(height, whole.bounds.height());
        }
        band.height = gap + height;
        beneath_.push_back(std::move(band));
    }

    // A text whose line would reach below `bottom` (a small copy of the window has no room for
    // it) is left out, and false returned.
    static bool Below(Printable& p, double bottom) {
        const double line = LineHeightMm(p.font);
        // This has a side effect: the item is disabled when it returns false.
        p.enabled = p.bounds.top + line <= bottom + 1e-9;
        return p.enabled;
    }

    // A column of the equipment row (or the site line) that its frames cut prints whole beneath
    // the window, in a band of its own beside its icon, one text a line over the page's width.
    void WholeBeneath(int column, const QStringList& texts, const ReportFont& font, bool cut) {
        // column must be 0 to 4, the order of the five icons in EquipmentBlock.
        static const char* const names[] = {"Buddy", "Condition", "Gear", "Tank", "Type"};
        static const char* const icons[] = {"QRBuddyImage", "QRWeatherImage", "QRGearImage",
                                            "QRTankImage", "QRTypeImage"};
        WholeBeneath(QLatin1String(names[column]), QLatin1String(icons[column]), texts, font, cut);
    }
    void WholeBeneath(const QString& name, const QString& icon, const QStringList& texts,
                      const ReportFont& font, bool cut) {
        // Nothing is queued for an uncut block or an empty list, so callers may pass true whenever
        // they want a non-empty list queued.
        if (!cut || texts.isEmpty())
            return;
        Band band;
        band.name = QStringLiteral("Whole%1Band").arg(name);
        band.kind = BandKind::Body;
        const double gap = 2 * k;
        // The icon as above, yet never smaller than a line of the texts beside it.
        const double grow =
            std::max(1.0, LineHeightMm(font) / std::max(Y(R("BuddyPanel").height()), 1e-9));
        // The data row's values print without an icon: each names itself.
        const double iconWidth = icon.isEmpty() ? 0 : grow * X(R("BuddyPanel").width());
        const double iconHeight = icon.isEmpty() ? 0 : grow * Y(R("BuddyPanel").height());
        if (!icon.isEmpty())
            AddItem(band, QStringLiteral("Whole%1Image").arg(name), ItemKind::Picture,
                    RectOfSize(0, gap, iconWidth, iconHeight), {})
                .picture = ReportIcon(icon);
        const double left = icon.isEmpty() ? 0 : iconWidth + gap;
        // The texts run to the page width rather than W, less the icon and its gap.
        const double width = std::max(0.0, in_.pageWidth - left);
        const QString text = texts.join(QLatin1Char('\n'));
        // Remarks get one band per wrapped line so that a page break can fall between lines. Only
        // the first band carries the top gap.
        if (name == QLatin1String("Remarks")) {
            // Free text may be longer than a page: a band a line continues on the next one.
            const QStringList lines = WrapText(font, text, width);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                Band line;
                line.name = band.name;
                line.kind = BandKind::Body;
                const double top = i == 0 ? gap : 0;
                Printable& memo =
                    AddItem(line, QStringLiteral("Whole%1Memo").arg(name), ItemKind::Memo,
                            RectOfSize(left, top, width, LineHeightMm(font)), font);
                memo.text = lines[i];
                memo.stretch = false;
                line.height = top + LineHeightMm(font);
                beneath_.push_back(std::move(line));
            }
            return;
        }
        // Other blocks get a single band whose memo is as tall as its wrapped lines and whose band
        // is at least the icon's height.
        const double height = double(WrapText(font, text, width).size()) * LineHeightMm(font);
        Printable& memo = AddItem(band, QStringLiteral("Whole%1Memo").arg(name), ItemKind::Memo,
                                  RectOfSize(left, gap, width, height), font);
        memo.text = text;
        memo.stretch = false;
        band.height = gap + std::max(iconHeight, height);
        beneath_.push_back(std::move(band));
    }

    // Whether the control stands in one row with any of the visible others in the window.
    bool SharesRow(const SnapshotControl& c, std::initializer_list<const char*> others) const {
        for (const char* name : others) {
            const SnapshotControl& o = w_.Control(QLatin1String(name));
            // Vertical spans overlap, using QRect's inclusive bottom; invisible controls never
            // count.
            if (o.visible && c.rect.top() <= o.rect.bottom() && o.rect.top() <= c.rect.bottom())
                return true;
        }
        return false;
    }

    // Keeps the width and shifts the item so that it starts at left.
    static void MoveTo(Printable& p, double left) {
        const double width = p.bounds.width();
        p.bounds.left = left;
        p.bounds.right = left + width;
    }

    // Keeps the width; a text wider than the box gets a left before boxLeft.
    static void Centre(Printable& p, double boxLeft, double boxWidth) {
        const double width = p.bounds.width();
        p.bounds.left = boxLeft + (boxWidth - width) / 2;
        p.bounds.right = p.bounds.left + width;
    }

    void TitleBlock() {
        // The line reads number label, number, date label, date from the left, and altitude, its
        // icon and the safety level from the right.
        const ReportFont vt = Font(SiteLinePoints(w_.Control("Label18").fontSize, k));
        const double d = Y(R("PanelDate").top());
        const double c = Y(R("PanelDate").height());
        const QString two = QStringLiteral("  ");
        Printable& nb = Label(detail_, QStringLiteral("LabelNb"), X(R("Label18").left()), d,
                              w_.Control("Label18").text, vt);
        // Both labels are stretched to the PanelDate height c.
        nb.bounds.bottom = d + c;
        const Printable& number = FieldText(QStringLiteral("DBNumber"), nb.bounds.right, d,
                                            QStringLiteral("DiveNumber"), vt);
        // The date label starts the number's measured width plus two spaces after the number's
        // left, whatever width the field item got.
        Printable& date = Label(detail_, QStringLiteral("QRLbDate"),
                                number.bounds.left + TextWidthMm(vt, w_.Field("DiveNumber") + two),
                                d, w_.Control("Label7").text, vt);
        date.bounds.bottom = d + c;
        const double dateRight =
            FieldText(QStringLiteral("DBDate"), date.bounds.right, d, QStringLiteral("Date"), vt)
                .bounds.right;
        // The altitude text ends two spaces' width before W, and its icon starts 1.5 icon widths
        // left of it.
        const double altitudeLeft = W - TextWidthMm(vt, w_.altitudeText + two);
        Add(detail_, QStringLiteral("DBAltitude"), ItemKind::Label,
            RectOfSize(altitudeLeft, d, TextWidthMm(vt, w_.altitudeText), LineHeightMm(vt)), vt)
            .text = w_.altitudeText;
        const double imageWidth = X(R("Image6").width());
        const double imageLeft = altitudeLeft - 1.5 * imageWidth;
        Picture(QStringLiteral("QRAltImage"),
                RectOfSize(imageLeft, d, imageWidth, Y(R("Image6").height())));
        const QString level = w_.Control("LbSecFactD").text;
        // The level text ends one icon width before the icon.
        const double levelLeft = imageLeft - imageWidth - TextWidthMm(vt, level);
        Label(detail_, QStringLiteral("QRLabelSL"), levelLeft, d, level, vt);
        // In the least legible size a small copy may have no room for the line above the icons,
        // or the date may reach the safety level: the line then prints whole beneath the window.
        const double iconsTop = Y(R("BuddyPanel").top());
        // The line fits when it starts at or below the icons' top or ends above it, and when the
        // date plus two spaces ends before both the level and the altitude icon.
        const bool dateFits =
            (d >= iconsTop || d + LineHeightMm(vt) <= iconsTop + 1e-9) &&
            dateRight + TextWidthMm(vt, two) <= std::min(levelLeft, imageLeft) + 1e-9;
        if (!dateFits) {
            // On a misfit, all seven items of the line are disabled and their non-blank texts are
            // queued whole as one line, joined with two spaces and without an icon.
            for (Printable& p : detail_.items)
                for (const char* name : {"LabelNb", "DBNumber", "QRLbDate", "DBDate", "DBAltitude",
                                         "QRAltImage", "QRLabelSL"})
                    if (p.name == QLatin1String(name))
                        p.enabled = false;
            QStringList line;
            for (const QString& text :
                 {w_.Control("Label18").text + w_.Field("DiveNumber"),
                  w_.Control("Label7").text + w_.Field("Date"), level, w_.altitudeText})
                if (!text.trimmed().isEmpty())
                    line << text.trimmed();
            WholeBeneath(QStringLiteral("Date"), QString(), {line.join(two)}, vt, true);
        }
        const ReportFont vl = Font(SiteLinePoints(w_.Control("DBText7").fontSize, k), true);
        const double K = Y(R("PanelLocation").top());
        const double siteLeft = X(R("DBText6").left() + R("PanelLocation").left());
        // Where the location line shares its height with the date line, the location starts
        // after the date and the site ends before the safety level; else the page bounds both.
        const double lineHeight = LineHeightMm(vl);
        // Vertical overlap of the location line with the date line, whose height is the larger of
        // the panel height and one line.
        const bool sharesRow = K < d + std::max(c, LineHeightMm(vt)) && d < K + lineHeight;
        const double twoWide = TextWidthMm(vl, two);
        double lowest = 0, highest = W;
        if (sharesRow) {
            lowest = dateRight + twoWide;
            for (const Printable& p : detail_.items)
                if (p.name == QLatin1String("QRLabelSL"))
                    highest = std::min(highest, p.bounds.left - twoWide);
        }
        // The site is its measured width, capped at the room left before highest, and never
        // negative.
        const double siteWidth =
            std::min(TextWidthMm(vl, w_.Field("Site.Text")), std::max(0.0, highest - siteLeft));
        const QString site = w_.Field("Site.Text");
        const QString location = w_.Field("Location.Text");
        // Above the icons, a line a small copy has no room for is left out (printed below).
        const double icons = Y(R("BuddyPanel").top());
        const auto cut = [&](Printable& p, const QString& text) {
            // A line that starts above the icons is disabled by Below if it reaches past their
            // top. It counts as cut if that hides non-empty text or PrintsWhole fails.
            const bool room = K >= icons || Below(p, icons);
            return (!room && !text.isEmpty()) || !PrintsWhole(p, text);
        };
        const bool siteCut = cut(FieldText(QStringLiteral("DBSite"), siteLeft, K,
                                           QStringLiteral("Site.Text"), vl, siteWidth),
                                 site);
        // The location ends two spaces before the site and is right-aligned to that end, but never
        // starts before lowest, so its width can drop to zero.
        const double locationRight = siteLeft - twoWide;
        const double locationLeft = std::max(lowest, locationRight - TextWidthMm(vl, location));
        const bool locationCut = cut(FieldText(QStringLiteral("DBLocation"), locationLeft, K,
                                               QStringLiteral("Location.Text"), vl,
                                               std::max(0.0, locationRight - locationLeft)),
                                     location);
        // What the frames cut prints whole beneath the window, in the line's order on paper.
        QStringList whole;
        for (const QString& text : {location, site})
            if (!text.isEmpty())
                whole << text;
        // The site's whole band uses the equipment column size, not the bold site line's font.
        WholeBeneath(QStringLiteral("Site"), QStringLiteral("QRSiteImage"), whole,
                     Font(EquipmentTextPoints(w_.Control("BuddyViewGrid").fontSize, k)),
                     siteCut || locationCut);
    }

    void DiveDataBlock() {
        // fx and fy are the pixel-to-millimetre factors behind X and Y, applied directly here.
        const double fy = H / w_.client.height();
        const double fx = W / w_.client.width();
        const double c = Y(R("TopPanel").height());
        const double profileHeight = fy * R("ProfilPanel").height();
        Picture(QStringLiteral("QRImageErase"), RectOfSize(0, c, W, profileHeight));
        // The profile frame spans W unless the info panel shows, in which case it takes
        // ProfilPanel's scaled width and InfoPanel fills the rest; InfoPanel and the later panels
        // read these three members.
        profileWidth_ = w_.Control("InfoPanel").visible ? fx * R("ProfilPanel").width() : W;
        profileTop_ = c;
        profileHeight_ = profileHeight;
        Frame(QStringLiteral("ProfileRect"), ShapeKind::Rectangle,
              RectOfSize(0, c, profileWidth_, profileHeight));
        const double info = fy * R("ProfileInfoPanel").height();
        // The chart is inset one window pixel on each side and starts below the ProfileInfoPanel's
        // height. With no chart the item is disabled.
        Custom(QStringLiteral("QRMultGraph"),
               RectOfSize(fx * (R("FMGraph").left() + 1), c + info, fx * (R("FMGraph").width() - 2),
                          profileHeight - info),
               w_.chart ? ChartPrintable(
                              ProfileChart(*w_.chart, {in_.output, k, in_.dotSize, in_.greyScale}))
                        : nullptr);
        // The dive's data row prints only where the window shows it: without its controls every
        // value would land on the chart's corner.
        if (!w_.Control("ProfileInfoPanel").visible)
            return;
        const ReportFont v = Font(EquipmentTextPoints(w_.Control("DBText3").fontSize, k));
        // The second row's top is offset from the first by DBText16's top, each with a 0.1 mm
        // nudge.
        const double t1 = c + fy * R("DBText3").top() + 0.1;
        const double t2 = t1 + fy * R("DBText16").top() + 0.1;
        // The DiveInfoPanel's left in pixels, added for controls that stand inside that panel.
        const double panel = R("DiveInfoPanel").left();
        // A value the window's row gives way (its "…" stands for it) is not printed in its place,
        // where it would print over its neighbours, but whole beneath the window.
        const auto shown = [&](const char* control) { return w_.Control(control).visible; };
        // Items from this index on are the data row's own, so the overlap check leaves earlier
        // items alone.
        const std::size_t first = detail_.items.size();
        QStringList whole; // the row's values as they print beneath the window
        // Drops a trailing colon and joins "caption: value"; an empty caption leaves the value
        // alone.
        const auto named = [](const QString& caption, const QString& value) {
            QString name = caption.trimmed();
            if (name.endsWith(QLatin1Char(':')))
                name.chop(1);
            return name.isEmpty() ? value.trimmed() : name + QStringLiteral(": ") + value.trimmed();
        };
        const auto icon = [&](const char* name, const char* control, double left) {
            const QRect& r = R(control);
            Picture(QLatin1String(name),
                    RectOfSize(fx * left, c + 0.1 + fy * r.top(), fx * r.width(), fy * r.height()));
        };
        const auto field = [&](const char* name, double left, double top, const char* f,
                               const QString& caption) {
            FieldText(QLatin1String(name), fx * left, top, QLatin1String(f), v);
            whole << named(caption, w_.Field(QLatin1String(f)));
        };
        const auto text = [&](const char* name, double left, double top, const QString& t,
                              const QString& caption = QString()) {
            Label(detail_, QLatin1String(name), fx * left, top, t, v);
            // A null caption adds nothing to the whole list. The "" passed for air and CNS is
            // empty but not null, so those texts are added without a caption.
            if (!caption.isNull())
                whole << named(caption, t);
        };
        const auto textOf = [&](const char* control) { return w_.Control(control).text; };
        const auto hintOf = [&](const char* control) { return w_.Control(control).hint; };
        if (shown("DBText3")) {
            field("LBIntvl", R("DBText3").left(), t1, "Intvl", textOf("Label4"));
            text("QRLabelInterval", R("Label4").left(), t1, textOf("Label4"));
        }
        icon("QRImageMaxDepth", "Image2", R("Image2").left() + panel);
        field("LBMaxDepth", R("DBText4").left() + panel, t1, "MaxDepth", hintOf("DBText4"));
        if (shown("LbAvDepth"))
            text("QRLabelAvDepth", R("LbAvDepth").left() + panel, t1, textOf("LbAvDepth"),
                 hintOf("LbAvDepth"));
        if (shown("LabelAirAverageT"))
            text("QRLabelAvAir", R("LabelAirAverageT").left() + panel, t1,
                 textOf("LabelAirAverageT") + QLatin1Char(' ') + textOf("LabelAirAverage"), "");
        text("QRLabelDesat", R("Label10").left(), t1, textOf("Label10"));
        field("LBDesatAfter", R("DBText11").left(), t1, "DesatAfter", textOf("Label10"));
        if (shown("DBText16")) {
            field("LBImmersion", R("DBText16").left(), t2, "Immersion", hintOf("DBText16"));
            icon("QRImageImmersion", "Image3", R("Image3").left());
        }
        icon("QRImageDiveTime", "Image5", R("Image5").left() + panel);
        field("LBDiveTime", R("DBText5").left() + panel, t2, "DiveTime", hintOf("DBText5"));
        if (shown("Label1"))
            text("QRLabelCNS", R("Label1").left() + panel, t2,
                 textOf("Label1") + QLatin1Char(' ') + textOf("vCns"), "");
        if (shown("LabelAirMaxT"))
            text("QRLabelMaxAir", R("LabelAirMaxT").left() + panel, t2,
                 textOf("LabelAirMaxT") + QLatin1Char(' ') + textOf("LabelAirMax"), "");
        icon("QRImageOutTime", "Image4", R("Image4").left());
        field("LBOutTime", R("DBText17").left(), t2, "OutTime", hintOf("DBText17"));
        // In the least legible size a small copy may have no room for the row as the window
        // places it: the whole row then prints beneath the window instead.
        bool apart = true;
        for (std::size_t i = first; i < detail_.items.size(); ++i)
            for (std::size_t j = i + 1; j < detail_.items.size(); ++j)
                apart = apart && !Overlap(detail_.items[i], detail_.items[j]);
        QStringList beneath;
        if (!apart) {
            for (std::size_t i = first; i < detail_.items.size(); ++i)
                detail_.items[i].enabled = false;
            beneath = whole;
        }
        // Hidden values are queued whenever their label shows, one per non-empty line, even when
        // the row itself fits.
        if (const SnapshotControl& more = w_.Control("LabelHiddenValues"); more.visible)
            beneath << more.text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        WholeBeneath(QStringLiteral("Data"), QString(), beneath, v, true);
    }

    // Two printables of a row that print over each other: a text over a text or an icon.
    static bool Overlap(const Printable& a, const Printable& b) {
        const auto text = [](const Printable& p) {
            return p.kind != ItemKind::Picture && !p.text.trimmed().isEmpty();
        };
        const auto field = [](const Printable& p) { return !p.field.isEmpty(); };
        // Only texts and field items can clash, so two icons never count as overlapping.
        if (!(text(a) || field(a)) && !(text(b) || field(b)))
            return false;
        const double across =
            std::min(a.bounds.right, b.bounds.right) - std::max(a.bounds.left, b.bounds.left);
        const double down =
            std::min(a.bounds.bottom, b.bounds.bottom) - std::max(a.bounds.top, b.bounds.top);
        // The 0.01 mm margin means edges that only touch do not count.
        return across > 0.01 && down > 0.01;
    }

    void InfoPanel(bool visible) {
        if (!visible)
            return;
        const double top = profileTop_, height = profileHeight_;
        const double left = profileWidth_, width = W - profileWidth_;
        Frame(QStringLiteral("InfoRect"), ShapeKind::Rectangle,
              RectOfSize(left, top, width, height));
        Frame(QStringLiteral("InfoRect2"), ShapeKind::VerticalLine,
              RectOfSize(left, top, 0, height));
        // Display and tissue heights are shares of the InfoPanel's pixel height, at least 1 px.
        // Example: a 100 mm panel, 400 px tall with a 120 px display, gives m = 30.
        const double panel = std::max(1, R("InfoPanel").height());
        const double m = height * R("Display").height() / panel;
        const double n = height * R("Tissue").height() / panel;
        Frame(QStringLiteral("InfoRect1"), ShapeKind::Rectangle,
              RectOfSize(left, top + m, width, n));
        // Painters are inset 2k at each side and k at top and bottom within each section; the
        // physiology painter takes what remains below m + n.
        const double innerLeft = left + 2 * k, innerWidth = width - 4 * k;
        Custom(QStringLiteral("QRDisplay"), RectOfSize(innerLeft, top + k, innerWidth, m - 2 * k),
               w_.display);
        Custom(QStringLiteral("QRTissue"),
               RectOfSize(innerLeft, top + m + k, innerWidth, n - 2 * k), w_.tissue);
        Custom(QStringLiteral("QRPhData"),
               RectOfSize(innerLeft, top + m + n + k, innerWidth, height - m - n - 2 * k),
               w_.physiology);
    }

    void PicturePanel(bool visible) {
        // Reset first so that RemarksPanel starts right below the profile when the strip is
        // hidden.
        stripHeight_ = 0;
        if (!visible)
            return;
        const double top = profileTop_ + profileHeight_;
        const double height = Y(R("PicturePanel").height()) + 0.4;
        stripHeight_ = height;
        Frame(QStringLiteral("QRShapePict"), ShapeKind::Rectangle, RectOfSize(0, top, W, height));
        const double panel = std::max(1, R("PicturePanel").height());
        // The caption height hc is DBEdit1's share of the strip; the pictures get the rest, hp.
        const double hc = R("DBEdit1").height() * height / panel;
        const double hp = height - hc;
        // The slot count is clamped to 1 to 64, so the slot width W / slotCount never divides by
        // zero. Every slot gets a frame, but only slots with a picture get a caption and an image.
        const int slotCount = std::clamp(w_.pictureSlots, 1, 64);
        const double s = W / slotCount;
        // Scaled with the window's copy the captions would print in 2 to 5 points.
        const ReportFont captionFont =
            Font(std::max(kLeastEquipmentPoints, int(std::trunc(8 * k))));
        QStringList cutCaptions;
        for (int q = 0; q < slotCount; ++q) {
            Frame(QStringLiteral("PictureFrame%1").arg(q), ShapeKind::Rectangle,
                  RectOfSize(q * s + 0.4 * k, top + 0.2, s - 0.8 * k, height - 0.4));
            if (q >= int(w_.pictures.size()))
                continue;
            const SnapshotPicture& picture = w_.pictures[size_t(q)];
            Printable& caption =
                Add(detail_, QStringLiteral("PictureCaption%1").arg(q), ItemKind::Label,
                    RectOfSize(q * s + k, top + hp + 0.4, s - 2 * k, hc - 0.8), captionFont);
            caption.text = picture.caption;
            if (!PrintsWhole(caption, caption.text))
                cutCaptions << caption.text;
            RectMm bounds = RectOfSize(q * s + k, top + 0.4, s - 2 * k, hp - 0.8);
            QImage image = LoadPicture(picture.path, bounds);
            if (!image.isNull() && image.width() > 0 && image.height() > 0) {
                const double iw = bounds.width(), ih = bounds.height();
                const double pw = image.width(), ph = image.height();
                // The image is fitted inside its slot keeping its aspect. Example: a 40 x 30 area
                // and a 1000 x 1000 image give ratios 33.3 > 25, so the width becomes 30 and it is
                // centred across the slot. Otherwise the height shrinks and it is centred within
                // hp.
                if (ph / ih > pw / iw) {
                    const double width = ih * pw / ph;
                    bounds.left = (s - width) / 2 + s * q;
                    bounds.right = bounds.left + width;
                } else {
                    const double h = iw * ph / pw;
                    bounds.top = (hp - h) / 2 + top;
                    bounds.bottom = bounds.top + h;
                }
            }
            Printable& p =
                Add(detail_, QStringLiteral("PictureImage%1").arg(q), ItemKind::Picture, bounds);
            p.picture = image;
        }
        WholeBeneath(QStringLiteral("Picture"), QString(), cutCaptions, captionFont, true);
    }

    // Placeholders get the bounds' aspect, so the fitting code above treats them like any loaded
    // image.
    static QImage LoadPicture(const QString& path, const RectMm& bounds) {
        // By the one rule for pictures from outside: a pipe or a device counts as missing.
        platform::picture::PictureRead read = path.isEmpty()
                                                  ? platform::picture::PictureRead{}
                                                  : platform::picture::ReadPictureFile(path);
        if (read.Outcome == platform::picture::PictureOutcome::Missing)
            return PicturePlaceholder(QStringLiteral("Picture not found!"), path, bounds.width(),
                                      bounds.height());
        if (read.Outcome != platform::picture::PictureOutcome::Loaded)
            return PicturePlaceholder(QStringLiteral("Invalid picture!"), path, bounds.width(),
                                      bounds.height());
        return read.Image;
    }

    void RemarksPanel(bool visible) {
        if (!visible)
            return;
        const double top = profileTop_ + profileHeight_ + stripHeight_;
        const double height = Y(R("RemarksPanel").height()) + 0.4;
        Frame(QStringLiteral("RemRect"), ShapeKind::Rectangle, RectOfSize(0, top, W, height));
        // Window sizes above 10 points are cut by 8% first: 12 becomes 11, which is then scaled by
        // k, truncated and raised to kLeastEquipmentPoints if smaller.
        int n = w_.Control("DBRichEdit1").fontSize;
        if (n > 10)
            n = int(std::floor(n * 0.92));
        // Scaled with the window's copy the remarks would print in as little as 3 points.
        const ReportFont font = Font(std::max(kLeastEquipmentPoints, int(std::trunc(n * k))));
        Printable& remarks = Add(detail_, QStringLiteral("RemarksText"), ItemKind::Memo,
                                 RectOfSize(5 * k, top + 0.2, W - 10 * k, height - 0.4), font);
        remarks.field = QStringLiteral("Remarks");
        remarks.stretch = false;
        const QString text = w_.Field("Remarks");
        // Remarks that the memo's frame cuts repeat whole beneath the window, one band per line.
        if (!text.isEmpty())
            WholeBeneath(QStringLiteral("Remarks"), QString(), {text}, font,
                         !PrintsWhole(remarks, text));
    }

    // Both references must outlive the layout; w_ refers into in_.
    const ProfileReportInput& in_;
    const DiveWindowSnapshot& w_;
    const ProfileGeometry g_;
    const double W, H, k;
    Band title_, detail_;
    // It also collects the date, site, buzzer, data, picture and remarks bands, in the order the
    // steps queue them.
    std::vector<Band> beneath_; // the cut columns of the equipment row, whole
    // Set by DiveDataBlock and PicturePanel and read by the panels placed after them.
    double profileTop_ = 0, profileHeight_ = 0, profileWidth_ = 0, stripHeight_ = 0;
};

} // namespace

// Each call builds a fresh layout, so nothing carries over between reports.
ReportDefinition BuildProfileReport(const ProfileReportInput& input) {
    return ProfileLayout(input).Run();
}

} // namespace print

/*
 * Builds two printable sheets that redraw a dive computer's settings dialog and its attentions
 * list. Each sheet has a title band (heading, optional SOS line, right-aligned date) and one
 * detail band of framed groups, option rings, check boxes and value boxes. Positions are written
 * in design units, and TSheetBand converts them to millimetres with kSheetUnitMm as it appends
 * each printable to a borrowed Band. A SheetState sets a group's look: Unavailable dots the frame
 * and greys the title, and any state other than Normal greys the option marks. The snapshots
 * supply every text and control state.
 */
#include "print/SettingsSheets.h"
#include "platform/report/TextMeasure.h"
#include "platform/time/DateText.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

namespace print {

using platform::report::Band;
using platform::report::BandKind;
using platform::report::ItemKind;
using platform::report::Printable;
using platform::report::ReportDefinition;
using platform::report::ShapeKind;

namespace {

const QColor kBlack(0, 0, 0);
const QColor kGreyText(109, 109, 109); // the system's disabled text
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kLime(0, 255, 0);
const QColor kGreen(0, 128, 0);
const QColor kGray(128, 128, 128);
const QColor kSilver(192, 192, 192);

// The title band's height in design units; MakeBand converts it to millimetres.
constexpr double kTitleHeight = 51;

// The nearest whole unit, halves to the even one.
double Nearest(double units) {
    // Halves go to the even neighbour, for example 50.5 becomes 50 and 172.5 becomes 172, as in
    // the battery gauge and the sensitivity slider below.
    return std::nearbyint(units); // the default rounding mode
}
// Heights of the two detail bands in design units.
constexpr double kSettingsDetailHeight = 659;
constexpr double kAttentionsDetailHeight = 416;

// Places printables in design units on one band.
class TSheetBand {
public:
    // Keeps a reference, so the Band must outlive this object. Each method appends to the band's
    // items.
    explicit TSheetBand(Band& band) : band_(band) {}

    // Bounds are stored as left, top, right, bottom in millimetres. For example, x 10 and w 79
    // give a left edge of 10 units and a right edge of 89 units. The font defaults to 8 points,
    // and the caller sets the fields its kind needs.
    Printable& Add(const QString& name, ItemKind kind, double x, double y, double w, double h) {
        Printable p;
        p.name = name;
        p.kind = kind;
        p.bounds = {x * kSheetUnitMm, y * kSheetUnitMm, (x + w) * kSheetUnitMm,
                    (y + h) * kSheetUnitMm};
        p.font.size = 8;
        band_.items.push_back(std::move(p));
        return band_.items.back();
    }
    // A text from x on, as wide as it prints (a label is not clipped to its design width w).
    Printable& Text(const QString& name, double x, double y, double w, const QString& text,
                    const QColor& color, bool bold = false, double size = 8) {
        // The design height is twice the point size. w only reaches Add; the right edge is then
        // replaced by the text's measured width.
        Printable& p = Add(name, ItemKind::Label, x, y, w, size * 2);
        p.text = text;
        p.font.color = color;
        p.font.bold = bold;
        p.font.size = size;
        p.bounds.right = p.bounds.left + platform::report::TextWidthMm(p.font, text);
        return p;
    }
    // A text that ends at right.
    void RightText(const QString& name, double right, double y, const QString& text,
                   const QColor& color, double size) {
        // The label is first placed from right, then its left edge is pulled back by the measured
        // width so that its end lies on right. The title band's date ends at 692 units this way.
        Printable& p = Text(name, right, y, 0, text, color, false, size);
        p.bounds.left = right * kSheetUnitMm - platform::report::TextWidthMm(p.font, text);
        p.bounds.right = right * kSheetUnitMm;
        p.alignment = Qt::AlignRight;
    }
    void Frame(const QString& name, double x, double y, double w, double h, bool dotted,
               const QColor& fill = QColor()) {
        Printable& p = Add(name, ItemKind::Shape, x, y, w, h);
        p.penStyle = dotted ? Qt::DotLine : Qt::SolidLine;
        p.brush = fill;
    }
    // A group's box with its title on the top edge.
    void Group(const QString& id, double x, double y, double w, double h, const QString& title,
               SheetState state) {
        // Only Unavailable gives the group a dotted frame and a grey title. A white box, estimated
        // at 5.8 units per character plus 6, is placed after the frame and before the title so it
        // sits behind the title on the frame's top edge. For "Battery:" it is 8 × 5.8 + 6 = 52.4
        // units wide.
        const bool missing = state == SheetState::Unavailable;
        Frame(QStringLiteral("QRShape") + id, x, y, w, h, missing);
        Printable& gap = Add(QStringLiteral("QRLabel%1.back").arg(id), ItemKind::Shape, x + 6,
                             y - 6, title.size() * 5.8 + 6, 12);
        gap.brush = kWhite;
        gap.penColor = kWhite;
        Text(QStringLiteral("QRLabel") + id, x + 8, y - 6, w - 16, title,
             missing ? kGreyText : kBlack, true);
    }
    void Value(const QString& name, double x, double y, double w, const QString& text,
               const QColor& fill, bool dotted, const QColor& color) {
        Frame(name + QStringLiteral(".box"), x, y, w, 22, dotted, fill);
        Text(name, x + 4, y + 4, w - 8, text, color);
    }
    // An option mark: a ring, filled inside when marked.
    void Option(const QString& name, double x, double y, const QString& label, bool on,
                bool greyPicture, const QColor& color) {
        // The ring is 12 units across. The 5-unit dot at offset 3.5 is centred in it (3.5 + 5 +
        // 3.5 = 12), and the label starts 16 units to the right.
        const QColor pen = greyPicture ? kGray : kBlack;
        Printable& ring = Add(name + QStringLiteral(".mark"), ItemKind::Shape, x, y, 12, 12);
        ring.shape = ShapeKind::Ellipse;
        ring.penColor = pen;
        ring.brush = kWhite;
        if (on) {
            Printable& dot =
                Add(name + QStringLiteral(".on"), ItemKind::Shape, x + 3.5, y + 3.5, 5, 5);
            dot.shape = ShapeKind::Ellipse;
            dot.penColor = pen;
            dot.brush = pen;
        }
        Text(name, x + 16, y - 1, 120, label, color);
    }
    // A check mark: a square, filled inside when checked.
    void Check(const QString& name, double x, double y, bool on, bool greyPicture) {
        // The 6-unit inner square at offset 3 is centred in the 12-unit box. The box has no label;
        // callers add the text themselves.
        const QColor pen = greyPicture ? kGray : kBlack;
        Printable& box = Add(name + QStringLiteral(".mark"), ItemKind::Shape, x, y, 12, 12);
        box.penColor = pen;
        box.brush = kWhite;
        if (on) {
            Printable& in = Add(name + QStringLiteral(".on"), ItemKind::Shape, x + 3, y + 3, 6, 6);
            in.penColor = pen;
            in.brush = pen;
        }
    }
    void OnOff(const QString& id, double x, double y, bool firstOn, SheetState state,
               const QString& first = QStringLiteral("On"),
               const QString& second = QStringLiteral("Off")) {
        // The two options are stacked 20 units apart and given opposite marks, so exactly one is
        // filled. Any state other than Normal greys both rings and both labels.
        const bool grey = state != SheetState::Normal;
        const QColor color = grey ? kGreyText : kBlack;
        Option(id + QStringLiteral(".1"), x, y, first, firstOn, grey, color);
        Option(id + QStringLiteral(".2"), x, y + 20, second, !firstOn, grey, color);
    }

private:
    Band& band_;
};

Band MakeBand(const QString& name, BandKind kind, double heightUnits) {
    Band b;
    b.name = name;
    b.kind = kind;
    b.height = heightUnits * kSheetUnitMm;
    return b;
}

// A disabled edit is shown with a silver fill.
QColor EditFill(const TSheetControl& edit) {
    return edit.enabled ? kWhite : kSilver;
}

// Maps only to Normal or Unavailable, never to Greyed.
SheetState EnabledState(bool enabled) {
    return enabled ? SheetState::Normal : SheetState::Unavailable;
}

Band TitleBand(const QString& label, const QString& heading, const QString& dateLabel,
               const QDate& today, const QLocale& locale, const QString& sos) {
    Band band = MakeBand(QStringLiteral("Title"), BandKind::Title, kTitleHeight);
    TSheetBand b(band);
    b.Text(label, 0, 4, 520, heading, kBlack, true, 12);
    // A null sos string leaves out the SOS line; the attentions sheet always passes one.
    if (!sos.isNull())
        b.Text(QStringLiteral("QRLabelSOSMode"), 0, 28, 300, sos, kBlack, true, 9);
    b.RightText(dateLabel, 692, 4, ShortDateText(today, locale), kBlack, 9);
    return band;
}

// Two layouts, chosen by newGeneration: a six-segment bar or a percentage gauge.
void AddBattery(TSheetBand& b, const TSettingsSnapshot& s) {
    const double x = 352, y = 113;
    b.Group(QStringLiteral("Battery"), x, y, 153, 136, QStringLiteral("Battery:"),
            SheetState::Normal);
    if (s.newGeneration) {
        static const char* const labels[] = {"Inoperable", "Very low", "Low",
                                             "Medium",     "High",     "High"};
        // The segments run from the bottom up: n = 1 is at y + 104 and n = 6 at y + 24. Every
        // segment up to the clamped state is filled: 1 in red, 2 and 3 in yellow, 4 to 6 in lime,
        // or black, grey and silver in grey scale. For example, state 3 fills the three lowest
        // segments, and state 0 leaves all of them white.
        const int state = std::clamp(s.batteryState, 0, 6);
        for (int n = 1; n <= 6; ++n) {
            QColor fill = kWhite;
            if (state >= n) {
                if (s.greyScale)
                    fill = n == 1 ? kBlack : n <= 3 ? kGray : kSilver;
                else
                    fill = n == 1 ? kRed : n <= 3 ? kYellow : kLime;
            }
            const double top = y + 120 - n * 16;
            b.Frame(QStringLiteral("QRShapeBat%1").arg(n), x + 12, top, 40, 14, false, fill);
            b.Text(QStringLiteral("QRLabelBat%1").arg(n), x + 60, top, 88,
                   QString::fromLatin1(labels[n - 1]), kBlack);
        }
        return;
    }
    const double frameTop = y + 22, frameHeight = 101;
    // The fill rises from the gauge's bottom in proportion to the clamped position. Position 50
    // gives 101 × 50 / 100 = 50.5, rounded to 50, with its top at frameTop + 51. Position 0 adds
    // no fill printable.
    const int position = std::clamp(s.batteryPosition, 0, 100);
    const double fill = Nearest(frameHeight * position / 100.0);
    b.Frame(QStringLiteral("QRShapeGauge.frame"), x + 12, frameTop, 30, frameHeight, false,
            s.greyScale ? kWhite : kRed);
    if (fill > 0)
        b.Frame(QStringLiteral("QRShapeGauge.fill"), x + 12, frameTop + frameHeight - fill, 30,
                fill, false, s.greyScale ? kGray : kGreen);
    // Six labels from 100% at the top to 0% at the bottom, 101 / 5 = 20.2 units apart. Each is
    // raised 6 units so that it centres on its mark.
    for (int i = 0; i <= 5; ++i)
        b.Text(QStringLiteral("QRLabelPct%1").arg(100 - 20 * i), x + 48,
               frameTop + i * frameHeight / 5 - 6, 50, QStringLiteral("%1%").arg(100 - 20 * i),
               kBlack);
}

// Without gas integration the whole group is dotted and grey. In gauge mode the tank boxes are
// silver and the sensitivity scale is drawn in greys.
void AddAirIntegrated(TSheetBand& b, const TSettingsSnapshot& s) {
    const double x = 32, y = 472;
    const bool missing = !s.gasIntegration;
    const bool gauge = s.gasIntegration && s.gaugeModeActive;
    const SheetState state = missing ? SheetState::Unavailable : SheetState::Normal;
    const QColor text = missing ? kGreyText : kBlack;
    b.Group(QStringLiteral("Air"), x, y, 473, 136, QStringLiteral("Air Integrated"), state);
    const QColor tankFill = gauge ? kSilver : kWhite;
    b.Text(QStringLiteral("QRLabelPReserve.caption"), x + 10, y + 12, 100,
           QStringLiteral("Tank reserve:"), text);
    b.Value(QStringLiteral("QRLabelPReserve"), x + 10, y + 28, 79, s.tankReserve, tankFill, missing,
            text);
    b.Text(QStringLiteral("QRLabelTankPress.caption"), x + 120, y + 12, 100,
           QStringLiteral("Tank pressure"), text);
    b.Value(QStringLiteral("QRLabelTankPress"), x + 120, y + 28, 79, s.tankPressure, tankFill,
            missing, text);
    b.Text(QStringLiteral("QRLabelWork"), x + 10, y + 58, 200, QStringLiteral("Work sensitivity:"),
           text);

    // The line's left edge is absolute. It equals x + 11 for this group.
    const double lineLeft = 43, lineWidth = 357, lineTop = y + 100;
    const bool greyScale = missing || gauge;
    Printable& line =
        b.Add(QStringLiteral("QRShapeWork"), ItemKind::Shape, lineLeft, lineTop, lineWidth, 2);
    line.shape = ShapeKind::HorizontalLine;
    line.penColor = greyScale ? kSilver : kGray;
    line.penStyle = missing ? Qt::DotLine : Qt::SolidLine;

    const double sliderWidth = 12, sliderTop = lineTop - 14;
    const int v = std::clamp(s.workSensitivity, 0, 24);
    Printable& slider =
        b.Add(QStringLiteral("QRImageWork"), ItemKind::Shape, 0, sliderTop, sliderWidth, 12);
    // The slider is centred on step v of 24 along the line. For v 12: 12 × 357 / 24 − 6 = 172.5,
    // rounded to 172, so the slider spans 215 to 227 units. The x of 0 given to Add is replaced
    // here.
    const double sliderLeft = lineLeft + Nearest(v * lineWidth / 24 - sliderWidth / 2);
    slider.bounds.left = sliderLeft * kSheetUnitMm;
    slider.bounds.right = (sliderLeft + sliderWidth) * kSheetUnitMm;
    slider.brush = greyScale ? kSilver : kBlack;
    slider.penColor = greyScale ? kGray : kBlack;
    // Twenty-five ticks, 2 units wide and shifted 1 unit left onto their step. The two ends and
    // the middle (0, 12, 24) are 8 units tall, the rest 6.
    for (int i = 0; i <= 24; ++i) {
        const double left = lineLeft + Nearest(i * lineWidth / 24 - 1);
        const double height = (i == 0 || i == 12 || i == 24) ? 8 : 6;
        Printable& tick = b.Add(QStringLiteral("QRShapeTick%1").arg(i), ItemKind::Shape, left,
                                sliderTop + 12 + 1, 2, height);
        tick.brush = greyScale ? kSilver : kBlack;
        tick.penColor = greyScale ? kSilver : kBlack;
        tick.penStyle = missing ? Qt::DotLine : Qt::SolidLine;
    }
    const QColor scale = greyScale ? kGreyText : kBlack;
    b.Text(QStringLiteral("QRLabelMin"), lineLeft - 8, lineTop + 10, 60, QStringLiteral("Min"),
           scale);
    b.Text(QStringLiteral("QRLabelNormal"), lineLeft + lineWidth / 2 - 30, lineTop + 10, 60,
           QStringLiteral("Normal"), scale);
    b.Text(QStringLiteral("QRLabelMax"), lineLeft + lineWidth - 50, lineTop + 10, 60,
           QStringLiteral("Max"), scale);
}

} // namespace

// The sheets print no data fields; one empty row gives the report a single record.
platform::report::ReportRows SheetRows() {
    platform::report::ReportRows rows;
    rows.rows.emplace_back();
    return rows;
}

// Codes 18 and 19 go on to the device id, the other listed codes name a model directly, and any
// other code yields an empty string.
QString SheetModelName(int modelCode, std::uint32_t deviceId) {
    switch (modelCode) {
    case 16:
        return QStringLiteral("Kesto Mek");
    case 17:
        return QStringLiteral("Zenthra Mek");
    case 20:
        return QStringLiteral("Kesto Dax");
    case 24:
        return QStringLiteral("Kesto Rul");
    case 28:
        return QStringLiteral("Kesto Q");
    case 18:
    case 19:
        break;
    default:
        return {};
    }
    switch (deviceId) {
    case 0x0440793E:
    case 0x0448793E:
        return QStringLiteral("Orvisto Osk");
    case 0x0440F038:
    case 0x0640F038:
        return QStringLiteral("Orvisto Yel");
    case 0x0860101A:
        return QStringLiteral("Orvisto Pim");
    case 0x0860181E:
        return QStringLiteral("Orvisto Navrel");
    case 0x3C6F7FFE:
        return QStringLiteral("Orvisto Rul");
    case 0x3D6F7FFE:
        return QStringLiteral("Orvisto Rul 2G");
    // This id names a model only together with code 19. Any id not listed here, under code 18 or
    // 19, gets the generic family name.
    case 0x3DEF7FFE:
        if (modelCode == 19)
            return QStringLiteral("Orvisto Rul 3G");
        break;
    default:
        break;
    }
    return QStringLiteral("Orvisto");
}

QString SheetHeading(const QString& sheetName, int modelCode, std::uint32_t deviceId) {
    const QString model = SheetModelName(modelCode, deviceId);
    // An empty model name prints as "---".
    return sheetName + QStringLiteral(" - ") + (model.isEmpty() ? QStringLiteral("---") : model);
}

SheetState RadioGroupState(const TSheetControl& control) {
    if (!control.available)
        return SheetState::Unavailable;
    // A control that is there but disabled gives Greyed; only a missing one gives Unavailable.
    return control.enabled ? SheetState::Normal : SheetState::Greyed;
}

QString FormatAlarmTime(const QTime& time, const QString& pickerFormat, const QLocale& locale) {
    QString format = pickerFormat;
    // Colons are carried through formatting as '@' and restored afterwards. 'tt' in any case
    // becomes Qt's 'AP' designator. For example, "h:mm:ss tt" becomes "h@mm@ss AP" before
    // formatting.
    format.replace(QLatin1Char(':'), QLatin1Char('@'));
    format.replace(
        QRegularExpression(QStringLiteral("tt"), QRegularExpression::CaseInsensitiveOption),
        QStringLiteral("AP"));
    QString text = locale.toString(time, format);
    return text.replace(QLatin1Char('@'), QLatin1Char(':'));
}

ReportDefinition BuildSettingsSheet(const TSettingsSnapshot& s, const QDate& today,
                                    const QLocale& locale) {
    const QString name = QStringLiteral("Dive Computer Settings");
    ReportDefinition report;
    report.title = QStringLiteral("Fathomlog - ") + name;
    report.bands.push_back(TitleBand(QStringLiteral("QRLabelDCS"),
                                     SheetHeading(name, s.modelCode, s.deviceId),
                                     QStringLiteral("QRLabelDate"), today, locale,
                                     s.sos ? QStringLiteral("SOS mode !!!") : QString()));
    Band detail = MakeBand(QStringLiteral("Detail"), BandKind::Detail, kSettingsDetailHeight);
    TSheetBand b(detail);
    // The outer frame is drawn first, then the groups in the dialog's order.
    b.Frame(QStringLiteral("QRShapeDCS"), 23, 25, 652, 600, false);

    // Info
    b.Group(QStringLiteral("Info"), 32, 41, 473, 64, QStringLiteral("Info"), SheetState::Normal);
    const QString infoCaptions[] = {
        QStringLiteral("Computer ID:"), QStringLiteral("HW:"),
        QStringLiteral("SW:"),          QStringLiteral("# Dives:"),
        QStringLiteral("Dive time:"),   QStringLiteral("Amb. pressure:")};
    const QString infoValues[] = {s.serial, s.hardware, s.software,
                                  s.dives,  s.diveTime, s.ambientPressure};
    for (int i = 0; i < 6; ++i) {
        // Captions and boxes are 77.5 units apart from 38. The sixth box starts at 425.5 and ends
        // at 497.5, inside the group's right edge at 505.
        const double x = 38 + i * 77.5;
        b.Text(QStringLiteral("QRLabelInfo%1.caption").arg(i), x, 54, 74, infoCaptions[i], kBlack);
        b.Value(QStringLiteral("QRLabelInfo%1").arg(i), x, 72, 72, infoValues[i], kWhite, false,
                kBlack);
    }

    // Personal statistic
    const SheetState personal = EnabledState(s.personalEdit.enabled);
    const QColor personalText = personal == SheetState::Normal ? kBlack : kGreyText;
    const bool personalMissing = personal == SheetState::Unavailable;
    b.Group(QStringLiteral("PersStat"), 512, 41, 153, 136, QStringLiteral("Personal statistic"),
            personal);
    b.Text(QStringLiteral("QRLabelLongest.caption"), 522, 56, 130, QStringLiteral("Longest dive:"),
           personalText);
    b.Value(QStringLiteral("QRLabelLongest"), 522, 72, 79, s.longestDive, kSilver, personalMissing,
            personalText);
    b.Text(QStringLiteral("QRLabelDeepest.caption"), 522, 104, 130, QStringLiteral("Deepest dive:"),
           personalText);
    b.Value(QStringLiteral("QRLabelDeepest"), 522, 120, 79, s.deepestDive, kSilver, personalMissing,
            personalText);

    // Unit system
    b.Group(QStringLiteral("Unit"), 32, 113, 153, 64, QStringLiteral("Unit system:"),
            SheetState::Normal);
    b.OnOff(QStringLiteral("QRLabelUnitDepth"), 44, 129, s.meter, SheetState::Normal,
            QStringLiteral("m"), QStringLiteral("ft"));
    b.OnOff(QStringLiteral("QRLabelUnitTemp"), 110, 129, s.celsius, SheetState::Normal,
            QStringLiteral("°C"), QStringLiteral("°F"));

    // Gauge mode: enabled is normal whatever its colour.
    const SheetState gauge = s.gauge.control.enabled     ? SheetState::Normal
                             : s.gauge.control.available ? SheetState::Greyed
                                                         : SheetState::Unavailable;
    b.Group(QStringLiteral("Gauge"), 192, 113, 153, 64, QStringLiteral("Gauge mode:"), gauge);
    b.OnOff(QStringLiteral("QRLabelGaugeOpt"), 204, 129, s.gauge.first, gauge);

    AddBattery(b, s);

    // Attention beeps: always on here; the selection prints on its own sheet.
    b.Group(QStringLiteral("DCBuzzer"), 32, 184, 313, 64, QStringLiteral("Attentions beeps:"),
            SheetState::Normal);
    b.OnOff(QStringLiteral("QRLabelDCBuzzerOpt"), 44, 200, true, SheetState::Normal);

    // UTC offset
    const SheetState utc = EnabledState(s.utcEdit.enabled);
    b.Group(QStringLiteral("UTC"), 512, 184, 153, 64, QStringLiteral("UTC offset:"), utc);
    // The box is white whatever the edit's own state; only the group's state sets its dots and
    // text colour.
    b.Value(QStringLiteral("QRLabelUTC"), 522, 204, 79, s.utcOffset, kWhite,
            utc == SheetState::Unavailable, utc == SheetState::Normal ? kBlack : kGreyText);

    // Display contrast
    const SheetState contrast = EnabledState(s.contrastEdit.enabled);
    b.Group(QStringLiteral("DspCont"), 32, 257, 153, 64, QStringLiteral("Display contrast:"),
            contrast);
    b.Value(QStringLiteral("QRLabelDspCont"), 42, 277, 79, s.displayContrast, kWhite,
            contrast == SheetState::Unavailable,
            contrast == SheetState::Normal ? kBlack : kGreyText);

    // Water type and water contacts
    const SheetState water = RadioGroupState(s.waterType.control);
    b.Group(QStringLiteral("WaterType"), 192, 257, 153, 64, QStringLiteral("Water type:"), water);
    b.OnOff(QStringLiteral("QRLabelWaterTypeOpt"), 204, 273, s.waterType.first, water,
            QStringLiteral("Fresh"), QStringLiteral("Salt"));
    const SheetState contacts = RadioGroupState(s.waterContacts.control);
    b.Group(QStringLiteral("WaterCont"), 352, 257, 153, 64, QStringLiteral("Water contacts:"),
            contacts);
    b.OnOff(QStringLiteral("QRLabelWaterContOpt"), 364, 273, s.waterContacts.first, contacts);

    // Time/Date
    const SheetState clock = EnabledState(s.clockAmPm.control.enabled);
    const bool clockOn = clock == SheetState::Normal;
    const QColor clockText = clockOn ? kBlack : kGreyText;
    b.Group(QStringLiteral("TmDate"), 512, 257, 153, 136, QStringLiteral("Time/Date:"), clock);
    QString timeText = QStringLiteral("--"), dateText = QStringLiteral("--");
    QColor clockFill = kWhite;
    // With the PC time in use, the cover texts are shown on silver. Otherwise the clock's own time
    // and date are formatted, and a disabled clock shows "--" in dotted boxes.
    if (clockOn && s.usePcTime) {
        timeText = s.timeCover;
        dateText = s.dateCover;
        clockFill = kSilver;
    } else if (clockOn) {
        timeText = FormatAlarmTime(
            s.clockTime,
            s.clockAmPm.first ? QStringLiteral("h:mm:ss tt") : QStringLiteral("h:mm:ss"), locale);
        // dateFormat is used as a Qt date format string for this locale.
        dateText = locale.toString(s.clockDate, s.dateFormat);
    }
    b.Text(QStringLiteral("QRLabelClockTm"), 522, 270, 140, s.clockTimeCaption, clockText);
    b.Value(QStringLiteral("QRLabelClockTime"), 522, 284, 79, timeText, clockFill, !clockOn,
            clockText);
    b.Text(QStringLiteral("QRLabelClockDate"), 522, 310, 140, s.clockDateCaption, clockText);
    b.Value(QStringLiteral("QRLabelClockDateV"), 522, 324, 79, dateText, clockFill, !clockOn,
            clockText);
    b.Option(QStringLiteral("QRLabelAmPm"), 522, 352, QStringLiteral("am/pm"),
             clockOn && s.clockAmPm.first, !clockOn, clockText);
    // The 24h mark is the complement of the am/pm mark, so exactly one ring is filled, and 24h is
    // marked whenever the clock is off.
    b.Option(QStringLiteral("QRLabel24h"), 590, 352, QStringLiteral("24h"),
             !clockOn || !s.clockAmPm.first, !clockOn, clockText);
    // The check's shapes take the ".mark" and ".on" suffixes, so the label beside it can carry the
    // bare name.
    b.Check(QStringLiteral("QRLabelPCTime"), 522, 372, clockOn && s.usePcTime, !clockOn);
    b.Text(QStringLiteral("QRLabelPCTime"), 538, 371, 120, QStringLiteral("Use PC time"),
           clockText);

    // Backlight
    const SheetState backlight = EnabledState(s.backlightGroupEnabled);
    b.Group(QStringLiteral("Backlight"), 32, 328, 153, 64, QStringLiteral("Backlight time:"),
            backlight);
    // The box is narrowed to 40 units when orvistoRul2G is set. The edit's own fill counts only
    // while the group is Normal.
    b.Value(QStringLiteral("QRLabelBacklight"), 42, 348, s.orvistoRul2G ? 40 : 79, s.backlight,
            backlight == SheetState::Normal ? EditFill(s.backlightEdit) : kWhite,
            backlight == SheetState::Unavailable,
            backlight == SheetState::Normal ? kBlack : kGreyText);

    // Maximum depth and dive time: the marks follow their warnings.
    b.Group(QStringLiteral("Depth"), 192, 328, 153, 64, QStringLiteral("Maximum depth:"),
            SheetState::Normal);
    b.Value(QStringLiteral("QRLabelDepth"), 200, 348, 79, s.depthLimit, EditFill(s.depthLimitEdit),
            false, kBlack);
    b.OnOff(QStringLiteral("QRLabelDepthOpt"), 288, 344, s.depthLimitOn, SheetState::Normal);
    b.Group(QStringLiteral("DvTmLm"), 192, 401, 153, 64, QStringLiteral("Maximum dive time:"),
            SheetState::Normal);
    b.Value(QStringLiteral("QRLabelDvTmLm"), 200, 421, 79, s.diveTimeLimit,
            EditFill(s.diveTimeLimitEdit), false, kBlack);
    b.OnOff(QStringLiteral("QRLabelDvTmLmOpt"), 288, 417, s.diveTimeLimitOn, SheetState::Normal);

    // Buzzer
    const SheetState buzzer = RadioGroupState(s.buzzer.control);
    b.Group(QStringLiteral("BuzzerToggle"), 352, 328, 153, 64,
            s.zenthra ? QStringLiteral("All-silent mode:") : QStringLiteral("Buzzer:"), buzzer);
    b.OnOff(QStringLiteral("QRLabelBuzzerOpt"), 364, 344, s.buzzer.first, buzzer);

    // Safety stop
    const SheetState safety = EnabledState(s.safetyGroupEnabled);
    b.Group(QStringLiteral("Safety"), 32, 401, 153, 64, QStringLiteral("Safety stop timer:"),
            safety);
    b.Value(QStringLiteral("QRLabelSafety"), 42, 421, 79, s.safetyStop,
            safety == SheetState::Normal ? EditFill(s.safetyEdit) : kWhite,
            safety == SheetState::Unavailable, safety == SheetState::Normal ? kBlack : kGreyText);

    // Remaining saturation
    const SheetState desat = EnabledState(s.resetSatGroupEnabled);
    const bool desatOn = desat == SheetState::Normal;
    b.Group(QStringLiteral("Desat"), 352, 401, 153, 64, QStringLiteral("Remaining saturation:"),
            desat);
    // The desaturate box is greyed either by the group or by its own "Disabled" check, while the
    // check itself is greyed only by the group.
    const bool desatGrey = !desatOn || s.resetSatDisabled;
    b.Value(QStringLiteral("QRLabelDesat"), 362, 421, 79, QStringLiteral("Desaturate"), kWhite,
            desatGrey, desatGrey ? kGreyText : kBlack);
    b.Check(QStringLiteral("QRLabelResetSat"), 448, 426, s.resetSatDisabled, !desatOn);
    b.Text(QStringLiteral("QRLabelResetSat"), 463, 425, 42, QStringLiteral("Disabled"),
           desatOn ? kBlack : kGreyText);

    // Alarm clock
    const SheetState alarm = !s.alarmGroupEnabled      ? SheetState::Unavailable
                             : s.alarm.control.enabled ? SheetState::Normal
                                                       : SheetState::Greyed;
    b.Group(QStringLiteral("AlarmClk"), 512, 400, 153, 64, QStringLiteral("Alarm clock:"), alarm);
    const bool alarmShown = s.alarmGroupEnabled && !s.alarmCovered;
    b.Value(QStringLiteral("QRLabelAlarmTm"), 520, 420, 79,
            alarmShown ? FormatAlarmTime(s.alarmTime, s.alarmFormat, locale) : QStringLiteral("--"),
            alarmShown || !s.alarmGroupEnabled ? kWhite : kSilver, alarm == SheetState::Unavailable,
            alarm == SheetState::Unavailable ? kGreyText : kBlack);
    b.OnOff(QStringLiteral("QRLabelAlarmOpt"), 608, 416, s.alarm.first, alarm);

    AddAirIntegrated(b, s);

    // Nitrox
    b.Group(QStringLiteral("Nitrox"), 512, 472, 153, 136, QStringLiteral("Nitrox settings"),
            SheetState::Normal);
    b.Text(QStringLiteral("QRLabelMixRes.caption"), 522, 486, 140,
           QStringLiteral("Premix reset after:"), kBlack);
    b.Value(QStringLiteral("QRLabelMixRes"), 522, 502, 79, s.premixReset, kWhite, false, kBlack);
    b.Text(QStringLiteral("QRLabelPPO2"), 522, 536, 80, QStringLiteral("ppO2 max:"), kBlack);
    // ppO2 max is printed as plain text beside its caption, without a value box.
    b.Text(QStringLiteral("QRLabelPPO2V"), 600, 536, 50, s.ppo2Max, kBlack);

    report.bands.push_back(std::move(detail));
    return report;
}

ReportDefinition BuildAttentionsSheet(const TAttentionsSnapshot& s, const QDate& today,
                                      const QLocale& locale) {
    const QString name = QStringLiteral("Attentions");
    ReportDefinition report;
    report.title = QStringLiteral("Fathomlog - ") + name;
    report.bands.push_back(TitleBand(QStringLiteral("QRLabelDCW"),
                                     SheetHeading(name, s.modelCode, s.deviceId),
                                     QStringLiteral("QRLabelDateW"), today, locale, QString()));
    Band detail = MakeBand(QStringLiteral("Detail"), BandKind::Detail, kAttentionsDetailHeight);
    TSheetBand b(detail);
    b.Check(QStringLiteral("QRLabelSelectAtt"), 32, 50, s.useSelected, false);
    b.Text(QStringLiteral("QRLabelSelectAtt"), 48, 49, 400,
           QStringLiteral("Select individual attentions"), kBlack);
    // The group is Unavailable unless individual attentions are selected, which dots its frame and
    // greys its title.
    b.Group(QStringLiteral("Attention"), 32, 82, 659, 319, QStringLiteral("Selected attentions:"),
            s.useSelected ? SheetState::Normal : SheetState::Unavailable);

    // The rows flow down two columns, each as tall as its wrapped text.
    const std::size_t count = std::min<std::size_t>(s.rows.size(), kAttentionRowsMost);
    const std::size_t leftCount = (count + 1) / 2;
    constexpr double textWidth = 290, rowGap = 8, firstTop = 100;
    double tops[2] = {firstTop, firstTop};
    for (std::size_t i = 0; i < count; ++i) {
        const TAttentionRow& row = s.rows[i];
        const int column = i < leftCount ? 0 : 1;
        // A row is black only when selection is in use and the row is enabled. Otherwise both its
        // check and its text are grey.
        const bool black = s.useSelected && row.enabled;
        const double x = column == 0 ? 44 : 366;
        const double top = tops[column];
        const QString id = QStringLiteral("QRLabelAtt%1").arg(i + 1);
        b.Check(id, x, top, row.checked, !black);
        // The memo's design height of 14 is a placeholder; the row's real height comes from the
        // wrapped line count below.
        Printable& text = b.Add(id, ItemKind::Memo, x + 16, top - 1, textWidth, 14);
        text.text = row.text;
        text.font.color = black ? kBlack : kGreyText;
        // At least one line is counted, so an empty text still takes the row's minimum height.
        const qsizetype lines = std::max<qsizetype>(
            1, platform::report::WrapText(text.font, row.text, textWidth * kSheetUnitMm).size());
        // Lines times line height, converted back to design units, and never below the check's 12
        // units. The next row in the same column then starts 8 units lower.
        const double height =
            std::max(12.0, lines * platform::report::LineHeightMm(text.font) / kSheetUnitMm);
        tops[column] = top + height + rowGap;
    }
    report.bands.push_back(std::move(detail));
    return report;
}

} // namespace print

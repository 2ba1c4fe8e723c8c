// The dive window's top panel: number, date, site and altitude on the first line, then five
// columns of lookup texts behind their icons. The panel places its children itself because the
// columns follow the panel's width by the layout rules, and each text shrinks its font to fit.

#include "diveview/layout/DiveLayout.h"
#include "diveview/ui/DiveForm.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <algorithm>

namespace {

// Each icon panel is a square of this many pixels. The same value is the icon width given to the
// column layout and to the first line's font fitting.
constexpr int kIconSize = 24;
// One text line's height in the columns. The number of list lines is the list height divided by
// it: a 51 pixel list holds 3 lines.
constexpr int kLineHeight = 15;
// Where the icons and columns start, below the first line.
constexpr int kColumnsTop = 22;
// TopPanel starts at this height. TopPanelTag holds whichever of the two heights is not shown, so
// swapping needs no flag.
constexpr int kCollapsedHeight = 75;
constexpr int kExpandedHeight = 125;

// The editor's pages a click on the top panel opens.
constexpr int kLocationPage = 1;
constexpr int kBuddiesPage = 2;
constexpr int kConditionsPage = 3;
constexpr int kTankPage = 4;
constexpr int kGearPage = 5;
constexpr int kTypePage = 7;

// A column text's whole value and the hint it has while nothing of it is cut: the label itself
// may show it shortened.
constexpr const char* kWholeText = "wholeText";
constexpr const char* kEditHint = "editHint";

// Keeps the untouched value in a property, because arrangeTopPanel may later replace the label's
// text with a cut version. Each re-fit must start again from the whole text, not from the last
// cut.
void setWhole(QLabel* label, const QString& text) {
    label->setProperty(kWholeText, text);
    label->setText(text);
}

// The hint is stored twice, as tooltip and as property. When a cut text's tooltip shows the whole
// value, the property lets the edit hint come back once the text fits again.
QLabel* topLabel(QWidget* parent, const char* name, const QString& hint = {}) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setToolTip(hint);
    l->setProperty(kEditHint, hint);
    return l;
}

// A raised, framed square holding one glyph, which opens the same editor page as its column's
// texts.
QLabel* iconPanel(QWidget* parent, const char* name, const QString& glyph, const QString& hint) {
    QLabel* l = topLabel(parent, name, hint);
    l->setText(glyph);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    l->setFixedSize(kIconSize, kIconSize);
    return l;
}

// Changes only family and point size, so other attributes of the label's font are kept. fontOf
// below does the same to a copy for measuring.
void applyFont(QLabel* label, const divelayout::TFontChoice& choice) {
    QFont font = label->font();
    font.setFamily(choice.Family);
    font.setPointSize(choice.Size);
    label->setFont(font);
}

QFont fontOf(const QFont& base, const divelayout::TFontChoice& choice) {
    QFont font = base;
    font.setFamily(choice.Family);
    font.setPointSize(choice.Size);
    return font;
}

// The widths, line spacings and pixel sizes of a label's text in the fonts the layout chooses.
divelayout::TTextMeasure measureFor(const QFont& font) {
    // Three callbacks for the layout code: text width, line spacing and pixel size, each for a
    // font choice applied to the given base font. The base is captured by value, so the callbacks
    // stay valid after this function returns.
    return {[font](const divelayout::TFontChoice& c, const QString& t) {
                // A glyph's overhang counts too: the last letter is not clipped.
                const QFontMetrics m(fontOf(font, c));
                // The larger of advance and bounding width is used because a glyph's overhang can
                // reach past its advance.
                return std::max(m.horizontalAdvance(t), m.boundingRect(QRect(), 0, t).width());
            },
            [font](const divelayout::TFontChoice& c) {
                return QFontMetrics(fontOf(font, c)).lineSpacing();
            },
            [font](const divelayout::TFontChoice& c) {
                return QFontInfo(fontOf(font, c)).pixelSize();
            }};
}

} // namespace

// Builds the first-line labels, the five icon panels and their column texts, and the two toggle
// buttons. Positions are left to arrangeTopPanel, which needs the panel's current width.
void TDiveForm::buildTopPanel() {
    TopPanel = new QFrame(this);
    TopPanel->setObjectName(QStringLiteral("TopPanel"));
    TopPanel->setFrameShape(QFrame::StyledPanel);
    TopPanel->setFixedHeight(kCollapsedHeight);
    // The expanded height waits here until swapTopPanelHeight swaps it in.
    TopPanelTag = kExpandedHeight;

    auto* label18 = topLabel(TopPanel, "Label18");
    label18->setText(QStringLiteral("No. "));
    auto* label7 = topLabel(TopPanel, "Label7");
    label7->setText(QStringLiteral("Date: "));
    LabelDiveNumber = topLabel(TopPanel, "LabelDiveNumber");
    LabelDate = topLabel(TopPanel, "LabelDate");
    Panel12 = iconPanel(TopPanel, "Panel12", QStringLiteral("⚓"), QStringLiteral("Edit Site"));
    LabelSite = topLabel(TopPanel, "LabelSite", QStringLiteral("Edit Site"));
    LabelLocation = topLabel(TopPanel, "LabelLocation", QStringLiteral("Edit Location"));
    LabelAltitude = topLabel(TopPanel, "LabelAltitude");

    BuddyPanel =
        iconPanel(TopPanel, "BuddyPanel", QStringLiteral("☺"), QStringLiteral("Edit Buddies"));
    ConditionsPanel = iconPanel(TopPanel, "ConditionsPanel", QStringLiteral("☁"),
                                QStringLiteral("Edit Conditions"));
    GearPanel = iconPanel(TopPanel, "GearPanel", QStringLiteral("⚙"), QStringLiteral("Edit Gear"));
    TankPanel =
        iconPanel(TopPanel, "TankPanel", QStringLiteral("▮"), QStringLiteral("Edit Gas/Tank"));
    TypePanel =
        iconPanel(TopPanel, "TypePanel", QStringLiteral("✱"), QStringLiteral("Edit Dive Type"));
    BuddyViewGrid = topLabel(TopPanel, "BuddyViewGrid", QStringLiteral("Edit Buddies"));
    LabelWeather = topLabel(TopPanel, "LabelWeather", QStringLiteral("Edit Weather"));
    LabelSurface = topLabel(TopPanel, "LabelSurface", QStringLiteral("Edit Water"));
    LabelUnderwater = topLabel(TopPanel, "LabelUnderwater", QStringLiteral("Edit Water"));
    GearViewGrid = topLabel(TopPanel, "GearViewGrid", QStringLiteral("Edit Gear"));
    LabelSuit = topLabel(TopPanel, "LabelSuit", QStringLiteral("Edit Gear"));
    LabelO2Fraction = topLabel(TopPanel, "LabelO2Fraction", QStringLiteral("Edit Tank Data"));
    LabelTankVolume = topLabel(TopPanel, "LabelTankVolume", QStringLiteral("Edit Tank Data"));
    LabelDPressure = topLabel(TopPanel, "LabelDPressure", QStringLiteral("Edit Tank Data"));
    TypeViewGrid = topLabel(TopPanel, "TypeViewGrid", QStringLiteral("Edit Dive Type"));
    // The multi-line lists start at the top-left so their first name is level with the single-line
    // columns.
    for (QLabel* list : {BuddyViewGrid, GearViewGrid, TypeViewGrid})
        list->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Maps each clickable widget to an editor page. The page goes into an "editPage" property, and
    // the form becomes the widget's event filter, so the form sees its clicks.
    const std::pair<QWidget*, int> pages[] = {
        {BuddyViewGrid, kBuddiesPage},
        {BuddyPanel, kBuddiesPage},
        {LabelSite, kLocationPage},
        {LabelLocation, kLocationPage},
        {Panel12, kLocationPage},
        {LabelWeather, kConditionsPage},
        {LabelSurface, kConditionsPage},
        {LabelUnderwater, kConditionsPage},
        {ConditionsPanel, kConditionsPage},
        {LabelO2Fraction, kTankPage},
        {LabelTankVolume, kTankPage},
        {LabelDPressure, kTankPage},
        {TankPanel, kTankPage},
        {LabelSuit, kGearPage},
        {GearViewGrid, kGearPage},
        {GearPanel, kGearPage},
        {TypeViewGrid, kTypePage},
        {TypePanel, kTypePage},
    };
    for (const auto& [widget, page] : pages) {
        widget->setProperty("editPage", page);
        widget->setCursor(Qt::PointingHandCursor);
        widget->installEventFilter(this);
    }

    SpeedButton1 = new QToolButton(TopPanel);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("▾"));
    SpeedButton2 = new QToolButton(TopPanel);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("▴"));
    // Both arrows call the same swap. Only one is visible at a time: ▾ while collapsed, ▴ while
    // expanded. That is why SpeedButton2 starts hidden.
    for (QToolButton* b : {SpeedButton1, SpeedButton2}) {
        b->setFixedSize(14, 12);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, &TDiveForm::swapTopPanelHeight);
    }
    SpeedButton2->hide();
    TopPanel->installEventFilter(this);
}

// Trace from collapsed: shown is 75, the panel becomes 125 and the tag 75. Then larger is true, so
// ▾ hides and ▴ shows. The next call reverses this.
void TDiveForm::swapTopPanelHeight() {
    const int shown = TopPanel->height();
    TopPanel->setFixedHeight(TopPanelTag);
    TopPanelTag = shown;
    const bool larger = TopPanel->height() > TopPanelTag;
    SpeedButton1->setVisible(!larger);
    SpeedButton2->setVisible(larger);
    // The panel's height changed, so the window's least size is set again before the children are
    // placed.
    setMinimumSize(leastSize());
    arrangeTopPanel();
}

// The lists are joined with newlines into one whole text. FitList splits them back into lines.
// Arranging comes after all texts are set, so each fit starts from the new values.
void TDiveForm::showTopTexts(const TTopTexts& texts) {
    LabelDiveNumber->setText(texts.DiveNumber);
    LabelDate->setText(texts.Date);
    setWhole(LabelSite, texts.Site);
    setWhole(LabelLocation, texts.Location);
    LabelAltitude->setText(texts.Altitude);
    setWhole(BuddyViewGrid, texts.Buddies.join(QLatin1Char('\n')));
    setWhole(LabelWeather, texts.Weather);
    setWhole(LabelSurface, texts.Surface);
    setWhole(LabelUnderwater, texts.Underwater);
    setWhole(GearViewGrid, texts.Gear.join(QLatin1Char('\n')));
    setWhole(LabelSuit, texts.Suit);
    setWhole(LabelO2Fraction, texts.O2Fraction);
    setWhole(LabelTankVolume, texts.TankVolume);
    setWhole(LabelDPressure, texts.DPressure);
    setWhole(TypeViewGrid, texts.Types.join(QLatin1Char('\n')));
    arrangeTopPanel();
    showProfileInfo(texts);
}

// Places every child from the panel's current width and height. Label18's font is the base size
// that fonts are measured against and shrunk from.
void TDiveForm::arrangeTopPanel() {
    const int width = TopPanel->width();
    const int height = TopPanel->height();
    const QFont base = TopPanel->findChild<QLabel*>(QStringLiteral("Label18"))->font();
    const QFontMetrics metrics(base);

    // First line: number and date on the left, altitude at the right edge, site and location
    // centred between them in a font that fits the room.
    int x = 4;
    // Number and date labels sit side by side, each 4 pixels wider than its text. Afterwards x is
    // the right end of the date.
    for (const char* name : {"Label18", "LabelDiveNumber", "Label7", "LabelDate"}) {
        auto* l = TopPanel->findChild<QLabel*>(QString::fromLatin1(name));
        const int w = metrics.horizontalAdvance(l->text()) + 4;
        l->setGeometry(x, 2, w, kLineHeight + 2);
        x += w;
    }
    const int dateWidth = x + 8;
    const int altitudeWidth = metrics.horizontalAdvance(LabelAltitude->text()) + 8;
    // The altitude keeps 20 pixels from the right edge. Example: width 600 and an altitude 50
    // pixels wide give altitudeWidth 58 and altitudeLeft 522.
    const int altitudeLeft = width - altitudeWidth - 20;
    LabelAltitude->setGeometry(altitudeLeft, 2, altitudeWidth, kLineHeight + 2);
    const QString site = LabelSite->property(kWholeText).toString();
    const QString location = LabelLocation->property(kWholeText).toString();
    // The width "site, location" would need in the base font. The font fitting compares it with
    // the room.
    const int naturalWidth = metrics.horizontalAdvance(site + QStringLiteral(", ") + location) + 8;
    const divelayout::TFontChoice scaled = divelayout::FitLocationFonts(
        altitudeLeft, dateWidth, kIconSize, base.pointSize(), naturalWidth);
    // Below the standard size the line keeps the lists' least size and is cut, not shrunk past
    // reading; the room is what the icon and the labels' margins leave between date and altitude.
    const QFont siteBase = LabelSite->font();
    // The room between date and altitude, less the icon and 20 pixels of margins. With dateWidth
    // 150 and altitudeLeft 522, that is 522 - 150 - 24 - 20 = 328 pixels.
    const divelayout::TFittedSiteLine fit =
        divelayout::FitSiteLine(site, location, scaled, altitudeLeft - dateWidth - kIconSize - 20,
                                kLineHeight + 2, measureFor(siteBase));
    applyFont(LabelSite, fit.Font);
    applyFont(LabelLocation, fit.Font);
    LabelSite->setText(fit.Site);
    LabelLocation->setText(fit.Location);
    // A cut text shows its whole value as tooltip. Otherwise the stored edit hint is restored.
    LabelSite->setToolTip(fit.SiteCut ? site : LabelSite->property(kEditHint).toString());
    LabelLocation->setToolTip(fit.LocationCut ? location
                                              : LabelLocation->property(kEditHint).toString());
    // Widths are measured again with the labels' fitted fonts and the texts as finally shown.
    const int siteWidth = LabelSite->fontMetrics().horizontalAdvance(LabelSite->text()) + 4;
    const int locationWidth =
        LabelLocation->fontMetrics().horizontalAdvance(LabelLocation->text()) + 4;
    // The same spacing as the placement below: icon, 4 pixels, site, 8 pixels, location.
    const int panelWidth = kIconSize + 4 + siteWidth + 8 + locationWidth;
    // Whatever position LocationLeft returns, the group never starts left of the date's end.
    int left = std::max(dateWidth,
                        divelayout::LocationLeft(width, dateWidth, panelWidth, altitudeWidth + 20));
    Panel12->setGeometry(left, 0, kIconSize, 20);
    left += kIconSize + 4;
    LabelSite->setGeometry(left, 2, siteWidth, kLineHeight + 2);
    LabelLocation->setGeometry(left + siteWidth + 8, 2, locationWidth, kLineHeight + 2);

    // The five columns; their texts fit their fonts to the column's width.
    const divelayout::TTopColumns columns = divelayout::ArrangeTopColumns(width, kIconSize);
    // Same order as columns 0 to 4: buddies, conditions, gear, tank, type.
    QLabel* const icons[] = {BuddyPanel, ConditionsPanel, GearPanel, TankPanel, TypePanel};
    for (int k = 0; k < 5; ++k)
        icons[k]->move(columns.IconLeft[k], kColumnsTop);
    // At least one line high. Collapsed: 75 - 22 - 2 = 51 pixels. Expanded: 125 - 22 - 2 = 101
    // pixels.
    const int listHeight = std::max(kLineHeight, height - kColumnsTop - 2);
    // The type list, the last column, reaches to the collapse buttons: its names keep a readable
    // size where the column's share alone would shrink them.
    const int typesWidth =
        std::max(columns.TextWidth, width - columns.TextLeft[4] - SpeedButton1->width() - 6);
    // Sets a label's box in its column and line, then fits its whole text to the box. The result
    // may be a smaller font, fewer or cut lines, with the whole text kept in the tooltip.
    auto place = [&](QLabel* label, int column, int line, int lines) {
        const int w = column == 4 ? typesWidth : columns.TextWidth;
        label->setGeometry(columns.TextLeft[column], kColumnsTop + line * kLineHeight, w,
                           lines * kLineHeight);
        // Too long a text is cut, not shrunk past reading; the hint then holds it whole.
        const QString whole = label->property(kWholeText).toString();
        // Measuring starts from the label's current font, which an earlier fit may already have
        // shrunk.
        const divelayout::TTextMeasure measure = measureFor(label->font());
        const divelayout::TFittedList fit =
            divelayout::FitList(whole.split(QLatin1Char('\n')), w, label->height(), measure);
        applyFont(label, fit.Font);
        label->setText(fit.Lines.join(QLatin1Char('\n')));
        label->setToolTip(fit.Cut ? whole : label->property(kEditHint).toString());
    };
    // 3 lines collapsed (51 / 15), 6 expanded (101 / 15).
    const int listLines = std::max(1, listHeight / kLineHeight);
    place(BuddyViewGrid, 0, 0, listLines);
    place(LabelWeather, 1, 0, 1);
    place(LabelSurface, 1, 1, 1);
    place(LabelUnderwater, 1, 2, 1);
    place(GearViewGrid, 2, 0, std::max(1, listLines - 1));
    place(LabelSuit, 2, std::max(1, listLines - 1), 1);
    place(LabelO2Fraction, 3, 0, 1);
    place(LabelTankVolume, 3, 1, 1);
    place(LabelDPressure, 3, 2, 1);
    place(TypeViewGrid, 4, 0, listLines);
    // Both arrows go to the bottom-right corner with a 3 pixel margin. They can share the spot
    // because only one is visible.
    for (QToolButton* b : {SpeedButton1, SpeedButton2})
        b->move(width - b->width() - 3, height - b->height() - 3);
}

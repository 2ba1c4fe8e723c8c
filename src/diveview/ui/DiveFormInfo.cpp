// The dive window's data row above the chart: two lines of the dive's summary. The left block
// (interval, immersion) keeps its place, the desaturation and out time stand at the row's right
// end and the middle block (depth, dive time, CNS, gas consumption) follows the row's width. The
// dive reports print each value where the row shows it, so the row places its children itself.

#include "diveview/form/ProfileInfoRow.h"
#include "diveview/ui/DiveForm.h"

#include <QBoxLayout>
#include <QLabel>
#include <algorithm>
#include <functional>
#include <initializer_list>

namespace {

constexpr int kRowHeight = 33;
constexpr int kLineHeight = 16;
constexpr int kFirstLine = 1;
constexpr int kSecondLine = 17;
constexpr int kIconSize = 16;
constexpr int kGap = 4;
constexpr int kColumnGap = 12;

// The row tells the window when its width changed.
class TRowPanel : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> Resized;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (Resized)
            Resized();
    }
};

QLabel* rowLabel(QWidget* parent, const char* name, const QString& text, const QString& hint,
                 Qt::Alignment align = Qt::AlignLeft) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setToolTip(hint);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

// The dive reports draw the same symbols for these values.
QLabel* icon(QWidget* parent, const char* name, const QString& glyph, const QString& hint) {
    QLabel* l = rowLabel(parent, name, glyph, hint, Qt::AlignHCenter);
    l->setFixedSize(kIconSize, kIconSize);
    return l;
}

int textWidth(const QLabel* label) {
    return label->fontMetrics().horizontalAdvance(label->text()) + 2;
}

// The value columns are as wide as their widest usual text, so nothing moves between dives.
int timeColumnWidth(const QFontMetrics& metrics) {
    return metrics.horizontalAdvance(QStringLiteral("88:88 AM")) + kGap + 2;
}
int depthColumnWidth(const QFontMetrics& metrics) {
    return metrics.horizontalAdvance(QStringLiteral("888.8 ft")) + 2;
}
int cnsColumnWidth(const QFontMetrics& metrics) {
    return metrics.horizontalAdvance(QStringLiteral("888%")) + 2;
}

} // namespace

void TDiveForm::buildProfileInfo(QBoxLayout* profile) {
    auto* row = new TRowPanel(this);
    row->setObjectName(QStringLiteral("ProfileInfoPanel"));
    row->setFixedHeight(kRowHeight);
    ProfileInfoPanel = row;
    const QString interval = QStringLiteral("Interval");
    // Caption or icon first, then the value, as everywhere else in the row.
    DBText3 = rowLabel(row, "DBText3", {}, interval);
    Label4 = rowLabel(row, "Label4", QStringLiteral("Interval:"), interval);
    const QString immersion = QStringLiteral("Immersion");
    DBText16 = rowLabel(row, "DBText16", {}, immersion);
    Image3 = icon(row, "Image3", QStringLiteral("⬊"), immersion);

    LabelHiddenValues = rowLabel(row, "LabelHiddenValues", QStringLiteral("\u2026"), {});
    LabelHiddenValues->hide();

    DiveInfoPanel = new QWidget(row);
    DiveInfoPanel->setObjectName(QStringLiteral("DiveInfoPanel"));
    QWidget* block = DiveInfoPanel;
    const QString depth = QStringLiteral("Maximum depth");
    Image2 = icon(block, "Image2", QStringLiteral("⬇"), depth);
    DBText4 = rowLabel(block, "DBText4", {}, depth);
    const QString time = QStringLiteral("Dive Time");
    Image5 = icon(block, "Image5", QStringLiteral("◷"), time);
    DBText5 = rowLabel(block, "DBText5", {}, time);
    LbAvDepth = rowLabel(block, "LbAvDepth", {}, QStringLiteral("Average depth"));
    const QString cns = QStringLiteral("Oxygen toxicity (CNS O2%) after the dive");
    Label1 = rowLabel(block, "Label1", QStringLiteral("CNS:"), cns);
    vCns = rowLabel(block, "vCns", QStringLiteral("0%"), cns);
    const QString average = QStringLiteral("Average gas consumption");
    LabelAirAverageT = rowLabel(block, "LabelAirAverageT", QStringLiteral("Gas cons: "), average);
    LabelAirAverage = rowLabel(block, "LabelAirAverage", {}, average);
    const QString most = QStringLiteral("Maximum momentary gas consumption");
    LabelAirMaxT = rowLabel(block, "LabelAirMaxT", QStringLiteral("Max cons: "), most);
    LabelAirMax = rowLabel(block, "LabelAirMax", {}, most);

    const QString desat = QStringLiteral("Desaturation time after the dive");
    Label10 = rowLabel(row, "Label10", QStringLiteral("Desat:"), desat);
    DBText11 = rowLabel(row, "DBText11", {}, desat);
    const QString out = QStringLiteral("Out Time");
    Image4 = icon(row, "Image4", QStringLiteral("⬈"), out);
    DBText17 = rowLabel(row, "DBText17", {}, out);

    // The row is never narrower than its blocks need with every time, depth and the CNS whole:
    // at the window's least size no "…" stands in their place. The gas consumption, beyond them,
    // may still give way in the narrowest rows (holding it too would make the window's least
    // width pass its first size).
    const QFontMetrics metrics(row->font());
    const int timeWidth = timeColumnWidth(metrics);
    const int depthWidth = depthColumnWidth(metrics);
    const int rightWidth = std::max(textWidth(Label10), kIconSize) + kGap + timeWidth + kGap;
    const int leftWidth = kColumnGap + std::max(textWidth(Label4), kIconSize) + kGap + timeWidth +
                          kGap + textWidth(LabelHiddenValues) + kGap;
    const int middleWidth =
        kIconSize + 2 + depthWidth + kColumnGap +
        std::max(depthWidth, textWidth(Label1) + kGap + cnsColumnWidth(metrics));
    row->setMinimumWidth(LeastRowWidth(middleWidth, rightWidth, leftWidth));

    row->Resized = [this] { layOutProfileInfo(); };
    profile->addWidget(row);
}

void TDiveForm::showProfileInfo(const TTopTexts& texts) {
    DBText3->setText(texts.Interval);
    DBText4->setText(texts.MaxDepth);
    DBText5->setText(texts.DiveTime);
    DBText11->setText(texts.DesatAfter);
    DBText16->setText(texts.Immersion);
    DBText17->setText(texts.OutTime);
    layOutProfileInfo();
}

void TDiveForm::layOutProfileInfo() {
    const QFontMetrics metrics(ProfileInfoPanel->font());
    const int timeWidth = timeColumnWidth(metrics);
    const int depthWidth = depthColumnWidth(metrics);
    const auto place = [](QLabel* l, int x, int y, int w) { l->setGeometry(x, y, w, kLineHeight); };

    // Right: desaturation over out time, at the row's right end.
    const int rowWidth = ProfileInfoPanel->width();
    const int headWidth = std::max(textWidth(Label10), kIconSize);
    const int desatLeft = rowWidth - (headWidth + kGap + timeWidth + kGap);
    place(Label10, desatLeft, kFirstLine, textWidth(Label10));
    place(DBText11, desatLeft + headWidth + kGap, kFirstLine, timeWidth);
    Image4->move(desatLeft, kSecondLine);
    place(DBText17, desatLeft + headWidth + kGap, kSecondLine, timeWidth);

    const TRowSpan span = DiveInfoPanelSpan(rowWidth, Label10->x());
    DiveInfoPanel->setGeometry(span.Left, 0, std::max(span.Width, 0), kRowHeight);

    // Left: the interval and immersion close up to the middle block while the row has room, the
    // caption and icon before their values. In a row too narrow for them they give way rather
    // than print over the middle block (their hints stay).
    const int captionWidth = std::max(textWidth(Label4), kIconSize);
    // They show only where the "…" that stands for hidden values keeps its place before them.
    const int room = span.Left - kColumnGap - captionWidth - kGap - timeWidth;
    const int marker = kGap + textWidth(LabelHiddenValues) + kGap;
    for (QWidget* w : std::initializer_list<QWidget*>{DBText3, Label4, DBText16, Image3})
        w->setVisible(room >= marker);
    const int captions = std::max(kGap, room);
    const int leftValues = captions + captionWidth + kGap;
    place(Label4, captions, kFirstLine, textWidth(Label4));
    place(DBText3, leftValues, kFirstLine, timeWidth);
    Image3->move(captions, kSecondLine);
    place(DBText16, leftValues, kSecondLine, timeWidth);

    // Middle: depth over dive time behind their icons, average depth over CNS, then the gas
    // consumption captions with their values.
    Image2->move(0, kFirstLine);
    Image5->move(0, kSecondLine);
    const int valuesLeft = kIconSize + 2;
    place(DBText4, valuesLeft, kFirstLine, depthWidth);
    place(DBText5, valuesLeft, kSecondLine, depthWidth);
    const int second = valuesLeft + depthWidth + kColumnGap;
    const int cnsWidth = cnsColumnWidth(metrics);
    place(LbAvDepth, second, kFirstLine, depthWidth);
    place(Label1, second, kSecondLine, textWidth(Label1));
    place(vCns, second + textWidth(Label1) + kGap, kSecondLine, cnsWidth);
    const int third =
        second + std::max(depthWidth, textWidth(Label1) + kGap + cnsWidth) + kColumnGap;
    place(LabelAirAverageT, third, kFirstLine, textWidth(LabelAirAverageT));
    place(LabelAirMaxT, third, kSecondLine, textWidth(LabelAirMaxT));
    const int gasLeft = GasValuesLeft(LabelAirAverageT->geometry(), LabelAirMaxT->geometry(),
                                      FView.Labels().AirMaxShown);
    const int gasWidth = std::max(DiveInfoPanel->width() - gasLeft, 0);
    place(LabelAirAverage, gasLeft, kFirstLine, gasWidth);
    place(LabelAirMax, gasLeft, kSecondLine, gasWidth);

    // A column the block is too narrow for gives way rather than being cut at the desaturation.
    const int blockWidth = DiveInfoPanel->width();
    const auto fits = [blockWidth](const QLabel* l) { return l->x() + textWidth(l) <= blockWidth; };
    const bool secondFits = fits(LbAvDepth) && fits(vCns);
    for (QLabel* l : {LbAvDepth, Label1, vCns})
        l->setVisible(secondFits);
    const TDiveLabels& labels = FView.Labels();
    const bool gasFits =
        secondFits && fits(LabelAirAverage) && (!labels.AirMaxShown || fits(LabelAirMax));
    LabelAirAverageT->setVisible(labels.AirAverageShown && gasFits);
    LabelAirAverage->setVisible(labels.AirAverageShown && gasFits);
    LabelAirMaxT->setVisible(labels.AirMaxShown && gasFits);
    LabelAirMax->setVisible(labels.AirMaxShown && gasFits);

    // What gave way is not lost without a sign: a "…" where the interval stands, its hint the
    // values left out.
    const auto caption = [](const QLabel* l) { return l->text().trimmed().chopped(1); };
    std::vector<TRowValue> values{
        {caption(Label4), DBText3->text(), DBText3->isVisibleTo(ProfileInfoPanel)},
        {Image3->toolTip(), DBText16->text(), DBText16->isVisibleTo(ProfileInfoPanel)},
        {LbAvDepth->toolTip(), LbAvDepth->text(), secondFits},
        {caption(Label1), vCns->text(), secondFits}};
    if (labels.AirAverageShown)
        values.push_back({caption(LabelAirAverageT), LabelAirAverage->text(), gasFits});
    if (labels.AirMaxShown)
        values.push_back({caption(LabelAirMaxT), LabelAirMax->text(), gasFits});
    const QString hidden = HiddenValuesHint(values);
    LabelHiddenValues->setToolTip(hidden);
    place(LabelHiddenValues, kGap, kFirstLine, textWidth(LabelHiddenValues));
    LabelHiddenValues->setVisible(!hidden.isEmpty());
}

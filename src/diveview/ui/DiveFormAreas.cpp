// The dive window's areas around the profile: the instrument panel on the right and the bottom
// panel with the remarks, each behind a splitter whose moves the layout rules may refuse.

#include "diveview/layout/DiveLayout.h"
#include "diveview/ui/DiveForm.h"
#include "diveview/ui/SplitBar.h"

#include <QBoxLayout>
#include <QPlainTextEdit>

void TDiveForm::buildAreas(QLayout* profile, QWidget* instruments) {
    InfoPanel = instruments;
    InfoPanel->setObjectName(QStringLiteral("InfoPanel"));
    InfoSplitter = new TSplitBar(
        Qt::Vertical, [this](int x) { moveInfoSplitter(x); }, this);
    InfoSplitter->setObjectName(QStringLiteral("InfoSplitter"));

    auto* profilPanel = new QWidget(this);
    profilPanel->setObjectName(QStringLiteral("ProfilPanel"));
    profilPanel->setLayout(profile);
    profilPanel->setMinimumSize(divelayout::kProfileMinWidth, divelayout::kProfileMinHeight);

    BottomSplit = new TSplitBar(
        Qt::Horizontal, [this](int y) { moveBottomSplitter(y); }, this);
    BottomSplit->setObjectName(QStringLiteral("BottomSplit"));
    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    BottomPanel->setFixedHeight(divelayout::kProfileRoom);
    DBRichEdit1 = new QPlainTextEdit(BottomPanel);
    DBRichEdit1->setObjectName(QStringLiteral("DBRichEdit1"));
    DBRichEdit1->setReadOnly(true);
    auto* remarks = new QVBoxLayout(BottomPanel);
    remarks->setContentsMargins(0, 0, 0, 0);
    remarks->addWidget(DBRichEdit1);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(profilPanel, 1);
    middle->addWidget(InfoSplitter);
    middle->addWidget(InfoPanel);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(TopPanel);
    main->addLayout(middle, 1);
    main->addWidget(BottomSplit);
    main->addWidget(BottomPanel);
    setMinimumSize(divelayout::MinFormWidth(InfoPanel->width()),
                   divelayout::MinFormHeight(TopPanel->height()));
}

void TDiveForm::moveInfoSplitter(int x) {
    const int newWidth = width() - x - InfoSplitter->width();
    if (newWidth < InfoPanel->minimumSizeHint().width() ||
        divelayout::InfoSplitterRefused(newWidth, width()))
        return;
    InfoPanel->setFixedWidth(newWidth);
    setMinimumWidth(divelayout::MinFormWidth(newWidth));
}

void TDiveForm::moveBottomSplitter(int y) {
    const int newHeight = height() - y - BottomSplit->height();
    if (newHeight < divelayout::kBottomMinHeight ||
        divelayout::BottomSplitterRefused(newHeight, height(), TopPanel->height()))
        return;
    BottomPanel->setFixedHeight(newHeight);
}

void TDiveForm::ShowPanels(bool visible) {
    InfoPanel->setVisible(visible);
    InfoSplitter->setVisible(visible);
}

void TDiveForm::ShowRemarks(bool visible) {
    FRemarksShown = visible;
    layOutBottom();
}

void TDiveForm::layOutBottom() {
    divelayout::TBottomInput in;
    in.Remarks = FRemarksShown;
    in.Pictures = false;
    in.BottomHeight = BottomPanel->height();
    in.ClientHeight = height();
    in.TopHeight = TopPanel->height();
    const divelayout::TBottomPlan plan = divelayout::PlanBottom(in);
    BottomPanel->setFixedHeight(plan.BottomHeight);
    DBRichEdit1->setVisible(plan.RemarksVisible);
    BottomPanel->setVisible(plan.BottomVisible);
    BottomSplit->setVisible(plan.BottomVisible);
    redrawPanels();
}

int TDiveForm::RemarksFontSize() const {
    return DBRichEdit1->font().pointSize();
}

void TDiveForm::SetRemarksFontSize(int size) {
    if (size <= 0)
        return;
    QFont font = DBRichEdit1->font();
    font.setPointSize(size);
    DBRichEdit1->setFont(font);
}

void TDiveForm::showRemarks(const QString& text) {
    DBRichEdit1->setPlainText(text);
}

void TDiveForm::SetBackgroundPicture(const QImage& picture) {
    FMGraph->MultGraph.SetTImage(picture);
    FMGraph->Redraw();
    Tissue->SetGrid(picture);
    PhData->SetBarBackground(picture);
}

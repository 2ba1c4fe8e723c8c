/*
 * Builds the layout-manager dialog and keeps its controls in step with the main window's actions
 * through TLayoutLinks. Each control acts at once. View boxes trigger the matching view action,
 * cursor radios trigger the cursor actions, and style swatches and radios lay the style's picture
 * behind the chart. The colour buttons recolour the cursor or the checked style. showEvent copies
 * the actions' states into the controls and saves them in FSaved. Cancel plays FSaved back. OK
 * only applies the font size, because every other change is already in force.
 */
#include "diveview/ui/LayoutForm.h"

#include "diveview/layout/DiveLayout.h"
#include "diveview/panels/BackgroundStyles.h"
#include "platform/settings/FormStorage.h"
#include "platform/ui/FormPlacement.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The sizes the font combo offers; a current size not in this list shows as the first entry.
constexpr int kFontSizes[] = {8, 9, 10, 12, 14, 16, 18, 20};
// Indices of the view boxes, in the order buildWidgets creates them and in which viewBox,
// viewAction and FSaved.View list them.
enum { boxPanels, boxRemarks, boxPictures, boxFish, boxTemperature };

// Styles 0 and 1 get their own designs; any other value gets the third.
QImage designPicture(int style) {
    switch (style) {
    case 0:
        return BackgroundStyle1Picture();
    case 1:
        return BackgroundStyle2Picture();
    default:
        return BackgroundStyle3Picture();
    }
}

// A style's picture as a 31 x 31 swatch that answers a click.
class TStyleImage : public QLabel {
public:
    TStyleImage(std::function<void()> clicked, QWidget* parent)
        : QLabel(parent), FClicked(std::move(clicked)) {
        // The style picture is scaled to fill the fixed 31 x 31 box.
        setFixedSize(31, 31);
        setScaledContents(true);
        setFrameShape(QFrame::Box);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        // Only the left button selects a style.
        if (e->button() == Qt::LeftButton)
            FClicked();
    }

private:
    std::function<void()> FClicked;
};

} // namespace

TLayoutForm::TLayoutForm(TLayoutLinks links,
                         std::unique_ptr<platform::settings::FormStorage> storage,
                         QWidget* mainWindow)
    // Kept above the program by its owner, the main window, not above every window: the colour
    // choice and other dialogs opened meanwhile come above it.
    : QDialog(mainWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FLinks(std::move(links)), FStorage(std::move(storage)), FMainWindow(mainWindow) {
    setObjectName(QStringLiteral("LayoutForm"));
    setWindowTitle(QStringLiteral("Layout Manager"));
    setProperty("helpContext", 21);
    // The pictures must exist before buildWidgets and showStylePictures put them into the
    // swatches.
    for (int i = 0; i < 3; ++i)
        StylePicture[i] = designPicture(i);
    buildWidgets();
    showStylePictures();
    // Without storage the dialog keeps Qt's default placement.
    if (FStorage)
        platform::restoreFormPlacement(*FStorage, *this);
}

TLayoutForm::~TLayoutForm() = default;

void TLayoutForm::buildWidgets() {
    auto* windowGroup = new QGroupBox(QStringLiteral("Dive Window"), this);
    auto* viewGroup = new QGroupBox(QStringLiteral("View"), windowGroup);
    auto* view = new QVBoxLayout(viewGroup);
    // This order must match the box enum, because the lambda below passes the loop index as the
    // box.
    const std::pair<QCheckBox**, const char*> boxes[] = {{&PanelsCheckBox, "Panels"},
                                                         {&RemCheckBox, "Remarks"},
                                                         {&PicturesCheckBox, "Pictures"},
                                                         {&FishCheckBox, "Fish"},
                                                         {&TemperatureCheckBox, "Temperature"}};
    const char* names[] = {"PanelsCheckBox", "RemCheckBox", "PicturesCheckBox", "FishCheckBox",
                           "TemperatureCheckBox"};
    for (int i = 0; i < 5; ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(boxes[i].second), viewGroup);
        box->setObjectName(QString::fromLatin1(names[i]));
        *boxes[i].first = box;
        view->addWidget(box);
        // clicked fires only on user clicks, not on setChecked, so code that sets a box calls
        // viewBoxClicked itself.
        connect(box, &QCheckBox::clicked, this, [this, i] { viewBoxClicked(i); });
    }
    PanelsCheckBox->setChecked(true);
    RemCheckBox->setChecked(true);
    // The temperature box stays hidden but still takes part in saving and restoring.
    TemperatureCheckBox->hide();

    auto* fontGroup = new QGroupBox(QStringLiteral("Remarks Font Size"), windowGroup);
    ComboBoxFontSize = new QComboBox(fontGroup);
    ComboBoxFontSize->setObjectName(QStringLiteral("ComboBoxFontSize"));
    for (int size : kFontSizes)
        ComboBoxFontSize->addItem(QString::number(size));
    (new QVBoxLayout(fontGroup))->addWidget(ComboBoxFontSize);

    auto* windowLayout = new QHBoxLayout(windowGroup);
    windowLayout->addWidget(viewGroup);
    windowLayout->addWidget(fontGroup, 0, Qt::AlignTop);

    auto* cursorGroup = new QGroupBox(QStringLiteral("Profile Cursor"), this);
    auto* cursor = new QHBoxLayout(cursorGroup);
    auto* cursorItems = new QVBoxLayout;
    const char* cursorNames[] = {"Line", "Cross", "Diver"};
    for (int i = 0; i < 3; ++i) {
        CursorRadioGroup[i] = new QRadioButton(QString::fromLatin1(cursorNames[i]), cursorGroup);
        CursorRadioGroup[i]->setObjectName(QStringLiteral("CursorRadioGroup%1").arg(i));
        cursorItems->addWidget(CursorRadioGroup[i]);
        connect(CursorRadioGroup[i], &QRadioButton::clicked, this,
                &TLayoutForm::CursorRadioGroupClick);
    }
    CursorRadioGroup[0]->setChecked(true);
    CursorColorBtn = new QPushButton(QStringLiteral("Color"), cursorGroup);
    CursorColorBtn->setObjectName(QStringLiteral("CursorColorBtn"));
    connect(CursorColorBtn, &QPushButton::clicked, this, &TLayoutForm::CursorColorBtnClick);
    cursor->addLayout(cursorItems);
    cursor->addWidget(CursorColorBtn, 0, Qt::AlignBottom);

    auto* backgroundGroup = new QGroupBox(QStringLiteral("Background"), this);
    auto* background = new QGridLayout(backgroundGroup);
    for (int i = 0; i < 3; ++i) {
        BackgroundImage[i] = new TStyleImage(
            [this, i] {
                // Checking the style's button applies its picture.
                RadioBtn[i]->setChecked(true);
                // setChecked does not emit clicked, so the radio's handler is called by hand.
                RadioBtnClick(i);
            },
            backgroundGroup);
        BackgroundImage[i]->setObjectName(QStringLiteral("BackgroundImage%1").arg(i + 1));
        RadioBtn[i] = new QRadioButton(QStringLiteral("Style %1").arg(i + 1), backgroundGroup);
        RadioBtn[i]->setObjectName(QStringLiteral("RadioBtn%1").arg(i + 1));
        connect(RadioBtn[i], &QRadioButton::clicked, this, [this, i] { RadioBtnClick(i); });
        background->addWidget(BackgroundImage[i], i, 0);
        background->addWidget(RadioBtn[i], i, 1);
    }
    RadioBtn[0]->setChecked(true);
    BGColorButton = new QPushButton(QStringLiteral("Color"), backgroundGroup);
    BGColorButton->setObjectName(QStringLiteral("BGColorButton"));
    connect(BGColorButton, &QPushButton::clicked, this, &TLayoutForm::BGColorButtonClick);
    // The colour button sits in the third column of the last style's row.
    background->addWidget(BGColorButton, 2, 2, Qt::AlignBottom);
    background->setColumnStretch(1, 1);

    BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
    BitBtnOk->setDefault(true);
    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    connect(BitBtnOk, &QPushButton::clicked, this, &TLayoutForm::BitBtnOkClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &TLayoutForm::BitBtnCancelClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtnOk);
    buttons->addWidget(BitBtnCancel);

    auto* main = new QVBoxLayout(this);
    main->addWidget(windowGroup);
    main->addWidget(cursorGroup);
    main->addWidget(backgroundGroup);
    main->addLayout(buttons);
    resize(281, 423);
}

QCheckBox* TLayoutForm::viewBox(int box) const {
    const std::array<QCheckBox*, 5> boxes{PanelsCheckBox, RemCheckBox, PicturesCheckBox,
                                          FishCheckBox, TemperatureCheckBox};
    // box must be one of the enum values 0..4.
    return boxes[box];
}

QAction* TLayoutForm::viewAction(int box) const {
    const std::array<QAction*, 5> actions{FLinks.ViewPanels, FLinks.ViewRemarks,
                                          FLinks.ViewPictures, FLinks.ViewFish,
                                          FLinks.ViewTemperature};
    // An entry is null when that action is not linked; callers test for it.
    return actions[box];
}

void TLayoutForm::viewBoxClicked(int box) {
    const bool on = viewBox(box)->isChecked();
    // Pictures and Fish exclude each other. Checking one unchecks the other box and sets the other
    // action unchecked directly, without triggering it.
    if (on && (box == boxPictures || box == boxFish)) {
        const int other = box == boxPictures ? boxFish : boxPictures;
        viewBox(other)->setChecked(false);
        if (QAction* a = viewAction(other))
            a->setChecked(false);
    }
    // The action's own command shows or hides the part in the dive window.
    if (QAction* a = viewAction(box); a && a->isChecked() != on)
        a->trigger();
}

void TLayoutForm::CursorRadioGroupClick() {
    const std::array<QAction*, 3> actions{FLinks.CursorLine, FLinks.CursorCross,
                                          FLinks.CursorDiver};
    for (int i = 0; i < 3; ++i)
        if (CursorRadioGroup[i]->isChecked() && actions[i]) {
            // The command sets the cursor form and checks exactly this action.
            actions[i]->trigger();
            // Triggering a checkable action that is already checked can leave it unchecked, so it
            // is checked again.
            if (!actions[i]->isChecked())
                actions[i]->setChecked(true);
        }
}

void TLayoutForm::CursorColorBtnClick() {
    // Both the colour dialog and the stored colour are needed to offer a choice.
    if (!FLinks.ChooseColour || !FLinks.CursorColour)
        return;
    const std::optional<int> colour = FLinks.ChooseColour(FLinks.CursorColour());
    // A cancelled dialog or a negative colour leaves the cursor colour unchanged; zero is
    // accepted.
    if (colour && *colour >= 0 && FLinks.SetCursorColour)
        FLinks.SetCursorColour(*colour);
}

void TLayoutForm::SetBackground(const QImage& picture) {
    if (FLinks.SetBackground)
        FLinks.SetBackground(picture);
}

void TLayoutForm::DrawBackgroundStyle1(int colour) {
    ::DrawBackgroundStyle1(StylePicture[0], colour);
    showStylePictures();
}

void TLayoutForm::DrawBackgroundStyle2(int colour) {
    ::DrawBackgroundStyle2(StylePicture[1], colour);
    showStylePictures();
}

void TLayoutForm::DrawBackgroundStyle3(int colour) {
    // Style 3 applies its own picture, but only when drawing it succeeded; styles 1 and 2 leave
    // applying to their callers.
    if (!::DrawBackgroundStyle3(StylePicture[2], colour))
        return;
    showStylePictures();
    SetBackground(StylePicture[2]);
}

void TLayoutForm::ApplyStyle(int style) {
    // Out-of-range styles are ignored.
    if (style < 0 || style > 2)
        return;
    RadioBtn[style]->setChecked(true);
    SetBackground(StylePicture[style]);
}

void TLayoutForm::showStylePictures() {
    for (int i = 0; i < 3; ++i)
        BackgroundImage[i]->setPixmap(QPixmap::fromImage(StylePicture[i]));
}

void TLayoutForm::RadioBtnClick(int style) {
    // The picture is applied first; the style's action is triggered only if it is not already
    // checked.
    SetBackground(StylePicture[style]);
    if (QAction* a = FLinks.Background[style]; a && !a->isChecked())
        a->trigger();
}

void TLayoutForm::BGColorButtonClick() {
    // The radios share one group box, so at most one is checked; with none, nothing happens.
    int style = -1;
    for (int i = 0; i < 3; ++i)
        if (RadioBtn[i]->isChecked())
            style = i;
    if (style < 0 || !FLinks.ChooseColour || !FLinks.StyleColour)
        return;
    const std::optional<int> colour = FLinks.ChooseColour(FLinks.StyleColour(style));
    // Cancelling the dialog or choosing zero leaves the style and its stored colour as they are.
    if (!colour || *colour <= 0)
        return;
    // Style 3 redraws and applies itself; styles 0 and 1 are redrawn and then applied here.
    if (style == 2) {
        DrawBackgroundStyle3(*colour);
    } else {
        style == 0 ? DrawBackgroundStyle1(*colour) : DrawBackgroundStyle2(*colour);
        SetBackground(StylePicture[style]);
    }
    // The colour is stored only after the picture has been redrawn with it.
    if (FLinks.SetStyleColour)
        FLinks.SetStyleColour(style, *colour);
}

// Takes the state Cancel returns to; it must run after the controls have been synchronised with
// the actions.
void TLayoutForm::saveState() {
    for (int i = 0; i < 5; ++i)
        FSaved.View[i] = viewBox(i)->isChecked();
    FSaved.CursorIndex = 0;
    for (int i = 0; i < 3; ++i)
        if (CursorRadioGroup[i]->isChecked())
            FSaved.CursorIndex = i;
    // A missing link is saved as 0.
    FSaved.CursorColour = FLinks.CursorColour ? FLinks.CursorColour() : 0;
    // Style 2 is saved unless action 0 or 1 is checked; the first checked one wins.
    FSaved.Style = 2;
    for (int i = 0; i < 2; ++i)
        if (FLinks.Background[i] && FLinks.Background[i]->isChecked()) {
            FSaved.Style = i;
            break;
        }
    for (int i = 0; i < 3; ++i)
        FSaved.Colours[i] = FLinks.StyleColour ? FLinks.StyleColour(i) : 0;
}

void TLayoutForm::showEvent(QShowEvent* event) {
    // The boxes follow the actions, which the main window's menu may have changed meanwhile.
    for (int i = 0; i < 5; ++i)
        if (QAction* a = viewAction(i))
            viewBox(i)->setChecked(a->isChecked());
    const std::array<QAction*, 3> cursors{FLinks.CursorLine, FLinks.CursorCross,
                                          FLinks.CursorDiver};
    for (int i = 0; i < 3; ++i) {
        if (cursors[i] && cursors[i]->isChecked())
            CursorRadioGroup[i]->setChecked(true);
        if (FLinks.Background[i] && FLinks.Background[i]->isChecked())
            RadioBtn[i]->setChecked(true);
    }
    // Saved only after the controls follow the actions, so Cancel returns to what the main window
    // had in force.
    saveState();
    ComboBoxFontSize->setCurrentIndex(0);
    if (FLinks.RemarksFontSize) {
        // For example, a current size of 11 is not listed, so the combo stays on the first entry.
        const int index = ComboBoxFontSize->findText(QString::number(FLinks.RemarksFontSize()));
        if (index >= 0)
            ComboBoxFontSize->setCurrentIndex(index);
    }
    QDialog::showEvent(event);
    // Only the very first showing ever is centred; later ones keep the stored place.
    if (FStorage && FMainWindow &&
        FStorage->readInteger(QStringLiteral("BitBtnOk"), QStringLiteral("Tag")) == 0) {
        // A nonzero Tag under BitBtnOk marks that the dialog has been centred once.
        FStorage->writeInteger(QStringLiteral("BitBtnOk"), QStringLiteral("Tag"), 1);
        move(divelayout::CentredOnMain(FMainWindow->frameGeometry(), frameGeometry().size()));
    }
}

void TLayoutForm::closeEvent(QCloseEvent* event) {
    if (FStorage)
        platform::storeFormPlacement(*FStorage, *this);
    QDialog::closeEvent(event);
}

void TLayoutForm::BitBtnOkClick() {
    // Non-numeric text gives 0, which is not applied.
    const int size = ComboBoxFontSize->currentText().toInt();
    if (FLinks.SetRemarksFontSize && size > 0)
        FLinks.SetRemarksFontSize(size);
    if (FStorage)
        platform::storeFormPlacement(*FStorage, *this);
    accept();
}

void TLayoutForm::restoreColumn(int style) {
    // Nothing is done when the stored colour already equals the saved one.
    if (FLinks.StyleColour && FLinks.StyleColour(style) == FSaved.Colours[style])
        return;
    if (FLinks.SetStyleColour)
        FLinks.SetStyleColour(style, FSaved.Colours[style]);
    // Called only for styles 0 and 1, so the two-way choice covers both.
    if (FSaved.Colours[style] != 0) {
        style == 0 ? DrawBackgroundStyle1(FSaved.Colours[style])
                   : DrawBackgroundStyle2(FSaved.Colours[style]);
    } else {
        // No colour of the user's: the style's own design.
        StylePicture[style] = designPicture(style);
        showStylePictures();
    }
}

void TLayoutForm::BitBtnCancelClick() {
    // Boxes are restored in enum order, and each restored box replays its click. For example, if
    // Pictures was saved on and Fish is now on, restoring Pictures unchecks Fish and its action.
    // Fish then already matches its saved off state and is skipped.
    const int order[] = {boxPanels, boxRemarks, boxPictures, boxFish, boxTemperature};
    for (int box : order)
        if (viewBox(box)->isChecked() != FSaved.View[box]) {
            viewBox(box)->setChecked(FSaved.View[box]);
            viewBoxClicked(box);
        }
    // The cursor colour is restored whether or not it changed.
    if (FLinks.SetCursorColour)
        FLinks.SetCursorColour(FSaved.CursorColour);
    // setChecked does not emit clicked, so the handler is run directly to trigger the cursor
    // action.
    CursorRadioGroup[FSaved.CursorIndex]->setChecked(true);
    CursorRadioGroupClick();
    restoreColumn(0);
    restoreColumn(1);
    // Style 3 is redrawn without DrawBackgroundStyle3, so nothing is applied here; the
    // SetBackground below applies whichever picture is in force.
    if (FLinks.StyleColour && FLinks.StyleColour(2) != FSaved.Colours[2]) {
        if (FLinks.SetStyleColour)
            FLinks.SetStyleColour(2, FSaved.Colours[2]);
        if (FSaved.Colours[2] > 0) {
            ::DrawBackgroundStyle3(StylePicture[2], FSaved.Colours[2]);
        } else {
            StylePicture[2] = designPicture(2);
        }
        showStylePictures();
    }
    // The style action is triggered only when the saved radio is not already checked.
    if (!RadioBtn[FSaved.Style]->isChecked()) {
        RadioBtn[FSaved.Style]->setChecked(true);
        RadioBtnClick(FSaved.Style);
    }
    // Whatever the steps above drew, the saved style's picture is the one in force.
    SetBackground(StylePicture[FSaved.Style]);
    if (FStorage)
        platform::storeFormPlacement(*FStorage, *this);
    // The base reject is called directly, because the override would call this handler again.
    QDialog::reject();
}

void TLayoutForm::reject() {
    // Cancel's full restore runs for any rejection.
    BitBtnCancelClick();
}

// The settings window's warnings page: the depth and dive time limits and each warning's visual
// and audible boxes.

#include "link/ui/DCSettingsWindow.h"

#include "link/DCSettingsValues.h"
#include "link/DCSettingsWarnings.h"
#include "link/ui/DCSettingsWindowInternal.h"
#include "link/ui/Stepper.h"
#include "platform/ui/WrappedText.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

using namespace dcsettings;
using namespace dcsettings_window;

// Builds the warnings page and adds it as a tab. It creates the limit steppers, then one grid row
// per TWarningRow with a caption and two boxes. Object names are built from WarningRowName. The
// boxes start unchecked until ShowWarnings fills them from work_.
QWidget* TDiveComputerSettings::BuildWarningsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsWarnSet"));
    auto* form = new QFormLayout(page);
    // The depth stepper holds a position from 5 to 100 in steps of 5, not a stored depth.
    // ConnectWarningsPage converts that position into work_.DepthLimit.
    eDepthLimit = Stepper(page, "eDepthLimit", 5, 100, 5, QStringLiteral(" m"));
    eDiveTimeLimit = Stepper(page, "eDiveTimeLimit", 0, 999, 1, QStringLiteral(" min"));
    eTankWarningSL = Stepper(page, "eTankPressLimitSL", 50, 200, 5, QStringLiteral(" bar"));
    // All three steppers get the width of the text "0000 psi" plus 40 pixels, so they keep one
    // width whatever unit suffix they show.
    for (TStepper* e : {eDepthLimit, eDiveTimeLimit, eTankWarningSL})
        e->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000 psi")) + 40);
    auto* limits = new QHBoxLayout;
    limits->addWidget(new QLabel(QStringLiteral("Depth limit:"), page));
    limits->addWidget(eDepthLimit);
    limits->addWidget(new QLabel(QStringLiteral("Dive time limit:"), page));
    limits->addWidget(eDiveTimeLimit);
    auto* tankLabel = new QLabel(QStringLiteral("Tank pressure:"), page);
    tankLabel->setObjectName(QStringLiteral("lTankPressLimitSL"));
    limits->addWidget(tankLabel);
    limits->addWidget(eTankWarningSL);
    limits->addStretch();
    form->addRow(limits);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Visual"), page), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Audible"), page), 0, 2);
    // Grid row 0 holds the "Visual" and "Audible" headers, so warning r sits on grid row r + 1.
    // Column 0 is the caption, column 1 the visual box and column 2 the audible box.
    for (int r = 0; r < WarningRowCount; ++r) {
        const QString name = QLatin1String(WarningRowName(TWarningRow(r)));
        // The caption is first taken with false. ShowWarnings later takes it again with
        // work_.IsZenthra().
        lWarning[r] = new QLabel(QString::fromUtf8(WarningRowCaption(TWarningRow(r), false)), page);
        lWarning[r]->setObjectName(QStringLiteral("Label") + name);
        lWarning[r]->setWordWrap(true);
        cbWarningVisual[r] = new QCheckBox(page);
        cbWarningVisual[r]->setObjectName(QStringLiteral("cb") + name + QStringLiteral("Visual"));
        cbWarningAudible[r] = new QCheckBox(page);
        cbWarningAudible[r]->setObjectName(QStringLiteral("cb") + name + QStringLiteral("Audible"));
        grid->addWidget(lWarning[r], r + 1, 0);
        grid->addWidget(cbWarningVisual[r], r + 1, 1);
        grid->addWidget(cbWarningAudible[r], r + 1, 2);
    }
    // Runs only after every caption exists, because the shared column width is the largest over
    // all of them.
    KeepWarningTextsWhole();
    form->addRow(grid);
    PrintAttentionsBtn = new QPushButton(QStringLiteral("Print attentions"), page);
    PrintAttentionsBtn->setObjectName(QStringLiteral("PrintAttentionsBtn"));
    PrintAttentionsBtn->setToolTip(QStringLiteral("Print the attentions sheet of this page"));
    PrintAttentionsBtn->setEnabled(false);
    auto* printRow = new QHBoxLayout;
    printRow->addStretch();
    printRow->addWidget(PrintAttentionsBtn);
    form->addRow(printRow);
    pcDCSettings->addTab(page, QStringLiteral("Warnings settings"));
    return page;
}

void TDiveComputerSettings::ConnectWarningsPage() {
    connect(PrintAttentionsBtn, &QPushButton::clicked, this,
            &TDiveComputerSettings::PrintAttentionsBtnClick);
    // Warnings: a click changes the switch words; the boxes it couples follow.
    for (int r = 0; r < WarningRowCount; ++r)
        for (const bool audible : {false, true}) {
            QCheckBox* box = audible ? cbWarningAudible[r] : cbWarningVisual[r];
            // Each box captures its row and whether it is the audible one. ClickWarning changes
            // work_ and returns the other boxes that must follow. setChecked does not emit
            // clicked, so the boxes it sets do not run this handler again.
            connect(box, &QCheckBox::clicked, this, [this, r, audible](bool checked) {
                for (const TWarningBoxChange& c :
                     ClickWarning(work_, TWarningRow(r), audible, checked)) {
                    QCheckBox* other =
                        c.Audible ? cbWarningAudible[int(c.Row)] : cbWarningVisual[int(c.Row)];
                    other->setChecked(c.Checked);
                }
                // A warning switched on or off can change whether the depth and dive time limits
                // may be edited, so their steppers are enabled again from work_.
                EnableLimitEdits();
                // Only the tank switch row also decides the tank pressure stepper.
                if (TWarningRow(r) == TWarningRow::TankSwitch)
                    EnableTankWarningSL();
            });
        }
    connect(eDepthLimit, &TStepper::valueChanged, this, [this](int p) {
        // The stored limit depends on the current units and water type as well as the position. A
        // unit or water change therefore needs the stepper's value to be converted again.
        work_.DepthLimit = DepthLimitOfPosition(p, work_.IsFeet(), work_.IsSaltWater());
    });
    connect(eDiveTimeLimit, &TStepper::valueChanged, this,
            [this](int v) { work_.DiveTimeLimit = std::uint16_t(v); });
}

void TDiveComputerSettings::ShowWarnings() {
    // The model gives each row's enabled and checked state for both boxes and the label, indexed
    // by the row's number.
    const TWarningPage page = dcsettings::ShowWarnings(work_);
    for (int r = 0; r < WarningRowCount; ++r) {
        const TWarningRowState& row = page[std::size_t(r)];
        cbWarningVisual[r]->setEnabled(row.Visual.Enabled);
        cbWarningVisual[r]->setChecked(row.Visual.Checked);
        cbWarningAudible[r]->setEnabled(row.Audible.Enabled);
        cbWarningAudible[r]->setChecked(row.Audible.Checked);
        lWarning[r]->setEnabled(row.LabelEnabled);
    }
    // The rows and their words as the model has them; the attentions sheet prints the same.
    const std::vector<TWarningRow> shown = WarningRowsOf(work_);
    // A row absent from WarningRowsOf hides its caption and both boxes. Its caption is still
    // rewritten for the current model.
    for (int r = 0; r < WarningRowCount; ++r) {
        const bool visible = std::find(shown.begin(), shown.end(), TWarningRow(r)) != shown.end();
        for (QWidget* w :
             std::initializer_list<QWidget*>{lWarning[r], cbWarningVisual[r], cbWarningAudible[r]})
            w->setVisible(visible);
        lWarning[r]->setText(
            QString::fromUtf8(WarningRowCaption(TWarningRow(r), work_.IsZenthra())));
    }
    // Captions may have changed length, so the shared width is computed again.
    KeepWarningTextsWhole();
    EnableLimitEdits();
}

// The warning texts share their column: it is as wide as the longest needs to break into two
// lines, and each text keeps the height it needs there.
void TDiveComputerSettings::KeepWarningTextsWhole() {
    // Hidden labels count too, so the column keeps its width when rows appear or disappear.
    int width = 0;
    for (QLabel* label : lWarning)
        width = std::max(width, platform::wrapWidth(*label, 2));
    for (QLabel* label : lWarning)
        platform::keepWrappedTextWhole(*label, width);
}

void TDiveComputerSettings::EnableLimitEdits() {
    const bool depth = DepthLimitEditable(work_);
    const bool time = DiveTimeLimitEditable(work_);
    eDepthLimit->setEnabled(depth);
    eDepthLimit->SetBlank(!depth);
    {
        // A range never changes the value read.
        QSignalBlocker block(eDiveTimeLimit);
        // The range runs from 5 up to the model's maximum in steps of 5.
        eDiveTimeLimit->SetRange(5, DiveTimeLimitMaximum(work_), 5);
    }
    eDiveTimeLimit->setEnabled(time);
    eDiveTimeLimit->SetBlank(!time);
    // Only on new-generation models other than Zenthra do the max depth and dive time rows follow
    // their limit's editability.
    if (work_.IsNewGeneration() && !work_.IsZenthra()) {
        // An audible box of a warning switched off would only uncheck itself again.
        const TWarningPage page = dcsettings::ShowWarnings(work_);
        for (const auto& [row, on] :
             {std::pair{TWarningRow::MaxDepth, depth}, std::pair{TWarningRow::DiveTime, time}}) {
            lWarning[int(row)]->setEnabled(on);
            // The audible box needs both conditions. If the limit is editable but the model
            // disables the audible box, the box stays disabled.
            cbWarningAudible[int(row)]->setEnabled(on && page[std::size_t(row)].Audible.Enabled);
        }
    }
}

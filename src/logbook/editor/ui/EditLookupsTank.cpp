// The Gas/Tank page's part of the lookups: the three tank sheets that share one tank combo, and
// the tank edit sheet with the tank type combo.

#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "core/shell/ui/RunCommand.h"
#include "logbook/editor/EditorOptions.h"
#include "logbook/editor/ui/DBFieldEdit.h"
#include "logbook/editor/ui/DBLookupCombo.h"
#include "logbook/editor/ui/EditForm.h"
#include "logbook/editor/ui/EditLookups.h"
#include "platform/db/Dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::Dataset;
using platform::db::DatasetState;

namespace {

// Sets the enabled state of every descendant of root whose object name is in names. findChildren
// searches recursively, so each widget sharing a name changes too, and a name with no match is
// passed over.
void EnableNamedOn(QWidget* root, std::initializer_list<const char*> names, bool on) {
    for (const char* name : names)
        for (QWidget* w : root->findChildren<QWidget*>(QString::fromLatin1(name)))
            w->setEnabled(on);
}

} // namespace

// Stacks a row of three auto-exclusive toggle buttons above a tab widget with a hidden tab bar.
// The buttons and the code's setCurrentWidget calls are therefore the only ways to change sheet.
// The three tank sheets hold empty panels, and a single lookup combo with code 9 starts in the
// first; SelectTankPage moves it between them. The edit sheet is a fourth page of the same tab
// widget.
void TEditLookups::BuildTankPage(QWidget* sheet) {
    // A vertical layout the sheet already has is kept. The button row goes in at index 0 and the
    // tab widget at index 1, ahead of whatever the layout already holds.
    auto* layout = qobject_cast<QVBoxLayout*>(sheet->layout());
    if (!layout)
        layout = new QVBoxLayout(sheet);
    auto* buttons = new QHBoxLayout;
    const char* suffixes[] = {" 1", " 2", " D"};
    const char* hints[] = {"Bottom mix tank.", "Travel mix tank.", "Deco mix tank."};
    for (int i = 0; i < 3; ++i) {
        SpeedButton[i] = new QToolButton(sheet);
        SpeedButton[i]->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        SpeedButton[i]->setText(QStringLiteral("Tank") + QString::fromLatin1(suffixes[i]));
        SpeedButton[i]->setToolTip(QString::fromLatin1(hints[i]));
        SpeedButton[i]->setCheckable(true);
        SpeedButton[i]->setAutoExclusive(true);
        buttons->addWidget(SpeedButton[i]);
        // Button i stands for lookup code 9 + i and tank slot i + 1. Pressing "Tank D" (i = 2)
        // selects code 11, which moves the combo into the third panel, and then refreshes the row
        // for slot 3's tank field.
        connect(SpeedButton[i], &QToolButton::clicked, this, [this, i] {
            SelectTankPage(9 + i);
            RunCommand(QStringLiteral("Select tank"),
                       [this, i] { m_values.RefreshTankRow(TankFieldOfSlot(i + 1)); });
        });
    }
    buttons->addStretch(1);
    layout->insertLayout(0, buttons);

    PageControlTank = new QTabWidget(sheet);
    PageControlTank->setObjectName(QStringLiteral("PageControlTank"));
    // With the tab bar hidden, the edit sheet cannot be reached by a tab; here only
    // OpenTankEditSheet shows it.
    PageControlTank->tabBar()->hide();
    const char* groups[] = {"GroupBox10", "GroupBox11", "GroupBox14"};
    for (int i = 0; i < 3; ++i) {
        TabSheetTank[i] = new QWidget(PageControlTank);
        TabSheetTank[i]->setObjectName(QStringLiteral("TabSheetTank%1").arg(i + 1));
        auto* sheetLayout = new QVBoxLayout(TabSheetTank[i]);
        TankDataGroup[i] = new QGroupBox(QStringLiteral("Tank Data"), TabSheetTank[i]);
        TankDataGroup[i]->setObjectName(QString::fromLatin1(groups[i]));
        // The tank on the first row; the tank's values take the rows below it.
        auto* grid = new QGridLayout(TankDataGroup[i]);
        PanelTank[i] = new QWidget(TankDataGroup[i]);
        PanelTank[i]->setObjectName(QStringLiteral("PanelTank%1").arg(i + 1));
        new QHBoxLayout(PanelTank[i]);
        PanelTank[i]->layout()->setContentsMargins(0, 0, 0, 0);
        // The panel spans columns 0 to 2 of row 0, and the edit button takes column 3 beside it.
        grid->addWidget(PanelTank[i], 0, 0, 1, 3);
        auto* edit = new QToolButton(TankDataGroup[i]);
        edit->setObjectName(QStringLiteral("SpeedButtonTank%1Edit").arg(i + 1));
        edit->setText(QStringLiteral("..."));
        // Each sheet's "..." button, like a double click on the combo below, calls ClosedUp(9)
        // before opening the edit sheet on the existing tank (wasNew false, savedTankIdx -1).
        connect(edit, &QToolButton::clicked, this, [this] {
            ClosedUp(9);
            OpenTankEditSheet(false, -1);
        });
        grid->addWidget(edit, 0, 3, Qt::AlignLeft);
        m_form.AddLookupPopup(PanelTank[i]);
        sheetLayout->addWidget(TankDataGroup[i]);
        sheetLayout->addStretch(1);
        PageControlTank->addTab(TabSheetTank[i], QString());
    }
    // The one tank combo is created only in slot 1's panel. When SelectTankPage adds it to another
    // panel's layout, the combo is reparented, so exactly one panel holds it at any time.
    auto* tank = MakeCombo(9, "DBLookupComboPlusTank", PanelTank[0]);
    PanelTank[0]->layout()->addWidget(tank);
    connect(tank, &TDBLookupCombo::doubleClicked, this, [this] {
        ClosedUp(9);
        OpenTankEditSheet(false, -1);
    });
    TabSheetTankEdit = new QWidget(PageControlTank);
    TabSheetTankEdit->setObjectName(QStringLiteral("TabSheetTankEdit"));
    BuildTankEditSheet(TabSheetTankEdit);
    PageControlTank->addTab(TabSheetTankEdit, QString());
    // Stretch factor 1 gives the tab widget the page's spare height.
    layout->insertWidget(1, PageControlTank, 1);
}

// Volume, nominal pressure and notes are data-bound to tblTank. The gas type combo is not: its
// value is written by the activated handler and read back by ShowGasType. The tank type combo
// (code 12) sits in its own panel with a lookup popup.
void TEditLookups::BuildTankEditSheet(QWidget* sheet) {
    auto* layout = new QVBoxLayout(sheet);
    GroupBoxEditTank = new QGroupBox(QStringLiteral("Edit Tank"), sheet);
    GroupBoxEditTank->setObjectName(QStringLiteral("GroupBoxEditTank"));
    auto* form = new QFormLayout(GroupBoxEditTank);
    Dataset& tank = m_data.tblTank;
    auto* volume = new TDBFieldEdit(tank, QStringLiteral("Volume"), GroupBoxEditTank);
    auto* pressure = new TDBFieldEdit(tank, QStringLiteral("NominalPressure"), GroupBoxEditTank);
    ComboBoxGasType = new QComboBox(GroupBoxEditTank);
    ComboBoxGasType->setObjectName(QStringLiteral("ComboBoxGasType"));
    // The item index is the stored GasType value in both directions, so the order of the option
    // texts has to match the stored numbers.
    ComboBoxGasType->addItems(OptionTexts(TOptionList::GasType));
    connect(ComboBoxGasType, &QComboBox::activated, this, [this](int item) {
        RunCommand(QStringLiteral("Gas type"), [this, item] {
            Dataset& t = m_data.tblTank;
            // Nothing is written without a current row. A row in Browse state is put into edit
            // first; a row already being inserted or edited takes the value into its pending
            // changes.
            if (!t.isActive() || t.isEmpty())
                return;
            if (t.state() == DatasetState::Browse)
                t.edit();
            t.field(QStringLiteral("GasType")).setValue(item);
        });
    });
    auto* panelTankType = new QWidget(GroupBoxEditTank);
    panelTankType->setObjectName(QStringLiteral("PanelTankType"));
    auto* typeRow = new QHBoxLayout(panelTankType);
    typeRow->setContentsMargins(0, 0, 0, 0);
    typeRow->addWidget(MakeCombo(12, "DBLookupComboPlusTankType", panelTankType));
    m_form.AddLookupPopup(panelTankType);
    auto* notes = new TDBFieldMemo(tank, QStringLiteral("Notes"), GroupBoxEditTank);
    notes->setMaximumHeight(60);
    form->addRow(QStringLiteral("Volume:"), volume);
    form->addRow(QStringLiteral("Nominal Pressure:"), pressure);
    form->addRow(QStringLiteral("Gas Type:"), ComboBoxGasType);
    form->addRow(QStringLiteral("Tank Type:"), panelTankType);
    form->addRow(QStringLiteral("Notes:"), notes);
    // A copy of the tank sheets' van der Waals choice, for reading only.
    auto* vanDerWaals = new QWidget(GroupBoxEditTank);
    auto* vanDerWaalsRow = new QHBoxLayout(vanDerWaals);
    vanDerWaalsRow->setContentsMargins(0, 0, 0, 0);
    auto* checkBox = new QCheckBox(vanDerWaals);
    checkBox->setObjectName(QStringLiteral("CheckBoxTEdit"));
    checkBox->setEnabled(false);
    auto* label = new QLabel(QStringLiteral("Use van der Waals equation"), vanDerWaals);
    label->setObjectName(QStringLiteral("LabelTEdit"));
    label->setToolTip(QStringLiteral("Use van der Waals equation to calculate tank volume."));
    vanDerWaalsRow->addWidget(checkBox);
    vanDerWaalsRow->addWidget(label, 1);
    form->addRow(QString(), vanDerWaals);
    // These are the three data-bound controls that TankSheetOk commits and TankSheetCancel
    // reloads; both combos are outside this list.
    m_tankEdits = {volume, pressure, notes};
    layout->addWidget(GroupBoxEditTank);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ButtonTankOK = new QPushButton(QStringLiteral("OK"), sheet);
    ButtonTankOK->setObjectName(QStringLiteral("ButtonTankOK"));
    ButtonTankCancel = new QPushButton(QStringLiteral("Cancel"), sheet);
    ButtonTankCancel->setObjectName(QStringLiteral("ButtonTankCancel"));
    for (QPushButton* b : {ButtonTankOK, ButtonTankCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(ButtonTankOK, &QPushButton::clicked, this, [this] { TankSheetOk(); });
    connect(ButtonTankCancel, &QPushButton::clicked, this, [this] { TankSheetCancel(); });
    layout->addLayout(buttons);
    layout->addStretch(1);
}

// Codes 10 and 11 are kept and any other code becomes 9, so slot = code - 8 always lies in 1..3:
// code 13 gives slot 1, and code 10 gives slot 2. The shared combo moves into that slot's panel
// and is rebound to the slot's tank field. The slot's button is checked, which clears the others
// through auto-exclusivity, and its sheet is shown. ActiveLookup keeps the normalised code.
void TEditLookups::SelectTankPage(int code) {
    if (code != 10 && code != 11)
        code = 9;
    const int slot = code - 8;
    ActiveLookup = code;
    TDBLookupCombo* tank = m_combos[9];
    PanelTank[slot - 1]->layout()->addWidget(tank);
    tank->SetDataField(TankFieldOfSlot(slot));
    SpeedButton[slot - 1]->setChecked(true);
    PageControlTank->setCurrentWidget(TabSheetTank[slot - 1]);
}

// The slot comes from the current ActiveLookup. opened stays false unless the command ran and Open
// succeeded, and either failure leaves the page as it was. On success ActiveLookup becomes 11 +
// slot (slot 2 gives 13) and the edit sheet is shown. The gas type combo is synced to the row, and
// the form's OK, Cancel and tank buttons are disabled, leaving the sheet's own OK and Cancel as
// the way out.
void TEditLookups::OpenTankEditSheet(bool wasNew, std::int32_t savedTankIdx) {
    const int slot = TankSlotOfCode(ActiveLookup);
    bool opened = false;
    if (!RunCommand(QStringLiteral("Edit tank"),
                    [&] { opened = m_tankSheet.Open(slot, wasNew, savedTankIdx); }) ||
        !opened)
        return;
    ActiveLookup = 11 + slot;
    PageControlTank->setCurrentWidget(TabSheetTankEdit);
    ShowGasType();
    EnableTankEditSheet(false);
}

// With no active table or no row the value is null, and index -1 leaves the combo with no
// selection; otherwise the stored number is the index.
void TEditLookups::ShowGasType() {
    const Dataset& t = m_data.tblTank;
    const QVariant gas =
        t.isActive() && !t.isEmpty() ? t.value(QStringLiteral("GasType")) : QVariant();
    ComboBoxGasType->setCurrentIndex(gas.isNull() ? -1 : gas.toInt());
}

// Returns false until BuildTankPage has made the tab widget.
bool TEditLookups::TankEditSheetShown() const {
    return PageControlTank && PageControlTank->currentWidget() == TabSheetTankEdit;
}

void TEditLookups::TankSheetOk() {
    // What the sheet shows is the tank row's, however the sheet came to be shown.
    if (!m_tankSheet.IsOpen() && !TankEditSheetShown())
        return;
    // Volume, pressure and notes are committed in that order. The first control that refuses its
    // value ends the method, so neither Ok nor the page change runs.
    for (TDBFieldControl* c : m_tankEdits)
        if (!c->UpdateRecord())
            return; // the sheet stays open on the refused field
    const int slot = m_tankSheet.Slot();
    RunCommand(QStringLiteral("Edit tank"), [this] { m_tankSheet.Ok(); });
    // 8 + slot maps the slot back to its lookup code: slot 3 gives code 11, the "Tank D" sheet.
    SelectTankPage(8 + slot);
    EnableTankEditSheet(true);
    // The form's TankChanged hook is optional and runs last, after the tank sheet is back and the
    // buttons are enabled.
    if (m_form.Hooks.TankChanged)
        m_form.Hooks.TankChanged();
}

// Does nothing unless the edit sheet is open. After the cancel, each bound control reloads and the
// gas type combo is resynced, so the sheet shows the row's values again before the page returns to
// the slot's tank sheet.
void TEditLookups::TankSheetCancel() {
    if (!m_tankSheet.IsOpen())
        return;
    const int slot = m_tankSheet.Slot();
    RunCommand(QStringLiteral("Edit tank"), [this] { m_tankSheet.Cancel(); });
    for (TDBFieldControl* c : m_tankEdits)
        c->Reload();
    ShowGasType();
    SelectTankPage(8 + slot);
    EnableTankEditSheet(true);
}

// Switches the form's OK and Cancel, the three tank buttons, the shared tank combo and the named
// controls of the Gas/Tank sheet together.
void TEditLookups::EnableTankPage(bool on) {
    m_form.ButtonOK->setEnabled(on);
    m_form.ButtonCancel->setEnabled(on);
    for (QToolButton* b : SpeedButton)
        b->setEnabled(on);
    m_combos[9]->setEnabled(on);
    EnableNamedOn(m_form.Sheet(GasTankSheet),
                  {"GroupBox1", "RadioButtonFull", "RadioButtonEmpty", "RadioButtonFull2",
                   "RadioButtonEmpty2", "RadioButtonFull3", "RadioButtonEmpty3", "PStart", "PEnd",
                   "O2Fraction", "PPO2Limit", "PStart2", "PEnd2", "O2Fraction2", "PPO2Limit2",
                   "PStart3", "PEnd3", "O2Fraction3", "PPO2Limit3"},
                  on);
    // The van der Waals boxes come back only where the size shows the free-gas volume.
    EnableNamedOn(m_form.Sheet(GasTankSheet), {"CheckBoxT1", "CheckBoxT2", "CheckBoxT3"},
                  on && m_data.Context.Units.ShowFullVolume);
    EnablePopup(on);
}

// Unlike EnableTankPage, this leaves the tank combo and the sheet controls alone. Disabling moves
// focus to the edit sheet's OK button, keeping keyboard focus off the buttons just disabled.
void TEditLookups::EnableTankEditSheet(bool on) {
    m_form.ButtonOK->setEnabled(on);
    m_form.ButtonCancel->setEnabled(on);
    for (QToolButton* b : SpeedButton)
        b->setEnabled(on);
    if (!on)
        ButtonTankOK->setFocus();
}

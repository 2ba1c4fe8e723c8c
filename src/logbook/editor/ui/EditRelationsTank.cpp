// The Gas/Tank page's tank sheets: each tank's size, pressures, pressure drop and type, its gas,
// the size display options that all three sheets share, and the gas consumption panels.

#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "core/shell/ui/RunCommand.h"
#include "core/units/Units.h"
#include "logbook/editor/ui/DBFieldEdit.h"
#include "logbook/editor/ui/EditForm.h"
#include "logbook/editor/ui/EditRelations.h"
#include "logbook/editor/ui/EditRelationsWidgets.h"
#include "platform/db/Dataset.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

using platform::db::Dataset;

namespace {

// A tank's field of the dive list: tank 1's has no number, the others end in theirs.
QString TankField(const char* name, int tank) {
    // Example: ("PStart", 0) gives "PStart" and ("PStart", 2) gives "PStart3".
    return QString::fromLatin1(name) + (tank == 0 ? QString() : QString::number(tank + 1));
}

// Example: ("Volume", 1) gives "Tank2Query.Volume".
QString TankQueryField(const char* name, int tank) {
    return QStringLiteral("Tank%1Query.").arg(tank + 1) + QString::fromLatin1(name);
}

} // namespace

// A tank sheet missing from the form is skipped. ShowVolumeOptions and ShowTankConsumption check
// the pointers it would have set.
void TEditRelations::BuildConsumption() {
    for (int tank = 0; tank < 3; ++tank)
        if (QWidget* sheet =
                m_form.findChild<QWidget*>(QStringLiteral("TabSheetTank%1").arg(tank + 1)))
            BuildTankSheet(tank, sheet);
}

// `tank` must be 0–2, since dataGroups has three entries. Nothing is built unless the sheet has a
// vertical layout and its data group (GroupBox10, 11 or 14) has a grid. Edits fill grid rows 1–3
// and the volume options row 4. A Gas Data box follows the data group, and a Gas Consumption box
// follows that.
void TEditRelations::BuildTankSheet(int tank, QWidget* sheet) {
    m_tankSheets[size_t(tank)] = sheet;
    auto* layout = qobject_cast<QVBoxLayout*>(sheet->layout());
    const char* dataGroups[] = {"GroupBox10", "GroupBox11", "GroupBox14"};
    auto* data = sheet->findChild<QGroupBox*>(QString::fromLatin1(dataGroups[tank]));
    auto* grid = data ? qobject_cast<QGridLayout*>(data->layout()) : nullptr;
    if (!layout || !grid)
        return;
    Dataset& dive = m_data.tblDive;

    // One edit of the dive list; `calculated`: a value the data module computes or joins, never
    // typed (the editor's rules keep it read-only).
    auto edit = [&](const QString& field, QWidget* parent) {
        // The edit's object name is the field itself, e.g. "Tank1Query.Volume". It is registered
        // as a dive control of the form.
        auto* e = new TDBFieldEdit(dive, field, parent);
        e->setObjectName(field);
        m_form.AddDiveControl(e);
        return e;
    };
    // Puts the label at `column` and the control at column + 1, with the label's buddy set to the
    // control. It returns the label, so the nominal pressure label can be kept.
    auto add = [&](QGridLayout* g, QWidget* parent, int row, int column, const char* caption,
                   QWidget* control) {
        auto* label = new QLabel(QString::fromLatin1(caption), parent);
        label->setBuddy(control);
        g->addWidget(label, row, column);
        g->addWidget(control, row, column + 1);
        return label;
    };

    auto* size = edit(TankQueryField("Volume", tank), data);
    auto* nominal = edit(TankQueryField("NominalPressure", tank), data);
    // Kept so that ShowVolumeOptions can enable or disable it along with its label.
    m_nominalPressure[size_t(tank)] = nominal;
    auto* start = edit(TankField("PStart", tank), data);
    auto* end = edit(TankField("PEnd", tank), data);
    auto* drop = edit(TankField("DPressure", tank), data);
    auto* type = edit(TankQueryField("TankType.Text", tank), data);
    add(grid, data, 1, 0, "Size:", size);
    LabelNominalPressure[size_t(tank)] = add(grid, data, 1, 2, "Pressure:", nominal);
    LabelNominalPressure[size_t(tank)]->setObjectName(
        QStringLiteral("LabelNominalPressure%1").arg(tank + 1));
    add(grid, data, 2, 0, "Start:", start);
    add(grid, data, 2, 2, "End:", end);
    add(grid, data, 3, 0, "Consumption:", drop);
    add(grid, data, 3, 2, "Tank Type:", type);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    BuildVolumeOptions(tank, data, 4);

    // Leaving an editable pressure computes the consumption again.
    for (TDBFieldEdit* pressure : {start, end})
        connect(pressure, &QLineEdit::editingFinished, this, [this, pressure] {
            // Read-only, refused or unstored values stop here. Otherwise the dive row is posted
            // when it is in Edit state, and then the panels are computed again.
            if (pressure->IsReadOnly() || pressure->Refused() || !pressure->UpdateRecord())
                return;
            Run(QStringLiteral("Pressure"), [this] {
                Dataset& d = m_data.tblDive;
                if (d.state() == platform::db::DatasetState::Edit)
                    d.post();
            });
            CalculateGasConsumption();
        });

    auto* gas = new QGroupBox(QStringLiteral("Gas Data"), sheet);
    gas->setObjectName(QStringLiteral("GroupBoxGas%1").arg(tank + 1));
    auto* gasGrid = new QGridLayout(gas);
    add(gasGrid, gas, 0, 0, "Oxygen fraction:", edit(TankField("O2Fraction", tank), gas));
    add(gasGrid, gas, 0, 2, "Max. ppO2:", edit(TankField("PPO2Limit", tank), gas));
    add(gasGrid, gas, 0, 4, "MOD:", edit(QStringLiteral("MODT%1").arg(tank + 1), gas));
    for (int column : {1, 3, 5})
        gasGrid->setColumnStretch(column, 1);
    // indexOf returns -1 when `data` is not a direct item of the layout. std::max then gives 0,
    // and the gas box goes to the top.
    layout->insertWidget(std::max(0, layout->indexOf(data) + 1), gas);

    auto* consumption = new QGroupBox(QStringLiteral("Gas Consumption"), sheet);
    consumption->setObjectName(QStringLiteral("GroupBoxConsumption%1").arg(tank + 1));
    auto* consumptionGrid = new QGridLayout(consumption);
    // Tank t uses Panel(2t+2) for Average and Panel(2t+3) for Maximum, matching
    // m_consumption[2t+i]. For example, tank 1's maximum is slot 3, "Panel5".
    const char* panels[] = {"Panel2", "Panel3", "Panel4", "Panel5", "Panel6", "Panel7"};
    const char* captions[] = {"Average:", "Maximum:"};
    const char* hints[] = {"Average gas consumption", "Maximum momentary gas consumption"};
    for (int i = 0; i < 2; ++i) {
        QLabel*& panel = m_consumption[size_t(2 * tank + i)];
        panel = Named(new QLabel(QString::fromLatin1(NoConsumptionText), consumption),
                      panels[2 * tank + i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // The panel is at least one line of text plus 8 pixels high, even before any consumption
        // text is set.
        panel->setMinimumHeight(panel->fontMetrics().height() + 8);
        panel->setToolTip(QString::fromLatin1(hints[i]));
        add(consumptionGrid, consumption, 0, 2 * i, captions[i], panel);
    }
    consumptionGrid->setColumnStretch(1, 1);
    consumptionGrid->setColumnStretch(3, 1);
    layout->insertWidget(layout->indexOf(gas) + 1, consumption);
}

// The two radio buttons are exclusive through the QButtonGroup, and the row spans grid columns
// 0–3. The radio buttons have no suffix for tank 0, but the check box always has a number:
// "RadioButtonEmpty", "RadioButtonFull2", "CheckBoxT1". Only user clicks reach the handlers.
void TEditRelations::BuildVolumeOptions(int tank, QGroupBox* group, int row) {
    auto* grid = static_cast<QGridLayout*>(group->layout());
    const QString suffix = tank == 0 ? QString() : QString::number(tank + 1);
    auto* options = new QHBoxLayout;
    RadioButtonEmpty[size_t(tank)] = new QRadioButton(QStringLiteral("Show as Volume"), group);
    RadioButtonEmpty[size_t(tank)]->setObjectName(QStringLiteral("RadioButtonEmpty") + suffix);
    RadioButtonFull[size_t(tank)] = new QRadioButton(QStringLiteral("Show as Capacity"), group);
    RadioButtonFull[size_t(tank)]->setObjectName(QStringLiteral("RadioButtonFull") + suffix);
    CheckBoxT[size_t(tank)] = new QCheckBox(QStringLiteral("Use van der Waals equation"), group);
    CheckBoxT[size_t(tank)]->setObjectName(QStringLiteral("CheckBoxT%1").arg(tank + 1));
    auto* buttons = new QButtonGroup(group);
    buttons->addButton(RadioButtonEmpty[size_t(tank)]);
    buttons->addButton(RadioButtonFull[size_t(tank)]);
    options->addWidget(RadioButtonEmpty[size_t(tank)]);
    options->addWidget(RadioButtonFull[size_t(tank)]);
    options->addWidget(CheckBoxT[size_t(tank)]);
    options->addStretch(1);
    grid->addLayout(options, row, 0, 1, 4);
    for (QRadioButton* b : {RadioButtonEmpty[size_t(tank)], RadioButtonFull[size_t(tank)]})
        connect(b, &QRadioButton::clicked, this, [this, tank] { VolumeChoiceClicked(tank); });
    connect(CheckBoxT[size_t(tank)], &QCheckBox::clicked, this,
            [this, tank] { VanDerWaalsClicked(tank); });
}

// Writes the two shared unit settings into every built sheet with signals blocked. The check box,
// the nominal pressure label and its edit are enabled only when full volume is chosen.
// CheckBoxTEdit and LabelTEdit elsewhere in the form follow the same setting by visibility.
void TEditRelations::ShowVolumeOptions() {
    const bool full = m_data.Context.Units.ShowFullVolume;
    const bool vanDerWaals = m_data.Context.Units.UseVanDerWaals;
    for (size_t t = 0; t < 3; ++t) {
        if (!RadioButtonFull[t])
            continue;
        const QSignalBlocker a(RadioButtonFull[t]), b(RadioButtonEmpty[t]), c(CheckBoxT[t]);
        RadioButtonFull[t]->setChecked(full);
        RadioButtonEmpty[t]->setChecked(!full);
        CheckBoxT[t]->setChecked(vanDerWaals);
        // The nominal pressure and the equation only matter for the free-gas volume.
        CheckBoxT[t]->setEnabled(full);
        LabelNominalPressure[t]->setEnabled(full);
        m_nominalPressure[t]->Widget()->setEnabled(full);
    }
    if (auto* copy = m_form.findChild<QCheckBox*>(QStringLiteral("CheckBoxTEdit"))) {
        copy->setChecked(vanDerWaals);
        copy->setVisible(full);
    }
    if (auto* label = m_form.findChild<QLabel*>(QStringLiteral("LabelTEdit")))
        label->setVisible(full);
}

void TEditRelations::VolumeChoiceClicked(int tank) {
    // Only the sheet shown drives the choice.
    const auto* pages = m_form.findChild<QTabWidget*>(QStringLiteral("PageControlTank"));
    // Every sheet's buttons are connected, so clicks from sheets that are not current are ignored.
    if (!pages || pages->currentWidget() != m_tankSheets[size_t(tank)])
        return;
    // The choice is stored in the shared unit settings, all three sheets are redrawn from them,
    // and the dive list is refreshed.
    m_data.Context.Units.ShowFullVolume = RadioButtonFull[size_t(tank)]->isChecked();
    ShowVolumeOptions();
    Run(QStringLiteral("Tank size"), [this] { m_values.RefreshDiveList(); });
}

void TEditRelations::VanDerWaalsClicked(int tank) {
    // Unlike the volume choice, this has no check for the current sheet.
    m_data.Context.Units.UseVanDerWaals = CheckBoxT[size_t(tank)]->isChecked();
    ShowVolumeOptions();
    Run(QStringLiteral("Tank size"), [this] { m_values.RefreshDiveList(); });
}

// Facts are gathered inside Run. An empty dive leaves them at their defaults, and the texts are
// still set from those defaults. Per tank, it reads the pressure drop and the joined volume.
// ShownConsumption, when set, sees the facts before they are turned into text.
void TEditRelations::ShowTankConsumption() {
    TConsumptionFacts facts;
    Run(QStringLiteral("Show consumption"), [this, &facts] {
        Dataset& dive = m_data.tblDive;
        if (dive.isEmpty())
            return;
        facts.ProfileBytes = int(dive.value(QStringLiteral("Profile")).toByteArray().size());
        facts.OlderFormat =
            dive.value(QStringLiteral("Log")).toString().contains(QStringLiteral("Format92"));
        // The tank's size as the dive list joins it, as the Size field and the dive window read
        // it: a tank chosen or resized in this session is there once the list is refreshed.
        for (int t = 0; t < 3; ++t) {
            facts.PressureDrop[size_t(t)] = dive.value(TankField("DPressure", t)).toDouble();
            facts.Volume[size_t(t)] = dive.value(TankQueryField("Volume", t)).toDouble();
        }
        if (m_form.ShownConsumption)
            m_form.ShownConsumption(facts);
    });
    const auto texts = ConsumptionTexts(facts, VolumeUnit());
    // Text i goes to m_consumption[i], whose slots follow BuildTankSheet's 2 * tank + i order.
    // Slots that were never built are skipped.
    for (size_t i = 0; i < texts.size(); ++i)
        if (m_consumption[i])
            m_consumption[i]->setText(texts[i]);
}

// Does nothing while the editor is hidden. When it is shown, the dive window is refreshed first
// and then the panels.
void TEditRelations::CalculateGasConsumption() {
    if (!m_form.isVisible())
        return;
    if (m_form.RefreshDiveWindow)
        m_form.RefreshDiveWindow();
    ShowTankConsumption();
}

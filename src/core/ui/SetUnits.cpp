/*
 * Builds the units dialog from six two-choice radio groups, laid out three to a row above OK and
 * Cancel. Each showing selects the buttons from the current unit globals. OK runs BitBtnOKClick
 * through RunCommand, which copies each chosen index back into AppContext().Units and accepts.
 * Every close, by OK or Cancel, passes through done(), which stores the window placement, the
 * first-show tag and the unit settings in force in the section that storage() opens.
 */
#include "core/ui/SetUnits.h"

#include "core/base/Registry.h"
#include "core/base/settings/SettingsSections.h"
#include "core/shell/MainRules.h"
#include "core/shell/ui/RunCommand.h"
#include "core/ui/Main.h"
#include "core/units/UnitSettings.h"
#include "core/units/Units.h"
#include "platform/settings/FormStorage.h"
#include "platform/ui/FormPlacement.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Builds a fresh FormStorage over the user settings' SetUnitsSection on each call, so the
// constructor and done() read and write the same section.
platform::settings::FormStorage storage() {
    return platform::settings::FormStorage(UserSettings(), SetUnitsSection);
}

} // namespace

TRadioGroup::TRadioGroup(const QString& objectName, const QString& caption,
                         const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), FGroup(new QButtonGroup(this)) {
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    // Button ids are the item positions, so an item index is also the stored unit code: "ft" is id
    // 1.
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        FGroup->addButton(button, i);
        layout->addWidget(button);
    }
}

int TRadioGroup::itemIndex() const {
    // QButtonGroup reports -1 while no button is checked.
    return FGroup->checkedId();
}

void TRadioGroup::setItemIndex(int index) {
    // An index that has no button, whether negative or past the last item, changes nothing, so the
    // previous selection stays.
    if (QAbstractButton* b = FGroup->button(index))
        b->setChecked(true);
}

QRadioButton* TRadioGroup::item(int index) const {
    // Null when no button has that id.
    return qobject_cast<QRadioButton*>(FGroup->button(index));
}

TSetUnitsForm::TSetUnitsForm(QWidget* parent) : QDialog(parent) {
    setObjectName("SetUnitsForm");
    setWindowTitle("Set Units");
    setProperty("helpContext", 102); // its page of the user guide
    rgLen = new TRadioGroup("rgLen", "Length", {"m", "ft"}, this);
    rgPressure = new TRadioGroup("rgPressure", "Pressure", {"bar", "psi"}, this);
    rgTemp = new TRadioGroup("rgTemp", "Temperature", {"°C", "°F"}, this);
    rgVolume = new TRadioGroup("rgVolume", "Volume", {"liter", "cft"}, this);
    rgWeight = new TRadioGroup("rgWeight", "Weight", {"kg", "lbs"}, this);
    rgCoordinate =
        new TRadioGroup("rgCoordinate", "Coordinate", {"dd°mm.mmm'", "dd°mm'ss.ss\""}, this);
    BitBtnOK = new QPushButton("OK", this);
    BitBtnOK->setObjectName("BitBtnOK");
    BitBtnOK->setDefault(true);
    BitBtnCancel = new QPushButton("Cancel", this);
    BitBtnCancel->setObjectName("BitBtnCancel");

    auto* groups = new QGridLayout;
    TRadioGroup* const all[] = {rgLen, rgPressure, rgTemp, rgVolume, rgWeight, rgCoordinate};
    // Index i goes to row i / 3, column i % 3, so rgWeight (4) lands in row 1, column 1 and
    // rgCoordinate (5) in row 1, column 2.
    for (int i = 0; i < 6; ++i)
        groups->addWidget(all[i], i / 3, i % 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    // The OK work runs inside RunCommand under the name "Units"; accept() is reached only from
    // BitBtnOKClick.
    connect(BitBtnOK, &QPushButton::clicked, this,
            [this] { RunCommand(QStringLiteral("Units"), [this] { BitBtnOKClick(); }); });
    // Cancel rejects at once; done() still runs and stores the placement.
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    const auto stored = storage();
    // The tag stays 0 until a showing has positioned the window against the main window; a stored
    // 1 skips that positioning at later starts.
    FOKTag = stored.readInteger("BitBtnOK", "Tag", 0);
    // The restored placement applies at construction; showEvent may move the window over it while
    // the tag is still 0.
    platform::restoreFormPlacement(stored, *this);
}

void TSetUnitsForm::showEvent(QShowEvent* event) {
    // This needs both a tag of 0 and an existing main window; without a main window the tag stays
    // 0 and the next showing tries again.
    if (FOKTag == 0 && MainForm()) {
        move(FirstShowPosition(MainForm()->frameGeometry(), frameGeometry().size()));
        FOKTag = 1;
    }
    // The buttons are reset from the globals on every showing, so a choice that Cancel left
    // unconfirmed is not shown again.
    rgLen->setItemIndex(LengthUnit());
    rgPressure->setItemIndex(PressureUnit());
    rgTemp->setItemIndex(TemperatureUnit());
    rgVolume->setItemIndex(VolumeUnit());
    rgWeight->setItemIndex(WeightUnit());
    rgCoordinate->setItemIndex(CoordinateFormat());
    QDialog::showEvent(event);
}

void TSetUnitsForm::BitBtnOKClick() {
    // A group with nothing checked (index -1) leaves its global as it was; otherwise the index
    // becomes the stored code, so "psi" gives PressureUnit 1.
    auto take = [](const TRadioGroup* group, std::uint8_t& choice) {
        if (group->itemIndex() >= 0)
            choice = std::uint8_t(group->itemIndex());
    };
    TUnitChoices& units = AppContext().Units;
    take(rgLen, units.LengthUnit);
    take(rgPressure, units.PressureUnit);
    take(rgTemp, units.TemperatureUnit);
    take(rgVolume, units.VolumeUnit);
    take(rgWeight, units.WeightUnit);
    take(rgCoordinate, units.CoordinateFormat);
    // accept() leads to done(), which writes the settings.
    accept();
}

void TSetUnitsForm::done(int result) {
    // The Batch lives until the end of done(), so the placement, the tag and the unit settings are
    // all written while it is held.
    const platform::settings::SettingsStore::Batch batch(UserSettings());
    auto stored = storage();
    platform::storeFormPlacement(stored, *this);
    stored.writeInteger("BitBtnOK", "Tag", FOKTag);
    // The settings in force, not the buttons: a choice left by Cancel must not come back at the
    // next start.
    WriteUnitSettings();
    QDialog::done(result);
}

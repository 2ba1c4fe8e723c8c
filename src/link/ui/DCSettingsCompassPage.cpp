// The settings window's digital compass page: the compass's auto-off time and declination.

#include "link/ui/DCSettingsWindow.h"

#include "link/DCSettingsOther.h"
#include "link/ui/DCSettingsWindowInternal.h"
#include "link/ui/Stepper.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdlib>

using namespace dcsettings;
using namespace dcsettings_window;

// Creates the compass group's widgets and adds the tab, without values or connections.
// ConnectCompassPage uses these pointers, so this must run first. EnableCompassGroup fills in the
// values.
QWidget* TDiveComputerSettings::BuildCompassPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsCompass"));
    auto* layout = new QVBoxLayout(page);
    gbCompass = Group(page, "gbCompass", QStringLiteral("Digital compass"));
    auto* form = new QFormLayout(gbCompass);
    // The auto-off stepper covers 5 to 60 seconds in steps of 5. Push-on/push-off is not a stepper
    // position: it is stored as AutoOffPushOnPushOff in work_.AutoOffTime and shown through the
    // check box.
    eAutoOff = Stepper(gbCompass, "eAutoOffTm", 5, 60, 5, QStringLiteral(" s"));
    cbCmpsTmOnOff = new QCheckBox(QStringLiteral("push on/ push off"), gbCompass);
    cbCmpsTmOnOff->setObjectName(QStringLiteral("cbCmpsTmOnOff"));
    auto* autoOff = new QHBoxLayout;
    autoOff->addWidget(eAutoOff);
    autoOff->addWidget(cbCmpsTmOnOff);
    form->addRow(QStringLiteral("Auto-off time:"), autoOff);
    // The stepper holds only the size of the declination, 0 to 90 degrees. The East/West radios
    // give its sign, and ShowDeclination joins the two through DeclinationOf.
    eDeclination = Stepper(gbCompass, "eDeclination", 0, 90, 1, QStringLiteral(" \u00B0"));
    rbDeclination = Radios(gbCompass, "rbDeclination", QString(),
                           {QStringLiteral("East"), QStringLiteral("West")});
    rbDeclination.Box->setFlat(true);
    auto* declination = new QHBoxLayout;
    declination->addWidget(eDeclination);
    declination->addWidget(rbDeclination.Box);
    form->addRow(QStringLiteral("Declination:"), declination);
    layout->addWidget(gbCompass);
    layout->addStretch();
    pcDCSettings->addTab(page, QStringLiteral("Digital compass"));
    return page;
}

void TDiveComputerSettings::ConnectCompassPage() {
    // Compass: the arrows of the auto-off time jump 15 to 30 to 60 and back.
    connect(eAutoOff, &TStepper::valueChanged, this, [this](int p) {
        // Values put in by EnableCompassGroup set updating_, so they pass without being stored or
        // jumped.
        if (updating_)
            return;
        // The jump applies once, to the arrow's step.
        const int jumped = AutoOffAfterStep(p, work_.AutoOffTime);
        if (jumped != p) {
            // Blocking signals keeps this handler from running again if SetValue emits
            // valueChanged for the corrected value.
            const QSignalBlocker block(eAutoOff);
            eAutoOff->SetValue(jumped);
        }
        // Stores the stepper's final (possibly jumped) value into work_, or blanks the stepper.
        ShowAutoOffTime();
    });
    connect(cbCmpsTmOnOff, &QCheckBox::toggled, this, [this](bool checked) {
        if (updating_)
            return;
        // In push mode there is no time to edit, so the stepper is disabled while the box is
        // checked.
        eAutoOff->setEnabled(!checked);
        if (checked) {
            work_.AutoOffTime = AutoOffPushOnPushOff;
        } else {
            const QSignalBlocker block(eAutoOff);
            // A stored value above the stepper's maximum is not put back into the stepper, which
            // then keeps its current position. In both cases the next line makes work_ hold a real
            // time again, in place of the push value.
            if (work_.AutoOffTime <= eAutoOff->Maximum())
                eAutoOff->SetValue(work_.AutoOffTime);
            work_.AutoOffTime = std::uint16_t(eAutoOff->Value());
        }
        // When checked, the stepper is now disabled, so ShowAutoOffTime blanks it and leaves the
        // push value in work_.
        ShowAutoOffTime();
    });
    connect(eDeclination, &TStepper::valueChanged, this, [this] {
        if (!updating_)
            ShowDeclination();
    });
    OnItem(rbDeclination, [this](int) {
        if (!updating_)
            ShowDeclination();
    });
}

void TDiveComputerSettings::EnableCompassGroup(bool available, bool editable) {
    const TDCSettings& w = work_;
    // Setting updating_ makes the handlers ignore the setChecked and SetValue calls below.
    // Restoring the saved value, rather than false, keeps an outer caller's updating state intact.
    const bool was = updating_;
    updating_ = true;
    const bool push = w.AutoOffTime == AutoOffPushOnPushOff;
    gbCompass->setEnabled(available);
    Grey(gbCompass, !available);
    cbCmpsTmOnOff->setChecked(available && push);
    cbCmpsTmOnOff->setEnabled(available && editable);
    eAutoOff->setEnabled(available && editable && !push);
    eDeclination->setEnabled(available && editable);
    rbDeclination.Box->setEnabled(available && editable);
    if (available) {
        if (!push)
            eAutoOff->SetValue(w.AutoOffTime);
        // Only the size is shown, for example -7 becomes 7.
        eDeclination->SetValue(std::abs(int(w.Declination)));
        // Declinations below 1 select item 1 (West), so 12 shows East and -7 shows West. Zero
        // shows West too.
        rbDeclination.SetItem(w.Declination < 1 ? 1 : 0);
    } else {
        // An exclusive QButtonGroup does not let its last checked button be unchecked. Exclusivity
        // is lifted briefly so that both radios can be cleared for an unavailable compass.
        rbDeclination.Buttons->setExclusive(false);
        for (int i = 0; i < 2; ++i)
            rbDeclination.Button(i)->setChecked(false);
        rbDeclination.Buttons->setExclusive(true);
    }
    // The time is blank when the compass is unavailable or in push mode, since there is then no
    // stepper value to show.
    eAutoOff->SetBlank(!available || push);
    eDeclination->SetBlank(!available);
    updating_ = was;
}

void TDiveComputerSettings::ShowAutoOffTime() {
    // work_ takes the stepper's value only while OwnEnabled(eAutoOff) holds and push mode is off.
    // Otherwise work_ stays as it is and the stepper is blanked.
    const bool shown = OwnEnabled(eAutoOff) && work_.AutoOffTime != AutoOffPushOnPushOff;
    if (shown)
        work_.AutoOffTime = std::uint16_t(eAutoOff->Value());
    eAutoOff->SetBlank(!shown);
}

void TDiveComputerSettings::ShowDeclination() {
    const bool shown = OwnEnabled(eDeclination);
    // Item 1 is West, so the flag passed to DeclinationOf is true for West.
    if (shown)
        work_.Declination = DeclinationOf(eDeclination->Value(), rbDeclination.Item() == 1);
    eDeclination->SetBlank(!shown);
}

// The settings window's O2 page: the tanks' mixes and ppO2 maxima with their MODs, the tanks
// switched on, pairings, premix reset and the MOD spacing check.

#include "link/ui/DCSettingsWindow.h"

#include "core/base/AppContext.h"
#include "link/DCSettingsValues.h"
#include "link/gas/GasPage.h"
#include "link/gas/GasRules.h"
#include "link/ui/DCSettingsWindowInternal.h"
#include "link/ui/Stepper.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

using namespace dcsettings;
using namespace dcsettings_window;

// Rows 1 to 3 are tanks 1, 2 and D. The columns are name, O2, user ppO2 max, absolute ppO2 max,
// MOD, on box (column 5), paired and delete. Rows 4 to 6 hold premix reset and the two option
// boxes. The ranges set here are only starting ones; ShowGasLayout sets the real ones on each
// refresh.
QWidget* TDiveComputerSettings::BuildGasPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsO2Set"));
    auto* grid = new QGridLayout(page);
    const QString names[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("D")};
    grid->addWidget(new QLabel(QStringLiteral("O2"), page), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("ppO2 max user"), page), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("ppO2 max"), page), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("MOD"), page), 0, 4);
    for (int t = 0; t < 3; ++t) {
        const QByteArray n = QByteArray::number(t + 1);
        grid->addWidget(new QLabel(names[t], page), t + 1, 0);
        eMix[t] = Stepper(page, "eMixT" + n, 0, 100, 1, QStringLiteral(" %"));
        // Values are in millibar and shown in bar with two decimals, so 1450 reads "1.45 bar".
        auto bar = [](int mbar) { return QString::number(mbar / 1000.0, 'f', 2) + " bar"; };
        ePO2MaxUser[t] = Stepper(page, "ePO2MaxUser" + n, 1000, 1950, 50, {});
        ePO2MaxUser[t]->SetFormatter(bar);
        ePO2Max[t] = Stepper(page, "ePO2Max" + n, 1000, 1950, 50, {});
        ePO2Max[t]->SetFormatter(bar);
        // MODs read "--" until ShowMods fills them in.
        lMOD[t] = new QLabel(QStringLiteral("--"), page);
        grid->addWidget(eMix[t], t + 1, 1);
        grid->addWidget(ePO2MaxUser[t], t + 1, 2);
        grid->addWidget(ePO2Max[t], t + 1, 3);
        grid->addWidget(lMOD[t], t + 1, 4);
    }
    grid->addWidget(new QLabel(QStringLiteral("Paired:"), page), 0, 6);
    grid->addWidget(new QLabel(QStringLiteral("Delete pair:"), page), 0, 7);
    for (int t = 0; t < 3; ++t) {
        const QByteArray n = QByteArray::number(t + 1);
        CheckBoxPair[t] = new QCheckBox(page);
        CheckBoxPair[t]->setObjectName(QStringLiteral("CheckBoxPairT") + QString::number(t + 1));
        // The paired boxes only show state. ShowGasLayout sets them and the delete buttons clear
        // them.
        CheckBoxPair[t]->setEnabled(false);
        ButtonDel[t] = new QPushButton(QStringLiteral("Delete"), page);
        ButtonDel[t]->setObjectName(QStringLiteral("ButtonDelT") + QString::number(t + 1));
        grid->addWidget(CheckBoxPair[t], t + 1, 6);
        grid->addWidget(ButtonDel[t], t + 1, 7);
    }
    auto* on = new QLabel(QStringLiteral("ON:"), page);
    // ShowGasLayout finds this label by its object name to show or hide it together with the on
    // boxes.
    on->setObjectName(QStringLiteral("lOn"));
    grid->addWidget(on, 0, 5);
    // Only tanks 2 and D (rows 2 and 3) get an on box.
    cbTankOnT2 = new QCheckBox(page);
    cbTankOnT2->setObjectName(QStringLiteral("cbTankOnT2"));
    cbTankOnT3 = new QCheckBox(page);
    cbTankOnT3->setObjectName(QStringLiteral("cbTankOnT3"));
    grid->addWidget(cbTankOnT2, 2, 5);
    grid->addWidget(cbTankOnT3, 3, 5);
    // The stepper holds a step from 0 to 15. MixResetHoursOfStep turns it into hours for both the
    // text and the stored value.
    eMixResInt = Stepper(page, "eMixResInt", 0, 15, 1, {});
    eMixResInt->SetFormatter([](int step) { return Q(MixResetText(MixResetHoursOfStep(step))); });
    grid->addWidget(new QLabel(QStringLiteral("Premix reset after:"), page), 4, 0, 1, 2);
    grid->addWidget(eMixResInt, 4, 2);
    cbDecoGas = new QCheckBox(QStringLiteral("Enable deco gas option"), page);
    cbDecoGas->setObjectName(QStringLiteral("cbDecoGas"));
    cbPPO2MaxOff = new QCheckBox(QStringLiteral("set ppO2max to OFF"), page);
    cbPPO2MaxOff->setObjectName(QStringLiteral("cbPPO2MaxOff"));
    grid->addWidget(cbDecoGas, 5, 0, 1, 3);
    grid->addWidget(cbPPO2MaxOff, 6, 0, 1, 3);
    grid->setRowStretch(7, 1);
    pcDCSettings->addTab(page, QStringLiteral("O2 settings"));
    return page;
}

void TDiveComputerSettings::ConnectGasPage() {
    // Gases: the values go into Work as they stand.
    for (int t = 0; t < 3; ++t) {
        connect(eMix[t], &TStepper::valueChanged, this, [this, t](int v) {
            if (!updating_)
                MixChange(t, v);
        });
        // A maximum the rules change shows as stored.
        connect(ePO2MaxUser[t], &TStepper::valueChanged, this, [this, t](int v) {
            if (updating_)
                return;
            // User maxima of tanks 2 and D show the MOD notice once per read (modNoticeOnce is t
            // != 0); tank 1 shows it every time. ShowGasValues then displays whatever values
            // ApplyPPO2 left in work_.
            ShowGasNotices(gasrules::ApplyPPO2(work_, t, false, v), t != 0);
            if (t != 0)
                RaiseUnsetTankLimit(t);
            ShowGasValues();
        });
        connect(ePO2Max[t], &TStepper::valueChanged, this, [this, t](int v) {
            if (updating_)
                return;
            // Absolute maxima always pass modNoticeOnce false, so their MOD notice can repeat.
            ShowGasNotices(gasrules::ApplyPPO2(work_, t, true, v), false);
            ShowGasValues();
        });
    }
    // "set ppO2max to OFF" asks for the safety code; refused, the box is unchecked again.
    connect(cbPPO2MaxOff, &QCheckBox::toggled, this, [this](bool checked) {
        if (updating_)
            return;
        // Only switching the option on needs the code; unchecking goes straight to SetPPO2MaxOff.
        if (checked && !AskSafetyCode(QLatin1String(gasrules::PPO2OffTitle),
                                      QLatin1String(gasrules::PPO2OffWarning1),
                                      QLatin1String(gasrules::PPO2OffWarning2),
                                      QLatin1String(gasrules::PPO2OffInstruction))) {
            const QSignalBlocker block(cbPPO2MaxOff);
            cbPPO2MaxOff->setChecked(false);
            return;
        }
        gasrules::SetPPO2MaxOff(work_, checked);
        ShowGasValues();
    });
    // The deco gas option of the Rul 2G opens tank D.
    connect(cbDecoGas, &QCheckBox::toggled, this, [this](bool checked) {
        // On other models a change of the box is ignored and work_ keeps its PMG state.
        if (updating_ || !work_.IsOrvistoRul2G())
            return;
        work_.SetPMG(checked);
        ShowGasValues();
    });
    // A deleted pairing reaches the computer with the next write.
    for (int t = 0; t < 3; ++t)
        connect(ButtonDel[t], &QPushButton::clicked, this, [this, t] {
            (t == 0 ? work_.PairingT1 : t == 1 ? work_.PairingT2 : work_.PairingT3) = 0;
            // The pairing field of the tank becomes 0, and the row's box and button follow at
            // once.
            CheckBoxPair[t]->setChecked(false);
            ButtonDel[t]->setEnabled(false);
        });
    connect(cbTankOnT2, &QCheckBox::toggled, this, [this] { TankOnClick(); });
    connect(cbTankOnT3, &QCheckBox::toggled, this, [this] { TankOnClick(); });
    // With mouse tracking on, the page receives MouseMove even without a pressed button.
    // eventFilter uses that to mark the gas group as touched.
    tsO2Set->setMouseTracking(true);
    tsO2Set->installEventFilter(this);
    // A press on tank D's O2 edit lets its MOD notice come once more.
    eMix[2]->installEventFilter(this);
    // Leaving the gas page runs the spacing check; when MODs moved the page stays.
    connect(pcDCSettings, &QTabWidget::currentChanged, this, [this](int index) {
        // currentPage_ still holds the page being left, while index is the new one. On a false
        // return, EnforceModSpacing has already switched back to the O2 page; the currentChanged
        // it raised finds index equal to currentPage_ and passes.
        if (pcDCSettings->widget(currentPage_) == tsO2Set && index != currentPage_ &&
            !EnforceModSpacing())
            return; // EnforceModSpacing showed the O2 page again
        currentPage_ = pcDCSettings->currentIndex();
    });
    connect(eMixResInt, &TStepper::valueChanged, this, &TDiveComputerSettings::eMixResIntChange);
}

void TDiveComputerSettings::eMixResIntChange() {
    // The stepper is blank and work_ is untouched while the stepper itself is not enabled.
    if (!OwnEnabled(eMixResInt)) {
        eMixResInt->SetBlank(true);
        return;
    }
    eMixResInt->SetBlank(false);
    // Hours are stored, not steps.
    work_.SetMixResetInterval(std::uint8_t(MixResetHoursOfStep(eMixResInt->Value())));
}

bool TDiveComputerSettings::eventFilter(QObject* watched, QEvent* e) {
    // Any entry or mouse move over the O2 page arms EnforceModSpacing for the next page change.
    if (watched == tsO2Set && (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter))
        GasGroupTouched = true;
    if (watched == eMix[2] && e->type() == QEvent::MouseButtonPress)
        modNoticeShown_ = false;
    // The base filter decides, so the events still reach their widgets.
    return QDialog::eventFilter(watched, e);
}

void TDiveComputerSettings::ShowMods() {
    const TDCSettings& w = work_;
    // Model code 24 takes the absolute maxima of tanks 2 and D for their MODs. Other models use
    // the user maxima, and tank 1 always uses its user maximum.
    const bool model24 = w.ModelCode == 24;
    const int users[3] = {w.PPO2MaxUser, model24 ? w.PPO2MaxT2 : w.PPO2MaxT2User,
                          model24 ? w.PPO2MaxT3 : w.PPO2MaxT3User};
    const int mixes[3] = {w.MixT1, w.GetMixT2(), w.GetMixT3()};
    for (int t = 0; t < 3; ++t)
        lMOD[t]->setText(modShown_[t] && mixes[t] > 0
                             ? Q(gasrules::FormatMod(w, users[t], mixes[t]))
                             : QStringLiteral("--"));
}

void TDiveComputerSettings::MixChange(int tank, int position) {
    // A mix change sets the other tanks' lower limits afresh.
    std::fill(std::begin(raisedMixMin_), std::end(raisedMixMin_), 0);
    // The edit's current minimum, possibly a raised one, is passed to the rules as the floor.
    ShowGasNotices(gasrules::ApplyMix(work_, tank, position, eMix[tank]->Minimum()), tank != 0);
    // The other tanks' limits follow; an 80 % mix holds its maximum.
    ShowGasValues();
}

// The 80 % notice once per tank; the MOD notice once per read for tank D's changes, every time
// for tank 1's.
void TDiveComputerSettings::ShowGasNotices(const gasrules::TGasNotices& notices,
                                           bool modNoticeOnce) {
    // mix80Notice_ persists, so each tank's 80 % notice appears at most once.
    for (std::size_t t = 0; t < 3; ++t)
        if (notices.Mix80[t] && !mix80Notice_[t]) {
            mix80Notice_[t] = true;
            prompts().warning(QLatin1String(gasrules::Mix80Notice));
        }
    // With modNoticeOnce the notice shows once and sets modNoticeShown_; later calls skip it until
    // eventFilter clears the flag. Without modNoticeOnce it shows every time and leaves the flag
    // as it was.
    if (notices.ModNotice && !(modNoticeOnce && modNoticeShown_)) {
        modNoticeShown_ = modNoticeShown_ || modNoticeOnce;
        prompts().warning(Q(gasrules::ModNotice(work_.IsPMG())));
    }
}

// A tank switched on without a mix keeps its lowest position shallow enough for the spacing
// against tank 1 at its new user maximum.
void TDiveComputerSettings::RaiseUnsetTankLimit(int tank) {
    const TDCSettings& w = work_;
    // Tank 2 counts as unset when it is on with mix 0. Tank D counts as unset with mix 0 when it
    // is on, or always on the model tested by IsOrvistoRul2G.
    const bool unset = tank == 1 ? w.GetTankOnT2() && w.GetMixT2() == 0
                                 : (w.IsOrvistoRul2G() || w.GetTankOnT3()) && w.GetMixT3() == 0;
    if (!unset)
        return;
    bool satisfied = true;
    // The raised minimum is kept in raisedMixMin_ and applied by ShowGasLayout as the lowest mix
    // position. A false `satisfied` means the spacing could not be met within the edit's range.
    raisedMixMin_[tank] =
        gasrules::RaisedMixMin(w, tank == 1 ? w.PPO2MaxT2User : w.PPO2MaxT3User,
                               eMix[tank]->Minimum(), eMix[tank]->Maximum(), satisfied);
    if (!satisfied)
        prompts().warning(QLatin1String(gasrules::ModsChangedNotice));
}

// Model 17 switches tanks 2 and D on by their boxes, with PMG only; tank 2 after tank D.
void TDiveComputerSettings::EnableTankOnBoxes() {
    // Without PMG on the model tested here both boxes are disabled. Tank 2's box needs tank D's
    // checked.
    const bool pmg = work_.IsZenthra() && work_.IsPMG();
    cbTankOnT3->setEnabled(pmg);
    cbTankOnT2->setEnabled(pmg && cbTankOnT3->isChecked());
}

void TDiveComputerSettings::TankOnClick() {
    if (updating_)
        return;
    // Tank changes recompute every raised minimum from scratch.
    std::fill(std::begin(raisedMixMin_), std::end(raisedMixMin_), 0);
    const bool pmg = work_.IsZenthra() && work_.IsPMG();
    if (!cbTankOnT3->isChecked())
        cbTankOnT2->setChecked(false);
    EnableTankOnBoxes();
    // The mixes are read before the tank-on setters, so they can be written back unchanged
    // afterwards.
    const std::uint8_t mix2 = work_.GetMixT2(), mix3 = work_.GetMixT3();
    work_.SetTankOnT3(pmg && cbTankOnT3->isChecked());
    work_.SetTankOnT2(pmg && cbTankOnT2->isChecked() && cbTankOnT3->isChecked());
    // The tank-on state lives in bit 7 of the mixes on model 17: store them again.
    work_.SetMixT2(mix2);
    work_.SetMixT3(mix3);
    // The tanks on run their mix rules again: one without a mix takes the position it shows,
    // raised to the tank before. Tank D first, which tank 2 leans on.
    ShowGasValues();
    gasrules::TGasNotices notices;
    // For each tank that is on, a stored mix above 20 is kept. Otherwise the position the edit
    // shows after the ShowGasValues above is used, for example the range minimum when the stored
    // mix is 0. Notices are collected and shown once, as a group, after both tanks.
    for (const int t : {2, 1}) {
        const bool on = t == 2 ? work_.GetTankOnT3() : work_.GetTankOnT2();
        const int mix = t == 2 ? work_.GetMixT3() : work_.GetMixT2();
        if (!on)
            continue;
        const gasrules::TGasNotices n =
            gasrules::ApplyMix(work_, t, mix > 20 ? mix : eMix[t]->Value(), -1);
        notices.ModNotice = notices.ModNotice || n.ModNotice;
        for (std::size_t i = 0; i < 3; ++i)
            notices.Mix80[i] = notices.Mix80[i] || n.Mix80[i];
        ShowGasValues();
    }
    ShowGasNotices(notices, true);
}

// Shows Work's gas values, with the limits they leave, without storing them back.
void TDiveComputerSettings::ShowGasValues() {
    const bool was = updating_;
    // updating_ keeps the handlers from writing while the edits are set. The copy w is put back
    // into work_ afterwards, so nothing that changes work_ during the refresh survives it.
    updating_ = true;
    const TDCSettings w = work_;
    const std::uint16_t users[3] = {w.PPO2MaxUser, w.PPO2MaxT2User, w.PPO2MaxT3User};
    const std::uint16_t maxima[3] = {w.PPO2Max, w.PPO2MaxT2, w.PPO2MaxT3};
    for (int t = 0; t < 3; ++t) {
        // Values are set first and then again by ShowGasLayout after its SetRange calls, so the
        // display ends up inside the new ranges.
        ePO2Max[t]->SetValue(maxima[t]);
        ePO2MaxUser[t]->SetValue(users[t]);
    }
    ShowGasLayout(gasrules::GasPageOf(w));
    work_ = w;
    updating_ = was;
}

void TDiveComputerSettings::ShowGasLayout(const gasrules::TGasPage& page) {
    const bool was = updating_;
    updating_ = true;
    const bool gases = editable_ && !work_.IsGaugeMode();
    const std::uint16_t users[3] = {work_.PPO2MaxUser, work_.PPO2MaxT2User, work_.PPO2MaxT3User};
    const std::uint16_t maxima[3] = {work_.PPO2Max, work_.PPO2MaxT2, work_.PPO2MaxT3};
    for (std::size_t t = 0; t < 3; ++t) {
        const gasrules::TTankControls& c = page.Tank[t];
        TStepper* mix = eMix[t];
        // The lowest position is the rules' minimum or the raised one, capped at the maximum. For
        // example, MixMin 21 with a raised minimum of 40 and MixMax 100 gives 40; a raised minimum
        // of 0 gives 21; a raised minimum of 120 gives 100.
        const int lowest = std::max(c.MixMin, std::min(raisedMixMin_[t], c.MixMax));
        mix->SetRange(lowest, c.MixMax, 1);
        mix->SetValue(std::max(c.MixPosition, lowest));
        mix->setEnabled(gases && c.MixEditable);
        // A mix that is off is not blanked; SetOff shows its off state instead.
        mix->SetBlank(!c.MixShown && !c.MixOff);
        mix->SetOff(c.MixOff);
        ePO2Max[t]->SetRange(c.AbsoluteMin, c.AbsoluteMax, gasrules::PPO2Step);
        ePO2Max[t]->SetValue(PPO2OnStep(maxima[t]));
        ePO2Max[t]->setEnabled(gases && c.AbsoluteEnabled);
        ePO2Max[t]->SetBlank(!c.PPO2Shown);
        // The top of the user maximum comes from UserMaxTop, which is given the tank's absolute
        // maximum.
        ePO2MaxUser[t]->SetRange(gasrules::PPO2Lowest, gasrules::UserMaxTop(c, maxima[t]),
                                 gasrules::PPO2Step);
        ePO2MaxUser[t]->SetValue(PPO2OnStep(users[t]));
        ePO2MaxUser[t]->setEnabled(gases && c.UserEnabled);
        ePO2MaxUser[t]->SetBlank(!c.UserShown);
        CheckBoxPair[t]->setChecked(c.Paired);
        ButtonDel[t]->setEnabled(gases && c.DeleteEnabled);
        // modShown_ is read by ShowMods at the end of this method.
        modShown_[t] = c.ModShown;
    }
    cbDecoGas->setVisible(page.DecoGasVisible);
    cbPPO2MaxOff->setVisible(page.PPO2OffVisible);
    {
        // Blocking these boxes keeps their handlers from running, whatever updating_ holds.
        const QSignalBlocker a(cbDecoGas), b(cbPPO2MaxOff);
        cbDecoGas->setChecked(page.DecoGasChecked);
        cbPPO2MaxOff->setChecked(page.PPO2OffChecked);
    }
    cbTankOnT2->setVisible(page.TankOnVisible);
    cbTankOnT3->setVisible(page.TankOnVisible);
    findChild<QLabel*>(QStringLiteral("lOn"))->setVisible(page.TankOnVisible);
    updating_ = was;
    // Runs after updating_ is restored and uses the modShown_ flags set above.
    ShowMods();
}

bool TDiveComputerSettings::EnforceModSpacing() {
    // Runs only when the page was touched since the last check, and clears the mark so each touch
    // is checked once.
    if (!GasGroupTouched)
        return true;
    GasGroupTouched = false;
    const gasrules::TSpacingResult r = gasrules::EnforceModSpacing(work_);
    if (r.Unchanged)
        return true;
    // Spacing changed work_: it is redisplayed, a warning is shown, and the window goes back to
    // the O2 page. A false return tells the tab handler to stay there.
    ShowGasValues();
    prompts().warning(QLatin1String(gasrules::ModsChangedNotice));
    currentPage_ = pcDCSettings->indexOf(tsO2Set);
    pcDCSettings->setCurrentWidget(tsO2Set);
    return false;
}

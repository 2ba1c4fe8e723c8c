// The settings window's clock page: the computer's time and date, the PC's time, the UTC offset,
// the 12/24 h format and the alarm clock.

#include "link/ui/DCSettingsWindow.h"

#include "core/base/AppContext.h"
#include "link/DCSettingsValues.h"
#include "link/ui/DCSettingsWindowInternal.h"
#include "link/ui/DateTimePicker.h"
#include "link/ui/Stepper.h"
#include "platform/time/DateTime.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace dcsettings;
using namespace dcsettings_window;

namespace {

// What the date picker lets be picked.
const QDate FirstPickedDate(2001, 1, 1), LastPickedDate(2067, 12, 31);

// The pickers show the computer's local time as it stands, without the PC's zone rules.
QDateTime PickerDateTime(double day) {
    // Splits a day count with a fraction into the whole day and milliseconds: day 7000.75 gives
    // DateOfDay(7000) at midnight plus 64,800,000 ms, i.e. 18:00:00. It is built in UTC, so no
    // daylight-saving gap or repeat can shift the shown time.
    const double whole = std::floor(day);
    // Rounded rather than truncated, so a fraction stored slightly low still lands on the intended
    // millisecond.
    const auto ms = qint64(std::llround((day - whole) * 86400000.0));
    return QDateTime(DateOfDay(qint64(whole)), QTime(0, 0), Qt::UTC).addMSecs(ms);
}

double DayOfPicker(const QDateTime& t) {
    // Reverses PickerDateTime. Converting to UTC first maps a picker value in any time spec to the
    // same day number; 18:00 on day 7000 gives 7000.75.
    const QDateTime utc = t.toUTC();
    return double(DayOf(utc.date())) + utc.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

// Each picker shares its grid cell with a "--" cover label, and CheckBoxPCTimeClick,
// eClockAlarmEnable and EnableAlarmClockGroup decide which of the two shows. The pickers use the
// UTC spec, so they show PickerDateTime values as they stand.
QWidget* TDiveComputerSettings::BuildClockPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsClockSet"));
    auto* grid = new QGridLayout(page);
    gbClock = Group(page, "gbClock", QStringLiteral("Clock"));
    auto* clock = new QGridLayout(gbClock);
    auto picker = [](QWidget* parent, const char* name) {
        auto* p = new TDateTimePicker(parent);
        p->setObjectName(QLatin1String(name));
        p->setTimeSpec(Qt::UTC);
        return p;
    };
    dtpClockTime = picker(gbClock, "dtpClockTime");
    dtpClockDate = picker(gbClock, "dtpClockDate");
    dtpClockDate->setDateRange(FirstPickedDate, LastPickedDate);
    auto cover = [](QWidget* parent, const char* name) {
        auto* c = new QLabel(QStringLiteral("--"), parent);
        c->setObjectName(QLatin1String(name));
        c->setAutoFillBackground(true);
        c->setFrameShape(QFrame::Panel);
        return c;
    };
    pClockTimeCover = cover(gbClock, "pClockTimeCover");
    pClockDateCover = cover(gbClock, "pClockDateCover");
    lClockTm = new QLabel(QStringLiteral("hh:mm:ss"), gbClock);
    lClockDate = new QLabel(QString::fromLatin1(ClockDateHint(false)), gbClock);
    clock->addWidget(new QLabel(QStringLiteral("Time:"), gbClock), 0, 0);
    clock->addWidget(dtpClockTime, 0, 1);
    clock->addWidget(pClockTimeCover, 0, 1);
    clock->addWidget(lClockTm, 0, 2);
    clock->addWidget(new QLabel(QStringLiteral("Date:"), gbClock), 1, 0);
    clock->addWidget(dtpClockDate, 1, 1);
    clock->addWidget(pClockDateCover, 1, 1);
    clock->addWidget(lClockDate, 1, 2);
    rbClock24h = new QRadioButton(QStringLiteral("24h"), gbClock);
    rbClock24h->setObjectName(QStringLiteral("rbClock24h"));
    rbClockAmPm = new QRadioButton(QStringLiteral("am/pm"), gbClock);
    rbClockAmPm->setObjectName(QStringLiteral("rbClockAmPm"));
    clock->addWidget(rbClock24h, 2, 1);
    clock->addWidget(rbClockAmPm, 2, 2);
    CheckBoxPCTime = new QCheckBox(QStringLiteral("Use PC time"), gbClock);
    CheckBoxPCTime->setObjectName(QStringLiteral("CheckBoxPCTime"));
    clock->addWidget(CheckBoxPCTime, 3, 1);
    grid->addWidget(gbClock, 0, 0);

    gbUTCOffset = Group(page, "gbUTCOffset", QStringLiteral("UTC offset"));
    // Minutes from -780 to 780 in 15-minute steps (±13 h); the formatter shows UTCOffsetText's
    // text in place of the number.
    eUTCOffset = Stepper(gbUTCOffset, "eUTCOffset", -780, 780, 15, {});
    eUTCOffset->SetFormatter([](int v) { return Q(UTCOffsetText(v)); });
    (new QHBoxLayout(gbUTCOffset))->addWidget(eUTCOffset);
    grid->addWidget(gbUTCOffset, 1, 0);

    gbAlarmClock = Group(page, "gbAlarmClock", QStringLiteral("Alarm clock"));
    auto* alarm = new QGridLayout(gbAlarmClock);
    rbAlarmOn = new QRadioButton(QStringLiteral("On"), gbAlarmClock);
    rbAlarmOn->setObjectName(QStringLiteral("rbAlarmOn"));
    rbAlarmOff = new QRadioButton(QStringLiteral("Off"), gbAlarmClock);
    rbAlarmOff->setObjectName(QStringLiteral("rbAlarmOff"));
    dtpAlarmTm = picker(gbAlarmClock, "dtpAlarmTm");
    eAlarmClockCover = cover(gbAlarmClock, "eAlarmClockCover");
    alarm->addWidget(rbAlarmOn, 0, 0);
    alarm->addWidget(rbAlarmOff, 1, 0);
    alarm->addWidget(dtpAlarmTm, 0, 1);
    alarm->addWidget(eAlarmClockCover, 0, 1);
    grid->addWidget(gbAlarmClock, 0, 1);
    grid->setRowStretch(2, 1);
    // Not started here; each one-second tick redraws only the time cover, through
    // RefreshPCTimePanels(true).
    pcClock_ = new QTimer(this);
    pcClock_->setInterval(1000);
    pcDCSettings->addTab(page, QStringLiteral("Clock settings"));
    return page;
}

void TDiveComputerSettings::ConnectClockPage() {
    // Both pickers edit one value; the bool tells eInternTimeChange which picker to copy from.
    connect(dtpClockTime, &QDateTimeEdit::dateTimeChanged, this,
            [this] { eInternTimeChange(false); });
    connect(dtpClockDate, &QDateTimeEdit::dateTimeChanged, this,
            [this] { eInternTimeChange(true); });
    // Said once the key or the click that ended the typing is handled; the picker shows its value
    // again and takes the typing back.
    for (TDateTimePicker* p : {dtpClockTime, dtpClockDate, dtpAlarmTm})
        connect(
            p, &TDateTimePicker::refused, this,
            [p](const QString& message) {
                prompts().beep(platform::Beep::Warning);
                prompts().warning(message);
                // The selection is only restored while the user can still type in the picker; a
                // hidden or disabled picker is left alone.
                if (p->isVisible() && p->isEnabled()) {
                    p->setFocus();
                    p->selectAll();
                }
            },
            Qt::QueuedConnection);
    connect(eUTCOffset, &TStepper::valueChanged, this, &TDiveComputerSettings::eUTCOffsetChange);
    for (QRadioButton* b : {rbClock24h, rbClockAmPm})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            // Each switch toggles both radio buttons; acting only on the one turned on runs the
            // handler once.
            if (on)
                eAMPMFormatEnable();
        });
    for (QRadioButton* b : {rbAlarmOn, rbAlarmOff})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                eClockAlarmEnable();
        });
    connect(dtpAlarmTm, &QDateTimeEdit::dateTimeChanged, this,
            &TDiveComputerSettings::eAlarmTimeChange);
    connect(CheckBoxPCTime, &QCheckBox::toggled, this, &TDiveComputerSettings::CheckBoxPCTimeClick);
    connect(pcClock_, &QTimer::timeout, this, [this] { RefreshPCTimePanels(true); });
}

void TDiveComputerSettings::SetPickers() {
    // DeviceClock and UTCOffset go through PickerOfClock to a day number and then to a UTC picker
    // value, so the pickers show the computer's local time.
    const QDateTime t = PickerDateTime(PickerOfClock(work_.DeviceClock, work_.UTCOffset));
    // Half-typed text is dropped so it does not stand against the value set below.
    dtpClockTime->CancelTyping();
    dtpClockDate->CancelTyping();
    // Blocked so that filling the pickers does not run eInternTimeChange and mark the clock as
    // changed.
    QSignalBlocker a(dtpClockTime), b(dtpClockDate);
    // A clock outside the range shows as it stands: held to the range, the date would change
    // unseen and go back to the computer with the next write.
    dtpClockDate->setDateRange(std::min(FirstPickedDate, t.date()),
                               std::max(LastPickedDate, t.date()));
    dtpClockTime->setDateTime(t);
    dtpClockDate->setDateTime(t);
}

void TDiveComputerSettings::eInternTimeChange(bool fromDate) {
    QDateTimeEdit* changed = fromDate ? dtpClockDate : dtpClockTime;
    QDateTimeEdit* other = fromDate ? dtpClockTime : dtpClockDate;
    {
        QSignalBlocker block(other);
        // The whole date-time is copied so the two pickers never disagree; blocking keeps the copy
        // from calling this handler again for the other picker.
        other->setDateTime(changed->dateTime());
    }
    // The picker's local time is turned back with the current offset, so DeviceClock moves only by
    // what the user edited.
    work_.DeviceClock = ClockOfPicker(DayOfPicker(changed->dateTime()), work_.UTCOffset);
    // While the window fills its controls, updating_ keeps this from counting as a user change.
    if (!updating_)
        clockChanged_ = true;
}

void TDiveComputerSettings::eUTCOffsetChange() {
    if (!OwnEnabled(eUTCOffset)) {
        eUTCOffset->SetBlank(true);
        return;
    }
    eUTCOffset->SetBlank(false);
    work_.UTCOffset = std::int16_t(eUTCOffset->Value());
    // DeviceClock itself is unchanged; the pickers are redrawn from it with the new offset, so
    // only the shown local time moves.
    SetPickers();
}

void TDiveComputerSettings::eAMPMFormatEnable() {
    const bool ampm = rbClockAmPm->isChecked();
    // Three notations follow: clockFormat_ in its @ form, Qt display formats (where AP is the
    // locale's am/pm text), and the hint labels' hh/tt form.
    clockFormat_ = ampm ? QStringLiteral("h@mm@ss ampm") : QStringLiteral("h@mm@ss");
    dtpClockTime->setDisplayFormat(ampm ? QStringLiteral("h:mm:ss AP") : QStringLiteral("H:mm:ss"));
    lClockTm->setText(ampm ? QStringLiteral("hh:mm:ss tt") : QStringLiteral("hh:mm:ss"));
    dtpAlarmTm->setDisplayFormat(ampm ? QStringLiteral("h:mm AP") : QStringLiteral("H:mm"));
    dtpClockDate->setDisplayFormat(QString::fromLatin1(ClockDateFormat(ampm)));
    lClockDate->setText(QString::fromLatin1(ClockDateHint(ampm)));
    // Run after the hint labels change, since the field descriptions are built from their text.
    NamePickerForms();
    work_.SetAmPm(ampm);
    // The covers show PC time, so they are redrawn in the new format at once; the timer tick would
    // redraw only the time.
    if (CheckBoxPCTime->isChecked())
        RefreshPCTimePanels(false);
}

void TDiveComputerSettings::NamePickerForms() {
    const bool ampm = rbClockAmPm->isChecked();
    // Names the picker locale's am/pm words in the field description; empty in 24 h mode.
    const QString dayHalf =
        ampm ? QStringLiteral(", tt being %1 or %2")
                   .arg(dtpClockTime->locale().amText(), dtpClockTime->locale().pmText())
             : QString();
    dtpClockTime->SetField(QStringLiteral("Time"), lClockTm->text() + dayHalf);
    dtpClockDate->SetField(QStringLiteral("Date"), lClockDate->text());
    dtpAlarmTm->SetField(QStringLiteral("Alarm clock"),
                         (ampm ? QStringLiteral("hh:mm tt") : QStringLiteral("hh:mm")) + dayHalf);
}

bool TDiveComputerSettings::CommitPickers() {
    bool taken = true;
    // Commit is called before the && so every picker handles its typing even after an earlier one
    // fails; the result is true only if all three took their values.
    for (TDateTimePicker* p : {dtpClockTime, dtpClockDate, dtpAlarmTm})
        taken = p->Commit() && taken;
    return taken;
}

void TDiveComputerSettings::RefreshPCTimePanels(bool timeOnly) {
    // Without PC time the covers keep the "--" set by CheckBoxPCTimeClick.
    if (!CheckBoxPCTime->isChecked())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const QTime t = now.time();
    pClockTimeCover->setText(
        Q(PCTimeText(t.hour(), t.minute(), t.second(), rbClockAmPm->isChecked(),
                     QLocale().amText().toStdString(), QLocale().pmText().toStdString())));
    if (timeOnly)
        return;
    const QDate d = now.date();
    pClockDateCover->setText(Q(PCDateText(d.year(), d.month(), d.day(), rbClockAmPm->isChecked())));
}

void TDiveComputerSettings::CheckBoxPCTimeClick() {
    const bool checked = CheckBoxPCTime->isChecked();
    for (QLabel* cover : {pClockTimeCover, pClockDateCover}) {
        // A cover stays visible while the clock group is disabled, while PC time is on, or on a
        // model that is not new-generation; only an enabled new-generation clock without PC time
        // shows its pickers.
        cover->setVisible(!OwnEnabled(gbClock) || checked || !work_.IsNewGeneration());
        Grey(cover, !checked);
        if (!checked)
            cover->setText(QStringLiteral("--"));
    }
    dtpClockTime->setEnabled(OwnEnabled(gbClock) && !checked);
    dtpClockDate->setEnabled(OwnEnabled(gbClock) && !checked);
    if (checked) {
        // Turning PC time on marks the clock as changed even though no picker moved.
        clockChanged_ = true;
        RefreshPCTimePanels(false);
    }
}

void TDiveComputerSettings::eClockAlarmEnable() {
    const bool on = rbAlarmOn->isChecked();
    dtpAlarmTm->setEnabled(on);
    // With the alarm off, the cover hides the alarm time picker.
    eAlarmClockCover->setVisible(!on);
    work_.SetClockAlarm(on);
}

void TDiveComputerSettings::eAlarmTimeChange() {
    if (!OwnEnabled(dtpAlarmTm))
        return;
    // Only the time of day is used: 06:30 is 23,400,000 ms, a fraction of 0.2708, which
    // AlarmMinutesOfPicker turns into minutes.
    const double day = dtpAlarmTm->time().msecsSinceStartOfDay() / 86400000.0;
    work_.AlarmTime = std::uint16_t(AlarmMinutesOfPicker(day));
}

void TDiveComputerSettings::EnableAlarmClockGroup(bool available, bool editable, bool alarmOn) {
    Grey(gbAlarmClock, !available);
    rbAlarmOn->setEnabled(available && editable);
    rbAlarmOff->setEnabled(available && editable);
    gbAlarmClock->setEnabled(available && editable_);
    // The cover and the picker follow the same test: the picker shows and is enabled only while
    // the alarm is available and on.
    eAlarmClockCover->setVisible(!(available && alarmOn));
    dtpAlarmTm->setEnabled(available && alarmOn);
}

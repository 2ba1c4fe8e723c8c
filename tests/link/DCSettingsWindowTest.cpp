// The dive computer settings window against the simulated dive computer, offscreen: what it shows,
// defaults written and verified, the write's warnings, the safety code, the clock and a lost
// device.

#include "MonitorFixture.h"

#include "core/base/AppContext.h"
#include "link/DCSettingsPersonal.h"
#include "link/DCSettingsValues.h"
#include "link/DCSettingsWarnings.h"
#include "link/gas/GasRules.h"
#include "link/ui/AccessCodeDialog.h"
#include "link/ui/DCSettingsSheetSnapshot.h"
#include "link/ui/DCSettingsWindow.h"
#include "link/ui/DateTimePicker.h"
#include "link/ui/DefaultSetDialog.h"
#include "link/ui/LinkFormPlacement.h"
#include "link/ui/LinkMonitorWindow.h"
#include "link/ui/Stepper.h"
#include "platform/dialogs/Prompts.h"
#include "platform/report/ReportLayout.h"
#include "platform/ui/OwnedWindows.h"
#include "print/ui/PrintPreview.h"
#include "print/ui/ReportForm.h"
#include "support/ui/HostileTexts.h"
#include "support/ui/LayoutCheck.h"
#include "support/ui/WaysOut.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

using namespace dcsettings;

namespace {

const QString CommError = QStringLiteral("Error in infrared communication -- retry");

// What the clock pickers show for a clock and offset.
QDateTime PickerDateTime(std::uint32_t clock, int utcOffset) {
    const double day = PickerOfClock(clock, std::int16_t(utcOffset));
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)
        .addMSecs(std::llround(day * 86400000.0));
}

// The PC's local time as the computer counts it: half seconds since 1 January 2000.
std::uint32_t PCLocalHalfSeconds() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime local(now.date(), now.time(), QTimeZone::utc());
    return std::uint32_t(
        QDateTime(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc()).msecsTo(local) / 500);
}

class DCSettingsWindow : public MonitorFixture {
protected:
    // The window on a connected computer, its first read shown.
    void OpenWindow(const std::vector<std::string>& simArgs) {
        sim = &Sim(simArgs);
        Make();
        window = std::make_unique<TDiveComputerSettings>(*monitor);
        monitor->ClientMode = TClientMode::Settings;
        monitor->OpenLink();
        ASSERT_TRUE(RunUntil([&] { return Idle(); })) << seen.messages.join("|").toStdString();
        ASSERT_TRUE(window->isVisible());
    }
    // Closes the window and reopens it on another computer, its first read shown.
    void ConnectNextComputer(const std::vector<std::string>& simArgs) {
        window->close();
        ASSERT_TRUE(RunUntil([&] { return !monitor->ThreadRunning(); }));
        sims.clear();
        sim = &Sim(simArgs);
        monitor->OpenLink();
        ASSERT_TRUE(RunUntil([&] { return Idle(); })) << seen.messages.join("|").toStdString();
    }
    // The window on a computer that holds its settings read with `change` made, written past the
    // window, its first read shown.
    void OpenOnAComputerHolding(const std::vector<std::string>& simArgs,
                                const std::function<void(TDCSettings&)>& change) {
        Sim(simArgs);
        sim = sims.back().get();
        ASSERT_TRUE(Open());
        TSettingsExchange x{link};
        TDCSettings s;
        ASSERT_TRUE(s.ReadAll(x, false));
        TDCSettings reference;
        s.SnapshotInto(reference);
        change(s);
        ASSERT_TRUE(s.WriteChanged(x, reference));
        link.CloseClient();
        sims.back()->WaitUntil([](const dcsim::Counts& c) { return c.Handled == c.Requests; });

        Make();
        window = std::make_unique<TDiveComputerSettings>(*monitor);
        monitor->ClientMode = TClientMode::Settings;
        monitor->OpenLink();
        ASSERT_TRUE(RunUntil([&] { return Idle(); }));
    }
    bool Idle() const {
        return window->isVisible() && !window->Busy() && window->ReadBtn->isEnabled();
    }
    // Runs a read or write to its end.
    void RunToEnd(const std::function<void()>& start) {
        const std::size_t before = sim->Counters().Requests;
        start();
        ASSERT_TRUE(RunUntil([&] { return sim->Counters().Requests > before && Idle(); }));
    }
    platform::ScriptedPrompts& Prompts() {
        return dynamic_cast<platform::ScriptedPrompts&>(context.Prompts());
    }
    // The unit dialog answered with `metric`.
    void AnswerUnits(bool metric) {
        window->RunDialog = [metric](QDialog& d) {
            auto& form = dynamic_cast<TDefaultSetForm&>(d);
            (metric ? form.MetricButton() : form.ImperialButton())->setChecked(true);
            return int(QDialog::Accepted);
        };
    }
    // The safety-code dialog answered by typing `code` and pressing Apply.
    void TypeCode(const QString& code) {
        window->RunDialog = [this, code](QDialog& d) {
            auto& form = dynamic_cast<TAccessCodeForm&>(d);
            titles << form.windowTitle();
            for (const QLabel* label : form.findChildren<QLabel*>())
                shownTexts << label->text();
            form.CodeEdit()->setText(code);
            form.Apply();
            return form.result();
        };
    }

    TAppContext context;
    dcsim::Simulator* sim = nullptr;
    std::unique_ptr<TDiveComputerSettings> window;
    QStringList titles;
    QStringList shownTexts; // every text the safety-code dialogs showed
};

// A row of the attentions sheet as printed: its words and whether its box is marked.
struct TPrintedRow {
    QString text;
    bool checked;
    bool operator==(const TPrintedRow&) const = default;
};
void PrintTo(const TPrintedRow& r, std::ostream* os) {
    *os << (r.checked ? "[x] " : "[ ] ") << r.text.toStdString();
}

// Sentences of a text that run into each other: a full stop with a letter right after it.
QStringList RunTogether(const QStringList& texts) {
    QStringList found;
    static const QRegularExpression joined(QStringLiteral("[a-z]\\.[A-Za-z]"));
    for (const QString& t : texts)
        for (auto it = joined.globalMatch(t); it.hasNext();)
            found << it.next().captured();
    return found;
}

TEST_F(DCSettingsWindow, ShowsTheSimulatorsValues) {
    OpenWindow({"--model", "18", "--serial", "1234567"});
    const TDCSettings& w = window->Work();
    EXPECT_EQ(w.SerialNumber, 1234567u);
    EXPECT_EQ(window->eSN->text(), "0123456728");
    EXPECT_EQ(window->eUTCOffset->text(), QString::fromStdString(UTCOffsetText(w.UTCOffset)));
    EXPECT_EQ(window->eDives->text(), QString::number(w.DiveCount));
    EXPECT_TRUE(window->PrintBtn->isEnabled());
    EXPECT_TRUE(window->WriteBtn->isEnabled());
    EXPECT_TRUE(window->IsUnchanged());
    // The picker shows the computer's clock in its local time.
    EXPECT_EQ(window->dtpClockDate->dateTime().toUTC(), window->dtpClockTime->dateTime().toUTC());
    EXPECT_EQ(window->pcDCSettings->count(), 7);
    EXPECT_TRUE(Prompts().texts().isEmpty()) << Prompts().texts().join("|").toStdString();
}

TEST_F(DCSettingsWindow, MetricDefaultsAreWrittenAndVerified) {
    OpenWindow({"--model", "18"});
    AnswerUnits(true);
    window->DefaultSetButtonClick();
    EXPECT_TRUE(window->DefaultsPending());
    EXPECT_TRUE(window->CheckBoxPCTime->isChecked());
    const TDCSettings expected = window->Work();
    EXPECT_EQ(expected.SafetyStopTime, 3);
    EXPECT_EQ(expected.PPO2Max, 1400);
    EXPECT_EQ(expected.MixT1, 21);
    EXPECT_EQ(expected.AlarmTime, 720);
    EXPECT_EQ(expected.UTCOffset, 60);
    EXPECT_EQ(expected.DisplayContrast, 4);
    RunToEnd([&] { window->WriteBtnClick(); });
    EXPECT_FALSE(window->DefaultsPending());
    QCoreApplication::processEvents();
    EXPECT_FALSE(
        Prompts().texts().contains("Verify data failed (data not correctly set in DC) -- retry"))
        << Prompts().texts().join("|").toStdString();
    // Read again: the computer holds the defaults.
    RunToEnd([&] { window->ReadBtnClick(); });
    EXPECT_TRUE(window->Work().SameValues(expected, false));
    EXPECT_EQ(window->Work().SwitchesA, expected.SwitchesA);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(DCSettingsWindow, IgnoredWriteReportsTheVerifyFailureAndStaysOpen) {
    OpenWindow({"--model", "18", "--ignore-writes"});
    const TDCSettings read = window->Work();
    window->eUTCOffset->stepBy(1);
    ASSERT_EQ(window->Work().UTCOffset, read.UTCOffset + 15);
    EXPECT_FALSE(window->IsUnchanged());
    RunToEnd([&] { window->WriteBtnClick(); });
    ASSERT_TRUE(RunUntil([&] {
        return Prompts().texts().contains(
            "Verify data failed (data not correctly set in DC) -- retry");
    })) << Prompts().texts().join("|").toStdString();
    EXPECT_TRUE(window->isVisible());
    // The window keeps the values the user had set.
    EXPECT_EQ(window->Work().UTCOffset, read.UTCOffset + 15);
}

// After a failed check the edits are still unwritten: Write sends them again (the advised retry)
// and Close asks about them.
TEST_F(DCSettingsWindow, AFailedVerifyLeavesTheEditsUnwritten) {
    OpenWindow({"--model", "18", "--ignore-writes"});
    const TDCSettings read = window->Work();
    window->eUTCOffset->stepBy(1);
    const auto offsetWrites = [&] {
        const auto log = sim->Requests();
        return std::count_if(log.begin(), log.end(),
                             [](const std::string& r) { return r.rfind("FF 52", 0) == 0; });
    };
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        Prompts().clear();
        RunToEnd([&] { window->WriteBtnClick(); });
        ASSERT_TRUE(RunUntil([&] {
            return Prompts().texts().contains(
                "Verify data failed (data not correctly set in DC) -- retry");
        })) << Prompts().texts().join("|").toStdString();
        EXPECT_EQ(offsetWrites(), attempt);
        EXPECT_EQ(window->Work().UTCOffset, read.UTCOffset + 15);
        EXPECT_EQ(window->eUTCOffset->Value(), read.UTCOffset + 15);
        EXPECT_FALSE(window->IsUnchanged());
    }
    Prompts().clear();
    window->BitBtnCloseClick();
    EXPECT_TRUE(Prompts()
                    .texts("yesNoCancel")
                    .contains("Do you want to save your changes to the dive computer?"))
        << Prompts().texts().join("|").toStdString();
    EXPECT_TRUE(window->isVisible());
}

// A page hidden for the next computer leaves no gap in the tab row.
TEST_F(DCSettingsWindow, TheTabRowHasNoGapWhereAPageWentAway) {
    const std::vector<std::vector<const char*>> orders = {
        {"19", "28"}, {"18", "24"}, {"17", "18", "16"}};
    for (const auto& order : orders) {
        for (const char* model : order) {
            SCOPED_TRACE(model);
            if (!window) {
                OpenWindow({"--model", model});
            } else {
                ASSERT_NO_FATAL_FAILURE(ConnectNextComputer({"--model", model}));
            }
            QCoreApplication::processEvents();
            const QTabBar* bar = window->pcDCSettings->tabBar();
            int right = -1;
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->isTabVisible(i))
                    continue;
                const QRect r = bar->tabRect(i);
                if (right >= 0) {
                    EXPECT_LE(r.left(), right + 1) << bar->tabText(i).toStdString();
                }
                right = r.right();
            }
        }
        window->close();
        ASSERT_TRUE(RunUntil([&] { return !monitor->ThreadRunning(); }));
        window.reset();
        monitor.reset();
        sims.clear();
    }
}

TEST_F(DCSettingsWindow, Model17ImperialDefaults) {
    OpenWindow({"--model", "17"});
    const TDCSettings read = window->Work();
    AnswerUnits(false);
    window->DefaultSetButtonClick();
    const TDCSettings& w = window->Work();
    EXPECT_EQ(w.SwitchesA, (~read.Caps & 0x8014C000u) | 0x1C000u);
    EXPECT_EQ(w.UTCOffset, -480);
    EXPECT_TRUE(w.IsFeet());
    EXPECT_TRUE(window->eDepthLimit->text().endsWith(" ft"))
        << window->eDepthLimit->text().toStdString();
    EXPECT_EQ(window->gbUnitsLength.Item(), 1);
}

TEST_F(DCSettingsWindow, PPO2LimitShowsOnTheFiftyStep) {
    // The computer holds 1425 mbar, written past the window.
    OpenOnAComputerHolding({"--model", "18"}, [](TDCSettings& s) { s.PPO2Max = 1425; });
    if (HasFatalFailure())
        return;
    EXPECT_EQ(window->ePO2Max[0]->Value(), 1400);
    EXPECT_EQ(window->ePO2Max[0]->text(), "1.40 bar");
}

// The premix reset's caption is the one the printed sheet gives it.
TEST_F(DCSettingsWindow, PremixResetReadsAsOnTheSheet) {
    OpenWindow({"--model", "17"});
    QStringList captions;
    for (const QLabel* label : window->findChildren<QLabel*>())
        captions << label->text();
    EXPECT_TRUE(captions.contains("Premix reset after:")) << captions.join("|").toStdString();
    EXPECT_FALSE(captions.contains("Premix reset:"));
}

// Nothing of one computer's values carries over to the next connected; the MOD follows the
// depth unit at once.
TEST_F(DCSettingsWindow, NextComputerShowsOnlyItsOwnValues) {
    OpenWindow({"--model", "24"});
    window->ePO2Max[0]->SetValue(1450);
    ASSERT_EQ(window->Work().PPO2Max, 1450);
    RunToEnd([&] { window->WriteBtnClick(); });
    ASSERT_EQ(window->lMOD[0]->text(), "59.0 m");
    ASSERT_NO_FATAL_FAILURE(ConnectNextComputer({"--model", "28"}));
    EXPECT_EQ(window->Work().PPO2Max, 1400);
    EXPECT_EQ(window->ePO2Max[0]->text(), "1.40 bar");
    EXPECT_EQ(window->lMOD[0]->text(), "56.7 m");
    RunToEnd([&] { window->ReadBtnClick(); });
    EXPECT_EQ(window->lMOD[0]->text(), "56.7 m");

    window->gbUnitsOld.Button(1)->click();
    EXPECT_EQ(window->lMOD[0]->text(), "186 ft");
}

// The warnings page words its rows for the computer connected now: model 17's own words and L0
// no-stop row do not stay for the next computer.
TEST_F(DCSettingsWindow, NextComputerGetsItsOwnWarningRows) {
    OpenWindow({"--model", "17"});
    QLabel* tank = window->lWarning[int(TWarningRow::TankSwitch)];
    QLabel* l0 = window->lWarning[int(TWarningRow::NoStopEnd)];
    ASSERT_EQ(tank->text(), "Tank pressure");
    ASSERT_FALSE(l0->isHidden());
    ASSERT_NO_FATAL_FAILURE(ConnectNextComputer({"--model", "18"}));
    EXPECT_EQ(tank->text(), "Depth for tank switch has been reached");
    EXPECT_EQ(window->lWarning[int(TWarningRow::AirAttentionOn)]->text(),
              "Air integration: RBT < 3 minutes + tank pressure has reached set warning level + "
              "increased workload");
    EXPECT_TRUE(l0->isHidden());
}

TEST_F(DCSettingsWindow, ClockCases) {
    OpenWindow({"--model", "18"});
    const std::uint32_t clock = window->Work().DeviceClock;
    const int offset = window->Work().UTCOffset;
    // Unsaved changes: a clock edit of 10 seconds or more, either way.
    struct Case {
        int halfSeconds;
        bool unchanged;
    } cases[] = {{20, false}, {-20, false}, {0, true}, {19, true}};
    for (const Case& c : cases) {
        window->dtpClockTime->setDateTime(PickerDateTime(clock + c.halfSeconds, offset));
        EXPECT_EQ(window->Work().DeviceClock, clock + std::uint32_t(c.halfSeconds));
        EXPECT_EQ(window->IsUnchanged(), c.unchanged) << c.halfSeconds;
    }
    window->dtpClockTime->setDateTime(PickerDateTime(clock, offset));

    // An offset moves the pickers, not the clock.
    while (window->eUTCOffset->Value() > -90)
        window->eUTCOffset->stepBy(-1);
    EXPECT_EQ(window->eUTCOffset->text(), "-1 h -30 min");
    EXPECT_EQ(window->Work().DeviceClock, clock);
    EXPECT_EQ(window->dtpClockTime->dateTime().toUTC(), PickerDateTime(clock, -90));

    // 1 January 2001 00:00:00 local at +60 minutes.
    while (window->eUTCOffset->Value() < 60)
        window->eUTCOffset->stepBy(1);
    window->dtpClockDate->setDateTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(window->Work().DeviceClock, 63237600u);

    // An alarm at 07:30.
    window->rbAlarmOn->setChecked(true);
    if (window->dtpAlarmTm->isEnabled()) {
        window->dtpAlarmTm->setTime(QTime(7, 30));
        EXPECT_EQ(window->Work().AlarmTime, 450);
    }
    // 12-hour presentation.
    window->rbClockAmPm->setChecked(true);
    EXPECT_TRUE(window->Work().IsAmPm());
    EXPECT_EQ(window->dtpClockDate->displayFormat().toStdString(), "M/dd/yyyy");
    EXPECT_EQ(window->lClockDate->text().toStdString(), "mm/dd/yyyy");
    EXPECT_TRUE(window->dtpClockDate->text().endsWith(
        QString::number(window->dtpClockDate->date().year())));
}

// A computer clock outside the date picker's range shows as it stands, on both pickers, also
// when the offset carries it out of the range; a time edit keeps the date read and the write
// sends that date.
TEST_F(DCSettingsWindow, AClockOutsideThePickersRangeShowsAsReadAndKeepsItsDate) {
    struct Case {
        const char* clock;
        int offset; // the local presentation moved to this offset first
    } cases[] = {{"2000-06-01 10:00", 60}, {"2067-12-31 23:50", 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        const std::vector<std::string> args = {"--model", "17", "--clock", c.clock};
        if (!window) {
            OpenWindow(args);
        } else {
            ASSERT_NO_FATAL_FAILURE(ConnectNextComputer(args));
        }
        while (window->eUTCOffset->Value() < c.offset)
            window->eUTCOffset->stepBy(1);
        while (window->eUTCOffset->Value() > c.offset)
            window->eUTCOffset->stepBy(-1);
        const TDCSettings& w = window->Work();
        const QDateTime read = PickerDateTime(w.DeviceClock, w.UTCOffset);
        ASSERT_TRUE(read.date() < QDate(2001, 1, 1) || read.date() > QDate(2067, 12, 31));
        EXPECT_EQ(window->dtpClockDate->dateTime().toUTC(), read);
        EXPECT_EQ(window->dtpClockTime->dateTime().toUTC(), read);

        const QDateTime edited(read.date(), QTime(read.time().hour() + 1, 0), Qt::UTC);
        window->dtpClockTime->setDateTime(edited);
        EXPECT_EQ(window->dtpClockDate->dateTime().toUTC(), edited);
        EXPECT_EQ(PickerDateTime(w.DeviceClock, w.UTCOffset), edited);
        RunToEnd([&] { window->WriteBtnClick(); });
        EXPECT_EQ(PickerDateTime(w.DeviceClock, w.UTCOffset).date(), read.date()) << "read back";
        EXPECT_EQ(window->dtpClockDate->date(), read.date());
    }
}

// A picker's typed text read in its display format: leading zeros or none, blanks around, the
// sections a format does not show kept; nothing for an impossible day, hour or a wrong form.
TEST(PickerText, ReadsTheWholeTextInTheFormat) {
    const QDateTime shown(QDate(2026, 3, 14), QTime(12, 30, 45), Qt::UTC);
    const QLocale c = QLocale::c();
    struct Case {
        const char* typed;
        const char* format;
        QDateTime expected; // invalid: not read
    } const cases[] = {
        {"07:30", "H:mm", QDateTime(shown.date(), QTime(7, 30, 45), Qt::UTC)},
        {" 7:30 ", "H:mm", QDateTime(shown.date(), QTime(7, 30, 45), Qt::UTC)},
        {"09:30:00", "H:mm:ss", QDateTime(shown.date(), QTime(9, 30, 0), Qt::UTC)},
        {"9:30:00 PM", "h:mm:ss AP", QDateTime(shown.date(), QTime(21, 30, 0), Qt::UTC)},
        {"12:05 am", "h:mm AP", QDateTime(shown.date(), QTime(0, 5, 45), Qt::UTC)},
        {"03.03.2027", "d.MM.yyyy", QDateTime(QDate(2027, 3, 3), shown.time(), Qt::UTC)},
        {"3/03/2027", "M/dd/yyyy", QDateTime(QDate(2027, 3, 3), shown.time(), Qt::UTC)},
        {"29.02.2028", "d.MM.yyyy", QDateTime(QDate(2028, 2, 29), shown.time(), Qt::UTC)},
        {"29.02.2027", "d.MM.yyyy", {}},
        {"24:00", "H:mm", {}},
        {"7:5", "H:mm", {}},
        {"9:30", "H:mm:ss", {}},
        {"3.03.27", "d.MM.yyyy", {}},
        {"13:00:00 PM", "h:mm:ss AP", {}},
        {"", "H:mm", {}},
        {"Rain", "d.MM.yyyy", {}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.typed);
        const QDateTime read = ReadTypedPickerText(QString::fromLatin1(t.typed),
                                                   QString::fromLatin1(t.format), shown, c);
        EXPECT_EQ(read.isValid(), t.expected.isValid());
        if (t.expected.isValid()) {
            EXPECT_EQ(read, t.expected) << read.toString(Qt::ISODate).toStdString();
        }
    }
}

// A date or time typed into a picker is taken whole, wherever the typing began (all selected,
// the start, the first section), or refused naming the field with the value before it kept.
TEST_F(DCSettingsWindow, APickerTakesTheTypedTextWholeOrRefusesIt) {
    OpenWindow({"--model", "18"});
    window->pcDCSettings->setCurrentWidget(window->tsClockSet);
    window->rbAlarmOn->setChecked(true);
    ASSERT_TRUE(window->dtpAlarmTm->isEnabled());
    const QDateTime start(QDate(2026, 3, 14), QTime(12, 30, 0), Qt::UTC);
    enum class Begin { SelectAll, Home, Focus };
    enum class Leave { Return, Tab };
    struct Case {
        const char* name;
        QDateTimeEdit* picker;
        bool ampm;
        Begin begin;
        const char* typed;
        Leave leave;
        QDateTime expected; // invalid: refused
        const char* field;
    };
    QDateTimeEdit* time = window->dtpClockTime;
    QDateTimeEdit* date = window->dtpClockDate;
    QDateTimeEdit* alarm = window->dtpAlarmTm;
    const QDate day = start.date();
    const Case cases[] = {
        {"alarm after Ctrl+A", alarm, false, Begin::SelectAll, "07:30", Leave::Return,
         QDateTime(day, QTime(7, 30), Qt::UTC), "Alarm clock"},
        {"alarm after Home", alarm, false, Begin::Home, "07:30", Leave::Tab,
         QDateTime(day, QTime(7, 30), Qt::UTC), "Alarm clock"},
        {"alarm without zero", alarm, false, Begin::Focus, "7:05", Leave::Tab,
         QDateTime(day, QTime(7, 5), Qt::UTC), "Alarm clock"},
        {"time after Ctrl+A", time, false, Begin::SelectAll, "09:30:00", Leave::Return,
         QDateTime(day, QTime(9, 30, 0), Qt::UTC), "Time"},
        {"time after Home", time, false, Begin::Home, "9:31:07", Leave::Tab,
         QDateTime(day, QTime(9, 31, 7), Qt::UTC), "Time"},
        {"time past the day", time, false, Begin::SelectAll, "25:00:00", Leave::Return, {}, "Time"},
        {"date after Ctrl+A", date, false, Begin::SelectAll, "03.03.2027", Leave::Return,
         QDateTime(QDate(2027, 3, 3), start.time(), Qt::UTC), "Date"},
        {"date after Home", date, false, Begin::Home, "03.03.2027", Leave::Tab,
         QDateTime(QDate(2027, 3, 3), start.time(), Qt::UTC), "Date"},
        {"date on the first section", date, false, Begin::Focus, "3.03.2027", Leave::Tab,
         QDateTime(QDate(2027, 3, 3), start.time(), Qt::UTC), "Date"},
        {"no such day", date, false, Begin::SelectAll, "29.02.2027", Leave::Return, {}, "Date"},
        {"before the computer's dates",
         date,
         false,
         Begin::SelectAll,
         "1.01.1999",
         Leave::Return,
         {},
         "Date"},
        {"letters", alarm, false, Begin::SelectAll, "Rain", Leave::Tab, {}, "Alarm clock"},
        {"12-hour time", time, true, Begin::SelectAll, "9:30:00 PM", Leave::Return,
         QDateTime(day, QTime(21, 30, 0), Qt::UTC), "Time"},
        {"12-hour alarm", alarm, true, Begin::Home, "6:15 AM", Leave::Tab,
         QDateTime(day, QTime(6, 15), Qt::UTC), "Alarm clock"},
        {"12-hour date", date, true, Begin::SelectAll, "3/03/2027", Leave::Return,
         QDateTime(QDate(2027, 3, 3), start.time(), Qt::UTC), "Date"},
    };
    window->activateWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (c.ampm ? window->rbClockAmPm : window->rbClock24h)->setChecked(true);
        time->setDateTime(start);
        alarm->setTime(start.time());
        Prompts().clear();
        c.picker->setFocus(Qt::TabFocusReason);
        switch (c.begin) {
        case Begin::SelectAll:
            QTest::keyClick(c.picker, Qt::Key_A, Qt::ControlModifier);
            break;
        case Begin::Home:
            QTest::keyClick(c.picker, Qt::Key_Home);
            break;
        case Begin::Focus:
            break;
        }
        QTest::keyClicks(c.picker, QString::fromLatin1(c.typed));
        QTest::keyClick(c.picker, c.leave == Leave::Tab ? Qt::Key_Tab : Qt::Key_Return);
        QCoreApplication::processEvents();
        const QStringList said = Prompts().texts("warning");
        if (c.expected.isValid()) {
            EXPECT_EQ(c.picker->time(), c.expected.time())
                << c.picker->time().toString().toStdString();
            if (c.picker != alarm) {
                EXPECT_EQ(c.picker->date(), c.expected.date())
                    << c.picker->date().toString().toStdString();
            }
            EXPECT_TRUE(said.isEmpty()) << said.join("|").toStdString();
        } else {
            EXPECT_EQ(c.picker->time(), start.time());
            if (c.picker != alarm) {
                EXPECT_EQ(c.picker->date(), day);
            }
            ASSERT_EQ(said.size(), 1) << said.join("|").toStdString();
            EXPECT_TRUE(said[0].startsWith(QString::fromLatin1(c.field) + ": \"" + c.typed))
                << said[0].toStdString();
        }
    }
    // The value typed is the one the computer gets, also when Write is pressed at once.
    window->rbClock24h->setChecked(true);
    alarm->setFocus(Qt::TabFocusReason);
    QTest::keyClick(alarm, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(alarm, QStringLiteral("07:30"));
    RunToEnd([&] { window->WriteBtn->click(); });
    QCoreApplication::processEvents();
    const dcsim::Bytes stored = sim->Register(dcsim::Ext | 0x31); // the alarm, minutes
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0] | stored[1] << 8, 450);
    EXPECT_EQ(window->Work().AlarmTime, 450);
    EXPECT_FALSE(
        Prompts().texts().contains("Verify data failed (data not correctly set in DC) -- retry"));
}

// "push on/ push off" of the backlight belongs to model 17 and the Rul 2G (model 19) alone; the
// other models take a time only, never 255. The time is editable where the identifier has bit
// 0x200000 (not on the simulated 17 and 18).
TEST_F(DCSettingsWindow, BacklightPushOnPushOffOnlyWhereTheModelHasIt) {
    struct Case {
        const char* model;
        bool box, editable;
    } const cases[] = {{"16", false, true}, {"17", true, false}, {"18", false, false},
                       {"19", true, true},  {"20", false, true}, {"24", false, true},
                       {"28", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        if (!window) {
            OpenWindow({"--model", c.model});
        } else {
            ASSERT_NO_FATAL_FAILURE(ConnectNextComputer({"--model", c.model}));
        }
        window->pcDCSettings->setCurrentWidget(window->tsOtherSet);
        EXPECT_EQ(window->cbBcklOnOff->isVisibleTo(window.get()), c.box);
        EXPECT_EQ(window->eBacklight->isEnabled(), c.editable);
        EXPECT_NE(window->eBacklight->text(), "--");
        if (!c.box)
            continue;
        EXPECT_TRUE(window->cbBcklOnOff->isEnabled());
        window->cbBcklOnOff->click();
        EXPECT_EQ(window->Work().Backlight, 255);
        EXPECT_FALSE(window->eBacklight->isEnabled());
        EXPECT_EQ(window->eBacklight->text(), "--");
        window->cbBcklOnOff->click();
        EXPECT_NE(window->Work().Backlight, 255);
        EXPECT_EQ(window->eBacklight->isEnabled(), c.editable);
    }
}

// After a write with the PC's time the pickers show the clock read back, not the one before.
TEST_F(DCSettingsWindow, PickersShowTheClockReadBackAfterAPCTimeWrite) {
    OpenWindow({"--model", "18"});
    const QDateTime before = window->dtpClockTime->dateTime().toUTC();
    window->CheckBoxPCTime->setChecked(true);
    RunToEnd([&] { window->WriteBtnClick(); });
    const TDCSettings& w = window->Work();
    ASSERT_NE(PickerDateTime(w.DeviceClock, w.UTCOffset), before);
    window->CheckBoxPCTime->setChecked(false);
    EXPECT_EQ(window->dtpClockTime->dateTime().toUTC(), PickerDateTime(w.DeviceClock, w.UTCOffset));
    EXPECT_EQ(window->dtpClockDate->dateTime().toUTC(), PickerDateTime(w.DeviceClock, w.UTCOffset));
    EXPECT_TRUE(window->IsUnchanged());
}

// "All silent mode: On" means silent: its "On" sets the silent bit (after the safety code), its
// "Off" clears it; the sheet's "Buzzer:" of this model reads the other way round.
TEST_F(DCSettingsWindow, SafetyCodeGuardsAllSilentMode) {
    OpenWindow({"--model", "18"});
    ASSERT_TRUE(window->rbBuzzerToggle.Box->isEnabled());
    ASSERT_EQ(window->rbBuzzerToggle.Box->title(), "All silent mode");
    ASSERT_EQ(window->rbBuzzerToggle.Button(0)->text(), "On");
    struct Case {
        QString code;
        bool silent;
    } cases[] = {{"741", false}, {"", false}, {"7420", false}, {"742", true}};
    for (const Case& c : cases) {
        TypeCode("");
        window->rbBuzzerToggle.Button(1)->click();
        EXPECT_EQ(window->Work().SwitchesA & swSilent, 0u);
        TypeCode(c.code);
        window->rbBuzzerToggle.Button(0)->click();
        EXPECT_EQ(window->rbBuzzerToggle.Item(), c.silent ? 0 : 1) << c.code.toStdString();
        EXPECT_EQ(window->Work().SwitchesA & swSilent, c.silent ? swSilent : 0u)
            << c.code.toStdString();
        EXPECT_EQ(SettingsSheetSnapshot(*window, false).buzzer.first, !c.silent)
            << c.code.toStdString();
    }
    EXPECT_EQ(titles.size(), 4);
    EXPECT_EQ(titles.front(), "Setting sound off");
    EXPECT_TRUE(shownTexts.join('|').contains("no audible warnings. Without audible"));
    EXPECT_EQ(RunTogether(shownTexts), QStringList{});
    for (const auto& e : Prompts().log())
        EXPECT_FALSE(e.text.contains("742")) << e.text.toStdString();
}

TEST_F(DCSettingsWindow, AWriteGoesAheadOnlyWhenEveryWarningWasAnsweredOk) {
    OpenWindow({"--model", "18"});
    window->ePO2Max[0]->SetValue(1650);
    ASSERT_EQ(window->Work().PPO2Max, 1650);
    // Cancel on any warning shown stops the write, even when a later one would be answered OK.
    struct Case {
        std::vector<platform::Answer> answers;
        bool silent;
        qsizetype shown;
    } cases[] = {
        {{platform::Answer::Cancel}, false, 1},
        {{platform::Answer::Ok, platform::Answer::Cancel}, true, 2},
        {{platform::Answer::Cancel, platform::Answer::Ok}, true, 1},
    };
    for (const Case& c : cases) {
        if (c.silent) {
            TypeCode("742");
            window->rbBuzzerToggle.Button(0)->click(); // all silent mode on
        }
        Prompts().clear();
        for (platform::Answer a : c.answers)
            Prompts().queue(a);
        const std::size_t before = sim->Counters().Requests;
        window->WriteBtnClick();
        EXPECT_FALSE(window->Busy());
        EXPECT_TRUE(window->ReadBtn->isEnabled());
        QCoreApplication::processEvents();
        EXPECT_EQ(sim->Counters().Requests, before);
        EXPECT_EQ(Prompts().texts("okCancel").size(), c.shown);
        EXPECT_EQ(Prompts().texts("okCancel").front(), PPO2Warning);
    }
    EXPECT_EQ(Prompts().texts("okCancel"), (QStringList{PPO2Warning}));
}

// A read that fails says so and leaves the window as it was: on opening nothing was read, on the
// Read button the user's edits stay. The link is closed; Read opens it again.
TEST_F(DCSettingsWindow, FailedReadOnOpeningSaysSoAndKeepsTheWindow) {
    sim = &Sim({"--model", "18", "--short-answer=14"});
    Make();
    window = std::make_unique<TDiveComputerSettings>(*monitor);
    monitor->ClientMode = TClientMode::Settings;
    monitor->OpenLink();
    ASSERT_TRUE(RunUntil([&] { return Prompts().texts().contains(CommError); }))
        << Prompts().texts().join("|").toStdString();
    ASSERT_TRUE(RunUntil([&] { return Idle() && !monitor->ThreadRunning(); }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->WriteBtn->isEnabled()) << "nothing was read";
    EXPECT_EQ(monitor->LinkState(), TLinkState::Close);
    // Read tries again over a new link (the computer is asked again), and fails the same way.
    RunToEnd([&] { window->ReadBtn->click(); });
    ASSERT_TRUE(RunUntil([&] { return Prompts().texts().count(CommError) == 2; }));
    EXPECT_TRUE(window->isVisible());
}

// A read that fails on opening leaves no pages to show: the window says in their place what
// happened and what Read does, until a read shows the pages.
TEST_F(DCSettingsWindow, FailedReadOnOpeningSaysInTheWindowWhatToDo) {
    const QString notRead = QStringLiteral(
        "The settings could not be read from the dive computer, and the link to it is closed. "
        "Read connects again and reads them.");
    // The computer drops its first link at the first request and answers the next one.
    sim = &Sim({"--model", "18", "--drop-connections", "1", "--drop-after", "0"});
    Make();
    window = std::make_unique<TDiveComputerSettings>(*monitor);
    monitor->ClientMode = TClientMode::Settings;
    monitor->OpenLink();
    ASSERT_TRUE(RunUntil([&] { return Prompts().texts().contains(CommError); }))
        << Prompts().texts().join("|").toStdString();
    ASSERT_TRUE(RunUntil([&] { return Idle() && !monitor->ThreadRunning(); }));
    EXPECT_FALSE(window->pcDCSettings->isVisibleTo(window.get()));
    EXPECT_TRUE(window->lNotRead->isVisibleTo(window.get()));
    EXPECT_EQ(window->lNotRead->text(), notRead);
    // The words show whole at the window's first size and at its smallest.
    QStringList cut;
    for (const QString& fault : layoutcheck::FaultsAtBothSizes(*window))
        if (fault.contains(QStringLiteral("lNotRead")))
            cut << fault;
    EXPECT_EQ(cut, QStringList{}) << cut.join("\n").toStdString();
    RunToEnd([&] { window->ReadBtn->click(); });
    EXPECT_TRUE(window->pcDCSettings->isVisibleTo(window.get()));
    EXPECT_FALSE(window->lNotRead->isVisibleTo(window.get()));
    // A window opened again starts without it.
    window->close();
    ASSERT_TRUE(RunUntil([&] { return !monitor->ThreadRunning(); }));
    EXPECT_FALSE(window->lNotRead->isVisibleTo(window.get()));
}

TEST_F(DCSettingsWindow, FailedReadKeepsTheEditsAndReadRetries) {
    // The requests of one read, from a computer that answers them all.
    OpenWindow({"--model", "18"});
    const std::size_t oneRead = sim->Counters().Requests;
    window.reset();
    sim->Stop();
    // The same computer drops its first link on the request after one read.
    OpenWindow(
        {"--model", "18", "--drop-connections", "1", "--drop-after", std::to_string(oneRead)});
    const TDCSettings read = window->Work();
    window->eUTCOffset->stepBy(1);
    ASSERT_EQ(window->Work().UTCOffset, read.UTCOffset + 15);
    const QString shown = window->eUTCOffset->text();
    window->ReadBtn->click();
    ASSERT_TRUE(RunUntil([&] { return Prompts().texts().contains(CommError); }))
        << Prompts().texts().join("|").toStdString();
    ASSERT_TRUE(RunUntil([&] { return Idle() && !monitor->ThreadRunning(); }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Work().UTCOffset, read.UTCOffset + 15);
    EXPECT_EQ(window->eUTCOffset->text(), shown);
    EXPECT_TRUE(window->eUTCOffset->isEnabledTo(window.get())) << "the pages stay usable";
    EXPECT_FALSE(window->IsUnchanged());
    EXPECT_FALSE(window->WriteBtn->isEnabled()) << "the link is closed";
    EXPECT_EQ(Prompts().texts().count(CommError), 1);
    // Read opens the link again and shows what the computer holds.
    RunToEnd([&] { window->ReadBtn->click(); });
    EXPECT_EQ(window->Work().UTCOffset, read.UTCOffset);
    EXPECT_TRUE(window->WriteBtn->isEnabled());
    EXPECT_TRUE(window->IsUnchanged());
    EXPECT_EQ(Prompts().texts().count(CommError), 1);
}

// After a failed read the link is closed and the edits cannot be written: Yes to the save question
// says so and what Read will do, and the window keeps the edits.
TEST_F(DCSettingsWindow, SavingAfterAFailedReadSaysWhyAndKeepsTheEdits) {
    OpenWindow({"--model", "18"});
    const std::size_t oneRead = sim->Counters().Requests;
    window.reset();
    sim->Stop();
    OpenWindow(
        {"--model", "18", "--drop-connections", "1", "--drop-after", std::to_string(oneRead)});
    const TDCSettings read = window->Work();
    window->eUTCOffset->stepBy(1);
    window->ReadBtn->click();
    ASSERT_TRUE(RunUntil([&] { return Prompts().texts().contains(CommError); }));
    ASSERT_TRUE(RunUntil([&] { return Idle() && !monitor->ThreadRunning(); }));
    Prompts().queue(platform::Answer::Yes);
    window->BitBtnCloseClick();
    EXPECT_EQ(Prompts().texts("yesNoCancel"),
              QStringList{"Do you want to save your changes to the dive computer?"});
    EXPECT_TRUE(Prompts().texts().contains(
        "Your changes cannot be written: the link to the dive computer is closed. Read connects "
        "again and shows the dive computer's values in place of your changes."))
        << Prompts().texts().join("|").toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Work().UTCOffset, read.UTCOffset + 15);
}

// Closing while a write runs waits for the write and its check: a failed check is reported and
// the window stays with the user's values; a verified write closes it.
TEST_F(DCSettingsWindow, ClosingDuringAWriteWaitsForItsOutcome) {
    for (bool ignored : {true, false}) {
        SCOPED_TRACE(ignored);
        std::vector<std::string> args{"--model", "18"};
        if (ignored)
            args.push_back("--ignore-writes");
        OpenWindow(args);
        const TDCSettings read = window->Work();
        window->eUTCOffset->stepBy(1);
        window->WriteBtnClick();
        ASSERT_TRUE(window->Busy());
        window->close();
        EXPECT_TRUE(window->isVisible()) << "the write goes on";
        ASSERT_TRUE(RunUntil([&] { return !window->Busy(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(Prompts().texts().contains(
                      "Verify data failed (data not correctly set in DC) -- retry"),
                  ignored)
            << Prompts().texts().join("|").toStdString();
        EXPECT_EQ(window->isVisible(), ignored);
        EXPECT_EQ(window->Work().UTCOffset, read.UTCOffset + 15);
        // The edit the computer did not take is still unsaved: closing asks, No closes.
        Prompts().queue(platform::Answer::No);
        window->close();
        ASSERT_TRUE(RunUntil([&] { return !monitor->ThreadRunning() && !window->isVisible(); }));
        window.reset();
        monitor.reset();
        sims.clear();
        Prompts().clear();
    }
}

// The program's exit while a write runs, or answered Yes to the save question, goes on once the
// write is verified and the window closed; a failed check keeps the window, says so and ends the
// exit there.
TEST_F(DCSettingsWindow, TheProgramsExitGoesOnOnceTheWriteIsDone) {
    struct Case {
        const char* what;
        bool writing; // the write runs already; else the exit's save question answered Yes
        bool verifies;
    } const cases[] = {{"during a write", true, true},
                       {"saved on the way out", false, true},
                       {"saved on the way out, not taken", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget main;
        std::vector<std::string> args{"--model", "18"};
        if (!c.verifies)
            args.push_back("--ignore-writes");
        sim = &Sim(args);
        Make();
        window = std::make_unique<TDiveComputerSettings>(*monitor, &main);
        monitor->ClientMode = TClientMode::Settings;
        monitor->OpenLink();
        ASSERT_TRUE(RunUntil([&] { return window->isVisible() && Idle(); }));
        window->eUTCOffset->stepBy(1);
        int exits = 0;
        const auto exit = [&] { return platform::closeOwnedWindows(main, [&] { ++exits; }); };
        if (c.writing)
            window->WriteBtnClick();
        else
            Prompts().queue(platform::Answer::Yes);
        EXPECT_FALSE(exit());
        EXPECT_TRUE(window->Busy());
        ASSERT_TRUE(RunUntil([&] { return !window->Busy(); }));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(window->isVisible(), !c.verifies);
        EXPECT_EQ(exits, c.verifies ? 1 : 0);
        if (c.verifies) {
            EXPECT_TRUE(exit()) << "nothing keeps the exit now";
        } else {
            EXPECT_TRUE(Prompts().texts().contains(
                "Verify data failed (data not correctly set in DC) -- retry"));
            // Closed later by the user: no exit of its own.
            Prompts().queue(platform::Answer::No);
            window->BitBtnCloseClick();
            QCoreApplication::processEvents();
            EXPECT_FALSE(window->isVisible());
            EXPECT_EQ(exits, 0);
        }
        ASSERT_TRUE(RunUntil([&] { return !monitor->ThreadRunning(); }));
        window.reset();
        monitor.reset();
        sims.clear();
        Prompts().clear();
    }
}

// The user guide's page of this window names its pages, buttons and boxes as the window shows
// them: every bold name and every page title of the guide is a text of the window.
TEST_F(DCSettingsWindow, TheGuideNamesTheWindowsControlsAsShown) {
    OpenWindow({"--model", "17"});
    QFile guide(qEnvironmentVariable("FL_SOURCE_DIR") +
                QStringLiteral("/help/guide/dive-computer-settings.html"));
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly)) << guide.fileName().toStdString();
    const QString page = QString::fromUtf8(guide.readAll());
    QStringList shown;
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        shown << b->text();
    for (int i = 0; i < window->pcDCSettings->count(); ++i)
        shown << window->pcDCSettings->tabText(i);
    static const QRegularExpression named(QStringLiteral("<(b|dt)>([^<]+)</(b|dt)>"));
    int names = 0;
    for (auto it = named.globalMatch(page); it.hasNext();) {
        const QString name = it.next().captured(2);
        if (name.contains(QLatin1String("&gt;")))
            continue; // a menu path of the main window
        ++names;
        EXPECT_TRUE(shown.contains(name)) << name.toStdString();
    }
    EXPECT_GT(names, 7);
}

// The link monitor sits beside the settings window as it is once its pages are filled, and goes
// when the window closes.
TEST_F(DCSettingsWindow, MonitorSitsBesideTheFilledWindowAndGoesWithIt) {
    QWidget main;
    main.show();
    sim = &Sim({"--model", "17"});
    Make();
    TIrDAMonitorDialog monitorWindow(*monitor, &main);
    window = std::make_unique<TDiveComputerSettings>(*monitor, &main);
    monitor->ClientMode = TClientMode::Settings;
    monitor->OpenLink();
    ASSERT_TRUE(RunUntil([&] { return window->isVisible() && Idle(); }));
    QCoreApplication::processEvents();
    ASSERT_TRUE(monitorWindow.isVisible());
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_FALSE(monitorWindow.frameGeometry().intersects(window->frameGeometry()));
    EXPECT_TRUE(screen.contains(monitorWindow.frameGeometry()));
    window->BitBtnCloseClick();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(monitorWindow.isVisible()) << "gone with the window";
    ASSERT_TRUE(Closed(1));
    window.reset();
}

// With no room beside the settings window on the screen, the monitor lies over the empty lower
// part of its pages: it covers none of its controls and not its title bar.
TEST_F(DCSettingsWindow, MonitorWithoutRoomBesideTheWindowCoversNoControl) {
    QWidget main;
    main.show();
    sim = &Sim({"--model", "18"});
    Make();
    TIrDAMonitorDialog monitorWindow(*monitor, &main);
    window = std::make_unique<TDiveComputerSettings>(*monitor, &main);
    monitor->ClientMode = TClientMode::Settings;
    monitor->OpenLink();
    ASSERT_TRUE(RunUntil([&] { return window->isVisible() && Idle(); }));
    // The window nearly as large as the screen, as a user may set it.
    const QRect screen = window->screen()->availableGeometry();
    const QSize large = window->size().expandedTo(screen.size() - QSize(60, 100));
    const QRect wanted(screen.topLeft() + QPoint(40, 60), large);
    window->setGeometry(wanted);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QRect at = monitorWindow.frameGeometry();
    ASSERT_TRUE(monitorWindow.isVisible());
    EXPECT_GE(at.top(), window->geometry().top()) << "below the title bar";
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) ||
                             qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QTabBar*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QSlider*>(w) || qobject_cast<QProgressBar*>(w);
        if (!control || !w->isVisible())
            continue;
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        EXPECT_FALSE(r.intersects(at)) << w->objectName().toStdString() << " at " << r.x() << ","
                                       << r.y() << " monitor " << at.x() << "," << at.y();
    }
    window->BitBtnCloseClick();
    ASSERT_TRUE(Closed(1));
    window.reset();
}

// The computer lost while the save question is up closes the window; a Yes then says the
// changes were not written, and offers no Read that the closed window no longer has.
TEST_F(DCSettingsWindow, AYesAfterTheComputerWasLostSaysTheChangesWereNotWritten) {
    OpenWindow({"--model", "18"});
    window->eUTCOffset->stepBy(1);
    struct LosingPrompts : platform::ScriptedPrompts {
        std::function<void()> whileAsked;
        platform::Answer yesNoCancel(const QString& text) override {
            ScriptedPrompts::yesNoCancel(text);
            whileAsked();
            return platform::Answer::Yes;
        }
    } losing;
    losing.whileAsked = [&] {
        sim->Stop();
        EXPECT_TRUE(RunUntil([&] { return !window->isVisible(); }));
    };
    platform::Prompts& own = context.Prompts();
    context.UsePrompts(losing);
    window->BitBtnCloseClick();
    context.UsePrompts(own);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(losing.texts("warning"),
              QStringList{"Your changes were not written: the link to the dive computer closed "
                          "before they could be."});
}

TEST_F(DCSettingsWindow, LostDeviceWhileIdleClosesTheWindow) {
    OpenWindow({"--model", "18"});
    sim->Stop();
    ASSERT_TRUE(RunUntil([&] { return !window->isVisible(); }));
    EXPECT_TRUE(seen.info.contains("Lost Device")) << seen.info.join("|").toStdString();
}

// A computer switched under the open window (the next one in range before the first one leaves)
// is a lost device: the window closes, and the next opening shows the new computer.
TEST_F(DCSettingsWindow, AComputerSwitchedUnderTheWindowIsLostAndTheNextOpeningShowsTheNewOne) {
    OpenWindow({"--model", "18"});
    dcsim::Simulator& next = Sim({"--model", "24"});
    sim->Stop();
    ASSERT_TRUE(RunUntil([&] { return !window->isVisible(); }));
    EXPECT_TRUE(seen.info.contains("Lost Device")) << seen.info.join("|").toStdString();
    ASSERT_TRUE(RunUntil([&] { return seen.closed == 1 && !monitor->ThreadRunning(); }));
    sim = &next;
    monitor->OpenLink();
    ASSERT_TRUE(RunUntil([&] { return Idle() && monitor->LinkState() == TLinkState::Watch; }))
        << seen.messages.join("|").toStdString();
    EXPECT_EQ(window->Work().SerialNumber, dcsim::DefaultSerial(24));
    EXPECT_EQ(seen.messages, QStringList{"Not connected with Corvane dive computer"})
        << "only the lost computer's";
}

// Model 17 with gas integration sets its tank pressure warning beside the warning's row while
// either of the row's boxes is checked: after the read, after a write and as the boxes change.
TEST_F(DCSettingsWindow, Model17TankWarningFollowsItsRow) {
    OpenWindow({"--model", "17", "--gas", "--caps", "0,0,0,0"});
    TStepper* limit = window->eTankWarningSL;
    const auto usable = [&] { return limit->isEnabledTo(window.get()) && !limit->Blank(); };
    EXPECT_TRUE(usable());
    const std::uint16_t read = window->Work().TankWarning;
    limit->stepBy(1);
    EXPECT_EQ(window->Work().TankWarning, read + 5 * 128);
    RunToEnd([&] { window->WriteBtnClick(); });
    EXPECT_EQ(window->Work().TankWarning, read + 5 * 128) << "written and read back";
    EXPECT_TRUE(usable()) << "after the write";

    QCheckBox* visual = window->cbWarningVisual[int(TWarningRow::TankSwitch)];
    QCheckBox* audible = window->cbWarningAudible[int(TWarningRow::TankSwitch)];
    ASSERT_TRUE(visual->isChecked());
    ASSERT_TRUE(audible->isChecked());
    struct Case {
        QCheckBox* box;
        bool usable;
    } cases[] = {
        {visual, true}, {audible, false}, {visual, true}, {visual, false}, {audible, true}};
    for (const Case& c : cases) {
        c.box->click();
        EXPECT_EQ(usable(), c.usable)
            << (c.box == visual ? "visual " : "audible ") << c.box->isChecked();
    }
    limit->stepBy(-2);
    EXPECT_EQ(window->Work().TankWarning, read - 5 * 128);
    // In gauge mode the gas values are not written: the limit is not usable.
    window->rbGauge.Button(0)->setChecked(true);
    EXPECT_FALSE(usable());
}

// A first read shows the safety stop time and the MB level the computer holds, whatever the
// window showed before: the gauge choice, set before them, refreshes their displays and must not
// take the window's old positions for the computer's values.
TEST_F(DCSettingsWindow, AFreshWindowShowsTheSafetyStopAndLevelAsRead) {
    for (const char* model : {"17", "18", "19", "24"}) {
        SCOPED_TRACE(model);
        OpenWindow({"--model", model});
        EXPECT_EQ(window->eSafetyStop->text(), "3 min."); // the simulator's time
        EXPECT_EQ(window->Work().SafetyStopTime, 3);
        EXPECT_TRUE(window->IsUnchanged());
        if (std::string(model) == "18") {
            window->eMBLevel->SetValue(3);
            RunToEnd([&] { window->WriteBtn->click(); });
            window->close();
            ASSERT_TRUE(RunUntil([&] { return !monitor->ThreadRunning(); }));
            window = std::make_unique<TDiveComputerSettings>(*monitor);
            monitor->OpenLink();
            ASSERT_TRUE(RunUntil([&] { return Idle(); }));
            EXPECT_EQ(window->eMBLevel->text(), "L 3");
            EXPECT_EQ(window->Work().MBLevel, 3);
        }
        window->close();
        ASSERT_TRUE(RunUntil([&] { return !monitor->ThreadRunning(); }));
        window.reset();
        sims.clear();
    }
}

TEST_F(DCSettingsWindow, SafetyStopModesAndGaugeMode) {
    OpenWindow({"--model", "17"});
    struct Case {
        QRadioButton* TDiveComputerSettings::*button;
        std::uint32_t bits;
        bool blank;
    } cases[] = {{&TDiveComputerSettings::rbSafetyStopOff, 0x30000000, true},
                 {&TDiveComputerSettings::rbSafetyStopAuto, 0x10000000, false},
                 {&TDiveComputerSettings::rbSafetyStopManual, 0, false},
                 {&TDiveComputerSettings::rbSafetyStopOff, 0x30000000, true}};
    for (const Case& c : cases) {
        (window.get()->*c.button)->setChecked(true);
        EXPECT_EQ(window->Work().SwitchesA & 0x30000000u, c.bits);
        EXPECT_EQ(window->eSafetyStop->text() == "--", c.blank) << c.bits;
    }
    // In gauge mode the MB level shows "--" and keeps its value.
    const std::uint8_t level = window->Work().MBLevel;
    window->rbGauge.Button(0)->setChecked(true);
    EXPECT_TRUE(window->Work().IsGaugeMode());
    EXPECT_EQ(window->eMBLevel->text(), "--");
    window->eMBLevel->SetValue(level == 5 ? 4 : level + 1);
    EXPECT_EQ(window->Work().MBLevel, level);
}

// What the controls that follow gauge mode show, a line each: whether it can be used, its value.
std::string GaugeDependentControls(const TDiveComputerSettings& w) {
    QStringList shown;
    auto box = [&](const QString& name, const QAbstractButton* b) {
        shown << QStringLiteral("%1 %2 %3")
                     .arg(name, b->isEnabled() ? "on" : "off", b->isChecked() ? "[x]" : "[ ]");
    };
    auto edit = [&](const QString& name, const TStepper* e) {
        shown << QStringLiteral("%1 %2 %3").arg(name, e->isEnabled() ? "on" : "off", e->text());
    };
    auto enabled = [&](const QString& name, const QWidget* c) {
        shown << name + (c->isEnabled() ? " on" : " off");
    };
    for (TWarningRow r : WarningRowsOf(w.Work())) {
        const int i = int(r);
        const QString name = QLatin1String(WarningRowName(r));
        box(name + " visual", w.cbWarningVisual[i]);
        box(name + " audible", w.cbWarningAudible[i]);
        enabled(name + " label", w.lWarning[i]);
    }
    edit("depth limit", w.eDepthLimit);
    edit("dive time limit", w.eDiveTimeLimit);
    edit("tank warning (warnings page)", w.eTankWarningSL);
    edit("safety stop", w.eSafetyStop);
    edit("MB level", w.eMBLevel);
    edit("tank reserve", w.eTankReserve);
    edit("tank warning", w.eTankWarning);
    edit("full tank", w.eFullTank);
    enabled("work sensitivity", w.eWorkSens);
    enabled("PMG", w.rbPMG.Box);
    enabled("PDIS", w.rbPDIS.Box);
    enabled("bar graph", w.rbBarGraph.Box);
    enabled("RBT = 0 min", w.rgRBT0.Box);
    enabled("workload", w.cbWL);
    shown << QStringLiteral("O2 page %1")
                 .arg(w.pcDCSettings->isTabVisible(w.pcDCSettings->indexOf(w.tsO2Set)));
    return shown.join('\n').toStdString();
}

// A change of gauge mode shows every control that depends on it as the window shows a computer
// read in that mode; a warning box clicked then is written as it shows, and a read shows the same
// again.
TEST_F(DCSettingsWindow, GaugeModeSwitchShowsThePagesAsAReadInThatMode) {
    struct Case {
        const char* model;
        bool readInGauge;
    } cases[] = {{"16", false}, {"24", false}, {"17", false}, {"18", false},
                 {"16", true},  {"24", true},  {"17", true},  {"18", true}};
    for (const Case& c : cases)
        for (const bool clickBoxes : {false, true}) {
            SCOPED_TRACE(std::string("model ") + c.model +
                         (c.readInGauge ? ", read in gauge" : "") +
                         (clickBoxes ? ", boxes clicked" : ""));
            OpenOnAComputerHolding({"--model", c.model},
                                   [&](TDCSettings& s) { s.SetGaugeMode(c.readInGauge); });
            ASSERT_EQ(window->Work().IsGaugeMode(), c.readInGauge);
            window->rbGauge.Button(c.readInGauge ? 1 : 0)->click();
            ASSERT_EQ(window->Work().IsGaugeMode(), !c.readInGauge);
            // Every audible box the page offers now is clicked: what it shows then is sent.
            if (clickBoxes)
                for (TWarningRow r : WarningRowsOf(window->Work()))
                    if (window->cbWarningAudible[int(r)]->isEnabled())
                        window->cbWarningAudible[int(r)]->click();
            const std::string shown = GaugeDependentControls(*window);
            RunToEnd([&] { window->WriteBtn->click(); });
            EXPECT_TRUE(Prompts().texts().isEmpty()) << Prompts().texts().join("|").toStdString();
            EXPECT_EQ(GaugeDependentControls(*window), shown);
            // Read again, in the window opened afresh.
            window->close();
            ASSERT_TRUE(RunUntil([&] { return !monitor->ThreadRunning(); }));
            monitor->OpenLink();
            ASSERT_TRUE(RunUntil([&] { return Idle(); }));
            EXPECT_EQ(window->Work().IsGaugeMode(), !c.readInGauge);
            EXPECT_EQ(GaugeDependentControls(*window), shown);
            window->close();
            ASSERT_TRUE(RunUntil([&] { return !monitor->ThreadRunning(); }));
            window.reset();
            sims.clear();
            Prompts().clear();
        }
}

// The switch word of each known identifier of models 18 and 19 reaches the computer as loaded, in
// both unit systems, but for the shared limit-warning sound bit: with both limit warnings off the
// computer keeps its own.
TEST_F(DCSettingsWindow, DefaultSwitchesOfEachIdentifierAreWrittenAsLoaded) {
    struct Case {
        std::uint32_t id, switches;
    } cases[] = {{0x0440793E, 0x100000},   {0x0448793E, 0x100000},   {0x3C6F7FFE, 0x100000},
                 {0x0440F038, 0x12100FFF}, {0x0640F038, 0x12100FFF}, {0x3D6F7FFE, 0x100000}};
    for (const char* model : {"18", "19"})
        for (const Case& c : cases)
            for (const bool metric : {true, false}) {
                SCOPED_TRACE(std::string(model) + " " + QString::number(c.id, 16).toStdString() +
                             (metric ? " metric" : " imperial"));
                const std::vector<std::string> args = {"--model", model, "--device-id",
                                                       std::to_string(c.id)};
                if (!window) {
                    OpenWindow(args);
                } else {
                    ASSERT_NO_FATAL_FAILURE(ConnectNextComputer(args));
                }
                const std::uint32_t read = window->Work().SwitchesA;
                const std::uint32_t loaded = c.switches + (metric ? 0 : 0x1C000u);
                AnswerUnits(metric);
                window->DefaultSetButtonClick();
                EXPECT_EQ(window->Work().SwitchesA, loaded);
                const bool limitsOff = (loaded & (swDepthLimit | swDiveTimeLimit)) == 0;
                const std::uint32_t expected =
                    limitsOff ? (loaded & ~0x2u) | (read & 0x2u) : loaded;
                RunToEnd([&] { window->WriteBtnClick(); });
                RunToEnd([&] { window->ReadBtnClick(); });
                EXPECT_EQ(window->Work().SwitchesA, expected);
            }
}

// The same with the computer's limit-warning sound bit set: the defaults leave it set.
TEST_F(DCSettingsWindow, DefaultsKeepTheComputersLimitSoundBitWhileBothLimitWarningsAreOff) {
    OpenOnAComputerHolding({"--model", "18", "--device-id", std::to_string(0x0440F038)},
                           [](TDCSettings& s) { s.SwitchesA |= 0x2; });
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(window->Work().SwitchesA & 0x2);
    AnswerUnits(true);
    window->DefaultSetButtonClick();
    RunToEnd([&] { window->WriteBtnClick(); });
    RunToEnd([&] { window->ReadBtnClick(); });
    EXPECT_EQ(window->Work().SwitchesA, 0x12100FFFu);
}

TEST_F(DCSettingsWindow, DefaultsOfAnUnknownIdentifierAreRefused) {
    OpenWindow({"--model", "18", "--device-id", "305419896"}); // 0x12345678
    const TDCSettings before = window->Work();
    AnswerUnits(true);
    window->DefaultSetButtonClick();
    EXPECT_EQ(Prompts().texts("warning"), QStringList{DefaultsUnsupported});
    EXPECT_TRUE(window->DefaultsPending());
    EXPECT_TRUE(window->Work().SameValues(before, false));
}

TEST_F(DCSettingsWindow, ClosingAfterDefaultsAsksToSave) {
    // A computer on the PC's time under the defaults' offset: the ticked "Use PC time" changes
    // nothing.
    OpenOnAComputerHolding({"--model", "18"},
                           [](TDCSettings& s) { s.DeviceClock = PCLocalHalfSeconds() - 60 * 120; });
    AnswerUnits(true);
    window->DefaultSetButtonClick();
    ASSERT_TRUE(window->IsUnchanged()) << "the defaults became the baseline";
    Prompts().queue(platform::Answer::Cancel);
    window->BitBtnCloseClick();
    EXPECT_EQ(Prompts().texts("yesNoCancel"),
              QStringList{"Do you want to save your changes to the dive computer?"});
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->DefaultsPending());
    Prompts().queue(platform::Answer::No);
    window->BitBtnCloseClick();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->DefaultsPending());
}

// Every way out of the window takes the Close button's way: unchanged, the window closes with its
// link (the main window's device commands come back, nothing is said later); with edits the save
// question comes (Cancel keeps the window, No closes it); during a write the window waits for the
// write and its check and then closes.
TEST_F(DCSettingsWindow, EveryWayOutTakesTheCloseButtonsWay) {
    QWidget main;
    main.show();
    std::vector<TWayOut> ways =
        WaysOut([](QWidget& w) { dynamic_cast<TDiveComputerSettings&>(w).BitBtnClose->click(); });
    ways.emplace_back("program's exit", [&](QWidget&) { platform::closeOwnedWindows(main); });
    for (const auto& [name, wayOut] : ways) {
        SCOPED_TRACE(name);
        sim = &Sim({"--model", "17"});
        Make();
        TIrDAMonitorDialog monitorWindow(*monitor, &main);
        window = std::make_unique<TDiveComputerSettings>(*monitor, &main);
        int closes = 0;
        const auto open = [&] {
            monitor->ClientMode = TClientMode::Settings;
            monitor->OpenLink();
            ASSERT_TRUE(RunUntil([&] { return Idle(); })) << seen.messages.join("|").toStdString();
        };
        const auto closedWithItsLink = [&] {
            EXPECT_FALSE(window->isVisible());
            ASSERT_TRUE(Closed(++closes));
            EXPECT_FALSE(seen.busy.back()) << "the device commands are back";
        };

        open();
        wayOut(*window);
        closedWithItsLink();

        open();
        window->eUTCOffset->stepBy(1);
        Prompts().queue(platform::Answer::Cancel);
        wayOut(*window);
        EXPECT_EQ(Prompts().texts("yesNoCancel"),
                  QStringList{"Do you want to save your changes to the dive computer?"});
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(monitorWindow.isVisible()) << "the link is open still";
        Prompts().queue(platform::Answer::No);
        wayOut(*window);
        closedWithItsLink();

        open();
        window->eUTCOffset->stepBy(1);
        window->WriteBtnClick();
        ASSERT_TRUE(window->Busy());
        wayOut(*window);
        EXPECT_TRUE(window->isVisible()) << "the write goes on";
        ASSERT_TRUE(RunUntil([&] { return !window->isVisible(); }));
        closedWithItsLink();
        // Nothing comes up once the window is gone: no lost computer, no failed write.
        QCoreApplication::processEvents();
        EXPECT_EQ(Prompts().texts("yesNoCancel").size(), 2) << "none asked during the write";
        EXPECT_TRUE(seen.messages.isEmpty()) << seen.messages.join("|").toStdString();
        EXPECT_EQ(Prompts().texts("warning"), QStringList{}) << "no error after the window";
        window.reset();
        monitor.reset();
        sims.clear();
        Prompts().clear();
        seen = Seen{};
    }
}

// Yes to the save question writes what the Write button writes, the clock from "Use PC time"
// included, whichever way out asked it; so does Write after the question was cancelled. The
// defaults tick "Use PC time" themselves.
TEST_F(DCSettingsWindow, YesToTheSaveQuestionWritesWhatWriteWrites) {
    struct Case {
        const char* what;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"imperial defaults",
         [this] {
             AnswerUnits(false);
             window->DefaultSetButtonClick();
         }},
        {"metric defaults",
         [this] {
             AnswerUnits(true);
             window->DefaultSetButtonClick();
         }},
        {"PC time ticked and the dive-time limit raised",
         [this] {
             window->CheckBoxPCTime->setChecked(true);
             const int limit = window->Work().DiveTimeLimit;
             window->eDiveTimeLimit->stepBy(1);
             EXPECT_NE(window->Work().DiveTimeLimit, limit);
         }},
    };
    const auto pressClose = [](QWidget& w) {
        dynamic_cast<TDiveComputerSettings&>(w).BitBtnClose->click();
    };
    std::vector<TWayOut> ways{
        {"Write button",
         [](QWidget& w) { dynamic_cast<TDiveComputerSettings&>(w).WriteBtnClick(); }},
        {"Close, Cancel, then Write", [this, pressClose](QWidget& w) {
             Prompts().queue(platform::Answer::Cancel);
             pressClose(w);
             dynamic_cast<TDiveComputerSettings&>(w).WriteBtnClick();
         }}};
    for (const auto& [name, wayOut] : WaysOut(pressClose))
        ways.emplace_back(name, [this, wayOut](QWidget& w) {
            Prompts().queue(platform::Answer::Yes);
            wayOut(w);
        });
    // The writes of the way: the requests before the read-back, the clock's value left out as it
    // follows the PC's.
    const auto writesOf = [this](const TWayOut& way) {
        std::vector<std::string> writes;
        const std::size_t before = sim->Counters().Requests;
        way.second(*window);
        EXPECT_TRUE(window->Busy()) << "a write runs";
        if (!RunUntil([&] { return !window->Busy(); }))
            return writes;
        const std::vector<std::string> log = RequestsWhenLogged(*sim, before + 1);
        for (std::size_t i = before; i < log.size() && log[i] != "10"; ++i)
            writes.push_back(log[i].rfind("2A ", 0) == 0 ? "2A (clock)" : log[i]);
        return writes;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> written;
        for (const TWayOut& way : ways) {
            SCOPED_TRACE(way.first);
            OpenWindow({"--model", "17"});
            c.edit();
            ASSERT_TRUE(window->CheckBoxPCTime->isChecked());
            const std::vector<std::string> writes = writesOf(way);
            EXPECT_TRUE(std::count(writes.begin(), writes.end(), "2A (clock)") == 1)
                << ::testing::PrintToString(writes);
            if (written.empty())
                written = writes;
            else
                EXPECT_EQ(writes, written);
            // The computer's local time is the PC's, as read back.
            const TDCSettings& back = window->Work();
            const std::int64_t local =
                std::int64_t(back.DeviceClock) + std::int64_t(back.UTCOffset) * 120;
            EXPECT_LT(std::abs(local - std::int64_t(PCLocalHalfSeconds())), 20);
            EXPECT_TRUE(Prompts().texts("warning").isEmpty())
                << Prompts().texts("warning").join("|").toStdString();
            if (window->isVisible()) {
                window->BitBtnCloseClick();
                EXPECT_FALSE(window->isVisible()) << "nothing left unsaved";
            }
            ASSERT_TRUE(RunUntil([&] { return !monitor->ThreadRunning(); }));
            window.reset();
            monitor.reset();
            sims.clear();
            Prompts().clear();
        }
    }
}

// "Use PC time" ticked alone is an unsaved change while the PC's time is 10 s or more off the
// computer's: Close asks, and Yes sets the computer's clock. On a computer that keeps the PC's
// time, or with the box unticked again, Close closes.
TEST_F(DCSettingsWindow, UsePCTimeAloneIsAChangeWhileTheClockIsOff) {
    struct Case {
        const char* what;
        int halfSecondsOff;
        bool ticked;
        bool asked;
    } const cases[] = {{"an hour off", 7200, true, true},
                       {"10 s behind", 20, true, true},
                       {"on the PC's time", 0, true, false},
                       {"ticked and unticked", 7200, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenOnAComputerHolding({"--model", "17"}, [&](TDCSettings& s) {
            s.DeviceClock = std::uint32_t(std::int64_t(PCLocalHalfSeconds()) -
                                          std::int64_t(s.UTCOffset) * 120 - c.halfSecondsOff);
        });
        window->CheckBoxPCTime->setChecked(true);
        window->CheckBoxPCTime->setChecked(c.ticked);
        const std::size_t before = sim->Counters().Requests;
        if (c.asked)
            Prompts().queue(platform::Answer::Yes);
        window->BitBtnClose->click();
        EXPECT_EQ(Prompts().texts("yesNoCancel").size(), c.asked ? 1 : 0);
        ASSERT_TRUE(RunUntil([&] { return !window->isVisible() && !monitor->ThreadRunning(); }));
        const std::vector<std::string> log = RequestsWhenLogged(*sim, before);
        const bool clockSent = std::any_of(log.begin() + before, log.end(),
                                           [](const auto& r) { return r.rfind("2A ", 0) == 0; });
        EXPECT_EQ(clockSent, c.asked);
        if (c.asked) {
            const TDCSettings& back = window->Work();
            const std::int64_t local =
                std::int64_t(back.DeviceClock) + std::int64_t(back.UTCOffset) * 120;
            EXPECT_LT(std::abs(local - std::int64_t(PCLocalHalfSeconds())), 20);
        }
        window.reset();
        monitor.reset();
        sims.clear();
        Prompts().clear();
    }
}

TEST_F(DCSettingsWindow, DesaturateNeedsTheSafetyCodeAndChangesNothingElse) {
    OpenWindow({"--model", "18"});
    ASSERT_TRUE(window->cbResetSat->isEnabled());
    ASSERT_TRUE(window->cbResetSat->isChecked());
    TypeCode("1");
    window->cbResetSat->setChecked(false);
    EXPECT_FALSE(window->ResetSatButton->isEnabled());
    EXPECT_TRUE(window->cbResetSat->isChecked());
    TypeCode("742");
    window->cbResetSat->setChecked(false);
    ASSERT_TRUE(window->ResetSatButton->isEnabled());
    EXPECT_EQ(titles.back(), "Reset remaining saturation");
    EXPECT_EQ(RunTogether(shownTexts), QStringList{});
    const TDCSettings before = window->Work();
    const std::size_t requests = sim->Counters().Requests;
    window->ResetSatButton->click();
    ASSERT_TRUE(sim->WaitUntil([&](const dcsim::Counts& c) { return c.Requests > requests; }));
    EXPECT_EQ(sim->Requests().back().substr(0, 5), "FF E2");
    EXPECT_TRUE(window->Work().SameValues(before, false));
    EXPECT_TRUE(window->IsUnchanged());
}

// The printed sheet repeats what the window shows of a model-18 computer.
TEST_F(DCSettingsWindow, SettingsSheetOfTheWindow) {
    OpenWindow({"--model", "18", "--serial", "1234567"});
    const print::TSettingsSnapshot s = SettingsSheetSnapshot(*window, false);
    const TDCSettings& w = window->Work();
    EXPECT_EQ(s.modelCode, 18);
    EXPECT_EQ(s.deviceId, std::uint32_t(w.DeviceId));
    EXPECT_EQ(s.serial, "0123456728");
    EXPECT_EQ(s.utcOffset, window->eUTCOffset->text());
    EXPECT_EQ(s.depthLimit, window->eDepthLimit->text());
    EXPECT_EQ(s.depthLimitOn, w.IsDepthLimitOn());
    EXPECT_EQ(s.diveTimeLimitOn, w.IsDiveTimeLimitOn());
    EXPECT_TRUE(s.newGeneration);
    EXPECT_EQ(s.batteryState, w.BatteryState);
    EXPECT_EQ(s.clockDate, window->dtpClockDate->date());
    EXPECT_EQ(s.waterType.first, window->rbSaltWaterCal.Item() == 0);

    platform::report::ReportDefinition sheet =
        print::BuildSettingsSheet(s, QDate(2026, 3, 14), QLocale::c());
    const platform::report::DisplayList list = platform::report::LayOut(sheet, print::SheetRows());
    bool heading = false, serial = false;
    for (const auto& item : list.items) {
        heading |= item.item == "QRLabelDCS" &&
                   item.text ==
                       print::SheetHeading("Dive Computer Settings", 18, std::uint32_t(w.DeviceId));
        serial |= item.item == "QRLabelInfo0" && item.text == "0123456728";
    }
    EXPECT_TRUE(heading);
    EXPECT_TRUE(serial);
}

// Model 17 shows its own length and temperature buttons; the older unit buttons are hidden.
TEST_F(DCSettingsWindow, SettingsSheetUnitsOfModel17) {
    OpenWindow({"--model", "17"});
    window->gbUnitsOld.SetItem(0);
    window->gbUnitsLength.SetItem(1);
    window->gbUnitsTemp.SetItem(0);
    const print::TSettingsSnapshot s = SettingsSheetSnapshot(*window, false);
    EXPECT_TRUE(s.zenthra);
    EXPECT_FALSE(s.meter);
    EXPECT_TRUE(s.celsius);
    EXPECT_EQ(s.tankPressure, window->eTankWarningSL->text());
}

// The sheet prints the display contrast the computer holds and the window shows: model 17's track
// bar (its range is not the other models' edit's, which it hides), the others' edit; a change on
// the window goes onto the sheet.
TEST_F(DCSettingsWindow, SettingsSheetContrastIsTheOneTheWindowShows) {
    struct Case {
        const char* model;
        QString held; // as the computer holds it and the window shows it
        bool editable;
    } cases[] = {{"17", "38", true}, {"18", "4", true}, {"20", "--", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        if (sim)
            sim->Stop();
        OpenWindow({"--model", c.model});
        const bool trackBar = !window->tbDspContrast->isHidden();
        EXPECT_EQ(trackBar, std::string(c.model) == "17");
        print::TSettingsSnapshot s = SettingsSheetSnapshot(*window, false);
        EXPECT_EQ(s.displayContrast, c.held);
        EXPECT_EQ(s.contrastEdit.enabled, c.editable);
        if (!c.editable)
            continue;
        if (trackBar)
            window->tbDspContrast->setValue(30);
        else
            window->eDisplayContrast->SetValue(7);
        s = SettingsSheetSnapshot(*window, false);
        EXPECT_EQ(s.displayContrast, trackBar ? "30" : "7");
        EXPECT_EQ(s.displayContrast.toInt(), window->Work().DisplayContrast);
    }
}

// The warnings page prints the attentions sheet of its audible boxes as they stand, the
// selection switched on; without a printer it opens in the preview.
TEST_F(DCSettingsWindow, WarningsPagePrintsTheAttentionsSheet) {
    OpenWindow({"--model", "18"});
    const auto audible = [&](TWarningRow row) { return window->cbWarningAudible[int(row)]; };
    audible(TWarningRow::PPO2)->setChecked(false);
    audible(TWarningRow::CNSO2)->setChecked(true);
    audible(TWarningRow::ReduceMB)->setEnabled(false);
    const print::TAttentionsSnapshot a = AttentionsSheetSnapshot(*window);
    EXPECT_EQ(a.modelCode, 18);
    EXPECT_EQ(a.deviceId, std::uint32_t(window->Work().DeviceId));
    EXPECT_TRUE(a.useSelected);
    // The sheet's rows: the page's, in its order, without model 17's own L0 no-stop row.
    std::vector<TWarningRow> rows;
    for (int r = 0; r < WarningRowCount; ++r)
        if (TWarningRow(r) != TWarningRow::NoStopEnd)
            rows.push_back(TWarningRow(r));
    ASSERT_EQ(a.rows.size(), rows.size());
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        SCOPED_TRACE(i);
        QCheckBox* box = audible(rows[i]);
        EXPECT_EQ(a.rows[i].text, window->lWarning[int(rows[i])]->text());
        EXPECT_EQ(a.rows[i].checked, box->isChecked());
        EXPECT_EQ(a.rows[i].enabled, box->isEnabledTo(box->parentWidget()));
    }
    EXPECT_EQ(a.rows[2].text, "Maximum operating depth / max. ppO2 is reached");
    EXPECT_FALSE(a.rows[2].checked);
    EXPECT_TRUE(a.rows[3].checked);
    EXPECT_FALSE(a.rows[9].enabled);

    auto* print = window->tsWarnSet->findChild<QPushButton*>("PrintAttentionsBtn");
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->isEnabled());
    TPrintForm* form = Own(context, std::make_unique<TPrintForm>(nullptr));
    if (form->CanPrint())
        GTEST_SKIP() << "a printer is installed here";
    print->click();
    TPrintPrevForm* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TPrintPrevForm*>(w); p && p->isVisible())
            preview = p;
    ASSERT_NE(preview, nullptr);
    bool heading = false;
    for (const auto& item : preview->List().items)
        heading |= item.item == "QRLabelDCW" &&
                   item.text == print::SheetHeading("Attentions", 18, a.deviceId);
    EXPECT_TRUE(heading);
    preview->close();
}

// The attentions sheet prints the rows the warnings page shows for the model, in its words, each
// row's mark as its attention beep's box: silencing a warning on the page silences it on the
// sheet.
TEST_F(DCSettingsWindow, AttentionsSheetPrintsThePagesRows) {
    using Row = TPrintedRow;
    const auto printed = [&] {
        const platform::report::DisplayList list =
            platform::report::LayOut(print::BuildAttentionsSheet(AttentionsSheetSnapshot(*window),
                                                                 QDate(2026, 3, 14), QLocale::c()),
                                     print::SheetRows());
        std::vector<Row> rows;
        for (int i = 1;; ++i) {
            const QString id = QStringLiteral("QRLabelAtt%1").arg(i);
            const platform::report::PlacedItem* text = nullptr;
            bool on = false;
            for (const auto& item : list.items) {
                if (item.item == id && item.kind == platform::report::ItemKind::Memo)
                    text = &item;
                on |= item.item == id + ".on";
            }
            if (!text)
                return rows;
            rows.push_back({text->text, on});
        }
    };
    const auto shown = [&] {
        std::vector<Row> rows;
        for (int r = 0; r < WarningRowCount; ++r)
            if (!window->lWarning[r]->isHidden())
                rows.push_back(
                    {window->lWarning[r]->text(), window->cbWarningAudible[r]->isChecked()});
        return rows;
    };
    struct Case {
        std::vector<std::string> sim;
        std::size_t rows;
        const char* tankRow;
    } cases[] = {
        {{"--model", "17", "--gas", "--caps", "0,0,0,0"}, 14, "Tank pressure"},
        {{"--model", "18"}, 13, "Depth for tank switch has been reached"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sim[1]);
        window.reset();
        if (sim)
            sim->Stop();
        OpenWindow(c.sim);
        EXPECT_EQ(printed(), shown());
        EXPECT_EQ(printed().size(), c.rows);
        EXPECT_EQ(printed()[std::size_t(TWarningRow::TankSwitch) - (c.rows == 14 ? 0 : 1)].text,
                  c.tankRow);
        for (const TWarningRow row : {TWarningRow::MBNoStopEnd, TWarningRow::DiveTime}) {
            QCheckBox* audible = window->cbWarningAudible[int(row)];
            if (!audible->isEnabled())
                continue;
            audible->click();
            EXPECT_EQ(printed(), shown()) << int(row);
        }
    }
}

// A user maximum the model does not have shows "--", not the value its edit happens to hold.
TEST_F(DCSettingsWindow, UserMaximaTheModelLacksShowNoValue) {
    struct Case {
        const char* model;
        std::array<bool, 3> userShown;
    } cases[] = {{"16", {false, false, false}},
                 {"20", {false, false, false}},
                 {"24", {true, false, false}},
                 {"28", {true, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        window.reset();
        if (sim)
            sim->Stop();
        OpenWindow({"--model", c.model});
        const auto check = [&](const char* when) {
            for (std::size_t t = 0; t < 3; ++t) {
                const QString text = window->ePO2MaxUser[t]->text();
                EXPECT_EQ(text != "--", c.userShown[t])
                    << when << ", tank " << t + 1 << ": " << text.toStdString();
            }
        };
        check("as read");
        // Tanks switched on by their mixes keep them so.
        for (const int t : {2, 1})
            if (window->eMix[t]->isEnabled()) {
                window->eMix[t]->stepBy(t == 2 ? 20 : 10);
                check("tank switched on");
            }
        // The model's own maxima keep their values.
        EXPECT_TRUE(window->ePO2Max[0]->text().endsWith(" bar"));
    }
}

// The older models show their battery charge as a gauge, and the sheet fills its gauge as far:
// the simulator's 50000 of 65536 is 76 %.
TEST_F(DCSettingsWindow, BatteryGaugeOfTheOlderModels) {
    struct Case {
        const char* model;
        int position; // 0: the six segments instead
    } cases[] = {{"20", 76}, {"24", 76}, {"18", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        window.reset();
        if (sim)
            sim->Stop();
        OpenWindow({"--model", c.model});
        EXPECT_EQ(SettingsSheetSnapshot(*window, false).batteryPosition, c.position);
    }
}

// Model 17 shows its own L0 no-stop row beside the no-stop row of every level; the sheet prints
// both, each by its own box.
TEST_F(DCSettingsWindow, AttentionsSheetNoStopRowsOfModel17) {
    OpenWindow({"--model", "17"});
    QCheckBox* own = window->cbWarningAudible[int(TWarningRow::NoStopEnd)];
    QCheckBox* every = window->cbWarningAudible[int(TWarningRow::MBNoStopEnd)];
    for (const bool ownOn : {true, false}) {
        own->setChecked(ownOn);
        every->setChecked(!ownOn);
        const print::TAttentionsSnapshot a = AttentionsSheetSnapshot(*window);
        ASSERT_EQ(a.rows.size(), std::size_t(WarningRowCount));
        EXPECT_EQ(a.rows[int(TWarningRow::NoStopEnd)].text, "L0 no-stop time = 2 minutes");
        EXPECT_EQ(a.rows[int(TWarningRow::NoStopEnd)].checked, ownOn);
        EXPECT_EQ(a.rows[int(TWarningRow::MBNoStopEnd)].text, "No-stop time = 2 minutes");
        EXPECT_EQ(a.rows[int(TWarningRow::MBNoStopEnd)].checked, !ownOn);
    }
}

// The sheet's depth and dive-time marks and its ppO2 maximum are those the window shows.
TEST_F(DCSettingsWindow, SettingsSheetPrintsTheWarningsAndPPO2TheWindowShows) {
    OpenWindow({"--model", "17"});
    QCheckBox* depth = window->cbWarningVisual[int(TWarningRow::MaxDepth)];
    QCheckBox* time = window->cbWarningVisual[int(TWarningRow::DiveTime)];
    ASSERT_TRUE(depth->isChecked());
    ASSERT_TRUE(time->isChecked());
    print::TSettingsSnapshot s = SettingsSheetSnapshot(*window, false);
    EXPECT_TRUE(s.depthLimitOn);
    EXPECT_TRUE(s.diveTimeLimitOn);
    EXPECT_EQ(s.ppo2Max, window->ePO2Max[0]->text());
    EXPECT_EQ(s.ppo2Max, "1.40 bar");
    const platform::report::DisplayList list = platform::report::LayOut(
        print::BuildSettingsSheet(s, QDate(2026, 3, 14), QLocale::c()), print::SheetRows());
    QStringList printed;
    for (const auto& item : list.items)
        if (item.item == "QRLabelPPO2V")
            printed << item.text;
    EXPECT_EQ(printed, QStringList{"1.40 bar"});

    depth->click();
    time->click();
    ASSERT_FALSE(depth->isChecked());
    s = SettingsSheetSnapshot(*window, false);
    EXPECT_FALSE(s.depthLimitOn);
    EXPECT_FALSE(s.diveTimeLimitOn);
}

// Without a printer the sheet opens in the preview, where it can be saved as PDF.
TEST_F(DCSettingsWindow, PrintButtonPreviewsTheSheetWithoutAPrinter) {
    OpenWindow({"--model", "18"});
    TPrintForm* form = Own(context, std::make_unique<TPrintForm>(nullptr));
    if (form->CanPrint())
        GTEST_SKIP() << "a printer is installed here";
    window->PrintBtn->click();
    TPrintPrevForm* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TPrintPrevForm*>(w))
            preview = p;
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(Prompts().texts().join("|").contains("saved as PDF"));
    preview->close();
}

TEST_F(DCSettingsWindow, TanksTooCloseAreSpacedBeforeAWrite) {
    OpenWindow({"--model", "17"});
    // PMG with tanks 2 and D on, the ppO2 maximum in force; tank 2 within 3 m of tank 1.
    window->rbPMG.SetItem(0);
    window->cbTankOnT3->setChecked(true);
    window->cbTankOnT2->setChecked(true);
    ASSERT_TRUE(window->Work().GetTankOnT2());
    ASSERT_TRUE(window->Work().IsPPO2MaxInForce());
    // Mixes rise from tank 1 to tank D: each tank's limits follow the one above it.
    window->eMix[2]->SetValue(50);
    window->eMix[1]->SetValue(34);
    window->eMix[0]->SetValue(32);
    window->ePO2Max[0]->SetValue(1600);
    window->ePO2MaxUser[0]->SetValue(1400);
    window->ePO2Max[1]->SetValue(1600);
    window->ePO2MaxUser[1]->SetValue(1400);
    window->ePO2MaxUser[2]->SetValue(1400);
    window->pcDCSettings->setCurrentWidget(window->tsO2Set);
    window->GasGroupTouched = true;

    // Leaving the page moves tank 2's maximum and keeps the page.
    window->pcDCSettings->setCurrentWidget(window->tsWarnSet);
    EXPECT_EQ(window->pcDCSettings->currentWidget(), window->tsO2Set);
    EXPECT_EQ(window->Work().PPO2MaxT2User, 1350);
    EXPECT_EQ(window->ePO2MaxUser[1]->Value(), 1350);
    EXPECT_TRUE(Prompts().texts().contains("Please note: MODs have been CHANGED so that a\n"
                                           "minimum depth difference of 3m/10ft is respected."));

    // A write after touching the page again is abandoned when MODs move.
    window->ePO2MaxUser[1]->SetValue(1400);
    window->GasGroupTouched = true;
    const std::size_t requests = sim->Counters().Requests;
    window->WriteBtnClick();
    EXPECT_FALSE(window->Busy());
    EXPECT_EQ(sim->Counters().Requests, requests);
    EXPECT_FALSE(window->GasGroupTouched);

    // Spaced now: the write goes ahead and the computer holds the tanks.
    RunToEnd([&] { window->WriteBtnClick(); });
    QCoreApplication::processEvents();
    EXPECT_FALSE(
        Prompts().texts().contains("Verify data failed (data not correctly set in DC) -- retry"));
    RunToEnd([&] { window->ReadBtnClick(); });
    EXPECT_EQ(window->Work().PPO2MaxT2User, 1350);
    EXPECT_EQ(window->Work().GetMixT2(), 34);
    EXPECT_TRUE(window->Work().GetTankOnT2());
    // 32 % at 1.40 bar in salt water at sea level.
    ASSERT_TRUE(window->Work().IsSaltWater());
    EXPECT_EQ(window->lMOD[0]->text(), "33.8 m");
}

TEST_F(DCSettingsWindow, TheDepthWarningSwitchesItsLimitAndAudibleBox) {
    OpenWindow({"--model", "18"});
    const int depth = int(TWarningRow::MaxDepth), time = int(TWarningRow::DiveTime);
    QCheckBox* visual = window->cbWarningVisual[depth];
    ASSERT_TRUE(visual->isEnabled());
    if (visual->isChecked())
        visual->click();
    EXPECT_FALSE(window->Work().IsDepthLimitOn());
    EXPECT_FALSE(window->eDepthLimit->isEnabled());
    EXPECT_FALSE(window->cbWarningAudible[depth]->isChecked());
    visual->click();
    EXPECT_TRUE(window->Work().IsDepthLimitOn());
    EXPECT_TRUE(window->eDepthLimit->isEnabled());
    EXPECT_EQ(window->cbWarningAudible[depth]->isChecked(),
              (window->Work().WarningBits() & 0x2) == 0);
    // With both limits on, silencing the depth warning silences the dive time too.
    if (!window->cbWarningVisual[time]->isChecked())
        window->cbWarningVisual[time]->click();
    if (!window->cbWarningAudible[depth]->isChecked())
        window->cbWarningAudible[depth]->click();
    ASSERT_TRUE(window->cbWarningAudible[time]->isChecked());
    window->cbWarningAudible[depth]->click();
    EXPECT_FALSE(window->cbWarningAudible[time]->isChecked());
    EXPECT_EQ(window->Work().SwitchesA & 0x2, 0x2u);
    // The computer holds what was switched.
    const TDCSettings expected = window->Work();
    RunToEnd([&] { window->WriteBtnClick(); });
    RunToEnd([&] { window->ReadBtnClick(); });
    EXPECT_TRUE(window->Work().IsDepthLimitOn());
    EXPECT_TRUE(window->Work().IsDiveTimeLimitOn());
    EXPECT_EQ(window->Work().SwitchesA & 0x2, expected.SwitchesA & 0x2);
    EXPECT_FALSE(window->cbWarningAudible[time]->isChecked());
}

// The depth and dive-time warnings of models 18 and 19 switch on from their visual boxes: the
// capability word leaves both bits free, so both boxes are usable; each audible box and limit edit
// follows its warning, also after another model was connected.
TEST_F(DCSettingsWindow, TheLimitWarningsOfTheNewModelsSwitchOn) {
    for (const char* model : {"17", "18", "24", "18", "19"}) {
        SCOPED_TRACE(model);
        if (!window) {
            OpenWindow({"--model", model});
        } else {
            Prompts().queue(platform::Answer::No); // the switches are not saved
            ASSERT_NO_FATAL_FAILURE(ConnectNextComputer({"--model", model}));
        }
        ASSERT_EQ(window->Work().ModelCode, std::atoi(model));
        window->pcDCSettings->setCurrentWidget(window->tsWarnSet);
        if (window->Work().IsZenthra() || !window->Work().IsNewGeneration())
            continue;
        struct Row {
            TWarningRow row;
            TStepper* limit;
            bool (TDCSettings::*on)() const;
        } const rows[] = {
            {TWarningRow::MaxDepth, window->eDepthLimit, &TDCSettings::IsDepthLimitOn},
            {TWarningRow::DiveTime, window->eDiveTimeLimit, &TDCSettings::IsDiveTimeLimitOn}};
        for (const Row& r : rows) {
            SCOPED_TRACE(int(r.row));
            QCheckBox* visual = window->cbWarningVisual[int(r.row)];
            QCheckBox* audible = window->cbWarningAudible[int(r.row)];
            ASSERT_TRUE(visual->isEnabled());
            if (visual->isChecked())
                visual->click();
            EXPECT_FALSE((window->Work().*r.on)());
            EXPECT_FALSE(r.limit->isEnabled());
            EXPECT_FALSE(audible->isEnabled());
            visual->click();
            EXPECT_TRUE((window->Work().*r.on)());
            EXPECT_TRUE(r.limit->isEnabled());
            EXPECT_TRUE(audible->isEnabled());
            EXPECT_NE(r.limit->text(), "--");
        }
    }
}

// Filling the pages stores nothing back: a fresh-water limit of 4100 on model 18 stays 4100,
// though its edit steps by 5 m.
TEST_F(DCSettingsWindow, FillingThePagesChangesNoSetting) {
    OpenOnAComputerHolding({"--model", "18"}, [](TDCSettings& s) {
        s.SetSaltWater(false);
        s.SetFeet(false);
        s.SetDepthLimitOn(true);
        s.DepthLimit = 4100;
    });
    if (HasFatalFailure())
        return;
    EXPECT_EQ(window->Work().DepthLimit, 4100);
    EXPECT_EQ(window->eDepthLimit->text(), "40 m");
    EXPECT_TRUE(window->IsUnchanged());
}

// Model 17 end to end: the tank-1 O2, the owner text and the language are written, verified and
// held by the computer. The owner's first line ends with a two-byte character on its 31st byte,
// the last a line block carries.
TEST_F(DCSettingsWindow, Model17GasOwnerTextAndLanguageAreWritten) {
    OpenWindow({"--model", "17"});
    ASSERT_EQ(window->cbLanguage->count(), 3);
    // The names are shown as stored, blank-padded to 16 bytes.
    EXPECT_TRUE(window->cbLanguage->itemText(2).startsWith("Francais"));
    EXPECT_TRUE(window->cbLanguage->itemText(2).endsWith(" (3)"));
    const QString fits = QString(29, 'a') + QChar(0xE9);
    window->pcDCSettings->setCurrentWidget(window->tsPersonal);
    window->mOwner->setPlainText(fits + "\n" + QString(30, 'b'));
    window->cbLanguage->setCurrentIndex(2);
    window->pcDCSettings->setCurrentWidget(window->tsO2Set);
    window->eMix[0]->SetValue(32);
    ASSERT_EQ(window->Work().MixT1, 32);
    ASSERT_EQ(window->Work().Language, 3u);
    EXPECT_FALSE(window->IsUnchanged());

    RunToEnd([&] { window->WriteBtnClick(); });
    QCoreApplication::processEvents();
    EXPECT_FALSE(
        Prompts().texts().contains("Verify data failed (data not correctly set in DC) -- retry"))
        << Prompts().texts().join("|").toStdString();
    RunToEnd([&] { window->ReadBtnClick(); });
    const TDCSettings& w = window->Work();
    EXPECT_EQ(w.MixT1, 32);
    EXPECT_EQ(w.Language, 3u);
    EXPECT_EQ(window->cbLanguage->currentIndex(), 2);
    EXPECT_EQ(QString::fromStdString(TDCSettings::TextOf(w.OwnerText)),
              fits + "\r\n" + QString(30, 'b'));
    EXPECT_EQ(window->mOwner->toPlainText(), fits + "\n" + QString(30, 'b'));
    EXPECT_TRUE(window->IsUnchanged());
}

// Typed as a user types, each key is checked once it is done: a character that would put more
// bytes on a line than its block carries is refused with a message naming the field, and the
// line keeps what it had; the editor shows what the computer will hold.
TEST_F(DCSettingsWindow, AnOwnerLineRefusesTheCharactersPastItsRoomAsTyped) {
    OpenWindow({"--model", "17"});
    window->pcDCSettings->setCurrentWidget(window->tsPersonal);
    const QString a30(30, 'a'), b30(30, 'b');
    struct Case {
        QString typed, kept;
        int refused;
    } cases[] = {{a30 + QString::fromUtf8("\u00E9b"), a30 + "b", 1},
                 {b30 + QString::fromUtf8("\u20AC\u00FC"), b30, 2},
                 {QString(29, 'c') + QChar(0xE9), QString(29, 'c') + QChar(0xE9), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        window->mOwner->setPlainText("first\n");
        QCoreApplication::processEvents();
        Prompts().clear();
        window->mOwner->setFocus();
        QTest::keyClick(window->mOwner, Qt::Key_End, Qt::ControlModifier);
        for (const QChar ch : c.typed) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(window->mOwner, &key);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(window->mOwner->toPlainText().toStdString(), ("first\n" + c.kept).toStdString());
        EXPECT_EQ(QString::fromStdString(TDCSettings::TextOf(window->Work().OwnerText)),
                  "first\r\n" + c.kept);
        const QStringList warnings = Prompts().texts("warning");
        EXPECT_EQ(warnings.size(), c.refused);
        for (const QString& w : warnings)
            EXPECT_TRUE(w.startsWith("Owner information: a line holds 31 bytes"))
                << w.toStdString();
    }
    RunToEnd([&] { window->WriteBtnClick(); });
    EXPECT_EQ(window->mOwner->toPlainText(), "first\n" + cases[2].kept);
    EXPECT_TRUE(window->IsUnchanged());
}

// A line break typed at the end of the twentieth line is refused: the text keeps its twenty lines.
// The owner and emergency texts are stored as typed or pasted: a no-break space stays one, as
// the other unusual blanks do; a line break made with Shift+Return starts a line.
TEST_F(DCSettingsWindow, OwnerAndEmergencyTextsKeepEveryCharacterAsTyped) {
    OpenWindow({"--model", "17"});
    window->pcDCSettings->setCurrentWidget(window->tsPersonal);
    const std::string pasted = "a\xC2\xA0"
                               "b\xE2\x80\x8B"
                               "c\td";
    struct Field {
        QPlainTextEdit* editor;
        const std::string& stored;
    } fields[] = {{window->mOwner, window->Work().OwnerText},
                  {window->mEmergency, window->Work().EmergencyText}};
    for (const Field& f : fields) {
        SCOPED_TRACE(f.editor->objectName().toStdString());
        f.editor->setFocus();
        QTest::keySequence(f.editor, QKeySequence::SelectAll);
        QApplication::clipboard()->setText(QString::fromStdString(pasted));
        QTest::keySequence(f.editor, QKeySequence::Paste);
        QCoreApplication::processEvents();
        EXPECT_EQ(EditorTextOfField(f.stored), pasted);
        QTest::keyClick(f.editor, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(f.editor, QStringLiteral("e"));
        QCoreApplication::processEvents();
        EXPECT_EQ(EditorTextOfField(f.stored), pasted + "\ne");
    }
    EXPECT_TRUE(Prompts().texts().isEmpty()) << Prompts().texts().join("|").toStdString();
}

TEST_F(DCSettingsWindow, TheTwentyFirstOwnerLineIsRefused) {
    OpenWindow({"--model", "17"});
    QStringList lines;
    for (int i = 1; i <= 20; ++i)
        lines << QStringLiteral("line %1").arg(i);
    window->mOwner->setPlainText(lines.join('\n'));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Prompts().texts().isEmpty()) << Prompts().texts().join("|").toStdString();
    window->mOwner->setFocus();
    QTest::keyClick(window->mOwner, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(window->mOwner, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->mOwner->toPlainText(), lines.join('\n'));
    EXPECT_EQ(Prompts().texts("warning"),
              QStringList{"Owner information:\nSorry, just twenty lines "
                          "available.\nPress CLEAR to start from "
                          "scratch"});
    EXPECT_EQ(QString::fromStdString(TDCSettings::TextOf(window->Work().OwnerText)),
              lines.join("\r\n"));
}

// A paste into the owner or emergency text (at its end, into the text read from the computer)
// is checked once the paste is done, never inside the editor's own edit: one that breaks a line
// rule is refused whole with a message naming the field and the rule, and the text before it
// stays, shown and stored; one that keeps the rules is taken.
TEST_F(DCSettingsWindow, APasteThatBreaksATextRuleIsRefusedOnceItIsDone) {
    OpenWindow({"--model", "17"});
    window->pcDCSettings->setCurrentWidget(window->tsPersonal);
    QStringList lines(21, QStringLiteral("x"));
    struct Case {
        const char* name;
        QString paste;
        QString warning; // after the field's name; empty: taken
    } cases[] = {
        {"forty letters on the last line", QString(40, 'x'), ": a line holds 31 bytes"},
        {"twenty-one lines", lines.join('\n'), ":\nSorry, just twenty lines available."},
        {"a word that fits", QStringLiteral(" ok"), QString()},
    };
    struct Field {
        QPlainTextEdit* editor;
        const char* name;
        const std::string& stored;
    } fields[] = {{window->mOwner, "Owner information", window->Work().OwnerText},
                  {window->mEmergency, "Emergency information", window->Work().EmergencyText}};
    for (const Field& f : fields) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f.name) + ", " + c.name);
            for (int round = 0; round < 8; ++round) {
                Prompts().clear();
                const QString before = f.editor->toPlainText();
                ASSERT_FALSE(before.isEmpty()) << "the computer's text";
                f.editor->setFocus();
                QTest::keyClick(f.editor, Qt::Key_End, Qt::ControlModifier);
                QApplication::clipboard()->setText(c.paste);
                QTest::keySequence(f.editor, QKeySequence::Paste);
                EXPECT_TRUE(Prompts().texts().isEmpty()) << "nothing is shown inside the paste";
                QCoreApplication::processEvents();
                const QString name = QLatin1String(f.name);
                if (c.warning.isEmpty()) {
                    EXPECT_TRUE(Prompts().texts().isEmpty())
                        << Prompts().texts().join("|").toStdString();
                    EXPECT_EQ(f.editor->toPlainText().toStdString(),
                              (before + c.paste).toStdString());
                    // Back to the computer's text for the next round.
                    f.editor->setPlainText(before);
                    QCoreApplication::processEvents();
                    continue;
                }
                EXPECT_EQ(f.editor->toPlainText().toStdString(), before.toStdString());
                EXPECT_EQ(EditorTextOfField(f.stored), before.toStdString());
                ASSERT_EQ(Prompts().texts("warning").size(), 1)
                    << Prompts().texts().join("|").toStdString();
                EXPECT_TRUE(Prompts().texts("warning")[0].startsWith(name + c.warning))
                    << Prompts().texts("warning")[0].toStdString();
            }
        }
    }
    EXPECT_TRUE(window->IsUnchanged());
}

// The compass (a model-17 identifier with one): the auto-off arrows jump 15 s to 30 s to 60 s and
// back; west is negative.
TEST_F(DCSettingsWindow, CompassAutoOffStepsAndDeclination) {
    OpenWindow({"--model", "17", "--device-id", "72544314"}); // 0x0452F03A
    ASSERT_TRUE(window->eAutoOff->isEnabled());
    ASSERT_EQ(window->Work().AutoOffTime, 15);
    QStringList shown;
    for (const int step : {+1, +1, -1, -1, -1, -1}) {
        window->eAutoOff->stepBy(step);
        shown << window->eAutoOff->text();
    }
    EXPECT_EQ(shown, (QStringList{"30 s", "60 s", "30 s", "15 s", "10 s", "5 s"}));
    EXPECT_EQ(window->Work().AutoOffTime, 5);
    window->cbCmpsTmOnOff->setChecked(true);
    EXPECT_EQ(window->Work().AutoOffTime, 255);
    EXPECT_EQ(window->eAutoOff->text(), "--");
    window->cbCmpsTmOnOff->setChecked(false);
    EXPECT_EQ(window->Work().AutoOffTime, 5);

    window->rbDeclination.SetItem(1);
    window->eDeclination->SetValue(12);
    EXPECT_EQ(window->eDeclination->text(), QStringLiteral("12 \u00B0"));
    EXPECT_EQ(window->Work().Declination, -12);
    window->rbDeclination.SetItem(0);
    EXPECT_EQ(window->Work().Declination, 12);
}

TEST_F(DCSettingsWindow, WorkloadChoiceSetsItsBits) {
    OpenWindow({"--model", "17"});
    const TDCSettings read = window->Work();
    ASSERT_GT(window->cbWL->count(), 1);
    const int highest = window->cbWL->findText("Always highest");
    if (highest < 0)
        GTEST_SKIP() << "the simulated model offers no combined workload";
    window->cbWL->setCurrentIndex(highest);
    EXPECT_TRUE(window->Work().IsWorkloadHR());
    EXPECT_TRUE(window->Work().IsWorkloadResp());
    EXPECT_TRUE(window->Work().IsHeartRate());
    EXPECT_TRUE(window->Work().IsWorkloadHighest());
    EXPECT_TRUE(window->eMaxHR->isEnabled());
    EXPECT_EQ(window->eMaxHR->text(), QString::number(read.MaxHeartRate) + " bpm");
    window->cbWL->setCurrentIndex(window->cbWL->findText("Off"));
    EXPECT_FALSE(window->Work().IsWorkloadHR());
    EXPECT_TRUE(window->Work().IsHeartRate()); // "Off" keeps the heart-rate switch
    EXPECT_EQ(window->eMaxHR->text(), "--");
}

TEST_F(DCSettingsWindow, PPO2MaxOffNeedsTheSafetyCode) {
    OpenWindow({"--model", "17"});
    const TDCSettings read = window->Work();
    ASSERT_TRUE(read.IsPPO2MaxInForce());
    TypeCode("123");
    window->cbPPO2MaxOff->setChecked(true);
    EXPECT_FALSE(window->cbPPO2MaxOff->isChecked());
    EXPECT_EQ(window->Work().PPO2Max, read.PPO2Max);
    EXPECT_TRUE(window->Work().IsPPO2MaxInForce());

    TypeCode("742");
    window->cbPPO2MaxOff->setChecked(true);
    EXPECT_EQ(titles.last(), "Setting pp02max to OFF");
    EXPECT_EQ(RunTogether(shownTexts), QStringList{});
    EXPECT_TRUE(window->cbPPO2MaxOff->isChecked());
    EXPECT_EQ(window->Work().PPO2Max, 0xFFFF);
    EXPECT_EQ(window->Work().PPO2MaxUser, 0xFFFF);
    EXPECT_FALSE(window->Work().IsPPO2MaxInForce());
    EXPECT_EQ(window->lMOD[0]->text(), "--");
    EXPECT_EQ(window->ePO2MaxUser[0]->text(), "--");
    EXPECT_FALSE(window->ePO2MaxUser[0]->isEnabled());

    window->cbPPO2MaxOff->setChecked(false);
    EXPECT_EQ(window->Work().PPO2MaxUser, 1400);
    EXPECT_EQ(window->Work().PPO2Max, 1600);
    EXPECT_TRUE(window->Work().IsPPO2MaxInForce());
    EXPECT_NE(window->lMOD[0]->text(), "--");
}

// The Orvisto Rul 2G: tank D opens with the deco gas option; tank 1 raised into tank D's MOD
// steps back with the notice, the longer one while the option is off.
TEST_F(DCSettingsWindow, Rul2GTankOneStepsBackFromTankD) {
    OpenWindow({"--model", "18", "--device-id", "1030717438"}); // 0x3D6F7FFE
    ASSERT_TRUE(window->Work().IsOrvistoRul2G());
    ASSERT_TRUE(window->cbDecoGas->isVisible());
    window->cbDecoGas->setChecked(true);
    ASSERT_TRUE(window->eMix[2]->isEnabled());
    window->eMix[2]->SetValue(50);
    window->ePO2MaxUser[0]->SetValue(1400);
    window->ePO2MaxUser[2]->SetValue(1400);
    ASSERT_EQ(window->Work().GetMixT3(), 50);
    ASSERT_EQ(window->Work().PPO2MaxT3User, 1400);
    window->eMix[0]->SetValue(50);
    const int kept = window->Work().MixT1;
    EXPECT_LT(kept, 50);
    EXPECT_EQ(window->eMix[0]->Value(), kept);
    EXPECT_TRUE(Prompts().texts().contains(QString::fromStdString(gasrules::ModNotice(true))));
    window->cbDecoGas->setChecked(false);
    window->eMix[0]->SetValue(kept + 5);
    EXPECT_TRUE(Prompts().texts().contains(QString::fromStdString(gasrules::ModNotice(false))));
    EXPECT_EQ(window->Work().MixT1, kept);
}

// A unit change the user makes keeps the limit on the new unit's step: 40 m in salt water is
// 4100, shown as 130 ft and stored back as 4061.
// Every gas control that looks enabled changes a setting, and the computer holds what was set:
// each model's tank-1 ppO2 maximum, and the tanks switched off that a step up switches on (the
// Rul 2G's deco tank once its option is ticked).
TEST_F(DCSettingsWindow, EveryEnabledGasControlChangesItsSettingOnEachModel) {
    for (const char* model : {"16", "20", "24", "28", "18", "19", "17"}) {
        SCOPED_TRACE(model);
        OpenWindow({"--model", model});
        if (window->cbDecoGas->isVisible())
            window->cbDecoGas->click();
        int enabled = 0;
        // Model 17's tank-on boxes, first without PMG, then with it.
        for (const bool pmg : {false, true}) {
            if (pmg && !window->rbPMG.Box->isHidden() && window->rbPMG.Box->isEnabled())
                window->rbPMG.Button(0)->click();
            for (QCheckBox* box : {window->cbTankOnT3, window->cbTankOnT2}) {
                if (!box->isVisible() || !box->isEnabled())
                    continue;
                ++enabled;
                const TDCSettings before = window->Work();
                box->click();
                EXPECT_FALSE(window->Work().SameValues(before, false))
                    << box->objectName().toStdString() << " pmg " << pmg;
            }
        }
        for (int t = 0; t < 3; ++t)
            for (TStepper* e : {window->eMix[t], window->ePO2MaxUser[t], window->ePO2Max[t]}) {
                if (!e->isEnabled() || e->Minimum() == e->Maximum())
                    continue;
                ++enabled;
                const TDCSettings before = window->Work();
                // One way or the other: a step up may be set back by the MOD spacing.
                e->stepBy(e->Value() < e->Maximum() ? 1 : -1);
                if (window->Work().SameValues(before, false))
                    e->stepBy(-1);
                EXPECT_FALSE(window->Work().SameValues(before, false))
                    << e->objectName().toStdString();
                EXPECT_NE(e->text(), "--") << e->objectName().toStdString();
            }
        EXPECT_GT(enabled, 0);
        const TDCSettings expected = window->Work();
        RunToEnd([&] { window->WriteBtnClick(); });
        RunToEnd([&] { window->ReadBtnClick(); });
        EXPECT_TRUE(window->Work().SameValues(expected, false));
        if (window->Work().IsZenthra()) { // switched on by its boxes, with PMG
            EXPECT_TRUE(window->Work().GetTankOnT2());
        }
        EXPECT_FALSE(Prompts().texts().contains(
            "Verify data failed (data not correctly set in DC) -- retry"));
        window->close();
        ASSERT_TRUE(RunUntil([&] { return !monitor->ThreadRunning(); }));
        window.reset();
        monitor.reset();
        sims.clear();
    }
}

TEST_F(DCSettingsWindow, DepthLimitFollowsAUnitChange) {
    OpenWindow({"--model", "18"});
    ASSERT_TRUE(window->Work().IsSaltWater());
    QCheckBox* depth = window->cbWarningVisual[int(TWarningRow::MaxDepth)];
    if (!depth->isChecked())
        depth->click();
    ASSERT_TRUE(window->eDepthLimit->isEnabled());
    window->eDepthLimit->SetValue(40);
    EXPECT_EQ(window->Work().DepthLimit, 4100);
    window->gbUnitsOld.SetItem(1);
    EXPECT_EQ(window->eDepthLimit->text(), "130 ft");
    EXPECT_EQ(window->Work().DepthLimit, 4061);
}

// Every length the window shows follows either unit switch, there and back: the Other settings
// page's unit system and model 17's personalization buttons.
TEST_F(DCSettingsWindow, LengthsFollowEitherUnitSwitch) {
    struct Case {
        std::vector<std::string> args;
        TRadioGroup TDiveComputerSettings::*units;
        bool startInFeet; // what the computer holds
    };
    const Case cases[] = {
        {{"--model", "19"}, &TDiveComputerSettings::gbUnitsOld, false},
        {{"--model", "19"}, &TDiveComputerSettings::gbUnitsOld, true},
        {{"--model", "17"}, &TDiveComputerSettings::gbUnitsLength, false},
        {{"--model", "17"}, &TDiveComputerSettings::gbUnitsLength, true},
    };
    const auto deepest = [](bool feet) { return QString(feet ? "138 ft" : "42.1 m"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back() + (c.startInFeet ? " in feet" : " in metres"));
        OpenOnAComputerHolding(c.args, [&](TDCSettings& s) { s.SetFeet(c.startInFeet); });
        ASSERT_EQ(window->Work().MaxDepthEver, 4210);
        ASSERT_EQ(window->Work().IsFeet(), c.startInFeet);
        EXPECT_EQ(window->eMaxDepthEver->text(), deepest(c.startInFeet));
        for (bool feet : {!c.startInFeet, c.startInFeet}) {
            SCOPED_TRACE(feet ? "to feet" : "to metres");
            (window.get()->*c.units).SetItem(feet ? 1 : 0);
            const TDCSettings& w = window->Work();
            ASSERT_EQ(w.IsFeet(), feet);
            EXPECT_EQ(window->eMaxDepthEver->text(), deepest(feet));
            EXPECT_EQ(window->eAirP->text(), QString::fromStdString(AmbientPressureText(w)));
            EXPECT_TRUE(window->eAirP->text().endsWith(feet ? " psi" : " mbar"));
            const TOnStep depth = DepthLimitOnStep(w.DepthLimit, feet, w.IsSaltWater(),
                                                   w.IsZenthra() || w.IsOrvistoRul2G());
            EXPECT_EQ(window->eDepthLimit->Value(), depth.Position);
        }
        window->close();
        ASSERT_TRUE(RunUntil([&] { return !monitor->ThreadRunning(); }));
        window.reset();
        monitor.reset();
        sims.clear();
    }
}

// Tank 1 at 80 % on model 17 fixes both its maxima at 1.6 bar, with the notice once.
TEST_F(DCSettingsWindow, Model17TankOneAtEightyPercentFixesBothMaxima) {
    OpenWindow({"--model", "17", "--device-id", "71495802"}); // 0x0442F07A: O2 up to 100 %
    ASSERT_EQ(window->Work().PPO2Max, 1400);
    ASSERT_EQ(window->eMix[0]->Maximum(), 100);
    window->eMix[0]->SetValue(80);
    EXPECT_EQ(window->Work().PPO2Max, 1600);
    EXPECT_EQ(window->Work().PPO2MaxUser, 1600);
    EXPECT_EQ(window->ePO2Max[0]->Value(), 1600);
    EXPECT_EQ(window->ePO2MaxUser[0]->Value(), 1600);
    window->eMix[0]->SetValue(85);
    EXPECT_EQ(Prompts().texts().count(QLatin1String(gasrules::Mix80Notice)), 1);
}

// On the Rul 2G tank 1's user maximum lowered into tank D's MOD climbs back in 50 mbar steps.
TEST_F(DCSettingsWindow, Rul2GTankOneMaximumClimbsBackFromTankD) {
    OpenWindow({"--model", "18", "--device-id", "1030717438"}); // 0x3D6F7FFE
    window->cbDecoGas->setChecked(true);
    window->eMix[0]->SetValue(32);
    window->eMix[2]->SetValue(40);
    window->ePO2MaxUser[2]->SetValue(1400);
    ASSERT_EQ(window->Work().PPO2MaxT3User, 1400);
    window->ePO2MaxUser[0]->SetValue(1000);
    const TDCSettings& w = window->Work();
    EXPECT_EQ(w.PPO2MaxUser, 1250);
    EXPECT_EQ(window->ePO2MaxUser[0]->Value(), 1250);
    EXPECT_TRUE(gasrules::RespectsSpacing(w, 1400, 40, w.PPO2MaxUser, 32));
    EXPECT_TRUE(Prompts().texts().contains(QString::fromStdString(gasrules::ModNotice(true))));
}

// The Rul 2G's tank D opened without a mix: a higher user maximum raises its lowest position
// until the next mix lies 3 m above tank 1.
TEST_F(DCSettingsWindow, Rul2GUnsetTankDLowerLimitClimbs) {
    OpenWindow({"--model", "18", "--device-id", "1030717438"}); // 0x3D6F7FFE
    window->cbDecoGas->setChecked(true);
    ASSERT_EQ(window->Work().GetMixT3(), 0);
    const int before = window->eMix[2]->Minimum();
    window->ePO2MaxUser[2]->SetValue(1600);
    const TDCSettings& w = window->Work();
    const int lowest = window->eMix[2]->Minimum();
    EXPECT_GT(lowest, before);
    EXPECT_TRUE(gasrules::RespectsSpacing(w, w.PPO2MaxT3User, lowest + 1, w.PPO2MaxUser, w.MixT1));
    EXPECT_FALSE(gasrules::RespectsSpacing(w, w.PPO2MaxT3User, lowest, w.PPO2MaxUser, w.MixT1));
    EXPECT_EQ(w.GetMixT3(), 0);
    EXPECT_EQ(window->eMix[2]->text(), "--");
}

// Model 17: a tank switched on without a mix takes the mix it shows, at least tank 1's.
TEST_F(DCSettingsWindow, Model17TankSwitchedOnTakesAMix) {
    OpenWindow({"--model", "17"});
    window->rbPMG.SetItem(0);
    ASSERT_EQ(window->Work().GetMixT3(), 0);
    window->cbTankOnT3->setChecked(true);
    EXPECT_EQ(window->Work().GetMixT3(), window->Work().MixT1);
    EXPECT_EQ(window->eMix[2]->Value(), window->Work().MixT1);
    window->cbTankOnT2->setChecked(true);
    EXPECT_EQ(window->Work().GetMixT2(), window->Work().MixT1);
    EXPECT_TRUE(window->Work().GetTankOnT2());
}

// Model 17: tank 2's lowest position is no "off"; a mix below tank 1's is raised to it.
TEST_F(DCSettingsWindow, Model17TankTwoNeverBelowTankOne) {
    OpenWindow({"--model", "17"});
    window->rbPMG.SetItem(0);
    window->cbTankOnT3->setChecked(true);
    window->cbTankOnT2->setChecked(true);
    window->eMix[2]->SetValue(50);
    window->eMix[1]->SetValue(40);
    window->eMix[0]->SetValue(32);
    window->eMix[1]->SetValue(window->eMix[1]->Minimum());
    EXPECT_EQ(window->Work().GetMixT2(), 32);
    EXPECT_EQ(window->eMix[1]->Value(), 32);
    EXPECT_TRUE(window->Work().GetTankOnT2());
}

// The Rul 2G's tank D notice comes once, again after a mouse press on tank D's O2 edit.
TEST_F(DCSettingsWindow, Rul2GTankDNoticeOnceUntilTankDIsPressed) {
    OpenWindow({"--model", "18", "--device-id", "1030717438"}); // 0x3D6F7FFE
    window->cbDecoGas->setChecked(true);
    window->eMix[0]->SetValue(32);
    window->ePO2MaxUser[0]->SetValue(1400);
    window->ePO2MaxUser[2]->SetValue(1400);
    const QString notice = QString::fromStdString(gasrules::ModNotice(true));
    auto lowerTankD = [&] {
        window->eMix[2]->SetValue(50);
        window->eMix[2]->SetValue(33);
        EXPECT_GT(window->Work().GetMixT3(), 33);
    };
    lowerTankD();
    lowerTankD();
    EXPECT_EQ(Prompts().texts().count(notice), 1);
    const QPointF at(window->eMix[2]->rect().center());
    QMouseEvent press(QEvent::MouseButtonPress, at, window->eMix[2]->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->eMix[2], &press);
    lowerTankD();
    EXPECT_EQ(Prompts().texts().count(notice), 2);
}

// Keys for a text, a paste for one with a line break.
void KeysOrPaste(QWidget* w, const QString& text) {
    w->setFocus();
    if (text.contains(QLatin1Char('\n'))) {
        QApplication::clipboard()->setText(text);
        QTest::keySequence(w, QKeySequence::Paste);
    } else {
        QTest::keyClicks(w, text);
    }
}

// Hostile texts typed into every typed field of every page, one write per text: a text is kept as
// shown (cut to the computer's room with a message naming the field) and, written and read
// back, the window shows what the computer holds. The arrows' values take no typing.
TEST_F(DCSettingsWindow, EveryTypedFieldKeepsWhatItShowsThroughAWriteAndARead) {
    OpenWindow({"--model", "17"});
    for (const Hostile& h : HostileTexts()) {
        SCOPED_TRACE(h.Name);
        std::map<QString, QString> shown;
        std::map<QString, int> steps;
        for (int p = 0; p < window->pcDCSettings->count(); ++p) {
            window->pcDCSettings->setCurrentIndex(p);
            for (QWidget* w : window->pcDCSettings->widget(p)->findChildren<QWidget*>()) {
                if (!w->isVisible() || !w->isEnabled())
                    continue;
                const QString name = w->objectName();
                SCOPED_TRACE(name.toStdString());
                const QString text = h.Text.isNull() ? kTwoByte.repeated(31) : h.Text;
                const auto messages = [this] {
                    return Prompts().texts("warning") + Prompts().texts("error") +
                           Prompts().texts("information");
                };
                const qsizetype before = messages().size();
                if (auto* stepper = qobject_cast<TStepper*>(w)) {
                    const int value = stepper->Value();
                    const QString was = stepper->text();
                    KeysOrPaste(stepper, text);
                    EXPECT_EQ(stepper->Value(), value);
                    EXPECT_EQ(stepper->text(), was);
                    steps[name] = value;
                } else if (auto* picker = qobject_cast<QDateTimeEdit*>(w)) {
                    KeysOrPaste(picker, text);
                    EXPECT_TRUE(picker->dateTime().isValid());
                } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w);
                           memo && !memo->isReadOnly()) {
                    TypeAsUser(memo, text);
                    // The edit is checked once it is done.
                    QCoreApplication::processEvents();
                    shown[name] = memo->toPlainText();
                } else if (auto* line = qobject_cast<QLineEdit*>(w);
                           line && !line->isReadOnly() &&
                           !qobject_cast<QAbstractSpinBox*>(w->parentWidget())) {
                    TypeAsUser(line, text, false);
                    shown[name] = line->text();
                } else {
                    continue;
                }
                // A message about a typed text names its field.
                for (const QString& m : messages().mid(before))
                    EXPECT_TRUE(
                        m.contains(QRegularExpression(QStringLiteral("^[A-Z][^:]{1,40}[:\n]"))) ||
                        m.startsWith("Sorry"))
                        << "[" << m.toStdString() << "]";
            }
        }
        ASSERT_TRUE(shown.count("reOwnerText")) << "the owner's text was swept";
        RunToEnd([&] { window->WriteBtnClick(); });
        QCoreApplication::processEvents();
        EXPECT_FALSE(Prompts().texts().contains(
            "Verify data failed (data not correctly set in DC) -- retry"))
            << Prompts().texts().join("|").toStdString();
        RunToEnd([&] { window->ReadBtnClick(); });
        for (const auto& [name, text] : shown) {
            SCOPED_TRACE(name.toStdString());
            QWidget* w = window->findChild<QWidget*>(name);
            ASSERT_NE(w, nullptr);
            if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
                EXPECT_EQ(memo->toPlainText(), text);
            } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
                EXPECT_EQ(line->text(), text);
            }
        }
        for (const auto& [name, value] : steps)
            EXPECT_EQ(window->findChild<TStepper*>(name)->Value(), value) << name.toStdString();
        Prompts().clear();
    }
}

} // namespace

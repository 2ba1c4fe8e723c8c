// The main window's Transfer command against the simulated dive computer: the dives arrive in
// the open logbook.

#include "core/base/AppContext.h"
#include "core/base/settings/TransferSettings.h"
#include "core/shell/ui/ActionRegistry.h"
#include "core/store/StoreDives.h"
#include "core/ui/Main.h"
#include "dcsim/DcMemory.h"
#include "dcsim/DcSimulator.h"
#include "link/session/LinkSession.h"
#include "link/ui/LinkCommands.h"
#include "link/ui/LinkForms.h"
#include "link/ui/TransferSettingsDialog.h"
#include "platform/time/DateTime.h"
#include "support/FakeCalc.h"
#include "support/LogbookFixture.h"
#include "support/QtPrinters.h"
#include "support/StoredDiveChecks.h"
#include "support/ui/FormsTestApp.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The main window as the program block makes it for a transfer: the link's windows and commands.
TMainForm& MainWindowWithTransfer(TAppContext& context) {
    TMainForm& main = *Own(context, std::make_unique<TMainForm>());
    CreateTransferForms(context, &main);
    CreateLinkMonitorForm(context, &main);
    RegisterLinkCommands(main, *LinkSession());
    main.show();
    return main;
}

// A simulated computer in the rendezvous folder, serving until the test ends.
std::unique_ptr<dcsim::Simulator> StartedComputer(const std::vector<std::string>& args) {
    dcsim::Options o;
    bool help = false;
    std::string error;
    EXPECT_TRUE(dcsim::ParseOptions(args, o, help, error)) << error;
    auto sim = std::make_unique<dcsim::Simulator>(o);
    EXPECT_TRUE(sim->Start(error)) << error;
    return sim;
}

// Triggers the Transfer command and waits until the link is free again.
void RunTransfer(QAction* transferAction) {
    ASSERT_TRUE(transferAction->isEnabled());
    transferAction->trigger();
    QElapsedTimer clock;
    clock.start();
    while (!transferAction->isEnabled() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(FormsTest, TransferStoresTheComputersDives) {
    QTemporaryDir rendezvous;
    ::setenv("FATHOMLOG_IRDA_DIR", rendezvous.path().toLocal8Bit().constData(), 1);
    dcsim::Options o;
    bool help = false;
    std::string error;
    ASSERT_TRUE(dcsim::ParseOptions(
        {"--model", "16", "--dives", "3", "--clock", "2026-05-01 12:00:00"}, o, help, error))
        << error;
    dcsim::Simulator sim(o);
    ASSERT_TRUE(sim.Start(error)) << error;

    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    context.CalcFactory = fakeCalcFactory();
    QTemporaryDir dir;
    const QString file = dir.filePath("transfer.flb");
    TDiveData* opened = OpenNewContextLogbook(context, file);
    ASSERT_NE(opened, nullptr) << prompts.texts().join("|").toStdString();
    TDiveData& data = *opened;
    TMainForm& main = MainWindowWithTransfer(context);
    QAction* transferAction = main.Actions().Action("TransferAction");
    ASSERT_NE(transferAction, nullptr);

    auto transfer = [&] {
        ASSERT_TRUE(transferAction->isEnabled());
        transferAction->trigger();
        EXPECT_FALSE(transferAction->isEnabled()) << "busy while the link runs";
        QElapsedTimer clock;
        clock.start();
        while (!transferAction->isEnabled() && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
    };
    transfer();
    EXPECT_EQ(main.RxLabelDives->text(), "3 dive(s)") << "the status area follows the store";
    data.tblDive.refresh();
    EXPECT_EQ(data.tblDive.recordCount(), 3) << prompts.texts().join("|").toStdString();
    EXPECT_TRUE(prompts.log().empty()) << prompts.texts().join("|").toStdString();
    // Dated from the PC's time at the clock read: the dives lie before it, within the year.
    const double clockDay = DayOfDateTime(QDateTime::currentDateTime());
    for (int row = 0; row < data.tblDive.recordCount(); ++row) {
        double date = data.tblDive.valueAt(row, data.tblDive.field("Date").index()).toDouble();
        EXPECT_LE(date, clockDay);
        EXPECT_GT(date, clockDay - 365);
    }

    // New dives only: the request carries the last stored counter and nothing new arrives.
    transfer();
    data.tblDive.refresh();
    EXPECT_EQ(data.tblDive.recordCount(), 3);
    EXPECT_TRUE(prompts.texts().contains("No new dive data"))
        << prompts.texts().join("|").toStdString();
    sim.Stop();
    ::unsetenv("FATHOMLOG_IRDA_DIR");
}

// Every model the simulated computer serves (and model 24's older firmware with its shorter
// block): the Transfer command into an empty logbook stores each generated dive, a dive of its own
// whose stored values are what its profile records.
struct TGeneratedComputer {
    int Model;
    int Software; // 0: dcsim's default
};

class TransferGeneratedDives : public FormsTest,
                               public ::testing::WithParamInterface<TGeneratedComputer> {};

TEST_P(TransferGeneratedDives, StoresEachDiveAsItsProfileRecordsIt) {
    const int model = GetParam().Model;
    const int count = 20;
    QTemporaryDir rendezvous;
    ::setenv("FATHOMLOG_IRDA_DIR", rendezvous.path().toLocal8Bit().constData(), 1);
    std::vector<std::string> args = {"--model", std::to_string(model),
                                     "--dives", std::to_string(count),
                                     "--clock", "2026-05-01 12:00:00"};
    if (GetParam().Software > 0)
        args.insert(args.end(), {"--software", std::to_string(GetParam().Software)});
    dcsim::Options o;
    bool help = false;
    std::string error;
    ASSERT_TRUE(dcsim::ParseOptions(args, o, help, error)) << error;
    dcsim::Simulator sim(o);
    ASSERT_TRUE(sim.Start(error)) << error;

    platform::ScriptedPrompts prompts;
    TAppContext context(prompts); // the build's dive calculator, as the program has it
    QTemporaryDir dir;
    const QString file = dir.filePath("transfer.flb");
    ASSERT_NE(OpenNewContextLogbook(context, file), nullptr)
        << prompts.texts().join("|").toStdString();
    TMainForm& main = MainWindowWithTransfer(context);
    QAction* transferAction = main.Actions().Action("TransferAction");
    ASSERT_NE(transferAction, nullptr);
    ASSERT_NO_FATAL_FAILURE(RunTransfer(transferAction));
    sim.Stop();
    ::unsetenv("FATHOMLOG_IRDA_DIR");
    EXPECT_TRUE(prompts.log().empty()) << prompts.texts().join("|").toStdString();

    const std::vector<fixtures::TStoredDive> dives = fixtures::StoredDives(file);
    ASSERT_EQ(int(dives.size()), count) << prompts.texts().join("|").toStdString();
    std::set<double> dates, depths, times;
    for (std::size_t i = 0; i < dives.size(); ++i) {
        fixtures::ExpectAgreesWithProfile(dives[i], "model " + std::to_string(model) + ", dive " +
                                                        std::to_string(i + 1));
        dates.insert(dives[i].Date);
        depths.insert(dives[i].MaxDepth);
        times.insert(std::round(dives[i].DiveTime * 1440));
    }
    EXPECT_EQ(int(dates.size()), count);
    EXPECT_EQ(int(depths.size()), count) << "each dive goes to a depth of its own";
    EXPECT_EQ(int(times.size()), count) << "each dive lasts a time of its own";
}

INSTANTIATE_TEST_SUITE_P(EveryModel, TransferGeneratedDives,
                         ::testing::Values(TGeneratedComputer{16, 0}, TGeneratedComputer{17, 0},
                                           TGeneratedComputer{18, 0}, TGeneratedComputer{19, 0},
                                           TGeneratedComputer{20, 0}, TGeneratedComputer{24, 0},
                                           TGeneratedComputer{24, 9}, TGeneratedComputer{28, 0}),
                         [](const ::testing::TestParamInfo<TGeneratedComputer>& info) {
                             return "Model" + std::to_string(info.param.Model) +
                                    (info.param.Software > 0
                                         ? "Software" + std::to_string(info.param.Software)
                                         : std::string());
                         });

// "New Dives Only" asks the connected computer for the dives after its own newest stored one: a
// second computer's dives are not cut off by the first computer's newer ones, and back on the
// first computer only its one new dive comes.
TEST_F(FormsTest, NewDivesOnlyAsksEachComputerAfterItsOwnNewestDive) {
    QTemporaryDir rendezvous;
    ::setenv("FATHOMLOG_IRDA_DIR", rendezvous.path().toLocal8Bit().constData(), 1);
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    context.CalcFactory = fakeCalcFactory();
    QTemporaryDir dir;
    TDiveData* data = OpenNewContextLogbook(context, dir.filePath("computers.flb"));
    ASSERT_NE(data, nullptr) << prompts.texts().join("|").toStdString();
    TMainForm& main = MainWindowWithTransfer(context);
    QAction* transferAction = main.Actions().Action("TransferAction");
    ASSERT_NE(transferAction, nullptr);
    const QString changed =
        QStringLiteral("The dive computer has changed! Do you want to read with this computer?");

    // Each computer's generated dives end a day before its clock, two hours apart: the later
    // clocks put all but the newest dive of a computer before the other's newest.
    struct Step {
        std::vector<std::string> Computer;
        bool Changed;
        int Stored; // dives in the logbook afterwards
    } steps[] = {
        {{"--model", "24", "--serial", "2400", "--dives", "3", "--clock", "2026-05-01 12:00:00"},
         false,
         3},
        {{"--model", "17", "--serial", "1700", "--dives", "4", "--clock", "2026-05-01 14:00:00"},
         true,
         7},
        {{"--model", "24", "--serial", "2400", "--dives", "4", "--clock", "2026-05-01 14:00:00"},
         false,
         8},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("model " + step.Computer[1] + ", " + step.Computer[7]);
        prompts.clear();
        if (step.Changed)
            prompts.queue(platform::Answer::Yes);
        std::unique_ptr<dcsim::Simulator> sim = StartedComputer(step.Computer);
        RunTransfer(transferAction);
        sim->Stop();
        EXPECT_EQ(prompts.texts("yesNo").contains(changed), step.Changed)
            << prompts.texts().join("|").toStdString();
        data->tblDive.refresh();
        EXPECT_EQ(data->tblDive.recordCount(), step.Stored)
            << prompts.texts().join("|").toStdString();
    }
    ::unsetenv("FATHOMLOG_IRDA_DIR");
}

namespace {

std::uint32_t U32(const QByteArray& b, qsizetype at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | std::uint8_t(b[at + i]);
    return v;
}

void PutU32(QByteArray& b, qsizetype at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i));
}

// The first `count` records of a memory image, their time counters counted again from `first`,
// two hours apart: dives made under a clock set back.
QByteArray RecordsUnderAResetClock(const dcsim::Bytes& image, int count, std::uint32_t first) {
    const QByteArray all(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
    QByteArray records;
    qsizetype at = 4;
    for (int i = 0; i < count && at + 12 <= all.size(); ++i) {
        QByteArray record = all.mid(at, U32(all, at + 4));
        PutU32(record, 8, first + std::uint32_t(i) * 14400u);
        records += record;
        at += record.size();
    }
    return records;
}

} // namespace

// A memory joined from dives under two clocks: the computer's clock was reset (a battery change),
// dives were made under the reset clock, and the clock was set right again. New Dives Only asks
// after the newest stored dive, past the dives made in between: it says that they wait and that
// All Dives reads them, instead of "No new dive data"; All Dives stores them and nothing twice,
// and then nothing waits.
TEST_F(FormsTest, NewDivesOnlyTellsOfTheDivesMadeUnderAResetClock) {
    QTemporaryDir rendezvous;
    ::setenv("FATHOMLOG_IRDA_DIR", rendezvous.path().toLocal8Bit().constData(), 1);
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    context.CalcFactory = fakeCalcFactory();
    QTemporaryDir dir;
    TDiveData* data = OpenNewContextLogbook(context, dir.filePath("clock.flb"));
    ASSERT_NE(data, nullptr) << prompts.texts().join("|").toStdString();
    TMainForm& main = MainWindowWithTransfer(context);
    QAction* transferAction = main.Actions().Action("TransferAction");
    ASSERT_NE(transferAction, nullptr);
    const auto stored = [&] {
        data->tblDive.refresh();
        return data->tblDive.recordCount();
    };
    const std::vector<std::string> computer = {"--model", "16", "--serial", "1600"};
    const auto transfer = [&](std::vector<std::string> args) {
        args.insert(args.begin(), computer.begin(), computer.end());
        prompts.clear();
        std::unique_ptr<dcsim::Simulator> sim = StartedComputer(args);
        RunTransfer(transferAction);
        sim->Stop();
        return sim->Memory();
    };
    const auto messages = [&] {
        QStringList texts = prompts.texts();
        texts.removeAll(QString()); // the beeps
        return texts;
    };

    // Three dives under the right clock, stored.
    const dcsim::Bytes first = transfer({"--dives", "3", "--clock", "2026-05-01 12:00:00"});
    ASSERT_EQ(stored(), 3) << prompts.texts().join("|").toStdString();

    // Two more under the reset clock, then the clock set right.
    QByteArray image(reinterpret_cast<const char*>(first.data()), qsizetype(first.size()));
    image += RecordsUnderAResetClock(first, 2, 7200);
    PutU32(image, 0, std::uint32_t(image.size()));
    const QString memory = dir.filePath("memory.bin");
    {
        QFile f(memory);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(image);
    }
    const std::vector<std::string> joined = {"--memory", memory.toStdString(), "--clock",
                                             "2026-06-01 12:00:00"};
    const QString waiting =
        QStringLiteral("The dive computer holds dives older than the last one stored that the "
                       "logbook does not hold (made while its clock was set wrong, deleted from "
                       "the logbook or too shallow). Dives > Transfer... with All Dives reads "
                       "them; the dives the logbook holds are not stored twice.");

    transfer(joined);
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(messages(), QStringList{waiting});

    TransferSettingsDialog()->RdBtnAllDives->setChecked(true);
    transfer(joined);
    TransferSettingsDialog()->RdBtnNewerDives->setChecked(true);
    EXPECT_EQ(stored(), 5);
    EXPECT_TRUE(prompts.log().empty()) << prompts.texts().join("|").toStdString();

    transfer(joined);
    EXPECT_EQ(stored(), 5);
    EXPECT_EQ(messages(), QStringList{"No new dive data"});
    ::unsetenv("FATHOMLOG_IRDA_DIR");
}

// The Transfer Settings dialog refuses a depth limit it cannot keep, when the field is left and at
// OK: the refusal names the field and the range, the old limit stays shown and the dialog stays
// open; an accepted limit is stored as the store will use it.
TEST_F(FormsTest, TransferSettingsRefuseALimitOutsideItsRange) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    context.Locale.DecimalSeparator = '.';
    context.Locale.ThousandSeparator = ',';
    TTransferSettings{true, 500, false}.Write();
    TTransferSettingsDialog dialog;
    QLineEdit* edit = dialog.EditShallow;
    const auto type = [&](const QString& text) {
        edit->setText(text);
        edit->setModified(true);
    };
    const QString outside =
        QStringLiteral("Discard dives shallower than: %1 is outside the range 0 m to 655.35 m.");
    QStringList shown;
    bool stillOpen = false;
    QTimer::singleShot(0, &dialog, [&] {
        shown << edit->text();
        type(QStringLiteral("-5"));
        emit edit->editingFinished();
        shown << edit->text();
        type(QStringLiteral("700"));
        dialog.accept();
        shown << edit->text();
        stillOpen = dialog.isVisible();
        type(QStringLiteral("60 ft"));
        dialog.accept();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(shown, (QStringList{"5.0 m", "5.0 m", "5.0 m"}));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(prompts.texts("warning"), (QStringList{outside.arg("-5"), outside.arg("700")}));
    EXPECT_EQ(TTransferSettings::Read().ShallowTag, 1829);
    EXPECT_EQ(TStoreOptions::Read().ShallowLimitCm, 1829);

    // Left unchanged, the shown text is not read again: 2.26 m stays 2.26 m, not 2.3 m.
    TTransferSettings{true, 226, false}.Write();
    QTimer::singleShot(0, &dialog, [&] {
        emit edit->editingFinished();
        dialog.accept();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(TTransferSettings::Read().ShallowTag, 226);
}

namespace {

// The main window with a new logbook open and its Transfer command; each transfer runs against a
// computer started for it.
struct TransferBench {
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    QTemporaryDir rendezvous, dir;
    TDiveData* data = nullptr;
    QAction* transferAction = nullptr;

    TransferBench() {
        ::setenv("FATHOMLOG_IRDA_DIR", rendezvous.path().toLocal8Bit().constData(), 1);
        context.CalcFactory = fakeCalcFactory();
        data = OpenNewContextLogbook(context, dir.filePath("bench.flb"));
        if (data)
            transferAction = MainWindowWithTransfer(context).Actions().Action("TransferAction");
    }
    ~TransferBench() { ::unsetenv("FATHOMLOG_IRDA_DIR"); }

    int Stored() {
        data->tblDive.refresh();
        return data->tblDive.recordCount();
    }
    // The boxes the user saw, without the beeps.
    QStringList Messages() const {
        QStringList texts = prompts.texts();
        texts.removeAll(QString());
        return texts;
    }
    dcsim::Bytes Transfer(std::vector<std::string> args, bool allDives = false) {
        prompts.clear();
        std::unique_ptr<dcsim::Simulator> sim = StartedComputer(args);
        TransferSettingsDialog()->RdBtnAllDives->setChecked(allDives);
        TransferSettingsDialog()->RdBtnNewerDives->setChecked(!allDives);
        RunTransfer(transferAction);
        TransferSettingsDialog()->RdBtnNewerDives->setChecked(true);
        sim->Stop();
        return sim->Memory();
    }
    // A memory of these records as the computer's --memory file.
    QString MemoryFile(const QList<QByteArray>& records) {
        QByteArray image(4, '\0');
        for (const QByteArray& r : records)
            image += r;
        PutU32(image, 0, std::uint32_t(image.size()));
        const QString path = dir.filePath(QStringLiteral("memory%1.bin").arg(++files));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(image);
        return path;
    }
    int files = 0;
};

// The records of a memory image.
QList<QByteArray> RecordsOf(const dcsim::Bytes& memory) {
    const QByteArray all(reinterpret_cast<const char*>(memory.data()), qsizetype(memory.size()));
    QList<QByteArray> records;
    for (qsizetype at = 4; at + 12 <= all.size(); at += records.back().size())
        records << all.mid(at, U32(all, at + 4));
    return records;
}

} // namespace

// A memory that holds one record twice, byte for byte: once the logbook holds its dives nothing
// waits, and New Dives Only says "No new dive data", as does every later transfer.
TEST_F(FormsTest, ARecordHeldTwiceInTheMemoryLeavesNothingWaiting) {
    TransferBench bench;
    ASSERT_NE(bench.transferAction, nullptr) << bench.prompts.texts().join("|").toStdString();
    const std::vector<std::string> computer = {"--model", "16", "--serial", "1600"};
    const auto with = [&](std::vector<std::string> args) {
        args.insert(args.begin(), computer.begin(), computer.end());
        return args;
    };
    const QList<QByteArray> r =
        RecordsOf(bench.Transfer(with({"--dives", "3", "--clock", "2026-05-01 12:00:00"})));
    ASSERT_EQ(r.size(), 3);
    ASSERT_EQ(bench.Stored(), 3) << bench.Messages().join("|").toStdString();
    const std::vector<std::string> twice =
        with({"--memory", bench.MemoryFile({r[0], r[1], r[1], r[2]}).toStdString(), "--clock",
              "2026-06-01 12:00:00"});
    for (bool allDives : {false, true, false}) {
        SCOPED_TRACE(allDives ? "All Dives" : "New Dives Only");
        bench.Transfer(twice, allDives);
        EXPECT_EQ(bench.Stored(), 3);
        EXPECT_EQ(bench.Messages(), allDives ? QStringList{} : QStringList{"No new dive data"});
    }
}

// A record that cannot be read ends what is stored of the memory, and the user is told, at each
// transfer, how much of the memory could not be read; "No new dive data" never stands in its place.
TEST_F(FormsTest, ARecordThatCannotBeReadIsToldAtEveryTransfer) {
    TransferBench bench;
    ASSERT_NE(bench.transferAction, nullptr) << bench.prompts.texts().join("|").toStdString();
    QList<QByteArray> r = RecordsOf(dcsim::GenerateImage(16, 0, 30, 4, 400, 1000000));
    ASSERT_EQ(r.size(), 4);
    r[1][0] = 0; // its marker
    const QString told =
        QStringLiteral("The dive computer's memory holds a record that cannot be read: the %1 "
                       "bytes from it to the end were not read, and no dive in them is stored.")
            .arg(r[1].size() + r[2].size() + r[3].size());
    const std::vector<std::string> damaged = {"--model",  "16",
                                              "--serial", "1601",
                                              "--clock",  "2026-05-01 12:00:00",
                                              "--memory", bench.MemoryFile(r).toStdString()};
    bench.Transfer(damaged);
    EXPECT_EQ(bench.Stored(), 1);
    EXPECT_EQ(bench.Messages(), QStringList{told});
    for (bool allDives : {false, true}) {
        SCOPED_TRACE(allDives ? "All Dives" : "New Dives Only");
        bench.Transfer(damaged, allDives);
        EXPECT_EQ(bench.Stored(), 1);
        EXPECT_EQ(bench.Messages(), QStringList{told});
    }
}

// The main window's Transfer command against the simulated dive computer: the dives arrive in
// the open logbook.

#include "core/base/AppContext.h"
#include "core/shell/ui/ActionRegistry.h"
#include "core/ui/Main.h"
#include "dcsim/DcSimulator.h"
#include "link/session/LinkSession.h"
#include "link/ui/LinkCommands.h"
#include "link/ui/LinkForms.h"
#include "platform/time/DateTime.h"
#include "support/FakeCalc.h"
#include "support/LogbookFixture.h"
#include "support/StoredDiveChecks.h"
#include "support/ui/FormsTestApp.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>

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

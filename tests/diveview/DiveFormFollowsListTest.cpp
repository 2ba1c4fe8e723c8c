// The dive window on the data module's dive list: whatever leaves the list without a dive (a new
// logbook, another logbook without dives, a filter, deleting the last dive) leaves the window
// without one too, never on the dive of before.

#include "core/store/DiveCommands.h"
#include "demodives/SyntheticDives.h"
#include "diveview/ui/DiveForm.h"
#include "platform/dialogs/Prompts.h"
#include "print/ui/DiveSnapshot.h"
#include "support/FakeCalc.h"
#include "support/LogbookFixture.h"

#include <QLabel>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test starts with dive 8 shown by a form that follows the dive list of a logbook opened
// through the application context; any question the code asks goes to the scripted prompts, whose
// log a test can check.
class DiveFormFollowsListTest : public ::testing::Test {
protected:
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    QTemporaryDir dir;
    TDiveData* data = nullptr;
    // Declared last, so it is destroyed first, before the context it follows.
    TDiveForm form{fakeCalcFactory()};

    // A logbook holding dive 8 of a Kesto Mek with its profile.
    QString logbookWithADive(const QString& name) {
        const QString file = dir.filePath(name);
        platform::db::Connection db;
        MakeLogbook(file, db);
        demodives::TSyntheticDive d;
        // Model 16 is repeated as the row's DiveComputerType and in the pre-dive block length, so
        // the stored profile and log are made for the same computer.
        d.ModelType = 16;
        d.BottomMinutes = 5;
        // Dive number 8 is what expectDiveShown reads back from the number label.
        Exec(db,
             QStringLiteral("INSERT INTO Dives (DiveNumber, Date, MaxDepth, DiveComputerType, "
                            "Profile, Log) VALUES (8, 45000, 18, 16, :profile, :log)"),
             {{":profile", demodives::SyntheticStream(d)},
              {":log", demodives::SyntheticBlock(d, PreDiveBlockLength(16))}});
        return file;
    }
    QString emptyLogbook(const QString& name) {
        const QString file = dir.filePath(name);
        platform::db::Connection db;
        MakeLogbook(file, db);
        return file;
    }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        data = OpenContextLogbook(context, logbookWithADive("first.flb"));
        ASSERT_NE(data, nullptr);
        // Ties the form to the data's dive list, so later list changes reach it without the test
        // refreshing it.
        FollowDiveList(form, *data);
        form.resize(900, 560);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.ResetZoom();
        form.RefreshDive();
    }

    void expectDiveShown() {
        EXPECT_TRUE(form.View().HasProfile());
        EXPECT_FALSE(form.View().Shown().IsEmpty());
        EXPECT_EQ(form.windowTitle(), "Dive  [Corvane Kesto Mek]");
        EXPECT_EQ(form.LabelDiveNumber->text(), "8");
        // A decoded profile gives the first trace more than one point, which tells a shown dive
        // apart from the empty chart.
        EXPECT_GT(form.FMGraph->MultGraph.Trace(0)->X.size(), 1u);
    }
    void expectNoDiveShown() {
        const TDisplay& display = form.Display->Display;
        EXPECT_FALSE(form.View().HasProfile());
        EXPECT_TRUE(form.View().Shown().IsEmpty()) << "the editor and exports read no dive";
        EXPECT_EQ(form.windowTitle(), "Dive");
        EXPECT_EQ(form.LabelDiveNumber->text(), "");
        EXPECT_EQ(form.LbAvDepth->text(), "");
        EXPECT_EQ(form.FMGraph->MultGraph.Trace(0)->X.size(), 1u); // the point (0, 0)
        // The display goes back to the dsDCZ type with its no-profile sign and zero time and
        // depth, not the readings of the dive before.
        EXPECT_EQ(display.LCDType(), dsDCZ);
        EXPECT_TRUE(display.Orvisto.NoProfileSign);
        EXPECT_EQ(display.Orvisto.DiveTime, 0);
        EXPECT_EQ(display.Orvisto.MaxDepth, 0);
        // The dive report prints the window as it stands.
        const print::DiveWindowSnapshot printed = SnapshotOfDiveWindow(form, *data);
        EXPECT_EQ(printed.caption, "Dive");
        EXPECT_EQ(printed.Field("DiveNumber"), "");
        EXPECT_EQ(printed.chart->MultGraph.Trace(0)->X.size(), 1u);
    }
};

TEST_F(DiveFormFollowsListTest, NoDiveLeftInTheListLeavesNoneInTheWindow) {
    struct Case {
        const char* name;
        std::function<void()> change;
    } const cases[] = {
        {"File > New", [&] { data->NewLogbook(dir.filePath("new.flb")); }},
        {"Open of a logbook without dives",
         [&] { ASSERT_TRUE(data->OpenLogbook(emptyLogbook("empty.flb"))); }},
        {"a filter that leaves no dive",
         [&] {
             // Only dive 8 exists, so DiveNumber > 8 matches none.
             data->List.SetDiveFilter("WHERE Dives.DiveNumber > :n", {{":n", 8}});
         }},
        {"Delete of the last dive", [&] { DeleteDives(*data, {data->tblDive.bookmark()}); }},
    };
    // Numbers each case's logbook file, so no case reopens a file an earlier case changed, for
    // example by deleting its dive.
    int logbooks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each from a logbook showing its dive.
        ASSERT_TRUE(data->OpenLogbook(logbookWithADive(QString("dive%1.flb").arg(++logbooks))));
        // Clears any filter an earlier case set, so the new logbook's dive 8 is in the list.
        data->List.SetDiveFilter(QString());
        expectDiveShown();
        c.change();
        // An inactive table counts as empty, so the check holds whether the change closed the
        // table or left it with no rows.
        ASSERT_EQ(data->tblDive.isActive() ? data->tblDive.recordCount() : 0, 0);
        expectNoDiveShown();
    }
    // No case may ask a question, the deletion included; on failure the texts that were asked are
    // printed, joined by '|'.
    EXPECT_TRUE(prompts.log().empty()) << prompts.texts().join('|').toStdString();
}

// Another logbook is opened: its dive is shown, with no decoded profile of the logbook before.
TEST_F(DiveFormFollowsListTest, ALogbookOpenedLeavesNoProfileOfTheOneBefore) {
    expectDiveShown();
    const QString other = dir.filePath("other.flb");
    {
        platform::db::Connection db;
        MakeLogbook(other, db);
        // Dive 3 has only a row, with no profile or log.
        Exec(db, QStringLiteral("INSERT INTO Dives (DiveNumber, Date, MaxDepth, DiveTime) "
                                "VALUES (3, 45100, 12, 0.025)"));
    }
    ASSERT_TRUE(data->OpenLogbook(other));
    EXPECT_FALSE(form.View().HasProfile());
    EXPECT_TRUE(form.View().Shown().IsEmpty());
    EXPECT_EQ(form.LabelDiveNumber->text(), "3");
    // DiveTime is a fraction of a day: 0.025 × 1440 gives the 36 minutes, taken from the row since
    // no profile is decoded.
    EXPECT_EQ(form.Display->Display.Orvisto.DiveTime, 36);
}

} // namespace

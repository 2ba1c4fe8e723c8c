// The statistics window on a small logbook: its grids after the Statistic command, a title click
// re-sorting one grid, the dive list's filter followed while shown, and the grids emptied on close.

#include "logbook/stats/ui/StatisticForm.h"
#include "core/base/AppContext.h"
#include "core/shell/MainRules.h"
#include "core/ui/Main.h"
#include "support/LogbookFixture.h"
#include "support/ui/FormsTestApp.h"

#include <QAction>
#include <QTableWidget>

TEST_F(FormsTest, StatisticWindowFollowsTheDivesShown) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    QTemporaryDir dir;
    TDiveData* data = OpenNewContextLogbook(
        context, dir.filePath("stat.flb"),
        {"INSERT INTO Dives (Idx, DiveNumber, MaxDepth, DiveTime) VALUES (11, 1, 10.0, 0.04), "
         "(12, -1, 35.0, 0.03), (13, -1, 12.0, 0.02)",
         "INSERT INTO Buddy (Idx, Text) VALUES (1, 'Zoe'), (2, 'Anna')",
         "INSERT INTO BuddyRelation (DiveIdx, Idx) VALUES (11, 1), (12, 2), (13, 2)"});
    ASSERT_NE(data, nullptr) << prompts.texts().join("|").toStdString();
    TMainForm& main = *Own(context, std::make_unique<TMainForm>());
    TStatisticForm& form = *CreateStatisticForm(context, &main);
    RegisterStatisticCommands(main);
    main.show();

    QAction* statistic = main.findChild<QAction*>("StatisticAction");
    ASSERT_TRUE(statistic->isEnabled());
    statistic->trigger();
    ASSERT_TRUE(form.isVisible());
    QTableWidget* depth = form.Grid("Depth Range");
    ASSERT_EQ(depth->rowCount(), 14);
    EXPECT_EQ(depth->item(0, 0)->text(), "All");
    EXPECT_EQ(depth->item(0, 1)->text(), "3");
    EXPECT_EQ(depth->item(2, 0)->text(), "10 ... 20 m");
    EXPECT_EQ(depth->item(2, 1)->text(), "2");

    QTableWidget* buddies = form.Grid("Buddy");
    form.ClickTitle("Buddy", 1);
    EXPECT_EQ(form.SortTag("Buddy"), 2);
    ASSERT_EQ(buddies->rowCount(), 2);
    EXPECT_EQ(buddies->item(0, 0)->text(), "Anna");
    form.ClickTitle("Buddy", 1);
    EXPECT_EQ(form.SortTag("Buddy"), -2);
    EXPECT_EQ(buddies->item(0, 0)->text(), "Zoe");
    form.ClickTitle("Depth Range", 0);
    EXPECT_EQ(depth->item(13, 0)->text(), "All");

    // The list narrowed to the dives numbered -1: both count, by key.
    data->List.SetDiveFilter("WHERE Dives.DiveNumber = :n", {{":n", -1}});
    EXPECT_EQ(depth->item(13, 1)->text(), "2");
    EXPECT_EQ(form.NitroxText(), "0");

    form.close();
    EXPECT_EQ(depth->rowCount(), 0);
    EXPECT_EQ(buddies->rowCount(), 0);
}

TEST_F(FormsTest, StatisticWindowCentresOnItsFirstShowAndThenKeepsItsPlace) {
    QWidget main;
    main.setGeometry(20, 30, 700, 560);
    main.show();
    QPoint moved;
    {
        TStatisticForm form(&main);
        form.show();
        EXPECT_EQ(form.pos(), FirstShowPosition(main.frameGeometry(), form.frameGeometry().size()));
        form.move(form.pos() + QPoint(-15, 12));
        moved = form.pos();
        form.close();
    }
    TStatisticForm again(&main);
    again.show();
    EXPECT_EQ(again.pos(), moved);
}

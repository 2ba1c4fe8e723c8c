// The statistics window on a small logbook: its grids after the Statistic command, a title click
// re-sorting one grid, the dive list's filter followed while shown, the grids emptied on close,
// the main window's Select command disabled meanwhile, and its pages chosen from wrapping rows.

#include "logbook/stats/ui/StatisticForm.h"
#include "core/base/AppContext.h"
#include "core/shell/MainRules.h"
#include "core/shell/ui/ActionRegistry.h"
#include "core/store/DiveCommands.h"
#include "core/ui/Main.h"
#include "support/LogbookFixture.h"
#include "support/ui/FormsTestApp.h"
#include "support/ui/WaysOut.h"

#include "logbook/stats/ui/PageSelector.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>

// The logbook holds three dives at 10, 35 and 12 m. Dives 12 and 13 are numbered -1. Buddy key 1
// (Zoe) goes with dive 11, and key 2 (Anna) goes with dives 12 and 13.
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
    // On a failed open, the texts the prompts received, joined by "|", say why.
    ASSERT_NE(data, nullptr) << prompts.texts().join("|").toStdString();
    TMainForm& main = *Own(context, std::make_unique<TMainForm>());
    TStatisticForm& form = *CreateStatisticForm(context, &main);
    RegisterStatisticCommands(main);
    main.show();

    QAction* statistic = main.findChild<QAction*>("StatisticAction");
    QAction* select = main.findChild<QAction*>("SelectAction");
    // Select is bound with an empty action and enabled only while a logbook is open. That makes it
    // enabled before Statistic runs, so the check after the trigger shows the statistics window
    // disabling it.
    main.Actions().Bind(
        select, [] {}, [&main] { return main.LogbookOpen(); });
    ASSERT_TRUE(statistic->isEnabled());
    ASSERT_TRUE(select->isEnabled());
    statistic->trigger();
    ASSERT_TRUE(form.isVisible());
    EXPECT_FALSE(select->isEnabled()) << "no selection while the statistics are shown";
    QTableWidget* depth = form.Grid("Depth Range");
    // The grid has 14 rows, with "All" first counting every dive. Row 2, "10 ... 20 m", counts the
    // dives at 10.0 and 12.0 m but not the one at 35.0, so it shows 2.
    ASSERT_EQ(depth->rowCount(), 14);
    EXPECT_EQ(depth->item(0, 0)->text(), "All");
    EXPECT_EQ(depth->item(0, 1)->text(), "3");
    EXPECT_EQ(depth->item(2, 0)->text(), "10 ... 20 m");
    EXPECT_EQ(depth->item(2, 1)->text(), "2");

    QTableWidget* buddies = form.Grid("Buddy");
    // Column 1 is the count column, and clicking it gives sort tag 2 with Anna (2 dives) ahead of
    // Zoe (1). A second click on the same title flips the tag to -2 and reverses the rows.
    form.ClickTitle("Buddy", 1);
    EXPECT_EQ(form.SortTag("Buddy"), 2);
    ASSERT_EQ(buddies->rowCount(), 2);
    EXPECT_EQ(buddies->item(0, 0)->text(), "Anna");
    form.ClickTitle("Buddy", 1);
    EXPECT_EQ(form.SortTag("Buddy"), -2);
    EXPECT_EQ(buddies->item(0, 0)->text(), "Zoe");
    // Sorting the Depth Range grid by its first column moves "All" from row 0 to the last row, 13.
    // The row checks after the filter rely on that.
    form.ClickTitle("Depth Range", 0);
    EXPECT_EQ(depth->item(13, 0)->text(), "All");

    // The list narrowed to the dives numbered -1: both count, by key.
    data->List.SetDiveFilter("WHERE Dives.DiveNumber = :n", {{":n", -1}});
    // "All" stays in row 13 and now counts only dives 12 and 13, so the sort order outlives the
    // refill.
    EXPECT_EQ(depth->item(13, 1)->text(), "2");
    EXPECT_EQ(form.NitroxText(), "0");

    // Closing empties both grids and gives Select back. The next trigger and hide show that hiding
    // also re-enables Select.
    form.close();
    EXPECT_EQ(depth->rowCount(), 0);
    EXPECT_EQ(buddies->rowCount(), 0);
    EXPECT_TRUE(select->isEnabled());
    statistic->trigger();
    EXPECT_FALSE(select->isEnabled());
    form.hide();
    EXPECT_TRUE(select->isEnabled());
}

// Another logbook opened while the window is shown: its figures, grouped by the new logbook's
// texts (a key kept from the old one would name another row).
TEST_F(FormsTest, StatisticWindowFollowsAnotherLogbook) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    QTemporaryDir dir;
    {
        // b.flb is built in its own block with its buddy keys swapped against a.flb: key 1 is Anna
        // here and Zoe there. Both of its dives go with key 1.
        platform::db::Connection db;
        MakeLogbook(dir.filePath("b.flb"), db);
        for (const char* sql :
             {"INSERT INTO Dives (Idx, DiveNumber, MaxDepth) VALUES (1, 1, 5.0), (2, 2, 6.0)",
              "INSERT INTO Buddy (Idx, Text) VALUES (1, 'Anna'), (2, 'Zoe')",
              "INSERT INTO BuddyRelation (DiveIdx, Idx) VALUES (1, 1), (2, 1)"})
            Exec(db, sql);
    }
    TDiveData* data =
        OpenNewContextLogbook(context, dir.filePath("a.flb"),
                              {"INSERT INTO Dives (Idx, DiveNumber, MaxDepth) VALUES (1, 1, 25.0)",
                               "INSERT INTO Buddy (Idx, Text) VALUES (1, 'Zoe'), (2, 'Anna')",
                               "INSERT INTO BuddyRelation (DiveIdx, Idx) VALUES (1, 1)"});
    ASSERT_NE(data, nullptr) << prompts.texts().join("|").toStdString();
    // There is no main window and no Statistic command here; showing the form is enough for it to
    // fill its grids.
    TStatisticForm& form = *CreateStatisticForm(context, nullptr);
    form.show();
    QTableWidget* buddies = form.Grid("Buddy");
    ASSERT_EQ(buddies->rowCount(), 1);
    // In a.flb, dive 1 goes with key 1, which is Zoe.
    EXPECT_EQ(buddies->item(0, 0)->text(), "Zoe");

    // After the switch, the one row is Anna with 2 dives. A grid that kept key 1's old text would
    // show Zoe with 2 instead.
    ASSERT_TRUE(data->OpenLogbook(dir.filePath("b.flb")));
    ASSERT_EQ(buddies->rowCount(), 1);
    EXPECT_EQ(buddies->item(0, 0)->text(), "Anna");
    EXPECT_EQ(buddies->item(0, 1)->text(), "2");
    EXPECT_EQ(form.Grid("Depth Range")->item(0, 1)->text(), "2");
    form.close();
}

// Whatever changes the dives while the window is shown (a delete, a download, dives imported,
// the list reopened in other units) shows in its figures at once, read once per change.
TEST_F(FormsTest, StatisticWindowFollowsEveryChangeOfTheDives) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    QTemporaryDir dir;
    TDiveData* data = OpenNewContextLogbook(
        context, dir.filePath("stat.flb"),
        {"INSERT INTO Dives (Idx, DiveNumber, Date, MaxDepth) VALUES (11, 1, 45001, 10.0), "
         "(12, 2, 45002, 35.0), (13, 3, 45003, 12.0)"});
    ASSERT_NE(data, nullptr) << prompts.texts().join("|").toStdString();
    TStatisticForm& form = *CreateStatisticForm(context, nullptr);
    form.show();
    QTableWidget* depth = form.Grid("Depth Range");
    // The row is found by its range text, not its position. A missing range yields "no row", so
    // the comparison fails with a readable value.
    const auto row = [depth](const QString& range) {
        for (int r = 0; r < depth->rowCount(); ++r)
            if (depth->item(r, 0)->text() == range)
                return depth->item(r, 1)->text().toStdString();
        return std::string("no row");
    };
    ASSERT_EQ(row("All"), "3");
    // Each refill of the depth grid inserts rows into its model. The case loop clears this spy and
    // then expects exactly one insertion per change.
    QSignalSpy reads(depth->model(), &QAbstractItemModel::rowsInserted);
    const struct {
        const char* name;
        std::function<void()> change;
        const char *all, *tenToTwenty;
    } cases[] = {
        {"delete", [data] { DeleteDives(*data, {13}); }, "2", "1"},
        {"download",
         [data] {
             // As a download stores: the list held still, the new dives numbered, one reopen.
             data->tblDive.disableControls();
             // Adding dives of 15 and 18 m gives 4 dives in all, with 10, 15 and 18 m in 10 ... 20
             // m, so 3.
             Exec(data->Connection, "INSERT INTO Dives (Idx, DiveNumber, Date, MaxDepth) "
                                    "VALUES (14, -1, 45004, 15.0), (15, -1, 45005, 18.0)");
             data->List.RenumberDives(1, -1);
             data->tblDive.enableControls();
         },
         "4", "3"},
        {"dive changed in place",
         [data] {
             // Dive 14 moves from 15 to 45 m, leaving 10 and 18 m in range, so 2; the total stays
             // 4.
             Exec(data->Connection, "UPDATE Dives SET MaxDepth = 45.0 WHERE Idx = 14");
             data->List.RefreshDiveList();
         },
         "4", "2"},
        {"import",
         [data] {
             // An 11 m dive makes 5 dives in all and 3 within 10 ... 20 m.
             Exec(
                 data->Connection,
                 "INSERT INTO Dives (Idx, DiveNumber, Date, MaxDepth) VALUES (16, 5, 45006, 11.0)");
             data->List.ReloadAll();
         },
         "5", "3"},
    };
    // The cases run in order on one logbook, and each case's expected counts build on the changes
    // before it.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        reads.clear();
        k.change();
        EXPECT_EQ(row("All"), k.all);
        EXPECT_EQ(row("10 ... 20 m"), k.tenToTwenty);
        EXPECT_EQ(reads.size(), 1) << "read once per change";
    }
    form.close();
}

// Every way out of the statistics window empties its grids, as Close does.
TEST_F(FormsTest, EveryWayOutOfTheStatisticWindowEmptiesItsGrids) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    QTemporaryDir dir;
    TDiveData* data = OpenNewContextLogbook(
        context, dir.filePath("stat.flb"),
        {"INSERT INTO Dives (Idx, DiveNumber, MaxDepth, DiveTime) VALUES (11, 1, 10.0, 0.04)"});
    ASSERT_NE(data, nullptr) << prompts.texts().join("|").toStdString();
    TMainForm& main = *Own(context, std::make_unique<TMainForm>());
    TStatisticForm& form = *CreateStatisticForm(context, &main);
    RegisterStatisticCommands(main);
    main.show();
    QAction* statistic = main.findChild<QAction*>("StatisticAction");
    // WaysOut is given a click on ButtonOK as the form's own way out, and yields each way with its
    // name.
    for (const auto& [name, wayOut] : WaysOut(
             [](QWidget& w) { w.findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click(); })) {
        SCOPED_TRACE(name);
        // Each round opens the window through Statistic, so the grids are filled again before
        // every way out.
        statistic->trigger();
        ASSERT_TRUE(form.isVisible());
        ASSERT_GT(form.Grid("Depth Range")->rowCount(), 0);
        wayOut(form);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.Grid("Depth Range")->rowCount(), 0);
        EXPECT_TRUE(form.NitroxText().isEmpty());
    }
}

TEST_F(FormsTest, PageButtonsWrapOntoRowsInTheirOrderAndKeepTheCurrentPage) {
    TPageSelector selector;
    std::vector<QWidget*> pages;
    for (int i = 0; i < 9; ++i) {
        pages.push_back(new QLabel(QString::number(i)));
        selector.AddPage(pages.back(), QStringLiteral("Caption %1").arg(i));
    }
    EXPECT_EQ(selector.CurrentIndex(), 0);
    // The width of three buttons is used because the nine captions all have the same length, so at
    // most three fit on a row. That forces at least three rows.
    const int narrow = selector.Button(0)->sizeHint().width() * 3;
    selector.resize(narrow, 300);
    selector.show();
    EXPECT_GE(selector.RowCount(), 3);
    for (int i = 0; i < selector.Count(); ++i) {
        const QRect b = selector.Button(i)->geometry();
        EXPECT_LE(b.right(), narrow - 1) << "button " << i << " runs past the edge";
        if (i > 0) {
            const QRect before = selector.Button(i - 1)->geometry();
            // In reading order, a button is either on the same row to the right of the one before,
            // or on a lower row starting at the left edge, x 0.
            EXPECT_TRUE((b.top() == before.top() && b.left() > before.right()) ||
                        (b.top() > before.bottom() && b.left() == 0))
                << "button " << i << " out of reading order";
        }
    }
    // The current page's top-left, mapped into the selector, lies below the bottom of the last
    // button.
    EXPECT_GT(selector.CurrentPage()->mapTo(&selector, QPoint(0, 0)).y(),
              selector.Button(8)->geometry().bottom())
        << "the page lies below the rows";

    selector.Button(5)->click();
    EXPECT_EQ(selector.CurrentIndex(), 5);
    EXPECT_EQ(selector.CurrentPage(), pages[5]);
    // Only button 5 is checked; the others all show unchecked.
    for (int i = 0; i < selector.Count(); ++i)
        EXPECT_EQ(selector.Button(i)->isChecked(), i == 5) << i;

    // At four times the width, fewer rows are needed, yet page 5 stays current and checked.
    selector.resize(narrow * 4, 300);
    EXPECT_LT(selector.RowCount(), 3);
    EXPECT_EQ(selector.CurrentIndex(), 5) << "a new width keeps the page";
    EXPECT_TRUE(selector.Button(5)->isChecked());
}

TEST_F(FormsTest, StatisticWindowShowsEveryPageButtonWhole) {
    QWidget main;
    TStatisticForm form(&main);
    form.show();
    TPageSelector& pages = *form.Pages();
    const QStringList captions = {"Logbook", "Locations",  "Buddies", "Conditions", "Gas/Tank",
                                  "Gear",    "Activities", "Type",    "Fish"};
    ASSERT_EQ(pages.Count(), captions.size());
    for (int i = 0; i < pages.Count(); ++i) {
        EXPECT_EQ(pages.Button(i)->text(), captions[i]);
        // Each button's right edge lies inside the selector, so no caption is cut off.
        EXPECT_LE(pages.Button(i)->geometry().right(), pages.width() - 1) << i;
    }
    EXPECT_EQ(pages.CurrentIndex(), 0);
}

TEST_F(FormsTest, StatisticWindowCentresOnItsFirstShowAndThenKeepsItsPlace) {
    QWidget main;
    main.setGeometry(20, 30, 700, 560);
    main.show();
    // moved keeps the position after the first form is destroyed at the closing brace.
    QPoint moved;
    {
        TStatisticForm form(&main);
        form.show();
        // On its first show, the form sits where FirstShowPosition puts a frame of its size within
        // the main window's frame.
        EXPECT_EQ(form.pos(), FirstShowPosition(main.frameGeometry(), form.frameGeometry().size()));
        form.move(form.pos() + QPoint(-15, 12));
        moved = form.pos();
        form.close();
    }
    TStatisticForm again(&main);
    again.show();
    // A new form with the same parent opens where the first one was left, not centred again.
    EXPECT_EQ(again.pos(), moved);
}

// The main window's status area with the dive list window, the selection dialog and the
// statistics window wired as the program wires them: it names the marked dives while there are
// any and the listed dives otherwise, whatever runs after the marks changed.

#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "core/ui/Main.h"
#include "logbook/stats/ui/StatisticForm.h"
#include "logbook/ui/DiveListForms.h"
#include "support/LogbookFixture.h"
#include "support/ui/FormsTestApp.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Three dives at 10, 35 and 12 m make the status read "3 dive(s)".
TEST_F(FormsTest, StatusAreaNamesTheMarkedOrTheListedDives) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    QTemporaryDir dir;
    TDiveData* data = OpenNewContextLogbook(
        context, dir.filePath("status.flb"),
        {"INSERT INTO Dives (Idx, DiveNumber, MaxDepth, DiveTime) VALUES (11, 1, 10.0, 0.04), "
         "(12, 2, 35.0, 0.03), (13, 3, 12.0, 0.02)"});
    ASSERT_NE(data, nullptr) << prompts.texts().join("|").toStdString();
    TMainForm& main = *Own(context, std::make_unique<TMainForm>());
    // The statistics form is not kept here; it is reached later through context.Window.
    CreateStatisticForm(context, &main);
    RegisterDiveListWindows(context, main, *data);
    RegisterStatisticCommands(main);
    main.show();
    TDiveTableForm& table = *context.Window<TDiveTableForm>();
    TSelectForm& select = *context.Window<TSelectForm>();
    const QLabel& status = *main.RxLabelDives;
    EXPECT_EQ(status.text().toStdString(), "3 dive(s)");
    QAction* statistic = main.findChild<QAction*>("StatisticAction");
    statistic->trigger();
    EXPECT_EQ(status.text().toStdString(), "3 dive(s)") << "the statistics shown";
    context.Window<TStatisticForm>()->close();

    main.findChild<QAction*>("SelectAction")->trigger();
    // The depth criterion 10 to 12 m marks the dives at 10 and 12 m, so two are selected. The
    // selected text starts with two blanks.
    select.cbDepth->setChecked(true);
    select.FromDepth->setText("10");
    select.ToDepth->setText("12");
    QTest::mouseClick(select.BitBtnOK, Qt::LeftButton);
    EXPECT_EQ(status.text().toStdString(), "  2 dive(s) selected") << "after Apply";
    // Applying the same criteria again leaves the count at 2 rather than adding to it.
    QTest::mouseClick(select.BitBtnOK, Qt::LeftButton);
    EXPECT_EQ(status.text().toStdString(), "  2 dive(s) selected") << "after the same Apply again";

    statistic->trigger();
    EXPECT_EQ(status.text().toStdString(), "  2 dive(s) selected") << "with the statistics shown";
    EXPECT_EQ(table.SelectedRows().size(), 2u) << "the statistics keep the marks";
    context.Window<TStatisticForm>()->close();

    // Closing the selection dialog ends the marks, and the status names the listed dives again.
    select.close();
    EXPECT_EQ(status.text().toStdString(), "3 dive(s)") << "the selection ended";

    table.SelectAll();
    EXPECT_EQ(status.text().toStdString(), "  3 dive(s) selected");
    TDBGridU* grid = table.DBGridDive;
    // A plain left click with no modifiers is made on row 1, in the column under x 5 of the
    // header.
    const int column = grid->horizontalHeader()->logicalIndexAt(5);
    const QRect cell = grid->visualRect(grid->Model()->index(1, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(status.text().toStdString(), "3 dive(s)") << "a plain click forgets the marks";
    // No prompt may have been logged at any step.
    EXPECT_TRUE(prompts.log().empty()) << prompts.texts().join("|").toStdString();
}

#include "core/base/AppContext.h"
#include "core/ui/DBNav.h"
#include "core/ui/Main.h"
#include "core/ui/SetUnits.h"
#include "core/ui/UserName.h"
#include "support/LogbookFixture.h"
#include "support/ui/FormsTestApp.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

TEST_F(FormsTest, MainWindowWorksOnTheDataModule) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    QTemporaryDir dir;
    const QString file = dir.filePath("nav.flb");
    TDiveData* opened = OpenNewContextLogbook(
        context, file, {"INSERT INTO Dives (Idx, DiveNumber) VALUES (11, 1), (12, 2), (13, 3)"});
    ASSERT_NE(opened, nullptr) << prompts.texts().join("|").toStdString();
    TDiveData& data = *opened;
    TMainForm& main = *Own(context, std::make_unique<TMainForm>());
    TUserNameForm& options = *Own(context, std::make_unique<TUserNameForm>(&main));
    TSetUnitsForm& units = *Own(context, std::make_unique<TSetUnitsForm>(&main));
    main.show(); // binds to DiveData()

    // From the start the caption names the logbook and its owner, the status area its dives.
    EXPECT_EQ(main.windowTitle(), "nav.flb - Fathomlog  [User:  - ]");
    EXPECT_EQ(main.RxLabelDives->text(), "3 dive(s)");

    // Newest first: on the first row only the way to older dives is open.
    ASSERT_TRUE(data.List.Descending);
    data.tblDive.first();
    EXPECT_EQ(data.tblDive.value("DiveNumber").toInt(), 3);
    TDBNavigatorU& nav = *main.DBNavigatorU1;
    EXPECT_TRUE(nav.Button(nbFirst)->isEnabled() && nav.Button(nbPrior)->isEnabled());
    EXPECT_FALSE(nav.Button(nbNext)->isEnabled() || nav.Button(nbLast)->isEnabled());
    nav.Button(nbPrior)->click();
    EXPECT_EQ(data.tblDive.value("DiveNumber").toInt(), 2);

    // Units OK reopens the list at the same row, so that it shows the new units.
    data.List.ShownDiveIdx = 12;
    QTimer::singleShot(0, &units, [&units] { units.BitBtnOKClick(); });
    main.UnitsAction->trigger();
    EXPECT_EQ(data.List.ShownDiveIdx, -1);
    EXPECT_EQ(data.tblDive.value("DiveNumber").toInt(), 2);

    // Every command first posts a pending edit of the dive list.
    data.tblDive.edit();
    main.WindowCascade1->trigger();
    EXPECT_EQ(data.tblDive.state(), platform::db::DatasetState::Browse);

    // The nickname goes to the UserName table on OK, and the caption shows it.
    QStringList captions;
    QObject::connect(&data, &TDiveData::captionChanged,
                     [&](const QString& path) { captions << path; });
    options.show();
    options.reject();
    EXPECT_TRUE(captions.isEmpty());
    options.show();
    options.DBEdit1->selectAll();
    QTest::keyClicks(options.DBEdit1, "Nemo");
    options.accept();
    EXPECT_EQ(captions, QStringList{AppContext().Switches.LogbookFileName});
    EXPECT_EQ(main.windowTitle(), "nav.flb - Fathomlog  [User: Nemo]");
    EXPECT_FALSE(data.tblUserName.isActive());
    EXPECT_FALSE(data.Connection.inTransaction());
    data.tblUserName.open();
    data.tblUserName.first();
    EXPECT_EQ(data.tblUserName.value("Text").toString(), "Nemo");
    data.tblUserName.close();
}

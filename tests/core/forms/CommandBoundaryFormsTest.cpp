#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "core/ui/DBNav.h"
#include "core/ui/Main.h"
#include "platform/dialogs/Prompts.h"
#include "support/LogbookFixture.h"
#include "support/ui/FormsTestApp.h"

#include <QAction>
#include <QToolButton>

namespace {

int divesWithIdx(platform::db::Connection& db, int idx) {
    platform::db::Statement st(db, "SELECT COUNT(*) FROM Dives WHERE Idx = :idx");
    st.bind("idx", idx);
    st.step();
    return int(st.integer(0));
}

} // namespace

TEST_F(FormsTest, ACommandThatFailsInTheDatabaseRollsBackSaysSoOnceAndTheWindowGoesOn) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    QTemporaryDir dir;
    const QString file = dir.filePath("boundary.flb");
    TDiveData* opened = OpenNewContextLogbook(
        context, file, {"INSERT INTO Dives (Idx, DiveNumber) VALUES (11, 1), (12, 2)"});
    ASSERT_NE(opened, nullptr) << prompts.texts().join("|").toStdString();
    TDiveData& data = *opened;
    TMainForm& main = *Own(context, std::make_unique<TMainForm>());
    main.show();
    prompts.clear();

    // The second insert of the same key fails inside the transaction the command began.
    const auto insert = [&data] {
        Exec(data.Connection, "INSERT INTO Dives (Idx, DiveNumber) VALUES (:idx, 3)",
             {{"idx", 50}});
    };
    main.SetActionHandler(main.EditAction, [&] {
        data.Connection.beginTransaction();
        insert();
        insert();
        data.Connection.commit();
    });
    main.EditAction->trigger();

    // The message names the command and the reason; the statement is for the error log.
    EXPECT_EQ(prompts.texts(), QStringList{"Edit failed: this dive is already in the logbook"});
    EXPECT_FALSE(data.Connection.inTransaction());
    EXPECT_EQ(divesWithIdx(data.Connection, 50), 0);

    // The program goes on: the navigator moves, and the next command writes for good.
    prompts.clear();
    data.tblDive.first();
    const int first = data.tblDive.value("DiveNumber").toInt();
    main.DBNavigatorU1->Button(nbPrior)->click();
    EXPECT_NE(data.tblDive.value("DiveNumber").toInt(), first);
    main.SetActionHandler(main.StatisticAction, [&] {
        data.Connection.beginTransaction();
        insert();
        data.Connection.commit();
    });
    main.StatisticAction->trigger();
    EXPECT_TRUE(prompts.log().empty()) << prompts.texts().join("|").toStdString();
    EXPECT_EQ(divesWithIdx(data.Connection, 50), 1);
}

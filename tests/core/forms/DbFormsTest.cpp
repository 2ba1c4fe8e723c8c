/*
 * Tests the nickname dialog and the record navigator against a real logbook file in a temporary
 * folder. The fixture creates a UserName table and a Dives table with three dives numbered 1 to 3.
 * It reads the stored nickname straight through a Statement, not through the form's dataset, so
 * the checks see only what was really written. Each test binds a Dataset to the form or navigator,
 * drives it the way a user would, then checks whether the dataset is still open, whether a
 * transaction is still open, and what row was stored.
 */
#include "core/ui/DBNav.h"
#include "core/ui/UserName.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Statement.h"
#include "support/ui/FormsTestApp.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace platform::db;

namespace {

class DbFormsTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Each fixture has a new temporary folder, so Create always starts from an empty file and
        // no test sees another's rows.
        db.open(dir.filePath("t.flb"), "key12345", Connection::OpenMode::Create);
        // Three dives give the navigator a distinct first, middle and last row, which the ordering
        // test needs.
        db.executeScript("CREATE TABLE UserName (Idx INTEGER PRIMARY KEY AUTOINCREMENT, "
                         "Text VARCHAR(50));"
                         "CREATE TABLE Dives (Idx INTEGER PRIMARY KEY, DiveNo INTEGER);"
                         "INSERT INTO Dives VALUES (1, 1), (2, 2), (3, 3);");
    }
    QString storedNickname() {
        Statement st(db, "SELECT Text FROM UserName");
        return st.step() ? st.value(0).toString() : QString("<none>");
    }
    QTemporaryDir dir;
    Connection db;
};

} // namespace

TEST_F(DbFormsTest, NicknameIsStoredOnOkOnlyAndTheTableIsClosed) {
    Dataset table(db);
    table.setTable("UserName");
    TUserNameForm form;
    form.SetUserNameTable(&table);
    ASSERT_TRUE(form.DBEdit1->isEnabled());

    form.show();
    QTest::keyClicks(form.DBEdit1, "Nemo");
    // Cancelling after typing must close the table, end any transaction and store no row.
    form.reject();
    EXPECT_FALSE(table.isActive());
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(storedNickname(), "<none>");

    form.show();
    // A new showing starts from the stored value, so the text typed before the cancel is not
    // carried over.
    EXPECT_EQ(form.DBEdit1->text(), "");
    QTest::keyClicks(form.DBEdit1, "Nemo");
    form.accept();
    EXPECT_FALSE(table.isActive());
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(storedNickname(), "Nemo");

    form.show();
    EXPECT_EQ(form.DBEdit1->text(), "Nemo");
    form.DBEdit1->selectAll();
    // This edits an existing row, so the cancel that follows checks that changes to a stored
    // nickname are discarded too, not only new rows.
    QTest::keyClicks(form.DBEdit1, "Dory");
    form.reject();
    EXPECT_EQ(storedNickname(), "Nemo");
}

// Hidden without OK or Cancel (the program closing around it), the dialog ends what it began:
// nothing is stored and no transaction outlives it, even when the logbook goes first.
TEST_F(DbFormsTest, OptionsHiddenWithoutAnAnswerLeaveNoTransaction) {
    Dataset table(db);
    table.setTable("UserName");
    auto form = std::make_unique<TUserNameForm>();
    form->SetUserNameTable(&table);
    form->show();
    form->hide();
    // Typing happens only in the second showing, so this checks that a showing begun after a hide
    // still ends cleanly.
    form->show(); // a second showing begins afresh
    QTest::keyClicks(form->DBEdit1, "Nemo");
    form->hide();
    EXPECT_FALSE(table.isActive());
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(storedNickname(), "<none>");
    // The connection is closed before the form is destroyed, so the form's teardown must cope with
    // a logbook that is already gone.
    db.close();
    form.reset();
}

TEST_F(DbFormsTest, NavigatorFollowsAnAscendingAndADescendingList) {
    struct Case {
        const char* order;
        bool orderDir;
    };
    // Each case pairs the SQL order with the navigator's OrderDir. For DESC the dataset's first
    // row is dive 3, the newest.
    for (const Case& c : {Case{"ASC", false}, Case{"DESC", true}}) {
        Dataset list(db);
        list.setQuery(QString("SELECT Idx, DiveNo FROM Dives ORDER BY DiveNo %1").arg(c.order));
        list.open();
        TDBNavigatorU nav;
        nav.OrderDir = c.orderDir;
        nav.SetDataSource(&list);
        const auto older = [&] { return nav.Button(nbPrior)->isEnabled(); };
        const auto newer = [&] { return nav.Button(nbNext)->isEnabled(); };
        // First row of the dataset: the oldest dive ascending, the newest descending.
        list.first();
        // For ASC the first row is dive 1, the oldest, so Prior and First are off (false equals
        // orderDir). For DESC they are on, because older dives lie further down.
        EXPECT_EQ(older(), c.orderDir) << c.order;
        EXPECT_EQ(nav.Button(nbFirst)->isEnabled(), c.orderDir) << c.order;
        EXPECT_EQ(newer(), !c.orderDir) << c.order;
        EXPECT_EQ(nav.Button(nbLast)->isEnabled(), !c.orderDir) << c.order;
        // Last row of the dataset.
        list.last();
        EXPECT_EQ(older(), !c.orderDir) << c.order;
        EXPECT_EQ(newer(), c.orderDir) << c.order;
        // Buttons move by dive order whatever the list order.
        nav.Button(nbFirst)->click();
        EXPECT_EQ(list.value("DiveNo").toInt(), 1) << c.order;
        nav.Button(nbNext)->click();
        EXPECT_EQ(list.value("DiveNo").toInt(), 2) << c.order;
        nav.Button(nbLast)->click();
        EXPECT_EQ(list.value("DiveNo").toInt(), 3) << c.order;
    }
}

TEST_F(DbFormsTest, OptionsWorkWhileNoLogbookIsOpen) {
    Dataset table(db);
    table.setTable("UserName");
    TUserNameForm form;
    form.SetUserNameTable(&table);
    // The box is cleared while the logbook is still open, so the click below turns it on. Only a
    // snapshot taken at show time can turn it back off on reject.
    form.Box("AlarmAscent")->setChecked(false);
    db.close();
    EXPECT_NO_THROW(form.show());
    // With the connection closed, the nickname field is disabled, while the other options stay
    // usable.
    EXPECT_FALSE(form.DBEdit1->isEnabled());
    form.Box("AlarmAscent")->click();
    EXPECT_NO_THROW(form.reject());
    EXPECT_FALSE(form.Box("AlarmAscent")->isChecked()); // the snapshot was taken
}

// The "Open Partner Profile" dialog's place: centred on the main window the first time it is ever
// shown (also when the dive window inside it is its parent), where it was left every time after;
// a logbook chosen in the file list by keyboard lists its dives as one chosen by a click.

#include "diveview/ui/PartnerProfileDialog.h"
#include "core/base/AppContext.h"
#include "core/base/DatabasePassword.h"
#include "core/base/Registry.h"
#include "platform/dialogs/Prompts.h"
#include "support/StoreFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PartnerProfileDialogTest : public ::testing::Test {
protected:
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    QWidget main;
    QWidget* dive = new QWidget(&main); // the dialog's owner, inside the main window

    void SetUp() override {
        context.Switches.RegistryBaseKey = QStringLiteral("Software\\FathomlogPartnerDialogTest");
        UserSettings().removeSection({});
        main.setGeometry(100, 100, 1000, 800);
        dive->setGeometry(0, 0, 300, 200);
        main.show();
    }
    void TearDown() override { UserSettings().removeSection({}); }
};

TEST_F(PartnerProfileDialogTest, CentredOnTheMainWindowTheFirstTimeThenWhereItWasLeft) {
    {
        TOpenPartnerProfile dialog(QDir::tempPath(), {}, dive);
        dialog.show();
        const QRect shown = dialog.frameGeometry();
        EXPECT_LE(std::abs(shown.center().x() - main.frameGeometry().center().x()), 1);
        EXPECT_LE(std::abs(shown.center().y() - main.frameGeometry().center().y()), 1);
        dialog.move(20, 30);
        dialog.reject();
    }
    EXPECT_EQ(ReadRegString(QStringLiteral("\\PartnerProfile"), QStringLiteral("BitBtnOK_Tag")),
              "1");
    TOpenPartnerProfile again(QDir::tempPath(), {}, dive);
    again.show();
    EXPECT_EQ(again.pos(), QPoint(20, 30)); // not centred again
}

TEST_F(PartnerProfileDialogTest, ALogbookChosenByKeyboardListsItsDives) {
    storefixture::TestLogbook partner;
    partner.db.executeScript(
        QStringLiteral(R"(INSERT INTO "Dives" ("DiveNumber", "Date") VALUES (12, 40000);)"
                       R"(INSERT INTO "UserName" ("Text", "Name") VALUES ('Buddy', 'Jones');)"));
    TOpenPartnerProfile dialog(partner.dir.path(), QString::fromLatin1(DefaultDatabasePassword),
                               dive);
    dialog.show();
    QListView* files = dialog.FileListBox;
    ASSERT_TRUE(QTest::qWaitFor([&] { return files->model()->rowCount(files->rootIndex()) == 1; }));
    files->setFocus();
    QTest::keyClick(files, Qt::Key_Down);
    EXPECT_EQ(dialog.DBGrid1->rowCount(), 1);
    EXPECT_EQ(dialog.BuddieName->text(), "Jones");
    dialog.reject();
}

} // namespace

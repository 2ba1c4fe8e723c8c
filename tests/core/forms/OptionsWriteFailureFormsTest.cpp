#include "core/base/AppContext.h"
#include "core/ui/Main.h"
#include "core/ui/UserName.h"
#include "support/LogbookFixture.h"
#include "support/ui/FormsTestApp.h"

#include <QLineEdit>
#include <QTest>

// A logbook that cannot be written (read-only file, full disk): the nickname is not stored, one
// message says why in words, the dialog keeps what was typed and the program goes on.
TEST_F(FormsTest, OptionsOkOnALogbookThatCannotBeWrittenKeepsTheDialogAndGoesOn) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    QTemporaryDir dir;
    const QString file = dir.filePath("readonly.flb");
    TDiveData* opened = OpenNewContextLogbook(context, file);
    ASSERT_NE(opened, nullptr) << prompts.texts().join("|").toStdString();
    TDiveData& data = *opened;
    TMainForm& main = *Own(context, std::make_unique<TMainForm>());
    TUserNameForm& options = *Own(context, std::make_unique<TUserNameForm>(&main));
    main.show();

    data.Connection.executeScript("PRAGMA query_only = ON");
    prompts.clear();
    options.show();
    options.DBEdit1->selectAll();
    QTest::keyClicks(options.DBEdit1, "Nemo");
    options.accept();
    EXPECT_EQ(prompts.texts("error"),
              QStringList{"The logbook could not be written: the file is read-only, or its folder "
                          "may not be written. Your entry was not saved."});
    EXPECT_TRUE(options.isVisible());
    EXPECT_EQ(options.DBEdit1->text(), "Nemo");

    // Once the file can be written again, the same OK stores the kept value.
    data.Connection.executeScript("PRAGMA query_only = OFF");
    prompts.clear();
    options.accept();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join("|").toStdString();
    EXPECT_FALSE(options.isVisible());
    EXPECT_FALSE(data.Connection.inTransaction());
    data.tblUserName.open();
    data.tblUserName.first();
    EXPECT_EQ(data.tblUserName.value("Text").toString(), "Nemo");
    data.tblUserName.close();
}

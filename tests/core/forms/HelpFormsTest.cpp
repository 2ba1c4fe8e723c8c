// F1 and the Help command: the page of the focused window's help context, opened in the browser;
// without a browser or without the guide, a message that says where the guide lies.

#include "core/ui/HelpViewer.h"
#include "core/ui/Main.h"
#include "platform/dialogs/Prompts.h"
#include "support/ui/FormsTestApp.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// The fixture writes three empty pages into a temporary guide folder. viewer() builds a
// THelpViewer over that folder whose opener records each URL and returns browserFound, so a
// missing browser can be simulated.
class HelpTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        context.UsePrompts(prompts);
        for (const char* page : {"index.html", "dive-editor.html", "printing.html"}) {
            QFile file(QDir(guide.path()).filePath(QString::fromLatin1(page)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    THelpViewer viewer(bool browserFound = true) {
        // The folder path is given with a trailing slash.
        return THelpViewer(guide.path() + QLatin1Char('/'), [this, browserFound](const QUrl& url) {
            opened << url;
            return browserFound;
        });
    }
    static void pressF1(QWidget* target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

    platform::ScriptedPrompts prompts;
    QTemporaryDir guide;
    QList<QUrl> opened;
};

TEST_F(HelpTest, F1OpensThePageOfTheNearestWindowWithAContext) {
    THelpViewer help = viewer();
    // The viewer handles F1 only while it is installed as an application-wide event filter.
    qApp->installEventFilter(&help);
    QDialog editor;
    // Context 13 leads to dive-editor.html, as the first assertion below checks.
    editor.setProperty("helpContext", 13);
    auto* field = new QLineEdit(&editor);
    QWidget plain;

    // The line edit has no context of its own, so the page comes from the dialog that contains it.
    pressF1(field);
    pressF1(&plain); // no context anywhere: the contents
    qApp->removeEventFilter(&help);
    // After the filter is removed this press opens nothing, which leaves exactly two URLs.
    pressF1(field); // no longer watched

    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(guide.path() + "/dive-editor.html"));
    EXPECT_EQ(opened[1], QUrl::fromLocalFile(guide.path() + "/index.html"));
    EXPECT_TRUE(prompts.log().empty());
}

TEST_F(HelpTest, WithoutABrowserOrAGuideTheMessageSaysWhereTheGuideLies) {
    THelpViewer noBrowser = viewer(false);
    // Context 8 leads to printing.html. When the browser cannot be opened, the message gives that
    // page's path in native separators.
    noBrowser.Show(8);
    ASSERT_EQ(prompts.texts("information").size(), 1);
    EXPECT_TRUE(prompts.texts("information")[0].contains(
        QDir::toNativeSeparators(guide.path() + "/printing.html")));

    prompts.clear();
    opened.clear();
    // Without index.html, Show(0) does not call the opener, and the error names the guide folder
    // instead.
    ASSERT_TRUE(QFile::remove(guide.path() + "/index.html"));
    THelpViewer missing = viewer();
    missing.Show(0);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(prompts.texts("error").size(), 1);
    EXPECT_TRUE(prompts.texts("error")[0].contains(QDir::toNativeSeparators(guide.path())));
}

TEST_F(HelpTest, TheHelpCommandOpensTheContents) {
    TMainForm main;
    main.Help().SetOpener([this](const QUrl& url) {
        opened << url;
        return true;
    });
    // The main window's viewer looks for the guide under the program's folder, where this test has
    // none, so the command ends with an error.
    ASSERT_TRUE(main.FathomlogHelp1->isEnabled());
    main.FathomlogHelp1->trigger();
    // The guide lies beside the program, not beside this test: the message names that folder.
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(prompts.texts("error").size(), 1);
    EXPECT_TRUE(prompts.texts("error")[0].contains(
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/guide")));
}

} // namespace

#include "platform/dialogs/FileDialogs.h"
#include "platform/ui/QtFileDialogs.h"

#include "support/ui/TestApp.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(FileDialogs, FiltersBecomeQtFilters) {
    const std::pair<const char*, const char*> cases[] = {
        {"Fathomlog Logbook|*.flb|All files (*.*)|*.*", "Fathomlog Logbook (*.flb);;All files (*)"},
        {"Pictures|*.jpg;*.bmp", "Pictures (*.jpg *.bmp)"},
        {"", ""},
        {"Dangling|", "Dangling ()"},
        {"Odd", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(platform::qtFileFilter(in), QString(out)) << in;
}

TEST(FileDialogs, ScriptedAnswersInOrderThenCancels) {
    platform::ScriptedFileDialogs scripted;
    platform::FileDialogs& fileDialogs = scripted;
    scripted.queuePath("/tmp/a.flb");
    scripted.queue(QStringList{"/tmp/b", "/tmp/c"});
    platform::FileDialogOptions o;
    o.title = "Select Directory for logbooks";
    EXPECT_EQ(fileDialogs.saveFile(o), QString("/tmp/a.flb"));
    EXPECT_EQ(fileDialogs.openFiles(o), (QStringList{"/tmp/b", "/tmp/c"}));
    EXPECT_FALSE(fileDialogs.openFile(o));
    ASSERT_EQ(scripted.requests().size(), 3u);
    EXPECT_EQ(scripted.requests()[0].kind, "save");
    EXPECT_EQ(scripted.requests()[0].options.title, o.title);
}

// The open dialog of a new logbook takes a name that does not exist yet; the others insist.
TEST(FileDialogs, AnOpenDialogMayAcceptANewName) {
    testApp();
    QTemporaryDir dir;
    const QString fresh = dir.filePath("fresh.flb");
    for (const bool mustExist : {true, false}) {
        SCOPED_TRACE(mustExist);
        // Picks the name, and closes the "file not found" box of a dialog that refuses it.
        QTimer answer, closeBox;
        bool tried = false;
        QObject::connect(&closeBox, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->close();
        });
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog && !tried) {
                tried = true;
                // Typed, as a user names a file that is not there yet.
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                ASSERT_TRUE(name);
                name->setText("fresh.flb");
                static_cast<QDialog*>(dialog)->accept();
                if (dialog->isVisible())
                    dialog->reject();
            }
        });
        answer.start(20);
        closeBox.start(20);
        platform::FileDialogOptions options;
        options.mustExist = mustExist;
        options.initialDir = dir.path();
        platform::QtFileDialogs dialogs;
        const auto chosen = dialogs.openFile(options);
        EXPECT_EQ(chosen.has_value(), !mustExist);
        if (chosen)
            EXPECT_EQ(*chosen, fresh);
    }
}

/*
 * Tests the platform file-dialog layer in three ways. It checks how pipe-separated filter strings
 * become Qt name filters. It checks a scripted FileDialogs that replays queued answers and records
 * every request. It drives the Qt-backed QtFileDialogs through real modal dialogs. Because each Qt
 * dialog call blocks until the dialog closes, those tests call testApp() first, then start a
 * repeating QTimer. The timer's slot finds the active modal QFileDialog, types into its
 * "fileNameEdit" line edit and accepts it. Filter indexes are 1-based throughout, and the
 * extension helpers are checked from a table.
 */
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
    // Each input is description|patterns pairs. Semicolon-separated patterns become
    // space-separated, and "*.*" becomes "*". "Dangling|" has an empty pattern list and gives
    // "()". "Odd" has no pattern part, so it is dropped and gives an empty filter.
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
    // Answers are consumed in queue order by whichever call comes next, whatever its kind.
    scripted.queuePath("/tmp/a.flb");
    scripted.queue(QStringList{"/tmp/b", "/tmp/c"});
    platform::FileDialogOptions o;
    o.title = "Select Directory for logbooks";
    EXPECT_EQ(fileDialogs.saveFile(o), QString("/tmp/a.flb"));
    EXPECT_EQ(fileDialogs.openFiles(o), (QStringList{"/tmp/b", "/tmp/c"}));
    // The queue is empty by now, so the call returns no value, yet it is still recorded, which
    // makes three requests.
    EXPECT_FALSE(fileDialogs.openFile(o));
    ASSERT_EQ(scripted.requests().size(), 3u);
    EXPECT_EQ(scripted.requests()[0].kind, "save");
    EXPECT_EQ(scripted.requests()[0].options.title, o.title);
}

TEST(FileDialogs, ScriptedChoiceKeepsThePresetFilterUnlessAnotherIsQueued) {
    platform::ScriptedFileDialogs scripted;
    scripted.queuePath("/tmp/a.log");
    // The second argument queues a filter index with the path. The first answer has none, so it
    // keeps the options' filterIndex.
    scripted.queuePath("/tmp/b.txt", 4);
    scripted.queueCancel();
    platform::FileDialogOptions o;
    o.filterIndex = 3;
    // Gives 3, the preset, because the queued answer carried no index.
    const auto preset = scripted.openFileOfType(o);
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->path, "/tmp/a.log");
    EXPECT_EQ(preset->filterIndex, 3);
    const auto chosen = scripted.saveFileOfType(o);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->filterIndex, 4);
    // The queued cancel returns no value but still counts as a request.
    EXPECT_FALSE(scripted.openFileOfType(o));
    ASSERT_EQ(scripted.requests().size(), 3u);
    EXPECT_EQ(scripted.requests()[1].kind, "save");
}

// The open dialog of a new logbook takes a name that does not exist yet; the others insist.
TEST(FileDialogs, AnOpenDialogMayAcceptANewName) {
    testApp();
    QTemporaryDir dir;
    const QString fresh = dir.filePath("fresh.flb");
    // With mustExist true, the dialog refuses the missing name and shows a message box, which
    // closeBox closes; reject then ends the call, so it returns nothing. With false, the name is
    // accepted and the result is the full path inside dir.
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
            // The tried flag limits each loop pass to one attempt, so a refused name is not
            // retyped forever.
            if (dialog && !tried) {
                tried = true;
                // Typed, as a user names a file that is not there yet.
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                ASSERT_TRUE(name);
                name->setText("fresh.flb");
                static_cast<QDialog*>(dialog)->accept();
                // A refused accept leaves the dialog open, and reject makes openFile return.
                if (dialog->isVisible())
                    dialog->reject();
            }
        });
        // Both timers keep firing every 20 ms while the modal dialog runs its own event loop.
        answer.start(20);
        closeBox.start(20);
        platform::FileDialogOptions options;
        options.mustExist = mustExist;
        options.initialDir = dir.path();
        platform::QtFileDialogs dialogs;
        const auto chosen = dialogs.openFile(options);
        EXPECT_EQ(chosen.has_value(), !mustExist);
        if (chosen) {
            EXPECT_EQ(*chosen, fresh);
        }
    }
}

// The Qt dialog shows the preset filter first and reports the one the file was confirmed under.
TEST(FileDialogs, QtDialogPresetsAndReportsTheFilter) {
    testApp();
    QTemporaryDir dir;
    QString shown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !shown.isEmpty())
            return;
        // The filter is read before it is changed. filterIndex 2 is 1-based, so it presets the
        // second entry, "Excel (*.xls)".
        shown = dialog->selectedNameFilter();
        dialog->selectNameFilter(QStringLiteral("Text (*.txt)"));
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("out.txt");
        static_cast<QDialog*>(dialog)->accept();
    });
    answer.start(20);
    platform::FileDialogOptions options;
    options.initialDir = dir.path();
    options.filter = QStringLiteral("Logbook|*.flb|Excel|*.xls|Text|*.txt");
    options.filterIndex = 2;
    const auto chosen = platform::QtFileDialogs().saveFileOfType(options);
    EXPECT_EQ(shown, QStringLiteral("Excel (*.xls)"));
    ASSERT_TRUE(chosen);
    // Text is the third filter, so the confirmed filter is reported as 3.
    EXPECT_EQ(chosen->filterIndex, 3);
    EXPECT_EQ(chosen->path, dir.filePath("out.txt"));
}

// A name typed without an extension takes the chosen type's; a typed extension is kept.
TEST(FileDialogs, ANameWithoutExtensionTakesTheChosenTypes) {
    platform::FileDialogOptions o;
    o.filter = QStringLiteral("Fathomlog Logbook|*.flb|Compressed Logbook|*.fl_|Excel|*.xls;*.xlsx|"
                              "All files (*.*)|*.*");
    o.defaultExt = QStringLiteral(".flb");
    // Traced cases: type 2 gives ".fl_" from "*.fl_". Type 3 has two patterns, type 4 is "*.*" and
    // type 9 is out of range, so each falls back to defaultExt ".flb". An existing extension is
    // kept even when it differs from the chosen type. The dot in "/d.x" is in a folder name and
    // does not count as an extension. A path ending in "/" is left unchanged.
    const struct {
        const char* path;
        int type;
        const char* expected;
    } cases[] = {
        {"/d/book", 1, "/d/book.flb"},
        {"/d/book", 2, "/d/book.fl_"},
        {"/d/book", 3, "/d/book.flb"},
        {"/d/book", 4, "/d/book.flb"},
        {"/d/book", 9, "/d/book.flb"},
        {"/d/book.fl_", 1, "/d/book.fl_"},
        {"/d/book.flb", 2, "/d/book.flb"},
        {"/d.x/book", 2, "/d.x/book.fl_"},
        {"/d/", 2, "/d/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::WithTypeExtension(c.path, o, c.type), QString(c.expected))
            << c.path << " type " << c.type;
    EXPECT_EQ(platform::TypeExtension(o.filter, 2), QStringLiteral(".fl_"));
    EXPECT_EQ(platform::TypeExtension(o.filter, 3), QString());
    EXPECT_EQ(platform::TypeExtension(o.filter, 4), QString());
    // Index 0 is out of range because indexes start at 1.
    EXPECT_EQ(platform::TypeExtension(o.filter, 0), QString());
}

TEST(FileDialogs, QtDialogAddsTheChosenTypesExtension) {
    testApp();
    QTemporaryDir dir;
    bool answered = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || answered)
            return;
        answered = true;
        dialog->selectNameFilter(QStringLiteral("Text (*.txt)"));
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("out");
        static_cast<QDialog*>(dialog)->accept();
    });
    answer.start(20);
    platform::FileDialogOptions options;
    options.initialDir = dir.path();
    options.filter = QStringLiteral("Logbook|*.flb|Text|*.txt");
    options.defaultExt = QStringLiteral(".flb");
    const auto chosen = platform::QtFileDialogs().saveFileOfType(options);
    ASSERT_TRUE(chosen);
    // The name "out" is typed without an extension, so it takes the chosen Text type's ".txt"
    // rather than defaultExt ".flb".
    EXPECT_EQ(chosen->filterIndex, 2);
    EXPECT_EQ(chosen->path.toStdString(), dir.filePath("out.txt").toStdString());
}

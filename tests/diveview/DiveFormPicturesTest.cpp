// The dive window's picture strip offscreen: a panel per picture (none for a dive without), a
// missing file drawn as such, the strip's commands on a small picture table, and the fish
// pictures read-only.

#include "core/base/AppContext.h"
#include "diveview/ui/DiveForm.h"
#include "diveview/ui/PictureCaption.h"
#include "logbook/ui/DBLinkedImage.h"
#include "logbook/ui/DBViewGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Statement.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/dialogs/Prompts.h"
#include "platform/sys/Folders.h"
#include "support/FakeCalc.h"
#include "support/FifoReads.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using platform::db::Dataset;

// A picture table as the dive window reads it: path and caption per row.
class PictureTable {
public:
    // Creates the table first, then points the dataset at it by name with Idx as its key. The
    // table name is spliced into the SQL text, so it must be a plain identifier such as
    // "DivePictures" or "FishQuery".
    PictureTable(platform::db::Connection& db, const QString& table) : m_db(db), m_table(table) {
        db.executeScript(QStringLiteral("CREATE TABLE %1 (Idx INTEGER PRIMARY KEY, DiveIdx "
                                        "INTEGER, Picture TEXT(255), Text TEXT(50));")
                             .arg(table));
        dataset.setTable(table, {QStringLiteral("Idx")});
    }
    // Every row gets DiveIdx 1, so all added pictures belong to the one dive the form shows. Idx
    // is left out so the database assigns it, and rows come back in the order they were added.
    // Path and caption are bound parameters, so a quote in either does not break the statement.
    void Add(const QString& path, const QString& text) {
        platform::db::Statement st(
            m_db, QStringLiteral("INSERT INTO %1 (DiveIdx, Picture, Text) VALUES (1, :p, :t)")
                      .arg(m_table));
        st.bind(QStringLiteral(":p"), path);
        st.bind(QStringLiteral(":t"), text);
        st.execute();
    }

    // Declaration order matters. m_db and m_table are initialised before dataset, which reads
    // m_db. source takes the address of dataset, so moving these members would hand out references
    // to unconstructed objects.
    platform::db::Connection& m_db;
    QString m_table;
    Dataset dataset{m_db};
    platform::db::DataSource source{&dataset};
};

// Members are built in declaration order. The temporary dir comes before the database file inside
// it, and the prompts and dialogs before the context that holds them. The form is declared after
// the tables, so it is destroyed first, while the sources it points at still exist.
class DiveFormPicturesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    platform::db::Connection db;
    platform::ScriptedPrompts prompts;
    platform::ScriptedFileDialogs dialogs;
    TAppContext context{prompts, dialogs};
    std::unique_ptr<PictureTable> pictures, fish;
    TDiveForm form{fakeCalcFactory()};
    // Counts calls of the ShowImageViewer link, so the tests can check whether a viewer would have
    // opened without opening one.
    int viewerShown = 0;

    void SetUp() override {
        // The database file lives in the temporary dir and goes away with it, so each test starts
        // with empty tables.
        db.open(dir.filePath("p.flb"), "secret12", platform::db::Connection::OpenMode::Create);
        pictures = std::make_unique<PictureTable>(db, "DivePictures");
        fish = std::make_unique<PictureTable>(db, "FishQuery");
        form.PictureLinks.Pictures = &pictures->source;
        form.PictureLinks.Fish = &fish->source;
        form.PictureLinks.ShowImageViewer = [this] { ++viewerShown; };
        form.resize(900, 560);
        form.show();
        // A fatal failure here skips the test body, so no test runs against a form that was never
        // exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // The window shows a dive whose tables hold what was added.
    void ShowDive(bool ownPictures = true) {
        // Both datasets are opened before the refresh, so the form reads the rows as they are now.
        // ShowPictures(true, false) shows the dive's own pictures; ShowPictures(false, true) shows
        // the fish.
        pictures->dataset.open();
        fish->dataset.open();
        form.ShowPictures(ownPictures, !ownPictures);
        form.RefreshDive();
    }
    // Each picture is one solid 64x48 colour, 3072 pixels. The path is returned even if saving
    // failed, and the EXPECT records that failure.
    QString SavePicture(const QString& name, QColor colour) {
        QImage image(QSize(64, 48), QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(dir.filePath(name)));
        return dir.filePath(name);
    }
    // Counts only exact colour matches, so smoothed edge pixels of a scaled picture are not
    // counted.
    static int Pixels(const QImage& image, QColor colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y).rgb() == colour.rgb();
        return n;
    }
};

TEST_F(DiveFormPicturesTest, StripShowsAPanelPerPicture) {
    struct Case {
        const char* name;
        // For an invalid colour, the row gets a path inside dir but no file is written there.
        std::vector<QColor> files; // an invalid colour: a path whose file is missing
        bool panel;                // the strip shows panels at all
    } cases[] = {
        {"none", {}, false},
        {"one", {Qt::red}, true},
        {"three", {Qt::red, Qt::green, Qt::blue}, true},
        {"missing first", {QColor(), Qt::green, Qt::blue}, true},
    };
    // All cases share one fixture. The dataset is closed before the DELETE, and ShowDive reopens
    // it, so each case sees only its own rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pictures->dataset.close();
        db.executeScript(QStringLiteral("DELETE FROM DivePictures;"));
        for (size_t i = 0; i < c.files.size(); ++i) {
            // The case name is part of the file name, so no case reuses a file saved by an earlier
            // one.
            const QString file = QStringLiteral("%1-%2.png").arg(c.name).arg(i);
            pictures->Add(c.files[i].isValid() ? SavePicture(file, c.files[i]) : dir.filePath(file),
                          QStringLiteral("caption %1").arg(i));
        }
        ShowDive();
        ASSERT_TRUE(form.PicturePanel->isVisible());
        const QImage strip = form.DBCtrlGrid1->grab().toImage();
        EXPECT_EQ(form.DBCtrlGrid1->Panel()->isVisible(), c.panel);
        for (const QColor& colour : c.files) {
            if (colour.isValid()) {
                // 200 of a picture's 3072 pixels is enough, so a picture drawn scaled down still
                // passes. A colour that is absent entirely fails.
                EXPECT_GT(Pixels(strip, colour), 200) << colour.name().toStdString();
            }
        }
        // After opening, the first row is current, so the caption edit and the image show row 0.
        if (!c.files.empty()) {
            EXPECT_EQ(form.DBEdit1->text(), "caption 0");
            EXPECT_EQ(form.DBLinkedImage1->PathMissing(), !c.files[0].isValid());
        }
    }
}

TEST_F(DiveFormPicturesTest, LoadInsertsAPictureAndRefusesOtherFiles) {
    ShowDive();
    ASSERT_FALSE(form.DBCtrlGrid1->Panel()->isVisible()); // a dive without pictures
    const QString red = SavePicture("red.png", Qt::red);
    dialogs.queuePath(red);
    form.ImageLoadExecute();
    ASSERT_EQ(pictures->dataset.recordCount(), 1);
    EXPECT_EQ(pictures->dataset.field("Picture").asString(), red);
    EXPECT_TRUE(form.DBCtrlGrid1->Panel()->isVisible());
    EXPECT_TRUE(prompts.log().empty());

    QFile notes(dir.filePath("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("no picture");
    notes.close();
    dialogs.queuePath(notes.fileName());
    form.ImageLoadExecute();
    EXPECT_EQ(pictures->dataset.recordCount(), 1);
    // The message names the file with native separators, followed by the fixed text.
    EXPECT_EQ(prompts.texts("error"),
              QStringList{QDir::toNativeSeparators(notes.fileName()) + ": Invalid picture!"});
    // The refusal also sounds exactly one error beep.
    EXPECT_EQ(prompts.texts("beep:error").size(), 1);

    // A cancelled dialog adds no row.
    dialogs.queueCancel();
    form.ImageLoadExecute();
    EXPECT_EQ(pictures->dataset.recordCount(), 1);
}

// The strip's Load opens where the user's pictures are, and a chosen path that is no regular
// file is named for what it is, before anything is read.
TEST_F(DiveFormPicturesTest, LoadStartsInThePicturesAndNamesWhatIsNoFile) {
    ShowDive();
    // The pipe carries a picture extension, so it is refused for what it is, not for its name.
    ASSERT_TRUE(fiforeads::MakeFifo(dir.filePath("pipe.png")));
    dialogs.queuePath(dir.filePath("pipe.png"));
    form.ImageLoadExecute();
    EXPECT_EQ(pictures->dataset.recordCount(), 0);
    EXPECT_EQ(prompts.texts("error"),
              QStringList{QDir::toNativeSeparators(dir.filePath("pipe.png")) +
                          ": a pipe, not a regular file."});
    // Exactly one dialog was requested, and it started in the pictures folder.
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests().front().options.initialDir, platform::sys::picturesStartFolder());
}

TEST_F(DiveFormPicturesTest, AnAddedPictureIsTheHighlightedOne) {
    pictures->Add(SavePicture("a.png", Qt::red), "a");
    ShowDive();
    const QString blue = SavePicture("b.png", Qt::blue);
    dialogs.queuePath(blue);
    form.ImageLoadExecute();
    QCoreApplication::processEvents();
    ASSERT_EQ(pictures->dataset.recordCount(), 2);
    // recNo is 1-based here: the second row, the one just inserted, is current.
    EXPECT_EQ(pictures->dataset.recNo(), 2);
    EXPECT_EQ(form.DBLinkedImage1->GetPicturePath(), blue);
    const QRgb selected = form.DBCtrlGrid1->SelectedColor.rgb();
    // The point lies one pixel in from the panel's left edge at half its height, where no picture
    // is drawn.
    const QPoint inside(1, form.DBCtrlGrid1->Panel()->height() / 2); // beside the picture
    // The panel repainting on its own keeps the highlight.
    EXPECT_EQ(form.DBCtrlGrid1->Panel()->grab().toImage().pixel(inside), selected);
    // The panel of the new picture has the highlight colour, the first one's not.
    const QImage strip = form.DBCtrlGrid1->grab().toImage();
    const QRect current = form.DBCtrlGrid1->Panel()->geometry();
    const QRect first(QPoint(0, 0), current.size());
    // If the new panel sat at the first slot, the two pixel checks below would read the same
    // point.
    ASSERT_NE(current, first);
    EXPECT_EQ(strip.pixel(current.topLeft() + inside), selected);
    EXPECT_NE(strip.pixel(first.topLeft() + inside), selected);
}

TEST_F(DiveFormPicturesTest, DeletingTheLastPictureLeavesAnEmptyStrip) {
    pictures->Add(SavePicture("a.png", Qt::red), "a");
    pictures->Add(SavePicture("b.png", Qt::blue), "b");
    ShowDive();
    // Emitting aboutToShow runs the menu's enabling logic without opening the menu.
    emit form.ImagePopupMenu->aboutToShow();
    EXPECT_TRUE(form.ImageDelete->isEnabled());
    form.DBCtrlGrid1->setFocus();
    // The Delete key removes one picture and ImageDeleteExecute removes the other, so both ways of
    // deleting are covered.
    QTest::keyClick(form.DBCtrlGrid1, Qt::Key_Delete);
    EXPECT_EQ(pictures->dataset.recordCount(), 1);
    form.ImageDeleteExecute();
    EXPECT_EQ(pictures->dataset.recordCount(), 0);
    // With no rows left, the dataset's controls are disabled and the strip hides its panel.
    EXPECT_TRUE(pictures->dataset.controlsDisabled());
    EXPECT_FALSE(form.DBCtrlGrid1->Panel()->isVisible());
    emit form.ImagePopupMenu->aboutToShow();
    EXPECT_FALSE(form.ImageDelete->isEnabled());
    EXPECT_FALSE(form.ImageShow->isEnabled());
}

TEST_F(DiveFormPicturesTest, ViewerShowsOnlyAFileThatExists) {
    const QString gone = dir.filePath("gone.png");
    pictures->Add(gone, "gone");
    pictures->Add(SavePicture("here.png", Qt::green), "here");
    ShowDive();
    // The first row's file is missing. The error ends with its path, and the viewer link is not
    // called.
    form.ImageShowExecute();
    EXPECT_EQ(viewerShown, 0);
    ASSERT_EQ(prompts.texts("error").size(), 1);
    EXPECT_TRUE(prompts.texts("error").first().endsWith("\nPath: \"" + gone + "\""));
    pictures->dataset.next();
    form.ImageShowExecute();
    EXPECT_EQ(viewerShown, 1);
    // The viewer learns which file to show through the context's LinkedImagePath.
    EXPECT_EQ(context.LinkedImagePath, dir.filePath("here.png"));
}

TEST_F(DiveFormPicturesTest, CaptionsAreWrittenBack) {
    pictures->Add(SavePicture("a.png", Qt::red), "old");
    ShowDive();
    form.DBEdit1->selectAll();
    QTest::keyClicks(form.DBEdit1, "Wreck");
    QTest::keyClick(form.DBEdit1, Qt::Key_Return);
    EXPECT_EQ(pictures->dataset.field("Text").asString(), "Wreck");
}

TEST_F(DiveFormPicturesTest, FishPicturesAreReadOnly) {
    pictures->Add(SavePicture("own.png", Qt::red), "own");
    fish->Add(SavePicture("fish.png", Qt::blue), "Grouper");
    ShowDive(false);
    EXPECT_EQ(form.DBCtrlGrid1->DataSource(), &fish->source);
    EXPECT_EQ(form.DBEdit1->text(), "Grouper");
    EXPECT_TRUE(form.DBEdit1->isReadOnly());
    EXPECT_TRUE(form.DBCtrlGrid1->toolTip().startsWith("Go to Edit/Fish"));
    // Load does nothing for fish pictures: no file dialog is even requested.
    form.ImageLoadExecute();
    EXPECT_TRUE(dialogs.requests().empty());
    QSignalSpy edit(&form, &TDiveForm::editRequested);
    QTest::mouseDClick(form.DBEdit1, Qt::LeftButton);
    ASSERT_EQ(edit.size(), 1);
    // Double-clicking the caption asks for an edit, passing 8 as its only argument.
    EXPECT_EQ(edit.at(0).at(0).toInt(), 8);

    // Both switches: the dive's own pictures win.
    form.ShowPictures(true, true);
    // With both switches on, the strip goes back to the dive's own source, with an editable
    // caption and its own tooltip.
    EXPECT_EQ(form.DBCtrlGrid1->DataSource(), &pictures->source);
    EXPECT_FALSE(form.DBEdit1->isReadOnly());
    EXPECT_TRUE(form.DBCtrlGrid1->toolTip().startsWith("Right click"));
}

} // namespace

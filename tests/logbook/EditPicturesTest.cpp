// The editor's pictures offscreen on a small logbook: adding and deleting a site picture, files
// that are no picture, commands that never reach a wreck of another site, captions kept when the
// user moves on, the viewer and its missing-file message, the popups' items, the keys, and the
// repair of moved buddy pictures.

#include "logbook/editor/ui/EditPictures.h"
#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "logbook/editor/PictureCommands.h"
#include "logbook/editor/ui/DBLookupCombo.h"
#include "logbook/editor/ui/DBPanelEdit.h"
#include "logbook/editor/ui/EditForm.h"
#include "logbook/editor/ui/EditLookups.h"
#include "logbook/editor/ui/EditRelations.h"
#include "logbook/ui/DBLinkedImage.h"
#include "logbook/ui/DBViewGrid.h"
#include "logbook/ui/ImageViewer.h"
#include "logbook/ui/ListBox.h"
#include "platform/db/Statement.h"
#include "platform/settings/FormStorage.h"
#include "platform/sys/Folders.h"
#include "support/FifoReads.h"
#include "support/LogbookFixture.h"
#include "support/ui/FormsTestApp.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Each test gets a fresh logbook in a temporary folder. It holds sites Reef (1), Wall (2) and Bay
// (3), and wreck Alpha on Reef and wreck Hidden on Bay, each with one picture of the blue reef
// file. Dive 10 is at Reef; dive 20 is at Wall, which has no wreck. Of four buddies, Ann and Bob
// have pictures under a folder that does not exist, Cid's is stored with backslashes and Dan has
// none. The editor, its lookups, relations and picture commands are built on that logbook.
class EditPicturesTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The "new" subfolder takes the moved buddy pictures and serves as a working folder that
        // differs from the pictures folder.
        ASSERT_TRUE(QDir(dir.path()).mkpath("new"));
        // The reef picture is saved before the SQL runs, because its path is written into both
        // wreck picture rows.
        reef = Picture("reef.png", Qt::blue);
        // The trigger logs one BuddyWrites row per update of a buddy, so a test can count how
        // often each buddy row was written, not only what it holds.
        data = OpenNewContextLogbook(
            context, dir.filePath("pictures.flb"),
            {"DELETE FROM Site", "DELETE FROM Wreck", "DELETE FROM Buddy",
             "INSERT INTO Site (Idx, Text) VALUES (1, 'Reef'), (2, 'Wall'), (3, 'Bay')",
             "INSERT INTO Wreck (Idx, SiteIdx, Text) VALUES (1, 1, 'Alpha'), (2, 3, 'Hidden')",
             "INSERT INTO WreckPictures (WreckIdx, Text, Picture) VALUES (1, 'a', '" + reef +
                 "'), (2, 'h', '" + reef + "')",
             "INSERT INTO Buddy (Idx, Text, Picture) VALUES (1, 'Ann', '/gone/ann.jpg'), "
             "(2, 'Bob', '/gone/bob.jpg'), (3, 'Cid', 'C:\\Pics\\cid.png'), (4, 'Dan', '')",
             "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion, SiteIdx) VALUES "
             "(10, 1, 45001, 0.5, 1), (20, 2, 45002, 0.5, 2)",
             // Every write of a buddy row, to tell a row written twice.
             "CREATE TABLE BuddyWrites (Idx INTEGER)",
             "CREATE TRIGGER BuddyWritten AFTER UPDATE ON Buddy BEGIN "
             "INSERT INTO BuddyWrites VALUES (NEW.Idx); END"});
        // When the logbook cannot be opened, the prompts shown so far are joined into the failure
        // message.
        ASSERT_NE(data, nullptr) << prompts.texts().join("|").toStdString();
        // The viewer and the editor are owned by the context; tests read the viewer's visibility
        // to see whether a show command reached it.
        viewer = Own(context, std::make_unique<TImageViewForm>());
        form = Own(context, std::make_unique<TEditForm>(
                                *data, platform::settings::FormStorage(store, "Edit"), nullptr));
        InstallEditLookups(*form, *data);
        InstallEditRelations(*form, *data);
        // The returned object is the handle through which the tests reach the popups and their
        // actions.
        pictures = InstallEditPictures(*form, *data);
    }
    // A test may leave the viewer shown; it is hidden at the end of each test.
    void TearDown() override { viewer->hide(); }

    // Saves a 24 by 16 image of one colour under the given name in the temporary folder and
    // returns its full path; EXPECT_TRUE is used because a gtest ASSERT cannot stand in a function
    // that returns a value.
    QString Picture(const QString& name, QColor colour) {
        QImage image(24, 16, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(dir.filePath(name)));
        return dir.filePath(name);
    }
    // EditCurrentDive returns only once the editor is closed, so the body is queued with a
    // zero-delay timer and runs inside the editor's event loop; it ends by clicking Cancel, or OK
    // when cancel is false. The dive is located first so the editor opens on that row of the dive
    // table.
    void edit(int diveIdx, int page, const std::function<void()>& inside, bool cancel = true) {
        ASSERT_TRUE(data->tblDive.locate("Idx", diveIdx));
        form->SelectPage(page);
        QTimer::singleShot(0, form, [this, inside, cancel] {
            inside();
            (cancel ? form->ButtonCancel : form->ButtonOK)->click();
        });
        form->EditCurrentDive();
    }
    // A name that is not found fails the test with the name in the message.
    template <class T> T* child(const char* name) {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void sheet(const char* name) {
        auto* pages = child<QTabWidget>("PageControlSite");
        pages->setCurrentWidget(child<QWidget>(name));
    }
    // Returns the first column of the first row as an integer, or -1 when the query yields no row,
    // so a missing row never passes as a count of zero.
    qint64 count(const QString& sql) {
        platform::db::Statement s(data->Connection, sql);
        return s.step() ? s.integer(0) : -1;
    }
    // Returns the first column as text, or "(none)" when there is no row, which tells a missing
    // row from an empty string.
    QString text(const QString& sql) {
        platform::db::Statement s(data->Connection, sql);
        return s.step() ? s.value(0).toString() : QString("(none)");
    }
    // The grid shows its panels (a blank grid is an empty area).
    bool showsPanels(const char* grid) { return !child<TDBViewGrid>(grid)->Panel()->isHidden(); }
    // Emitting aboutToShow runs the handler that sets the items' enabled states without opening
    // the menu; the array holds load, delete and show in that order.
    std::array<bool, 3> popupItems() {
        emit pictures->ContainerPopup->aboutToShow();
        return {pictures->ContainerLoad->isEnabled(), pictures->ContainerDelete->isEnabled(),
                pictures->ActionShow->isEnabled()};
    }

    // Records the messages and beeps the program gives; tests read their texts and kinds.
    platform::ScriptedPrompts prompts;
    // Answers the file dialogs with queued paths or cancels and records each request with its
    // options.
    platform::ScriptedFileDialogs dialogs;
    TAppContext context{prompts, dialogs};
    QTemporaryDir dir;
    // The editor's form settings go to an ini file inside the temporary folder and go with it.
    platform::settings::SettingsStore store{dir.filePath("edit.ini")};
    QString reef;
    TDiveData* data = nullptr;
    TEditForm* form = nullptr;
    TEditPictures* pictures = nullptr;
    TImageViewForm* viewer = nullptr;
};

TEST_F(EditPicturesTest, ASitePictureIsAddedAndDeletedAndTheGridIsBlankWithoutOne) {
    const QString sitePictures = "SELECT COUNT(*) FROM SitePictures WHERE SiteIdx = 1";
    edit(10, LocationSheet, [&] {
        // Site 1 starts with no pictures, because SetUp inserts only wreck pictures, so the grid
        // is blank and only Load is enabled.
        EXPECT_FALSE(showsPanels("DBCtrlGridSitePics"));
        EXPECT_EQ(popupItems(), (std::array<bool, 3>{true, false, false}));
        // The queued path is what the next file dialog returns.
        dialogs.queuePath(reef);
        pictures->ContainerLoad->trigger();
        EXPECT_EQ(count(sitePictures), 1);
        EXPECT_EQ(text("SELECT Picture FROM SitePictures"), reef);
        EXPECT_TRUE(showsPanels("DBCtrlGridSitePics"));
        // With one picture stored, Delete and Show become enabled too.
        EXPECT_EQ(popupItems(), (std::array<bool, 3>{true, true, true}));
        // The picture in its panel.
        QCoreApplication::sendPostedEvents(); // the panel's layout places the picture
        // The grid's capture is sampled at one point inside the picture's place and must be the
        // reef's blue, which proves that the picture is drawn and not only stored.
        const QImage shot = child<TDBViewGrid>("DBCtrlGridSitePics")->grab().toImage();
        EXPECT_EQ(shot.pixelColor(88, 50), QColor(Qt::blue));
        EXPECT_TRUE(prompts.log().empty());

        // Deleting asks nothing: no prompt is logged and the grid is blank again.
        pictures->ContainerDelete->trigger();
        EXPECT_EQ(count(sitePictures), 0);
        EXPECT_FALSE(showsPanels("DBCtrlGridSitePics"));
        EXPECT_TRUE(prompts.log().empty());
    });
}

TEST_F(EditPicturesTest, ANewSiteWithoutPicturesShowsNoPanelAfterSiteEditOk) {
    edit(10, LocationSheet, [&] {
        // The former site's pictures showed.
        dialogs.queuePath(reef);
        pictures->ContainerLoad->trigger();
        ASSERT_TRUE(showsPanels("DBCtrlGridSitePics"));
        QTest::mouseClick(child<TDBLookupCombo>("DBLookupComboPlusSites")->lineEdit(),
                          Qt::LeftButton);
        // Insert from the site combo's menu opens the site edit sheet, where the new name is typed
        // and Return confirms it; that sheet stays current until its own OK is clicked.
        child<QAction>("MenuItemInsert")->trigger();
        auto* name = child<QLineEdit>("EditSites");
        QTest::keyClicks(name, "Canyon");
        QTest::keyClick(name, Qt::Key_Return);
        ASSERT_EQ(child<QTabWidget>("PageControlSite")->currentWidget(),
                  child<QWidget>("TabSheetSiteEdit"));
        child<QPushButton>("ButtonSEditOK")->click();
        EXPECT_EQ(child<QTabWidget>("PageControlSite")->currentWidget(),
                  child<QWidget>("TabSheetSite"));
        // The new site has no pictures, so the grid that showed the former site's picture must now
        // be blank.
        EXPECT_FALSE(showsPanels("DBCtrlGridSitePics"));
    });
}

TEST_F(EditPicturesTest, AnAddedPictureIsTheHighlightedOne) {
    const QString wall = Picture("wall.png", Qt::red);
    // Site 1 starts with no picture, and wreck Alpha starts with its one picture 'a'; each grid
    // gets two pictures in turn.
    struct Case {
        const char* Sheet;
        const char* Grid;
        const char* Image;
        int Before; // pictures the grid shows already
    } const cases[] = {
        {"TabSheetSite", "DBCtrlGridSitePics", "DBLinkedImageSite", 0},
        {"TabSheetWreckPic", "DBCtrlGridWreckPics", "DBLinkedImageWreck", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Grid);
        edit(10, LocationSheet, [&] {
            sheet(c.Sheet);
            auto* grid = child<TDBViewGrid>(c.Grid);
            for (int added = 1; added <= 2; ++added) {
                dialogs.queuePath(added == 1 ? reef : wall);
                pictures->ContainerLoad->trigger();
                // processEvents lets the queued updates run before the image and the panel are
                // read.
                QCoreApplication::processEvents();
                // The new picture is the current one and its panel the highlighted one.
                EXPECT_EQ(child<TDBLinkedImage>(c.Image)->GetPicturePath(),
                          added == 1 ? reef : wall);
                // Only a grid's first picture has its panel at the origin. For the site grid,
                // added 1 gives 0 + 1 = 1, so the panel must sit at (0, 0), and added 2 gives 2,
                // so it must not. For the wreck grid, 1 + 1 and 1 + 2 both keep it away from the
                // origin.
                const bool first = c.Before + added == 1;
                EXPECT_EQ(grid->Panel()->pos() == QPoint(0, 0), first) << added;
            }
        });
    }
}

// A chosen file that is no picture is refused and the message names it and says what it is: a
// file the readers cannot decode is an invalid picture; anything that is no regular file (a folder,
// a pipe) is named for what it is, and a file that is not there for that, before anything is read.
TEST_F(EditPicturesTest, AFileThatIsNoPictureIsRefusedAndNothingIsStored) {
    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no picture at all");
    junk.close();
    // reef.txt holds a valid picture under another suffix and must be refused just like the junk
    // file.
    ASSERT_TRUE(QFile::copy(reef, dir.filePath("reef.txt")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
    // MakeFifo creates a named pipe to stand as a file of another kind.
    ASSERT_TRUE(fiforeads::MakeFifo(dir.filePath("pipe.png")));
    // Builds the expected text: the path in the platform's native separators, a colon and the
    // reason.
    const auto named = [this](const char* name, const char* what) {
        return QDir::toNativeSeparators(dir.filePath(name)) + ": " + what;
    };
    const std::pair<const char*, QString> refused[] = {
        {"reef.txt", named("reef.txt", "Invalid picture!")},
        {"junk.png", named("junk.png", "Invalid picture!")},
        {"folder.png", named("folder.png", "a folder, not a regular file.")},
        {"pipe.png", named("pipe.png", "a pipe, not a regular file.")},
        {"absent.png", named("absent.png", "No such file or directory.")},
    };
    edit(10, LocationSheet, [&] {
        for (const auto& [name, message] : refused) {
            // Prompts are cleared for each file, so each check sees only that file's messages.
            prompts.clear();
            dialogs.queuePath(dir.filePath(name));
            pictures->ContainerLoad->trigger();
            // On the site page an entry with empty text comes before the message, and the first
            // logged entry is the error beep.
            EXPECT_EQ(prompts.texts(), QStringList({"", message})) << name;
            EXPECT_EQ(prompts.log().front().kind, "beep:error") << name;
            EXPECT_EQ(count("SELECT COUNT(*) FROM SitePictures"), 0) << name;
            EXPECT_FALSE(showsPanels("DBCtrlGridSitePics")) << name;
        }
    });
    edit(10, BuddiesSheet, [&] {
        // The fourth buddy, Dan, has no picture, so any path stored for him would show against the
        // empty string.
        child<QListWidget>("clbBuddies")->setCurrentRow(3);
        for (const auto& [name, message] : refused) {
            prompts.clear();
            dialogs.queuePath(dir.filePath(name));
            child<QPushButton>("ButtonLoad")->click();
            // Here only the texts of kind error are compared.
            EXPECT_EQ(prompts.texts("error"), QStringList{message}) << name;
            EXPECT_EQ(data->tblBuddy.field("Picture").asString(), "") << name;
        }
    });
}

// Every way of choosing a picture opens the dialog where the user's pictures are, not in the
// folder the program was started from.
TEST_F(EditPicturesTest, ThePictureDialogOpensWhereTheUsersPicturesAre) {
    // The expected folder must exist and be a folder, or the comparison below proves nothing.
    const QString pictures = platform::sys::picturesStartFolder();
    ASSERT_FALSE(pictures.isEmpty());
    ASSERT_TRUE(QFileInfo(pictures).isDir());
    // A fish row is inserted so the fish page has a row for its picture button.
    platform::db::Statement(data->Connection, "INSERT INTO Fish (Idx, Text) VALUES (1, 'Cod')")
        .execute();
    const QString started = QDir::currentPath();
    // The working folder is moved into the temporary folder, so a dialog that opened at the
    // working folder would show up as a wrong initial folder.
    ASSERT_TRUE(QDir::setCurrent(dir.filePath("new")));
    edit(10, LocationSheet, [&] {
        dialogs.queueCancel();
        // The member is named with this-> because the local QString pictures hides it.
        this->pictures->ContainerLoad->trigger();
    });
    edit(10, BuddiesSheet, [&] {
        child<QListWidget>("clbBuddies")->setCurrentRow(3);
        dialogs.queueCancel();
        child<QPushButton>("ButtonLoad")->click();
    });
    edit(10, TabSheetFish, [&] {
        dialogs.queueCancel();
        child<QPushButton>("ButtonFishPic")->click();
    });
    // The working folder is restored before any ASSERT can end the test early.
    QDir::setCurrent(started);
    // Each of the three ways cancels its dialog, so exactly one request per way is expected.
    ASSERT_EQ(dialogs.requests().size(), 3u);
    for (const auto& request : dialogs.requests())
        EXPECT_EQ(request.options.initialDir, pictures) << request.options.title.toStdString();
}

TEST_F(EditPicturesTest, APictureRowExistsOnlyWithItsPicture) {
    const QString wall = Picture("wall.png", Qt::red);
    struct Case {
        const char* Sheet;
        const char* Grid;
        const char* Caption;
        const char* Table;
        Qt::KeyboardModifiers Keys; // Insert inserts at the current row, Ctrl+Insert appends
        bool Chosen;                // the file dialog returns a picture
    } const cases[] = {
        {"TabSheetSite", "DBCtrlGridSitePics", "DBEditSitePic", "SitePictures", Qt::NoModifier,
         true},
        {"TabSheetSite", "DBCtrlGridSitePics", "DBEditSitePic", "SitePictures", Qt::ControlModifier,
         false},
        {"TabSheetWreckPic", "DBCtrlGridWreckPics", "DBEditWreckPic", "WreckPictures",
         Qt::ControlModifier, true},
        {"TabSheetWreckPic", "DBCtrlGridWreckPics", "DBEditWreckPic", "WreckPictures",
         Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Grid) + (c.Chosen ? " chosen" : " cancelled"));
        const QString table = QString::fromLatin1(c.Table);
        // Each case closes with OK, so whatever the editor holds is stored before the database is
        // checked.
        edit(
            10, LocationSheet,
            [&] {
                sheet(c.Sheet);
                // Insert needs a row in the grid to act at; the site grid gets the reef picture
                // the first time, and it stays for the next site case because only 'nopic' rows
                // are deleted at the end.
                if (count("SELECT COUNT(*) FROM " + table) == 0) {
                    dialogs.queuePath(reef);
                    pictures->ContainerLoad->trigger();
                }
                const qint64 before = count("SELECT COUNT(*) FROM " + table);
                auto* grid = child<TDBViewGrid>(c.Grid);
                // The grid takes the focus so the key goes to its handler.
                grid->setFocus();
                if (c.Chosen)
                    dialogs.queuePath(wall);
                // Insert asks for a file; a row is added only when the dialog returns one.
                QTest::keyClick(grid, Qt::Key_Insert, c.Keys);
                auto* caption = child<TDBPanelEdit>(c.Caption);
                caption->selectAll();
                QTest::keyClicks(caption, "nopic");
                // Typing the caption must not create a row on its own: the count grows by one only
                // when a file was chosen.
                EXPECT_EQ(count("SELECT COUNT(*) FROM " + table), before + (c.Chosen ? 1 : 0));
            },
            false);
        // After OK, no row of the table is left without a picture.
        EXPECT_EQ(count("SELECT COUNT(*) FROM " + table + " WHERE Picture IS NULL OR Picture = ''"),
                  0);
        if (c.Chosen) {
            EXPECT_EQ(text("SELECT Picture FROM " + table + " WHERE Text = 'nopic'"), wall);
        }
        // The 'nopic' rows are removed so the next case starts with the same rows.
        platform::db::Statement(data->Connection, "DELETE FROM " + table + " WHERE Text = 'nopic'")
            .execute();
    }
}

TEST_F(EditPicturesTest, NoBuddyOrFishRowIsMadeForAPictureAlone) {
    struct Case {
        int Page;
        const char* Button;
        const char* Table;
    } const cases[] = {
        {BuddiesSheet, "ButtonLoad", "Buddy"},
        {TabSheetFish, "ButtonFishPic", "Fish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Table);
        const QString table = QString::fromLatin1(c.Table);
        // The table is emptied first, so a row made for the picture alone would show as a count of
        // one after OK.
        platform::db::Statement(data->Connection, "DELETE FROM " + table).execute();
        edit(
            10, c.Page,
            [&] {
                dialogs.queuePath(reef);
                child<QPushButton>(c.Button)->click();
            },
            false);
        EXPECT_EQ(count("SELECT COUNT(*) FROM " + table), 0);
    }
}

TEST_F(EditPicturesTest, WithoutWrecksTheWreckCommandsNeverReachAWreckOfAnotherSite) {
    const QString hidden = "SELECT COUNT(*) FROM WreckPictures WHERE WreckIdx = 2";
    // Dive 20's site, Wall, has no wreck.
    edit(20, LocationSheet, [&] {
        sheet("TabSheetWreckPic");
        // The wreck table on a wreck with pictures, of another site.
        ASSERT_TRUE(data->tblWreck.locate("Idx", 2));
        EXPECT_FALSE(showsPanels("DBCtrlGridWreckPics"));
        EXPECT_EQ(popupItems(), (std::array<bool, 3>{true, false, false}));
        // Delete, the Delete key, Load and Show are all tried; afterwards both wreck pictures
        // remain, no file dialog was opened and the viewer is hidden.
        pictures->ContainerDelete->trigger();
        QTest::keyClick(child<TDBViewGrid>("DBCtrlGridWreckPics"), Qt::Key_Delete);
        dialogs.queuePath(reef);
        pictures->ContainerLoad->trigger();
        pictures->ActionShow->trigger();
        EXPECT_EQ(count(hidden), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM WreckPictures"), 2);
        EXPECT_TRUE(dialogs.requests().empty());
        EXPECT_FALSE(viewer->isVisible());
    });
    // A site with a wreck: its pictures show and the commands act on them.
    edit(10, LocationSheet, [&] {
        sheet("TabSheetWreckPic");
        EXPECT_TRUE(showsPanels("DBCtrlGridWreckPics"));
        EXPECT_EQ(popupItems(), (std::array<bool, 3>{true, true, true}));
        // The Delete key removes Alpha's only picture while Hidden's stays.
        QTest::keyClick(child<TDBViewGrid>("DBCtrlGridWreckPics"), Qt::Key_Delete);
        EXPECT_EQ(count("SELECT COUNT(*) FROM WreckPictures WHERE WreckIdx = 1"), 0);
        EXPECT_EQ(count(hidden), 1);
        EXPECT_FALSE(showsPanels("DBCtrlGridWreckPics"));
    });
}

TEST_F(EditPicturesTest, ATypedCaptionIsKeptAtAPageOrSheetChangeAndAtOk) {
    struct Case {
        const char* Leave;
        bool Ok;
        std::function<void()> Move;
    };
    // For the page and sheet changes the editor closes with Cancel, so the caption is checked in
    // the database before closing; only the OK case closes with OK, and the check after the loop
    // reads what it stored.
    const Case cases[] = {
        {"page change", false, [&] { form->SelectPage(NotesSheet); }},
        {"sheet change", false, [&] { sheet("TabSheetSite"); }},
        {"OK", true, [] {}},
    };
    for (const auto& c : cases) {
        edit(
            10, LocationSheet,
            [&] {
                sheet("TabSheetWreckPic");
                auto* caption = child<TDBPanelEdit>("DBEditWreckPic");
                caption->selectAll();
                QTest::keyClicks(caption, "Bow");
                c.Move();
                if (!c.Ok) {
                    EXPECT_EQ(text("SELECT Text FROM WreckPictures WHERE WreckIdx = 1"), "Bow")
                        << c.Leave;
                }
            },
            !c.Ok);
    }
    EXPECT_EQ(text("SELECT Text FROM WreckPictures WHERE WreckIdx = 1"), "Bow");
}

TEST_F(EditPicturesTest, TheDeleteKeyOfACaptionEditsTheCaptionAndAPressOnAPictureFocusesItsGrid) {
    edit(10, LocationSheet, [&] {
        sheet("TabSheetWreckPic");
        auto* caption = child<TDBPanelEdit>("DBEditWreckPic");
        // Alpha's caption is "a", so Delete at position 0 leaves it empty while the picture row
        // stays: the key edits the text and does not delete the row.
        caption->setCursorPosition(0);
        QTest::keyClick(caption, Qt::Key_Delete);
        EXPECT_EQ(caption->text(), "");
        EXPECT_EQ(count("SELECT COUNT(*) FROM WreckPictures WHERE WreckIdx = 1"), 1);
        auto* grid = child<TDBViewGrid>("DBCtrlGridWreckPics");
        caption->setFocus();
        // With the focus on the caption, a press on the image must move the focus to the grid.
        QTest::mousePress(child<TDBLinkedImage>("DBLinkedImageWreck"), Qt::LeftButton);
        EXPECT_EQ(form->focusWidget(), grid);
    });
}

TEST_F(EditPicturesTest, TheViewerShowsThePictureOfThePageShownOrTellsWhereItWasMissing) {
    // The path points into a folder that is never created, so the file is missing.
    const QString gone = dir.filePath("moved/away.png");
    edit(10, LocationSheet, [&] {
        sheet("TabSheetWreckPic");
        // Show on the wreck sheet hands Alpha's picture path to the viewer through the context.
        pictures->ActionShow->trigger();
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_EQ(context.LinkedImagePath, reef);
        viewer->hide();
        // Another page: nothing, not the picture shown before.
        context.LinkedImagePath = reef;
        form->SelectPage(NotesSheet);
        pictures->ContainerShowImageViewWindow();
        EXPECT_FALSE(viewer->isVisible());
        EXPECT_TRUE(prompts.log().empty());

        form->SelectPage(LocationSheet);
        sheet("TabSheetWreckPic");
        ASSERT_TRUE(data->tblWreckPictures.locate("WreckIdx", 1));
        // Alpha's picture row is pointed at the missing file and posted, so the next double-click
        // finds the path gone.
        data->tblWreckPictures.edit();
        data->tblWreckPictures.field("Picture").setValue(gone);
        data->tblWreckPictures.post();
        emit child<TDBLinkedImage>("DBLinkedImageWreck")->doubleClicked();
        EXPECT_FALSE(viewer->isVisible());
        // The missing file is reported as an error and the viewer stays hidden.
        EXPECT_EQ(prompts.texts("error"), QStringList({MissingPictureText(gone)}));
        EXPECT_TRUE(MissingPictureText(gone).endsWith("Path: \"" + gone + "\""));
    });
}

TEST_F(EditPicturesTest, TheBuddyPopupOffersDeleteAndViewOnlyForABuddyWithAPicture) {
    edit(10, BuddiesSheet, [&] {
        auto* list = child<QListWidget>("clbBuddies");
        // The popup acts on whichever image is set as PopupImage; here that is the buddy image.
        pictures->PopupImage = child<TDBLinkedImage>("DBLinkedImageBuddy");
        // Row 0 is Ann, whose stored path is not empty though the file does not exist, and row 3
        // is Dan, with an empty path: Delete and View follow whether a path is stored, and Load
        // stays enabled for both.
        for (int row : {0, 3}) {
            list->setCurrentRow(row);
            emit pictures->ImagePopup->aboutToShow();
            const bool picture = row == 0;
            EXPECT_TRUE(pictures->ActionLoad->isEnabled());
            EXPECT_EQ(pictures->ActionDelete->isEnabled(), picture) << row;
            EXPECT_EQ(pictures->ActionShow->isEnabled(), picture) << row;
        }
        list->setCurrentRow(0);
        emit pictures->ImagePopup->aboutToShow();
        pictures->ActionDelete->trigger();
        // The page change posts the buddy row, and only then does the cleared picture reach the
        // database.
        form->SelectPage(NotesSheet);
        EXPECT_EQ(text("SELECT Picture FROM Buddy WHERE Idx = 1"), "");
    });
}

TEST_F(EditPicturesTest, ANewBuddyPictureMendsTheOtherMovedOnesAndKeepsTheSelection) {
    // Moved to new/: Ann's and Bob's old pictures and Cid's, stored with backslashes.
    for (const char* name : {"new/ann.jpg", "new/bob.jpg", "new/cid.png"})
        Picture(name, Qt::green);
    // The picture chosen for Bob lies in the same folder the others were moved to.
    const QString chosen = Picture("new/bob2.png", Qt::red);
    const QString folder = dir.filePath("new") + "/";
    edit(
        10, BuddiesSheet,
        [&] {
            auto* list = child<QListWidget>("clbBuddies");
            list->setCurrentRow(1);
            auto* image = child<TDBLinkedImage>("DBLinkedImageBuddy");
            image->grab(); // painted: Bob's picture is missing
            ASSERT_TRUE(image->PathMissing());
            dialogs.queuePath(chosen);
            // Loading a new picture for a buddy whose picture was missing is what starts the
            // repair of the other buddies' paths.
            child<QPushButton>("ButtonLoad")->click();
            // After the repair the list keeps Bob selected and the dataset stays on his row.
            EXPECT_EQ(list->currentRow(), 1);
            EXPECT_EQ(data->tblBuddy.field("Text").asString(), "Bob");
            EXPECT_EQ(image->Text(), chosen);
        },
        false);
    // Each buddy whose picture was missing is pointed at the file of the same name in the new
    // folder: Ann's /gone/ann.jpg becomes new/ann.jpg, and Cid's C:\Pics\cid.png is matched by its
    // name cid.png though stored with backslashes. Bob gets the chosen file, and Dan, with no
    // picture, keeps the empty string.
    const struct {
        int Idx;
        QString Picture;
    } expected[] = {{1, folder + "ann.jpg"}, {2, chosen}, {3, folder + "cid.png"}, {4, ""}};
    for (const auto& e : expected) {
        EXPECT_EQ(text(QString("SELECT Picture FROM Buddy WHERE Idx = %1").arg(e.Idx)), e.Picture)
            << e.Idx;
        // The trigger's log shows each changed row written exactly once and Dan's not at all.
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM BuddyWrites WHERE Idx = %1").arg(e.Idx)),
                  e.Picture.isEmpty() ? 0 : 1)
            << e.Idx;
    }
}

} // namespace

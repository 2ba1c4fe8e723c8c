/*
 * Tests for the data-bound picture control, which draws the file whose path is held in a dataset's
 * Picture field. The fixture binds one control to a PictureRows source, grabs it as an image, and
 * counts pixels against a dark blue background. Helpers send a drag entry followed by a drop, and
 * locate the two message lines. Together the tests cover empty, missing and invalid paths, the
 * repair signal after a missing file, refused extensions and dropped files, stretching, decoding
 * of large photos, the double click that feeds the viewer, and a grid painting one record per
 * panel.
 */
#include "ControlsFixture.h"
#include "core/base/AppContext.h"
#include "logbook/LinkedImageLayout.h"
#include "logbook/ui/DBImageConst.h"
#include "logbook/ui/DBLinkedImage.h"
#include "logbook/ui/DBViewGrid.h"
#include "platform/dialogs/Prompts.h"
#include "support/FifoReads.h"
#include "support/ui/FormsTestApp.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

namespace {

class LinkedImageTest : public FormsTest {
protected:
    // The two-colour palette sets the window colour to the dark blue background. Autofill is off,
    // so any blue inside the frame must be painted by the control itself. The 160 x 100 size is
    // what every pixel rectangle below assumes.
    void Bind(PictureRows& rows) {
        image.setPalette(QPalette(Qt::black, QColor(0, 0, 128)));
        image.setAutoFillBackground(false);
        image.resize(160, 100);
        image.SetDataField("Picture");
        image.SetDataSource(&rows.source);
    }
    // Each grab paints again, so the file is looked up again; a file removed between two grabs
    // shows up as missing on the second.
    QImage Grab() { return image.grab().toImage(); }
    QString Stored(PictureRows& rows) { return rows.dataset.field("Picture").asString(); }
    void Drop(const QList<QUrl>& urls) {
        QMimeData mime;
        mime.setUrls(urls);
        // As the desktop drags: the drop follows an entry the control accepted.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&image, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&image, &drop);
    }
    // Bands of the two message lines.
    QRect Band(int y) const { return QRect(1, y, 158, QFontMetrics(image.font()).height()); }
    TMessageLines Lines() const { return MessageLinesY(100, -QFontMetrics(image.font()).height()); }

    TDBLinkedImage image;
    // Matches the window colour set in Bind, so IsNot(background) counts whatever the control drew
    // over it.
    const QColor background{0, 0, 128};
};

TEST_F(LinkedImageTest, EmptyPathDrawsColourAndWhiteFrameOnly) {
    PictureRows rows({""});
    Bind(rows);
    const QImage shot = Grab();
    // The interior inside the one-pixel frame is plain background, the top row and the right
    // column are white, and an empty path is not treated as missing.
    EXPECT_EQ(CountPixels(shot, QRect(1, 1, 158, 98), IsNot(background)), 0);
    EXPECT_EQ(CountPixels(shot, QRect(0, 0, 160, 1), IsNot(Qt::white)), 0);
    EXPECT_EQ(CountPixels(shot, QRect(159, 0, 1, 100), IsNot(Qt::white)), 0);
    EXPECT_FALSE(image.PathMissing());
}

TEST_F(LinkedImageTest, MissingAndInvalidPicturesShowTheirMessageAndTheFileName) {
    PictureRows rows({"", ""});
    const QString broken = rows.File("a.png");
    QFile junk(broken);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no picture");
    junk.close();
    Bind(rows);
    // The extension is accepted, so the path is stored even though the content is no picture.
    ASSERT_TRUE(image.SetPicturePath(broken, true));
    const QImage invalid = Grab();
    EXPECT_FALSE(image.PathMissing());
    ASSERT_TRUE(QFile::remove(broken));
    const QImage missing = Grab();
    EXPECT_TRUE(image.PathMissing());

    const TMessageLines lines = Lines();
    for (const QImage* shot : {&invalid, &missing}) {
        EXPECT_GT(CountPixels(*shot, Band(lines.MessageY), IsNot(background)), 0);
        EXPECT_GT(CountPixels(*shot, Band(lines.NameY), IsNot(background)), 0);
    }
    // Same file name below, another message above.
    EXPECT_EQ(invalid.copy(Band(lines.NameY)), missing.copy(Band(lines.NameY)));
    EXPECT_NE(invalid.copy(Band(lines.MessageY)), missing.copy(Band(lines.MessageY)));
}

TEST_F(LinkedImageTest, MissingFileThenNewPathAsksToRepairTheOthers) {
    PictureRows rows({"/nonexistent-folder/a.jpg"});
    Bind(rows);
    QSignalSpy repaired(&image, &TDBLinkedImage::pathErr);
    // Painting is what finds the file missing; PathMissing is only checked after this grab.
    Grab();
    ASSERT_TRUE(image.PathMissing());
    const QString fresh = rows.SavePicture("b.png", {4, 4}, Qt::red);
    ASSERT_TRUE(image.SetPicturePath(fresh, true));
    EXPECT_EQ(rows.dataset.state(), platform::db::DatasetState::Browse); // posted
    EXPECT_EQ(Stored(rows), fresh);
    ASSERT_EQ(repaired.size(), 1);
    // The second signal argument is the new file's folder with a trailing slash.
    EXPECT_EQ(repaired[0][1].toString(), rows.dir.path() + "/");
    EXPECT_FALSE(image.PathMissing());
    ASSERT_TRUE(image.SetPicturePath(fresh, true));
    // Setting the same path again right after the repair emits nothing more.
    EXPECT_EQ(repaired.size(), 1); // only the first setting after a missing file
}

TEST_F(LinkedImageTest, AMissingFileIsFlaggedForRepairOnlyWhenItsPathHasAFolder) {
    const struct {
        const char* Path;
        bool Flagged;
    } cases[] = {
        {"a.jpg", false},
        {"/nonexistent-folder/a.jpg", true},
        {"C:\\Pics\\a.jpg", true}, // from a logbook converted from another system
    };
    for (const auto& c : cases) {
        PictureRows rows({c.Path});
        TDBLinkedImage shown;
        shown.resize(160, 100);
        shown.SetDataField("Picture");
        shown.SetDataSource(&rows.source);
        // Grabbing paints the control, which sets the missing flag.
        shown.grab();
        EXPECT_EQ(shown.PathMissing(), c.Flagged) << c.Path;
    }
}

TEST_F(LinkedImageTest, ALargePhotoIsDecodedAtTheSizeItIsDrawn) {
    // 36 megapixels: decoded whole it would pass the reader's allocation limit.
    PictureRows rows({""});
    {
        QImage photo(7200, 5000, QImage::Format_RGB888);
        photo.fill(QColor(200, 0, 0));
        ASSERT_TRUE(photo.save(rows.File("photo.jpg"), "jpeg", 50));
    }
    Bind(rows);
    image.resize(200, 100);
    // Factor min(200 / 7200, 100 / 5000) = 0.02 gives 144 x 100, centred, so the middle pixel
    // (100, 50) lies inside the picture; the colour bounds allow for JPEG quality 50.
    image.SetStretch(true);
    image.SetKeepProportions(true);
    ASSERT_TRUE(image.SetPicturePath(rows.File("photo.jpg"), true));
    const QImage shot = Grab();
    const QColor middle = shot.pixelColor(100, 50);
    EXPECT_GT(middle.red(), 150);
    EXPECT_LT(middle.green() + middle.blue(), 60);
}

TEST_F(LinkedImageTest, RefusedExtensionLeavesTheField) {
    PictureRows rows({"/x/old.png"});
    Bind(rows);
    // A .txt path is refused, the old value stays, and the dataset is not left in edit state; an
    // empty path is accepted and clears the field.
    EXPECT_FALSE(image.SetPicturePath(rows.File("notes.txt"), true));
    EXPECT_EQ(Stored(rows), "/x/old.png");
    EXPECT_EQ(rows.dataset.state(), platform::db::DatasetState::Browse);
    EXPECT_TRUE(image.SetPicturePath("", true));
    EXPECT_EQ(Stored(rows), "");
}

TEST_F(LinkedImageTest, OneDroppedFileIsStoredAndShownTwoAreIgnored) {
    PictureRows rows({""});
    Bind(rows);
    const QString red = rows.SavePicture("red.png", {20, 10}, Qt::red);
    const QString green = rows.SavePicture("green.png", {20, 10}, Qt::green);
    // Two URLs at once store nothing; a single one is stored and posted.
    Drop({QUrl::fromLocalFile(red), QUrl::fromLocalFile(green)});
    EXPECT_EQ(Stored(rows), "");
    Drop({QUrl::fromLocalFile(red)});
    EXPECT_EQ(Stored(rows), red);
    EXPECT_EQ(rows.dataset.state(), platform::db::DatasetState::Browse);
    // Lets queued work from the drop run before the grab.
    QApplication::processEvents();
    // Centred without stretching: 20 x 10 red pixels in the middle.
    const QImage shot = Grab();
    // 20 x 10 = 200 red pixels, and (80, 50) is the centre of the 160 x 100 control.
    EXPECT_EQ(CountPixels(shot, shot.rect(), Is(Qt::red)), 200);
    EXPECT_EQ(shot.pixelColor(80, 50), QColor(Qt::red));
}

// A dropped file is stored only when it decodes as a picture, as a chosen one is; the refusal
// names a path that is no regular file for what it is.
TEST_F(LinkedImageTest, ADroppedFileThatIsNoPictureIsRefusedAndNothingIsStored) {
    PictureRows rows({"/kept.png"});
    Bind(rows);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    ASSERT_TRUE(fiforeads::MakeFifo(dir.filePath("pipe.png")));
    const auto named = [](const QString& path, const char* what) {
        return QDir::toNativeSeparators(path) + ": " + what;
    };
    // Each message is the native form of the path, then ": ", then the reason.
    const std::pair<QString, QString> cases[] = {
        {junk.fileName(), named(junk.fileName(), "Invalid picture!")},
        {dir.path(), named(dir.path(), "a folder, not a regular file.")},
        {dir.filePath("pipe.png"), named(dir.filePath("pipe.png"), "a pipe, not a regular file.")},
        {dir.filePath("gone.png"), named(dir.filePath("gone.png"), "No such file or directory.")},
    };
    auto& prompts = static_cast<platform::ScriptedPrompts&>(context.Prompts());
    for (const auto& [path, message] : cases) {
        Drop({QUrl::fromLocalFile(path)});
        EXPECT_EQ(Stored(rows), "/kept.png") << path.toStdString();
        EXPECT_EQ(rows.dataset.state(), platform::db::DatasetState::Browse);
        // Exactly one error text per drop, after which the recorded prompts are cleared for the
        // next case.
        EXPECT_EQ(prompts.texts("error"), QStringList{message}) << path.toStdString();
        prompts.clear();
    }
}

TEST_F(LinkedImageTest, StretchKeepingProportions) {
    PictureRows rows({""});
    Bind(rows);
    image.SetPicturePath(rows.SavePicture("red.png", {20, 10}, Qt::red), true);
    image.SetStretch(true);
    image.SetKeepProportions(true);
    // Factor min(160 / 20, 100 / 10) = 8: 160 x 80, centred vertically.
    const QImage shot = Grab();
    // Rows 10 to 89 are red: the 80-pixel-high picture centred in 100 leaves 10 pixels above and
    // below.
    EXPECT_EQ(CountPixels(shot, QRect(0, 10, 160, 80), IsNot(Qt::red)), 0);
}

TEST_F(LinkedImageTest, DoubleClickNamesThePictureForTheViewer) {
    PictureRows rows({"/pics/a.jpg"});
    Bind(rows);
    QSignalSpy clicked(&image, &TDBLinkedImage::doubleClicked);
    // The double click stores the field's path in the shared context, where the viewer reads it,
    // and emits doubleClicked once.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&image, &dbl);
    EXPECT_EQ(AppContext().LinkedImagePath, "/pics/a.jpg");
    EXPECT_EQ(clicked.size(), 1);
}

TEST_F(LinkedImageTest, EveryPanelOfAGridPaintsItsOwnRecord) {
    PictureRows rows({"", "", ""});
    const QString files[] = {rows.SavePicture("r.png", {8, 8}, Qt::red),
                             rows.SavePicture("g.png", {8, 8}, Qt::green),
                             rows.SavePicture("b.png", {8, 8}, Qt::blue)};
    // Each pass writes one file into the current record and moves on, so records 1 to 3 hold red,
    // green and blue.
    for (const QString& f : files) {
        rows.dataset.edit();
        rows.dataset.field("Picture").setValue(f);
        rows.dataset.post();
        rows.dataset.next();
    }
    rows.dataset.first();
    TDBViewGrid grid;
    grid.SetPanelWidth(40);
    grid.SetPanelHeight(20);
    // The grid's panel is the parent, so Qt deletes the cell with the grid; it acts as the
    // template each panel draws with its own record.
    auto* cell = new TDBLinkedImage(grid.Panel());
    cell->setGeometry(0, 0, 40, 20);
    cell->SetDataField("Picture");
    cell->SetDataSource(&rows.source);
    grid.SetDataSource(&rows.source);
    rows.dataset.setRecNo(2);
    const QImage shot = grid.grab().toImage();
    const QColor expected[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shot.pixelColor(20, 20 * i + 10), expected[i]) << i;
    EXPECT_EQ(rows.dataset.recNo(), 2); // painting the copies leaves the current record
}

} // namespace

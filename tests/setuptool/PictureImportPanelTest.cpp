// The Pictures page's import panel offscreen: typed and pasted text, picture files, the sliders,
// ">>" and the saving of text and device pictures.

#include "setuptool/ui/PictureImportPanel.h"
#include "link/files/FileHeader.h"
#include "setuptool/pictures/PictureFileTypes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Runs each panel test in a fresh temporary folder that is also made the process's current folder,
// so the panel's file and folder lists see only what the test writes there. Tests reach widgets by
// object name through Child and answer the panel's questions by queueing answers on the scripted
// prompts before the click that asks them. Uploads are caught by setting OnUpload, and imports are
// counted through the importShown signal. TearDown destroys the panel first and only then puts
// back the folder that was current when the fixture was built.
struct PanelFixture : ::testing::Test {
    QTemporaryDir dir;
    // Member initializers run before SetUp, so this holds the folder that was current before the
    // test moved into the temporary one.
    QString previousFolder = QDir::currentPath();
    platform::ScriptedPrompts prompts;
    std::unique_ptr<TPictureImportPanel> panel;

    void SetUp() override {
        QDir::setCurrent(dir.path());
        // The panel is built only after the current folder changes, so anything it reads from the
        // current folder at construction comes from the empty test folder.
        panel = std::make_unique<TPictureImportPanel>(prompts);
    }
    void TearDown() override {
        panel.reset();
        QDir::setCurrent(previousFolder);
    }

    // findChild searches all descendants by object name. A missing widget is reported under its
    // name and comes back as null.
    template <typename T> T* Child(const char* name) {
        T* child = panel->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Tests read this label as the name the panel shows for the current picture; it reads "---"
    // once the picture is cleared.
    QString ShownName() { return Child<QLabel>("PicFilenameTntPanel")->text(); }
    // A preview counts as shown only while the ViewImage label holds a non-null pixmap.
    bool PreviewShown() { return !Child<QLabel>("ViewImage")->pixmap().isNull(); }
    // Reads the first `size` bytes so a file's format can be checked by its signature. It returns
    // an empty array when the file cannot be opened, so a missing file fails the comparison.
    QByteArray Lead(const QString& path, int size) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray();
    }
    // Runs the event loop until rows are put into `list`; false when none came within 10 s.
    static bool RowsArrive(QListWidget* list) {
        QEventLoop loop;
        // Inserting rows ends the loop with 0.
        QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, &loop,
                         [&] { loop.exit(0); });
        // After 10000 ms the loop ends with 1 instead. Both lambdas use the loop as their context
        // object, so they are disconnected once the loop is destroyed.
        QTimer::singleShot(10000, &loop, [&] { loop.exit(1); });
        return loop.exec() == 0;
    }
    // Writes a 100×60 picture of one colour into the test folder, in the format QImage::save picks
    // from the name's extension, and returns the full path.
    QString Picture(const char* name, QRgb colour) {
        QImage image(100, 60, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(QLatin1String(name));
        EXPECT_TRUE(image.save(path));
        return path;
    }
};

TEST_F(PanelFixture, PastedTwelveLinesLeaveEightAndUploadUnderTheShownName) {
    panel->SetDevicePresent(true);
    std::vector<TPictureUpload> uploads;
    panel->OnUpload = [&](const TPictureUpload& upload) { uploads.push_back(upload); };
    // Tab 1 holds the text editor.
    Child<QTabWidget>("pgImport")->setCurrentIndex(1);
    auto* editor = Child<QPlainTextEdit>("retntTextEditor");
    // With no text yet, Save As and the line-spacing spin box both start disabled.
    EXPECT_FALSE(Child<QToolButton>("tbSaveAs")->isEnabled());
    EXPECT_FALSE(Child<QSpinBox>("udShift")->isEnabled());

    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("line %1").arg(i);
    // The twelve lines arrive in one insert, yet the editor keeps only the first eight.
    editor->insertPlainText(twelve.join(QChar('\n')));
    const QStringList kept = editor->toPlainText().split(QChar('\n'));
    ASSERT_EQ(kept.size(), 8);
    EXPECT_EQ(kept.last(), QStringLiteral("line 8"));
    EXPECT_TRUE(Child<QToolButton>("tbSaveAs")->isEnabled());
    EXPECT_TRUE(Child<QSpinBox>("udShift")->isEnabled());
    EXPECT_TRUE(PreviewShown());
    // A text picture that has not been saved is shown under this default name.
    EXPECT_EQ(ShownName(), QStringLiteral("Filename.BMP"));

    Child<QPushButton>("WrdPicButton")->click();
    ASSERT_EQ(uploads.size(), 1u);
    // The 16 raw bytes are compared, so the name must be "Filename" without ".BMP" and padded with
    // NULs.
    EXPECT_EQ(QByteArray(uploads[0].Name.data(), 16),
              QByteArray("Filename").leftJustified(16, '\0'));
    EXPECT_EQ(uploads[0].Pixels, DevicePixelsOf(panel->Workbench().WorkingPicture()));
    EXPECT_NE(std::count(uploads[0].Pixels.begin(), uploads[0].Pixels.end(), 0), 0); // ink

    // Clearing removes the preview, resets the shown name to "---" and disables the upload button
    // even though a device is present.
    Child<QToolButton>("bClear")->click();
    EXPECT_FALSE(PreviewShown());
    EXPECT_EQ(ShownName(), QStringLiteral("---"));
    EXPECT_FALSE(Child<QPushButton>("WrdPicButton")->isEnabled());
}

TEST_F(PanelFixture, ATextPictureIsSavedAsTheChosenType) {
    Child<QTabWidget>("pgImport")->setCurrentIndex(1);
    Child<QPlainTextEdit>("retntTextEditor")->insertPlainText(QStringLiteral("Hello\nReef"));
    // Type index 3 is the fourth file type, ".GIF".
    Child<QComboBox>("FilterComboBoxTxt")->setCurrentIndex(3);
    Child<QToolButton>("tbSaveAs")->click();
    auto* field = Child<QLineEdit>("eFilename");
    ASSERT_TRUE(field->isEnabled());
    field->setText(QStringLiteral("Greeting"));
    // Answers the "save the text as" question so the file is written.
    prompts.queue(platform::Answer::Yes);
    Child<QPushButton>("bSaveApply")->click();
    EXPECT_EQ(Lead(dir.filePath(QStringLiteral("Greeting.GIF")), 6), QByteArray("GIF89a"));
    // After a successful save the name field and the apply button are disabled again.
    EXPECT_FALSE(field->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("bSaveApply")->isEnabled());
}

TEST_F(PanelFixture, ATypedNameIsAskedSavedAndUploadedAsTheNameWritten) {
    panel->SetDevicePresent(true);
    std::vector<TPictureUpload> uploads;
    panel->OnUpload = [&](const TPictureUpload& upload) { uploads.push_back(upload); };
    Child<QTabWidget>("pgImport")->setCurrentIndex(1);
    Child<QPlainTextEdit>("retntTextEditor")->insertPlainText(QStringLiteral("Escape"));
    // Type index 2 is ".TIF".
    Child<QComboBox>("FilterComboBoxTxt")->setCurrentIndex(2);
    Child<QToolButton>("tbSaveAs")->click();
    auto* field = Child<QLineEdit>("eFilename");
    // Selecting all and inserting replaces the default name, as typing over it would.
    field->selectAll();
    field->insert(QStringLiteral("../esc"));
    // The first upload happens before any file exists. It already uses the typed name made safe,
    // "___esc".
    Child<QPushButton>("WrdPicButton")->click(); // typed, not saved yet

    prompts.queue(platform::Answer::Yes);
    Child<QPushButton>("bSaveApply")->click();
    // The question shows the safe name, not "../esc", so the file is written inside the test
    // folder.
    EXPECT_TRUE(prompts.texts(QStringLiteral("yesNo"))
                    .value(0)
                    .startsWith(QStringLiteral("Do you wish to save the text as ___esc.TIF ")))
        << prompts.texts().join(" | ").toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("___esc.TIF"))));
    Child<QPushButton>("WrdPicButton")->click(); // saved

    ASSERT_EQ(uploads.size(), 2u);
    // Both uploads, before and after saving, carry the same 16-byte NUL-padded name.
    for (const TPictureUpload& upload : uploads)
        EXPECT_EQ(QByteArray(upload.Name.data(), 16), QByteArray("___esc").leftJustified(16, '\0'));
}

TEST_F(PanelFixture, AnImportFollowsThePresenceLampAndAnUnreadableFileKeepsThePreview) {
    const QString grey = Picture("Grey.png", qRgb(130, 130, 130));
    auto* black = Child<QSlider>("slBlack");
    int imports = 0;
    // importShown is emitted only for an import that succeeds.
    QObject::connect(panel.get(), &TPictureImportPanel::importShown, [&] { ++imports; });

    // With no device present the import still shows a preview and name, but the level sliders stay
    // disabled.
    panel->ImportFile(grey);
    EXPECT_FALSE(black->isEnabled());
    EXPECT_TRUE(PreviewShown());
    EXPECT_EQ(ShownName(), QStringLiteral("Grey.png"));

    panel->SetDevicePresent(true);
    panel->ImportFile(grey);
    ASSERT_TRUE(black->isEnabled());
    EXPECT_EQ(imports, 2);
    const QImage light = Child<QLabel>("ViewImage")->pixmap().toImage();
    // Raising the white and gray sliders to their maximum moves each band edge up, so the same
    // grey converts darker.
    Child<QSlider>("slWhite")->setValue(GreySliderMax);
    Child<QSlider>("slGray")->setValue(GreySliderMax);
    const QImage darker = Child<QLabel>("ViewImage")->pixmap().toImage();
    EXPECT_NE(light, darker);

    const QString broken = dir.filePath(QStringLiteral("Broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    // A file with an image extension but unreadable contents is refused with an error prompt.
    panel->ImportFile(broken);
    EXPECT_EQ(prompts.texts(QStringLiteral("error")),
              QStringList{QStringLiteral("Unknown picture file format")});
    // The refusal leaves the earlier preview, name and slider positions untouched and emits no
    // importShown, so the count stays at 2.
    EXPECT_EQ(Child<QLabel>("ViewImage")->pixmap().toImage(), darker);
    EXPECT_EQ(ShownName(), QStringLiteral("Grey.png"));
    EXPECT_EQ(Child<QSlider>("slGray")->value(), GreySliderMax);
    EXPECT_EQ(imports, 2);
}

TEST_F(PanelFixture, TheFileListShowsTheChosenTypeAndAClickImports) {
    Picture("a.bmp", qRgb(0, 0, 0));
    Picture("b.png", qRgb(0, 0, 0));
    // With the type filter as the panel starts, only a.bmp is listed and b.png is left out.
    panel->PageShown();
    auto* files = Child<QListWidget>("FileListBox");
    ASSERT_EQ(files->count(), 1);
    EXPECT_EQ(files->item(0)->text(), QStringLiteral("a.bmp"));
    // The signal is emitted directly, as a mouse click would emit it.
    emit files->itemClicked(files->item(0));
    EXPECT_EQ(panel->Workbench().ImportPath(), dir.filePath(QStringLiteral("a.bmp")));
}

// Choosing a file by keyboard imports it as a click does: the preview and the name shown (the
// name >> writes under) are the file's.
TEST_F(PanelFixture, AFileChosenByKeyboardIsImported) {
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        Picture(name, qRgb(0, 0, 0));
    panel->PageShown();
    // The panel is shown so the list can take keyboard focus and receive key events.
    panel->show();
    auto* files = Child<QListWidget>("FileListBox");
    ASSERT_EQ(files->count(), 3);
    files->setFocus();
    struct Case {
        Qt::Key key;
        const char* text;
        const char* imported;
    };
    // From no current item, Down selects a.bmp, a second Down selects b.bmp, typing "c" jumps to
    // c.bmp by keyboard search, and Up returns to b.bmp. Each move imports the file.
    for (const Case& c : {Case{Qt::Key_Down, "", "a.bmp"}, Case{Qt::Key_Down, "", "b.bmp"},
                          Case{Qt::Key_C, "c", "c.bmp"}, Case{Qt::Key_Up, "", "b.bmp"}}) {
        SCOPED_TRACE(c.imported);
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, QLatin1String(c.text));
        QCoreApplication::sendEvent(files, &press);
        ASSERT_NE(files->currentItem(), nullptr);
        EXPECT_EQ(files->currentItem()->text(), QLatin1String(c.imported));
        EXPECT_EQ(panel->Workbench().ImportPath(), dir.filePath(QLatin1String(c.imported)));
        EXPECT_EQ(ShownName(), QLatin1String(c.imported));
    }
    // Keyboard imports raise no question or error.
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(PanelFixture, TheListsFollowChangesOfTheFolder) {
    panel->PageShown();
    auto* files = Child<QListWidget>("FileListBox");
    auto* folders = Child<QListWidget>("DirectoryListBox");
    ASSERT_EQ(files->count(), 0);

    Picture("arrived.bmp", qRgb(0, 0, 0));
    // The lists follow the folder without being asked, so a file written after PageShown arrives
    // as a new row.
    ASSERT_TRUE(RowsArrive(files));
    EXPECT_EQ(files->item(0)->text(), QStringLiteral("arrived.bmp"));

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Wrecks")));
    ASSERT_TRUE(RowsArrive(folders));
    EXPECT_FALSE(folders->findItems(QStringLiteral("Wrecks"), Qt::MatchExactly).isEmpty());
}

// The current folder removed outside the program: the lists and the path shown go to the nearest
// folder that is still there, and pictures are saved there.
TEST_F(PanelFixture, ARemovedFolderGivesWayToItsNearestExistingParent) {
    struct Case {
        const char* Removed; // below the test folder
        const char* Left;    // the folder shown afterwards, below the test folder
    };
    // Removing Day1 leaves Trip, and removing Trip leaves the test folder itself, which is why
    // Left is empty.
    const Case cases[] = {{"Trip/Day1", "Trip"}, {"Trip", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Removed);
        // Recreated in every round because the second case starts after the first one removed
        // Day1.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Trip/Day1")));
        Picture("Trip/left.bmp", qRgb(0, 0, 0));
        // The panel moved the process's current folder during the earlier round, so it is reset
        // before the page is shown again.
        QDir::setCurrent(dir.path());
        panel->PageShown();
        auto* folders = Child<QListWidget>("DirectoryListBox");
        // Each double click descends one level: first into Trip, then into Day1.
        for (const char* step : {"Trip", "Day1"}) {
            const auto found = folders->findItems(QLatin1String(step), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            emit folders->itemDoubleClicked(found[0]);
        }
        ASSERT_EQ(panel->CurrentFolder(), dir.filePath(QStringLiteral("Trip/Day1")));

        ASSERT_TRUE(QDir(dir.filePath(QLatin1String(c.Removed))).removeRecursively());
        // The folder list changing is the sign that the panel has reacted to the removal.
        ASSERT_TRUE(RowsArrive(folders));
        // cleanPath drops the trailing slash left by an empty Left, so the second case compares
        // against the test folder itself.
        const QString left = QDir::cleanPath(dir.path() + QLatin1Char('/') + c.Left);
        EXPECT_EQ(panel->CurrentFolder(), left);
        // The label shows what fits of the folder; its hint is the whole path.
        EXPECT_EQ(Child<QLabel>("DirectoryLabel")->toolTip(), QDir::toNativeSeparators(left));
        // The process's current folder also moves, so later saves land in the folder that still
        // exists.
        EXPECT_EQ(QDir::currentPath(), left);
        // left.bmp lives in Trip, so it is listed only in the case where Trip survives.
        const bool tripLeft = *c.Left != 0;
        EXPECT_EQ(Child<QListWidget>("FileListBox")->findItems("left.bmp", Qt::MatchExactly).size(),
                  tripLeft ? 1 : 0);
    }
}

TEST_F(PanelFixture, SavingDevicePicturesWithGifChosenWritesJpeg) {
    // One device picture named "Shark", NUL-padded to 16 bytes, with every pixel set to 2.
    std::vector<TDevicePicture> selected{
        {QByteArray("Shark").leftJustified(16, '\0'),
         std::vector<std::uint8_t>(std::size_t(PictureWidth) * PictureHeight, 2)}};
    panel->SelectedDevicePictures = [&] { return selected; };
    panel->ShowDevicePicture(selected[0]);
    EXPECT_TRUE(Child<QPushButton>("SavePicFileButton")->isEnabled());
    auto* types = Child<QComboBox>("FilterComboBox");
    // ".GIF" is chosen, but device pictures are saved only as bitmaps or JPEG.
    types->setCurrentIndex(3);
    prompts.queue(platform::Answer::Yes);
    Child<QPushButton>("SavePicFileButton")->click();
    // The combo moves to index 1, ".JPG", the type DeviceExportTypeIndex gives for the fourth
    // type.
    EXPECT_EQ(types->currentIndex(), 1);
    // FF D8 FF begins every JPEG file, so the picture was written as JPEG under the ".JPG"
    // extension.
    EXPECT_EQ(Lead(dir.filePath(QStringLiteral("Shark.JPG")), 3), QByteArray("\xFF\xD8\xFF"));
    // The file list now follows the ".JPG" filter and shows the file just written.
    EXPECT_EQ(Child<QListWidget>("FileListBox")->count(), 1);
}

} // namespace

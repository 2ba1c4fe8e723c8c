/*
 * Tests for the picture viewer form, which shows the file named by the shared context's
 * LinkedImagePath. The path is read when the form is shown, not when it is built: the third test
 * constructs the viewer before setting the path. The tests check four things: a readable picture
 * opens at its own size and keeps its proportions on resize; Escape hides the form; an unreadable
 * file beeps and shows a fixed-size message picture; a picture larger than the screen is fitted to
 * it with the same aspect ratio.
 */
#include "logbook/ui/ImageViewer.h"
#include "ControlsFixture.h"
#include "core/base/AppContext.h"
#include "support/ui/FormsTestApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

namespace {

using ImageViewerTest = FormsTest;

// The static_cast only holds because the fixture installs ScriptedPrompts as the context's
// prompts; its recorded texts are what the tests read for beeps and messages.
platform::ScriptedPrompts& Prompts() {
    return static_cast<platform::ScriptedPrompts&>(AppContext().Prompts());
}

TEST_F(ImageViewerTest, ShowsThePictureAtItsOwnSize) {
    PictureRows files({});
    AppContext().LinkedImagePath = files.SavePicture("p.png", {50, 30}, Qt::red);
    TImageViewForm viewer;
    viewer.show();
    EXPECT_EQ(viewer.windowTitle(), "Picture View");
    EXPECT_EQ(viewer.Picture().size(), QSize(50, 30));
    EXPECT_EQ(viewer.size(), QSize(50, 30));
    EXPECT_TRUE(Prompts().texts().isEmpty());
    // A drag that widens the window: the height follows the picture's proportions.
    viewer.resize(100, 30);
    // Width doubled from 50 to 100, so the height doubles from 30 to 60 rather than staying at the
    // requested 30.
    EXPECT_EQ(viewer.size(), QSize(100, 60));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&viewer, &escape);
    EXPECT_FALSE(viewer.isVisible());
}

TEST_F(ImageViewerTest, MissingOrInvalidFileBeepsAndShowsAMessagePicture) {
    PictureRows files({});
    QFile junk(files.File("bad.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("x");
    junk.close();
    for (const QString& path : {files.File("gone.png"), files.File("bad.png")}) {
        Prompts().clear();
        AppContext().LinkedImagePath = path;
        TImageViewForm viewer;
        viewer.show();
        EXPECT_EQ(Prompts().texts("beep:error").size(), 1) << path.toStdString();
        // A missing file and a file holding one junk byte both give the same 320 x 240 message
        // picture, and the window takes that size.
        EXPECT_EQ(viewer.Picture().size(), QSize(320, 240));
        EXPECT_EQ(viewer.size(), QSize(320, 240));
    }
}

TEST_F(ImageViewerTest, APictureLargerThanTheScreenKeepsItsProportionsAndIsDecodedAtThatSize) {
    PictureRows files({});
    TImageViewForm viewer;
    const QSize screen = viewer.screen()->availableGeometry().size();
    // The height equals the screen width, which normally exceeds the screen height, so the picture
    // overflows the screen both ways.
    const QSize wide(screen.width() * 3, screen.width()); // 3 : 1, wider than the screen
    AppContext().LinkedImagePath = files.SavePicture("wide.png", wide, Qt::red);
    viewer.show();
    const QSize shown = viewer.size();
    EXPECT_LE(shown.width(), screen.width());
    EXPECT_LE(shown.height(), screen.height());
    // The tolerance absorbs rounding when both sides are scaled down to whole pixels.
    EXPECT_NEAR(double(shown.width()) / shown.height(), 3.0, 0.02);
    // The decoded picture already has the window's size, so it is read scaled rather than decoded
    // whole and shrunk.
    EXPECT_EQ(viewer.Picture().size(), shown);
    EXPECT_TRUE(Prompts().texts().isEmpty());
}

} // namespace

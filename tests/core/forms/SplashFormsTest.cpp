/*
 * Checks the splash screen on a real window. As soon as ShowPicture returns, the splash must be
 * exposed and painted with its picture. It must also be hidden by the time a message box or a
 * non-native file dialog gets its Show event. Each test writes a one-colour picture into a
 * temporary folder.
 */
#include "core/ui/Splash.h"
#include "support/ui/FormsTestApp.h"

#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWindow>
#include <functional>
#include <memory>

namespace {

QString writePicture(const QTemporaryDir& dir) {
    QImage picture(48, 30, QImage::Format_RGB32);
    picture.fill(QColor(10, 90, 200));
    const QString path = dir.filePath("Fathomlog.gif");
    // The data is saved as PNG despite the .gif name, because the format argument decides it, not
    // the extension.
    picture.save(path, "PNG");
    return path;
}

} // namespace

TEST_F(FormsTest, TheSplashIsShownWithItsPictureAtOnce) {
    QTemporaryDir dir;
    TSplashScreen splash;
    ASSERT_TRUE(splash.ShowPicture(writePicture(dir)));
    ASSERT_TRUE(splash.windowHandle());
    EXPECT_TRUE(splash.windowHandle()->isExposed());
    const QImage shown = splash.grab().toImage();
    // The point (240, 150) lies beyond the 48×30 source, so the shown picture must cover more than
    // its own size.
    EXPECT_EQ(shown.pixelColor(240, 150), QColor(10, 90, 200));
}

// Nothing the program asks or tells during start-up may lie under the stay-on-top splash.
TEST_F(FormsTest, TheSplashGoesBeforeAnyMessageOrDialogShows) {
    QTemporaryDir dir;
    const QString picture = writePicture(dir);
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
    };
    const Case cases[] = {
        {"message", [] { return new QMessageBox(QMessageBox::Critical, "Fathomlog", "Failed"); }},
        {"file dialog",
         [] {
             auto* d = new QFileDialog;
             d->setOption(QFileDialog::DontUseNativeDialog);
             return d;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSplashScreen splash;
        ASSERT_TRUE(splash.ShowPicture(picture));
        std::unique_ptr<QWidget> dialog(c.make());
        bool splashVisibleWhenShown = true;
        class ShowSpy : public QObject {
        public:
            bool* seen;
            QWidget* splash;
            // The filter notes whether the splash is visible when the dialog's Show event arrives.
            // It returns false, so the event still reaches the dialog.
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Show)
                    *seen = splash->isVisible();
                return false;
            }
        } spy;
        spy.seen = &splashVisibleWhenShown;
        spy.splash = &splash;
        dialog->installEventFilter(&spy);
        dialog->show();
        EXPECT_FALSE(splashVisibleWhenShown);
        EXPECT_FALSE(splash.isVisible());
    }
}

// The layout check over ZenthraSetup's windows, reached where the program makes them: the main
// window with the simulated Zenthra present, then every button on each of its pages is pressed
// (the files asked for chosen, the questions answered) and whatever window shows is caught and
// checked, as is the wait window the program shows when it closes. Each window is checked at its
// first size and at its smallest, every page in turn.

#include "TransferFixture.h"

#include "platform/dialogs/FileDialogs.h"
#include "platform/ui/FormPlacement.h"
#include "setuptool/ui/ModalSetupDialogs.h"
#include "setuptool/ui/SetupMainForm.h"
#include "setuptool/ui/WaitForm.h"
#include "support/ui/LayoutCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <map>

namespace {

// Buttons the check does not press, by object name, each with its reason.
const QStringList Skipped = {
    "ExitButton", // ends the program
    "bApply",     // makes a folder on the disk
    "bSaveApply", // writes a picture file on the disk
};

// The windows the pressed buttons and the closing must show.
const QStringList Expected = {"WizardForm", "LangDisclaimerForm", "WaitForm"};

// Answers each open dialog with the test file of the extension its filter asks for; every other
// dialog is cancelled.
class FilesByType : public platform::ScriptedFileDialogs {
public:
    explicit FilesByType(std::map<QString, QString> paths) : m_paths(std::move(paths)) {}
    std::optional<QString> openFile(const platform::FileDialogOptions& options) override {
        for (const auto& [extension, path] : m_paths)
            if (options.filter.contains(QStringLiteral("*.") + extension))
                queuePath(path);
        return ScriptedFileDialogs::openFile(options);
    }

private:
    std::map<QString, QString> m_paths;
};

// The tab widget nearest above `widget` up to `area` (not counting `area`), if any.
QTabWidget* TabsAbove(QWidget* widget, const QWidget* area) {
    for (QWidget* w = widget->parentWidget(); w && w != area; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            return tabs;
    return nullptr;
}

// Presses the buttons of `area` outside its tab widgets, then those on every page of each of its
// tab widgets, nested ones page by page too; `settle` runs after each press and page change.
// A check box left changed is set back.
void PressOnEveryPage(QWidget& window, QWidget& area, const std::function<void()>& settle) {
    for (QAbstractButton* button : area.findChildren<QAbstractButton*>()) {
        if (TabsAbove(button, &area) || !button->isVisibleTo(&window) || !button->isEnabled() ||
            Skipped.contains(button->objectName()))
            continue;
        const QPointer<QAbstractButton> pressed(button);
        const bool was = button->isChecked();
        button->click();
        settle();
        if (pressed && pressed->isCheckable() && pressed->isChecked() != was &&
            !qobject_cast<QRadioButton*>(pressed.data())) {
            pressed->click();
            settle();
        }
    }
    for (QTabWidget* tabs : area.findChildren<QTabWidget*>()) {
        if (TabsAbove(tabs, &area) || !tabs->isVisibleTo(&window))
            continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            settle();
            PressOnEveryPage(window, *tabs->widget(i), settle);
        }
        tabs->setCurrentIndex(shown);
        settle();
    }
}

QString WriteFile(const QTemporaryDir& folder, const QString& name, const std::string& bytes) {
    QFile f(folder.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), qint64(bytes.size()));
    return f.fileName();
}

// A file entry of `type` and `size` bytes, version 2.0.
std::string Entry(std::uint32_t size, std::uint8_t type, const std::string& name) {
    std::string e = LittleEndianBytes(size, 4) + std::string(28, '\0');
    e[6] = char(type);
    e[11] = char(2);
    e.replace(12, name.size(), name);
    return e;
}

} // namespace

class SetupLayout : public TransferFixture {};

TEST_F(SetupLayout, EveryWindowShowsItsWholeTextAtItsFirstAndSmallestSize) {
    Sim();
    QTemporaryDir folder;
    const std::string body(40, 'x');
    FilesByType files({
        {QStringLiteral("bin"),
         WriteFile(folder, "dansk.bin", Entry(72, FileTypeLanguage, "Dansk") + body)},
        {QStringLiteral("enc"),
         WriteFile(folder, "update.enc", Entry(72, FileTypeFirmware, "Zenthra FW") + body)},
    });
    TModalSetupDialogs dialogs(prompts);
    TMainForm window(prompts, files, dialogs, timing);
    window.show();
    const auto idle = [&] { return window.DevicePresent() && !window.Busy(); };
    ASSERT_TRUE(WaitUntil(idle));

    QStringList faults = layoutcheck::FaultsAtBothSizes(window);
    QStringList caught;
    {
        // Made after the main window showed, so that it is not caught and closed.
        layoutcheck::ShownWindows shown([&](QWidget& w) {
            caught << layoutcheck::WindowName(w);
            faults << layoutcheck::FaultsAtBothSizes(w);
        });
        const auto settle = [&] {
            if (!WaitUntil([&] { return shown.Waiting() == 0 && idle(); }))
                faults << QStringLiteral("the window never came to rest");
        };
        PressOnEveryPage(window, window, settle);
        const std::unique_ptr<TWaitForm> wait = ShowClosingWait(&window);
        settle();
    }
    for (const QString& name : Expected)
        if (!caught.contains(name))
            faults << name + QStringLiteral(": did not show");
    for (const QString& error : prompts.texts(QStringLiteral("error")))
        faults << QStringLiteral("failed: ") + error;

    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

// A first place: the window with its frame centred on the available area a margin inside its
// edges; where the area is too small, as much of it as fits, the margin kept.
TEST(FirstPlace, TheFrameIsCentredAMarginInsideTheArea) {
    struct Case {
        const char* Name;
        QSize Client;
        QRect Area;
        QRect Placed;
    };
    const QMargins frame(2, 30, 2, 2);
    const Case cases[] = {
        {"room to spare", {780, 600}, {0, 0, 1920, 1040}, {570, 234, 780, 600}},
        {"a screen to the right", {780, 600}, {1920, 40, 1280, 984}, {2170, 246, 780, 600}},
        {"just fits", {780, 600}, {0, 0, 816, 664}, {18, 46, 780, 600}},
        {"too tall", {780, 600}, {0, 0, 1024, 600}, {122, 46, 780, 536}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(platform::centredInArea(c.Client, c.Area, frame, 16), c.Placed);
    }
}

// Without a stored place the window opens at that first place for its size.
TEST_F(SetupLayout, TheWindowOpensCentredOnTheScreenAMarginInside) {
    platform::ScriptedFileDialogs files;
    TModalSetupDialogs dialogs(prompts);
    TMainForm window(prompts, files, dialogs, timing);
    const QRect placed = window.geometry();
    // The frame the place was made for: a window manager's real one is known only once it shows.
    const QMargins frame = platform::frameMarginsOf(window);
    window.show();
    layoutcheck::Faults(window); // lets it settle
    EXPECT_EQ(window.geometry(), placed);

    const QRect outer = window.geometry().marginsAdded(frame);
    const QRect area = platform::availableAreaFor(outer);
    const int top = outer.top() - area.top(), bottom = area.bottom() - outer.bottom();
    EXPECT_GE(top, TMainForm::FirstPlaceMargin);
    EXPECT_LE(std::abs(top - bottom), 1);
    // The offscreen screen is narrower than the window can be: it starts a margin inside.
    if (outer.width() + 2 * TMainForm::FirstPlaceMargin <= area.width()) {
        EXPECT_LE(std::abs((outer.left() - area.left()) - (area.right() - outer.right())), 1);
    } else {
        EXPECT_EQ(outer.left() - area.left(), TMainForm::FirstPlaceMargin);
    }
}

// At the window's smallest size the picture file list still shows four whole rows, also when its
// names are too long for it and its horizontal scroll bar shows, and with a larger font than the
// other controls need.
TEST_F(SetupLayout, AtItsSmallestSizeThePictureFileListShowsFourWholeRows) {
    QTemporaryDir folder;
    for (int i = 0; i < 12; ++i) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        ASSERT_TRUE(picture.save(folder.filePath(
            QStringLiteral("Reef wall at the blue hole, morning dive %1.bmp").arg(i))));
    }
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const QFont font = QApplication::font();
    for (const int points : {font.pointSize(), font.pointSize() * 3 / 2}) {
        SCOPED_TRACE(points);
        QFont larger = font;
        larger.setPointSize(points);
        QApplication::setFont(larger);
        platform::ScriptedFileDialogs files;
        TModalSetupDialogs dialogs(prompts);
        TMainForm window(prompts, files, dialogs, timing);
        window.show();
        window.findChild<QTabWidget*>(QStringLiteral("TabPageControl"))->setCurrentIndex(1);
        window.resize(layoutcheck::SmallestSize(window));
        layoutcheck::FaultsOnEveryPage(window); // settles; keeps pictures with FL_LAYOUT_SHOTS

        auto* list = window.findChild<QListWidget*>(QStringLiteral("FileListBox"));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isVisible());
        ASSERT_EQ(list->count(), 12);
        // A row is whole when all its height shows; a name wider than the list scrolls sideways.
        int whole = 0;
        const QRect shown = list->viewport()->rect();
        for (int i = 0; i < list->count(); ++i) {
            const QRect row = list->visualItemRect(list->item(i));
            if (row.top() >= shown.top() && row.bottom() <= shown.bottom())
                ++whole;
        }
        EXPECT_GE(whole, 4) << "list " << list->height() << " px high at window " << window.width()
                            << "x" << window.height();
    }
    QApplication::setFont(font);
    QDir::setCurrent(previous);
}

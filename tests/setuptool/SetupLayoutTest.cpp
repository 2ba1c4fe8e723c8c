// The layout check over ZenthraSetup's windows, reached where the program makes them: the main
// window with the simulated Zenthra present, then every button on each of its pages is pressed
// (the files asked for chosen, the questions answered) and whatever window shows is caught and
// checked, as is the wait window the program shows when it closes. Each window is checked at its
// first size and at its smallest, every page in turn.

#include "TransferFixture.h"

#include "platform/dialogs/FileDialogs.h"
#include "setuptool/ui/ModalSetupDialogs.h"
#include "setuptool/ui/SetupMainForm.h"
#include "setuptool/ui/WaitForm.h"
#include "support/ui/LayoutCheck.h"

#include <QAbstractButton>
#include <QFile>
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

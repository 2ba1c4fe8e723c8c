#pragma once
// Opens the user guide's page of a help context in the desktop's browser: by the Help command,
// and by F1 anywhere in the program (the context of the focused widget's window, see
// core/shell/HelpPages.h). Thread: UI thread.

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

class THelpViewer : public QObject {
public:
    // Opens a page; false when no program could be started for it.
    using TOpener = std::function<bool(const QUrl&)>;

    THelpViewer(QString guideFolder, TOpener opener, QObject* parent = nullptr);

    // Opens the page of `context`. A missing guide or no browser: a message saying where the
    // guide lies.
    void Show(int context);
    void SetOpener(TOpener opener) { m_opener = std::move(opener); }
    // The help context of `widget`: its own or its nearest parent's; 0 (contents) when none has.
    static int ContextOf(const QWidget* widget);

    // Catches F1 for the whole application while installed on it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_guideFolder;
    TOpener m_opener;
};

// The desktop's way of opening a local page.
bool OpenPageInBrowser(const QUrl& page);

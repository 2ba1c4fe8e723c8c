/*
 * Opens the user guide's page for a help context through a replaceable opener, and catches an
 * unmodified F1 anywhere in the application to open the page for whatever the user is working in.
 * Show checks that the page file exists before it calls the opener, so the two failures give
 * different messages: a missing file names the guide folder, and a failed opener names the page
 * itself. ContextOf climbs the widget parents to find a context number. eventFilter picks a target
 * widget and passes that widget's context to Show.
 */
#include "core/ui/HelpViewer.h"

#include "core/base/AppContext.h"
#include "core/shell/HelpPages.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>

#include "platform/dialogs/Prompts.h"

THelpViewer::THelpViewer(QString guideFolder, TOpener opener, QObject* parent)
    : QObject(parent), m_guideFolder(std::move(guideFolder)), m_opener(std::move(opener)) {}

void THelpViewer::Show(int context) {
    const QString page = QDir(m_guideFolder).filePath(HelpPageOf(context));
    const QString where = QDir::toNativeSeparators(QFileInfo(m_guideFolder).absoluteFilePath());
    if (!QFileInfo(page).isFile()) {
        prompts().beep(platform::Beep::Error);
        prompts().error(
            QStringLiteral("The user guide is missing. It belongs in the folder %1").arg(where));
        return;
    }
    if (!m_opener(QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath()))) {
        prompts().beep(platform::Beep::Warning);
        prompts().information(
            QStringLiteral("No web browser was found to show the user guide. Open %1 in a web "
                           "browser to read it.")
                .arg(QDir::toNativeSeparators(QFileInfo(page).absoluteFilePath())));
    }
}

int THelpViewer::ContextOf(const QWidget* widget) {
    // The first widget up the parent chain that carries the property decides the context, so a
    // context set on a window covers all its children; a null widget goes straight to 0.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant context = w->property(HelpContextProperty);
        if (context.isValid())
            return context.toInt();
    }
    return 0; // the contents
}

bool THelpViewer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // A key press reaches the filter once per widget it is offered to: take the first.
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeModalWidget();
        if (!target)
            target = QApplication::activeWindow();
        if (!target)
            target = qobject_cast<QWidget*>(watched);
        Show(ContextOf(target));
        // Returning true consumes the press, so no widget also handles F1 and the page opens once.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool OpenPageInBrowser(const QUrl& page) {
    return QDesktopServices::openUrl(page);
}

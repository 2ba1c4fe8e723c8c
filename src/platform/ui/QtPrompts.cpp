#include "platform/ui/QtPrompts.h"

#include "platform/ui/FittedText.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

namespace platform {
namespace {

QString title() {
    return QApplication::applicationDisplayName().isEmpty()
               ? QStringLiteral("Fathomlog")
               : QApplication::applicationDisplayName();
}

Answer toAnswer(QMessageBox::StandardButton b) {
    switch (b) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Ignore:
        return Answer::Ignore;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        return Answer::Cancel;
    }
}

// Room the box's title bar, icon, buttons and margins take besides its text.
constexpr int BoxFrameHeight = 200;

// A message box whose text is cut to fit the screen it shows on, so its buttons stay reachable.
Answer ask(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton defaultButton) {
    QWidget* parent = QApplication::activeWindow();
    QMessageBox box(icon, title(), QString(), buttons, parent);
    box.setDefaultButton(defaultButton);
    // Above stay-on-top windows such as the link monitor, which would otherwise hide the box.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // Message boxes wrap their text at about half the screen's width, never wider than 500.
        const int width = std::min(area.width() / 2, 500);
        const int lineHeight = box.fontMetrics().lineSpacing();
        const int height = std::max(area.height() - BoxFrameHeight, 3 * lineHeight);
        box.setText(fitTextToHeight(text, box.fontMetrics(), width, height));
    } else {
        box.setText(text);
    }
    return toAnswer(static_cast<QMessageBox::StandardButton>(box.exec()));
}

} // namespace

void QtPrompts::beep(Beep) {
    QApplication::beep();
}

void QtPrompts::error(const QString& text) {
    ask(QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtPrompts::warning(const QString& text) {
    ask(QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtPrompts::information(const QString& text) {
    ask(QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

Answer QtPrompts::yesNo(const QString& text) {
    return ask(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
}

Answer QtPrompts::yesNoCancel(const QString& text) {
    return ask(QMessageBox::Question, text,
               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
}

Answer QtPrompts::abortIgnore(const QString& text) {
    return ask(QMessageBox::Critical, text, QMessageBox::Abort | QMessageBox::Ignore,
               QMessageBox::Abort);
}

Answer QtPrompts::okCancel(const QString& text) {
    return ask(QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel,
               QMessageBox::Cancel);
}

} // namespace platform

#include "platform/ui/QtPrompts.h"

#include <QApplication>
#include <QMessageBox>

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

} // namespace

void QtPrompts::beep(Beep) {
    QApplication::beep();
}

void QtPrompts::error(const QString& text) {
    QMessageBox::critical(QApplication::activeWindow(), title(), text);
}

void QtPrompts::warning(const QString& text) {
    QMessageBox::warning(QApplication::activeWindow(), title(), text);
}

void QtPrompts::information(const QString& text) {
    QMessageBox::information(QApplication::activeWindow(), title(), text);
}

Answer QtPrompts::yesNo(const QString& text) {
    return toAnswer(QMessageBox::question(QApplication::activeWindow(), title(), text,
                                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No));
}

Answer QtPrompts::yesNoCancel(const QString& text) {
    return toAnswer(QMessageBox::question(QApplication::activeWindow(), title(), text,
                                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                          QMessageBox::Cancel));
}

Answer QtPrompts::abortIgnore(const QString& text) {
    return toAnswer(QMessageBox::critical(QApplication::activeWindow(), title(), text,
                                          QMessageBox::Abort | QMessageBox::Ignore,
                                          QMessageBox::Abort));
}

Answer QtPrompts::okCancel(const QString& text) {
    return toAnswer(QMessageBox::question(QApplication::activeWindow(), title(), text,
                                          QMessageBox::Ok | QMessageBox::Cancel,
                                          QMessageBox::Cancel));
}

} // namespace platform

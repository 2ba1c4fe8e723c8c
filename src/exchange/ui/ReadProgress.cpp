/*
 * Shows a small always-on-top tool window with a 0-100 progress bar behind the IReadProgress
 * interface; Create makes one without an owner. Each position update also runs pending non-input
 * events, so the bar repaints during blocking work while the user cannot act. Close requests are
 * ignored.
 */
#include "exchange/ui/ReadProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProgressBar>
#include <algorithm>

TReadProgress::TReadProgress(QWidget* owner)
    : QWidget(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("ReadProgress"));
    setFixedSize(320, 26);
    move(286, 245);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    setFont(f);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(8, 8, 305, 9);
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    FormCreate();
}

void TReadProgress::FormCreate() {
    setWindowTitle(QStringLiteral("Transferring Dives ..."));
    setProperty("helpContext", 108); // its page of the user guide
}

void TReadProgress::SetMaximum(int maximum) {
    // A negative maximum becomes 0.
    ProgressBar->setMaximum(maximum < 0 ? 0 : maximum);
}

void TReadProgress::SetPosition(int position) {
    // The position is clamped to the bar's range: with maximum 10, position 12 shows 10, and
    // StepIt past the end stays there.
    ProgressBar->setValue(std::clamp(position, ProgressBar->minimum(), ProgressBar->maximum()));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TReadProgress::StepIt() {
    SetPosition(ProgressBar->value() + 1);
}

void TReadProgress::ShowProgress() {
    show();
}

void TReadProgress::HideProgress() {
    hide();
}

void TReadProgress::closeEvent(QCloseEvent* event) {
    event->ignore();
}

std::unique_ptr<IReadProgress> TReadProgress::Create() {
    return std::make_unique<TReadProgress>();
}

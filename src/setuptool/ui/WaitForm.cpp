/*
 * Builds the stay-on-top wait dialog, with an information icon beside a wrapped, centred text, and
 * a helper that shows it with the message for closing the infrared link. The caller owns the
 * returned dialog, and the window lasts as long as that pointer.
 */
#include "setuptool/ui/WaitForm.h"

#include "platform/ui/WrappedText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

TWaitForm::TWaitForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("WaitForm"));
    setWindowTitle(QStringLiteral("Zenthra Setup Tool"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint);
    // Scales the base size from 96 dpi: at 144 dpi q is 1.5, which gives 531 x 169; a dpi of zero
    // or less keeps the base size.
    const double q = logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0;
    resize(int(354 * q), int(113 * q));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 20, 16, 20);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("WaitText"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    layout->addWidget(m_text, 1);
}

void TWaitForm::SetText(const QString& text) {
    m_text->setText(text);
    // Runs after setText so the wrap is worked out for the new text rather than the old one.
    platform::keepWrappedTextWhole(*m_text, platform::wrapWidth(*m_text, 3));
}

std::unique_ptr<TWaitForm> ShowClosingWait(QWidget* owner) {
    auto wait = std::make_unique<TWaitForm>(owner);
    wait->setWindowTitle(QStringLiteral("Zenthra setup"));
    wait->SetText(QStringLiteral("Please wait! Closing infrared communication."));
    wait->show();
    return wait;
}

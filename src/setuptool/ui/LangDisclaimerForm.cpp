/*
 * Builds the language disclaimer dialog in code: a bold heading, a read-only disclaimer text, two
 * check boxes with wrapping labels around an "affected" note, and Cancel and Continue buttons.
 * SetLanguageTexts fills all the texts after construction. It finds the check box labels by the
 * object names the helper gives them, so those names must stay in step. Continue stays disabled
 * until both boxes are checked, and keyboard focus starts on Cancel.
 */
#include "setuptool/ui/LangDisclaimerForm.h"

#include "platform/ui/WrappedText.h"
#include "setuptool/main/DisclaimerTexts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A check box whose text wraps: the box alone, with a word-wrapping label beside it that
// toggles it when clicked.
QCheckBox* WrappingCheckBox(QWidget* parent, QVBoxLayout* layout, const char* name, QLabel*& text) {
    // The label's object name is the box name plus "Text", so "cbConfirm" gives "cbConfirmText",
    // which SetLanguageTexts looks up. setBuddy makes the label's shortcut key focus the box. The
    // top alignment keeps the box level with the label's first line when the label wraps, and
    // stretch 1 gives the label the spare width.
    auto* row = new QHBoxLayout;
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    text = new QLabel(parent);
    text->setObjectName(QLatin1String(name) + QStringLiteral("Text"));
    text->setWordWrap(true);
    text->setBuddy(box);
    row->addWidget(box, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    layout->addLayout(row);
    return box;
}

} // namespace

TLangDisclaimerForm::TLangDisclaimerForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LangDisclaimerForm"));
    setWindowTitle(QStringLiteral("Import language"));
    // Scales the 715x560 base size to the screen. At 144 logical DPI, q is 1.5, which gives
    // 1072x840. A DPI of zero falls back to the unscaled size.
    const double q = logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0;
    resize(int(715 * q), int(560 * q));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Disclaimer"), this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    heading->setFont(f);
    layout->addWidget(heading);
    m_disclaimer = new QPlainTextEdit(this);
    m_disclaimer->setObjectName(QStringLiteral("mDisclaimer"));
    m_disclaimer->setReadOnly(true);
    m_disclaimer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Stretch 1 gives the disclaimer text all the spare height of the dialog.
    layout->addWidget(m_disclaimer, 1);
    QLabel* confirmText = nullptr;
    m_confirm = WrappingCheckBox(this, layout, "cbConfirm", confirmText);
    m_affected = new QLabel(this);
    m_affected->setObjectName(QStringLiteral("lAffected"));
    m_affected->setWordWrap(true);
    layout->addWidget(m_affected);
    QLabel* understandText = nullptr;
    m_understand = WrappingCheckBox(this, layout, "cbUnderstand", understandText);
    auto* buttons = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("bCancel"));
    m_ok = new QPushButton(QStringLiteral("&Continue >"), this);
    m_ok->setObjectName(QStringLiteral("bOk"));
    // Continue starts disabled; only UpdateOk enables it.
    m_ok->setEnabled(false);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);

    connect(m_confirm, &QCheckBox::toggled, this, &TLangDisclaimerForm::UpdateOk);
    connect(m_understand, &QCheckBox::toggled, this, &TLangDisclaimerForm::UpdateOk);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TLangDisclaimerForm::SetLanguageTexts(const QString& languageName) {
    const TDisclaimerTexts t = DisclaimerTextsFor(languageName);
    // Turns CRLF pairs into single newlines before the texts are shown.
    const auto plain = [](QString s) {
        return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    m_disclaimer->setPlainText(plain(t.Disclaimer));
    const std::pair<QLabel*, QString> texts[] = {
        {findChild<QLabel*>(QStringLiteral("cbConfirmText")), plain(t.Confirm)},
        {m_affected, plain(t.Affected)},
        {findChild<QLabel*>(QStringLiteral("cbUnderstandText")), plain(t.Understand)}};
    // Each label gets its text first, because the wrap width is worked out from the label as it is
    // then.
    for (const auto& [label, text] : texts) {
        label->setText(text);
        platform::keepWrappedTextWhole(*label, platform::wrapWidth(*label, 4));
    }
}

// Focus is set after the base class has shown the dialog, so keyboard input starts on Cancel
// rather than Continue.
void TLangDisclaimerForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_cancel->setFocus();
}

// Runs on every toggle of either box. Clearing one box disables Continue again. Checking the
// second box also moves focus to Continue.
void TLangDisclaimerForm::UpdateOk() {
    const bool both = m_confirm->isChecked() && m_understand->isChecked();
    m_ok->setEnabled(both);
    if (both)
        m_ok->setFocus();
}

/*
 * Builds the four-page firmware-update wizard: a stacked widget holds the code, safety,
 * preparation and start pages, and TjsWizard decides the current step, the Back state and the Next
 * caption. Button clicks go to the wizard, which calls back through OnNext, OnBack, OnCancel,
 * OnFinish and OnRefresh. The form reacts by clearing the code field and the checkbox and by
 * switching the Next button, so the first two pages have to be passed again after going back. Next
 * acts as the gate: on the code page only a correct code enables it, and on the safety page only
 * the checked box does.
 */
#include "setuptool/ui/WizardForm.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const char* const SafetyNotice =
    "Before you use this update, read the release notes that come with it and print them. They "
    "tell which functions of your Zenthra the update adds or changes, and how the changed "
    "functions behave during a dive.\n\nDiving with a dive computer whose functions you do not "
    "fully know may put you at risk. If anything in the release notes is unclear to you, do not "
    "install the update and ask your dealer first.";

// Bold, three points above the label's default size.
QLabel* Heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    label->setFont(f);
    return label;
}

// Paints the 73 x 249 side art in code: a vertical gradient and six bubbles whose x cycles through
// 20, 27 and 34 while y climbs 32 pixels per bubble from 220, so k = 5 sits at (34, 60) with
// radius 5.
QPixmap SidePicture() {
    QImage side(73, 249, QImage::Format_RGB32);
    QPainter p(&side);
    QLinearGradient sea(0, 0, 0, 249);
    sea.setColorAt(0, QColor(0x5F, 0xB8, 0xE0));
    sea.setColorAt(1, QColor(0x0A, 0x24, 0x4A));
    p.fillRect(side.rect(), sea);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 160), 1.5));
    for (int k = 0; k < 6; ++k)
        p.drawEllipse(QPointF(20 + 7 * (k % 3), 220 - 32 * k), 3 + k % 3, 3 + k % 3);
    return QPixmap::fromImage(side);
}

} // namespace

TWizardForm::TWizardForm(platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts) {
    setObjectName(QStringLiteral("WizardForm"));
    setWindowTitle(QStringLiteral("Firmware update"));
    // Same 96-dpi scaling as the other forms: at 120 dpi the minimum becomes 588 x 378.
    const double q = logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0;
    setMinimumSize(int(471 * q), int(303 * q));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* side = new QLabel(this);
    side->setPixmap(SidePicture());
    // Fixed to the image's own size, so setScaledContents never stretches the picture.
    side->setFixedSize(73, 249);
    side->setScaledContents(true);
    top->addWidget(side, 0, Qt::AlignTop);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("Notebook"));
    m_pages->addWidget(CodePage());
    m_pages->addWidget(SafetyPage());
    m_pages->addWidget(TextPage(
        QStringLiteral("\nPlease make sure that your Zenthra is turned on, and that the infrared "
                       "dongle is positioned correctly in front of it.\r\n\r\nDo not move Zenthra "
                       "during the updating process. This could interrupt the infrared connection "
                       "and the update would be unsuccessful."),
        true));
    m_pages->addWidget(TextPage(
        QStringLiteral(
            "Please click Continue to exit this wizard and to START the update process..."),
        false));
    top->addWidget(m_pages, 1);
    layout->addLayout(top, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto* buttons = new QHBoxLayout;
    m_cancel = new QPushButton(TjsWizard::CancelCaption(), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_back = new QPushButton(TjsWizard::BackCaption(), this);
    m_back->setObjectName(QStringLiteral("BackButton"));
    m_next = new QPushButton(this);
    m_next->setObjectName(QStringLiteral("NextButton"));
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    layout->addLayout(buttons);

    m_wizard.PageSteps = {QStringLiteral("Security code"), QStringLiteral("Safety Info"),
                          QStringLiteral("Prepare update"), QStringLiteral("Start update")};
    // Gives each page its step caption as object name; PageSteps needs at least as many entries as
    // there are pages, four here.
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->widget(i)->setObjectName(m_wizard.PageSteps[i]);
    // The callbacks capture this; m_wizard is a member, so it cannot outlive the form they point
    // into.
    m_wizard.OnNext = [this](int i, const QString& t, bool& c) { Wizard1Next(i, t, c); };
    m_wizard.OnBack = [this](int i, const QString& t, bool& c) { Wizard1Back(i, t, c); };
    m_wizard.OnCancel = [this] { Wizard1Cancel(); };
    m_wizard.OnFinish = [this] { accept(); };
    m_wizard.OnRefresh = [this] { ShowStep(); };
    connect(m_next, &QPushButton::clicked, this, [this] { m_wizard.Next(); });
    connect(m_back, &QPushButton::clicked, this, [this] { m_wizard.Back(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_wizard.Cancel(); });
    // Next is disabled after Start has set up the first step, so the code page always opens with
    // Next off, whatever Start does.
    m_wizard.Start();
    m_next->setEnabled(false);
}

QWidget* TWizardForm::CodePage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Heading(QStringLiteral("Welcome to Zenthra update"), page));
    auto* text = new QLabel(
        QStringLiteral("Please make sure you download files only from the Corvane website.\n\n"
                       "Type the three-digit code 742 below and click Apply to confirm that you "
                       "mean to replace the software of your Zenthra."),
        page);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Confirmation code:"), page));
    m_security = new QLineEdit(page);
    m_security->setObjectName(QStringLiteral("eSecurity"));
    // Ten characters, the same length as the mask written back after a correct code.
    m_security->setMaxLength(10);
    row->addWidget(m_security);
    m_apply = new QPushButton(QStringLiteral("Apply"), page);
    m_apply->setObjectName(QStringLiteral("ApplyButton"));
    row->addWidget(m_apply);
    layout->addLayout(row);
    layout->addStretch(1);
    // Nothing checks the code while typing; only Apply does.
    connect(m_apply, &QPushButton::clicked, this, &TWizardForm::ApplyButtonClick);
    return page;
}

QWidget* TWizardForm::SafetyPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Heading(QStringLiteral("Safety information"), page));
    auto* notice = new QTextEdit(page);
    notice->setObjectName(QStringLiteral("reAttention"));
    notice->setPlainText(QString::fromUtf8(SafetyNotice));
    notice->setReadOnly(true);
    layout->addWidget(notice, 1);
    auto* read = new QLabel(
        QStringLiteral("I read, printed and fully understand the release notes for this update. "
                       "I specifically understand how this update will add and/or change "
                       "functions already existing on my dive computer. I also read and "
                       "understand the Safety Information in this notice."),
        page);
    read->setObjectName(QStringLiteral("lRead"));
    read->setWordWrap(true);
    layout->addWidget(read);
    m_confirm = new QCheckBox(
        QStringLiteral("I confirm that I want to use this upgrade on my dive computer."), page);
    m_confirm->setObjectName(QStringLiteral("cbConfirm"));
    layout->addWidget(m_confirm);
    // Checking enables Next and unchecking disables it again, so the safety page can be passed
    // only while the box is ticked.
    connect(m_confirm, &QCheckBox::toggled, this,
            [this](bool checked) { m_next->setEnabled(checked); });
    return page;
}

QWidget* TWizardForm::TextPage(const QString& text, bool centred) {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* box = new QTextEdit(page);
    box->setPlainText(text);
    box->setReadOnly(true);
    if (centred)
        box->setAlignment(Qt::AlignCenter);
    // Selects the whole document so every paragraph of the text is centred, not only the block
    // under the cursor.
    if (centred) {
        QTextCursor all = box->textCursor();
        all.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setAlignment(Qt::AlignCenter);
        all.mergeBlockFormat(format);
    }
    layout->addWidget(box);
    return page;
}

void TWizardForm::ApplyButtonClick() {
    // An exact match with no trimming. On success Next is enabled and the field is overwritten
    // with ten X's, so the typed code no longer shows. A wrong code only empties the field and
    // leaves Next as it was.
    if (m_security->text() == QLatin1String(ConfirmationCode)) {
        m_next->setEnabled(true);
        m_security->setText(QStringLiteral("XXXXXXXXXX"));
    } else {
        m_security->clear();
    }
}

// index is the page being left. Leaving the code page unticks the box and disables Next for the
// safety page. Leaving the safety page enables Next, and it stays enabled through the remaining
// pages.
void TWizardForm::Wizard1Next(int index, const QString&, bool&) {
    switch (index) {
    case 0:
        m_confirm->setChecked(false);
        m_next->setEnabled(false);
        break;
    case 1:
        m_confirm->setChecked(false);
        m_next->setEnabled(true);
        break;
    default:
        break;
    }
}

// Going back from page 1 empties the code field and disables Next, so the code must be applied
// again. Going back from page 2 unticks the box. Going back from page 3 keeps Next enabled on the
// preparation page.
void TWizardForm::Wizard1Back(int index, const QString&, bool&) {
    switch (index) {
    case 1:
        m_next->setEnabled(false);
        m_security->clear();
        break;
    case 2:
        m_confirm->setChecked(false);
        m_next->setEnabled(false);
        break;
    case 3:
        m_next->setEnabled(true);
        break;
    default:
        break;
    }
}

// Tells the user first, then calls the base reject directly; the overridden reject would route
// into the wizard's Cancel again.
void TWizardForm::Wizard1Cancel() {
    m_prompts.information(QStringLiteral("Complete your firmware upgrade another time. Good Bye."));
    QDialog::reject();
}

// Escape and closing the window take the same route as the Cancel button, ending in Wizard1Cancel
// through OnCancel.
void TWizardForm::reject() {
    m_wizard.Cancel();
}

// Called through OnRefresh; Step() must be a valid page index, 0 to 3.
void TWizardForm::ShowStep() {
    m_pages->setCurrentIndex(m_wizard.Step());
    m_back->setEnabled(m_wizard.BackEnabled());
    m_next->setText(m_wizard.NextCaption());
}

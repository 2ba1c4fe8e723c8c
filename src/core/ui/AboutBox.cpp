/*
 * Builds the About dialog: a painted title panel, the program's version and a grid of four
 * component rows that stay hidden. The rows are filled and shown by ListComponentVersions, either
 * on the first show when the command-line switch asks for it or on Ctrl+A while OK has focus. Both
 * the constructor and the listing fix the dialog's size to its size hint.
 */
#include "core/ui/AboutBox.h"

#include "core/base/AppContext.h"
#include "core/base/ProgramIdentity.h"
#include "core/base/settings/SettingsSections.h"
#include "core/shell/MainRules.h"
#include "core/shell/Startup.h"
#include "core/ui/DialogPlacement.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The picture panel: program name on a sea-coloured gradient.
class TPicturePanel : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {320, 110}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0x4F, 0xC3, 0xF7));
        g.setColorAt(1, QColor(0x01, 0x27, 0x4F));
        p.fillRect(rect(), g);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setBold(true);
        // The title's pixel size follows the panel: at the hinted height of 110 it is 36 px.
        f.setPixelSize(height() / 3);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Fathomlog"));
    }
};

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setProperty("helpContext", 1); // its page of the user guide
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new TPicturePanel(this));
    Version = new QLabel(AboutVersionText(ProgramVersion), this);
    Version->setObjectName(QStringLiteral("Version"));
    Version->setAlignment(Qt::AlignCenter);
    layout->addWidget(Version);

    auto* grid = new QGridLayout;
    // Each caption and value starts hidden, so until the versions are listed the grid adds no
    // visible rows.
    const auto pair = [&](int row, const QString& caption) {
        LabelPair p{new QLabel(caption, this), new QLabel(this)};
        p.caption->hide();
        p.value->hide();
        grid->addWidget(p.caption, row, 0);
        grid->addWidget(p.value, row, 1);
        return p;
    };
    SqliteVersion = pair(0, QStringLiteral("SQLite Version:"));
    SqlcipherVersion = pair(1, QStringLiteral("SQLCipher Version:"));
    OldVersion = pair(2, QStringLiteral("Old Version:"));
    CalculateVersion = pair(3, QStringLiteral("Calculate Version:"));
    layout->addLayout(grid);

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    // The filter on OK catches Ctrl+A, which has to be pressed while OK has focus.
    ButtonOK->installEventFilter(this);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ButtonOK, 0, Qt::AlignHCenter);
    // Fixed at the size with the component rows hidden; ListComponentVersions sets it again once
    // they show.
    setFixedSize(sizeHint());
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // FActivated makes the placement and the switch-driven listing happen only on the first show,
    // not each time the dialog is shown again.
    if (FActivated)
        return;
    FActivated = true;
    PlaceOnFirstShow(this, parentWidget(), AboutSection, QStringLiteral("ButtonOK_Tag"));
    if (AppContext().Switches.ShowComponentVersions)
        ListComponentVersions();
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ButtonOK && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked out, so only a plain Control modifier matches; Ctrl+Shift+A
        // does not.
        const auto mods = k->modifiers() & ~Qt::KeypadModifier;
        if (k->key() == Qt::Key_A && mods == Qt::ControlModifier) {
            ListComponentVersions();
            // Returning true consumes the key, so it goes no further after the rows are listed.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::ListComponentVersions() {
    // With no program folder set, the folder of the running executable is used to find the two
    // components.
    const QString folder = AppContext().ProgramFolder().isEmpty()
                               ? QCoreApplication::applicationDirPath()
                               : AppContext().ProgramFolder();
    const auto fill = [](LabelPair& p, const QString& text) {
        p.value->setText(text);
        p.caption->show();
        p.value->show();
    };
    const DatabaseVersionTexts database = LinkedDatabaseVersions();
    fill(SqliteVersion, database.sqlite);
    fill(SqlcipherVersion, database.sqlcipher);
    fill(OldVersion, GetComServerVersion(QLatin1String(ProgIdOld), folder));
    fill(CalculateVersion, GetComServerVersion(QLatin1String(ProgIdCalculate), folder));
    // The rows just shown enlarge the size hint, so the fixed size is set again or they would be
    // cut off.
    setFixedSize(sizeHint());
}

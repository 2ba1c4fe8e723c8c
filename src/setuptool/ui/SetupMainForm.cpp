/*
 * The setup tool's main window: it builds an About, a Pictures, a Languages and a Software tab
 * plus a bottom row of lamps, a progress bar and Exit, and it runs every exchange with the device.
 * A presence thread polls the link and posts each round to UpdateDetected on the UI thread.
 * Lighting or dimming the detection lamp fires LEDLabelIrDAChangeState, which starts the reads the
 * shown page needs. StartAction pauses the poll, disables the UI and runs a TTransferRunner on a
 * worker thread. TransferDone and Finish record the outcome, and TransferThreadEnded acts on it
 * once the thread has finished. m_directory holds the entries read from the device for whichever
 * of the two list pages is shown, each list item carries its directory key in KeyRole, and
 * m_action tells the shared result handlers which action has ended.
 */
#include "setuptool/ui/SetupMainForm.h"

#include "platform/thread/WorkerThread.h"
#include "platform/ui/FormPlacement.h"
#include "setuptool/main/SetupFileImport.h"
#include "setuptool/pictures/GreyConversion.h"
#include "setuptool/transfer/TransferFiles.h"
#include "setuptool/transfer/TransferRunner.h"
#include "setuptool/ui/PictureImportPanel.h"
#include "setuptool/ui/TransferBridge.h"
#include "setuptool/ui/WaitForm.h"
#include "widgets/ui/ElidedLabel.h"
#include "widgets/ui/LED.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// Marks a value panel with nothing to show. ResetLanguagePanels, ResetSoftwarePanels and
// ShowPictureCount fall back to it.
const QString NoValue = QStringLiteral("---");
const QString DeviceOff =
    QStringLiteral("Zenthra is off - please turn it on to communicate via infrared");
const QString DeviceOn = QStringLiteral("Zenthra is on - infrared communication is up");
const QString InvalidFile = QStringLiteral("Invalid file, no download allowed!");
const QString FileBusy = QStringLiteral("File is already open, please close it first! ");
const QString InvalidPictureIndex = QStringLiteral("Invalid default picture index.");
const QString InvalidLanguageIndex = QStringLiteral("Invalid default language index.");
// Item data role that holds the m_directory key of the entry a list item stands for. Clicks and
// selection walks read it back with toInt.
constexpr int KeyRole = Qt::UserRole + 1;
// Fixed height of every picture item, with room for the name line and the picture drawn below it.
constexpr int PictureItemHeight = 100;
// Second argument to m_directory.MarkFromInfo and Remove: picture actions pass SecondEntry and
// language actions pass FirstEntry.
constexpr int SecondEntry = 1, FirstEntry = 0;

// Shown read-only in the About page's description box. The version line is part of the text
// itself.
const char* const Welcome =
    "ZenthraSetup brings your own start-up pictures to your Zenthra dive computer and takes its "
    "pictures back to your computer, installs additional languages and updates the Zenthra's "
    "software.\n\nTurn the Zenthra on and place it in front of the infrared adapter, its "
    "infrared window facing the adapter, about 10 cm away. The lamp \"Zenthra detected\" lights "
    "up as soon as the two see each other; leave the Zenthra in place until a transfer has "
    "ended.\n\nVersion 1.031";

// A picture list item: its name on top, the picture below it, pure red drawn as transparent.
class PictureItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Paints in three steps: the highlight or base fill, then the picture, then the name on top in
    // the matching text colour.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        p->fillRect(option.rect,
                    option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        const QImage picture = index.data(Qt::DecorationRole).value<QImage>();
        const int top = option.rect.top();
        const int left = option.rect.left() + 5;
        if (!picture.isNull()) {
            // The copy is converted to ARGB32 so each pixel can be read as a QRgb and given an
            // alpha. A pixel whose RGB is exactly 0xFF0000 becomes 0, fully transparent, and the
            // fill shows through. For example, 0xFFFF0000 masks to 0xFF0000 and is cleared, while
            // 0xFFFE0000 stays.
            QImage shown = picture.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < shown.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
                for (int x = 0; x < shown.width(); ++x)
                    if ((line[x] & 0xFFFFFF) == 0xFF0000)
                        line[x] = 0;
            }
            // The picture starts two font point sizes below the item's top, so that it sits under
            // the name line. With a 9-point font that is 18 pixels down.
            p->drawImage(QPoint(left, top + 2 * option.font.pointSize()), shown);
        }
        p->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        p->drawText(QRect(left, top, option.rect.width() - 5, option.fontMetrics.height()),
                    Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
    }
    // Every item asks for the same height. The width is whatever the view offers.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), PictureItemHeight};
    }
};

// A sunken, framed label for a read-only value. It starts at NoValue and is at least 160 pixels
// wide. Callers set it through SetWholeText and read it back through WholeText.
TElidedLabel* ValuePanel(QWidget* parent, const char* name) {
    auto* label = new TElidedLabel(NoValue, parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(160);
    return label;
}

// With multi set, the list uses extended selection (Shift and Ctrl ranges), as the two picture
// lists do. The language lists pass false and get single selection.
QListWidget* List(QWidget* parent, const char* name, bool multi) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection
                                 : QAbstractItemView::SingleSelection);
    return list;
}

// The tooltip is set only for a non-empty hint.
QPushButton* Button(const QString& text, QWidget* parent, const char* name,
                    const QString& hint = {}) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

// c_str() is passed, so the name's bytes are read as UTF-8 up to the first NUL.
QString EntryName(const TFileHeader& entry) {
    return QString::fromUtf8(entry.NameText().c_str());
}

} // namespace

TMainForm::TMainForm(platform::Prompts& prompts, platform::FileDialogs& files,
                     TSetupDialogs& dialogs, TSetupTiming timing, QWidget* parent)
    : QMainWindow(parent), m_prompts(prompts), m_files(files), m_dialogs(dialogs),
      m_timing(timing) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Zenthra setup"));
    // q is the logical DPI over 96, and every pixel size below is scaled by it. At 144 DPI q is
    // 1.5, so the window starts at 1170 by 900.
    const double q = logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0;
    resize(int(780 * q), int(600 * q));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    m_pages = new QTabWidget(central);
    m_pages->setObjectName(QStringLiteral("TabPageControl"));
    m_pages->setTabPosition(QTabWidget::East);
    // On the bar itself: a sheet on the page control would reach the import panel's own tabs.
    m_pages->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: %1px; width: %2px; }")
                                         .arg(int(120 * q))
                                         .arg(int(33 * q)));
    // Every page's tab in view: the window is at least as tall as the tab row.
    m_pages->tabBar()->setUsesScrollButtons(false);
    m_aboutPage = BuildAboutPage();
    m_picturesPage = BuildPicturesPage();
    m_languagesPage = BuildLanguagesPage();
    m_softwarePage = BuildSoftwarePage();
    m_pages->addTab(m_aboutPage, QStringLiteral("About"));
    m_pages->addTab(m_picturesPage, QStringLiteral("Pictures"));
    m_pages->addTab(m_languagesPage, QStringLiteral("Languages"));
    m_pages->addTab(m_softwarePage, QStringLiteral("Software"));
    layout->addWidget(m_pages, 1);
    layout->addWidget(BuildBottom());
    setCentralWidget(central);

    // Three status panels: the device or action status, the selection count, and an empty third
    // panel that only holds its width.
    m_status = new QLabel(central);
    m_status->setObjectName(QStringLiteral("StatusPanel1"));
    m_status->setMinimumWidth(int(125 * q));
    m_selection = new QLabel(central);
    m_selection->setObjectName(QStringLiteral("StatusPanel2"));
    m_selection->setMinimumWidth(int(392 * q));
    auto* third = new QLabel(central);
    third->setMinimumWidth(int(100 * q));
    statusBar()->addWidget(m_status, 1);
    statusBar()->addWidget(m_selection);
    statusBar()->addWidget(third);

    // LinkOK is set true before Startup, so afterwards it tells whether the link came up.
    // m_socketsStarted then decides whether the poll starts and whether the destructor calls
    // Cleanup.
    m_transport.LinkOK = true;
    m_transport.Timing = timing.Link;
    m_transport.Startup();
    m_socketsStarted = m_transport.LinkOK;
    // The callback runs on the presence thread. invokeMethod with a queued connection copies the
    // round into the lambda and runs UpdateDetected later on this window's thread.
    m_presence = std::make_unique<TCheckDevListThread>(
        m_transport, timing.PresenceRoundMs, [this](const TPresence& p) {
            QMetaObject::invokeMethod(
                this, [this, p] { UpdateDetected(p); }, Qt::QueuedConnection);
        });
    m_syncHost = std::make_unique<TSyncHost>(*this);
    m_syncPrompts = std::make_unique<TSyncPrompts>(m_prompts);

    connect(m_pages, &QTabWidget::currentChanged, this, &TMainForm::TabPageControlChange);
    m_pages->setCurrentWidget(m_aboutPage);
    // The start state is set by hand: device off, no selection, and both list pages emptied.
    SetStatus(DeviceOff);
    SetSelectionText({});
    ClearPictures();
    ClearLanguages();
    PlaceFirst(int(FirstPlaceMargin * q));
    // The poll only runs when the link came up. Without it the lamp never lights.
    if (m_socketsStarted)
        m_presence->Start();
}

void TMainForm::PlaceFirst(int margin) {
    // Its size as the layout allows, centred on the available area a margin inside its edges;
    // a stored placement replaces this one.
    ensurePolished(); // the styles' sizes, so that the layout's least size is the one shown
    if (layout())
        layout()->activate();
    // The client size is first grown to at least the layout's least size. The frame margins are
    // then added, so the area chosen fits the whole window with its title bar. An empty area
    // leaves the geometry as it is.
    const QSize client = size().expandedTo(minimumSizeHint());
    const QMargins frame = platform::frameMarginsOf(*this);
    const QRect area = platform::availableAreaFor(QRect(QPoint(), client).marginsAdded(frame));
    if (!area.isEmpty())
        setGeometry(platform::centredInArea(client, area, frame, margin));
}

// The teardown order is: stop the runner, join the worker, then stop the poll. A wait form appears
// only when the poll does not end at once. It keeps events flowing for at most 200 waits of
// WaitFinished(100). Cleanup follows only if Startup succeeded, after the poll is gone.
TMainForm::~TMainForm() {
    if (m_runner)
        m_runner->Terminate();
    m_worker.reset(); // cancels and joins
    m_presence->Terminate();
    if (!m_presence->WaitFinished(0)) {
        const std::unique_ptr<TWaitForm> wait = ShowClosingWait(this);
        for (int i = 0; i < 200 && !m_presence->WaitFinished(100); ++i)
            QApplication::processEvents();
    }
    m_presence.reset();
    if (m_socketsStarted)
        m_transport.Cleanup();
}

// Presence is simply the detection lamp's state. UpdateDetected and RelistDevice are what set it.
bool TMainForm::DevicePresent() const {
    return m_ledIrDA->Lit();
}

bool TMainForm::OnPage(QWidget* page) const {
    return m_pages->currentWidget() == page;
}

// ---- building

QWidget* TMainForm::BuildAboutPage() {
    // The title picture is drawn in code on a filled 256 by 80 image. TabPageControlChange shows
    // it only while the About page is current.
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    m_titlePicture = new QLabel(page);
    m_titlePicture->setObjectName(QStringLiteral("TitlePicture"));
    QImage title(256, 80, QImage::Format_RGB32);
    {
        title.fill(QColor(0x12, 0x3A, 0x5C));
        QPainter p(&title);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x7F, 0xC8, 0xE8), 3));
        // Each arc is nested inside the previous one: 14 pixels further right, 6 lower, 28
        // narrower and 12 shorter. For k = 2 the rectangle is (48, 32, 4, 16). The span 0 to
        // 180*16 is the upper half, since QPainter counts angles in sixteenths of a degree.
        for (int k = 0; k < 3; ++k)
            p.drawArc(QRect(20 + 14 * k, 20 + 6 * k, 60 - 28 * k, 40 - 12 * k), 0, 180 * 16);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPointSize(20);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(90, 0, 166, 80), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Zenthra"));
    }
    m_titlePicture->setPixmap(QPixmap::fromImage(title));
    auto* heading = new QLabel(QStringLiteral("Zenthra setup"), page);
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    heading->setFont(big);
    auto* sub = new QLabel(QStringLiteral("Fathomlog extension for Zenthra"), page);
    auto* description = new QPlainTextEdit(QString::fromUtf8(Welcome), page);
    description->setObjectName(QStringLiteral("Description"));
    description->setReadOnly(true);
    layout->addWidget(m_titlePicture);
    layout->addWidget(heading);
    layout->addWidget(sub);
    layout->addWidget(description, 1);
    return page;
}

QWidget* TMainForm::BuildPicturesPage() {
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    // The panel's two hooks lead back into this window. ">>" goes to UploadPicture, and saving
    // asks for the pictures selected in both lists.
    m_importPanel = new TPictureImportPanel(m_prompts, page);
    m_importPanel->OnUpload = [this](const TPictureUpload& upload) { UploadPicture(upload); };
    m_importPanel->SelectedDevicePictures = [this] { return SelectedDevicePictures(); };
    // The preview now holds an import, not a listed entry, so the list selections, the start-up
    // box and Delete no longer apply. m_importShown stays true until a list click runs
    // ShowPictureEntry.
    connect(m_importPanel, &TPictureImportPanel::importShown, this, [this] {
        m_importShown = true;
        m_readOnlyList->clearSelection();
        m_picturesList->clearSelection();
        m_startUpPic->setChecked(false);
        m_startUpPic->setEnabled(false);
        m_deleteFile->setEnabled(false);
        SetSelectionText(SelectionText());
    });
    layout->addWidget(m_importPanel, 1);

    auto* device = new QGroupBox(QStringLiteral("Zenthra"), page);
    auto* grid = new QVBoxLayout(device);
    grid->addWidget(new QLabel(QStringLiteral("Factory set pictures"), device));
    // The factory list and the user list both allow several selected pictures. The layout gives
    // them height in a 2 to 3 ratio.
    m_readOnlyList = List(device, "ReadOnlyListBox", true);
    grid->addWidget(m_readOnlyList, 2);
    grid->addWidget(new QLabel(QStringLiteral("Zenthra pictures"), device));
    m_picturesList = List(device, "PicturesListBox", true);
    grid->addWidget(m_picturesList, 3);
    for (QListWidget* list : {m_readOnlyList, m_picturesList}) {
        // The delegate is parented to its list, so each list owns its own.
        list->setItemDelegate(new PictureItemDelegate(list));
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setMinimumWidth(150);
    }
    auto* row = new QHBoxLayout;
    m_pictureCount = ValuePanel(device, "NmbOfPixPanel");
    m_pictureCount->setMinimumWidth(80);
    m_startUpPic = new QCheckBox(QStringLiteral("start-up picture"), device);
    m_startUpPic->setObjectName(QStringLiteral("cbStartUpPic"));
    m_deleteFile = Button(QStringLiteral("Delete"), device, "DeleteFileButton");
    row->addWidget(m_pictureCount);
    row->addWidget(m_startUpPic);
    row->addWidget(m_deleteFile);
    grid->addLayout(row);
    layout->addWidget(device);

    connect(m_readOnlyList, &QListWidget::itemClicked, this, &TMainForm::ReadOnlyListBoxClick);
    connect(m_picturesList, &QListWidget::itemClicked, this, &TMainForm::PicturesListBoxClick);
    // Ctrl+A and the keyboard select without a click: the count follows the selection itself.
    for (QListWidget* list : {m_readOnlyList, m_picturesList})
        connect(list, &QListWidget::itemSelectionChanged, this, [this] {
            // The label is rewritten unless it is already empty and neither list has a selection.
            // This way, clearing the lists on a page switch does not write "0 picture(s) selected"
            // back over the emptied label.
            if (!m_selection->text().isEmpty() || !m_picturesList->selectedItems().isEmpty() ||
                !m_readOnlyList->selectedItems().isEmpty())
                SetSelectionText(SelectionText());
        });
    // clicked fires only on a user's click, not on setChecked. The checks that ShowPictureEntry
    // and the clearing code set therefore never start an action.
    connect(m_startUpPic, &QCheckBox::clicked, this, [this] { CheckActive(true); });
    connect(m_deleteFile, &QPushButton::clicked, this, &TMainForm::DeleteFileButtonClick);
    return page;
}

QWidget* TMainForm::BuildLanguagesPage() {
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    auto* pc = new QGroupBox(QStringLiteral("My Computer"), page);
    auto* form = new QGridLayout(pc);
    m_importLang = Button(QStringLiteral("Import language"), pc, "ImportLangButton");
    form->addWidget(m_importLang, 0, 0, 1, 2);
    m_langFilename = ValuePanel(pc, "LangFilenamePanel");
    m_langVersion = ValuePanel(pc, "LangVersionPanel");
    m_langDescr = ValuePanel(pc, "LangDescrTntPanel");
    m_langSize = ValuePanel(pc, "LangSizePanel");
    int r = 1;
    // The value rows start at row 1, under the import button. The row after the last one takes the
    // stretch, so the rows stay at the top, and column 1 takes the spare width.
    for (auto [text, panel] :
         {std::pair{"Selected language file", m_langFilename}, std::pair{"Version", m_langVersion},
          std::pair{"Language", m_langDescr}, std::pair{"Size", m_langSize}}) {
        form->addWidget(new QLabel(QLatin1String(text), pc), r, 0);
        form->addWidget(panel, r++, 1);
    }
    form->setRowStretch(r, 1);
    form->setColumnStretch(1, 1);
    layout->addWidget(pc, 1);
    m_writeLang = Button(QStringLiteral(">>"), page, "WriteLangButton",
                         QStringLiteral("Write imported language to your Zenthra"));
    layout->addWidget(m_writeLang);

    auto* device = new QGroupBox(QStringLiteral("Zenthra"), page);
    auto* lists = new QVBoxLayout(device);
    lists->addWidget(new QLabel(QStringLiteral("Factory set languages"), device));
    // Both language lists use single selection. The click handlers clear the other list, so at
    // most one language is selected across the two.
    m_langReadOnlyList = List(device, "LangReadOnlyTntListBox", false);
    lists->addWidget(m_langReadOnlyList);
    lists->addWidget(new QLabel(QStringLiteral("Additional languages"), device));
    m_languageList = List(device, "LanguageTntListBox", false);
    lists->addWidget(m_languageList);
    auto* row = new QHBoxLayout;
    m_defaultLang = new QCheckBox(QStringLiteral("Active language"), device);
    m_defaultLang->setObjectName(QStringLiteral("cbDefaultLang"));
    m_deleteLang = Button(QStringLiteral("Delete"), device, "DeleteLangButton");
    row->addWidget(m_defaultLang);
    row->addWidget(m_deleteLang);
    lists->addLayout(row);
    layout->addWidget(device, 1);

    connect(m_importLang, &QPushButton::clicked, this, &TMainForm::ImportLangButtonClick);
    connect(m_writeLang, &QPushButton::clicked, this, &TMainForm::WriteLangButtonClick);
    connect(m_langReadOnlyList, &QListWidget::itemClicked, this,
            &TMainForm::LangReadOnlyListBoxClick);
    connect(m_languageList, &QListWidget::itemClicked, this, &TMainForm::LanguageListBoxClick);
    // false makes CheckActive work on the language box and set the active language.
    connect(m_defaultLang, &QCheckBox::clicked, this, [this] { CheckActive(false); });
    connect(m_deleteLang, &QPushButton::clicked, this, &TMainForm::DeleteLangButtonClick);
    return page;
}

QWidget* TMainForm::BuildSoftwarePage() {
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    auto* title = new QLabel(QStringLiteral("Software update and upgrade"), page);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title->setFont(big);
    outer->addWidget(title);
    auto* layout = new QHBoxLayout;
    auto* pc = new QGroupBox(QStringLiteral("My Computer"), page);
    auto* form = new QGridLayout(pc);
    m_loadSW = Button(QStringLiteral("Import firmware"), pc, "LoadSWFileButton");
    form->addWidget(m_loadSW, 0, 0, 1, 2);
    m_swFilename = ValuePanel(pc, "SWFilenamePanel");
    m_swDescr = ValuePanel(pc, "SWDescrPanel");
    m_swVersion = ValuePanel(pc, "SWVersionPanel");
    m_swSize = ValuePanel(pc, "SWSizePanel");
    m_swChksum = ValuePanel(pc, "SWChksumPanel");
    int r = 1;
    for (auto [text, panel] :
         {std::pair{"Selected software file", m_swFilename}, std::pair{"Description", m_swDescr},
          std::pair{"Version", m_swVersion}, std::pair{"Size", m_swSize},
          std::pair{"Checksum", m_swChksum}}) {
        form->addWidget(new QLabel(QLatin1String(text), pc), r, 0);
        form->addWidget(panel, r++, 1);
    }
    form->setRowStretch(r, 1);
    form->setColumnStretch(1, 1);
    layout->addWidget(pc, 1);
    m_writeSW = Button(QStringLiteral(">>"), page, "WriteSWButton",
                       QStringLiteral("Write imported software to Zenthra"));
    layout->addWidget(m_writeSW);
    auto* device = new QGroupBox(QStringLiteral("Zenthra"), page);
    auto* deviceLayout = new QVBoxLayout(device);
    auto* picture = new QLabel(device);
    // The device picture on the Software page is drawn in code: a rounded body, a screen and two
    // round buttons at x 40 and 90.
    QImage drawing(150, 190, QImage::Format_ARGB32);
    {
        drawing.fill(Qt::transparent);
        QPainter p(&drawing);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x30, 0x34, 0x3A));
        p.setPen(QPen(QColor(0x10, 0x10, 0x10), 2));
        p.drawRoundedRect(QRect(15, 10, 120, 170), 30, 30);
        p.setBrush(QColor(0xB8, 0xC8, 0xB0));
        p.drawRect(QRect(35, 50, 80, 50));
        p.setBrush(QColor(0x90, 0x94, 0x9A));
        for (int k = 0; k < 2; ++k)
            p.drawEllipse(QRect(40 + 50 * k, 125, 20, 20));
    }
    picture->setPixmap(QPixmap::fromImage(drawing));
    picture->setAlignment(Qt::AlignCenter);
    deviceLayout->addWidget(picture);
    layout->addWidget(device, 1);
    outer->addLayout(layout, 1);

    connect(m_loadSW, &QPushButton::clicked, this, &TMainForm::LoadSWFileButtonClick);
    connect(m_writeSW, &QPushButton::clicked, this, &TMainForm::WriteSWButtonClick);
    return page;
}

QWidget* TMainForm::BuildBottom() {
    auto* bottom = new QWidget(this);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    // Each lamp is as wide as its caption plus 24 pixels and starts green.
    const auto lamp = [bottom](const char* name, const QString& caption) {
        auto* led = new TLEDLabel(bottom);
        led->setObjectName(QLatin1String(name));
        led->SetColor(lcGreen);
        led->SetCaption(caption);
        led->setFixedWidth(led->fontMetrics().horizontalAdvance(caption) + 24);
        return led;
    };
    m_ledIrDA = lamp("LEDLabelIrDA", QStringLiteral("Zenthra detected"));
    m_ledRead = lamp("LEDLabelRead", QStringLiteral("Reading"));
    m_ledWrite = lamp("LEDLabelWrite", QStringLiteral("Writing"));
    for (TLEDLabel* led : {m_ledIrDA, m_ledRead, m_ledWrite})
        row->addWidget(led);
    m_progress = new QProgressBar(bottom);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    // The range 0 to 10 is only the starting one. SetProgressMax replaces the maximum for each
    // transfer.
    m_progress->setRange(0, 10);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    row->addWidget(m_progress, 1);
    m_exit = Button(QStringLiteral("Exit"), bottom, "ExitButton");
    row->addWidget(m_exit);
    // Changes of the detection lamp's state drive LEDLabelIrDAChangeState. Every SetLit on it from
    // UpdateDetected or RelistDevice can therefore start reads.
    connect(m_ledIrDA, &TLED::OnChangeState, this, &TMainForm::LEDLabelIrDAChangeState);
    connect(m_exit, &QPushButton::clicked, this, &TMainForm::ExitButtonClick);
    return bottom;
}

// ---- pages and presence

void TMainForm::TabPageControlChange(int) {
    // Both list pages share m_directory, so leaving one empties its lists and the directory. On
    // the About and Software pages both are cleared.
    m_titlePicture->setVisible(OnPage(m_aboutPage));
    if (!OnPage(m_picturesPage)) {
        ClearPictures();
        SetSelectionText({});
    }
    if (!OnPage(m_languagesPage)) {
        ClearLanguages();
        SetSelectionText({});
    }
    if (OnPage(m_picturesPage))
        PicturesTabSheetShow();
    else if (OnPage(m_languagesPage))
        LanguagesTabSheetShow();
    else if (OnPage(m_softwarePage))
        SoftwareTabSheetShow();
    // Arriving on a list page with the device already present starts that page's read at once,
    // without waiting for the lamp to change.
    if (OnPage(m_picturesPage) || OnPage(m_languagesPage))
        LEDLabelIrDAChangeState();
}

void TMainForm::PicturesTabSheetShow() {
    m_importPanel->PageShown();
    // Delete stays off until a user picture is clicked with the device present.
    m_deleteFile->setEnabled(false);
    m_pictureCount->SetWholeText(NoValue);
}

void TMainForm::LanguagesTabSheetShow() {
    m_writeLang->setEnabled(false);
    m_deleteLang->setEnabled(false);
    // Import language stays off until a language directory has been read. ParseReplies switches it
    // on.
    m_importLang->setEnabled(false);
    ResetLanguagePanels();
}

void TMainForm::SoftwareTabSheetShow() {
    m_writeSW->setEnabled(false);
    ResetSoftwarePanels();
}

void TMainForm::UpdateDetected(const TPresence& presence) {
    // A round reported before the poll paused for an action says nothing of the device now.
    if (m_closing || Busy())
        return;
    // ChoosePresence is given the remembered address only while the lamp is lit. Once it has gone
    // out, any device found counts as a new one.
    const TPresenceChoice choice =
        ChoosePresence(presence, DevicePresent() ? std::optional(m_deviceAddress) : std::nullopt);
    if (choice.Lit)
        m_deviceAddress = choice.Address;
    m_importPanel->SetDevicePresent(choice.Lit);
    // The start-up box is left alone while an import is shown or the box is checked. Otherwise it
    // is usable only with the device present and an entry selected.
    if (!m_importShown && !m_startUpPic->isChecked())
        m_startUpPic->setEnabled(choice.Lit && m_selectedKey != TSetupDirectory::None);
    if (choice.Switched)
        RelistDevice(); // the lists shown are the other device's
    else
        m_ledIrDA->SetLit(choice.Lit);
}

void TMainForm::RelistDevice() {
    // Lamp off, lamp on: the presence handler empties the lists and reads them again.
    m_ledIrDA->SetLit(false);
    m_ledIrDA->SetLit(true);
}

void TMainForm::LEDLabelIrDAChangeState() {
    // The status line follows the lamp even while an action runs.
    const bool lit = DevicePresent();
    SetStatus(lit ? DeviceOn : DeviceOff);
    if (Busy())
        return; // the poll sits paused while an action runs; its result comes by Finish
    // Pictures come in two steps. With no directory loaded, the directory is read first. After
    // that read succeeds, TransferThreadEnded calls this handler again, Count() is then above
    // zero, and all pictures are read. A directory with no entries sets m_picDirectoryRead
    // instead, which stops a repeat.
    if (lit && OnPage(m_picturesPage)) {
        // m_refreshPictures was set when the lamp went out, so lists from before the gap are
        // dropped before reading again.
        if (m_refreshPictures)
            ClearPictures();
        m_refreshPictures = false;
        if (m_directory.Count() > 0)
            StartAction(saReadAllPics, false, QStringLiteral("Reading all Zenthra pictures"));
        else if (!m_picDirectoryRead)
            StartAction(saReadPicDir, false, QStringLiteral("Reading picture directory"));
    } else if (!lit) {
        // Without the device every write control goes off. The flag makes the next lit round start
        // from empty lists.
        m_importPanel->EnableGreySliders(false);
        m_importPanel->SetDevicePresent(false);
        m_deleteFile->setEnabled(false);
        m_deleteLang->setEnabled(false);
        m_defaultLang->setEnabled(false);
        m_refreshPictures = true;
    }
    if (lit && OnPage(m_languagesPage)) {
        // The lists are emptied while the read runs. ParseReplies reloads m_directory and refills
        // both language lists when the reply arrives.
        StartAction(saReadLangDir, false, {});
        ClearLanguages();
    }
    // m_lastPartSent keeps this report of a finished firmware load to one time, after the lamp
    // goes out.
    if (!lit && m_action == saWriteFirmware && m_lastPartSent) {
        m_progress->setValue(0);
        unsetCursor();
        m_prompts.beep(platform::Beep::Information);
        m_prompts.information(QStringLiteral("Firmware loading has finished."));
        m_lastPartSent = false;
    }
}

// ---- actions

void TMainForm::StartAction(TSetupAction action, bool write, const QString& status) {
    // The lamp is set back to green in case an earlier failure left it red. The status text is
    // replaced only when one is given.
    TLEDLabel* lamp = write ? m_ledWrite : m_ledRead;
    lamp->SetColor(lcGreen);
    lamp->SetLit(true);
    m_action = action;
    if (!status.isEmpty())
        SetStatus(status);
    StartTransfer(write);
}

void TMainForm::StartTransfer(bool write) {
    // The UI is disabled while the poll winds down. The transfer starts only after WaitPaused, so
    // the poll and the transfer never use the link at the same time.
    m_presence->Pause();
    EnableUI(false, false);
    m_presence->WaitPaused();
    m_failed = false;
    m_runner = std::make_unique<TTransferRunner>(*m_syncHost, *m_syncPrompts, m_timing);
    // The address is copied before the thread starts. The raw runner pointer stays valid because
    // m_runner is reset only in TransferThreadEnded, after the worker has been joined.
    const auto address = m_deviceAddress;
    TTransferRunner* runner = m_runner.get();
    m_worker = std::make_unique<platform::thread::WorkerThread>(
        [runner, address, write] { runner->Run(address, write); });
    // A queued connection, so TransferThreadEnded runs on the UI thread and not on the ending
    // worker.
    connect(m_worker.get(), &QThread::finished, this, &TMainForm::TransferThreadEnded,
            Qt::QueuedConnection);
    m_worker->start();
}

void TMainForm::Finish(bool failed) {
    // This only records the outcome. TransferThreadEnded acts on it after the thread has finished.
    m_failed = failed;
}

void TMainForm::TransferThreadEnded() {
    // Without a worker there is nothing to finish. This happens when a second finished signal
    // arrives after the reset below.
    if (!m_worker)
        return;
    m_worker.reset(); // its work is over: this joins at once
    m_runner.reset();
    const bool failed = m_failed;
    // A failed start-up or language change puts the previous active entry back in m_directory and
    // sets the box to the shown entry's state.
    if (failed && (m_action == saSetStartPic || m_action == saSetLanguage))
        RestoreActive();
    if (failed) {
        // On failure, a lamp that was lit turns red and stays lit. On success both lamps go out.
        for (TLEDLabel* lamp : {m_ledRead, m_ledWrite})
            if (lamp->Lit())
                lamp->SetColor(lcRed);
    } else {
        m_ledRead->SetLit(false);
        m_ledWrite->SetLit(false);
    }
    EnableUI(true, failed);
    if (failed)
        SetStatus({});
    // m_closing is set before close(), so closeEvent neither asks again nor emits programEnds a
    // second time.
    if (m_endProgram) {
        emit transferEnded(failed);
        m_closing = true;
        emit programEnds();
        close();
        return;
    }
    // The close asked for during the transfer happens now. The presence poll is not resumed.
    if (m_closeWhenDone) {
        if (m_action == saWriteFirmware && !failed)
            ReportFirmwareCheck();
        emit transferEnded(failed);
        m_closeWhenDone = false;
        close();
        return;
    }
    if (m_action == saWriteFirmware && !failed)
        ReportFirmwareCheck();
    m_presence->Continue();
    const TSetupAction done = m_action;
    // exchange clears the flag in every case. A relist that TransferDone asked for runs only when
    // the transfer did not fail. A successful directory read goes on to read the pictures through
    // the lamp handler.
    const bool relist = std::exchange(m_relist, false);
    emit transferEnded(failed);
    if (!failed && relist)
        RelistDevice();
    else if (!failed && done == saReadPicDir)
        LEDLabelIrDAChangeState();
}

void TMainForm::ReportFirmwareCheck() {
    // exchange resets the stored check, so each firmware write is reported once. NotWritten means
    // there is nothing to report. Listed gets an information box and every other result a warning.
    const TFirmwareCheck check = std::exchange(m_firmwareCheck, TFirmwareCheck::NotWritten);
    if (check == TFirmwareCheck::NotWritten)
        return;
    m_progress->setValue(0);
    unsetCursor();
    m_lastPartSent = false;
    const QString text = QString::fromStdString(FirmwareCheckText(check, m_firmwareDirectory));
    m_prompts.beep(platform::Beep::Information);
    if (check != TFirmwareCheck::Listed)
        m_prompts.warning(text);
    else
        m_prompts.information(text);
}

void TMainForm::EnableUI(bool enable, bool failed) {
    // Exit would break a transfer off part-way: the title bar's close asks instead.
    m_exit->setEnabled(enable);
    // During a firmware write only the pages and Exit are toggled. On success the wait cursor
    // stays after enabling, until ReportFirmwareCheck or the lamp handler unsets it.
    if (m_action == saWriteFirmware) {
        m_pages->setEnabled(enable);
        if (failed) {
            unsetCursor();
            m_progress->setValue(0);
            m_lastPartSent = false;
        } else if (!enable) {
            setCursor(Qt::WaitCursor);
        }
        return;
    }
    m_progress->setValue(0);
    // ">>" is usable only while the UI is enabled and the device is present.
    m_importPanel->SetDevicePresent(enable && DevicePresent());
    if (!m_startUpPic->isChecked() && !m_importShown)
        m_startUpPic->setEnabled(enable && DevicePresent() &&
                                 m_selectedKey != TSetupDirectory::None);
    m_pages->setEnabled(enable);
    if (enable)
        unsetCursor();
    else
        setCursor(Qt::WaitCursor);
}

void TMainForm::SetProgressMax(int max) {
    // The maximum is at least 1, so a zero or negative count still gives a valid range.
    m_progress->setMaximum(std::max(max, 1));
}

void TMainForm::StepProgress() {
    // Steps beyond the maximum stop at the maximum.
    m_progress->setValue(std::min(m_progress->value() + 1, m_progress->maximum()));
}

void TMainForm::SetProgressPosition(int position) {
    m_progress->setValue(std::clamp(position, 0, m_progress->maximum()));
}

void TMainForm::PrepareUpload(TDeviceInfo& info) {
    // This fills what the runner sends for the current action: the imported file's bytes for a
    // language or firmware write, and the built directory entry plus the encoded picture for a
    // picture write. Every other action sends nothing from here.
    switch (m_action) {
    case saWriteLang:
        info.Upload = m_fileBuffer;
        break;
    case saWriteFirmware:
        info.Upload = m_fileBuffer;
        break;
    case saWritePic:
        info.Header = m_uploadHeader.BuildEntry();
        info.Picture = m_uploadPicture;
        break;
    default:
        break;
    }
}

void TMainForm::UploadPicture(const TPictureUpload& upload) {
    // A click without the device or during an action is ignored. If EncodePicture fails, nothing
    // is sent and no message appears.
    if (!DevicePresent() || Busy())
        return;
    auto encoded = EncodePicture(upload.Pixels);
    if (!encoded)
        return;
    // The header is kept in m_uploadHeader because TransferDone appends it to the directory when
    // the write succeeds. All fields are fixed values except the name and the pixels from the
    // panel.
    m_uploadHeader = TFileHeader{};
    m_uploadHeader.Size = std::int32_t(FileEntrySize + PictureBytes);
    m_uploadHeader.UserFlag = 0xFF;
    m_uploadHeader.Index = 255;
    m_uploadHeader.FileType = FileTypePicture;
    m_uploadHeader.Reserved7 = 0xFF;
    m_uploadHeader.Reserved8 = std::int16_t(0xFF00);
    m_uploadHeader.Version = 0x0100;
    m_uploadHeader.Name = upload.Name;
    m_uploadHeader.Image = upload.Pixels;
    m_uploadPicture = *encoded;
    StartAction(saWritePic, true, QStringLiteral("Writing picture to Zenthra"));
}

std::vector<TFileHeader> TMainForm::SelectedEntries() const {
    std::vector<TFileHeader> selected;
    // On the Pictures page only the user picture list is walked, and on any other page the
    // additional-languages list. Factory entries are never part of the result, and keys without an
    // entry are skipped.
    QListWidget* list = OnPage(m_picturesPage) ? m_picturesList : m_languageList;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            if (const TFileHeader* e = m_directory.EntryOf(list->item(i)->data(KeyRole).toInt()))
                selected.push_back(*e);
    return selected;
}

// ---- results

void TMainForm::TransferDone(bool, const TDeviceInfo& info) {
    // The leading bool is not used. A not-listed reply or a withheld upload shows its error and
    // asks for a relist, and nothing else from the reply is applied.
    if (!info.NotListed.empty()) { // a delete or a set-active that sent nothing
        m_relist = true;
        m_prompts.beep(platform::Beep::Error);
        m_prompts.error(
            QString::fromStdString(NotListedText(info.NotListed, m_action, info.DirectoryChanged)));
        SetStatus({});
        return;
    }
    if (!info.UploadWithheld.empty()) { // the device's directory is not the list
        m_relist = true;
        m_prompts.beep(platform::Beep::Error);
        m_prompts.error(QString::fromStdString(info.UploadWithheld));
        SetStatus({});
        return;
    }
    switch (m_action) {
    case saWriteFirmware:
        // The firmware result is only stored here. TransferThreadEnded reports it after the thread
        // ends.
        m_firmwareCheck = info.FirmwareCheck;
        m_firmwareDirectory = info.DirData;
        break;
    case saReadAllPics:
        ParseReplies(info);
        ShowPictureCount();
        MarkFromInfo(info.InfoReply, SecondEntry);
        break;
    case saWritePic: {
        // The device took the picture, so it is added locally without reading the directory again.
        // The stored file is the entry's bytes followed by the encoded picture.
        TFileHeader entry = m_uploadHeader;
        const int key = m_directory.Append(entry);
        m_directory.AppendFile(entry.BuildEntry() + m_uploadPicture);
        AddPictureItem(key);
        ShowPictureCount();
        MarkFromInfo(info.InfoReply, SecondEntry);
        m_picturesList->scrollToBottom();
        break;
    }
    case saWriteLang: {
        TFileHeader entry;
        // The new entry is parsed from the uploaded file's own bytes. The list item takes the
        // description panel's text as its name.
        entry.ReadEntry(info.Upload);
        const int key = m_directory.Append(entry);
        auto* item = new QListWidgetItem(m_langDescr->WholeText(), m_languageList);
        item->setData(KeyRole, key);
        break;
    }
    case saDelete:
        // Deletes act on the page shown: user pictures on the Pictures page, otherwise the
        // selected additional language.
        if (OnPage(m_picturesPage))
            RemoveSelectedPictures();
        else
            RemoveSelectedLanguage();
        break;
    case saReadLangDir:
    case saReadPicDir:
        ParseReplies(info);
        break;
    default:
        break;
    }
    SetStatus({});
}

void TMainForm::ParseReplies(const TDeviceInfo& info) {
    switch (m_action) {
    case saReadPicDir:
    case saReadLangDir: {
        std::string error;
        // A directory that fails to load is reported, and the lists stay as they are.
        if (!m_directory.Load(info.DirData, error)) {
            m_prompts.beep(platform::Beep::Error);
            m_prompts.error(QString::fromStdString(error));
            return;
        }
        if (info.UnnamedEntries > 0) {
            m_prompts.beep(platform::Beep::Information);
            m_prompts.warning(QString::fromStdString(
                UnnamedEntriesText(info.UnnamedEntries,
                                   m_action == saReadPicDir ? FileTypePicture : FileTypeLanguage)));
        }
        // A picture directory read only records that it was read. Items are added when all
        // pictures are read, since each needs its image.
        if (m_action == saReadPicDir) {
            m_picDirectoryRead = true;
            return;
        }
        m_languageList->clear();
        m_langReadOnlyList->clear();
        // Each entry goes to the additional list when its UserFlag is non-zero and to the factory
        // list otherwise, keyed by KeyAt(i).
        for (int i = 0; i < m_directory.Count(); ++i) {
            const TFileHeader& e = *m_directory.EntryAt(i);
            auto* item = new QListWidgetItem(EntryName(e),
                                             e.UserFlag != 0 ? m_languageList : m_langReadOnlyList);
            item->setData(KeyRole, m_directory.KeyAt(i));
        }
        MarkFromInfo(info.InfoReply, FirstEntry);
        m_importLang->setEnabled(true);
        break;
    }
    case saReadAllPics: {
        std::vector<std::string> refused;
        // AttachPictures returns the positions that received a picture, and only those get an
        // item. Refused entries come back as lines and are shown together in one error box.
        for (int position : m_directory.AttachPictures(info.Files, refused))
            AddPictureItem(m_directory.KeyAt(position));
        if (!refused.empty()) {
            QStringList lines;
            for (const std::string& line : refused)
                lines << QString::fromStdString(line);
            m_prompts.beep(platform::Beep::Error);
            m_prompts.error(QStringLiteral("Corrupt picture order - exit picture context! \n") +
                            lines.join('\n'));
        }
        break;
    }
    default:
        break;
    }
}

void TMainForm::MarkFromInfo(std::int32_t infoReply, int fallback) {
    // An empty directory has nothing to mark. A failure names the language or the picture index
    // depending on the action.
    if (m_directory.Count() == 0)
        return;
    if (!m_directory.MarkFromInfo(infoReply, fallback)) {
        m_prompts.beep(platform::Beep::Error);
        m_prompts.error(m_action == saReadLangDir ? InvalidLanguageIndex : InvalidPictureIndex);
    }
}

void TMainForm::AddPictureItem(int key) {
    const TFileHeader* e = m_directory.EntryOf(key);
    if (!e)
        return;
    auto* item =
        new QListWidgetItem(EntryName(*e), e->UserFlag != 0 ? m_picturesList : m_readOnlyList);
    item->setData(KeyRole, key);
    item->setData(Qt::DecorationRole, PictureOfDevicePixels(e->Image));
}

void TMainForm::ShowPictureCount() {
    // What is listed: an entry whose stored picture was refused is told, not listed.
    const int listed = m_readOnlyList->count() + m_picturesList->count();
    // For example, 3 factory and 2 user pictures show "5 pictures", and none shows NoValue.
    m_pictureCount->SetWholeText(listed > 0 ? QString::number(listed) + " pictures" : NoValue);
}

namespace {

// The selected items from the last to the first, taken before any is removed: removing the
// current item moves the current row, and with it the selection, onto a neighbour.
std::vector<QListWidgetItem*> SelectedFromLast(QListWidget* list) {
    std::vector<QListWidgetItem*> selected;
    for (int i = list->count() - 1; i >= 0; --i)
        if (list->item(i)->isSelected())
            selected.push_back(list->item(i));
    return selected;
}

} // namespace

void TMainForm::RemoveSelectedPictures() {
    // Only the user list is walked. Each key is removed from m_directory before its item is
    // deleted, since the key is read from the item.
    for (QListWidgetItem* item : SelectedFromLast(m_picturesList)) {
        m_directory.Remove(item->data(KeyRole).toInt(), SecondEntry);
        delete item;
    }
    m_selectedKey = TSetupDirectory::None;
    // The preview no longer shows a listed picture, so the panel goes back to its page-shown
    // state.
    m_importPanel->PageShown();
    SetSelectionText(SelectionText());
    m_deleteFile->setEnabled(false);
    m_startUpPic->setChecked(false);
    ShowPictureCount();
    m_picturesList->scrollToTop();
}

void TMainForm::RemoveSelectedLanguage() {
    for (QListWidgetItem* item : SelectedFromLast(m_languageList)) {
        const int key = item->data(KeyRole).toInt();
        // The position is compared before Remove, which can shift positions. Removing the active
        // language unchecks the box and enables it, so that another language can be made active.
        if (m_directory.PositionOf(key) == m_directory.ActivePosition()) {
            m_defaultLang->setChecked(false);
            m_defaultLang->setEnabled(true);
        }
        m_directory.Remove(key, FirstEntry);
        delete item;
    }
    m_selectedKey = TSetupDirectory::None;
    SetSelectionText({});
    m_deleteLang->setEnabled(false);
}

// ---- lists

std::vector<TDevicePicture> TMainForm::SelectedDevicePictures() const {
    // The result is in list order: factory pictures first, then user pictures, each from top to
    // bottom. Names are taken up to the first NUL.
    std::vector<TDevicePicture> pictures;
    for (QListWidget* list : {m_readOnlyList, m_picturesList})
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                if (const TFileHeader* e =
                        m_directory.EntryOf(list->item(i)->data(KeyRole).toInt()))
                    pictures.push_back({QByteArray(e->NameText().c_str()), e->Image});
    return pictures;
}

QString TMainForm::SelectionText() const {
    // For example, 2 selected in one list and 1 in the other gives "3 picture(s) selected".
    return QString::number(m_readOnlyList->selectedItems().size() +
                           m_picturesList->selectedItems().size()) +
           " picture(s) selected";
}

void TMainForm::ReadOnlyListBoxClick(QListWidgetItem* item) {
    // The bool tells ShowPictureEntry whether the entry came from the user list, which decides
    // whether Delete may be used.
    if (item)
        ShowPictureEntry(item->data(KeyRole).toInt(), false);
}

void TMainForm::PicturesListBoxClick(QListWidgetItem* item) {
    if (item)
        ShowPictureEntry(item->data(KeyRole).toInt(), true);
}

void TMainForm::ShowPictureEntry(int key, bool userList) {
    const TFileHeader* e = m_directory.EntryOf(key);
    if (!e)
        return;
    // The key becomes the selection before the size check, so an entry with a wrong picture size
    // is still the selected one after the error.
    m_userListClicked = userList;
    m_importShown = false;
    m_selectedKey = key;
    // The stored picture must hold exactly PictureWidth times PictureHeight pixels before the
    // panel is given it.
    if (e->Image.size() != std::size_t(PictureWidth * PictureHeight)) {
        m_prompts.beep(platform::Beep::Error);
        m_prompts.error(QStringLiteral("Corrupt picture order - exit picture context! "));
        return;
    }
    m_importPanel->ShowDevicePicture({QByteArray(e->NameText().c_str()), e->Image});
    const bool lit = DevicePresent();
    // The box shows whether this entry is the start-up picture (Default == 1). It is enabled only
    // with the device present and when not already checked, because checking is the only change it
    // offers.
    m_startUpPic->setChecked(e->Default == 1);
    m_startUpPic->setEnabled(lit && !m_startUpPic->isChecked());
    m_deleteFile->setEnabled(userList && lit);
    SetSelectionText(SelectionText());
}

void TMainForm::LangReadOnlyListBoxClick(QListWidgetItem* item) {
    if (!item)
        return;
    // Clearing the other list keeps at most one language selected across both lists.
    m_languageList->clearSelection();
    ShowLanguageEntry(item->data(KeyRole).toInt(), false);
}

void TMainForm::LanguageListBoxClick(QListWidgetItem* item) {
    if (!item)
        return;
    m_langReadOnlyList->clearSelection();
    ShowLanguageEntry(item->data(KeyRole).toInt(), true);
}

void TMainForm::ShowLanguageEntry(int key, bool userList) {
    const TFileHeader* e = m_directory.EntryOf(key);
    if (!e)
        return;
    m_userListClicked = userList;
    m_selectedKey = key;
    const bool lit = DevicePresent();
    // The same rule as for pictures: checkable only when present and not already active. Delete
    // works only for additional languages.
    m_defaultLang->setChecked(e->Default == 1);
    m_defaultLang->setEnabled(lit && !m_defaultLang->isChecked());
    m_deleteLang->setEnabled(userList && lit);
}

void TMainForm::RestoreActive() {
    // m_activeKeyBefore was stored by CheckActive before the set action started.
    m_directory.MarkActive(m_directory.PositionOf(m_activeKeyBefore));
    QCheckBox* box = m_action == saSetStartPic ? m_startUpPic : m_defaultLang;
    const TFileHeader* shown = m_directory.EntryOf(m_selectedKey);
    box->setChecked(shown && shown->Default == 1);
}

void TMainForm::CheckActive(bool pictures) {
    QCheckBox* box = pictures ? m_startUpPic : m_defaultLang;
    if (!box->isChecked())
        return; // unchecking changes nothing
    // The chosen entry is marked at once. The device is asked only when it is present, the entry
    // exists and differs from the current active one. For example, with the active entry at
    // position 0 and position 2 chosen, a Yes remembers the key at position 0 so a failed transfer
    // can restore it.
    const int previous = m_directory.ActivePosition();
    const int chosen = m_directory.PositionOf(m_selectedKey);
    m_directory.MarkActive(chosen);
    if (DevicePresent() && chosen != previous && chosen != TSetupDirectory::None) {
        m_prompts.beep(platform::Beep::Information);
        const QString question =
            pictures
                ? QStringLiteral(
                      "Do you wish to set picture in preview as new Zenthra start-up picture?")
                : QStringLiteral("Do you wish to set selected language as new active language?");
        if (m_prompts.yesNo(question) == platform::Answer::Yes) {
            m_activeKeyBefore = m_directory.KeyAt(previous);
            box->setEnabled(false);
            StartAction(pictures ? saSetStartPic : saSetLanguage, true,
                        pictures ? QStringLiteral("Set as start up picture")
                                 : QStringLiteral("Set as new active language"));
            return;
        }
        // A No puts the old mark back and unchecks the box, which then becomes usable again.
        m_directory.MarkActive(previous);
        box->setChecked(false);
    }
    // Without the device, or when the entry was already active, the local mark stays and the box
    // is disabled because it is checked.
    box->setEnabled(!box->isChecked());
}

// ---- files and writes

bool TMainForm::OpenFileBytes(const QString& title, const QString& filter, std::string& bytes,
                              QString& path, std::optional<QString>& fault) {
    // false means nothing to load: the dialog was cancelled, or the file could not be opened,
    // which is reported here. true with fault set means the file was refused for another reason,
    // and the caller reports it as an invalid file.
    platform::FileDialogOptions options;
    options.title = title;
    options.filter = filter;
    const auto chosen = m_files.openFile(options);
    if (!chosen)
        return false;
    path = *chosen;
    if (const auto refusal = ReadChosenFile(*chosen, bytes)) {
        if (!refusal->Unreadable) {
            fault = refusal->Reason; // no file to load: refused like one of the wrong kind
            return true;
        }
        m_prompts.beep(platform::Beep::Error);
        m_prompts.error(FileBusy + "\n" + refusal->Reason);
        return false;
    }
    return true;
}

void TMainForm::ImportLangButtonClick() {
    std::string bytes;
    QString path;
    std::optional<QString> fault;
    // The filter text is handed to FileDialogs unchanged.
    if (!OpenFileBytes(QStringLiteral("Open language file"),
                       QStringLiteral("Binary File (*.bin)|*.bin"), bytes, path, fault))
        return;
    if (!fault)
        fault = LanguageFileFault(bytes);
    // A refused file also clears the buffer and the panels, so an earlier valid import can no
    // longer be written.
    if (fault) {
        m_fileBuffer.clear();
        m_writeLang->setEnabled(false);
        ResetLanguagePanels();
        m_prompts.beep(platform::Beep::Error);
        m_prompts.error(InvalidFile + "\n" + *fault);
        return;
    }
    const TImportedFile f = DescribeImportedFile(std::move(bytes), path, true);
    // m_fileBuffer is shared by the language and firmware imports, so a new import of either kind
    // replaces the bytes that PrepareUpload sends.
    m_fileBuffer = f.Bytes;
    m_langFilename->SetWholeText(f.Name);
    m_langSize->SetWholeText(f.Size);
    m_langVersion->SetWholeText(f.Version);
    m_langDescr->SetWholeText(f.Description);
    m_writeLang->setEnabled(true);
}

void TMainForm::LoadSWFileButtonClick() {
    std::string bytes;
    QString path;
    std::optional<QString> fault;
    if (!OpenFileBytes(QStringLiteral("Open firmware to upgrade Zenthra"),
                       QStringLiteral("Encrypted File (*.enc)|*.ENC;*.enc"), bytes, path, fault))
        return;
    if (!fault)
        fault = FirmwareFileFault(bytes);
    if (fault) {
        m_fileBuffer.clear();
        m_writeSW->setEnabled(false);
        ResetSoftwarePanels();
        m_prompts.beep(platform::Beep::Error);
        m_prompts.error(InvalidFile + "\n" + *fault);
        return;
    }
    const TImportedFile f = DescribeImportedFile(std::move(bytes), path, false);
    m_fileBuffer = f.Bytes;
    m_swFilename->SetWholeText(f.Name);
    m_swSize->SetWholeText(f.Size);
    m_swVersion->SetWholeText(f.Version);
    m_swDescr->SetWholeText(f.Description);
    m_swChksum->SetWholeText(f.Checksum);
    m_writeSW->setEnabled(true);
}

void TMainForm::WriteLangButtonClick() {
    if (Busy() || m_fileBuffer.empty())
        return;
    // The disclaimer is shown even without the device. The write starts only if it is accepted and
    // the device is present.
    const bool accepted = m_dialogs.LanguageDisclaimer(this, m_langDescr->WholeText());
    if (accepted && DevicePresent())
        StartAction(saWriteLang, true, QStringLiteral("Writing new language to Zenthra"));
}

void TMainForm::WriteSWButtonClick() {
    if (Busy() || m_fileBuffer.empty())
        return;
    // Cancelling the wizard ends here. Without the device after the wizard, only a message is
    // shown.
    if (!m_dialogs.FirmwareWizard(this))
        return;
    if (DevicePresent()) {
        m_lastPartSent = false;
        StartAction(saWriteFirmware, true, QStringLiteral("Writing firmware to Zenthra"));
    } else {
        m_prompts.information(QStringLiteral(
            "Infrared communication failed. Please make sure Zenthra is turned on. Thank you."));
    }
}

void TMainForm::DeleteFileButtonClick() {
    if (Busy())
        return;
    m_prompts.beep(platform::Beep::Information);
    // The device is checked only after the Yes. m_filesDeleted makes Exit run a clean-up on the
    // device before ending.
    if (m_prompts.yesNo(QStringLiteral("Do you wish to delete all selected Zenthra pictures?")) !=
            platform::Answer::Yes ||
        !DevicePresent())
        return;
    m_filesDeleted = true;
    StartAction(saDelete, true, QStringLiteral("Deleting picture"));
}

void TMainForm::DeleteLangButtonClick() {
    if (Busy())
        return;
    m_prompts.beep(platform::Beep::Information);
    if (m_prompts.yesNo(QStringLiteral("Deleting language?")) != platform::Answer::Yes ||
        !DevicePresent())
        return;
    m_filesDeleted = true;
    StartAction(saDelete, true, QStringLiteral("Deleting language"));
}

void TMainForm::ExitButtonClick() {
    // Exit does nothing while an action runs. After deletes with the device present, it starts the
    // clean-up action and returns instead of closing.
    if (Busy())
        return;
    m_fileBuffer.clear();
    if (m_filesDeleted && DevicePresent()) {
        StartAction(saCleanUp, true, QStringLiteral("Clean up unused memory"));
        return;
    }
    m_closing = true;
    emit programEnds();
    close();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // A transfer is never cut off by closing: a file broken off part-way stays on the device.
    if (Busy() && !m_closing) {
        event->ignore();
        // A close is already pending, so further requests are ignored without asking again.
        if (m_closeWhenDone)
            return;
        m_prompts.beep(platform::Beep::Question);
        if (m_prompts.yesNo(QString::fromStdString(CloseDuringTransferQuestion())) !=
            platform::Answer::Yes)
            return;
        // Busy is checked again because the transfer may end while the modal question is open.
        if (Busy()) {
            m_closeWhenDone = true;
            return;
        }
        // The transfer ended while the question was open.
        event->accept();
    }
    // Unlike Exit, the title bar's close ends the program without cleaning up after deletes.
    if (!m_closing) {
        m_fileBuffer.clear();
        m_closing = true;
        emit programEnds();
    }
    // A runner still present is told to stop before the window closes.
    if (m_runner)
        m_runner->Terminate();
    QMainWindow::closeEvent(event);
}

// ---- clearing

void TMainForm::ClearPictures() {
    // m_directory is shared with the language page, and clearing the read flag makes the next lit
    // round read the picture directory again.
    m_directory.Clear();
    m_picDirectoryRead = false;
    m_readOnlyList->clear();
    m_picturesList->clear();
    m_selectedKey = TSetupDirectory::None;
    m_importPanel->PageShown();
    m_startUpPic->setChecked(false);
    m_startUpPic->setEnabled(false);
    m_pictureCount->SetWholeText(NoValue);
    SetSelectionText({});
}

void TMainForm::ClearLanguages() {
    m_languageList->clear();
    m_langReadOnlyList->clear();
    m_defaultLang->setChecked(false);
    m_selectedKey = TSetupDirectory::None;
    // The flag is reset here too because the shared directory no longer holds a picture directory.
    m_directory.Clear();
    m_picDirectoryRead = false;
}

void TMainForm::ResetLanguagePanels() {
    for (TElidedLabel* panel : {m_langFilename, m_langVersion, m_langDescr, m_langSize})
        panel->SetWholeText(NoValue);
}

void TMainForm::ResetSoftwarePanels() {
    for (TElidedLabel* panel : {m_swFilename, m_swDescr, m_swVersion, m_swSize, m_swChksum})
        panel->SetWholeText(NoValue);
}

void TMainForm::SetStatus(const QString& text) {
    m_status->setText(text);
}

void TMainForm::SetSelectionText(const QString& text) {
    m_selection->setText(text);
}

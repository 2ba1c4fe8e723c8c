/*
 * A panel that turns picture files or typed text into a device picture. It has a picture-import
 * page listing files of the chosen type, a text-import page rendering the editor's lines, and a
 * folder browser beside them. m_bench holds the source, working picture and preview. Each import,
 * text change or slider move goes through it, and ShowPreview then redraws and updates the ">>"
 * button, which hands m_bench's upload to OnUpload. The current folder is the process's working
 * directory, changed only through SetFolder. A QFileSystemWatcher on that folder and its parents
 * keeps both lists fresh. Device pictures arrive through ShowDevicePicture and leave through
 * SaveDevicePictures.
 */
#include "setuptool/ui/PictureImportPanel.h"

#include "setuptool/pictures/PictureFileTypes.h"
#include "setuptool/pictures/TextPicture.h"
#include "widgets/ui/ElidedLabel.h"

#include <QComboBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStorageInfo>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shown as the text of an empty picture panel. Setting it also clears the label's pixmap, which
// UpdateUploadButton checks.
const QString NoPreview = QStringLiteral("no preview");
const QString NoName = QStringLiteral("---");
const QString DefaultFilename = QStringLiteral("Filename");
const QString DefaultFolderName = QStringLiteral("New Folder");
// Size in pixels of the original-picture panel. ShowSource scales every source picture to exactly
// this size, ignoring aspect ratio.
constexpr int SourceWidth = 175, SourceHeight = 108;
// Small icons keep the rows of the file and folder lists close, so many show at once.
constexpr QSize ListIconSize(16, 16);
// Whole rows the picture file list shows at its least height: fewer leave too little to choose
// from.
constexpr int FileListRows = 4;

// A list of icon-and-text rows whose least height shows `rows` whole rows, a horizontal scroll bar
// below them included, before any row exists.
class TRowsListWidget : public QListWidget {
public:
    TRowsListWidget(int rows, QWidget* parent) : QListWidget(parent), m_rows(rows) {}

    // Measures one row by asking the style for the size of a sample item with text and an icon of
    // iconSize(). "Xg" is used so the height covers both tall and descending letters. Twice the
    // spacing is added per row. For example, rows of 20 px, 4 rows and a 1 px frame give 4*20+2 =
    // 82, plus the scroll bar height unless the bar is always off. expandedTo keeps the base hint
    // if that is taller.
    QSize minimumSizeHint() const override {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
        option.text = QStringLiteral("Xg");
        option.decorationSize = iconSize();
        const int row =
            style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height() +
            2 * spacing();
        int height = m_rows * row + 2 * frameWidth();
        if (horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            height += horizontalScrollBar()->sizeHint().height();
        return QListWidget::minimumSizeHint().expandedTo(QSize(0, height));
    }

private:
    int m_rows;
};

// Each entry shows the type's title and keeps its mask as item data. RefreshFiles and
// TextExtension read the mask back through currentData. The box starts at the first type.
QComboBox* FileTypeBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    for (const TPictureFileType& type : PictureFileTypes())
        box->addItem(type.Title, type.Mask);
    box->setCurrentIndex(0);
    return box;
}

// The label is fixed 4 px larger in each direction than the picture size, and shows NoPreview
// until a pixmap is set.
QLabel* PicturePanel(QWidget* parent, const char* name, QSize size) {
    auto* label = new QLabel(NoPreview, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setFixedSize(size + QSize(4, 4));
    return label;
}

} // namespace

TPictureImportPanel::TPictureImportPanel(platform::Prompts& prompts, QWidget* parent)
    : QWidget(parent), m_prompts(prompts), m_bench(logicalDpiX() > 0 ? logicalDpiX() : 96) {
    m_textFont = DefaultTextFont(m_bench.PixelsPerInch());

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgImport"));
    m_pages->addTab(BuildPicturePage(), QStringLiteral("Picture import"));
    m_pages->addTab(BuildTextPage(), QStringLiteral("Text import"));
    // Index 1 is the text page: switching to it re-renders the editor's text. Switching back to
    // the picture page puts focus on the folder list.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            TextPageShown();
        else
            m_folders->setFocus();
    });

    // The file list (on the import pages) and the folder list share what the window gives.
    m_pages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* left = new QVBoxLayout;
    left->addWidget(m_pages);
    left->addWidget(BuildFolderControls());
    auto* right = new QVBoxLayout;
    right->addWidget(BuildGreyPanel());
    right->addWidget(BuildPreview());
    right->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    // Files and folders made or removed by others show without a change of folder; when the
    // folder itself is removed, the nearest folder left above it is shown and made current.
    m_watcher = new QFileSystemWatcher(this);
    // Because the parents are watched too, the removal of the current folder shows up as a change
    // in a parent. The folder then no longer exists, and the nearest existing folder becomes
    // current. Any other change rereads both lists.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (!QFileInfo(m_folder).isDir()) {
            SetFolder(NearestExistingFolder(m_folder));
            return;
        }
        RefreshFolders();
        RefreshFiles();
    });

    // This must come after every Build call and after the watcher is created, because PageShown
    // goes through SetFolder (which uses m_watcher) and touches the preview, name and editor
    // widgets.
    EnableGreySliders(false);
    PageShown();
}

QWidget* TPictureImportPanel::BuildPicturePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsPictureImport"));
    m_source = PicturePanel(page, "TrueImage", {SourceWidth, SourceHeight});
    m_filter = FileTypeBox(page, "FilterComboBox");
    m_files = new TRowsListWidget(FileListRows, page);
    m_files->setObjectName(QStringLiteral("FileListBox"));
    m_files->setIconSize(ListIconSize);
    // A new file type lists the current folder again with its mask.
    connect(m_filter, &QComboBox::currentIndexChanged, this, [this] { RefreshFiles(); });
    connect(m_files, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        ImportFile(QDir(CurrentFolder()).filePath(item->text()));
    });
    // A file chosen by keyboard (arrows, type-ahead) imports as a click does. A press of the mouse
    // changes the current item too: the click that follows imports then. An item only made
    // current (the list taking the focus, a refill) is not chosen.
    connect(m_files, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // The item is null when RefreshFiles clears the list, so a refill never imports.
        if (item && item->isSelected() && QGuiApplication::mouseButtons() == Qt::NoButton)
            ImportFile(QDir(CurrentFolder()).filePath(item->text()));
    });

    auto* files = new QHBoxLayout;
    files->addWidget(new QLabel(QStringLiteral("Picture files"), page));
    files->addWidget(m_filter, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Original picture"), page));
    layout->addWidget(m_source, 0, Qt::AlignHCenter);
    layout->addLayout(files);
    layout->addWidget(m_files, 1);
    return page;
}

QWidget* TPictureImportPanel::BuildTextPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsTextImport"));
    m_editor = new QPlainTextEdit(page);
    m_editor->setObjectName(QStringLiteral("retntTextEditor"));
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editor->setMinimumSize(153, 73);
    // With no wrapping, each line seen in the editor is one line that EditorLines reads.
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { TextEditorChange(); });

    m_font = new QToolButton(page);
    m_font->setObjectName(QStringLiteral("bFont"));
    m_font->setText(QStringLiteral("A"));
    // A canceled dialog leaves the font as it was. A chosen font is shown in the editor and the
    // text is rendered again with it, then the editor scrolls back to the top.
    connect(m_font, &QToolButton::clicked, this, [this] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, m_textFont, this);
        if (!ok)
            return;
        m_textFont = chosen;
        m_editor->setFont(chosen);
        TextEditorChange();
        m_editor->verticalScrollBar()->setValue(0);
    });
    m_shift = new QSpinBox(page);
    m_shift->setObjectName(QStringLiteral("udShift"));
    m_shift->setRange(TextShiftMin, TextShiftMax);
    m_shift->setValue(0);
    m_shift->setToolTip(QStringLiteral("Line spacing"));
    // Every change of the line-spacing value renders the text again.
    connect(m_shift, &QSpinBox::valueChanged, this, [this] { TextEditorChange(); });
    m_clear = new QToolButton(page);
    m_clear->setObjectName(QStringLiteral("bClear"));
    m_clear->setText(QStringLiteral("Clear"));
    // clear() raises textChanged, so TextEditorChange runs on empty text before the filename entry
    // is reset.
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_editor->clear();
        ResetFilename();
    });

    m_filterTxt = FileTypeBox(page, "FilterComboBoxTxt");
    // The shown name takes the new type's extension, but only when the editor has lines. Focus
    // moves to the filename only on the text page.
    connect(m_filterTxt, &QComboBox::currentIndexChanged, this, [this] {
        UpdateTextName();
        if (m_pages->currentIndex() == 1)
            m_filename->setFocus();
    });
    m_saveAs = new QToolButton(page);
    m_saveAs->setObjectName(QStringLiteral("tbSaveAs"));
    m_saveAs->setText(QStringLiteral("Save as"));
    m_saveAs->setEnabled(false);
    // The filename entry becomes editable with the default name selected, so typing replaces it.
    // Save becomes available.
    connect(m_saveAs, &QToolButton::clicked, this, [this] {
        m_filename->setEnabled(true);
        m_filename->setText(DefaultFilename);
        m_filename->selectAll();
        m_saveApply->setEnabled(true);
        m_filename->setFocus();
    });
    m_filename = new QLineEdit(DefaultFilename, page);
    m_filename->setObjectName(QStringLiteral("eFilename"));
    // Names are capped at 14 characters.
    m_filename->setMaxLength(14);
    m_filename->setEnabled(false);
    // textEdited fires only for user edits, not for setText. Emptying the field therefore brings
    // the default back, selected, so the name is never empty. Each edit refreshes the shown name.
    connect(m_filename, &QLineEdit::textEdited, this, [this] {
        if (m_filename->text().isEmpty()) {
            m_filename->setText(DefaultFilename);
            m_filename->selectAll();
        }
        UpdateTextName();
    });
    m_saveApply = new QPushButton(QStringLiteral("Save"), page);
    m_saveApply->setObjectName(QStringLiteral("bSaveApply"));
    m_saveApply->setEnabled(false);
    connect(m_saveApply, &QPushButton::clicked, this, [this] { SaveTextPicture(); });

    auto* tools = new QHBoxLayout;
    tools->addWidget(m_font);
    tools->addWidget(m_shift);
    tools->addWidget(m_clear);
    tools->addStretch(1);
    auto* save = new QHBoxLayout;
    save->addWidget(m_saveAs);
    save->addWidget(m_filename, 1);
    save->addWidget(m_saveApply);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Text editor"), page));
    layout->addWidget(m_editor, 1);
    layout->addLayout(tools);
    layout->addWidget(m_filterTxt);
    layout->addLayout(save);
    return page;
}

QWidget* TPictureImportPanel::BuildFolderControls() {
    auto* box = new QWidget(this);
    m_drives = new QComboBox(box);
    m_drives->setObjectName(QStringLiteral("DriveComboBox"));
    // Each valid, ready volume root is listed once; findData skips repeats. The entry shows native
    // separators and keeps the Qt path as its data. The home directory is added when it is not
    // already a listed root.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && m_drives->findData(volume.rootPath()) < 0)
            m_drives->addItem(QDir::toNativeSeparators(volume.rootPath()), volume.rootPath());
    if (m_drives->findData(QDir::homePath()) < 0)
        m_drives->addItem(QDir::toNativeSeparators(QDir::homePath()), QDir::homePath());
    // activated fires only on a user's choice, so RefreshFolders setting the index does not call
    // SetFolder again.
    connect(m_drives, &QComboBox::activated, this,
            [this](int index) { SetFolder(m_drives->itemData(index).toString()); });

    m_folderPath = new TElidedLabel({}, box);
    m_folderPath->setObjectName(QStringLiteral("DirectoryLabel"));
    m_folderPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_folders = new QListWidget(box);
    m_folders->setObjectName(QStringLiteral("DirectoryListBox"));
    m_folders->setIconSize(ListIconSize);
    // The ".." entry works here too, because absoluteFilePath resolves it against the current
    // folder.
    connect(m_folders, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { DirectoryListBoxDblClick(item); });

    m_newFolder = new QToolButton(box);
    m_newFolder->setObjectName(QStringLiteral("tbFolderPic"));
    m_newFolder->setIcon(QIcon::fromTheme(QStringLiteral("folder-new"),
                                          style()->standardIcon(QStyle::SP_FileDialogNewFolder)));
    m_newFolder->setToolTip(QStringLiteral("New folder"));
    // The same steps as Save as: the folder name entry is enabled with the default name selected,
    // and Apply becomes available.
    connect(m_newFolder, &QToolButton::clicked, this, [this] {
        m_folderName->setEnabled(true);
        m_folderName->setText(DefaultFolderName);
        m_folderName->selectAll();
        m_apply->setEnabled(true);
        m_folderName->setFocus();
    });
    m_folderName = new QLineEdit(DefaultFolderName, box);
    m_folderName->setObjectName(QStringLiteral("eFolderName"));
    m_folderName->setEnabled(false);
    m_apply = new QPushButton(QStringLiteral("Apply"), box);
    m_apply->setObjectName(QStringLiteral("bApply"));
    m_apply->setEnabled(false);
    connect(m_apply, &QPushButton::clicked, this, [this] { NewFolder(); });

    auto* tools = new QHBoxLayout;
    tools->addWidget(m_newFolder);
    tools->addWidget(m_folderName, 1);
    tools->addWidget(m_apply);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_drives);
    layout->addWidget(m_folderPath);
    layout->addWidget(m_folders, 1);
    layout->addLayout(tools);
    return box;
}

QWidget* TPictureImportPanel::BuildGreyPanel() {
    m_greyPanel = new QGroupBox(QStringLiteral("Grayscale adjustments"), this);
    auto* grid = new QGridLayout(m_greyPanel);
    // The three captions share cell (0, 1). Their alignments put "light" at the left, "default" in
    // the middle and "dark" at the right, above the slider column.
    grid->addWidget(new QLabel(QStringLiteral("light"), m_greyPanel), 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("default"), m_greyPanel), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("dark"), m_greyPanel), 0, 1, Qt::AlignRight);
    const std::pair<const char*, const char*> rows[] = {
        {"slBlack", "black"}, {"slGray", "grey"}, {"slWhite", "white"}};
    // These are pointers to the members, so the loop fills m_black, m_gray and m_white in row
    // order.
    QSlider** sliders[] = {&m_black, &m_gray, &m_white};
    for (int i = 0; i < 3; ++i) {
        auto* slider = new QSlider(Qt::Horizontal, m_greyPanel);
        slider->setObjectName(QLatin1String(rows[i].first));
        slider->setRange(GreySliderMin, GreySliderMax);
        slider->setSingleStep(1);
        slider->setValue(GreySliderDefault);
        slider->setMinimumWidth(160);
        // Any slider's change sends all three current levels to m_bench and redraws the preview.
        connect(slider, &QSlider::valueChanged, this, [this] { GrayscaleSlideChange(); });
        *sliders[i] = slider;
        grid->addWidget(new QLabel(QLatin1String(rows[i].second), m_greyPanel), i + 1, 0);
        grid->addWidget(slider, i + 1, 1);
    }
    return m_greyPanel;
}

QWidget* TPictureImportPanel::BuildPreview() {
    auto* box = new QWidget(this);
    m_preview = PicturePanel(box, "ViewImage", PreviewSize(m_bench.PixelsPerInch()));
    m_name = new TElidedLabel(NoName, box);
    m_name->setObjectName(QStringLiteral("PicFilenameTntPanel"));
    m_name->setFrameShape(QFrame::StyledPanel);
    m_name->setAlignment(Qt::AlignCenter);
    m_upload = new QPushButton(QStringLiteral(">>"), box);
    m_upload->setObjectName(QStringLiteral("WrdPicButton"));
    m_upload->setToolTip(QStringLiteral("Write the picture to Zenthra"));
    // Nothing is handed on when no receiver is set or when the bench has no pixels to upload.
    connect(m_upload, &QPushButton::clicked, this, [this] {
        const TPictureUpload upload = m_bench.Upload();
        if (OnUpload && !upload.Pixels.empty())
            OnUpload(upload);
    });
    m_savePictures = new QPushButton(QStringLiteral("Save pictures"), box);
    m_savePictures->setObjectName(QStringLiteral("SavePicFileButton"));
    m_savePictures->setToolTip(QStringLiteral("Save the selected Zenthra pictures to the PC"));
    connect(m_savePictures, &QPushButton::clicked, this, [this] { SaveDevicePictures(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_upload);
    buttons->addWidget(m_savePictures);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Zenthra picture"), box));
    layout->addWidget(m_preview);
    layout->addWidget(m_name);
    layout->addLayout(buttons);
    return box;
}

// This is only ever the path of the last successful SetFolder, in the form that QDir::currentPath
// returns.
QString TPictureImportPanel::CurrentFolder() const {
    return m_folder;
}

// Puts the panel back to its starting state: both pictures empty, no name, "Save pictures" off,
// the default font, line spacing 0 and the picture page. On the first call m_folder is still
// empty, so the process's current directory is normally used.
void TPictureImportPanel::PageShown() {
    // The program's current folder; when it was removed, the nearest one left of the folder shown.
    const QString current = QDir::currentPath();
    SetFolder(!current.isEmpty() && QFileInfo(current).isDir() ? current
                                                               : NearestExistingFolder(m_folder));
    ShowSource(false);
    ShowPreview(false);
    m_savePictures->setEnabled(false);
    m_name->SetWholeText(NoName);
    m_textFont = DefaultTextFont(m_bench.PixelsPerInch());
    m_editor->setFont(m_textFont);
    m_pages->setCurrentIndex(0);
    m_shift->setValue(0);
}

// The ">>" button needs both the device present and a preview shown.
void TPictureImportPanel::SetDevicePresent(bool present) {
    m_present = present;
    UpdateUploadButton();
}

void TPictureImportPanel::ShowDevicePicture(const TDevicePicture& picture) {
    // The device name ends at the first NUL byte. For example, "SUN" followed by three NULs shows
    // as "SUN". A name with no NUL is used whole.
    const int nul = picture.RawName.indexOf('\0');
    const QString name = QString::fromUtf8(nul < 0 ? picture.RawName : picture.RawName.left(nul));
    m_bench.ShowDevicePicture(picture.Pixels, name);
    m_pages->setCurrentIndex(0);
    // This also resets m_bench's levels, so the device picture is shown unadjusted and the sliders
    // stay off.
    EnableGreySliders(false);
    ShowSource(false);
    ShowPreview(true);
    m_name->SetWholeText(name);
    m_savePictures->setEnabled(true);
}

// The blocker keeps each value reset from calling GrayscaleSlideChange. The levels are reset once,
// through m_bench, at the end.
void TPictureImportPanel::EnableGreySliders(bool enable) {
    for (QSlider* slider : {m_black, m_gray, m_white}) {
        const QSignalBlocker quiet(slider);
        slider->setEnabled(enable);
        slider->setValue(GreySliderDefault);
    }
    m_greyPanel->setEnabled(enable);
    m_bench.ResetLevels();
}

void TPictureImportPanel::GrayscaleSlideChange() {
    m_bench.SetLevels({m_black->value(), m_gray->value(), m_white->value()});
    ShowPreview(true);
}

void TPictureImportPanel::ShowPreview(bool visible) {
    // A null preview falls back to the text. Setting text clears the pixmap, which turns off ">>"
    // through UpdateUploadButton.
    if (visible && !m_bench.Preview().isNull())
        m_preview->setPixmap(QPixmap::fromImage(m_bench.Preview()));
    else
        m_preview->setText(NoPreview);
    UpdateUploadButton();
}

// The source picture is stretched to 175x108 whatever its proportions.
void TPictureImportPanel::ShowSource(bool visible) {
    const QImage& source = m_bench.SourcePicture();
    if (visible && !source.isNull())
        m_source->setPixmap(QPixmap::fromImage(source.scaled(
            SourceWidth, SourceHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    else
        m_source->setText(NoPreview);
}

void TPictureImportPanel::UpdateUploadButton() {
    m_upload->setEnabled(m_present && m_preview->pixmap().isNull() == false);
}

// The process's working directory is changed first. If that fails, the folder, the watches and the
// lists all stay as they were. Otherwise the watches move to the new folder and its parents, so
// that its removal can be seen.
void TPictureImportPanel::SetFolder(const QString& folder) {
    if (!QDir::setCurrent(folder))
        return;
    m_folder = QDir::currentPath();
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    m_watcher->addPaths(FolderAndParents(m_folder));
    RefreshFolders();
    RefreshFiles();
}

void TPictureImportPanel::RefreshFolders() {
    m_folders->clear();
    QDir dir(CurrentFolder());
    m_folderPath->SetWholeText(QDir::toNativeSeparators(dir.absolutePath()));
    // The drive box follows the folder: the entry for the folder's volume root is selected when it
    // is listed.
    const int drive = m_drives->findData(QStorageInfo(dir).rootPath());
    if (drive >= 0)
        m_drives->setCurrentIndex(drive);
    QFileIconProvider icons;
    // ".." is offered everywhere except at a root. The subfolders follow, sorted without regard to
    // case.
    if (!dir.isRoot())
        m_folders->addItem(
            new QListWidgetItem(icons.icon(QFileIconProvider::Folder), QStringLiteral("..")));
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        m_folders->addItem(
            new QListWidgetItem(icons.icon(QFileIconProvider::Folder), info.fileName()));
}

void TPictureImportPanel::RefreshFiles() {
    m_files->clear();
    QDir dir(CurrentFolder());
    QFileIconProvider icons;
    const QString mask = m_filter->currentData().toString();
    // Two case-sensitive passes, first with the mask as given and then lowercased; the second adds
    // only names the first did not list. With the mask "*.BMP", "A.BMP" comes from the first pass
    // and "b.bmp" from the second, while "C.Bmp" matches neither.
    for (const QFileInfo& info : dir.entryInfoList({mask}, QDir::Files | QDir::CaseSensitive,
                                                   QDir::Name | QDir::IgnoreCase))
        m_files->addItem(new QListWidgetItem(icons.icon(info), info.fileName()));
    // The masks are upper case; files on this system mostly are not.
    for (const QFileInfo& info : dir.entryInfoList(
             {mask.toLower()}, QDir::Files | QDir::CaseSensitive, QDir::Name | QDir::IgnoreCase))
        if (m_files->findItems(info.fileName(), Qt::MatchExactly).isEmpty())
            m_files->addItem(new QListWidgetItem(icons.icon(info), info.fileName()));
}

// The source picture is cleared before the folder changes.
void TPictureImportPanel::DirectoryListBoxDblClick(QListWidgetItem* item) {
    ShowSource(false);
    SetFolder(QDir(CurrentFolder()).absoluteFilePath(item->text()));
}

// m_bench decides whether it knows the format. On failure the user hears an error and the panels
// keep what they showed. On success the sliders start at their defaults. They are enabled, with
// "Save pictures" disabled, only while a device is present.
void TPictureImportPanel::ImportFile(const QString& path) {
    if (!m_bench.ImportFile(path)) {
        m_prompts.beep(platform::Beep::Error);
        m_prompts.error(QStringLiteral("Unknown picture file format"));
        return;
    }
    EnableGreySliders(false);
    m_name->SetWholeText(QFileInfo(path).fileName());
    ShowSource(true);
    ShowPreview(true);
    if (m_present) {
        m_savePictures->setEnabled(false);
        EnableGreySliders(true);
    }
    emit importShown();
}

// Switches to the picture page and sets the file type to the export type derived from the current
// one. The pictures come from SelectedDevicePictures, or none when it is unset. Each picture saved
// is shown in the preview under its name cut at the first NUL. The file list is reread so the new
// files appear.
void TPictureImportPanel::SaveDevicePictures() {
    m_pages->setCurrentIndex(0);
    const int type = DeviceExportTypeIndex(m_filter->currentIndex());
    m_filter->setCurrentIndex(type);
    const std::vector<TDevicePicture> pictures =
        SelectedDevicePictures ? SelectedDevicePictures() : std::vector<TDevicePicture>{};
    ::SaveDevicePictures(pictures, CurrentFolder(), type, m_bench.PixelsPerInch(), m_prompts,
                         [this](const TDevicePicture& picture, const QImage& preview) {
                             m_preview->setPixmap(QPixmap::fromImage(preview));
                             const int nul = picture.RawName.indexOf('\0');
                             m_name->SetWholeText(QString::fromUtf8(
                                 nul < 0 ? picture.RawName : picture.RawName.left(nul)));
                         });
    RefreshFiles();
}

QStringList TPictureImportPanel::EditorLines() const {
    return LinesOfText(m_editor->toPlainText());
}

QString TPictureImportPanel::TextExtension() const {
    return ExtensionOfMask(m_filterTxt->currentData().toString());
}

// m_inTextChange stops a call made while another is running, for example from a slot connected to
// importShown, from running the body again.
void TPictureImportPanel::TextEditorChange() {
    if (m_inTextChange)
        return;
    m_inTextChange = true;
    QStringList lines = EditorLines();
    // Text over TextLinesKept lines is rewritten to the kept lines. Signals are blocked so the
    // rewrite does not call back here. The cursor goes to the end and the view scrolls to the top.
    if (lines.size() > TextLinesKept) {
        lines = KeptTextLines(lines);
        const QSignalBlocker quiet(m_editor);
        m_editor->setPlainText(lines.join(QChar('\n')));
        m_editor->moveCursor(QTextCursor::End);
        m_editor->verticalScrollBar()->setValue(0);
    }
    // The trim above happens on either page, but rendering and the button states change only while
    // the text page is current.
    if (m_pages->currentIndex() == 1) {
        m_savePictures->setEnabled(false);
        m_saveAs->setEnabled(!lines.isEmpty());
        if (lines.isEmpty()) {
            ResetFilename();
            m_name->SetWholeText(NoName);
        }
        // Line spacing applies only when there are at least two lines.
        m_shift->setEnabled(lines.size() >= 2);
        // The name is the filename entry plus the text type's extension. With the default name, it
        // is "Filename" followed by that extension. It is empty when there is no text.
        const QString shown = lines.isEmpty() ? QString() : m_filename->text() + TextExtension();
        m_bench.ShowText(lines, m_textFont, m_shift->value(), shown);
        if (!lines.isEmpty())
            m_name->SetWholeText(shown);
        ShowPreview(!lines.isEmpty());
        emit importShown();
    }
    m_inTextChange = false;
}

// The editor is cleared only the first time the page is shown, so text typed earlier survives
// later visits. The font goes back to the default on every visit. The filename entry is reset and
// the text rendered again before the editor takes the focus.
void TPictureImportPanel::TextPageShown() {
    EnableGreySliders(false);
    m_textFont = DefaultTextFont(m_bench.PixelsPerInch());
    if (!m_textPageSeen) {
        m_textPageSeen = true;
        m_editor->clear();
    }
    m_editor->setFont(m_textFont);
    if (m_filename->text().isEmpty())
        m_filename->setText(DefaultFilename);
    ResetFilename();
    TextEditorChange();
    m_editor->setFocus();
}

void TPictureImportPanel::ResetFilename() {
    m_filename->setEnabled(false);
    m_filename->setText(DefaultFilename);
    m_filename->selectAll();
    m_saveApply->setEnabled(false);
}

// With an empty editor the shown name stays as it is.
void TPictureImportPanel::UpdateTextName() {
    if (!EditorLines().isEmpty())
        ShowTextName(m_filename->text() + TextExtension());
}

// m_bench keeps the same name, so the device picture is written under the name shown.
void TPictureImportPanel::ShowTextName(const QString& name) {
    m_name->SetWholeText(name);
    m_bench.SetShownName(name); // what ">>" uploads under
}

// Saves the working picture as rendered at 96 DPI into the current folder. Only a non-empty
// result, meaning a file was saved, changes the shown name. The filename entry is reset whether or
// not the save worked.
void TPictureImportPanel::SaveTextPicture() {
    const QString saved =
        ::SaveTextPicture(PreviewOf(m_bench.WorkingPicture(), 96), CurrentFolder(),
                          m_filename->text(), TextExtension(), m_prompts);
    if (!saved.isEmpty())
        ShowTextName(TextPictureName(m_filename->text()));
    ResetFilename();
}

// Empty names, names containing '/', and a failed mkdir all give the same warning. The folder list
// is reread and the name entry reset in every case.
void TPictureImportPanel::NewFolder() {
    const QString name = m_folderName->text();
    if (name.isEmpty() || name.contains(QChar('/')) || !QDir(CurrentFolder()).mkdir(name)) {
        m_prompts.beep(platform::Beep::Error);
        m_prompts.warning(QStringLiteral("Couldn't create folder!"));
    }
    RefreshFolders();
    m_folderName->setEnabled(false);
    m_folderName->setText(DefaultFolderName);
    m_folderName->selectAll();
    m_apply->setEnabled(false);
}

/*
 * Adds picture handling to the editor form: two picture grids on the Location page's sub-tabs, one
 * for the site and one for the selected wreck, plus a linked picture with a load button on each of
 * the buddy and fish pages. The constructor builds the two context menus and the grids and boxes,
 * then chains its handlers after any earlier PageShown, CloseEditPanels and SiteChanged hooks.
 * Grid commands find their target on each call through ShownSiteSheet, PictureTableFor and GridOf,
 * so they act on whichever grid is on screen. A chosen file is stored only if OpensAsLinkedPicture
 * accepts it and the image takes the path. SavePictureRows posts typed captions and pending rows
 * before tables close.
 */
#include "logbook/editor/ui/EditPictures.h"

#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "core/shell/ui/RunCommand.h"
#include "logbook/editor/PageTables.h"
#include "logbook/editor/PictureCommands.h"
#include "logbook/editor/ui/DBPanelEdit.h"
#include "logbook/editor/ui/EditForm.h"
#include "logbook/ui/DBLinkedImage.h"
#include "logbook/ui/DBViewGrid.h"
#include "logbook/ui/ImageViewer.h"
#include "platform/db/Dataset.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/picture/PictureFiles.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::db::Dataset;
namespace pic = platform::picture;

namespace {

QString GridHint() {
    return QStringLiteral("Right-click on the background to insert, edit and delete images.");
}

QString PictureHint() {
    return QStringLiteral("Double click to activate image viewer.");
}

// "Pictures|*.bmp;*.gif;...|All files (*.*)|*.*" from the readers installed.
QString PictureFilter() {
    QStringList patterns;
    for (const QString& ext : pic::ReadableExtensions())
        patterns << QStringLiteral("*.") + ext;
    return QStringLiteral("Pictures|") + patterns.join(QLatin1Char(';')) +
           QStringLiteral("|All files (*.*)|*.*");
}

// A key pressed on a watched control runs `run` instead of the control's own handling.
class TKeyFilter : public QObject {
public:
    TKeyFilter(QObject* parent, int key, std::function<void()> run,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
        : QObject(parent), m_key(key), m_modifiers(modifiers), m_run(std::move(run)) {}

protected:
    // Only key presses are inspected. A press is consumed, so the watched control never sees it,
    // when the key matches and no modifier outside m_modifiers is held. With ControlModifier
    // allowed, Insert and Ctrl+Insert run the action, while Shift+Insert and Ctrl+Shift+Insert
    // pass on. Every other event goes to the base handler.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == m_key && (key->modifiers() & ~m_modifiers) == Qt::NoModifier) {
                m_run();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_key;
    Qt::KeyboardModifiers m_modifiers; // may be held besides the key
    std::function<void()> m_run;
};

} // namespace

// Builds a box holding a stretching, proportion-keeping image bound to the source's Picture field
// above a Load Image button; the box is named after imageName with a "Box" suffix. The caller
// places the box and connects the button. The returned struct only holds pointers to widgets that
// parent owns.
TPictureBox MakePictureBox(QWidget* parent, platform::db::DataSource& source, const char* imageName,
                           const char* buttonName) {
    TPictureBox box;
    box.Box = new QWidget(parent);
    box.Box->setObjectName(QString::fromLatin1(imageName) + QStringLiteral("Box"));
    auto* layout = new QVBoxLayout(box.Box);
    layout->setContentsMargins(0, 0, 0, 0);
    box.Image = new TDBLinkedImage(box.Box);
    box.Image->setObjectName(QString::fromLatin1(imageName));
    box.Image->SetStretch(true);
    box.Image->SetKeepProportions(true);
    box.Image->ShowPathHint = true;
    box.Image->setMinimumSize(160, 120);
    box.Image->SetDataField(QStringLiteral("Picture"));
    box.Image->SetDataSource(&source);
    box.Load = new QPushButton(QStringLiteral("Load Image"), box.Box);
    box.Load->setObjectName(QString::fromLatin1(buttonName));
    box.Load->setAutoDefault(false);
    layout->addWidget(box.Image, 1);
    layout->addWidget(box.Load);
    return box;
}

// Both menus are parented to the form. ActionShow is created in ContainerPopup but added to both
// menus, so its enabled state is whatever the last aboutToShow handler set. Each menu recomputes
// its items just before it appears.
TEditPictures::TEditPictures(TEditForm& form, TDiveData& data)
    : QObject(&form), m_form(form), m_data(data) {
    ContainerPopup = new QMenu(&form);
    ContainerPopup->setObjectName(QStringLiteral("ContainerPopup"));
    ImagePopup = new QMenu(&form);
    ImagePopup->setObjectName(QStringLiteral("ImagePopup"));
    auto action = [this](QMenu* menu, const char* name, const char* caption, auto run) {
        auto* a = new QAction(QString::fromLatin1(caption), menu);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    ContainerLoad = action(ContainerPopup, "ContainerLoad", "Load/Insert Image",
                           [this] { ContainerLoadClick(); });
    ContainerDelete = action(ContainerPopup, "ContainerDelete", "Delete Image",
                             [this] { ContainerDeleteClick(); });
    ActionLoad = action(ImagePopup, "ActionLoad", "Load Image", [this] { ActionLoadExecute(); });
    ActionDelete =
        action(ImagePopup, "ActionDelete", "Delete Image", [this] { ActionDeleteExecute(); });
    ActionShow = action(ContainerPopup, "ActionShow", "Show Image viewer",
                        [this] { ContainerShowImageViewWindow(); });
    ContainerPopup->addActions({ContainerLoad, ContainerDelete, ActionShow});
    ImagePopup->addActions({ActionLoad, ActionDelete, ActionShow});
    connect(ContainerPopup, &QMenu::aboutToShow, this, [this] { ContainerPopupPopup(); });
    connect(ImagePopup, &QMenu::aboutToShow, this, [this] { ImagePopupPopup(); });

    // The grids and boxes are built before the hooks are chained, because the hooks reach m_site,
    // m_wreck and the wreck list.
    BuildSiteSheets();
    BuildPictureBoxes();

    TEditorHooks& hooks = form.Hooks;
    // Each hook captures the earlier handler by value and calls it first. Showing the Location
    // page reloads the site pictures, and the wreck pictures too when the Wreck Pictures sheet is
    // in front.
    hooks.PageShown = [this, next = hooks.PageShown](int page) {
        if (next)
            next(page);
        if (page != LocationSheet)
            return;
        RunCommand(QStringLiteral("Show pictures"),
                   [this] { RefreshPictureTable(m_data.tblSitePictures, true); });
        if (ShownSiteSheet() == TSiteSheet::WreckPictures)
            ShowWreckPictures();
    };
    // Before the page's tables close (a page change, OK, Cancel): typed captions and loaded
    // pictures are kept.
    hooks.CloseEditPanels = [this, next = hooks.CloseEditPanels] {
        if (next)
            next();
        SavePictureRows();
    };
    // After a site change the wreck grid reloads if its sheet is in front, checking SiteHasWrecks
    // afresh.
    hooks.SiteChanged = [this, next = hooks.SiteChanged] {
        if (next)
            next();
        if (ShownSiteSheet() == TSiteSheet::WreckPictures)
            ShowWreckPictures();
    };
}

// Builds a view grid of columns × rows fixed-size panels. Its panel holds an image bound to
// Picture and a caption edit bound to Text, at most 50 characters. The Delete and Insert keys, a
// double click on the image, and a right click on the grid, its panel or the image all route to
// the container commands. Those commands look the grid up again from the shown sheet.
TEditPictures::TGrid TEditPictures::MakeGrid(QWidget* parent, platform::db::DataSource& source,
                                             Dataset& table, const QString& tableName,
                                             const char* grid, const char* image,
                                             const char* caption, int columns, int rows, int width,
                                             int height) {
    TGrid g;
    g.Table = &table;
    // TableName is the name RepairGridPaths hands to the path repair.
    g.TableName = tableName;
    g.Grid = new TDBViewGrid(parent);
    g.Grid->setObjectName(QString::fromLatin1(grid));
    g.Grid->SetColCount(columns);
    g.Grid->SetRowCount(rows);
    g.Grid->SetPanelWidth(width);
    g.Grid->SetPanelHeight(height);
    g.Grid->setFixedSize(columns * width, rows * height); // the panels keep their size
    g.Grid->setToolTip(GridHint());
    auto* panel = new QVBoxLayout(g.Grid->Panel());
    panel->setContentsMargins(4, 4, 4, 4);
    panel->setSpacing(2);
    g.Image = new TDBLinkedImage(g.Grid->Panel());
    g.Image->setObjectName(QString::fromLatin1(image));
    g.Image->SetStretch(true);
    g.Image->SetKeepProportions(true);
    g.Image->setToolTip(PictureHint());
    g.Image->SetDataField(QStringLiteral("Picture"));
    g.Image->SetDataSource(&source);
    g.Caption = new TDBPanelEdit(source, QStringLiteral("Text"), g.Grid->Panel());
    g.Caption->setObjectName(QString::fromLatin1(caption));
    g.Caption->setMaxLength(50);
    panel->addWidget(g.Image, 1);
    panel->addWidget(g.Caption);
    g.Grid->SetDataSource(&source);
    // The Delete key deletes the picture, except in the caption, which takes the key itself.
    g.Grid->installEventFilter(
        new TKeyFilter(g.Grid, Qt::Key_Delete, [this] { ContainerDeleteClick(); }));
    // A picture row exists only with its picture: Insert and Ctrl+Insert load one, as
    // "Load/Insert Image" does, instead of adding an empty row.
    g.Grid->AllowInsert = false;
    g.Grid->installEventFilter(new TKeyFilter(
        g.Grid, Qt::Key_Insert, [this] { ContainerLoadClick(); }, Qt::ControlModifier));
    connect(g.Image, &TDBLinkedImage::doubleClicked, this,
            [this] { ContainerShowImageViewWindow(); });
    AddContainerPopup(g.Grid);
    AddContainerPopup(g.Grid->Panel());
    AddContainerPopup(g.Image);
    return g;
}

// Reuses the page's PageControlSite, TabSheetSite and TabSheetWreckPic when they already exist
// under those object names, and creates only the missing ones. The page's own arrangement of tabs
// is kept.
void TEditPictures::BuildSiteSheets() {
    QWidget* sheet = m_form.Sheet(LocationSheet);
    PageControlSite = sheet->findChild<QTabWidget*>(QStringLiteral("PageControlSite"));
    if (!PageControlSite) {
        PageControlSite = new QTabWidget(sheet);
        PageControlSite->setObjectName(QStringLiteral("PageControlSite"));
        auto* layout = qobject_cast<QVBoxLayout*>(sheet->layout());
        if (!layout) {
            layout = new QVBoxLayout(sheet);
            layout->addStretch(1);
        }
        // The widget is inserted before the layout's last item, which is the stretch of a new
        // layout. With three items it goes at index 2, and an empty layout takes it at 0.
        layout->insertWidget(std::max(0, layout->count() - 1), PageControlSite);
        m_form.AddSubPages(PageControlSite);
    }
    TabSheetSite = PageControlSite->findChild<QWidget*>(QStringLiteral("TabSheetSite"));
    if (!TabSheetSite) {
        TabSheetSite = new QWidget(PageControlSite);
        TabSheetSite->setObjectName(QStringLiteral("TabSheetSite"));
        // A Site sheet created here is always the first tab.
        PageControlSite->insertTab(0, TabSheetSite, QStringLiteral("Site"));
    }
    auto* group = new QGroupBox(QStringLiteral("Site Pictures"), TabSheetSite);
    group->setObjectName(QStringLiteral("GroupBoxSitePic"));
    auto* groupLayout = new QVBoxLayout(group);
    // Two by two panels of 176 × 131 make a fixed 352 × 262 grid.
    m_site = MakeGrid(group, m_data.srcSitePictures, m_data.tblSitePictures,
                      QStringLiteral("SitePictures"), "DBCtrlGridSitePics", "DBLinkedImageSite",
                      "DBEditSitePic", 2, 2, 176, 131);
    groupLayout->addWidget(m_site.Grid, 0, Qt::AlignLeft | Qt::AlignTop);
    AddContainerPopup(group);
    // The Site sheet: the site's own groups on the left, its pictures on the right; the wreck
    // list on a sheet of its own before the wreck's pictures.
    auto* siteLayout = qobject_cast<QBoxLayout*>(TabSheetSite->layout());
    // This branch runs only when the Site sheet has no box layout yet. GroupBoxSite and
    // SiteAttributes, if found on the page, are moved into a left column with stretch 1; adding
    // them reparents them. The pictures group then lands as the right column.
    if (!siteLayout) {
        auto* columns = new QHBoxLayout(TabSheetSite);
        auto* left = new QVBoxLayout;
        for (const char* name : {"GroupBoxSite", "SiteAttributes"})
            if (auto* w = sheet->findChild<QWidget*>(QString::fromLatin1(name)))
                left->addWidget(w);
        left->addStretch(1);
        columns->addLayout(left, 1);
        siteLayout = columns;
    }
    siteLayout->addWidget(group);
    // The wreck group moves to a Wrecks tab only once, and only if the page has it. Because this
    // runs before the Wreck Pictures tab is created, a newly made Wrecks tab comes before it.
    if (auto* wrecks = sheet->findChild<QWidget*>(QStringLiteral("GroupBoxWreck"));
        wrecks && !PageControlSite->findChild<QWidget*>(QStringLiteral("TabSheetWreck"))) {
        auto* wreckSheet = new QWidget(PageControlSite);
        wreckSheet->setObjectName(QStringLiteral("TabSheetWreck"));
        auto* layout = new QVBoxLayout(wreckSheet);
        layout->addWidget(wrecks);
        layout->addStretch(1);
        PageControlSite->addTab(wreckSheet, QStringLiteral("Wrecks"));
    }

    // The sheet keeps its place among the site's tabs where the page made it.
    TabSheetWreckPic = PageControlSite->findChild<QWidget*>(QStringLiteral("TabSheetWreckPic"));
    if (!TabSheetWreckPic) {
        TabSheetWreckPic = new QWidget(PageControlSite);
        TabSheetWreckPic->setObjectName(QStringLiteral("TabSheetWreckPic"));
        PageControlSite->addTab(TabSheetWreckPic, QStringLiteral("Wreck Pictures"));
    }
    auto* wreckLayout = new QVBoxLayout(TabSheetWreckPic);
    // Three by two panels of 188 × 152 make a fixed 564 × 304 grid.
    m_wreck = MakeGrid(TabSheetWreckPic, m_data.srcWreckPictures, m_data.tblWreckPictures,
                       QStringLiteral("WreckPictures"), "DBCtrlGridWreckPics", "DBLinkedImageWreck",
                       "DBEditWreckPic", 3, 2, 188, 152);
    wreckLayout->addWidget(m_wreck.Grid, 0, Qt::AlignLeft | Qt::AlignTop);
    wreckLayout->addStretch(1);
    AddContainerPopup(TabSheetWreckPic);

    // On pathErr, the grid's table is repaired against the reported folder and reopened when the
    // repair changed anything.
    connect(m_site.Image, &TDBLinkedImage::pathErr, this,
            [this](QObject*, const QString& folder) { RepairGridPaths(m_site, folder); });
    connect(m_wreck.Image, &TDBLinkedImage::pathErr, this,
            [this](QObject*, const QString& folder) { RepairGridPaths(m_wreck, folder); });
    // A sheet change keeps what was typed; the Wreck Pictures sheet shows the selected wreck's
    // pictures, or nothing when the site has no wreck.
    connect(PageControlSite, &QTabWidget::currentChanged, this, [this] {
        SavePictureRows();
        if (ShownSiteSheet() == TSiteSheet::WreckPictures)
            ShowWreckPictures();
    });
    // The list is optional. When it exists, picking another wreck reloads the grid while the Wreck
    // Pictures sheet is in front.
    if (auto* wrecks = sheet->findChild<QListWidget*>(QStringLiteral("clbWreck")))
        connect(wrecks, &QListWidget::currentRowChanged, this, [this] {
            if (ShownSiteSheet() == TSiteSheet::WreckPictures)
                ShowWreckPictures();
        });
}

// The buddy and fish boxes are built alike and differ only in source, names and page. Each image
// has its own pathErr repair, shares the image popup, and follows the selection of its page's
// list.
void TEditPictures::BuildPictureBoxes() {
    const TPictureBox buddy = MakePictureBox(m_form.Sheet(BuddiesSheet), m_data.srcBuddy,
                                             "DBLinkedImageBuddy", "ButtonLoad");
    const TPictureBox fish = MakePictureBox(m_form.Sheet(TabSheetFish), m_data.srcFish,
                                            "DBLinkedImageFish", "ButtonFishPic");
    DBLinkedImageBuddy = buddy.Image;
    DBLinkedImageFish = fish.Image;
    PlaceBox(buddy, "PanelBuddyName", "EditBuddy", BuddiesSheet);
    PlaceBox(fish, "PanelFishName", "EditFish", TabSheetFish);
    connect(buddy.Load, &QPushButton::clicked, this, [this] { ButtonLoadClick(); });
    connect(fish.Load, &QPushButton::clicked, this, [this] { ButtonLoadFishClick(); });
    AddImagePopup(buddy.Image);
    AddImagePopup(fish.Image);
    connect(buddy.Image, &TDBLinkedImage::pathErr, this, [this](QObject*, const QString& folder) {
        RepairRowPaths(m_data.tblBuddy, QStringLiteral("Buddy"), "clbBuddies", folder);
    });
    connect(fish.Image, &TDBLinkedImage::pathErr, this, [this](QObject*, const QString& folder) {
        RepairRowPaths(m_data.tblFish, QStringLiteral("Fish"), "clbFish", folder);
    });
    for (TDBLinkedImage* image : {buddy.Image, fish.Image})
        connect(image, &TDBLinkedImage::doubleClicked, this,
                [this] { ContainerShowImageViewWindow(); });
    FollowList("clbBuddies", m_data.tblBuddy);
    FollowList("clbFish", m_data.tblFish);
}

void TEditPictures::PlaceBox(const TPictureBox& box, const char* namePanel, const char* nameEdit,
                             int page) {
    // On the Name sheet beside the name's edits; else beside the list and the name edit of the
    // page's group, when the page has them.
    QWidget* sheet = m_form.Sheet(page);
    if (QWidget* panel = sheet->findChild<QWidget*>(QString::fromLatin1(namePanel))) {
        if (auto* row = qobject_cast<QHBoxLayout*>(panel->parentWidget()->layout())) {
            box.Box->setParent(panel->parentWidget());
            row->addWidget(box.Box);
            return;
        }
    }
    QWidget* edit = sheet->findChild<QWidget*>(QString::fromLatin1(nameEdit));
    QWidget* group = edit ? edit->parentWidget() : nullptr;
    if (auto* grid = group ? qobject_cast<QGridLayout*>(group->layout()) : nullptr) {
        box.Box->setParent(group);
        // The box becomes a new last column spanning every current row: a grid of 3 rows and 2
        // columns puts it at row 0, column 2, over 3 rows.
        grid->addWidget(box.Box, 0, grid->columnCount(), grid->rowCount(), 1);
        return;
    }
    auto* layout = qobject_cast<QVBoxLayout*>(sheet->layout());
    if (!layout) {
        layout = new QVBoxLayout(sheet);
        layout->addStretch(1);
    }
    layout->insertWidget(std::max(0, layout->count() - 1), box.Box);
}

// A list row r (0-based) is record r + 1, so row 2 selects record 3. Nothing changes when there is
// no selection (-1), the table is inactive, the row lies beyond the record count, or the record is
// already current. A missing list leaves nothing connected. The dataset is captured by reference,
// so it must outlive the connection.
void TEditPictures::FollowList(const char* list, Dataset& table) {
    // The picture shows the row the page's list selects.
    auto* items = m_form.findChild<QListWidget*>(QString::fromLatin1(list));
    if (!items)
        return;
    connect(items, &QListWidget::currentRowChanged, this, [&table](int row) {
        if (row < 0 || !table.isActive() || row >= table.recordCount() || table.recNo() == row + 1)
            return;
        RunCommand(QStringLiteral("Show picture"), [&table, row] { table.setRecNo(row + 1); });
    });
}

void TEditPictures::AddContainerPopup(QWidget* control) {
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control](const QPoint& at) { ContainerPopup->popup(control->mapToGlobal(at)); });
}

// PopupImage records which image was right-clicked before the menu opens; ActionLoadExecute and
// ActionDeleteExecute act on that image.
void TEditPictures::AddImagePopup(TDBLinkedImage* image) {
    image->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(image, &QWidget::customContextMenuRequested, this, [this, image](const QPoint& at) {
        PopupImage = image;
        ImagePopup->popup(image->mapToGlobal(at));
    });
}

// Returns Other unless the Location page is current and its shown sub-tab is the Site or Wreck
// Pictures sheet; the Wrecks tab also gives Other.
TSiteSheet TEditPictures::ShownSiteSheet() const {
    if (m_form.PageControl1->currentIndex() != LocationSheet)
        return TSiteSheet::Other;
    QWidget* shown = PageControlSite->currentWidget();
    if (shown == TabSheetSite)
        return TSiteSheet::Site;
    if (shown == TabSheetWreckPic)
        return TSiteSheet::WreckPictures;
    return TSiteSheet::Other;
}

// Judged by the count of the clbWreck list; with no such list, the site counts as having no
// wrecks.
bool TEditPictures::SiteHasWrecks() const {
    const auto* wrecks = m_form.findChild<QListWidget*>(QStringLiteral("clbWreck"));
    return wrecks && wrecks->count() > 0;
}

// None gives null, and every caller here checks for it before use.
TEditPictures::TGrid* TEditPictures::GridOf(TPictureTable table) {
    switch (table) {
    case TPictureTable::SitePictures:
        return &m_site;
    case TPictureTable::WreckPictures:
        return &m_wreck;
    case TPictureTable::None:
        break;
    }
    return nullptr;
}

// The flag passed to the refresh is SiteHasWrecks. Focus moves to the grid only when there are
// wrecks.
void TEditPictures::ShowWreckPictures() {
    const bool wrecks = SiteHasWrecks();
    RunCommand(QStringLiteral("Show pictures"),
               [this, wrecks] { RefreshPictureTable(m_data.tblWreckPictures, wrecks); });
    if (wrecks)
        m_wreck.Grid->setFocus();
}

// Opens the platform file dialog in the linked picture start folder, filtered to readable picture
// formats; callers stop on an empty result.
std::optional<QString> TEditPictures::ChoosePicture() {
    platform::FileDialogOptions options;
    options.title = QStringLiteral("Open");
    options.filter = PictureFilter();
    options.initialDir = LinkedPictureStartFolder();
    return m_data.Context.FileDialogs().openFile(options);
}

void TEditPictures::RefusePicture(const QString& path) {
    m_data.Context.Prompts().beep(platform::Beep::Error);
    m_data.Context.Prompts().error(LinkedPictureRefusal(path));
}

// Works on the grid of the shown sheet, and does nothing when PictureTableFor gives no table.
void TEditPictures::ContainerLoadClick() {
    TGrid* g = GridOf(PictureTableFor(ShownSiteSheet(), SiteHasWrecks()));
    if (!g)
        return;
    const std::optional<QString> path = ChoosePicture();
    if (!path)
        return;
    // Nothing is stored for a file that does not open as a picture.
    bool stored = false;
    if (OpensAsLinkedPicture(*path))
        RunCommand(QStringLiteral("Insert picture"), [&] {
            Dataset& table = *g->Table;
            // A row is appended first and the picture path written into it. If the image refuses
            // the path, the append is cancelled, so no row without a picture remains.
            table.append();
            stored = g->Image->SetPicturePath(*path, true);
            if (!stored) {
                table.cancel();
                return;
            }
            if (table.controlsDisabled())
                table.enableControls();
        });
    // stored stays false when the file fails OpensAsLinkedPicture, when the image refuses the
    // path, or when the command never ran the lambda. Each of these cases beeps and shows the
    // refusal.
    if (!stored)
        RefusePicture(*path);
}

// Skipped while the grid's table has its controls disabled. Only the current row is removed, and
// only when the table is active and has rows.
void TEditPictures::ContainerDeleteClick() {
    TGrid* g = GridOf(PictureTableFor(ShownSiteSheet(), SiteHasWrecks()));
    if (!g || g->Table->controlsDisabled())
        return;
    RunCommand(QStringLiteral("Delete picture"), [g] {
        Dataset& table = *g->Table;
        if (!table.isActive() || table.isEmpty())
            return;
        table.remove();
        // The last one gone: the grid is an empty area again.
        RefreshPictureTable(table, true);
    });
}

// rows needs an active table with controls enabled and at least one record. ContainerPopupItems
// decides the items from rows, the shown sheet and whether the site has wrecks.
void TEditPictures::ContainerPopupPopup() {
    TGrid* g = GridOf(PictureTableFor(ShownSiteSheet(), SiteHasWrecks()));
    const bool rows =
        g && g->Table->isActive() && !g->Table->controlsDisabled() && g->Table->recordCount() > 0;
    const TPopupItems items = ContainerPopupItems(ShownSiteSheet(), SiteHasWrecks(), rows);
    ContainerLoad->setEnabled(items.Load);
    ContainerDelete->setEnabled(items.Delete);
    ActionShow->setEnabled(items.Show);
}

// The current page is mapped to Buddies, Fish or Other, and the items are decided from it together
// with each image's Text.
void TEditPictures::ImagePopupPopup() {
    const int page = m_form.PageControl1->currentIndex();
    const TPicturePage shown = page == BuddiesSheet   ? TPicturePage::Buddies
                               : page == TabSheetFish ? TPicturePage::Fish
                                                      : TPicturePage::Other;
    const TPopupItems items =
        ImagePopupItems(shown, DBLinkedImageBuddy->Text(), DBLinkedImageFish->Text());
    ActionLoad->setEnabled(items.Load);
    ActionDelete->setEnabled(items.Delete);
    ActionShow->setEnabled(items.Show);
}

void TEditPictures::LoadSingle(TDBLinkedImage* image) {
    // The picture belongs to the buddy or fish shown; with none there is nothing to give it to.
    const platform::db::DataSource* source = image ? image->DataSource() : nullptr;
    const Dataset* shown = source ? source->dataset() : nullptr;
    // An empty table still accepts a picture while isEditing reports a pending row, so a buddy or
    // fish being inserted can get one before it is posted.
    if (!shown || !shown->isActive() || (shown->isEmpty() && !shown->isEditing()))
        return;
    const std::optional<QString> path = ChoosePicture();
    if (!path)
        return;
    bool stored = false;
    // No row is appended here: the dataset's current row takes the path. SetPicturePath gets false
    // here, where the grid path passes true.
    if (OpensAsLinkedPicture(*path))
        RunCommand(QStringLiteral("Load picture"),
                   [&] { stored = image->SetPicturePath(*path, false); });
    if (!stored)
        RefusePicture(*path);
}

void TEditPictures::ButtonLoadClick() {
    LoadSingle(DBLinkedImageBuddy);
}

void TEditPictures::ButtonLoadFishClick() {
    LoadSingle(DBLinkedImageFish);
}

void TEditPictures::ActionLoadExecute() {
    LoadSingle(PopupImage);
}

// Runs only when an image menu has set PopupImage, and writes an empty path to that image.
void TEditPictures::ActionDeleteExecute() {
    if (PopupImage)
        RunCommand(QStringLiteral("Delete picture"),
                   [this] { PopupImage->SetPicturePath(QString(), false); });
}

void TEditPictures::ContainerShowImageViewWindow() {
    QString path;
    switch (m_form.PageControl1->currentIndex()) {
    case LocationSheet:
        if (TGrid* g = GridOf(PictureTableFor(ShownSiteSheet(), SiteHasWrecks())))
            path = g->Image->GetPicturePath();
        break;
    case BuddiesSheet:
        path = DBLinkedImageBuddy->GetPicturePath();
        break;
    case TabSheetFish:
        path = DBLinkedImageFish->GetPicturePath();
        break;
    default:
        break; // another page shows nothing, not a picture of an earlier one
    }
    if (path.isEmpty())
        return;
    // A path that is not a regular file is reported with a beep and an error instead of being
    // opened.
    if (!pic::IsRegularFile(path)) {
        m_data.Context.Prompts().beep(platform::Beep::Error);
        m_data.Context.Prompts().error(MissingPictureText(path));
        return;
    }
    // The path goes into the shared context before the viewer window, if one exists, is hidden and
    // shown again. Hiding first gives an already visible viewer a new show event.
    m_data.Context.LinkedImagePath = path;
    if (TImageViewForm* viewer = m_data.Context.Window<TImageViewForm>()) {
        viewer->hide();
        viewer->show();
    }
}

// The captions are committed first, so text typed into them is in the datasets before the posts
// run. The site and wreck tables are handled before buddy and fish.
void TEditPictures::SavePictureRows() {
    m_site.Caption->UpdateRecord();
    m_wreck.Caption->UpdateRecord();
    RunCommand(QStringLiteral("Save pictures"), [this] {
        for (Dataset* d : {&m_data.tblSitePictures, &m_data.tblWreckPictures}) {
            if (!d->isEditing())
                continue;
            // A new row that never got its picture is no picture: only its caption was typed.
            if (d->state() == platform::db::DatasetState::Insert &&
                d->field(QStringLiteral("Picture")).asString().isEmpty())
                d->cancel();
            else
                d->post();
        }
        for (Dataset* d : {&m_data.tblBuddy, &m_data.tblFish})
            if (d->isEditing())
                d->post();
    });
}

void TEditPictures::RepairGridPaths(TGrid& grid, const QString& folder) {
    RunCommand(QStringLiteral("Repair picture paths"), [&] {
        if (m_data.Tables.RepairPicturePaths(grid.TableName, folder))
            ReopenDataSet(*grid.Table);
    });
}

void TEditPictures::RepairRowPaths(Dataset& table, const QString& tableName, const char* list,
                                   const QString& folder) {
    // The row being edited takes its new path from its own dataset; the repair mends the others.
    RunCommand(QStringLiteral("Repair picture paths"), [&] {
        const std::int32_t current =
            table.isActive() && !table.isEmpty()
                ? std::int32_t(table.field(QStringLiteral("Idx")).asInteger())
                : -1;
        // Nothing more happens when the repair reports no change. The current row's Idx, or -1
        // when there is no row, is passed to the repair, and a pending edit is posted before the
        // table reopens.
        if (!m_data.Tables.RepairPicturePaths(tableName, folder, current))
            return;
        if (table.isEditing())
            table.post();
        ReopenDataSet(table);
        const auto* items = m_form.findChild<QListWidget*>(QString::fromLatin1(list));
        // After reopening, the table goes to the first record and then to the list's row. List row
        // 2 gives record 3, while row 0 or no selection stays on the first record.
        table.first();
        if (items && items->currentRow() > 0)
            table.setRecNo(items->currentRow() + 1);
    });
}

// The object is parented to the form through QObject(&form), so the form owns and deletes it; the
// caller does not delete the returned pointer.
TEditPictures* InstallEditPictures(TEditForm& form, TDiveData& data) {
    return new TEditPictures(form, data);
}

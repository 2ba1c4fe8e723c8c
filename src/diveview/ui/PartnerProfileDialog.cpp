/*
 * Shows a folder tree, that folder's logbook files, and the chosen logbook's dives and buddy name.
 * Each view's current item drives the next. The tree's current folder becomes the file list's
 * root. The file list's current file goes to SelectFile, which opens a TPartnerLogbook with FKey,
 * fills FLines and the name, and redraws the grid. ChosenDive maps the grid's current row back
 * through FLines to a dive in the open logbook. The window's placement is restored in showEvent
 * and saved by the destructor, but only when the dialog was shown.
 */
#include "diveview/ui/PartnerProfileDialog.h"

#include "core/base/Registry.h"
#include "core/base/settings/WindowSettings.h"
#include "core/shell/MainRules.h"
#include "platform/db/Error.h"
#include "platform/settings/FormStorage.h"
#include "platform/ui/FormPlacement.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTreeView>

namespace {
// Settings section for the window's placement.
const QString kSection = QStringLiteral("\\PartnerProfile");
// Key of the flag that records whether the dialog has been shown before.
const QString kFirstShown = QStringLiteral("BitBtnOK_Tag");
} // namespace

TOpenPartnerProfile::TOpenPartnerProfile(const QString& folder, const QString& key, QWidget* parent)
    : QDialog(parent), FKey(key) {
    setObjectName(QStringLiteral("OpenPartnerProfile"));
    setWindowTitle(QStringLiteral("Open Partner Profile"));
    setProperty("helpContext", 109); // the dive window's page of the user guide
    resize(525, 308);

    FFolders = new QFileSystemModel(this);
    FFolders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // Rooted at the filesystem root, so the tree can reach any folder.
    FFolders->setRootPath(QDir::rootPath());
    DirectoryListBox = new QTreeView(this);
    DirectoryListBox->setObjectName(QStringLiteral("DirectoryListBox"));
    DirectoryListBox->setModel(FFolders);
    // Only the name column stays visible; the model's other columns are hidden.
    for (int c = 1; c < FFolders->columnCount(); ++c)
        DirectoryListBox->hideColumn(c);
    DirectoryListBox->setHeaderHidden(true);
    // Deep folders scroll sideways instead of being cut off.
    DirectoryListBox->header()->setStretchLastSection(false);
    DirectoryListBox->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    FFiles = new QFileSystemModel(this);
    FFiles->setFilter(QDir::Files);
    FFiles->setNameFilters({QStringLiteral("*.flb")});
    // Files that don't match are hidden rather than shown disabled.
    FFiles->setNameFilterDisables(false);
    FileListBox = new QListView(this);
    FileListBox->setObjectName(QStringLiteral("FileListBox"));
    FileListBox->setModel(FFiles);

    DBGrid1 = new QTableWidget(0, 2, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Number"), QStringLiteral("Date")});
    DBGrid1->setColumnWidth(0, 62);
    DBGrid1->setColumnWidth(1, 80);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    // Rows as high as their text: the style's default shows half the dives the grid has room for.
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 4);

    auto* buddy = new QGroupBox(QStringLiteral("Buddy Name"), this);
    BuddieName = new QLineEdit(buddy);
    BuddieName->setObjectName(QStringLiteral("BuddieName"));
    // Display only: the name comes from the opened logbook.
    BuddieName->setReadOnly(true);
    (new QVBoxLayout(buddy))->addWidget(BuddieName);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BitBtnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BitBtnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Builds a caption above a widget that takes the column's spare height.
    auto column = [this](const QString& caption, QWidget* w) {
        auto* box = new QVBoxLayout;
        box->addWidget(new QLabel(caption, this));
        box->addWidget(w, 1);
        return box;
    };
    auto* right = column(QStringLiteral("Dive:"), DBGrid1);
    right->addWidget(buddy);
    right->addWidget(buttons);
    auto* row = new QHBoxLayout(this);
    // The columns share the width in the proportions 3 : 2 : 2.
    row->addLayout(column(QStringLiteral("Folder:"), DirectoryListBox), 3);
    row->addLayout(column(QStringLiteral("Logbook:"), FileListBox), 2);
    row->addLayout(right, 2);

    connect(DirectoryListBox->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                // setRootPath returns the folder's index in the file model, and that index becomes
                // the list's root.
                FileListBox->setRootIndex(FFiles->setRootPath(FFolders->filePath(index)));
            });
    // The logbook follows the file list's current file, chosen by mouse or by keyboard.
    connect(FileListBox->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                SelectFile(index.isValid() ? FFiles->filePath(index) : QString());
            });
    // A double-click on a dive accepts the dialog, just as OK does.
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);

    const QModelIndex start =
        FFolders->index(QFileInfo(folder).isDir() ? folder : QFileInfo(folder).path());
    DirectoryListBox->setCurrentIndex(start);
    // The tree reads its folders in the background: show the start folder once its way is read.
    connect(FFolders, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        const QString current = Folder();
        // The trailing slash means "/a/b" counts as above "/a/b/c" but not above "/a/bc".
        const QString below = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
        // Reacts only when the loaded folder is the current one or lies on the way to it.
        if (current == path || current.startsWith(below)) {
            DirectoryListBox->scrollTo(DirectoryListBox->currentIndex(),
                                       QAbstractItemView::PositionAtCenter);
            DirectoryListBox->horizontalScrollBar()->setValue(0); // the tree's lines stay in view
        }
    });
    DirectoryListBox->scrollTo(start);
}

TOpenPartnerProfile::~TOpenPartnerProfile() {
    // A dialog that was never shown leaves the saved placement untouched.
    if (!FShown)
        return;
    platform::settings::FormStorage storage(UserSettings(), kSection);
    platform::storeFormPlacement(storage, *this);
}

void TOpenPartnerProfile::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FShown = true;
    const TWindowSettings settings{kSection};
    // A flag of 0 means the dialog was never shown. The flag is set at once, and the dialog is
    // placed from its parent window's frame.
    if (settings.FirstShowFlag(kFirstShown) == 0) {
        settings.MarkFirstShown(kFirstShown);
        if (parentWidget())
            move(FirstShowPosition(parentWidget()->window()->frameGeometry(),
                                   frameGeometry().size()));
    } else {
        platform::restoreFormPlacement(platform::settings::FormStorage(UserSettings(), kSection),
                                       *this);
    }
}

QString TOpenPartnerProfile::Folder() const {
    return FFolders->filePath(DirectoryListBox->currentIndex());
}

void TOpenPartnerProfile::SelectFile(const QString& path) {
    // Cleared first, so a non-.flb path or a failed open leaves an empty grid and no name.
    FLogbook.reset();
    FLines.clear();
    BuddieName->clear();
    // The extension check ignores case: ".FLB" opens as well.
    if (QFileInfo(path).suffix().toLower() == QLatin1String("flb")) {
        try {
            FLogbook = std::make_unique<TPartnerLogbook>(path, FKey);
            FLines = FLogbook->Dives();
            BuddieName->setText(FLogbook->DiverName());
        } catch (const platform::db::Error& e) {
            FLogbook.reset();
            FLines.clear();
            QMessageBox::critical(this, windowTitle(), e.message());
        }
    }
    showDives();
}

void TOpenPartnerProfile::showDives() {
    // The grid is rebuilt from FLines, dropping the rows of any earlier logbook.
    DBGrid1->setRowCount(int(FLines.size()));
    for (int r = 0; r < int(FLines.size()); ++r) {
        DBGrid1->setItem(r, 0, new QTableWidgetItem(QString::number(FLines[r].DiveNumber)));
        DBGrid1->setItem(r, 1, new QTableWidgetItem(FLines[r].Date));
    }
    if (!FLines.empty())
        DBGrid1->selectRow(0);
}

std::optional<TPartnerDive> TOpenPartnerProfile::ChosenDive() const {
    const int r = DBGrid1->currentRow();
    // Empty when no logbook is open or the current row lies outside FLines.
    if (!FLogbook || r < 0 || r >= int(FLines.size()))
        return std::nullopt;
    // FLines[r].Row maps the grid line to the logbook's own row.
    return FLogbook->Dive(FLines[r].Row);
}

QString TOpenPartnerProfile::DiverText() const {
    // Empty while no logbook is open.
    return FLogbook ? FLogbook->DiverText() : QString();
}

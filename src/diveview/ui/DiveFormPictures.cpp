// The dive window's picture strip: one panel per picture of the dive (or of the fish seen on it),
// the picture above its caption. The dive's own pictures are added, deleted and shown from the
// strip's menu; the fish pictures are edited in the dive editor only.

#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "diveview/ui/DiveForm.h"
#include "diveview/ui/PictureCaption.h"
#include "logbook/editor/PageTables.h"
#include "logbook/ui/DBLinkedImage.h"
#include "logbook/ui/DBViewGrid.h"
#include "logbook/ui/ImageViewer.h"
#include "platform/db/DataSource.h"
#include "platform/picture/PictureFiles.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>

using platform::db::Dataset;

namespace {

constexpr int kFishPage = 8; // the dive editor's fish page
constexpr int kCaptionHeight = 20;

const QString kPicturesHint = QStringLiteral(
    "Right click to insert, edit and delete images,\nleft click to select the image.");
const QString kFishHint = QStringLiteral(
    "Go to Edit/Fish to insert, edit or delete images,\nleft click to select the image.");
const QString kCaptionHint = QStringLiteral("Left click to insert, edit or delete text.");
const QString kFishCaptionHint =
    QStringLiteral("Double click with the left mouse button to go directly to fish edit sheet.");

// "Pictures|*.bmp;*.jpg;...|All files (*.*)|*.*" from the formats the readers know.
QString pictureFilter() {
    QStringList patterns;
    for (const QString& ext : platform::picture::ReadableExtensions())
        patterns << QStringLiteral("*.") + ext;
    return QStringLiteral("Pictures|") + patterns.join(QLatin1Char(';')) +
           QStringLiteral("|All files (*.*)|*.*");
}

Dataset* datasetOf(platform::db::DataSource* source) {
    return source ? source->dataset() : nullptr;
}

} // namespace

void TDiveForm::buildPictureStrip() {
    DBCtrlGrid1 = new TDBViewGrid(PicturePanel);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->SetRowCount(1);
    DBCtrlGrid1->AllowInsert = false; // pictures come through "Load/Insert Image" only
    DBCtrlGrid1->AllowDelete = false;
    DBCtrlGrid1->SetColor(palette().color(QPalette::Window));
    DBCtrlGrid1->SelectedColor = palette().color(QPalette::Midlight);
    DBCtrlGrid1->installEventFilter(this);
    DBCtrlGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    DBLinkedImage1 = new TDBLinkedImage(DBCtrlGrid1->Panel());
    DBLinkedImage1->setObjectName(QStringLiteral("DBLinkedImage1"));
    DBLinkedImage1->SetDataField(QStringLiteral("Picture"));
    DBLinkedImage1->SetStretch(true);
    DBLinkedImage1->SetKeepProportions(true);
    DBLinkedImage1->setToolTip(QStringLiteral("Double click to activate image viewer."));
    DBEdit1 = new TPictureCaption(DBCtrlGrid1->Panel());
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setFixedHeight(kCaptionHeight);
    auto* cell = new QVBoxLayout(DBCtrlGrid1->Panel());
    cell->setContentsMargins(3, 3, 3, 3);
    cell->setSpacing(2);
    cell->addWidget(DBLinkedImage1, 1);
    cell->addWidget(DBEdit1);

    ImagePopupMenu = new QMenu(this);
    ImagePopupMenu->setObjectName(QStringLiteral("ImagePopupMenu"));
    ImageLoad = ImagePopupMenu->addAction(QStringLiteral("Load/Insert Image"));
    ImageDelete = ImagePopupMenu->addAction(QStringLiteral("Delete Image"));
    ImageShow = ImagePopupMenu->addAction(QStringLiteral("Show Image Viewer"));
    ImageLoad->setObjectName(QStringLiteral("ImageLoad"));
    ImageDelete->setObjectName(QStringLiteral("ImageDelete"));
    ImageShow->setObjectName(QStringLiteral("ImageShow"));
    connect(ImageLoad, &QAction::triggered, this, &TDiveForm::ImageLoadExecute);
    connect(ImageDelete, &QAction::triggered, this, &TDiveForm::ImageDeleteExecute);
    connect(ImageShow, &QAction::triggered, this, &TDiveForm::ImageShowExecute);
    // Opening the menu: delete and show only when there is a picture.
    connect(ImagePopupMenu, &QMenu::aboutToShow, this, [this] {
        Dataset* ds = datasetOf(PictureLinks.Pictures);
        const bool rows = ds && ds->isActive() && !ds->isEmpty();
        ImageDelete->setEnabled(rows);
        ImageShow->setEnabled(rows);
    });
    connect(DBCtrlGrid1, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        if (FPicturesShown)
            ImagePopupMenu->popup(DBCtrlGrid1->mapToGlobal(at));
    });

    connect(DBLinkedImage1, &TDBLinkedImage::doubleClicked, this, &TDiveForm::ImageShowExecute);
    connect(DBLinkedImage1, &TDBLinkedImage::pathErr, this,
            [this](QObject*, const QString& folder) {
                if (FPicturesShown && PictureLinks.RepairPicturePaths)
                    PictureLinks.RepairPicturePaths(folder);
            });
    connect(DBEdit1, &TPictureCaption::doubleClicked, this, [this] {
        if (FFishShown && !FPicturesShown)
            RequestEdit(kFishPage);
    });
}

void TDiveForm::layOutPictureStrip() {
    // Panels a little wider than high; as many as fill the strip's width.
    const int h = PicturePanel->height();
    const int panelWidth = std::max(80, h * 4 / 3);
    DBCtrlGrid1->SetColCount(std::max(1, PicturePanel->width() / panelWidth));
    DBCtrlGrid1->setGeometry(PicturePanel->rect());
}

void TDiveForm::bindPictureStrip(bool fish) {
    platform::db::DataSource* source = fish ? PictureLinks.Fish : PictureLinks.Pictures;
    DBCtrlGrid1->SetDataSource(source);
    DBLinkedImage1->SetDataSource(source);
    DBEdit1->SetDataSource(source);
    // A fish picture belongs to the fish, not the dive: only the editor changes it.
    DBLinkedImage1->SetAllowDragDrop(!fish);
    DBCtrlGrid1->setToolTip(fish ? kFishHint : kPicturesHint);
    DBEdit1->SetWritable(!fish);
    DBEdit1->setToolTip(fish ? kFishCaptionHint : kCaptionHint);
}

void TDiveForm::ShowPictures(bool pictures, bool fish) {
    FPicturesShown = pictures;
    FFishShown = fish && !pictures;
    if (FPicturesShown || FFishShown)
        bindPictureStrip(FFishShown);
    layOutBottom();
}

bool TDiveForm::pictureKeyPressed(QObject* watched, QKeyEvent* event) {
    // The Delete key in the strip deletes the picture, not a caption's letter.
    if (watched != DBCtrlGrid1 || event->key() != Qt::Key_Delete || !FPicturesShown ||
        DBEdit1->hasFocus())
        return false;
    ImageDeleteExecute();
    return true;
}

void TDiveForm::refreshPictureTables(bool reopenClosed) {
    // Without a logbook open there is no table to show.
    for (platform::db::DataSource* source : {PictureLinks.Pictures, PictureLinks.Fish})
        if (Dataset* ds = datasetOf(source);
            ds && ds->connection().isOpen() && (reopenClosed || ds->isActive()))
            RefreshPictureTable(*ds, true);
}

void TDiveForm::ImageLoadExecute() {
    Dataset* ds = datasetOf(PictureLinks.Pictures);
    if (!FPicturesShown || !ds || !ds->connection().isOpen())
        return;
    platform::FileDialogOptions options;
    options.filter = pictureFilter();
    options.initialDir = LinkedPictureStartFolder();
    const std::optional<QString> path = AppContext().FileDialogs().openFile(options);
    if (!path)
        return;
    // A chosen file is outside input: no row is made for one that does not decode as a picture
    // (a pipe, a folder, a file of another kind).
    if (OpensAsLinkedPicture(*path)) {
        if (!ds->isActive())
            ds->open();
        ds->append();
        if (DBLinkedImage1->SetPicturePath(*path, true)) {
            if (ds->controlsDisabled())
                ds->enableControls();
            return;
        }
        ds->cancel();
    }
    AppContext().Prompts().beep(platform::Beep::Error);
    AppContext().Prompts().error(LinkedPictureRefusal(*path));
}

void TDiveForm::ImageDeleteExecute() {
    Dataset* ds = datasetOf(PictureLinks.Pictures);
    if (!FPicturesShown || !ds || !ds->isActive())
        return;
    if (!ds->isEmpty())
        ds->remove();
    // The last one gone: an empty area rather than an empty panel.
    if (ds->isEmpty() && !ds->controlsDisabled()) {
        ds->close();
        ds->disableControls();
        ds->open();
    }
}

void TDiveForm::ImageShowExecute() {
    const QString path = DBLinkedImage1->GetPicturePath();
    AppContext().LinkedImagePath = path;
    if (path.isEmpty())
        return;
    if (QFileInfo(path).isFile()) {
        if (PictureLinks.ShowImageViewer)
            PictureLinks.ShowImageViewer();
        return;
    }
    AppContext().Prompts().beep(platform::Beep::Error);
    AppContext().Prompts().error(
        QStringLiteral("The image file does not exist in the original location. Move the file "
                       "back or delete the image from the database.\nPath: \"") +
        path + QLatin1Char('"'));
}

void ConnectPictureStrip(TDiveForm& form, TDiveData& data) {
    form.PictureLinks.Pictures = &data.srcDivePicture;
    form.PictureLinks.Fish = &data.srcFishQuery;
    form.PictureLinks.RepairPicturePaths = [&data](const QString& folder) {
        if (data.Tables.RepairPicturePaths(QStringLiteral("DivePictures"), folder))
            ReopenDataSet(data.tblDivePicture);
    };
    form.PictureLinks.ShowImageViewer = [] {
        // Hidden first, so that showing reads the new path even when it is open.
        if (TImageViewForm* viewer = ImageViewForm()) {
            viewer->hide();
            viewer->show();
        }
    };
}

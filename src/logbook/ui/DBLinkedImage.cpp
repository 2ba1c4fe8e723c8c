/*
 * Implements the picture control and the checks made on a file from outside before its path is
 * stored. The control caches the field's text for the current record in m_text; DataChange
 * refreshes it on each source signal and repaints only when it differs, while inside a panel
 * grid's off-screen copy the text is read from the copy's row instead. paintEvent decodes the file
 * at the size it will draw it, and sets m_pathMissing when a path with a folder is missing. The
 * next non-empty path set through SetPicturePath then emits pathErr once with the new folder.
 */
#include "logbook/ui/DBLinkedImage.h"

#include "core/base/AppContext.h"
#include "logbook/LinkedImageLayout.h"
#include "logbook/ui/DBImageConst.h"
#include "logbook/ui/DBViewGrid.h"
#include "platform/picture/PictureFiles.h"
#include "platform/sys/Folders.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

using platform::db::DatasetState;
using platform::db::Field;
using platform::db::FieldType;
namespace pic = platform::picture;

bool OpensAsLinkedPicture(const QString& path) {
    const QSize probe(64, 64);
    // The picture is decoded to fit within 64x64 but never below 1x1, so a stated 4000x3000
    // becomes 64x48; only a Loaded outcome passes.
    return pic::ReadPictureFile(path, LinkedPictureLimits(), [probe](QSize stated) {
               return stated.scaled(probe, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
           }).Outcome == pic::PictureOutcome::Loaded;
}

QString LinkedPictureRefusal(const QString& path) {
    const QString problem = pic::PictureFileProblem(path);
    // Named like every other refusal of a chosen file.
    return problem.isEmpty()
               ? QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), SInvalidPicture())
               : QStringLiteral("%1: %2.").arg(QDir::toNativeSeparators(path), problem);
}

QString LinkedPictureStartFolder() {
    return platform::sys::picturesStartFolder();
}

TDBLinkedImage::TDBLinkedImage(QWidget* parent) : QWidget(parent) {
    // m_allowDragDrop starts true, so a new control accepts drops.
    setAcceptDrops(m_allowDragDrop);
}

void TDBLinkedImage::SetDataSource(platform::db::DataSource* source) {
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &platform::db::DataSource::dataChange, this, [this] { DataChange(); });
        connect(source, &platform::db::DataSource::datasetChange, this, [this] { DataChange(); });
        connect(source, &QObject::destroyed, this, [this] { DataChange(); });
    }
    DataChange();
}

void TDBLinkedImage::SetDataField(const QString& name) {
    m_dataField = name;
    DataChange();
}

void TDBLinkedImage::SetStretch(bool value) {
    m_stretch = value;
    update();
}

void TDBLinkedImage::SetKeepProportions(bool value) {
    m_keepProportions = value;
    update();
}

void TDBLinkedImage::SetAllowDragDrop(bool value) {
    m_allowDragDrop = value;
    setAcceptDrops(value);
}

Field* TDBLinkedImage::LinkedField() const {
    platform::db::Dataset* ds = m_source ? m_source->dataset() : nullptr;
    if (!ds || !ds->isActive() || m_dataField.isEmpty())
        return nullptr;
    return ds->findField(m_dataField);
}

QString TDBLinkedImage::GetFieldText() const {
    const Field* f = LinkedField();
    // A dataset whose controls are disabled keeps what it showed: nothing after a blanking
    // reopen.
    if (!f || f->dataset().controlsDisabled())
        return {};
    // Inside a panel grid's copy the text comes from the copy's row rather than the current
    // record; memo and blob fields give their stored value, other fields their display text.
    const int copyRow = TDBViewGrid::CopyRowFor(this);
    const bool blob = f->type() == FieldType::Memo || f->type() == FieldType::Blob;
    if (copyRow >= 0)
        return blob ? f->dataset().valueAt(copyRow, f->index()).toString()
                    : f->dataset().displayTextAt(copyRow, f->index());
    return blob ? f->asString() : f->displayText();
}

void TDBLinkedImage::DataChange() {
    const QString text = GetFieldText();
    // Repainting only on a changed text means a change to another field of the record costs no
    // decode.
    if (text != m_text) {
        m_text = text;
        update();
    }
}

QString TDBLinkedImage::GetPicturePath() const {
    // A copy being painted reads its own row afresh, while the control in place uses the cached
    // text.
    return TDBViewGrid::CopyRowFor(this) >= 0 ? GetFieldText() : m_text;
}

bool TDBLinkedImage::SetPicturePath(const QString& path, bool postNow) {
    // An empty path skips the extension check, since it only clears the field.
    if (!path.isEmpty() && !pic::IsReadableExtension(pic::ExtensionOf(path)))
        return false;
    Field* f = LinkedField();
    if (!f)
        return false;
    platform::db::Dataset& ds = f->dataset();
    // The dataset is put into Edit only when it is not already editing or inserting, so a pending
    // insert stays an insert.
    if (ds.state() != DatasetState::Edit && ds.state() != DatasetState::Insert)
        ds.edit();
    f->setValue(path);
    if (postNow)
        ds.post();
    // A missing path seen by an earlier paint is reported once: pathErr carries the new folder and
    // the flag is then cleared; clearing the path leaves the flag set.
    if (!path.isEmpty()) {
        if (m_pathMissing)
            emit pathErr(this, FolderWithSeparator(path));
        m_pathMissing = false;
    }
    return true;
}

void TDBLinkedImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QString path = GetPicturePath();
    if (ShowPathHint)
        setToolTip(path);
    const TPictureDrawOptions options{m_stretch, m_keepProportions, CenterImage,
                                      pic::ExtensionOf(path) == QLatin1String("ico")};
    // Decoded at the size it is drawn: a large photo in a small control costs only that much.
    const pic::PictureRead read =
        pic::ReadPictureFile(path, LinkedPictureLimits(), [&](QSize stated) {
            // An icon decodes at its stated size; any other file decodes at the size
            // PictureDrawRect gives for this control.
            return options.Icon ? stated : PictureDrawRect(size(), stated, options).size();
        });
    if (read.Outcome == pic::PictureOutcome::Loaded) {
        // The stated size, when known, places the picture even when it was decoded smaller.
        const QSize own = read.Stated.isValid() ? read.Stated : read.Image.size();
        QRect r = PictureDrawRect(size(), own, options);
        if (options.Icon)
            r.setSize(own); // an icon is drawn at its own size
        painter.drawImage(r, read.Image);
        return;
    }
    // For an empty, missing or undecodable path the control draws its background, a white frame
    // and centred text instead.
    painter.fillRect(rect(), palette().color(backgroundRole()));
    painter.setPen(Qt::white);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    const QFontMetrics fm(font());
    const int fontHeight = -fm.height();
    auto centred = [&](const QString& text, int y) {
        painter.drawText(QRect(0, y, width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop, text);
    };
    if (path.isEmpty()) {
        centred(path, PathLineY(height(), fontHeight));
    } else {
        const TMessageLines lines = MessageLinesY(height(), fontHeight);
        const bool missing = read.Outcome == pic::PictureOutcome::Missing;
        centred(missing ? SPictureNotFound() : SInvalidPicture(), lines.MessageY);
        centred(FileNameOf(path), lines.NameY);
    }
    // A bare file name never sets the flag; only a missing path that names a folder does.
    if (read.Outcome == pic::PictureOutcome::Missing && PathHasFolder(path))
        m_pathMissing = true;
}

void TDBLinkedImage::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The path is put into the shared context before doubleClicked is emitted, so a handler
        // can read it from there.
        AppContext().LinkedImagePath = GetPicturePath();
        emit doubleClicked();
    }
    QWidget::mouseDoubleClickEvent(event);
}

void TDBLinkedImage::dragEnterEvent(QDragEnterEvent* event) {
    if (m_allowDragDrop && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TDBLinkedImage::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Several URLs, or one that is not a local file, are refused without a message.
    if (!m_allowDragDrop || urls.size() != 1 || !urls.first().isLocalFile())
        return event->ignore();
    // A dropped file is outside input as a chosen one is: nothing is stored unless it decodes.
    const QString path = urls.first().toLocalFile();
    // A file that does not decode is never stored; SetPicturePath also refuses a path when no
    // field is linked, with the same beep and message.
    if (!OpensAsLinkedPicture(path) || !SetPicturePath(path, true)) {
        AppContext().Prompts().beep(platform::Beep::Error);
        AppContext().Prompts().error(LinkedPictureRefusal(path));
        return event->ignore();
    }
    event->acceptProposedAction();
}

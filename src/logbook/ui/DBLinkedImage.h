#pragma once
// A data-aware control that shows the picture file whose path its field holds. The picture is read
// afresh at every paint and only ever opened as an image; a missing or unreadable file draws a
// message instead. Accepts one file dropped from the desktop as the new path, and tells its owner
// (pathErr) when a stored path was found missing and a new one was then set, so the owner can
// repair the other stored paths. Stands in a panel grid and paints the row of each copy.
//
// Does not own its data source. UI thread only. Never throws out of painting.

#include "platform/db/DataSource.h"
#include "platform/picture/PictureFiles.h"

#include <QPointer>
#include <QWidget>

// The bounds every picture of the logbook is read within (linked pictures, the viewer, the
// editor's check of a chosen file). Decoding at the drawn size keeps a large photo far below
// them; a format read whole (a bitmap, a PNG) is held by the allocation limit.
inline platform::picture::PictureLimits LinkedPictureLimits() {
    return {200'000'000, 256};
}

// The check of a chosen or dropped file before anything is stored: the whole picture decodes, at
// a small size so that a large photo costs little.
bool OpensAsLinkedPicture(const QString& path);

// The message for a chosen or dropped file that was not linked: the path and what it is when it
// can be no picture file by the one rule for files from outside ("a pipe, not a regular file"),
// else the path and that it is no valid picture.
QString LinkedPictureRefusal(const QString& path);

// Where a dialog choosing a picture to link starts: where the user's pictures are.
QString LinkedPictureStartFolder();

class TDBLinkedImage : public QWidget {
    Q_OBJECT
public:
    explicit TDBLinkedImage(QWidget* parent = nullptr);

    platform::db::DataSource* DataSource() const { return m_source; }
    void SetDataSource(platform::db::DataSource* source);
    QString DataField() const { return m_dataField; }
    void SetDataField(const QString& name);

    bool Stretch() const { return m_stretch; }
    void SetStretch(bool value);
    bool KeepProportions() const { return m_keepProportions; }
    void SetKeepProportions(bool value);
    bool CenterImage = true;
    bool AllowDragDrop() const { return m_allowDragDrop; }
    void SetAllowDragDrop(bool value);
    bool ShowPathHint = false;

    // The path of the record shown: the control's text, or the copy's own row in a panel grid.
    QString GetPicturePath() const;
    QString GetFieldText() const;
    QString Text() const { return m_text; }
    // Writes a new path (empty clears it) into the field, posting when postNow; refuses a path
    // whose extension no picture reader knows.
    bool SetPicturePath(const QString& path, bool postNow);
    bool PathMissing() const { return m_pathMissing; }

signals:
    void pathErr(QObject* sender, const QString& newPath); // folder of the new path, with "/"
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    platform::db::Field* LinkedField() const;
    void DataChange();

    QPointer<platform::db::DataSource> m_source;
    QString m_dataField;
    QString m_text;
    bool m_stretch = false;
    bool m_keepProportions = false;
    bool m_allowDragDrop = true;
    bool m_pathMissing = false;
};

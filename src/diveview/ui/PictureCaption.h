#pragma once
// The caption line under each picture of the dive window's strip: shows the "Text" field of its
// record (each copy of the strip's panel its own row) and, when writable, writes what was typed
// back into the record when it is left. Does not own the data source. UI thread only.

#include <QLineEdit>
#include <QPointer>

namespace platform::db {
class DataSource;
}

class TPictureCaption : public QLineEdit {
    Q_OBJECT
public:
    explicit TPictureCaption(QWidget* parent = nullptr);

    void SetDataSource(platform::db::DataSource* source);
    // Read-only captions take the button face; writable ones the window colour.
    void SetWritable(bool writable);
    // The text of the record shown (the copy's row while a copy is painted).
    QString FieldText() const;

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void dataChange();
    void writeBack();

    QPointer<platform::db::DataSource> FSource;
};

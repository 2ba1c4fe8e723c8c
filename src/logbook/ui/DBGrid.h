#pragma once
// The data-aware grid whose mouse wheel pages through the rows: a wheel turn is a Page Down or
// Page Up key with the wheel's own shift state, sent through the grid's key handling, so a
// KeyDown handler that remaps the plain Page keys leaves the wheel's paging alone. The grid's
// current row follows the dataset's and moves it. Over a dataset that fetches on demand, a paint
// reads only the rows it shows that are not held; the rows of the pages around them are read
// after it in short idle steps, so paging on finds them held.
//
// Owns its model; does not own the data source. UI thread only.

#include "platform/db/DataSource.h"
#include "platform/db/DatasetModel.h"

#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <memory>

// A key's modifiers, and whether it stands for a wheel turn (the "double-click" state).
struct TShiftState {
    Qt::KeyboardModifiers Modifiers;
    bool Double = false;
};

class TDBGridU : public QTableView {
    Q_OBJECT
public:
    explicit TDBGridU(QWidget* parent = nullptr);
    ~TDBGridU() override;

    platform::db::DataSource* DataSource() const { return m_source; }
    void SetDataSource(platform::db::DataSource* source);
    platform::db::DatasetModel* Model() const { return m_model.get(); }

    // The wheel's two directions; both are handled (true).
    bool DoMouseWheelDown();
    bool DoMouseWheelUp();
    // Rows around the screen are still to be read ahead (an idle step is due).
    bool ReadingAhead() const { return m_readAhead.isActive(); }

signals:
    // Before the grid acts on a key: a handler may change *key, or set it to 0 to swallow it.
    void KeyDown(int* key, TShiftState shift);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void HandleKey(int key, TShiftState shift);
    void FollowDataset();
    void ReadAhead();

    QPointer<platform::db::DataSource> m_source;
    std::unique_ptr<platform::db::DatasetModel> m_model;
    bool m_following = false;
    QTimer m_readAhead;
    int m_shownFirst = -1, m_shownLast = -1; // rows on screen at the last paint
};

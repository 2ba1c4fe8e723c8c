#pragma once
// A table model over a Dataset for item views: one row per dataset row (and the row being
// appended), one column per visible field, headers from the display labels, texts from the
// fields' display handlers. Follows the dataset's row-level changes, so views keep their current
// row and scroll position. Editing goes through the field's entry handler and posts at once; a
// refused edit leaves the row unchanged.
// Does not own the Dataset, which must outlive it. UI thread only.

#include "platform/db/Dataset.h"

#include <QAbstractTableModel>
#include <vector>

namespace platform::db {

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset& dataset, QObject* parent = nullptr);

    Dataset& dataset() const { return m_dataset; }
    Field* fieldOfColumn(int column) const;
    int columnOfField(const QString& name) const; // -1 when hidden or missing

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Re-reads the column layout (after field visibility or labels changed).
    void relayout();

private:
    void rebuildColumns();
    int shownRows() const;

    Dataset& m_dataset;
    std::vector<int> m_columns; // field index per column
    int m_rows = 0;
};

} // namespace platform::db

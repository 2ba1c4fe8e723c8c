/*
 * Adapts a Dataset to Qt's item-model interface. The constructor connects each of the dataset's
 * row signals to the matching begin/end call of QAbstractTableModel, and the cached row count
 * m_rows changes only in the "done" half, so views see the old count until the change is finished.
 * m_columns maps each model column to the index of a visible field and is rebuilt on every reset
 * or relayout. Reads use the dataset's per-row text accessors without moving its cursor; a write
 * moves the cursor, edits, sets the text and posts in one step.
 */
#include "platform/db/DatasetModel.h"

#include <algorithm>

namespace platform::db {

DatasetModel::DatasetModel(Dataset& dataset, QObject* parent)
    : QAbstractTableModel(parent), m_dataset(dataset) {
    rebuildColumns();
    connect(&dataset, &Dataset::rowsAboutToBeReset, this, [this] { beginResetModel(); });
    // Columns are rebuilt inside the reset because a re-open can bring a different field layout;
    // this also refreshes m_rows.
    connect(&dataset, &Dataset::rowsReset, this, [this] {
        rebuildColumns();
        endResetModel();
    });
    connect(&dataset, &Dataset::rowsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    // The first/last of the about-to signal are passed through unchecked; m_rows is updated only
    // here, after the dataset's rows have changed.
    connect(&dataset, &Dataset::rowsInserted, this, [this] {
        m_rows = shownRows();
        endInsertRows();
    });
    connect(&dataset, &Dataset::rowsAboutToBeRemoved, this,
            [this](int first, int last) { beginRemoveRows({}, first, last); });
    connect(&dataset, &Dataset::rowsRemoved, this, [this] {
        m_rows = shownRows();
        endRemoveRows();
    });
    // The dataset may name rows beyond the cached count, so the range is cut to it: first 3, last
    // 9 with m_rows 5 repaints rows 3..4. Nothing is sent for an empty range or when no column is
    // visible.
    connect(&dataset, &Dataset::rowsChanged, this, [this](int first, int last) {
        last = std::min(last, m_rows - 1);
        if (first <= last && columnCount() > 0)
            emit QAbstractTableModel::dataChanged(index(first, 0), index(last, columnCount() - 1));
    });
    // A cursor move (null field) repaints the whole current row, and a field change repaints only
    // that field's column. A hidden field sends nothing. recNo is 1-based, so recNo 1 is model row
    // 0; a current row outside the cached count is skipped.
    connect(&dataset, &Dataset::dataChanged, this, [this](const Field* f) {
        if (!m_dataset.isActive() || m_dataset.recNo() < 1 || m_dataset.recNo() > m_rows)
            return;
        const int row = m_dataset.recNo() - 1;
        const int column = f ? columnOfField(f->name()) : -1;
        if (f && column < 0)
            return;
        emit QAbstractTableModel::dataChanged(index(row, f ? column : 0),
                                              index(row, f ? column : columnCount() - 1));
    });
}

// Only visible fields get a column, so column numbers and field indexes differ: fields 0..3 with
// field 1 hidden give m_columns {0, 2, 3}.
void DatasetModel::rebuildColumns() {
    m_columns.clear();
    for (int i = 0; i < m_dataset.fieldCount(); ++i)
        if (m_dataset.fieldAt(i).isVisible())
            m_columns.push_back(i);
    m_rows = shownRows();
}

// An inactive dataset shows no rows; while a row is appended or inserted, the count includes it.
int DatasetModel::shownRows() const {
    return m_dataset.isActive() ? m_dataset.visibleRowCount() : 0;
}

void DatasetModel::relayout() {
    beginResetModel();
    rebuildColumns();
    endResetModel();
}

// Entries are also checked against the current field count, because the fields can change between
// relayouts.
Field* DatasetModel::fieldOfColumn(int column) const {
    if (column < 0 || column >= int(m_columns.size()) ||
        m_columns[size_t(column)] >= m_dataset.fieldCount())
        return nullptr;
    return &m_dataset.fieldAt(m_columns[size_t(column)]);
}

// Names match regardless of case, and the first visible match wins.
int DatasetModel::columnOfField(const QString& name) const {
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (m_columns[c] < m_dataset.fieldCount() &&
            m_dataset.fieldAt(m_columns[c]).name().compare(name, Qt::CaseInsensitive) == 0)
            return int(c);
    return -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

// An Error from a field's text handler or from reading the row becomes an empty cell instead of
// leaving the model. Only the display and edit roles have values.
QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    const Field* f = fieldOfColumn(index.column());
    if (!f || !index.isValid() || index.row() >= m_rows)
        return {};
    try {
        if (role == Qt::DisplayRole)
            return m_dataset.displayTextAt(index.row(), f->index());
        if (role == Qt::EditRole)
            return m_dataset.textAt(index.row(), f->index());
    } catch (const Error&) {
        return {};
    }
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    // Vertical headers number the rows from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    const Field* f = fieldOfColumn(section);
    return f ? QVariant(f->displayLabel()) : QVariant();
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (const Field* f = fieldOfColumn(index.column()); f && f->isWritable())
        flags |= Qt::ItemIsEditable;
    return flags;
}

// A successful edit is a full edit, set-text and post cycle. Any Error, from invalid text or a
// refused post, cancels, so the row keeps its stored values and false is returned.
bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    Field* f = fieldOfColumn(index.column());
    if (!f || role != Qt::EditRole || !f->isWritable() || index.row() >= m_rows)
        return false;
    try {
        // The row being edited or appended takes the value where it is; moving would post it.
        if (m_dataset.state() == DatasetState::Browse || index.row() != m_dataset.recNo() - 1)
            m_dataset.setRecNo(index.row() + 1);
        m_dataset.edit();
        f->setText(value.toString());
        m_dataset.post();
        return true;
    } catch (const Error&) {
        m_dataset.cancel();
        return false;
    }
}

} // namespace platform::db

#pragma once
// An ordered set of rows over a table or a query with a cursor, editing and change notification;
// the behaviour the data module and the data-aware views rely on.
//
// Ownership: a Dataset refers to its Connection (which must outlive it) and owns its Fields.
// Thread: UI thread only. Errors: engine and usage errors throw platform::db::Error; a post that
// the post-error handler abandons throws Error(Aborted).
//
// Rows are read when the dataset opens; a change made by another dataset shows after refresh().
// A dataset that fetches on demand (and has row keys) reads only the keys in order and the first
// row's block when it opens, and a row's values when the row is first used, a block of neighbours
// at a time; it keeps a bounded number of rows read and reads a dropped row again when it is used
// again, so such a row shows the stored values of that moment.
// The bookmark of a row is its key: the row id of a table, the key field of a query with an update
// table, else its position.

#include "platform/db/Connection.h"
#include "platform/db/Field.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace platform::db {

enum class DatasetState { Inactive, Browse, Edit, Insert };
enum class PostErrorAction { Fail, Abort, Retry };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false; // text fields match when they start with the value
};

class Dataset : public QObject {
    Q_OBJECT
public:
    using Bookmark = qint64;

    explicit Dataset(Connection& connection, QObject* parent = nullptr);
    ~Dataset() override;

    Connection& connection() const { return m_connection; }

    // Source. A table (or view) by name, in the order of the given columns (empty: stored order);
    // a table is writable, a view is not.
    void setTable(const QString& table, const QStringList& orderBy = {});
    // A SELECT of the program's own text; values only through setParameter. Read-only unless an
    // update table is named: then the fields that come from that table are written to it, and
    // `keyField` (that table's integer key) identifies the row.
    void setQuery(const QString& sql);
    void setUpdateTable(const QString& table, const QString& keyField);
    // Columns of the update table left out of the query and read on first use (large blobs).
    void setDeferredColumns(const QStringList& columns) { m_deferredNames = columns; }
    void setParameter(const QString& name, const QVariant& value);
    // Rows read on first use (takes effect at the next open; only for rows with keys).
    void setFetchOnDemand(bool onDemand) { m_fetchOnDemand = onDemand; }
    bool fetchOnDemand() const { return m_fetchOnDemand; }
    // Cheaper statements for fetching on demand, each empty for the query's own: `keys` gives the
    // row keys alone (first result column) of the query's rows in its order, `rows` the query's
    // columns of every row that may be listed, in any order (rows are read from it by key). Both
    // take the query's parameters. Cleared by setQuery.
    void setOnDemandQueries(const QString& keys, const QString& rows) {
        m_keySql = keys;
        m_rowSql = rows;
    }
    // Rows whose values are held now (all of them unless fetching on demand).
    int rowsHeld() const;
    // Fetching on demand: reads the values of the rows first..last (0-based, clamped) that are
    // not held, the first `atMost` of them, so that using them reads nothing; returns how many
    // it read (0 when all are held or the dataset holds every row anyway).
    int fetchRows(int first, int last, int atMost = std::numeric_limits<int>::max());
    const QString& tableName() const { return m_table; }
    const QString& queryText() const { return m_sql; }

    // Master-detail: while open, the rows are those whose detail fields equal the master's current
    // values; re-queried whenever the master's current row changes.
    void setMaster(Dataset* master, const QStringList& masterFields,
                   const QStringList& detailFields);
    Dataset* master() const { return m_master; }

    void open();
    void close();
    void setActive(bool active) { active ? open() : close(); }
    bool isActive() const { return m_state != DatasetState::Inactive; }
    void refresh(); // re-reads the rows, keeping the current row by its key where it still exists
    DatasetState state() const { return m_state; }
    // A row is being edited or inserted: a post or cancel is pending.
    bool isEditing() const {
        return m_state == DatasetState::Edit || m_state == DatasetState::Insert;
    }

    // Fields. A Field object lives as long as its dataset: re-opening keeps the objects of the
    // names it finds again, with their metadata and handlers. declareField gives the field of a
    // name before the first open, so handlers can be bound early. Calculated fields come after
    // the data fields.
    Field& addCalculatedField(const QString& name, FieldType type, int size = 0);
    Field& declareField(const QString& name);
    Field& field(const QString& name) const; // throws Error(Usage) naming the field
    Field* findField(const QString& name) const;
    int fieldCount() const { return int(m_fields.size()); }
    Field& fieldAt(int i) const { return *m_fields.at(size_t(i)); }
    QVariant value(const QString& name) const { return field(name).value(); }

    // Cursor.
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_rows.empty() && m_state != DatasetState::Insert; }
    int recordCount() const { return int(m_rows.size()); }
    // Rows a view shows: the stored rows and, while appending, the new row after them (inserting:
    // at the row that was current).
    int visibleRowCount() const {
        return int(m_rows.size()) + (m_state == DatasetState::Insert ? 1 : 0);
    }
    int recNo() const; // 1-based; 0 when there is no current row
    void setRecNo(int recNo);

    Bookmark bookmark() const;
    // The bookmark of any row without reading its values; -1 out of range or while appending it.
    Bookmark bookmarkAt(int row) const {
        return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].key : -1;
    }
    bool gotoBookmark(Bookmark bookmark);
    bool locate(const QString& fieldName, const QVariant& value, LocateOptions options = {});
    bool locate(const QString& field1, const QVariant& value1, const QString& field2,
                const QVariant& value2, LocateOptions options = {});

    // Editing.
    void edit();   // on an empty dataset: append
    void append(); // a new empty row; detail fields take the master's values
    void insert(); // as append, but the new row is shown, and stays, at the current row
    void post();
    void cancel();
    void remove(); // deletes the current row
    // False for a view or a query without an update table: editing it would throw.
    bool canModify() const;
    bool isModified() const { return m_modified; }
    qint64 lastInsertKey() const { return m_lastInsertKey; }

    // Handlers.
    std::function<void(Dataset&)> onCalcFields;
    std::function<void(Dataset&)> beforePost;
    std::function<void(Dataset&)> afterPost;
    std::function<void(Dataset&)> onNewRecord;
    std::function<PostErrorAction(Dataset&, const Error&)> onPostError;

    // Change notification is held back while controls are disabled (nesting); the last
    // enableControls sends one datasetChanged and dataChanged(nullptr) when anything changed,
    // preceded by one row reset when rows changed.
    void disableControls() { ++m_disableCount; }
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // Values and texts of any row without moving the cursor (views); the row after the stored
    // ones is the one being appended. Handlers of the field see that row as current while they
    // run.
    QVariant valueAt(int row, int fieldIndex);
    QString displayTextAt(int row, int fieldIndex);
    QString textAt(int row, int fieldIndex);

signals:
    // The current row moved (field == nullptr) or a field of it changed.
    void dataChanged(const platform::db::Field* field);
    // Rows were read again, added or removed, or the dataset opened or closed.
    void datasetChanged();
    void stateChanged();

    // Row-level changes for views, 0-based in the cursor's order, each about-to signal sent
    // before the rows change and its partner after. Appending shows a new row after the stored
    // ones (inserted), which a post keeps (changed) and a cancel takes away (removed). Open,
    // close and a refresh that cannot be told as insertions and removals reset.
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    void rowsChanged(int first, int last);
    void rowsAboutToBeReset();
    void rowsReset();

private:
    friend class Field;
    struct Row {
        Bookmark key = 0;
        std::vector<QVariant> values;   // data fields
        std::vector<QVariant> calc;     // calculated fields
        std::vector<bool> deferredRead; // per field: a deferred column has been read
        bool calcValid = false;
        bool loaded = true;  // false: only the key is known yet
        quint64 lastUse = 0; // for dropping the least recently used rows
    };

    void buildSql(QString* sql, std::vector<std::pair<QString, QVariant>>* params) const;
    std::vector<Row> readRows(const QString& sql,
                              const std::vector<std::pair<QString, QVariant>>& params);
    Row readRow(const class Statement& st, int firstColumn) const;
    // The row at `index` with its values, reading its block first when it is not held.
    Row& rowAt(int index);
    void loadBlock(int index);
    void readBlock(const std::vector<int>& indexes); // at most a block of rows not held
    void dropLeastUsedRows(int keep);
    bool mergeRows(std::vector<Row>& rows);
    void setupFields(class Statement& st, int firstColumn);
    Field* storedField(const QString& name) const;
    Row* activeRow() const; // row whose values fields show (view row, edit buffer, current)
    // Reads one field of any row through the field's own accessor; `fallback` when out of range.
    template <class T, class Read> T readAt(int row, int fieldIndex, Read read, T fallback);
    QVariant rowValue(Row& row, const Field& f) const;
    void ensureCalc(Row& row) const;
    void setFieldValue(Field& f, const QVariant& value);
    void moveTo(int index);
    void notifyData(const Field* f);
    void notifyDataset();
    // Row notification: the about-to half returns whether it was sent (not held back); the
    // other half is sent only then.
    enum class RowChange { Insert, Remove };
    bool aboutToChangeRows(RowChange change, int first, int last);
    void rowsChangedDone(RowChange change, int first, int last, bool announced);
    bool aboutToReset();
    void resetDone(bool announced);
    void notifyRowsChanged(int first, int last);
    void setState(DatasetState s);
    void checkActive(const char* what) const;
    void checkBrowse(const char* what);
    void masterChanged();
    void rereadRow(Row& row, Bookmark key);
    void newRow(int row);
    bool matches(int row, const std::vector<std::pair<int, QVariant>>& criteria,
                 LocateOptions options);
    bool locateMany(const std::vector<std::pair<QString, QVariant>>& criteria,
                    LocateOptions options);
    int rowIndexOf(Bookmark key) const;
    QString writeTable() const;
    QString keyColumn() const;

    Connection& m_connection;
    QString m_table;
    QStringList m_orderBy;
    QString m_sql;
    QString m_keySql, m_rowSql;
    QString m_updateTable, m_keyField;
    QStringList m_deferredNames;
    std::vector<std::pair<QString, QVariant>> m_params;
    bool m_tableIsView = false;
    bool m_hasRowKey = false; // rows carry a key of a table they can be written to

    Dataset* m_master = nullptr;
    QStringList m_masterFields, m_detailFields;
    std::vector<QVariant> m_masterValues;

    std::vector<std::unique_ptr<Field>> m_store; // every field object ever made
    std::vector<Field*> m_fields;                // the layout: data fields, then calculated
    std::vector<Field*> m_calcFields;            // calculated fields in declaration order
    int m_dataFieldCount = 0;
    std::vector<bool> m_deferred; // per data field: read on first use
    int m_keyFieldIndex = -1;

    std::vector<Row> m_rows;
    bool m_fetchOnDemand = false;
    bool m_lazy = false;   // this opening fetches on demand
    int m_keyColumn = -1;  // result column of the key
    int m_firstColumn = 0; // result column of the first data field
    QString m_blockSql;    // the dataset's rows whose keys are among the bound :fl_k<n>
    std::vector<std::pair<QString, QVariant>> m_blockParams;
    int m_heldEstimate = 0; // rows read since the last count
    // Rows read on demand as (index, key) in the order read, with stale entries; while rows
    // keep their places (m_heldRowsKnown) it names every row held.
    std::vector<std::pair<int, Bookmark>> m_heldRows;
    bool m_heldRowsKnown = true;
    quint64 m_useClock = 0;
    int m_current = -1;
    bool m_eof = true, m_bof = true;
    Row m_buffer;
    int m_insertReturn = -1;
    int m_insertAt = 0; // the view row of the row being appended or inserted
    std::vector<bool> m_changed;
    mutable Row* m_viewRow = nullptr;
    mutable Row* m_calcRow = nullptr;
    DatasetState m_state = DatasetState::Inactive;
    bool m_modified = false;
    qint64 m_lastInsertKey = 0;
    int m_disableCount = 0;
    bool m_pendingData = false, m_pendingDataset = false, m_pendingRows = false;
};

} // namespace platform::db

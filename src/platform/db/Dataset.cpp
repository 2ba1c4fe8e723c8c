/*
 * Holds the rows of one table or SQL query in memory for forms and views, with a current row and a
 * browse, edit or insert state, and writes changes back through INSERT, UPDATE and DELETE on a
 * write table whose rows carry a key. setTable or setQuery (and setUpdateTable) come first and
 * close the dataset; open() then builds the SQL in buildSql, readRows sets up the fields and reads
 * the rows, and refresh() reads again and merges, so views keep their place. When fetching on
 * demand, open reads only the keys, whole rows come in blocks by key through rowAt and readBlock,
 * and dropLeastUsedRows keeps the number of held rows bounded. A detail dataset follows its
 * master's current row, and every notification is held while controls are disabled and replayed by
 * enableControls.
 */
#include "platform/db/Dataset.h"

#include "platform/db/Statement.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace platform::db {

namespace {
// Alias given to _rowid_ as the first result column of a table dataset; readRows recognises it by
// this name, takes column 0 as the row key and makes no field of it.
const QString kKeyColumn = QStringLiteral("fl_key");
// Rows read together when a dataset fetches on demand, and the rows it holds at most (a few
// screens' worth many times over; a logbook of any size stays within it).
constexpr int kBlockRows = 128;
// Past this many held rows, readBlock trims to 4096 - 128 = 3968, so one trim frees at least a
// block.
constexpr int kMaxHeldRows = 4096;

// Field, table and column names match without regard to case: "Date" finds a field named "DATE".
bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Restores a member pointer when leaving a scope.
template <typename T> class Restore {
public:
    // Saves the old value, then sets the new one; the destructor puts the old value back even when
    // an exception leaves the scope. Used for m_viewRow and m_calcRow, so nested reads return to
    // the row that was active before.
    Restore(T& ref, T value) : m_ref(ref), m_old(ref) { m_ref = value; }
    ~Restore() { m_ref = m_old; }

private:
    T& m_ref;
    T m_old;
};
} // namespace

// Only a reference to the connection is kept, so the connection must outlive the dataset.
Dataset::Dataset(Connection& connection, QObject* parent)
    : QObject(parent), m_connection(connection) {}

Dataset::~Dataset() = default;

// Closes first, because the field layout and SQL change. Clearing the query and the update table
// leaves m_table as the one thing that selects table mode in buildSql and writeTable.
void Dataset::setTable(const QString& table, const QStringList& orderBy) {
    close();
    m_table = table;
    m_orderBy = orderBy;
    m_sql.clear();
    m_updateTable.clear();
    m_keyField.clear();
}

// A non-empty m_sql with an empty m_table selects query mode; the key and row SQL used when
// fetching on demand are cleared along with it.
void Dataset::setQuery(const QString& sql) {
    close();
    m_sql = sql;
    m_keySql.clear();
    m_rowSql.clear();
    m_table.clear();
    m_orderBy.clear();
}

// For a query dataset: the table that posts and deletes go to, and the field whose value
// identifies a row in it. writeTable uses it only when no table is set.
void Dataset::setUpdateTable(const QString& table, const QString& keyField) {
    close();
    m_updateTable = table;
    m_keyField = keyField;
}

// Replaces the value of a parameter with exactly this name, or adds one. It takes effect at the
// next open or refresh, because buildSql copies the list; a name the SQL lacks is skipped there,
// not refused.
void Dataset::setParameter(const QString& name, const QVariant& value) {
    for (auto& p : m_params)
        if (p.first == name) {
            p.second = value;
            return;
        }
    m_params.emplace_back(name, value);
}

// Master and detail fields pair up by position. The master's signals to this dataset are cut
// before the new master is linked, and the remembered master values are cleared, so the next
// master change always re-reads.
void Dataset::setMaster(Dataset* master, const QStringList& masterFields,
                        const QStringList& detailFields) {
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterFields = masterFields;
    m_detailFields = detailFields;
    m_masterValues.clear();
    if (master) {
        // Only a null field (the master's current row moved or its rows were read again) triggers;
        // editing a single field of the master does not re-read the details.
        connect(master, &Dataset::dataChanged, this, [this](const Field* f) {
            if (!f)
                masterChanged();
        });
        connect(master, &Dataset::datasetChanged, this, [this] { masterChanged(); });
    }
}

// Re-reads only when the master's key values differ from those of the last read, so a master move
// that keeps the same values costs nothing. An inactive or empty master gives null values, which
// match no row.
void Dataset::masterChanged() {
    if (!isActive() || !m_master)
        return;
    std::vector<QVariant> values;
    for (const auto& name : m_masterFields)
        values.push_back(m_master->isActive() && !m_master->isEmpty()
                             ? m_master->field(name).value()
                             : QVariant());
    if (values == m_masterValues)
        return;
    refresh();
}

// An empty result means the dataset cannot be written: a table dataset over a view, or a query
// without an update table.
QString Dataset::writeTable() const {
    if (!m_table.isEmpty())
        return m_tableIsView ? QString() : m_table;
    return m_updateTable;
}

// Besides a table to write to, every row needs a key that names it in UPDATE and DELETE.
bool Dataset::canModify() const {
    return !writeTable().isEmpty() && m_hasRowKey;
}

// A table dataset addresses rows by _rowid_. A query dataset uses the column the key field comes
// from in the update table, or the key field's own name when the engine reports no origin (an
// expression or alias).
QString Dataset::keyColumn() const {
    if (!m_table.isEmpty())
        return QStringLiteral("_rowid_");
    const Field* key = m_keyFieldIndex >= 0 ? m_fields[size_t(m_keyFieldIndex)] : nullptr;
    return quoteIdentifier(key && !key->originColumn().isEmpty() ? key->originColumn()
                                                                 : m_keyField);
}

// The parameters are the caller's followed by one per master field, in that order; open and
// refresh rely on the master values being the last entries. For a table "Flights" with detail
// field "PilotId" and no order, the text is roughly SELECT _rowid_ AS fl_key, * FROM "Flights"
// WHERE "PilotId" = :fl_master0 ORDER BY _rowid_.
void Dataset::buildSql(QString* sql, std::vector<std::pair<QString, QVariant>>* params) const {
    *params = m_params;
    std::vector<QVariant> masterValues;
    for (const auto& name : m_masterFields)
        masterValues.push_back(m_master && m_master->isActive() && !m_master->isEmpty()
                                   ? m_master->field(name).value()
                                   : QVariant());
    if (!m_table.isEmpty()) {
        const Catalogue& cat = m_connection.catalogue();
        const TableInfo* info = cat.table(m_table);
        if (!info)
            throw Error(Error::Kind::Missing,
                        QStringLiteral("The table '%1' does not exist.").arg(m_table));
        QString columns = QStringLiteral("*");
        // With deferred columns, the select names every other column of the table; the deferred
        // ones are read later, row by row, in rowValue.
        if (!m_deferredNames.isEmpty()) {
            QStringList list;
            for (const auto& c : info->columns)
                if (!m_deferredNames.contains(c.name, Qt::CaseInsensitive))
                    list << quoteIdentifier(c.name);
            columns = list.join(QStringLiteral(", "));
        }
        QString text = QStringLiteral("SELECT ");
        // A view has no _rowid_, so it gets no key column and no default order.
        if (!info->isView)
            text += QStringLiteral("_rowid_ AS ") + kKeyColumn + QStringLiteral(", ");
        text += columns + QStringLiteral(" FROM ") + quoteIdentifier(info->name);
        for (int i = 0; i < m_detailFields.size(); ++i) {
            text += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
                    cat.quotedColumn(info->name, m_detailFields[i]) +
                    QStringLiteral(" = :fl_master%1").arg(i);
            params->emplace_back(QStringLiteral("fl_master%1").arg(i), masterValues[size_t(i)]);
        }
        QStringList order;
        for (const auto& c : m_orderBy)
            order << cat.quotedColumn(info->name, c);
        // Ordering by _rowid_ by default keeps rows in the same order from one read to the next,
        // which mergeRows needs in order to keep views in place.
        if (order.isEmpty() && !info->isView)
            order << QStringLiteral("_rowid_");
        if (!order.isEmpty())
            text += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
        *sql = text;
    } else {
        *sql = m_sql;
        // In query mode the master values bind to parameters named after the detail fields, so the
        // SQL must contain :DetailField for the filter to apply.
        for (int i = 0; i < m_detailFields.size(); ++i)
            params->emplace_back(m_detailFields[i], masterValues[size_t(i)]);
    }
}

// Calculated fields are skipped: they are kept in m_calcFields and placed separately.
Field* Dataset::storedField(const QString& name) const {
    for (const auto& f : m_store)
        if (sameName(f->name(), name) && !f->isCalculated())
            return f.get();
    return nullptr;
}

// Builds m_fields in the order the statement returns its columns, then the deferred fields, then
// the calculated ones. Field objects from earlier opens and from declareField are reused by name,
// so references callers hold stay valid across reopens. Because calculated fields come last, a
// calculated field's slot in Row::calc is its index minus m_dataFieldCount.
void Dataset::setupFields(Statement& st, int firstColumn) {
    const Catalogue& cat = m_connection.catalogue();
    const QString target = writeTable();
    std::vector<Field*> fields;
    m_deferred.clear();
    auto place = [&](const QString& name, FieldType type, int size, const QString& originTable,
                     const QString& originColumn, bool deferred) {
        Field* f = storedField(name);
        // A result may repeat a name (SELECT * over a join): each column gets its own field.
        if (f && std::find(fields.begin(), fields.end(), f) != fields.end())
            f = nullptr;
        if (!f) {
            m_store.push_back(std::make_unique<Field>(*this, 0, name, type, size, false));
            f = m_store.back().get();
        }
        f->m_index = int(fields.size());
        f->m_type = type;
        f->m_size = size;
        f->m_originTable = originTable;
        f->m_originColumn = originColumn;
        // Writable only when the column comes from the write table itself; values the engine
        // assigns (AutoInc) and columns of joined tables are read-only.
        f->m_writable =
            !target.isEmpty() && sameName(originTable, target) && type != FieldType::AutoInc;
        fields.push_back(f);
        m_deferred.push_back(deferred);
    };
    for (int i = firstColumn; i < st.columnCount(); ++i) {
        const QString originTable = st.originTable(i), originColumn = st.originColumn(i);
        int size = 0;
        FieldType type = fieldTypeFromDeclared(st.declaredType(i), &size);
        // The catalogue's type and size override the declared type when the column's origin is a
        // known table column.
        if (const TableInfo* t = cat.table(originTable))
            if (const ColumnInfo* c = t->column(originColumn)) {
                type = c->type;
                size = c->size;
            }
        place(st.columnName(i), type, size, originTable, originColumn, false);
    }
    // Deferred columns are not in the select, so readRow leaves them null and rowValue fetches
    // each one by key when it is first read. Without a write table none can be placed.
    if (!m_deferredNames.isEmpty()) {
        const TableInfo* t = cat.table(target);
        for (const auto& name : m_deferredNames)
            if (const ColumnInfo* c = t ? t->column(name) : nullptr)
                place(c->name, c->type, c->size, t->name, c->name, true);
    }
    m_dataFieldCount = int(fields.size());
    for (Field* f : m_calcFields) {
        f->m_index = int(fields.size());
        fields.push_back(f);
    }
    m_fields = std::move(fields);
    // The key field index is found anew on every read, because the result's columns may have
    // changed.
    m_keyFieldIndex = -1;
    if (!m_keyField.isEmpty())
        if (Field* k = findField(m_keyField))
            m_keyFieldIndex = k->index();
}

// Copies at most m_dataFieldCount values, so deferred fields past the selected columns stay null.
// The key comes from the alias column, else from the key field's value; with neither it stays
// unset for readRows to fill in.
Dataset::Row Dataset::readRow(const Statement& st, int firstColumn) const {
    Row row;
    row.values.resize(size_t(m_dataFieldCount));
    const int columns = std::min(st.columnCount() - firstColumn, m_dataFieldCount);
    for (int i = 0; i < columns; ++i)
        row.values[size_t(i)] = st.value(i + firstColumn);
    row.calc.resize(m_calcFields.size());
    // False means "not fetched yet": each deferred field of this row is read once, on first use.
    row.deferredRead.assign(size_t(m_dataFieldCount), false);
    if (firstColumn > 0)
        row.key = st.integer(0);
    else if (m_keyFieldIndex >= 0)
        row.key = row.values[size_t(m_keyFieldIndex)].toLongLong();
    return row;
}

std::vector<Dataset::Row>
Dataset::readRows(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) {
    Statement st(m_connection, sql);
    for (const auto& p : params)
        if (st.hasParameter(p.first))
            st.bind(p.first, p.second);
    const bool tableKey =
        !m_table.isEmpty() && st.columnCount() > 0 && st.columnName(0) == kKeyColumn;
    setupFields(st, tableKey ? 1 : 0);
    // A query with an update table cannot write without the key field in its result, so that is
    // refused before any row is read.
    if (!m_sql.isEmpty() && !m_updateTable.isEmpty() && m_keyFieldIndex < 0)
        throw Error(Error::Kind::Usage,
                    QStringLiteral("The key field '%1' is not in the result").arg(m_keyField), sql);
    m_hasRowKey = tableKey || m_keyFieldIndex >= 0;
    m_firstColumn = tableKey ? 1 : 0;
    m_keyColumn = tableKey ? 0 : (m_keyFieldIndex >= 0 ? m_keyFieldIndex : -1);
    // Reading on demand needs a key by which the rows can be read later; without one, every row is
    // read now.
    m_lazy = m_fetchOnDemand && m_hasRowKey;
    m_blockSql.clear();
    m_blockParams.clear();
    // The held-row bookkeeping starts fresh with each read.
    m_heldEstimate = 0;
    m_heldRows.clear();
    m_heldRowsKnown = true;
    std::vector<Row> rows;
    if (m_lazy) {
        // Only the keys, in the result's order: a query of the key column alone lets the engine
        // leave out what the other columns cost. The values come by key when a row is used.
        const QString keyName = quoteIdentifier(st.columnName(m_keyColumn));
        // The block query reads whole rows by key from the same query: with the key alias fl_key
        // it becomes SELECT * FROM (sql) WHERE "fl_key" IN (:fl_k0, …, :fl_k127).
        const QString from = QStringLiteral("SELECT * FROM (") +
                             (m_rowSql.isEmpty() ? sql : m_rowSql) + QStringLiteral(") WHERE ");
        Statement keys(m_connection, !m_keySql.isEmpty()
                                         ? m_keySql
                                         : QStringLiteral("SELECT ") + keyName +
                                               QStringLiteral(" FROM (") + sql + QLatin1Char(')'));
        // The key query takes the same parameters as the full query, so both select the same rows.
        for (const auto& p : params)
            if (keys.hasParameter(p.first))
                keys.bind(p.first, p.second);
        std::vector<Bookmark> read;
        while (keys.step())
            read.push_back(keys.integer(0));
        // A sorted copy finds duplicate keys, while `read` keeps the order of the result.
        std::vector<Bookmark> sorted = read;
        std::sort(sorted.begin(), sorted.end());
        // Rows sharing a key cannot be told apart when read by key.
        m_lazy = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
        if (m_lazy) {
            rows.resize(read.size());
            for (size_t i = 0; i < read.size(); ++i) {
                rows[i].loaded = false;
                rows[i].key = read[i];
            }
        }
        // Reached when the keys were not unique: falls back to reading every row through `st`,
        // which has not been stepped yet.
        if (m_lazy) {
            QStringList names;
            for (int k = 0; k < kBlockRows; ++k)
                names << QStringLiteral(":fl_k%1").arg(k);
            m_blockSql = from + keyName + QStringLiteral(" IN (") +
                         names.join(QStringLiteral(", ")) + QLatin1Char(')');
            m_blockParams = params;
            return rows;
        }
        rows.clear();
    }
    while (st.step()) {
        Row row = readRow(st, m_firstColumn);
        // Without a key, a row's key is its position in this read, so such bookmarks hold only
        // until the next read.
        if (!m_hasRowKey)
            row.key = qint64(rows.size());
        rows.push_back(std::move(row));
    }
    return rows;
}

// Loads the row's block when needed and stamps it from a rising counter, so dropLeastUsedRows can
// find the rows used longest ago.
Dataset::Row& Dataset::rowAt(int index) {
    Row& row = m_rows[size_t(index)];
    if (!row.loaded)
        loadBlock(index);
    row.lastUse = ++m_useClock;
    return row;
}

// The window starts 32 rows before the row, but never so late that fewer than 128 rows remain.
// With 1000 rows and index 500 it starts at 468; with index 990 it starts at 872; with 50 rows it
// starts at 0. Rows already loaded are skipped, and up to 128 unloaded ones are read.
void Dataset::loadBlock(int index) {
    // A window around the row, most of it ahead: paging down and up both find their rows read.
    const int count = int(m_rows.size());
    const int from = std::max(0, std::min(index - kBlockRows / 4, count - kBlockRows));
    std::vector<int> wanted;
    for (int i = from; i < count && int(wanted.size()) < kBlockRows; ++i)
        if (!m_rows[size_t(i)].loaded)
            wanted.push_back(i);
    readBlock(wanted);
}

// Reads ahead the unloaded rows between `first` and `last`, clamped to the rows there are, at most
// `atMost` of them and 128 per statement. Returns how many were read; 0 when rows are not read on
// demand.
int Dataset::fetchRows(int first, int last, int atMost) {
    if (!m_lazy)
        return 0;
    first = std::max(first, 0);
    last = std::min(last, int(m_rows.size()) - 1);
    std::vector<int> wanted;
    for (int i = first; i <= last && int(wanted.size()) < atMost; ++i)
        if (!m_rows[size_t(i)].loaded)
            wanted.push_back(i);
    for (size_t at = 0; at < wanted.size(); at += kBlockRows)
        readBlock(
            std::vector<int>(wanted.begin() + qsizetype(at),
                             wanted.begin() + qsizetype(std::min(at + kBlockRows, wanted.size()))));
    // Rows read ahead are made ready whole: their calculated fields read deferred columns too.
    for (int i : wanted)
        ensureCalc(m_rows[size_t(i)]);
    return int(wanted.size());
}

// Callers pass at most kBlockRows indexes, one per :fl_kN slot. The keys bind in any order, since
// IN does not care, and the slots left over are bound to NULL, which IN never matches.
void Dataset::readBlock(const std::vector<int>& indexes) {
    std::unordered_map<Bookmark, int> wanted;
    for (int i : indexes)
        wanted.emplace(m_rows[size_t(i)].key, i);
    Statement st(m_connection, m_blockSql);
    for (const auto& p : m_blockParams)
        if (st.hasParameter(p.first))
            st.bind(p.first, p.second);
    int k = 0;
    for (const auto& entry : wanted)
        st.bind(QStringLiteral("fl_k%1").arg(k++), entry.first);
    for (; k < kBlockRows; ++k)
        st.bind(QStringLiteral("fl_k%1").arg(k), QVariant());
    while (st.step()) {
        Row row = readRow(st, m_firstColumn);
        // Each wanted key is used once and then erased, so a row the result repeats or did not ask
        // for is not stored again.
        const auto it = wanted.find(row.key);
        if (it == wanted.end())
            continue;
        row.lastUse = ++m_useClock;
        m_rows[size_t(it->second)] = std::move(row);
        m_heldRows.emplace_back(it->second, it->first);
        wanted.erase(it);
    }
    // A row deleted since the keys were read shows empty until the next refresh.
    for (const auto& entry : wanted) {
        Row& row = m_rows[size_t(entry.second)];
        row = Row();
        row.key = entry.first;
        row.values.resize(size_t(m_dataFieldCount));
        row.calc.resize(m_calcFields.size());
        // Marked as read, so a row that is gone sends no per-field query for its deferred columns.
        row.deferredRead.assign(size_t(m_dataFieldCount), true);
        row.lastUse = ++m_useClock;
        m_heldRows.emplace_back(entry.second, entry.first);
    }
    // The estimate counts every row asked for and can run high; dropLeastUsedRows recounts it
    // exactly before any row is dropped.
    m_heldEstimate += int(indexes.size());
    // Past the bound, the least used rows go a block at a time: each drop stays small.
    if (m_heldEstimate > kMaxHeldRows)
        dropLeastUsedRows(kMaxHeldRows - kBlockRows);
}

// `keep` is the number of held rows to leave. Sorting and unique remove entries listed twice;
// entries whose row has since moved, been unloaded or changed key are dropped before counting.
void Dataset::dropLeastUsedRows(int keep) {
    // The rows read on demand are listed as they are read; rows inserted or removed since move
    // the others, and then the whole list is looked at once.
    if (!m_heldRowsKnown) {
        m_heldRows.clear();
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].loaded)
                m_heldRows.emplace_back(int(i), m_rows[i].key);
        m_heldRowsKnown = true;
    }
    std::sort(m_heldRows.begin(), m_heldRows.end());
    m_heldRows.erase(std::unique(m_heldRows.begin(), m_heldRows.end()), m_heldRows.end());
    std::erase_if(m_heldRows, [this](const std::pair<int, Bookmark>& held) {
        return held.first >= int(m_rows.size()) || !m_rows[size_t(held.first)].loaded ||
               m_rows[size_t(held.first)].key != held.second;
    });
    m_heldEstimate = int(m_heldRows.size());
    if (int(m_heldRows.size()) <= keep)
        return;
    auto lastUse = [this](const std::pair<int, Bookmark>& held) {
        return m_rows[size_t(held.first)].lastUse;
    };
    // After nth_element, the entries before `cut` are the ones used longest ago: with 4100 held
    // and 3968 to keep, those 132 rows are dropped.
    const auto cut = m_heldRows.end() - keep;
    std::nth_element(m_heldRows.begin(), cut, m_heldRows.end(),
                     [&](const auto& a, const auto& b) { return lastUse(a) < lastUse(b); });
    for (auto it = m_heldRows.begin(); it != cut; ++it) {
        Row& row = m_rows[size_t(it->first)];
        // Rows whose fields are being read or shown stay.
        if (it->first == m_current || &row == m_viewRow || &row == m_calcRow)
            continue;
        Row dropped;
        dropped.key = row.key;
        dropped.loaded = false;
        // A dropped row keeps only its key, so rowAt can read it again by key.
        row = std::move(dropped);
        --m_heldEstimate;
    }
    // Only rows still loaded stay listed, so the next trim starts from an exact list.
    std::erase_if(m_heldRows, [this](const std::pair<int, Bookmark>& held) {
        return !m_rows[size_t(held.first)].loaded;
    });
}

// Counts loaded rows when reading on demand; otherwise every row is held.
int Dataset::rowsHeld() const {
    if (!m_lazy)
        return int(m_rows.size());
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.loaded; }));
}

// Does nothing when already open. Whether the table is a view is found out here, because
// writeTable and buildSql depend on it.
void Dataset::open() {
    if (isActive())
        return;
    if (m_table.isEmpty() && m_sql.isEmpty())
        throw Error(Error::Kind::Usage, QStringLiteral("The dataset has no table or query."));
    if (!m_table.isEmpty()) {
        const TableInfo* info = m_connection.catalogue().table(m_table);
        m_tableIsView = info && info->isView;
    }
    QString sql;
    std::vector<std::pair<QString, QVariant>> params;
    buildSql(&sql, &params);
    m_masterValues.clear();
    // The master values are the last params, as buildSql appends them; masterChanged compares
    // against these.
    for (size_t i = 0; i < size_t(m_masterFields.size()); ++i)
        m_masterValues.push_back(params[params.size() - m_masterFields.size() + i].second);
    // Views are told of the reset before the rows change. On failure the rows are cleared and the
    // reset is still completed, so no view is left between the two signals; the dataset stays
    // closed.
    const bool announced = aboutToReset();
    try {
        m_rows = readRows(sql, params);
        // The first row is held from the open on, so a row that cannot be read fails the open
        // instead of a later paint.
        if (m_lazy && !m_rows.empty())
            rowAt(0);
    } catch (...) {
        m_rows.clear();
        m_lazy = false;
        resetDone(announced);
        throw;
    }
    // An open dataset starts on its first row with bof set; eof is set only when there are no
    // rows.
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    m_modified = false;
    setState(DatasetState::Browse);
    resetDone(announced);
    notifyDataset();
    notifyData(nullptr);
}

// Unposted edits are discarded, not posted.
void Dataset::close() {
    if (!isActive())
        return;
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        cancel();
    const bool announced = aboutToReset();
    m_rows.clear();
    m_lazy = false;
    m_current = -1;
    m_eof = m_bof = true;
    setState(DatasetState::Inactive);
    resetDone(announced);
    notifyDataset();
    notifyData(nullptr);
}

// Pending edits are posted if modified, else cancelled, before the read. The current row's key and
// index are remembered so the same row can be found again afterwards.
void Dataset::refresh() {
    checkActive("refresh");
    checkBrowse("refresh");
    const bool had = m_current >= 0;
    const Bookmark key = had ? m_rows[size_t(m_current)].key : 0;
    const int oldIndex = m_current;
    QString sql;
    std::vector<std::pair<QString, QVariant>> params;
    buildSql(&sql, &params);
    m_masterValues.clear();
    for (size_t i = 0; i < size_t(m_masterFields.size()); ++i)
        m_masterValues.push_back(params[params.size() - m_masterFields.size() + i].second);
    const std::vector<Field*> layout = m_fields;
    std::vector<Row> rows;
    try {
        rows = readRows(sql, params);
    } catch (...) {
        resetDone(aboutToReset()); // the field layout may have changed
        throw;
    }
    // A full reset serves when the columns changed, when rows have no key to match by, or when
    // mergeRows cannot turn the old rows into the new ones.
    if (m_fields != layout || !m_hasRowKey || !mergeRows(rows)) {
        const bool announced = aboutToReset();
        m_rows = std::move(rows);
        resetDone(announced);
    }
    // Finds the same row again by key. When it is gone, a detail dataset goes to its first row;
    // any other keeps its position, clamped: index 7 with 5 rows left becomes 4.
    int index = had && m_hasRowKey ? rowIndexOf(key) : -1;
    if (index < 0 && !m_rows.empty())
        index = m_master ? 0 : std::clamp(oldIndex, 0, int(m_rows.size()) - 1);
    m_current = index;
    m_eof = m_bof = m_rows.empty();
    notifyDataset();
    notifyData(nullptr);
}

// Only while closed, since the next open places calculated fields after the data fields. A name
// already declared returns that field, with its type and size left as they were.
Field& Dataset::addCalculatedField(const QString& name, FieldType type, int size) {
    if (isActive())
        throw Error(Error::Kind::Usage,
                    QStringLiteral("Calculated field '%1' added to an open dataset.").arg(name));
    for (Field* f : m_calcFields)
        if (sameName(f->name(), name))
            return *f;
    m_store.push_back(std::make_unique<Field>(*this, 0, name, type, size, true));
    Field* f = m_store.back().get();
    m_calcFields.push_back(f);
    f->m_index = int(m_fields.size());
    m_fields.push_back(f);
    return *f;
}

// Returns the live field, else one kept from an earlier open, else a new placeholder with index -1
// outside m_fields. setupFields takes up that placeholder by name when a result column of the name
// appears, so a reference taken before open becomes live.
Field& Dataset::declareField(const QString& name) {
    if (Field* f = findField(name))
        return *f;
    if (Field* f = storedField(name))
        return *f;
    m_store.push_back(std::make_unique<Field>(*this, -1, name, FieldType::Unknown, 0, false));
    return *m_store.back();
}

// The first field of that name wins; with repeated names from a join, later ones are reachable
// only by index.
Field* Dataset::findField(const QString& name) const {
    for (Field* f : m_fields)
        if (sameName(f->name(), name))
            return f;
    return nullptr;
}

Field& Dataset::field(const QString& name) const {
    if (Field* f = findField(name))
        return *f;
    throw Error(Error::Kind::Usage, QStringLiteral("Field '%1' not found.").arg(name));
}

void Dataset::checkActive(const char* what) const {
    if (!isActive())
        throw Error(Error::Kind::Usage,
                    QStringLiteral("Cannot %1 a closed dataset.").arg(QLatin1String(what)));
}

// Leaves edit or insert before a move or a read: a modified buffer is posted, an unmodified one
// cancelled. A failed post throws, so the move does not happen.
void Dataset::checkBrowse(const char*) {
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

// Listeners hear only of a real move; the callers set bof and eof themselves.
void Dataset::moveTo(int index) {
    if (index == m_current)
        return;
    m_current = index;
    notifyData(nullptr);
}

void Dataset::first() {
    checkActive("move in");
    checkBrowse("move in");
    moveTo(m_rows.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_rows.empty();
}

void Dataset::last() {
    checkActive("move in");
    checkBrowse("move in");
    moveTo(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

// At the last row, next() does not move but sets eof, which ends a loop of the form while (!eof) {
// …; next(); }.
void Dataset::next() {
    checkActive("move in");
    checkBrowse("move in");
    if (m_current + 1 < int(m_rows.size())) {
        moveTo(m_current + 1);
        m_bof = m_eof = false;
    } else {
        m_eof = true;
    }
}

// At the first row, prior() stays and sets bof.
void Dataset::prior() {
    checkActive("move in");
    checkBrowse("move in");
    if (m_current > 0) {
        moveTo(m_current - 1);
        m_bof = m_eof = false;
    } else {
        m_bof = true;
    }
}

// One-based. While inserting, it is the position of the new row.
int Dataset::recNo() const {
    if (m_state == DatasetState::Insert)
        return m_insertAt + 1;
    return m_current + 1;
}

// Clamps to the rows there are: 0 goes to the first row, and 999 with 10 rows goes to the tenth.
void Dataset::setRecNo(int recNo) {
    checkActive("move in");
    checkBrowse("move in");
    if (m_rows.empty())
        return;
    moveTo(std::clamp(recNo, 1, int(m_rows.size())) - 1);
    m_bof = m_eof = false;
}

// The row's key, or its position for a dataset without a key.
Dataset::Bookmark Dataset::bookmark() const {
    if (m_current < 0)
        throw Error(Error::Kind::Usage, QStringLiteral("No current row for a bookmark."));
    return m_rows[size_t(m_current)].key;
}

// A linear scan over keys, which unloaded rows also carry, so nothing is read.
int Dataset::rowIndexOf(Bookmark key) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key)
            return int(i);
    return -1;
}

bool Dataset::gotoBookmark(Bookmark bookmark) {
    checkActive("move in");
    checkBrowse("move in");
    const int i = rowIndexOf(bookmark);
    if (i < 0)
        return false;
    moveTo(i);
    m_bof = m_eof = false;
    return true;
}

// Null matches only null. Text compares whole or by prefix, with or without case ("Ab" partly
// matches "Abbey"). Blobs compare byte for byte; anything else compares as a number, and a wanted
// value that is not a number never matches. valueAt loads rows read on demand and deferred fields.
bool Dataset::matches(int row, const std::vector<std::pair<int, QVariant>>& criteria,
                      LocateOptions options) {
    for (const auto& [fi, wanted] : criteria) {
        const QVariant v = valueAt(row, fi);
        if (wanted.isNull() || v.isNull()) {
            if (wanted.isNull() != v.isNull())
                return false;
            continue;
        }
        switch (m_fields[size_t(fi)]->type()) {
        case FieldType::Text:
        case FieldType::Memo: {
            const QString a = v.toString(), b = wanted.toString();
            const Qt::CaseSensitivity cs =
                options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
            if (options.partialKey ? !a.startsWith(b, cs) : a.compare(b, cs) != 0)
                return false;
            break;
        }
        case FieldType::Blob:
            if (v.toByteArray() != wanted.toByteArray())
                return false;
            break;
        default: {
            bool ok = false;
            const double w = wanted.toDouble(&ok);
            if (!ok || v.toDouble() != w)
                return false;
        }
        }
    }
    return true;
}

// field() throws for an unknown name before any row is looked at. The first matching row from the
// top becomes current; with no match the current row stays.
bool Dataset::locateMany(const std::vector<std::pair<QString, QVariant>>& criteria,
                         LocateOptions options) {
    checkActive("search");
    checkBrowse("search");
    std::vector<std::pair<int, QVariant>> byIndex;
    for (const auto& [name, value] : criteria)
        byIndex.emplace_back(field(name).index(), value);
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (matches(i, byIndex, options)) {
            moveTo(i);
            m_bof = m_eof = false;
            return true;
        }
    return false;
}

bool Dataset::locate(const QString& fieldName, const QVariant& value, LocateOptions options) {
    return locateMany({{fieldName, value}}, options);
}

bool Dataset::locate(const QString& field1, const QVariant& value1, const QString& field2,
                     const QVariant& value2, LocateOptions options) {
    return locateMany({{field1, value1}, {field2, value2}}, options);
}

// While controls are disabled, the signal is dropped, and enableControls does not replay it.
void Dataset::setState(DatasetState s) {
    if (m_state == s)
        return;
    m_state = s;
    if (!controlsDisabled())
        emit stateChanged();
}

// With no current row it starts an append instead. The buffer is a copy of the current row, loaded
// first if needed, and m_changed records which fields post writes.
void Dataset::edit() {
    checkActive("edit");
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    if (m_rows.empty() || m_current < 0) {
        append();
        return;
    }
    if (writeTable().isEmpty() || !m_hasRowKey)
        throw Error(Error::Kind::Usage, QStringLiteral("The dataset cannot be modified."));
    m_buffer = rowAt(m_current);
    m_changed.assign(size_t(m_dataFieldCount), false);
    m_modified = false;
    setState(DatasetState::Edit);
}

void Dataset::append() {
    newRow(int(m_rows.size()));
}

void Dataset::insert() {
    newRow(m_current < 0 ? int(m_rows.size()) : std::min(m_current, int(m_rows.size())));
}

// Views are told of the new row at `row` before the state changes, so they can show it. Its
// deferred fields count as read, since there is no stored row to fetch them from. The detail
// fields take the master's values through setFieldValue, which marks the row modified, so moving
// away posts it; onNewRecord runs after those values are set.
void Dataset::newRow(int row) {
    checkActive("append to");
    checkBrowse("append to");
    if (writeTable().isEmpty())
        throw Error(Error::Kind::Usage, QStringLiteral("The dataset cannot be modified."));
    m_insertAt = row;
    const bool announced = aboutToChangeRows(RowChange::Insert, row, row);
    m_buffer = Row();
    m_buffer.values.resize(size_t(m_dataFieldCount));
    m_buffer.calc.resize(m_calcFields.size());
    m_buffer.deferredRead.assign(size_t(m_dataFieldCount), true);
    m_changed.assign(size_t(m_dataFieldCount), false);
    // The row to return to if the insert is cancelled.
    m_insertReturn = m_current;
    m_modified = false;
    setState(DatasetState::Insert);
    rowsChangedDone(RowChange::Insert, row, row, announced);
    if (m_master && m_master->isActive() && !m_master->isEmpty())
        for (int i = 0; i < m_detailFields.size(); ++i)
            if (Field* f = findField(m_detailFields[i]))
                setFieldValue(*f, m_master->field(m_masterFields[i]).value());
    if (onNewRecord)
        onNewRecord(*this);
    m_eof = m_bof = false;
    notifyData(nullptr);
}

// A cancelled insert removes the new row from views and returns to the row it started from,
// clamped to the rows there are. A cancelled edit repaints the row only if something was changed.
void Dataset::cancel() {
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    const bool inserting = m_state == DatasetState::Insert;
    const bool modified = m_modified;
    const int row = m_insertAt;
    const bool announced = inserting && aboutToChangeRows(RowChange::Remove, row, row);
    m_buffer = Row();
    m_modified = false;
    setState(DatasetState::Browse);
    if (inserting) {
        m_current = m_rows.empty() ? -1 : std::clamp(m_insertReturn, 0, int(m_rows.size()) - 1);
        m_eof = m_bof = m_rows.empty();
        rowsChangedDone(RowChange::Remove, row, row, announced);
    } else if (modified) {
        notifyRowsChanged(m_current, m_current); // the row shows its stored values again
    }
    notifyData(nullptr);
}

// Reads the stored row back by key, so values the engine set or changed (defaults, triggers,
// conversions) show. Only fields from the write table are taken; deferred ones are left null and
// unread, so rowValue fetches them anew. When no row has that key, `row` stays as it was.
void Dataset::rereadRow(Row& row, Bookmark key) {
    const Catalogue& cat = m_connection.catalogue();
    const QString table = writeTable();
    Statement st(m_connection, QStringLiteral("SELECT * FROM %1 WHERE %2 = :fl_key")
                                   .arg(cat.quotedTable(table), keyColumn()));
    st.bind(QStringLiteral("fl_key"), key);
    if (!st.step())
        return;
    for (int c = 0; c < st.columnCount(); ++c) {
        const QString column = st.columnName(c);
        for (int i = 0; i < m_dataFieldCount; ++i) {
            const Field* f = m_fields[size_t(i)];
            if (sameName(f->originTable(), table) && sameName(f->originColumn(), column)) {
                row.values[size_t(i)] = m_deferred[size_t(i)] ? QVariant() : st.value(c);
                row.deferredRead[size_t(i)] = false;
            }
        }
    }
    row.key = key;
    row.calcValid = false;
}

// beforePost may still change fields or throw to stop the post. Only changed, writable fields are
// written; an insert without any uses DEFAULT VALUES, and an edit without any runs no SQL and only
// goes back to browsing.
void Dataset::post() {
    checkActive("post");
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    if (beforePost)
        beforePost(*this);
    const bool inserting = m_state == DatasetState::Insert;
    const Catalogue& cat = m_connection.catalogue();
    const QString table = writeTable();
    QStringList columns;
    std::vector<int> changed;
    for (int i = 0; i < m_dataFieldCount; ++i)
        if (m_changed[size_t(i)] && m_fields[size_t(i)]->isWritable()) {
            columns << cat.quotedColumn(table, m_fields[size_t(i)]->originColumn());
            changed.push_back(i);
        }
    QString sql;
    if (inserting) {
        QStringList names;
        for (size_t k = 0; k < changed.size(); ++k)
            names << QStringLiteral(":p%1").arg(k);
        sql = changed.empty()
                  ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(cat.quotedTable(table))
                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(cat.quotedTable(table), columns.join(", "), names.join(", "));
    } else if (!changed.empty()) {
        QStringList sets;
        for (size_t k = 0; k < changed.size(); ++k)
            sets << columns[qsizetype(k)] + QStringLiteral(" = :p%1").arg(k);
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :fl_key")
                  .arg(cat.quotedTable(table), sets.join(", "), keyColumn());
    }
    // Usage errors, or no onPostError handler, throw at once. Retry runs the statement again, at
    // most 20 more times; Abort throws an Aborted error with the same message. Whenever post
    // throws, the state and buffer stay as they were, so the edit can be fixed or cancelled.
    for (int attempt = 0;; ++attempt) {
        try {
            if (!sql.isEmpty()) {
                Statement st(m_connection, sql);
                for (size_t k = 0; k < changed.size(); ++k)
                    st.bind(QStringLiteral("p%1").arg(k), m_buffer.values[size_t(changed[k])]);
                if (!inserting)
                    st.bind(QStringLiteral("fl_key"), m_buffer.key);
                st.execute();
            }
            break;
        } catch (const Error& e) {
            if (e.kind() == Error::Kind::Usage || !onPostError)
                throw;
            const PostErrorAction action = onPostError(*this, e);
            if (action == PostErrorAction::Retry && attempt < 20)
                continue;
            if (action == PostErrorAction::Abort)
                throw Error(Error::Kind::Aborted, e.message());
            throw;
        }
    }
    if (inserting) {
        // The engine's new rowid, unless the key field was given a value, which then names the
        // row.
        Bookmark key = m_connection.lastInsertRowId();
        if (m_keyFieldIndex >= 0 && m_changed[size_t(m_keyFieldIndex)] &&
            !m_buffer.values[size_t(m_keyFieldIndex)].isNull())
            key = m_buffer.values[size_t(m_keyFieldIndex)].toLongLong();
        m_lastInsertKey = key;
        if (m_hasRowKey || !m_table.isEmpty())
            rereadRow(m_buffer, key);
        const int at = std::clamp(m_insertAt, 0, int(m_rows.size()));
        // Inserting shifts the positions of rows held on demand, so dropLeastUsedRows rebuilds its
        // list from scratch.
        m_rows.insert(m_rows.begin() + at, std::move(m_buffer));
        m_heldRowsKnown = false;
        m_current = at;
    } else {
        if (!changed.empty())
            rereadRow(m_buffer, m_buffer.key);
        m_buffer.calcValid = false;
        m_rows[size_t(m_current)] = std::move(m_buffer);
    }
    m_buffer = Row();
    m_modified = false;
    m_eof = m_bof = false;
    setState(DatasetState::Browse);
    notifyRowsChanged(m_current, m_current); // the appended row stays where it was shown
    if (inserting)
        notifyDataset();
    notifyData(nullptr);
    // afterPost runs once the row is stored and every listener has been told.
    if (afterPost)
        afterPost(*this);
}

// An unsaved new row is only cancelled. Otherwise unposted edits are discarded, then the stored
// row is deleted by key and removed from views; the current index stays, now on the next row, or
// moves to the last row.
void Dataset::remove() {
    checkActive("delete from");
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    cancel();
    if (m_rows.empty() || m_current < 0)
        throw Error(Error::Kind::Usage,
                    QStringLiteral("Cannot perform this operation on an empty dataset."));
    if (writeTable().isEmpty() || !m_hasRowKey)
        throw Error(Error::Kind::Usage, QStringLiteral("The dataset cannot be modified."));
    Statement st(m_connection,
                 QStringLiteral("DELETE FROM %1 WHERE %2 = :fl_key")
                     .arg(m_connection.catalogue().quotedTable(writeTable()), keyColumn()));
    st.bind(QStringLiteral("fl_key"), m_rows[size_t(m_current)].key);
    st.execute();
    const int row = m_current;
    const bool announced = aboutToChangeRows(RowChange::Remove, row, row);
    m_rows.erase(m_rows.begin() + row);
    m_heldRowsKnown = false;
    if (m_current >= int(m_rows.size()))
        m_current = int(m_rows.size()) - 1;
    m_eof = m_bof = m_rows.empty();
    rowsChangedDone(RowChange::Remove, row, row, announced);
    notifyDataset();
    notifyData(nullptr);
}

// Disabling nests, and only the last enable replays. Held row changes come back as one reset,
// since the separate inserts and removals were not kept; then one dataset and one data signal
// follow. Calls beyond the count are ignored.
void Dataset::enableControls() {
    if (m_disableCount == 0)
        return;
    if (--m_disableCount > 0)
        return;
    if (m_pendingRows) {
        m_pendingRows = false;
        emit rowsAboutToBeReset();
        emit rowsReset();
    }
    if (m_pendingData || m_pendingDataset) {
        m_pendingData = m_pendingDataset = false;
        emit datasetChanged();
        emit dataChanged(nullptr);
    }
}

void Dataset::notifyData(const Field* f) {
    if (controlsDisabled())
        m_pendingData = true;
    else
        emit dataChanged(f);
}

void Dataset::notifyDataset() {
    if (controlsDisabled())
        m_pendingDataset = true;
    else
        emit datasetChanged();
}

// Returns whether views were told; rowsChangedDone emits the matching end only then, so no view
// sees an end without a start.
bool Dataset::aboutToChangeRows(RowChange change, int first, int last) {
    if (controlsDisabled()) {
        m_pendingRows = true;
        return false;
    }
    if (change == RowChange::Insert)
        emit rowsAboutToBeInserted(first, last);
    else
        emit rowsAboutToBeRemoved(first, last);
    return true;
}

void Dataset::rowsChangedDone(RowChange change, int first, int last, bool announced) {
    if (!announced)
        return;
    if (change == RowChange::Insert)
        emit rowsInserted(first, last);
    else
        emit rowsRemoved(first, last);
}

bool Dataset::aboutToReset() {
    if (controlsDisabled()) {
        m_pendingRows = true;
        return false;
    }
    emit rowsAboutToBeReset();
    return true;
}

void Dataset::resetDone(bool announced) {
    if (announced)
        emit rowsReset();
}

// Empty ranges (no current row, no rows) are ignored.
void Dataset::notifyRowsChanged(int first, int last) {
    if (first < 0 || last < first)
        return;
    if (controlsDisabled())
        m_pendingRows = true;
    else
        emit rowsChanged(first, last);
}

// Turns the shown rows into the re-read ones by removals and insertions, so views keep their
// current row and scroll position; possible when keys are unique and the rows that stay keep
// their order. Leaves `rows` alone and returns false when a reset has to serve.
bool Dataset::mergeRows(std::vector<Row>& rows) {
    // Either side empty leaves nothing to merge, and repeated new keys could not be told apart.
    if (m_rows.empty() || rows.empty())
        return false;
    std::unordered_map<Bookmark, int> newIndex;
    newIndex.reserve(rows.size());
    for (size_t j = 0; j < rows.size(); ++j)
        if (!newIndex.emplace(rows[j].key, int(j)).second)
            return false;
    // The rows that stay must rise in the new order: old keys [1,2,3] and new [3,1] put 3 before
    // 1, so a reset serves. Repeated old keys fail the same test.
    int lastNew = -1;
    bool kept = false;
    for (const Row& r : m_rows) {
        const auto it = newIndex.find(r.key);
        if (it == newIndex.end())
            continue;
        if (it->second <= lastNew)
            return false;
        lastNew = it->second;
        kept = true;
    }
    if (!kept)
        return false;

    // From the end backwards, each run of rows missing from the new read goes in one removal, and
    // the indexes still ahead of the loop are not moved. Old [1,2,3,4,5] with new [1,3,6,5]
    // removes 4, then 2, leaving [1,3,5].
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (newIndex.count(m_rows[size_t(i)].key))
            continue;
        const int last = i;
        while (i > 0 && !newIndex.count(m_rows[size_t(i - 1)].key))
            --i;
        const bool announced = aboutToChangeRows(RowChange::Remove, i, last);
        m_rows.erase(m_rows.begin() + i, m_rows.begin() + last + 1);
        rowsChangedDone(RowChange::Remove, i, last, announced);
    }
    // What is left is the new rows' order with gaps; fill each gap with one insertion.
    for (size_t j = 0; j < rows.size();) {
        if (j < m_rows.size() && m_rows[j].key == rows[j].key) {
            m_rows[j] = std::move(rows[j]);
            ++j;
            continue;
        }
        size_t end = j;
        while (end < rows.size() && (j >= m_rows.size() || rows[end].key != m_rows[j].key))
            ++end;
        const bool announced = aboutToChangeRows(RowChange::Insert, int(j), int(end) - 1);
        m_rows.insert(m_rows.begin() + qsizetype(j),
                      std::make_move_iterator(rows.begin() + qsizetype(j)),
                      std::make_move_iterator(rows.begin() + qsizetype(end)));
        rowsChangedDone(RowChange::Insert, int(j), int(end) - 1, announced);
        j = end;
    }
    notifyRowsChanged(0, int(m_rows.size()) - 1); // every kept row was read again
    return true;
}

// The row that field reads use: the row being calculated, then the row a view reads, then the edit
// buffer, then the current row, loaded if needed; null with no current row.
Dataset::Row* Dataset::activeRow() const {
    if (m_calcRow)
        return m_calcRow;
    if (m_viewRow)
        return m_viewRow;
    auto* self = const_cast<Dataset*>(this);
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return &self->m_buffer;
    if (m_current >= 0 && m_current < int(m_rows.size()))
        return &self->rowAt(m_current);
    return nullptr;
}

// Calculates once per row until calcValid is cleared. It is set before the handler runs, and
// m_calcRow directs the handler's reads and writes to this row, so calculated fields read inside
// the handler do not start it again. The guard restores m_calcRow even if the handler throws.
void Dataset::ensureCalc(Row& row) const {
    if (row.calcValid || m_calcRow)
        return;
    auto* self = const_cast<Dataset*>(this);
    std::fill(row.calc.begin(), row.calc.end(), QVariant());
    row.calcValid = true;
    if (!onCalcFields)
        return;
    Restore<Row*> guard(self->m_calcRow, &row);
    onCalcFields(*self);
}

// A deferred field is fetched by key from its origin table on its first read and marked before the
// query; a row that is no longer stored reads as null.
QVariant Dataset::rowValue(Row& row, const Field& f) const {
    if (f.isCalculated()) {
        ensureCalc(row);
        const size_t ci = size_t(f.index() - m_dataFieldCount);
        return ci < row.calc.size() ? row.calc[ci] : QVariant();
    }
    const size_t i = size_t(f.index());
    if (i >= row.values.size())
        return QVariant();
    if (m_deferred[i] && !row.deferredRead[i]) {
        row.deferredRead[i] = true;
        Statement st(m_connection,
                     QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :fl_key")
                         .arg(quoteIdentifier(f.originColumn()),
                              m_connection.catalogue().quotedTable(f.originTable()), keyColumn()));
        st.bind(QStringLiteral("fl_key"), row.key);
        row.values[i] = st.step() ? st.value(0) : QVariant();
    }
    return row.values[i];
}

// Calculated fields are set only from onCalcFields, on the row being calculated. A data field
// needs edit or insert and a writable field. Its value is converted to the type stored: true
// becomes 1, a Boolean 5 becomes 1, and Text of size 3 turns "Hello" into "Hel"; null stays null.
// Marking the field read keeps rowValue from fetching over it.
void Dataset::setFieldValue(Field& f, const QVariant& value) {
    if (f.isCalculated()) {
        if (!m_calcRow)
            throw Error(Error::Kind::Usage,
                        QStringLiteral("The calculated field '%1' is set only while calculating.")
                            .arg(f.name()));
        m_calcRow->calc[size_t(f.index() - m_dataFieldCount)] = value;
        return;
    }
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        throw Error(
            Error::Kind::Usage,
            QStringLiteral("Dataset not in edit or insert mode (field '%1').").arg(f.name()));
    if (!f.isWritable())
        throw Error(Error::Kind::Usage,
                    QStringLiteral("The field '%1' cannot be modified.").arg(f.name()));
    QVariant v;
    if (!value.isNull()) {
        switch (f.type()) {
        case FieldType::Integer:
        case FieldType::Smallint:
        case FieldType::AutoInc:
        case FieldType::Boolean:
            v = value.typeId() == QMetaType::Bool ? qlonglong(value.toBool()) : value.toLongLong();
            if (f.type() == FieldType::Boolean)
                v = qlonglong(v.toLongLong() != 0);
            break;
        case FieldType::Float:
        case FieldType::DateTime:
            v = value.toDouble();
            break;
        case FieldType::Text:
            v = f.size() > 0 ? value.toString().left(f.size()) : value.toString();
            break;
        case FieldType::Memo:
            v = value.toString();
            break;
        case FieldType::Blob:
            v = value.toByteArray();
            break;
        case FieldType::Unknown:
            v = value;
            break;
        }
    }
    const size_t i = size_t(f.index());
    m_buffer.values[i] = v;
    m_buffer.deferredRead[i] = true;
    m_changed[i] = true;
    m_buffer.calcValid = false;
    m_modified = true;
    notifyData(&f);
}

// `row` counts rows as views show them: while inserting, the new row sits at m_insertAt and stored
// rows after it are one further on, so with the new row at 2, view row 5 is stored row 4. The row
// in insert or edit is read from the buffer. m_viewRow points field reads at the row until the
// read ends; out of range gives `fallback`.
template <class T, class Read> T Dataset::readAt(int row, int fieldIndex, Read read, T fallback) {
    if (row < 0 || row >= visibleRowCount() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return fallback;
    const bool inserting = m_state == DatasetState::Insert;
    const bool buffer =
        inserting ? row == m_insertAt : row == m_current && m_state == DatasetState::Edit;
    if (inserting && row > m_insertAt)
        --row; // the stored rows after the new one
    Row* r = buffer ? &m_buffer : &rowAt(row);
    Restore<Row*> guard(m_viewRow, r);
    return read(*m_fields[size_t(fieldIndex)]);
}

// Reads any row without moving the current one, as views and matches() do.
QVariant Dataset::valueAt(int row, int fieldIndex) {
    return readAt(
        row, fieldIndex, [](const Field& f) { return f.value(); }, QVariant());
}

QString Dataset::displayTextAt(int row, int fieldIndex) {
    return readAt(
        row, fieldIndex, [](const Field& f) { return f.displayText(); }, QString());
}

QString Dataset::textAt(int row, int fieldIndex) {
    return readAt(
        row, fieldIndex, [](const Field& f) { return f.text(); }, QString());
}

} // namespace platform::db

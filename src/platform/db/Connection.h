#pragma once
// One SQLCipher database file, opened by path and keyed by a password the caller supplies.
// The key is handed to the engine and not kept. Every connection registers the text collation
// "FLTEXT" (case-insensitive, folding non-ASCII letters) and a LIKE with the same folding.
// Owner: whoever opens it (the data module); UI thread only. Errors throw platform::db::Error.

#include "platform/db/Catalogue.h"
#include "platform/db/Error.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct sqlite3;

namespace platform::sys {
class TLogbookOpenMark;
}

namespace platform::db {

class Connection {
public:
    // ReadOnly: an existing file, never written (a second connection beside the program's own),
    // opened with the engine's defensive settings: no triggers or schema functions run.
    enum class OpenMode { Existing, Create, ReadOnly };

    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens `path` (no URI or connection string is interpreted) and checks that `key` opens it.
    // A missing file with OpenMode::Existing, or a file the key does not open, throws an Error
    // whose message names the file. Until closed, the file is marked as open for other programs,
    // which then leave it in place (see platform::sys::LogbookInUse).
    void open(const QString& path, const QString& key, OpenMode mode = OpenMode::Existing);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString& path() const { return m_path; }
    sqlite3* handle() const { return m_db; }

    // Called on this connection's thread when a statement finds the file locked by another
    // connection: once before it waits (up to a second) for the lock, so a background reader of
    // the same file can give way, and again at each wait step past that second. True says the
    // holder is busy with a step it cannot break off and lets go when that ends, so the wait goes
    // on (up to half a minute in all). Kept across reopens; an empty hook removes it.
    void setBusyHook(std::function<bool()> hook) const { m_busyHook = std::move(hook); }

    // Runs SQL text without parameters (one or more statements), e.g. a schema script.
    void executeScript(const QString& sql);

    // Transaction state shared by every dataset and statement of this connection.
    bool inTransaction() const;
    void beginTransaction();
    // A commit another connection's read lock refuses throws and leaves the transaction open,
    // with its locks, to be committed again or rolled back.
    void commit();
    void rollback();
    // Begins a transaction that holds the file's write lock until rollback() or close(), so that
    // no other connection writes meanwhile. A file another connection is writing throws an Error
    // that names it as locked by another program, and so does one another program has moved,
    // replaced or removed since it was opened; a file opened only for reading is held with a
    // read lock, which keeps other writers from committing.
    void reserveForWriting();

    const Catalogue& catalogue(); // loaded on first use after open
    void invalidateCatalogue() { m_catalogueLoaded = false; }

    qint64 lastInsertRowId() const;

    // Writes a compacted copy of the whole database to `target` (which must not exist), keyed by
    // `key`. A failure removes the partial target and throws.
    void exportTo(const QString& target, const QString& key);
    // The same into `target`, an empty file the caller made (a work file it puts in place later):
    // the committed logbook as every reader sees it, also where changes are still in a WAL file
    // or a writer's unfinished change is undone first. A file that is not empty is refused.
    void exportInto(const QString& target, const QString& key);

    // Copies the file's bytes as they are (still encrypted) to `target`, under a read lock so that
    // no write lands halfway: a consistent snapshot to check without holding the file. `stop` is
    // polled between chunks; when it answers true the copy ends, the lock is released and
    // Error::Kind::Aborted is thrown. A failed copy removes `target` and throws.
    void snapshotTo(const QString& target, const std::function<bool()>& stop);

    // The engine's quick check of the whole file (every page read once and decrypted). Returns
    // its findings in the engine's words; empty when the file is sound. A page that cannot be
    // read or decrypted is a finding, not an error. `stop` is polled while the check runs; when
    // it answers true the check ends and throws Error::Kind::Aborted, as it does when a writer
    // keeps the file locked longer than the busy wait. Any thread that owns this
    // connection (a check of its own connection on a worker).
    QStringList quickCheck(const std::function<bool()>& stop);

    // Error for the engine's last failure on this connection, naming the SQL text.
    Error lastError(const QString& sql, int rc) const;

private:
    friend class Transaction;
    // Throws unless the database is open and outside a transaction, as an export needs.
    void requireExportable() const;
    void exportAll(const QString& target, const QString& key);
    // Transaction control: runs like executeScript but keeps the catalogue, since it does not
    // change the schema (callers may hold catalogue entries across a transaction).
    void executeControl(const QString& sql);

    sqlite3* m_db = nullptr;
    int m_folder = -1; // held open while the file is named through it (a path too long)
    // Tells other programs the file is open, for as long as it is (see LogbookInUse).
    std::unique_ptr<platform::sys::TLogbookOpenMark> m_mark;
    QString m_path;
    Catalogue m_catalogue;
    bool m_catalogueLoaded = false;
    mutable std::function<bool()> m_busyHook;
};

// A unit of work: commit() makes it permanent; leaving the scope without commit rolls it back.
// Nests inside an open transaction of the connection (as a savepoint). One that began the
// connection's transaction and cannot commit (another connection reads the file) is rolled back
// whole before commit() throws, so that no lock and no open transaction stay behind in which
// later work would never be committed; a nested one leaves its outer transaction open.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

private:
    // Ends what this transaction began; the outermost ends the connection's transaction.
    int undo();

    Connection& m_connection;
    QString m_name;
    bool m_outermost = false;
    bool m_done = false;
};

// Text comparison of the collation FLTEXT: case-insensitive with non-ASCII letters folded, and
// accented letters sorted with their base letter ("Äpfel" next to "apfel").
int compareFolded(const QString& a, const QString& b);
// LIKE with % and _ on case-folded text; `escape` (0 = none) quotes the next pattern character.
bool likeFolded(const QString& pattern, const QString& text, QChar escape = QChar());

} // namespace platform::db

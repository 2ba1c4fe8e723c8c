#include "platform/db/Connection.h"

#include "platform/db/Statement.h"
#include "platform/fileread/RegularFile.h"
#include "platform/sys/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace platform::db {

namespace {

bool isAscii(QStringView s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Letters without their accents, case folded: "Äpfel" -> "apfel".
QString baseLetters(QStringView s) {
    const QString decomposed = s.toString().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    return out;
}

int foldedCompare(QStringView a, QStringView b) {
    if (isAscii(a) && isAscii(b))
        return a.compare(b, Qt::CaseInsensitive);
    // Accents sort with their base letter; words that differ only in accents keep a fixed order.
    const int primary = QStringView(baseLetters(a)).compare(baseLetters(b), Qt::CaseInsensitive);
    return primary != 0 ? primary : a.compare(b, Qt::CaseInsensitive);
}

int collateFolded(void*, int lenA, const void* a, int lenB, const void* b) {
    const int r = foldedCompare(QStringView(static_cast<const char16_t*>(a), lenA / 2),
                                QStringView(static_cast<const char16_t*>(b), lenB / 2));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

QString valueText16(sqlite3_value* v) {
    const void* p = sqlite3_value_text16(v);
    const int bytes = sqlite3_value_bytes16(v);
    return p ? QString(reinterpret_cast<const QChar*>(p), bytes / 2) : QString();
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    QChar escape;
    if (argc == 3) {
        const QString e = valueText16(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.at(0);
    }
    sqlite3_result_int(ctx, likeFolded(valueText16(argv[0]), valueText16(argv[1]), escape));
}

QString fileName(const QString& path) {
    return QFileInfo(path).fileName();
}

Error lockedError(const QString& path) {
    return Error(Error::Kind::General,
                 QStringLiteral("The file '%1' is locked by another program; try again when "
                                "that program has finished with it.")
                     .arg(fileName(path)));
}

// The engine takes a file name of at most 512 bytes made absolute, and makes its journal's and
// WAL's names from it. A longer one is named through its folder held open: "/proc/self/fd/N/NAME"
// is the same file, and so are the names made from it. The name to give the engine, with the
// folder's descriptor in `folder` (-1 when the path is given as it is); empty when the path
// cannot be named so.
QByteArray enginePath(const QString& path, int* folder) {
    constexpr qsizetype kEngineLimit = 512 - 16; // room for "-journal" and the like
    *folder = -1;
    const QFileInfo info(path);
    const QByteArray absolute = QFile::encodeName(info.absoluteFilePath());
    if (absolute.size() <= kEngineLimit)
        return QFile::encodeName(path);
    const int fd = ::open(QFile::encodeName(info.absolutePath()).constData(),
                          O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return QFile::encodeName(path); // the engine names why the file does not open
    const QByteArray named =
        "/proc/self/fd/" + QByteArray::number(fd) + '/' + QFile::encodeName(info.fileName());
    // Without /proc (or with a name too long still) the path cannot be named so.
    struct stat st {};
    if (named.size() > kEngineLimit ||
        ::stat(("/proc/self/fd/" + QByteArray::number(fd)).constData(), &st) != 0) {
        ::close(fd);
        return {};
    }
    *folder = fd;
    return named;
}

// The engine refuses every change to a file another program moved, replaced or removed since it
// was opened ("read-only"): the change would land in a file no one sees any more.
const char* const kMovedText = "the logbook file was moved, replaced or removed by another "
                               "program: changes cannot be stored; open the logbook again";

Error pathTooLong(const QString& path) {
    return Error(Error::Kind::General,
                 QStringLiteral("The file '%1' cannot be opened: its path is too long.")
                     .arg(fileName(path)));
}

// A path as the engine is given it, with the folder held open for as long as it is needed.
class EngineName {
public:
    explicit EngineName(const QString& path) : Native(enginePath(path, &m_folder)) {
        if (Native.isEmpty())
            throw pathTooLong(path);
    }
    ~EngineName() {
        if (m_folder >= 0)
            ::close(m_folder);
    }
    EngineName(const EngineName&) = delete;
    EngineName& operator=(const EngineName&) = delete;
    // The folder's descriptor, now the caller's to close (-1 when none was opened).
    int release() { return std::exchange(m_folder, -1); }

    const QByteArray Native;

private:
    int m_folder = -1;
};

bool isBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

} // namespace

int compareFolded(const QString& a, const QString& b) {
    return foldedCompare(a, b);
}

bool likeFolded(const QString& pattern, const QString& text, QChar escape) {
    // Tokens: 0 = literal, 1 = any one character, 2 = any sequence.
    struct Token {
        int kind;
        char32_t ch;
    };
    std::vector<Token> tokens;
    tokens.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (!escape.isNull() && c == escape && i + 1 < pattern.size()) {
            tokens.push_back({0, QChar::toCaseFolded(pattern.at(++i).unicode())});
        } else if (c == QLatin1Char('%')) {
            if (tokens.empty() || tokens.back().kind != 2)
                tokens.push_back({2, 0});
        } else if (c == QLatin1Char('_')) {
            tokens.push_back({1, 0});
        } else {
            tokens.push_back({0, QChar::toCaseFolded(c.unicode())});
        }
    }
    // Greedy matching with one backtrack point: linear in practice, O(n*m) at worst.
    size_t t = 0, p = 0, starP = SIZE_MAX, starT = 0;
    const size_t n = size_t(text.size());
    while (t < n) {
        const char32_t c = QChar::toCaseFolded(text.at(qsizetype(t)).unicode());
        if (p < tokens.size() && tokens[p].kind == 2) {
            starP = p++;
            starT = t;
        } else if (p < tokens.size() && (tokens[p].kind == 1 || tokens[p].ch == c)) {
            ++p;
            ++t;
        } else if (starP != SIZE_MAX) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < tokens.size() && tokens[p].kind == 2)
        ++p;
    return p == tokens.size();
}

Connection::Connection() = default;

Connection::~Connection() {
    close();
}

Error Connection::lastError(const QString& sql, int rc) const {
    const int primary = rc & 0xff;
    Error::Kind kind = Error::Kind::General;
    if (primary == SQLITE_CONSTRAINT)
        kind = Error::Kind::Constraint;
    else if (primary == SQLITE_NOTADB)
        kind = Error::Kind::NotADatabase;
    // After a keyed open, a page that fails to decrypt is damage, as a broken structure is.
    if ((primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) && m_db)
        return Error(Error::Kind::Damaged,
                     QStringLiteral("a part of the file is damaged and cannot be read"), sql,
                     QString::fromUtf8(sqlite3_errmsg(m_db)));
    QString text =
        m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // The causes a user can mend are told in words of the file, not of the database engine.
    if (isBusy(rc) && m_db)
        return Error(kind, lockedError(m_path).message(), sql, text);
    if (rc == SQLITE_READONLY_DBMOVED ||
        (primary == SQLITE_READONLY && m_db &&
         sqlite3_extended_errcode(m_db) == SQLITE_READONLY_DBMOVED)) {
        kind = Error::Kind::Storage;
        text = QString::fromLatin1(kMovedText);
    } else if (primary == SQLITE_READONLY) {
        kind = Error::Kind::Storage;
        text = QStringLiteral("the file is read-only, or its folder may not be written");
    } else if (primary == SQLITE_FULL) {
        kind = Error::Kind::Storage;
        text = QStringLiteral("the disk is full");
    } else if (primary == SQLITE_IOERR) {
        kind = Error::Kind::Storage;
        text = QStringLiteral("the disk could not be read or written");
    } else if (primary == SQLITE_ERROR && Error::namesMissingPart(text)) {
        kind = Error::Kind::Missing;
    } else if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
        // The engine's words name the table and column: the log keeps them, callers word them.
        return Error(Error::Kind::Duplicate,
                     QStringLiteral("an entry with the same key is already in the logbook"), sql,
                     text);
    }
    return Error(kind, text, sql);
}

void Connection::open(const QString& path, const QString& key, OpenMode mode) {
    close();
    // Something else of that name (a pipe, a device, a folder) is named for what it is, in every
    // mode: the engine would wait on a pipe for a writer.
    if (const QString kind = platform::fileread::KindOf(path); !kind.isEmpty())
        throw Error(Error::Kind::General,
                    QStringLiteral("'%1' is %2, not a regular file.").arg(path, kind));
    if (mode == OpenMode::Existing && !QFileInfo(path).isFile())
        throw Error(Error::Kind::General,
                    QStringLiteral("The file '%1' does not exist.").arg(fileName(path)));
    const int flags =
        mode == OpenMode::ReadOnly
            ? SQLITE_OPEN_READONLY
            : SQLITE_OPEN_READWRITE | (mode == OpenMode::Create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* db = nullptr;
    // Its folder is closed on every way out but success, when the connection keeps it.
    EngineName native(path);
    // Marked before the engine opens it, so that no program puts another file in its place
    // between the two.
    auto mark = std::make_unique<platform::sys::TLogbookOpenMark>(native.Native);
    int rc = sqlite3_open_v2(native.Native.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        throw Error(Error::Kind::General,
                    QStringLiteral("The file '%1' cannot be opened: %2").arg(fileName(path), text));
    }
    // A second's wait for another connection's lock (also for the key check below, which reads),
    // as a busy timeout would, but telling the busy hook first; longer while the hook says the
    // holder lets go soon.
    sqlite3_busy_handler(
        db,
        [](void* self, int count) -> int {
            constexpr int kStepMs = 5, kLimitMs = 1000, kHolderLimitMs = 30000;
            const auto& hook = static_cast<const Connection*>(self)->m_busyHook;
            const int waited = count * kStepMs;
            if (count == 0 && hook)
                hook();
            if (waited >= kHolderLimitMs || (waited >= kLimitMs && !(hook && hook())))
                return 0;
            sqlite3_sleep(kStepMs);
            return 1;
        },
        this);
    // A file only read may come from anywhere: no schema it carries is trusted to run code, and
    // the engine refuses what could corrupt it.
    if (mode == OpenMode::ReadOnly) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
#ifdef SQLITE_DBCONFIG_DEFENSIVE
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
#endif
#ifdef SQLITE_DBCONFIG_TRUSTED_SCHEMA
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
#endif
    }
    QByteArray k = key.toUtf8();
    rc = sqlite3_key_v2(db, "main", k.constData(), int(k.size()));
    k.fill('\0');
    // Larger pages: a dive row with its profile spans fewer pages, each decrypted on reading.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (isBusy(rc)) {
        sqlite3_close(db);
        throw lockedError(path);
    }
    // A writer's unfinished change beside the file (a journal to roll back, a WAL to recover)
    // that this user may not write: the engine reads nothing until a user who may has opened it.
    const int extended = sqlite3_extended_errcode(db);
    if (extended == SQLITE_READONLY_ROLLBACK || extended == SQLITE_READONLY_RECOVERY) {
        sqlite3_close(db);
        throw Error(Error::Kind::General,
                    QStringLiteral("The logbook '%1' cannot be opened: beside it is an unfinished "
                                   "change of a program that ended while writing it ('%2'), which "
                                   "only a user who may write the logbook can undo.")
                        .arg(fileName(path), fileName(path) + (extended == SQLITE_READONLY_ROLLBACK
                                                                   ? QStringLiteral("-journal")
                                                                   : QStringLiteral("-wal"))));
    }
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        throw Error((rc & 0xff) == SQLITE_NOTADB ? Error::Kind::NotADatabase : Error::Kind::General,
                    QStringLiteral("The file '%1' is not a logbook or cannot be opened with the "
                                   "logbook key.")
                        .arg(fileName(path)));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_create_collation_v2(db, "FLTEXT", SQLITE_UTF16_ALIGNED, nullptr, collateFolded,
                                nullptr);
    sqlite3_create_function(db, "like", 2, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                            likeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                            likeFunction, nullptr, nullptr);
    // A file the engine made only now is marked now.
    if (!mark->Held())
        mark = std::make_unique<platform::sys::TLogbookOpenMark>(native.Native);
    m_mark = std::move(mark);
    m_db = db;
    m_folder = native.release();
    m_path = path;
    m_catalogueLoaded = false;
}

void Connection::snapshotTo(const QString& target, const std::function<bool()>& stop) {
    if (!m_db)
        throw Error(Error::Kind::Usage, QStringLiteral("The database is not open."));
    // A deferred transaction that has read holds the shared lock until it ends: no writer can
    // commit while the bytes are copied.
    if (sqlite3_exec(m_db, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw Error(Error::Kind::Aborted, QStringLiteral("The file is in use: ") + reason);
    }
    const auto release =
        qScopeGuard([this] { sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr); });
    QFile out(target);
    auto fail = [&](Error::Kind kind, const QString& text) {
        out.close();
        QFile::remove(target);
        throw Error(kind, text);
    };
    // Read through the engine's own handle of the file: opening and closing another one would
    // drop every lock this process holds on the logbook (a change under way on another
    // connection).
    sqlite3_file* in = nullptr;
    sqlite3_int64 size = 0;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &in) != SQLITE_OK || !in ||
        !in->pMethods || in->pMethods->xFileSize(in, &size) != SQLITE_OK ||
        !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(Error::Kind::Storage,
             QStringLiteral("The logbook could not be copied for its check."));
    constexpr qint64 kChunk = 1 << 20;
    QByteArray chunk;
    for (sqlite3_int64 at = 0; at < size; at += chunk.size()) {
        if (stop())
            fail(Error::Kind::Aborted, QStringLiteral("The copy gave way."));
        chunk.resize(qsizetype(std::min<sqlite3_int64>(kChunk, size - at)));
        if (in->pMethods->xRead(in, chunk.data(), int(chunk.size()), at) != SQLITE_OK)
            fail(Error::Kind::Storage,
                 QStringLiteral("The logbook could not be read for its check."));
        if (out.write(chunk) != chunk.size())
            fail(Error::Kind::Storage,
                 QStringLiteral("The copy for the check could not be written."));
    }
}

QStringList Connection::quickCheck(const std::function<bool()>& stop) {
    if (!m_db)
        throw Error(Error::Kind::Usage, QStringLiteral("The database is not open."));
    const auto poll = [](void* stopFn) -> int {
        return (*static_cast<const std::function<bool()>*>(stopFn))() ? 1 : 0;
    };
    sqlite3_progress_handler(m_db, 1000, poll, const_cast<std::function<bool()>*>(&stop));
    const auto unhook =
        qScopeGuard([this] { sqlite3_progress_handler(m_db, 0, nullptr, nullptr); });
    const char* sql = "PRAGMA quick_check";
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr);
    QStringList findings;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const QString row =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            if (row != QLatin1String("ok"))
                findings << row;
        }
    }
    // The engine's words of a failure, before finalizing resets them.
    const QString failure = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(st);
    if (rc == SQLITE_DONE)
        return findings;
    const int primary = rc & 0xff;
    if (primary == SQLITE_INTERRUPT)
        throw Error(Error::Kind::Aborted, QStringLiteral("The check was cancelled."));
    // A writer held the file longer than the busy wait: the check did not run to its end.
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw Error(Error::Kind::Aborted, QStringLiteral("The check gave way to a write."));
    // A page whose authentication fails or whose structure is broken stops the engine's check.
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        findings << failure;
        return findings;
    }
    throw Error(Error::Kind::General, failure, QString::fromLatin1(sql));
}

void Connection::close() {
    if (!m_db)
        return;
    // Statements still open would keep the file busy; closing v2 defers until they finish.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_mark.reset();
    if (m_folder >= 0)
        ::close(m_folder);
    m_folder = -1;
    m_path.clear();
    m_catalogue.clear();
    m_catalogueLoaded = false;
}

void Connection::executeScript(const QString& sql) {
    if (!m_db)
        throw Error(Error::Kind::Usage, QStringLiteral("The database is not open."));
    const QByteArray text = sql.toUtf8();
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, text.constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    m_catalogueLoaded = false;
    if (rc != SQLITE_OK)
        throw lastError(sql.size() > 200 ? sql.left(200) + QStringLiteral("...") : sql, rc);
}

void Connection::executeControl(const QString& sql) {
    if (!m_db)
        throw Error(Error::Kind::Usage, QStringLiteral("The database is not open."));
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_exec(m_db, text.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw lastError(sql, rc);
}

bool Connection::inTransaction() const {
    return m_db && !sqlite3_get_autocommit(m_db);
}

void Connection::beginTransaction() {
    executeControl(QStringLiteral("BEGIN"));
}

void Connection::reserveForWriting() {
    if (!m_db)
        throw Error(Error::Kind::Usage, QStringLiteral("The database is not open."));
    int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_READONLY) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        rc = sqlite3_exec(m_db, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr,
                          nullptr);
    }
    // The engine tells a moved file only when a change is written: by then the user's edit
    // would be lost.
    int moved = 0;
    if (rc == SQLITE_OK &&
        (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved))
        return;
    const Error failure = moved ? Error(Error::Kind::Storage, QString::fromLatin1(kMovedText))
                          : isBusy(rc) ? lockedError(m_path)
                                       : lastError(QStringLiteral("BEGIN"), rc);
    if (inTransaction())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw failure;
}

void Connection::commit() {
    executeControl(QStringLiteral("COMMIT"));
}

void Connection::rollback() {
    if (inTransaction()) {
        m_catalogueLoaded = false; // schema changes of the transaction are undone too
        executeControl(QStringLiteral("ROLLBACK"));
    }
}

const Catalogue& Connection::catalogue() {
    if (!m_db)
        throw Error(Error::Kind::Usage, QStringLiteral("The database is not open."));
    if (!m_catalogueLoaded) {
        try {
            m_catalogue.load(m_db);
        } catch (const Error& e) {
            // A file another program keeps locked is named so, as every statement names it.
            const int rc = sqlite3_extended_errcode(m_db);
            if (isBusy(rc))
                throw lastError(e.statement(), rc);
            throw;
        }
        m_catalogueLoaded = true;
    }
    return m_catalogue;
}

qint64 Connection::lastInsertRowId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

void Connection::exportTo(const QString& target, const QString& key) {
    requireExportable();
    if (QFileInfo::exists(target))
        throw Error(Error::Kind::General,
                    QStringLiteral("The file '%1' already exists.").arg(fileName(target)));
    // The engine creates attached files only on connections opened for creating; an empty file
    // reads as an empty database.
    QFile created(target);
    if (!created.open(QIODevice::NewOnly | QIODevice::WriteOnly))
        throw Error(Error::Kind::General,
                    QStringLiteral("The file '%1' cannot be created.").arg(fileName(target)));
    created.close();
    created.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    try {
        exportAll(target, key);
    } catch (...) {
        QFile::remove(target);
        throw;
    }
}

void Connection::requireExportable() const {
    if (!m_db)
        throw Error(Error::Kind::Usage, QStringLiteral("The database is not open."));
    if (inTransaction())
        throw Error(Error::Kind::Usage,
                    QStringLiteral("A database cannot be compacted inside a transaction."));
}

void Connection::exportInto(const QString& target, const QString& key) {
    requireExportable();
    if (QFileInfo(target).size() != 0)
        throw Error(Error::Kind::General,
                    QStringLiteral("The file '%1' is not empty.").arg(fileName(target)));
    exportAll(target, key);
}

void Connection::exportAll(const QString& target, const QString& key) {
    const EngineName native(target);
    bool attached = false;
    try {
        Statement attach(*this, QStringLiteral("ATTACH DATABASE :file AS fl_export KEY :key"));
        attach.bind(QStringLiteral("file"), QString::fromLocal8Bit(native.Native));
        attach.bind(QStringLiteral("key"), key);
        attach.execute();
        attached = true;
        executeScript(QStringLiteral("PRAGMA fl_export.cipher_page_size = 4096"));
        Statement exportAll(*this, QStringLiteral("SELECT sqlcipher_export('fl_export')"));
        exportAll.execute();
        attached = false;
        executeScript(QStringLiteral("DETACH DATABASE fl_export"));
    } catch (...) {
        // A writer that kept the file through the busy wait: named as every reader names it.
        const bool locked = isBusy(sqlite3_extended_errcode(m_db));
        if (attached)
            sqlite3_exec(m_db, "DETACH DATABASE fl_export", nullptr, nullptr, nullptr);
        if (locked)
            throw lockedError(m_path);
        throw;
    }
}

Transaction::Transaction(Connection& connection)
    : m_connection(connection), m_outermost(!connection.inTransaction()) {
    static int counter = 0;
    m_name = QStringLiteral("fl_tx%1").arg(++counter);
    m_connection.executeControl(QStringLiteral("SAVEPOINT ") + m_name);
}

Transaction::~Transaction() {
    if (!m_done && m_connection.isOpen())
        undo();
}

int Transaction::undo() {
    m_done = true;
    m_connection.m_catalogueLoaded = false;
    if (!m_connection.inTransaction()) // the engine has undone it already
        return SQLITE_OK;
    // Releasing the outermost savepoint commits, which another connection's read lock refuses: a
    // plain ROLLBACK ends the transaction and its locks without needing the file to itself.
    const QByteArray sql = (m_outermost ? QStringLiteral("ROLLBACK")
                                        : QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(m_name))
                               .toUtf8();
    return sqlite3_exec(m_connection.handle(), sql.constData(), nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    if (m_done)
        throw Error(Error::Kind::Usage, QStringLiteral("The transaction has already ended."));
    // A failed write (a full disk, a file-size limit) can make the engine undo the whole
    // transaction by itself; the savepoint is gone with it.
    if (!m_connection.inTransaction()) {
        m_done = true;
        m_connection.m_catalogueLoaded = false;
        throw Error(Error::Kind::Storage,
                    QStringLiteral("The logbook undid the whole change after the error before: "
                                   "none of it was stored."));
    }
    const QString sql = QStringLiteral("RELEASE ") + m_name;
    const int rc =
        sqlite3_exec(m_connection.handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        m_done = true;
        return;
    }
    const Error failure = m_connection.lastError(sql, rc);
    // The engine keeps a transaction whose commit failed open, with its locks: left so, it would
    // keep the file from every other program and swallow all later work of this connection.
    if (m_outermost)
        undo();
    throw failure;
}

void Transaction::rollback() {
    if (m_done)
        return;
    const int rc = undo();
    if (rc != SQLITE_OK)
        throw m_connection.lastError(QStringLiteral("ROLLBACK"), rc);
}

} // namespace platform::db

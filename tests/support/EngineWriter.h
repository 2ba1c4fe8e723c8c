#pragma once
// Another program writing a logbook, as the tests need it: one that ended in the middle of its
// work (killed), leaving its journal or WAL file beside the logbook, and one that is still at it.
// Each runs in a child process that talks to the database engine directly.
// Callers close their own connections to the file first: the engine's locks are per process.

#include <QByteArray>
#include <QFile>
#include <QString>
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace enginetest {

// A change left hot by a writer killed mid-transaction: the pages it spilled are in the file,
// the old ones in its journal. The first dive is deleted, every remark and a few hundred
// buddies ("UNC...") are written.
inline const char* const kUnfinishedChange =
    "PRAGMA cache_size = 2; BEGIN;"
    "UPDATE Dives SET Remarks = hex(randomblob(4000));"
    "DELETE FROM Dives WHERE DiveNumber = (SELECT MIN(DiveNumber) FROM Dives);"
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 300) "
    "INSERT INTO Buddy (Text, Notes) SELECT 'UNC' || x, hex(randomblob(2000)) FROM c;";

// Committed changes still in the WAL file: dive 9999 added, no checkpoint.
inline const char* const kChangeInWal =
    "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
    "INSERT INTO Dives (DiveNumber, Date, Immersion, MaxDepth, DiveTime) "
    "VALUES (9999, 45000, 0.4, 12.5, 0.03);";

namespace detail {

// In the child: opens `path` keyed with `key` (pages of 4096 bytes) and runs `sql`; the result.
inline int runInChild(const QByteArray& path, const QByteArray& key, const QByteArray& sql) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_key(db, key.constData(), int(key.size()));
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    return rc;
}

} // namespace detail

// Runs `sql` on the logbook in a child that then ends without a word to the engine, as a
// writer killed there would. True when the statements ran.
inline bool EndWriterAfter(const QString& path, const QString& key, const QByteArray& sql) {
    const QByteArray file = QFile::encodeName(path), k = key.toUtf8();
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(detail::runInChild(file, k, sql) == SQLITE_OK ? 0 : 1);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A writer that keeps the logbook: `sql` runs in a child that keeps its connection, and any
// transaction `sql` left open, until the object ends.
class THeldLogbook {
public:
    THeldLogbook(const QString& path, const QString& key, const QByteArray& sql) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        const QByteArray file = QFile::encodeName(path), k = key.toUtf8();
        Pid = ::fork();
        if (Pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const char ran = detail::runInChild(file, k, sql) == SQLITE_OK ? '1' : '0';
            (void)!::write(ready[1], &ran, 1);
            char end = 0;
            (void)!::read(release[0], &end, 1); // returns when the parent lets go
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        Release = release[1];
        char ran = 0;
        Held = Pid > 0 && ::read(ready[0], &ran, 1) == 1 && ran == '1';
        ::close(ready[0]);
    }
    ~THeldLogbook() {
        if (Release >= 0)
            ::close(Release);
        if (Pid > 0)
            ::waitpid(Pid, nullptr, 0);
    }
    THeldLogbook(const THeldLogbook&) = delete;
    THeldLogbook& operator=(const THeldLogbook&) = delete;

    bool Held = false; // the statements ran and the child holds the file

private:
    pid_t Pid = -1;
    int Release = -1;
};

} // namespace enginetest

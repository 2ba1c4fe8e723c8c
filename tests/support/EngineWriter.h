#pragma once
// Another program writing a logbook, as the tests need it: one that ended in the middle of its
// work (killed), leaving its journal or WAL file beside the logbook, and one that is still at it.
// Each is the database engine's own shell (sqlcipher) in a process of its own, so no engine state
// or lock of the test's process is shared with it.

#include <QByteArray>
#include <QProcess>
#include <QString>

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

inline QByteArray keyed(const QString& key, const QByteArray& sql) {
    return "PRAGMA key = '" + key.toUtf8() + "'; PRAGMA cipher_page_size = 4096;\n" + sql + "\n";
}

} // namespace detail

// Runs `sql` on the logbook, then the shell is killed, as a writer killed there would be. True
// when the statements ran.
inline bool EndWriterAfter(const QString& path, const QString& key, const QByteArray& sql) {
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), {path});
    if (!shell.waitForStarted(30000))
        return false;
    shell.write(detail::keyed(key, sql) + ".shell kill -KILL $PPID\n");
    shell.closeWriteChannel();
    return shell.waitForFinished(60000) && shell.exitStatus() == QProcess::CrashExit &&
           !shell.readAllStandardError().contains("Error");
}

// A writer that keeps the logbook: `sql` runs in the shell, which keeps its connection, and any
// transaction `sql` left open, until the object ends.
class THeldLogbook {
public:
    THeldLogbook(const QString& path, const QString& key, const QByteArray& sql) {
        Shell.start(QStringLiteral("sqlcipher"), {path});
        if (!Shell.waitForStarted(30000))
            return;
        Shell.write(detail::keyed(key, sql) + "SELECT 'HELD';\n");
        QByteArray out;
        while (!out.contains("HELD") && Shell.waitForReadyRead(30000))
            out += Shell.readAllStandardOutput();
        Held = out.contains("HELD") && !Shell.readAllStandardError().contains("Error");
    }
    ~THeldLogbook() {
        Shell.closeWriteChannel(); // the shell ends at the end of its input
        if (!Shell.waitForFinished(30000))
            Shell.kill();
    }
    THeldLogbook(const THeldLogbook&) = delete;
    THeldLogbook& operator=(const THeldLogbook&) = delete;

    bool Held = false; // the statements ran and the shell holds the file

private:
    QProcess Shell;
};

} // namespace enginetest

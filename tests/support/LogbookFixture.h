#pragma once
// Small logbooks for tests, built from the template logbook of the build.

#include "core/base/AppContext.h"
#include "core/base/DatabasePassword.h"
#include "core/data/DataModul.h"
#include "platform/db/Statement.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

inline QString BinDir() {
    return QString::fromLocal8Bit(qgetenv("FL_BIN_DIR"));
}

// Copies the template to `path` and opens a connection on it.
inline void MakeLogbook(const QString& path, platform::db::Connection& db) {
    QFile::remove(path);
    QFile::copy(QDir(BinDir()).filePath("FLLog.cfg"), path);
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    db.open(path, QString::fromLatin1(DefaultDatabasePassword));
}

// The data module the context owns, opened on `file` from the program folder of the build, as the
// program has it after start-up; null when the logbook does not open (the prompts say why).
inline TDiveData* OpenContextLogbook(TAppContext& context, const QString& file) {
    TDiveData* data = Own(context.DiveData, std::make_unique<TDiveData>(context));
    context.SetProgramFolder(BinDir());
    return data->OpenLogbook(file) ? data : nullptr;
}

inline void Exec(platform::db::Connection& db, const QString& sql,
                 std::initializer_list<std::pair<const char*, QVariant>> params = {}) {
    platform::db::Statement st(db, sql);
    for (const auto& [name, value] : params)
        st.bind(QString::fromLatin1(name), value);
    st.execute();
}

// A new logbook at `file` from the template, with `setup` run on it, opened as the context's data
// module (see OpenContextLogbook).
inline TDiveData* OpenNewContextLogbook(TAppContext& context, const QString& file,
                                        std::initializer_list<QString> setup = {}) {
    {
        platform::db::Connection db;
        MakeLogbook(file, db);
        for (const QString& sql : setup)
            Exec(db, sql);
    }
    return OpenContextLogbook(context, file);
}

// Flips one byte `fromEnd` bytes before the end of the file, as a bad sector or a broken copy
// leaves it: in an encrypted logbook the page holding it no longer decrypts.
inline bool FlipByteFromEnd(const QString& path, qint64 fromEnd) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const qint64 at = f.size() - fromEnd;
    f.seek(at);
    const char byte = f.read(1).at(0);
    f.seek(at);
    return f.write(QByteArray(1, char(byte ^ 0x10))) == 1;
}

// Flips one bit in the middle of the page where `table` starts (its root page), as a bad sector
// leaves it: in an encrypted logbook that page no longer decrypts, while the schema and the other
// tables still read. False when the table is not in the file or the file cannot be written.
inline bool FlipBitInTablePage(const QString& path, const QString& table) {
    qint64 page = 0, pageSize = 0;
    {
        platform::db::Connection db;
        db.open(path, QString::fromLatin1(DefaultDatabasePassword));
        platform::db::Statement root(
            db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND "
                               "name = :t"));
        root.bind(QStringLiteral("t"), table);
        if (!root.step())
            return false;
        page = root.value(0).toLongLong();
        platform::db::Statement size(db, QStringLiteral("PRAGMA page_size"));
        if (!size.step())
            return false;
        pageSize = size.value(0).toLongLong();
    }
    QFile f(path);
    if (page < 1 || pageSize < 512 || !f.open(QIODevice::ReadWrite) || f.size() < page * pageSize)
        return false;
    const qint64 at = (page - 1) * pageSize + pageSize / 2;
    f.seek(at);
    const char byte = f.read(1).at(0);
    f.seek(at);
    return f.write(QByteArray(1, char(byte ^ 0x01))) == 1;
}

// A logbook of two dives at `path` with one bit flipped where the dive table starts (see
// FlipBitInTablePage): the file opens and its version reads, its dive rows do not. The dives
// matter: the list of an empty table is read from its indexes alone, never from that page.
inline bool MakeLogbookWithDamagedDivePage(const QString& path) {
    {
        platform::db::Connection db;
        MakeLogbook(path, db);
        Exec(db, QStringLiteral("INSERT INTO Dives (Idx, DiveNumber) VALUES (1, 1), (2, 2)"));
    }
    return FlipBitInTablePage(path, QStringLiteral("Dives"));
}

#pragma once
// Small logbooks for tests, built from the template logbook of the build.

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

inline void Exec(platform::db::Connection& db, const QString& sql,
                 std::initializer_list<std::pair<const char*, QVariant>> params = {}) {
    platform::db::Statement st(db, sql);
    for (const auto& [name, value] : params)
        st.bind(QString::fromLatin1(name), value);
    st.execute();
}

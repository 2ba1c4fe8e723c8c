// Builds a logbook from the schema script: mklogbook <schema.sql> <output> [<copy> ...].
// Used by the build to make the template logbook; the output is keyed with the built-in
// database password so that every logbook made from it opens with the same key.

#include "core/base/DatabasePassword.h"
#include "platform/db/Connection.h"

#include <QFile>
#include <QString>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: mklogbook <schema.sql> <output> [<copy> ...]\n");
        return 2;
    }
    QFile script(QString::fromLocal8Bit(argv[1]));
    if (!script.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "mklogbook: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString sql = QString::fromUtf8(script.readAll());
    const QString output = QString::fromLocal8Bit(argv[2]);
    const QString work = output + QStringLiteral(".tmp");
    QFile::remove(work);
    try {
        platform::db::Connection db;
        db.open(work, QString::fromLatin1(DefaultDatabasePassword),
                platform::db::Connection::OpenMode::Create);
        db.executeScript(sql);
        db.close();
    } catch (const platform::db::Error& e) {
        QFile::remove(work);
        std::fprintf(stderr, "mklogbook: %s\n", e.what());
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const QString target = QString::fromLocal8Bit(argv[i]);
        QFile::remove(target);
        if (!QFile::copy(work, target)) {
            std::fprintf(stderr, "mklogbook: cannot write %s\n", argv[i]);
            QFile::remove(work);
            return 1;
        }
    }
    QFile::remove(work);
    return 0;
}

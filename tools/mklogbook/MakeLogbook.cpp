// Builds a logbook from the schema script: mklogbook <schema.sql> <output> [<copy> ...].
// Used by the build to make the template logbook; the output is keyed with the built-in
// database password so that every logbook made from it opens with the same key.

#include "args/CommandLine.h"
#include "args/FileSizeLimit.h"
#include "core/base/DatabasePassword.h"
#include "platform/db/Connection.h"

#include <QFile>
#include <QString>
#include <cstdio>

int main(int argc, char* argv[]) {
    toolargs::ReportFileSizeLimitAsWriteError();
    toolargs::TCommandLine args(argc, argv, "usage: mklogbook <schema.sql> <output> [<copy> ...]\n",
                                {}, 2, -1);
    if (args.Exit)
        return *args.Exit;
    QFile script(QString::fromLocal8Bit(args.Files[0].c_str()));
    if (!script.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "mklogbook: cannot read %s\n", args.Files[0].c_str());
        return 1;
    }
    const QString sql = QString::fromUtf8(script.readAll());
    const QString output = QString::fromLocal8Bit(args.Files[1].c_str());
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
    for (std::size_t i = 1; i < args.Files.size(); ++i) {
        const QString target = QString::fromLocal8Bit(args.Files[i].c_str());
        QFile::remove(target);
        if (!QFile::copy(work, target)) {
            std::fprintf(stderr, "mklogbook: cannot write %s\n", args.Files[i].c_str());
            QFile::remove(work);
            return 1;
        }
    }
    QFile::remove(work);
    return 0;
}

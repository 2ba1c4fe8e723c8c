// Builds a logbook from the schema script: mklogbook <schema.sql> <output> [<copy> ...].
// Used by the build to make the template logbook; the output is keyed with the built-in
// database password so that every logbook made from it opens with the same key.

#include "args/CommandLine.h"
#include "args/FileSizeLimit.h"
#include "args/InputFile.h"
#include "args/WorkLogbook.h"
#include "core/base/DatabasePassword.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Connection.h"
#include "platform/db/SystemError.h"
#include "platform/sys/FileReplace.h"

#include <QFile>
#include <QString>
#include <cstdio>

int main(int argc, char* argv[]) {
    toolargs::ReportFileSizeLimitAsWriteError();
    toolargs::TCommandLine args(argc, argv, "usage: mklogbook <schema.sql> <output> [<copy> ...]\n",
                                {}, 2, -1);
    if (args.Exit)
        return *args.Exit;
    const QString schema = QString::fromLocal8Bit(args.Files[0].c_str());
    for (std::size_t i = 1; i < args.Files.size(); ++i) {
        const QString target = QString::fromLocal8Bit(args.Files[i].c_str());
        if (platform::sys::SameFile(schema, target)) {
            std::fprintf(stderr, "mklogbook: %s is the same file as %s; nothing was written\n",
                         qPrintable(target), qPrintable(schema));
            return 1;
        }
    }
    // The schema is a few dozen kilobytes of SQL.
    const std::optional<QByteArray> script = toolargs::ReadInputFile("mklogbook", schema, 16 << 20);
    if (!script)
        return 1;
    const QString sql = QString::fromUtf8(*script);
    const QString output = QString::fromLocal8Bit(args.Files[1].c_str());
    // Built in a work file beside the output; the output and the copies are each replaced
    // whole, so a failure leaves the old files as they were and no temporary file.
    platform::sys::TWorkFile work(output);
    if (const platform::sys::TFileReplace started = work.Start({}); !started.Ok()) {
        std::fprintf(stderr, "mklogbook: %s\n", qPrintable(started.Message(output)));
        return 1;
    }
    platform::db::Connection db;
    try {
        toolargs::OpenWorkLogbook(db, work.Path(), output,
                                  QString::fromLatin1(DefaultDatabasePassword),
                                  platform::db::Connection::OpenMode::Create);
        db.executeScript(sql);
        // A script that makes no table (an empty file) makes no logbook.
        if (db.catalogue().tableNames(false).isEmpty()) {
            std::fprintf(stderr, "mklogbook: %s makes no table; nothing was written\n",
                         qPrintable(schema));
            return 1;
        }
        db.close();
    } catch (const platform::db::Error& e) {
        const QString reason = platform::db::SystemReason(db);
        if (e.kind() == platform::db::Error::Kind::Storage)
            std::fprintf(stderr, "mklogbook: cannot write %s (%s)\n", qPrintable(output),
                         qPrintable(reason.isEmpty() ? e.message() : reason));
        else
            std::fprintf(stderr, "mklogbook: %s\n", qPrintable(e.message()));
        return 1;
    }
    // A build's file, read by everyone like any new file: the template is no user's logbook.
    QFile built(work.Path());
    built.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                         QFileDevice::ReadOther);
    if (!built.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "mklogbook: cannot read %s (%s)\n", qPrintable(work.Path()),
                     qPrintable(built.errorString()));
        return 1;
    }
    const QByteArray bytes = built.readAll();
    for (std::size_t i = 2; i < args.Files.size(); ++i) {
        const QString target = QString::fromLocal8Bit(args.Files[i].c_str());
        if (const platform::sys::TFileReplace written = platform::sys::ReplaceFile(target, bytes);
            !written.Ok()) {
            std::fprintf(stderr, "mklogbook: %s\n", qPrintable(written.Message(target)));
            return 1;
        }
    }
    if (const platform::sys::TFileReplace renamed = work.Commit(); !renamed.Ok()) {
        std::fprintf(stderr, "mklogbook: %s\n", qPrintable(renamed.Message(output)));
        return 1;
    }
    return 0;
}

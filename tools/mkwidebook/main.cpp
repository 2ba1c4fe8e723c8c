// mkwidebook: a copy of a logbook in which every text holds its longest value, for checking that
// printouts and windows keep such texts inside their frames. Every text column of every table is
// filled to its length with wide letters; long texts (remarks, notes) get many lines and one word
// longer than any line; every dive names a site, location, suit, conditions and tank, and has
// four buddies, gear items, activities, types and fish, all of the longest names. One transaction.
//
//   mkwidebook SOURCE TARGET
//
// Exit status 0 on success, 1 with a message when the logbook cannot be written, 2 on bad usage.

#include "args/CommandLine.h"
#include "args/FileSizeLimit.h"
#include "args/InputFile.h"
#include "args/WorkLogbook.h"
#include "core/base/DatabasePassword.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/SystemError.h"
#include "platform/sys/FileReplace.h"

#include <QString>
#include <QStringList>
#include <cstdio>

namespace {

namespace db = platform::db;

// The rows every dive is linked to, one per related table.
constexpr int kFirstWideRow = 9001;
constexpr int kWideRows = 4;

// Forty lines of prose and one word of 300 letters.
QString LongText() {
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("Line %1 of the remarks: a long drift along the wall with a "
                                "shoal of jacks overhead and a turtle asleep under the ledge")
                     .arg(i);
    lines.insert(20, QString(300, QLatin1Char('M')));
    return lines.join(QLatin1Char('\n'));
}

bool IsLookup(const db::TableInfo& table) {
    return !table.isView && table.hasIntegerKey && table.column(QStringLiteral("Text")) &&
           !table.column(QStringLiteral("DiveIdx"));
}

void FillTexts(db::Connection& connection, const db::TableInfo& table) {
    for (const db::ColumnInfo& column : table.columns) {
        if (column.type != db::FieldType::Text && column.type != db::FieldType::Memo)
            continue;
        const QString quoted = db::quoteIdentifier(column.name);
        if (column.type == db::FieldType::Memo) {
            db::Statement update(connection, QStringLiteral("UPDATE %1 SET %2 = :t")
                                                 .arg(db::quoteIdentifier(table.name), quoted));
            update.bind("t", LongText());
            update.execute();
            continue;
        }
        // Each row its own number at the end, from its row id, where the column has room.
        const QString wide = QStringLiteral("'%1'").arg(QString(column.size, QLatin1Char('W')));
        connection.executeScript(
            QStringLiteral("UPDATE %1 SET %2 = CASE WHEN length(rowid) < %4 THEN "
                           "substr(%3, 1, %4 - length(rowid)) || rowid ELSE %3 END")
                .arg(db::quoteIdentifier(table.name), quoted, wide)
                .arg(column.size));
    }
}

} // namespace

int main(int argc, char** argv) {
    toolargs::ReportFileSizeLimitAsWriteError();
    toolargs::TCommandLine args(argc, argv, "usage: mkwidebook SOURCE TARGET\n", {}, 2, 2);
    if (args.Exit)
        return *args.Exit;
    const QString source = QString::fromLocal8Bit(args.Files[0].c_str());
    const QString target = QString::fromLocal8Bit(args.Files[1].c_str());
    if (platform::sys::SameFile(source, target)) {
        std::fprintf(stderr, "mkwidebook: %s is the same file as %s; nothing was written\n",
                     qPrintable(target), qPrintable(source));
        return 1;
    }
    // Built in a work file beside the target, renamed over it only when whole: a failure leaves
    // the old target as it was and no partial or temporary file.
    if (!toolargs::IsRegularInput("mkwidebook", source))
        return 1;
    platform::sys::TWorkFile work(target);
    if (const platform::sys::TFileReplace started = work.Start({}); !started.Ok()) {
        std::fprintf(stderr, "mkwidebook: %s\n", qPrintable(started.Message(target)));
        return 1;
    }
    db::Connection connection;
    try {
        toolargs::CopyLogbook(source, work.Path(), QString::fromLatin1(DefaultDatabasePassword));
        toolargs::OpenWorkLogbook(connection, work.Path(), source,
                                  QString::fromLatin1(DefaultDatabasePassword));
        db::Transaction tx(connection);
        const db::Catalogue& catalogue = connection.catalogue();
        // An empty file opens as a database without tables: no logbook to widen.
        if (!catalogue.hasTable(QStringLiteral("Dives"))) {
            std::fprintf(stderr, "mkwidebook: %s is not a logbook; nothing was written\n",
                         qPrintable(source));
            return 1;
        }
        QStringList lookups;
        for (const QString& name : catalogue.tableNames(false))
            if (IsLookup(*catalogue.table(name)))
                lookups << catalogue.table(name)->name;
        // The rows the dives are linked to, then every text of every table at its longest.
        for (const QString& name : lookups) {
            const db::TableInfo& table = *catalogue.table(name);
            for (int row = kFirstWideRow; row < kFirstWideRow + kWideRows; ++row) {
                db::Statement insert(
                    connection, QStringLiteral("INSERT OR IGNORE INTO %1 (\"Idx\") VALUES (:i)")
                                    .arg(db::quoteIdentifier(table.name)));
                insert.bind("i", row);
                insert.execute();
            }
        }
        for (const QString& name : catalogue.tableNames(false))
            FillTexts(connection, *catalogue.table(name));
        // Every dive and site points at the first wide row of each table it names
        // (SiteIdx, Tank1Idx, ...).
        for (const QString& owner : {QStringLiteral("Dives"), QStringLiteral("Site")}) {
            const db::TableInfo* table = catalogue.table(owner);
            if (!table)
                continue;
            for (const db::ColumnInfo& column : table->columns) {
                QString named = column.name;
                if (!named.endsWith(QLatin1String("Idx")) || named == QLatin1String("Idx"))
                    continue;
                named.chop(3);
                while (!named.isEmpty() && named.back().isDigit())
                    named.chop(1);
                if (!lookups.contains(named, Qt::CaseInsensitive))
                    continue;
                db::Statement update(connection, QStringLiteral("UPDATE %1 SET %2 = :i")
                                                     .arg(db::quoteIdentifier(table->name),
                                                          db::quoteIdentifier(column.name)));
                update.bind("i", kFirstWideRow);
                update.execute();
            }
        }
        // Four of each related kind on every dive.
        for (const QString& name : catalogue.tableNames(false)) {
            if (!name.endsWith(QLatin1String("Relation"), Qt::CaseInsensitive))
                continue;
            const db::TableInfo& relation = *catalogue.table(name);
            connection.executeScript(
                QStringLiteral("DELETE FROM %1").arg(db::quoteIdentifier(relation.name)));
            for (int row = kFirstWideRow; row < kFirstWideRow + kWideRows; ++row)
                connection.executeScript(
                    QStringLiteral("INSERT INTO %1 (\"DiveIdx\", \"Idx\") SELECT \"Idx\", %2 "
                                   "FROM \"Dives\"")
                        .arg(db::quoteIdentifier(relation.name))
                        .arg(row));
        }
        tx.commit();
    } catch (const platform::db::Error& e) {
        // A write the system refused is named with the system's reason; the engine's words
        // and its statement are not for the user.
        const QString reason = platform::db::SystemReason(connection);
        if (e.kind() == platform::db::Error::Kind::Storage)
            std::fprintf(stderr, "mkwidebook: cannot write %s (%s)\n", qPrintable(target),
                         qPrintable(reason.isEmpty() ? e.message() : reason));
        else
            std::fprintf(stderr, "mkwidebook: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkwidebook: %s\n", e.what());
        return 1;
    }
    connection.close();
    if (const platform::sys::TFileReplace renamed = work.Commit(); !renamed.Ok()) {
        std::fprintf(stderr, "mkwidebook: %s\n", qPrintable(renamed.Message(target)));
        return 1;
    }
    return 0;
}

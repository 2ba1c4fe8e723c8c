/*
 * Builds the insert and update statement texts from a row's column names, in TDiveRow::Values()
 * order. Parameters are numbered by position, so values bound in that same order match.
 */
#include "core/store/DiveRowStatements.h"

#include "platform/db/Catalogue.h"

#include <QStringList>

// Column names come from the typed Dives columns, never from input.
QString InsertDiveSql(const TDiveRow& row) {
    QStringList names, params;
    for (const QString& name : row.Values().keys()) {
        // The parameter is numbered before its name is appended, so the first column gets :p0.
        params << QStringLiteral(":p%1").arg(names.size());
        names << platform::db::quoteIdentifier(name);
    }
    return QStringLiteral(R"(INSERT INTO "Dives" (%1) VALUES (%2))")
        .arg(names.join(QLatin1Char(',')), params.join(QLatin1Char(',')));
}

QString WriteDiveColumnsSql(const TDiveRow& row) {
    QStringList sets;
    for (const QString& name : row.Values().keys())
        sets << platform::db::quoteIdentifier(name) + QStringLiteral(" = :p%1").arg(sets.size());
    return QStringLiteral(R"(UPDATE "Dives" SET %1 WHERE "Idx" = :idx)")
        .arg(sets.join(QLatin1Char(',')));
}

/*
 * Builds the note that names columns left off a page, joined with commas, with no-break spaces
 * inside each title.
 */
#include "print/LeftOutColumns.h"

namespace print {

QString LeftOutColumnsText(const QStringList& titles) {
    QStringList whole;
    for (const QString& title : titles)
        whole << QString(title).replace(QLatin1Char(' '), QChar(0xA0));
    return QStringLiteral("No room on the page for the columns: ") +
           whole.join(QStringLiteral(", "));
}

} // namespace print

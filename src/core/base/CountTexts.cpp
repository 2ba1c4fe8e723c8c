/*
 * Count phrases: the number, a blank, then the singular noun for exactly 1 and the plural for any
 * other count.
 */
#include "core/base/CountTexts.h"

QString CountText(qint64 count, const char* one, const char* many) {
    return QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(count == 1 ? one : many);
}

QString DivesExportedText(qint64 count) {
    return CountText(count, "dive", "dives") + QStringLiteral(" exported.");
}

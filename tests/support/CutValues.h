#pragma once
// A value cut by an ellipsis, read from the printed text alone: a date, number, depth or time
// begins with a digit (after blanks and a sign), where the free texts of the fixtures begin with
// letters (their numbers at the end). A printed value is never cut; free text may be.

#include <QString>

namespace test_support {

inline bool IsCutValue(const QString& printed) {
    if (!printed.contains(QChar(0x2026)))
        return false;
    qsizetype i = 0;
    while (i < printed.size() && (printed[i].isSpace() || printed[i] == QLatin1Char('-') ||
                                  printed[i] == QLatin1Char('+')))
        ++i;
    return i < printed.size() && printed[i].isDigit();
}

} // namespace test_support

/*
 * Turns a date and time of day into a 32-bit counter clamped to the int32 range, and cuts a
 * free-text name list into items whose first character is upper-cased.
 */
#include "core/data/PelagrinImportRules.h"

#include "platform/time/DateTime.h"

#include <cmath>
#include <cstdint>

namespace {

bool isSeparator(QChar c) {
    return c == u'&' || c == u'+' || c == u',' || c == u';';
}

} // namespace

// Date and time of day are added as days before TimeCounterOf measures them from OlderFormatEpoch;
// the negated comparison also catches NaN, which returns INT32_MIN like a counter below the range.
std::int32_t OlderFormatTimeCounter(double date, double immersion) {
    const double counter = TimeCounterOf(immersion + date, OlderFormatEpoch);
    // A date far outside the product's years must not overflow the 32-bit column.
    if (!(counter >= INT32_MIN))
        return INT32_MIN;
    return counter > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(counter);
}

QStringList PelagrinNameItems(const QString& text, bool buddies) {
    QString list = text;
    if (buddies)
        list.replace(QStringLiteral(" and "), QStringLiteral(","), Qt::CaseInsensitive);
    QStringList items;
    QString item;
    // Ends the current item: empty and single-space items are dropped, a kept item gets its first
    // character upper-cased, and the buffer is cleared for the next item either way.
    auto finish = [&] {
        if (!item.isEmpty() && item != QStringLiteral(" ")) {
            item[0] = item[0].toUpper();
            items << item;
        }
        item.clear();
    };
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        if (isSeparator(c)) {
            finish();
            continue;
        }
        // A space after a space is skipped, so "ann  lee" becomes "Ann lee"; a single leading
        // space stays, so "ann & bob" gives "Ann " and " bob", whose first character is the space.
        if (c == u' ' && !item.isEmpty() && item.back() == u' ')
            continue;
        item += c;
    }
    // Flushes the last item, which has no separator after it.
    finish();
    return items;
}

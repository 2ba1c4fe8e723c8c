/*
 * Turns the JSON text of a selection into TSelectCriteria, checking each value against the logbook
 * the way the dialog's controls would. ReadSelectCriteria parses the text, refuses anything but an
 * object and any key given twice, then passes the root object to read, which visits each key with
 * the helpers above it. A helper that meets a bad value calls refuse. Its TRefusal unwinds to the
 * one catch in ReadSelectCriteria and becomes the reading's Error. The formats are filled while
 * reading, so the final SelectionRefusal check sees the JSON's length unit.
 */
#include "logbook/divelist/SelectCriteriaJson.h"

#include "platform/json/RepeatedJsonKey.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace {

// The message of a refused value. It is thrown only by refuse and caught only in
// ReadSelectCriteria, so the first bad value ends the whole reading.
struct TRefusal {
    QString Text;
};

// The message reads caption, colon, reason, e.g. "Remarks: a text is expected."
[[noreturn]] void refuse(const QString& caption, const QString& why) {
    throw TRefusal{caption + QStringLiteral(": ") + why};
}

// With a decimal separator a number may have a fraction, written with that separator.
QString textOf(const QString& caption, const QJsonValue& v, QChar decimalSeparator = QChar()) {
    // A string passes exactly as written, without trimming. Any JSON type other than a string or
    // number reaches the refusal.
    if (v.isString())
        return v.toString();
    // A whole number stands for its digits, however many (the edit takes any number of them).
    const double d = v.toDouble(-1);
    // Writes the digits with no exponent or fraction: 45 gives "45", and 1e20 gives all 21 digits.
    // A negative number fails d >= 0 and is refused.
    if (v.isDouble() && std::isfinite(d) && d >= 0 && d == std::floor(d))
        return QString::number(d, 'f', 0);
    // Reached only for a non-negative number with a fraction, and only when a separator is given.
    // For example, 12.5 with ',' gives "12,5", and the shortest form keeps 0.1 as "0.1".
    if (!decimalSeparator.isNull() && v.isDouble() && std::isfinite(d) && d >= 0)
        return QString::number(d, 'f', QLocale::FloatingPointShortest)
            .replace(QLatin1Char('.'), decimalSeparator);
    refuse(caption, decimalSeparator.isNull()
                        ? QStringLiteral("a text or a whole number is expected.")
                        : QStringLiteral("a text or a number is expected."));
}

// Both sides are optional, so {} passes; any other key is refused by its name.
QJsonObject rangeObject(const QString& caption, const QJsonValue& v) {
    if (!v.isObject())
        refuse(caption, QStringLiteral("an object with \"From\" and \"To\" is expected."));
    const QJsonObject o = v.toObject();
    for (const QString& key : o.keys())
        if (key != QLatin1String("From") && key != QLatin1String("To"))
            refuse(caption, QStringLiteral("unknown field \"%1\".").arg(key));
    return o;
}

// A side the object lacks keeps TSelectRange's default, yet check still sees it, so a checker has
// to accept that default.
TSelectRange range(const QString& caption, const QJsonValue& v,
                   const std::function<void(const QString&)>& check,
                   QChar decimalSeparator = QChar()) {
    const QJsonObject o = rangeObject(caption, v);
    TSelectRange r;
    if (o.contains(QLatin1String("From")))
        r.From = textOf(caption, o.value(QLatin1String("From")), decimalSeparator);
    if (o.contains(QLatin1String("To")))
        r.To = textOf(caption, o.value(QLatin1String("To")), decimalSeparator);
    // Both sides are converted before either is checked, so a From of the wrong type is refused
    // before a To that would fail its check.
    check(r.From);
    check(r.To);
    return r;
}

// The refusal's caption and reason for the first key given twice in one object.
std::optional<std::pair<QString, QString>> repeatedKey(const QByteArray& json) {
    // With a one-element path the repeated key is itself the caption. Otherwise the first element
    // names the criterion and the last names the key repeated inside it.
    const std::optional<QStringList> path = platform::json::RepeatedJsonKey(json);
    if (!path)
        return std::nullopt;
    if (path->size() == 1)
        return std::pair{path->back(), QStringLiteral("the key is given twice.")};
    return std::pair{path->front(), QStringLiteral("\"%1\" is given twice.").arg(path->back())};
}

// Every row of the text, in table order (a text two rows share names both).
std::vector<qint64> keysOfText(platform::db::Connection& db, const QString& caption,
                               const char* table, const QString& text) {
    // The text must match a row exactly, case and blanks included; the Idx of every matching row
    // is kept.
    std::vector<qint64> keys;
    for (const TLookupItem& item : LookupItems(db, QString::fromLatin1(table)))
        if (item.Text == text)
            keys.push_back(item.Idx);
    if (keys.empty())
        refuse(caption, QStringLiteral("\"%1\" is not in the list.").arg(text));
    return keys;
}

std::optional<qint64> diveNumber(const QJsonObject& o, const char* key,
                                 const std::vector<qint64>& numbers) {
    const QJsonValue v = o.value(QLatin1String(key));
    // Only an absent side stays unset; a null or any other value goes on to the checks and is
    // refused.
    if (v.isUndefined())
        return std::nullopt;
    // The fallback -1.5 is not whole, so a value that is not a number fails the floor test as well
    // as isDouble.
    const double d = v.toDouble(-1.5);
    // Outside this range the conversion below has no defined result.
    constexpr double kLimit = 9.0e18;
    // The negated comparison also catches NaN. For example, 3.0 passes as 3, while 3.5 and the
    // string "3" are refused.
    if (!v.isDouble() || !(std::abs(d) < kLimit) || d != std::floor(d))
        refuse(QStringLiteral("Number"), QStringLiteral("a dive number is expected."));
    const qint64 n = qint64(d);
    if (std::find(numbers.begin(), numbers.end(), n) == numbers.end())
        refuse(QStringLiteral("Number"), QStringLiteral("the logbook has no dive %1.").arg(n));
    return n;
}

// Each root key is handled on its own, and a key that matches no criterion is refused, so a
// misspelt caption is not skipped.
TSelectCriteria read(const QJsonObject& root, platform::db::Connection& db, TSelectFormats& f) {
    TSelectCriteria c;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QString key = it.key();
        const QJsonValue v = it.value();
        if (key == QLatin1String("Length unit")) {
            const QString unit = v.toString();
            // A value that is not a string reads as empty here and is refused like any other unit.
            if (unit != QLatin1String("m") && unit != QLatin1String("ft"))
                refuse(key, QStringLiteral("\"m\" or \"ft\" is expected."));
            // The unit lands in the caller's formats ("ft" as 1, "m" as 0), which the reading
            // returns even when it is refused later.
            f.LengthUnit = unit == QLatin1String("ft") ? 1 : 0;
        } else if (key == QLatin1String("Number")) {
            const QJsonObject o = rangeObject(key, v);
            const std::vector<qint64> numbers = AllDiveNumbers(db);
            // As the dialog's lists: a side not picked is their first or last number, the
            // lowest or the highest whatever order the dives were stored in.
            std::optional<qint64> from = diveNumber(o, "From", numbers);
            std::optional<qint64> to = diveNumber(o, "To", numbers);
            // With no dives, any given side was already refused, so both stay unset. With numbers
            // 5, 3 and 9 and only To 5, the range becomes 3 to 5.
            if (!numbers.empty()) {
                from = from.value_or(*std::min_element(numbers.begin(), numbers.end()));
                to = to.value_or(*std::max_element(numbers.begin(), numbers.end()));
            }
            c.Number = {from, to};
        } else if (key == QLatin1String("Date")) {
            c.Date = range(key, v, [&](const QString& text) {
                // Blanks alone are empty; no dive was made before the common era.
                const QString t = text.trimmed();
                // A blank or empty side passes. " 2021-03-04 " is accepted once trimmed, and the
                // refusal quotes the trimmed text.
                const QDate d = QDate::fromString(t, kCriteriaDateFormat);
                if (!t.isEmpty() && !(d.isValid() && d.year() > 0))
                    refuse(key, QStringLiteral("\"%1\" is not a date (YYYY-MM-DD).").arg(t));
            });
        } else if (key == QLatin1String("Dive Time")) {
            // Read, and refused naming the key, as the dialog's Apply reads them.
            c.DiveTime = range(
                key, v, [](const QString&) {}, f.DecimalSeparator);
        } else if (key == QLatin1String("Max Depth")) {
            // As with the dive time, the text is not checked here: any text or non-negative number
            // passes, with fractions written using the formats' decimal separator.
            c.MaxDepth = range(
                key, v, [](const QString&) {}, f.DecimalSeparator);
        } else if (key == QLatin1String("Remarks")) {
            if (!v.isString())
                refuse(key, QStringLiteral("a text is expected."));
            c.Remarks = v.toString();
        } else {
            bool known = false;
            // Lookup captions are tried first, and the relation loop runs only when none matched,
            // so a caption found in both is read as a lookup.
            for (int i = 0; i < kSelectLookupCount && !known; ++i) {
                const TSelectLookupInfo& info = LookupInfo(TSelectLookup(i));
                if (key != QLatin1String(info.Caption))
                    continue;
                known = true;
                if (!v.isString())
                    refuse(key, QStringLiteral("a text is expected."));
                // A lookup keeps every row carrying the text, unlike the relations below, which
                // keep one.
                c.Lookup[i] = keysOfText(db, key, info.Table, v.toString());
            }
            for (int i = 0; i < kSelectRelationCount && !known; ++i) {
                const TSelectRelationInfo& info = RelationInfo(TSelectRelation(i));
                if (key != QLatin1String(info.Caption))
                    continue;
                known = true;
                if (!v.isArray())
                    refuse(key, QStringLiteral("a list of texts is expected."));
                // An empty array gives an empty list, and a text listed twice is pushed twice.
                std::vector<qint64> keys;
                for (const QJsonValue item : v.toArray()) {
                    if (!item.isString())
                        refuse(key, QStringLiteral("a list of texts is expected."));
                    // A checked item is one row: of two rows of a text, the first, as the
                    // dialog's list finds it again.
                    keys.push_back(keysOfText(db, key, info.Table, item.toString()).front());
                }
                c.Checked[i] = keys;
            }
            if (!known)
                refuse(key, QStringLiteral("the dialog has no such criterion."));
        }
    }
    return c;
}

} // namespace

// The date format is set first, so a refused reading still carries it; Criteria is set only when
// every stage passes.
TCriteriaReading ReadSelectCriteria(const QByteArray& json, platform::db::Connection& db) {
    TCriteriaReading r;
    r.Formats.DateFormat = kCriteriaDateFormat;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        r.Error = QStringLiteral("The criteria are no JSON object: %1").arg(error.errorString());
        return r;
    }
    if (!doc.isObject()) {
        r.Error = QStringLiteral("The criteria are no JSON object: the text is a JSON array.");
        return r;
    }
    // Runs after the parse and object checks, so it only ever scans a well-formed object.
    if (const auto repeated = repeatedKey(json)) {
        r.Error = repeated->first + QStringLiteral(": ") + repeated->second;
        return r;
    }
    try {
        const TSelectCriteria criteria = read(doc.object(), db, r.Formats);
        // At this point r.Formats holds the JSON's length unit; a refusal here leaves Criteria
        // unset.
        if (const auto refusal = SelectionRefusal(criteria, r.Formats)) {
            r.Error = *refusal;
            return r;
        }
        r.Criteria = criteria;
    } catch (const TRefusal& refusal) {
        r.Error = refusal.Text;
    }
    return r;
}

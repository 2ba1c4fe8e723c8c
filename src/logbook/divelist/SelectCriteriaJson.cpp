#include "logbook/divelist/SelectCriteriaJson.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <functional>

namespace {

struct TRefusal {
    QString Text;
};

[[noreturn]] void refuse(const QString& caption, const QString& why) {
    throw TRefusal{caption + QStringLiteral(": ") + why};
}

QString textOf(const QString& caption, const QJsonValue& v) {
    if (v.isString())
        return v.toString();
    if (v.isDouble() && v.toDouble() == double(qint64(v.toDouble())))
        return QString::number(qint64(v.toDouble()));
    refuse(caption, QStringLiteral("a text is expected."));
}

QJsonObject rangeObject(const QString& caption, const QJsonValue& v) {
    if (!v.isObject())
        refuse(caption, QStringLiteral("an object with \"From\" and \"To\" is expected."));
    const QJsonObject o = v.toObject();
    for (const QString& key : o.keys())
        if (key != QLatin1String("From") && key != QLatin1String("To"))
            refuse(caption, QStringLiteral("unknown field \"%1\".").arg(key));
    return o;
}

TSelectRange range(const QString& caption, const QJsonValue& v,
                   const std::function<void(const QString&)>& check) {
    const QJsonObject o = rangeObject(caption, v);
    TSelectRange r;
    if (o.contains(QLatin1String("From")))
        r.From = textOf(caption, o.value(QLatin1String("From")));
    if (o.contains(QLatin1String("To")))
        r.To = textOf(caption, o.value(QLatin1String("To")));
    check(r.From);
    check(r.To);
    return r;
}

qint64 keyOfText(platform::db::Connection& db, const QString& caption, const char* table,
                 const QString& text) {
    for (const TLookupItem& item : LookupItems(db, QString::fromLatin1(table)))
        if (item.Text == text)
            return item.Idx;
    refuse(caption, QStringLiteral("\"%1\" is not in the list.").arg(text));
}

std::optional<qint64> diveNumber(const QJsonObject& o, const char* key,
                                 const std::vector<qint64>& numbers) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return std::nullopt;
    const double d = v.toDouble(-1.5);
    const qint64 n = qint64(d);
    if (!v.isDouble() || double(n) != d)
        refuse(QStringLiteral("Number"), QStringLiteral("a dive number is expected."));
    if (std::find(numbers.begin(), numbers.end(), n) == numbers.end())
        refuse(QStringLiteral("Number"), QStringLiteral("the logbook has no dive %1.").arg(n));
    return n;
}

TSelectCriteria read(const QJsonObject& root, platform::db::Connection& db, TSelectFormats& f) {
    TSelectCriteria c;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QString key = it.key();
        const QJsonValue v = it.value();
        if (key == QLatin1String("Length unit")) {
            const QString unit = v.toString();
            if (unit != QLatin1String("m") && unit != QLatin1String("ft"))
                refuse(key, QStringLiteral("\"m\" or \"ft\" is expected."));
            f.LengthUnit = unit == QLatin1String("ft") ? 1 : 0;
        } else if (key == QLatin1String("Number")) {
            const QJsonObject o = rangeObject(key, v);
            const std::vector<qint64> numbers = AllDiveNumbers(db);
            c.Number = {diveNumber(o, "From", numbers), diveNumber(o, "To", numbers)};
        } else if (key == QLatin1String("Date")) {
            c.Date = range(key, v, [&](const QString& t) {
                if (!t.isEmpty() && !QDate::fromString(t, kCriteriaDateFormat).isValid())
                    refuse(key, QStringLiteral("\"%1\" is not a date (YYYY-MM-DD).").arg(t));
            });
        } else if (key == QLatin1String("Dive Time")) {
            c.DiveTime = range(key, v, [&](const QString& t) {
                if (!IsDiveTimeText(t))
                    refuse(key, QStringLiteral("\"%1\" is not a number of minutes.").arg(t));
            });
        } else if (key == QLatin1String("Max Depth")) {
            c.MaxDepth = range(key, v, [&](const QString& t) {
                if (!IsDepthText(t, f.DecimalSeparator))
                    refuse(key, QStringLiteral("\"%1\" is not a depth.").arg(t));
            });
        } else if (key == QLatin1String("Remarks")) {
            if (!v.isString())
                refuse(key, QStringLiteral("a text is expected."));
            c.Remarks = v.toString();
        } else {
            bool known = false;
            for (int i = 0; i < kSelectLookupCount && !known; ++i) {
                const TSelectLookupInfo& info = LookupInfo(TSelectLookup(i));
                if (key != QLatin1String(info.Caption))
                    continue;
                known = true;
                if (!v.isString())
                    refuse(key, QStringLiteral("a text is expected."));
                c.Lookup[i] = keyOfText(db, key, info.Table, v.toString());
            }
            for (int i = 0; i < kSelectRelationCount && !known; ++i) {
                const TSelectRelationInfo& info = RelationInfo(TSelectRelation(i));
                if (key != QLatin1String(info.Caption))
                    continue;
                known = true;
                if (!v.isArray())
                    refuse(key, QStringLiteral("a list of texts is expected."));
                std::vector<qint64> keys;
                for (const QJsonValue item : v.toArray()) {
                    if (!item.isString())
                        refuse(key, QStringLiteral("a list of texts is expected."));
                    keys.push_back(keyOfText(db, key, info.Table, item.toString()));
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

TCriteriaReading ReadSelectCriteria(const QByteArray& json, platform::db::Connection& db) {
    TCriteriaReading r;
    r.Formats.DateFormat = kCriteriaDateFormat;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        r.Error = QStringLiteral("The criteria are no JSON object: %1").arg(error.errorString());
        return r;
    }
    try {
        r.Criteria = read(doc.object(), db, r.Formats);
    } catch (const TRefusal& refusal) {
        r.Error = refusal.Text;
    }
    return r;
}

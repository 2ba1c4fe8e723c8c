#include "logbook/divelist/DiveSelection.h"

#include "platform/db/Statement.h"
#include "platform/time/DateTime.h"

#include <QDate>
#include <QStringList>
#include <set>

namespace {

constexpr TSelectLookupInfo kLookups[kSelectLookupCount] = {
    {"Location", "Location"}, {"Site", "Site"},
    {"Platform", "Platform"}, {"Water", "Water"},
    {"Bottom", "Bottom"},     {"Weather", "Weather"},
    {"Surface", "Surface"},   {"Underwater", "Underwater"},
    {"Suit", "Suit"}};

constexpr TSelectRelationInfo kRelations[kSelectRelationCount] = {
    {"Buddies", "Buddy", "BuddyRelation"},
    {"Gear", "Gear", "GearRelation"},
    {"Activities", "Activity", "ActivityRelation"},
    {"Type", "Type", "TypeRelation"},
    {"Fish", "Fish", "FishRelation"}};

// Stored times and depths are floating point: a value equal to a bound as the user reads it may
// lie a rounding step beyond it.
constexpr double kMinuteSlack = 1e-6; // of a minute
constexpr double kDepthSlack = 1e-6;  // metres
constexpr double kFeet = 0.3048;

class TClauseBuilder {
public:
    void Add(const QString& condition) { m_conditions << condition; }
    QString Bind(const QString& name, const QVariant& value) {
        const QString key = QLatin1Char(':') + name;
        m_values.insert(key, value);
        return key;
    }
    TSelectionClause Result() const {
        if (m_conditions.isEmpty())
            return {NoDiveClause(), {}};
        return {QStringLiteral("WHERE ") + m_conditions.join(QStringLiteral(" AND ")), m_values};
    }

private:
    QStringList m_conditions;
    QVariantMap m_values;
};

std::optional<qint64> readInteger(const QString& text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// LIKE reads "%" and "_" as wildcards; the escape character makes them plain.
QString likeLiteral(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

void addNumber(TClauseBuilder& b, const TSelectCriteria& c) {
    const auto& [from, to] = *c.Number;
    // An unset From is the lowest number: no lower bound.
    const qint64 low = from.value_or(std::numeric_limits<qint64>::min());
    const qint64 high = to && (!from || *to >= *from) ? *to : low;
    if (!from && !to) {
        b.Add(QStringLiteral("Dives.DiveNumber = (SELECT MIN(DiveNumber) FROM Dives)"));
        return;
    }
    b.Add(QStringLiteral("Dives.DiveNumber BETWEEN %1 AND %2")
              .arg(b.Bind(QStringLiteral("numberFrom"), low),
                   b.Bind(QStringLiteral("numberTo"), high)));
}

void addDate(TClauseBuilder& b, const TSelectRange& r, const TSelectFormats& f,
             const QDate& today) {
    QString fromText = r.From.trimmed(), toText = r.To.trimmed();
    if (fromText.isEmpty())
        fromText = today.toString(f.DateFormat);
    if (toText.isEmpty())
        toText = fromText;
    auto day = [&f](const QString& text) -> qint64 {
        const QDate d = QDate::fromString(text, f.DateFormat);
        return d.isValid() ? DayOf(d) : 0;
    };
    // A dive's date may carry a time of day: the whole of the last day counts.
    b.Add(QStringLiteral("Dives.Date >= %1 AND Dives.Date < %2")
              .arg(b.Bind(QStringLiteral("dateFrom"), day(fromText)),
                   b.Bind(QStringLiteral("dateTo"), day(toText) + 1)));
}

void addDiveTime(TClauseBuilder& b, const TSelectRange& r) {
    QString fromText = r.From.trimmed(), toText = r.To.trimmed();
    if (fromText.isEmpty())
        fromText = QStringLiteral("0");
    if (toText.isEmpty())
        toText = fromText;
    auto from = readInteger(fromText), to = readInteger(toText);
    if (!from || !to)
        from = to = 0;
    if (*to < *from)
        to = from;
    // Times are kept as fractions of a day; a bound in minutes covers its whole minute.
    b.Add(QStringLiteral("Dives.DiveTime * 1440 >= %1 AND Dives.DiveTime * 1440 < %2")
              .arg(b.Bind(QStringLiteral("timeFrom"), double(*from) - kMinuteSlack),
                   b.Bind(QStringLiteral("timeTo"), double(*to) + 1 - kMinuteSlack)));
}

void addDepth(TClauseBuilder& b, const TSelectRange& r, const TSelectFormats& f) {
    QString fromText = r.From.trimmed(), toText = r.To.trimmed();
    if (fromText.isEmpty())
        fromText = QStringLiteral("0.0");
    if (toText.isEmpty())
        toText = fromText;
    const bool readable =
        IsDepthText(fromText, f.DecimalSeparator) && IsDepthText(toText, f.DecimalSeparator);
    double from = readable ? FirstNumberIn(fromText, f.DecimalSeparator) : 0;
    double to = readable ? FirstNumberIn(toText, f.DecimalSeparator) : 0;
    if (to < from)
        to = from;
    if (f.LengthUnit == 1) {
        from *= kFeet;
        to *= kFeet;
    }
    b.Add(QStringLiteral("Dives.MaxDepth BETWEEN %1 AND %2")
              .arg(b.Bind(QStringLiteral("depthFrom"), from - kDepthSlack),
                   b.Bind(QStringLiteral("depthTo"), to + kDepthSlack)));
}

void addRelation(TClauseBuilder& b, const TSelectRelationInfo& info,
                 const std::vector<qint64>& keys) {
    const std::set<qint64> distinct(keys.begin(), keys.end());
    if (distinct.empty())
        return;
    const QString table = QString::fromLatin1(info.Table);
    QStringList names;
    int i = 0;
    for (const qint64 key : distinct)
        names << b.Bind(QStringLiteral("%1%2").arg(table.toLower()).arg(i++), key);
    // A dive qualifies when it is linked to every checked item; a repeated link counts once.
    const QString relation = QString::fromLatin1(info.RelationTable);
    b.Add(QStringLiteral("Dives.Idx IN (SELECT %1.DiveIdx FROM %1 WHERE %1.Idx IN (%2) GROUP BY "
                         "%1.DiveIdx HAVING COUNT(DISTINCT %1.Idx) = %3)")
              .arg(relation, names.join(QStringLiteral(", ")),
                   b.Bind(table.toLower() + QStringLiteral("Count"), qint64(distinct.size()))));
}

} // namespace

const TSelectLookupInfo& LookupInfo(TSelectLookup which) {
    return kLookups[int(which)];
}

const TSelectRelationInfo& RelationInfo(TSelectRelation which) {
    return kRelations[int(which)];
}

QString NoDiveClause() {
    return QStringLiteral("WHERE Dives.Idx = -1");
}

TSelectionClause BuildSelectionClause(const TSelectCriteria& criteria,
                                      const TSelectFormats& formats, const QDate& today) {
    TClauseBuilder b;
    if (criteria.Number)
        addNumber(b, criteria);
    if (criteria.Date)
        addDate(b, *criteria.Date, formats, today);
    if (criteria.DiveTime)
        addDiveTime(b, *criteria.DiveTime);
    if (criteria.MaxDepth)
        addDepth(b, *criteria.MaxDepth, formats);
    for (int i = 0; i < kSelectLookupCount; ++i) {
        if (!criteria.Lookup[i])
            continue;
        const QString table = QString::fromLatin1(kLookups[i].Table);
        b.Add(
            QStringLiteral("%1.Idx = %2").arg(table, b.Bind(table.toLower(), *criteria.Lookup[i])));
    }
    for (int i = 0; i < kSelectRelationCount; ++i)
        if (criteria.Checked[i])
            addRelation(b, kRelations[i], *criteria.Checked[i]);
    if (criteria.Remarks) {
        const QString pattern =
            QLatin1Char('%') + likeLiteral(*criteria.Remarks) + QLatin1Char('%');
        QString condition = QStringLiteral("Dives.Remarks LIKE %1 ESCAPE %2")
                                .arg(b.Bind(QStringLiteral("remarks"), pattern),
                                     b.Bind(QStringLiteral("escape"), QStringLiteral("\\")));
        // An empty text finds the dives that have remarks.
        if (criteria.Remarks->isEmpty())
            condition += QStringLiteral(" AND LENGTH(Dives.Remarks) > 0");
        b.Add(condition);
    }
    return b.Result();
}

bool IsDiveTimeText(const QString& text) {
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool IsDepthText(const QString& text, QChar decimalSeparator) {
    int separators = 0;
    for (const QChar c : text) {
        if (c == decimalSeparator)
            ++separators;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return separators <= 1;
}

double FirstNumberIn(const QString& text, QChar decimalSeparator) {
    auto isMark = [decimalSeparator](QChar c) {
        return c == QLatin1Char('.') || c == decimalSeparator;
    };
    auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype i = 0;
    while (i < text.size() && !isDigit(text[i]) && !isMark(text[i]))
        ++i;
    QString number;
    bool mark = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i]))
            number += text[i];
        else if (isMark(text[i]) && !mark) {
            mark = true;
            number += QLatin1Char('.');
        } else
            break;
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok ? v : 0;
}

std::vector<TLookupItem> LookupItems(platform::db::Connection& db, const QString& table) {
    std::vector<TLookupItem> items;
    platform::db::Statement st(db, QStringLiteral("SELECT \"Idx\", \"Text\" FROM %1 ORDER BY rowid")
                                       .arg(platform::db::quoteIdentifier(table)));
    while (st.step())
        items.push_back({st.value(0).toLongLong(), st.value(1).toString()});
    return items;
}

std::vector<qint64> AllDiveNumbers(platform::db::Connection& db) {
    std::vector<qint64> numbers;
    platform::db::Statement st(
        db, QStringLiteral("SELECT \"DiveNumber\" FROM \"Dives\" ORDER BY rowid"));
    while (st.step())
        numbers.push_back(st.value(0).toLongLong());
    return numbers;
}

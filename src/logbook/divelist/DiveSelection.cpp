#include "logbook/divelist/DiveSelection.h"

#include "platform/db/Statement.h"
#include "platform/time/DateTime.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <cmath>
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

// A typed bound in tenths or whole units may lie a rounding step beside its decimal value.
constexpr double kBoundSlack = 1e-9;
constexpr double kMaxSteps = 1e12;
constexpr double kMetresPerFoot = 0.3048;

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

// `shown` floored is the whole number the list shows (minutes, tenths of a metre or feet); it lies
// in from..to exactly when `shown` lies in [from, to + 1).
void addShownRange(TClauseBuilder& b, const QString& shown, const QString& name, qint64 from,
                   qint64 to) {
    b.Add(QStringLiteral("%1 >= %2 AND %1 < %3")
              .arg(shown, b.Bind(name + QStringLiteral("From"), double(from)),
                   b.Bind(name + QStringLiteral("To"), double(to) + 1)));
}

// A depth bound reads as a number when the edit would take it and it has a digit: a bare
// separator does not.
bool isDepthNumber(const QString& text, QChar decimalSeparator) {
    return IsDepthText(text, decimalSeparator) &&
           std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// The number bounds searched: an unset From has no lower bound; To below From is From.
std::pair<std::optional<qint64>, std::optional<qint64>>
searchedNumbers(const std::pair<std::optional<qint64>, std::optional<qint64>>& number) {
    const auto& [from, to] = number;
    return {from, to && (!from || *to >= *from) ? to : from};
}

void addNumber(TClauseBuilder& b, const TSelectCriteria& c) {
    const auto [from, to] = searchedNumbers(*c.Number);
    if (!from && !to) {
        b.Add(QStringLiteral("Dives.DiveNumber = (SELECT MIN(DiveNumber) FROM Dives)"));
        return;
    }
    // An unset From is the lowest number: no lower bound.
    const qint64 low = from.value_or(std::numeric_limits<qint64>::min());
    b.Add(QStringLiteral("Dives.DiveNumber BETWEEN %1 AND %2")
              .arg(b.Bind(QStringLiteral("numberFrom"), low),
                   b.Bind(QStringLiteral("numberTo"), to.value_or(low))));
}

// A date bound in the user's form or the ISO one; none when the text is neither.
std::optional<QDate> readDate(const QString& text, const TSelectFormats& f) {
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, f.DateFormat);
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

TSelectRange searchedDates(const TSelectRange& r, const TSelectFormats& f, const QDate& today) {
    TSelectRange out{r.From.trimmed(), r.To.trimmed()};
    if (out.From.isEmpty())
        out.From = today.toString(f.DateFormat);
    if (out.To.isEmpty())
        out.To = out.From;
    return out;
}

void addDate(TClauseBuilder& b, const TSelectRange& r, const TSelectFormats& f) {
    auto day = [&f](const QString& text) -> qint64 {
        const std::optional<QDate> d = readDate(text, f);
        return d ? DayOf(*d) : 0;
    };
    // A dive's date may carry a time of day: the whole of the last day counts.
    b.Add(QStringLiteral("Dives.Date >= %1 AND Dives.Date < %2")
              .arg(b.Bind(QStringLiteral("dateFrom"), day(r.From)),
                   b.Bind(QStringLiteral("dateTo"), day(r.To) + 1)));
}

TSelectRange searchedMinutes(const TSelectRange& r) {
    TSelectRange out{r.From.trimmed(), r.To.trimmed()};
    if (out.From.isEmpty())
        out.From = QStringLiteral("0");
    if (out.To.isEmpty())
        out.To = out.From;
    const auto from = readInteger(out.From), to = readInteger(out.To);
    if (!from || !to)
        return {QStringLiteral("0"), QStringLiteral("0")};
    if (*to < *from)
        out.To = out.From;
    return out;
}

void addDiveTime(TClauseBuilder& b, const TSelectRange& r) {
    const qint64 from = readInteger(r.From).value_or(0), to = readInteger(r.To).value_or(0);
    // The list shows floor(days x 1440 + 0.5) minutes: compare that very value with the bounds.
    addShownRange(b, QStringLiteral("Dives.DiveTime * 1440 + 0.5"), QStringLiteral("time"), from,
                  to);
}

TSelectRange searchedDepths(const TSelectRange& r, const TSelectFormats& f) {
    TSelectRange out{r.From.trimmed(), r.To.trimmed()};
    if (out.From.isEmpty())
        out.From = QStringLiteral("0") + f.DecimalSeparator + QStringLiteral("0");
    if (out.To.isEmpty())
        out.To = out.From;
    if (!isDepthNumber(out.From, f.DecimalSeparator) || !isDepthNumber(out.To, f.DecimalSeparator))
        return {QStringLiteral("0") + f.DecimalSeparator + QStringLiteral("0"),
                QStringLiteral("0") + f.DecimalSeparator + QStringLiteral("0")};
    if (FirstNumberIn(out.To, f.DecimalSeparator) < FirstNumberIn(out.From, f.DecimalSeparator))
        out.To = out.From;
    return out;
}

void addDepth(TClauseBuilder& b, const TSelectRange& r, const TSelectFormats& f) {
    const double from = FirstNumberIn(r.From, f.DecimalSeparator);
    const double to = std::max(from, FirstNumberIn(r.To, f.DecimalSeparator));
    // The list shows tenths of a metre, floor(m x 10 + 0.5), or whole feet, floor(m / 0.3048 +
    // 0.5): the bounds count in those steps and meet the very value the list shows.
    const bool feet = f.LengthUnit == 1;
    const double steps = feet ? 1 : 10;
    const QString shown = feet ? QStringLiteral("Dives.MaxDepth / %1 + 0.5")
                                     .arg(b.Bind(QStringLiteral("metresPerFoot"), kMetresPerFoot))
                               : QStringLiteral("Dives.MaxDepth * 10 + 0.5");
    // Digits alone may name any size: beyond kMaxSteps no dive is that deep.
    const auto step = [](double v) { return qint64(std::clamp(v, 0.0, kMaxSteps)); };
    addShownRange(b, shown, QStringLiteral("depth"), step(std::ceil(from * steps - kBoundSlack)),
                  step(std::floor(to * steps + kBoundSlack)));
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

TSelectCriteria SearchedCriteria(const TSelectCriteria& criteria, const TSelectFormats& formats,
                                 const QDate& today) {
    TSelectCriteria c = criteria;
    if (c.Number)
        c.Number = searchedNumbers(*c.Number);
    if (c.Date)
        c.Date = searchedDates(*c.Date, formats, today);
    if (c.DiveTime)
        c.DiveTime = searchedMinutes(*c.DiveTime);
    if (c.MaxDepth)
        c.MaxDepth = searchedDepths(*c.MaxDepth, formats);
    return c;
}

std::optional<QString> SelectionRefusal(const TSelectCriteria& criteria,
                                        const TSelectFormats& formats) {
    auto outside = [](const char* caption, const QString& text, const QString& range) {
        return QStringLiteral("%1: %2 is outside the range %3.")
            .arg(QString::fromLatin1(caption), text.trimmed(), range);
    };
    if (criteria.Date) {
        // An empty bound is today or the other bound; any other text must be a date.
        for (const QString& text : {criteria.Date->From, criteria.Date->To}) {
            const QString t = text.trimmed();
            if (!t.isEmpty() && !readDate(t, formats))
                return QStringLiteral("Date: %1 is not a date (%2 or yyyy-mm-dd).")
                    .arg(t, formats.DateFormat.toLower());
        }
    }
    if (criteria.DiveTime) {
        for (const QString& text : {criteria.DiveTime->From, criteria.DiveTime->To}) {
            const QString t = text.trimmed();
            // Digits no integer holds are as far out as a large number that fits.
            if (!t.isEmpty() && IsDiveTimeText(t) &&
                readInteger(t).value_or(kMaxSelectMinutes + 1) > kMaxSelectMinutes)
                return outside("Dive Time", t,
                               QStringLiteral("0 to %1 min").arg(kMaxSelectMinutes));
        }
    }
    if (criteria.MaxDepth) {
        const bool feet = formats.LengthUnit == 1;
        const int most = feet ? kMaxSelectFeet : kMaxSelectMetres;
        for (const QString& text : {criteria.MaxDepth->From, criteria.MaxDepth->To}) {
            const QString t = text.trimmed();
            if (!isDepthNumber(t, formats.DecimalSeparator))
                continue;
            // Digits no double holds read as no number at all, yet are the farthest out.
            bool ok = false;
            const double value =
                QString(t).replace(formats.DecimalSeparator, QLatin1Char('.')).toDouble(&ok);
            if (!ok || !(value <= most))
                return outside("Max Depth", t,
                               QStringLiteral("0 to %1 %2").arg(most).arg(feet ? "ft" : "m"));
        }
    }
    return std::nullopt;
}

TSelectionClause BuildSelectionClause(const TSelectCriteria& given, const TSelectFormats& formats,
                                      const QDate& today) {
    const TSelectCriteria criteria = SearchedCriteria(given, formats, today);
    TClauseBuilder b;
    if (criteria.Number)
        addNumber(b, criteria);
    if (criteria.Date)
        addDate(b, *criteria.Date, formats);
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

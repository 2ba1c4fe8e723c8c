#include "logbook/divelist/DiveSelection.h"

#include "core/base/AppContext.h"
#include "core/units/FieldTexts.h"
#include "core/units/RefusalTexts.h"
#include "core/units/TypedNumber.h"
#include "platform/db/Statement.h"
#include "platform/time/DateTime.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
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

// A bound in the unit the dialog shows, by the typed-number rule; none when it cannot be read.
std::optional<double> readBound(const QString& text, TypedQuantity quantity,
                                const TSelectFormats& f) {
    // The rule reads the unit settings in force: here those the bounds are given in (the
    // criteria file names its own).
    TWorkerValues values = TWorkerContext::Current() ? *TWorkerContext::Current() : TWorkerValues{};
    values.Units.LengthUnit = std::uint8_t(f.LengthUnit);
    const TWorkerContext units(values);
    // A line break pasted around a bound is a blank; inside it the rule refuses it.
    return ReadTypedNumber(text.trimmed(), quantity);
}

// A Dive Time bound in minutes, read as the editor's minute fields read a duration (a decimal
// number of minutes, "min" after it, or hours and minutes); a negative number stays negative so
// that it is refused as outside the range. None when it cannot be read.
std::optional<double> readMinutes(const QString& text, const TSelectFormats& f) {
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('-')))
        return readBound(t, TypedQuantity::Minutes, f);
    if (t.isEmpty())
        return 0.0;
    // A line break inside is no part of a duration, as with any typed number.
    if (t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')))
        return std::nullopt;
    const std::optional<double> days = SetTime(t);
    return days ? std::optional(*days * 1440.0) : std::nullopt;
}

// A bound of digits alone (and a separator) that no double holds: farther out than any range.
bool isHugeNumber(const QString& text, QChar decimalSeparator) {
    int separators = 0, digits = 0;
    for (const QChar c : text) {
        if (c == decimalSeparator || c == QLatin1Char('.'))
            ++separators;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else
            return false;
    }
    return digits > 0 && separators <= 1;
}

QString zeroDepth(const TSelectFormats& f) {
    return QStringLiteral("0") + f.DecimalSeparator + QStringLiteral("0");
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
    // No dive was made before the common era: a signed year is a slip.
    return d.isValid() && d.year() > 0 ? std::optional<QDate>(d) : std::nullopt;
}

TSelectRange searchedDates(const TSelectRange& r, const TSelectFormats& f, const QDate& today) {
    TSelectRange out{r.From.trimmed(), r.To.trimmed()};
    if (out.From.isEmpty())
        out.From = today.toString(f.DateFormat);
    if (out.To.isEmpty())
        out.To = out.From;
    const std::optional<QDate> from = readDate(out.From, f), to = readDate(out.To, f);
    if (from && to && *to < *from)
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

TSelectRange searchedMinutes(const TSelectRange& r, const TSelectFormats& f) {
    TSelectRange out{r.From.trimmed(), r.To.trimmed()};
    if (out.From.isEmpty())
        out.From = QStringLiteral("0");
    if (out.To.isEmpty())
        out.To = out.From;
    const auto from = readMinutes(out.From, f);
    const auto to = readMinutes(out.To, f);
    if (!from || !to)
        return {QStringLiteral("0"), QStringLiteral("0")};
    if (*to < *from)
        out.To = out.From;
    return out;
}

// The list shows whole steps (minutes, tenths of a metre, feet): a bound between two steps
// reaches the steps inside it. Digits alone may name any size: beyond kMaxSteps nothing is.
std::pair<qint64, qint64> stepsWithin(double from, double to, double perUnit) {
    const auto step = [](double v) { return qint64(std::clamp(v, 0.0, kMaxSteps)); };
    return {step(std::ceil(from * perUnit - kBoundSlack)),
            step(std::floor(std::max(from, to) * perUnit + kBoundSlack))};
}

void addDiveTime(TClauseBuilder& b, const TSelectRange& r, const TSelectFormats& f) {
    const double from = readMinutes(r.From, f).value_or(0);
    const double to = readMinutes(r.To, f).value_or(0);
    const auto [low, high] = stepsWithin(from, to, 1);
    // The list shows floor(days x 1440 + 0.5) minutes: compare that very value with the bounds.
    addShownRange(b, QStringLiteral("Dives.DiveTime * 1440 + 0.5"), QStringLiteral("time"), low,
                  high);
}

// A depth typed with a unit, in the user's unit as the list rounds it (tenths of a metre, whole
// feet), so that a dive of the depth typed is found; a plain number stays as typed.
QString shownDepth(const QString& text, double value, const TSelectFormats& f) {
    if (readBound(text, TypedQuantity::Number, f))
        return text;
    if (f.LengthUnit == 1)
        return QString::number(std::floor(value + 0.5), 'f', 0);
    return QString::number(std::floor(value * 10 + 0.5) / 10, 'f', 1)
        .replace(QLatin1Char('.'), f.DecimalSeparator);
}

TSelectRange searchedDepths(const TSelectRange& r, const TSelectFormats& f) {
    TSelectRange out{r.From.trimmed(), r.To.trimmed()};
    if (out.From.isEmpty())
        out.From = zeroDepth(f);
    if (out.To.isEmpty())
        out.To = out.From;
    const auto from = readBound(out.From, TypedQuantity::Length, f);
    const auto to = readBound(out.To, TypedQuantity::Length, f);
    if (!from || !to)
        return {zeroDepth(f), zeroDepth(f)};
    out.From = shownDepth(out.From, *from, f);
    out.To = shownDepth(out.To, *to, f);
    const double shownFrom = readBound(out.From, TypedQuantity::Length, f).value_or(0);
    if (readBound(out.To, TypedQuantity::Length, f).value_or(0) < shownFrom)
        out.To = out.From;
    return out;
}

void addDepth(TClauseBuilder& b, const TSelectRange& r, const TSelectFormats& f) {
    const double from = readBound(r.From, TypedQuantity::Length, f).value_or(0);
    const double to = readBound(r.To, TypedQuantity::Length, f).value_or(0);
    // The list shows tenths of a metre, floor(m x 10 + 0.5), or whole feet, floor(m / 0.3048 +
    // 0.5): the bounds count in those steps and meet the very value the list shows.
    const bool feet = f.LengthUnit == 1;
    const QString shown = feet ? QStringLiteral("Dives.MaxDepth / %1 + 0.5")
                                     .arg(b.Bind(QStringLiteral("metresPerFoot"), kMetresPerFoot))
                               : QStringLiteral("Dives.MaxDepth * 10 + 0.5");
    const auto [low, high] = stepsWithin(from, to, feet ? 1 : 10);
    addShownRange(b, shown, QStringLiteral("depth"), low, high);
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
        c.DiveTime = searchedMinutes(*c.DiveTime, formats);
    if (c.MaxDepth)
        c.MaxDepth = searchedDepths(*c.MaxDepth, formats);
    return c;
}

QString DepthUnitText(const TSelectFormats& formats) {
    return formats.LengthUnit == 1 ? QStringLiteral("ft") : QStringLiteral("m");
}

QString StoredDepthBound(const QString& shown, const TSelectFormats& formats) {
    const QString t = shown.trimmed();
    if (t.isEmpty() || !readBound(t, TypedQuantity::Number, formats))
        return t;
    return t + QLatin1Char(' ') + DepthUnitText(formats);
}

QString ShownDepthBound(const QString& stored, const TSelectFormats& formats) {
    const QString t = stored.trimmed();
    const QString own = QLatin1Char(' ') + DepthUnitText(formats);
    if (t.endsWith(own) && readBound(t.chopped(own.size()), TypedQuantity::Number, formats))
        return t.chopped(own.size()).trimmed();
    const std::optional<double> depth = readBound(t, TypedQuantity::Length, formats);
    return depth ? shownDepth(t, *depth, formats) : t;
}

std::optional<QString> SelectionRefusal(const TSelectCriteria& criteria,
                                        const TSelectFormats& formats) {
    auto outside = [](const char* caption, const QString& text, const QString& range) {
        return QStringLiteral("%1: %2 is outside the range %3.")
            .arg(QString::fromLatin1(caption), QuotedHead(text), range);
    };
    if (criteria.Date) {
        // An empty bound is today or the other bound; any other text must be a date.
        for (const QString& text : {criteria.Date->From, criteria.Date->To}) {
            const QString t = text.trimmed();
            if (!t.isEmpty() && !readDate(t, formats))
                return QStringLiteral("Date: %1 is not a date (%2 or yyyy-mm-dd).")
                    .arg(QuotedHead(t), formats.DateFormat.toLower());
        }
    }
    // An empty bound is 0 or the other bound; any other text is one number (and its unit)
    // within the range, in the unit shown.
    const auto minutes = [&formats](const QString& t) { return readMinutes(t, formats); };
    const auto depth = [&formats](const QString& t) {
        return readBound(t, TypedQuantity::Length, formats);
    };
    const struct {
        const char* Caption;
        const std::optional<TSelectRange>& Range;
        std::function<std::optional<double>(const QString&)> Read;
        double Most;
        QString RangeText;
        const char* Whole; // the steps a bound must be whole of, or null
    } bounds[] = {
        {"Dive Time", criteria.DiveTime, minutes, double(kMaxSelectMinutes),
         QStringLiteral("0 to %1 min").arg(kMaxSelectMinutes), "minutes"},
        {"Max Depth", criteria.MaxDepth, depth,
         double(formats.LengthUnit == 1 ? kMaxSelectFeet : kMaxSelectMetres),
         QStringLiteral("0 to %1 %2")
             .arg(formats.LengthUnit == 1 ? kMaxSelectFeet : kMaxSelectMetres)
             .arg(DepthUnitText(formats)),
         nullptr},
    };
    for (const auto& bound : bounds) {
        if (!bound.Range)
            continue;
        for (const QString& typed : {bound.Range->From, bound.Range->To}) {
            const QString text = typed.trimmed();
            if (text.isEmpty())
                continue;
            const std::optional<double> value = bound.Read(text);
            if (!value && isHugeNumber(text, formats.DecimalSeparator))
                return outside(bound.Caption, text, bound.RangeText);
            if (!value)
                return UnreadableValueText(QString::fromLatin1(bound.Caption), text);
            if (!(*value >= 0 && *value <= bound.Most))
                return outside(bound.Caption, text, bound.RangeText);
            // The list shows whole minutes; a bound between two of them would find no dive.
            if (bound.Whole && std::abs(*value - std::round(*value)) > kBoundSlack)
                return QStringLiteral("%1: %2 is not a whole number of %3.")
                    .arg(QString::fromLatin1(bound.Caption), QuotedHead(text),
                         QString::fromLatin1(bound.Whole));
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
        addDiveTime(b, *criteria.DiveTime, formats);
    if (criteria.MaxDepth)
        addDepth(b, *criteria.MaxDepth, formats);
    for (int i = 0; i < kSelectLookupCount; ++i) {
        if (!criteria.Lookup[i])
            continue;
        const QString table = QString::fromLatin1(kLookups[i].Table);
        QStringList names;
        for (const qint64 key : *criteria.Lookup[i])
            names << b.Bind(QStringLiteral("%1%2").arg(table.toLower()).arg(names.size()), key);
        // No key: no row of the table, so no dive.
        if (names.isEmpty())
            names << b.Bind(table.toLower(), -1);
        b.Add(QStringLiteral("%1.Idx IN (%2)").arg(table, names.join(QStringLiteral(", "))));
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

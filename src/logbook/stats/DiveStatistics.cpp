/*
 * Computes the statistics tables with SQL over the dives the key condition admits: each query
 * appends that condition to its WHERE clause, reads its rows into plain vectors and ends its
 * statements before returning. The depth table runs one aggregate query for all dives and one per
 * band, reusing two prepared statements, then sorts the rows in memory by the sort tag. The count
 * tables build their join from the attribute's table name and let SQL do the ordering. Helpers
 * turn band limits, sort tags and depths into labels, next tags and display texts.
 */
#include "logbook/stats/DiveStatistics.h"

#include "core/base/LocaleFormats.h"
#include "core/units/UnitTexts.h"
#include "platform/db/Statement.h"

#include <algorithm>
#include <cmath>

using platform::db::Statement;

namespace {

// Feet in one metre (1 / 0.3048). Band limits given in feet are divided by it so they can be
// compared with MaxDepth, which is held in metres.
constexpr double kFeetPerMetre = 3.2808398950131235;

// How an attribute's lookup table reaches Dives: through a <Name>Relation link table, through the
// dive's site, or through a <Name>Idx column on Dives itself.
enum class TJoin { Relation, SiteAttribute, DiveAttribute };

// Site, Weather, Surface, Underwater and Suit take the default, a column on Dives. For Site this
// gives "Site INNER JOIN Dives ON Site.Idx = Dives.SiteIdx".
TJoin JoinOf(TStatAttribute a) {
    switch (a) {
    case TStatAttribute::Buddy:
    case TStatAttribute::Activity:
    case TStatAttribute::Type:
    case TStatAttribute::Fish:
    case TStatAttribute::Gear:
        return TJoin::Relation;
    case TStatAttribute::Location:
    case TStatAttribute::Platform:
    case TStatAttribute::Water:
    case TStatAttribute::Bottom:
        return TJoin::SiteAttribute;
    default:
        return TJoin::DiveAttribute;
    }
}

// ORDER BY clause of a count table. Tag 1 and every tag other than -1, 2 and -2 sort by text
// ascending. Tag 2 puts the most dives first, with ties in text order.
QString CountOrder(int sortTag) {
    switch (sortTag) {
    case -1:
        return QStringLiteral(" ORDER BY Text DESC");
    case 2:
        return QStringLiteral(" ORDER BY DiveCount DESC, Text");
    case -2:
        return QStringLiteral(" ORDER BY DiveCount, Text");
    default:
        return QStringLiteral(" ORDER BY Text");
    }
}

// Compares two rows on column c of the depth table.
int CompareDepthRows(const TDepthBandRow& a, const TDepthBandRow& b, int column) {
    const auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    // Column 0 compares the labels as strings, so ascending gives "0 ... 10 m", "10 ... 20 m",
    // "100 ... 110 m", "110 ... 120 m", "20 ... 30 m" and so on, then ">120 m" and last "All".
    switch (column) {
    case 0:
        return QString::compare(a.DepthRange, b.DepthRange);
    case 1:
        return cmp(a.DiveCount, b.DiveCount);
    case 2:
        return cmp(a.DiveTime, b.DiveTime);
    case 3:
        return cmp(a.Average, b.Average);
    default:
        return cmp(a.MDepth, b.MDepth);
    }
}

} // namespace

// The returned text is also the table name the count queries join on and the grid's label, so each
// text has to match its table name exactly.
QString StatAttributeName(TStatAttribute a) {
    switch (a) {
    case TStatAttribute::Buddy:
        return QStringLiteral("Buddy");
    case TStatAttribute::Activity:
        return QStringLiteral("Activity");
    case TStatAttribute::Type:
        return QStringLiteral("Type");
    case TStatAttribute::Fish:
        return QStringLiteral("Fish");
    case TStatAttribute::Gear:
        return QStringLiteral("Gear");
    case TStatAttribute::Location:
        return QStringLiteral("Location");
    case TStatAttribute::Site:
        return QStringLiteral("Site");
    case TStatAttribute::Platform:
        return QStringLiteral("Platform");
    case TStatAttribute::Water:
        return QStringLiteral("Water");
    case TStatAttribute::Bottom:
        return QStringLiteral("Bottom");
    case TStatAttribute::Weather:
        return QStringLiteral("Weather");
    case TStatAttribute::Surface:
        return QStringLiteral("Surface");
    case TStatAttribute::Underwater:
        return QStringLiteral("Underwater");
    case TStatAttribute::Suit:
        return QStringLiteral("Suit");
    }
    // Reached only for a value outside the enumerators, which gives an empty name.
    return {};
}

// Twelve bands of 10 m or 30 ft starting at 0, then an open top band from 120 m or 360 ft. Any
// unit other than 0 is taken as feet.
std::vector<TDepthBand> DepthBands(std::uint8_t lengthUnit) {
    const int step = lengthUnit == 0 ? 10 : 30;
    std::vector<TDepthBand> bands;
    for (int i = 0; i < 12; ++i)
        bands.push_back({i * step, (i + 1) * step, false});
    bands.push_back({12 * step, 0, true}); // open above
    return bands;
}

// The top band shows only its lower limit. For example, {120, 0, true} in metres gives ">120 m",
// and {30, 60, false} in feet gives "30 ... 60 ft".
QString DepthBandLabel(const TDepthBand& band, std::uint8_t lengthUnit) {
    const QString unit = lengthUnit == 0 ? QStringLiteral(" m") : QStringLiteral(" ft");
    if (band.Top)
        return QStringLiteral(">%1").arg(band.Lower) + unit;
    return QStringLiteral("%1 ... %2").arg(band.Lower).arg(band.Upper) + unit;
}

TDiveStatistics::TDiveStatistics(platform::db::Connection& db, std::uint8_t lengthUnit,
                                 TKeyCondition shownDives)
    : m_db(db), m_lengthUnit(lengthUnit), m_shown(std::move(shownDives)),
      m_keys(db, QStringLiteral("StatisticDives")) {}

// Each query asks the key table for the condition afresh from the stored shown-dive keys.
QString TDiveStatistics::shownCondition() {
    return m_keys.Condition(QStringLiteral("Dives.Idx"), m_shown);
}

std::vector<TDepthBandRow> TDiveStatistics::DepthTable(int sortTag) {
    const QString shown = shownCondition();
    const QString select =
        QStringLiteral("SELECT count(*), sum(DiveTime), avg(DiveTime), sum(MaxDepth) FROM Dives "
                       "WHERE ") +
        shown;
    // An aggregate query without GROUP BY yields one row even when no dive matches: count 0 and
    // NULL sums and average, which become 0 here. If no row comes back at all, the row stays
    // zeroed.
    const auto read = [](Statement& st, QString label) {
        TDepthBandRow row{std::move(label)};
        if (st.step()) {
            row.DiveCount = st.integer(0);
            row.DiveTime = st.isNull(1) ? 0 : st.real(1);
            row.Average = st.isNull(2) ? 0 : st.real(2);
            row.MDepth = st.isNull(3) ? 0 : st.real(3);
        }
        return row;
    };
    std::vector<TDepthBandRow> rows;
    {
        // This statement is released at the end of its block, before the band statements are
        // prepared on the same connection.
        Statement all(m_db, select);
        rows.push_back(read(all, QStringLiteral("All")));
    }
    const double factor = m_lengthUnit == 0 ? 1.0 : kFeetPerMetre;
    // Prepared once and rebound for each band. For example, the feet band 30 ... 60 binds :lo to
    // 9.144 and :hi to 18.288 metres.
    Statement half(m_db, select + QStringLiteral(" AND MaxDepth >= :lo AND MaxDepth < :hi"));
    // The deepest band is open above: every dive deeper than the others counts there.
    Statement top(m_db, select + QStringLiteral(" AND MaxDepth >= :lo"));
    for (const TDepthBand& band : DepthBands(m_lengthUnit)) {
        Statement& st = band.Top ? top : half;
        st.bind(QStringLiteral(":lo"), band.Lower / factor);
        if (!band.Top)
            st.bind(QStringLiteral(":hi"), band.Upper / factor);
        rows.push_back(read(st, DepthBandLabel(band, m_lengthUnit)));
        // Reset after reading, so the next band's binds and step start a fresh run of the same
        // statement.
        st.reset();
    }
    // Tag 1 moves "All" from first to last. Tags 0 and -1 keep query order.
    if (sortTag == 1) {
        std::rotate(rows.begin(), rows.begin() + 1, rows.end());
    } else if (sortTag >= 2 || sortTag < -1) {
        // Tag 4 sorts ascending by column 3 (average), and tag -4 sorts descending by the same
        // column. The "All" row is sorted along with the bands, and stable_sort keeps query order
        // among equal values.
        const int column = sortTag >= 2 ? sortTag - 1 : -sortTag - 1;
        const bool descending = sortTag < -1;
        std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
            const int c = CompareDepthRows(a, b, column);
            return descending ? c > 0 : c < 0;
        });
    }
    return rows;
}

std::vector<TCountRow> TDiveStatistics::CountTable(TStatAttribute attribute, int sortTag) {
    const QString name = StatAttributeName(attribute);
    const QString shown = shownCondition();
    QString from;
    // Builds the FROM clause. For Water it reads "Water INNER JOIN Site ON Water.Idx =
    // Site.WaterIdx INNER JOIN Dives ON Site.Idx = Dives.SiteIdx".
    switch (JoinOf(attribute)) {
    case TJoin::Relation:
        from = QStringLiteral("%1 INNER JOIN %1Relation ON %1.Idx = %1Relation.Idx INNER JOIN "
                              "Dives ON Dives.Idx = %1Relation.DiveIdx")
                   .arg(name);
        break;
    case TJoin::SiteAttribute:
        from = QStringLiteral("%1 INNER JOIN Site ON %1.Idx = Site.%1Idx INNER JOIN Dives ON "
                              "Site.Idx = Dives.SiteIdx")
                   .arg(name);
        break;
    case TJoin::DiveAttribute:
        from = QStringLiteral("%1 INNER JOIN Dives ON %1.Idx = Dives.%1Idx").arg(name);
        break;
    }
    // Rows are grouped by text, so lookup entries with the same text are counted together. Only
    // values reached by a shown dive through the joins appear.
    Statement st(m_db, QStringLiteral("SELECT Count(*) AS DiveCount, %1.Text AS Text FROM %2 "
                                      "WHERE %3 GROUP BY %1.Text HAVING Count(*) > 0")
                               .arg(name, from, shown) +
                           CountOrder(sortTag));
    std::vector<TCountRow> rows;
    while (st.step())
        rows.push_back({st.value(1).toString(), st.integer(0)});
    return rows;
}

qint64 TDiveStatistics::NitroxDives() {
    // Each dive row is counted once, however many of its three fractions exceed 21.
    Statement st(m_db, QStringLiteral("SELECT count(*) FROM Dives WHERE ") + shownCondition() +
                           QStringLiteral(" AND (Dives.O2Fraction > 21 OR Dives.O2Fraction2 > 21 "
                                          "OR Dives.O2Fraction3 > 21)"));
    return st.step() ? st.integer(0) : 0;
}

// For column 1, tag 0 or -2 becomes 2, and 2 becomes -2. For column 0, the tag toggles between 1
// and -1, which in the depth table moves "All" to the end and back.
int NextSortTag(int tag, int column) {
    return tag == column + 1 ? -(column + 1) : column + 1;
}

QString StatTimeText(double days) {
    return FormatHoursMinutes(days);
}

QString StatDepthText(double metres, std::uint8_t lengthUnit) {
    // Metres keep one decimal with the locale's separator, so 45 gives "45.0 m" or "45,0 m". Feet
    // are rounded to whole feet: 45 m / 0.3048 = 147.6 gives "148 ft".
    if (lengthUnit == 0)
        return QString::number(metres, 'f', 1)
                   .replace(QLatin1Char('.'), localeFormats().DecimalSeparator) +
               QStringLiteral(" m");
    return QString::number(std::round(metres / 0.3048), 'f', 0) + QStringLiteral(" ft");
}

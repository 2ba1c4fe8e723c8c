/*
 * Implements the shared table operations on one logbook connection: key allocation, value counts,
 * single-field writes, renumbering, cascading deletes, find-or-add of lookup, wreck and tank rows,
 * and the questions asked about dive computers and the template dive. SQL text comes from the
 * sql::tables, sql::dives and sql::lookups builders, shaped by the connection's catalogue, and
 * each operation opens and steps its own Statement. Writes that touch several rows run inside a
 * platform::db::Transaction so they land together. The find-or-add helpers build on one another:
 * NotSetSite, AddNamedTank and PrepareTemplateValues call FindOrAddLookupRow, which uses textSize
 * and NextFreeIdx. Lookup texts are matched through LookupTextKey, so texts that differ only in
 * case or surrounding blanks count as the same row.
 */
#include "core/data/LogbookTables.h"

#include "core/base/DelphiFormat.h"
#include "core/data/TemplateColumns.h"
#include "core/data/statements/DivesStatements.h"
#include "core/data/statements/KeyList.h"
#include "core/data/statements/LookupStatements.h"
#include "core/data/statements/TableStatements.h"
#include "core/units/TankVolume.h"
#include "core/units/UnitTexts.h"
#include "core/units/Units.h"
#include "models/DiveComputerModels.h"
#include "platform/db/Statement.h"
#include "platform/picture/PictureFiles.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <type_traits>
#include <variant>

using platform::db::Error;
using platform::db::FieldType;
using platform::db::Statement;

namespace {

// Reads a value as a whole number through its double, so an integer stored as a real (3.0) or as
// numeric text still matches. Null, non-numeric, infinite and fractional values give nullopt, as
// do magnitudes above 9e15. For example, 42.0 gives 42 and 42.5 gives nothing.
std::optional<qint64> integerOf(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // The 9e15 bound keeps the value where a double holds every integer exactly, so the cast below
    // neither rounds nor overflows.
    if (!ok || !std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 9.0e15)
        return std::nullopt;
    return qint64(d);
}

} // namespace

bool IsPpO2NotSet(double value) {
    // Scales to thousandths and rounds, so 65.535 and a float-read 65.5349999 both give 65535 and
    // count as not set, while 65.534 does not.
    return std::nearbyint(value * 1000) == 65535;
}

// Trimming comes before truncation, so leading blanks do not use up the size; a size of 0 or less
// cuts nothing. Replacing ß after upper-casing can make the key longer than size.
QString LookupTextKey(const QString& text, int size) {
    QString t = text.trimmed();
    if (size > 0)
        t.truncate(size);
    t = t.toUpper();
    t.replace(QStringLiteral("ß"), QStringLiteral("SS"));
    return t;
}

// Width of the table's Text column from the catalogue, or 50 when the table or column is unknown
// or has no positive size. Callers cut input and match keys to this width, so a long input and its
// stored, truncated form compare equal.
int TLogbookTables::textSize(const QString& t) {
    const platform::db::TableInfo* info = m_db.catalogue().table(t);
    const platform::db::ColumnInfo* c = info ? info->column(QStringLiteral("Text")) : nullptr;
    return c && c->size > 0 ? c->size : 50;
}

// --- general table operations

std::int32_t TLogbookTables::NextFreeIdx(const QString& t) {
    // A null maximum means an empty table, and keys then start at 1. Gaps are not reused: Idx 1, 2
    // and 7 give 8.
    Statement st(m_db, sql::tables::MaxIdx(m_db.catalogue(), t));
    st.step();
    return st.isNull(0) ? 1 : std::int32_t(st.integer(0) + 1);
}

// Counting happens in C++ rather than SQL and compares through integerOf, so values stored as real
// or text are counted; null or fractional values never match.
int TLogbookTables::CountFieldValue(const QString& t, const QString& field, qint64 value) {
    Statement st(m_db, sql::tables::ColumnValues(m_db.catalogue(), t, field));
    int n = 0;
    while (st.step())
        if (integerOf(st.value(0)) == value)
            ++n;
    return n;
}

// Each dive row carries three tank keys, so a dive using the same tank in two slots counts twice.
int TLogbookTables::CountTankUse(std::int32_t tankIdx) {
    Statement st(m_db, sql::dives::TankKeys);
    int n = 0;
    while (st.step())
        for (int i = 0; i < 3; ++i)
            if (integerOf(st.value(i)) == tankIdx)
                ++n;
    return n;
}

// The column's catalogue type picks the conversion. An unknown table or field returns before any
// SQL is built.
void TLogbookTables::SetFieldByIdx(const QString& t, std::int32_t idx, const QString& text,
                                   const QString& field) {
    try {
        const platform::db::TableInfo* info = m_db.catalogue().table(t);
        const platform::db::ColumnInfo* c = info ? info->column(field) : nullptr;
        if (!c)
            return;
        QVariant value;
        switch (c->type) {
        case FieldType::Integer:
        case FieldType::AutoInc:
        case FieldType::Smallint:
        case FieldType::Boolean: {
            bool ok = false;
            // A text that does not parse as a whole number after NormalizeDecimalText writes
            // nothing. For a Boolean column any non-zero number, such as 2, stores true.
            const qint64 n = NormalizeDecimalText(text).toLongLong(&ok);
            if (!ok)
                return;
            value = c->type == FieldType::Boolean ? QVariant(n != 0) : QVariant(n);
            break;
        }
        case FieldType::Float:
        // A DateTime column takes the text as a plain number, the same as Float; it is not parsed
        // as a date.
        case FieldType::DateTime: {
            double d = 0;
            if (!ReadFloatText(NormalizeDecimalText(text), d))
                return;
            value = d;
            break;
        }
        case FieldType::Memo:
            value = text;
            break;
        default:
            // Other types are cut to the column's size, so a long text is shortened rather than
            // rejected; Memo keeps its full length.
            value = c->size > 0 ? text.left(c->size) : text;
        }
        Statement st(m_db, sql::tables::SetField(m_db.catalogue(), t, field));
        st.bind(QStringLiteral(":v"), value);
        st.bind(QStringLiteral(":idx"), idx);
        st.execute();
    } catch (const Error&) {
        // A value the row cannot take leaves it as it was.
    }
}

QStringList TLogbookTables::FillListFromTable(const QString& t, const QString& field,
                                              bool reversed) {
    // Rows come in the order the ListFromTable statement sets; reversed only flips the finished
    // list, so one SQL text serves both orders.
    Statement st(m_db, sql::tables::ListFromTable(m_db.catalogue(), t, field));
    QStringList list;
    while (st.step())
        list << st.value(0).toString();
    if (reversed)
        std::reverse(list.begin(), list.end());
    return list;
}

bool TLogbookTables::RepairPicturePaths(const QString& t, const QString& folder,
                                        std::int32_t exceptIdx) {
    // All changes are collected first and written afterwards in one transaction, so no update runs
    // while the read is still being stepped.
    Statement st(m_db, sql::tables::PicturePaths(m_db.catalogue(), t));
    std::vector<std::pair<qint64, QString>> changes;
    while (st.step()) {
        if (st.integer(0) == exceptIdx)
            continue;
        const QString path = QString::fromUtf8(st.value(1).toByteArray());
        // Empty paths and files that still exist are left alone; only a path to a missing file is
        // searched for in folder.
        if (path.isEmpty() || platform::picture::IsRegularFile(path))
            continue;
        if (const std::optional<QString> found = platform::picture::MovedPicturePath(path, folder))
            changes.emplace_back(st.integer(0), *found);
    }
    platform::db::Transaction transaction(m_db);
    for (const auto& [idx, path] : changes) {
        Statement up(m_db, sql::tables::SetPicturePath(m_db.catalogue(), t));
        up.bind(QStringLiteral(":p"), path);
        up.bind(QStringLiteral(":idx"), idx);
        up.execute();
    }
    transaction.commit();
    // True only when at least one moved file was found; with none, the empty transaction still
    // commits.
    return !changes.empty();
}

// An empty owner name, a missing row and any database error all put " - " in place of the name, so
// no owner row gives "  [User:  - ]".
QString TLogbookTables::GetUserName() {
    QString name;
    try {
        Statement st(m_db, sql::lookups::OwnerName);
        if (st.step())
            name = st.value(0).toString();
        if (name.isEmpty())
            name = QStringLiteral(" - ");
    } catch (const Error&) {
        name = QStringLiteral(" - ");
    }
    return QStringLiteral("  [User: ") + name + QStringLiteral("]");
}

qint64 TLogbookTables::FirstDiveNumber() {
    try {
        Statement st(m_db, sql::dives::FirstDiveNumber);
        if (!st.step())
            return -1;
        // A null or non-integral number reads as 0, so it gives -1 like a stored 0 or an empty
        // dives table.
        const qint64 n = integerOf(st.value(0)).value_or(0);
        return n == 0 ? -1 : n;
    } catch (const Error&) {
        return -1;
    }
}

void TLogbookTables::RenumberByDate(qint64 start) {
    struct Row {
        qint64 Idx;
        std::optional<qint64> Number;
        bool Dated;
    };
    std::vector<Row> dated, byNumber;
    {
        Statement st(m_db, sql::dives::ByDateAndTime);
        while (st.step()) {
            // Column 2 equal to 0 marks a dated dive. dated receives those rows in the statement's
            // date and time order, which is the order they are handed out below.
            const Row row{st.integer(0), integerOf(st.value(1)), st.integer(2) == 0};
            byNumber.push_back(row);
            if (row.Dated)
                dated.push_back(row);
        }
    }
    // A dive without a date keeps its place in number order; the dated dives take the other
    // places in date order.
    std::stable_sort(byNumber.begin(), byNumber.end(), [](const Row& a, const Row& b) {
        // Dives without a number sort before all numbered ones (false < true); stable_sort keeps
        // the read order among equal numbers.
        return std::pair(a.Number.has_value(), a.Number.value_or(0)) <
               std::pair(b.Number.has_value(), b.Number.value_or(0));
    });
    std::vector<std::pair<qint64, std::optional<qint64>>> rows;
    auto next = dated.begin();
    for (const Row& r : byNumber) {
        // Each place a dated dive holds in number order goes to the next dated dive in date order.
        // next never runs past the end, because dated holds exactly the rows marked Dated in
        // byNumber. Example: A dated earlier with number 7, B undated with 5, C dated later with
        // 6. Number order B, C, A becomes B, A, C; from start 5, B keeps 5, A gets 6 and C gets 7.
        const Row& placed = r.Dated ? *next++ : r;
        rows.emplace_back(placed.Idx, placed.Number);
    }
    // Without a start, the least number held: dives appended out of date order (a wrapped
    // memory read into an empty logbook) would otherwise start from the earliest one's number.
    if (start == -1) {
        const auto least = std::find_if(byNumber.begin(), byNumber.end(),
                                        [](const Row& r) { return r.Number.has_value(); });
        // Numberless rows sort first, so the search skips them to reach the smallest number held;
        // with no number at all, numbering starts at 1.
        start = least == byNumber.end() ? 1 : *least->Number;
    }
    if (start <= 0)
        start = 1;
    platform::db::Transaction transaction(m_db);
    Statement up(m_db, sql::dives::SetDiveNumber);
    qint64 n = start;
    for (const auto& [idx, number] : rows) {
        // An optional compared with n: a dive with no number always differs and is written, while
        // one that already has its new number is skipped.
        if (number != n) {
            // reset lets the one prepared update be rebound and reused for each row.
            up.reset();
            up.bind(QStringLiteral(":n"), n);
            up.bind(QStringLiteral(":idx"), idx);
            up.execute();
        }
        ++n;
    }
    transaction.commit();
}

void TLogbookTables::DeleteDivesByIdx(const std::vector<std::int32_t>& diveIdx) {
    if (diveIdx.empty())
        return;
    const auto run = [this](const QString& sql, const std::vector<qint64>& keys) {
        Statement st(m_db, WithKeyParameters(sql, keys.size()));
        BindKeys(st, keys);
        st.execute();
    };
    // A dive goes with all its dependent rows or not at all.
    platform::db::Transaction transaction(m_db);
    // This list must line up entry by entry with sql::dives::DeleteDependents, since the same
    // index t picks both the table checked here and the statement run. Tables the catalogue lacks
    // are skipped.
    static const char* const dependents[] = {
        "BuddyRelation", "TypeRelation", "FishRelation", "ActivityRelation",
        "GearRelation",  "DivePictures", "Marker"};
    // Keys are split into chunks, and each chunk's statements get one key parameter per key.
    // Within each chunk the dependent rows go before the dives themselves.
    const auto chunks = KeyChunks(std::vector<qint64>(diveIdx.begin(), diveIdx.end()));
    for (const auto& keys : chunks) {
        for (std::size_t t = 0; t < std::size(dependents); ++t)
            if (m_db.catalogue().hasTable(QString::fromLatin1(dependents[t])))
                run(sql::dives::DeleteDependents[t].Sql, keys);
        run(sql::dives::DeleteDives, keys);
    }
    transaction.commit();
}

void TLogbookTables::SetTemplateDive(std::int32_t diveIdx) {
    // A logbook whose Fathomlog table has no Template column is left unchanged, and nothing is
    // reported.
    if (!m_db.catalogue().hasColumn(QStringLiteral("Fathomlog"), QStringLiteral("Template")))
        return;
    Statement st(m_db, sql::lookups::SetTemplateDive);
    st.bind(QStringLiteral(":t"), diveIdx);
    st.execute();
}

// --- lookup rows

std::int32_t TLogbookTables::FindOrAddLookupRow(const QString& t, const QString& textIn,
                                                std::int32_t parentIdx, std::int32_t waterIdx,
                                                std::int32_t platformIdx, std::int32_t bottomIdx) {
    const int size = textSize(t);
    // Input is trimmed and cut to the Text width, so the stored text and its match key agree. An
    // empty result returns -1 and adds nothing.
    const QString trimmed = textIn.trimmed().left(size);
    if (trimmed.isEmpty())
        return -1;
    const bool isSite = t.compare(QStringLiteral("Site"), Qt::CaseInsensitive) == 0;

    struct Row {
        qint64 idx;
        QString key;
        std::optional<qint64> location;
    };
    std::vector<Row> rows;
    {
        Statement st(m_db, sql::tables::LookupRows(m_db.catalogue(), t));
        while (st.step())
            rows.push_back({st.integer(0), LookupTextKey(st.value(1).toString(), size),
                            isSite ? integerOf(st.value(2)) : std::nullopt});
    }

    QString text = trimmed;
    // Tables other than Site return the first row whose key matches. A site matches only inside
    // parentIdx's location; once n passes 99, any same-named site is accepted, which ends the
    // search. Example: "Reef" exists in location 3 and parentIdx is 4, so "Reef 1" is tried; if no
    // row has that key, the loop breaks and "Reef 1" is inserted.
    for (int n = 1;; ++n) {
        const QString key = LookupTextKey(text, size);
        bool hit = false;
        for (const Row& r : rows) {
            if (r.key != key)
                continue;
            hit = true;
            if (!isSite || n > 99 || r.location == parentIdx)
                return std::int32_t(r.idx);
        }
        if (!hit)
            break;
        // The name is taken by a site in another location: number it.
        text = trimmed.left(n > 9 ? size - 3 : size - 2) + QLatin1Char(' ') + QString::number(n);
    }

    // Person tables are split at the first blank: the part before it goes to FirstName, and the
    // rest, with its first letter upper-cased, goes to Name. "first second" gives FirstName
    // "first" and Name "Second".
    const std::int32_t idx = NextFreeIdx(t);
    const int blank = int(text.indexOf(QLatin1Char(' ')));
    QString name = blank < 0 ? QString() : text.mid(blank + 1);
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    // One map serves every lookup table; LookupRowColumns picks which entries a table uses, and
    // at() throws for a column missing here. parentIdx fills whichever of LocationIdx, TankTypeIdx
    // or SiteIdx the table has.
    const std::map<QString, QVariant> byColumn = {
        {QStringLiteral("Idx"), idx},
        {QStringLiteral("Text"), text},
        {QStringLiteral("LocationIdx"), parentIdx},
        {QStringLiteral("WaterIdx"), waterIdx},
        {QStringLiteral("PlatformIdx"), platformIdx},
        {QStringLiteral("BottomIdx"), bottomIdx},
        {QStringLiteral("TankTypeIdx"), parentIdx},
        {QStringLiteral("SiteIdx"), parentIdx},
        {QStringLiteral("FirstName"), blank < 0 ? text : text.left(blank)},
        {QStringLiteral("Name"), name}};
    QStringList cols;
    QVariantList values;
    for (const QString& c : sql::tables::LookupRowColumns(t)) {
        if (c == QLatin1String("Name") && name.isEmpty())
            continue; // a one-word buddy has no last name
        cols << c;
        values << byColumn.at(c);
    }
    Statement st(m_db, sql::tables::AddRow(m_db.catalogue(), t, cols));
    // Values are bound by position as :p0, :p1, and so on, in the order of cols handed to AddRow.
    for (int i = 0; i < cols.size(); ++i)
        st.bind(QStringLiteral(":p") + QString::number(i), values[i]);
    st.execute();
    return idx;
}

bool TLogbookTables::RelationExists(const QString& relationTable, std::int32_t diveIdx,
                                    std::int32_t idx) {
    Statement st(m_db, sql::tables::RelationExists(m_db.catalogue(), relationTable));
    st.bind(QStringLiteral(":d"), diveIdx);
    st.bind(QStringLiteral(":i"), idx);
    // True when the statement yields any row for this dive and lookup key.
    return st.step();
}

void TLogbookTables::AddRelation(const QString& relationTable, const QString& lookupTable,
                                 const QString& text, std::int32_t diveIdx) {
    // The lookup row and the relation are written in one transaction. An empty text (-1) adds
    // neither, an existing pair is not added twice, and the transaction commits even when nothing
    // was written.
    platform::db::Transaction transaction(m_db);
    const std::int32_t idx = FindOrAddLookupRow(lookupTable, text);
    if (idx >= 0 && !RelationExists(relationTable, diveIdx, idx)) {
        Statement st(m_db, sql::tables::AddRelation(m_db.catalogue(), relationTable));
        st.bind(QStringLiteral(":d"), diveIdx);
        st.bind(QStringLiteral(":i"), idx);
        st.execute();
    }
    transaction.commit();
}

std::int32_t TLogbookTables::FindOrAddWreck(const QString& nameIn, const QString& voskId,
                                            std::int32_t siteIdx) {
    // The name is cut to the Text width but not trimmed, and it is matched exactly by the SQL
    // rather than through LookupTextKey.
    const QString name = nameIn.left(textSize(QStringLiteral("Wreck")));
    // First, a wreck with the same voskId wins: it is renamed and moved to this site. Next, a
    // wreck with the same site and name takes the voskId. Otherwise a new row is added. A stored
    // voskId is cut to 20 characters.
    if (!voskId.isEmpty()) {
        Statement st(m_db, sql::lookups::WreckByVoskId);
        st.bind(QStringLiteral(":v"), voskId);
        if (st.step()) {
            const qint64 idx = st.integer(0);
            Statement up(m_db, sql::lookups::MoveWreck);
            up.bind(QStringLiteral(":t"), name);
            up.bind(QStringLiteral(":s"), siteIdx);
            up.bind(QStringLiteral(":i"), idx);
            up.execute();
            return std::int32_t(idx);
        }
    }
    {
        Statement st(m_db, sql::lookups::WreckBySiteAndText);
        st.bind(QStringLiteral(":s"), siteIdx);
        st.bind(QStringLiteral(":t"), name);
        if (st.step()) {
            const qint64 idx = st.integer(0);
            Statement up(m_db, sql::lookups::SetWreckVoskId);
            up.bind(QStringLiteral(":v"), voskId.left(20));
            up.bind(QStringLiteral(":i"), idx);
            up.execute();
            return std::int32_t(idx);
        }
    }
    const std::int32_t idx = NextFreeIdx(QStringLiteral("Wreck"));
    Statement st(m_db, sql::lookups::AddWreck);
    st.bind(QStringLiteral(":i"), idx);
    st.bind(QStringLiteral(":t"), name);
    st.bind(QStringLiteral(":s"), siteIdx);
    st.bind(QStringLiteral(":v"), voskId.left(20));
    st.execute();
    return idx;
}

std::int32_t TLogbookTables::NotSetSite() {
    platform::db::Transaction transaction(m_db);
    // FindOrAddLookupRow matches the "---" rows by text, so later calls reuse the rows made by the
    // first. The site is matched inside the not-set location.
    const std::int32_t location = FindOrAddLookupRow(QStringLiteral("Location"), NotSetText);
    const std::int32_t water = FindOrAddLookupRow(QStringLiteral("Water"), NotSetText);
    const std::int32_t platform = FindOrAddLookupRow(QStringLiteral("Platform"), NotSetText);
    const std::int32_t bottom = FindOrAddLookupRow(QStringLiteral("Bottom"), NotSetText);
    const std::int32_t site =
        FindOrAddLookupRow(QStringLiteral("Site"), NotSetText, location, water, platform, bottom);
    transaction.commit();
    return site;
}

// --- tanks

double TLogbookTables::DefaultTankPressure() {
    // The pressure unit picks between two stored defaults: unit 1 takes the first constant, and
    // any other unit takes 200.
    return PressureUnit() == 1 ? 206.84271879505084 : 200.0;
}

double TLogbookTables::TankFieldValue(const QString& field, std::int32_t idx) {
    Statement st(m_db, sql::tables::TankField(m_db.catalogue(), field));
    st.bind(QStringLiteral(":i"), idx);
    return st.step() ? st.value(0).toDouble() : 0.0;
}

QString TLogbookTables::TankTypeText(std::int32_t idx) {
    Statement st(m_db, sql::lookups::TankTypeText);
    st.bind(QStringLiteral(":i"), idx);
    // A missing tank type reads as NotSetText, which tells MakeTankText to leave the type off the
    // name.
    return st.step() ? st.value(0).toString() : NotSetText;
}

QString TLogbookTables::MakeTankText(std::int32_t tankTypeIdx, double volume,
                                     double nominalPressure) {
    QString base;
    if (ShowFullVolume()) {
        // With full volume shown, the name carries the gas volume at nominal pressure, from
        // FreeGasVolume or the plain product. Otherwise it carries the water volume. For example,
        // 12 litres at 200 without van der Waals gives "Tank: 2400 liter", and the other branch
        // gives "Tank 12 liter".
        const double v =
            UseVanDerWaals() ? FreeGasVolume(volume, nominalPressure) : nominalPressure * volume;
        base = VolumeUnit() == 0
                   ? Format(QStringLiteral("Tank: %4.0f liter"), v)
                   : Format(QStringLiteral("Tank: %3.0f cft"), v / LitresPerCubicFoot);
    } else {
        base = VolumeUnit() == 0
                   ? Format(QStringLiteral("Tank %2.0f liter"), volume)
                   : Format(QStringLiteral("Tank %4.0f cin"), volume / LitresPerCubicInch);
    }
    const QString typeText = TankTypeText(tankTypeIdx);
    if (typeText != NotSetText)
        base += QLatin1Char(' ') + typeText;
    const int size = textSize(QStringLiteral("Tank"));
    // The name is cut to the Tank Text width before suffixes are tried, so every candidate fits
    // the column.
    base = base.left(size);

    QStringList keys;
    {
        Statement st(m_db, sql::lookups::TankTexts);
        while (st.step())
            keys << LookupTextKey(st.value(0).toString(), size);
    }
    QString text = base;
    // Existing tank texts are compared by key. While a candidate is taken, base plus " 1", " 2",
    // and so on is tried, with base shortened so the suffix fits. Reaching k == 100 means 99
    // suffixes were tried. "Tank 12 liter" taken gives "Tank 12 liter 1".
    for (int k = 1; keys.contains(LookupTextKey(text, size)); ++k) {
        if (k == 100)
            return QString();
        const QString suffix = QLatin1Char(' ') + QString::number(k);
        text = base.left(size - int(suffix.size())) + suffix;
    }
    return text;
}

std::int32_t TLogbookTables::FindOrAddTank(std::int32_t tankTypeIdx, double volume,
                                           double nominalPressure) {
    // A pressure under 0.01 counts as unknown and takes the default before matching, so the
    // default is what gets compared and stored.
    if (nominalPressure < 0.01)
        nominalPressure = DefaultTankPressure();
    // Volume is compared to the thousandth and pressure to the whole unit, both rounded half up.
    // Thus 11.9996 and 12.0004 both match a stored 12 (12000), and 199.6 matches 200.
    const double wantVolume = std::floor(volume * 1000 + 0.5);
    const double wantPressure = std::floor(nominalPressure + 0.5);
    {
        Statement st(m_db, sql::lookups::TanksByText);
        while (st.step()) {
            if (integerOf(st.value(1)) == tankTypeIdx &&
                std::floor(st.real(2) * 1000 + 0.5) == wantVolume &&
                std::floor(st.real(3) + 0.5) == wantPressure)
                return std::int32_t(st.integer(0));
        }
    }
    // With no matching row, a volume under 0.01 falls back to the named not-set tank rather than a
    // tank named by its size.
    if (volume < 0.01)
        return AddNamedTank(NotSetText);
    const QString text = MakeTankText(tankTypeIdx, volume, nominalPressure);
    if (text.isEmpty())
        return -1;
    const std::int32_t idx = NextFreeIdx(QStringLiteral("Tank"));
    Statement st(m_db, sql::lookups::AddTank);
    st.bind(QStringLiteral(":i"), idx);
    st.bind(QStringLiteral(":t"), text);
    st.bind(QStringLiteral(":y"), tankTypeIdx);
    st.bind(QStringLiteral(":v"), volume);
    st.bind(QStringLiteral(":p"), nominalPressure);
    st.execute();
    return idx;
}

std::int32_t TLogbookTables::AddNamedTank(const QString& text) {
    platform::db::Transaction transaction(m_db);
    // The tank type with the same text is found or made first and becomes the tank's parent. An
    // empty text gives -1 from both lookups, and nothing is written.
    const std::int32_t type = FindOrAddLookupRow(QStringLiteral("TankType"), text);
    const std::int32_t tank = FindOrAddLookupRow(QStringLiteral("Tank"), text, type);
    if (tank < 0) {
        transaction.commit();
        return tank;
    }
    // MakeNamedTank then writes the default pressure into the found or new tank row.
    Statement st(m_db, sql::lookups::MakeNamedTank);
    st.bind(QStringLiteral(":p"), DefaultTankPressure());
    st.bind(QStringLiteral(":i"), tank);
    st.execute();
    transaction.commit();
    return tank;
}

// --- dive computers and new dives

bool TLogbookTables::IsNewDiveComputer(std::int64_t number, std::int64_t type,
                                       std::int64_t variant) {
    if (variant >= 0)
        type = StoredDiveComputerType(type, variant);
    Statement count(m_db, sql::dives::Count);
    count.step();
    // An empty logbook answers false: no computer counts as new while there are no dives.
    // Otherwise new means no dive carries this number and stored type.
    if (count.integer(0) == 0)
        return false;
    Statement st(m_db, sql::dives::ComputerKnown);
    st.bind(QStringLiteral(":n"), qint64(number));
    st.bind(QStringLiteral(":t"), qint64(type));
    return !st.step();
}

std::int64_t TLogbookTables::LastDiveTimeCounter(std::int64_t number, std::int64_t type,
                                                 std::int64_t variant) {
    // Only the computer's own dives: another computer's counters run on another clock, and
    // asking after them would leave this computer's older dives unread.
    if (variant >= 0)
        type = StoredDiveComputerType(type, variant);
    Statement st(m_db, sql::dives::ComputerCountersNewestFirst);
    st.bind(QStringLiteral(":n"), qint64(number));
    st.bind(QStringLiteral(":t"), qint64(type));
    // Rows come newest first. Counters that are 0, null or not whole are skipped, so the first
    // dive with a real counter answers.
    while (st.step()) {
        const qint64 counter = integerOf(st.value(0)).value_or(0);
        if (counter != 0)
            return counter;
    }
    return 0;
}

TLogbookTables::THeldRecords TLogbookTables::HeldDiveRecords(std::int64_t number, std::int64_t type,
                                                             std::int64_t variant,
                                                             std::int64_t upTo) {
    if (variant >= 0)
        type = StoredDiveComputerType(type, variant);
    Statement st(m_db, sql::dives::ComputerRecordsUpTo);
    st.bind(QStringLiteral(":n"), qint64(number));
    st.bind(QStringLiteral(":t"), qint64(type));
    st.bind(QStringLiteral(":c"), qint64(upTo));
    THeldRecords held;
    // One aggregate row is expected; without one, both values stay 0.
    if (st.step()) {
        held.Count = st.integer(0);
        held.SampleBytes = st.integer(1);
    }
    return held;
}

std::int32_t TLogbookTables::PrepareTemplateValues(const TTemplateChoice& choice,
                                                   std::int32_t templateDiveIdx) {
    TTemplateValues& v = TemplateValues;
    // TemplateValues is reset to its defaults first. Without UseTempl no dive is read, yet every
    // link column still gets its not-set row through the loop below.
    v = TTemplateValues();
    // The not-set rows and the template dive it may write land together.
    platform::db::Transaction transaction(m_db);

    std::optional<qint64> templateRow;
    if (choice.UseTempl) {
        std::optional<qint64> last;
        {
            Statement st(m_db, sql::dives::LastIdx);
            if (st.step())
                last = st.integer(0);
        }
        if (choice.LastDive) {
            templateRow = last;
        } else if (templateDiveIdx > 0) {
            Statement st(m_db, sql::dives::IdxExists);
            st.bind(QStringLiteral(":i"), templateDiveIdx);
            if (st.step())
                templateRow = st.integer(0);
        } else if (last) {
            templateRow = last;
            // The last dive is written back as the logbook's template dive, so a later call finds
            // it through templateDiveIdx.
            templateDiveIdx = std::int32_t(*last);
            SetTemplateDive(templateDiveIdx);
        }
    }

    std::vector<std::pair<QString, QVariant>> row;
    if (templateRow) {
        Statement st(m_db, sql::dives::WholeRow);
        st.bind(QStringLiteral(":i"), *templateRow);
        if (st.step())
            for (int i = 0; i < st.columnCount(); ++i)
                row.emplace_back(st.columnName(i), st.value(i));
    }
    // Looks columns up case-insensitively, so names from TemplateColumns match however the
    // statement spells them; a missing column reads as null.
    auto get = [&row](const char* name) -> QVariant {
        for (const auto& [n, value] : row)
            if (n.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return value;
        return QVariant();
    };
    // Keeps the default for null, non-numeric or infinite values, and for integral targets out of
    // range: 40000 into an int16 member is ignored. The cast truncates fractions, so 2.7 becomes
    // 2.
    auto num = [](const QVariant& value, auto& target) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (value.isNull() || !ok || !std::isfinite(d))
            return;
        using T = std::remove_reference_t<decltype(target)>;
        if constexpr (std::is_integral_v<T>) {
            if (d < double(std::numeric_limits<T>::min()) ||
                d > double(std::numeric_limits<T>::max()))
                return;
        }
        target = static_cast<T>(d);
    };
    // A missing link reads as the "---" row of its table.
    auto notSet = [this](const char* t) -> std::int32_t {
        const QString table = QString::fromLatin1(t);
        if (table == QLatin1String("Site"))
            return NotSetSite();
        if (table == QLatin1String("Tank"))
            return AddNamedTank(NotSetText);
        return FindOrAddLookupRow(table, NotSetText);
    };
    // Each template column pairs a column name with a member pointer held in a variant, and the
    // visit picks the conversion by the member's type. Strings and bools keep their defaults on
    // null.
    for (const TTemplateColumn& c : TemplateColumns()) {
        const QVariant value = get(c.Column.Name);
        std::visit(
            [&](auto member) {
                auto& target = v.*member;
                using T = std::remove_reference_t<decltype(target)>;
                if constexpr (std::is_same_v<T, QString>) {
                    if (!value.isNull())
                        target = value.toString();
                } else if constexpr (std::is_same_v<T, bool>) {
                    if (!value.isNull())
                        target = value.toDouble() != 0;
                } else if (c.NotSetTable) {
                    const std::optional<qint64> key = integerOf(value);
                    // A link column that is null or not whole takes its table's not-set row, made
                    // if absent, so a new dive never links to a missing key.
                    target = key ? T(*key) : T(notSet(c.NotSetTable));
                } else {
                    num(value, target);
                }
            },
            c.Field);
    }
    // Reset after the copy, so a new dive never inherits the template dive's computer type.
    v.DiveComputerType = 0;
    transaction.commit();
    return templateDiveIdx;
}

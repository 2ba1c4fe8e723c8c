// The data module's import of Pelagrin logbooks through the Old library.

#include "core/store/PelagrinImport.h"

#include "core/base/AppContext.h"
#include "core/base/CountTexts.h"

#include "core/data/DataModul.h"
#include "core/data/LogbookCopy.h"
#include "core/data/PelagrinImportRules.h"
#include "core/decode/DecodeOldProfile.h"
#include "core/decode/OldWrapper.h"
#include "core/store/StoreDives.h"
#include "core/store/StoreServices.h"
#include "core/store/StoredRanges.h"
#include "core/units/ColumnRanges.h"
#include "core/units/FieldTexts.h"
#include "core/units/UnitTexts.h"
#include "core/units/Units.h"
#include "old/PelagrinText.h"
#include "old/PelagrinUnknown.h"
#include "platform/db/Statement.h"
#include "platform/dialogs/Prompts.h"
#include "platform/progress/ReadProgressSink.h"
#include "platform/time/DateTime.h"

#include <QFile>
#include <QMap>
#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

using platform::db::Dataset;

namespace {

namespace divesColumn {
// Column names shared by the range checks and the field writes.
const QString Table = QStringLiteral("Dives");
const QString MaxDepth = QStringLiteral("MaxDepth");
const QString DiveTime = QStringLiteral("DiveTime");
} // namespace divesColumn

// Appended to the Log bytes of every imported dive; both duplicate queries find imported dives by
// it with instr.
const QByteArray OlderFormatMark = QByteArrayLiteral("Format92");

// Litres of water to the tank volume the lookup keeps when volumes are imperial.
constexpr double ImperialTankFactor = 7 * 28.316846592 * 14.50377377302092 / 3000;

QString oldText(const char* text) {
    // Converts a text returned by the Old library through PelagrinText into a QString.
    return QString::fromStdU16String(old::PelagrinText(text));
}

QString upperFirst(QString text) {
    // Capitalises only the first character; an empty text comes back unchanged.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// The values the duplicate test compares; an unknown depth or time (or one outside its column's
// range) is stored unset, and so compared.
struct TPelagrinKey {
    // The dive's id from the file, or a counter derived from date and time of day when that id is
    // 0.
    qint64 Counter = 0;
    // The counter is a bound it was cut to: dives far outside the product's years share it.
    bool CounterCut = false;
    qint64 ComputerNumber = 0;
    std::optional<double> MaxDepth;
    std::optional<double> DiveTime;
};

QVariant valueOf(const std::optional<double>& v) {
    // An absent value binds as a typed null double, so the IS and IS NULL tests in the duplicate
    // queries see NULL.
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double));
}

// The time of day as the import stores it: unset when outside its column's range.
QVariant storedImmersion(double immersion) {
    return StorableValue(divesColumn::Table, QStringLiteral("Immersion"), immersion)
               ? QVariant(immersion)
               : QVariant(QMetaType(QMetaType::Double));
}

TPelagrinKey keyOf(IOldPelagrin& old) {
    TPelagrinKey k;
    const std::int32_t id = old.GetDiveId();
    // A file id of 0 means no id, and the counter is computed from date and time of day instead.
    k.Counter = id != 0 ? id : OlderFormatTimeCounter(old.GetDate(), old.GetImmersion());
    // Only a computed counter can be cut. A value at either int32 bound is taken as clipped, and
    // the queries then match such a dive by date and time of day.
    k.CounterCut = id == 0 && (k.Counter == INT32_MIN || k.Counter == INT32_MAX);
    k.ComputerNumber = old.GetDiveComputerNumber();
    // A value outside its column's range is not stored either; the key is what is stored.
    const double depth = old.GetMaxDepth();
    // Depth enters the key only when it is a known Pelagrin value inside the column's range.
    // Otherwise the key holds none, which matches an unset column.
    if (IsKnownPelagrinValue(depth) &&
        StorableValue(divesColumn::Table, divesColumn::MaxDepth, depth))
        k.MaxDepth = depth;
    const double time = old.GetDiveTime();
    if (IsKnownPelagrinDuration(time) &&
        StorableValue(divesColumn::Table, divesColumn::DiveTime, time))
        k.DiveTime = time;
    return k;
}

// Keeps the progress window's show and hide paired, also when the import fails.
class TProgressScope {
public:
    explicit TProgressScope(IReadProgress* progress) : m_progress(progress) {}
    // Hides on destruction, so a throw from the import loop still hides the window; a null
    // progress does nothing.
    ~TProgressScope() {
        if (m_progress)
            m_progress->HideProgress();
    }
    // Copying is deleted so the hide runs once per scope.
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;

private:
    IReadProgress* m_progress;
};

} // namespace

int ImportPelagrinLogbook(TDiveData& data, const QString& FileName) {
    // Read before anything is added; the renumbering at the end starts from it.
    const qint64 firstNumber = data.Tables.FirstDiveNumber();
    std::int32_t showIdx = -1;
    // The dive shown at the start stays shown after renumbering if no dive is added.
    if (data.tblDive.isActive() && !data.tblDive.isEmpty())
        showIdx = std::int32_t(data.tblDive.field(QStringLiteral("Idx")).asInteger());

    const std::unique_ptr<IReadProgress> progress = CreateReadProgress();
    TOldPelagrin wrapper;
    IOldPelagrin& old = wrapper.Old();
    // A nonzero open result marks the file as not wholly read; the count is then the dives before
    // the damage.
    const bool whole = old.OpenLogbook(QFile::encodeName(FileName).constData()) == 0;
    const int n = old.GetNumberOfDives();
    // A damaged file keeps the dives before the damage; the user decides whether they alone
    // are imported, so nobody takes a part for the whole logbook.
    if (!whole && n == 0) {
        // Nothing readable: an error is shown and 0 dives are added.
        prompts().error(
            QStringLiteral("Invalid dataformat\n\nNo dive could be read from %1.").arg(FileName));
        return 0;
    }
    // Partly read: the user must confirm importing the n dives read, and any answer other than Yes
    // imports nothing.
    if (!whole && prompts().yesNo(QStringLiteral("Invalid dataformat\n\n%1 read from %2; the rest "
                                                 "of the file could not be read.\n\nImport the %3 "
                                                 "read?")
                                      .arg(CountText(n, "dive was", "dives were"), FileName,
                                           CountText(n, "dive", "dives"))) != platform::Answer::Yes)
        return 0;

    // Nothing of a failed import stays.
    platform::db::Transaction transaction(data.Connection);
    // The temporary dives dataset takes every appended row; TCloseOnExit closes it on any exit,
    // including a throw.
    data.tblDiveTmp.open();
    if (progress) {
        // Progress runs over the dive count; the loop sets the position to each dive's index
        // before reading it.
        progress->SetMaximum(n);
        progress->ShowProgress();
    }
    // Declared after ShowProgress, so the window is hidden whenever the scope ends.
    const TProgressScope progressScope(progress.get());
    struct TCloseOnExit {
        Dataset& d;
        ~TCloseOnExit() { d.close(); }
    } closeDives{data.tblDiveTmp};

    const TTemplateValues& t = data.Tables.TemplateValues;
    const QString notSet = NotSetText;
    // Not-set rows for water, platform and bottom are found or created once and passed for every
    // site the import adds.
    const std::int32_t waterIdx = data.Tables.FindOrAddLookupRow(QStringLiteral("Water"), notSet);
    const std::int32_t platformIdx =
        data.Tables.FindOrAddLookupRow(QStringLiteral("Platform"), notSet);
    const std::int32_t bottomIdx = data.Tables.FindOrAddLookupRow(QStringLiteral("Bottom"), notSet);

    // An unknown depth or time matches an unset one, or the 0 earlier imports stored for it. A
    // counter cut to its bound tells nothing: such a dive is compared by its date and time.
    platform::db::Statement known(
        data.Connection,
        QStringLiteral(R"(SELECT 1 FROM "Dives" WHERE )"
                       R"((("DiveTimeCounter" = :counter AND NOT :cut) OR )"
                       R"( ("Date" = :date AND "Immersion" IS :immersion AND :cut)) )"
                       R"(AND ("MaxDepth" IS :depth OR (:depth IS NULL AND "MaxDepth" = 0)) )"
                       R"(AND ("DiveTime" IS :time OR (:time IS NULL AND "DiveTime" = 0)) )"
                       R"(AND "DiveComputerNumber" = :number )"
                       R"(AND instr("Log", :mark) > 0 LIMIT 1)"));
    // The mark is bound once; the other parameters are bound again for each dive.
    known.bind(QStringLiteral(":mark"), OlderFormatMark);
    // A dive the logbook held before of the same time and computer, with another depth or time.
    qint64 heldUpTo = 0;
    {
        // The highest Idx before the import, so the alike test looks only at dives held before and
        // not at those this run adds.
        platform::db::Statement last(data.Connection,
                                     QStringLiteral(R"(SELECT MAX("Idx") FROM "Dives")"));
        if (last.step() && !last.isNull(0))
            heldUpTo = last.integer(0);
    }
    // The same match without depth and time. A hit the known test missed is a dive of the same
    // moment and computer with other values; it is added anyway and named afterwards.
    platform::db::Statement alike(
        data.Connection,
        QStringLiteral(R"(SELECT 1 FROM "Dives" WHERE "Idx" <= :held AND )"
                       R"((("DiveTimeCounter" = :counter AND NOT :cut) OR )"
                       R"( ("Date" = :date AND "Immersion" IS :immersion AND :cut)) )"
                       R"(AND "DiveComputerNumber" = :number )"
                       R"(AND instr("Log", :mark) > 0 LIMIT 1)"));
    alike.bind(QStringLiteral(":mark"), OlderFormatMark);
    alike.bind(QStringLiteral(":held"), heldUpTo);
    QStringList addedAlike;

    // Links the rows marked as default items to each new dive.
    TLogbookStoreServices services(data.Tables);
    // Used here only to link the default items of each new dive.
    TDiveStore store(data.Connection, services);

    int added = 0;
    // By Idx: dives whose profile Old refused (with their date), values left out as absurd.
    std::vector<std::pair<std::int32_t, QString>> uncalculated;
    // Holds, per new dive, the texts of values refused by range; QMap keeps them ordered by Idx.
    QMap<std::int32_t, QStringList> unstored;
    for (int i = 0; i < n; ++i) {
        // Selects the dive the Get calls read. A nonzero result throws, and the commit at the end
        // is never reached.
        const std::int32_t r = old.SetDiveIndex(static_cast<std::uint16_t>(i));
        if (r != 0)
            throw EMissingTabFile(OldResultText(r).toStdString());
        if (progress)
            progress->SetPosition(i);

        // Reset before binding so the statement can be bound again after the previous dive, and
        // reset after the step so it does not stay mid-result.
        const TPelagrinKey key = keyOf(old);
        known.reset();
        known.bind(QStringLiteral(":counter"), key.Counter);
        // The cut flag chooses in SQL between matching the counter and matching date and time of
        // day.
        known.bind(QStringLiteral(":cut"), key.CounterCut ? 1 : 0);
        known.bind(QStringLiteral(":date"), old.GetDate());
        known.bind(QStringLiteral(":immersion"), storedImmersion(old.GetImmersion()));
        known.bind(QStringLiteral(":depth"), valueOf(key.MaxDepth));
        known.bind(QStringLiteral(":time"), valueOf(key.DiveTime));
        known.bind(QStringLiteral(":number"), key.ComputerNumber);
        // A hit means this dive was imported before: it is skipped and counts neither as added nor
        // as alike.
        const bool isKnown = known.step();
        known.reset();
        if (isKnown)
            continue;
        alike.reset();
        alike.bind(QStringLiteral(":counter"), key.Counter);
        alike.bind(QStringLiteral(":cut"), key.CounterCut ? 1 : 0);
        alike.bind(QStringLiteral(":date"), old.GetDate());
        alike.bind(QStringLiteral(":immersion"), storedImmersion(old.GetImmersion()));
        alike.bind(QStringLiteral(":number"), key.ComputerNumber);
        // Named by the file's dive number and its date with time of day; the list is shown after
        // the commit.
        if (alike.step())
            addedAlike << NamedDive(old.GetDiveNumber(), old.GetDate() + old.GetImmersion());
        alike.reset();

        Dataset& d = data.tblDiveTmp;
        QStringList refused;
        // Writes a field unless the column has a range and a non-null value lies outside it. Such
        // a value is not written, and its text is collected for the warning.
        auto set = [&d, &refused](const char* name, const QVariant& value) {
            const QString column = QString::fromLatin1(name);
            if (const TColumnRange* range = ColumnRangeOf(divesColumn::Table, column)) {
                const double number = value.toDouble();
                if (!value.isNull() && !StorableValue(*range, number)) {
                    refused << OutsideRangeText(*range, RangeValueText(*range, number));
                    return;
                }
            }
            d.field(column).setValue(value);
        };
        // Refused here only to be named: the key stores them as 0.
        for (const auto& [column, value, unknown] :
             {std::tuple{divesColumn::MaxDepth, old.GetMaxDepth(), PelagrinUnknownValue},
              std::tuple{divesColumn::DiveTime, old.GetDiveTime(), PelagrinUnknownDuration}}) {
            // Only values below the unknown marker count as refused, so an unknown depth or time
            // is never named. A depth above the column's maximum but below the marker is named and
            // left unwritten.
            const TColumnRange* range = ColumnRangeOf(divesColumn::Table, column);
            if (range && value < unknown && !StorableValue(*range, value))
                refused << OutsideRangeText(*range, RangeValueText(*range, value));
        }
        // Opens the new row; every set call writes into it until post.
        d.append();
        set("DiveNumber", old.GetDiveNumber());
        set("Date", old.GetDate());
        set("Immersion", old.GetImmersion());
        set("DiveTimeCounter", key.Counter);

        // An empty location becomes the not-set row, so every added site has a location row.
        const QString location = oldText(old.GetLocation()).trimmed();
        const std::int32_t locationIdx = data.Tables.FindOrAddLookupRow(
            QStringLiteral("Location"), location.isEmpty() ? notSet : location);
        QString site = oldText(old.GetSite());
        // A blank site takes the location text; when both are blank the template's site is used.
        if (site.trimmed().isEmpty())
            site = oldText(old.GetLocation());
        site = site.trimmed();
        set("SiteIdx", site.isEmpty() ? t.SiteIdx
                                      : data.Tables.FindOrAddLookupRow(QStringLiteral("Site"), site,
                                                                       locationIdx, waterIdx,
                                                                       platformIdx, bottomIdx));

        const int range = old.GetRange();
        // Range 0 leaves the altitude unset, while range n stores lookup index n - 1. The profile
        // decoding treats 0 as 1.
        if (range != 0)
            set("AltitudeIdx", range - 1);
        // Suit and weather codes index their text tables; 0 or a code past the table's end takes
        // the template's row.
        const int suit = old.GetSuit();
        set("SuitIdx", suit > 0 && suit < SuitTexts.size()
                           ? data.Tables.FindOrAddLookupRow(QStringLiteral("Suit"), SuitTexts[suit])
                           : t.SuitIdx);
        const int weather = old.GetWeather();
        set("WeatherIdx",
            weather > 0 && weather < WeatherTexts.size()
                ? data.Tables.FindOrAddLookupRow(QStringLiteral("Weather"), WeatherTexts[weather])
                : t.WeatherIdx);

        set("SurfaceIdx", t.SurfaceIdx);
        set("UnderwaterIdx", t.UnderwaterIdx);
        set("Tank2Idx", t.Tank2Idx);
        set("Tank3Idx", t.Tank3Idx);
        set("Visibility", t.Visibility);
        set("Weight", t.Weight);
        set("O2Fraction2", t.O2Fraction2);
        set("O2Fraction3", t.O2Fraction3);
        set("PStart2", t.PStart2);
        set("PEnd2", t.PEnd2);
        set("PStart3", t.PStart3);
        set("PEnd3", t.PEnd3);
        set("PPO2Limit2", t.PPO2Limit2);
        set("PPO2Limit3", t.PPO2Limit3);
        // Starts from the template's pressures; a known used-air value may rewrite them.
        double pStart = t.PStart;
        double pEnd = t.PEnd;

        const std::uint16_t typeOfDive = old.GetTypeOfDive();
        QByteArray log;
        // Log holds the type of dive as two little-endian bytes, followed by the older-format mark
        // the duplicate queries look for.
        log.append(char(typeOfDive & 0xFF));
        log.append(char(typeOfDive >> 8));
        log.append(OlderFormatMark);
        set("Log", log);
        QByteArray profile;
        const std::uint16_t profileSize = old.GetProfileSize();
        const std::uint8_t* profileBytes = old.GetProfile();
        // A profile is stored only when the library gives both a size and bytes. The QByteArray
        // constructor copies them before the next dive is selected.
        if (profileSize != 0 && profileBytes) {
            profile = QByteArray(reinterpret_cast<const char*>(profileBytes), profileSize);
            set("Profile", profile);
        }

        // An unknown interval is stored as -1.
        const double interval = old.GetInterval();
        set("Intvl", IsKnownPelagrinDuration(interval) ? interval : -1.0);
        // Only a depth or time the key accepted is written; any other stays unset.
        if (key.DiveTime)
            set("DiveTime", *key.DiveTime);
        // Values the file does not give are stored as -1.
        for (const char* column :
             {"DesatBefore", "DesatAfter", "NoFly", "NoFlyBefore", "DepthLimit"})
            set(column, -1.0);
        set("SecFact", -1);
        set("TimeLimit", -1);
        if (key.MaxDepth)
            set("MaxDepth", *key.MaxDepth);
        set("O2Fraction", old.GetO2Frac());

        const double tankSize = old.GetTankSize();
        std::int32_t tank1Idx = t.Tank1Idx;
        // A known positive tank size finds or adds a tank of that volume, with the not-set type
        // and the template tank's nominal pressure; otherwise the template tank stays.
        if (tankSize > 0 && IsKnownPelagrinValue(tankSize)) {
            const std::int32_t typeIdx =
                data.Tables.FindOrAddLookupRow(QStringLiteral("TankType"), notSet);
            // With volume unit 1 the size is scaled by ImperialTankFactor: 10 becomes about 9.58.
            const double volume = VolumeUnit() == 1 ? tankSize * ImperialTankFactor : tankSize;
            tank1Idx = data.Tables.FindOrAddTank(
                typeIdx, volume,
                data.Tables.TankFieldValue(QStringLiteral("NominalPressure"), t.Tank1Idx));
        }
        set("Tank1Idx", tank1Idx);

        // An unknown use leaves the template's pressures as they are.
        const double used = old.GetUsedAir();
        if (IsKnownPelagrinValue(used)) {
            // End pressure is start minus use. When the use reaches or passes the start, start
            // becomes the use and end 0. A start of 200 with use 50 gives 200/150; use 230 gives
            // 230/0.
            if (pStart - used > 0) {
                pEnd = pStart - used;
            } else {
                pStart = used;
                pEnd = 0;
            }
        }
        set("PStart", pStart);
        set("PEnd", pEnd);

        const double airTemp = old.GetAirTemp();
        if (IsKnownPelagrinValue(airTemp))
            set("AirTemperature", airTemp);
        // One minimum temperature fills both water temperature columns; a known value is rounded
        // to float precision first.
        const double minTemp = old.GetMinTemp();
        // The unknown marker reads as exactly 327.67: it is unknown too, not a temperature. An
        // unknown one is stored as not measured, as a download stores it, never as 0 degrees.
        const double water =
            !IsKnownPelagrinValue(minTemp) ? TemperatureNotMeasured : double(float(minTemp));
        set("MinWaterTemperature", water);
        set("MaxWaterTemperature", water);

        set("Alarms", old.GetAlarms());
        // The flags are stored as the computer type and also passed to the profile decoding.
        const std::uint16_t flags = old.GetFlags();
        set("DiveComputerType", flags);
        set("DiveComputerNumber", key.ComputerNumber);
        const QString remarks = oldText(old.GetRemarks());
        // Empty remarks are not written.
        if (!remarks.isEmpty())
            set("Remarks", upperFirst(remarks));
        // A limit of 0 or less is stored as -1.
        const double ppO2Limit = old.GetppO2Limit();
        set("PPO2Limit", ppO2Limit > 0 ? ppO2Limit : -1.0);

        std::optional<int> m = old.GetNZDec();
        bool calculated = true;
        // When the file's value is 0 and a profile exists, the value is recomputed from the
        // decoded profile. The decoding gets depth in the length unit (divided by MetresPerFoot
        // for unit 1) and the used pressure pStart - pEnd.
        if (*m == 0 && !profile.isEmpty()) {
            const double lengthFactor = LengthUnit() == 1 ? 1 / MetresPerFoot : 1.0;
            try {
                TOldDecodedProfile decoded(
                    profile, static_cast<std::uint8_t>(range != 0 ? range : 1), typeOfDive, flags,
                    0, pStart - pEnd, key.MaxDepth.value_or(0) * lengthFactor);
                m = decoded.Old().GetNZDecFresh();
            } catch (const EProfileNotCalculated&) {
                // The dive is kept without the value only the profile gives.
                m.reset();
                calculated = false;
            }
        }
        if (m)
            set("NostopDeco", *m > 127 ? 128 - *m : *m);

        const QString activities = oldText(old.GetOtherActivity());
        const QString buddies = oldText(old.GetBuddy());
        const std::uint16_t activityBits = old.GetActivities();
        // The row is posted before the relations are added, because they need its Idx.
        d.post();
        const std::int32_t diveIdx = std::int32_t(d.lastInsertKey());
        // The last added dive becomes the one shown after renumbering.
        showIdx = diveIdx;
        ++added;
        if (!calculated)
            uncalculated.push_back({diveIdx, DateTimeOfDay(old.GetDate() + old.GetImmersion())
                                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm"))});
        if (!refused.isEmpty())
            unstored.insert(diveIdx, refused);

        const QString activityRel = QStringLiteral("ActivityRelation");
        const QString activity = QStringLiteral("Activity");
        // Bits 0-11 of the activity word each add one relation from ActivityTexts; the free-text
        // activities are added after them.
        for (int bit = 0; bit < 12; ++bit)
            if (activityBits & (1u << bit))
                data.Tables.AddRelation(activityRel, activity, ActivityTexts[bit], diveIdx);
        for (const QString& item : PelagrinNameItems(activities, false))
            data.Tables.AddRelation(activityRel, activity, item, diveIdx);
        // Bits 2-9 of the type of dive map to DiveTypeTexts 0-7.
        for (int bit = 2; bit <= 9; ++bit)
            if (typeOfDive & (1u << bit))
                data.Tables.AddRelation(QStringLiteral("TypeRelation"), QStringLiteral("Type"),
                                        DiveTypeTexts[bit - 2], diveIdx);
        // Each name that PelagrinNameItems splits from the buddy text is linked as a buddy
        // relation.
        for (const QString& item : PelagrinNameItems(buddies, true))
            data.Tables.AddRelation(QStringLiteral("BuddyRelation"), QStringLiteral("Buddy"), item,
                                    diveIdx);
        // Then the default items of each listed lookup are linked to the dive.
        for (const char* lookup : {"Buddy", "Gear", "Activity", "Type", "Fish"}) {
            const QString table = QString::fromLatin1(lookup);
            store.CreateDefaultItemRelation(table, table + QStringLiteral("Relation"), diveIdx);
        }
    }

    data.tblDiveTmp.close();
    // Renumbers from the first dive number held before the import and keeps showIdx shown.
    data.List.RenumberDives(firstNumber, showIdx);

    // The dives are named by the numbers the dive list shows, known only after the renumbering.
    platform::db::Statement number(
        data.Connection, QStringLiteral(R"(SELECT "DiveNumber" FROM "Dives" WHERE "Idx" = :idx)"));
    // Gives a dive's number after renumbering, or 0 when no row is found.
    const auto numberOf = [&number](std::int32_t idx) {
        number.reset();
        number.bind(QStringLiteral(":idx"), idx);
        const qint64 n = number.step() ? number.integer(0) : 0;
        number.reset();
        return n;
    };
    QStringList uncalculatedNames;
    for (const auto& [idx, date] : uncalculated)
        uncalculatedNames << QStringLiteral("dive %1 (%2)").arg(numberOf(idx)).arg(date);
    std::vector<std::pair<qint64, TUnstoredDive>> numbered;
    for (auto it = unstored.cbegin(); it != unstored.cend(); ++it) {
        const qint64 n = numberOf(it.key());
        numbered.push_back({n, {QStringLiteral("Dive %1").arg(n), it.value()}});
    }
    // Sorts by shown number, since the QMap order was by Idx; the stable sort keeps equal numbers
    // in Idx order.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<TUnstoredDive> unstoredDives;
    for (const auto& n : numbered)
        unstoredDives << n.second;
    // The commit comes before the dialogs, so the warnings appear once the dives are stored.
    transaction.commit();
    if (!uncalculatedNames.isEmpty()) {
        prompts().beep(platform::Beep::Information);
        prompts().warning(UncalculatedProfilesText(uncalculatedNames));
    }
    if (!unstoredDives.isEmpty()) {
        prompts().beep(platform::Beep::Information);
        prompts().warning(UnstoredValuesText(unstoredDives));
    }
    // The dives that matched a held dive in moment and computer are named last, with the place the
    // file came from.
    ShowDivesAddedAlike(addedAlike, ImportPlace(FileName));
    // Skipped known dives are not part of the count returned.
    return added;
}

/*
 * Reads one UDDF dive element into a handheld record and, when the dive has them, the dive
 * computer's raw bytes. ReadDive creates a TDiveReader for the dive and calls its Read once. Read
 * walks the dive's children in file order and fills the record directly. Each *_ref attribute is
 * resolved against the TRelations filled by the gas, equipment, diver and site elements read
 * before it, and lookup rows such as the sea state's go through TLogbookTables as they are met.
 * After the walk, any raw bytes must form exactly one record of the dive's model, and a dive with
 * no date is refused.
 */
#include "exchange/uddf/PalmDive.h"

#include "core/data/LogbookTables.h"
#include "core/store/MemoryImage.h"
#include "exchange/uddf/PalmImportError.h"
#include "exchange/uddf/PalmItems.h"
#include "exchange/uddf/PalmValues.h"
#include "exchange/uddf/XmlWalk.h"

#include <cmath>
#include <limits>

namespace palm {

namespace {

class TDiveReader {
public:
    // m_name labels the dive in every error message. A dive with the id abc is named "abc", quotes
    // included. A dive without an id is named by its position counted from 1, such as 3.
    TDiveReader(TXmlWalk& walk, TLogbookTables& tables, const TRelations& relations,
                std::size_t position)
        : m_walk(walk), m_tables(tables), m_relations(relations) {
        m_dive.Record.VoskID = walk.Attribute("id");
        m_name = m_dive.Record.VoskID.isEmpty()
                     ? QString::number(position)
                     : QLatin1Char('"') + m_dive.Record.VoskID + QLatin1Char('"');
    }

    // Call this once: it consumes the dive element's children and moves m_dive out at the end.
    // Children it does not know are skipped.
    TPalmDive Read() {
        TLogEntryPalm& r = m_dive.Record;
        while (m_walk.NextChild()) {
            if (m_walk.Is("application_data")) {
                // Only application data whose app_id equals this literal is read. Other
                // applications' blocks are skipped whole.
                if (m_walk.Attribute("app_id") == QLatin1String("Fathomlog"))
                    ReadApplicationData();
                else
                    m_walk.Skip();
            } else if (m_walk.Is("date")) {
                // A second date throws here, so a second day number is never added onto Date.
                Once(m_dated, "date");
                const TValueName name = TValueName("date").Described("the day of the dive");
                const TDateParts date = ReadDateParts(m_walk);
                // No day number stands in for a part left out: the dive would be dated and
                // numbered by a day the file never gave.
                if (const char* part = date.Missing())
                    throw InvalidPalmLogbook(
                        QStringLiteral("The \"date\" of the dive %1 has no \"%2\".")
                            .arg(m_name, QLatin1String(part)));
                // Date and time are both added onto r.Date, so the day number and the time of day
                // combine whichever of the two elements comes first.
                r.Date += InRange(name, date.Shown(), DateValue(name, date), "Dives", "Date");
            } else if (m_walk.Is("time")) {
                Once(m_timed, "time");
                bool hour = false;
                // The hour flag tells whether the time element had an hour child. A time given
                // without one is marked as left out.
                r.Date += ReadTime(false, &hour);
                r.TimeLeftOut = !hour;
            } else if (m_walk.Is("condition")) {
                ReadCondition();
            } else if (m_walk.Is("buddy_ref")) {
                // A ref that names no buddy is dropped. A found buddy adds its first text, which
                // ReadDiver set to the buddy's nick name or id.
                if (const TRelation* b = Ref(m_relations.Buddies))
                    Add(r.Buddies, b->Texts.value(0));
            } else if (m_walk.Is("dive_site_ref")) {
                if (const TRelation* s = Ref(m_relations.Sites)) {
                    r.SiteIdx = s->RowIdx;
                    // The site's first text is the water type ReadDiveSite chose, "Fresh water" or
                    // "Sea water". It is empty when the site named neither, and then no dive type
                    // is added.
                    if (!s->Texts.value(0).isEmpty())
                        Add(r.DiveTypes, s->Texts.value(0));
                }
            } else if (m_walk.Is("equipment_used")) {
                ReadEquipmentUsed();
            } else if (m_walk.Is("dive_number")) {
                // Each dive_number must lie from 1 to INT32_MAX. When the element repeats, the
                // smallest value is kept.
                const qint64 n =
                    Integer(QStringLiteral("dive_number"), m_walk.Text(), 1, INT32_MAX);
                if (m_dive.DiveNumber < 0 || n < m_dive.DiveNumber)
                    m_dive.DiveNumber = n;
            } else if (m_walk.Is("dive_duration")) {
                const QString element = m_walk.Name();
                const QString text = m_walk.Text();
                r.DiveTime =
                    InRange(element, text, DurationDays(element, text), "Dives", "DiveTime");
            } else if (m_walk.Is("max_depth")) {
                r.MaxDepth = SingleValue("MaxDepth");
            } else if (m_walk.Is("repetitive")) {
                // Only surface_interval is read from repetitive, as a duration (ReadTime(true)). A
                // later one replaces an earlier one.
                while (m_walk.NextChild()) {
                    if (m_walk.Is("surface_interval"))
                        r.Interval =
                            InRange("surface_interval", {}, ReadTime(true), "Dives", "Intvl");
                    else
                        m_walk.Skip();
                }
            } else if (m_walk.Is("note")) {
                // Each text child of note replaces the last, so the last one becomes the remarks.
                while (m_walk.NextChild()) {
                    if (m_walk.Is("text"))
                        r.Remarks = m_walk.Text();
                    else
                        m_walk.Skip();
                }
            } else {
                m_walk.Skip();
            }
        }
        // The check waits until the walk is over, because the model and the rawdata pieces may
        // come from several application_data blocks.
        if (!m_dive.Raw.isEmpty())
            CheckRawRecord();
        if (!m_dated)
            throw InvalidPalmLogbook(QStringLiteral("The dive %1 has no \"date\".").arg(m_name));
        // Midnight would be a time the file never gave.
        if (!m_timed)
            r.TimeLeftOut = true;
        // m_dive is moved out, which is why Read must not be called again on the same reader.
        return std::move(m_dive);
    }

private:
    // Marks an element as seen. Seeing it a second time throws, for example with "The dive 3 has a
    // second "time"."
    void Once(bool& seen, const char* element) {
        if (seen)
            throw InvalidPalmLogbook(QStringLiteral("The dive %1 has a second \"%2\".")
                                         .arg(m_name, QLatin1String(element)));
        seen = true;
    }

    // The current element's text as a decimal number.
    double Value() {
        const QString element = m_walk.Name();
        return Number(element, m_walk.Text());
    }

    // The current element's number divided by `divisor` plus `offset`, for the single-precision
    // field that lands in the Dives column `column`.
    float SingleValue(const char* column, double offset = 0, double divisor = 1) {
        const QString element = m_walk.Name();
        const QString text = m_walk.Text();
        // The range check sees the converted value. A water_temp of 300 with offset -273 is
        // checked and stored as 27, since UDDF gives temperatures in kelvin.
        const double value = Number(element, text) / divisor + offset;
        return Single(element, text, InRange(element, text, value, "Dives", column));
    }

    // The current element's "index" attribute; the element is consumed.
    qint64 Index() {
        // The index must fit a signed 32-bit integer. Each caller decides which values it actually
        // uses.
        const qint64 index = Integer(TValueName::Attribute(m_walk.Name(), "index"),
                                     m_walk.Attribute("index"), INT32_MIN, INT32_MAX);
        m_walk.Skip();
        return index;
    }

    void Add(QStringList& list, const QString& text) {
        // Buddies and gear of one dive stop at kMaxDiveEntries. Reaching that count throws instead
        // of growing the list.
        if (std::size_t(list.size()) >= kMaxDiveEntries)
            throw InvalidPalmLogbook(
                QStringLiteral("The dive %1 refers to more items than a logbook holds.")
                    .arg(m_name));
        list << text;
    }

    // The relation the current element's "ref" names; the element is consumed.
    const TRelation* Ref(const std::vector<TRelation>& list) {
        const QString ref = m_walk.Attribute("ref");
        // The element is skipped before the lookup, so the walk moves past it even when the ref
        // names nothing. The result is null when no relation has that id.
        m_walk.Skip();
        return FindRelation(list, ref);
    }

    // Collects the hour, minute and second children as text, the last of each winning. Converting
    // them, and deciding what a missing part means, is left to TimeValue; `duration` selects how
    // TimeValue reads them.
    double ReadTime(bool duration, bool* withHour = nullptr) {
        const QString element = m_walk.Name();
        QString hour, minute, second;
        while (m_walk.NextChild()) {
            if (m_walk.Is("hour"))
                hour = m_walk.Text();
            else if (m_walk.Is("minute"))
                minute = m_walk.Text();
            else if (m_walk.Is("second"))
                second = m_walk.Text();
            else
                m_walk.Skip();
        }
        if (withHour)
            *withHour = !hour.isEmpty();
        return TimeValue(element, hour, minute, second, duration);
    }

    // Only divecomputer children are read. Several rawdata elements are concatenated into one byte
    // array, which CheckRawRecord then requires to be a single record.
    void ReadApplicationData() {
        TLogEntryPalm& r = m_dive.Record;
        while (m_walk.NextChild()) {
            if (!m_walk.Is("divecomputer")) {
                m_walk.Skip();
                continue;
            }
            while (m_walk.NextChild()) {
                if (m_walk.Is("model")) {
                    // The model index must fit the one-byte field, from 0 to 255.
                    r.ModelType = std::uint8_t(Integer(TValueName::Attribute("model", "index"),
                                                       m_walk.Attribute("index"), 0, 255));
                    m_walk.Skip();
                } else if (m_walk.Is("serial")) {
                    // A serial that SerialNumberOf yields nothing for leaves ComputerNumber as it
                    // was.
                    if (const auto serial = SerialNumberOf(m_walk.Text()))
                        r.ComputerNumber = std::uint32_t(*serial);
                } else if (m_walk.Is("rawdata")) {
                    m_dive.Raw += HexBytes(m_walk.Text());
                } else {
                    m_walk.Skip();
                }
            }
        }
    }

    void ReadCondition() {
        TLogEntryPalm& r = m_dive.Record;
        while (m_walk.NextChild()) {
            if (m_walk.Is("weather")) {
                r.Weather = m_walk.Text();
            } else if (m_walk.Is("air_temp")) {
                // An offset of -273 turns the file's kelvin into degrees Celsius before the range
                // check of the column.
                r.AirTemperature = SingleValue("AirTemperature", -273.0);
            } else if (m_walk.Is("water_temp")) {
                r.WaterTemperature = SingleValue("MinWaterTemperature", -273.0);
            } else if (m_walk.Is("waves")) {
                // The sea state becomes a Surface lookup row named by WavesText for the number.
                // The row is found or added, which is why the logbook can throw here.
                r.SurfaceIdx =
                    m_tables.FindOrAddLookupRow(QStringLiteral("Surface"), WavesText(Value()));
            } else if (m_walk.Is("current")) {
                // Index 1 to 4 picks the matching entry of speeds. Any other index is consumed and
                // leaves Current unchanged.
                static const float speeds[] = {0.1f, 0.2f, 0.5f, 1.0f};
                const qint64 index = Index();
                if (index >= 1 && index <= 4)
                    r.Current = speeds[index - 1];
            } else if (m_walk.Is("visibility")) {
                r.Visibility = SingleValue("Visibility");
            } else if (m_walk.Is("workload")) {
                // Workload takes an index from 1 to 5 as it stands. Other values are ignored.
                const qint64 index = Index();
                if (index >= 1 && index <= 5)
                    r.Workload = std::int32_t(index);
            } else {
                m_walk.Skip();
            }
        }
    }

    void ReadEquipmentUsed() {
        TLogEntryPalm& r = m_dive.Record;
        while (m_walk.NextChild()) {
            if (m_walk.Is("equipment_ref")) {
                // A found gear item adds its first text, the name ReadEquipment stored.
                if (const TRelation* g = Ref(m_relations.Gear))
                    Add(r.Gear, g->Texts.value(0));
            } else if (m_walk.Is("suit_ref")) {
                if (const TRelation* s = Ref(m_relations.Suits)) {
                    r.SuitIdx = s->RowIdx;
                    // ReadEquipment stores a suit's texts as its type number and then its weight.
                    // The weight applies only while r.Weight is still NaN, so a weight_used read
                    // earlier is kept, and one read later replaces it.
                    r.Dress = std::int32_t(
                        Integer(QStringLiteral("suit"), s->Texts.value(0), INT32_MIN, INT32_MAX));
                    const QString weight = s->Texts.value(1);
                    if (std::isnan(r.Weight) && !weight.isEmpty()) {
                        r.Weight =
                            Single("weight_used", weight,
                                   InRange("weight_used", weight, Number("weight_used", weight),
                                           "Dives", "Weight"));
                    }
                }
            } else if (m_walk.Is("tank_used")) {
                ReadTankUsed();
            } else if (m_walk.Is("weight_used")) {
                r.Weight = SingleValue("Weight");
            } else {
                m_walk.Skip();
            }
        }
    }

    void ReadTankUsed() {
        std::vector<TPalmTank>& tanks = m_dive.Record.Tanks;
        // A dive stops at kMaxDiveEntries tanks.
        if (tanks.size() >= kMaxDiveEntries)
            throw InvalidPalmLogbook(
                QStringLiteral("The dive %1 uses more tanks than a logbook holds.").arg(m_name));
        // The tank is appended first and then filled through its index. tanks.size() below
        // therefore counts this tank, so only the first three tanks of a dive take a tank row.
        tanks.push_back({});
        const std::size_t at = tanks.size() - 1;
        while (m_walk.NextChild()) {
            TPalmTank& t = tanks[at];
            if (m_walk.Is("tank_ref")) {
                const TRelation* tank = Ref(m_relations.Tanks);
                if (tank && tanks.size() <= 3)
                    t.Idx = tank->RowIdx;
            } else if (m_walk.Is("pressure_start")) {
                // UDDF pressures are in pascal. Dividing by 100000 gives bar, so 20000000 becomes
                // 200.
                t.PStart = SingleValue("PStart", 0, 100000);
            } else if (m_walk.Is("pressure_end")) {
                t.PEnd = SingleValue("PEnd", 0, 100000);
            } else if (m_walk.Is("gas_ref")) {
                if (const TRelation* gas = Ref(m_relations.Gases)) {
                    // A gas's RowIdx holds its oxygen percent from ReadGasDefinitions. It is -1
                    // when the mix gave no o2, and then O2 keeps its value.
                    if (gas->RowIdx >= 0)
                        t.O2 = float(gas->RowIdx);
                    const TValueName ppo2 = TValueName::Attribute("mod", "ppo2");
                    // The gas's first text is the ppo2 attribute of its mod element.
                    const QString limit = gas->Texts.value(0);
                    if (!gas->Texts.isEmpty())
                        t.PPO2Limit =
                            Single(ppo2, limit,
                                   InRange(ppo2, limit, Number(ppo2, limit), "Dives", "PPO2Limit"));
                }
            } else {
                m_walk.Skip();
            }
        }
    }

    // The store routine splits the image by the block length of each record's model: anything
    // but exactly one record of this dive's model would pair later records with wrong dives.
    void CheckRawRecord() const {
        const QByteArray& raw = m_dive.Raw;
        const int model = m_dive.Record.ModelType;
        const int blockLength = PreDiveBlockLength(model, ImportVersion);
        TDCIdent ident;
        ident.ModelCode = std::uint8_t(model);
        // For 600 raw bytes and a model whose block length is 512, the bytes must start with
        // DiveRecordMarker and bytes 4 to 7 must read 600. Any of these throws: fewer bytes than
        // the block length, a block length of 0 or less, or a model outside the supported
        // families.
        const bool wellFormed = blockLength > 0 && IsSupportedFamily(ModelFamilyOf(ident)) &&
                                raw.size() >= blockLength && ReadU32(raw, 0) == DiveRecordMarker &&
                                qint64(ReadU32(raw, 4)) == qint64(raw.size());
        if (!wellFormed)
            throw InvalidPalmLogbook(
                QStringLiteral("The \"rawdata\" of the dive %1 is not one dive record of its "
                               "dive computer model %2.")
                    .arg(m_name)
                    .arg(model));
    }

    TXmlWalk& m_walk;
    TLogbookTables& m_tables;
    const TRelations& m_relations;
    TPalmDive m_dive;
    QString m_name;
    // Flags that make Once refuse a second date or time. m_dated is also checked when Read ends.
    bool m_dated = false, m_timed = false;
};

} // namespace

TPalmDive ReadDive(TXmlWalk& walk, TLogbookTables& tables, const TRelations& relations,
                   std::size_t position) {
    // Each call builds a fresh reader, so the flags and the record start over for every dive.
    return TDiveReader(walk, tables, relations, position).Read();
}

} // namespace palm

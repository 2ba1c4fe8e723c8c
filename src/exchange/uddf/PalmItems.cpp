/*
 * Reads the UDDF elements that dives refer to, namely gas mixes, equipment, divers and dive sites
 * with their wrecks, and writes them into logbook rows as they are read. Most readers gather
 * column texts in a TColumns while walking their element, then find or add the row by name and
 * write the gathered columns to it. Each reader except the owner's also appends a TRelation with
 * the file id, a row index or number and a few texts, which the dive reader later finds by ref.
 * Numbers pass through Number and InRange, so a value outside its column's range throws with the
 * element named.
 */
#include "exchange/uddf/PalmItems.h"

#include "core/data/LogbookTables.h"
#include "exchange/uddf/PalmImportError.h"
#include "exchange/uddf/PalmValues.h"
#include "exchange/uddf/XmlWalk.h"
#include "logbook/details/Countries.h"
#include "platform/db/Statement.h"

#include <cmath>

namespace palm {

namespace {

// The placeholder name for the Location, Platform, Water and Bottom rows a site takes when the
// file names none.
const QString NotSet = QStringLiteral("---");

// Column values gathered for one row: the first value given for a column wins, empty ones are
// ignored.
class TColumns {
public:
    // Adding "Vendor" twice, first with "A" and then with "B", keeps "A". An empty value never
    // takes the column, so a later non-empty value still can.
    void Add(const char* field, const QString& value) {
        if (value.isEmpty())
            return;
        for (const auto& [name, text] : m_values)
            if (name == QLatin1String(field))
                return;
        m_values.emplace_back(QString::fromLatin1(field), value);
    }
    void WriteTo(TLogbookTables& tables, const QString& table, std::int32_t idx) const {
        // A negative idx means no row was found or added, and nothing is written.
        if (idx < 0)
            return;
        for (const auto& [name, text] : m_values)
            tables.SetFieldByIdx(table, idx, text, name);
    }

private:
    std::vector<std::pair<QString, QString>> m_values;
};

void Append(std::vector<TRelation>& list, TRelation relation) {
    // Each relation list stops at kMaxItems.
    if (list.size() >= kMaxItems)
        throw InvalidPalmLogbook(
            QStringLiteral("The file defines more items than a logbook holds."));
    list.push_back(std::move(relation));
}

// Converts without a range check, unlike NumberIn.
QString NumberOf(TXmlWalk& walk) {
    const QString element = walk.Name();
    return NumberText(Number(element, walk.Text()));
}

// The current element's number for `column` of `table`, within the column's range.
QString NumberIn(TXmlWalk& walk, const char* table, const char* column) {
    const QString element = walk.Name();
    const QString text = walk.Text();
    return NumberText(InRange(element, text, Number(element, text), table, column));
}

// The current "date" element of `parent` as a day number within the range of `column` of `table`;
// empty (not stored) when the file leaves out a part of it. A day left out is the 1st where the
// column keeps only month and year (`monthly`).
QString DateIn(TXmlWalk& walk, const char* parent, const char* what, const char* table,
               const char* column, bool monthly = false) {
    const TValueName name = TValueName::Child(parent, "date").Described(what);
    TDateParts date = ReadDateParts(walk);
    // With monthly set, a missing day becomes 1, so a month and a year alone still give a date.
    if (monthly && date.Day.isEmpty())
        date.Day = QStringLiteral("1");
    // The empty result is then ignored by TColumns::Add, so the column keeps whatever it held.
    if (date.Missing())
        return QString();
    return NumberText(InRange(name, date.Shown(), DateValue(name, date), table, column));
}

// The current "displacement" element's kilograms as the logbook's tons, within their range.
QString DisplacementOf(TXmlWalk& walk) {
    const QString element = walk.Name();
    const QString text = walk.Text();
    return NumberText(
        // Tons as the import stores them: the column's own texts take its values for kilograms.
        InRange(element, text, Number(element, text) / 1000, "Wreck", "Displacement", "t"));
}

// Reads the children of the current element into columns by their names.
void ReadColumns(TXmlWalk& walk, TColumns& columns,
                 std::initializer_list<std::pair<const char*, const char*>> fields) {
    while (walk.NextChild()) {
        const char* column = nullptr;
        // If two entries name the same element, the later one wins.
        for (const auto& [element, field] : fields)
            if (walk.Is(element))
                column = field;
        if (column)
            columns.Add(column, walk.Text());
        else
            walk.Skip();
    }
}

// The "text" of a "note".
void ReadNote(TXmlWalk& walk, TColumns& columns) {
    ReadColumns(walk, columns, {{"text", "Notes"}});
}

// When no country name matches, the result is empty, and TColumns::Add then stores nothing.
QString CountryCodeIgnoringCase(const QString& text) {
    for (const QString& name : CountryNames())
        if (name.compare(text, Qt::CaseInsensitive) == 0)
            return CountryNameToCode(name);
    return QString();
}

std::int32_t OwnerRow(platform::db::Connection& db) {
    // The owner is the UserName row with the lowest Idx. When the table is empty, a row with Sex 0
    // is inserted and its id returned.
    platform::db::Statement first(
        db, QStringLiteral(R"(SELECT "Idx" FROM "UserName" ORDER BY "Idx" LIMIT 1)"));
    if (first.step())
        return std::int32_t(first.integer(0));
    platform::db::Statement(db, QStringLiteral(R"(INSERT INTO "UserName" ("Sex") VALUES (0))"))
        .execute();
    return std::int32_t(db.lastInsertRowId());
}

struct TWreck {
    QString Name, Id;
    TColumns Columns;
};

TWreck ReadWreck(TXmlWalk& walk) {
    TWreck w;
    // The wreck's name falls back to its id until a name child replaces it.
    w.Name = w.Id = walk.Attribute("id");
    while (walk.NextChild()) {
        if (walk.Is("name")) {
            w.Name = walk.Text();
        } else if (walk.Is("shiptype")) {
            w.Columns.Add("ShipType", walk.Text());
        } else if (walk.Is("nationality")) {
            w.Columns.Add("Nationality", walk.Text());
        } else if (walk.Is("built")) {
            while (walk.NextChild()) {
                if (walk.Is("shipyard"))
                    w.Columns.Add("Shipyard", walk.Text());
                else if (walk.Is("date"))
                    w.Columns.Add("Built", DateIn(walk, "built", "the day the wreck was built",
                                                  "Wreck", "Built", true));
                else
                    walk.Skip();
            }
        } else if (walk.Is("dimension")) {
            while (walk.NextChild()) {
                if (walk.Is("length"))
                    w.Columns.Add("Length", NumberIn(walk, "Wreck", "Length"));
                else if (walk.Is("beam"))
                    w.Columns.Add("Beam", NumberIn(walk, "Wreck", "Beam"));
                else if (walk.Is("draught"))
                    w.Columns.Add("Draught", NumberIn(walk, "Wreck", "Draught"));
                else if (walk.Is("displacement"))
                    w.Columns.Add("Displacement", DisplacementOf(walk));
                else
                    walk.Skip();
            }
        } else if (walk.Is("sank")) {
            while (walk.NextChild()) {
                if (walk.Is("time")) {
                    QString h, m, s;
                    while (walk.NextChild()) {
                        if (walk.Is("hour"))
                            h = walk.Text();
                        else if (walk.Is("minute"))
                            m = walk.Text();
                        else if (walk.Is("second"))
                            s = walk.Text();
                        else
                            walk.Skip();
                    }
                    // The time of sinking uses the same conversion as a dive's clock time, not a
                    // duration.
                    w.Columns.Add("SankTime",
                                  NumberText(TimeValue(QStringLiteral("time"), h, m, s, false)));
                } else if (walk.Is("date")) {
                    w.Columns.Add("Sank", DateIn(walk, "sank", "the day the wreck sank", "Wreck",
                                                 "Sank", true));
                } else {
                    walk.Skip();
                }
            }
        } else if (walk.Is("note")) {
            ReadNote(walk, w.Columns);
        } else {
            walk.Skip();
        }
    }
    return w;
}

} // namespace

// Returns the parts as text without converting them. When a part repeats, the last one wins.
TDateParts ReadDateParts(TXmlWalk& walk) {
    TDateParts date;
    while (walk.NextChild()) {
        if (walk.Is("day"))
            date.Day = walk.Text();
        else if (walk.Is("month"))
            date.Month = walk.Text();
        else if (walk.Is("year"))
            date.Year = walk.Text();
        else
            walk.Skip();
    }
    return date;
}

const TRelation* FindRelation(const std::vector<TRelation>& list, const QString& id) {
    // Returns the first relation with that id, or null.
    for (const TRelation& r : list)
        if (r.RefId == id)
            return &r;
    return nullptr;
}

void ReadGasDefinitions(TXmlWalk& walk, TRelations& relations) {
    while (walk.NextChild()) {
        if (!walk.Is("gas_mix")) {
            walk.Skip();
            continue;
        }
        const QString id = walk.Attribute("id");
        std::size_t at = 0;
        // A gas_mix whose id was already defined reuses that entry instead of adding a second one.
        while (at < relations.Gases.size() && relations.Gases[at].RefId != id)
            ++at;
        if (at == relations.Gases.size())
            Append(relations.Gases, {-1, id, {}});
        while (walk.NextChild()) {
            if (walk.Is("o2")) {
                const QString text = walk.Text();
                const double fraction = Number(QStringLiteral("o2"), text);
                // Checked before rounding: a fraction just above 1 is no 100 %.
                if (fraction < 0 || fraction > 1)
                    throw OutOfRangePalmValue(QStringLiteral("o2"), text, QStringLiteral("0"),
                                              QStringLiteral("1"));
                // Rounds half up to a whole percent: 0.21 gives 21, and 0.999 gives 100.
                const double percent = std::floor(fraction * 100 + 0.5);
                relations.Gases[at].RowIdx = std::int32_t(percent);
            } else if (walk.Is("mod")) {
                // Replaces the texts with the mod's ppo2 attribute, which the dive reader reads as
                // the PPO2 limit.
                relations.Gases[at].Texts = QStringList{walk.Attribute("ppo2")};
                walk.Skip();
            } else {
                walk.Skip();
            }
        }
    }
}

void ReadEquipment(TXmlWalk& walk, TLogbookTables& tables, TRelations& relations) {
    QString name, tankType, weight;
    TColumns columns;
    // These defaults hold when the file gives no suit type, gas or tank type. kind 0 means no
    // element has marked what the equipment is.
    int suitTypeNo = 5, gasType = 0, kind = 0;
    std::int32_t tankTypeRow = 1;
    const QString id = walk.Attribute("id");
    columns.Add("VoskID", id);

    struct TGearKind {
        const char* Element;
        int Kind;
        const char* Type;
    };
    static const TGearKind gearKinds[] = {
        {"regulator_1st_stage", 1, "Regulator, 1st stage"},
        {"regulator_2nd_stage", 2, "Regulator, 2nd stage"},
        {"bcd", 3, "BCD"},
        {"light", 6, "Lamp"},
        {"computer", 7, "Dive computer"},
        {"camera", 8, "Camera"},
        {"dpv", 9, "Diver propulsion vehicle"},
        {"rebreather", 10, "Rebreather"},
    };
    static const char* const gases[] = {"nitrox", "oxygen", "trimix", "argon", "heliox"};

    while (walk.NextChild()) {
        if (walk.Is("general")) {
            while (walk.NextChild()) {
                if (walk.Is("name"))
                    name = walk.Text();
                else if (walk.Is("vendor"))
                    columns.Add("Vendor", walk.Text());
                else
                    walk.Skip();
            }
        } else if (walk.Is("suit")) {
            // A suit's type and type number come from SuitTypeOf for its index attribute.
            kind = 4;
            const TSuitType type =
                SuitTypeOf(Integer(TValueName::Attribute("suit", "index"), walk.Attribute("index"),
                                   INT32_MIN, INT32_MAX));
            columns.Add("Type", QString::fromLatin1(type.Text));
            columns.Add("TypeNo", QString::number(type.TypeNo));
            suitTypeNo = type.TypeNo;
            while (walk.NextChild()) {
                if (walk.Is("thickness"))
                    columns.Add("Thickness", NumberOf(walk));
                else if (walk.Is("material"))
                    columns.Add("Material", walk.Text());
                else if (walk.Is("weight_used"))
                    weight = NumberOf(walk);
                else
                    walk.Skip();
            }
        } else if (walk.Is("tank")) {
            kind = 5;
            const QString type = walk.Attribute("type");
            // The type attribute is mapped first. A later material child replaces it with its own
            // text.
            tankType = type == QLatin1String("steel")       ? QStringLiteral("Steel")
                       : type == QLatin1String("aluminium") ? QStringLiteral("Aluminium")
                                                            : QStringLiteral("Other");
            while (walk.NextChild()) {
                int gas = 0;
                // Gas elements are matched by position in gases, so nitrox sets GasType 1 and
                // heliox sets 5. Their content is skipped.
                for (int g = 0; g < 5; ++g)
                    if (walk.Is(gases[g]))
                        gas = g + 1;
                if (gas > 0) {
                    gasType = gas;
                    walk.Skip();
                } else if (walk.Is("material")) {
                    tankType = walk.Text();
                } else if (walk.Is("volume")) {
                    columns.Add("Volume", NumberIn(walk, "Tank", "Volume"));
                } else if (walk.Is("default_pressure")) {
                    const QString text = walk.Text();
                    const TValueName name(QStringLiteral("default_pressure"));
                    // The pressure in pascal is divided by 100000 to get bar before the Tank
                    // column's range check.
                    columns.Add("NominalPressure",
                                NumberText(InRange(name, text, Number(name, text) / 100000, "Tank",
                                                   "NominalPressure")));
                } else {
                    walk.Skip();
                }
            }
            // The tank type is resolved to a TankType row only once the tank's children are read,
            // so a material child can still change it.
            tankTypeRow = tables.FindOrAddLookupRow(QStringLiteral("TankType"), tankType);
            columns.Add("GasType", QString::number(gasType));
        } else if (walk.Is("note")) {
            ReadNote(walk, columns);
        } else {
            const TGearKind* gear = nullptr;
            for (const TGearKind& g : gearKinds)
                if (walk.Is(g.Element))
                    gear = &g;
            if (gear) {
                // When several kind elements appear, the last sets the kind, but the Type column
                // keeps the first text.
                kind = gear->Kind;
                columns.Add("Type", QString::fromLatin1(gear->Type));
            }
            walk.Skip();
        }
    }

    // Equipment that names no kind writes no row and gets no relation, so refs to it resolve to
    // nothing.
    if (kind == 0)
        return;
    if (kind == 4) {
        const std::int32_t row = tables.FindOrAddLookupRow(QStringLiteral("Suit"), name);
        columns.WriteTo(tables, QStringLiteral("Suit"), row);
        // The suit relation carries the suit's type number and its weight, which the dive reader
        // uses for Dress and a default weight.
        Append(relations.Suits, {row, id, {QString::number(suitTypeNo), weight}});
    } else if (kind == 5) {
        const std::int32_t row =
            tables.FindOrAddLookupRow(QStringLiteral("Tank"), name, tankTypeRow);
        columns.WriteTo(tables, QStringLiteral("Tank"), row);
        Append(relations.Tanks, {row, id, {}});
    } else {
        const std::int32_t row = tables.FindOrAddLookupRow(QStringLiteral("Gear"), name);
        columns.WriteTo(tables, QStringLiteral("Gear"), row);
        // Gear rows record their kind number as TypeNo.
        if (row >= 0)
            tables.SetFieldByIdx(QStringLiteral("Gear"), row, QString::number(kind),
                                 QStringLiteral("TypeNo"));
        Append(relations.Gear, {row, id, {name}});
    }
}

void ReadDiver(TXmlWalk& walk, TLogbookTables& tables, TRelations& relations) {
    const QString id = walk.Attribute("id");
    // A diver without an id, or with the id "self", is the owner. Any other diver becomes a buddy.
    const bool owner = id.isEmpty() || id == QLatin1String("self");
    QString nick, first;
    TColumns columns;
    while (walk.NextChild()) {
        if (walk.Is("personal")) {
            while (walk.NextChild()) {
                if (walk.Is("first_name")) {
                    first = walk.Text();
                    columns.Add("FirstName", first);
                } else if (walk.Is("nick_name")) {
                    nick = walk.Text();
                } else if (walk.Is("sex")) {
                    // Only the first letter counts, case ignored: F stores 1, M stores 2, and
                    // anything else stores nothing.
                    const QString sex = walk.Text().left(1).toUpper();
                    columns.Add("Sex", sex == QLatin1String("F")   ? QStringLiteral("1")
                                       : sex == QLatin1String("M") ? QStringLiteral("2")
                                                                   : QString());
                } else if (walk.Is("birth")) {
                    while (walk.NextChild()) {
                        if (walk.Is("date")) {
                            columns.Add("DateOfBirth",
                                        DateIn(walk, "birth", "the diver's date of birth", "Buddy",
                                               "DateOfBirth"));
                        } else if (walk.Is("address")) {
                            ReadColumns(walk, columns, {{"city", "BirthPlace"}});
                        } else {
                            walk.Skip();
                        }
                    }
                } else {
                    static const std::pair<const char*, const char*> fields[] = {
                        {"middle_name", "MiddleName"},
                        {"family_name", "Name"},
                        {"title", "Title"},
                        {"mothers_maiden_name", "MothersMaidenName"}};
                    const char* column = nullptr;
                    for (const auto& [element, field] : fields)
                        if (walk.Is(element))
                            column = field;
                    if (column)
                        columns.Add(column, walk.Text());
                    else
                        walk.Skip();
                }
            }
        } else if (walk.Is("contact")) {
            while (walk.NextChild()) {
                if (walk.Is("email")) {
                    columns.Add("e-Mail", walk.Text());
                } else if (walk.Is("language")) {
                    columns.Add("Language", walk.Text());
                } else if (walk.Is("phone")) {
                    const QString type = walk.Attribute("type").toLower();
                    // A phone without attributes goes to Phone, as does one of type home. The
                    // first of them wins. A type that matches none of these is dropped.
                    const char* column = !walk.HasAttributes()             ? "Phone"
                                         : type == QLatin1String("mobile") ? "Mobile"
                                         : type == QLatin1String("work")   ? "PhoneWork"
                                         : type == QLatin1String("fax")    ? "Fax"
                                         : type == QLatin1String("home")   ? "Phone"
                                                                           : nullptr;
                    const QString number = walk.Text();
                    if (column)
                        columns.Add(column, number);
                } else {
                    walk.Skip();
                }
            }
        } else if (walk.Is("address")) {
            ReadColumns(walk, columns,
                        {{"street", "Street"},
                         {"city", "City"},
                         {"zip", "ZIP"},
                         {"province", "State"},
                         {"country", "Country"}});
        } else if (walk.Is("certification")) {
            ReadColumns(walk, columns,
                        {{"organisation", "DivingLicenseOrg"}, {"number", "DivingLicenseNo"}});
        } else if (walk.Is("passport")) {
            while (walk.NextChild()) {
                if (walk.Is("citizenship"))
                    columns.Add("Citizenship", CountryCodeIgnoringCase(walk.Text()));
                else if (walk.Is("number"))
                    columns.Add("Passport", walk.Text());
                else
                    walk.Skip();
            }
        } else if (walk.Is("dive_insurance")) {
            QString organisation, number;
            while (walk.NextChild()) {
                if (walk.Is("organisation"))
                    organisation = walk.Text();
                else if (walk.Is("number"))
                    number = walk.Text();
                else
                    walk.Skip();
            }
            // Organisation and number are gathered before this test, so their order inside the
            // element does not matter.
            if (organisation == QLatin1String("DAN"))
                columns.Add("DANMemberNumber", number);
        } else if (walk.Is("note")) {
            ReadNote(walk, columns);
        } else {
            walk.Skip();
        }
    }

    if (owner) {
        const std::int32_t row = OwnerRow(tables.connection());
        // The owner's display text is the nick name, falling back to the first name.
        const QString text = nick.isEmpty() ? first : nick;
        if (!text.isEmpty())
            tables.SetFieldByIdx(QStringLiteral("UserName"), row, text, QStringLiteral("Text"));
        columns.WriteTo(tables, QStringLiteral("UserName"), row);
        return;
    }
    // A buddy's row is named by the nick name or, without one, by the id. The same text becomes
    // the relation's first text.
    const QString text = nick.isEmpty() ? id : nick;
    const std::int32_t row = tables.FindOrAddLookupRow(QStringLiteral("Buddy"), text);
    // VoskID is added last, but nothing else sets that column for a diver, so it is always stored.
    columns.Add("VoskID", id);
    columns.WriteTo(tables, QStringLiteral("Buddy"), row);
    Append(relations.Buddies, {0, id, {text}});
}

void ReadDiveSite(TXmlWalk& walk, TLogbookTables& tables, TRelations& relations) {
    const QString id = walk.Attribute("id");
    QString name, province, country;
    TColumns columns;
    std::vector<TWreck> wrecks;
    int waterKind = 0;
    // The placeholder rows are found or added up front so that the site always has all four lookup
    // rows.
    const std::int32_t notSetLocation =
        tables.FindOrAddLookupRow(QStringLiteral("Location"), NotSet);
    const std::int32_t platformRow = tables.FindOrAddLookupRow(QStringLiteral("Platform"), NotSet);
    std::int32_t waterRow = tables.FindOrAddLookupRow(QStringLiteral("Water"), NotSet);
    std::int32_t bottomRow = tables.FindOrAddLookupRow(QStringLiteral("Bottom"), NotSet);
    std::int32_t locationRow = notSetLocation;

    const auto coordinate = [&walk](const char* column) {
        const QString element = walk.Name();
        // The sign for the compass attribute is put before the text, so the number that is checked
        // and stored carries it.
        const QString sign = CoordinateSign(walk.Attribute("compass"));
        const QString text = sign + walk.Text();
        return NumberText(InRange(element, text, Number(element, text), "Site", column));
    };
    while (walk.NextChild()) {
        if (walk.Is("name")) {
            name = walk.Text();
        } else if (walk.Is("geography")) {
            while (walk.NextChild()) {
                if (walk.Is("location")) {
                    const std::int32_t row =
                        tables.FindOrAddLookupRow(QStringLiteral("Location"), walk.Text());
                    if (row >= 0)
                        locationRow = row;
                } else if (walk.Is("province")) {
                    province = walk.Text();
                } else if (walk.Is("country")) {
                    country = walk.Text();
                } else if (walk.Is("gps")) {
                    while (walk.NextChild()) {
                        if (walk.Is("latitude"))
                            columns.Add("Latitude", coordinate("Latitude"));
                        else if (walk.Is("longitude"))
                            columns.Add("Longitude", coordinate("Longitude"));
                        else if (walk.Is("altitude"))
                            columns.Add("Altitude", NumberIn(walk, "Site", "Altitude"));
                        else
                            walk.Skip();
                    }
                } else {
                    walk.Skip();
                }
            }
        } else if (walk.Is("dive_site_data")) {
            while (walk.NextChild()) {
                if (walk.Is("max_depth")) {
                    // The name points at max_depth inside dive_site_data, telling it apart from a
                    // dive's max_depth in messages.
                    const TValueName name = TValueName::Child("dive_site_data", "max_depth");
                    const QString text = walk.Text();
                    columns.Add("Depth", NumberText(InRange(name, text, Number(name, text), "Site",
                                                            "Depth")));
                } else if (walk.Is("freshwater")) {
                    // When both freshwater and saltwater appear, the last one read decides.
                    waterKind = 1;
                    walk.Skip();
                } else if (walk.Is("saltwater")) {
                    waterKind = 2;
                    walk.Skip();
                } else if (walk.Is("bottom")) {
                    const std::int32_t row =
                        tables.FindOrAddLookupRow(QStringLiteral("Bottom"), walk.Text());
                    if (row >= 0)
                        bottomRow = row;
                } else if (walk.Is("wreck")) {
                    // A site stops at kMaxDiveEntries wrecks.
                    if (wrecks.size() >= kMaxDiveEntries)
                        throw InvalidPalmLogbook(
                            QStringLiteral("A dive site has more wrecks than a logbook holds."));
                    wrecks.push_back(ReadWreck(walk));
                } else {
                    walk.Skip();
                }
            }
        } else if (walk.Is("note")) {
            ReadNote(walk, columns);
        } else {
            walk.Skip();
        }
    }

    QString typeText;
    // Fresh water maps to the Water row Lake and salt water to Sea. The same choice sets the type
    // text that dives referring to this site add as a dive type.
    if (waterKind == 1) {
        waterRow = tables.FindOrAddLookupRow(QStringLiteral("Water"), QStringLiteral("Lake"));
        typeText = QStringLiteral("Fresh water");
    } else if (waterKind == 2) {
        waterRow = tables.FindOrAddLookupRow(QStringLiteral("Water"), QStringLiteral("Sea"));
        typeText = QStringLiteral("Sea water");
    }
    // Province and country are written only to a location named in the file, never to the
    // placeholder row.
    if (locationRow != notSetLocation) {
        if (!province.isEmpty())
            tables.SetFieldByIdx(QStringLiteral("Location"), locationRow, province,
                                 QStringLiteral("Province"));
        if (!country.isEmpty())
            tables.SetFieldByIdx(QStringLiteral("Location"), locationRow, country,
                                 QStringLiteral("Country"));
    }
    // The site is found or added by its name together with its location, water, platform and
    // bottom rows.
    const std::int32_t site = tables.FindOrAddLookupRow(QStringLiteral("Site"), name, locationRow,
                                                        waterRow, platformRow, bottomRow);
    columns.Add("VoskID", id);
    columns.WriteTo(tables, QStringLiteral("Site"), site);
    // The site relation's only text is the water type text, which is empty when the file named
    // neither kind of water.
    Append(relations.Sites, {site, id, {typeText}});
    // Each wreck is its own row, found by its id or its name, whether it has an id or not.
    for (const TWreck& w : wrecks) {
        // Wrecks are written only after the site, because each needs the site's row index.
        const std::int32_t row = tables.FindOrAddWreck(w.Name, w.Id, site);
        w.Columns.WriteTo(tables, QStringLiteral("Wreck"), row);
    }
}

} // namespace palm

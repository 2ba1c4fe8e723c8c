/*
 * Copies the current dive's displayed values into the window snapshot that the dive report prints
 * from. A fixed list of dive fields goes through PrintedText, absent fields become empty texts,
 * and the weight is overridden afterwards. The altitude, the buddy, gear and type lists, and the
 * first condition row's three texts follow. When the dive table is inactive or empty, the snapshot
 * is left as it was.
 */
#include "print/data/DiveReportInputs.h"

#include "core/data/DataModul.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "print/data/LogbookReportInputs.h"

namespace print {

namespace {

// An absent field gives an empty text rather than failing.
QString Text(platform::db::Dataset& d, const QString& name) {
    const platform::db::Field* f = d.findField(name);
    return f ? f->displayText() : QString();
}

// Walks every row from the first, leaving the query's cursor past its end; an inactive query gives
// an empty list.
QStringList Texts(platform::db::Dataset& query, const QString& field) {
    QStringList out;
    if (query.isActive())
        for (query.first(); !query.eof(); query.next())
            out << Text(query, field);
    return out;
}

} // namespace

void ReadDiveReportValues(TDiveData& data, DiveWindowSnapshot& w) {
    platform::db::Dataset& dive = data.tblDive;
    if (!dive.isActive() || dive.isEmpty())
        return;
    // Each of the seventeen names gets an entry, empty when the field is absent, so the snapshot
    // holds every key the report reads.
    for (const char* name :
         {"DiveNumber", "Date", "Site.Text", "Location.Text", "Intvl", "MaxDepth", "DesatAfter",
          "Immersion", "DiveTime", "OutTime", "Suit.Text", "O2Fraction", "Tank1Query.Volume",
          "DPressure", "Remarks", "Weight", "MinWaterTemperature"})
        if (const platform::db::Field* f = dive.findField(QLatin1String(name)))
            w.fields[QLatin1String(name)] =
                PrintedText(QLatin1String(name), f->isNull(), f->displayText());
        else
            w.fields[QLatin1String(name)] = QString();
    // The window shows no weight as "0".
    if (const platform::db::Field* weight = dive.findField(QStringLiteral("Weight")))
        if (weight->value().toDouble() == 0)
            w.fields[QStringLiteral("Weight")] = QStringLiteral("0");
    w.altitudeText = Text(dive, QStringLiteral("AltitudeIdx"));
    w.buddies = Texts(data.tblBuddyQuery, QStringLiteral("Text"));
    w.gear = Texts(data.tblGearQuery, QStringLiteral("Text"));
    w.types = Texts(data.tblTypeQuery, QStringLiteral("Text"));
    // Only the first condition row is read; without rows, w.conditions keeps what it held.
    if (data.tblConditionQuery.isActive() && !data.tblConditionQuery.isEmpty()) {
        data.tblConditionQuery.first();
        w.conditions = {Text(data.tblConditionQuery, QStringLiteral("Weather.Text")),
                        Text(data.tblConditionQuery, QStringLiteral("Surface.Text")),
                        Text(data.tblConditionQuery, QStringLiteral("Underwater.Text"))};
    }
}

} // namespace print

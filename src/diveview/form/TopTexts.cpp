/*
 * Gathers the texts of the dive window's top area from the current dive record and three related
 * datasets. Scalar fields come from the dive row as display text. The buddy, gear and type lists
 * are read by walking each dataset, which is left on the record it started on.
 */
#include "diveview/form/TopTexts.h"

#include "platform/db/Field.h"

namespace {

// A missing field or a NULL value gives an empty string.
QString textOf(const platform::db::Dataset& rows, const char* name) {
    const platform::db::Field* f = rows.findField(QString::fromLatin1(name));
    return f && !f->isNull() ? f->displayText() : QString();
}

// The data row shows a value as its field's display text, an unset one included, as the dive
// reports print it.
QString valueOf(const platform::db::Dataset& rows, const char* name) {
    const platform::db::Field* f = rows.findField(QString::fromLatin1(name));
    return f ? f->displayText() : QString();
}

QStringList textsOf(platform::db::Dataset& rows) {
    QStringList texts;
    if (!rows.isActive() || rows.isEmpty())
        return texts;
    // Controls are disabled for the walk and enabled again after the record number is restored.
    rows.disableControls();
    const int kept = rows.recNo();
    const int count = rows.recordCount();
    rows.first();
    // Bounded by both the record count and eof, so the loop ends at whichever comes first.
    for (int i = 0; i < count && !rows.eof(); ++i, rows.next())
        texts << textOf(rows, "Text");
    rows.setRecNo(kept);
    rows.enableControls();
    return texts;
}

} // namespace

TTopTexts ReadTopTexts(const platform::db::Dataset& dives, platform::db::Dataset& buddies,
                       platform::db::Dataset& gear, platform::db::Dataset& types) {
    TTopTexts t;
    // An inactive or empty dive dataset gives all texts empty, and the lists are not read.
    if (!dives.isActive() || dives.isEmpty())
        return t;
    t.DiveNumber = textOf(dives, "DiveNumber");
    t.Date = textOf(dives, "Date");
    t.Site = textOf(dives, "Site.Text");
    t.Location = textOf(dives, "Location.Text");
    t.Altitude = textOf(dives, "AltitudeIdx");
    t.Weather = textOf(dives, "Weather.Text");
    t.Surface = textOf(dives, "Surface.Text");
    t.Underwater = textOf(dives, "Underwater.Text");
    t.Suit = textOf(dives, "Suit.Text");
    t.O2Fraction = textOf(dives, "O2Fraction");
    t.TankVolume = textOf(dives, "Tank1Query.Volume");
    t.DPressure = textOf(dives, "DPressure");
    // These fields go through valueOf, so an unset value still shows its field's display text.
    t.Interval = valueOf(dives, "Intvl");
    t.MaxDepth = valueOf(dives, "MaxDepth");
    t.DesatAfter = valueOf(dives, "DesatAfter");
    t.Immersion = valueOf(dives, "Immersion");
    t.DiveTime = valueOf(dives, "DiveTime");
    t.OutTime = valueOf(dives, "OutTime");
    t.Buddies = textsOf(buddies);
    t.Gear = textsOf(gear);
    t.Types = textsOf(types);
    return t;
}

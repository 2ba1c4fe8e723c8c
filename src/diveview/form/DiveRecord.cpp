/*
 * Reads the current row of a dive dataset into a TDiveRecord, looking up each field by name. A
 * missing or null numeric field takes a fallback, which is 0 except -1 for SecFact. Optional
 * fields such as the minimum water temperature, the immersion time and the remarks are set only
 * when present and non-null.
 */
#include "diveview/form/DiveRecord.h"

#include "platform/db/Field.h"
#include "platform/time/DateTime.h"

// Reads the first two Log bytes little-endian, so 0x34, 0x12 gives 0x1234. A Log shorter than two
// bytes gives 0.
std::uint16_t TDiveRecord::OldTypeWord() const {
    if (Log.size() < 2)
        return 0;
    return std::uint16_t(quint8(Log[0]) | (quint8(Log[1]) << 8));
}

std::optional<TDiveRecord> ReadDiveRecord(const platform::db::Dataset& dives) {
    // An inactive or empty dataset yields no record at all.
    if (!dives.isActive() || dives.isEmpty())
        return std::nullopt;
    TDiveRecord r;
    auto field = [&dives](const char* name) { return dives.findField(QString::fromLatin1(name)); };
    auto num = [&field](const char* name, double fallback = 0) {
        const platform::db::Field* f = field(name);
        return f && !f->isNull() ? f->asFloat() : fallback;
    };
    if (const auto* f = field("Profile"))
        r.Profile = f->asBytes();
    if (const auto* f = field("Log"))
        r.Log = f->asBytes();
    // The numeric casts truncate toward zero, so 2.9 gives 2.
    r.DiveComputerType = std::int32_t(num("DiveComputerType"));
    r.SecFact = int(num("SecFact", -1));
    r.DiveTime = num("DiveTime");
    r.MaxDepth = num("MaxDepth");
    if (const auto* f = field("MinWaterTemperature"); f && !f->isNull())
        r.MinWaterTemperature = f->asFloat();
    r.O2Fraction = num("O2Fraction");
    r.O2Fraction2 = num("O2Fraction2");
    r.O2Fraction3 = num("O2Fraction3");
    r.PPO2Limit2 = num("PPO2Limit2");
    r.PPO2Limit3 = num("PPO2Limit3");
    r.NostopDeco = std::int32_t(num("NostopDeco"));
    r.DepthLimit = num("DepthLimit");
    r.AltitudeIdx = int(num("AltitudeIdx"));
    if (const auto* f = field("Immersion"); f && !f->isNull())
        r.Immersion = DateTimeOfDay(f->asFloat());
    // Dotted names such as "Tank1Query.Volume" are looked up exactly as written.
    r.Tank1Volume = num("Tank1Query.Volume");
    r.Tank2Volume = num("Tank2Query.Volume");
    r.Tank3Volume = num("Tank3Query.Volume");
    r.DPressure = num("DPressure");
    r.DPressure2 = num("DPressure2");
    r.DPressure3 = num("DPressure3");
    if (const auto* f = field("Remarks"); f && !f->isNull())
        r.Remarks = f->asString();
    return r;
}

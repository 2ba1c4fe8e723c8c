#pragma once
// Stored dives of a dive computer against the profiles they were stored with: the summary columns
// of a Dives row say what its decoded profile records.

#include "core/base/DatabasePassword.h"
#include "core/decode/DecodeProfile.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "support/FakeCalc.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cmath>
#include <string>
#include <vector>

namespace fixtures {

// The columns of a stored dive that the checks read (days for times, metres, deg C, bar).
struct TStoredDive {
    double Date = 0; // day number with the time of immersion
    double DiveTime = 0, MaxDepth = 0, MinTemperature = 0, MaxTemperature = 0;
    double PStart = 0, PEnd = 0;
    std::int32_t Type = 0;
    QByteArray Log, Profile;
};

// The dives of the logbook file, by date and time of immersion.
inline std::vector<TStoredDive> StoredDives(const QString& file) {
    platform::db::Connection db;
    db.open(file, QString::fromLatin1(DefaultDatabasePassword));
    platform::db::Statement st(
        db, QStringLiteral("SELECT Date + Immersion, DiveTime, MaxDepth, MinWaterTemperature, "
                           "MaxWaterTemperature, PStart, PEnd, DiveComputerType, Log, "
                           "Profile FROM Dives ORDER BY Date + Immersion"));
    std::vector<TStoredDive> dives;
    while (st.step()) {
        TStoredDive d;
        d.Date = st.real(0);
        d.DiveTime = st.real(1);
        d.MaxDepth = st.real(2);
        d.MinTemperature = st.real(3);
        d.MaxTemperature = st.real(4);
        d.PStart = st.real(5);
        d.PEnd = st.real(6);
        d.Type = std::int32_t(st.integer(7));
        d.Log = st.value(8).toByteArray();
        d.Profile = st.value(9).toByteArray();
        dives.push_back(d);
    }
    return dives;
}

// Expects the dive's summary columns to equal what its profile records: the dive time within a
// minute of the profile's last minute under water, the maximum depth to the centimetre, the lowest
// and highest water temperature, and, where the profile records tank pressures, tank 1's first
// and last pressure. Also that these are values of a real dive.
inline void ExpectAgreesWithProfile(const TStoredDive& d, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(d.Log.isEmpty());
    ASSERT_FALSE(d.Profile.isEmpty());
    const TDecodedProfile p(d.Profile, d.Log, d.Type, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f,
                            fakeCalcFactory());
    EXPECT_TRUE(p.Diagnostics.empty());
    ASSERT_GT(p.SampleCount(), 1);
    const double minutes = d.DiveTime * 1440;
    EXPECT_NEAR(minutes, p.LastDiveMinutes, 1.01);
    EXPECT_NEAR(minutes, p.SampleCount() * 4 / 60.0, 2.0) << "the profile runs as long as the dive";
    EXPECT_NEAR(d.MaxDepth, p.MaxDepthCm / 100.0, 0.005);
    EXPECT_NEAR(d.MinTemperature, p.MinTemperatureRaw / 10.0, 0.05);
    EXPECT_NEAR(d.MaxTemperature, p.MaxTemperatureCelsius, 0.05);
    // A dive a diver makes.
    EXPECT_GE(minutes, 8.0);
    EXPECT_LE(minutes, 120.0);
    EXPECT_GE(d.MaxDepth, 5.0);
    EXPECT_LE(d.MaxDepth, 60.0);
    EXPECT_GE(d.MinTemperature, 2.0);
    EXPECT_LE(d.MaxTemperature, 32.0);
    EXPECT_LE(d.MinTemperature, d.MaxTemperature);
    double deepest = 0;
    for (const TProfileSample& s : p.Samples)
        deepest = std::max(deepest, (s.Pressure - p.SurfacePressure) / 100.0);
    EXPECT_NEAR(deepest, d.MaxDepth, 0.005) << "the chart's depth axis follows the dive";
    const TProfileSample& first = p.Samples.front();
    const TProfileSample& last = p.Samples.back();
    if (first.TankPressure > 0) {
        EXPECT_NEAR(d.PStart, first.TankPressure / 4.0, 0.01);
        EXPECT_NEAR(d.PEnd, last.TankPressure / 4.0, 0.01);
        EXPECT_GE(d.PStart, 150.0);
        EXPECT_LE(d.PStart, 300.0);
        EXPECT_GE(d.PEnd, 30.0);
        EXPECT_LT(d.PEnd, d.PStart);
    }
}

} // namespace fixtures

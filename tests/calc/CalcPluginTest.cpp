// libCalculate.so loaded by ProgID from the program folder, driven in the replay's call order.

#include "DiveDriver.h"
#include "platform/com/ServerRegistry.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <cstdlib>
#include <memory>

using calctest::DiveDriver;
using Family = DiveDriver::Family;

namespace {

// Rooted at the folder named by FL_BIN_DIR, or the current directory when that variable is unset.
platform::com::ServerRegistry registry() {
    const char* bin = std::getenv("FL_BIN_DIR");
    return platform::com::ServerRegistry(QString::fromLocal8Bit(bin ? bin : "."));
}

// A failed lookup is recorded with the registry's error text but the empty pointer is still
// returned, so every caller checks it before use.
std::unique_ptr<ICalc> create() {
    QString error;
    auto calc = registry().create<ICalc>(QStringLiteral("Calculate.Calc"), &error);
    EXPECT_TRUE(calc) << error.toStdString();
    return calc;
}

// ok is ANDed with every driver call's result, so one failure stays false to the end.
struct Trace {
    int maxStopLevel = 0;
    int desat = 0;
    int noFly = 0;
    int samples = 0;
    bool ok = true;
};

// 35 m for 25 min, the stops kept, then the surface.
Trace squareDive(ICalc& calc, Family family) {
    DiveDriver d(calc, family);
    Trace t;
    t.ok = d.begin();
    // The call comes before && so that an earlier failure never skips the sample.
    t.ok = d.sample(0) && t.ok;
    // A linear descent in 30 samples: n = 0 gives 35 x 1/30 = 1.17 m, n = 29 gives 35 m.
    for (int n = 0; n < 30; ++n)
        t.ok = d.sample(35.0 * (n + 1) / 30) && t.ok;
    // 25 min at 15 samples a minute: 375 samples at 35 m, with the stop level read after each one.
    for (int n = 0; n < 25 * 15; ++n) {
        t.ok = d.sample(35) && t.ok;
        t.maxStopLevel = std::max(t.maxStopLevel, d.stopLevel());
    }
    d.ascendWithStops();
    t.ok = d.end() && t.ok;
    t.desat = d.desat();
    t.noFly = d.noFly();
    t.samples = d.samples;
    return t;
}

TEST(CalcPlugin, VersionAndFactory) {
    const QString version = registry().versionText(QStringLiteral("Calculate.Calc"));
    const QStringList parts = version.split(QLatin1Char('.'));
    ASSERT_EQ(parts.size(), 4) << version.toStdString();
    // The version needs exactly four dot-separated parts and must be at least 1.4.
    EXPECT_TRUE(parts[0].toInt() > 1 || (parts[0].toInt() == 1 && parts[1].toInt() >= 4));
    auto calc = create();
    ASSERT_TRUE(calc);
    std::array<std::int32_t, 4> sizesB{};
    ASSERT_EQ(calc->GetRecordSizesB(sizesB), CalcStatus::Ok);
    EXPECT_EQ(sizesB[0], 98);
}

TEST(CalcPlugin, ReplaysSquareDiveInCallOrder) {
    for (Family family : {Family::A, Family::B}) {
        auto calc = create();
        ASSERT_TRUE(calc);
        const Trace t = squareDive(*calc, family);
        EXPECT_TRUE(t.ok);
        EXPECT_GE(t.maxStopLevel, 1);
        EXPECT_GT(t.desat, 0);
        EXPECT_GE(t.noFly, 1440); // a dive with stops
        // Stop-keeping ascent adds samples beyond the 30 + 375 fed here.
        EXPECT_GT(t.samples, 30 + 25 * 15);
    }
}

// Objects share nothing: two dives interleaved step by step give what each gives alone.
TEST(CalcPlugin, ObjectsAreIndependent) {
    auto alone = create();
    auto first = create();
    auto second = create();
    ASSERT_TRUE(alone && first && second);
    const Trace reference = squareDive(*alone, Family::B);

    DiveDriver a(*first, Family::B);
    // A different MB level, altitude class and a 12 m profile, so any state shared with a would
    // change a's figures.
    DiveDriver b(*second, Family::B, 2, 1);
    a.begin();
    b.begin();
    a.sample(0);
    b.sample(0);
    for (int n = 0; n < 30; ++n) {
        a.sample(35.0 * (n + 1) / 30);
        b.sample(12);
    }
    for (int n = 0; n < 25 * 15; ++n) {
        a.sample(35);
        b.sample(12);
    }
    b.end();
    a.ascendWithStops();
    a.end();
    EXPECT_EQ(a.desat(), reference.desat);
    EXPECT_EQ(a.noFly(), reference.noFly);
    EXPECT_EQ(a.samples, reference.samples);
}

} // namespace

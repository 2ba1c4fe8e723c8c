// Table files, constant tables and the profile builder.
#include "old/Profile.h"
#include "old/DecoTables.h"
#include "old/Real48.h"
#include "support/OldFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace old;
using namespace oldtest;

namespace {

// Only flags, type of dive, range and profile are set, so each test controls exactly what TProfile
// reads. The 0.921875 surface pressure in later expectations is AltitudeOfClass(1)'s, matching
// Range 1.
TDiveRec diveWith(Kind kind, std::vector<uint8_t> profile, uint16_t typeOfDive = 0) {
    TDiveRec r;
    r.Flags = FlagsOf(kind);
    r.TypeOfDive = typeOfDive;
    r.Range = 1;
    r.Profile = std::move(profile);
    return r;
}

// Appends w high byte first, so 0x1234 becomes 0x12, 0x34. Depth words are written into hand-built
// profile images in this order.
void put16be(std::vector<uint8_t>& v, uint16_t w) {
    v.push_back(static_cast<uint8_t>(w >> 8));
    v.push_back(static_cast<uint8_t>(w));
}

// ASSERT_TRUE only returns from this helper, so a failed open lets the test go on with the file
// absent.
void writeBytes(const QString& path, const std::vector<uint8_t>& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(data.data()), qint64(data.size()));
}

std::vector<uint16_t> flat6(double bar) {
    return std::vector<uint16_t>(6, DepthWord(bar));
}

// Returns the code of an EMissingTabFile thrown by f, or 0 when f throws nothing; any other
// exception passes through to the test.
int missingCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const EMissingTabFile& e) {
        return e.code();
    }
    return 0;
}

} // namespace

TEST(OldTables, GeneratedFilesHaveTheirSizes) {
    const QDir bin(qEnvironmentVariable("FL_BIN_DIR"));
    const std::pair<const char*, qint64> files[] = {
        {kAscentFile, 1536}, {kCnsFile, 702}, {kRealFile, 73728}, {kFiktFile, 9216}};
    for (const auto& [name, size] : files)
        EXPECT_EQ(QFileInfo(bin.filePath(name)).size(), size) << name;

    TKeptTables kept;
    kept.Open(bin.path());
    TTissueRecord r{};
    kept.ReadRealRecord(0, 0, 1, r);
    EXPECT_NEAR(r[0].rate, 1 - std::exp2(-1.0 / 15), 1e-10); // 5 min tissue, 20 s step
    EXPECT_NEAR(r[0].a, 2 * std::pow(5.0, -1.0 / 3), 1e-10);
    EXPECT_NEAR(r[7].b, 1.005 - std::pow(640.0, -0.5), 1e-10);
    kept.ReadFiktRecord(0, 0, r);
    EXPECT_NEAR(r[7].rate, 1 - std::exp2(-1.0 / 640), 1e-12); // one minute
    const TAscentTable ascent = LoadAscentTable(bin.path());
    EXPECT_NEAR(ascent[30].time, 3.0, 1e-10); // 3 bar at 1 bar per minute
    const TCnsTable cns = LoadCnsTable(bin.path());
    EXPECT_EQ(cns[31], 0.0);                      // below 0.5 bar
    EXPECT_NEAR(cns[64], 100.0 / 3 / 300, 1e-10); // 1.0 bar: 300 minutes
}

// The codes name the missing file: 5 for the real table, 4 for fikt, 1 for ascent and 2 for CNS.
// Open reports only the first gap it finds.
TEST(OldTables, MissingFileCodesAndOrder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString f = dir.path();
    TKeptTables kept;
    EXPECT_EQ(missingCode([&] { kept.Open(f); }), 5);
    writeBytes(QDir(f).filePath("pgfikt.tab"), std::vector<uint8_t>(kFiktFileSize));
    EXPECT_EQ(missingCode([&] { kept.Open(f); }), 5); // REAL is tried first
    QFile::remove(QDir(f).filePath("pgfikt.tab"));
    writeBytes(QDir(f).filePath("PGREAL.TAB"), std::vector<uint8_t>(kRealFileSize));
    EXPECT_EQ(missingCode([&] { kept.Open(f); }), 4);
    EXPECT_FALSE(kept.IsOpen());
    EXPECT_EQ(missingCode([&] { LoadAscentTable(f); }), 1);
    EXPECT_EQ(missingCode([&] { LoadCnsTable(f); }), 2);
    // what() joins the code and the expected file name with a colon.
    try {
        LoadAscentTable(f);
    } catch (const EMissingTabFile& e) {
        EXPECT_STREQ(e.what(), "1:PgASC.TAB");
    }
    try {
        kept.Open(f);
    } catch (const EMissingTabFile& e) {
        EXPECT_STREQ(e.what(), "4:PgFIKT.TAB");
    }
    writeBytes(QDir(f).filePath("PgFikt.Tab"), std::vector<uint8_t>(kFiktFileSize));
    EXPECT_EQ(missingCode([&] { kept.Open(f); }), 0); // names match whatever their case
    EXPECT_TRUE(kept.IsOpen());
}

// The real table's index is a*64 + b*8 + c and the fikt table's is a*8 + b, with kTissueRecordSize
// bytes per record. So (2, 3, 4) is record 156 and (5, 6) is record 46.
TEST(OldTables, RecordAddressingAndShortFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each record's first rate holds its own index.
    std::vector<uint8_t> real, fikt;
    for (int i = 0; i < 512; ++i) {
        std::vector<uint8_t> rec(kTissueRecordSize);
        Real48Encode(i, std::span<uint8_t, 6>(rec.data(), 6));
        real.insert(real.end(), rec.begin(), rec.end());
        if (i < 64)
            fikt.insert(fikt.end(), rec.begin(), rec.end());
    }
    // This cuts 100 bytes from record 511, (7, 7, 7), so that record cannot be read whole.
    real.resize(real.size() - 100); // the last record is cut short
    writeBytes(QDir(dir.path()).filePath(kRealFile), real);
    writeBytes(QDir(dir.path()).filePath(kFiktFile), fikt);
    TKeptTables kept;
    kept.Open(dir.path());
    TTissueRecord r{};
    kept.ReadRealRecord(2, 3, 4, r);
    EXPECT_EQ(r[0].rate, 2 * 64 + 3 * 8 + 4);
    kept.ReadFiktRecord(5, 6, r);
    EXPECT_EQ(r[0].rate, 5 * 8 + 6);
    kept.ReadRealRecord(7, 7, 7, r); // not in the file: the previous record stays
    EXPECT_EQ(r[0].rate, 5 * 8 + 6);
    // After Close, reads leave r unchanged, just as a read of an incomplete record does.
    kept.Close();
    kept.ReadRealRecord(0, 0, 1, r);
    EXPECT_EQ(r[0].rate, 5 * 8 + 6);
}

TEST(OldTables, ConstantTables) {
    EXPECT_EQ(AltitudeOfClass(1).SurfacePressure, 0.921875);
    EXPECT_EQ(AltitudeOfClass(3).SurfaceN2, 0.5390625);
    EXPECT_EQ(AltitudeOfClass(4).SurfacePressure, 0.62109375);
    EXPECT_EQ(AltitudeOfClass(0).SurfacePressure, 0.921875); // outside 1-4: sea level
    EXPECT_EQ(O2FractionTable[0], 53);
    EXPECT_EQ(O2FractionTable[15], 128);
    // The values sit on both sides of the class edges: 0.0625 is still class 0 and 0.07 is class
    // 1; 1 is already class 2; 10 is still class 6 and 10.1 is class 7.
    const std::pair<double, int> bubble[] = {{0.0625, 0}, {0.07, 1}, {0.5, 1}, {1, 2},   {2.5, 3},
                                             {4.5, 4},    {7, 5},    {10, 6},  {10.1, 7}};
    for (auto [v, c] : bubble)
        EXPECT_EQ(BubbleClass(v), c) << v;
}

// An empty vector is accepted, unlike the short images refused below, and gives one zeroed start
// point.
TEST(OldProfile, NoBytesGivesEmptyProfile) {
    TProfile p(diveWith(Kind::F, {}));
    EXPECT_EQ(p.LastPoint, 0);
    EXPECT_EQ(p.PN[0], 0.0);
    EXPECT_EQ(p.Points[0].Depth, 0);
    EXPECT_EQ(p.AverageAir, 0.0);
}

// Raw header fields are scaled by fixed divisors: 81 / 4 = 20.25 for surface temperature, /256 for
// Bintart, /4096 for Shunt and /64 for SkinT. pn appears in both PN[0] and PN[7].
TEST(OldProfile, HeaderValues) {
    Header h;
    h.surfaceTempRaw = 81;
    h.pn = 0.75;
    h.bintartRaw = 0x123;
    h.shuntRaw = 0x456;
    h.skinTRaw = 0x8A5;
    h.t0 = 3;
    h.pb22 = 40;
    h.pb23 = 0x5F; // code 15, limit 1.2 + 5 x 0.05
    TProfile p(diveWith(Kind::F, ProfileBytes(Kind::F, h, {DepthWord(1), DepthWord(1)}, 0)));
    EXPECT_EQ(p.SurfaceTemp, 20.25);
    EXPECT_EQ(p.PN[0], 0.75);
    EXPECT_EQ(p.PN[7], 0.75);
    EXPECT_EQ(p.Bintart, 0x123 / 256.0);
    EXPECT_EQ(p.Shunt, 0x456 / 4096.0);
    EXPECT_EQ(p.SkinT, 0x8A5 / 64.0);
    EXPECT_EQ(p.InitialCNS, 20);
    EXPECT_NEAR(p.PpO2Limit, 1.45, 1e-11);
    EXPECT_EQ(p.Points[0].O2Frac, 0.5); // code 15
    // Point 0 is a start point at depth 512 (8/64 bar) whatever the first word is. Its T factor
    // comes from t0 and its B factor from Bintart's bubble class.
    EXPECT_EQ(p.Points[0].Depth, 512);
    EXPECT_EQ(PointTFactor(p.Points[0]), 3);
    EXPECT_EQ(PointLFactor(p.Points[0]), 1);
    EXPECT_EQ(PointBFactor(p.Points[0]), BubbleClass(0x123 / 256.0));

    // Oxygen code 0 gives O2FractionTable[0] / 256 and leaves the limit at its 1.2 base.
    h.pb23 = 0x00;
    TProfile code0(diveWith(Kind::F, ProfileBytes(Kind::F, h, {DepthWord(1), DepthWord(1)}, 0)));
    EXPECT_EQ(code0.Points[0].O2Frac, 53 / 256.0);
    EXPECT_NEAR(code0.PpO2Limit, 1.2, 1e-11);
}

// LastPoint equals the number of depth words. Words 1 and 2 become points 1 and 2, while the third
// word's place is taken by the depth-0 end point.
TEST(OldProfile, OneGroupGivesThreePoints) {
    const auto bytes =
        ProfileBytes(Kind::Plain, Header{}, {DepthWord(1), DepthWord(2), DepthWord(3)}, 0x77);
    TProfile p(diveWith(Kind::Plain, bytes));
    EXPECT_EQ(p.LastPoint, 3);
    EXPECT_EQ(p.Points[1].Depth, DepthWord(1));
    EXPECT_EQ(p.Points[2].Depth, DepthWord(2));
    EXPECT_EQ(p.Points[3].Depth, 0);                                     // end point
    EXPECT_EQ(p.Points[3].Factors & ~0x38, p.Points[2].Factors & ~0x38); // factor byte not read
    EXPECT_EQ(PointBFactor(p.Points[3]), 0);
}

// There are four groups of three 1.5 bar words, the middle word carrying warning bit 4, each group
// followed by a factor byte. Each factor byte takes effect at its group's third point (3, 6, 9)
// and holds until the next one; points 1 and 2 keep T = 2 from t0.
TEST(OldProfile, FactorBytesMoveTheTCounter) {
    Header h;
    h.t0 = 2;
    std::vector<uint8_t> bytes = HeaderBytes(Kind::Plain, h);
    const uint8_t factorBytes[] = {0x5B, 0xD1, 0xAA, 0x00};
    for (uint8_t fb : factorBytes) {
        for (int s = 0; s < 3; ++s)
            put16be(bytes, DepthWord(1.5, s == 1 ? 4 : 0));
        bytes.push_back(fb);
    }
    TProfile p(diveWith(Kind::Plain, bytes));
    ASSERT_EQ(p.LastPoint, 12);
    struct Expected {
        int point, t, l, b;
    };
    const Expected expected[] = {
        {1, 2, 1, 0}, {2, 2, 1, 0}, {3, 3, 5, 3},  {5, 3, 5, 3},  {6, 2, 5, 1},
        {8, 2, 5, 1}, {9, 2, 2, 2}, {11, 2, 2, 2}, {12, 2, 0, 2}, // end point: L cleared
    };
    for (const auto& e : expected) {
        EXPECT_EQ(PointTFactor(p.Points[e.point]), e.t) << e.point;
        EXPECT_EQ(PointLFactor(p.Points[e.point]), e.l) << e.point;
        EXPECT_EQ(PointBFactor(p.Points[e.point]), e.b) << e.point;
    }
    EXPECT_TRUE(PointWarning(p.Points[2], 4));
    EXPECT_FALSE(PointWarning(p.Points[1], 4));
    EXPECT_NEAR(PointDepthBar(p.Points[2]), 1.5, 1e-12);
}

// A plain dive keeps 53 / 256 = 0.20703125 at every point, with no ppO2 or MOD, so it never warns.
TEST(OldProfile, OxygenOfKindsPlainFAndA) {
    const std::vector<uint16_t> depths = {DepthWord(1), DepthWord(3), DepthWord(3),
                                          DepthWord(3), DepthWord(2), DepthWord(1)};
    TProfile plain(diveWith(Kind::Plain, ProfileBytes(Kind::Plain, Header{}, depths, 0x10)));
    for (int i = 0; i <= plain.LastPoint; ++i) {
        EXPECT_EQ(plain.Points[i].O2Frac, 0.20703125) << i;
        EXPECT_EQ(plain.Points[i].PpO2, 0.0);
        EXPECT_EQ(plain.Points[i].ModDepth, 0.0);
        EXPECT_FALSE(PointWarning(plain.Points[i], 64));
    }

    Header h;
    h.pb23 = 32;   // 32 % oxygen
    h.pb24 = 0x02; // limit 1.3
    // Type bit 512 makes the A profile read each group's oxygen byte. Between the header's 0.32
    // and the group's 0.5 the fraction moves by 20% of the 0.18 gap per point: 0.356 at point 1
    // and 0.464 at point 2.
    TProfile a(diveWith(Kind::A, ProfileBytes(Kind::A, h, depths, 0x10, 50), 512));
    const double s = 0.921875;
    EXPECT_EQ(a.Points[0].O2Frac, Real48Round(0.32L));
    EXPECT_EQ(a.Points[3].O2Frac, 0.5); // Sc takes the group's oxygen byte
    EXPECT_NEAR(a.Points[1].O2Frac, 0.32 + 0.2 * 0.18, 1e-11);
    EXPECT_NEAR(a.Points[2].O2Frac, 0.5 - 0.2 * 0.18, 1e-11);
    EXPECT_NEAR(a.Points[4].O2Frac, 0.5, 1e-11);
    EXPECT_EQ(a.Points[a.LastPoint].O2Frac, a.Points[a.LastPoint - 1].O2Frac);
    // ppO2 is (depth + surface pressure) x fraction, here (3 + 0.921875) x 0.5 = 1.96. MOD is
    // limit / fraction - surface pressure, here 2.6 - 0.921875 = 1.678.
    EXPECT_NEAR(a.Points[3].PpO2, (3 + s) * 0.5, 1e-11);
    EXPECT_NEAR(a.Points[3].ModDepth, 1.3 / 0.5 - s, 1e-11);
    EXPECT_TRUE(PointWarning(a.Points[3], 64)); // 1.96 bar above 1.3
    EXPECT_FALSE(PointWarning(a.Points[0], 64));

    // Without bit 512 the oxygen byte is skipped and the header's fraction holds.
    TProfile a2(diveWith(Kind::A, ProfileBytes(Kind::A, h, depths, 0x10, 50)));
    EXPECT_EQ(a2.Points[3].O2Frac, Real48Round(0.32L));
}

// 1800 is UsedAir 15000/100 times TankSize 1200/100. It is divided by the absolute pressure at the
// average depth plus 0.04 and by the five counted points, then multiplied by 3 points per minute
// and by 310/293.
TEST(OldProfile, AveragesAndThreshold) {
    const std::vector<uint16_t> depths = {4096, 8192, 205, 206, 4096, 4096};
    TDiveRec rec = diveWith(Kind::Plain, ProfileBytes(Kind::Plain, Header{}, depths, 0x30));
    rec.UsedAir = 15000;
    rec.TankSize = 1200;
    rec.DiveTime = 45;
    TProfile p(rec);
    ASSERT_EQ(p.LastPoint, 6);
    // Counted: point 0 (8/64 bar), 1, 2, 4 (206) and 5; point 3 (205) is not.
    const double avg = (8 + 64 + 128 + 3 + 64) / 64.0 / 5;
    EXPECT_NEAR(p.AvgDepth, avg, 1e-11);
    const double air = 1800 / (0.921875 + avg + 0.04) / 5 * 3 * 310 / 293;
    EXPECT_NEAR(p.AverageAir, air, 1e-9);
    const double perLoad = (air - 8) / (1 + 1 + 1 + 3 + 3) * 5;
    EXPECT_NEAR(p.AirPerLoad, perLoad, 1e-9);
    EXPECT_NEAR(p.MaxAir, std::max({0.0, perLoad * 3 + 8, perLoad + 8, 8.0}), 1e-6);
    EXPECT_EQ(PointLFactor(p.Points[3]), 0); // shallow points lose their L factor
    EXPECT_EQ(PointLFactor(p.Points[4]), 0);
    EXPECT_EQ(PointLFactor(p.Points[5]), 3);

    // With bit 512 the average is simply air over dive time, 1800 / 45 = 40. A dive time of 0
    // yields 0 rather than a division.
    rec.TypeOfDive = 512;
    EXPECT_NEAR(TProfile(rec).AverageAir, 1800 / 45.0, 1e-11);
    rec.DiveTime = 0; // nothing to divide by
    EXPECT_EQ(TProfile(rec).AverageAir, 0.0);
}

TEST(OldProfile, AverageAirIsStoredBeforeTheTemperatureCorrection) {
    // 114 x 1200: the consumption at depth is stored (rounded to 48 bits) before the x 310 / 293
    // correction, which then rounds again; one rounding of the whole differs in the last bits.
    TDiveRec rec = diveWith(Kind::Plain, ProfileBytes(Kind::Plain, Header{}, flat6(2.0), 0x10));
    rec.UsedAir = 114;
    rec.TankSize = 1200;
    const TProfile p(rec);
    ASSERT_EQ(p.LastPoint, 6);
    const long double pressure = 0.921875L + p.AvgDepth + 0.04L;
    const double atDepth = Real48Round(114 / 100.0L * 12 / pressure / 6 * 3);
    EXPECT_EQ(p.AverageAir, Real48Round(atDepth * 310.0L / 293));
}

// Plain images have a 22-byte header and 7-byte groups, so 22 and 25 bytes hold fewer than two
// depth words. Twenty-six bytes hold two words and give LastPoint 2. An A image with 220
// eight-byte groups after its 25-byte header gives 660.
TEST(OldProfile, LengthsThatDoNotFitAreRefused) {
    for (size_t n : {size_t(1), size_t(10), size_t(22), size_t(25)}) {
        std::vector<uint8_t> bytes(n, 0x11);
        EXPECT_THROW(TProfile(diveWith(Kind::Plain, bytes)), EPelagrinFormat) << n;
    }
    EXPECT_EQ(TProfile(diveWith(Kind::Plain, std::vector<uint8_t>(26, 0))).LastPoint, 2);
    EXPECT_EQ(TProfile(diveWith(Kind::A, std::vector<uint8_t>(25 + 8 * 220, 0))).LastPoint, 660);
}

// A longer dive than 660 points of 20 seconds reads every point its bytes hold.
TEST(OldProfile, MorePointsThanAShortDiveAreReadToTheEnd) {
    // The counts follow the whole depth words: 221 plain groups give 663, 300 A groups plus 2
    // bytes give 901, and 1000 F groups plus 5 bytes give 3002, with the odd byte dropped.
    const struct {
        Kind kind;
        size_t bytes;
        int points;
    } cases[] = {{Kind::Plain, 22 + 7 * 221, 663},
                 {Kind::A, 25 + 8 * 300 + 2, 901},
                 {Kind::F, 24 + 7 * 1000 + 5, 3002}};
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes(c.bytes, 0x11);
        const TProfile p(diveWith(c.kind, bytes));
        ASSERT_EQ(p.LastPoint, c.points) << c.bytes;
        ASSERT_GE(p.Points.size(), size_t(c.points) + 1);
        EXPECT_EQ(p.Points[size_t(c.points) - 1].Depth, 0x1111) << c.bytes;
        EXPECT_EQ(p.Points[size_t(c.points)].Depth, 0) << c.bytes;
    }
}

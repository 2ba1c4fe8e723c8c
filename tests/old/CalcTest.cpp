// The calculation and the object's answers, over hand-checkable and generated tables.
#include "old/DecoCalc.h"
#include "old/OldPelagrin.h"
#include "support/OldFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

using namespace old;
using namespace oldtest;

namespace {

// Builds samples copies of one depth word; flat(3, 6) gives six words of 3 bar with no warning
// bits.
std::vector<uint16_t> flat(double bar, int samples, int warnings = 0) {
    return std::vector<uint16_t>(samples, DepthWord(bar, warnings));
}

// Each test gets its own temporary folder and TOldPelagrin. SetUp points the object at the still
// empty folder, and tests then call useTables or useGeneratedTables before setting a profile.
class OldCalc : public ::testing::Test {
protected:
    void SetUp() override {
        // Ends the test at once if the folder could not be created, since every table and logbook
        // below is written into it.
        ASSERT_TRUE(dir.isValid());
        obj.SetProgramPath(dir.path().toUtf8().constData());
    }
    // Writes the tables and has the object load them anew.
    void useTables(const HandTables& t) {
        WriteHandTables(dir.path(), t);
        obj.SetProgramPath(dir.path().toUtf8().constData());
    }
    // The generated tables sit in the folder named by FL_BIN_DIR; qgetenv yields an empty array
    // when that variable is unset.
    void useGeneratedTables() { obj.SetProgramPath(qgetenv("FL_BIN_DIR").constData()); }

    // Encodes with ProfileBytes and passes the bytes to SetProfile as dive 1 with the kind's
    // flags, returning SetProfile's code. The bytes stay in the member until the next call.
    int32_t set(Kind kind, const Header& h, const std::vector<uint16_t>& depths,
                uint8_t factorByte = 0x10, uint16_t typeOf = 0, double tank = 12, double used = 150,
                uint8_t o2 = 0) {
        bytes = ProfileBytes(kind, h, depths, factorByte, o2);
        return obj.SetProfile(1, typeOf, FlagsOf(kind), tank, used,
                              static_cast<uint16_t>(bytes.size()), bytes.data());
    }
    // Calls fn for every point after selecting it.
    template <class Fn> void eachPoint(Fn fn) {
        // The loop runs to GetProfileLength inclusive, so length n yields n + 1 points; the last
        // one is the end point.
        for (int i = 0; i <= obj.GetProfileLength(); ++i) {
            // An ASSERT failure returns from eachPoint only; the test body resumes after the call,
            // with the failure recorded.
            ASSERT_EQ(obj.SetProfilePoint(static_cast<uint16_t>(i)), 0);
            fn(i);
        }
    }

    // QTemporaryDir removes the folder and the files written into it when the fixture is
    // destroyed.
    QTemporaryDir dir;
    TOldPelagrin obj;
    std::vector<uint8_t> bytes;
};

// A header with every tissue at pn bar and all other fields at their defaults.
Header pnHeader(double pn) {
    Header h;
    h.pn = pn;
    return h;
}

} // namespace

// Thirty samples at 0.6 bar on the generated tables: every point reads level 0 and the 99 of
// unlimited minutes, and type bit 4 is set.
TEST_F(OldCalc, ShallowPointsHave99NoStopMinutes) {
    useGeneratedTables();
    ASSERT_EQ(set(Kind::Plain, Header{}, flat(0.6, 30)), 0);
    eachPoint([&](int) {
        EXPECT_EQ(obj.GetDecoLevel(), 0);
        EXPECT_EQ(obj.GetNoStopDecoTime(), 99);
    });
    EXPECT_EQ(obj.GetNZDecFresh(), 99);
    EXPECT_EQ(obj.GetTypeOfDive() & 4, 4);
}

TEST_F(OldCalc, NoStopTimeFromTheProjection) {
    HandTables t;
    t.realRate = 0; // the dive itself leaves the tissues where the header put them
    useTables(t);
    // Limit 1 + 0.921875: a tissue at 1.9 passes it in the first projected minute ...
    ASSERT_EQ(set(Kind::Plain, pnHeader(1.9), flat(3, 6)), 0);
    // Points 0, 1 and the end point average to shallower depths, where the tissue never passes.
    auto atDepth = [&](int i) { return i > 1 && i < obj.GetProfileLength(); };
    eachPoint([&](int i) { EXPECT_EQ(obj.GetNoStopDecoTime(), atDepth(i) ? 0 : 99) << i; });
    // ... one at 0.7 reaches 1.86 after one minute and passes in the second.
    ASSERT_EQ(set(Kind::Plain, pnHeader(0.7), flat(3, 6)), 0);
    eachPoint([&](int i) { EXPECT_EQ(obj.GetNoStopDecoTime(), atDepth(i) ? 1 : 99) << i; });
    // The dive's summary is 1, the minutes that the at-depth points reported.
    EXPECT_EQ(obj.GetNZDecFresh(), 1);
}

// With both rates 0 the header's 15.9 bar never falls, so stop level and times reach their limits.
TEST_F(OldCalc, StopLevelCapAndBoundedStops) {
    HandTables t;
    t.realRate = 0;
    t.fiktRate = 0; // no stop ever clears
    useTables(t);
    ASSERT_EQ(set(Kind::Plain, pnHeader(15.9), flat(3, 15)), 0);
    eachPoint([&](int i) {
        // The level climbs by one per point up to 10, and the depth is 3 per level. Point 4 reads
        // level 5 at 15; points 9 and later read 10 at 30.
        const int level = std::min(i + 1, 10);
        EXPECT_EQ(obj.GetDecoLevel(), level) << i;
        EXPECT_EQ(obj.GetAscentTime(), 99) << i;
        // kMaxStopMinutes for points 0 to 9, then 99 from point 10 on.
        EXPECT_EQ(obj.GetNoStopDecoTime(), i < 10 ? kMaxStopMinutes : 99) << i;
        EXPECT_EQ(obj.GetDecoDepth(), 3 * level) << i;
    });
    // 99 with the 0x80 bit set, that is 227, unlike the plain 99 of the shallow test.
    EXPECT_EQ(obj.GetNZDecFresh(), 99 | 0x80);
    EXPECT_EQ(obj.GetTypeOfDive() & 8, 8);
}

TEST_F(OldCalc, TissueSaturationWarningsAndColours) {
    HandTables t;
    t.realRate = 0;
    useTables(t);
    // 3.0 against a tolerated 1 + 0.984375: 151 %, shown as 100 and purple.
    ASSERT_EQ(set(Kind::Plain, pnHeader(3.0), flat(0.5, 3)), 0);
    ASSERT_EQ(obj.SetProfilePoint(0), 0);
    EXPECT_EQ(obj.GetTissue(0), 100);
    EXPECT_EQ(obj.GetTissueColor(0), 0x800080);
    // A tissue that does not change is green.
    ASSERT_EQ(set(Kind::Plain, pnHeader(0.5), flat(3, 3)), 0);
    ASSERT_EQ(obj.SetProfilePoint(2), 0);
    EXPECT_EQ(obj.GetTissue(7), 10); // 0.5 / (1 + 3.866875 + ...) rounded
    EXPECT_EQ(obj.GetTissueColor(7), 0x008000);

    t.realRate = 0.5;
    useTables(t);
    // Taking up gas: red. With warning 8 on a point and the one before, the tissues hold.
    std::vector<uint16_t> depths = flat(3, 9);
    // Samples 4 to 7 get warning 8. Sample s is read as point s + 1, so these become points 5 to 8
    // below.
    for (int s = 4; s < 8; ++s)
        depths[s] = DepthWord(3, 8);
    ASSERT_EQ(set(Kind::Plain, pnHeader(0.5), depths), 0);
    std::vector<int> tissue;
    std::vector<int> colour;
    eachPoint([&](int) {
        tissue.push_back(obj.GetTissue(0));
        colour.push_back(obj.GetTissueColor(0));
    });
    EXPECT_EQ(colour[2], 0x0000FF);
    // With realRate 0.5 the tissue at 0.5 takes up gas at 3 bar and rises from point 2 to point 3.
    EXPECT_GT(tissue[3], tissue[2]);
    EXPECT_EQ(tissue[6], tissue[5]); // points 5-8 carry the bit: 6, 7, 8 hold
    EXPECT_EQ(tissue[8], tissue[5]);
    EXPECT_EQ(colour[8], 0x0000FF); // the warnings repeat
}

TEST_F(OldCalc, SaturationIsCappedAt255) {
    HandTables t;
    t.realRate = 0;
    useTables(t);
    // Drives TDecoCalc directly to see the stored saturation byte rather than GetTissue's
    // percentage, which showed 100 for 151 %.
    TDiveRec rec;
    rec.Range = 1;
    rec.Flags = FlagsOf(Kind::Plain);
    rec.Profile = ProfileBytes(Kind::Plain, pnHeader(15.9), flat(1, 3), 0);
    TProfile profile(rec);
    TKeptTables kept;
    // Opened on the folder just written, the same folder that CalcAll is given.
    kept.Open(dir.path());
    TDecoCalc calc;
    calc.CalcAll(profile, kept, dir.path());
    EXPECT_EQ(profile.Points[0].Saturation[0], 255);
}

TEST_F(OldCalc, CnsStepsCapAndFloor) {
    HandTables t;
    t.cnsPerPoint = 7;
    useTables(t);
    Header h;
    h.pb23 = 0x05; // 30 %
    ASSERT_EQ(set(Kind::F, h, flat(1, 120)), 0);
    eachPoint([&](int i) {
        // Each point adds 7, rounded to a multiple of 5 and capped at 125. Point 0 reads 5 (7 / 5
        // = 1.4) and point 2 reads 20 (21 / 5 = 4.2). From point 17 (126) on, it reads 125.
        const double load = 7.0 * (i + 1);
        const int expected = std::min(static_cast<int>(std::nearbyint(load / 5)) * 5, 125);
        EXPECT_EQ(obj.GetCNSO2(), expected) << i;
    });
    // eachPoint leaves the end point selected, held at the cap.
    EXPECT_EQ(obj.GetCNSO2(), 125);

    ASSERT_EQ(set(Kind::Plain, h, flat(1, 12)), 0); // no oxygen accounting for the plain kind
    eachPoint([&](int) { EXPECT_EQ(obj.GetCNSO2(), 0); });

    t.cnsPerPoint = -3;
    useTables(t);
    h.pb22 = 20; // starts at 10 %
    ASSERT_EQ(set(Kind::F, h, flat(1, 12)), 0);
    // Each point takes 3 from the starting 10, giving 7, 4, 1, -2 and -5. These round to 5, 5 and
    // 0, and the negative loads floor at 0.
    const int expected[] = {5, 5, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        obj.SetProfilePoint(static_cast<uint16_t>(i));
        EXPECT_EQ(obj.GetCNSO2(), expected[i]) << i;
    }

    // ppO2 far above the table's end uses its last entry.
    t.cnsPerPoint = 0;
    // With every other entry 0, a positive answer can come only from entry 116, the table's last.
    t.cns116 = 5;
    useTables(t);
    h.pb22 = 0;
    h.pb23 = 0x0F; // 50 %
    ASSERT_EQ(set(Kind::F, h, flat(4, 6)), 0);
    // Selects the last sample point rather than the end point, which averages to a shallower
    // depth.
    obj.SetProfilePoint(static_cast<uint16_t>(obj.GetProfileLength() - 1));
    EXPECT_GT(obj.GetCNSO2(), 0);
}

TEST_F(OldCalc, FactorPercent) {
    useGeneratedTables();
    Header h;
    h.bintartRaw = 0xFFF;                                // bubble class 7 at the start
    ASSERT_EQ(set(Kind::Plain, h, flat(2, 9), 0x03), 0); // later groups: B 3
    // Point 0 takes the header's class 7, giving 88 %, the same as factor 7 later. Point 3 takes
    // the first factor byte's 3, giving 54 %, and point 1 reads 78 between them.
    const std::pair<int, int> expected[] = {{0, 88}, {1, 78}, {3, 54}};
    for (auto [point, percent] : expected) {
        obj.SetProfilePoint(static_cast<uint16_t>(point));
        EXPECT_EQ(obj.GetBFaktPerc(), percent) << point;
    }
    ASSERT_EQ(set(Kind::Plain, h, flat(2, 9), 0x77), 0); // 7 throughout
    eachPoint([&](int i) { EXPECT_EQ(obj.GetBFaktPerc(), 88) << i; });
    obj.SetProfilePoint(5); // points 3-7 all carry L 7
    // The 0x77 byte also yields L 7, read as 88 %, while T stays 0 with this data.
    EXPECT_EQ(obj.GetLFaktPerc(), 88);
    EXPECT_EQ(obj.GetTFaktPerc(), 0);
}

TEST_F(OldCalc, GasConsumption) {
    useGeneratedTables();
    ASSERT_EQ(set(Kind::Plain, Header{}, flat(2, 9), 0x30, 512, 12, 150), 0);
    obj.SetProfilePoint(4);
    // Gas used over dive time: the record built here has no dive time (65535 minutes).
    EXPECT_EQ(obj.GetAirCons(), static_cast<int8_t>(std::nearbyint(obj.GetAverageAir())));
    ASSERT_EQ(set(Kind::Plain, Header{}, flat(2, 9), 0x30, 0, 12, 150), 0);
    obj.SetProfilePoint(4);
    EXPECT_GT(obj.GetAverageAir(), 8);
    EXPECT_GE(obj.GetMaxAir(), obj.GetAverageAir());
    const int percent = obj.GetLFaktPerc();
    // Without type 512, the excess of the average over 8 is scaled by 9 / 21 and by percent /
    // 12.5, and 8 is added back. For example, percent 50 with average 15 gives 4 × (7 × 9 / 21) +
    // 8 = 20.
    EXPECT_EQ(obj.GetAirCons(),
              static_cast<int8_t>(std::nearbyint(
                  percent / 12.5 * ((obj.GetAverageAir() - 8) / (1 + 1 + 1 + 3 * 6) * 9) + 8)));
    ASSERT_EQ(set(Kind::Plain, Header{}, flat(2, 9), 0x30, 0, 12, 0), 0);
    obj.SetProfilePoint(4);
    // With 0 gas used the consumption is 0 whatever the percentage.
    EXPECT_EQ(obj.GetAirCons(), 0);
}

TEST_F(OldCalc, DecompressionDiveOnGeneratedTables) {
    useGeneratedTables();
    std::vector<uint16_t> depths;
    for (int i = 0; i < 6; ++i)
        depths.push_back(DepthWord(0.7 * (i + 1))); // down to 4.2 bar in two minutes
    for (int i = 0; i < 3 * 45; ++i)
        depths.push_back(DepthWord(4.0)); // 45 minutes at 40 m
    ASSERT_EQ(set(Kind::Plain, pnHeader(0.68), depths), 0);
    int firstDeco = -1;
    int noStopAtDepth = -1;
    eachPoint([&](int i) {
        // Point 8 is two samples into the stay at 4 bar, after the six-sample descent.
        if (i == 8)
            noStopAtDepth = obj.GetNoStopDecoTime();
        if (firstDeco < 0 && obj.GetDecoLevel() > 0) {
            firstDeco = i;
            EXPECT_GT(obj.GetNoStopDecoTime(), 0); // now the minutes of the deepest stop
            EXPECT_GT(obj.GetAscentTime(), 0);
        }
    });
    EXPECT_GE(noStopAtDepth, 5); // the published 40 m limit is about 10 minutes
    EXPECT_LE(noStopAtDepth, 20);
    // Stops begin only after point 8, and the summary carries the 0x80 bit, as in the stop-level
    // test.
    EXPECT_GT(firstDeco, 8);
    EXPECT_GE(obj.GetNZDecFresh(), 128);
}

TEST_F(OldCalc, ResultCodesAndNoStaleAnswers) {
    const QDir d(dir.path());
    TOldPelagrin fresh;
    // fresh gets the path once, yet its codes below change as files appear and vanish, so it reads
    // the folder at each call.
    fresh.SetProgramPath(dir.path().toUtf8().constData());
    // An empty folder gives 5 here. With only the fikt table missing SetDiveIndex gives 4, and
    // with real and fikt missing SetProfile gives 5 again.
    EXPECT_EQ(fresh.SetDiveIndex(0), 5);
    EXPECT_EQ(fresh.SetProfile(1, 0, 0x10, 10, 100, 0, nullptr), 5);
    useTables(HandTables{});
    QFile::remove(d.filePath("PgFIKT.TAB"));
    EXPECT_EQ(fresh.SetDiveIndex(0), 4);
    useTables(HandTables{});
    QFile::remove(d.filePath("PgREAL.TAB"));
    QFile::remove(d.filePath("PgFIKT.TAB"));
    EXPECT_EQ(fresh.SetProfile(1, 0, 0x10, 10, 100, 0, nullptr), 5);
    useTables(HandTables{});
    EXPECT_EQ(fresh.SetDiveIndex(0), -1); // no logbook open
    QFile::remove(d.filePath("PgASC.TAB"));
    // Without PgASC.TAB set returns 1, and without PgDoTox.TAB it returns 2.
    EXPECT_EQ(set(Kind::Plain, Header{}, flat(1, 3)), 1);
    useTables(HandTables{});
    QFile::remove(d.filePath("PgDoTox.TAB"));
    EXPECT_EQ(set(Kind::Plain, Header{}, flat(1, 3)), 2);
    EXPECT_EQ(obj.GetProfileLength(), 0);
    EXPECT_EQ(obj.GetTankSize(), 0.0); // the failed profile left no dive behind
    useTables(HandTables{});

    ASSERT_EQ(set(Kind::Plain, Header{}, flat(1, 3)), 0);
    EXPECT_EQ(obj.GetTankSize(), 12.0);
    // 661 lies past the last point, so the selection fails and GetPW reads 0.
    EXPECT_EQ(obj.SetProfilePoint(661), -1);
    EXPECT_EQ(obj.GetPW(), 0.0);
    const uint8_t shortProfile[10] = {};
    // Ten bytes cannot hold even the 22-byte plain header (1 + 8 × 2 + 5), so the profile is
    // refused.
    EXPECT_EQ(obj.SetProfile(1, 0, 0x10, 12, 150, 10, shortProfile), -1);
    EXPECT_EQ(obj.GetProfileLength(), 0);
    EXPECT_EQ(obj.SetProfile(1, 0, 0x10, 1e9, 150, 0, nullptr), -1); // does not fit the record
    EXPECT_EQ(obj.SetProfile(1, 0, 0x10, 12, 150, 0, nullptr), 0);   // a dive without profile
    EXPECT_EQ(obj.GetProfileLength(), 0);
    EXPECT_EQ(obj.GetNZDecFresh(), 99); // point 0 alone
}

TEST_F(OldCalc, OxygenAnswersByKind) {
    useTables(HandTables{});
    EXPECT_EQ(obj.GetO2Frac(), 21); // no dive
    EXPECT_EQ(obj.GetppO2Limit(), 0.0);
    Header h;
    ASSERT_EQ(set(Kind::Plain, h, flat(1, 3)), 0);
    EXPECT_EQ(obj.GetO2Frac(), 21);
    EXPECT_EQ(obj.GetppO2Limit(), 0.0);
    h.pb23 = 0x30; // code 0, limit 1.35
    // Kind F gives 21 % for pb23 0x30 and 30 % for 0x05. The plain header has no pb23, so it reads
    // 21 % and limit 0.
    ASSERT_EQ(set(Kind::F, h, flat(1, 3)), 0);
    EXPECT_EQ(obj.GetO2Frac(), 21);
    EXPECT_NEAR(obj.GetppO2Limit(), 1.35, 1e-12);
    h.pb23 = 0x05;
    ASSERT_EQ(set(Kind::F, h, flat(1, 3)), 0);
    EXPECT_EQ(obj.GetO2Frac(), 30);
    h.pb23 = 36;
    h.pb24 = 0x24; // low nibble 4: 1.4
    // For kind A, pb23 of 36 reads back as 36 % and the limit comes from pb24.
    ASSERT_EQ(set(Kind::A, h, flat(1, 3)), 0);
    EXPECT_EQ(obj.GetO2Frac(), 36);
    EXPECT_NEAR(obj.GetppO2Limit(), 1.4, 1e-12);
}

TEST_F(OldCalc, LogbookAnswers) {
    TDiveRec a;
    a.Date = Day(1903, 6, 1);
    a.Immersion = 630;
    a.Location = "Alpha";
    a.Site = "Beta";
    a.DiveNumber = 5;
    TDiveRec b = a;
    b.Date = Day(1903, 5, 1);
    // Two records differ only in date, with b a month earlier, so the reader's sort puts b first.
    const auto image = LogbookBytes(12, {a, b});
    const QString path = QDir(dir.path()).filePath("book.pgl");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(image.data()), qint64(image.size()));
    f.close();
    useTables(HandTables{});

    EXPECT_EQ(obj.OpenLogbook(QFile::encodeName(path).constData()), 0);
    ASSERT_EQ(obj.GetNumberOfDives(), 2);
    // After the sort, index 1 is a. Renumbering counts on from the first file record's 5, so a
    // reads 6.
    ASSERT_EQ(obj.SetDiveIndex(1), 0);
    EXPECT_EQ(obj.GetDiveNumber(), 6);
    // The stored year moves on a century, as CorrectDate does, and GetDate counts from
    // DayToDateValue's origin.
    EXPECT_EQ(obj.GetDate(), QDate(1899, 12, 30).daysTo(QDate(2003, 6, 1)));
    // 630 minutes becomes a fraction of a 1440-minute day: 0.4375.
    EXPECT_DOUBLE_EQ(obj.GetImmersion(), 630 / 1440.0);
    const char* first = obj.GetLocation();
    const char* second = obj.GetSite();
    EXPECT_EQ(first, second); // one buffer: the second text replaced the first
    EXPECT_STREQ(first, "Beta");
    EXPECT_EQ(obj.GetDiveComputerNumber(), 12);
    // An index past the two dives fails and also clears the selected dive.
    EXPECT_EQ(obj.SetDiveIndex(2), -1);
    EXPECT_EQ(obj.GetDiveNumber(), 0); // no dive selected

    ASSERT_EQ(obj.SetDiveIndex(0), 0);
    // A file that cannot be opened leaves the previous logbook and selection in place; one that
    // opens but does not parse replaces the logbook with nothing.
    EXPECT_EQ(obj.OpenLogbook("/nonexistent/book.log"), -1);
    EXPECT_EQ(obj.GetNumberOfDives(), 2); // the previous logbook stays
    EXPECT_EQ(obj.GetDiveNumber(), 5);
    QFile bad(path);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("not a logbook");
    bad.close();
    EXPECT_EQ(obj.OpenLogbook(QFile::encodeName(path).constData()), -1);
    EXPECT_EQ(obj.GetNumberOfDives(), 0);
    EXPECT_EQ(obj.GetDiveNumber(), 0); // the dive went with its logbook
}

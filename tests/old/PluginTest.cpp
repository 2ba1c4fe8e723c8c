// libOld.so loaded by ProgID: a logbook built here, every dive and point, every method.
#include "old/IOldPelagrin.h"
#include "platform/com/PluginAbi.h"
#include "platform/com/ServerRegistry.h"
#include "support/OldFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <memory>

using namespace oldtest;

namespace {

// Each test gets a fresh temporary directory for its logbooks and reads FL_BIN_DIR, the directory
// the plugin registry searches. SetUp fails the test at once if either is missing.
class OldPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        binDir = qEnvironmentVariable("FL_BIN_DIR");
        ASSERT_FALSE(binDir.isEmpty());
    }
    // Builds a registry over binDir and asks it for the object by ProgID. EXPECT is used rather
    // than ASSERT because gtest's fatal assertions only work in functions returning void. On
    // failure the registry's error text is logged and a null pointer comes back, which each caller
    // ASSERTs on.
    std::unique_ptr<IOldPelagrin> create() {
        platform::com::ServerRegistry registry(binDir);
        QString error;
        auto object = registry.create<IOldPelagrin>(QStringLiteral("Old.OldPelagrin"), &error);
        EXPECT_TRUE(object) << error.toStdString();
        if (object)
            object->SetProgramPath(binDir.toUtf8().constData());
        return object;
    }
    // Writes the image under computer number 4711, which the walk test reads back. The path is
    // returned encoded for the file system as a std::string, because OpenLogbook takes a C string;
    // the caller must keep the string alive across that call.
    std::string writeLogbook(const QString& name, const std::vector<old::TDiveRec>& dives) {
        const auto image = LogbookBytes(4711, dives);
        const QString path = QDir(dir.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(image.data()), qint64(image.size()));
        return QFile::encodeName(path).toStdString();
    }
    // Every field gets a fixed raw value whose scaled reading the walk test checks: 600 and 120
    // minutes come back as fractions of a 1440-minute day, 2450 as 24.5, 1200 as 12.0, 3000 as
    // 30.0 and 14000 as 140.0. DiveNumber and DiveId follow the day, so dives stay identifiable
    // after reordering.
    static old::TDiveRec dive(Kind kind, int day, const char* location, uint8_t o2 = 0x25) {
        old::TDiveRec r;
        r.Date = Day(1999, 3, day);
        r.Immersion = 600;
        r.Location = location;
        r.Site = "Reef";
        r.Range = 1;
        r.Interval = 120;
        r.Weather = 2;
        r.AirTemp = 2450;
        r.Suit = 3;
        r.TankSize = 1200;
        r.MaxDepth = 3000;
        r.DiveTime = 40;
        r.MinTemp = 1600;
        r.UsedAir = 14000;
        r.TypeOfDive = kind == Kind::A ? 512 : 0;
        r.Activities = 3;
        r.OtherActivity = "survey";
        r.Buddy = "Kim";
        r.Remarks = "calm";
        r.Alarms = 1;
        r.DiveNumber = static_cast<uint16_t>(day);
        r.DiveId = day * 10;
        r.Flags = FlagsOf(kind);
        r.NZDec = 30;
        Header h;
        h.pb22 = 10;
        // Kind A always carries 32 and ignores o2. Other kinds take the caller's oxygen byte,
        // which the two-object test varies between its F dives.
        h.pb23 = kind == Kind::A ? 32 : o2;
        h.pb24 = 0x03;
        std::vector<uint16_t> depths;
        // This makes sixty words in twenty groups of three: 1, 2 and 3 bar, then 3 bar up to word
        // 53, then 1 bar for the last six. That is why GetProfileLength() is expected to be 60.
        for (int i = 0; i < 3 * 20; ++i)
            depths.push_back(DepthWord(i < 3 ? 1.0 * (i + 1) : i < 54 ? 3.0 : 1.0));
        r.Profile = ProfileBytes(kind, h, depths, 0x1A, 36);
        return r;
    }

    // QTemporaryDir removes the directory and every logbook in it when the fixture is destroyed.
    QTemporaryDir dir;
    QString binDir;
};

} // namespace

TEST_F(OldPlugin, VersionAndFactory) {
    platform::com::ServerRegistry registry(binDir);
    const QStringList parts = registry.versionText(QStringLiteral("Old.OldPelagrin")).split('.');
    ASSERT_EQ(parts.size(), 4);
    EXPECT_TRUE(parts[0].toInt() > 1 || (parts[0].toInt() == 1 && parts[1].toInt() >= 6));
    // The factory refuses interfaces it does not implement.
    void* handle =
        dlopen(QFile::encodeName(registry.libraryPath(QStringLiteral("Old.OldPelagrin"))),
               RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr);
    // The create function is called directly, without the registry, so the check sees the
    // factory's own answer to an interface name it does not know.
    auto create = reinterpret_cast<platform::com::CreateFunction>(
        dlsym(handle, platform::com::kCreateSymbol));
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create("ICalc"), nullptr);
}

TEST_F(OldPlugin, WalksEveryDiveAndPointThroughEveryMethod) {
    auto old = create();
    ASSERT_TRUE(old);
    // The records are written as days 3, 1, 2 but read back in date order, which is why the
    // locations below run South, East, North.
    const std::string path =
        writeLogbook("book.log", {dive(Kind::F, 3, "North"), dive(Kind::Plain, 1, "South"),
                                  dive(Kind::A, 2, "East")});
    ASSERT_EQ(old->OpenLogbook(path.c_str()), 0);
    ASSERT_EQ(old->GetNumberOfDives(), 3);
    EXPECT_EQ(old->GetDiveComputerNumber(), 4711);

    const char* locations[] = {"South", "East", "North"};
    int points = 0;
    for (uint16_t d = 0; d < 3; ++d) {
        ASSERT_EQ(old->SetDiveIndex(d), 0);
        EXPECT_EQ(old->GetDiveNumber(), 3 + d); // renumbered from the first file record
        // GetDate is a day count from the epoch given to QDate here. Times such as immersion,
        // interval and dive time come back as fractions of a day.
        EXPECT_EQ(old->GetDate(), QDate(1899, 12, 30).daysTo(QDate(1999, 3, d + 1)));
        EXPECT_DOUBLE_EQ(old->GetImmersion(), 600 / 1440.0);
        EXPECT_STREQ(old->GetLocation(), locations[d]);
        EXPECT_STREQ(old->GetSite(), "Reef");
        EXPECT_EQ(old->GetRange(), 1);
        EXPECT_DOUBLE_EQ(old->GetInterval(), 120 / 1440.0);
        EXPECT_DOUBLE_EQ(old->GetAirTemp(), 24.5);
        EXPECT_EQ(old->GetSuit(), 3);
        EXPECT_DOUBLE_EQ(old->GetTankSize(), 12.0);
        EXPECT_DOUBLE_EQ(old->GetMaxDepth(), 30.0);
        EXPECT_DOUBLE_EQ(old->GetDiveTime(), 40 / 1440.0);
        EXPECT_DOUBLE_EQ(old->GetMinTemp(), 16.0);
        EXPECT_DOUBLE_EQ(old->GetUsedAir(), 140.0);
        EXPECT_EQ(old->GetActivities(), 3);
        EXPECT_STREQ(old->GetBuddy(), "Kim");
        EXPECT_STREQ(old->GetRemarks(), "calm");
        EXPECT_EQ(old->GetDiveId(), (d + 1) * 10);
        EXPECT_EQ(old->GetNZDec(), 30);
        EXPECT_EQ(old->GetAlarms(), 1);
        EXPECT_EQ(old->GetWeather(), 2);
        EXPECT_STREQ(old->GetOtherActivity(), "survey");
        const uint16_t flags = old->GetFlags();
        const uint8_t o2 = old->GetO2Frac();
        const double limit = old->GetppO2Limit();
        // Dive 0 is the plain dive, dive 1 the A dive with its header's 32, and dive 2 the F dive.
        // The plain dive reports a ppO2 limit of 0.
        EXPECT_EQ(o2, d == 0 ? 21 : d == 1 ? 32 : 30);
        EXPECT_NEAR(limit, d == 0 ? 0.0 : d == 1 ? 1.35 : 1.3, 1e-12);

        const uint16_t size = old->GetProfileSize();
        ASSERT_GT(size, 0);
        // The stored bytes are copied out and passed back through SetProfile with the dive's own
        // range, type, flags, tank and used air. This builds the profile that every per-point
        // getter below reads.
        const std::vector<uint8_t> bytes(old->GetProfile(), old->GetProfile() + size);
        ASSERT_EQ(old->SetProfile(static_cast<int8_t>(old->GetRange()), old->GetTypeOfDive(), flags,
                                  old->GetTankSize(), old->GetUsedAir(), size, bytes.data()),
                  0);
        // Sixty words give points 0 to 60, so the inclusive loop visits 61 points per dive, 183 in
        // all.
        ASSERT_EQ(old->GetProfileLength(), 60);
        EXPECT_GT(old->GetPN(1), 0.69);
        EXPECT_EQ(old->GetBintart(), 0.0);
        EXPECT_EQ(old->GetShunt(), 0.0);
        EXPECT_EQ(old->GetSkinT(), 34.0);
        EXPECT_GT(old->GetAverageAir(), 0.0);
        EXPECT_GE(old->GetMaxAir(), 0.0);
        for (uint16_t i = 0; i <= old->GetProfileLength(); ++i, ++points) {
            ASSERT_EQ(old->SetProfilePoint(i), 0);
            EXPECT_GE(old->GetPW(), 0.0);
            EXPECT_LE(old->GetTFakt(), 7);
            EXPECT_LE(old->GetLFakt(), 7);
            EXPECT_LE(old->GetBFakt(), 7);
            for (uint8_t t = 0; t < 8; ++t) {
                EXPECT_LE(old->GetTissue(t), 100);
                const int colour = old->GetTissueColor(t);
                EXPECT_TRUE(colour == 0x800080 || colour == 0x0000FF || colour == 0x008000);
            }
            EXPECT_LE(old->GetDecoLevel(), 10);
            EXPECT_GE(old->GetNoStopDecoTime(), 0);
            EXPECT_LE(old->GetProfileWarning(64), 1);
            EXPECT_LE(old->GetAscentTime(), 99);
            EXPECT_EQ(old->GetDecoDepth(), 3 * old->GetDecoLevel());
            EXPECT_GE(old->GetBFaktPerc(), 0);
            EXPECT_GE(old->GetTFaktPerc(), 0);
            EXPECT_GE(old->GetLFaktPerc(), 0);
            // Called only so that the method runs on every point; its result is not checked.
            old->GetAirCons();
            EXPECT_LE(old->GetCNSO2(), 125);
        }
        EXPECT_GT(old->GetNZDecFresh(), 0);
        EXPECT_NE(old->GetTypeOfDive() & (4 | 8), 0); // marked on the profile's record
    }
    EXPECT_EQ(points, 3 * 61);
}

// Both objects come from one registry yet keep separate state. Each round, a rebuilds its profile
// while b switches between its dives, and none of a's changes show up in b.
TEST_F(OldPlugin, TwoObjectsKeepTheirOwnDives) {
    auto a = create();
    auto b = create();
    ASSERT_TRUE(a && b);
    const std::string first = writeLogbook("a.log", {dive(Kind::Plain, 5, "Alpha")});
    const std::string second =
        writeLogbook("b.pgl", {dive(Kind::F, 6, "Beta"), dive(Kind::F, 7, "Gamma", 0x3F)});
    ASSERT_EQ(a->OpenLogbook(first.c_str()), 0);
    ASSERT_EQ(b->OpenLogbook(second.c_str()), 0);
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(a->SetDiveIndex(0), 0);
        // round % 2 sends b to index 0, 1, 0 over the three rounds, and GetO2Frac shows which of
        // its dives is current.
        ASSERT_EQ(b->SetDiveIndex(static_cast<uint16_t>(round % 2)), 0);
        EXPECT_STREQ(a->GetLocation(), "Alpha");
        EXPECT_STREQ(b->GetLocation(), round % 2 ? "Gamma" : "Beta");
        // a builds a profile; b's dive and logbook stay as they were.
        const std::vector<uint8_t> bytes(a->GetProfile(), a->GetProfile() + a->GetProfileSize());
        ASSERT_EQ(a->SetProfile(1, 0, a->GetFlags(), 10, 100, a->GetProfileSize(), bytes.data()),
                  0);
        EXPECT_EQ(b->GetNumberOfDives(), 2);
        EXPECT_EQ(b->GetO2Frac(), round % 2 ? 50 : 30);
        EXPECT_EQ(b->GetProfileLength(), 0); // b has built no profile
        EXPECT_EQ(a->GetProfileLength(), 60);
        // a's tank reads 10 because its SetProfile call passed 10; b still reports the 1200
        // written in its records.
        EXPECT_DOUBLE_EQ(a->GetTankSize(), 10.0);
        EXPECT_DOUBLE_EQ(b->GetTankSize(), 12.0);
    }
}

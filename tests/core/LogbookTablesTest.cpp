// Table helpers, lookup rows, tanks, template values and computer identity on small logbooks.

#include "core/data/LogbookTables.h"
#include "core/base/AppContext.h"
#include "core/units/Units.h"
#include "support/DiveListFixture.h"

#include <QDir>
#include <QFile>

using fixture::column;
using fixture::insert;
using fixture::scalar;

namespace {

class LogbookTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        fixture::createLogbook(db, dir.filePath("t.flb"));
    }
    qint64 dive(std::initializer_list<std::pair<const char*, QVariant>> cells) {
        return insert(db, "Dives", cells);
    }
    TAppContext context; // metric units
    QTemporaryDir dir;
    platform::db::Connection db;
    TLogbookTables t{db};
};

TEST_F(LogbookTablesTest, GeneralHelpers) {
    EXPECT_EQ(t.NextFreeIdx("Suit"), 1);
    insert(db, "Suit", {{"Idx", 3}, {"Text", "a"}});
    insert(db, "Suit", {{"Idx", 7}, {"Text", "b"}});
    EXPECT_EQ(t.NextFreeIdx("Suit"), 8);
    EXPECT_EQ(t.CountFieldValue("Suit", "Idx", 7), 1);

    dive({{"Tank1Idx", 5}, {"Tank2Idx", 2}, {"Tank3Idx", 5}});
    dive({{"Tank1Idx", 1}, {"Tank2Idx", 5}});
    EXPECT_EQ(t.CountTankUse(5), 3);

    // Missing Idx: nothing changes, nothing is reported; long text is cut to the size.
    t.SetFieldByIdx("Suit", 99, "x", "Text");
    t.SetFieldByIdx("Suit", 3, QString(80, 'z'), "Text");
    t.SetFieldByIdx("Suit", 3, "4.5 mm", "Thickness");
    t.SetFieldByIdx("Suit", 3, "nonsense", "TypeNo");
    EXPECT_EQ(scalar(db, "SELECT Text FROM Suit WHERE Idx = 3").toString(), QString(50, 'z'));
    EXPECT_DOUBLE_EQ(scalar(db, "SELECT Thickness FROM Suit WHERE Idx = 3").toDouble(), 4.5);
    EXPECT_TRUE(scalar(db, "SELECT TypeNo FROM Suit WHERE Idx = 3").isNull());
    EXPECT_EQ(column(db, "SELECT Text FROM Suit ORDER BY Idx").size(), 2);

    EXPECT_EQ(t.GetUserName(), "  [User:  - ]");
    insert(db, "UserName", {{"Text", ""}});
    EXPECT_EQ(t.GetUserName(), "  [User:  - ]");
    db.executeScript("UPDATE UserName SET Text = 'Ann'");
    EXPECT_EQ(t.GetUserName(), "  [User: Ann]");
}

TEST_F(LogbookTablesTest, RenumberAndDelete) {
    EXPECT_EQ(t.FirstDiveNumber(), -1);
    const qint64 a = dive({{"DiveNumber", 7}, {"Date", 100.0}, {"Immersion", 0.5}});
    const qint64 b = dive({{"DiveNumber", 3}, {"Date", 100.0}, {"Immersion", 0.25}});
    const qint64 c = dive({{"DiveNumber", 9}, {"Date", 90.0}, {"Immersion", 0.9}});
    EXPECT_EQ(t.FirstDiveNumber(), 3);
    auto numbers = [&] {
        return column(db, QStringLiteral("SELECT DiveNumber FROM Dives WHERE Idx IN (%1,%2,%3) "
                                         "ORDER BY Date, Immersion")
                              .arg(a)
                              .arg(b)
                              .arg(c));
    };
    // Without a start the numbering starts from the least number the dives hold, not from the
    // number of the earliest dive: dives appended out of date order into an empty logbook
    // (a wrapped memory) are numbered from 1, not from the number the earliest one got.
    t.RenumberByDate(-1);
    EXPECT_EQ(numbers(), QStringList({"3", "4", "5"}));
    t.RenumberByDate(0);
    EXPECT_EQ(numbers(), QStringList({"1", "2", "3"}));

    for (const char* rel : {"BuddyRelation", "GearRelation", "FishRelation"})
        insert(db, rel, {{"DiveIdx", a}, {"Idx", 1}});
    insert(db, "Marker", {{"DiveIdx", a}, {"Idx", 100}});
    insert(db, "DivePictures", {{"DiveIdx", a}, {"Picture", "p"}});
    insert(db, "Marker", {{"DiveIdx", b}, {"Idx", 100}});
    insert(db, "Buddy", {{"Idx", 1}, {"Text", "Bo"}});
    t.DeleteDivesByIdx({std::int32_t(a)});
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM Dives").toInt(), 2);
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM BuddyRelation").toInt(), 0);
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM DivePictures").toInt(), 0);
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM Marker").toInt(), 1);
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM Buddy").toInt(), 1); // lookup rows stay
}

// Dive numbers past 32 bits are read and counted on whole: the first number is the smallest
// stored, and a renumbering from it (or from the first in date order) goes on from there.
TEST_F(LogbookTablesTest, RenumberingPastThirtyTwoBits) {
    const qint64 later = dive({{"DiveNumber", 2147483648LL}, {"Date", 200.0}});
    const qint64 earlier = dive({{"DiveNumber", 4294967297LL}, {"Date", 100.0}});
    EXPECT_EQ(t.FirstDiveNumber(), 2147483648LL);
    const struct {
        qint64 start;
        QStringList numbers; // earlier, later
    } cases[] = {{2147483647, {"2147483647", "2147483648"}},
                 {-1, {"2147483647", "2147483648"}}, // the least number stays the start
                 {4294967297LL, {"4294967297", "4294967298"}},
                 {-1, {"4294967297", "4294967298"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        t.RenumberByDate(c.start);
        EXPECT_EQ(column(db, QStringLiteral("SELECT DiveNumber FROM Dives WHERE Idx IN (%1, %2) "
                                            "ORDER BY Date")
                                 .arg(earlier)
                                 .arg(later)),
                  c.numbers);
    }
    EXPECT_EQ(t.FirstDiveNumber(), 4294967297LL);
}

TEST_F(LogbookTablesTest, WritesAreAllOrNothing) {
    const qint64 a = dive({{"DiveNumber", 5}, {"Date", 10.0}});
    const qint64 b = dive({{"DiveNumber", 9}, {"Date", 20.0}});
    insert(db, "Marker", {{"DiveIdx", a}, {"Idx", 100}});
    insert(db, "BuddyRelation", {{"DiveIdx", a}, {"Idx", 1}});
    const QString before = fixture::dump(db);

    // The dives themselves cannot be deleted: their markers and relations stay too.
    db.executeScript("CREATE TEMP TRIGGER NoDelete BEFORE DELETE ON main.Dives "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(t.DeleteDivesByIdx({std::int32_t(a)}), platform::db::Error);
    // The second dive's new number is refused: the first keeps its old one.
    db.executeScript("CREATE TEMP TRIGGER NoTwo BEFORE UPDATE OF DiveNumber ON main.Dives "
                     "WHEN NEW.DiveNumber = 2 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(t.RenumberByDate(1), platform::db::Error);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(fixture::dump(db).toStdString(), before.toStdString());
    (void)b;
}

TEST_F(LogbookTablesTest, FindOrAddLookupRowMatchesByKey) {
    EXPECT_EQ(t.FindOrAddLookupRow("Suit", "   "), -1);
    const std::int32_t s = t.FindOrAddLookupRow("Suit", "  Straße ");
    EXPECT_EQ(t.FindOrAddLookupRow("Suit", "STRASSE"), s);
    EXPECT_EQ(t.FindOrAddLookupRow("Suit", "strasse"), s);
    EXPECT_EQ(scalar(db, "SELECT Text FROM Suit").toString(), "Straße");
    EXPECT_NE(t.FindOrAddLookupRow("Suit", "Strasse 2"), s);

    // Water texts are 20 wide: the text and its key are cut to 20.
    const QString longWater = "Mediterranean Sea North";
    const std::int32_t w = t.FindOrAddLookupRow("Water", longWater);
    EXPECT_EQ(scalar(db, "SELECT Text FROM Water").toString(), longWater.left(20));
    EXPECT_EQ(t.FindOrAddLookupRow("Water", longWater.left(20) + " South"), w);

    const std::int32_t b = t.FindOrAddLookupRow("Buddy", "anna maria smith");
    EXPECT_EQ(
        scalar(db,
               QStringLiteral("SELECT FirstName || '/' || Name FROM Buddy WHERE Idx = %1").arg(b))
            .toString(),
        "anna/Maria smith");
    const std::int32_t solo = t.FindOrAddLookupRow("Buddy", "Cher");
    EXPECT_TRUE(
        scalar(db, QStringLiteral("SELECT Name FROM Buddy WHERE Idx = %1").arg(solo)).isNull());

    // The same site name in other locations gets " 1", " 2".
    const std::int32_t r1 = t.FindOrAddLookupRow("Site", "Reef", 1, 2, 3, 4);
    const std::int32_t r2 = t.FindOrAddLookupRow("Site", "reef", 5);
    const std::int32_t r3 = t.FindOrAddLookupRow("Site", "Reef", 6);
    EXPECT_EQ(t.FindOrAddLookupRow("Site", "REEF", 1), r1);
    EXPECT_EQ(t.FindOrAddLookupRow("Site", "Reef", 5), r2);
    EXPECT_EQ(column(db, "SELECT Text || ':' || LocationIdx FROM Site ORDER BY Idx"),
              QStringList({"Reef:1", "reef 1:5", "Reef 2:6"}));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT WaterIdx + PlatformIdx + BottomIdx FROM Site "
                                        "WHERE Idx = %1")
                             .arg(r1))
                  .toInt(),
              9);
    EXPECT_NE(r3, r2);
    // A 50-character name loses its tail to make room for the number.
    t.FindOrAddLookupRow("Site", QString(50, 'x'), 1);
    t.FindOrAddLookupRow("Site", QString(50, 'x'), 2);
    EXPECT_EQ(scalar(db, "SELECT Text FROM Site WHERE LocationIdx = 2").toString(),
              QString(48, 'x') + " 1");

    const qint64 d = dive({{"DiveNumber", 1}});
    t.AddRelation("GearRelation", "Gear", "Fins", std::int32_t(d));
    t.AddRelation("GearRelation", "Gear", "FINS", std::int32_t(d));
    t.AddRelation("GearRelation", "Gear", "", std::int32_t(d));
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM GearRelation").toInt(), 1);
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM Gear").toInt(), 1);
}

TEST_F(LogbookTablesTest, Wrecks) {
    const std::int32_t a = t.FindOrAddWreck("Thistle", "V1", 3);
    EXPECT_EQ(t.FindOrAddWreck("Thistlegorm", "V1", 4), a); // by handheld id: renamed, moved
    EXPECT_EQ(scalar(db, "SELECT Text || SiteIdx FROM Wreck").toString(), "Thistlegorm4");
    // An empty id never matches by id; a row of the same site and name takes the id.
    const std::int32_t b = t.FindOrAddWreck("Rosalie", "", 4);
    EXPECT_NE(b, a);
    EXPECT_EQ(t.FindOrAddWreck("Other", "", 9), b + 1);
    EXPECT_EQ(t.FindOrAddWreck("Rosalie", "V2", 4), b);
    EXPECT_EQ(
        scalar(db, QStringLiteral("SELECT VoskID FROM Wreck WHERE Idx = %1").arg(b)).toString(),
        "V2");
}

TEST_F(LogbookTablesTest, MovedPicturesAreFoundByTheirNameInTheChosenFolderOnly) {
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath("new/sub"));
    const QString folder = dir.filePath("new") + "/";
    for (const char* name : {"new/a.jpg", "new/b.png", "kept.jpg", "outside.jpg"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name;
    }
    struct Case {
        QString Stored;
        QString Repaired; // empty: left as stored
    };
    const Case cases[] = {
        {"/gone/a.jpg", folder + "a.jpg"},
        {"C:\\Pics\\b.png", folder + "b.png"}, // written by another system
        {"/gone/..", ""},                      // never out of the chosen folder
        {"C:\\Pics\\..", ""},
        {"/gone/.", ""},
        {"/gone/../outside.jpg", ""}, // its name is not in the folder
        {"/gone/sub", ""},            // a folder is no picture
        {"/gone/c.jpg", ""},
        {dir.filePath("kept.jpg"), ""}, // still where it was
        {"", ""},
        {"/gone/a.jpg", ""}, // the row left alone by its Idx
    };
    const int count = int(std::size(cases));
    for (int i = 0; i < count; ++i)
        insert(db, "SitePictures", {{"Idx", i + 1}, {"SiteIdx", 1}, {"Picture", cases[i].Stored}});
    EXPECT_TRUE(t.RepairPicturePaths("SitePictures", folder, count));
    for (int i = 0; i < count; ++i) {
        const QString now =
            scalar(db, QStringLiteral("SELECT Picture FROM SitePictures WHERE Idx = %1").arg(i + 1))
                .toString();
        const Case& c = cases[i];
        EXPECT_EQ(now.toStdString(), (c.Repaired.isEmpty() ? c.Stored : c.Repaired).toStdString())
            << c.Stored.toStdString();
    }
    // Nothing left to mend.
    EXPECT_FALSE(t.RepairPicturePaths("SitePictures", folder, count));
}

TEST_F(LogbookTablesTest, TankNames) {
    const std::int32_t steel = t.FindOrAddLookupRow("TankType", "Steel");
    const std::int32_t none = t.FindOrAddLookupRow("TankType", "---");
    struct Case {
        int volumeUnit;
        bool full;
        std::int32_t type;
        double volume, pressure;
        const char* text;
    } cases[] = {
        {0, false, steel, 12, 200, "Tank 12 liter Steel"},
        {0, false, none, 10, 200, "Tank 10 liter"},
        {1, false, steel, 11.1, 207, "Tank  677 cin Steel"},
        {0, true, steel, 12, 200, "Tank: 2400 liter Steel"},
        {1, true, none, 11.1, 207, "Tank:  81 cft"},
    };
    for (const Case& c : cases) {
        context.Units.VolumeUnit = std::uint8_t(c.volumeUnit);
        context.Units.ShowFullVolume = c.full;
        EXPECT_EQ(t.MakeTankText(c.type, c.volume, c.pressure), c.text) << c.text;
    }
    context.Units.VolumeUnit = 0;
    context.Units.ShowFullVolume = false;

    const std::int32_t tank = t.FindOrAddTank(steel, 12, 200);
    EXPECT_EQ(t.FindOrAddTank(steel, 12.0004, 200.4), tank);
    EXPECT_EQ(t.FindOrAddTank(steel, 12, 0), tank); // no pressure: the default 200 bar
    const std::int32_t other = t.FindOrAddTank(steel, 12, 232);
    EXPECT_NE(other, tank);
    EXPECT_EQ(
        scalar(db, QStringLiteral("SELECT Text FROM Tank WHERE Idx = %1").arg(other)).toString(),
        "Tank 12 liter Steel 1");
    EXPECT_DOUBLE_EQ(t.TankFieldValue("NominalPressure", other), 232);
    EXPECT_EQ(t.TankFieldValue("Volume", 999), 0);
    EXPECT_EQ(t.TankTypeText(steel), "Steel");
    EXPECT_EQ(t.TankTypeText(999), "---");

    // No volume: the "---" tank, with the default pressure in the user's unit.
    context.Units.PressureUnit = 1;
    const std::int32_t empty = t.FindOrAddTank(steel, 0, 0);
    EXPECT_EQ(t.AddNamedTank("---"), empty);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT Text || '/' || TankTypeIdx || '/' || Volume FROM "
                                        "Tank WHERE Idx = %1")
                             .arg(empty))
                  .toString(),
              QStringLiteral("---/%1/0.0").arg(none));
    EXPECT_DOUBLE_EQ(t.TankFieldValue("NominalPressure", empty), 206.84271879505084);
}

TEST_F(LogbookTablesTest, DiveComputersAndTimeCounter) {
    EXPECT_FALSE(t.IsNewDiveComputer(5, 17, -1)); // empty logbook
    EXPECT_EQ(t.LastDiveTimeCounter(6, 18, -1), 0);
    dive({{"DiveNumber", 1},
          {"DiveComputerNumber", 5},
          {"DiveComputerType", 17 + 3 * 4096},
          {"DiveTimeCounter", 111}});
    dive({{"DiveNumber", 2},
          {"DiveComputerNumber", 6},
          {"DiveComputerType", 18},
          {"DiveTimeCounter", 222}});
    dive({{"DiveNumber", 3},
          {"DiveComputerNumber", 6},
          {"DiveComputerType", 18},
          {"DiveTimeCounter", 0}});
    EXPECT_FALSE(t.IsNewDiveComputer(5, 17, 3));
    EXPECT_TRUE(t.IsNewDiveComputer(5, 17, 2));
    // A model 17 whose software reads no variant is the same computer under every variant.
    EXPECT_FALSE(t.IsNewDiveComputer(5, 17, -1));
    EXPECT_TRUE(t.IsNewDiveComputer(5, 18, -1));
    EXPECT_TRUE(t.IsNewDiveComputer(7, 18, -1));
    EXPECT_FALSE(t.IsNewDiveComputer(6, 18, -1));

    // Newer dives of other computers, one of them with the same serial number.
    dive({{"DiveNumber", 4},
          {"DiveComputerNumber", 7},
          {"DiveComputerType", 24},
          {"DiveTimeCounter", 333}});
    dive({{"DiveNumber", 5},
          {"DiveComputerNumber", 6},
          {"DiveComputerType", 24},
          {"DiveTimeCounter", 444}});
    struct Case {
        std::int64_t number, type, variant, counter;
    } cases[] = {
        {6, 18, -1, 222}, // its newest with a counter, past the others' newer ones
        {5, 17, 3, 111},  // model 17 with its variant
        {5, 17, 2, 0},    // the same serial with another variant
        {5, 17, 0, 111},  // its software read no variant: the dives of every variant are its own
        {5, 17, -1, 111}, {7, 24, -1, 333},
        {6, 24, -1, 444}, {8, 18, -1, 0}, // a computer the logbook does not know
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.LastDiveTimeCounter(c.number, c.type, c.variant), c.counter)
            << c.number << " " << c.type << " " << c.variant;

    // Dives stored without the variant are the computer's whatever variant it reads now.
    dive({{"DiveNumber", 6},
          {"DiveComputerNumber", 9},
          {"DiveComputerType", 17},
          {"DiveTimeCounter", 555}});
    EXPECT_FALSE(t.IsNewDiveComputer(9, 17, 2));
    EXPECT_EQ(t.LastDiveTimeCounter(9, 17, 2), 555);
}

// A dive stored without computer number or type (a handheld's import) belongs to the computer
// numbered 0 of type 0, as an export and a copy write it: reading it back asks nothing.
TEST_F(LogbookTablesTest, ADiveWithoutComputerNumberIsComputerZero) {
    dive({{"DiveNumber", 1},
          {"DiveComputerNumber", QVariant()},
          {"DiveComputerType", QVariant()},
          {"DiveTimeCounter", QVariant()}});
    EXPECT_FALSE(t.IsNewDiveComputer(0, 0, -1));
    EXPECT_TRUE(t.IsNewDiveComputer(0, 16, -1));
    EXPECT_TRUE(t.IsNewDiveComputer(5, 0, -1));
    dive({{"DiveNumber", 2},
          {"DiveComputerNumber", QVariant()},
          {"DiveComputerType", 0},
          {"DiveTimeCounter", 123}});
    EXPECT_EQ(t.LastDiveTimeCounter(0, 0, -1), 123);
}

// What the logbook holds of a computer up to a counter: its dives that keep their pre-dive block
// (a dive rebuilt from a handheld without one has nothing of the computer's memory), counted with
// the bytes of their samples.
TEST_F(LogbookTablesTest, HeldDiveRecordsOfAComputerUpToACounter) {
    const auto add = [&](std::int64_t type, std::int64_t number, std::int64_t counter, int logBytes,
                         int profileBytes) {
        dive({{"DiveComputerNumber", qint64(number)},
              {"DiveComputerType", qint64(type)},
              {"DiveTimeCounter", qint64(counter)},
              {"Log", logBytes ? QVariant(QByteArray(logBytes, 'L')) : QVariant()},
              {"Profile", profileBytes ? QVariant(QByteArray(profileBytes, 'P')) : QVariant()}});
    };
    add(16, 5, 100, 92, 40);
    add(16, 5, 200, 92, 0); // a dive without samples
    add(16, 5, 300, 92, 70);
    add(16, 5, 150, 0, 0);   // no block
    add(16, 6, 100, 92, 50); // another computer
    add(17, 7, 100, 152, 30);
    add(17 + 2 * 4096, 7, 200, 152, 20);
    const struct {
        std::int64_t Number, Type, Variant, UpTo, Count, SampleBytes;
    } cases[] = {{5, 16, -1, 250, 2, 40}, {5, 16, -1, 300, 3, 110}, {5, 16, -1, 99, 0, 0},
                 {6, 16, -1, 999, 1, 50}, {5, 18, -1, 999, 0, 0},   {7, 17, 2, 999, 2, 50},
                 {7, 17, 1, 999, 1, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Number) + "/" + std::to_string(c.Type) + "/" +
                     std::to_string(c.Variant) + " up to " + std::to_string(c.UpTo));
        const TLogbookTables::THeldRecords held =
            t.HeldDiveRecords(c.Number, c.Type, c.Variant, c.UpTo);
        EXPECT_EQ(held.Count, c.Count);
        EXPECT_EQ(held.SampleBytes, c.SampleBytes);
    }
}

TEST_F(LogbookTablesTest, TemplateValues) {
    EXPECT_TRUE(IsPpO2NotSet(65.535));
    EXPECT_TRUE(IsPpO2NotSet(65.5349999));
    EXPECT_FALSE(IsPpO2NotSet(1.4));

    t.PrepareTemplateValues({}, -1); // defaults; "---" rows made
    EXPECT_EQ(t.TemplateValues.O2Fraction, 21);
    EXPECT_EQ(t.TemplateValues.PPO2Limit2, -1);
    EXPECT_EQ(t.TemplateValues.DivePlan, 3);
    EXPECT_EQ(t.TemplateValues.ExposureToAltitude, 6);
    EXPECT_EQ(
        scalar(db,
               QStringLiteral("SELECT Text FROM Site WHERE Idx = %1").arg(t.TemplateValues.SiteIdx))
            .toString(),
        "---");
    EXPECT_EQ(t.TemplateValues.Tank1Idx, t.TemplateValues.Tank3Idx);

    const qint64 first = dive({{"DiveNumber", 1}, {"O2Fraction", 32.0}, {"SuitIdx", 4}});
    const qint64 last = dive({{"DiveNumber", 2},
                              {"O2Fraction", 36.0},
                              {"DiveComputerType", 17},
                              {"PPO2Limit", 65.535},
                              {"Medication", "none"}});
    t.PrepareTemplateValues({true, true}, -1);
    EXPECT_EQ(t.TemplateValues.O2Fraction, 36);
    EXPECT_EQ(t.TemplateValues.DiveComputerType, 0);
    EXPECT_TRUE(IsPpO2NotSet(t.TemplateValues.PPO2Limit));
    EXPECT_EQ(t.TemplateValues.Medication, "none");
    EXPECT_EQ(t.TemplateValues.Weight, 0); // empty column: its default
    EXPECT_EQ(t.TemplateValues.Purpose, 1);

    EXPECT_EQ(t.PrepareTemplateValues({true, false}, std::int32_t(first)), first);
    EXPECT_EQ(t.TemplateValues.SuitIdx, 4);
    // No template dive yet: the last dive becomes it.
    EXPECT_EQ(t.PrepareTemplateValues({true, false}, -1), last);
    EXPECT_EQ(scalar(db, "SELECT Template FROM Fathomlog").toLongLong(), last);
    // A template dive that is gone: the defaults.
    t.PrepareTemplateValues({true, false}, 999);
    EXPECT_EQ(t.TemplateValues.O2Fraction, 21);
}

} // namespace

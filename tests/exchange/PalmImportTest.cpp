// Roamwise Palm import: the values of the handheld, the document read into lookup rows, owner and
// buddies with its dives handed to the store routine, the import into a logbook, and refused
// files that leave the logbook as it was.
#include "exchange/uddf/PalmImport.h"
#include "PalmFixture.h"
#include "core/base/AppContext.h"
#include "core/data/LogbookTables.h"
#include "core/store/MemoryImage.h"
#include "core/store/StoreDives.h"
#include "core/store/StoreServices.h"
#include "exchange/uddf/PalmSynchronisation.h"
#include "exchange/uddf/PalmValues.h"
#include "platform/dialogs/Prompts.h"
#include "platform/progress/ReadProgressSink.h"
#include "support/FakeCalc.h"
#include "support/FifoReads.h"
#include "support/LogbookFixture.h"
#include "support/QtPrinters.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The context is constructed only to exist while the helpers run; none of them takes it as an
// argument.
TEST(PalmValues, ConvertAsTheHandheldMeantThem) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    // Spaces are skipped and case is ignored: "5A 5A a5 A5" gives four bytes.
    EXPECT_EQ(palm::HexBytes("5A 5A a5 A5"), QByteArray("\x5A\x5A\xA5\xA5", 4));
    // A trailing odd digit is dropped, so "abc" yields the single byte AB.
    EXPECT_EQ(palm::HexBytes("abc"), QByteArray("\xAB", 1));
    // Non-hex characters are skipped and digits pair across them: "x1-2\n3g" keeps 1, 2, 3, pairs
    // "12", and drops the lone 3.
    EXPECT_EQ(palm::HexBytes("x1-2\n3g"), QByteArray("\x12", 1));
    // The expected values drop the last two digits: 1234567 gives 12345, as 77700 gives 777 in
    // later tests. Text as short as "12" gives no serial, and a number too large for the field
    // throws instead of wrapping.
    EXPECT_EQ(palm::SerialNumberOf("1234567"), 12345);
    EXPECT_EQ(palm::SerialNumberOf("12"), std::nullopt);
    EXPECT_THROW(palm::SerialNumberOf("9999999999999"), EKelpmarkImport);
    // South and west in any case give "-". Any other non-empty compass, even "x", gives "+", and
    // an empty one gives no sign at all.
    for (const auto& [compass, sign] :
         {std::pair{"SOUTH", "-"}, {"West", "-"}, {"north", "+"}, {"x", "+"}, {"", ""}})
        EXPECT_EQ(palm::CoordinateSign(compass), sign) << compass;
    // Wave heights map to bands: 0.1 none, 0.15 and 0.2 small, 0.5 still large, and 0.51 already
    // huge.
    for (const auto& [waves, text] : {std::pair{0.1, "No waves"},
                                      {0.15, "Small waves"},
                                      {0.2, "Small waves"},
                                      {0.5, "Large waves"},
                                      {0.51, "Huge waves"}})
        EXPECT_EQ(palm::WavesText(waves), text) << waves;
    // Suit index 7 gives type number 3, the TypeNo later stored for the fixture's suit. Index 0
    // falls into "Other".
    EXPECT_EQ(palm::SuitTypeOf(7).TypeNo, 3);
    EXPECT_STREQ(palm::SuitTypeOf(0).Text, "Other");
    // Number returns the value as written, here 298.5 kelvin; the caller subtracts 273 to get
    // 25.5. Text after the number, as in "12 m", is ignored.
    EXPECT_DOUBLE_EQ(palm::Number("air_temp", "298.5") - 273.0, 25.5);
    EXPECT_DOUBLE_EQ(palm::Number("max_depth", "12 m"), 12);
    // A whole date converts to a day count. The one pinned here is counted from the same day as
    // the Sank check in DatesLeftOutInPart.
    EXPECT_DOUBLE_EQ(palm::DateValue("date", {"1", "1", "2000"}), 36526);
    // Missing names the first absent part in the order day, month, year, and returns nullptr once
    // all three are present.
    EXPECT_STREQ(palm::TDateParts{}.Missing(), "day");
    EXPECT_STREQ((palm::TDateParts{"1", "", "2000"}.Missing()), "month");
    EXPECT_STREQ((palm::TDateParts{"1", "1", ""}.Missing()), "year");
    EXPECT_EQ((palm::TDateParts{"1", "1", "1900"}.Missing()), nullptr);
    // Times are fractions of a day: 12 hours is 0.5. With the last flag true, hours past a day are
    // allowed, so 36 hours gives 1.5. With it false, hour 24 is refused below.
    EXPECT_DOUBLE_EQ(palm::TimeValue("time", "12", "", "", false), 0.5);
    EXPECT_DOUBLE_EQ(palm::TimeValue("surface_interval", "36", "", "", true), 1.5);

    // Each conversion must throw EKelpmarkImport whose message starts with the common prefix and
    // names, in quotes, the element and, where there is one, the value.
    struct Refused {
        std::function<void()> Convert;
        const char* Named;
    };
    // Refusals covered: an empty number, a word for a number, an integer above its upper bound or
    // with a fraction, an impossible or unreadable or incomplete date, and hour 24. Also covered
    // are a duration too large in magnitude, a value beyond single precision, and minute 60 in an
    // interval.
    const Refused refused[] = {
        {[] { palm::Number("max_depth", ""); }, "\"max_depth\""},
        {[] { palm::Number("visibility", "far"); }, "\"far\" of \"visibility\""},
        {[] { palm::Integer("model", "256", 0, 255); }, "\"256\" of \"model\""},
        {[] { palm::Integer("dive_number", "7.5", 1, 9); }, "\"dive_number\""},
        {[] {
             // Day 30 of month 2 is impossible; the message shows the value as day.month.year.
             palm::DateValue("date", {"30", "2", "2005"});
         },
         "\"30.2.2005\" of \"date\""},
        {[] {
             // An unreadable day is reported naming only the date element.
             palm::DateValue("date", {"x", "1", "2005"});
         },
         "\"date\""},
        {[] {
             // An empty year is reported as missing rather than as a bad number.
             palm::DateValue("date", {"1", "1", ""});
         },
         "\"date\" has no \"year\""},
        {[] { palm::TimeValue("time", "24", "0", "0", false); }, "\"24\" of \"hour\" in \"time\""},
        // A negative one is left to the range of the field it lands in.
        {[] { palm::DurationDays("dive_duration", "-1e10"); }, "\"-1e10\" of \"dive_duration\""},
        {[] { palm::Single("max_depth", "1e39", 1e39); }, "\"1e39\" of \"max_depth\""},
        {[] { palm::TimeValue("surface_interval", "1", "60", "", true); }, "\"60\""},
    };
    // A conversion that returns instead of throwing fails with the fragment it should have named.
    for (const Refused& r : refused) {
        try {
            r.Convert();
            ADD_FAILURE() << r.Named;
        } catch (const EKelpmarkImport& e) {
            EXPECT_TRUE(e.Message().startsWith("Invalid Roamwise Palm logbook:\r\n"));
            EXPECT_TRUE(e.Message().contains(r.Named)) << e.Message().toStdString();
        }
    }
}

// An automatic import is due only when the first flag is true and the status is exactly 1;
// statuses 0 and -1 never trigger it. Afterwards the status drops to 0 only when the two counts
// agree (4 of 4). A refusal (-1) or a partial import (1 of 4) keeps the status it had, here 2.
TEST(PalmSynchronisation, OpensTheImportOnlyForAWaitingFileAndMarksItOnlyWhenImported) {
    const auto palm = [](int status) { return TPalmSettings{"/s/palm.xml", "", status}; };
    EXPECT_TRUE(AutomaticPalmImportDue(true, palm(1)));
    EXPECT_FALSE(AutomaticPalmImportDue(false, palm(1)));
    EXPECT_FALSE(AutomaticPalmImportDue(true, palm(0)));
    EXPECT_FALSE(AutomaticPalmImportDue(true, palm(-1)));
    EXPECT_EQ(AfterAutomaticPalmImport(palm(2), 4, 4).ImportStatus, 0);
    EXPECT_EQ(AfterAutomaticPalmImport(palm(2), -1, 4).ImportStatus, 2);
    EXPECT_EQ(AfterAutomaticPalmImport(palm(2), 1, 4).ImportStatus, 2);
}

// Each test gets a fresh logbook file on one connection, with tables and store services built on
// it. Prompts are declared before the context that takes them, because members are built in
// declaration order.
class PalmImport : public ::testing::Test {
protected:
    PalmImport() : context(prompts) {
        // This runs after every member, including tables and services built on db, has been
        // constructed.
        MakeLogbook(dir.filePath("log.flb"), db);
        services.CalcFactory = fakeCalcFactory();
    }
    // With the default name, successive imports overwrite the same file.
    QString Save(const QString& text, const char* name = "palm.xml") {
        return Save(text.toUtf8(), name);
    }
    QString Save(const QByteArray& bytes, const char* name) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Saves the text and imports it with default store options. It returns the number of dives
    // stored, 0 when all were already there, or -1 when a question was answered No.
    int Import(const QString& text) {
        return palm::ImportUDDF(tables, services, TStoreOptions(), Save(text));
    }
    // A null QVariant when the query yields no row. Tests also read a stored NULL as a null
    // QVariant.
    QVariant Value(const QString& sql) {
        platform::db::Statement st(db, sql);
        return st.step() ? st.value(0) : QVariant();
    }
    // Every table an import writes, row by row.
    QStringList Snapshot() { return Snapshot(db); }
    // Dumps every row of every table an import may write as "table:values". Equal dumps before and
    // after a refusal show that nothing was left behind, including lookup rows written while
    // reading. With no ORDER BY, rows come back in the database's own order, which the comparisons
    // take as stable.
    static QStringList Snapshot(platform::db::Connection& db) {
        QStringList rows;
        for (const char* table :
             {"Dives", "UserName", "Buddy", "Site", "Location", "Water", "Platform", "Bottom",
              "Surface", "Wreck", "Suit", "Tank", "TankType", "Gear", "Type", "BuddyRelation",
              "GearRelation", "TypeRelation", "Marker"}) {
            // Table names are quoted because some, such as "Type", might clash with SQL keywords.
            platform::db::Statement st(db, QStringLiteral(R"(SELECT * FROM "%1")").arg(table));
            while (st.step()) {
                QStringList values;
                for (int i = 0; i < st.columnCount(); ++i)
                    values << st.value(i).toString();
                rows << QString::fromLatin1(table) + QLatin1Char(':') +
                            values.join(QLatin1Char('|'));
            }
        }
        return rows;
    }

    QTemporaryDir dir;
    platform::db::Connection db;
    platform::ScriptedPrompts prompts;
    TAppContext context;
    TLogbookTables tables{db};
    TLogbookStoreServices services{tables};
};

// ReadUDDF alone writes the lookup rows and returns a hand-over holding the raw image, the
// computer identity, the first dive number and the per-dive records, without storing any dive. The
// record carrying raw data comes first: Palm[0] is d2 although the file lists d1 first.
TEST_F(PalmImport, ReadsTheDocumentAndHandsTheDivesOverRawOnesFirst) {
    const QByteArray raw = palmfixture::RawRecord();
    const palm::THandOver h = palm::ReadUDDF(palmfixture::Logbook(), tables);

    // The image is a 4-byte header followed by the dive's raw record unchanged.
    ASSERT_EQ(h.Image.size(), 4 + raw.size());
    EXPECT_EQ(h.Image.mid(4), raw);
    // The header reads low byte first, and its value counts the whole image including itself: for
    // a record of N bytes it holds N + 4.
    const std::uint32_t length = std::uint8_t(h.Image[0]) | std::uint8_t(h.Image[1]) << 8 |
                                 std::uint8_t(h.Image[2]) << 16 |
                                 std::uint32_t(std::uint8_t(h.Image[3])) << 24;
    EXPECT_EQ(length, std::uint32_t(h.Image.size()));
    EXPECT_EQ(h.Ident.ModelCode, 20);
    // The serial text 1234567 becomes 12345 once its last two digits are dropped.
    EXPECT_EQ(h.Ident.SerialNumber, 12345u);
    // 7 is the lower of the file's two dive numbers. The store numbers the dives by date from it
    // (see StoresTheDivesNumberedFromTheFilesFirstNumber).
    EXPECT_EQ(h.StartNo, 7);
    EXPECT_EQ(h.Records.Kind, 2);
    ASSERT_EQ(h.Records.Palm.size(), 2u);

    // Row indexes that ReadUDDF wrote, for comparison with the references the records hold.
    const std::int32_t site = Value("SELECT Idx FROM Site WHERE Text = 'Blue Hole'").toInt();
    const std::int32_t suit = Value("SELECT Idx FROM Suit WHERE Text = 'Drysuit'").toInt();
    const std::int32_t tank = Value("SELECT Idx FROM Tank WHERE Text = 'Twelve'").toInt();
    const TLogEntryPalm& second = h.Records.Palm[0];
    EXPECT_EQ(second.VoskID, "d2");
    EXPECT_EQ(second.ModelType, 20);
    EXPECT_EQ(second.ComputerNumber, 12345u);
    // 38514 is the day count of d2's date, and 10/24 adds its hour. d1 below is the day before at
    // 9:30, hence 9.5/24.
    EXPECT_DOUBLE_EQ(second.Date, 38514 + 10 / 24.0);
    EXPECT_EQ(second.SuitIdx, suit);
    // Dress comes from the suit's index 7 by SuitTypeOf, giving 3.
    EXPECT_EQ(second.Dress, 3);
    EXPECT_FLOAT_EQ(second.Weight, 8); // the suit's, the dive naming none
    ASSERT_EQ(second.Tanks.size(), 1u);
    // tank_ref names the suit's id, which is no tank, so Idx stays -1. The gas "air" is defined
    // nowhere yet gives 21 % oxygen, and NaN where it names no limit.
    EXPECT_EQ(second.Tanks[0].Idx, -1) << "a suit is no tank";
    EXPECT_FLOAT_EQ(second.Tanks[0].O2, 21);
    EXPECT_TRUE(std::isnan(second.Tanks[0].PPO2Limit)) << "air names no ppO2 limit";
    EXPECT_EQ(second.Remarks, "Second");

    const TLogEntryPalm& first = h.Records.Palm[1];
    EXPECT_EQ(first.VoskID, "d1");
    EXPECT_EQ(first.ModelType, 0);
    EXPECT_DOUBLE_EQ(first.Date, 38513 + 9.5 / 24);
    EXPECT_EQ(first.Weather, "Sunny");
    // Kelvin minus 273: 298.5 gives 25.5 and 297 gives 24.
    EXPECT_FLOAT_EQ(first.AirTemperature, 25.5f);
    EXPECT_FLOAT_EQ(first.WaterTemperature, 24);
    // Waves of 0.15 fall into the "Small waves" band, stored as a Surface lookup row.
    EXPECT_EQ(first.SurfaceIdx,
              Value("SELECT Idx FROM Surface WHERE Text = 'Small waves'").toInt());
    // Current index 2 reads as 0.2.
    EXPECT_FLOAT_EQ(first.Current, 0.2f);
    EXPECT_FLOAT_EQ(first.Visibility, 12);
    EXPECT_EQ(first.Workload, 3);
    // Only b1's nick name is listed; the ref "nobody" matches no diver and is dropped without
    // refusing the file.
    EXPECT_EQ(first.Buddies, QStringList{"Bubbles"});
    EXPECT_EQ(first.SiteIdx, site);
    // The site's saltwater element makes the dive type "Sea water".
    EXPECT_EQ(first.DiveTypes, QStringList{"Sea water"});
    // suit1 is named both by suit_ref and equipment_ref. It lands only in SuitIdx, and only the
    // light reaches Gear.
    EXPECT_EQ(first.Gear, QStringList{"Torch"}) << "a suit is no gear";
    EXPECT_EQ(first.SuitIdx, suit);
    EXPECT_FLOAT_EQ(first.Weight, 6); // its own, named before the suit
    ASSERT_EQ(first.Tanks.size(), 1u);
    EXPECT_EQ(first.Tanks[0].Idx, tank);
    // Pascals divided by 100000: 20000000 gives 200 bar and 5000000 gives 50.
    EXPECT_FLOAT_EQ(first.Tanks[0].PStart, 200);
    EXPECT_FLOAT_EQ(first.Tanks[0].PEnd, 50);
    // The mix's o2 of 0.32 gives 32 %, and its mod's ppo2 attribute 1.4 gives the limit.
    EXPECT_FLOAT_EQ(first.Tanks[0].O2, 32);
    EXPECT_FLOAT_EQ(first.Tanks[0].PPO2Limit, 1.4f);
    // 2700 seconds divided by 86400 seconds a day is 0.03125.
    EXPECT_DOUBLE_EQ(first.DiveTime, 0.03125);
    EXPECT_FLOAT_EQ(first.MaxDepth, 18.5);
    // 25 h 30 min stays 25.5/24 of a day, with hours past 24 not wrapped.
    EXPECT_DOUBLE_EQ(first.Interval, 25.5 / 24); // a day and more between dives is kept
    EXPECT_EQ(first.Remarks, "First of the day");
}

TEST_F(PalmImport, WritesTheItemsIntoTheirRows) {
    palm::ReadUDDF(palmfixture::Logbook(), tables);

    const auto row = [&](const QString& sql) {
        platform::db::Statement st(db, sql);
        QStringList values;
        if (st.step())
            for (int i = 0; i < st.columnCount(); ++i)
                values << st.value(i).toString();
        return values;
    };
    // The diver "self" becomes the UserName row: nick name as Text, female as 1, birth as day
    // count 29314, and the country name as a two-letter code. The typed phone goes to Mobile and
    // the untyped one to Phone, and VoskID stays empty, unlike the buddy's "b1".
    EXPECT_EQ(row("SELECT Text, FirstName, Name, Sex, DateOfBirth, BirthPlace, Mobile, Phone, "
                  "\"e-Mail\", Citizenship, Passport, DANMemberNumber, VoskID FROM UserName "
                  "ORDER BY Idx LIMIT 1"),
              QStringList({"Annie", "Anna", "Meer", "1", "29314", "Kiel", "0170 1", "0431 2",
                           "anna@example.org", "DE", "C01", "D-42", ""}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM UserName").toInt(), 1);
    EXPECT_EQ(row("SELECT Text, FirstName, City, VoskID FROM Buddy"),
              QStringList({"Bubbles", "Bert", "Wien", "b1"}));
    // One buddy row, so the owner was not stored as a buddy as well.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Buddy").toInt(), 1) << "the owner is no buddy";
    // Suit index 7 gives type "Dry suit" and TypeNo 3; the thickness is kept as 4.5.
    EXPECT_EQ(row("SELECT Text, Vendor, Material, Thickness, Type, TypeNo, VoskID FROM Suit"),
              QStringList({"Drysuit", "Seal", "Trilaminate", "4.5", "Dry suit", "3", "suit1"}));
    // default_pressure 23200000 Pa becomes 232 bar, and the steel attribute becomes the TankType
    // row "Steel".
    EXPECT_EQ(row("SELECT Tank.Text, Volume, NominalPressure, GasType, TankType.Text, Tank.VoskID "
                  "FROM Tank JOIN TankType ON TankType.Idx = Tank.TankTypeIdx"),
              QStringList({"Twelve", "12", "232", "1", "Steel", "tank1"}));
    // The light element makes the gear row type "Lamp" with TypeNo 6.
    EXPECT_EQ(row("SELECT Text, Vendor, Type, TypeNo, VoskID FROM Gear"),
              QStringList({"Torch", "Brightly", "Lamp", "6", "light1"}));
    // The south compass stores the latitude as -28.5. saltwater gives water "Sea", and a site
    // naming no platform joins the "---" Platform row. The note text goes to Notes.
    EXPECT_EQ(row("SELECT Site.Text, Location.Text, Location.Province, Location.Country, "
                  "Water.Text, Bottom.Text, Platform.Text, Latitude, Longitude, Site.Depth, "
                  "Site.Notes, Site.VoskID FROM Site JOIN Location ON Location.Idx = LocationIdx "
                  "JOIN Water ON Water.Idx = WaterIdx JOIN Bottom ON Bottom.Idx = BottomIdx "
                  "JOIN Platform ON Platform.Idx = PlatformIdx"),
              QStringList({"Blue Hole", "Dahab", "South Sinai", "Egypt", "Sea", "Sand", "---",
                           "-28.5", "34.25", "102", "Arch at 55 m", "site1"}));
    // Wrecks without ids: each keeps its own row and its own values.
    EXPECT_EQ(row("SELECT group_concat(Text || '/' || IFNULL(Length, '') || '/' || "
                  "IFNULL(Displacement, '') || '/' || IFNULL(Sank, '') || '/' || "
                  "IFNULL(SankTime, '') || '/' || IFNULL(ShipType, ''), ';') FROM "
                  "(SELECT * FROM Wreck ORDER BY Idx)"),
              QStringList{"Old Barge/30.5/250.0/25720.0/0.75/;Tug/////Harbour tug"});
}

// Both dives are stored and renumbered by date from the file's first number 7: d1, the earlier
// dive, becomes 7 although the file gives it 8, and d2 becomes 8.
TEST_F(PalmImport, StoresTheDivesNumberedFromTheFilesFirstNumber) {
    EXPECT_EQ(Import(palmfixture::Logbook()), 2);
    EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join('|').toStdString();
    // Ordered by Date, because the stored numbers no longer follow the file's.
    platform::db::Statement st(
        db, "SELECT DiveNumber, VoskID, DiveComputerType, DiveComputerNumber, length(Log), "
            "length(Profile), Remarks, Weight, MaxDepth, PStart, O2Fraction, Current, "
            "AirTemperature FROM Dives ORDER BY Date");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.integer(0), 7);
    EXPECT_EQ(st.value(1).toString(), "d1");
    // d1 has no raw data, so its Log is empty.
    EXPECT_EQ(st.value(4).toInt(), 0);
    EXPECT_EQ(st.value(6).toString(), "First of the day");
    EXPECT_DOUBLE_EQ(st.real(7), 6);
    EXPECT_DOUBLE_EQ(st.real(8), 18.5);
    EXPECT_DOUBLE_EQ(st.real(9), 200);
    EXPECT_DOUBLE_EQ(st.real(10), 32);
    EXPECT_NEAR(st.real(11), 0.2, 1e-6);
    EXPECT_DOUBLE_EQ(st.real(12), 25.5);
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.integer(0), 8);
    EXPECT_EQ(st.value(1).toString(), "d2");
    // Model and the serial reduced to 12345 come from d2's divecomputer block.
    EXPECT_EQ(st.integer(2), 20);
    EXPECT_EQ(st.integer(3), 12345);
    // The log holds the model's 100-byte block and the profile the rest of the record.
    EXPECT_EQ(st.integer(4), 100);
    EXPECT_EQ(st.integer(5), palmfixture::RawRecord().size() - 100);
    EXPECT_EQ(st.value(6).toString(), "Second");
    EXPECT_FALSE(st.step());
    EXPECT_EQ(Value("SELECT group_concat(Buddy.Text) FROM BuddyRelation JOIN Buddy "
                    "ON Buddy.Idx = BuddyRelation.Idx")
                  .toString(),
              "Bubbles");
    EXPECT_EQ(Value("SELECT group_concat(Type.Text) FROM TypeRelation JOIN Type "
                    "ON Type.Idx = TypeRelation.Idx WHERE Type.Text = 'Sea water'")
                  .toString(),
              "Sea water");
    // A successful import commits, leaving no transaction open.
    EXPECT_FALSE(db.inTransaction());

    // The same file again adds no dive.
    EXPECT_EQ(Import(palmfixture::Logbook()), 0);
    // The second import adds nothing, so both dives are still the only ones.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Dives").toInt(), 2);
}

// A file's decimal comma is its decimal point, whatever the locale's separator: every decimal
// value, of the dives and of the items, is stored as the same file with points stores it.
TEST_F(PalmImport, ADecimalCommaReadsAsThePointInEveryLocale) {
    // Imports one body into a fresh logbook under a given locale separator and dumps it. All four
    // pairings of the file's mark and the locale's must give the same rows.
    const auto imported = [&](const QString& body, QChar separator, const char* name) {
        // Only the context's decimal separator changes between runs; the file's text decides how
        // numbers read.
        context.Locale.DecimalSeparator = separator;
        platform::db::Connection other;
        MakeLogbook(dir.filePath(QString::fromLatin1(name) + ".flb"), other);
        TLogbookTables otherTables{other};
        TLogbookStoreServices otherServices{otherTables};
        otherServices.CalcFactory = fakeCalcFactory();
        const int count = palm::ImportUDDF(otherTables, otherServices, TStoreOptions(),
                                           Save(palmfixture::Document(body), name));
        EXPECT_EQ(count, 2) << name << prompts.texts().join('|').toStdString();
        return Snapshot(other);
    };
    const QString points =
        palmfixture::Items() + palmfixture::Dives(palmfixture::RawText(palmfixture::RawRecord()));
    QString commas = points;
    // Every '.' between two digits becomes ','. The hex raw data holds no dots and is unchanged,
    // so the dives still pair with their record.
    commas.replace(QRegularExpression(QStringLiteral("(\\d)\\.(\\d)")), QStringLiteral("\\1,\\2"));
    // Guards against a body that the replacement left untouched, which would make the comparison
    // pass trivially.
    ASSERT_GE(commas.count(QLatin1Char(',')), 9);
    const QStringList expected = imported(points, QLatin1Char('.'), "points.xml");
    EXPECT_EQ(imported(commas, QLatin1Char('.'), "commas.xml"), expected);
    EXPECT_EQ(imported(commas, QLatin1Char(','), "commas-comma-locale.xml"), expected);
    EXPECT_EQ(imported(points, QLatin1Char(','), "points-comma-locale.xml"), expected);
}

// An element under a prefix that no namespace declares is an unknown element like any other.
TEST_F(PalmImport, ElementsUnderAnUndeclaredPrefixAreSkipped) {
    // A u:dive element before the dives and an x:max_depth inside d1 use prefixes that no xmlns
    // declares. They must be skipped, so "deep" neither refuses the file nor replaces the 18.5
    // that follows.
    const QString body =
        palmfixture::Items() + QStringLiteral("<u:dive>1</u:dive>") +
        palmfixture::Dives(palmfixture::RawText(palmfixture::RawRecord()))
            .replace("<dive_number>8</dive_number>",
                     "<x:max_depth>deep</x:max_depth><dive_number>8</dive_number>");
    const palm::THandOver h = palm::ReadUDDF(palmfixture::Document(body), tables);
    ASSERT_EQ(h.Records.Palm.size(), 2u);
    // Palm[1] is d1, because the raw-data dive is handed over first.
    EXPECT_FLOAT_EQ(h.Records.Palm[1].MaxDepth, 18.5);
}

// Dives without raw data carry no dive computer: importing them again asks nothing.
TEST_F(PalmImport, AFileWithoutRawDataImportedAgainAsksNothing) {
    // A dive without raw data has no computer to compare with those stored, so the second import
    // finds it already stored without any yes/no question.
    const QString text =
        palmfixture::Document("<dive><date><day>2</day><month>3</month><year>2004</year></date>"
                              "<max_depth>12</max_depth></dive>");
    EXPECT_EQ(Import(text), 1);
    EXPECT_EQ(Import(text), 0);
    EXPECT_TRUE(prompts.texts("yesNo").isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Dives").toInt(), 1);
}

// A value the file leaves out is stored as not set (the mark of a temperature not measured
// where the column has one), never as a zero; a value given as 0 stays 0.
TEST_F(PalmImport, ValuesTheFileLeavesOutAreStoredAsNotSet) {
    // d1 leaves out conditions, pressures, weight and interval. d2 gives each of them as 0, and
    // 273 kelvin for both temperatures, which reads as 0 °C.
    const QString text = palmfixture::Document(
        "<dive id=\"d1\"><date><day>5</day><month>3</month><year>2020</year></date>"
        "<time><hour>10</hour></time><dive_number>1</dive_number>"
        "<dive_duration>2700</dive_duration><max_depth>18.5</max_depth>"
        "<equipment_used><tank_used><tank_ref ref=\"none\"/></tank_used></equipment_used>"
        "</dive>"
        "<dive id=\"d2\"><date><day>6</day><month>3</month><year>2020</year></date>"
        "<time><hour>10</hour></time><dive_number>2</dive_number>"
        "<dive_duration>2700</dive_duration><max_depth>18.5</max_depth>"
        "<condition><air_temp>273</air_temp><water_temp>273</water_temp>"
        "<visibility>0</visibility></condition>"
        "<equipment_used><weight_used>0</weight_used><tank_used><pressure_start>0</pressure_start>"
        "<pressure_end>0</pressure_end></tank_used></equipment_used>"
        "<repetitive><surface_interval><hour>0</hour></surface_interval></repetitive>"
        "</dive>");
    ASSERT_EQ(Import(text), 2);
    EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join('|').toStdString();
    // d1's omitted values must read back as SQL NULL.
    const char* unset[] = {"Intvl", "Visibility", "Current", "PStart", "PEnd", "Weight"};
    for (const char* column : unset) {
        SCOPED_TRACE(column);
        const QVariant v =
            Value(QStringLiteral(R"(SELECT "%1" FROM Dives WHERE VoskID = 'd1')").arg(column));
        EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
    }
    // Temperature columns have a not-measured mark, so an omitted temperature stores -199 rather
    // than NULL.
    for (const char* column : {"AirTemperature", "MinWaterTemperature", "MaxWaterTemperature"}) {
        SCOPED_TRACE(column);
        EXPECT_DOUBLE_EQ(
            Value(QStringLiteral(R"(SELECT "%1" FROM Dives WHERE VoskID = 'd1')").arg(column))
                .toDouble(),
            -199);
    }
    EXPECT_DOUBLE_EQ(Value("SELECT MaxDepth FROM Dives WHERE VoskID = 'd1'").toDouble(), 18.5);
    // Given as 0: kept as 0.
    for (const char* column : {"Intvl", "Visibility", "PStart", "PEnd", "Weight"}) {
        SCOPED_TRACE(column);
        const QVariant v =
            Value(QStringLiteral(R"(SELECT "%1" FROM Dives WHERE VoskID = 'd2')").arg(column));
        // Not NULL: a 0 the file gives is a value, not an absence.
        EXPECT_FALSE(v.isNull());
        EXPECT_DOUBLE_EQ(v.toDouble(), 0);
    }
    for (const char* column : {"AirTemperature", "MinWaterTemperature", "MaxWaterTemperature"}) {
        SCOPED_TRACE(column);
        // 273 kelvin minus 273 gives 0, kept distinct from the -199 mark.
        EXPECT_DOUBLE_EQ(
            Value(QStringLiteral(R"(SELECT "%1" FROM Dives WHERE VoskID = 'd2')").arg(column))
                .toDouble(),
            0);
    }
}

// A suit without a weight, a gas without its oxygen or ppO2 limit and a tank without a gas leave
// their dive's values unset, like every value the file leaves out.
TEST_F(PalmImport, ItemsWithoutAValueLeaveTheDivesValueUnset) {
    // The mix "any" has neither o2 nor mod, and suit index 3 has no weight. Of three tanks, the
    // first names no gas, the second "any", the third "air".
    const QString text = palmfixture::Document(
        "<gas_def><gas_mix id=\"any\"><name>Any</name></gas_mix></gas_def>"
        "<equipment id=\"s\"><general><name>Shorty</name></general><suit index=\"3\"/>"
        "</equipment>"
        "<dive id=\"d\"><date><day>5</day><month>3</month><year>2020</year></date>"
        "<max_depth>12</max_depth><equipment_used><suit_ref ref=\"s\"/>"
        "<tank_used/><tank_used><gas_ref ref=\"any\"/></tank_used>"
        "<tank_used><gas_ref ref=\"air\"/></tank_used></equipment_used></dive>");
    ASSERT_EQ(Import(text), 1);
    // log() empty means no message of any kind was shown.
    EXPECT_TRUE(prompts.log().empty()) << prompts.texts().join('|').toStdString();
    // Suit index 3 gives Dress 2 even though the suit brings no weight.
    EXPECT_EQ(Value("SELECT Dress FROM Dives").toInt(), 2) << "the suit itself is kept";
    // The first two tanks have no oxygen and no limit, and "air" names no limit either; all of
    // these stay NULL.
    for (const char* column :
         {"Weight", "O2Fraction", "PPO2Limit", "O2Fraction2", "PPO2Limit2", "PPO2Limit3"}) {
        SCOPED_TRACE(column);
        const QVariant v = Value(QStringLiteral(R"(SELECT "%1" FROM Dives)").arg(column));
        EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
    }
    // The third tank's "air" gives 21 % oxygen without any gas_mix defining it.
    EXPECT_DOUBLE_EQ(Value("SELECT O2Fraction3 FROM Dives").toDouble(), 21);
}

// With no dive numbers in the file and none stored, numbering starts at 1 and follows the dates,
// not the file order.
TEST_F(PalmImport, AFileWithoutDiveNumbersNumbersFromOneInAnEmptyLogbook) {
    const QString dive =
        QStringLiteral("<dive><date><day>%1</day><month>3</month><year>2004</year></date></dive>");
    // The dive on day 2 comes first in the file but is numbered 2.
    EXPECT_EQ(Import(palmfixture::Document(dive.arg(2) + dive.arg(1))), 2);
    EXPECT_EQ(Value("SELECT group_concat(DiveNumber) FROM (SELECT DiveNumber FROM Dives "
                    "ORDER BY Date)")
                  .toString(),
              "1,2");
}

// Dives of two computers: each record is split with its own model's block length, and a last
// record of nothing but its block is a dive too.
TEST_F(PalmImport, RecordsOfTwoComputersArePairedWithTheirOwnDives) {
    demodives::TSyntheticDive a, b;
    a.ModelType = 20;
    a.Counter = 1000;
    b.ModelType = 18;
    b.Counter = 2000;
    // A bare 108-byte block of model 18 with no profile. Changing byte 8 keeps c from being taken
    // for the same dive as b.
    QByteArray blockOnly = demodives::SyntheticBlock(b, 108);
    blockOnly[8] = 7; // another time counter
    blockOnly[4] = char(108);
    const auto dive = [](const char* id, int day, int model, const char* serial,
                         const QByteArray& raw) {
        return QStringLiteral("<dive id=\"%1\"><date><day>%2</day><month>5</month>"
                              "<year>2006</year></date><application_data app_id=\"Fathomlog\">"
                              "<divecomputer><model index=\"%3\"/><serial>%4</serial>"
                              "<rawdata>%5</rawdata></divecomputer></application_data>"
                              "<note><text>%1</text></note></dive>")
            .arg(QLatin1String(id))
            .arg(day)
            .arg(model)
            .arg(QLatin1String(serial))
            .arg(QString::fromLatin1(raw.toHex()));
    };
    // a and b come from different models and serials, and c is the same computer as b with only
    // its block.
    const QString body = dive("a", 1, 20, "77700", demodives::SyntheticRecord(a)) +
                         dive("b", 2, 18, "88800", demodives::SyntheticRecord(b)) +
                         dive("c", 3, 18, "88800", blockOnly);
    // A queued Yes answers a yes/no question should the import ask one.
    prompts.queue(platform::Answer::Yes);
    EXPECT_EQ(Import(palmfixture::Document(body)), 3);
    // Expected rows: model 20 splits its record after 100 bytes and model 18 after 108. The
    // serials lose their last two digits (77700 gives 777, 88800 gives 888), and c's profile is
    // empty.
    EXPECT_EQ(Value("SELECT group_concat(r, ';') FROM (SELECT Remarks || ':' || "
                    "DiveComputerType || ':' || DiveComputerNumber || ':' || length(Log) || ':' "
                    "|| length(Profile) AS r FROM Dives ORDER BY Date)")
                  .toString(),
              QStringLiteral("a:20:777:100:%1;b:18:888:108:%2;c:18:888:108:0")
                  .arg(demodives::SyntheticRecord(a).size() - 100)
                  .arg(demodives::SyntheticRecord(b).size() - 108));
}

// Stored model 20 with serial 4711, while the file's record says 12345. Answering No returns -1,
// and every table, including lookup rows written while reading, must match the dump taken before.
TEST_F(PalmImport, RefusingTheChangedComputerLeavesTheLogbookAsItWas) {
    Exec(db, "INSERT INTO Dives (Idx, DiveNumber, Date, DiveComputerType, DiveComputerNumber) "
             "VALUES (1, 1, 40000, 20, 4711)");
    const QStringList before = Snapshot();
    prompts.queue(platform::Answer::No);
    EXPECT_EQ(Import(palmfixture::Logbook()), -1);
    EXPECT_EQ(prompts.texts("yesNo").size(), 1);
    EXPECT_EQ(Snapshot(), before);
}

// Every case must throw with the common prefix and its message fragment, leave no transaction
// open, and leave all tables as in the one dump taken before the loop.
TEST_F(PalmImport, RefusedFilesLeaveTheLogbookAsItWas) {
    const QString items = palmfixture::Items();
    const QByteArray raw = palmfixture::RawRecord();
    // The record followed by 4 zero bytes, more than a single record.
    QByteArray longer = raw + QByteArray(4, '\0');
    // Only the first 100 bytes, model 20's block length. The case below pairs it with model 18,
    // whose block is 108 bytes, so it is shorter than that model's block.
    QByteArray blockOnly = raw.left(100);
    blockOnly[4] = char(100);
    blockOnly[5] = blockOnly[6] = blockOnly[7] = 0;
    const auto dive = [](const QString& inside) {
        return QStringLiteral("<dive id=\"bad\">") + inside + QStringLiteral("</dive>");
    };
    // A dive holding nothing but raw data under the given model index, hex-encoded on one line.
    const auto rawDive = [&](int model, const QByteArray& bytes) {
        return dive(QStringLiteral("<application_data app_id=\"Fathomlog\"><divecomputer>"
                                   "<model index=\"%1\"/><rawdata>%2</rawdata></divecomputer>"
                                   "</application_data>")
                        .arg(model)
                        .arg(QString::fromLatin1(bytes.toHex())));
    };
    // The first three quarters of a valid document, so the XML ends inside an element.
    const QString good = palmfixture::Logbook();
    struct Case {
        const char* Name;
        QString Text;
        const char* Message;
    };
    // The cases cover broken XML and a root that is missing, empty or lower case, as well as
    // numbers and dates that cannot be read or appear twice. Further cases hold values beyond
    // single precision, values outside the range of the logbook field they land in, and the
    // logbook's own not-set marks given as values. The rest are raw data that does not split into
    // exactly one record of a known model, and document type declarations, refused before any
    // entity expands.
    const Case cases[] = {
        {"cut", good.left(good.size() * 3 / 4), "ends before"},
        {"bad number", palmfixture::Document(items + dive("<max_depth></max_depth>")),
         "\"max_depth\""},
        {"bad date",
         palmfixture::Document(items + dive("<date><day>31</day><month>4</month><year>2005</year>"
                                            "</date>")),
         "\"31.4.2005\" of \"date\""},
        {"second date",
         palmfixture::Document(items + dive("<date><day>1</day><month>1</month><year>2005</year>"
                                            "</date><date><day>1</day><month>1</month>"
                                            "<year>2006</year></date>")),
         "second \"date\""},
        {"missing index", palmfixture::Document(items + dive("<condition><current/></condition>")),
         "\"current\""},
        {"oxygen over 100 %",
         palmfixture::Document("<gas_def><gas_mix id=\"x\"><o2>1.2</o2></gas_mix></gas_def>" +
                               items),
         "\"1.2\" of \"o2\""},
        {"model code", palmfixture::Document(items + rawDive(300, raw)),
         "\"300\" of the attribute \"index\" of \"model\""},
        {"suit index",
         palmfixture::Document("<equipment id=\"s\"><suit index=\"dry\"/></equipment>" + items),
         "\"dry\" of the attribute \"index\" of \"suit\""},
        {"hour", palmfixture::Document(items + dive("<time><hour>24</hour></time>")),
         "\"24\" of \"hour\" in \"time\""},
        {"ppO2 beyond a single's range",
         palmfixture::Document("<gas_def><gas_mix id=\"x\"><mod ppo2=\"1e39\">1</mod></gas_mix>"
                               "</gas_def>" +
                               items +
                               dive("<equipment_used><tank_used><gas_ref ref=\"x\"/></tank_used>"
                                    "</equipment_used>")),
         "\"1e39\" of the attribute \"ppo2\" of \"mod\""},
        // No mark tells whether a thousand or one is meant.
        {"two decimal marks",
         palmfixture::Document(items + dive("<dive_duration>1,800.5</dive_duration>")),
         "The value \"1,800.5\" of \"dive_duration\" is not valid."},
        {"two decimal marks of an item",
         palmfixture::Document("<equipment id=\"t\"><tank><volume>12.000,5</volume></tank>"
                               "</equipment>" +
                               items),
         "The value \"12.000,5\" of \"volume\" is not valid."},
        {"depth beyond a single's range",
         palmfixture::Document(items + dive("<max_depth>1e39</max_depth>")),
         "\"1e39\" of \"max_depth\""},
        {"pressure beyond a single's range",
         palmfixture::Document(items + dive("<equipment_used><tank_used><pressure_end>-1e45"
                                            "</pressure_end></tank_used></equipment_used>")),
         "\"-1e45\" of \"pressure_end\""},
        // Values no dive has, refused by the range of the logbook field they land in.
        {"negative depth", palmfixture::Document(items + dive("<max_depth>-5</max_depth>")),
         "\"-5\" of \"max_depth\" is outside the range"},
        {"depth of a single's maximum",
         palmfixture::Document(items + dive("<max_depth>3.4e38</max_depth>")),
         "\"3.4e38\" of \"max_depth\" is outside the range"},
        {"air temperature",
         palmfixture::Document(items + dive("<condition><air_temp>10000</air_temp></condition>")),
         "\"10000\" of \"air_temp\" is outside the range"},
        {"water temperature",
         palmfixture::Document(items +
                               dive("<condition><water_temp>10000</water_temp></condition>")),
         "\"10000\" of \"water_temp\" is outside the range"},
        {"visibility",
         palmfixture::Document(items + dive("<condition><visibility>1e6</visibility></condition>")),
         "\"1e6\" of \"visibility\" is outside the range"},
        {"weight",
         palmfixture::Document(items + dive("<equipment_used><weight_used>-3</weight_used>"
                                            "</equipment_used>")),
         "\"-3\" of \"weight_used\" is outside the range"},
        {"start pressure",
         palmfixture::Document(items + dive("<equipment_used><tank_used><pressure_start>"
                                            "90000000</pressure_start></tank_used>"
                                            "</equipment_used>")),
         "\"90000000\" of \"pressure_start\" is outside the range"},
        {"ppO2 limit",
         palmfixture::Document("<gas_def><gas_mix id=\"x\"><mod ppo2=\"14\">1</mod></gas_mix>"
                               "</gas_def>" +
                               items +
                               dive("<equipment_used><tank_used><gas_ref ref=\"x\"/></tank_used>"
                                    "</equipment_used>")),
         "\"14\" of the attribute \"ppo2\" of \"mod\" is outside the range"},
        {"dive of three days",
         palmfixture::Document(items + dive("<dive_duration>259200</dive_duration>")),
         "\"259200\" of \"dive_duration\" is outside the range"},
        {"interval of years",
         palmfixture::Document(items + dive("<repetitive><surface_interval><hour>90000</hour>"
                                            "</surface_interval></repetitive>")),
         "of \"surface_interval\" is outside the range"},
        {"tank volume",
         palmfixture::Document("<equipment id=\"t\"><tank><volume>1e39</volume></tank>"
                               "</equipment>" +
                               items),
         "\"1e39\" of \"volume\" is outside the range"},
        {"tank pressure",
         palmfixture::Document("<equipment id=\"t\"><tank><default_pressure>1e9"
                               "</default_pressure></tank></equipment>" +
                               items),
         "\"1e9\" of \"default_pressure\" is outside the range"},
        {"latitude",
         palmfixture::Document(items + "<dive_site id=\"s\"><name>Pole</name><geography><gps>"
                                       "<latitude>95</latitude></gps></geography></dive_site>"),
         "\"95\" of \"latitude\" is outside the range"},
        {"altitude",
         palmfixture::Document(items + "<dive_site id=\"s\"><name>High</name><geography><gps>"
                                       "<altitude>20000</altitude></gps></geography></dive_site>"),
         "\"20000\" of \"altitude\" is outside the range"},
        {"site depth",
         palmfixture::Document(items + "<dive_site id=\"s\"><name>Deep</name><dive_site_data>"
                                       "<max_depth>1e39</max_depth></dive_site_data></dive_site>"),
         "\"1e39\" of \"max_depth\" in \"dive_site_data\" is outside the range"},
        {"dive before 1900",
         palmfixture::Document(items + dive("<date><day>31</day><month>12</month><year>1899"
                                            "</year></date>")),
         "of \"date\" (the day of the dive) is outside the range"},
        {"dive after 2099",
         palmfixture::Document(items + dive("<date><day>1</day><month>1</month><year>2100"
                                            "</year></date>")),
         "of \"date\" (the day of the dive) is outside the range"},
        // A "mod" is its ppO2 limit: one without it names nothing the dive could take.
        {"mod without its ppO2",
         palmfixture::Document("<gas_def><gas_mix id=\"x\"><mod>33</mod></gas_mix></gas_def>" +
                               items +
                               dive("<equipment_used><tank_used><gas_ref ref=\"x\"/></tank_used>"
                                    "</equipment_used>")),
         "The value \"\" of the attribute \"ppo2\" of \"mod\" is not valid."},
        // The logbook's own marks of a value not given are no values a file gives.
        {"ppO2 limit of -1",
         palmfixture::Document("<gas_def><gas_mix id=\"x\"><mod ppo2=\"-1\">1</mod></gas_mix>"
                               "</gas_def>" +
                               items +
                               dive("<equipment_used><tank_used><gas_ref ref=\"x\"/></tank_used>"
                                    "</equipment_used>")),
         "\"-1\" of the attribute \"ppo2\" of \"mod\" is outside the range"},
        {"ppO2 limit of -4",
         palmfixture::Document("<gas_def><gas_mix id=\"x\"><mod ppo2=\"-4\">1</mod></gas_mix>"
                               "</gas_def>" +
                               items +
                               dive("<equipment_used><tank_used><gas_ref ref=\"x\"/></tank_used>"
                                    "</equipment_used>")),
         "\"-4\" of the attribute \"ppo2\" of \"mod\" is outside the range"},
        {"water temperature of the mark not measured",
         palmfixture::Document(items + dive("<condition><water_temp>74</water_temp></condition>")),
         "\"74\" of \"water_temp\" is outside the range"},
        {"wreck length",
         palmfixture::Document(
             QString(items).replace("<length>30.5</length>", "<length>-50</length>")),
         "\"-50\" of \"length\" is outside the range"},
        {"wreck beam",
         palmfixture::Document(QString(items).replace("<length>30.5</length>",
                                                      "<length>30.5</length><beam>1e9</beam>")),
         "\"1e9\" of \"beam\" is outside the range"},
        {"wreck draught",
         palmfixture::Document(QString(items).replace(
             "<length>30.5</length>", "<length>30.5</length><draught>-1</draught>")),
         "\"-1\" of \"draught\" is outside the range"},
        {"wreck sank in a year to come",
         palmfixture::Document(QString(items).replace("<year>1970</year>", "<year>2090</year>")),
         "of \"date\" in \"sank\" (the day the wreck sank) is outside the range"},
        {"oxygen just above all",
         palmfixture::Document(QString(items).replace("<o2>0.32</o2>", "<o2>1.001</o2>")),
         "\"1.001\" of \"o2\" is outside the range 0 to 1."},
        {"oxygen rounding to all",
         palmfixture::Document(QString(items).replace("<o2>0.32</o2>", "<o2>1.005</o2>")),
         "\"1.005\" of \"o2\""},
        {"wreck displacement",
         palmfixture::Document(QString(items).replace("<displacement>250000</displacement>",
                                                      "<displacement>1.0001e12</displacement>")),
         "\"1.0001e12\" of \"displacement\" is outside the range"},
        {"owner born before 1800",
         palmfixture::Document(QString(items).replace("<year>1980</year>", "<year>1799</year>")),
         "of \"date\" in \"birth\" (the diver's date of birth) is outside the range"},
        {"negative duration",
         palmfixture::Document(items + dive("<dive_duration>-60</dive_duration>")),
         "\"-60\" of \"dive_duration\""},
        {"serial",
         palmfixture::Document(items + dive("<application_data app_id=\"Fathomlog\">"
                                            "<divecomputer><serial>9999999999999</serial>"
                                            "</divecomputer></application_data>")),
         "\"serial\""},
        {"dive number", palmfixture::Document(items + dive("<dive_number>0</dive_number>")),
         "\"0\" of \"dive_number\""},
        {"two records", palmfixture::Document(items + rawDive(20, raw + raw)),
         "\"rawdata\" of the dive \"bad\""},
        {"longer than its record", palmfixture::Document(items + rawDive(20, longer)),
         "\"rawdata\" of the dive \"bad\""},
        {"shorter than its model's block", palmfixture::Document(items + rawDive(18, blockOnly)),
         "\"rawdata\" of the dive \"bad\""},
        {"unknown model", palmfixture::Document(items + rawDive(21, raw)),
         "\"rawdata\" of the dive \"bad\""},
        {"entities",
         QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE UDDF [\n<!ENTITY a \"aaaaaaaaaa\">\n"
                        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n]>\n"
                        "<UDDF><diver><personal><first_name>&c;</first_name></personal></diver>"
                        "</UDDF>"),
         "Document type declarations"},
        {"undeclared entity", palmfixture::Document(items + dive("<note><text>&x;</text></note>")),
         "line"},
        {"root in lower case", QStringLiteral("<?xml version=\"1.0\"?><uddf><dive/></uddf>"),
         "UDDF block not found."},
        {"empty root", QStringLiteral("<?xml version=\"1.0\"?><UDDF>   \n   </UDDF>"),
         "UDDF block not found."},
        {"no XML", QStringLiteral("UDDF UDDF UDDF UDDF UDDF UDDF UDDF"), "UDDF block not found."},
    };
    // Taken once, so a case that leaks rows fails itself and every case after it.
    const QStringList before = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            Import(c.Text);
            ADD_FAILURE() << "imported";
        } catch (const EKelpmarkImport& e) {
            EXPECT_TRUE(e.Message().startsWith("Invalid Roamwise Palm logbook:\r\n"));
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.Message)))
                << e.Message().toStdString();
        }
        // Even a throw from deep inside the import must leave no transaction open.
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(Snapshot(), before);
    }
}

// A value beyond its field's range is refused naming the bound actually enforced, with the range
// and the value as the file gives it both in the one unit the user reads.
TEST_F(PalmImport, RangeMessagesStateTheEnforcedBoundInTheUsersUnit) {
    // Each message is compared whole, with all four unit choices set alike, 0 or 1, per case. A
    // bound, the unit shown, the converted value and its digits must therefore match exactly.
    const QString items = palmfixture::Items();
    const auto dive = [](const QString& inside) {
        return QStringLiteral("<dive id=\"bad\">") + inside + QStringLiteral("</dive>");
    };
    // Range dates are shown in the running locale's short format, so the expected text is built
    // the same way.
    const auto date = [](const QDate& d) { return QLocale().toString(d, QLocale::ShortFormat); };
    // The birth date may be at most today, so tomorrow, taken from the running clock, is just
    // outside.
    const QDate tomorrow = QDate::currentDate().addDays(1);
    const QString bornTomorrow =
        QString(items).replace("<day>3</day><month>4</month><year>1980</year>",
                               QStringLiteral("<day>%1</day><month>%2</month><year>%3</year>")
                                   .arg(tomorrow.day())
                                   .arg(tomorrow.month())
                                   .arg(tomorrow.year()));
    struct Case {
        const char* Name;
        QString Text;
        std::uint8_t Units;
        QString Message;
    };
    // Worked values: displacement 1.0001e12 reads as 1000100000 t against at most 1000000000 t, -5
    // as -0.005 t, and 1e30 bare as 1e+27. 172801 s reads as 48:00:01 h and -60 as -0:01 h.
    // -100000 Pa is -1 bar, and 400 kelvin is 127.0 °C or 260.6 °F.
    const Case cases[] = {
        {"displacement in the tons stored",
         palmfixture::Document(QString(items).replace("<displacement>250000</displacement>",
                                                      "<displacement>1.0001e12</displacement>")),
         0,
         "The value \"1.0001e12\" of \"displacement\" is outside the range 0 t to 1000000000 t "
         "(read as 1000100000 t)."},
        // A date as the file gives it, read as the user writes one.
        {"date of birth up to today", palmfixture::Document(bornTomorrow), 0,
         QStringLiteral("The value \"%1.%2.%3\" of \"date\" in \"birth\" (the diver's date of "
                        "birth) is outside the range %4 to %5 (read as %6).")
             .arg(tomorrow.day())
             .arg(tomorrow.month())
             .arg(tomorrow.year())
             .arg(date(QDate(1800, 1, 1)), date(QDate::currentDate()), date(tomorrow))},
        {"date of birth that no year has",
         palmfixture::Document(
             QString(items)
                 .replace("<day>3</day><month>4</month>", "<day>29</day><month>2</month>")
                 .replace("<year>1980</year>", "<year>2023</year>")),
         0,
         "The value \"29.2.2023\" of \"date\" in \"birth\" (the diver's date of birth) is not "
         "valid."},
        {"dive date that no year has",
         palmfixture::Document(items + dive("<date><day>29</day><month>2</month><year>2023</year>"
                                            "</date>")),
         0, "The value \"29.2.2023\" of \"date\" (the day of the dive) is not valid."},
        // A value just beyond a bound shows the digits that tell it from the bound; one far
        // beyond any shows as a bare number; no number takes group separators.
        {"displacement just below nothing",
         palmfixture::Document(QString(items).replace("<displacement>250000</displacement>",
                                                      "<displacement>-5</displacement>")),
         0,
         "The value \"-5\" of \"displacement\" is outside the range 0 t to 1000000000 t "
         "(read as -0.005 t)."},
        {"displacement just above its bound",
         palmfixture::Document(QString(items).replace(
             "<displacement>250000</displacement>", "<displacement>1000000000001</displacement>")),
         0,
         "The value \"1000000000001\" of \"displacement\" is outside the range 0 t to "
         "1000000000 t (read as 1000000000.001 t)."},
        {"displacement far beyond",
         palmfixture::Document(QString(items).replace("<displacement>250000</displacement>",
                                                      "<displacement>1e30</displacement>")),
         0,
         "The value \"1e30\" of \"displacement\" is outside the range 0 t to 1000000000 t "
         "(read as 1e+27)."},
        // A file's site may lie below sea level, down to the least a file may bring.
        {"site far below sea level",
         palmfixture::Document(items + "<dive_site id=\"s\"><name>Pit</name><geography><gps>"
                                       "<altitude>-1200</altitude></gps></geography></dive_site>"),
         0,
         "The value \"-1200\" of \"altitude\" is outside the range -500.0 m to 9000.0 m (read "
         "as -1200.0 m)."},
        {"tank volume",
         palmfixture::Document("<equipment id=\"t\"><tank><volume>120000</volume></tank>"
                               "</equipment>" +
                               items),
         0,
         "The value \"120000\" of \"volume\" is outside the range 0 l to 100 l (read as 120000 "
         "l)."},
        {"dive time a second too long",
         palmfixture::Document(items + dive("<dive_duration>172801</dive_duration>")), 0,
         "The value \"172801\" of \"dive_duration\" is outside the range 0:00 h to 48:00 h "
         "(read as 48:00:01 h)."},
        {"negative dive time",
         palmfixture::Document(items + dive("<dive_duration>-60</dive_duration>")), 0,
         "The value \"-60\" of \"dive_duration\" is outside the range 0:00 h to 48:00 h "
         "(read as -0:01 h)."},
        {"negative pressure",
         palmfixture::Document(items + dive("<equipment_used><tank_used><pressure_start>-100000"
                                            "</pressure_start></tank_used></equipment_used>")),
         0,
         "The value \"-100000\" of \"pressure_start\" is outside the range 0 bar to 450 bar "
         "(read as -1 bar)."},
        {"nominal pressure in psi",
         palmfixture::Document("<equipment id=\"t\"><tank><default_pressure>-1e5"
                               "</default_pressure></tank></equipment>" +
                               items),
         1,
         "The value \"-1e5\" of \"default_pressure\" is outside the range 0 psi to 6527 psi "
         "(read as -15 psi)."},
        {"air temperature in kelvin, range in °C",
         palmfixture::Document(items + dive("<condition><air_temp>400</air_temp></condition>")), 0,
         QString::fromUtf8("The value \"400\" of \"air_temp\" is outside the range -60.0 °C to "
                           "60.0 °C (read as 127.0 °C).")},
        {"water temperature in kelvin, range in °F",
         palmfixture::Document(items + dive("<condition><water_temp>400</water_temp></condition>")),
         1,
         QString::fromUtf8("The value \"400\" of \"water_temp\" is outside the range 23.0 °F to "
                           "122.0 °F (read as 260.6 °F).")},
        {"dive time in seconds, range in hours",
         palmfixture::Document(items + dive("<dive_duration>259200</dive_duration>")), 0,
         "The value \"259200\" of \"dive_duration\" is outside the range 0:00 h to 48:00 h "
         "(read as 72:00 h)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TUnitChoices& units = context.Units;
        // The context keeps these choices between cases; each case sets them anew before
        // importing.
        units.LengthUnit = units.TemperatureUnit = units.PressureUnit = units.WeightUnit = c.Units;
        try {
            Import(c.Text);
            ADD_FAILURE() << "imported";
        } catch (const EKelpmarkImport& e) {
            // Exact equality: the prefix, a CR LF, then the whole message.
            EXPECT_EQ(e.Message(), "Invalid Roamwise Palm logbook:\r\n" + c.Message);
        }
    }
}

// A dive the file holds twice is one dive: stored once, with or without raw data.
TEST_F(PalmImport, TheSameDiveTwiceInOneFileIsStoredOnce) {
    const QString plain =
        QStringLiteral("<dive id=\"p\"><date><day>2</day><month>3</month><year>2004</year></date>"
                       "<time><hour>9</hour></time><max_depth>12</max_depth></dive>");
    const QString raw = palmfixture::Dives(palmfixture::RawText(palmfixture::RawRecord()));
    // Everything from d2 on, which is only d2 with its raw record.
    const QString rawOnly = raw.mid(raw.indexOf("<dive id=\"d2\""));
    const struct {
        const char* Name;
        QString Body;
    } cases[] = {{"without raw data", plain + plain}, {"with raw data", rawOnly + rawOnly}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Emptied per case, so the count reflects only that file's import.
        Exec(db, "DELETE FROM Dives");
        // A Yes for the computer question that the raw-data case may raise.
        prompts.queue(platform::Answer::Yes);
        EXPECT_EQ(Import(palmfixture::Document(c.Body)), 1);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM Dives").toInt(), 1);
    }
}

// Dives of one day without a time share the key the store knows a dive without raw data by: a
// dive of its own is stored all the same, only the very same dive twice is one dive.
TEST_F(PalmImport, DivesOfOneDayWithoutATimeAreEachStored) {
    // Dives a and b share a day and have no time, but differ in number and depth. c lies on
    // another day, and d gives only a minute.
    const auto dive = [](const char* id, int day, int number, const char* depth) {
        return QStringLiteral("<dive id=\"%1\"><date><day>%2</day><month>3</month><year>2004"
                              "</year></date><dive_number>%3</dive_number><max_depth>%4"
                              "</max_depth></dive>")
            .arg(QLatin1String(id))
            .arg(day)
            .arg(number)
            .arg(QLatin1String(depth));
    };
    // A time without its hour gives no time of day either.
    const QString text = palmfixture::Document(
        dive("a", 2, 1, "12") + dive("b", 2, 2, "18.5") + dive("c", 3, 3, "9") +
        dive("d", 4, 4, "7").replace("</date>", "</date><time><minute>30</minute></time>"));
    // All four are stored, so sharing a day without a time does not merge a and b.
    EXPECT_EQ(Import(text), 4);
    EXPECT_EQ(Value("SELECT group_concat(r, ';') FROM (SELECT DiveNumber || ':' || VoskID || ':' "
                    "|| MaxDepth AS r FROM Dives ORDER BY DiveNumber)")
                  .toString(),
              "1:a:12.0;2:b:18.5;3:c:9.0;4:d:7.0");
    // The time of day stays unset, not midnight.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Dives WHERE Immersion IS NULL").toInt(), 4);
    // No question or message: dives without raw data involve no computer.
    EXPECT_TRUE(prompts.log().empty()) << prompts.texts().join('|').toStdString();
    // The file again adds nothing.
    EXPECT_EQ(Import(text), 0);
    // The second import recognised all four as stored.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Dives").toInt(), 4);
}

// A dive is refused without a whole date: no day number stands in for a day, month or year the
// file leaves out. A date of birth or a wreck's date left out in part stays unset; a wreck, whose
// dates show month and year, takes the 1st for a day left out.
TEST_F(PalmImport, DatesLeftOutInPart) {
    // Dive dates with a part missing refuse the file. Dates of birth and wreck dates with parts
    // missing are then imported with the remaining values.
    const QString items = palmfixture::Items();
    const auto dive = [](const QString& date) {
        return QStringLiteral("<dive id=\"x\">") + date +
               QStringLiteral("<max_depth>12</max_depth></dive>");
    };
    const struct {
        const char* Name;
        QString Date;
        const char* Message;
    } refused[] = {
        {"no date", QString(), "The dive \"x\" has no \"date\"."},
        {"no year", "<date><day>2</day><month>3</month></date>",
         "The \"date\" of the dive \"x\" has no \"year\"."},
        {"no month", "<date><day>2</day><year>2004</year></date>",
         "The \"date\" of the dive \"x\" has no \"month\"."},
        {"no day", "<date><month>3</month><year>2004</year></date>",
         "The \"date\" of the dive \"x\" has no \"day\"."},
        {"nothing", "<date/>", "The \"date\" of the dive \"x\" has no \"day\"."},
    };
    // Every refusal below must leave the tables exactly as in this dump.
    const QStringList before = Snapshot();
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Name);
        try {
            Import(palmfixture::Document(items + dive(c.Date)));
            ADD_FAILURE() << "imported";
        } catch (const EKelpmarkImport& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Invalid Roamwise Palm logbook:\r\n") +
                                       QLatin1String(c.Message));
        }
        EXPECT_EQ(Snapshot(), before);
    }

    // The owner's birth loses its year and the first wreck's sinking loses its day. The second
    // wreck gains a build date without a month, and a new buddy's birth has no year. One valid
    // dive is added.
    const QString parts =
        QString(items)
            .replace("<year>1980</year>", "")
            .replace("<day>1</day><month>6</month>", "<month>6</month>")
            .replace("<wreck><name>Tug</name>", "<wreck><name>Tug</name><built><date><day>4</day>"
                                                "<year>1912</year></date></built>") +
        "<diver id=\"b2\"><personal><nick_name>Finn</nick_name><birth><date>"
        "<day>5</day><month>6</month></date></birth></personal></diver>" +
        dive("<date><day>2</day><month>3</month><year>2004</year></date>");
    // Only that one dive is counted; the partial dates refuse nothing.
    EXPECT_EQ(Import(palmfixture::Document(parts)), 1);
    EXPECT_TRUE(Value("SELECT DateOfBirth FROM UserName ORDER BY Idx LIMIT 1").isNull());
    EXPECT_TRUE(Value("SELECT DateOfBirth FROM Buddy WHERE Text = 'Finn'").isNull());
    // The sinking date missing its day takes the 1st, the same day as before the edit, counted as
    // days from the same origin as DateValue.
    EXPECT_DOUBLE_EQ(Value("SELECT Sank FROM Wreck WHERE Text = 'Old Barge'").toDouble(),
                     double(QDate(1899, 12, 30).daysTo(QDate(1970, 6, 1))));
    // A build date without its month stays NULL rather than taking a default.
    EXPECT_TRUE(Value("SELECT Built FROM Wreck WHERE Text = 'Tug'").isNull());
}

// Updating a stored dive from the file: what the file gives replaces the stored value, what it
// leaves out keeps it.
TEST_F(PalmImport, AnUpdateKeepsTheValuesTheFileLeavesOut) {
    // d2 with its raw record and one gas mix, plus whatever a case puts inside.
    const auto dive = [](const QString& inside) {
        return palmfixture::Document(
            QStringLiteral("<gas_def><gas_mix id=\"ean32\"><o2>0.32</o2></gas_mix></gas_def>"
                           "<dive id=\"d2\"><date><day>11</day><month>6</month><year>2005</year>"
                           "</date><time><hour>10</hour></time>"
                           "<application_data app_id=\"Fathomlog\"><divecomputer>"
                           "<model index=\"20\"/><serial>1234567</serial><rawdata>") +
            palmfixture::RawText(palmfixture::RawRecord()) +
            QStringLiteral("</rawdata></divecomputer></application_data>") + inside +
            QStringLiteral("</dive>"));
    };
    // A Yes for a question about the computer, should one be asked.
    prompts.queue(platform::Answer::Yes);
    // The first import gives conditions, weight, a start pressure on tank 1, and the mix on tanks
    // 2 and 3.
    ASSERT_EQ(Import(dive("<condition><weather>Sunny</weather><air_temp>298.5</air_temp>"
                          "<current index=\"2\"/><visibility>12</visibility>"
                          "<workload index=\"3\"/></condition>"
                          "<equipment_used><weight_used>6</weight_used><tank_used>"
                          "<pressure_start>20000000</pressure_start></tank_used><tank_used>"
                          "<gas_ref ref=\"ean32\"/></tank_used><tank_used>"
                          "<gas_ref ref=\"ean32\"/></tank_used></equipment_used>"
                          "<note><text>Kept</text></note>")),
              1);
    const char* columns[] = {"AirTemperature", "Current",     "Visibility", "Workload",
                             "Weight",         "Remarks",     "VoskID",     "WeatherIdx",
                             "PStart",         "O2Fraction2", "O2Fraction3"};
    const auto stored = [&] {
        QStringList values;
        for (const char* column : columns)
            values << Value(QStringLiteral(R"(SELECT "%1" FROM Dives)").arg(column)).toString();
        return values;
    };
    QStringList before = stored();
    EXPECT_EQ(before.value(6), "d2");
    // Tanks 2 and 3 both took the mix's 0.32 as 32 %.
    EXPECT_EQ(before.value(9), "32");
    EXPECT_EQ(before.value(10), "32");

    TStoreOptions update;
    // Update lets a reimport change stored dives instead of skipping them.
    update.Update = true;
    const auto reimport = [&](const QString& text) {
        return palm::ImportUDDF(tables, services, update, Save(text, "again.xml"));
    };
    // A file giving only the note returns 0 new dives and changes nothing stored.
    EXPECT_EQ(reimport(dive("<note><text>Kept</text></note>")), 0);
    EXPECT_EQ(stored(), before);
    // Tanks without a gas keep the gases stored.
    EXPECT_EQ(reimport(dive("<equipment_used><tank_used/><tank_used/><tank_used/>"
                            "</equipment_used>")),
              0);
    // Tanks without a gas must not overwrite the stored fractions with NULL.
    EXPECT_EQ(stored(), before);
    // A value the file gives replaces the stored one.
    EXPECT_EQ(reimport(dive("<condition><visibility>5</visibility></condition>")), 0);
    // Only Visibility, position 2 in the column list, takes the file's new value.
    before[2] = "5";
    EXPECT_EQ(stored(), before);
}

// A dive with its computer's record holds, where the file gives nothing, what a download of the
// record holds: the computer's values and the template's, none of them overwritten as not set.
TEST_F(PalmImport, ADiveWithItsRecordKeepsWhatTheFileLeavesOut) {
    // Columns compared between a dive stored by a download and the same record imported from a
    // file.
    const char* columns[] = {"AirTemperature",
                             "MinWaterTemperature",
                             "MaxWaterTemperature",
                             "Current",
                             "Visibility",
                             "Workload",
                             "Weight",
                             "WeatherIdx",
                             "SurfaceIdx",
                             "SiteIdx",
                             "SuitIdx",
                             "Dress",
                             "MaxDepth",
                             "DiveTime",
                             "Intvl",
                             "PStart",
                             "PEnd",
                             "PStart2",
                             "PEnd2",
                             "PStart3",
                             "PEnd3",
                             "O2Fraction",
                             "O2Fraction2",
                             "O2Fraction3",
                             "PPO2Limit",
                             "PPO2Limit2",
                             "PPO2Limit3",
                             "Tank1Idx",
                             "Tank2Idx",
                             "Tank3Idx",
                             "Remarks"};
    // A logbook whose last dive, the template of new ones, holds values of its own.
    const auto logbook = [&](platform::db::Connection& db, TLogbookTables& tables,
                             TLogbookStoreServices& services, const char* name, int model) {
        // Builds a logbook whose dive 1 acts as template (UseTempl and LastDive) with its own
        // values. It is stored under the given model and serial 777.
        MakeLogbook(dir.filePath(QString::fromLatin1(name)), db);
        services.CalcFactory = fakeCalcFactory();
        services.Choice.UseTempl = true;
        services.Choice.LastDive = true;
        platform::db::Statement st(
            db, "INSERT INTO Dives (Idx, DiveNumber, Date, Current, Visibility, Workload, Weight, "
                "WeatherIdx, SurfaceIdx, AirTemperature, Remarks, DiveComputerType, "
                "DiveComputerNumber) VALUES (1, 1, 40000, 0.5, 20, 2, 6, :weather, :surface, 30, "
                "'template', :model, 777)");
        // Lookup rows are added first, so the template references existing rows.
        st.bind(":weather", tables.FindOrAddLookupRow("Weather", "Cloudy"));
        st.bind(":surface", tables.FindOrAddLookupRow("Surface", "Small waves"));
        st.bind(":model", model);
        st.execute();
    };
    // Columns are matched by name, so the comparison does not depend on column order in the table.
    const auto stored = [&](platform::db::Connection& db) {
        QStringList values;
        platform::db::Statement st(db, "SELECT * FROM Dives WHERE Idx > 1");
        EXPECT_TRUE(st.step());
        for (const char* column : columns)
            for (int i = 0; i < st.columnCount(); ++i)
                if (st.columnName(i) == QLatin1String(column))
                    values << QString::fromLatin1(column) + '=' + st.value(i).toString();
        return values;
    };
    // Each model is checked with its own download and its own imported logbook.
    for (const int model : {17, 18, 20}) {
        SCOPED_TRACE(model);
        demodives::TSyntheticDive dive;
        dive.ModelType = model;
        dive.Counter = 172800 * 100;
        dive.BottomMinutes = 2;
        const QByteArray record = demodives::SyntheticRecord(dive);

        platform::db::Connection downloaded;
        TLogbookTables downloadedTables{downloaded};
        TLogbookStoreServices downloadedServices{downloadedTables};
        logbook(downloaded, downloadedTables, downloadedServices,
                qPrintable(QStringLiteral("download%1.flb").arg(model)), model);
        TDCIdent ident;
        ident.ModelCode = std::uint8_t(model);
        ident.SerialNumber = 777;
        // The device clock lies beyond the record's counter by a fixed amount.
        ident.DeviceClock = dive.Counter + 172800;
        QByteArray image(4, '\0');
        image += record;
        const auto size = std::uint32_t(image.size());
        // Writes the total size, header included, low byte first, as the hand-over image does.
        for (int i = 0; i < 4; ++i)
            image[i] = char(size >> (8 * i));
        {
            TDiveStore store(downloaded, downloadedServices);
            ASSERT_EQ(
                store.StoreDownloadedDives(image, ident, 45000, {}, ImportVersion, -1, false, true),
                1);
        }

        platform::db::Connection palmBook;
        TLogbookTables palmTables{palmBook};
        TLogbookStoreServices palmServices{palmTables};
        logbook(palmBook, palmTables, palmServices,
                qPrintable(QStringLiteral("palm%1.flb").arg(model)), model);
        // The same record under serial 77700, which reads as 777 like the download's. There are
        // three empty tanks and nothing else, so every other value must come from the record or
        // the template.
        const QString text = palmfixture::Document(
            QStringLiteral("<dive id=\"r\"><date><day>1</day><month>1</month><year>2000</year>"
                           "</date><application_data app_id=\"Fathomlog\"><divecomputer>"
                           "<model index=\"%1\"/><serial>77700</serial><rawdata>%2</rawdata>"
                           "</divecomputer></application_data><equipment_used><tank_used/>"
                           "<tank_used/><tank_used/></equipment_used></dive>")
                .arg(model)
                .arg(QString::fromLatin1(record.toHex())));
        prompts.queue(platform::Answer::Yes);
        ASSERT_EQ(
            palm::ImportUDDF(palmTables, palmServices, TStoreOptions(), Save(text, "raw.xml")), 1);
        const QStringList fromPalm = stored(palmBook);
        // The import must equal the download column for column.
        EXPECT_EQ(fromPalm, stored(downloaded));
        // For models 17 and 18 the record gives 24 °C, replacing the template's 30.
        if (model != 20)
            EXPECT_TRUE(fromPalm.contains("AirTemperature=24")) << fromPalm.join(' ').toStdString();
    }
}

// A file read in the encoding its declaration names: UTF-8, or one of the single-byte Western
// encodings, whose letters are no broken UTF-8.
TEST_F(PalmImport, TextsAreReadInTheDeclaredEncoding) {
    const struct {
        const char* Declaration;
        QByteArray Remark;
        QString Stored;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>", "caf\xe9 \xe5",
         QString::fromUtf16(u"caf\u00e9 \u00e5")},
        {"<?xml version='1.0' encoding='ISO-8859-1'?>", "\xc4\xdf",
         QString::fromUtf16(u"\u00c4\u00df")},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "\x80 \x9c \x96 \xe9",
         QString::fromUtf16(u"\u20ac \u0153 \u2013 \u00e9")},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>", "caf\xc3\xa9 \xe2\x82\xac",
         QString::fromUtf16(u"caf\u00e9 \u20ac")},
        {"<?xml version=\"1.0\"?>", "caf\xc3\xa9", QString::fromUtf16(u"caf\u00e9")},
        // A byte order mark is UTF-8's, whatever the declaration says.
        {"\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>", "caf\xc3\xa9",
         QString::fromUtf16(u"caf\u00e9")},
    };
    // A new day per case makes each import a new dive, not a duplicate of the last.
    int day = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Declaration);
        ++day;
        // Built from bytes, so the remark keeps the exact encoding under test. The Latin-1 bytes
        // are invalid as UTF-8.
        const QByteArray file =
            QByteArray(c.Declaration) +
            QStringLiteral("\n<UDDF><dive id=\"e%1\"><date><day>%1</day><month>3</month>"
                           "<year>2004</year></date><note><text>")
                .arg(day)
                .toLatin1() +
            c.Remark + QByteArray("</text></note></dive></UDDF>\n");
        ASSERT_EQ(palm::ImportUDDF(tables, services, TStoreOptions(), Save(file, "encoded.xml")),
                  1);
        EXPECT_EQ(Value(QStringLiteral("SELECT Remarks FROM Dives WHERE VoskID = 'e%1'").arg(day))
                      .toString(),
                  c.Stored);
    }
}

// A missing file and a document whose only dive has no date both import 0 without any message.
TEST_F(PalmImport, FilesTooShortOrMissingImportNothingAndSayNothing) {
    EXPECT_EQ(palm::ImportUDDF(tables, services, TStoreOptions(), dir.filePath("missing.xml")), 0);
    EXPECT_EQ(palm::ImportUDDF(tables, services, TStoreOptions(),
                               Save(QByteArray("<UDDF><dive/></UDDF>"), "short.xml")),
              0);
    // A document without dives stores its items and no dive.
    EXPECT_EQ(Import(palmfixture::Document(palmfixture::Items())), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Site").toInt(), 1);
    // No question, error or information was shown for any of the three files.
    EXPECT_TRUE(prompts.log().empty());
}

// A site below sea level (the Dead Sea's shore) is a value a file may give though the editor,
// which shows 0 or less as not set, takes none: kept as given, the file not refused for it.
TEST_F(PalmImport, ASiteBelowSeaLevelIsKeptAsTheFileGivesIt) {
    // The range test shows the floor at -500 m, so -430 passes.
    EXPECT_EQ(Import(palmfixture::Document("<dive_site id=\"s\"><name>Dead Sea</name><geography>"
                                           "<gps><altitude>-430</altitude></gps></geography>"
                                           "</dive_site>")),
              0);
    EXPECT_EQ(Value("SELECT Altitude FROM Site WHERE Text = 'Dead Sea'").toDouble(), -430.0);
}

// A pipe is refused before anything is read from it: the import neither waits for a writer nor
// takes what one would send.
TEST_F(PalmImport, APipeIsRefusedBeforeItIsRead) {
    const QString fifo = dir.filePath("pipe.xml");
    ASSERT_TRUE(fiforeads::MakeFifo(fifo));
    const QStringList before = Snapshot();
    QString message;
    // Fails if the import blocks opening the pipe for reading.
    EXPECT_TRUE(fiforeads::ReturnsWithin(fifo, [&] {
        try {
            palm::ImportUDDF(tables, services, TStoreOptions(), fifo);
        } catch (const EKelpmarkImport& e) {
            message = e.Message();
        }
    }));
    // The message names the pipe by its native path.
    EXPECT_EQ(message,
              QStringLiteral("Invalid Roamwise Palm logbook:\r\nThe file \"%1\" is a pipe, "
                             "not a regular file.")
                  .arg(QDir::toNativeSeparators(fifo)));
    EXPECT_EQ(Snapshot(), before);
}

// Records what an import reports to its progress sink. StepIt is not recorded.
class RecordedProgress : public IReadProgress {
public:
    // Stays -1 until SetMaximum is called.
    int Maximum = -1;
    std::vector<int> Positions;
    bool Shown = false, Hidden = false;
    void SetMaximum(int maximum) override { Maximum = maximum; }
    void SetPosition(int position) override { Positions.push_back(position); }
    void StepIt() override {}
    void ShowProgress() override { Shown = true; }
    void HideProgress() override { Hidden = true; }
};

TEST_F(PalmImport, ProgressFollowsTheLogbooksPartsAndHidesAlsoWhenRefused) {
    const QString text = palmfixture::Logbook();
    RecordedProgress progress;
    EXPECT_EQ(palm::ImportUDDF(tables, services, TStoreOptions(), Save(text), &progress), 2);
    // The maximum is the document's length in characters.
    EXPECT_EQ(progress.Maximum, text.size());
    EXPECT_TRUE(progress.Shown);
    EXPECT_TRUE(progress.Hidden);
    ASSERT_EQ(progress.Positions.size(), 10u); // one step per part of the logbook
    EXPECT_TRUE(std::is_sorted(progress.Positions.begin(), progress.Positions.end()));
    // The last position is within 20 characters of the end, and never past it.
    EXPECT_GT(progress.Positions.back(), progress.Maximum - 20);
    EXPECT_LE(progress.Positions.back(), progress.Maximum);

    // A refused import still shows progress and hides it again on its way out.
    RecordedProgress refused;
    EXPECT_THROW(palm::ImportUDDF(tables, services, TStoreOptions(),
                                  Save(palmfixture::Document("<dive><max_depth/></dive>"), "x.xml"),
                                  &refused),
                 EKelpmarkImport);
    // Shown and hidden even though the empty max_depth aborts the import.
    EXPECT_TRUE(refused.Shown);
    EXPECT_TRUE(refused.Hidden);
}

} // namespace

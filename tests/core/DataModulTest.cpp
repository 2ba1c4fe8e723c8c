/*
 * Exercises the data module TDiveData against real logbook files in a temporary folder. It covers
 * the template's schema and encryption, opening, version checks and conversion, New, Save As,
 * following outside changes, and start-up. The LogbookTest fixture gives each test a context whose
 * prompts are scripted: answers are queued beforehand, and the texts shown are read back by kind
 * ("error", "yesNo", "yesNoCancel"). Logbooks are made with MakeLogbook or
 * CreateLogbookFromTemplate and often altered through a separate Connection before the module
 * opens them. Signals are recorded by connected lambdas or QSignalSpy so that both their order and
 * their count can be checked.
 */
#include "core/base/AppContext.h"
#include "support/EngineWriter.h"
#include "support/LogbookFixture.h"

#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "core/units/FieldTexts.h"
#include "platform/db/Field.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/time/DateTime.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using platform::Answer;
using platform::db::Connection;
using platform::db::FieldType;

namespace {

// Members are constructed in declaration order, so the folder and the prompts exist before the
// context that uses the prompts, and the context exists before the module bound to it.
class LogbookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry base key and program folder are set before any logbook is made, because the
        // template FLLog.cfg is looked up in the program folder; if the template is missing, the
        // test stops here instead of failing later at every open.
        ASSERT_TRUE(dir.isValid());
        context.Switches.RegistryBaseKey = "Software\\Fathomlog";
        context.SetProgramFolder(BinDir());
        ASSERT_TRUE(QFileInfo::exists(QDir(BinDir()).filePath("FLLog.cfg")));
    }
    // Keeps every test file inside the temporary folder, which QTemporaryDir removes along with
    // its contents.
    QString path(const QString& name) const { return dir.filePath(name); }
    // Rewrites the version row through a connection of its own, so a freshly made logbook passes
    // for an older one (6000, 10211) or a newer one (10213) in the version and conversion tests.
    void setVersion(const QString& file, qint64 version) {
        Connection db;
        db.open(file, DefaultDatabasePassword);
        Exec(db, "UPDATE Fathomlog SET SWVersion = :v", {{"v", version}});
    }

    QTemporaryDir dir;
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    // The module under test; most tests drive it only through OpenLogbook,
    // CreateLogbookFromTemplate, NewLogbook and SaveLogbookAs.
    TDiveData module{context};
};

// The logbook schema as the program uses it: every table with its columns in order.
const std::map<QString, QString> kExpectedTables = {
    {"Dives",
     "Idx AutoInc, DiveNumber Integer, Date DateTime, Immersion DateTime, AltitudeIdx Integer, "
     "Intvl DateTime, DiveTime DateTime, OutTime DateTime, DesatBefore DateTime, DesatAfter "
     "DateTime, NoFlyBefore DateTime, NoFly DateTime, NostopDeco Integer, MaxDepth Float, "
     "Visibility Float, Weight Float, O2Fraction Float, O2Fraction2 Float, O2Fraction3 Float, "
     "PStart Float, PEnd Float, PStart2 Float, PEnd2 Float, PStart3 Float, PEnd3 Float, "
     "AirTemperature Float, MinWaterTemperature Float, MaxWaterTemperature Float, Alarms "
     "Integer, Mode Integer, DiveComputerType Integer, DiveComputerNumber Integer, "
     "DiveTimeCounter Integer, Log Blob, Profile Blob, SiteIdx Integer, SuitIdx Integer, "
     "WeatherIdx Integer, SurfaceIdx Integer, UnderwaterIdx Integer, Tank1Idx Integer, Tank2Idx "
     "Integer, Tank3Idx Integer, SecFact Smallint, Remarks Memo, DepthLimit Float, TimeLimit "
     "Smallint, PPO2Limit Float, PPO2Limit2 Float, PPO2Limit3 Float, TankPressureLimit Float, "
     "PReserveLimit Float, WorkSensitivity Float, Current Float, RepetitiveNo Smallint, BatteryQ "
     "Smallint, Purpose Smallint, Program Smallint, Environment Smallint, Platform Smallint, "
     "DivePlan Smallint, DiveTable Smallint, Dress Smallint, Apparatus Smallint, GasSource "
     "Smallint, BreathingGas Smallint, Decompression Smallint, RestBeforeDive Smallint, "
     "AlcoholBeforeDive Smallint, ExerciseBeforeDive Smallint, ThermalComfort Smallint, Workload "
     "Smallint, Problems Smallint, Malfunctions Smallint, ExposureToAltitude Smallint, Symptoms "
     "Boolean, Medication Text(100), VoskID Text(20)"},
    {"Site", "Idx Integer, Text Text(50), LocationIdx Integer, WaterIdx Integer, PlatformIdx "
             "Integer, BottomIdx Integer, Latitude Float, Longitude Float, Altitude Float, Depth "
             "Float, Notes Memo, VoskID Text(20)"},
    {"Location", "Idx AutoInc, Text Text(50), Province Text(50), Country Text(50), Depth Float"},
    {"Water", "Idx Integer, Text Text(20), Type Smallint"},
    {"Platform", "Idx Integer, Text Text(20)"},
    {"Bottom", "Idx Integer, Text Text(20)"},
    {"Weather", "Idx Integer, Text Text(50)"},
    {"Surface", "Idx Integer, Text Text(50), Waves Float"},
    {"Underwater", "Idx Integer, Text Text(50)"},
    {"Suit", "Idx Integer, Text Text(50), Vendor Text(50), Material Text(50), Thickness Float, "
             "Type Text(50), TypeNo Smallint, Notes Memo, VoskID Text(20)"},
    {"Tank", "Idx Integer, Text Text(50), Volume Float, TankTypeIdx Integer, NominalPressure "
             "Float, GasType Smallint, Notes Memo, VoskID Text(20)"},
    {"TankType", "Idx Integer, Text Text(50)"},
    {"Gear", "Idx Integer, Text Text(50), Vendor Text(50), Type Text(50), TypeNo Smallint, Notes "
             "Memo, DefaultItem Boolean, VoskID Text(20)"},
    {"Activity", "Idx Integer, Text Text(50), DefaultItem Boolean"},
    {"Type", "Idx Integer, Text Text(50), DefaultItem Boolean"},
    {"Fish", "Idx Integer, Text Text(50), Name Text(50), LatinName Text(50), TypLength Float, "
             "MaxLength Float, Picture Blob, DefaultItem Boolean, Notes Memo, VoskID Text(20)"},
    {"Wreck", "Idx Integer, SiteIdx Integer, Text Text(50), Built DateTime, Sank DateTime, "
              "SankTime DateTime, Reason Text(50), Nationality Text(50), Shipyard Text(50), "
              "ShipType Text(50), Length Float, Beam Float, Draught Float, Displacement Float, "
              "Cargo Memo, Notes Memo, VoskID Text(20)"},
    {"BuddyRelation", "DiveIdx Integer, Idx Integer"},
    {"GearRelation", "DiveIdx Integer, Idx Integer"},
    {"ActivityRelation", "DiveIdx Integer, Idx Integer"},
    {"TypeRelation", "DiveIdx Integer, Idx Integer"},
    {"FishRelation",
     "DiveIdx Integer, Idx Integer, Length Float, Amount Smallint, Shoal Boolean, Notes Memo"},
    {"Marker", "DiveIdx Integer, Idx Integer, Text Text(50), Type Integer, XPosition Float, "
               "YPosition Float, XConnect Float, YConnect Float"},
    {"DivePictures", "DiveIdx Integer, Picture Blob, Text Text(50), Idx AutoInc"},
    {"SitePictures", "SiteIdx Integer, Text Text(50), Picture Blob, Idx AutoInc"},
    {"WreckPictures", "WreckIdx Integer, Text Text(50), Picture Blob, Idx AutoInc"},
    {"Fathomlog", "SWVersion Integer, Template Integer"},
};

// Columns shared by the two person tables, Buddy and UserName.
// TemplateHoldsExactlyTheLogbookSchema wraps them differently: Buddy gets an Integer Idx plus
// DefaultItem, UserName gets an AutoInc Idx and no DefaultItem.
const char* kPersonColumns =
    "Text Text(50), Name Text(50), FirstName Text(50), MiddleName Text(50), Title Text(50), "
    "Phone Text(50), e-Mail Text(50), Picture Blob, Mobile Text(30), PhoneWork Text(30), Fax "
    "Text(30), Street Text(50), Street2 Text(50), City Text(20), State Text(20), ZIP Text(10), "
    "Country Text(50), DivingLicenseNo Text(20), DivingLicenseOrg Text(20), DateOfBirth "
    "DateTime, BirthPlace Text(60), Sex Smallint, Language Text(50), Citizenship Text(2), "
    "MothersMaidenName Text(20), DANMemberNumber Text(25), ExternalID Text(20), Passport "
    "Text(50), HomePage Text(50)";

// Views are listed by column names only, because describe leaves types off for views. Where two
// joined tables share a name, the name is qualified, as in Fish.Notes beside FishRelation.Notes.
const std::map<QString, QString> kExpectedViews = {
    {"BuddyQuery", "Idx, Text, Name, FirstName, MiddleName, Title, Phone, e-Mail, Picture, "
                   "Mobile, PhoneWork, Fax, Street, Street2, City, State, ZIP, Country, "
                   "DivingLicenseNo, DivingLicenseOrg, DateOfBirth, BirthPlace, Sex, Language, "
                   "Citizenship, MothersMaidenName, DANMemberNumber, ExternalID, Passport, "
                   "HomePage, DefaultItem, Notes, VoskID"},
    {"GearQuery", "Idx, Text, Vendor, Type, TypeNo, Notes, DefaultItem, VoskID"},
    {"ActivityQuery", "Idx, Text, DefaultItem"},
    {"TypeQuery", "Idx, Text, DefaultItem"},
    {"FishQuery", "Idx, Text, Name, LatinName, TypLength, MaxLength, Picture, DefaultItem, "
                  "Fish.Notes, VoskID, Length, Amount, Shoal, FishRelation.Notes"},
    {"ConditionQuery", "Idx, Weather.Text, Surface.Text, Underwater.Text, Waves"},
    {"Tank1Query",
     "Idx, Tank.Text, Volume, TankType.Text, NominalPressure, GasType, Notes, VoskID"},
    {"Tank2Query",
     "Idx, Tank.Text, Volume, TankType.Text, NominalPressure, GasType, Notes, VoskID"},
    {"Tank3Query",
     "Idx, Tank.Text, Volume, TankType.Text, NominalPressure, GasType, Notes, VoskID"},
};

// Renders a catalogue entry in the form of the expected strings: columns in catalogue order, each
// with its type name, and the size only for Text. For example, a Text column of size 50 named Text
// gives "Text Text(50)" and a Float column named Depth gives "Depth Float". For a view only the
// names are joined.
QString describe(const platform::db::TableInfo& t) {
    QStringList parts;
    for (const auto& c : t.columns) {
        QString type = platform::db::fieldTypeName(c.type);
        if (c.type == FieldType::Text)
            type += QStringLiteral("(%1)").arg(c.size);
        parts << (t.isView ? c.name : c.name + ' ' + type);
    }
    return parts.join(", ");
}

TEST_F(LogbookTest, TemplateHoldsExactlyTheLogbookSchema) {
    // The shared map is copied so that the two person tables can be added without changing the
    // constant.
    auto tables = kExpectedTables;
    tables["Buddy"] = QString("Idx Integer, ") + kPersonColumns +
                      ", DefaultItem Boolean, Notes Memo, VoskID Text(20)";
    tables["UserName"] =
        QString("Idx AutoInc, ") + kPersonColumns + ", Notes Memo, VoskID Text(20)";

    Connection db;
    MakeLogbook(path("t.flb"), db);
    const auto& cat = db.catalogue();
    // tableNames(false) must count the tables alone and tableNames() the tables plus views, so an
    // extra table or view in the template fails even when every expected one matches.
    EXPECT_EQ(cat.tableNames(false).size(), qsizetype(tables.size()));
    for (const auto& [name, columns] : tables) {
        const auto* t = cat.table(name);
        ASSERT_TRUE(t && !t->isView) << name.toStdString();
        EXPECT_EQ(describe(*t), columns) << name.toStdString();
    }
    EXPECT_EQ(cat.tableNames().size(), qsizetype(tables.size() + kExpectedViews.size()));
    for (const auto& [name, columns] : kExpectedViews) {
        const auto* t = cat.table(name);
        ASSERT_TRUE(t && t->isView) << name.toStdString();
        EXPECT_EQ(describe(*t), columns) << name.toStdString();
        // Every stored query prepares and runs on a fresh logbook.
        platform::db::Statement st(db, "SELECT * FROM " + cat.quotedTable(name));
        // A fresh logbook has no rows, so the first step returns false; preparing the statement
        // still fails if a view names a column its tables lack.
        EXPECT_FALSE(st.step());
    }
    // Exactly one version row is allowed, and it must hold 10212, the number OpenLogbook accepts
    // without asking (see VersionCheckAcceptsRefusesOrAsks).
    platform::db::Statement version(db, "SELECT SWVersion, Template FROM Fathomlog");
    ASSERT_TRUE(version.step());
    EXPECT_EQ(version.integer(0), 10212);
    EXPECT_FALSE(version.step());
}

// Every user of the program copies the templates and reads the tables.
TEST_F(LogbookTest, TemplatesAndTablesAreReadableByAll) {
    for (const char* name : {"FLLog.cfg", "FLIni.cfg", "PgASC.TAB"}) {
        const QFileInfo file(QDir(BinDir()).filePath(name));
        ASSERT_TRUE(file.exists()) << name;
        // ReadOther is the permission bit for others, so owner or group read alone does not pass.
        EXPECT_TRUE(file.permissions() & QFile::ReadOther) << name;
    }
}

TEST_F(LogbookTest, TemplateIsEncryptedAndOpensOnlyWithTheKey) {
    QFile f(QDir(BinDir()).filePath("FLLog.cfg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A plain SQLite file starts with this text, so its absence shows that the bytes on disk are
    // not stored in the clear.
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));
    Connection db;
    // A wrong key must already fail at open with platform::db::Error.
    EXPECT_THROW(db.open(f.fileName(), "notthekey"), platform::db::Error);
    db.open(f.fileName(), DefaultDatabasePassword);
    EXPECT_TRUE(db.catalogue().hasTable("Dives"));
}

// A few dives with sites, a location and tanks.
void fillFixture(Connection& db) {
    // Five dives cover the joins of the list. Dive 1 has a site, the location, tank 1 and a log
    // blob. Dive 4 also uses tank 1. Dive 5 has site index 0, which matches none of sites 1 to 4,
    // so its site name reads empty. Site 3 has a non-ASCII name and site 4 a lower-case one, for
    // the sort.
    Exec(db, "INSERT INTO Location (Text) VALUES ('Lake')");
    Exec(db,
         "INSERT INTO Site (Idx, Text, LocationIdx, Latitude) VALUES "
         "(1, 'zander point', 1, 47.5), (2, 'Anchor', 1, 0), (3, :s, 0, 0), (4, 'bay', 0, 0)",
         {{"s", QString::fromUtf8("Ärmelkanal")}});
    Exec(db, "INSERT INTO TankType (Idx, Text) VALUES (1, 'Steel')");
    Exec(db, "INSERT INTO Tank (Idx, Text, Volume, TankTypeIdx, NominalPressure) VALUES "
             "(1, '12 l', 12, 1, 200)");
    Exec(db, "INSERT INTO Dives (DiveNumber, SiteIdx, Tank1Idx, MaxDepth, Log) VALUES "
             "(1, 1, 1, 20.5, x'0102'), (2, 2, 0, 10, NULL), (3, 3, 0, 5, NULL), "
             "(4, 4, 1, 7, NULL), (5, 0, 0, 3, NULL)");
}

TEST_F(LogbookTest, DiveListHasTheListNamesAndSortsTextIgnoringCase) {
    Connection db;
    MakeLogbook(path("list.flb"), db);
    fillFixture(db);
    db.close();
    // The fixture was written through a separate, closed connection; if the open fails, all prompt
    // texts are printed.
    ASSERT_TRUE(module.OpenLogbook(path("list.flb"))) << prompts.texts().join("|").toStdString();
    auto& list = module.tblDive;
    // Columns of joined tables are named with their table or view as prefix, down to
    // Tank1Query.TankType.Text. DPressure and CNSAfter belong to no table of the schema, yet the
    // list must still offer them.
    for (const char* name : {"Idx",
                             "DiveNumber",
                             "Log",
                             "Profile",
                             "Site.Text",
                             "Latitude",
                             "Longitude",
                             "Altitude",
                             "Location.Text",
                             "Platform.Text",
                             "Water.Text",
                             "Bottom.Text",
                             "Weather.Text",
                             "Surface.Text",
                             "Underwater.Text",
                             "Suit.Text",
                             "Tank1Query.TankType.Text",
                             "Tank1Query.Volume",
                             "Tank1Query.NominalPressure",
                             "Tank2Query.TankType.Text",
                             "Tank2Query.Volume",
                             "Tank2Query.NominalPressure",
                             "Tank3Query.TankType.Text",
                             "Tank3Query.Volume",
                             "Tank3Query.NominalPressure",
                             "DPressure",
                             "CNSAfter"})
        EXPECT_NE(list.findField(name), nullptr) << name;
    EXPECT_EQ(list.recordCount(), 5);
    EXPECT_EQ(list.field("DiveNumber").asInteger(), 5); // newest first by default
    EXPECT_EQ(list.field("Site.Text").displayLabel(), "Site");
    // Remarks exists in the list but is hidden.
    EXPECT_FALSE(list.field("Remarks").isVisible());

    // locate makes dive 1 current; it is the only dive with a location, a tank type, a latitude
    // and a log.
    list.locate("DiveNumber", 1);
    EXPECT_EQ(list.field("Location.Text").asString(), "Lake");
    EXPECT_EQ(list.field("Tank1Query.TankType.Text").asString(), "Steel");
    EXPECT_DOUBLE_EQ(list.field("Tank1Query.NominalPressure").asFloat(), 200);
    EXPECT_DOUBLE_EQ(list.field("Latitude").asFloat(), 47.5);
    EXPECT_EQ(list.field("Log").asBytes(), QByteArray::fromHex("0102"));

    // The order text carries its own ORDER BY keyword and brackets the dotted name;
    // RebuildDiveList applies it with Descending turned off.
    module.List.PrimaryOrder = " ORDER BY [Site.Text]";
    module.List.Descending = false;
    module.List.RebuildDiveList();
    QStringList sites;
    for (list.first(); !list.eof(); list.next())
        sites << list.field("Site.Text").asString();
    // The empty name of dive 5 comes first, and case is ignored, so "bay" follows "Anchor". The
    // accented name sorts among the A's rather than after "z", where its UTF-8 bytes would put it.
    EXPECT_EQ(sites,
              QStringList({"", "Anchor", QString::fromUtf8("Ärmelkanal"), "bay", "zander point"}));

    // A filter that closes a parenthesis of the FROM clause.
    module.List.FilterText =
        ") INNER JOIN Tank ON Tank.Idx = Dives.Tank1Idx WHERE Tank.Volume > 10";
    // Only dives 1 and 4 have Tank1Idx 1, whose volume 12 is above 10, so the inner join and WHERE
    // leave two rows.
    module.List.RebuildDiveList();
    EXPECT_EQ(list.recordCount(), 2);
}

// A dive of 1926 and one of 2026 never read alike: the list (and with it the dive window, the
// editor and the reports, which show its texts) writes the year in four digits in a locale whose
// short date has two (German, US English, Korean with the year first), and so does a date field
// that has no format of its own; the typed-date hint shows the same form.
TEST_F(LogbookTest, DatesShowFourDigitYearsInEveryLocale) {
    struct Case {
        QLocale locale;
        const char* y1926;
        const char* y2026;
        const char* hint;
    };
    const Case cases[] = {{QLocale(QLocale::German, QLocale::Germany), "30.11.1926", "30.11.2026",
                           "yyyy-mm-dd or dd.mm.yyyy"},
                          {QLocale(QLocale::English, QLocale::UnitedStates), "11/30/1926",
                           "11/30/2026", "yyyy-mm-dd or m/d/yyyy"},
                          {QLocale(QLocale::Korean, QLocale::SouthKorea), "1926. 11. 30.",
                           "2026. 11. 30.", "yyyy-mm-dd or yyyy. m. d."}};
    // Numbers the locales so each one gets a logbook of its own: dates1.flb, dates2.flb and
    // dates3.flb.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // The premise is checked first: each locale's short date must use a two-digit year, or the
        // test would show nothing about widening it.
        ASSERT_TRUE(c.locale.dateFormat(QLocale::ShortFormat).contains("yy"));
        ASSERT_FALSE(c.locale.dateFormat(QLocale::ShortFormat).contains("yyyy"));
        // Both the process-wide QLocale default and the context's locale formats are set here. The
        // default is put back to C after the loop, since it would otherwise outlive this test.
        QLocale::setDefault(c.locale);
        context.Locale = LocaleFormats::fromLocale(c.locale);
        const QString file = path(QStringLiteral("dates%1.flb").arg(++n));
        {
            // The connection is scoped to this block, so it is destroyed before TDiveData opens
            // the file.
            Connection db;
            MakeLogbook(file, db);
            // Dates are stored as the DayOf number of the day, passed as a double; both dives fall
            // on 30 November, so only the century differs.
            for (const int year : {1926, 2026})
                Exec(db, "INSERT INTO Dives (DiveNumber, Date) VALUES (:n, :d)",
                     {{"n", year}, {"d", double(DayOf(QDate(year, 11, 30)))}});
        }
        // A fresh module is built for each locale, after the context's formats were set.
        TDiveData data(context);
        ASSERT_TRUE(data.OpenLogbook(file)) << prompts.texts().join("|").toStdString();
        ASSERT_TRUE(data.tblDive.locate("DiveNumber", 1926));
        EXPECT_EQ(data.tblDive.field("Date").displayText().toStdString(), c.y1926);
        ASSERT_TRUE(data.tblDive.locate("DiveNumber", 2026));
        EXPECT_EQ(data.tblDive.field("Date").displayText().toStdString(), c.y2026);
        EXPECT_EQ(DateEntryHint().toStdString(), c.hint);

        // A dataset made directly on the module's connection, outside the module's own lists;
        // ORDER BY DiveNumber puts the 1926 row first, so its text is the one checked.
        platform::db::Dataset plain(data.Connection);
        plain.setQuery(QStringLiteral("SELECT Date FROM Dives ORDER BY DiveNumber"));
        plain.open();
        EXPECT_EQ(plain.field("Date").displayText().toStdString(), c.y1926)
            << "a date field of no format of its own";
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(LogbookTest, RollbackUndoesAPostThatAnotherDatasetSaw) {
    module.CreateLogbookFromTemplate(path("tx.flb"));
    ASSERT_TRUE(module.OpenLogbook(path("tx.flb")));
    // Everything up to the rollback runs inside one transaction of the module's connection.
    module.Connection.beginTransaction();
    module.tblDive.append();
    module.tblDive.field("DiveNumber").setValue(7);
    module.tblDive.field("Immersion").setValue(0.5);
    module.tblDive.field("DiveTime").setValue(0.25);
    module.tblDive.post();
    EXPECT_GT(module.tblDive.lastInsertKey(), 0);
    // OutTime is expected to read 0.75, the sum of Immersion 0.5 and DiveTime 0.25, filled in when
    // the row is posted; Weight was never set and reads 0.
    EXPECT_DOUBLE_EQ(module.tblDive.field("OutTime").asFloat(), 0.75);
    EXPECT_DOUBLE_EQ(module.tblDive.field("Weight").asFloat(), 0.0);
    // tblDiveTmp is a second dataset on the same connection: it sees the uncommitted row, and
    // after the rollback and a refresh the row is gone.
    module.tblDiveTmp.open();
    EXPECT_EQ(module.tblDiveTmp.recordCount(), 1);
    module.Connection.rollback();
    module.tblDiveTmp.refresh();
    EXPECT_EQ(module.tblDiveTmp.recordCount(), 0);
}

TEST_F(LogbookTest, TextLongerThanItsColumnIsCutByFieldsAndRefusedByTheFile) {
    module.CreateLogbookFromTemplate(path("text.flb"));
    ASSERT_TRUE(module.OpenLogbook(path("text.flb")));
    auto& water = module.tblWater;
    water.open();
    water.append();
    water.field("Idx").setValue(1);
    // 25 characters go into a Text(20) column; the field cuts them to 20 when posting.
    water.field("Text").setValue(QString(25, 'w'));
    water.post();
    EXPECT_EQ(water.field("Text").asString(), QString(20, 'w'));
    // Plain SQL bypasses the fields, so here the file itself must refuse even 21 characters with
    // platform::db::Error.
    EXPECT_THROW(Exec(module.Connection, "UPDATE Water SET Text = :t", {{"t", QString(21, 'x')}}),
                 platform::db::Error);
}

TEST_F(LogbookTest, VersionCheckAcceptsRefusesOrAsks) {
    // Each case holds the stored version, whether a conversion question is expected, and the
    // expected refusal text, which is empty when there is none.
    struct Case {
        qint64 version;
        bool question;
        QString refusal;
    } cases[] = {
        {5999, false,
         "Unable to convert the logbook for this version of Fathomlog. Logbook "
         "version: 0.5999."},
        {6000, true, {}},
        {10211, true, {}},
        {10212, false, {}},
        {10213, false,
         "Unable to convert the logbook for this version of Fathomlog. Logbook "
         "version: 1.0213."},
    };
    for (const auto& c : cases) {
        const QString file = path(QString("v%1.flb").arg(c.version));
        module.CreateLogbookFromTemplate(file);
        setVersion(file, c.version);
        prompts.clear();
        // A marker value, so the test can see that a successful open resets TemplateDiveIdx.
        module.Tables.TemplateDiveIdx = 99;
        const bool opened = module.OpenLogbook(file); // questions are answered No
        // Only the current version 10212 opens. Versions 6000 through 10211 are asked about and
        // refused by the scripted No; 5999 and 10213 are refused with an error and no question.
        EXPECT_EQ(opened, c.version == 10212) << c.version;
        if (c.version == 10212) {
            EXPECT_EQ(module.Tables.TemplateDiveIdx, -1); // the template's own row
        }
        EXPECT_EQ(prompts.texts("error"),
                  c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal})
            << c.version;
        // The question shows the version divided by 10000 with four decimals in the default
        // locale; in C, for example, 6000 gives 0.6000 and 10211 gives 1.0211, the same form as
        // the refusals' 0.5999 and 1.0213.
        const QStringList questions = prompts.texts("yesNo");
        if (c.question)
            EXPECT_EQ(questions,
                      QStringList{QString("Convert version %1 logbook to version 1.0212 "
                                          "logbook?")
                                      .arg(QLocale().toString(c.version / 10000.0, 'f', 4))})
                << c.version;
        else
            EXPECT_TRUE(questions.isEmpty()) << c.version;
    }
    // Yes to converting an flb logbook asks about replacing that very file; No opens nothing.
    const QString old = path("v6000.flb");
    prompts.clear();
    // Answers are used in queue order: Yes to the conversion question, then No to the replace
    // question that follows it.
    prompts.queue(Answer::Yes);
    prompts.queue(Answer::No);
    EXPECT_FALSE(module.OpenLogbook(old));
    // value(1) returns an empty string when only one question was asked, so a missing second
    // question fails the comparison instead of indexing out of range.
    EXPECT_EQ(prompts.texts("yesNo").value(1),
              "The file '" + old + "' already exists. Do you want to replace the existing file?");
    EXPECT_FALSE(module.tblDive.isActive());
}

// Returns the first column of the first row as an integer, or -1 when the query yields no row, so
// a missing row fails the comparisons that use it without throwing.
qint64 firstInteger(Connection& db, const char* sql) {
    platform::db::Statement st(db, sql);
    return st.step() ? st.integer(0) : -1;
}

TEST_F(LogbookTest, ConversionCopiesIntoWorkFileAndOpensTheResult) {
    // The .log logbook is expected to end up as old.flb beside it, with no old.tmp left once the
    // conversion has finished.
    const QString old = path("old.log"), work = path("old.tmp"), result = path("old.flb");
    module.CreateLogbookFromTemplate(old);
    setVersion(old, 6000);
    {
        Connection db;
        db.open(old, DefaultDatabasePassword);
        Exec(db, "INSERT INTO Dives (DiveNumber) VALUES (3)");
    }
    // Only one answer is queued, and unqueued questions are answered No, so any second question
    // would stop this open.
    prompts.queue(Answer::Yes);
    ASSERT_TRUE(module.OpenLogbook(old)) << prompts.texts().join("|").toStdString();
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_EQ(AppContext().Switches.LogbookFileName, result);
    EXPECT_EQ(module.Tables.TemplateDiveIdx, -1);
    EXPECT_EQ(module.tblDive.recordCount(), 1);
    EXPECT_EQ(module.tblDive.value("DiveNumber").toInt(), 3);
    EXPECT_TRUE(prompts.texts("error").isEmpty());
    // The source is kept as old.log.bak, and the check at the end shows old.log itself still at
    // version 6000.
    EXPECT_TRUE(QFileInfo::exists(old + ".bak"));
    module.CloseDatasets();
    module.Connection.close();

    // Converting an flb logbook replaces that very file: the original stays as a backup.
    const QString flb = path("older.flb");
    module.CreateLogbookFromTemplate(flb);
    setVersion(flb, 6000);
    prompts.queue(Answer::Yes);
    // Two Yes answers: one to convert, one to replace the flb file that is both source and result.
    prompts.queue(Answer::Yes);
    ASSERT_TRUE(module.OpenLogbook(flb));
    module.CloseDatasets();
    module.Connection.close();
    Connection backup;
    backup.open(flb + ".bak", DefaultDatabasePassword);
    // The backup of the replaced flb file still holds the version from before the conversion.
    EXPECT_EQ(firstInteger(backup, "SELECT SWVersion FROM Fathomlog"), 6000);

    Connection db; // the old logbook is left as it was
    db.open(old, DefaultDatabasePassword);
    platform::db::Statement version(db, "SELECT SWVersion FROM Fathomlog");
    ASSERT_TRUE(version.step());
    EXPECT_EQ(version.integer(0), 6000);
}

// A conversion writes the logbook it was asked for and nothing else: through a symbolic link to
// the file it names, into the file itself for a second name, never over a file of the user's
// beside it; a logbook it may not write, or one another program is writing, is left as it was.
TEST_F(LogbookTest, ConversionWritesOnlyTheLogbookItConverts) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    // Makes a template logbook under the given name, then marks it one version below the current
    // one, so opening it asks to convert.
    const auto older = [&](const QString& name) {
        module.CreateLogbookFromTemplate(path(name));
        setVersion(path(name), 10211);
    };
    // Returns the whole contents of the file, or an empty array when it cannot be opened, as with
    // a folder.
    const auto bytes = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto version = [](const QString& file) {
        Connection db;
        db.open(file, DefaultDatabasePassword);
        return firstInteger(db, "SELECT SWVersion FROM Fathomlog");
    };
    // Declared outside the cases so that its open transaction spans the OpenLogbook call of the
    // locking case and ends only in that case's Check.
    Connection holder; // another program writing a logbook
    const struct Case {
        const char* Name;
        const char* Open;
        const char* Converted; // where the converted logbook is; empty when refused
        const char* Refusal;   // the refusal's words
        std::function<void()> Prepare, Check;
    } cases[] = {
        {"a file named like a work file", "trip.log", "trip.flb", "",
         [&] {
             // trip.tmp has the name a work file for trip.log would have but holds the user's
             // notes; the check requires them to be unchanged.
             older("trip.log");
             QFile notes(path("trip.tmp"));
             ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
             notes.write("my notes");
         },
         [&] { EXPECT_EQ(bytes(path("trip.tmp")), QByteArray("my notes")); }},
        {"a symbolic link", "LV.flb", "sub/V.flb", "",
         [&] {
             older("sub/V.flb");
             // The relative target is resolved from the link's own folder, the temporary folder.
             // The conversion must update sub/V.flb and leave LV.flb a link.
             ASSERT_EQ(::symlink("sub/V.flb", QFile::encodeName(path("LV.flb")).constData()), 0);
         },
         [&] { EXPECT_TRUE(QFileInfo(path("LV.flb")).isSymLink()); }},
        {"a second name", "H.flb", "H2.flb", "",
         [&] {
             older("H.flb");
             // H2.flb is a hard link, so both names share one inode. If they still share it
             // afterwards, the file was written in place rather than replaced by a new one.
             ASSERT_EQ(::link(QFile::encodeName(path("H.flb")).constData(),
                              QFile::encodeName(path("H2.flb")).constData()),
                       0);
         },
         [&] {
             struct stat a {
             }, b{};
             ASSERT_EQ(::stat(QFile::encodeName(path("H.flb")).constData(), &a), 0);
             ASSERT_EQ(::stat(QFile::encodeName(path("H2.flb")).constData(), &b), 0);
             EXPECT_EQ(a.st_ino, b.st_ino);
         }},
        {"an upper-case extension", "Up.FLB", "Up.FLB", "", [&] { older("Up.FLB"); },
         [&] { EXPECT_FALSE(QDir(dir.path()).entryList().contains("Up.flb")); }},
        {"a read-only logbook", "RO.flb", "", "is read-only",
         [&] {
             older("RO.flb");
             // 0444 clears every write bit, so the conversion must refuse with a message
             // containing "is read-only".
             ASSERT_EQ(::chmod(QFile::encodeName(path("RO.flb")).constData(), 0444), 0);
         },
         [] {}},
        {"a logbook another program writes", "Lo.flb", "", "is locked by another program",
         [&] {
             older("Lo.flb");
             holder.open(path("Lo.flb"), DefaultDatabasePassword);
             // BEGIN IMMEDIATE takes the write lock, and the uncommitted update keeps it held
             // while the module tries the conversion.
             holder.executeScript("BEGIN IMMEDIATE");
             Exec(holder, "UPDATE Fathomlog SET Template = 7");
         },
         [&] {
             holder.executeScript("COMMIT"); // the other program's write is not lost
             holder.close();
             Connection db;
             db.open(path("Lo.flb"), DefaultDatabasePassword);
             // The value 7 shows that the other connection's change still committed after the
             // refusal, so the refusal neither undid nor blocked it.
             EXPECT_EQ(firstInteger(db, "SELECT Template FROM Fathomlog"), 7);
         }},
        {"a folder of the converted name", "box.log", "", "could not be written (",
         [&] {
             older("box.log");
             // A folder occupies the name of the result, so writing the converted file fails; the
             // refusal text is matched only up to its opening parenthesis.
             ASSERT_TRUE(QDir(dir.path()).mkdir("box.flb"));
         },
         [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Prepare();
        const QString file = path(c.Open);
        // The bytes and the folder listing, hidden entries included, are taken before the open, so
        // a refused case can show that nothing was written or left behind.
        const QByteArray before = bytes(file);
        const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
        prompts.clear();
        prompts.queue(Answer::Yes);
        // Two Yes answers cover the conversion question and a replace question whenever one is
        // asked.
        prompts.queue(Answer::Yes);
        const bool opened = module.OpenLogbook(file);
        const QStringList errors = prompts.texts("error");
        module.CloseDatasets();
        module.Connection.close();
        // Converted is never null; an empty string marks a case that must be refused.
        if (*c.Converted) {
            EXPECT_TRUE(opened) << errors.join('|').toStdString();
            EXPECT_EQ(version(path(c.Converted)), 10212);
        } else {
            EXPECT_FALSE(opened);
            EXPECT_EQ(errors.size(), 1) << errors.join('|').toStdString();
            EXPECT_TRUE(errors.value(0).contains(c.Refusal)) << errors.join('|').toStdString();
            EXPECT_TRUE(bytes(file) == before) << "the logbook was written";
            EXPECT_EQ(
                QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden).join(' ').toStdString(),
                entries.join(' ').toStdString());
        }
        // No hidden file matching .fl-* may remain in the test folder or in sub after any case,
        // converted or refused.
        for (const QString folder : {dir.path(), path("sub")})
            EXPECT_TRUE(QDir(folder).entryList({".fl-*"}, QDir::Files | QDir::Hidden).isEmpty());
        c.Check();
    }
}

// Something of that name that is no regular file is named by its whole path and what it is.
TEST_F(LogbookTest, AnArgumentThatIsNoRegularFileIsNamedWhole) {
    const QString fifo = path("pipe.flb");
    // Opening a FIFO for reading blocks until a writer appears, so this case also checks that the
    // open does not hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(path("folder.flb")));
    const struct {
        QString File;
        const char* Kind;
    } cases[] = {{fifo, "a pipe"}, {path("folder.flb"), "a folder"}, {"/dev/zero", "a device"}};
    for (const auto& c : cases) {
        prompts.clear();
        EXPECT_FALSE(module.OpenLogbook(c.File));
        // Each message names the path exactly as passed in, plus its kind, for example
        // "'/dev/zero' is not a logbook file: it is a device."
        EXPECT_EQ(prompts.texts("error"),
                  QStringList{QStringLiteral("'%1' is not a logbook file: it is %2.")
                                  .arg(c.File, QLatin1String(c.Kind))});
    }
}

TEST_F(LogbookTest, MissingFilesTemplateAndForeignKeysAreReported) {
    EXPECT_FALSE(module.OpenLogbook(path("none.flb")));
    // This message gives the file name only, whereas the other messages in these tests give the
    // whole path.
    EXPECT_EQ(prompts.texts("error"), QStringList{"The logbook 'none.flb' does not exist."});

    prompts.clear();
    // A program folder that does not exist hides FLLog.cfg, so creating from the template answers
    // No with the installation message; the folder is restored right after.
    context.SetProgramFolder(path("nowhere"));
    EXPECT_EQ(module.CreateLogbookFromTemplate(path("new.flb")), Answer::No);
    EXPECT_EQ(prompts.texts("error"),
              QStringList{"The file FLLog.cfg is not correctly installed. Restore the file and "
                          "try again."});
    context.SetProgramFolder(BinDir());

    // A logbook keyed with another password: the message names the file, never the key.
    Connection other;
    // A database created under a different key, so opening it with the module's key must fail.
    other.open(path("foreign.flb"), "AnotherKey99", Connection::OpenMode::Create);
    other.executeScript("CREATE TABLE x (a INTEGER)");
    other.close();
    prompts.clear();
    EXPECT_FALSE(module.OpenLogbook(path("foreign.flb")));
    ASSERT_EQ(prompts.texts("error").size(), 1);
    EXPECT_TRUE(prompts.texts("error")[0].startsWith("Open Logbook: "));
    EXPECT_TRUE(prompts.texts("error")[0].contains("foreign.flb"));
    // The module's own key must not appear in the error text.
    EXPECT_FALSE(prompts.texts("error")[0].contains(DefaultDatabasePassword));
}

TEST_F(LogbookTest, NewLogbookAsksBeforeReplacing) {
    const QString file = path("n.flb");
    // A name that does not exist yet is created and opened without a question, and the call
    // answers Yes.
    EXPECT_EQ(module.NewLogbook(file), Answer::Yes);
    EXPECT_TRUE(module.tblDive.isActive());
    EXPECT_EQ(AppContext().Switches.LogbookFileName, file);
    prompts.queue(Answer::Cancel);
    // Cancel to the replace question comes back as the result of NewLogbook itself.
    EXPECT_EQ(module.NewLogbook(file), Answer::Cancel);
    EXPECT_EQ(prompts.texts("yesNoCancel"),
              QStringList{"The file '" + file +
                          "' already exists. Do you want to replace the existing file?"});
}

TEST_F(LogbookTest, SaveAsWritesKeyedCopyAndRecoversFromFailure) {
    const QString noName = path("NoName.flb");
    module.CreateLogbookFromTemplate(noName);
    ASSERT_TRUE(module.OpenLogbook(noName));
    module.tblDive.append();
    module.tblDive.field("DiveNumber").setValue(1);
    module.tblDive.post();

    // sub/../NoName.flb reaches the open logbook by another path, so Save As shows nothing.
    module.SaveLogbookAs(path("sub/../NoName.flb"));
    EXPECT_TRUE(prompts.texts().isEmpty()); // the open logbook itself: nothing happens
    // The same file reached through a linked folder is the open logbook too: it is not deleted.
    ASSERT_TRUE(QFile::link(dir.path(), path("linked")));
    module.SaveLogbookAs(path("linked/NoName.flb"));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(noName));

    // Failure: the target's folder does not exist. The source stays open.
    module.SaveLogbookAs(path("missing/copy.flb"));
    // Exactly one error is shown, and the old logbook stays the current one with its dive.
    EXPECT_EQ(prompts.texts("error").size(), 1);
    EXPECT_FALSE(QFileInfo::exists(path("missing/copy.flb")));
    EXPECT_EQ(AppContext().Switches.LogbookFileName, noName);
    EXPECT_TRUE(module.tblDive.isActive());
    EXPECT_EQ(module.tblDive.recordCount(), 1);

    prompts.clear();
    const QString target = path("Mine.flb");
    QFile stale(target);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old");
    stale.close();
    // A non-database file already at the target is overwritten by the copy without an error.
    module.SaveLogbookAs(target);
    EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join("|").toStdString();
    EXPECT_EQ(AppContext().Switches.LogbookFileName, target);
    EXPECT_FALSE(QFileInfo::exists(noName)); // the default logbook is left behind and removed
    EXPECT_EQ(module.tblDive.recordCount(), 1);
    Connection copy;
    // The copy carries a key, so a wrong key fails to open it.
    EXPECT_THROW(copy.open(target, "wrong"), platform::db::Error);
}

// A logbook made in the place of another (New, Save As) takes the old one's journal, WAL and
// shared-memory files away with it: beside the new logbook they would undo or redo the old one's
// changes in it. While another program is using the old logbook it is not replaced.
TEST_F(LogbookTest, ANewLogbookInThePlaceOfAnotherStartsWhole) {
    const QString source = path("source.flb");
    ASSERT_EQ(module.CreateLogbookFromTemplate(source), Answer::Yes);
    ASSERT_TRUE(module.OpenLogbook(source));
    module.tblDive.append();
    module.tblDive.field("DiveNumber").setValue(1);
    module.tblDive.post();
    // The old logbook is made by copying FLIni.cfg from the program folder.
    const QString demo = QDir(BinDir()).filePath("FLIni.cfg");
    const QString old = path("old.flb");
    // Removes the old logbook and any side file beside it, then copies in a fresh one. With sql
    // given, enginetest::EndWriterAfter writes it, and the side files it must leave are checked
    // after the call.
    const auto placeOld = [&](const char* sql) {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(old + QLatin1String(suffix));
        ASSERT_TRUE(QFile::copy(demo, old));
        // Owner read and write are set on the copy whatever the permission bits of the program
        // folder's file are.
        QFile(old).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (sql)
            ASSERT_TRUE(enginetest::EndWriterAfter(old, DefaultDatabasePassword, sql));
    };
    // Returns which of the three side-file suffixes exist next to the old logbook.
    const auto beside = [&] {
        QStringList found;
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            if (QFileInfo::exists(old + QLatin1String(suffix)))
                found << QLatin1String(suffix);
        return found;
    };
    const struct {
        const char* command;
        std::function<void()> run;
        // New starts empty, while Save As carries over the one dive of source.flb.
        qsizetype dives; // in the new logbook
    } commands[] = {
        {"New",
         [&] {
             prompts.queue(Answer::Yes); // replace
             module.NewLogbook(old);
         },
         0},
        {"Save As", [&] { module.SaveLogbookAs(old); }, 1},
    };
    for (const auto& command : commands)
        for (const char* sql : {enginetest::kUnfinishedChange, enginetest::kChangeInWal}) {
            SCOPED_TRACE(std::string(command.command) + ": " + sql);
            // The writer is another process, started while this one runs no thread of the engine.
            module.CloseDatasets();
            module.Connection.close();
            placeOld(sql);
            ASSERT_FALSE(beside().isEmpty());
            ASSERT_TRUE(module.OpenLogbook(source));
            prompts.clear();
            command.run();
            EXPECT_TRUE(prompts.texts("error").isEmpty())
                << prompts.texts().join("|").toStdString();
            EXPECT_EQ(AppContext().Switches.LogbookFileName, old);
            // After the command, no journal, WAL or shared-memory file may remain beside the new
            // logbook.
            EXPECT_EQ(beside(), QStringList());
            EXPECT_EQ(module.tblDive.recordCount(), command.dives);
            module.CloseDatasets();
            module.Connection.close();
            Connection check;
            check.open(old, DefaultDatabasePassword);
            // integrity_check yields the single row "ok" for a sound database; pages mixed in from
            // the old logbook's leftovers would be reported here.
            platform::db::Statement integrity(check, "PRAGMA integrity_check");
            ASSERT_TRUE(integrity.step());
            EXPECT_EQ(integrity.value(0).toString().toStdString(), "ok");
        }
    // Held by another program: refused as locked, the old logbook left as it was.
    for (const auto& command : commands) {
        SCOPED_TRACE(command.command);
        module.CloseDatasets();
        module.Connection.close();
        placeOld(nullptr);
        // THeldLogbook keeps an exclusive transaction with an uncommitted update open on the old
        // logbook while the command runs; Held must be true for the case to count.
        const enginetest::THeldLogbook writer(old, DefaultDatabasePassword,
                                              "BEGIN EXCLUSIVE; UPDATE Dives SET Remarks = 'x';");
        ASSERT_TRUE(writer.Held);
        ASSERT_TRUE(module.OpenLogbook(source));
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        prompts.clear();
        command.run();
        ASSERT_EQ(prompts.texts("error").size(), 1) << prompts.texts().join("|").toStdString();
        EXPECT_TRUE(prompts.texts("error")[0].contains("'old.flb' is locked by another program"))
            << prompts.texts("error")[0].toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Identical bytes before and after show that the refused command wrote nothing.
        EXPECT_TRUE(file.readAll() == before);
    }
}

TEST_F(LogbookTest, OpeningALogbookTellsTheWindows) {
    const QString a = path("a.flb"), b = path("b.flb");
    module.CreateLogbookFromTemplate(a);
    module.CreateLogbookFromTemplate(b);
    // With LogbookFileName already set to a, the first open is a reopen of the current file.
    context.Switches.LogbookFileName = a;
    QStringList events;
    QObject::connect(&module, &TDiveData::captionChanged,
                     [&](const QString& p) { events << "caption " + QFileInfo(p).fileName(); });
    QObject::connect(&module, &TDiveData::logbookReplaced,
                     [&](const QString& p) { events << "reopen " + QFileInfo(p).fileName(); });
    QObject::connect(&module, &TDiveData::navigatorStateChanged, [&] { events << "buttons"; });
    ASSERT_TRUE(module.OpenLogbook(a)); // the same file: nothing for the reopen list
    ASSERT_TRUE(module.OpenLogbook(b));
    // Reopening a gives a caption and the buttons but no reopen entry. Switching to b gives its
    // caption, then a for the reopen list, then the buttons.
    EXPECT_EQ(events, QStringList({"caption a.flb", "buttons", "caption b.flb", "reopen a.flb",
                                   "buttons"}));
    // The registry keeps the last logbook opened, which start-up reads as the stored logbook.
    EXPECT_EQ(ReadRegString("\\Main", "FileName_Caption"), b);
}

// Another program committed to the open logbook (a second instance downloading, a tool): the list,
// its count and the dive window follow once, staying on the dive shown; nothing is read while a
// dive is being edited or a change of the program's own is under way, nor without a change.
TEST_F(LogbookTest, ChangesAnotherProgramCommittedAreReadOnce) {
    const QString a = path("a.flb");
    module.CreateLogbookFromTemplate(a);
    {
        Connection db;
        db.open(a, DefaultDatabasePassword);
        // Dives 11 and 12 are written before the module opens the file.
        Exec(db, "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion) VALUES "
                 "(11, 1, 45001, 0.5), (12, 2, 45002, 0.5)");
    }
    ASSERT_TRUE(module.OpenLogbook(a));
    module.List.DiveWindowSync = true;
    ASSERT_TRUE(module.tblDive.locate("Idx", 11));
    // Called before the spies are made, so no signal it emits is counted.
    module.List.srcDive1DataChange();
    QSignalSpy reloads(&module.List, &TDiveList::currentDiveChanged);
    QSignalSpy buttons(&module, &TDiveData::navigatorStateChanged);
    // Nothing has changed since the open, so there is nothing to follow.
    EXPECT_FALSE(module.FollowChangesElsewhere());

    Connection other;
    other.open(a, DefaultDatabasePassword);
    // A second connection commits two changes: dive 11 is renumbered to 7, and dive 13 is added.
    Exec(other, "UPDATE Dives SET DiveNumber = 7 WHERE Idx = 11");
    Exec(other, "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion) VALUES (13, 3, 45003, 0.5)");
    module.List.DiveWindowSync = false; // the dive editor is open
    EXPECT_FALSE(module.FollowChangesElsewhere());
    module.List.DiveWindowSync = true;
    module.Connection.beginTransaction();
    // While the module's own transaction is open, it reads nothing either; after the rollback the
    // list still has the two dives read at open.
    EXPECT_FALSE(module.FollowChangesElsewhere());
    module.Connection.rollback();
    EXPECT_EQ(module.tblDive.recordCount(), 2);

    // With no editor and no transaction, the change is read once: three dives, still on dive 11,
    // now numbered 7, with one reload and one button update.
    EXPECT_TRUE(module.FollowChangesElsewhere());
    EXPECT_EQ(module.tblDive.recordCount(), 3);
    EXPECT_EQ(module.List.CurrentDiveIdx(), 11);
    EXPECT_EQ(module.tblDive.field("DiveNumber").asInteger(), 7);
    EXPECT_EQ(reloads.count(), 1);
    EXPECT_EQ(buttons.count(), 1);
    // A second call finds nothing new.
    EXPECT_FALSE(module.FollowChangesElsewhere());
    Exec(module.Connection, "UPDATE Dives SET DiveNumber = 8 WHERE Idx = 12"); // its own change
    EXPECT_FALSE(module.FollowChangesElsewhere());
}

// A logbook that cannot be read in full is refused before any window hears of it, and the
// logbook remembered for the next start stays the one that opened last.
TEST_F(LogbookTest, UnreadableLogbookIsRefusedBeforeTheCaptionAndNotRemembered) {
    const QString good = path("good.flb");
    module.CreateLogbookFromTemplate(good);
    ASSERT_TRUE(module.OpenLogbook(good));
    // Two tables whose loss must make the open fail: Underwater, which the dive list joins, and
    // DivePictures, which it does not.
    for (const char* table : {"Underwater", "DivePictures"}) {
        SCOPED_TRACE(table);
        prompts.clear();
        const QString broken = path(QString("broken-%1.flb").arg(table));
        module.CreateLogbookFromTemplate(broken);
        Connection db;
        db.open(broken, DatabasePassword());
        db.executeScript(QString("DROP TABLE %1").arg(table));
        db.close();
        QStringList captions;
        // The handle is kept so that the lambda, which captures captions by reference, is
        // disconnected before captions goes out of scope.
        const auto spy = QObject::connect(&module, &TDiveData::captionChanged,
                                          [&](const QString& p) { captions << p; });
        EXPECT_FALSE(module.OpenLogbook(broken));
        QObject::disconnect(spy);
        EXPECT_TRUE(captions.isEmpty());
        EXPECT_EQ(ReadRegString("\\Main", "FileName_Caption"), good);
        ASSERT_EQ(prompts.texts("error").size(), 1);
        const QString text = prompts.texts("error")[0];
        EXPECT_TRUE(text.startsWith("The logbook '" + broken + "' is corrupted"))
            << qPrintable(text);
        // Reads as a person writes: one full stop, no internal table name.
        const QString reason = text.section('\n', 1);
        EXPECT_FALSE(text.contains("..")) << qPrintable(text);
        EXPECT_FALSE(reason.contains(table)) << qPrintable(text);
        EXPECT_TRUE(reason.contains("missing")) << qPrintable(text);
    }
}

// One flipped bit where the dive table starts: the schema and the version still read, the dive
// list does not. The message gives the advice for a damaged logbook, as the background check does.
TEST_F(LogbookTest, ADamagedPageOfTheDiveTableGivesTheDamageAdvice) {
    const QString good = path("good.flb");
    module.CreateLogbookFromTemplate(good);
    ASSERT_TRUE(module.OpenLogbook(good));
    const QString damaged = path("damaged.flb");
    ASSERT_TRUE(MakeLogbookWithDamagedDivePage(damaged));
    prompts.clear();
    QStringList captions;
    QObject::connect(&module, &TDiveData::captionChanged, [&](const QString& p) { captions << p; });
    EXPECT_FALSE(module.OpenLogbook(damaged));
    // The whole message must equal LogbookDamagedText for this file, the same text the start-up
    // test expects.
    EXPECT_EQ(prompts.texts("error"), QStringList{LogbookDamagedText(damaged)});
    EXPECT_TRUE(captions.isEmpty());
    // The failed open leaves the dive list inactive.
    EXPECT_FALSE(module.tblDive.isActive());
    EXPECT_EQ(ReadRegString("\\Main", "FileName_Caption"), good);
}

// Cancelling the start-up dialog after a damaged logbook leaves the program running with no
// logbook open, so that the user can make a new one and import the dives; any other cancel ends
// the program.
TEST_F(LogbookTest, StartUpCancelAfterADamagedLogbookGoesOnWithNoLogbook) {
    const QString damaged = path("damaged.flb");
    ASSERT_TRUE(MakeLogbookWithDamagedDivePage(damaged));
    Connection foreign;
    foreign.open(path("foreign.flb"), "AnotherKey99", Connection::OpenMode::Create);
    foreign.executeScript("CREATE TABLE x (a INTEGER)");
    foreign.close();

    struct Case {
        const char* name;
        QString stored;     // the logbook of the last start
        QStringList chosen; // files picked in the open dialog before it is cancelled
        bool goesOn;
    };
    // The program goes on only when the last logbook tried before the cancel was the damaged one:
    // either the stored one cancelled at once, or one picked after a missing stored logbook. A
    // foreign pick after the damaged one, or a plain missing one, ends it.
    const Case cases[] = {
        {"damaged, cancel", damaged, {}, true},
        {"missing, damaged picked, cancel", path("gone.flb"), {damaged}, true},
        {"damaged, foreign picked, cancel", damaged, {path("foreign.flb")}, false},
        {"missing, cancel", path("gone.flb"), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        // Queued paths answer the open dialog in order, and the dialog is cancelled once they run
        // out, so each case makes one more request than it has paths.
        platform::ScriptedFileDialogs dialogs;
        for (const QString& file : c.chosen)
            dialogs.queuePath(file);
        TAppContext start(prompts, dialogs);
        start.Switches.RegistryBaseKey = "Software\\Fathomlog";
        start.SetProgramFolder(BinDir());
        TDiveData* data = Own(start.DiveData, std::make_unique<TDiveData>(start));
        // The stored logbook is written before DataModuleCreate reads it.
        WriteRegString("\\Main", "FileName_Caption", c.stored);
        int finished = 0;
        QObject::connect(data, &TDiveData::startupFinished, [&] { ++finished; });
        // DataModuleCreate reports whether the program goes on, and startupFinished fires exactly
        // once in either outcome.
        EXPECT_EQ(data->DataModuleCreate(), c.goesOn);
        EXPECT_EQ(dialogs.requests().size(), size_t(c.chosen.size() + 1));
        EXPECT_EQ(finished, 1);
        // Whether or not the program goes on, no logbook is left open.
        EXPECT_FALSE(data->Connection.isOpen());
        EXPECT_FALSE(data->tblDive.isActive());
        if (c.goesOn) {
            EXPECT_EQ(prompts.texts("error").last(), LogbookDamagedText(damaged));
        }
        // A failed start leaves the remembered logbook unchanged.
        EXPECT_EQ(ReadRegString("\\Main", "FileName_Caption"), c.stored);
    }
}

TEST_F(LogbookTest, StartUpCreatesTheDefaultLogbookOnceAndStopsOnCancel) {
    // Every start-up is a context of its own, owning the data module it creates.
    platform::ScriptedFileDialogs dialogs;
    const auto start = [&](TAppContext& c) {
        c.Switches.RegistryBaseKey = "Software\\Fathomlog";
        c.SetProgramFolder(BinDir());
        return Own(c.DiveData, std::make_unique<TDiveData>(c));
    };
    // An empty stored name makes start-up use NoName.flb in the Documents folder under the home
    // folder.
    WriteRegString("\\Main", "FileName_Caption", "");
    const QString expected = QDir(QDir::homePath()).filePath("Documents/NoName.flb");
    // The file is removed first, so the first start has to create it.
    QFile::remove(expected);
    {
        TAppContext first(prompts, dialogs);
        TDiveData* data = start(first);
        QStringList events;
        QObject::connect(data, &TDiveData::startupBegun, [&] { events << "begun"; });
        QObject::connect(data, &TDiveData::orderDirectionChanged, [&](bool descending) {
            events << (descending ? "descending" : "ascending");
        });
        QObject::connect(data, &TDiveData::captionChanged, [&](const QString& p) { events << p; });
        QObject::connect(data, &TDiveData::columnTitlesChanged, [&] { events << "titles"; });
        QObject::connect(data, &TDiveData::startupFinished, [&] { events << "finished"; });
        EXPECT_TRUE(data->DataModuleCreate());
        // Start-up signals in order: begun, the list's descending order, the caption with the new
        // path, column titles, finished.
        EXPECT_EQ(events, QStringList({"begun", "descending", expected, "titles", "finished"}));
        EXPECT_EQ(AppContext().Switches.LogbookFileName, expected);
        EXPECT_TRUE(data->tblDive.isActive());
        EXPECT_EQ(ReadRegString("\\Main", "FileName_Caption"), expected);
        // The dive lets the second start show that the existing default logbook was opened rather
        // than made again.
        Exec(data->Connection, "INSERT INTO Dives (DiveNumber) VALUES (1)");
    }
    {
        TAppContext again(prompts, dialogs);
        TDiveData* data = start(again);
        WriteRegString("\\Main", "FileName_Caption", "");
        EXPECT_TRUE(
            data->DataModuleCreate()); // an existing default logbook is opened, not replaced
        EXPECT_EQ(data->tblDive.recordCount(), 1);
    }

    // A second start with the stored logbook missing: the open dialog is cancelled.
    TAppContext context(prompts, dialogs);
    TDiveData copy{context}; // a module of a copy, not the context's: does nothing
    EXPECT_TRUE(copy.DataModuleCreate());
    EXPECT_TRUE(dialogs.requests().empty());

    TDiveData* second = start(context);
    WriteRegString("\\Main", "FileName_Caption", path("gone.flb"));
    dialogs.queuePath(path("fresh.flb")); // does not exist: created, then opened
    EXPECT_TRUE(second->DataModuleCreate());
    EXPECT_EQ(AppContext().Switches.LogbookFileName, path("fresh.flb"));
    EXPECT_EQ(dialogs.requests().size(), 1u);
    EXPECT_FALSE(dialogs.requests().back().options.mustExist); // takes the name of a new one

    // Nothing is queued for this start, so its open-dialog request is cancelled.
    TAppContext third(prompts, dialogs);
    TDiveData* data = start(third);
    WriteRegString("\\Main", "FileName_Caption", path("gone.flb"));
    EXPECT_FALSE(data->DataModuleCreate()); // the dialog is cancelled: the program ends
}

} // namespace

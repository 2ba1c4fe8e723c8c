// Importing a Pelagrin logbook built in the test, through the real Old library and its generated
// table files, into a logbook made from the template.

#include "core/store/PelagrinImport.h"
#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "core/data/PelagrinImportRules.h"
#include "core/decode/DecodeOldProfile.h"
#include "core/units/FieldTexts.h"
#include "core/units/Units.h"
#include "platform/dialogs/Prompts.h"
#include "platform/progress/ReadProgressSink.h"
#include "support/DiveListFixture.h"
#include "support/OldFixtures.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using fixture::column;
using fixture::scalar;
using oldtest::DepthWord;

// Turns each progress call into a line of text in a list the fixture owns. A test can then compare
// the whole call order, such as "max 2", "show", "at 0", "at 1", "hide", with one assertion.
class RecordingProgress : public IReadProgress {
public:
    explicit RecordingProgress(QStringList& log) : m_log(log) {}
    void SetMaximum(int maximum) override { m_log << QStringLiteral("max %1").arg(maximum); }
    void SetPosition(int position) override { m_log << QStringLiteral("at %1").arg(position); }
    void StepIt() override { m_log << QStringLiteral("step"); }
    void ShowProgress() override { m_log << QStringLiteral("show"); }
    void HideProgress() override { m_log << QStringLiteral("hide"); }

private:
    // Held by reference, so the list must outlive the sink. That holds here because it is the
    // fixture's own progress member.
    QStringList& m_log;
};

// Nine depth words that rise and fall, packed as a plain profile. The same bytes serve as the
// record's profile and as the value the stored column must equal.
QByteArray profileBytes() {
    std::vector<uint16_t> words;
    for (double bar : {0.5, 1.0, 1.5, 2.0, 2.0, 1.5, 1.0, 0.5, 0.3})
        words.push_back(DepthWord(bar));
    const auto v = oldtest::ProfileBytes(oldtest::Kind::Plain, {}, words, 0x00);
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

// A dive without id, site, known depth or time; texts to map and lists to cut.
old::TDiveRec listDive() {
    old::TDiveRec r = old::TDiveRec::Default();
    r.Date = oldtest::Day(1998, 6, 1);
    // Immersion counts minutes of the day, so 10 * 60 + 30 is 10:30; the counter check divides it
    // by 1440 to get a day fraction.
    r.Immersion = 10 * 60 + 30;
    // The trailing space is trimmed: the site and its location both come back as "Reef Bay".
    r.Location = "Reef Bay ";
    // Range 0 leaves AltitudeIdx unset, while profileDive's 2 stores 1.
    r.Range = 0;
    r.Suit = 6;
    r.Weather = 1;
    // A size of 1200 comes back as a tank volume of 12.0, and 15000 of used air as a pressure drop
    // of 150.
    r.TankSize = 1200;
    r.UsedAir = 15000;
    r.TypeOfDive = 4 | 64;
    r.Activities = 1 | 16;
    // Cut like a name list: "cave" joins the flag activities as "Cave", while " photo" keeps its
    // lower case because its item starts with a space.
    r.OtherActivity = "cave; photo";
    // Cut at " and " and ";" into Anna, Bert and carl, as in the name-item rules.
    r.Buddy = "anna and bert; carl";
    r.Remarks = "nice dive";
    r.NZDec = 130;
    r.Flags = 0x10;
    return r;
}

// A dive with an id, known values and a profile whose no-stop value Old works out.
old::TDiveRec profileDive() {
    old::TDiveRec r = old::TDiveRec::Default();
    r.Date = oldtest::Day(1998, 6, 2);
    r.Immersion = 9 * 60;
    r.Location = "Harbour";
    r.Site = "North Wall";
    r.Range = 2;
    // 2000 is stored as depth 20, 45 as a DiveTime of 45/1440 of a day, 120 as an interval of 2/24
    // and 1800 as a water temperature of 18.
    r.MaxDepth = 2000;
    r.DiveTime = 45;
    r.Interval = 120;
    r.AirTemp = 2500;
    r.MinTemp = 1800;
    // With an id the time counter is the id itself, 12345, not a value derived from date and time.
    r.DiveId = 12345;
    r.Flags = 0x10;
    r.TypeOfDive = 8;
    const QByteArray p = profileBytes();
    r.Profile.assign(p.begin(), p.end());
    return r;
}

// Each test gets a fresh logbook, copied from the template into a temporary directory and opened
// through the data module, with progress recorded into one list.
class PelagrinImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // FL_BIN_DIR names the build folder that holds the Old library, its table files and the
        // FLLog.cfg template.
        const QString bin = qEnvironmentVariable("FL_BIN_DIR");
        context.SetProgramFolder(bin + QLatin1Char('/'));
        const QString path = dir.filePath(QStringLiteral("log.flb"));
        ASSERT_TRUE(QFile::copy(QDir(bin).filePath(QStringLiteral("FLLog.cfg")), path));
        // The copy is made owner-readable and owner-writable, so OpenLogbook can write to it
        // whatever permissions the template file had.
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ASSERT_TRUE(module.OpenLogbook(path)) << prompts.texts().join('|').toStdString();
        module.PrepareTemplateValues(TTemplateChoice{});
        // Every import asks the context for a new progress sink. Each sink logs into the same
        // list, so progress gathers the calls of all imports in a test.
        context.ReadProgress = [this] { return std::make_unique<RecordingProgress>(progress); };
    }

    QString writeLogbook(const std::vector<old::TDiveRec>& dives) {
        // 4711 is the computer number written to the file; it comes back as each dive's
        // DiveComputerNumber.
        return writeBytes(oldtest::LogbookBytes(4711, dives));
    }
    QString writeBytes(const std::vector<uint8_t>& bytes) {
        // Always the same name, truncated on each write, so a later file replaces the earlier one.
        // The warning tests expect 'dives.log' in their text.
        const QString file = dir.filePath(QStringLiteral("dives.log"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return file;
    }
    // Reads one column of the dive with that number. The tests check isNull on the result to tell
    // an unset column from a zero.
    QVariant diveValue(int diveNumber, const char* columnName) {
        return scalar(module.Connection, QStringLiteral(R"(SELECT "%1" FROM "Dives" )"
                                                        R"(WHERE "DiveNumber" = %2)")
                                             .arg(QLatin1String(columnName))
                                             .arg(diveNumber));
    }
    // Lists the lookup texts linked to a dive through a relation table. They are sorted by text,
    // so an expected list need not follow insertion order.
    QStringList linked(int diveNumber, const char* lookup, const char* relation) {
        return column(
            module.Connection,
            QStringLiteral(R"(SELECT l."Text" FROM "%1" r JOIN "%2" l ON l."Idx" = r."Idx" )"
                           R"(JOIN "Dives" d ON d."Idx" = r."DiveIdx" )"
                           R"(WHERE d."DiveNumber" = %3 ORDER BY l."Text")")
                .arg(QLatin1String(relation), QLatin1String(lookup))
                .arg(diveNumber));
    }
    int diveCount() { return scalar(module.Connection, "SELECT COUNT(*) FROM Dives").toInt(); }

    // Declaration order is construction order: the prompts exist before the context that takes
    // them, and the context before the module built on it.
    QTemporaryDir dir;
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts}; // metric units
    TDiveData module{context};
    QStringList progress;
};

// Gear and buddy rows marked as default exist before the import; dive 2, whose record names no
// buddy, is linked to both.
TEST_F(PelagrinImportTest, AppendsNewDivesOnceWithTheirMappedRows) {
    fixture::insert(module.Connection, "Gear", {{"Idx", 7}, {"Text", "Mask"}, {"DefaultItem", 1}});
    fixture::insert(module.Connection, "Buddy", {{"Idx", 8}, {"Text", "Anna"}, {"DefaultItem", 1}});
    const QString file = writeLogbook({listDive(), profileDive()});
    ASSERT_EQ(ImportPelagrinLogbook(module, file), 2);
    // One maximum for the two dives, one position before each dive, no steps, and hide at the end.
    EXPECT_EQ(progress, QStringList({"max 2", "show", "at 0", "at 1", "hide"}));
    ASSERT_EQ(diveCount(), 2);

    // Dive 1: a site named like its location, mapped texts, cut name lists.
    EXPECT_EQ(scalar(module.Connection,
                     R"(SELECT s."Text" || '/' || l."Text" FROM "Dives" d )"
                     R"(JOIN "Site" s ON s."Idx" = d."SiteIdx" )"
                     R"(JOIN "Location" l ON l."Idx" = s."LocationIdx" WHERE d."DiveNumber" = 1)"),
              QVariant("Reef Bay/Reef Bay"));
    EXPECT_EQ(linked(1, "Buddy", "BuddyRelation"), QStringList({"Anna", "Bert", "carl"}));
    EXPECT_EQ(linked(2, "Buddy", "BuddyRelation"), QStringList({"Anna"}));
    EXPECT_EQ(linked(2, "Gear", "GearRelation"), QStringList({"Mask"}));
    EXPECT_EQ(linked(1, "Activity", "ActivityRelation"),
              QStringList({"Cave", "Night dive", "photo", "Sightseeing"}));
    // The type flags 4 | 64 together give Fresh water and No stop, and suit number 6 becomes "Dry
    // suit".
    EXPECT_EQ(linked(1, "Type", "TypeRelation"), QStringList({"Fresh water", "No stop"}));
    EXPECT_EQ(scalar(module.Connection, R"(SELECT s."Text" FROM "Dives" d JOIN "Suit" s )"
                                        R"(ON s."Idx" = d."SuitIdx" WHERE d."DiveNumber" = 1)"),
              QVariant("Dry suit"));
    EXPECT_EQ(diveValue(1, "NostopDeco").toInt(), -2);
    // The remark's first letter is raised: "nice dive" is stored as "Nice dive".
    EXPECT_EQ(diveValue(1, "Remarks").toString(), QStringLiteral("Nice dive"));
    // The file's marks of no value are no depth and no time.
    EXPECT_TRUE(diveValue(1, "MaxDepth").isNull());
    EXPECT_TRUE(diveValue(1, "DiveTime").isNull());
    // The interval left at its default is stored as -1, the logbook's mark of none, not as a
    // number of days.
    EXPECT_EQ(diveValue(1, "Intvl").toDouble(), -1);
    EXPECT_TRUE(diveValue(1, "AltitudeIdx").isNull());
    // The older format's unknown marker: a water temperature not measured, as downloads store
    // one, never 0 degrees.
    EXPECT_TRUE(TemperatureNotSet(diveValue(1, "MinWaterTemperature").toDouble()));
    EXPECT_TRUE(TemperatureNotSet(diveValue(1, "MaxWaterTemperature").toDouble()));
    EXPECT_TRUE(diveValue(1, "AirTemperature").isNull());
    // Start 150 and end 0: the used 150 is taken from the start, as in the template-tank test
    // where 200 - 150 leaves 50.
    EXPECT_EQ(diveValue(1, "PStart").toDouble(), 150);
    EXPECT_EQ(diveValue(1, "PEnd").toDouble(), 0);
    // The explicit length 10 is needed because the literal holds a zero byte, which would
    // otherwise end the array after one byte.
    EXPECT_EQ(diveValue(1, "Log").toByteArray(), QByteArray("\x44\x00"
                                                            "Format92",
                                                            10));
    EXPECT_TRUE(diveValue(1, "Profile").isNull());
    // With no id the counter comes from the date value and the immersion time as a fraction of a
    // day, 630 / 1440.
    EXPECT_EQ(diveValue(1, "DiveTimeCounter").toLongLong(),
              OlderFormatTimeCounter(old::DayToDateValue(oldtest::Day(1998, 6, 1)),
                                     (10 * 60 + 30) / 1440.0));
    // A tank is made from the record's size, 12.0, with tank type "---".
    EXPECT_EQ(scalar(module.Connection,
                     R"(SELECT t."Volume" || '/' || tt."Text" FROM "Dives" d )"
                     R"(JOIN "Tank" t ON t."Idx" = d."Tank1Idx" JOIN "TankType" )"
                     R"(tt ON tt."Idx" = t."TankTypeIdx" WHERE d."DiveNumber" = 1)"),
              QVariant("12.0/---"));

    // Dive 2: its id as counter, known values, the no-stop value of its profile.
    EXPECT_EQ(diveValue(2, "DiveTimeCounter").toInt(), 12345);
    EXPECT_DOUBLE_EQ(diveValue(2, "MaxDepth").toDouble(), 20);
    EXPECT_DOUBLE_EQ(diveValue(2, "DiveTime").toDouble(), 45 / 1440.0);
    EXPECT_EQ(diveValue(2, "AltitudeIdx").toInt(), 1);
    EXPECT_DOUBLE_EQ(diveValue(2, "MinWaterTemperature").toDouble(), double(18.0f));
    EXPECT_EQ(diveValue(2, "DiveComputerNumber").toInt(), 4711);
    EXPECT_EQ(diveValue(2, "Profile").toByteArray(), profileBytes());
    // Decoding the same bytes through the Old library gives the no-stop value the import must have
    // stored.
    TOldDecodedProfile decoded(profileBytes(), 2, 8, 0x10, 0, 0, 0);
    EXPECT_EQ(diveValue(2, "NostopDeco").toInt(), decoded.Old().GetNZDecFresh());

    // A second import of the same file adds nothing: each dive is found as already there, and the
    // whole database dump stays equal.
    const QString before = fixture::dump(module.Connection);
    EXPECT_EQ(ImportPelagrinLogbook(module, file), 0);
    EXPECT_EQ(fixture::dump(module.Connection), before);
}

TEST_F(PelagrinImportTest, TankAndGasStartFromTheTemplate) {
    fixture::insert(module.Connection, "Tank",
                    {{"Idx", 40}, {"Text", "Template tank"}, {"NominalPressure", 300}});
    // A dive whose own tank size is unknown takes this template tank, as dive 2 does below.
    module.Tables.TemplateValues.Tank1Idx = 40;
    module.Tables.TemplateValues.PStart = 200;
    // Only the import runs with volume unit 1, the imperial volumes of the comment below; it is
    // set back to 0 right after.
    context.Units.VolumeUnit = 1;
    old::TDiveRec unknownTank = listDive();
    unknownTank.Date = oldtest::Day(1998, 6, 3);
    // 32767 is the file's mark of no value, so this dive keeps the template tank. 25000 used is
    // more than the template's start of 200.
    unknownTank.TankSize = 32767;
    unknownTank.UsedAir = 25000;
    ASSERT_EQ(ImportPelagrinLogbook(module, writeLogbook({listDive(), unknownTank})), 2);
    context.Units.VolumeUnit = 0;

    // 12 litres under imperial volumes; the template's nominal pressure.
    auto tank = [this](const char* value) {
        return scalar(module.Connection,
                      QStringLiteral(R"(SELECT %1 FROM "Dives" d JOIN "Tank" t )"
                                     R"(ON t."Idx" = d."Tank1Idx" JOIN "TankType" tt )"
                                     R"(ON tt."Idx" = t."TankTypeIdx" WHERE d."DiveNumber" = 1)")
                          .arg(QLatin1String(value)));
    };
    // The 12 litres are not stored as 12; the expected number is the imperial conversion, written
    // out with the constants in the assertion.
    EXPECT_DOUBLE_EQ(tank(R"(t."Volume")").toDouble(),
                     12 * 7 * 28.316846592 * 14.50377377302092 / 3000);
    EXPECT_EQ(tank(R"(t."NominalPressure")").toDouble(), 300);
    EXPECT_EQ(tank(R"(tt."Text")").toString(), QStringLiteral("---"));
    // Start 200 comes from the template, and end is 200 - 150 = 50.
    EXPECT_EQ(diveValue(1, "PStart").toDouble(), 200);
    EXPECT_EQ(diveValue(1, "PEnd").toDouble(), 50);
    EXPECT_EQ(diveValue(2, "Tank1Idx").toInt(), 40);
    EXPECT_EQ(diveValue(2, "PStart").toDouble(), 250); // more used than the template starts with
    EXPECT_EQ(diveValue(2, "PEnd").toDouble(), 0);
}

TEST_F(PelagrinImportTest, ADamagedFileIsImportedOnlyWhenTheUserAccepts) {
    // The third record is damaged in two ways, a wrong first byte and a file cut 3 bytes short.
    // Both leave the first two dives readable.
    const auto whole = oldtest::LogbookBytes(4711, {listDive(), profileDive(), listDive()});
    // The third record is the last in the file, so it starts its own size before the end.
    const size_t thirdAt = whole.size() - oldtest::DiveRecordBytes(listDive()).size();
    auto badTag = whole;
    badTag[thirdAt] = 0x55;
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + qsizetype(whole.size()) - 3);
    // Each damaged file is first refused, which must leave the database as it was after exactly
    // one yes/no question. It is then accepted and imports the two whole dives.
    for (const auto& bytes : {badTag, cut}) {
        const QString file = writeBytes(bytes);
        const QString before = fixture::dump(module.Connection);
        prompts.clear();
        prompts.queue(platform::Answer::No);
        EXPECT_EQ(ImportPelagrinLogbook(module, file), 0);
        EXPECT_EQ(fixture::dump(module.Connection), before);
        const QStringList asked = prompts.texts(QStringLiteral("yesNo"));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Invalid dataformat")))
            << asked[0].toStdString();
        EXPECT_TRUE(asked[0].contains(QStringLiteral("2 dives"))) << asked[0].toStdString();

        prompts.queue(platform::Answer::Yes);
        EXPECT_EQ(ImportPelagrinLogbook(module, file), 2);
        EXPECT_EQ(diveCount(), 2);
        // Emptying the dives lets the next damaged file import its two dives again, instead of
        // finding them already there.
        module.Connection.executeScript(QStringLiteral(R"(DELETE FROM "Dives")"));
    }

    // A file that is no Pelagrin logbook at all says so and adds nothing.
    auto badHeader = whole;
    // A zeroed first byte gives an error message instead of the yes/no question, and no dive is
    // added.
    badHeader[0] = 0;
    prompts.clear();
    EXPECT_EQ(ImportPelagrinLogbook(module, writeBytes(badHeader)), 0);
    EXPECT_EQ(diveCount(), 0);
    ASSERT_EQ(prompts.texts(QStringLiteral("error")).size(), 1);
    EXPECT_TRUE(prompts.texts(QStringLiteral("error"))[0].startsWith("Invalid dataformat"));
}

// One dive read before the damage is one dive, not "1 dives".
TEST_F(PelagrinImportTest, ADamagedFileWithOneDiveReadNamesItInTheSingular) {
    const auto whole = oldtest::LogbookBytes(4711, {listDive(), listDive()});
    // Cutting the last 3 bytes damages only the second record.
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + qsizetype(whole.size()) - 3);
    prompts.clear();
    prompts.queue(platform::Answer::No);
    EXPECT_EQ(ImportPelagrinLogbook(module, writeBytes(cut)), 0);
    const QStringList asked = prompts.texts(QStringLiteral("yesNo"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("\n1 dive was read from ")))
        << asked[0].toStdString();
    EXPECT_TRUE(asked[0].endsWith(QStringLiteral("Import the 1 dive read?")))
        << asked[0].toStdString();
    EXPECT_FALSE(asked[0].contains(QStringLiteral("1 dives"))) << asked[0].toStdString();
}

// A profile of more points than the 660 of a short dive is stored whole and decoded to its last
// point, read from what its bytes hold.
TEST_F(PelagrinImportTest, AProfileOfMoreThan660PointsIsStoredWhole) {
    // Dated June 2, after listDive's June 1, so it becomes dive 2 although it comes first in the
    // file.
    old::TDiveRec longDive = profileDive();
    // 663 points runs past the 660 of a short dive. The 2.5 word at 661 lies beyond that mark, so
    // a decoder stopping at 660 points would never reach it.
    std::vector<uint16_t> words(663, DepthWord(1.0));
    words[661] = DepthWord(2.5);
    const std::vector<uint8_t> bytes = oldtest::ProfileBytes(oldtest::Kind::Plain, {}, words, 0);
    // Pinning the byte count before the import makes the stored profile's comparison one of known
    // length.
    ASSERT_EQ(bytes.size(), 22u + 7 * 221);
    longDive.Profile = bytes;
    longDive.NZDec = 0; // the no-stop value comes from the profile
    prompts.clear();
    ASSERT_EQ(ImportPelagrinLogbook(module, writeLogbook({longDive, listDive()})), 2);
    // No prompt of any kind may appear: the long profile is not treated as damage.
    EXPECT_TRUE(prompts.log().empty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    const QByteArray stored = diveValue(2, "Profile").toByteArray();
    EXPECT_EQ(stored,
              QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    EXPECT_FALSE(diveValue(2, "NostopDeco").isNull());
    EXPECT_DOUBLE_EQ(diveValue(2, "MaxDepth").toDouble(), 20);
    EXPECT_EQ(diveValue(1, "Remarks").toString(), QStringLiteral("Nice dive"));

    TOldDecodedProfile decoded(stored, 3, 8, 0x10, 0, 0, 20);
    ASSERT_EQ(decoded.PointCount(), 663);
    // The 25 expected at the last point can only come from the 2.5 word near the end, read from
    // bytes past the 660th point.
    EXPECT_NEAR(decoded.DepthSeries[662], 25.0, 0.2);
}

TEST_F(PelagrinImportTest, TextsAreReadAsWindows1252) {
    old::TDiveRec dive = listDive();
    // Bytes above 0x7F are read as Windows-1252: 0xE9 is é, 0x80 is €, 0x8A is Š and 0x96 is an en
    // dash.
    dive.Location = "Caf\xE9 \x80";
    dive.Remarks = "\x8Aip \x96 5 \x80";
    ASSERT_EQ(ImportPelagrinLogbook(module, writeLogbook({dive})), 1);
    EXPECT_EQ(diveValue(1, "Remarks").toString(), QStringLiteral("\u0160ip \u2013 5 \u20AC"));
    EXPECT_EQ(scalar(module.Connection, R"(SELECT l."Text" FROM "Dives" d JOIN "Site" s )"
                                        R"(ON s."Idx" = d."SiteIdx" JOIN "Location" l )"
                                        R"(ON l."Idx" = s."LocationIdx")"),
              QVariant(QStringLiteral("Caf\u00E9 \u20AC")));
}

// A profile Old cannot calculate costs its dive only the value Old would have given; the user is
// told which dive it is.
TEST_F(PelagrinImportTest, AProfileOldCannotCalculateKeepsItsDiveWithoutTheNoStopValue) {
    old::TDiveRec broken = profileDive();
    broken.DiveId = 99;
    broken.Profile = {1, 2, 3}; // too short for a profile: Old cannot calculate it
    old::TDiveRec later = profileDive();
    later.Date = oldtest::Day(1998, 6, 3);
    // The import goes on after the failed dive: all three dives are added, and the later dive 3
    // still gets its no-stop value.
    ASSERT_EQ(ImportPelagrinLogbook(module, writeLogbook({listDive(), broken, later})), 3);
    EXPECT_DOUBLE_EQ(diveValue(2, "MaxDepth").toDouble(), 20);
    EXPECT_TRUE(diveValue(2, "NostopDeco").isNull());
    EXPECT_FALSE(diveValue(3, "NostopDeco").isNull());
    const QStringList warnings = prompts.texts("warning");
    ASSERT_EQ(warnings.size(), 1) << prompts.texts().join('|').toStdString();
    // The dive is named by its logbook number with date and immersion time, 9 * 60 minutes being
    // 09:00.
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("dive 2 (1998-06-02 09:00)")))
        << warnings[0].toStdString();
    // The message carries neither a library file name nor doubled spaces.
    EXPECT_FALSE(warnings[0].contains(QStringLiteral(".dll")));
    EXPECT_FALSE(warnings[0].contains(QStringLiteral("  ")));
    // Progress is still hidden at the end, although a dive failed.
    EXPECT_EQ(progress.last(), QStringLiteral("hide"));
}

// The warning names a dive by the number the dive list gives it once the imported dives take
// their places among the logbook's own, not by its place in the file.
TEST_F(PelagrinImportTest, TheWarningNamesTheDiveByItsNumberInTheLogbook) {
    std::vector<old::TDiveRec> earlier;
    for (int day = 1; day <= 3; ++day) {
        old::TDiveRec r = profileDive();
        r.Date = oldtest::Day(1997, 3, day);
        r.DiveId = 500 + day;
        earlier.push_back(r);
    }
    // Three dives of March 1997, kept apart by their ids, take numbers 1 to 3.
    ASSERT_EQ(ImportPelagrinLogbook(module, writeLogbook(earlier)), 3);
    prompts.clear();
    old::TDiveRec broken = profileDive();
    broken.DiveId = 99;
    broken.Profile = {1, 2, 3};
    ASSERT_EQ(ImportPelagrinLogbook(module, writeLogbook({listDive(), broken})), 2);
    // listDive's June 1 takes number 4 and the broken June 2 dive takes 5, though it is second in
    // the file.
    EXPECT_TRUE(diveValue(5, "NostopDeco").isNull());
    const QStringList warnings = prompts.texts("warning");
    ASSERT_EQ(warnings.size(), 1) << prompts.texts().join('|').toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("dive 5 (1998-06-02 09:00)")))
        << warnings[0].toStdString();
}

// Values the older format can hold but no dive has are left out of their dive, which is kept,
// and named by the dive's number in the logbook.
TEST_F(PelagrinImportTest, ValuesOutsideTheirRangesAreLeftOutAndNamed) {
    // Stored is a null QVariant where the column must stay unset. Named is the label the warning
    // gives the value.
    struct Case {
        const char* Name;
        void (*Change)(old::TDiveRec&);
        const char* Column;
        QVariant Stored;
        const char* Named;
    };
    // Each case pushes one field past what a dive can have: an air temperature of 15000, a water
    // temperature of -9000, or a negative depth.
    const Case cases[] = {
        {"air temperature",
         [](old::TDiveRec& r) { r.AirTemp = 15000; },
         "AirTemperature",
         {},
         "Air Temperature: "},
        {"water temperature",
         [](old::TDiveRec& r) { r.MinTemp = -9000; },
         "MinWaterTemperature",
         {},
         "Min. Temp.: "},
        {"negative depth",
         [](old::TDiveRec& r) { r.MaxDepth = -500; },
         "MaxDepth",
         {},
         "Max. Depth: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from an empty dive table, so odd is always imported as dive 2, after
        // listDive.
        module.Connection.executeScript(QStringLiteral(R"(DELETE FROM "Dives")"));
        prompts.clear();
        old::TDiveRec odd = profileDive();
        c.Change(odd);
        ASSERT_EQ(ImportPelagrinLogbook(module, writeLogbook({listDive(), odd})), 2);
        EXPECT_DOUBLE_EQ(diveValue(2, "Intvl").toDouble(), 2.0 / 24) << "the rest is kept";
        const QVariant stored = diveValue(2, c.Column);
        if (c.Stored.isNull()) {
            EXPECT_TRUE(stored.isNull()) << stored.toString().toStdString();
        } else {
            EXPECT_EQ(stored.toDouble(), c.Stored.toDouble());
        }
        const QStringList warnings = prompts.texts("warning");
        ASSERT_EQ(warnings.size(), 1) << prompts.texts().join('|').toStdString();
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("Dive 2: ") + QLatin1String(c.Named)))
            << warnings[0].toStdString();
        // Imported again, the dive is found as the one already there.
        prompts.clear();
        // A value left out does not stop the re-import from matching the dive.
        EXPECT_EQ(ImportPelagrinLogbook(module, writeLogbook({listDive(), odd})), 0);
    }
}

// Every field the file marks as "no value" (32767, 65535) is stored unset or as the logbook's own
// mark of none, never as the number: a depth of 327.67 m, a time of 45 days, 655.35 bar used.
TEST_F(PelagrinImportTest, TheFilesMarksOfNoValueAreStoredUnset) {
    // The template pressures are set so that the unset used air shows: start 200 and end 70 come
    // back unchanged.
    module.Tables.TemplateValues.PStart = 200;
    module.Tables.TemplateValues.PEnd = 70;
    old::TDiveRec none = old::TDiveRec::Default();
    none.Date = oldtest::Day(1998, 7, 1);
    // Each of these marks must come back unset or as the logbook's mark of none, never as its
    // number.
    none.Immersion = 65535;
    none.Interval = none.DiveTime = none.UsedAir = 65535;
    none.AirTemp = none.TankSize = none.MaxDepth = none.MinTemp = 32767;
    none.Flags = 0x10;
    ASSERT_EQ(ImportPelagrinLogbook(module, writeLogbook({none})), 1)
        << prompts.texts().join('|').toStdString();
    // The date is the one field set, and it is stored as the date value of that day.
    EXPECT_DOUBLE_EQ(diveValue(1, "Date").toDouble(), old::DayToDateValue(none.Date));
    for (const char* column : {"Immersion", "MaxDepth", "DiveTime", "AirTemperature"}) {
        SCOPED_TRACE(column);
        EXPECT_TRUE(diveValue(1, column).isNull()) << diveValue(1, column).toString().toStdString();
    }
    EXPECT_EQ(diveValue(1, "Intvl").toDouble(), -1);
    EXPECT_TRUE(TemperatureNotSet(diveValue(1, "MinWaterTemperature").toDouble()));
    EXPECT_EQ(diveValue(1, "PStart").toDouble(), 200);
    EXPECT_EQ(diveValue(1, "PEnd").toDouble(), 70);
    // Imported again, it is the dive already there.
    EXPECT_EQ(ImportPelagrinLogbook(module, writeLogbook({none})), 0);
    EXPECT_EQ(diveCount(), 1);
}

// Dives so late that their time counter does not fit its column all share the column's bound:
// they are told apart by their date and time instead, and each is found again on the next import.
TEST_F(PelagrinImportTest, DivesBeyondTheCounterRangeAreComparedByDateAndTime) {
    // a and b fall on different days of 2040, and c falls on b's day an hour after b's immersion.
    // All three share the bounded counter and differ only in date and time; d is an ordinary 1998
    // dive.
    old::TDiveRec a = listDive(), b = listDive(), c = listDive(), d = listDive();
    a.Date = oldtest::Day(2040, 1, 1);
    b.Date = oldtest::Day(2040, 1, 2);
    c.Date = oldtest::Day(2040, 1, 2);
    c.Immersion = a.Immersion + 60;
    d.Date = oldtest::Day(1998, 6, 5);
    const QString file = writeLogbook({a, b, c, d});
    EXPECT_EQ(ImportPelagrinLogbook(module, file), 4) << prompts.texts().join('|').toStdString();
    // The second import finds all four again, the three late ones by date and time.
    EXPECT_EQ(ImportPelagrinLogbook(module, file), 0);
    EXPECT_EQ(diveCount(), 4);
}

// A dive whose depth or dive time was edited in the logbook is another dive to the import, which
// adds it again; the user is told which dives were added beside one of the same time and computer.
TEST_F(PelagrinImportTest, ADiveAddedBesideOneOfTheSameTimeAndComputerIsNamed) {
    const QString file = writeLogbook({profileDive(), listDive()});
    // The file is imported once; each case then brings the dive with counter 12345 back to its
    // imported values.
    ASSERT_EQ(ImportPelagrinLogbook(module, file), 2);
    const QString named = QStringLiteral("(1998-06-02 09:00)");
    const struct {
        const char* name;
        const char* change;
        int added;
        bool named;
    } cases[] = {
        {"depth", R"(UPDATE "Dives" SET "MaxDepth" = 21 WHERE "DiveTimeCounter" = 12345)", 1, true},
        {"dive time",
         R"(UPDATE "Dives" SET "DiveTime" = "DiveTime" * 2 WHERE "DiveTimeCounter" = 12345)", 1,
         true},
        {"remarks", R"(UPDATE "Dives" SET "Remarks" = 'Edited' WHERE "DiveTimeCounter" = 12345)", 0,
         false},
        // Another computer's dive of the same time is no news.
        {"computer",
         R"(UPDATE "Dives" SET "DiveComputerNumber" = 99, "MaxDepth" = 30 )"
         R"(WHERE "DiveTimeCounter" = 12345)",
         1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Deletes any copy added by the previous case, keeping the first row with counter 12345;
        // the next statement resets its edited columns so the file matches it again.
        module.Connection.executeScript(R"(DELETE FROM "Dives" WHERE "DiveTimeCounter" = 12345 )"
                                        R"(AND "Idx" > (SELECT MIN("Idx") FROM "Dives" )"
                                        R"(WHERE "DiveTimeCounter" = 12345))");
        module.Connection.executeScript(
            R"(UPDATE "Dives" SET "MaxDepth" = 20, "DiveTime" = 45.0 / 1440, "Remarks" = NULL, )"
            R"("DiveComputerNumber" = 4711 WHERE "DiveTimeCounter" = 12345)");
        // Before the change the file must match, with nothing added.
        ASSERT_EQ(ImportPelagrinLogbook(module, file), 0);
        module.Connection.executeScript(QString::fromLatin1(c.change));
        prompts.clear();
        // An edited depth or dive time makes the file's dive new and warned about. An edited
        // remark still matches. Another computer's dive adds the file's dive without a warning.
        EXPECT_EQ(ImportPelagrinLogbook(module, file), c.added);
        const QStringList warnings = prompts.texts("warning");
        if (!c.named) {
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join('|').toStdString();
            continue;
        }
        ASSERT_EQ(warnings.size(), 1) << prompts.texts().join('|').toStdString();
        EXPECT_TRUE(warnings[0].contains(named)) << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("added as a new dive")))
            << warnings[0].toStdString();
        // The warning names the file the dive was imported from.
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("'dives.log'")))
            << warnings[0].toStdString();
    }
}

TEST_F(PelagrinImportTest, WithoutTheTableFilesTheImportStopsAndLeavesNothing) {
    const QString before = fixture::dump(module.Connection);
    // Without the table files the first dive cannot be made current.
    QTemporaryDir bare;
    // Only the Old library is linked into an empty folder, taken from the current program folder.
    ASSERT_TRUE(
        QFile::link(QDir(AppContext().ProgramFolder()).filePath(QStringLiteral("libOld.so")),
                    QDir(bare.path()).filePath(QStringLiteral("libOld.so"))));
    context.SetProgramFolder(bare.path() + QLatin1Char('/'));
    // The missing table file surfaces as an EMissingTabFile thrown out of the import; returning
    // normally fails the test.
    try {
        ImportPelagrinLogbook(module, writeLogbook({listDive()}));
        ADD_FAILURE() << "no error";
    } catch (const EMissingTabFile& e) {
        EXPECT_STREQ(e.what(), "The file 'PGREAL.TAB' does not exist.");
    }
    // Nothing of the import may remain in the database after the throw.
    EXPECT_EQ(fixture::dump(module.Connection), before);
}

} // namespace

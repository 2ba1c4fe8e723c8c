// Copying dives between logbooks, importing, exporting and converting older logbooks.

#include "core/data/LogbookCopy.h"
#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "core/data/DataModul.h"
#include "platform/dialogs/Prompts.h"
#include "platform/time/DateTime.h"
#include "support/DiveListFixture.h"
#include "support/FileFailures.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

using fixture::column;
using fixture::insert;
using fixture::scalar;
using platform::db::Connection;

namespace {

// The fixture gives each test a default app context and two new logbooks, `src` and `dst`, in a
// temporary folder. Tests that go through ImportLogbook close `src` first, so the copy reads it
// from its file.
class LogbookCopyTest : public ::testing::Test {
protected:
    TAppContext context; // the logbook key comes from its user settings
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        fixture::createLogbook(src, path("src.flb"));
        fixture::createLogbook(dst, path("dst.flb"));
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Runs a script on the source logbook file and closes it again.
    void changeSource(const char* script) const {
        Connection changed;
        changed.open(path("src.flb"), DatabasePassword());
        changed.executeScript(QString::fromLatin1(script));
        changed.close();
    }

    // A source logbook: two dives at two sites, each with a buddy, a marker and a picture.
    void fillSource() {
        insert(src, "Location", {{"Idx", 1}, {"Text", "Egypt"}});
        insert(src, "Location", {{"Idx", 2}, {"Text", "Malta"}});
        insert(src, "Water", {{"Idx", 1}, {"Text", "Salt"}});
        insert(src, "TankType", {{"Idx", 1}, {"Text", "Steel"}});
        insert(src, "TankType", {{"Idx", 2}, {"Text", "Alu"}});
        insert(src, "Site",
               {{"Idx", 1},
                {"Text", "Reef"},
                {"LocationIdx", 1},
                {"WaterIdx", 1},
                {"PlatformIdx", 1},
                {"BottomIdx", 1}});
        insert(src, "Site", {{"Idx", 2}, {"Text", "Wall"}, {"LocationIdx", 2}, {"WaterIdx", 1}});
        insert(src, "Platform", {{"Idx", 1}, {"Text", "Boat"}});
        insert(src, "Bottom", {{"Idx", 1}, {"Text", "Sand"}});
        insert(src, "Tank", {{"Idx", 1}, {"Text", "T12"}, {"TankTypeIdx", 1}, {"Volume", 12.0}});
        insert(src, "Tank", {{"Idx", 2}, {"Text", "T10"}, {"TankTypeIdx", 2}, {"Volume", 10.0}});
        insert(src, "Suit", {{"Idx", 1}, {"Text", "Straße"}});
        insert(src, "Weather", {{"Idx", 1}, {"Text", "Sunny"}});
        insert(src, "Buddy", {{"Idx", 1}, {"Text", "Ann"}});
        insert(src, "Buddy", {{"Idx", 2}, {"Text", "Bob"}});
        insert(src, "Wreck", {{"Idx", 1}, {"Text", "Thistle"}, {"SiteIdx", 2}});
        // The empty picture is what turns into "No picture" in the destination.
        insert(src, "WreckPictures", {{"WreckIdx", 1}, {"Picture", ""}});
        insert(src, "UserName", {{"Text", "Owner"}, {"City", "Bern"}});
        for (int n = 1; n <= 2; ++n) {
            // insert returns the new row's key, which the relation, marker and picture rows of
            // that dive use as DiveIdx.
            const qint64 d = insert(src, "Dives",
                                    {{"DiveNumber", n},
                                     {"Date", 9000.0 + n},
                                     {"Immersion", 0.5},
                                     {"DiveTime", 0.03},
                                     {"MaxDepth", 20.0 + n},
                                     {"DiveComputerNumber", 77},
                                     {"DiveTimeCounter", 1000 * n},
                                     {"SiteIdx", n},
                                     {"SuitIdx", 1},
                                     {"WeatherIdx", 1},
                                     {"Tank1Idx", n},
                                     {"Tank2Idx", QVariant()}});
            insert(src, "BuddyRelation", {{"DiveIdx", d}, {"Idx", n}});
            insert(src, "FishRelation", {{"DiveIdx", d}, {"Idx", 1}, {"Amount", 5}});
            insert(src, "Marker", {{"DiveIdx", d}, {"Idx", 100}, {"Text", "m"}});
            insert(src, "DivePictures", {{"DiveIdx", d}, {"Picture", "/p.jpg"}});
        }
        // Fish is written after its FishRelation rows, so the copy cannot depend on the order rows
        // were written.
        insert(src, "Fish", {{"Idx", 1}, {"Text", "Nemo"}});
    }

    QTemporaryDir dir;
    Connection src, dst;
};

TEST_F(LogbookCopyTest, ImportingTwiceAddsOnce) {
    fillSource();
    // An owner row with empty text in the destination is filled from the source's owner.
    insert(dst, "UserName", {{"Text", ""}});
    src.close();
    std::int32_t last = 0;
    // `last` receives the highest key among the dives added.
    EXPECT_EQ(ImportLogbook(dst, path("src.flb"), &last), 2);
    EXPECT_EQ(last, scalar(dst, "SELECT MAX(Idx) FROM Dives").toInt());
    // The dump after the first import must equal the one after the second: a repeat import changes
    // no row at all.
    const QString once = fixture::dump(dst);
    EXPECT_EQ(ImportLogbook(dst, path("src.flb")), 0);
    EXPECT_EQ(fixture::dump(dst), once);

    EXPECT_EQ(scalar(dst, "SELECT COUNT(*) FROM Dives").toInt(), 2);
    EXPECT_EQ(scalar(dst, "SELECT COUNT(*) FROM BuddyRelation").toInt(), 2);
    EXPECT_EQ(scalar(dst, "SELECT COUNT(*) FROM Marker").toInt(), 2);
    EXPECT_EQ(column(dst, "SELECT Amount FROM FishRelation"), QStringList({"5", "5"}));
    // The empty wreck picture arrives as "No picture".
    EXPECT_EQ(column(dst, "SELECT Picture FROM WreckPictures"), QStringList({"No picture"}));
    EXPECT_EQ(scalar(dst, "SELECT Text || City FROM UserName").toString(), "OwnerBern");
    // Links follow the new keys.
    EXPECT_EQ(column(dst, "SELECT Site.Text || '/' || Location.Text || '/' || Tank.Text FROM "
                          "Dives JOIN Site ON Site.Idx = Dives.SiteIdx JOIN Location ON "
                          "Location.Idx = Site.LocationIdx JOIN Tank ON Tank.Idx = Dives.Tank1Idx "
                          "ORDER BY DiveNumber"),
              QStringList({"Reef/Egypt/T12", "Wall/Malta/T10"}));
    // The NULL second tank of each dive arrives as the not-set row "---".
    EXPECT_EQ(column(dst, "SELECT Tank.Text FROM Dives JOIN Tank ON Tank.Idx = Dives.Tank2Idx"),
              QStringList({"---", "---"}));
    // A site without platform: the not-set one.
    EXPECT_EQ(column(dst, "SELECT Platform.Text FROM Site JOIN Platform ON Platform.Idx = "
                          "Site.PlatformIdx ORDER BY Site.Text"),
              QStringList({"Boat", "---"}));
}

// A dive of the file taken as one already in the logbook (same counter, depth, time and
// computer) stays left out, but when its record differs the user is told which dives were left
// out; the very same record is no news.
TEST_F(LogbookCopyTest, AKnownDiveWhoseRecordDiffersIsNamed) {
    fillSource();
    // Site 3 exists only so the "site" case has another site to move dive 2 to.
    insert(src, "Site", {{"Idx", 3}, {"Text", "Cave"}, {"LocationIdx", 1}, {"WaterIdx", 1}});
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    // ReadProgress gives no progress object, so these imports run without one.
    context.ReadProgress = [] { return std::unique_ptr<IReadProgress>(); };
    src.close();
    ASSERT_EQ(ImportLogbook(dst, path("src.flb")), 2);
    // The second, unchanged import adds nothing and shows no prompt of any kind.
    EXPECT_EQ(ImportLogbook(dst, path("src.flb")), 0);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    // The warning names a dive by number and date, here 9002 + 0.5 immersion, formatted down to
    // the minute.
    const QString dive2 = QStringLiteral("dive 2 (") +
                          DateTimeOfDay(9002.5).toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
                          QLatin1Char(')');
    // Rows that hang on the dive count as its record, compared by what they hold; their keys
    // are each logbook's own.
#define DIVE2 "(SELECT Idx FROM Dives WHERE DiveNumber = 2)"
    const struct {
        const char* name;
        const char* change;
        const char* undo;
        // Defaults to true; only the last two cases, where the record is the same in content,
        // expect no warning.
        bool named = true;
    } cases[] = {
        {"remarks", "UPDATE Dives SET Remarks = 'Changed' WHERE DiveNumber = 2",
         "UPDATE Dives SET Remarks = NULL WHERE DiveNumber = 2"},
        {"air temperature", "UPDATE Dives SET AirTemperature = 25 WHERE DiveNumber = 2",
         "UPDATE Dives SET AirTemperature = NULL WHERE DiveNumber = 2"},
        {"site", "UPDATE Dives SET SiteIdx = 3 WHERE DiveNumber = 2",
         "UPDATE Dives SET SiteIdx = 2 WHERE DiveNumber = 2"},
        {"buddy added", "INSERT INTO BuddyRelation (DiveIdx, Idx) VALUES (" DIVE2 ", 1)",
         "DELETE FROM BuddyRelation WHERE Idx = 1 AND DiveIdx = " DIVE2},
        {"buddy replaced", "UPDATE BuddyRelation SET Idx = 1 WHERE DiveIdx = " DIVE2,
         "UPDATE BuddyRelation SET Idx = 2 WHERE DiveIdx = " DIVE2},
        {"buddy removed", "DELETE FROM BuddyRelation WHERE DiveIdx = " DIVE2,
         "INSERT INTO BuddyRelation (DiveIdx, Idx) VALUES (" DIVE2 ", 2)"},
        {"gear",
         "INSERT INTO Gear (Idx, Text) VALUES (5, 'Lamp'); "
         "INSERT INTO GearRelation (DiveIdx, Idx) VALUES (" DIVE2 ", 5)",
         "DELETE FROM GearRelation; DELETE FROM Gear"},
        {"activity",
         "INSERT INTO Activity (Idx, Text) VALUES (5, 'Night'); "
         "INSERT INTO ActivityRelation (DiveIdx, Idx) VALUES (" DIVE2 ", 5)",
         "DELETE FROM ActivityRelation; DELETE FROM Activity"},
        {"type",
         "INSERT INTO Type (Idx, Text) VALUES (5, 'Deep'); "
         "INSERT INTO TypeRelation (DiveIdx, Idx) VALUES (" DIVE2 ", 5)",
         "DELETE FROM TypeRelation; DELETE FROM Type"},
        {"fish amount", "UPDATE FishRelation SET Amount = 6 WHERE DiveIdx = " DIVE2,
         "UPDATE FishRelation SET Amount = 5 WHERE DiveIdx = " DIVE2},
        {"marker text", "UPDATE Marker SET Text = 'n' WHERE DiveIdx = " DIVE2,
         "UPDATE Marker SET Text = 'm' WHERE DiveIdx = " DIVE2},
        {"marker added", "INSERT INTO Marker (DiveIdx, Idx, Text) VALUES (" DIVE2 ", 101, 'Turn')",
         "DELETE FROM Marker WHERE Idx = 101"},
        {"picture", "UPDATE DivePictures SET Picture = '/q.jpg' WHERE DiveIdx = " DIVE2,
         "UPDATE DivePictures SET Picture = '/p.jpg' WHERE DiveIdx = " DIVE2},
        // The same rows under other keys, or a name in other letters that merges with it.
        {"keys",
         "UPDATE Buddy SET Idx = 9 WHERE Idx = 2; UPDATE BuddyRelation SET Idx = 9 "
         "WHERE Idx = 2; UPDATE Marker SET Idx = 555",
         "UPDATE Buddy SET Idx = 2 WHERE Idx = 9; UPDATE BuddyRelation SET Idx = 2 "
         "WHERE Idx = 9; UPDATE Marker SET Idx = 100",
         false},
        {"letter case", "UPDATE Buddy SET Text = 'BOB' WHERE Idx = 2",
         "UPDATE Buddy SET Text = 'Bob' WHERE Idx = 2", false},
    };
#undef DIVE2
    // Each case changes the source, imports again, and undoes the change, so the next case meets
    // only its own change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        changeSource(c.change);
        prompts.clear();
        // A changed known dive is still not added: 0 comes back in every case.
        EXPECT_EQ(ImportLogbook(dst, path("src.flb")), 0);
        const QStringList warnings = prompts.texts("warning");
        if (!c.named) {
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join('|').toStdString();
            changeSource(c.undo);
            continue;
        }
        ASSERT_EQ(warnings.size(), 1) << prompts.texts().join('|').toStdString();
        EXPECT_TRUE(warnings[0].contains(dive2)) << warnings[0].toStdString();
        // Dive 1 is unchanged, so it must not be named beside dive 2.
        EXPECT_FALSE(warnings[0].contains(QStringLiteral("dive 1 "))) << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("'src.flb'"))) << warnings[0].toStdString();
        changeSource(c.undo);
    }
    // Exporting into a logbook that holds the dive with other values or rows tells the same.
    for (const auto* c : {&cases[0], &cases[3]}) {
        SCOPED_TRACE(c->name);
        Connection changed;
        // The export reads from an open connection; `src` was closed, so a new one is opened on
        // the same file.
        changed.open(path("src.flb"), DatabasePassword());
        changed.executeScript(QString::fromLatin1(c->change));
        prompts.clear();
        EXPECT_EQ(ExportDivesToLogbook(changed, path("dst.flb"), std::nullopt,
                                       qEnvironmentVariable("FL_BIN_DIR")),
                  0);
        const QStringList warnings = prompts.texts("warning");
        ASSERT_EQ(warnings.size(), 1) << prompts.texts().join('|').toStdString();
        EXPECT_TRUE(warnings[0].contains(dive2)) << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("'dst.flb'"))) << warnings[0].toStdString();
        changed.executeScript(QString::fromLatin1(c->undo));
    }
    // Only the new site row the copy merges in; the dive itself is kept as it was.
    EXPECT_EQ(scalar(dst, "SELECT COUNT(*) FROM Dives").toInt(), 2);
    EXPECT_EQ(scalar(dst, "SELECT COUNT(*) FROM Dives WHERE Remarks IS NOT NULL OR "
                          "AirTemperature IS NOT NULL")
                  .toInt(),
              0);
}

// A dive of the file whose depth or dive time was edited is another dive to the copy and is added,
// but the user is told which dives were added although one of the same time and computer is there.
TEST_F(LogbookCopyTest, ADiveAddedBesideOneOfTheSameTimeAndComputerIsNamed) {
    fillSource();
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    context.ReadProgress = [] { return std::unique_ptr<IReadProgress>(); };
    src.close();
    ASSERT_EQ(ImportLogbook(dst, path("src.flb")), 2);
    const QString dive2 = QStringLiteral("dive 2 (") +
                          DateTimeOfDay(9002.5).toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
                          QLatin1Char(')');
    // The changes are never undone, so dive 2 in the source carries each earlier change too and is
    // a new dive in every case; each import adds exactly 1.
    const struct {
        const char* name;
        const char* change;
        bool named;
    } cases[] = {
        {"depth", "UPDATE Dives SET MaxDepth = MaxDepth + 1 WHERE DiveNumber = 2", true},
        {"dive time", "UPDATE Dives SET DiveTime = DiveTime * 2 WHERE DiveNumber = 2", true},
        // Another computer's dive at the same time is no news.
        {"computer",
         "UPDATE Dives SET DiveComputerNumber = 99999, MaxDepth = MaxDepth + 3 "
         "WHERE DiveNumber = 2",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        changeSource(c.change);
        prompts.clear();
        EXPECT_EQ(ImportLogbook(dst, path("src.flb")), 1);
        const QStringList warnings = prompts.texts("warning");
        if (!c.named) {
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join('|').toStdString();
            continue;
        }
        ASSERT_EQ(warnings.size(), 1) << prompts.texts().join('|').toStdString();
        EXPECT_TRUE(warnings[0].contains(dive2)) << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("added"))) << warnings[0].toStdString();
        EXPECT_FALSE(warnings[0].contains(QStringLiteral("dive 1 "))) << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("'src.flb'"))) << warnings[0].toStdString();
    }
}

// A dive with no computer number (as the Palm import stores it) is the same dive as one whose
// number is unset or 0 in the other logbook: either way it is known, not added again, and no news.
TEST_F(LogbookCopyTest, ADiveWithoutComputerNumberIsKnown) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    context.ReadProgress = [] { return std::unique_ptr<IReadProgress>(); };
    // The three cases: unset in both, unset in the destination and 0 in the file, 0 in the
    // destination and unset in the file.
    const struct {
        QVariant there, file;
    } cases[] = {{QVariant(), QVariant()}, {QVariant(), 0}, {0, QVariant()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("there %1, file %2")
                         .arg(c.there.isNull() ? "unset" : "0", c.file.isNull() ? "unset" : "0")
                         .toStdString());
        // Both logbooks lose their dives so each case starts with one dive on each side.
        dst.executeScript(QStringLiteral("DELETE FROM Dives"));
        src.executeScript(QStringLiteral("DELETE FROM Dives"));
        const auto dive = [](Connection& db, const QVariant& number) {
            insert(db, "Dives",
                   {{"DiveNumber", 1},
                    {"Date", 9001.0},
                    {"Immersion", 0.5},
                    {"DiveTime", 0.03},
                    {"MaxDepth", 21.0},
                    {"DiveComputerNumber", number},
                    {"DiveTimeCounter", 1000}});
        };
        dive(dst, c.there);
        dive(src, c.file);
        // The source is closed for the import and opened again at the end of the loop for the next
        // case's changes.
        src.close();
        prompts.clear();
        EXPECT_EQ(ImportLogbook(dst, path("src.flb")), 0);
        EXPECT_EQ(scalar(dst, "SELECT COUNT(*) FROM Dives").toInt(), 1);
        EXPECT_TRUE(prompts.texts("warning").isEmpty()) << prompts.texts().join('|').toStdString();
        src.open(path("src.flb"), DatabasePassword());
    }
}
TEST_F(LogbookCopyTest, MergesNamesAndFillsEmptyOnes) {
    fillSource();
    // STRASSE in the destination and Straße in the source are taken as one suit, so no new suit
    // row is added.
    insert(dst, "Suit", {{"Idx", 5}, {"Text", "STRASSE"}});
    // An empty weather name in the source does not merge with the destination's "--".
    src.executeScript("UPDATE Weather SET Text = ''");
    insert(dst, "Weather", {{"Idx", 1}, {"Text", "--"}});
    insert(dst, "Buddy", {{"Idx", 1}, {"Text", "ann"}});
    insert(dst, "Gear", {{"Idx", 1}, {"Text", "Fins"}, {"DefaultItem", false}});
    insert(src, "Gear", {{"Idx", 1}, {"Text", "FINS"}, {"DefaultItem", true}});
    insert(src, "GearRelation", {{"DiveIdx", 1}, {"Idx", 1}});
    // CopyDives works on two open connections directly, without files or prompts.
    const TCopyResult r = CopyDives(src, dst, {});
    EXPECT_EQ(r.Added, 2);
    EXPECT_EQ(column(dst, "SELECT Text FROM Suit"), QStringList({"STRASSE"}));
    // The dives point at the destination's suit key 5, not the source's 1.
    EXPECT_EQ(column(dst, "SELECT DISTINCT SuitIdx FROM Dives"), QStringList({"5"}));
    EXPECT_EQ(column(dst, "SELECT Text FROM Weather ORDER BY Idx"), QStringList({"--", "---"}));
    // "Ann" merges with "ann" and keeps the destination's spelling; "Bob" is added.
    EXPECT_EQ(column(dst, "SELECT Text FROM Buddy ORDER BY Idx"), QStringList({"ann", "Bob"}));
    // The merged gear row takes DefaultItem from the source (true), while its text stays "Fins".
    EXPECT_EQ(scalar(dst, "SELECT DefaultItem FROM Gear").toInt(), 1);
    EXPECT_EQ(scalar(dst, "SELECT COUNT(*) FROM Gear").toInt(), 1);
}

TEST_F(LogbookCopyTest, ExportingOneDiveBringsWhatItRefersTo) {
    fillSource();
    insert(src, "Location", {{"Idx", 3}, {"Text", "Unused"}});
    const QString target = path("out.flb");
    const QString programFolder = qEnvironmentVariable("FL_BIN_DIR");
    // The open logbook under another name is the same file; a name differing in case is not.
    ASSERT_TRUE(QFile::link(path("src.flb"), path("alias.flb")));
    EXPECT_EQ(ExportDivesToLogbook(src, path("alias.flb"), std::nullopt, programFolder), 0);
    // SRC.flb differs only in case; where the file system tells case apart it is a new file and
    // gets both dives.
    EXPECT_EQ(ExportDivesToLogbook(src, path("SRC.flb"), std::nullopt, programFolder), 2);

    // Only dive key 1 is selected: Reef, tank T12, buddy Ann.
    EXPECT_EQ(ExportDivesToLogbook(src, target, std::vector<std::int32_t>{1}, programFolder), 1);
    Connection out;
    out.open(target, DatabasePassword());
    EXPECT_EQ(scalar(out, "SELECT COUNT(*) FROM Dives").toInt(), 1);
    // Every location, water and tank type any site or tank uses; only this dive's site and tank.
    EXPECT_EQ(column(out, "SELECT Text FROM Location ORDER BY Text"),
              QStringList({"Egypt", "Malta"}));
    EXPECT_EQ(column(out, "SELECT Text FROM TankType ORDER BY Text"),
              QStringList({"---", "Alu", "Steel"}));
    EXPECT_EQ(column(out, "SELECT Text FROM Site"), QStringList({"Reef"}));
    EXPECT_EQ(column(out, "SELECT Text FROM Tank ORDER BY Text"), QStringList({"---", "T12"}));
    EXPECT_EQ(column(out, "SELECT Text FROM Buddy"), QStringList({"Ann"}));
    // The wreck belongs to site 2, which is not exported.
    EXPECT_EQ(scalar(out, "SELECT COUNT(*) FROM Wreck").toInt(), 0);
    EXPECT_EQ(scalar(out, "SELECT COUNT(*) FROM UserName").toInt(), 0); // no owner copy
}

// A selection of more dives than one statement may name, each with its own site, buddy relation
// and marker: every key list of the copy holds them all.
TEST_F(LogbookCopyTest, CopyingMoreDivesThanOneStatementNames) {
    // Sites 1..1200, each with a dive of the same key, buddy 7 and a marker, so every key list of
    // the copy grows with the selection.
    src.executeScript(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n )"
                      R"(WHERE i < 1200) )"
                      R"(INSERT INTO Site (Idx, Text) SELECT i, 'S' || i FROM n;)"
                      R"(INSERT INTO Buddy (Idx, Text) VALUES (7, 'Ann');)"
                      R"(INSERT INTO Dives (Idx, DiveNumber, Date, DiveTimeCounter, SiteIdx) )"
                      R"(SELECT Idx, Idx, 9000 + Idx, Idx, Idx FROM Site;)"
                      R"(INSERT INTO BuddyRelation (DiveIdx, Idx) SELECT Idx, 7 FROM Dives;)"
                      R"(INSERT INTO Marker (DiveIdx, Idx, Text) SELECT Idx, 1, 'm' FROM Dives)");
    std::vector<std::int32_t> selection;
    // Keys 1200 down to 101 give 1100 dives, listed in falling order.
    for (std::int32_t i = 1200; i > 100; --i) // not in key order
        selection.push_back(i);
    const TCopyResult r = CopyDives(src, dst, {.Selection = selection});
    EXPECT_EQ(r.Added, 1100);
    // Each copied dive must still reach the site named after its counter, which holds only if the
    // site keys were mapped one by one.
    EXPECT_EQ(scalar(dst, "SELECT COUNT(*) FROM Dives d JOIN Site s ON s.Idx = d.SiteIdx "
                          "WHERE s.Text = 'S' || d.DiveTimeCounter AND d.DiveTimeCounter > 100")
                  .toInt(),
              1100);
    EXPECT_EQ(scalar(dst, "SELECT COUNT(*) FROM Site WHERE Text LIKE 'S%'").toInt(), 1100);
    EXPECT_EQ(scalar(dst, "SELECT COUNT(*) FROM BuddyRelation r JOIN Buddy b ON b.Idx = r.Idx "
                          "WHERE b.Text = 'Ann'")
                  .toInt(),
              1100);
    EXPECT_EQ(
        scalar(dst, "SELECT COUNT(*) FROM Marker m JOIN Dives d ON d.Idx = m.DiveIdx").toInt(),
        1100);
}

TEST_F(LogbookCopyTest, DanglingAndMissingLinks) {
    // Site 42 does not exist in the source.
    const qint64 d = insert(src, "Dives", {{"DiveNumber", 4}, {"Date", 9000.0}, {"SiteIdx", 42}});
    insert(src, "BuddyRelation", {{"DiveIdx", d}, {"Idx", 99}}); // a buddy that is gone
    // The destination already has dive 7, dated earlier, so the copied dive must come after it.
    insert(dst, "Dives", {{"DiveNumber", 7}, {"Date", 100.0}});
    CopyDives(src, dst, {});
    // A site that was collected but is missing in the source maps to 0.
    EXPECT_EQ(column(dst, "SELECT SiteIdx FROM Dives ORDER BY Date"), QStringList({"", "0"}));
    // A link never collected goes to the not-set row.
    EXPECT_EQ(column(dst, "SELECT Buddy.Text FROM BuddyRelation JOIN Buddy ON Buddy.Idx = "
                          "BuddyRelation.Idx"),
              QStringList({"---"}));
    // Missing links get the not-set rows and values; numbers run on in date order.
    EXPECT_EQ(column(dst, "SELECT DiveNumber FROM Dives ORDER BY Date"), QStringList({"7", "8"}));
    // With no suit, DesatBefore or computer number, the dive gets the not-set suit and the default
    // values, joined into one string here.
    EXPECT_EQ(scalar(dst, "SELECT Suit.Text || DesatBefore || DiveComputerNumber FROM Dives "
                          "JOIN Suit ON Suit.Idx = Dives.SuitIdx")
                  .toString(),
              "----10000.00");
    // With no counter given, one is derived from Date: floor((9000 − 36526) × 172800 + 0.5) =
    // −4756492800.
    EXPECT_EQ(scalar(dst, "SELECT DiveTimeCounter FROM Dives WHERE DiveNumber = 8").toLongLong(),
              qint64(std::floor((9000.0 - 36526) * 172800 + 0.5)));
}

// Whatever the order of the relation rows, a valid link keeps its row and one to a missing row
// goes to the not-set row.
TEST_F(LogbookCopyTest, RelationToAMissingRowGoesToTheNotSetRow) {
    // Dives 1 and 3 link to buddies that exist, dives 2 and 4 to keys 99 and 98, which do not.
    const int buddyOfDive[] = {1, 99, 2, 98};
    // Four orders of writing the relation rows, so the result cannot depend on which row comes
    // first.
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3}, {1, 0, 2, 3}, {3, 2, 1, 0}, {1, 3, 0, 2}};
    for (size_t o = 0; o < orders.size(); ++o) {
        Connection s, d;
        // Each order gets its own pair of files, so no case sees rows of another.
        fixture::createLogbook(s, path("s") + QString::number(o));
        fixture::createLogbook(d, path("d") + QString::number(o));
        // Buddy key 1 is "Zoe" in the destination, so the source's Ann must get a new key rather
        // than join Zoe.
        insert(d, "Buddy", {{"Idx", 1}, {"Text", "Zoe"}});
        insert(s, "Buddy", {{"Idx", 1}, {"Text", "Ann"}});
        insert(s, "Buddy", {{"Idx", 2}, {"Text", "Bob"}});
        std::vector<qint64> dives;
        for (int n = 1; n <= 4; ++n)
            dives.push_back(insert(
                s, "Dives", {{"DiveNumber", n}, {"Date", 9000.0 + n}, {"DiveTimeCounter", n}}));
        for (const int i : orders[o])
            insert(s, "BuddyRelation", {{"DiveIdx", dives[size_t(i)]}, {"Idx", buddyOfDive[i]}});
        CopyDives(s, d, {});
        EXPECT_EQ(column(d, "SELECT Dives.DiveNumber || Buddy.Text FROM BuddyRelation JOIN Dives "
                            "ON Dives.Idx = BuddyRelation.DiveIdx LEFT JOIN Buddy ON Buddy.Idx = "
                            "BuddyRelation.Idx ORDER BY Dives.DiveNumber"),
                  QStringList({"1Ann", "2---", "3Bob", "4---"}))
            << o;
    }
}

// A progress display that throws once the position reaches 60 and records whether it was hidden.
class ThrowingProgress : public IReadProgress {
public:
    void SetMaximum(int) override {}
    void SetPosition(int p) override {
        if (p >= 60)
            throw std::runtime_error("injected failure");
    }
    void StepIt() override {}
    void ShowProgress() override {}
    void HideProgress() override { hidden = true; }
    bool hidden = false;
};

TEST_F(LogbookCopyTest, FailureInTheMiddleLeavesTheDestinationUnchanged) {
    fillSource();
    // Dives 3 to 6 make six dives in all, so the copy has more work to report progress on.
    for (int n = 3; n <= 6; ++n)
        insert(src, "Dives", {{"DiveNumber", n}, {"Date", 9000.0 + n}, {"DiveTimeCounter", n}});
    insert(dst, "Suit", {{"Idx", 1}, {"Text", "Mine"}});
    const QString before = fixture::dump(dst);
    ThrowingProgress progress;
    TCopyOptions options;
    options.Progress = &progress;
    EXPECT_THROW(CopyDives(src, dst, options), std::runtime_error);
    // The progress display is hidden even when the copy ends in an exception.
    EXPECT_TRUE(progress.hidden);
    // No transaction is left open and the dump is unchanged: the whole copy was rolled back.
    EXPECT_FALSE(dst.inTransaction());
    EXPECT_EQ(fixture::dump(dst), before);

    // Through the import command: the message shows and -1 comes back.
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    // Each import gets a fresh throwing progress display through the context.
    context.ReadProgress = [] { return std::make_unique<ThrowingProgress>(); };
    src.close();
    EXPECT_EQ(ImportLogbook(dst, path("src.flb")), -1);
    // The exception's text becomes the one error shown, and -1 is returned.
    EXPECT_EQ(prompts.texts("error"), QStringList({"injected failure"}));
    EXPECT_EQ(fixture::dump(dst), before);
}

// An export whose target cannot be written says so, naming the file and the failure, and leaves
// no new file behind: a new file in a read-only folder, an existing read-only logbook, and a
// target that grows past what the disk takes.
TEST_F(LogbookCopyTest, AnExportThatCannotWriteNamesTheFile) {
    fillSource();
    const QString programFolder = qEnvironmentVariable("FL_BIN_DIR");
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    context.ReadProgress = [] { return std::unique_ptr<IReadProgress>(); };
    ASSERT_TRUE(QDir(dir.path()).mkdir("shut"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("open"));
    {
        Connection readOnly;
        fixture::createLogbook(readOnly, path("open/kept.flb"));
    }
    {
        Connection grown;
        fixture::createLogbook(grown, path("open/grow.flb"));
    }
    const QString kept = path("open/kept.flb"), grow = path("open/grow.flb");
    // kept.flb is read-only, grow.flb writable, and the folders "shut" (no writing) and "open" and
    // the temporary folder (writable by all).
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(grow).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("shut")).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("open")).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const struct {
        const char* name;
        QString target;
        qint64 limit;
    } cases[] = {
        {"read-only folder", path("shut/new.flb"), 0},
        {"read-only logbook", kept, 0},
        {"full disk, new file", path("open/big.flb"), 4096},
        {"full disk, logbook there", grow, 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        int added = 0;
        {
            // Both guards live only inside these braces, so they end before the checks below.
            const fixtures::TAsOtherUser other;
            std::optional<fixtures::TFileSizeLimit> full;
            if (c.limit > 0)
                full.emplace(rlim_t(c.limit));
            added = ExportDivesToLogbook(src, c.target, std::nullopt, programFolder);
        }
        EXPECT_EQ(added, -1);
        const QStringList errors = prompts.texts("error");
        EXPECT_EQ(errors.size(), 1) << prompts.texts().join('|').toStdString();
        // The one error must contain the target's file name, e.g. "new.flb".
        EXPECT_TRUE(errors.value(0).contains(QFileInfo(c.target).fileName()))
            << errors.value(0).toStdString();
        EXPECT_TRUE(prompts.texts("information").isEmpty());
        // A failed export leaves no new file behind; only the two logbooks that existed before are
        // still there.
        EXPECT_EQ(QFileInfo::exists(c.target), c.target == kept || c.target == grow);
    }
    // The existing logbooks must not have taken any of the dives.
    for (const QString& existing : {kept, grow}) {
        Connection out;
        out.open(existing, DatabasePassword());
        EXPECT_EQ(scalar(out, "SELECT COUNT(*) FROM Dives").toInt(), 0);
    }
}

// A logbook of version 0.6000: tanks as size, pressure and type per dive, "Defaultgear", no
// platforms or bottoms, no template dive.
const char* const kOlderSchema = R"(
CREATE TABLE Dives (Idx INTEGER PRIMARY KEY, DiveNumber INTEGER, Date DOUBLE, Immersion DOUBLE,
  DiveTime DOUBLE, MaxDepth DOUBLE, DiveComputerNumber INTEGER, DiveComputerType INTEGER,
  DiveTimeCounter INTEGER, Log BLOB, Profile BLOB, SiteIdx INTEGER, SuitIdx INTEGER,
  WeatherIdx INTEGER, SurfaceIdx INTEGER, UnderwaterIdx INTEGER, TankSize DOUBLE,
  TankPressure DOUBLE, Tank1TypeIdx INTEGER, TankSize2 DOUBLE, TankPressure2 DOUBLE,
  Tank2TypeIdx INTEGER, DesatBefore DOUBLE, DesatAfter DOUBLE, NoFly DOUBLE, Remarks LONGTEXT);
CREATE TABLE Site (Idx INTEGER PRIMARY KEY, Text VARCHAR(50), LocationIdx INTEGER,
  WaterIdx INTEGER);
CREATE TABLE Location (Idx INTEGER PRIMARY KEY, Text VARCHAR(50));
CREATE TABLE Water (Idx INTEGER PRIMARY KEY, Text VARCHAR(20));
CREATE TABLE Suit (Idx INTEGER PRIMARY KEY, Text VARCHAR(50));
CREATE TABLE Weather (Idx INTEGER PRIMARY KEY, Text VARCHAR(50));
CREATE TABLE TankType (Idx INTEGER PRIMARY KEY, Text VARCHAR(50));
CREATE TABLE Gear (Idx INTEGER PRIMARY KEY, Text VARCHAR(50), Defaultgear BOOLEAN);
CREATE TABLE GearRelation (DiveIdx INTEGER, Idx INTEGER);
CREATE TABLE Marker (DiveIdx INTEGER, Idx INTEGER, Text VARCHAR(50), XPosition DOUBLE);
CREATE TABLE UserName (Idx INTEGER PRIMARY KEY, Text VARCHAR(50), City VARCHAR(20));
CREATE TABLE Fathomlog (SWVersion INTEGER);
INSERT INTO Fathomlog VALUES (6000);
)";

// Suits "Wet" and "wet" stay two rows, "Unused" is referenced by no dive, and dive 2 has no suit.
// Gear has Defaultgear 1 and NULL. The Wreck table is added after the schema, with wreck 2 on site
// 9, which does not exist.
void makeOlderLogbook(const QString& old) {
    {
        Connection db;
        fixture::createLogbook(db, old, QString::fromLatin1(kOlderSchema));
        insert(db, "Location", {{"Idx", 1}, {"Text", "Red Sea"}});
        insert(db, "Water", {{"Idx", 1}, {"Text", "Salt"}});
        insert(db, "Site", {{"Idx", 1}, {"Text", "Reef"}, {"LocationIdx", 1}, {"WaterIdx", 1}});
        insert(db, "Suit", {{"Idx", 1}, {"Text", "Wet"}});
        insert(db, "Suit", {{"Idx", 2}, {"Text", "wet"}}); // same name, kept as a row
        insert(db, "Suit", {{"Idx", 3}, {"Text", "Unused"}});
        insert(db, "TankType", {{"Idx", 1}, {"Text", "Steel"}});
        insert(db, "Gear", {{"Idx", 1}, {"Text", "Fins"}, {"Defaultgear", 1}});
        insert(db, "Gear", {{"Idx", 2}, {"Text", "Lamp"}, {"Defaultgear", QVariant()}});
        insert(db, "UserName", {{"Idx", 1}, {"Text", "Old Owner"}, {"City", "Basel"}});
        insert(db, "Dives",
               {{"Idx", 1},
                {"DiveNumber", 1},
                {"Date", 36000.0},
                {"Immersion", 0.5},
                {"MaxDepth", 18.0},
                {"SiteIdx", 1},
                {"SuitIdx", 2},
                {"TankSize", 12.0},
                {"TankPressure", 200.0},
                {"Tank1TypeIdx", 1},
                {"Log", QByteArray("\x00\x01"
                                   "Format92",
                                   10)}});
        insert(db, "Dives",
               {{"Idx", 2},
                {"DiveNumber", 2},
                {"Date", 36001.0},
                {"MaxDepth", 18.0},
                {"TankSize", 12.0},
                {"TankPressure", 200.0},
                {"Tank1TypeIdx", 1}});
        insert(db, "GearRelation", {{"DiveIdx", 1}, {"Idx", 1}});
        insert(db, "Marker", {{"DiveIdx", 2}, {"Idx", 100}, {"Text", "m"}});
        db.executeScript("CREATE TABLE Wreck (Idx INTEGER PRIMARY KEY, SiteIdx INTEGER, "
                         "Text VARCHAR(50))");
        insert(db, "Wreck", {{"Idx", 1}, {"SiteIdx", 1}, {"Text", "Kept"}});
        insert(db, "Wreck", {{"Idx", 2}, {"SiteIdx", 9}, {"Text", "Lost site"}});
    }
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives an empty array, so a missing backup never compares equal
    // to the original bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(LogbookCopyTest, ConvertingAnOlderLogbookKeepsEveryRow) {
    const QString old = path("old.flb");
    makeOlderLogbook(old);
    const QByteArray bytes = fileBytes(old);
    // The destination is closed so the conversion can write dst.flb itself.
    dst.close();

    ConvertLogbookInto(old, path("dst.flb"));

    Connection out;
    out.open(path("dst.flb"), DatabasePassword());
    // Every suit row keeps its key and text, including the unused one and both spellings of wet; a
    // not-set row "---" follows them.
    EXPECT_EQ(column(out, "SELECT Text FROM Suit ORDER BY Idx"),
              QStringList({"Wet", "wet", "Unused", "---"}));
    // Defaultgear becomes DefaultItem, and NULL stays NULL, so "Lamp/" shows an empty value.
    EXPECT_EQ(column(out, "SELECT Text || '/' || ifnull(DefaultItem, '') FROM Gear ORDER BY Idx"),
              QStringList({"Fins/1", "Lamp/"}));
    EXPECT_EQ(column(out, "SELECT Text || City FROM UserName"), QStringList({"Old OwnerBasel"}));
    EXPECT_EQ(scalar(out, "SELECT COUNT(*) FROM GearRelation").toInt(), 1);
    EXPECT_EQ(scalar(out, "SELECT COUNT(*) FROM Marker").toInt(), 1);
    // The wreck on the missing site 9 is kept and points at the not-set site.
    EXPECT_EQ(column(out, "SELECT Wreck.Text || '/' || Site.Text FROM Wreck JOIN Site ON Site.Idx "
                          "= Wreck.SiteIdx ORDER BY Wreck.Idx"),
              QStringList({"Kept/Reef", "Lost site/---"}));
    // Tanks found or added by type, pressure and size; both dives share one.
    EXPECT_EQ(column(out, "SELECT Tank.Text FROM Dives JOIN Tank ON Tank.Idx = Dives.Tank1Idx"),
              QStringList({"Tank 12 liter Steel", "Tank 12 liter Steel"}));
    // Tanks the older format has no field for get the not-set tank.
    EXPECT_EQ(column(out, "SELECT Tank.Text FROM Dives JOIN Tank ON Tank.Idx = Dives.Tank3Idx"),
              QStringList({"---", "---"}));
    // Dive 1 keeps suit "wet", row 2 exactly, not the first spelling; dive 2 with no suit gets
    // "---".
    EXPECT_EQ(column(out, "SELECT Suit.Text FROM Dives JOIN Suit ON Suit.Idx = Dives.SuitIdx "
                          "ORDER BY Dives.Date"),
              QStringList({"wet", "---"}));
    // Older-format counters count from 1994.
    EXPECT_EQ(scalar(out, "SELECT DiveTimeCounter FROM Dives WHERE Date = 36000").toLongLong(),
              qint64(std::floor((36000.5 - 34335) * 172800 + 0.5)));
    EXPECT_EQ(scalar(out, "SELECT SWVersion FROM Fathomlog").toInt(), 10212);

    // The original stays as a backup.
    EXPECT_EQ(fileBytes(old + ".bak"), bytes);
}

TEST_F(LogbookCopyTest, OpeningAnOlderLogbookConvertsItOrLeavesItAsItWas) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    context.Switches.RegistryBaseKey = "Software\\Fathomlog";
    context.SetProgramFolder(qEnvironmentVariable("FL_BIN_DIR"));
    const QString old = path("old.flb");
    makeOlderLogbook(old);
    const QByteArray bytes = fileBytes(old);
    {
        // A logbook the copy cannot read fails the conversion: nothing changes.
        const QString broken = path("broken.flb");
        Connection db;
        fixture::createLogbook(db, broken,
                               "CREATE TABLE Fathomlog (SWVersion INTEGER);"
                               "INSERT INTO Fathomlog VALUES (9000);");
        db.close();
        const QByteArray brokenBytes = fileBytes(broken);
        TDiveData module{context};
        // Both prompts get Yes, so the failure comes from the conversion and not from an answer.
        prompts.queue(platform::Answer::Yes);
        prompts.queue(platform::Answer::Yes);
        EXPECT_FALSE(module.OpenLogbook(broken));
        EXPECT_EQ(prompts.texts("error").size(), 1);
        EXPECT_EQ(fileBytes(broken), brokenBytes);
        // A failed conversion leaves no temporary file beside the logbook.
        EXPECT_FALSE(QFileInfo::exists(path("broken.tmp")));
    }
    TDiveData module{context};
    prompts.clear();
    // The first Yes agrees to convert, the second to replace old.flb with the converted logbook.
    prompts.queue(platform::Answer::Yes); // convert
    prompts.queue(platform::Answer::Yes); // replace old.flb
    ASSERT_TRUE(module.OpenLogbook(old)) << prompts.texts().join("|").toStdString();
    EXPECT_EQ(module.tblDive.recordCount(), 2);
    // "UNUSED" finds the kept "Unused" row, key 3, rather than adding a new one.
    EXPECT_EQ(module.Tables.FindOrAddLookupRow("Suit", "UNUSED"), 3);
    EXPECT_EQ(fileBytes(old + ".bak"), bytes);
}

} // namespace

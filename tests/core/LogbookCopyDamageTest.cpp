// Copying dives out of a damaged logbook, and how a failing copy reports itself.

#include "core/base/AppContext.h"
#include "core/base/ErrorLog.h"
#include "core/data/LogbookCopy.h"
#include "platform/dialogs/Prompts.h"
#include "support/DiveListFixture.h"
#include "support/LogbookFixture.h"
#include "support/QtPrinters.h"

#include <QFile>

using fixture::column;
using fixture::scalar;
using platform::db::Connection;

namespace {

// Each test gets its own temporary folder, a fresh destination logbook `dst` made in SetUp, and
// scripted prompts wired into the app context, so the warnings and errors ImportLogbook shows can
// be read back. `dir` is declared before `dst`, so it is destroyed after it, and `prompts` is
// built before `context`, which holds it.
class LogbookCopyDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The ASSERT ends the test at once if the temporary folder could not be made, before any
        // logbook is created in it.
        ASSERT_TRUE(dir.isValid());
        MakeLogbook(path("new.flb"), dst);
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Three dives at two sites, each site with a picture, each dive with a marker; the last row
    // written (`large`) spans the pages at the end of the file, where the damage goes.
    QString makeSource(const char* large) {
        // The warnings expected below name this file, 'damaged.flb', so the name must stay as it
        // is.
        const QString file = path("damaged.flb");
        Connection db;
        MakeLogbook(file, db);
        // Dives 1 and 2 below point at site 10 + n, that is 11 (Reef) and 12 (Wall).
        Exec(db, "INSERT INTO Site (Idx, Text) VALUES (11, 'Reef'), (12, 'Wall')");
        Exec(db, "INSERT INTO Marker (DiveIdx, Idx, Text) VALUES (1, 1, 'a'), (2, 1, 'b'), "
                 "(3, 1, 'c')");
        // The Wall picture is written before the large row, so it lies in earlier pages than the
        // damaged end and always survives.
        Exec(db, "INSERT INTO SitePictures (SiteIdx, Text, Picture) VALUES (12, 'wall', 'w')");
        for (int n = 1; n <= 2; ++n)
            Exec(db,
                 "INSERT INTO Dives (Idx, DiveNumber, DiveTimeCounter, SiteIdx) VALUES (:n, :n, "
                 ":n, 10 + :n)",
                 {{"n", n}});
        // With "picture", dive 3 has no profile and the 40000-byte picture of Reef is the last,
        // large row. Otherwise dive 3 itself carries a 40000-byte profile, and the damage lands in
        // that dive.
        if (QByteArray(large) == "picture") {
            Exec(db, "INSERT INTO Dives (Idx, DiveNumber, DiveTimeCounter) VALUES (3, 3, 3)");
            Exec(db, "INSERT INTO SitePictures (SiteIdx, Text, Picture) VALUES (11, 'reef', :p)",
                 {{"p", QByteArray(40000, 'p')}});
        } else {
            Exec(db,
                 "INSERT INTO Dives (Idx, DiveNumber, DiveTimeCounter, Profile) VALUES (3, 3, 3, "
                 ":p)",
                 {{"p", QByteArray(40000, 'p')}});
        }
        // The source is closed before its bytes are changed, so the flip applies to the file as
        // last written.
        db.close();
        // 3 * 4096 - 1000 = 11288 bytes from the end, which falls inside the 40000-byte row
        // written last.
        EXPECT_TRUE(FlipByteFromEnd(file, 3 * 4096 - 1000));
        return file;
    }

    QTemporaryDir dir;
    Connection dst;
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
};

TEST_F(LogbookCopyDamageTest, ImportKeepsWhatCanBeReadAndSaysWhatWasLeftOut) {
    struct Case {
        const char* large;
        int dives;
        QStringList pictures; // of the sites, in the new logbook
        QStringList markers;
        QString message;
    };
    // In the picture case all 3 dives and every marker come over and only Reef's picture is lost.
    // In the profile case dive 3 and its marker 'c' stay behind.
    const Case cases[] = {
        {"picture",
         3,
         {"wall"},
         {"a", "b", "c"},
         "3 dives were copied. The file 'damaged.flb' is damaged: 1 picture could not be read "
         "and was left out."},
        // The dive whose profile cannot be read stays behind with its marker.
        {"profile",
         2,
         {"wall"},
         {"a", "b"},
         "2 dives were copied. The file 'damaged.flb' is damaged: 1 dive could not be read and "
         "was left out."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.large);
        // The destination is made anew and the prompts cleared for each case, so counts and
        // messages are those of this case alone.
        MakeLogbook(path("new.flb"), dst);
        prompts.clear();
        const QString file = makeSource(c.large);
        // The return value is the number of dives copied, and it matches the rows actually in the
        // destination.
        EXPECT_EQ(ImportLogbook(dst, file), c.dives);
        EXPECT_EQ(scalar(dst, "SELECT COUNT(*) FROM Dives").toInt(), c.dives);
        EXPECT_EQ(column(dst, "SELECT Text FROM SitePictures ORDER BY Text"), c.pictures);
        EXPECT_EQ(column(dst, "SELECT Text FROM Marker ORDER BY Text"), c.markers);
        // Exactly one warning and no error: a partial read is reported as damage, not as a failed
        // copy.
        EXPECT_EQ(prompts.texts("warning"), QStringList{c.message});
        EXPECT_EQ(prompts.texts("error"), QStringList());
        // An empty list from quickCheck means the destination logbook itself came out undamaged.
        EXPECT_EQ(dst.quickCheck([] { return false; }), QStringList());
    }
}

// A page of dive rows themselves: the file still gives its key and schema, so the copy reads it
// (the program's open of it fails, as the dive list reads every dive row).
TEST_F(LogbookCopyDamageTest, ADamagedPageOfDiveRowsLeavesOutItsDivesOnly) {
    // Marker, buddy and relation rows are written first, so the 300 dive rows with 200-byte
    // profiles come last and fill the pages at the end.
    const int total = 300;
    const QString file = path("damaged.flb");
    {
        Connection db;
        MakeLogbook(file, db);
        // One transaction holds all the inserts, so they are committed together before the file is
        // changed.
        db.beginTransaction();
        Exec(db, "INSERT INTO Location (Idx, Text) VALUES (21, 'Malta')");
        Exec(db, "INSERT INTO Site (Idx, Text, LocationIdx) VALUES (11, 'Reef', 21)");
        for (int n = 1; n <= total; ++n) {
            Exec(db, "INSERT INTO Marker (DiveIdx, Idx, Text) VALUES (:n, 1, 'm')", {{"n", n}});
            Exec(db, "INSERT INTO Buddy (Idx, Text) VALUES (100 + :n, 'buddy ' || :n)", {{"n", n}});
            Exec(db, "INSERT INTO BuddyRelation (DiveIdx, Idx) VALUES (:n, 100 + :n)", {{"n", n}});
        }
        // Rows of a few hundred bytes: the dive rows fill the last pages of the file.
        for (int n = 1; n <= total; ++n)
            Exec(db,
                 "INSERT INTO Dives (Idx, DiveNumber, DiveTimeCounter, SiteIdx, Profile) VALUES "
                 "(:n, "
                 ":n, :n, 11, :p)",
                 {{"n", n}, {"p", QByteArray(200, 'p')}});
        db.commit();
    }
    // 4 * 4096 - 1000 = 15384 bytes from the end, inside the dive rows.
    ASSERT_TRUE(FlipByteFromEnd(file, 4 * 4096 - 1000));

    const int copied = ImportLogbook(dst, file);
    // Strictly between 150 and 300 dives: some were lost, but no more than one damaged page's
    // worth.
    EXPECT_GT(copied, total / 2);
    EXPECT_LT(copied, total);
    // What is missing is one run of dives, the rows of one page.
    const QStringList numbers = column(dst, "SELECT DiveNumber FROM Dives ORDER BY DiveNumber");
    ASSERT_EQ(numbers.size(), copied);
    int gaps = 0;
    for (int i = 1; i < copied; ++i)
        gaps += numbers[i].toInt() != numbers[i - 1].toInt() + 1;
    // If dives 1 and 300 both survived, the lost run lies inside the range and leaves exactly one
    // gap, e.g. 1..120 and 150..300. If the run touches either end, the remaining numbers run on
    // without a gap.
    EXPECT_EQ(gaps, numbers.front() == "1" && numbers.back() == QString::number(total) ? 1 : 0);
    // Markers of the left-out dives are not copied, so the marker count equals the dive count.
    EXPECT_EQ(scalar(dst, "SELECT COUNT(*) FROM Marker").toInt(), copied);
    // Nothing of a dive left out comes along, not even its buddy.
    EXPECT_EQ(scalar(dst, "SELECT COUNT(*) FROM Buddy WHERE Text LIKE 'buddy %'").toInt(), copied);
    // Surviving dives still resolve to their site and that site's location after the keys are
    // remapped.
    EXPECT_EQ(column(dst, "SELECT DISTINCT Site.Text || '/' || Location.Text FROM Dives JOIN Site "
                          "ON Site.Idx = Dives.SiteIdx JOIN Location ON Location.Idx = "
                          "Site.LocationIdx"),
              QStringList{"Reef/Malta"});
    EXPECT_EQ(prompts.texts("warning"),
              QStringList{QStringLiteral("%1 dives were copied. The file 'damaged.flb' is "
                                         "damaged: parts of it could not be read, and what they "
                                         "held was left out.")
                              .arg(copied)});
    EXPECT_EQ(dst.quickCheck([] { return false; }), QStringList());
}

// A page of sites: every dive comes over, those at a site that cannot be read without it.
TEST_F(LogbookCopyDamageTest, ADamagedPageOfSitesLeavesOutItsSitesOnly) {
    // Here the dives are written first and the 300 sites with 200-character notes last, so the
    // damage at 15384 bytes from the end hits site rows instead.
    const int total = 300;
    const QString file = path("damaged.flb");
    {
        Connection db;
        MakeLogbook(file, db);
        db.beginTransaction();
        Exec(db, "INSERT INTO Location (Idx, Text) VALUES (21, 'Malta')");
        Exec(db, "INSERT INTO TankType (Idx, Text) VALUES (31, 'Steel')");
        Exec(db, "INSERT INTO Tank (Idx, Text, TankTypeIdx) VALUES (41, 'T12', 31)");
        for (int n = 1; n <= total; ++n)
            Exec(db,
                 "INSERT INTO Dives (Idx, DiveNumber, DiveTimeCounter, SiteIdx, Tank1Idx) VALUES "
                 "(:n, :n, :n, 100 + :n, 41)",
                 {{"n", n}});
        // The site rows fill the last pages of the file.
        for (int n = 1; n <= total; ++n)
            Exec(db,
                 "INSERT INTO Site (Idx, Text, LocationIdx, Notes) VALUES (100 + :n, 'site ' "
                 "|| :n, 21, :r)",
                 {{"n", n}, {"r", QString(200, 'r')}});
        db.commit();
    }
    ASSERT_TRUE(FlipByteFromEnd(file, 4 * 4096 - 1000));

    // No dive row is damaged, so all 300 come over even when their site is lost.
    EXPECT_EQ(ImportLogbook(dst, file), total);
    const int sites = scalar(dst, "SELECT COUNT(*) FROM Site WHERE Text LIKE 'site %'").toInt();
    EXPECT_GT(sites, total / 2);
    EXPECT_LT(sites, total);
    // Every surviving site is still linked to the dive of the same number, which shows the site
    // keys were remapped correctly. Dives whose site was lost match no site.
    EXPECT_EQ(scalar(dst, "SELECT COUNT(*) FROM Dives JOIN Site ON Site.Idx = Dives.SiteIdx "
                          "WHERE Site.Text = 'site ' || Dives.DiveNumber")
                  .toInt(),
              sites);
    EXPECT_EQ(column(dst, "SELECT DISTINCT Location.Text FROM Site JOIN Location ON Location.Idx "
                          "= Site.LocationIdx WHERE Site.Text LIKE 'site %'"),
              QStringList{"Malta"});
    // The dive-to-tank-to-tank-type chain survives; those rows lie before the damaged pages.
    EXPECT_EQ(column(dst, "SELECT DISTINCT TankType.Text FROM Dives JOIN Tank ON Tank.Idx = "
                          "Dives.Tank1Idx JOIN TankType ON TankType.Idx = Tank.TankTypeIdx"),
              QStringList{"Steel"});
    EXPECT_EQ(prompts.texts("warning"),
              QStringList{QStringLiteral("%1 dives were copied. The file 'damaged.flb' is "
                                         "damaged: parts of it could not be read, and what they "
                                         "held was left out.")
                              .arg(total)});
    EXPECT_EQ(dst.quickCheck([] { return false; }), QStringList());
}

TEST_F(LogbookCopyDamageTest, AFailingCopySaysWhyInWordsAndLogsItsStatement) {
    Connection src;
    MakeLogbook(path("sound.flb"), src);
    Exec(src, "INSERT INTO Dives (Idx, DiveNumber, DiveTimeCounter) VALUES (1, 1, 1)");
    src.close();
    // With query_only set, every write to the destination fails, so the first INSERT of the copy
    // fails.
    dst.executeScript("PRAGMA query_only = ON");
    // -1 marks a failed copy, unlike 0, which means nothing was new.
    EXPECT_EQ(ImportLogbook(dst, path("sound.flb")), -1);
    EXPECT_EQ(prompts.texts("error"),
              QStringList{"The dives could not be copied: the file is read-only, or its folder "
                          "may not be written."});
    // Besides the worded message, the error log must record the failing statement itself.
    QFile log(ErrorLogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("(SQL: INSERT INTO"));
}

} // namespace

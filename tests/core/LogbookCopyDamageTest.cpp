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

class LogbookCopyDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        MakeLogbook(path("new.flb"), dst);
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Three dives at two sites, each site with a picture, each dive with a marker; the last row
    // written (`large`) spans the pages at the end of the file, where the damage goes.
    QString makeSource(const char* large) {
        const QString file = path("damaged.flb");
        Connection db;
        MakeLogbook(file, db);
        Exec(db, "INSERT INTO Site (Idx, Text) VALUES (11, 'Reef'), (12, 'Wall')");
        Exec(db, "INSERT INTO Marker (DiveIdx, Idx, Text) VALUES (1, 1, 'a'), (2, 1, 'b'), "
                 "(3, 1, 'c')");
        Exec(db, "INSERT INTO SitePictures (SiteIdx, Text, Picture) VALUES (12, 'wall', 'w')");
        for (int n = 1; n <= 2; ++n)
            Exec(db,
                 "INSERT INTO Dives (Idx, DiveNumber, DiveTimeCounter, SiteIdx) VALUES (:n, :n, "
                 ":n, 10 + :n)",
                 {{"n", n}});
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
        db.close();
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
        MakeLogbook(path("new.flb"), dst);
        prompts.clear();
        const QString file = makeSource(c.large);
        EXPECT_EQ(ImportLogbook(dst, file), c.dives);
        EXPECT_EQ(scalar(dst, "SELECT COUNT(*) FROM Dives").toInt(), c.dives);
        EXPECT_EQ(column(dst, "SELECT Text FROM SitePictures ORDER BY Text"), c.pictures);
        EXPECT_EQ(column(dst, "SELECT Text FROM Marker ORDER BY Text"), c.markers);
        EXPECT_EQ(prompts.texts("warning"), QStringList{c.message});
        EXPECT_EQ(prompts.texts("error"), QStringList());
        EXPECT_EQ(dst.quickCheck([] { return false; }), QStringList());
    }
}

TEST_F(LogbookCopyDamageTest, AFailingCopySaysWhyInWordsAndLogsItsStatement) {
    Connection src;
    MakeLogbook(path("sound.flb"), src);
    Exec(src, "INSERT INTO Dives (Idx, DiveNumber, DiveTimeCounter) VALUES (1, 1, 1)");
    src.close();
    dst.executeScript("PRAGMA query_only = ON");
    EXPECT_EQ(ImportLogbook(dst, path("sound.flb")), -1);
    EXPECT_EQ(prompts.texts("error"),
              QStringList{"The dives could not be copied: the file is read-only, or its folder "
                          "may not be written."});
    QFile log(ErrorLogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("(SQL: INSERT INTO"));
}

} // namespace

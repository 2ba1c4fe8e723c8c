#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "platform/dialogs/Prompts.h"
#include "support/LogbookFixture.h"
#include "support/ui/FormsTestApp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace {

// Runs the event loop until `done` holds (false after 10 s).
bool RunUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

class LogbookCheckTest : public FormsTest {
protected:
    // A logbook with a few dives and a site picture whose bytes fill pages of their own, which
    // the open never reads (a flipped bit in a page the dive list reads makes the open fail, and
    // says so). `damaged`: one byte of such a page is flipped, so the page no longer decrypts, as
    // a bad sector or a broken copy leaves it.
    QString makeLogbook(const QString& name, bool damaged) {
        const QString file = dir.filePath(name);
        {
            platform::db::Connection db;
            MakeLogbook(file, db);
            Exec(db, "INSERT INTO Dives (Idx, DiveNumber) VALUES (1, 1), (2, 2)");
            Exec(db, "INSERT INTO Dives (Idx, DiveNumber) VALUES (3, 3)");
            Exec(db, "INSERT INTO SitePictures (SiteIdx, Text, Picture) VALUES (1, 'reef', :p)",
                 {{"p", QByteArray(40000, 'p')}});
        }
        if (damaged) {
            EXPECT_TRUE(FlipByteFromEnd(file, 3 * 4096 - 1000)); // inside a picture page
        }
        return file;
    }
    TDiveData* open(const QString& file) {
        TDiveData* data = OpenContextLogbook(checkContext, file);
        EXPECT_NE(data, nullptr) << prompts.texts().join("|").toStdString();
        return data;
    }
    // Lets a check end and its result arrive.
    void settle(TDiveData& data) {
        ASSERT_TRUE(RunUntil([&] { return !data.Check.Busy(); }));
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    platform::ScriptedPrompts prompts;
    TAppContext checkContext{prompts};
};

TEST_F(LogbookCheckTest, ADamagedLogbookOpensAndIsReportedOnceASoundOneIsNot) {
    struct Case {
        bool damaged;
        int messages;
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.damaged);
        prompts.clear();
        const QString file = makeLogbook(c.damaged ? "damaged.flb" : "sound.flb", c.damaged);
        TDiveData* opened = open(file);
        ASSERT_NE(opened, nullptr);
        TDiveData& data = *opened;
        // The open and the dive list did not wait for the check.
        EXPECT_EQ(data.tblDive.recordCount(), 3);
        settle(data);
        const QStringList expected(c.messages, LogbookDamagedText(file));
        EXPECT_EQ(prompts.texts("error"), expected);
    }
}

// The check never holds up the program's writes: a write that meets it goes through, and the check
// starts again later and still reports the damage once.
TEST_F(LogbookCheckTest, WritesDuringTheCheckGoThroughAndTheCheckStillReports) {
    const QString file = makeLogbook("damaged.flb", true);
    TDiveData* opened = open(file);
    ASSERT_NE(opened, nullptr);
    TDiveData& data = *opened;
    data.Check.RetryMs = 20;
    for (int n = 0; n < 40; ++n) {
        EXPECT_NO_THROW(Exec(data.Connection, "UPDATE Dives SET DiveNumber = :n WHERE Idx = 1",
                             {{"n", 100 + n}}));
        QCoreApplication::processEvents();
    }
    settle(data);
    EXPECT_EQ(prompts.texts("error"), QStringList{LogbookDamagedText(file)});
}

TEST_F(LogbookCheckTest, AClosedOrReplacedLogbookIsNeverReported) {
    const QString damaged = makeLogbook("damaged.flb", true);
    const QString sound = makeLogbook("sound.flb", false);
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        prompts.clear();
        TDiveData* opened = open(damaged);
        ASSERT_NE(opened, nullptr);
        TDiveData& data = *opened;
        // The check has ended and its result waits in this thread's queue; before it arrives,
        // the logbook goes.
        ASSERT_TRUE(data.Check.WaitForWorker(10000));
        if (replace) {
            ASSERT_TRUE(data.OpenLogbook(sound));
        } else {
            data.CloseDatasets();
            data.Connection.close();
        }
        settle(data);
        EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join("|").toStdString();
    }
}

} // namespace

// The xlsxexport tool tells by its status whether it wrote a workbook.

#include "demodives/SyntheticDives.h"
#include "support/LogbookFixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Status stays -1 unless the tool finished in time and exited normally, so a timeout or a crash
// fails any test that expects 0 or 1.
struct TRun {
    int Status = -1;
    QByteArray Out, Err;
};

// The exporter's path comes from the FL_XLSXEXPORT macro. The wait is capped at 120000 ms, two
// minutes; on timeout the result goes back with Status -1 and empty Out and Err.
TRun runTool(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral(FL_XLSXEXPORT), arguments);
    TRun r;
    if (!p.waitForFinished(120000))
        return r;
    // The exit code means something only after a normal exit, so an abnormal end is folded into -1
    // rather than trusting the code.
    r.Status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Both streams are read after the process has ended, so they hold everything the tool printed.
    r.Out = p.readAllStandardOutput();
    r.Err = p.readAllStandardError();
    return r;
}

// Dive 1 gets a synthetic family-24 profile, a 132-byte log block and computer type 24 with number
// 4711. Dive 2 gets only a two-byte profile and no log or computer type, so no workbook can come
// from it alone.
TEST(ExcelExportTool, StatusOneWhenNoWorkbookWasWritten) {
    QTemporaryDir dir;
    const QString book = dir.filePath("book.flb");
    {
        platform::db::Connection db;
        MakeLogbook(book, db);
        demodives::TSyntheticDive s;
        s.ModelType = 24;
        Exec(db,
             "INSERT INTO Dives (DiveNumber, Date, Profile, Log, DiveComputerType, "
             "DiveComputerNumber) VALUES (1, 45001, :p, :l, 24, 4711)",
             {{"p", demodives::SyntheticStream(s)}, {"l", demodives::SyntheticBlock(s, 132)}});
        Exec(db, "INSERT INTO Dives (DiveNumber, Date, Profile) VALUES (2, 45002, x'0102')");
    }
    const struct {
        const char* dive;
        int status;
        bool written;
    } cases[] = {{"2", 1, false}, {"1", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dive);
        // Each case gets its own workbook path, dive2.xlsx and dive1.xlsx, so the existence check
        // for one case cannot see a file from the other.
        const QString workbook = dir.filePath(QStringLiteral("dive%1.xlsx").arg(c.dive));
        const TRun run = runTool({book, workbook, QString::fromLatin1(c.dive)});
        EXPECT_EQ(run.Status, c.status) << run.Out.toStdString() << run.Err.toStdString();
        EXPECT_EQ(QFile::exists(workbook), c.written);
        // The message must appear exactly when nothing was written, checked both ways through
        // !c.written.
        EXPECT_EQ(run.Out.contains("No workbook was written."), !c.written)
            << run.Out.toStdString();
    }
}

// A dive that cannot be decoded is named as left out, and the status says that not all that was
// asked for was written, with the other dives' workbook written or not.
TEST(ExcelExportTool, StatusOneWhenADiveCannotBeDecoded) {
    QTemporaryDir dir;
    const QString book = dir.filePath("book.flb");
    {
        platform::db::Connection db;
        MakeLogbook(book, db);
        demodives::TSyntheticDive s;
        s.ModelType = 24;
        // Dive 2's log is a single zero byte in place of the 132-byte block, which is what the
        // tool reports as an incorrect pre-dive block. Dates come out as 45002 and 45003.
        for (const auto& [number, block] :
             {std::pair(1, demodives::SyntheticBlock(s, 132)), {2, QByteArray(1, '\0')}})
            Exec(db,
                 "INSERT INTO Dives (DiveNumber, Date, Profile, Log, DiveComputerType, "
                 "DiveComputerNumber) VALUES (:n, 45001 + :n, :p, :l, 24, 4711)",
                 {{"n", number}, {"p", demodives::SyntheticStream(s)}, {"l", block}});
    }
    const struct {
        QStringList dives;
        // Asking for dive 2 alone writes nothing, while asking for 1 and 2 still writes dive 1's
        // workbook; the status is 1 in both cases.
        bool written;
    } cases[] = {{{"2"}, false}, {{"1", "2"}, true}};
    for (const auto& c : cases) {
        // Joining the numbers gives dives2.xlsx and dives12.xlsx, so the existence check is not
        // fooled by an earlier case.
        const QString workbook = dir.filePath(QStringLiteral("dives%1.xlsx").arg(c.dives.join("")));
        const TRun run = runTool(QStringList{book, workbook} + c.dives);
        EXPECT_EQ(run.Status, 1) << run.Out.toStdString() << run.Err.toStdString();
        EXPECT_EQ(QFile::exists(workbook), c.written);
        EXPECT_TRUE(
            run.Out.contains("This dive has incorrect pre-dive data block. Dive left out: 2."))
            << run.Out.toStdString();
    }
}

// Each number asked for must name one dive: a missing one and one held by two dives are each
// named with their reason, and nothing is written.
TEST(ExcelExportTool, NumbersHeldByNoDiveOrByTwoAreNamed) {
    QTemporaryDir dir;
    const QString book = dir.filePath("book.flb");
    {
        platform::db::Connection db;
        MakeLogbook(book, db);
        demodives::TSyntheticDive s;
        s.ModelType = 24;
        // Number 1 is inserted twice and number 3 once, so 1 is ambiguous, 3 is unique, and 7 and
        // 8 are missing.
        for (const int number : {1, 1, 3})
            Exec(db,
                 "INSERT INTO Dives (DiveNumber, Date, Profile, Log, DiveComputerType, "
                 "DiveComputerNumber) VALUES (:n, 45001 + :n, :p, :l, 24, 4711)",
                 {{"n", number},
                  {"p", demodives::SyntheticStream(s)},
                  {"l", demodives::SyntheticBlock(s, 132)}});
    }
    const struct {
        QStringList dives;
        std::vector<const char*> said;
    } cases[] = {
        {{"1"}, {"more than one dive is numbered 1;"}},
        {{"1", "7"}, {"the logbook has no dive numbered 7", "more than one dive is numbered 1;"}},
        {{"3", "7", "8"}, {"the logbook has no dive numbered 7, 8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dives.join(' ').toStdString());
        // Sharing one path is enough here because no case may write anything.
        const QString workbook = dir.filePath("out.xlsx");
        const TRun run = runTool(QStringList{book, workbook} + c.dives);
        EXPECT_EQ(run.Status, 1) << run.Out.toStdString();
        EXPECT_FALSE(QFile::exists(workbook));
        for (const char* words : c.said)
            EXPECT_TRUE(run.Err.contains(words)) << run.Err.toStdString();
        EXPECT_FALSE(run.Err.contains("lacks")) << run.Err.toStdString();
    }
}

} // namespace

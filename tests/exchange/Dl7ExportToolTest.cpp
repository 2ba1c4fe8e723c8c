// The dl7export tool writes through the export the program uses, with the header's clock, zone
// and installation id from its command line.

#include "exchange/dl7/Dl7Export.h"

#include "core/base/AppContext.h"
#include "platform/dialogs/Prompts.h"
#include "platform/time/DateTime.h"
#include "support/LogbookFixture.h"
#include "support/ProfileFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace fixtures;

// Returns an empty array when the file cannot be opened, so a missing output compares equal to an
// empty one; tests that care whether the file exists check that separately.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Status stays -1 when the tool does not finish in time or does not exit normally, so a check for
// 0, 1 or 2 then fails instead of passing by chance.
struct TRun {
    int Status = -1;
    QByteArray Out, Err;
};

// Runs the built tool, whose path comes from FL_DL7EXPORT, and waits up to 120000 ms; both output
// streams are read only after it has finished.
TRun runTool(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral(FL_DL7EXPORT), arguments);
    TRun r;
    if (!p.waitForFinished(120000))
        return r;
    // A crash maps to -1, which can never be mistaken for the exit codes 0, 1 and 2 that the tests
    // expect.
    r.Status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = p.readAllStandardOutput();
    r.Err = p.readAllStandardError();
    return r;
}

class Dl7ExportToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.SetProgramFolder(BinDir() + QLatin1Char('/'));
        platform::db::Connection db;
        MakeLogbook(book, db);
        // Every dive stores this same stream, together with a Log from Block(16), type 16 and
        // number 4711, so each one decodes; their dates are days 46001 to 46003.
        const QByteArray stream = wordRec(7, 50) + wordRec(6, 512) + rec(0, 50) + rec(0, 50) +
                                  rec(0, 0) + rec(0, 0x7F - 49) + rec(0, 0x7F - 49);
        for (int n = 1; n <= 3; ++n)
            Exec(db,
                 "INSERT INTO Dives (DiveNumber, Date, Immersion, Profile, Log, "
                 "DiveComputerType, DiveComputerNumber, O2Fraction) VALUES (:n, :d, 0.4, :p, :l, "
                 "16, 4711, 21)",
                 {{"n", n}, {"d", 46000 + n}, {"p", stream}, {"l", Block(16).bytes}});
    }
    // These are the header arguments shared by most tests; zone is a bias in minutes, so "-60"
    // comes out as "+0100" in the header.
    QStringList options(const char* zone) const {
        return {"--level", "1",  "--clock",      "2026-03-14T12:00:00",
                "--zone",  zone, "--install-id", "123456789012"};
    }

    // A logbook without dives.
    QString emptyBook() const {
        // Each call makes a fresh dive-less logbook in the same temporary folder, so calling it
        // twice reuses the name empty.flb.
        const QString empty = dir.filePath("empty.flb");
        platform::db::Connection db;
        MakeLogbook(empty, db);
        return empty;
    }

    // Declaration order matters: dir must be built before book, whose initializer calls
    // dir.filePath, and prompts must be built before context, which is made from it.
    QTemporaryDir dir;
    const QString book = dir.filePath("book.flb");
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
};

TEST_F(Dl7ExportToolTest, WritesWhatTheExportWritesWithTheGivenHeader) {
    const QString out = dir.filePath("tool.zxu");
    // The numbers "3" and "1" are given out of order, and both must be written: the output reports
    // 2 dives.
    const TRun run = runTool(QStringList{book, out} + options("-60") + QStringList{"3", "1"});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "2 dives exported.\n");

    platform::db::Connection db;
    db.open(book, QString::fromLatin1(DefaultDatabasePassword));
    const QString own = dir.filePath("own.zxu");
    // The in-process export gets the same header the tool got: noon as day number plus 0.5, bias
    // -60 and the same id. Dives {1, 3} must give the same bytes as the tool's "3", "1".
    dl7::ExportDL7(db, own, {1, 3}, false,
                   {DayOf(QDate(2026, 3, 14)) + 0.5, -60, QStringLiteral("123456789012")});
    const QByteArray bytes = fileBytes(out);
    EXPECT_EQ(bytes, fileBytes(own));
    // The timestamp and zone come from --clock and --zone; the header carries only the id's last
    // six digits.
    EXPECT_TRUE(bytes.startsWith("FSH|^~\\&{}|QFLw01^789012^B|ZXU|20260314120000+0100|\r"));
}

// A dive that cannot be decoded is left out and named, and the status tells that not all was
// written, whether the other dives were or not.
TEST_F(Dl7ExportToolTest, StatusOneWhenADiveCannotBeDecoded) {
    {
        platform::db::Connection db;
        db.open(book, QString::fromLatin1(DefaultDatabasePassword));
        // A one-byte Log block cannot be decoded, which is what makes dive 2 fail.
        Exec(db, "UPDATE Dives SET Log = x'00' WHERE DiveNumber = 2");
    }
    const struct {
        QStringList dives;
        bool written;
    } cases[] = {{{"2"}, false}, {{"1", "2"}, true}};
    for (const auto& c : cases) {
        // Naming the file after the joined numbers, "d2.zxu" and "d12.zxu", keeps one case's
        // output from leaking into the next.
        const QString out = dir.filePath(QStringLiteral("d%1.zxu").arg(c.dives.join("")));
        const TRun run = runTool(QStringList{book, out} + options("0") + c.dives);
        EXPECT_EQ(run.Status, 1) << run.Out.toStdString() << run.Err.toStdString();
        EXPECT_EQ(QFile::exists(out), c.written);
        EXPECT_TRUE(run.Out.contains("Dive 2: This dive has incorrect pre-dive data block."))
            << run.Out.toStdString();
    }
}

// A dive number given more than once is written once, as the other exports do.
TEST_F(Dl7ExportToolTest, ADiveAskedForTwiceIsWrittenOnce) {
    const QString out = dir.filePath("twice.zxu");
    const TRun run =
        runTool(QStringList{book, out} + options("0") + QStringList{"1", "1", "3", "1"});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "2 dives exported.\n");
    // Each dive segment starts after a carriage return, so two matches mean dives 1 and 3 were
    // each written once.
    EXPECT_EQ(fileBytes(out).count("\rZDH|"), 2);
}

// The header's clock keeps its day and time before 30 December 1899 as after it.
TEST_F(Dl7ExportToolTest, TheClockBefore1900KeepsItsDay) {
    const QString out = dir.filePath("clock.zxu");
    // 29 December 1899 lies one day before day 0, so its day number is negative.
    const TRun run =
        runTool(QStringList{book, out, "--level", "1", "--clock", "1899-12-29T06:00:00", "--zone",
                            "0", "--install-id", "123456789012", "1"});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(fileBytes(out).startsWith("FSH|^~\\&{}|QFLw01^789012^B|ZXU|18991229060000"))
        << fileBytes(out).left(60).toStdString();
}

TEST_F(Dl7ExportToolTest, WrongValuesAreRefusedWithTheUsage) {
    const QString out = dir.filePath("x.zxu");
    // Each list has exactly one fault: level 2, a clock without seconds, a zone that is not a
    // number, an id that is not all digits, a missing id, or a dive number "two" with options
    // missing.
    const QStringList wrong[] = {
        {book, out, "--level", "2", "--clock", "2026-03-14T12:00:00", "--zone", "0", "--install-id",
         "123456789012"},
        {book, out, "--level", "1", "--clock", "2026-03-14 12:00", "--zone", "0", "--install-id",
         "123456789012"},
        {book, out, "--level", "1", "--clock", "2026-03-14T12:00:00", "--zone", "x", "--install-id",
         "123456789012"},
        {book, out, "--level", "1", "--clock", "2026-03-14T12:00:00", "--zone", "0", "--install-id",
         "12ab"},
        {book, out, "--level", "1", "--clock", "2026-03-14T12:00:00", "--zone", "0"},
        QStringList{book, out} + QStringList{"--level", "1"} + QStringList{"two"},
    };
    for (const QStringList& args : wrong) {
        const TRun run = runTool(args);
        EXPECT_EQ(run.Status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.Err.contains("Usage")) << args.join(' ').toStdString();
    }
    // None of the refused runs may create the output file.
    EXPECT_FALSE(QFile::exists(out));
}

// A logbook without dives writes nothing: the file of that name, or the one a link names, keeps
// its content, and the link stays.
TEST_F(Dl7ExportToolTest, NothingWrittenKeepsTheOldFile) {
    const QString empty = emptyBook();
    const QString keep = dir.filePath("k.zxu");
    {
        QFile f(keep);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep\n");
    }
    const QString link = dir.filePath("link.zxu");
    ASSERT_TRUE(QFile::link(keep, link));
    // The same run goes first to the file and then to a link to it; either way the exit code is 1
    // and "keep\n" stays.
    for (const QString& out : {keep, link}) {
        const TRun run = runTool(QStringList{empty, out} + options("-60"));
        EXPECT_EQ(run.Status, 1) << out.toStdString();
        EXPECT_EQ(run.Out, "0 dives exported.\n") << out.toStdString();
        EXPECT_EQ(fileBytes(out), "keep\n") << out.toStdString();
    }
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), keep);
}

// A target that is not a regular file is refused by name before anything is written.
TEST_F(Dl7ExportToolTest, RefusesATargetThatIsNotARegularFile) {
    const QString fifo = dir.filePath("pipe.zxu");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath("folder.zxu");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Both logbooks are tried, so the refusal must come before any dive is counted; stdout stays
    // empty even when there are dives to export.
    for (const QString& logbook : {book, emptyBook()})
        for (const QString& out : {fifo, folder, QStringLiteral("/dev/zero")}) {
            const TRun run = runTool(QStringList{logbook, out} + options("-60"));
            EXPECT_EQ(run.Status, 1) << out.toStdString();
            EXPECT_EQ(run.Out, "") << out.toStdString();
            EXPECT_TRUE(run.Err.contains(
                QStringLiteral("Cannot create file %1 (not a regular file).").arg(out).toUtf8()))
                << run.Err.toStdString();
        }
    // After all the runs the fifo must still be a fifo and the folder still a folder, not replaced
    // by a written file.
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

} // namespace

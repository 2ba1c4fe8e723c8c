// palmimport: a Palm logbook imported into a copy of the template logbook with the count message
// on standard output; a refused file gives the import's message on standard error, status 1, and
// leaves the logbook as it was.
#include "PalmFixture.h"
#include "core/base/AppContext.h"
#include "platform/dialogs/Prompts.h"
#include "support/LogbookFixture.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct TRun {
    int Status = -1;
    QByteArray Out, Err;
};

TRun RunTool(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral(FL_PALMIMPORT), arguments);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// An empty logbook and the fixture's Palm file in `dir`.
struct TBookAndFile {
    QString Logbook, Palm;
};

TBookAndFile EmptyBookAndPalmFile(const QTemporaryDir& dir) {
    TBookAndFile made{dir.filePath("log.flb"), dir.filePath("palm.xml")};
    {
        platform::db::Connection db;
        MakeLogbook(made.Logbook, db);
    }
    QFile palm(made.Palm);
    if (palm.open(QIODevice::WriteOnly))
        palm.write(palmfixture::Logbook().toUtf8());
    return made;
}

TEST(PalmImportTool, ImportsOnceAndRefusesABadFileWithoutChangingTheLogbook) {
    QTemporaryDir dir;
    const QString logbook = dir.filePath("log.flb");
    {
        platform::db::Connection db;
        MakeLogbook(logbook, db);
    }
    const auto write = [&](const char* name, const QString& text) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        return path;
    };
    const QString good = write("palm.xml", palmfixture::Logbook());
    const QString bad =
        write("bad.xml", palmfixture::Document(palmfixture::Items() +
                                               "<dive><max_depth>deep</max_depth></dive>"));
    const auto counts = [&] {
        platform::ScriptedPrompts prompts;
        TAppContext context(prompts);
        platform::db::Connection db;
        db.open(logbook, QString::fromLatin1(DefaultDatabasePassword));
        QStringList rows;
        for (const char* table : {"Dives", "Buddy", "Site", "Suit", "Wreck", "UserName"}) {
            platform::db::Statement st(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
            rows << QStringLiteral("%1 %2").arg(table).arg(st.step() ? st.integer(0) : -1);
        }
        return rows;
    };

    TRun run = RunTool({logbook, good});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "2 new dives inserted.\n");
    const QStringList imported = counts();
    EXPECT_TRUE(imported.contains("Dives 2")) << imported.join(',').toStdString();

    run = RunTool({logbook, bad});
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Out.isEmpty());
    EXPECT_TRUE(run.Err.startsWith("Invalid Roamwise Palm logbook:\r\nThe value \"deep\" of "
                                   "\"max_depth\""))
        << run.Err.toStdString();
    EXPECT_EQ(counts(), imported);

    run = RunTool({logbook, good});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "0 new dives inserted.\n");

    // One dive is one dive, as the program's Import says it.
    const QString one =
        write("one.xml", palmfixture::Document(
                             "<dive id=\"d9\"><date><day>5</day><month>3</month><year>2021</year>"
                             "</date><time><hour>10</hour></time><dive_number>9</dive_number>"
                             "<dive_duration>2700</dive_duration><max_depth>18.5</max_depth>"
                             "</dive>"));
    run = RunTool({logbook, one});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "1 new dive inserted.\n");
}

// A file that does not exist is refused by name, not imported as a file without dives.
TEST(PalmImportTool, AMissingFileIsRefusedByName) {
    QTemporaryDir dir;
    const QString logbook = dir.filePath("log.flb");
    {
        platform::db::Connection db;
        MakeLogbook(logbook, db);
    }
    const QString missing = dir.filePath("missing.xml");
    const TRun run = RunTool({logbook, missing});
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
    EXPECT_EQ(run.Err, ("palmimport: " + missing + ": no such file.\n").toLocal8Bit());
}

// Under a file-size limit the logbook's write fails like any other: a message naming the logbook
// and status 1, not the end by the limit's signal.
TEST(PalmImportTool, AFileSizeLimitEndsTheToolWithAMessage) {
    QTemporaryDir dir;
    const auto [logbook, palm] = EmptyBookAndPalmFile(dir);
    ASSERT_TRUE(QFileInfo(palm).size() > 0);
    // Half the logbook's size, in the shell's blocks of 512 bytes.
    const qint64 blocks = QFileInfo(logbook).size() / 1024;
    QProcess p;
    p.start(QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("ulimit -f %1; exec \"$0\" \"$@\"").arg(blocks),
             QStringLiteral(FL_PALMIMPORT), logbook, palm});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray err = p.readAllStandardError();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "ended by a signal";
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(("palmimport: " + logbook + ": ").toLocal8Bit())) << err.toStdString();
    // The system's reason, never the statement the engine refused.
    EXPECT_TRUE(err.contains("(File too large)")) << err.toStdString();
    EXPECT_FALSE(err.contains("SQL")) << err.toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
}

// The logbook named as the file to import is refused naming both, and left as it was.
TEST(PalmImportTool, TheLogbookAsTheFileToImportIsRefused) {
    QTemporaryDir dir;
    const QString logbook = dir.filePath("log.flb");
    {
        platform::db::Connection db;
        MakeLogbook(logbook, db);
    }
    QFile link(logbook);
    const QString other = dir.filePath("other.flb");
    ASSERT_TRUE(link.link(other));
    const QByteArray before = [&] {
        QFile f(logbook);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const TRun run = RunTool({logbook, other});
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
    EXPECT_EQ(run.Err, ("palmimport: " + logbook + " is the same file as " + other +
                        "; nothing was written\n")
                           .toLocal8Bit());
    QFile f(logbook);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == before);
}

// The count cannot be printed on a full device: status 1 tells of that, and the message says that
// the dives were stored all the same.
TEST(PalmImportTool, ACountThatCannotBePrintedSaysTheDivesWereStored) {
    QTemporaryDir dir;
    const auto [logbook, palm] = EmptyBookAndPalmFile(dir);
    ASSERT_TRUE(QFileInfo(palm).size() > 0);
    QProcess p;
    p.start(QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" > /dev/full"),
             QStringLiteral(FL_PALMIMPORT), logbook, palm});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(p.readAllStandardError().toStdString(),
              ("palmimport: standard output: No space left on device (2 new dives inserted into " +
               logbook + ")\n")
                  .toStdString());
}

// A device is no logbook: refused with the import's message, not read as an empty file.
TEST(PalmImportTool, TheZeroDeviceIsRefused) {
    QTemporaryDir dir;
    const QString logbook = dir.filePath("log.flb");
    {
        platform::db::Connection db;
        MakeLogbook(logbook, db);
    }
    const TRun run = RunTool({logbook, QStringLiteral("/dev/zero")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
    EXPECT_EQ(run.Err,
              "Invalid Roamwise Palm logbook:\r\nThe file \"/dev/zero\" is a device, not a "
              "regular file.\n");
}

// A logbook the import cannot write to (here a table is missing) ends the tool with a message
// naming the logbook and status 1, not with an abort.
TEST(PalmImportTool, ALogbookThatRefusesTheWriteIsNamedNotAborted) {
    QTemporaryDir dir;
    const QString logbook = dir.filePath("log.flb");
    {
        platform::db::Connection db;
        MakeLogbook(logbook, db);
        db.executeScript(QStringLiteral("DROP TABLE Wreck;"));
    }
    QFile palm(dir.filePath("palm.xml"));
    ASSERT_TRUE(palm.open(QIODevice::WriteOnly));
    palm.write(palmfixture::Logbook().toUtf8());
    palm.close();
    const TRun run = RunTool({logbook, palm.fileName()});
    EXPECT_EQ(run.Status, 1) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
    EXPECT_TRUE(run.Err.startsWith(("palmimport: " + logbook + ": ").toLocal8Bit()))
        << run.Err.toStdString();
}

} // namespace

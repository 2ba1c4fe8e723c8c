// The tools that copy or replace a logbook meet the files another program left beside it: a
// journal of a writer killed mid-transaction, a WAL file with committed changes, a writer still
// at work. A copy holds the committed logbook; a replaced logbook takes its old journal and WAL
// with it; a logbook another program is writing is refused as locked, and left as it was.

#include "ToolRun.h"
#include "core/base/DatabasePassword.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "support/EngineWriter.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using enginetest::EndWriterAfter;
using enginetest::THeldLogbook;

QString Key() {
    return QString::fromLatin1(DefaultDatabasePassword);
}

QString Bin(const char* name) {
    return QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath(QString::fromLatin1(name));
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// A fresh copy of the logbook `name` of the program folder at `path`, without anything beside it.
void Place(const char* name, const QString& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    ASSERT_TRUE(QFile::copy(Bin(name), path));
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void PlaceDemo(const QString& path) {
    Place("FLIni.cfg", path);
}

// What a logbook holds as the engine reads it: its check, its dive numbers and the buddies an
// unfinished change wrote.
struct TContent {
    QString Check;
    QList<qint64> Dives;
    qint64 Uncommitted = 0;
};

TContent Content(const QString& path) {
    TContent content;
    try {
        platform::db::Connection db;
        db.open(path, Key(), platform::db::Connection::OpenMode::ReadOnly);
        platform::db::Statement check(db, "PRAGMA integrity_check");
        content.Check = check.step() ? check.value(0).toString() : QStringLiteral("(no row)");
        platform::db::Statement dives(db, "SELECT DiveNumber FROM Dives ORDER BY DiveNumber");
        while (dives.step())
            content.Dives << dives.integer(0);
        platform::db::Statement buddies(db, "SELECT count(*) FROM Buddy WHERE Text LIKE 'UNC%'");
        content.Uncommitted = buddies.step() ? buddies.integer(0) : -1;
    } catch (const std::exception& e) {
        content.Check = QString::fromUtf8(e.what());
    }
    return content;
}

// Files of the engine left beside `path`.
QStringList Beside(const QString& path) {
    QStringList found;
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (QFile::exists(path + QLatin1String(suffix)))
            found << QLatin1String(suffix);
    return found;
}

// The tools that fill a copy of a source logbook, with their arguments (SOURCE, TARGET) and the
// logbook of the program folder they take as the source (mkdemo's dives are in the demo already).
struct TCopyingTool {
    const char* Program;
    QStringList Arguments;
    const char* Source;
};

const TCopyingTool kCopyingTools[] = {
    {FL_TOOL_MKBIGBOOK, {"SOURCE", "TARGET", "3"}, "FLIni.cfg"},
    {FL_TOOL_MKWIDEBOOK, {"SOURCE", "TARGET"}, "FLIni.cfg"},
    {FL_TOOL_MKDEMO, {"SOURCE", "TARGET", "BIN"}, "FLLog.cfg"},
};

QStringList Arguments(const TCopyingTool& tool, const QString& source, const QString& target) {
    QStringList arguments = tool.Arguments;
    arguments.replaceInStrings(QStringLiteral("SOURCE"), source);
    arguments.replaceInStrings(QStringLiteral("TARGET"), target);
    arguments.replaceInStrings(QStringLiteral("BIN"), qEnvironmentVariable("FL_BIN_DIR"));
    return arguments;
}

std::string Named(const char* program, const QStringList& arguments) {
    return QString::fromUtf8(program).section('/', -1).toStdString() + " " +
           arguments.join(' ').toStdString();
}

TEST(LogbookJournalTool, ACopyHoldsTheCommittedLogbook) {
    QTemporaryDir folder;
    const QString source = folder.filePath("source.flb");
    const QString target = folder.filePath("copy.flb");
    const struct {
        const char* state;
        const char* sql;
    } states[] = {
        {"hot journal", enginetest::kUnfinishedChange},
        {"WAL", enginetest::kChangeInWal},
    };
    for (const auto& state : states)
        for (const TCopyingTool& tool : kCopyingTools) {
            const QStringList arguments = Arguments(tool, source, target);
            SCOPED_TRACE(state.state + std::string(": ") + Named(tool.Program, arguments));
            Place(tool.Source, source);
            QFile::remove(target);
            // Dives the copy must hold: the committed ones, and the WAL's.
            QList<qint64> committed = Content(source).Dives;
            if (state.sql == enginetest::kChangeInWal)
                committed << 9999;
            ASSERT_TRUE(EndWriterAfter(source, Key(), state.sql));
            ASSERT_FALSE(Beside(source).isEmpty()); // the writer left its files
            const tooltest::TRun run =
                tooltest::Run(QString::fromUtf8(tool.Program), arguments, folder.path());
            ASSERT_TRUE(run.Finished);
            EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
            EXPECT_EQ(Beside(target), QStringList());
            const TContent copy = Content(target);
            EXPECT_EQ(copy.Check.toStdString(), "ok");
            for (const qint64 dive : committed)
                EXPECT_TRUE(copy.Dives.contains(dive)) << dive;
            EXPECT_EQ(copy.Uncommitted, 0);
        }
}

TEST(LogbookJournalTool, ASourceAnotherProgramIsWritingIsRefusedAsLocked) {
    QTemporaryDir folder;
    const QString source = folder.filePath("source.flb");
    const QString target = folder.filePath("copy.flb");
    PlaceDemo(source);
    const THeldLogbook writer(source, Key(), "BEGIN EXCLUSIVE; UPDATE Dives SET Remarks = 'x';");
    ASSERT_TRUE(writer.Held);
    for (const TCopyingTool& tool : kCopyingTools) {
        const QStringList arguments = Arguments(tool, source, target);
        SCOPED_TRACE(Named(tool.Program, arguments));
        const tooltest::TRun run =
            tooltest::Run(QString::fromUtf8(tool.Program), arguments, folder.path());
        ASSERT_TRUE(run.Finished);
        EXPECT_EQ(run.Status, 1);
        EXPECT_TRUE(run.Err.contains("'source.flb' is locked by another program"))
            << run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(target));
    }
}

// Every tool that writes a logbook, over an existing target; TARGET stands for it.
struct TWritingTool {
    const char* Program;
    QStringList Arguments;
};

QList<TWritingTool> WritingTools() {
    const QString schema = QDir(qEnvironmentVariable("FL_SOURCE_DIR")).filePath("data/schema.sql");
    return {
        {FL_TOOL_MKLOGBOOK, {schema, "TARGET"}},
        {FL_TOOL_MKBIGBOOK, {Bin("FLLog.cfg"), "TARGET", "3"}},
        {FL_TOOL_MKWIDEBOOK, {Bin("FLIni.cfg"), "TARGET"}},
        {FL_TOOL_MKDEMO, {Bin("FLLog.cfg"), "TARGET", qEnvironmentVariable("FL_BIN_DIR")}},
    };
}

TEST(LogbookJournalTool, AReplacedLogbookTakesItsJournalAndWalWithIt) {
    QTemporaryDir folder;
    const QString target = folder.filePath("old.flb");
    const QString fresh = folder.filePath("fresh.flb");
    const struct {
        const char* state;
        const char* sql;
    } states[] = {{"hot journal", enginetest::kUnfinishedChange},
                  {"WAL", enginetest::kChangeInWal}};
    for (const TWritingTool& tool : WritingTools()) {
        QStringList arguments = tool.Arguments;
        arguments.replaceInStrings(QStringLiteral("TARGET"), fresh);
        const tooltest::TRun made =
            tooltest::Run(QString::fromUtf8(tool.Program), arguments, folder.path());
        ASSERT_EQ(made.Status, 0) << made.Err.toStdString();
        const TContent expected = Content(fresh);
        ASSERT_EQ(expected.Check.toStdString(), "ok");
        for (const auto& state : states) {
            arguments = tool.Arguments;
            arguments.replaceInStrings(QStringLiteral("TARGET"), target);
            SCOPED_TRACE(state.state + std::string(": ") + Named(tool.Program, arguments));
            PlaceDemo(target);
            ASSERT_TRUE(EndWriterAfter(target, Key(), state.sql));
            ASSERT_FALSE(Beside(target).isEmpty());
            const tooltest::TRun run =
                tooltest::Run(QString::fromUtf8(tool.Program), arguments, folder.path());
            ASSERT_TRUE(run.Finished);
            EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
            EXPECT_EQ(Beside(target), QStringList());
            const TContent replaced = Content(target);
            EXPECT_EQ(replaced.Check.toStdString(), "ok");
            EXPECT_EQ(replaced.Dives, expected.Dives);
        }
        QFile::remove(fresh);
    }
}

TEST(LogbookJournalTool, ALogbookAnotherProgramIsUsingIsNotReplaced) {
    QTemporaryDir folder;
    const QString target = folder.filePath("old.flb");
    const struct {
        const char* state;
        const char* sql;
    } holders[] = {
        {"a transaction under way", "BEGIN EXCLUSIVE; UPDATE Dives SET Remarks = 'x';"},
        {"open in WAL mode", "PRAGMA journal_mode = WAL; SELECT count(*) FROM Dives;"},
    };
    for (const auto& holder : holders)
        for (const TWritingTool& tool : WritingTools()) {
            QStringList arguments = tool.Arguments;
            arguments.replaceInStrings(QStringLiteral("TARGET"), target);
            SCOPED_TRACE(holder.state + std::string(": ") + Named(tool.Program, arguments));
            PlaceDemo(target);
            {
                const THeldLogbook writer(target, Key(), holder.sql);
                ASSERT_TRUE(writer.Held);
                const QByteArray before = ReadAll(target);
                const QStringList entries = tooltest::Entries(folder.path());
                const tooltest::TRun run =
                    tooltest::Run(QString::fromUtf8(tool.Program), arguments, folder.path());
                ASSERT_TRUE(run.Finished);
                EXPECT_EQ(run.Status, 1);
                EXPECT_TRUE(run.Err.contains("'old.flb' is locked by another program"))
                    << run.Err.toStdString();
                EXPECT_EQ(tooltest::Entries(folder.path()), entries);
                EXPECT_TRUE(ReadAll(target) == before);
            }
        }
}

// A logbook this test's process has open is "in use by another program" to every tool that
// writes a file: open and idle (the program showing it, no transaction under way) and reserved
// (its dive editor open). Each writer refuses it as locked and leaves it, and its folder, as
// they were; a link to the logbook is followed to it.
TEST(LogbookJournalTool, ALogbookAnotherProgramHasOpenIsReplacedByNoWriter) {
    QTemporaryDir folder;
    const QString held = folder.filePath("held.flb");
    const QString source = folder.filePath("source.flb");
    const QString packed = folder.filePath("packed.fl_");
    const QString svg = folder.filePath("icon.svg");
    const QString tables = folder.filePath("tables");
    PlaceDemo(held);
    PlaceDemo(source);
    ASSERT_EQ(
        tooltest::Run(QString::fromUtf8(FL_TOOL_LZFILE), {"-c", source, packed}, folder.path())
            .Status,
        0);
    {
        QFile f(svg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
                "<rect width='8' height='8' fill='red'/></svg>");
    }
    ASSERT_TRUE(QFile::link(held, folder.filePath("held.png")));
    ASSERT_TRUE(QFile::link(held, folder.filePath("held.xlsx")));
    ASSERT_TRUE(QDir(folder.path()).mkdir("tables"));
    ASSERT_TRUE(QFile::link(held, QDir(tables).filePath("PgASC.TAB")));
    const QString schema = QDir(qEnvironmentVariable("FL_SOURCE_DIR")).filePath("data/schema.sql");
    const QString png = folder.filePath("held.png"), xlsx = folder.filePath("held.xlsx");
    const struct {
        const char* program;
        QStringList arguments;
    } writers[] = {
        {FL_TOOL_MKLOGBOOK, {schema, held}},
        {FL_TOOL_MKBIGBOOK, {source, held, "3"}},
        {FL_TOOL_MKWIDEBOOK, {source, held}},
        {FL_TOOL_MKDEMO, {Bin("FLLog.cfg"), held, qEnvironmentVariable("FL_BIN_DIR")}},
        {FL_TOOL_DL7EXPORT,
         {source, held, "--level", "1", "--clock", "2026-03-14T12:00:00", "--zone", "0",
          "--install-id", "123456789012"}},
        {FL_TOOL_PRINTPDF, {source, "--report", "logbook", held}},
        {FL_TOOL_XLSXEXPORT, {source, xlsx, "1"}},
        {FL_TOOL_LZFILE, {"-c", source, held}},
        {FL_TOOL_LZFILE, {"-x", packed, held}},
        {FL_TOOL_LCDPNG, {held}},
        {FL_TOOL_CHARTPNG, {png}},
        {FL_TOOL_SVGPNG, {svg, "16", held}},
        {FL_TOOL_MKSPLASH, {held}},
        {FL_TOOL_OLDTABLES, {tables}},
    };
    const QByteArray before = ReadAll(held);
    const QStringList entries = tooltest::Entries(folder.path());
    for (const bool editing : {false, true})
        for (const auto& writer : writers) {
            SCOPED_TRACE((editing ? "editing: " : "open: ") +
                         Named(writer.program, writer.arguments));
            PlaceDemo(held);
            platform::db::Connection program;
            program.open(held, Key());
            if (editing)
                program.reserveForWriting();
            const tooltest::TRun run =
                tooltest::Run(QString::fromUtf8(writer.program), writer.arguments, folder.path());
            ASSERT_TRUE(run.Finished);
            EXPECT_EQ(run.Status, 1) << run.Err.toStdString();
            // The workbook export names a file another program has open in its own words.
            EXPECT_TRUE(run.Err.contains("is locked by another program") ||
                        (writer.program == std::string(FL_TOOL_XLSXEXPORT) &&
                         run.Err.contains("is open in another program")))
                << run.Err.toStdString();
            EXPECT_TRUE(ReadAll(held) == before);
            EXPECT_EQ(tooltest::Entries(folder.path()), entries);
            EXPECT_EQ(tooltest::Entries(tables), QStringList{"PgASC.TAB"});
        }
}

} // namespace

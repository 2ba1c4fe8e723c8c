// The one rule of every tool that writes a file: a target that is one of its inputs is refused
// before anything is written, naming both; a target is replaced only when whole, so a failed
// write leaves the old file as it was, no temporary file, and a message with the system's reason.

#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Runs `tool` in `folder` under a file-size limit of `blocks` (the shell's blocks of 512 bytes).
tooltest::TRun RunLimited(const char* tool, const QStringList& arguments, qint64 blocks,
                          const QString& folder) {
    return tooltest::Run(QStringLiteral("sh"),
                         QStringList{"-c",
                                     QStringLiteral("ulimit -f %1; exec \"$0\" \"$@\"").arg(blocks),
                                     QString::fromUtf8(tool)} +
                             arguments,
                         folder);
}

// A case's tool and arguments, for its failure messages.
std::string Named(const char* tool, const QStringList& arguments) {
    return QString::fromUtf8(tool).section('/', -1).toStdString() + " " +
           arguments.join(' ').toStdString();
}

QString Demo() {
    return QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg");
}

TEST(ToolTarget, ATargetThatIsAnInputIsRefusedNamingBoth) {
    QTemporaryDir folder;
    const QString book = folder.filePath("a.flb");
    const QString link = folder.filePath("link.flb");
    const QString json = folder.filePath("in.json");
    const QString svg = folder.filePath("in.svg");
    const QByteArray svgText = "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
                               "<rect width='8' height='8' fill='red'/></svg>";
    // The logbook, a link to it and a JSON input, made again after each case.
    const auto reset = [&] {
        for (const QString& name : tooltest::Entries(folder.path()))
            QFile::remove(folder.filePath(name));
        QFile::copy(Demo(), book);
        QFile(book).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::link(book, link);
        WriteAll(json, "{}");
        WriteAll(svg, svgText);
    };
    reset();
    const QByteArray bookBytes = ReadAll(book), jsonBytes = ReadAll(json);
    ASSERT_EQ(bookBytes, ReadAll(Demo()));
    const struct {
        const char* tool;
        QStringList arguments;
        QString input, target;
    } cases[] = {
        {FL_TOOL_DL7EXPORT,
         {book, book, "--level", "1", "--clock", "2026-03-14T12:00:00", "--zone", "-60",
          "--install-id", "123456789012"},
         book,
         book},
        {FL_TOOL_PRINTPDF, {book, "--report", "logbook", book}, book, book},
        {FL_TOOL_PRINTPDF, {book, "--report", "logbook", link}, book, link},
        {FL_TOOL_LZFILE, {"-c", book, book}, book, book},
        {FL_TOOL_LZFILE, {"-c", book, link}, book, link},
        {FL_TOOL_LZFILE, {"-x", link, book}, link, book},
        {FL_TOOL_MKBIGBOOK, {book, book, "2"}, book, book},
        {FL_TOOL_MKBIGBOOK, {book, link, "2"}, book, link},
        {FL_TOOL_MKWIDEBOOK, {book, book}, book, book},
        {FL_TOOL_MKWIDEBOOK, {link, book}, link, book},
        {FL_TOOL_XLSXEXPORT, {book, book, "1"}, book, book},
        {FL_TOOL_CHARTPNG, {"--json", json, json}, json, json},
        {FL_TOOL_LCDPNG, {"--json", json, json}, json, json},
        {FL_TOOL_SVGPNG, {svg, "16", svg}, svg, svg},
        {FL_TOOL_MKDEMO, {book, link, QFileInfo(Demo()).absolutePath()}, book, link},
        {FL_TOOL_MKLOGBOOK, {json, json}, json, json},
        {FL_TOOL_MKLOGBOOK, {link, book}, link, book},
        {FL_TOOL_MKLOGBOOK, {json, folder.filePath("new.flb"), json}, json, json},
    };
    const QStringList before = tooltest::Entries(folder.path());
    for (const auto& c : cases) {
        const std::string what = QString::fromUtf8(c.tool).section('/', -1).toStdString() + " " +
                                 c.arguments.join(' ').toStdString();
        const tooltest::TRun run =
            tooltest::Run(QString::fromUtf8(c.tool), c.arguments, folder.path());
        ASSERT_TRUE(run.Finished) << what;
        EXPECT_EQ(run.Status, 1) << what;
        const QString err = QString::fromLocal8Bit(run.Err);
        EXPECT_TRUE(
            err.contains(c.input) && err.contains(c.target) &&
            (c.input == c.target || err.contains(c.target + " is the same file as " + c.input)))
            << what << ": " << run.Err.toStdString();
        EXPECT_TRUE(ReadAll(book) == bookBytes) << what << ": the logbook was changed";
        EXPECT_TRUE(ReadAll(json) == jsonBytes) << what << ": the JSON input was changed";
        EXPECT_TRUE(ReadAll(svg) == svgText) << what << ": the picture was changed";
        EXPECT_EQ(tooltest::Entries(folder.path()), before) << what;
        reset();
    }
}

// An empty input makes no logbook: each tool that builds one from it refuses, writing nothing.
TEST(ToolTarget, AnEmptyInputMakesNoLogbook) {
    QTemporaryDir folder;
    const QString empty = folder.filePath("empty");
    WriteAll(empty, {});
    const QString out = folder.filePath("out.flb");
    const struct {
        const char* tool;
        QStringList arguments;
    } cases[] = {
        {FL_TOOL_MKLOGBOOK, {empty, out}},
        {FL_TOOL_MKWIDEBOOK, {empty, out}},
        {FL_TOOL_MKBIGBOOK, {empty, out, "2"}},
        {FL_TOOL_MKDEMO, {empty, out, QFileInfo(Demo()).absolutePath()}},
    };
    const QStringList before = tooltest::Entries(folder.path());
    for (const auto& c : cases) {
        const std::string what = Named(c.tool, c.arguments);
        const tooltest::TRun run =
            tooltest::Run(QString::fromUtf8(c.tool), c.arguments, folder.path());
        ASSERT_TRUE(run.Finished) << what;
        EXPECT_EQ(run.Status, 1) << what;
        EXPECT_TRUE(QString::fromLocal8Bit(run.Err).contains(empty))
            << what << ": " << run.Err.toStdString();
        EXPECT_EQ(tooltest::Entries(folder.path()), before) << what;
        QFile::remove(out);
    }
}

// The tools fill a copy of the input beside the target: an input that is no logbook is named as
// the user named it, never by the copy's name.
TEST(ToolTarget, AnInputThatIsNoLogbookIsNamedNotItsCopy) {
    QTemporaryDir folder;
    const QString junk = folder.filePath("junk.flb");
    WriteAll(junk, QByteArray(4096, 'x'));
    const QString out = folder.filePath("out.flb");
    const struct {
        const char* tool;
        QStringList arguments;
    } cases[] = {
        {FL_TOOL_MKWIDEBOOK, {junk, out}},
        {FL_TOOL_MKBIGBOOK, {junk, out, "2"}},
        {FL_TOOL_MKDEMO, {junk, out, QFileInfo(Demo()).absolutePath()}},
    };
    for (const auto& c : cases) {
        const std::string what = Named(c.tool, c.arguments);
        const tooltest::TRun run =
            tooltest::Run(QString::fromUtf8(c.tool), c.arguments, folder.path());
        ASSERT_TRUE(run.Finished) << what;
        EXPECT_EQ(run.Status, 1) << what;
        EXPECT_TRUE(run.Err.contains("'junk.flb'")) << what << ": " << run.Err.toStdString();
        EXPECT_FALSE(run.Err.contains(".fl-")) << what << ": " << run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << what;
    }
}

// Under a file-size limit of 2 KiB (four 512-byte blocks) every one of these outputs is cut short.
// The tools that make the build's files (svgpng, mksplash, mklogbook) keep to the rule too.
TEST(ToolTarget, AFailedWriteLeavesTheOldTargetWholeAndNoOtherFile) {
    QTemporaryDir folder;
    const QString png = folder.filePath("out.png"), pdf = folder.filePath("out.pdf");
    const QString gif = folder.filePath("out.gif"), flb = folder.filePath("out.flb");
    const QString schema = QDir(qEnvironmentVariable("FL_SOURCE_DIR")).filePath("data/schema.sql");
    // A picture whose PNG of 256 pixels square holds more than the limit: noise of many colours.
    QTemporaryDir pictures;
    const QString svg = pictures.filePath("noise.svg");
    {
        QByteArray text = "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>";
        for (int i = 0; i < 400; ++i)
            text += QStringLiteral("<circle cx='%1' cy='%2' r='%3' fill='#%4'/>")
                        .arg(i * 37 % 64)
                        .arg(i * 53 % 64)
                        .arg(1 + i % 5)
                        .arg((i * 2654435761u) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                        .toUtf8();
        WriteAll(svg, text + "</svg>");
    }
    const QByteArray old = "the old content\n";
    const struct {
        const char* tool;
        QStringList arguments;
        QString out;
    } cases[] = {
        {FL_TOOL_LCDPNG, {png}, png},
        {FL_TOOL_LCDPNG, {"--dump", png}, png},
        {FL_TOOL_CHARTPNG, {png}, png},
        {FL_TOOL_CHARTPNG, {"--dump", png}, png},
        {FL_TOOL_PRINTPDF, {Demo(), "--report", "logbook", pdf}, pdf},
        {FL_TOOL_SVGPNG, {svg, "256", png}, png},
        {FL_TOOL_MKSPLASH, {gif}, gif},
        {FL_TOOL_MKLOGBOOK, {schema, flb}, flb},
    };
    WriteAll(png, old);
    WriteAll(pdf, old);
    WriteAll(gif, old);
    WriteAll(flb, old);
    const QStringList before = tooltest::Entries(folder.path());
    for (const auto& c : cases) {
        const std::string what = Named(c.tool, c.arguments);
        const tooltest::TRun run = RunLimited(c.tool, c.arguments, 4, folder.path());
        ASSERT_TRUE(run.Finished) << what << ": ended by a signal";
        EXPECT_EQ(run.Status, 1) << what;
        EXPECT_TRUE(run.Err.contains(c.out.toLocal8Bit()) && run.Err.contains("File too large"))
            << what << ": " << run.Err.toStdString();
        EXPECT_TRUE(ReadAll(c.out) == old) << what << ": the old target was changed";
        EXPECT_EQ(tooltest::Entries(folder.path()), before) << what;
        WriteAll(c.out, old);
    }
}

// A target whose name is as long as a file name may be (255 bytes) is written, new and over an
// old file: the temporary file beside it has a name of its own that fits too.
TEST(ToolTarget, ANameOfTheLongestLengthIsWritten) {
    QTemporaryDir folder;
    const QString stem = folder.filePath(QString(251, QLatin1Char('a')));
    const QString schema = QDir(qEnvironmentVariable("FL_SOURCE_DIR")).filePath("data/schema.sql");
    const QString bin = QFileInfo(Demo()).absolutePath();
    const QString svg = folder.filePath("in.svg");
    WriteAll(svg, "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
                  "<rect width='8' height='8' fill='red'/></svg>");
    const QString book = folder.filePath("a.flb");
    ASSERT_TRUE(QFile::copy(Demo(), book));
    const QStringList dl7 = {"--level", "1", "--clock",      "2026-03-14T12:00:00",
                             "--zone",  "0", "--install-id", "123456789012"};
    const struct {
        const char* tool;
        QStringList arguments; // "OUT" stands for the target
        const char* suffix;    // four bytes
    } cases[] = {
        {FL_TOOL_CHARTPNG, {"OUT"}, ".png"},
        {FL_TOOL_LCDPNG, {"OUT"}, ".png"},
        {FL_TOOL_SVGPNG, {svg, "16", "OUT"}, ".png"},
        {FL_TOOL_MKSPLASH, {"OUT"}, ".gif"},
        {FL_TOOL_PRINTPDF, {book, "--report", "logbook", "OUT"}, ".pdf"},
        {FL_TOOL_DL7EXPORT, dl7 + QStringList{book, "OUT", "1"}, ".zxu"},
        {FL_TOOL_MKLOGBOOK, {schema, "OUT"}, ".flb"},
        {FL_TOOL_MKWIDEBOOK, {book, "OUT"}, ".flb"},
        {FL_TOOL_MKBIGBOOK, {QDir(bin).filePath("FLLog.cfg"), "OUT", "2"}, ".flb"},
        {FL_TOOL_MKDEMO, {QDir(bin).filePath("FLLog.cfg"), "OUT", bin}, ".flb"},
    };
    const QStringList before = tooltest::Entries(folder.path());
    for (const auto& c : cases) {
        const QString out = stem + QLatin1String(c.suffix);
        ASSERT_EQ(QFileInfo(out).fileName().size(), 255);
        QStringList arguments = c.arguments;
        arguments.replaceInStrings(QRegularExpression("^OUT$"), out);
        for (const bool over : {false, true}) {
            const std::string what = Named(c.tool, c.arguments) + (over ? " (over a file)" : "");
            const tooltest::TRun run =
                tooltest::Run(QString::fromUtf8(c.tool), arguments, folder.path());
            ASSERT_TRUE(run.Finished) << what;
            EXPECT_EQ(run.Status, 0) << what << ": " << run.Err.toStdString();
            EXPECT_GT(QFileInfo(out).size(), 0) << what;
            QStringList after = tooltest::Entries(folder.path()), expected = before;
            expected << QFileInfo(out).fileName();
            after.sort();
            expected.sort();
            EXPECT_EQ(after, expected) << what;
        }
        QFile::remove(out);
    }
}

// A logbook whose path is longer than the database engine takes (about 512 bytes) is read and made
// all the same, and a failure names the logbook, never a work file beside it.
TEST(ToolTarget, ALogbookOfAVeryLongPathIsReadAndMade) {
    QTemporaryDir folder;
    QString deep = folder.path();
    while (QFile::encodeName(deep).size() < 600)
        deep += QLatin1Char('/') + QString(99, QLatin1Char('e'));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString book = deep + QStringLiteral("/D.flb");
    ASSERT_TRUE(QFile::copy(Demo(), book));
    QFile(book).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString schema = QDir(qEnvironmentVariable("FL_SOURCE_DIR")).filePath("data/schema.sql");
    const QString bin = QFileInfo(Demo()).absolutePath();
    const QStringList dl7 = {"--level", "1", "--clock",      "2026-03-14T12:00:00",
                             "--zone",  "0", "--install-id", "123456789012"};
    const struct {
        const char* tool;
        QStringList arguments;
        QString made; // the file written, when it is a logbook
    } cases[] = {
        {FL_TOOL_LOGSTATS, {book}, {}},
        {FL_TOOL_DL7EXPORT, dl7 + QStringList{book, folder.filePath("x.zxu"), "1"}, {}},
        {FL_TOOL_MKLOGBOOK, {schema, deep + "/N.flb"}, deep + "/N.flb"},
        {FL_TOOL_MKBIGBOOK,
         {QDir(bin).filePath("FLLog.cfg"), deep + "/B.flb", "2"},
         deep + "/B.flb"},
        {FL_TOOL_MKWIDEBOOK, {book, deep + "/W.flb"}, deep + "/W.flb"},
    };
    for (const auto& c : cases) {
        const std::string what = Named(c.tool, c.arguments);
        const tooltest::TRun run =
            tooltest::Run(QString::fromUtf8(c.tool), c.arguments, folder.path());
        ASSERT_TRUE(run.Finished) << what;
        EXPECT_EQ(run.Status, 0) << what << ": " << run.Err.toStdString();
        EXPECT_FALSE(run.Err.contains(".fl-")) << what << ": " << run.Err.toStdString();
        if (!c.made.isEmpty())
            EXPECT_GT(QFileInfo(c.made).size(), 0) << what;
    }
    EXPECT_EQ(tooltest::Entries(deep), QStringList({"B.flb", "D.flb", "N.flb", "W.flb"}));
}

// An import into a logbook this user may not write ends with status 1 and the reason, not with
// "0 new dives inserted." as if the file had none: a read-only logbook, and a writable one in a
// folder the user may not write (the engine's journal cannot be made beside it). The superuser
// runs the tool as "nobody", to whom the permission bits apply.
TEST(ToolTarget, AnImportTheLogbookRefusesEndsWithStatusOne) {
    const bool root = ::geteuid() == 0;
    QTemporaryDir base;
    QFile::setPermissions(base.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
    const QString home = base.filePath("home"), folder = base.filePath("books");
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(folder));
    QFile::setPermissions(home, QFileDevice::Permissions(0x7777)); // rwx for everyone
    const QString palm = folder + "/p.xml", book = folder + "/a.flb";
    WriteAll(palm, "<?xml version=\"1.0\"?>\n<UDDF>\n<dive id=\"q\"><date><day>01</day><month>03"
                   "</month><year>2024</year></date><time><hour>10</hour></time><dive_number>1"
                   "</dive_number><dive_duration>2700</dive_duration><max_depth>18</max_depth>"
                   "</dive>\n</UDDF>\n");
    const auto rw = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                    QFileDevice::ReadGroup;
    const auto rx = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                    QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    const struct {
        const char* what;
        QFileDevice::Permissions book, folder;
    } cases[] = {
        // Read-only to the user who runs the tool: to its owner, or to "nobody".
        {"a read-only logbook",
         root ? rw : QFileDevice::Permissions(QFileDevice::ReadOwner | QFileDevice::ReadOther),
         root ? QFileDevice::Permissions(0x7777) : rx | QFileDevice::WriteOwner},
        {"a folder the user may not write", QFileDevice::Permissions(0x6666), rx},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        env.insert(name, home);
    env.insert("XDG_RUNTIME_DIR", home);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::setPermissions(folder, rx | QFileDevice::WriteOwner);
        QFile::remove(book);
        ASSERT_TRUE(
            QFile::copy(QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLLog.cfg"), book));
        const QByteArray old = ReadAll(book);
        ASSERT_TRUE(QFile::setPermissions(book, c.book));
        ASSERT_TRUE(QFile::setPermissions(palm, rw));
        ASSERT_TRUE(QFile::setPermissions(folder, c.folder));
        const QStringList line = {book, palm};
        const tooltest::TRun run =
            root ? tooltest::Run("setpriv",
                                 QStringList{"--reuid=65534", "--regid=65534", "--clear-groups",
                                             FL_TOOL_PALMIMPORT} +
                                     line,
                                 home, env)
                 : tooltest::Run(FL_TOOL_PALMIMPORT, line, home, env);
        ASSERT_TRUE(run.Finished);
        EXPECT_EQ(run.Status, 1) << run.Out.toStdString() << run.Err.toStdString();
        EXPECT_FALSE(run.Out.contains("inserted")) << run.Out.toStdString();
        EXPECT_TRUE(QString::fromLocal8Bit(run.Err).contains(book)) << run.Err.toStdString();
        EXPECT_TRUE(ReadAll(book) == old);
    }
    QFile::setPermissions(folder, rx | QFileDevice::WriteOwner);
}

// Ctrl+C or SIGTERM while a logbook is being built ends the tool as the signal does, but first
// removes the work file and the engine's journal beside the target: the old target stays alone.
TEST(ToolTarget, AnInterruptedLogbookBuildLeavesNoWorkFile) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        QTemporaryDir folder;
        const QString target = folder.filePath("b.flb");
        WriteAll(target, "old\n");
        QProcess p;
        p.setWorkingDirectory(folder.path());
        p.start(FL_TOOL_MKBIGBOOK,
                {QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLLog.cfg"), target, "100000"});
        ASSERT_TRUE(p.waitForStarted());
        // The work file shows the build under way.
        while (tooltest::Entries(folder.path()).size() < 2 && !p.waitForFinished(10)) {
        }
        ASSERT_EQ(p.state(), QProcess::Running) << "the build ended before it was interrupted";
        ASSERT_EQ(::kill(pid_t(p.processId()), signal), 0);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(tooltest::Entries(folder.path()), QStringList{"b.flb"});
        EXPECT_TRUE(ReadAll(target) == "old\n");
    }
}

// A logbook the engine fills, cut short by a file-size limit (in the shell's 512-byte blocks) past
// the copy of its source:
// the old target stays, with no work file or journal beside it, and the reason is the system's.
TEST(ToolTarget, AFailedLogbookBuildLeavesTheOldTargetWhole) {
    QTemporaryDir folder;
    const QString out = folder.filePath("out.flb");
    const QString templ = QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLLog.cfg");
    const QByteArray old = "the old content\n";
    const qint64 copied = QFileInfo(templ).size() / 512 + 1;
    const struct {
        const char* tool;
        QStringList arguments;
        qint64 limit;
    } cases[] = {
        {FL_TOOL_MKBIGBOOK, {templ, out, "2000"}, copied + 120},
        {FL_TOOL_MKWIDEBOOK, {Demo(), out}, QFileInfo(Demo()).size() / 512 + 1},
    };
    WriteAll(out, old);
    const QStringList before = tooltest::Entries(folder.path());
    for (const auto& c : cases) {
        const std::string what = Named(c.tool, c.arguments);
        const tooltest::TRun run = RunLimited(c.tool, c.arguments, c.limit, folder.path());
        ASSERT_TRUE(run.Finished) << what << ": ended by a signal";
        EXPECT_EQ(run.Status, 1) << what;
        EXPECT_TRUE(run.Err.contains(out.toLocal8Bit()) && run.Err.contains("File too large") &&
                    !run.Err.contains("SQL"))
            << what << ": " << run.Err.toStdString();
        EXPECT_TRUE(ReadAll(out) == old) << what << ": the old target was changed";
        EXPECT_EQ(tooltest::Entries(folder.path()), before) << what;
        WriteAll(out, old);
    }
}

// An existing workbook updated under a file-size limit smaller than itself: the old workbook
// stays, and the message names it with the system's reason.
TEST(ToolTarget, AWorkbookUpdateCutShortNamesTheReason) {
    QTemporaryDir folder;
    const QString workbook = folder.filePath("dives.xlsx");
    const tooltest::TRun made =
        tooltest::Run(QStringLiteral(FL_TOOL_XLSXEXPORT), {Demo(), workbook, "1"}, folder.path());
    ASSERT_TRUE(made.Finished && made.Status == 0)
        << made.Out.toStdString() << made.Err.toStdString();
    const QByteArray old = ReadAll(workbook);
    ASSERT_GT(old.size(), 2048);
    const QStringList before = tooltest::Entries(folder.path());
    const tooltest::TRun run =
        RunLimited(FL_TOOL_XLSXEXPORT, {Demo(), workbook, "2"}, 2, folder.path());
    ASSERT_TRUE(run.Finished) << "ended by a signal";
    EXPECT_EQ(run.Status, 1);
    const QByteArray said = run.Out + run.Err;
    EXPECT_TRUE(said.contains(workbook.toLocal8Bit()) && said.contains("File too large"))
        << said.toStdString();
    EXPECT_TRUE(ReadAll(workbook) == old) << "the old workbook was changed";
    EXPECT_EQ(tooltest::Entries(folder.path()), before);
}

// oldtables replaces each table whole: the one a file-size limit cuts short keeps its old content.
TEST(ToolTarget, ATableCutShortKeepsItsOldContent) {
    QTemporaryDir folder;
    const QString real = folder.filePath("PgREAL.TAB");
    WriteAll(real, "the old table\n");
    const tooltest::TRun run = RunLimited(FL_TOOL_OLDTABLES, {folder.path()}, 4, folder.path());
    ASSERT_TRUE(run.Finished) << "ended by a signal";
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Err.contains(real.toLocal8Bit()) && run.Err.contains("File too large"))
        << run.Err.toStdString();
    // Named as the tool's, with the tables written and those not.
    EXPECT_TRUE(run.Err.startsWith("oldtables: ")) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("oldtables: written: PgASC.TAB, PgDoTox.TAB; not written: "
                                 "PgREAL.TAB, PgFIKT.TAB\n"))
        << run.Err.toStdString();
    EXPECT_TRUE(ReadAll(real) == "the old table\n");
    EXPECT_EQ(tooltest::Entries(folder.path()),
              QStringList({"PgASC.TAB", "PgDoTox.TAB", "PgREAL.TAB"}));
}

} // namespace

// The one rule for every file a tool reads: only a regular file, within a bound. A pipe or a
// device given as any input of any tool is refused at once with a message that names the file and
// what it is; nothing waits for a writer, nothing is read without end, nothing is written.

#include "ToolRun.h"
#include "support/LogbookFixture.h"
#include "support/OldFixtures.h"

#include <QFile>
#include <QRegularExpression>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

struct TInputCase {
    const char* Program;
    QStringList Arguments; // "IN" stands for the input under test
};

TEST(ToolInput, APipeOrADeviceIsRefusedByNameAndKindBeforeAnythingIsRead) {
    QTemporaryDir folder, irda;
    const QString fifo = folder.filePath(QStringLiteral("in.fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Good inputs beside the one under test, so that only it can be refused.
    const QString bin = qEnvironmentVariable("FL_BIN_DIR");
    ASSERT_TRUE(QFile::copy(QDir(bin).filePath("FLIni.cfg"), folder.filePath("book.flb")));
    QFile(folder.filePath("book.flb"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    WriteAll(folder.filePath("criteria.json"), "{}");
    WriteAll(folder.filePath("block.bin"), QByteArray(92, '\0'));
    WriteAll(folder.filePath("palm.xml"), "<uddf/>");
    const QStringList dl7 = {"--level", "1", "--clock",      "2026-01-01T00:00:00",
                             "--zone",  "0", "--install-id", "1234567890",
                             "--"};
    const TInputCase cases[] = {
        {FL_TOOL_ASDLIST, {"IN"}},
        {FL_TOOL_CHARTPNG, {"--json", "IN", "out.png"}},
        {FL_TOOL_LCDPNG, {"--json", "IN", "out.png"}},
        {FL_TOOL_DCSIM, {"--memory", "IN"}},
        {FL_TOOL_MKDEMO, {"IN", "demo.flb", bin}},
        {FL_TOOL_DIVESEL, {"IN", "criteria.json"}},
        {FL_TOOL_DIVESEL, {"book.flb", "IN"}},
        {FL_TOOL_LOGSTATS, {"IN"}},
        {FL_TOOL_LOGSTATS, {"book.flb", "--selection", "IN"}},
        {FL_TOOL_LZFILE, {"-x", "IN", "out.flb"}},
        {FL_TOOL_LZFILE, {"-c", "IN", "out.fl_"}},
        {FL_TOOL_MKLOGBOOK, {"IN", "out.flb"}},
        {FL_TOOL_OLDLIST, {"IN"}},
        {FL_TOOL_PRINTPDF, {"IN", "--report", "logbook", "out.pdf"}},
        {FL_TOOL_PRINTPDF, {"IN", "--report", "settings", "out.pdf"}},
        {FL_TOOL_PROFILEDECODE, {"IN", "block.bin"}},
        {FL_TOOL_PROFILEDECODE, {"block.bin", "IN"}},
        {FL_TOOL_XLSXEXPORT, {"IN", "out.xlsx", "1"}},
        {FL_TOOL_DL7EXPORT, dl7 + QStringList{"IN", "out.zxu"}},
        {FL_TOOL_MKBIGBOOK, {"IN", "out.flb", "2"}},
        {FL_TOOL_MKWIDEBOOK, {"IN", "out.flb"}},
        {FL_TOOL_PALMIMPORT, {"book.flb", "IN"}},
        {FL_TOOL_PALMIMPORT, {"IN", "palm.xml"}},
        {FL_TOOL_DIVEVIEWDUMP, {"IN", "1"}},
        {FL_TOOL_DIVEVIEWDUMP, {"book.flb", "1", "--partner", "IN:1"}},
        {FL_TOOL_SVGPNG, {"IN", "32", "out.png"}},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FATHOMLOG_IRDA_DIR"), irda.path()); // dcsim publishes here
    const QStringList before = tooltest::Entries(folder.path());
    // A device that reads as empty stands for every device: one that never ends would fill the
    // memory of a tool that reads it.
    const struct {
        QString path;
        QString kind;
    } inputs[] = {{fifo, "a pipe"}, {QStringLiteral("/dev/null"), "a device"}};
    for (const TInputCase& c : cases)
        for (const auto& input : inputs) {
            QStringList arguments = c.Arguments;
            arguments.replaceInStrings(QRegularExpression("^IN(?=$|:)"), input.path);
            const std::string what = QString::fromUtf8(c.Program).section('/', -1).toStdString() +
                                     " " + arguments.join(' ').toStdString();
            const tooltest::TRun run =
                tooltest::Run(QString::fromUtf8(c.Program), arguments, folder.path(), env, 10000);
            EXPECT_TRUE(run.Finished) << what << ": still waiting";
            EXPECT_EQ(run.Status, 1) << what;
            const QString err = QString::fromLocal8Bit(run.Err);
            EXPECT_TRUE(err.contains(input.path) && err.contains(input.kind))
                << what << ": " << run.Err.toStdString();
            EXPECT_EQ(tooltest::Entries(folder.path()), before) << what;
        }
}

// A Pelagrin logbook cut short lists the dives read before the cut, says the rest could not be
// read, and ends with status 1: what was printed is not the whole file.
TEST(ToolInput, ACutPelagrinLogbookListsWhatWasReadAndFails) {
    using namespace oldtest;
    QTemporaryDir folder;
    old::TDiveRec a, b;
    a.Date = Day(1990, 1, 1);
    a.DiveNumber = 3;
    b.Date = Day(1990, 1, 2);
    b.DiveNumber = 4;
    const std::vector<uint8_t> whole = LogbookBytes(9, {a, b});
    const std::size_t firstEnd = 12 + DiveRecordBytes(a).size();
    const struct {
        std::size_t size;
        int status;
        int listed;
    } cases[] = {{whole.size(), 0, 2}, {firstEnd + 5, 1, 1}, {6, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const QString path = folder.filePath("cut.pgl");
        WriteAll(path, QByteArray(reinterpret_cast<const char*>(whole.data()), qsizetype(c.size)));
        const tooltest::TRun run =
            tooltest::Run(QStringLiteral(FL_TOOL_OLDLIST), {path}, folder.path());
        ASSERT_TRUE(run.Finished);
        EXPECT_EQ(run.Status, c.status) << run.Err.toStdString();
        EXPECT_EQ(run.Out.count("  #"), c.listed) << run.Out.toStdString();
        EXPECT_EQ(run.Err.contains("could not be read"), c.status != 0) << run.Err.toStdString();
    }
}

} // namespace

// A logbook that opens but is damaged where only a later read reaches (the last dive's long remark
// at the end of the file): every reader that reaches it ends with status 1 and its name before the
// damage, never with an escaped error.
TEST(ToolInput, DamagePastWhatOpeningReadsEndsEveryReaderWithStatusOne) {
    QTemporaryDir folder;
    const QString logbook = folder.filePath("damaged.flb");
    {
        platform::db::Connection db;
        MakeLogbook(logbook, db);
        db.beginTransaction();
        for (int n = 300; n >= 2; --n)
            Exec(db,
                 "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion) VALUES (:n, :n, 45000 + :n, "
                 "0.5)",
                 {{"n", n}});
        Exec(db,
             "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion, Remarks) VALUES (1, 1, 45000, "
             "0.5, :r)",
             {{"r", QString(40000, QLatin1Char('r'))}});
        db.commit();
    }
    ASSERT_TRUE(FlipByteFromEnd(logbook, 3 * 4096 - 1000));
    const struct {
        const char* name;
        const char* program;
        QStringList arguments;
    } cases[] = {
        {"xlsxexport", FL_TOOL_XLSXEXPORT, {logbook, "out.xlsx", "1", "2"}},
        {"diveviewdump", FL_TOOL_DIVEVIEWDUMP, {logbook, "1"}},
        {"printpdf", FL_TOOL_PRINTPDF, {logbook, "--report", "logbook", "out.pdf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tooltest::TRun r =
            tooltest::Run(QString::fromUtf8(c.program), c.arguments, folder.path());
        ASSERT_TRUE(r.Finished) << r.Err.toStdString();
        EXPECT_EQ(r.Status, 1) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.startsWith(QByteArray(c.name) + ": ")) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains("damaged")) << r.Err.toStdString();
        EXPECT_FALSE(r.Err.contains("SQL")) << r.Err.toStdString();
    }
}

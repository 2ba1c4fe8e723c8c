// A logbook of an older version is only converted when the user says so: a tool never does it on
// its own. It refuses the logbook with status 1 and prints the question with the answer it gave,
// so the reason shows, and leaves every file as it was.

#include "ToolRun.h"
#include "support/LogbookFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The demo logbook as one of version 10211, under `name` in `folder`.
void OlderDemo(const QTemporaryDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    ASSERT_TRUE(QFile::copy(QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg"), path));
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    platform::db::Connection db;
    db.open(path, QString::fromLatin1(DefaultDatabasePassword));
    Exec(db, QStringLiteral("UPDATE Fathomlog SET SWVersion = 10211"));
}

TEST(OlderLogbookTool, EveryToolRefusesTheConversionAndSaysWhy) {
    const char* const question = "Convert version 1.0211 logbook to version 1.0212 logbook? No\n";
    const QStringList dl7 = {"--level", "1", "--clock",      "2026-03-14T12:00:00",
                             "--zone",  "0", "--install-id", "123456789012"};
    const struct {
        const char* Program;
        const char* Lead; // what the question line begins with
        QStringList Arguments;
    } cases[] = {
        {FL_TOOL_LOGSTATS, "logstats: ", {"old.db"}},
        {FL_TOOL_DIVESEL, "divesel: ", {"old.db", "all.json"}},
        {FL_TOOL_XLSXEXPORT, "xlsxexport: ", {"old.db", "out.xlsx", "1"}},
        {FL_TOOL_DL7EXPORT, "dl7export: ", dl7 + QStringList{"old.db", "out.zxu", "1"}},
        {FL_TOOL_PRINTPDF, "printpdf: ", {"old.db", "--report", "logbook", "out.pdf"}},
        {FL_TOOL_DIVEVIEWDUMP, "diveviewdump: ", {"old.db", "1"}},
        // Only the question about a changed dive computer is palmimport's to answer Yes.
        {FL_TOOL_PALMIMPORT, "palmimport: ", {"old.db", "palm.xml"}},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        OlderDemo(folder, "old.db");
        // A logbook of the converted name that is not the one asked for.
        ASSERT_TRUE(QFile::copy(QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg"),
                                folder.filePath("old.flb")));
        Write(folder.filePath("all.json"), R"({"Number":{}})");
        Write(folder.filePath("palm.xml"),
              "<?xml version=\"1.0\"?>\n<UDDF>\n<dive id=\"o\"><date><day>01</day><month>01</month>"
              "<year>2000</year></date><time><hour>10</hour></time><dive_number>1</dive_number>"
              "<dive_duration>2700</dive_duration><max_depth>18</max_depth></dive>\n</UDDF>\n");
        const QByteArray old = Bytes(folder.filePath("old.db")),
                         other = Bytes(folder.filePath("old.flb"));
        const QStringList before = tooltest::Entries(folder.path());

        const tooltest::TRun run =
            tooltest::Run(QString::fromUtf8(c.Program), c.Arguments, folder.path());
        ASSERT_TRUE(run.Finished) << c.Program;
        EXPECT_EQ(run.Status, 1) << c.Program;
        EXPECT_TRUE(run.Err.startsWith(QByteArray(c.Lead) + question))
            << c.Program << ": " << run.Err.toStdString();
        EXPECT_FALSE(run.Err.contains("already exists")) << c.Program;
        EXPECT_TRUE(Bytes(folder.filePath("old.db")) == old) << c.Program;
        EXPECT_TRUE(Bytes(folder.filePath("old.flb")) == other) << c.Program;
        EXPECT_EQ(tooltest::Entries(folder.path()).join(' ').toStdString(),
                  before.join(' ').toStdString())
            << c.Program;
    }
}

} // namespace

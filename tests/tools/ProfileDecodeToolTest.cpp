// profiledecode's statuses: a dive it decodes ends with 0; an error the decoder reports (a pre-dive
// block it cannot read) ends with 1 after the samples; a type it does not know or tank values that
// are not numbers are bad usage (2), refused before anything is decoded.

#include "ToolRun.h"
#include "core/base/DatabasePassword.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(ProfileDecodeTool, AnErrorOrABadOptionIsNoSuccess) {
    QTemporaryDir folder;
    // The first demo dive's pre-dive block and sample stream.
    platform::db::Connection db;
    db.open(QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg"),
            QString::fromLatin1(DefaultDatabasePassword),
            platform::db::Connection::OpenMode::ReadOnly);
    platform::db::Statement st(db, "SELECT Log, Profile FROM Dives ORDER BY DiveNumber LIMIT 1");
    ASSERT_TRUE(st.step());
    WriteAll(folder.filePath("block.bin"), st.value(0).toByteArray());
    WriteAll(folder.filePath("stream.bin"), st.value(1).toByteArray());
    WriteAll(folder.filePath("empty.bin"), {});
    const struct {
        QStringList arguments;
        int status;
        const char* told; // on standard error
    } cases[] = {
        {{"block.bin", "stream.bin"}, 0, ""},
        {{"--tanks", "12,50", "block.bin", "stream.bin"}, 0, ""},
        {{"empty.bin", "stream.bin"}, 1, "profiledecode: "},
        {{"--type", "99", "block.bin", "stream.bin"}, 2, "--type: 99"},
        {{"--type", "zz", "block.bin", "stream.bin"}, 2, "--type: "},
        {{"--tanks", "a,b", "block.bin", "stream.bin"}, 2, "--tanks: 'a,b'"},
        {{"--tanks", "12,-5", "block.bin", "stream.bin"}, 2, "--tanks: "},
        {{"--tanks", "1,2,3,4,5,6,7", "block.bin", "stream.bin"}, 2, "--tanks: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const tooltest::TRun run =
            tooltest::Run(QStringLiteral(FL_TOOL_PROFILEDECODE), c.arguments, folder.path());
        ASSERT_TRUE(run.Finished);
        EXPECT_EQ(run.Status, c.status) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(c.told)) << run.Err.toStdString();
        // Bad usage decodes nothing; an error still prints what was decoded.
        EXPECT_EQ(run.Out.startsWith("family "), c.status != 2) << run.Out.left(200).toStdString();
    }
}

} // namespace

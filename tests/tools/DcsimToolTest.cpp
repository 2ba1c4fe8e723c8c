// dcsim refuses, as a usage error, a computer that its model cannot be and a log or dump it could
// not write: one line naming the option on standard error, status 2, and nothing published in the
// rendezvous folder.

#include "ToolRun.h"
#include "core/base/DatabasePassword.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

TEST(DcsimTool, RefusesWhatTheModelCannotBe) {
    // Targets the device could never write: a pipe (it would stop answering), a folder and a
    // device, made here (never a system one); a device only where this user may make one.
    QTemporaryDir targets;
    const QString fifo = targets.filePath("log.fifo"), device = targets.filePath("full");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const bool haveDevice =
        ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 7)) == 0;
    const QString fifoMessage = "dcsim: --log: " + fifo + ": a pipe, not a regular file";
    const QString folderMessage =
        "dcsim: --dump: " + targets.path() + ": a folder, not a regular file";
    const QString deviceMessage = "dcsim: --dump: " + device + ": a device, not a regular file";
    struct Case {
        QStringList line;
        QString message; // the first line on standard error
    } cases[] = {
        {{"--log", fifo}, fifoMessage},
        {{"--log", targets.path()}, "dcsim: --log: " + targets.path() + ": a folder"},
        {{"--dump", targets.path()}, folderMessage},
        {{"--dump", targets.filePath("none/dump")},
         "dcsim: --dump: " + targets.filePath("none/dump")},
        {{"--battery", "0"}, "dcsim: --battery: bad value '0'"},
        {{"--battery", "7"}, "dcsim: --battery: bad value '7'"},
        {{"--battery", "99"}, "dcsim: --battery: bad value '99'"},
        {{"--model", "24", "--variant", "1"},
         "dcsim: --variant: a model 24 computer has no variant"},
        {{"--model", "17", "--variant", "7"}, "dcsim: --variant: model 17 has no variant 7"},
        {{"--name", QString(40, 'C')}, "dcsim: --name: "},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    if (haveDevice)
        all.push_back({{"--dump", device}, deviceMessage});
    for (const Case& c : all) {
        SCOPED_TRACE(c.line.join(' ').toStdString());
        QTemporaryDir folder, irda;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FATHOMLOG_IRDA_DIR"), irda.path());
        const tooltest::TRun run =
            tooltest::Run(QStringLiteral(FL_TOOL_DCSIM), c.line, folder.path(), env, 10000);
        ASSERT_TRUE(run.Finished) << run.Err.toStdString();
        EXPECT_EQ(run.Status, 2) << run.Err.toStdString();
        EXPECT_TRUE(QString::fromLocal8Bit(run.Err.split('\n').value(0)).startsWith(c.message))
            << run.Err.toStdString();
        EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
        EXPECT_TRUE(tooltest::Entries(irda.path()).isEmpty())
            << tooltest::Entries(irda.path()).join(' ').toStdString();
    }
    struct stat st {};
    EXPECT_TRUE(::stat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    EXPECT_TRUE(!haveDevice ||
                (::stat(QFile::encodeName(device).constData(), &st) == 0 && S_ISCHR(st.st_mode)));
}

// Two of its files naming one file (by name or through a link) are refused, naming both, with
// status 1 like every tool's target that is one of its files: the dump would replace the memory
// image or the log, the log grow inside the memory image. Nothing is published or written.
TEST(DcsimTool, RefusesTwoOfItsFilesNamingOneFile) {
    QTemporaryDir folder, irda;
    const QString memory = folder.filePath("mem.bin"), log = folder.filePath("log.txt");
    const QString link = folder.filePath("link.bin");
    const QByteArray image("\x04\x00\x00\x00", 4), logText("old log\n");
    const auto reset = [&] {
        for (const auto& [path, bytes] : {std::pair{memory, image}, std::pair{log, logText}}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(bytes), bytes.size());
        }
    };
    ASSERT_TRUE(QFile::link(memory, link));
    const struct {
        QStringList line;
        // In the order memory, log, dump: the later one "is the same file as" the earlier one.
        QString first, second;
    } cases[] = {
        {{"--memory", memory, "--dump", memory}, memory, memory},
        {{"--memory", memory, "--dump", link}, memory, link},
        {{"--memory", memory, "--log", memory}, memory, memory},
        {{"--log", log, "--dump", log}, log, log},
        {{"--dump", link, "--log", memory}, memory, link},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FATHOMLOG_IRDA_DIR"), irda.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.join(' ').toStdString());
        reset();
        const tooltest::TRun run =
            tooltest::Run(QStringLiteral(FL_TOOL_DCSIM), c.line, folder.path(), env, 10000);
        ASSERT_TRUE(run.Finished) << "published and serving";
        EXPECT_EQ(run.Status, 1) << run.Err.toStdString();
        EXPECT_TRUE(QString::fromLocal8Bit(run.Err).contains(c.second + " is the same file as " +
                                                             c.first + "; nothing was written"))
            << run.Err.toStdString();
        EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
        EXPECT_TRUE(tooltest::Entries(irda.path()).isEmpty());
        for (const auto& [path, bytes] : {std::pair{memory, image}, std::pair{log, logText}}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll() == bytes) << path.toStdString();
        }
    }
}

// A logbook another program has open (this test's process) is not a log or dump dcsim writes:
// refused as its other targets are, and left as it was.
TEST(DcsimTool, RefusesALogbookAnotherProgramHasOpen) {
    QTemporaryDir folder, irda;
    const QString held = folder.filePath("held.flb");
    ASSERT_TRUE(QFile::copy(QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg"), held));
    QFile(held).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile f(held);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    platform::db::Connection program;
    program.open(held, QString::fromLatin1(DefaultDatabasePassword));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FATHOMLOG_IRDA_DIR"), irda.path());
    for (const char* option : {"--dump", "--log"}) {
        SCOPED_TRACE(option);
        const tooltest::TRun run =
            tooltest::Run(QStringLiteral(FL_TOOL_DCSIM), {option, held}, folder.path(), env, 10000);
        ASSERT_TRUE(run.Finished) << run.Err.toStdString();
        EXPECT_EQ(run.Status, 2) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.startsWith("dcsim: " + QByteArray(option) + ": " +
                                       QFile::encodeName(held) +
                                       ": it is locked by another program"))
            << run.Err.toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == before);
        f.close();
        EXPECT_TRUE(tooltest::Entries(irda.path()).isEmpty());
    }
}

} // namespace

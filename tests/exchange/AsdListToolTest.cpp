// The archive lister: a listing of a good archive, JSON of every field, and a damaged archive
// refused with status 1 and the import's message, never a partial listing.
#include "exchange/asd/AsdArchive.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Outcome of one tool run; Status stays -1 unless the tool ended normally, so tests expecting 0 or
// 1 fail on a crash or timeout.
struct TRun {
    int Status = -1;
    QByteArray Out, Err;
};

// A tool still running after the wait is killed and reported with status -1.
TRun RunTool(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral(FL_ASDLIST), arguments);
    // Waits at most 30 s, so a tool that blocks (for instance on a pipe) fails the test instead of
    // hanging it.
    const bool ended = p.waitForFinished(30000);
    if (!ended) {
        p.kill();
        // After kill the process is waited for again so it has ended before its output is read.
        p.waitForFinished();
    }
    // The exit code counts only for a normal end within the wait; a crash or a killed tool gives
    // -1.
    return {ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            p.readAllStandardOutput(), p.readAllStandardError()};
}

// The QFile closes when it goes out of scope, so the bytes are on disk before the tool is started
// on the returned path.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Two entries, one day apart at midday (45000.5 and 45001.5); the 4711 at header offset 8 and the
// marker at 15 are the values the JSON checks expect back.
asd::TArchive Archive() {
    asd::TArchive a;
    a.Document.Title = QString(180, QLatin1Char('t'));
    a.Document.Lists[asd::Water] = {QStringLiteral("Salt")};
    for (int i = 0; i < 2; ++i) {
        asd::TEntry e;
        e.Date = 45000.5 + i;
        e.SetHeaderU32(0, 16);
        e.SetHeaderU32(8, 4711);
        // A non-ASCII site name gives "Święty 0" and "Święty 1", testing that text and JSON keep
        // the letters.
        e.Site = QStringLiteral("Święty %1").arg(i);
        e.Buddies = {QStringLiteral("Ann")};
        e.Markers = {{15, QStringLiteral("Turn")}};
        a.Entries.push_back(e);
    }
    return a;
}

} // namespace

TEST(AsdListTool, ListsAndRefuses) {
    QTemporaryDir dir;
    const QByteArray bytes = asd::WriteArchive(Archive());
    const QString good = Write(dir, QStringLiteral("good.asd"), bytes);
    // The good archive less its last 3 bytes, a truncated file the import must refuse.
    const QString bad = Write(dir, QStringLiteral("bad.asd"), bytes.left(bytes.size() - 3));

    const TRun help = RunTool({QStringLiteral("--help")});
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.contains(".asd"));

    const TRun text = RunTool({good});
    EXPECT_EQ(text.Status, 0);
    // One first line, one line per lookup list and one per entry: 1 + LookupListCount + 2
    // newlines.
    EXPECT_EQ(text.Out.count('\n'), 1 + asd::LookupListCount + 2);
    EXPECT_TRUE(QString::fromLocal8Bit(text.Out).contains(QStringLiteral("Święty 1")));

    const TRun json = RunTool({QStringLiteral("--json"), good});
    ASSERT_EQ(json.Status, 0);
    const QJsonObject root = QJsonDocument::fromJson(json.Out).object();
    EXPECT_EQ(root[QStringLiteral("document")][QStringLiteral("water")].toArray().at(0).toString(),
              QStringLiteral("Salt"));
    const QJsonArray entries = root[QStringLiteral("entries")].toArray();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(1)[QStringLiteral("site")].toString(), QStringLiteral("Święty 1"));
    EXPECT_EQ(entries.at(1)[QStringLiteral("diveComputerNumber")].toInt(), 4711);
    EXPECT_EQ(entries.at(1)[QStringLiteral("markers")].toArray().at(0)[QStringLiteral("x")].toInt(),
              15);

    // The plain and the --json listing must refuse alike, writing nothing to standard output.
    for (const QStringList& args : {QStringList{bad}, QStringList{QStringLiteral("--json"), bad}}) {
        const TRun refused = RunTool(args);
        EXPECT_EQ(refused.Status, 1);
        EXPECT_TRUE(refused.Out.isEmpty());
        EXPECT_TRUE(refused.Err.startsWith("Invalid Roamwise logbook. Error: "));
    }
}

// Only a regular file is read: a pipe or a device is refused at once, never read without end.
TEST(AsdListTool, RefusesWhatIsNoRegularFile) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.asd"));
    // A named pipe with no writer would block a reader; RunTool's wait turns such a hang into
    // status -1.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path;
        QString kind;
    } cases[] = {{fifo, "a pipe"}, {QStringLiteral("/dev/zero"), "a device"}};
    for (const auto& [path, kind] : cases) {
        SCOPED_TRACE(path.toStdString());
        const TRun refused = RunTool({path});
        EXPECT_EQ(refused.Status, 1);
        EXPECT_TRUE(refused.Out.isEmpty());
        EXPECT_EQ(refused.Err, (path + ": " + kind + ", not a regular file\n").toLocal8Bit());
    }
}

// The listing shows an entry's time of day as the dive list does: the seconds dropped, never
// rounded into the next minute (or day).
TEST(AsdListTool, ShowsTheTimeOfDayWithoutItsSeconds) {
    QTemporaryDir dir;
    asd::TArchive a = Archive();
    // Date counts days, so one second is 1/86400 of a day.
    const double second = 1.0 / 86400;
    // 14:52:40 on day 45000; rounding would show 14:53, dropping the seconds shows 14:52.
    a.Entries[0].Date = 45000 + (14 * 3600 + 52 * 60 + 40) * second;
    // 23:59:40; rounding would move to 00:00 of the next day.
    a.Entries[1].Date = 45001 + (23 * 3600 + 59 * 60 + 40) * second;
    const TRun text = RunTool({Write(dir, QStringLiteral("times.asd"), asd::WriteArchive(a))});
    ASSERT_EQ(text.Status, 0);
    const QList<QByteArray> lines = text.Out.split('\n');
    // Checked first, so a short listing fails here instead of indexing past the end.
    ASSERT_GE(lines.size(), 1 + asd::LookupListCount + 2);
    // Entry lines follow the first line and the LookupListCount list lines.
    EXPECT_TRUE(lines[1 + asd::LookupListCount].contains("  2023-03-15 14:52  "))
        << lines[1 + asd::LookupListCount].toStdString();
    EXPECT_TRUE(lines[2 + asd::LookupListCount].contains("  2023-03-16 23:59  "))
        << lines[2 + asd::LookupListCount].toStdString();
}

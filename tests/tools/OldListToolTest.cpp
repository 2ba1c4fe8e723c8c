// oldlist's listing of a Pelagrin logbook: values the logbook marks as unknown are shown unset, as
// the import stores them, and the largest known ones as they are.

#include "ToolRun.h"
#include "support/OldFixtures.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(OldListTool, ValuesMarkedUnknownAreListedUnset) {
    using namespace oldtest;
    const struct {
        int16_t MaxDepth;   // 1/100 m
        uint16_t DiveTime;  // minutes
        uint16_t Immersion; // minutes after midnight
        const char* Listed; // immersion, depth and time as listed
    } cases[] = {
        {1250, 45, 600, "10:00   12.50 m  45 min"},
        {32767, 65535, 65535, " ---     --- m  --- min"},
        {32766, 327, 1439, "23:59  327.66 m  327 min"},
        {1250, 328, 0, "0:00   12.50 m  --- min"},
    };
    std::vector<old::TDiveRec> dives;
    for (const auto& c : cases) {
        old::TDiveRec d;
        d.Date = Day(1990, 1, 1) + int32_t(dives.size()); // listed in date order
        d.Immersion = c.Immersion;
        d.MaxDepth = c.MaxDepth;
        d.DiveTime = c.DiveTime;
        d.DiveNumber = uint16_t(dives.size() + 1);
        dives.push_back(d);
    }
    QTemporaryDir folder;
    const QString path = folder.filePath("book.pgl");
    {
        const std::vector<uint8_t> bytes = LogbookBytes(9, dives);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    const tooltest::TRun run =
        tooltest::Run(QStringLiteral(FL_TOOL_OLDLIST), {path}, folder.path());
    ASSERT_TRUE(run.Finished);
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QList<QByteArray> lines = run.Out.split('\n');
    ASSERT_GE(lines.size(), qsizetype(std::size(cases)) + 1) << run.Out.toStdString();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(lines[qsizetype(i) + 1].contains(cases[i].Listed))
            << cases[i].Listed << " in " << lines[qsizetype(i) + 1].toStdString();

    // A dive index past the last dive is named so, with the dives there are.
    const tooltest::TRun past =
        tooltest::Run(QStringLiteral(FL_TOOL_OLDLIST), {path, "9"}, folder.path());
    ASSERT_TRUE(past.Finished);
    EXPECT_EQ(past.Status, 1);
    EXPECT_EQ(past.Err.toStdString(),
              "oldlist: there is no dive 9: the logbook has 4 dives, 0 to 3\n");
}

// A dive of more points than the 660 of a short dive lists every point its bytes hold.
TEST(OldListTool, AProfileOfMorePointsThanAShortDiveIsListedWhole) {
    using namespace oldtest;
    std::vector<uint16_t> words(663, DepthWord(1.0));
    words[661] = DepthWord(2.5);
    old::TDiveRec d;
    d.Date = Day(1990, 1, 1);
    d.Range = 1;
    d.Flags = FlagsOf(Kind::Plain);
    d.Profile = ProfileBytes(Kind::Plain, {}, words, 0);
    QTemporaryDir folder;
    const QString path = folder.filePath("long.pgl");
    {
        const std::vector<uint8_t> bytes = LogbookBytes(9, {d});
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    const tooltest::TRun run =
        tooltest::Run(QStringLiteral(FL_TOOL_OLDLIST), {path, QStringLiteral("0")}, folder.path());
    ASSERT_TRUE(run.Finished);
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    QList<QByteArray> points;
    for (const QByteArray& line : run.Out.split('\n'))
        if (line.size() > 5 && line.left(5).trimmed().toInt() == points.size() &&
            line.contains(':'))
            points << line;
    // The start point, 662 samples and the end point.
    ASSERT_EQ(points.size(), 664) << run.Out.left(400).toStdString();
    EXPECT_TRUE(points[662].contains(" 25.00 ")) << points[662].toStdString();
}

} // namespace

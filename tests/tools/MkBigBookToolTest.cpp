// mkbigbook writes dives the program reads: a sample of them loads into the dive window without a
// message about their pre-dive block or sample stream; they are dated as a diver's, in the past,
// with the surface intervals between them.

#include "ToolRun.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace {

// Dives 1 to 4, 17 and 40 sample the start, middle and end of the 40 made. Each must dump with
// status 0, an empty stderr and a JSON object whose has_profile is true.
TEST(MkBigBookTool, ItsDivesDecodeWithoutADiagnostic) {
    QTemporaryDir folder;
    const auto env = QProcessEnvironment::systemEnvironment();
    const QString templ = QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLLog.cfg");
    const QString big = folder.filePath("big.flb");
    const tooltest::TRun made =
        tooltest::Run(QString::fromUtf8(FL_TOOL_MKBIGBOOK), {templ, big, "40"}, folder.path(), env);
    ASSERT_TRUE(made.Finished) << made.Err.toStdString();
    ASSERT_EQ(made.Status, 0) << made.Err.toStdString();
    for (const char* number : {"1", "2", "3", "4", "17", "40"}) {
        const tooltest::TRun shown = tooltest::Run(QString::fromUtf8(FL_TOOL_DIVEVIEWDUMP),
                                                   {big, number}, folder.path(), env);
        ASSERT_TRUE(shown.Finished) << number << ": " << shown.Err.toStdString();
        EXPECT_EQ(shown.Status, 0) << number;
        EXPECT_EQ(shown.Err.toStdString(), "") << "dive " << number;
        EXPECT_TRUE(QJsonDocument::fromJson(shown.Out).object()["has_profile"].toBool()) << number;
    }
}

// The dive numbers divesel selects from `logbook` by the dates `from` to `to`.
QStringList DivesDated(const QTemporaryDir& folder, const QString& logbook, const QDate& from,
                       const QDate& to) {
    // The criteria file is truncated and rewritten at the same path on each call, so repeated
    // calls in one test do not mix criteria.
    const QString criteria = folder.filePath("dates.json");
    QFile file(criteria);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The criteria read {"Date":{"From":"YYYY-MM-DD","To":"YYYY-MM-DD"}}, with both dates in ISO
    // form.
    file.write(QJsonDocument(QJsonObject{{"Date", QJsonObject{{"From", from.toString(Qt::ISODate)},
                                                              {"To", to.toString(Qt::ISODate)}}}})
                   .toJson());
    file.close();
    const tooltest::TRun r = tooltest::Run(QString::fromUtf8(FL_TOOL_DIVESEL), {logbook, criteria},
                                           folder.path(), QProcessEnvironment::systemEnvironment());
    EXPECT_TRUE(r.Finished && r.Status == 0) << r.Err.toStdString();
    // divesel prints one number per line; skipping empty parts drops the entry after the final
    // newline.
    return QString::fromUtf8(r.Out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A template that has dives keeps them and their numbers; the new dives are numbered on from the
// highest.
TEST(MkBigBookTool, NewDivesAreNumberedOnFromTheTemplatesDives) {
    QTemporaryDir folder;
    const auto env = QProcessEnvironment::systemEnvironment();
    const QString templ = QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLLog.cfg");
    const QString first = folder.filePath("first.flb");
    const QString second = folder.filePath("second.flb");
    // The second run takes the first run's output as its template, so its 2 dives are added to a
    // logbook that already holds 3.
    for (const auto& [from, to, count] : {std::tuple(templ, first, "3"), {first, second, "2"}}) {
        const tooltest::TRun made = tooltest::Run(QString::fromUtf8(FL_TOOL_MKBIGBOOK),
                                                  {from, to, count}, folder.path(), env);
        ASSERT_TRUE(made.Finished && made.Status == 0) << made.Err.toStdString();
    }
    // The date range 1900 to 9999 selects every dive, whatever its date.
    QStringList numbers = DivesDated(folder, second, QDate(1900, 1, 1), QDate(9999, 12, 31));
    // Sorting compares text, which matches numeric order only while every number has one digit, as
    // 1 to 5 do.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4", "5"}));
}

TEST(MkBigBookTool, ItsDivesAreDatedInThePastWithSurfaceIntervals) {
    QTemporaryDir folder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Pointing XDG_CONFIG_HOME into the temporary folder makes printpdf read the settings written
    // below instead of the user's own.
    env.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    const QString templ = QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLLog.cfg");
    const QString big = folder.filePath("big.flb");
    constexpr int kCount = 300;
    const tooltest::TRun made =
        tooltest::Run(QString::fromUtf8(FL_TOOL_MKBIGBOOK), {templ, big, QString::number(kCount)},
                      folder.path(), env);
    ASSERT_TRUE(made.Finished && made.Status == 0) << made.Err.toStdString();

    // The last dives end in November 2026; a few hundred dives take months of diving days.
    const QDate last(2026, 11, 30);
    // No dive may fall after the last day, and all 300 must fall within the year that ends on it.
    EXPECT_EQ(DivesDated(folder, big, last.addDays(1), QDate(9999, 12, 31)).size(), 0);
    EXPECT_EQ(DivesDated(folder, big, last.addYears(-1), last).size(), kCount);

    // The interval column of the logbook list (printed small, so that it fits the page): the
    // first dive has none; the others follow the previous one by an hour to three on the same
    // day, or by a night.
    ASSERT_TRUE(QDir().mkpath(folder.filePath("config/Fathomlog")));
    QFile settings(folder.filePath("config/Fathomlog/Fathomlog.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Print]\nUpDown2_Position=5\n");
    settings.close();
    const tooltest::TRun list = tooltest::Run(
        QString::fromUtf8(FL_TOOL_PRINTPDF),
        {big, "--report", "logbook", "--dump", folder.filePath("list.pdf")}, folder.path(), env);
    ASSERT_TRUE(list.Finished && list.Status == 0) << list.Err.toStdString();
    QString numberItem, intervalItem;
    const QJsonArray items = QJsonDocument::fromJson(list.Out).array();
    for (const QJsonValue& v : items) {
        const QJsonObject o = v.toObject();
        const QString item = o["item"].toString();
        // Only column titles count, not their frames. mid(11) drops the 11 letters of
        // "ColumnTitle", so "ColumnTitle4" maps to the cells named "ColumnText4".
        if (!item.startsWith("ColumnTitle") || item.startsWith("ColumnTitleFrame"))
            continue;
        const QString column = QStringLiteral("ColumnText") + item.mid(11);
        if (o["text"].toString() == "Interval")
            intervalItem = column;
        if (o["text"].toString() == "Number")
            numberItem = column;
    }
    ASSERT_FALSE(intervalItem.isEmpty()) << "no interval column";
    ASSERT_FALSE(numberItem.isEmpty()) << "no number column";
    // An interval reads hours:minutes; for example "2:05" gives 2*60+5 = 125 minutes.
    const QRegularExpression time("^(\\d+):(\\d\\d)$");
    int sameDay = 0, overnight = 0;
    std::map<int, int> intervals; // dive number: minutes
    // Both maps are keyed by page and top, so a number cell and an interval cell on the same
    // printed row share a key.
    std::map<std::pair<int, double>, int> numbers;
    std::map<std::pair<int, double>, int> minutes;
    for (const QJsonValue& v : items) {
        const QJsonObject o = v.toObject();
        const std::pair<int, double> at{o["page"].toInt(), o["top"].toDouble()};
        if (o["item"].toString() == numberItem)
            numbers[at] = o["text"].toString().toInt();
        if (o["item"].toString() == intervalItem) {
            const QRegularExpressionMatch m = time.match(o["text"].toString().trimmed());
            ASSERT_TRUE(m.hasMatch()) << o["text"].toString().toStdString();
            minutes[at] = m.captured(1).toInt() * 60 + m.captured(2).toInt();
        }
    }
    // Rows with a number but no interval cell are dropped, so the size check below catches dives
    // whose interval was not printed.
    for (const auto& [at, number] : numbers)
        if (minutes.count(at))
            intervals[number] = minutes[at];
    ASSERT_EQ(intervals.size(), std::size_t(kCount));
    QStringList unlikely;
    for (const auto& [number, interval] : intervals) {
        // Dive 1 must show 0. Every later dive must show from 60 up to 1439 minutes, that is, at
        // least an hour and under a day.
        if (number == 1 ? interval != 0 : interval < 60 || interval >= 24 * 60)
            unlikely << QStringLiteral("dive %1: %2 min").arg(number).arg(interval);
        else if (number > 1)
            (interval <= 180 ? sameDay : overnight)++;
    }
    EXPECT_TRUE(unlikely.isEmpty()) << unlikely.size() << " unlikely intervals, such as "
                                    << unlikely.mid(0, 5).join(", ").toStdString();
    EXPECT_GT(sameDay, overnight);
    // With kCount at 300, more than 30 of the intervals must be overnight.
    EXPECT_GT(overnight, kCount / 10);
}

} // namespace

// chartpng's input: a chart description that is no JSON object is refused, a size past the limit
// is refused at once, a marker's trace number is held to the chart's traces, and it draws
// without a display.

#include "ToolRun.h"

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

class ChartPngTool : public ::testing::Test {
protected:
    // QFile's WriteOnly also truncates, so rewriting a name in the same test replaces the earlier
    // content. The path comes back even if the open failed.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Every call rewrites chart.json, so the cases in a loop share one input file. The environment
    // defaults to this test process's own; DrawsWithoutADisplay passes a changed one.
    tooltest::TRun
    chart(const QByteArray& json,
          const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        return tooltest::Run(QStringLiteral(FL_TOOL_CHARTPNG),
                             {"--json", write("chart.json", json), png()}, folder.path(), env);
    }
    // Every check on the image looks at this path. Loops remove it before each run, so a file left
    // by an earlier case cannot pass as this case's image.
    QString png() const { return folder.filePath(QStringLiteral("chart.png")); }
    QTemporaryDir folder;
};

TEST_F(ChartPngTool, InputThatIsNoChartDescriptionIsRefused) {
    QByteArray random(4096, '\0');
    // The fixed seed gives the same bytes on every run, so a failure on the random case can be
    // repeated.
    QRandomGenerator generator(31);
    for (char& c : random)
        c = char(generator.bounded(256));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"empty", ""}, {"random bytes", random}, {"array", "[1, 2, 3]"}, {"number", "42"}};
    for (const auto& c : cases) {
        // Without this, the no-image check below could see an image made by an earlier case.
        QFile::remove(png());
        const tooltest::TRun run = chart(c.bytes);
        // ASSERT stops the loop: a run that did not finish has no exit status worth comparing.
        ASSERT_TRUE(run.Finished) << c.name;
        EXPECT_EQ(run.Status, 1) << c.name;
        EXPECT_TRUE(run.Err.contains("chart.json")) << c.name << ": " << run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(png())) << c.name;
    }
}

// A size given that is no whole number of pixels within the limit is refused, never replaced by
// the default.
TEST_F(ChartPngTool, SizePastTheLimitIsRefusedAtOnce) {
    const struct {
        const char *width, *height;
    } sizes[] = {{"60000", "60000"}, {"8001", "100"}, {"100", "8001"},    {"0", "100"},
                 {"100", "-5"},      {"1e10", "10"},  {"\"300\"", "200"}, {"300", "200.5"},
                 {"true", "10"},     {"null", "10"}};
    for (const auto& s : sizes) {
        // The width and height texts go into the JSON unquoted. So "\"300\"" becomes a JSON
        // string, and true and null become those literals rather than numbers.
        const QByteArray json =
            QStringLiteral(R"({"width": %1, "height": %2})").arg(s.width, s.height).toUtf8();
        const tooltest::TRun run = chart(json);
        ASSERT_TRUE(run.Finished) << json.constData();
        EXPECT_EQ(run.Status, 1) << json.constData();
        // Every refusal, whatever the reason, must mention 8000, so the message tells the user the
        // limit.
        EXPECT_TRUE(run.Err.startsWith("chartpng: ") && run.Err.contains("8000"))
            << run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(png())) << json.constData();
    }
    // The boundary itself is accepted and drawn at exactly 8000 by 20, so the limit is inclusive.
    // Only 8001 and up is refused.
    const tooltest::TRun largest = chart(R"({"width": 8000, "height": 20})");
    EXPECT_EQ(largest.Status, 0) << largest.Err.toStdString();
    EXPECT_EQ(QImage(png()).size(), QSize(8000, 20));
}

// A trace's x and y values are pairs: lists of different lengths are refused, naming both.
TEST_F(ChartPngTool, XAndYOfDifferentLengthsAreRefused) {
    // The second trace has three x values and two y values. The message counts traces from 1, so
    // it names trace 2.
    const tooltest::TRun run =
        chart(R"({"traces": [{"x": [0, 1, 2], "y": [0, 10, 12]}, {"x": [0, 1, 2], "y": [5, 6]}]})");
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.Status, 1);
    // The tail is checked whole. The start is checked on its own because the file path between
    // them changes with the temporary folder.
    EXPECT_TRUE(run.Err.endsWith(": trace 2 has 3 x values and 2 y values; they are pairs\n"))
        << run.Err.toStdString();
    EXPECT_TRUE(run.Err.startsWith("chartpng: ")) << run.Err.toStdString();
    EXPECT_FALSE(QFile::exists(png()));
}

TEST_F(ChartPngTool, MarkerTraceOutsideTheTracesIsHeldToThem) {
    // There is one trace, and these numbers fall below and above it. Each must still draw, not
    // fail, at 800 by 450, the size the tool uses when the description gives none.
    for (int trace : {-1, -100000, 4, 100000}) {
        QFile::remove(png());
        const QByteArray json = QStringLiteral(R"({"traces": [{"x": [0, 5, 10], "y": [0, 8, 0]}],
                               "markers": [{"kind": 3, "trace": %1, "x": 5, "y": 8, "text": "M"}]})")
                                    .arg(trace)
                                    .toUtf8();
        const tooltest::TRun run = chart(json);
        ASSERT_TRUE(run.Finished) << "trace " << trace << ": " << run.Err.toStdString();
        EXPECT_EQ(run.Status, 0) << "trace " << trace;
        EXPECT_EQ(QImage(png()).size(), QSize(800, 450)) << "trace " << trace;
    }
}

TEST_F(ChartPngTool, DrawsWithoutADisplay) {
    // Every display variable is cleared, then DISPLAY names one that does not exist. The run can
    // succeed only if the tool draws without connecting to a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":98765")); // a display that is not there
    const tooltest::TRun run = chart(R"({"width": 320, "height": 200})", env);
    ASSERT_TRUE(run.Finished) << run.Err.toStdString();
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(QImage(png()).size(), QSize(320, 200));
}

// A target that cannot be written is named after the tool with the system's reason; nothing is
// left behind.
TEST_F(ChartPngTool, AFailedWriteNamesTheToolTheFileAndTheReason) {
    // This makes the first target an existing folder.
    QDir(folder.path()).mkdir("adir");
    const struct {
        QString out;
        const char* reason;
    } cases[] = {{folder.filePath("adir"), "(not a regular file)"},
                 {folder.filePath("none/c.png"), "(No such file or directory)"},
                 {folder.filePath("c.nosuchformat"), "(no image format for the ending"}};
    for (const auto& c : cases) {
        const tooltest::TRun run =
            tooltest::Run(QStringLiteral(FL_TOOL_CHARTPNG), {c.out}, folder.path());
        ASSERT_TRUE(run.Finished) << c.out.toStdString();
        EXPECT_EQ(run.Status, 1) << c.out.toStdString();
        // The target is compared in local 8-bit encoding, as it appears in the tool's output.
        EXPECT_TRUE(run.Err.startsWith(("chartpng: cannot write " + c.out).toLocal8Bit()) &&
                    run.Err.contains(c.reason))
            << run.Err.toStdString();
    }
    // After three failed writes the folder holds only adir. No partial or temporary file is left,
    // and no chart.json was written in this test.
    EXPECT_EQ(tooltest::Entries(folder.path()), QStringList{"adir"});
}

} // namespace

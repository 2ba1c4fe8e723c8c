// lcdpng from the outside: its arguments, its JSON input and the operations it dumps.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "diveview/display/SegmentGlyphs.h"

namespace {

// The result of one tool run; status stays -1 and both outputs stay empty when the process did not
// finish normally.
struct ToolRun {
    int status = -1;
    QByteArray out, err;
};

// Runs the lcdpng built in FL_BIN_DIR with the given arguments, in cwd when one is given, and
// collects its exit code and both output streams.
ToolRun lcdpng(const QStringList& args, const QString& cwd = {}) {
    QProcess p;
    p.setProgram(qEnvironmentVariable("FL_BIN_DIR") + "/lcdpng");
    p.setArguments(args);
    if (!cwd.isEmpty())
        p.setWorkingDirectory(cwd);
    // The tool chooses the offscreen platform itself.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing the variable means a value inherited from the test's own environment cannot reach
    // the tool.
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start();
    ToolRun r;
    // Waits up to 120 s; a timeout or a crash returns the -1 status, which fails every status
    // check below.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace

// Help goes to standard output with status 0. Each refused argument list must give status 2, the
// usage on standard error and nothing on standard output. The lists run in an empty directory, so
// the final check sees any file they wrote.
TEST(LcdPngTool, HelpAndRefusedArguments) {
    QTemporaryDir dir;
    const ToolRun help = lcdpng({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith("usage: lcdpng")) << help.out.constData();
    const QStringList refused[] = {{"--bogus", "a.png"},
                                   {"-x", "a.png"},
                                   {"-"},
                                   {"--json", "-v.json", "a.png"},
                                   {"--json"},
                                   {},
                                   {"a.png", "b.png"},
                                   {"a.png", "--dump", "-o"}};
    for (const QStringList& args : refused) {
        const ToolRun r = lcdpng(args, dir.path());
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("usage: lcdpng")) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // No file was written under a name that starts with "-".
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// One JSON file sets the model, the image size and values per model section; here one display
// draws from both the Orvisto and the Brev sections.
TEST(LcdPngTool, DumpsTheDisplayDescribedInJson) {
    QTemporaryDir dir;
    const QString json = dir.filePath("values.json");
    QFile f(json);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"model": "dsDCKC", "width": 400, "height": 400,
                "Orvisto": {"Depth": 23.4, "DiveTime": 31, "SurfaceState": 0, "StopState": 2},
                "Brev": {"PressureShown": 0, "PressureUnit": 1}})");
    f.close();
    const QString png = dir.filePath("out.png");
    // With --dump the tool writes the PNG and prints its drawing operations as JSON on standard
    // output.
    const ToolRun r = lcdpng({"--json", json, "--dump", png});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    EXPECT_FALSE(QImage(png).isNull());
    const QJsonArray ops = QJsonDocument::fromJson(r.out).object()["ops"].toArray();
    ASSERT_FALSE(ops.isEmpty());
    // The drawing starts with a fill.
    EXPECT_EQ(ops[0].toObject()["op"].toString(), "fill");
    int pictures = 0;
    bool depth = false, pressure = false;
    for (const auto& v : ops) {
        const QJsonObject op = v.toObject();
        // Every operation carries all of these keys, whatever its kind.
        for (const char* key :
             {"op", "model", "box", "rect", "text", "font", "color", "inverted", "pen_width"})
            EXPECT_TRUE(op.contains(key)) << key;
        if (op["op"] == "picture")
            ++pictures;
        // Each glyph names the model that drew it. The depth comes from Orvisto in its own face,
        // and the pressure comes from Brev, which writes four dashes when PressureShown is 0.
        if (op["op"] == "glyph" && op["box"] == "depth") {
            depth = true;
            EXPECT_EQ(op["model"].toString(), "Orvisto");
            EXPECT_EQ(op["text"].toString(), "23.4");
            EXPECT_EQ(op["font"].toObject()["face"].toString(), "Orvisto");
        }
        if (op["op"] == "glyph" && op["box"] == "pressure") {
            pressure = true;
            EXPECT_EQ(op["model"].toString(), "Brev");
            EXPECT_EQ(op["text"].toString(), "----");
        }
    }
    // Exactly two picture operations are expected for this model.
    EXPECT_EQ(pictures, 2);
    EXPECT_TRUE(depth);
    EXPECT_TRUE(pressure);
}

// Sizes below the display's least size are drawn as before (status 0, an image of that size),
// but with no value drawn in glyphs too small to be whole: the test pattern at 60 x 45 and at
// 150 x 100 wrote "188O" in a 1 px font and "188°C" so that it read as "1887".
TEST(LcdPngTool, BelowTheLeastSizeDrawsNoGlyphThatIsNotWhole) {
    QTemporaryDir dir;
    for (const QSize size : {QSize(60, 45), QSize(150, 100)}) {
        const QString json = dir.filePath("values.json");
        QFile f(json);
        // Truncate drops what an earlier write left, so the file holds only this JSON.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral(R"({"width": %1, "height": %2})")
                    .arg(size.width())
                    .arg(size.height())
                    .toUtf8());
        f.close();
        const QString png = dir.filePath("out.png");
        const ToolRun r = lcdpng({"--json", json, "--dump", png});
        ASSERT_EQ(r.status, 0) << r.err.constData();
        // Small sizes still succeed and give an image of exactly the requested size.
        EXPECT_EQ(QImage(png).size(), size);
        int glyphs = 0;
        for (const auto& v : QJsonDocument::fromJson(r.out).object()["ops"].toArray()) {
            const QJsonObject op = v.toObject();
            if (op["op"] != "glyph")
                continue;
            ++glyphs;
            const int height = op["font"].toObject()["height"].toInt();
            // Each character of a glyph text must be whole at the font height it was drawn with.
            for (const QChar c : op["text"].toString())
                EXPECT_TRUE(OrvistoGlyphWhole(c, height))
                    << size.width() << " x " << size.height() << ": '" << QString(c).toStdString()
                    << "' of \"" << op["text"].toString().toStdString() << "\" in "
                    << op["box"].toString().toStdString() << " at em " << height;
        }
        // Some glyphs must still be drawn, so the check cannot pass by drawing none.
        EXPECT_GT(glyphs, 0);
    }
}

TEST(LcdPngTool, DumpsTheLaterModelsWithTheirHeldState) {
    QTemporaryDir dir;
    // Each case gives the JSON, the model and box expected to write the text, and whether that
    // text is inverted. The KestoRul case repeats the rounding of 3005 with unit 1 to "3010P".
    struct Case {
        const char* json;
        const char* model;
        const char* box;
        const char* text;
        bool inverted;
    } cases[] = {
        {R"({"model": "dsDCKZ", "KestoRul": {"TankPressure": 3005, "PressureShown": 1,
             "PressureUnit": 1}})",
         "KestoRul", "16", "3010P", false},
        {R"({"model": "dsDCHP", "HockeyPuck": {"InfoMode": 1, "Immersion": "2024-05-01T10:15:00",
             "SampleIndex": 100, "SurfaceState": 0, "StopState": 2}})",
         "HockeyPuck", "4", "40;", false},
        // Read once like a readout: forward of the held 19.5 m, the gauge keeps it.
        {R"({"model": "dsDCKL", "Zenthra": {"StopState": 0, "Depth": 19.0, "MaxDepth": 20,
             "SampleIndex": 11, "HeldDepth": 19.5, "HeldIndex": 10, "Page": 3,
             "SlowSign": false}})",
         "Zenthra", "Z33", "19.5M", false},
        {R"({"model": "dsDCKL", "Zenthra": {"StopState": 2, "Depth": 12, "SurfaceState": 0,
             "DepthLimitShown": true, "SlowSign": false}})",
         "Zenthra", "Z0", "12.0", true},
    };
    for (const auto& c : cases) {
        const QString json = dir.filePath("values.json");
        QFile f(json);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.json);
        f.close();
        const ToolRun r = lcdpng({"--json", json, "--dump", dir.filePath("out.png")});
        ASSERT_EQ(r.status, 0) << r.err.constData();
        bool found = false, box = false;
        for (const auto& v : QJsonDocument::fromJson(r.out).object()["ops"].toArray()) {
            const QJsonObject op = v.toObject();
            // Set once any operation of kind box is seen, whichever model drew it.
            box = box || op["op"] == "box";
            // Matches on box and text together; any matching operation must have the expected
            // model and inversion.
            if (op["box"] == c.box && op["text"] == c.text) {
                found = true;
                EXPECT_EQ(op["model"].toString(), c.model);
                EXPECT_EQ(op["inverted"].toBool(), c.inverted) << c.text;
            }
        }
        EXPECT_TRUE(found) << c.model << " " << c.text;
        EXPECT_EQ(box, c.inverted) << c.model; // an inverted field sits on a filled box
    }
}

// A temperature given as null was not measured (as diveviewdump writes it): the field reads "--"
// with its unit, never a measured 0.
TEST(LcdPngTool, ATemperatureNotMeasuredDrawsDashes) {
    // Null with InfoMode 3 and 4 must give "--C" and "--F", while a measured 0 gives "0C".
    QTemporaryDir dir;
    const struct {
        const char* json;
        const char* text;
    } cases[] = {{R"({"model": "dsDCZ", "Orvisto": {"Temperature": null, "InfoMode": 3}})", "--C"},
                 {R"({"model": "dsDCZ", "Orvisto": {"Temperature": null, "InfoMode": 4}})", "--F"},
                 {R"({"model": "dsDCZ", "Orvisto": {"Temperature": 0, "InfoMode": 3}})", "0C"}};
    for (const auto& c : cases) {
        const QString json = dir.filePath("values.json");
        QFile f(json);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.json);
        f.close();
        const ToolRun r = lcdpng({"--json", json, "--dump", dir.filePath("out.png")});
        ASSERT_EQ(r.status, 0) << c.json << r.err.constData();
        QString shown;
        // The last operation in the temperature box gives the text compared.
        for (const auto& v : QJsonDocument::fromJson(r.out).object()["ops"].toArray())
            if (v.toObject()["box"] == "temperature")
                shown = v.toObject()["text"].toString();
        EXPECT_EQ(shown, QString::fromLatin1(c.text)) << c.json;
    }
}

// Each bad input must make the tool exit with status 1, print a message containing "lcdpng:" and
// write no PNG. The inputs cover out-of-range and wrongly typed values, an unknown key, a top
// level that is not an object, and an unknown model.
TEST(LcdPngTool, RefusesValuesItCannotHold) {
    QTemporaryDir dir;
    const char* const bad[] = {R"({"Orvisto": {"StopTime": 300}})",
                               R"({"Orvisto": {"Deepth": 3}})",
                               R"({"Brev": {"Rbt": 1.5}})",
                               R"({"colour": 1})",
                               R"([1, 2])",
                               R"({"model": "dsXX"})",
                               R"({"Zenthra": {"Page": 256}})",
                               R"({"HockeyPuck": {"Immersion": "10:15"}})",
                               R"({"KestoRul": {"TankSymbols": -1}})"};
    for (const char* text : bad) {
        const QString json = dir.filePath("bad.json");
        QFile f(json);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        // The output name is given without --dump, so the check below sees whether any image is
        // written when the values are refused.
        const ToolRun r = lcdpng({"--json", json, dir.filePath("bad.png")});
        EXPECT_EQ(r.status, 1) << text;
        EXPECT_TRUE(r.err.contains("lcdpng:")) << text;
        EXPECT_FALSE(QFile::exists(dir.filePath("bad.png"))) << text;
    }
    // A depth is any number within the range the message names, no wider.
    const struct {
        const char* text;
        int status;
    } depths[] = {{R"({"model": "dsDCKL", "Zenthra": {"Depth": 1e7}})", 1},
                  {R"({"model": "dsDCKL", "Zenthra": {"Depth": -1000001}})", 1},
                  {R"({"model": "dsDCKL", "Zenthra": {"Depth": "18"}})", 1},
                  {R"({"model": "dsDCKL", "Zenthra": {"Depth": 1000000}})", 0},
                  {R"({"model": "dsDCKL", "Zenthra": {"Depth": -3.5}})", 0}};
    // Both bounds are inclusive: 1000000 and -3.5 are accepted, while 1e7, -1000001 and the string
    // "18" are refused.
    for (const auto& d : depths) {
        const QString json = dir.filePath("depth.json");
        QFile f(json);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(d.text);
        f.close();
        const ToolRun r = lcdpng({"--json", json, dir.filePath("depth.png")});
        EXPECT_EQ(r.status, d.status) << d.text << ": " << r.err.toStdString();
        // Only the refused depths must name the allowed range in their message.
        if (d.status != 0)
            EXPECT_TRUE(r.err.contains("Zenthra.Depth must be a number from -1000000 to 1000000"))
                << d.text << ": " << r.err.toStdString();
    }
}

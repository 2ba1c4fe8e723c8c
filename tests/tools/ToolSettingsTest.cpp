// Every tool, run the way it is meant to be run (and succeeding), leaves the user's settings file
// byte for byte as it was, and creates none when there is none: a tool that opens a logbook must
// not make the program open that logbook at its next start. dcsim (a device that runs until it is
// stopped), asdlist and oldlist (which need archives of their own formats) link no settings code.

#include "ToolRun.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// One tool to run: Name labels the test instance and its failure output, and Program is the
// executable's path. The placeholders in Arguments are replaced in run() before the tool starts.
struct TToolCase {
    const char* Name;
    const char* Program;
    QStringList Arguments; // "@BIN/" and "@SRC/" stand for the program and the source folders
};

// Fixed options for dl7export. The array is turned into a QStringList inside kTools so these
// options come before its logbook and target arguments.
const QString kDl7Fixed[] = {"--level", "1", "--clock",      "2026-01-01T00:00:00",
                             "--zone",  "0", "--install-id", "1234567890"};

const TToolCase kTools[] = {
    {"chartpng", FL_TOOL_CHARTPNG, {"chart.png"}},
    {"lcdpng", FL_TOOL_LCDPNG, {"lcd.png"}},
    {"mkdemo", FL_TOOL_MKDEMO, {"@BIN/FLLog.cfg", "made.flb", "@BIN/"}},
    {"logstats", FL_TOOL_LOGSTATS, {"demo.flb"}},
    {"lzfile", FL_TOOL_LZFILE, {"-c", "plain.txt", "packed.fl_"}},
    {"mklogbook", FL_TOOL_MKLOGBOOK, {"@SRC/data/schema.sql", "new.flb"}},
    {"mksplash", FL_TOOL_MKSPLASH, {"splash.gif"}},
    {"oldtables", FL_TOOL_OLDTABLES, {"tables"}},
    {"printpdf", FL_TOOL_PRINTPDF, {"demo.flb", "--report", "Logbook", "out.pdf"}},
    {"profiledecode", FL_TOOL_PROFILEDECODE, {"block.bin", "stream.bin"}},
    {"xlsxexport", FL_TOOL_XLSXEXPORT, {"demo.flb", "dives.xlsx", "3"}},
    {"dl7export", FL_TOOL_DL7EXPORT,
     QStringList(std::begin(kDl7Fixed), std::end(kDl7Fixed)) + QStringList{"demo.flb", "d.zxu"}},
    {"divesel", FL_TOOL_DIVESEL, {"demo.flb", "criteria.json"}},
    {"mkbigbook", FL_TOOL_MKBIGBOOK, {"@BIN/FLLog.cfg", "big.flb", "5"}},
    {"palmimport", FL_TOOL_PALMIMPORT, {"demo.flb", "palm.xml"}},
    {"diveviewdump", FL_TOOL_DIVEVIEWDUMP, {"demo.flb", "3"}},
    {"svgpng", FL_TOOL_SVGPNG, {"icon.svg", "32", "icon.png"}},
};

// The settings written before LeavesTheUserSettingsAsTheyWere runs. That test compares the file
// afterwards with these exact bytes, so any rewrite fails, even one that keeps the same values in
// another order.
const QByteArray kSettings = "[Main]\nFileName_Caption=/home/diver/own.flb\nMetric=True\n\n"
                             "[SetUnits]\nLengthUnit=1\n";

// The file is opened WriteOnly, which truncates it. If the open fails, the ASSERT records a fatal
// failure and returns from this helper only.
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Returns "-" for a file that cannot be opened, so a settings file the tool deleted fails the
// comparison instead of matching.
QString read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("-");
}

// gtest finds this through the argument's namespace and prints a case by its Name rather than by
// the struct's raw bytes.
void PrintTo(const TToolCase& c, std::ostream* out) {
    *out << c.Name;
}

// gtest makes a new fixture for each test, so every case starts with empty temporary folders.
class ToolSettings : public ::testing::TestWithParam<TToolCase> {
protected:
    // Writes every input that any tool in kTools reads, so all cases can share one SetUp. demo.flb
    // is a copy of FLIni.cfg, made owner-readable and owner-writable so that tools opening it for
    // writing can do so.
    void SetUp() override {
        const QDir bin(qEnvironmentVariable("FL_BIN_DIR"));
        ASSERT_TRUE(QFile::copy(bin.filePath("FLIni.cfg"), folder.filePath("demo.flb")));
        QFile::setPermissions(folder.filePath("demo.flb"), QFile::ReadOwner | QFile::WriteOwner);
        write(folder.filePath("plain.txt"), "plain text to pack");
        write(folder.filePath("criteria.json"), R"({"Max Depth": {"From": "0", "To": "25"}})");
        // A pre-dive block of family 16's length: decoded without an error.
        write(folder.filePath("block.bin"), QByteArray(92, '\0'));
        write(folder.filePath("stream.bin"), QByteArray("\xF1\x01\xF4"));
        write(folder.filePath("icon.svg"),
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
              R"(<rect width="8" height="8" fill="red"/></svg>)");
        write(folder.filePath("palm.xml"),
              R"(<?xml version="1.0" encoding="utf-8"?><UDDF version="2.0">)"
              R"(<generator><name>Roamwise</name></generator><dive id="d1"><date><day>10</day>)"
              R"(<month>6</month><year>2005</year></date><time><hour>9</hour></time>)"
              R"(<dive_number>8</dive_number><max_depth>18.5</max_depth></dive></UDDF>)");
        // oldtables is given "tables" as its argument; this creates that folder in the working
        // directory.
        QDir().mkpath(folder.filePath("tables"));
    }

    // HOME and XDG_CONFIG_HOME both point at config, so a tool that finds its settings through
    // either variable lands there. For example, "@BIN/FLLog.cfg" becomes FL_BIN_DIR's path
    // followed by "/FLLog.cfg".
    tooltest::TRun run() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("HOME"), config.path());
        QStringList arguments;
        // Taking each argument by value lets replace change a copy, leaving the shared kTools
        // entry untouched.
        for (QString a : GetParam().Arguments) {
            a.replace(QStringLiteral("@BIN"), qEnvironmentVariable("FL_BIN_DIR"));
            a.replace(QStringLiteral("@SRC"), qEnvironmentVariable("FL_SOURCE_DIR"));
            arguments << a;
        }
        return tooltest::Run(QString::fromUtf8(GetParam().Program), arguments, folder.path(), env);
    }

    // folder is the tools' working directory, and config is the configuration home given to them
    // in run().
    QTemporaryDir folder, config;
};

// Seeds Fathomlog/Fathomlog.ini and runs the tool. It then requires the same bytes in that file
// and no other entry beside it.
TEST_P(ToolSettings, LeavesTheUserSettingsAsTheyWere) {
    const QString file = config.filePath("Fathomlog/Fathomlog.ini");
    ASSERT_TRUE(QDir().mkpath(config.filePath("Fathomlog")));
    write(file, kSettings);
    const tooltest::TRun r = run();
    ASSERT_TRUE(r.Finished) << r.Err.toStdString();
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(read(file), QString::fromUtf8(kSettings));
    EXPECT_EQ(tooltest::Entries(config.filePath("Fathomlog")), QStringList{"Fathomlog.ini"});
}

// Runs the tool with an empty configuration home. Any entry left there, including an empty folder,
// fails the test, and the message lists the entries.
TEST_P(ToolSettings, CreatesNoSettings) {
    const tooltest::TRun r = run();
    ASSERT_TRUE(r.Finished) << r.Err.toStdString();
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(tooltest::Entries(config.path()), QStringList())
        << tooltest::Entries(config.path()).join(' ').toStdString();
}

// Makes one instance per kTools entry, named by Name, for example
// EveryTool/ToolSettings.CreatesNoSettings/mkdemo.
INSTANTIATE_TEST_SUITE_P(EveryTool, ToolSettings, ::testing::ValuesIn(kTools),
                         [](const ::testing::TestParamInfo<TToolCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace

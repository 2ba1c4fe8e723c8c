// Every tool's command line: --help shows the usage on standard output with status 0, an unknown
// option is refused with the usage on standard error and status 2, and an argument starting with
// "-" where a file name belongs is refused the same way: no file of that name is read or written.

#include "ToolRun.h"

#include <QFile>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

struct TToolCase {
    const char* Name;
    const char* Program;
    QStringList DashFile; // a command line whose file name starts with "-"
};

const TToolCase kTools[] = {
    {"asdlist", FL_TOOL_ASDLIST, {"-dives.asd"}},
    {"chartpng", FL_TOOL_CHARTPNG, {"-chart.png"}},
    {"chartpng --json", FL_TOOL_CHARTPNG, {"--json", "-chart.json", "chart.png"}},
    {"dcsim", FL_TOOL_DCSIM, {"--memory", "-image.bin"}},
    {"mkdemo", FL_TOOL_MKDEMO, {"-template.flb", "demo.flb", "."}},
    {"logstats", FL_TOOL_LOGSTATS, {"-logbook.flb"}},
    {"logstats --selection", FL_TOOL_LOGSTATS, {"logbook.flb", "--selection", "-criteria.json"}},
    {"lzfile", FL_TOOL_LZFILE, {"-c", "-plain.flb", "packed.fl_"}},
    {"mklogbook", FL_TOOL_MKLOGBOOK, {"-schema.sql", "logbook.flb"}},
    {"mksplash", FL_TOOL_MKSPLASH, {"-splash.gif"}},
    {"oldlist", FL_TOOL_OLDLIST, {"-logbook.pgl"}},
    {"oldtables", FL_TOOL_OLDTABLES, {"-tables"}},
    {"printpdf", FL_TOOL_PRINTPDF, {"-logbook.flb", "--report", "Logbook", "out.pdf"}},
    {"printpdf out", FL_TOOL_PRINTPDF, {"logbook.flb", "--report", "Logbook", "-out.pdf"}},
    {"printpdf sheet", FL_TOOL_PRINTPDF, {"-snapshot.json", "--report", "settings", "out.pdf"}},
    {"printpdf dcsim", FL_TOOL_PRINTPDF, {"--dcsim", "18", "--report", "settings", "-out.pdf"}},
    {"printpdf window",
     FL_TOOL_PRINTPDF,
     {"logbook.flb", "--report", "profile", "--window", "-o.pdf"}},
    {"profiledecode", FL_TOOL_PROFILEDECODE, {"--", "-block.bin", "-stream.bin"}},
    {"xlsxexport", FL_TOOL_XLSXEXPORT, {"--", "-logbook.flb", "dives.xlsx", "1"}},
    {"dl7export",
     FL_TOOL_DL7EXPORT,
     {"--level", "1", "--clock", "2026-01-01T00:00:00", "--zone", "0", "--install-id", "1234567890",
      "--", "-logbook.flb", "dives.zxu"}},
    {"dl7export out",
     FL_TOOL_DL7EXPORT,
     {"--level", "3", "--clock", "2026-01-01T00:00:00", "--zone", "0", "--install-id", "1234567890",
      "--", "logbook.flb", "-dives.zxl"}},
    {"divesel", FL_TOOL_DIVESEL, {"-logbook.flb", "criteria.json"}},
    {"mkbigbook", FL_TOOL_MKBIGBOOK, {"template.flb", "-big.flb"}},
    {"palmimport", FL_TOOL_PALMIMPORT, {"logbook.flb", "-palm.xml"}},
    {"diveviewdump", FL_TOOL_DIVEVIEWDUMP, {"-logbook.flb", "1"}},
    {"diveviewdump size", FL_TOOL_DIVEVIEWDUMP, {"logbook.flb", "1", "--size", "-3x4"}},
    {"svgpng", FL_TOOL_SVGPNG, {"icon.svg", "32", "-icon.png"}},
};

class ToolCommandLine : public ::testing::TestWithParam<TToolCase> {
protected:
    tooltest::TRun run(const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FATHOMLOG_IRDA_DIR"), irda.path()); // dcsim publishes here
        return tooltest::Run(QString::fromUtf8(GetParam().Program), arguments, folder.path(), env);
    }
    QTemporaryDir folder, irda;
};

TEST_P(ToolCommandLine, HelpShowsTheUsage) {
    const tooltest::TRun help = run({QStringLiteral("--help")});
    ASSERT_TRUE(help.Finished) << help.Err.toStdString();
    EXPECT_EQ(help.Status, 0) << help.Err.toStdString();
    EXPECT_TRUE(help.Out.toLower().contains("usage")) << help.Out.toStdString();
    EXPECT_TRUE(tooltest::Entries(folder.path()).isEmpty());
}

TEST_P(ToolCommandLine, UnknownOptionIsRefusedWithTheUsage) {
    const tooltest::TRun help = run({QStringLiteral("--help")});
    const QByteArray usage = help.Out.split('\n').value(0);
    ASSERT_FALSE(usage.isEmpty());
    const tooltest::TRun run = this->run({QStringLiteral("--no-such-option"), "file"});
    ASSERT_TRUE(run.Finished) << run.Err.toStdString();
    EXPECT_EQ(run.Status, 2) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(usage)) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
    EXPECT_TRUE(tooltest::Entries(folder.path()).isEmpty());
}

TEST_P(ToolCommandLine, NameStartingWithDashIsNoFile) {
    const tooltest::TRun run = this->run(GetParam().DashFile);
    ASSERT_TRUE(run.Finished) << run.Err.toStdString();
    EXPECT_EQ(run.Status, 2) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.toLower().contains("usage")) << run.Err.toStdString();
    EXPECT_TRUE(tooltest::Entries(folder.path()).isEmpty())
        << tooltest::Entries(folder.path()).join(' ').toStdString();
}

// The selection criteria a tool reads are a regular file: a pipe or a device that never ends is
// refused naming it before anything is read, so the tool neither waits for a writer nor grows.
TEST(SelectionCriteriaFile, WhatIsNoRegularFileIsRefusedBeforeItIsRead) {
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("criteria.json"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        const char* Program;
        QStringList Arguments; // the criteria's path follows
    } tools[] = {
        {FL_TOOL_DIVESEL, {QStringLiteral("logbook.flb")}},
        {FL_TOOL_LOGSTATS, {QStringLiteral("logbook.flb"), QStringLiteral("--selection")}}};
    for (const auto& tool : tools)
        for (const auto& [criteria, kind] :
             {std::pair{fifo, "a pipe"}, std::pair{QStringLiteral("/dev/zero"), "a device"}}) {
            SCOPED_TRACE(std::string(tool.Program) + " " + criteria.toStdString());
            const tooltest::TRun run = tooltest::Run(
                QString::fromUtf8(tool.Program), QStringList(tool.Arguments) << criteria,
                folder.path(), QProcessEnvironment::systemEnvironment(), 20000);
            ASSERT_TRUE(run.Finished) << "still reading";
            EXPECT_EQ(run.Status, 1);
            EXPECT_TRUE(run.Err.contains(QFile::encodeName(criteria) + ": " + kind +
                                         ", not a regular file"))
                << run.Err.toStdString();
        }
}

INSTANTIATE_TEST_SUITE_P(EveryTool, ToolCommandLine, ::testing::ValuesIn(kTools),
                         [](const ::testing::TestParamInfo<TToolCase>& info) {
                             std::string name = info.param.Name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace

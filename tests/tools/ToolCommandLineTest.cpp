// Every tool's command line: --help shows the usage on standard output with status 0, an unknown
// option is refused with the usage on standard error and status 2, and an argument starting with
// "-" where a file name belongs is refused the same way: no file of that name is read or written.

#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Each row drives the three parameterized tests for one tool command line, and Name also becomes
// the test's suffix through the generator at the end of this file.
struct TToolCase {
    const char* Name;
    // Path of the tool's executable as a build-time string, turned into a QString with fromUtf8
    // when the tool is started.
    const char* Program;
    QStringList DashFile; // a command line whose file name starts with "-"
};

// Several rows share a program but put the dash-led name in a different slot: an input, an output,
// or an option's value. A tool that checks only one of its operands therefore fails its own row.
// Rows with "--" put the names after the end of options, so they cannot be read as options there,
// and the expected refusal still has to come from the name itself.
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

// gtest builds a new fixture object for each test, so every test gets its own empty folder and
// irda directory, removed again when the object is destroyed.
class ToolCommandLine : public ::testing::TestWithParam<TToolCase> {
protected:
    // Starts the case's program with folder as its working directory. Relative names such as
    // "-out.pdf" would therefore be created in folder, where the tests look for them.
    tooltest::TRun run(const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FATHOMLOG_IRDA_DIR"), irda.path()); // dcsim publishes here
        return tooltest::Run(QString::fromUtf8(GetParam().Program), arguments, folder.path(), env);
    }
    // folder starts empty, so any entry found in it afterwards was created by the tool under test.
    QTemporaryDir folder, irda;
};

// "usage" is matched without regard to case, so "Usage:" and "usage:" both pass. Asking for help
// must also create nothing.
TEST_P(ToolCommandLine, HelpShowsTheUsage) {
    const tooltest::TRun help = run({QStringLiteral("--help")});
    ASSERT_TRUE(help.Finished) << help.Err.toStdString();
    EXPECT_EQ(help.Status, 0) << help.Err.toStdString();
    EXPECT_TRUE(help.Out.toLower().contains("usage")) << help.Out.toStdString();
    EXPECT_TRUE(tooltest::Entries(folder.path()).isEmpty());
}

// The first line of --help output serves as the usage text that the refusal must repeat. An empty
// line would be contained in any error output and prove nothing, which is why it is asserted
// non-empty.
TEST_P(ToolCommandLine, UnknownOptionIsRefusedWithTheUsage) {
    const tooltest::TRun help = run({QStringLiteral("--help")});
    const QByteArray usage = help.Out.split('\n').value(0);
    ASSERT_FALSE(usage.isEmpty());
    // this-> is required: inside its own initializer, plain run already names the local variable
    // being declared, not the member function. The "file" operand is given so that a missing
    // operand cannot be what is refused.
    const tooltest::TRun run = this->run({QStringLiteral("--no-such-option"), "file"});
    ASSERT_TRUE(run.Finished) << run.Err.toStdString();
    EXPECT_EQ(run.Status, 2) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(usage)) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
    EXPECT_TRUE(tooltest::Entries(folder.path()).isEmpty());
}

// No input files exist in folder, so a tool that tried to open "-logbook.flb" would fail with an
// open error instead. Requiring status 2 and the usage on standard error tells that refusal apart
// from a failed open.
TEST_P(ToolCommandLine, NameStartingWithDashIsNoFile) {
    const tooltest::TRun run = this->run(GetParam().DashFile);
    ASSERT_TRUE(run.Finished) << run.Err.toStdString();
    EXPECT_EQ(run.Status, 2) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.toLower().contains("usage")) << run.Err.toStdString();
    // On failure the message lists what was left behind, e.g. "-chart.png" if chartpng wrote its
    // output.
    EXPECT_TRUE(tooltest::Entries(folder.path()).isEmpty())
        << tooltest::Entries(folder.path()).join(' ').toStdString();
}

// The selection criteria a tool reads are a regular file: a pipe or a device that never ends is
// refused naming it before anything is read, so the tool neither waits for a writer nor grows.
TEST(SelectionCriteriaFile, WhatIsNoRegularFileIsRefusedBeforeItIsRead) {
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("criteria.json"));
    // Opening this pipe for reading blocks until a writer opens it, and no writer ever does. A
    // tool that opens it before checking its kind stays blocked until the time limit, and Finished
    // is false.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        const char* Program;
        QStringList Arguments; // the criteria's path follows
    } tools[] = {
        {FL_TOOL_DIVESEL, {QStringLiteral("logbook.flb")}},
        {FL_TOOL_LOGSTATS, {QStringLiteral("logbook.flb"), QStringLiteral("--selection")}}};
    // Two tools times two inputs gives four runs, each with the criteria path appended as the last
    // argument.
    for (const auto& tool : tools)
        for (const auto& [criteria, kind] :
             {std::pair{fifo, "a pipe"}, std::pair{QStringLiteral("/dev/zero"), "a device"}}) {
            SCOPED_TRACE(std::string(tool.Program) + " " + criteria.toStdString());
            const tooltest::TRun run = tooltest::Run(
                QString::fromUtf8(tool.Program), QStringList(tool.Arguments) << criteria,
                folder.path(), QProcessEnvironment::systemEnvironment(), 20000);
            ASSERT_TRUE(run.Finished) << "still reading";
            // Status 1 and not 2: the command line is well formed, and it is the named file that
            // is refused.
            EXPECT_EQ(run.Status, 1);
            // The path is encoded to bytes so that it is compared with Err, which holds the tool's
            // raw output.
            EXPECT_TRUE(run.Err.contains(QFile::encodeName(criteria) + ": " + kind +
                                         ", not a regular file"))
                << run.Err.toStdString();
        }
}

// A name whose bytes are no text in the system's encoding (here "n\xE9.x", Latin-1 in a UTF-8
// system) cannot pass through Qt unchanged: decoded, two such names become one, and an input is
// looked for under another name. Every tool refuses it, as an input and as an output, naming it
// with status 1, before any file is read or written.
TEST(UndecodableFileName, IsRefusedBeforeAnyFileIsTouched) {
    QTemporaryDir folder, irda;
    const QString demo = QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg");
    // The demo logbook serves as a.flb, a valid logbook input beside the bad name.
    ASSERT_TRUE(QFile::copy(demo, folder.filePath("a.flb")));
    // Every good operand named in the cases exists and is well formed, so the undecodable name is
    // the only thing a tool can refuse.
    for (const auto& [name, text] :
         {std::pair{"in.json", QByteArray("{}")},
          std::pair{"in.svg", QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='8' "
                                         "height='8'><rect width='8' height='8'/></svg>")},
          std::pair{"p.xml", QByteArray("<?xml version=\"1.0\"?>\n<UDDF>\n</UDDF>\n")}}) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
    }
    // dl7export needs these options before its file operands.
    const QStringList dl7 = {"--level", "1", "--clock",      "2026-01-01T00:00:00",
                             "--zone",  "0", "--install-id", "1234567890"};
    // "BAD" stands for the undecodable name.
    const struct {
        const char* Program;
        QStringList Arguments;
    } cases[] = {
        {FL_TOOL_ASDLIST, {"BAD"}},
        {FL_TOOL_CHARTPNG, {"BAD"}},
        {FL_TOOL_CHARTPNG, {"--json", "BAD", "o.png"}},
        {FL_TOOL_LCDPNG, {"BAD"}},
        {FL_TOOL_LCDPNG, {"--json", "BAD", "o.png"}},
        {FL_TOOL_DCSIM, {"--memory", "BAD"}},
        {FL_TOOL_DCSIM, {"--log", "BAD"}},
        {FL_TOOL_DCSIM, {"--dump", "BAD"}},
        {FL_TOOL_MKDEMO, {"a.flb", "BAD", "."}},
        {FL_TOOL_LOGSTATS, {"BAD"}},
        {FL_TOOL_LOGSTATS, {"a.flb", "--selection", "BAD"}},
        {FL_TOOL_LZFILE, {"-c", "a.flb", "BAD"}},
        {FL_TOOL_LZFILE, {"-x", "BAD", "o.flb"}},
        {FL_TOOL_MKLOGBOOK, {"BAD", "o.flb"}},
        {FL_TOOL_MKLOGBOOK, {"in.json", "BAD"}},
        {FL_TOOL_MKSPLASH, {"BAD"}},
        {FL_TOOL_OLDLIST, {"BAD"}},
        {FL_TOOL_OLDTABLES, {"BAD"}},
        {FL_TOOL_PRINTPDF, {"BAD", "--report", "logbook", "o.pdf"}},
        {FL_TOOL_PRINTPDF, {"a.flb", "--report", "logbook", "BAD"}},
        {FL_TOOL_PROFILEDECODE, {"BAD", "in.json"}},
        {FL_TOOL_XLSXEXPORT, {"BAD", "o.xlsx", "1"}},
        {FL_TOOL_XLSXEXPORT, {"a.flb", "BAD", "1"}},
        {FL_TOOL_DL7EXPORT, dl7 + QStringList{"BAD", "o.zxu"}},
        {FL_TOOL_DL7EXPORT, dl7 + QStringList{"a.flb", "BAD", "1"}},
        {FL_TOOL_DIVESEL, {"BAD", "in.json"}},
        {FL_TOOL_DIVESEL, {"a.flb", "BAD"}},
        {FL_TOOL_MKBIGBOOK, {"a.flb", "BAD", "2"}},
        {FL_TOOL_MKWIDEBOOK, {"a.flb", "BAD"}},
        {FL_TOOL_MKWIDEBOOK, {"BAD", "o.flb"}},
        {FL_TOOL_PALMIMPORT, {"BAD", "p.xml"}},
        {FL_TOOL_PALMIMPORT, {"a.flb", "BAD"}},
        {FL_TOOL_DIVEVIEWDUMP, {"BAD", "1"}},
        {FL_TOOL_SVGPNG, {"BAD", "16", "o.png"}},
        {FL_TOOL_SVGPNG, {"in.svg", "16", "BAD"}},
    };
    // The shell puts the bytes in place of "BAD": QProcess would encode them as text.
    const QString script = QStringLiteral(
        "b=$(printf 'n\\351.x'); p=$1; shift; for a; do shift; "
        "if [ \"$a\" = BAD ]; then set -- \"$@\" \"$b\"; else set -- \"$@\" \"$a\"; fi; done; "
        "exec \"$p\" \"$@\"");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FATHOMLOG_IRDA_DIR"), irda.path());
    // Snapshot of folder's entries, compared after every case: nothing may be created or removed.
    const QStringList before = tooltest::Entries(folder.path());
    // a.flb is read once here so that each case can check it was not changed in place. Such a
    // change leaves the entry list the same, so only its bytes show it.
    QFile book(folder.filePath("a.flb"));
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    const QByteArray bookBytes = book.readAll();
    book.close();
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf8(c.Program).section('/', -1).toStdString() + " " +
                     c.Arguments.join(' ').toStdString());
        // sh receives "sh" as $0, the program as $1 and then the arguments. The script rebuilds
        // the argument list, swapping each "BAD" for the raw bytes, and execs the program.
        const tooltest::TRun run = tooltest::Run(
            QStringLiteral("sh"),
            QStringList{"-c", script, "sh", QString::fromUtf8(c.Program)} + c.Arguments,
            folder.path(), env, 20000);
        ASSERT_TRUE(run.Finished) << run.Err.toStdString();
        EXPECT_EQ(run.Status, 1) << run.Err.toStdString();
        // In C++ "\\xE9" is a backslash followed by "xE9", so the tool must print the bad byte
        // escaped as visible text.
        EXPECT_TRUE(run.Err.contains("n\\xE9.x is not a valid file name in this system's encoding"))
            << run.Err.toStdString();
        EXPECT_EQ(tooltest::Entries(folder.path()), before)
            << tooltest::Entries(folder.path()).join(' ').toStdString();
        // dcsim's cases must not publish anything into its directory either.
        EXPECT_TRUE(tooltest::Entries(irda.path()).isEmpty());
        // Leftovers from a failing case are removed, so that the next case is compared against the
        // clean snapshot and does not fail for the same file.
        for (const QString& name : tooltest::Entries(folder.path()))
            if (!before.contains(name))
                QFile::remove(folder.filePath(name));
        // The logbook is reopened each time, because a tool may have written to it during this
        // case.
        ASSERT_TRUE(book.open(QIODevice::ReadOnly));
        EXPECT_TRUE(book.readAll() == bookBytes);
        book.close();
    }
}

// gtest accepts only letters, digits and underscores in test names. The generator below turns
// "chartpng --json" into "chartpng___json". The names stay distinct because each Name in kTools
// differs in a letter or a digit.
INSTANTIATE_TEST_SUITE_P(EveryTool, ToolCommandLine, ::testing::ValuesIn(kTools),
                         [](const ::testing::TestParamInfo<TToolCase>& info) {
                             std::string name = info.param.Name;
                             // The cast to unsigned char keeps std::isalnum defined for bytes
                             // above 127.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace

// printpdf's refusals: a report it does not know is named with the reports it knows, a bad dive
// number is a usage error, and nothing is written either way.

#include "ToolRun.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class PrintPdfTool : public ::testing::Test {
protected:
    tooltest::TRun run(const QStringList& arguments) {
        return tooltest::Run(QStringLiteral(FL_TOOL_PRINTPDF), arguments, folder.path(),
                             QProcessEnvironment::systemEnvironment());
    }
    QString logbook() {
        const QString path = folder.filePath(QStringLiteral("logbook.flb"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("not read");
        return path;
    }
    QString pdf() const { return folder.filePath(QStringLiteral("out.pdf")); }
    QTemporaryDir folder;
};

TEST_F(PrintPdfTool, UnknownReportIsRefusedNamingTheKnownOnes) {
    const tooltest::TRun r = run({logbook(), "--report", "No such report", "--dump", pdf()});
    ASSERT_TRUE(r.Finished);
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(r.Err.contains("\"No such report\"")) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains("known reports:")) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(PrintPdfTool, MissingReportOrBadDiveIsAUsageError) {
    const QStringList lines[] = {
        {logbook(), pdf()},
        {logbook(), "--report", "Logbook", "--dive", "0", pdf()},
        {logbook(), "--report", "Logbook", "--dive", "x", pdf()},
        {logbook(), "--report", "Logbook"},
    };
    for (const QStringList& line : lines) {
        const tooltest::TRun r = run(line);
        ASSERT_TRUE(r.Finished);
        EXPECT_EQ(r.Status, 2) << line.join(' ').toStdString();
        EXPECT_TRUE(r.Err.contains("usage")) << r.Err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf()));
    }
}

} // namespace

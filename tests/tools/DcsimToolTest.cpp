// dcsim refuses, as a usage error, a computer that its model cannot be: one line naming the
// option on standard error, status 2, and nothing published in the rendezvous folder.

#include "ToolRun.h"

#include <gtest/gtest.h>

namespace {

TEST(DcsimTool, RefusesWhatTheModelCannotBe) {
    struct Case {
        QStringList line;
        const char* message; // the first line on standard error
    } cases[] = {
        {{"--model", "24", "--variant", "1"},
         "dcsim: --variant: a model 24 computer has no variant"},
        {{"--model", "17", "--variant", "7"}, "dcsim: --variant: model 17 has no variant 7"},
        {{"--name", QString(40, 'C')}, "dcsim: --name: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.join(' ').toStdString());
        QTemporaryDir folder, irda;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FATHOMLOG_IRDA_DIR"), irda.path());
        const tooltest::TRun run =
            tooltest::Run(QStringLiteral(FL_TOOL_DCSIM), c.line, folder.path(), env);
        ASSERT_TRUE(run.Finished) << run.Err.toStdString();
        EXPECT_EQ(run.Status, 2) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.split('\n').value(0).startsWith(c.message)) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
        EXPECT_TRUE(tooltest::Entries(irda.path()).isEmpty())
            << tooltest::Entries(irda.path()).join(' ').toStdString();
    }
}

} // namespace

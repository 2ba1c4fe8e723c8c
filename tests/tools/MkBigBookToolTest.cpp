// mkbigbook writes dives the program reads: a sample of them loads into the dive window without a
// message about their pre-dive block or sample stream.

#include "ToolRun.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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

} // namespace

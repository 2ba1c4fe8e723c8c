// Release builds: a failed check is logged, shown once and recovered from. This file is compiled
// as a release build would be, whatever the build type of the tests.
#undef FL_ASSERT_FATAL
#ifndef NDEBUG
#define NDEBUG
#endif
#include "core/base/Assert.h"

#include "core/base/AppContext.h"
#include "core/base/ErrorLog.h"
#include "platform/dialogs/Prompts.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

int halve(int even) {
    FL_ASSERT(even % 2 == 0, return -1);
    return even / 2;
}

QString readLog() {
    QFile file(ErrorLogFileName());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(AssertReport, AFailedCheckIsLoggedShownOnceAndRecovered) {
    for (const bool noErrorLog : {false, true}) {
        SCOPED_TRACE(noErrorLog ? "without error log" : "with error log");
        platform::ScriptedPrompts prompts;
        TAppContext context(prompts);
        context.Switches.NoErrorLog = noErrorLog;
        QFile::remove(ErrorLogFileName());

        EXPECT_EQ(halve(4), 2);
        EXPECT_TRUE(prompts.log().empty());
        EXPECT_EQ(halve(3), -1);
        ASSERT_EQ(prompts.log().size(), 1u);
        EXPECT_TRUE(prompts.texts("error").value(0).startsWith(
            "Internal check failed: even % 2 == 0 (AssertReportTest.cpp line 19)."));
        const QString log = readLog();
        EXPECT_EQ(log.contains("EAssertionFailed - Internal check failed: even % 2 == 0"),
                  !noErrorLog)
            << log.toStdString();
    }
}

} // namespace

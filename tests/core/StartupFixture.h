#pragma once
// A program folder of its own and clean user settings for each start-up test.

#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "core/ui/Application.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/dialogs/Prompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline TApplication& testApp() {
    static int argc = 1;
    static char name[] = "core_startup_tests";
    static char* argv[] = {name, nullptr};
    static TApplication* app = new TApplication(argc, argv);
    return *app;
}

// Test libraries built beside the tests, with the version their name tells.
inline QString testServer(const char* version) {
    return QStringLiteral(FL_TEST_SERVER_DIR "/libfl_test_server_%1.so").arg(version);
}

struct StartupFixture : ::testing::Test {
    QTemporaryDir dir;
    QString programFolder;
    platform::ScriptedPrompts prompts;
    platform::ScriptedFileDialogs dialogs;
    TAppContext context{prompts, dialogs}; // fresh switches for every test

    void SetUp() override {
        testApp();
        programFolder = dir.filePath("bin") + "/";
        QDir().mkpath(programFolder);
        context.Switches.RegistryBaseKey = QStringLiteral("Software\\Fathomlog");
        context.SetProgramFolder(programFolder);
        UserSettings().removeSection({});
        QDir(QDir::homePath() + "/Documents").removeRecursively();
    }

    // Puts a test library into the program folder under the name the program looks for.
    void installServer(const char* version, const char* asName) {
        ASSERT_TRUE(QFile::copy(testServer(version), programFolder + asName));
    }
    void installGoodServers() {
        installServer("16", "libCalculate.so");
        installServer("16", "libOld.so");
    }
    void writeFile(const QString& path, const QByteArray& content) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// ZenthraSetup run as the program Fathomlog starts: where its picture folders begin.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The folder the program `pid` works in now.
QString WorkingFolderOf(qint64 pid) {
    return QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget();
}

// Started from another folder (Fathomlog's, say), the picture folders begin where the user's
// pictures are; without a pictures folder, in the documents folder, else in the home folder.
TEST(SetupProgram, ThePictureFoldersStartWhereTheUsersPicturesAre) {
    const struct {
        const char* what;
        QStringList made; // below the home folder
        QString start;
    } cases[] = {
        {"pictures", {"Pictures", "Documents"}, "Pictures"},
        {"documents only", {"Documents"}, "Documents"},
        {"neither", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home, started, irda;
        for (const QString& folder : c.made)
            ASSERT_TRUE(QDir(home.path()).mkpath(folder));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        env.remove("XDG_PICTURES_DIR");
        env.remove("XDG_DOCUMENTS_DIR");
        env.insert("FATHOMLOG_IRDA_DIR", irda.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(started.path());
        program.start(QStringLiteral(FL_ZENTHRASETUP), {});
        ASSERT_TRUE(program.waitForStarted());
        const QString expected = QDir(home.path()).filePath(c.start);
        // The window is made, and its picture folder entered, within a bounded wait.
        bool arrived = false;
        for (int i = 0; i < 200 && !arrived && program.state() == QProcess::Running; ++i) {
            arrived =
                QDir::cleanPath(WorkingFolderOf(program.processId())) == QDir::cleanPath(expected);
            if (!arrived)
                program.waitForFinished(50);
        }
        EXPECT_TRUE(arrived) << WorkingFolderOf(program.processId()).toStdString();
        program.kill();
        program.waitForFinished();
    }
}

} // namespace

/*
 * Tests the platform::sys helpers: the SingleInstance lock kept per key in a folder, startProgram,
 * and the state and runtime folder lookups. The SingleInstance tests check three things: a second
 * claimant with the same key fails and makes the first owner emit raiseRequested, the lock is
 * freed when its owner is destroyed, and a lock file left by a dead process does not block.
 */
#include "platform/sys/Folders.h"
#include "platform/sys/Process.h"
#include "platform/sys/SingleInstance.h"

#include "support/ui/TestApp.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using platform::sys::SingleInstance;

TEST(SingleInstance, SecondCopyAsksTheFirstToRaiseAndGetsNoLock) {
    testApp();
    QTemporaryDir dir;
    SingleInstance first("Fathomlog", dir.path());
    int raised = 0;
    QObject::connect(&first, &SingleInstance::raiseRequested, [&] { ++raised; });
    ASSERT_TRUE(first.claim());

    SingleInstance second("Fathomlog", dir.path());
    EXPECT_FALSE(second.claim(1000));
    // The raise request reaches the first owner through the event loop, so events are pumped for
    // up to 5 seconds.
    const QDeadlineTimer until(5000);
    while (raised == 0 && !until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(raised, 1);

    // Another key is another program.
    SingleInstance other("Other", dir.path());
    EXPECT_TRUE(other.claim());
}

TEST(SingleInstance, LockIsFreedWithItsOwner) {
    testApp();
    QTemporaryDir dir;
    { // An owner that ended (its objects gone) leaves nothing that blocks the next start.
        SingleInstance first("Fathomlog", dir.path());
        ASSERT_TRUE(first.claim());
    }
    SingleInstance next("Fathomlog", dir.path());
    EXPECT_TRUE(next.claim(200));
}

TEST(SingleInstance, LockOfACopyThatCrashedDoesNotBlock) {
    testApp();
    QTemporaryDir dir;
    // A lock file left behind by a process that is gone (a copy that crashed).
    QProcess gone;
    // /bin/true exits at once, so its pid belongs to a process that has already ended.
    gone.start("/bin/true", {});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    QFile lock(dir.filePath("Fathomlog.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // The stale lock file holds a pid, the key and the host name, one per line.
    lock.write(QByteArray::number(pid) + "\nFathomlog\n" + QSysInfo::machineHostName().toUtf8() +
               "\n");
    lock.close();

    SingleInstance next("Fathomlog", dir.path());
    EXPECT_TRUE(next.claim(200));
}

TEST(Process, ArgumentsReachTheProgramUninterpreted) {
    testApp();
    QTemporaryDir dir;
    // If a shell interpreted this name, touch would get split arguments and echo would run, so the
    // exact file would not appear.
    const QString tricky = dir.filePath("a b;$(echo x)|c");
    ASSERT_TRUE(platform::sys::startProgram("/usr/bin/touch", {tricky}));
    const QDeadlineTimer until(5000);
    // startProgram returns without waiting for the program, so the test polls for the file.
    while (!QFileInfo::exists(tricky) && !until.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(QFileInfo::exists(tricky));
    EXPECT_FALSE(platform::sys::startProgram(dir.filePath("missing-program"), {}));
    EXPECT_FALSE(platform::sys::startProgram({}, {}));
}

TEST(Folders, StateFolderFollowsXdg) {
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/x/state");
    EXPECT_EQ(platform::sys::stateFolder("Fathomlog"), "/x/state/Fathomlog");
    // A relative XDG_STATE_HOME is ignored, and the default under ~/.local/state is used.
    qputenv("XDG_STATE_HOME", "relative");
    EXPECT_TRUE(platform::sys::stateFolder("Fathomlog").endsWith("/.local/state/Fathomlog"));
    // Restores the variable so later tests see the original environment.
    qputenv("XDG_STATE_HOME", saved);
    EXPECT_FALSE(platform::sys::runtimeFolder().isEmpty());
}

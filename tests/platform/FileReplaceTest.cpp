#include "platform/sys/FileReplace.h"

#include "support/FileFailures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::sys::ReplaceFile;
using platform::sys::TFileReplace;

namespace {

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file written in place (its folder may not be written) keeps its old content whole when the
// write fails part way, as on a full disk; a write that succeeds leaves exactly the new content.
TEST(ReplaceFile, AFailedWriteInPlaceKeepsTheOldContent) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString folder = dir.filePath("shut");
    const QString file = folder + "/old.zxu";
    const QByteArray old = QByteArray("old content ").repeated(300); // 3,600 bytes
    struct Case {
        const char* Name;
        QByteArray Bytes;
        bool Ok;
    };
    const Case cases[] = {
        {"longer, fits", QByteArray(6000, 'n'), true},
        {"shorter", QByteArray("new"), true},
        {"past the room left", QByteArray(20000, 'n'), false},
        {"same length, room for it", QByteArray(old.size(), 'n'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        WriteFile(file, old);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0666), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        TFileReplace written;
        {
            const fixtures::TAsOtherUser other;
            const fixtures::TFileSizeLimit full(8192);
            written = ReplaceFile(file, c.Bytes);
        }
        EXPECT_EQ(written.Ok(), c.Ok) << written.Reason.toStdString();
        EXPECT_EQ(FileBytes(file), c.Ok ? c.Bytes : old);
        if (!c.Ok) {
            EXPECT_EQ(written.Failure, TFileReplace::TFailure::Write);
            EXPECT_EQ(written.Reason, QString::fromLocal8Bit(std::strerror(EFBIG)));
        }
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0666u);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    }
}

// The rule for every written file: a read-only file, even where the superuser could write it, and
// anything that is not a regular file, are refused and left as they are.
TEST(ReplaceFile, ReadOnlyFilesAndOthersThanRegularFilesAreRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath("pipe.zxu");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString readOnly = dir.filePath("kept.zxu");
    WriteFile(readOnly, "keep me");
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    const QString writable = dir.filePath("open.zxu");
    WriteFile(writable, "old");
    // A pipe without a name, as /dev/stdout is when the output is piped.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const QString piped = QStringLiteral("/proc/self/fd/%1").arg(ends[1]);
    struct Case {
        QString File;
        bool Ok;
        QString Reason;
    };
    const Case cases[] = {
        {readOnly, false, QString::fromLocal8Bit(std::strerror(EACCES))},
        {fifo, false, "not a regular file"},
        {piped, false, "not a regular file"},
        {dir.path(), false, "not a regular file"},
        {writable, true, ""},
        {dir.filePath("new.zxu"), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        const TFileReplace check = platform::sys::CheckWriteTarget(c.File);
        const TFileReplace written = ReplaceFile(c.File, "new");
        EXPECT_EQ(check.Ok(), c.Ok);
        EXPECT_EQ(written.Ok(), c.Ok);
        EXPECT_EQ(written.Reason, c.Reason);
        if (!c.Ok) {
            EXPECT_EQ(written.Failure, TFileReplace::TFailure::Create);
            EXPECT_EQ(written.Message("x"), "Cannot create file x (" + c.Reason + ").");
        } else {
            EXPECT_EQ(FileBytes(c.File), "new");
        }
    }
    EXPECT_EQ(FileBytes(readOnly), "keep me");
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ::close(ends[0]);
    ::close(ends[1]);
}

// A pipe (standing for a device) that takes the target's place while a work file is being built
// is not replaced by the commit: the commit fails, the pipe stays and no work file is left.
TEST(WorkFile, ACommitNeverReplacesWhatIsNoLongerARegularFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("book.flb");
    {
        platform::sys::TWorkFile work(target);
        ASSERT_TRUE(work.Start("built").Ok());
        ASSERT_EQ(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        const TFileReplace committed = work.Commit();
        EXPECT_FALSE(committed.Ok());
        EXPECT_EQ(committed.Reason, "not a regular file");
    }
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"book.flb"});
}

} // namespace

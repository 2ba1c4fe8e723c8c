// lzfile's messages name the file that failed: the target when its folder is missing, the source
// when it cannot be read.

#include "ToolRun.h"

#include <QFile>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

// Each case names the path the message must contain and a path it must not. The first two fail on
// a target whose folder "nowhere" does not exist, so the source or packed file must stay unnamed;
// the third fails on an absent source, so the target must stay unnamed.
TEST(LzFileTool, MessageNamesTheFileThatFailed) {
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("plain.flb"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("some logbook bytes");
    }
    const QString packed = folder.filePath(QStringLiteral("packed.fl_"));
    const QString missingFolder = folder.filePath(QStringLiteral("nowhere/out.flb"));
    const QString missingSource = folder.filePath(QStringLiteral("absent.flb"));
    const struct {
        QStringList arguments;
        QString named, notNamed;
    } cases[] = {
        {{"-c", source, missingFolder}, missingFolder, source},
        {{"-x", packed, missingFolder}, missingFolder, packed},
        {{"-c", missingSource, packed}, missingSource, packed},
    };
    // The "-x" case needs packed.fl_ to exist. Without this run it would fail on its missing
    // source rather than on the target's folder.
    ASSERT_EQ(
        tooltest::Run(QStringLiteral(FL_TOOL_LZFILE), {"-c", source, packed}, folder.path()).Status,
        0);
    for (const auto& c : cases) {
        const tooltest::TRun run =
            tooltest::Run(QStringLiteral(FL_TOOL_LZFILE), c.arguments, folder.path());
        // The joined arguments label each failure, so a failing case can be told apart from the
        // others in the loop.
        const std::string what = c.arguments.join(' ').toStdString();
        ASSERT_TRUE(run.Finished) << what;
        EXPECT_EQ(run.Status, 1) << what;
        // Err holds raw bytes, so paths are compared in the local 8-bit encoding the tool writes
        // them in.
        EXPECT_TRUE(run.Err.contains(c.named.toLocal8Bit()))
            << what << ": " << run.Err.toStdString();
        EXPECT_FALSE(run.Err.contains(c.notNamed.toLocal8Bit()))
            << what << ": " << run.Err.toStdString();
    }
}

// A target cut short by a file-size limit is named with the system's reason.
TEST(LzFileTool, AFileSizeLimitIsNamedWithItsReason) {
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("plain.flb"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Bytes without repeats: their compressed form is larger than the limit.
        QByteArray bytes;
        // A linear congruential step feeds 8192 bytes, one from each step's top byte (x >> 24).
        // This gives bytes that do not repeat, so compression cannot shrink them under the limit.
        std::uint32_t x = 1;
        for (int i = 0; i < 8192; ++i) {
            x = x * 1103515245u + 12345u;
            bytes.append(char(x >> 24));
        }
        f.write(bytes);
    }
    const QString packed = folder.filePath(QStringLiteral("packed.fl_"));
    // sh -c takes the word after the script as $0, so "$0" is lzfile and "$@" its arguments.
    // ulimit -f 1 caps the size of files written at one block, and exec keeps that cap for lzfile.
    const tooltest::TRun run = tooltest::Run(QStringLiteral("sh"),
                                             {"-c", "ulimit -f 1; exec \"$0\" \"$@\"",
                                              QStringLiteral(FL_TOOL_LZFILE), "-c", source, packed},
                                             folder.path());
    // A write past the cap can raise a signal. If that signal ends lzfile, Finished is false and
    // the test stops here.
    ASSERT_TRUE(run.Finished) << "ended by a signal";
    EXPECT_EQ(run.Status, 1);
    // The whole of stderr is one line: the tool's name, the target path and the system's text for
    // the size error.
    EXPECT_EQ(run.Err, ("lzfile: " + packed + ": File too large\n").toLocal8Bit());
}

} // namespace

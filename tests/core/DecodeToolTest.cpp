// The profile decoder tool, run as a user would: block and stream files in, samples out, with the
// real calculator found through the server registry.

#include "support/ProfileFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fixtures;

TEST(DecodeToolTest, PrintsOneLinePerSample) {
    const QString binDir = qEnvironmentVariable("FL_BIN_DIR");
    ASSERT_FALSE(binDir.isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Block b(0);
    b.u16(44, 21).u16(66, 1400);
    for (int i = 0; i < 8; ++i)
        b.u32(120 + 4 * i, 200000000u);
    // Surface, 20 m for 32 samples, then back at the surface.
    const QByteArray stream =
        bytes({0xF1, 0x01, 0xF4, 0xF1, 0x05, 0xDC, 0xCF, 0xCF, 0x01, 0xF1, 0x01, 0xF4});
    for (const auto& [name, data] : {std::pair{"block.bin", b.bytes}, {"stream.bin", stream}}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QProcess tool;
    tool.start(QDir(binDir).filePath("profiledecode"),
               {dir.filePath("block.bin"), dir.filePath("stream.bin")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    EXPECT_EQ(tool.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    const QStringList lines =
        QString::fromUtf8(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2 + 34);
    EXPECT_TRUE(lines[0].startsWith("family 0, samples 34, surface 1000 mbar, max depth 20"));
    EXPECT_TRUE(lines[3].startsWith("1\t4\t20\t3000\t")) << lines[3].toStdString();
}

// The codec against a second, independent implementation of the same format (lz_reference.py):
// each must expand what the other writes to the original bytes.

#include "LzTestData.h"
#include "platform/lz/LzCodec.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace lz = platform::lz;

namespace {

// Runs of `run` equal bytes between random ones: references at and around the longest length.
QByteArray runsOf(int run) {
    // Forty blocks, each made of 5 random bytes followed by run copies of one of 7 letters.
    // runsOf(18) starts with the bytes for seed 1800, then 18 'a'; the seed changes with both the
    // run length and the block.
    QByteArray b;
    for (int i = 0; i < 40; ++i)
        b += randomBytes(5, quint32(run * 100 + i)) + QByteArray(run, char('a' + i % 7));
    return b;
}

// Dive lines ending in CRLF whose figures cycle modulo 29 and 17, so whole phrases recur at
// varying distances; the text is cut to exactly n bytes.
QByteArray logText(int n) {
    QByteArray b;
    for (int i = 0; b.size() < n; ++i)
        b += "Dive " + QByteArray::number(i) + ": " + QByteArray::number(12 + i % 29) + " m, " +
             QByteArray::number(30 + i % 17) + " min, water 18 C\r\n";
    b.truncate(n);
    return b;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

struct Input {
    const char* name;
    QByteArray data;
};

// 70 KB of an encrypted logbook: the demo logbook the build makes.
QByteArray logbookSample() {
    // Reads FLIni.cfg from FL_BIN_DIR. A missing or short file gives fewer bytes than 70 KiB,
    // which LogbookSampleIsPresent reports.
    return readFile(qEnvironmentVariable("FL_BIN_DIR") + "/FLIni.cfg").left(70 * 1024);
}

std::vector<Input> inputs() {
    const QByteArray block = randomBytes(40, 9);
    return {
        {"empty", {}},
        {"one byte", "x"},
        {"blanks, as the window starts", QByteArray(5000, ' ')},
        {"random", randomBytes(20000, 1)},
        {"repetitive text", logText(30000)},
        {"logbook", logbookSample()},
        {"text of 4095 bytes", logText(4095)},
        {"text of 4096 bytes", logText(4096)},
        {"text of 4097 bytes", logText(4097)},
        {"repeats a window apart", randomBytes(4096, 5).repeated(3)},
        {"repeats just inside the window", randomBytes(4078, 6).repeated(3)},
        {"repeat across the ring's wrap", block + block + block},
        {"runs of 17", runsOf(17)},
        {"runs of 18", runsOf(18)},
        {"runs of 19", runsOf(19)},
        {"runs of 36", runsOf(36)},
    };
}

// Each test gets a fresh temporary directory, and file names are reused from one input to the next
// within a test.
class LzCrossCheck : public ::testing::Test {
protected:
    // The independent implementation; false with its message when it refuses or fails.
    bool reference(const QStringList& args, QByteArray* output = nullptr) {
        QProcess p;
        p.start(
            QStringLiteral("/usr/bin/python3"),
            QStringList{qEnvironmentVariable("FL_SOURCE_DIR") + "/tests/platform/lz_reference.py"} +
                args);
        // On timeout, crash or nonzero exit, this records a non-fatal failure along with the
        // script's standard error and returns false, so callers can ASSERT on it.
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            ADD_FAILURE() << "lz_reference.py " << args.join(' ').toStdString() << ": "
                          << p.readAllStandardError().toStdString();
            return false;
        }
        if (output)
            *output = p.readAllStandardOutput();
        return true;
    }

    // True only for a normal exit with code 0; the tool's output is not kept.
    bool lzfile(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(FL_LZFILE_PATH), args);
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

TEST_F(LzCrossCheck, LogbookSampleIsPresent) {
    EXPECT_EQ(logbookSample().size(), 70 * 1024) << "the demo logbook is missing or small";
}

TEST_F(LzCrossCheck, ReferenceExpandsWhatTheCodecWrites) {
    for (const auto& in : inputs()) {
        const QString plain = path("in.flb"), viaLibrary = path("lib.fl_"),
                      viaTool = path("tool.fl_");
        ASSERT_TRUE(writeFile(plain, in.data));
        ASSERT_TRUE(writeFile(viaLibrary, lz::Compress(in.data, 'b')));
        // Each input is packed both by the library in memory and by the tool from a file, and the
        // reference must expand both forms.
        ASSERT_TRUE(lzfile({"-c", plain, viaTool})) << in.name;
        for (const QString& packed : {viaLibrary, viaTool}) {
            const QString back = path("back.flb");
            // Removing the old output first means a stale file from the previous input cannot pass
            // the comparison.
            QFile::remove(back);
            ASSERT_TRUE(reference({"expand", packed, back})) << in.name;
            EXPECT_EQ(readFile(back), in.data) << in.name << " from " << packed.toStdString();
        }
    }
}

TEST_F(LzCrossCheck, CodecExpandsWhatTheReferenceWrites) {
    // The reference prints "kind=count" pairs separated by blanks. Counts are summed over all
    // inputs, and any item without exactly one '=' is skipped.
    std::map<QByteArray, int> census; // kinds of item the reference wrote, over all inputs
    for (const auto& in : inputs()) {
        const QString plain = path("in.flb"), packed = path("in.fl_"), back = path("back.flb");
        ASSERT_TRUE(writeFile(plain, in.data));
        ASSERT_TRUE(reference({"compress", plain, packed})) << in.name;

        // The reference's output must expand both in memory and through the tool, from the same
        // file.
        const lz::TExpanded e = lz::Expand(readFile(packed));
        ASSERT_TRUE(e.Ok) << in.name << ": " << e.Error.toStdString();
        EXPECT_EQ(e.Data, in.data) << in.name;
        EXPECT_EQ(e.LastChar, 'b') << in.name;
        QFile::remove(back);
        ASSERT_TRUE(lzfile({"-x", packed, back})) << in.name;
        EXPECT_EQ(readFile(back), in.data) << in.name;

        QByteArray counts;
        ASSERT_TRUE(reference({"census", packed}, &counts));
        for (const QByteArray& item : counts.trimmed().split(' ')) {
            const auto kv = item.split('=');
            if (kv.size() == 2)
                census[kv[0]] += kv[1].toInt();
        }
    }
    // The cross-check means something only if the reference wrote every kind of item.
    for (const char* kind :
         {"literal", "reference", "overlapping", "wrapping", "blank", "longest", "farthest"})
        EXPECT_GT(census[kind], 0) << kind;
}

} // namespace

// The LZ codec: round trips, refusal of damaged streams and file handling.

#include "platform/lz/LzCodec.h"
#include "LzTestData.h"
#include "platform/lz/LzFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace lz = platform::lz;

namespace {

// Text-like data with repeats at every distance up to and beyond the window.
QByteArray structured(int n) {
    // Builds text from a generator seeded with 7, so equal n gives equal bytes. Once past 20
    // bytes, one step in three (on average) copies up to 39 bytes from any earlier offset, so
    // match distances range over the whole buffer; the other steps append "depth N ". A copy of
    // length 0 adds nothing and the loop just goes on.
    QByteArray b;
    QRandomGenerator g(7);
    while (b.size() < n) {
        if (b.size() > 20 && g.bounded(3) == 0) {
            const int from = int(g.bounded(b.size() - 1));
            b.append(b.mid(from, int(g.bounded(40))));
        } else {
            b.append(QByteArray("depth ") + QByteArray::number(g.bounded(400)) + " ");
        }
    }
    // The last append can run past n, so the result is cut back to exactly n bytes.
    b.truncate(n);
    return b;
}

struct Sample {
    const char* name;
    QByteArray data;
};

std::vector<Sample> samples() {
    // Three copies of one random block: each byte recurs exactly 4095 (or, below, 4097) bytes
    // later and nowhere nearer, matching the two sample names.
    QByteArray period4095 = randomBytes(4095, 3).repeated(3);
    QByteArray period4097 = randomBytes(4097, 4).repeated(3);
    return {{"empty", {}},
            {"one byte", "x"},
            {"eight literals", "abcdefgh"},
            {"blanks, as the window starts", QByteArray(5000, ' ')},
            {"one byte repeated", QByteArray(100000, 'a')},
            {"random", randomBytes(100000, 1)},
            {"structured", structured(300000)},
            {"repeats at the window's edge", period4095},
            {"repeats beyond the window", period4097}};
}

// False when the file cannot be opened or fewer bytes than asked are written; QFile closes the
// file when it goes out of scope.
bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// An unreadable file comes back empty, the same as an empty file.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each sample is packed with 'b' as its recorded character, and LastChar must give 'b' back.
// ASSERT stops at the first sample that fails to expand, and the stream prints its name.
TEST(LzCodec, RoundTripsEverySample) {
    for (const auto& s : samples()) {
        const QByteArray packed = lz::Compress(s.data, 'b');
        const lz::TExpanded e = lz::Expand(packed);
        ASSERT_TRUE(e.Ok) << s.name << ": " << e.Error.toStdString();
        EXPECT_EQ(e.Data, s.data) << s.name;
        EXPECT_EQ(e.LastChar, 'b') << s.name;
    }
    // Round trips alone would pass a codec that never shrinks anything: 100000 equal bytes must
    // pack below 15000, and 300000 structured bytes below 200000.
    EXPECT_LT(lz::Compress(QByteArray(100000, 'a'), 0).size(), 15000);
    EXPECT_LT(lz::Compress(structured(300000), 0).size(), 200000);
}

// Uses a real 3000-byte stream, so each damaged copy below differs from a valid one in only the
// field under test.
TEST(LzCodec, RefusesDamagedStreams) {
    const QByteArray good = lz::Compress(structured(3000), 'b');
    ASSERT_TRUE(lz::Expand(good).Ok);
    // Every truncation fails, including one inside the header.
    for (int n = 0; n < good.size(); ++n)
        EXPECT_FALSE(lz::Expand(good.left(n)).Ok) << "kept " << n << " bytes";

    // Copy of the good stream with the byte at one offset replaced; offset 0 lies in the magic and
    // offset 8 is the mode byte.
    auto changed = [&](int at, char value) {
        QByteArray b = good;
        b[at] = value;
        return b;
    };
    // Writes length into bytes 10–13, low byte first: 3001 = 0xBB9 becomes B9 0B 00 00. The true
    // length is 3000, so 2999 and 3001 are off by one either way.
    auto withLength = [&](quint32 length) {
        QByteArray b = good;
        for (int i = 0; i < 4; ++i)
            b[10 + i] = char(length >> (8 * i));
        return b;
    };
    const struct {
        const char* name;
        QByteArray bytes;
    } damaged[] = {
        {"wrong magic", changed(0, 'Q')},
        {"unknown mode", changed(8, 'B')},
        {"length one short", withLength(2999)},
        {"length one long", withLength(3001)},
        {"length beyond any data", withLength(0xFFFFFFFFu)},
        {"trailing garbage", good + QByteArray(3, '\x01')},
    };
    // Every refusal must give a message and no partial data, not just a false Ok.
    for (const auto& d : damaged) {
        const lz::TExpanded e = lz::Expand(d.bytes);
        EXPECT_FALSE(e.Ok) << d.name;
        EXPECT_FALSE(e.Error.isEmpty()) << d.name;
        EXPECT_TRUE(e.Data.isEmpty()) << d.name;
    }
}

// Covers three things: naming in both directions, a header byte that must be checked, and a failed
// expansion that leaves an existing target untouched.
TEST(LzFile, NamesAndFailuresLeaveTheTargetAlone) {
    QTemporaryDir dir;
    const QString plain = dir.filePath("log.flb"), packed = dir.filePath("log.fl_");
    ASSERT_TRUE(writeFile(plain, structured(20000)));
    QString error;
    ASSERT_TRUE(lz::CompressFile(plain, packed, &error)) << error.toStdString();
    // CompressedName works from the path alone, while ExpandedName reads the compressed file's
    // header; that is why the missing and uncompressed files further down give an empty name.
    EXPECT_EQ(lz::CompressedName(plain), packed);
    EXPECT_EQ(lz::ExpandedName(packed), plain);

    // The recorded name character must be a letter or digit.
    for (char c : {'\0', '_', '/', '.'}) {
        // Byte 9 of the header holds the recorded name character. Each value tried here is written
        // to a fresh file and must give no name.
        QByteArray b = readFile(packed);
        b[9] = c;
        const QString other = dir.filePath("other.fl_");
        ASSERT_TRUE(writeFile(other, b));
        EXPECT_TRUE(lz::ExpandedName(other, &error).isEmpty()) << int(c);
    }
    EXPECT_TRUE(lz::ExpandedName(plain).isEmpty()); // not compressed
    EXPECT_TRUE(lz::ExpandedName(dir.filePath("missing.fl_")).isEmpty());

    const QString target = dir.filePath("target.flb");
    ASSERT_TRUE(writeFile(target, "keep me"));
    // Losing the last 5 bytes makes the stream fail while still letting expansion start, so the
    // test shows that a late failure still leaves the target as it was.
    QByteArray truncated = readFile(packed);
    truncated.chop(5);
    ASSERT_TRUE(writeFile(packed, truncated));
    EXPECT_FALSE(lz::ExpandFile(packed, target, &error));
    EXPECT_EQ(readFile(target), QByteArray("keep me"));
    // log.flb, log.fl_, other.fl_, target.flb: no temporary left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

// A logbook is private: neither the compressed copy nor the logbook expanded from it may be
// readable by other users, whatever the process's umask or the file replaced.
TEST(LzFile, CopiesAreCreatedForTheOwnerOnly) {
    QTemporaryDir dir;
    const QString plain = dir.filePath("log.flb"), packed = dir.filePath("log.fl_");
    const QString expanded = dir.filePath("back.flb");
    ASSERT_TRUE(writeFile(plain, structured(5000)));
    ASSERT_TRUE(writeFile(expanded, "older file"));
    // The target already exists and is readable by group and others, so the test shows that the
    // new copy does not take on the old file's looser mode.
    QFile::setPermissions(expanded, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QString error;
    ASSERT_TRUE(lz::CompressFile(plain, packed, &error)) << error.toStdString();
    ASSERT_TRUE(lz::ExpandFile(packed, expanded, &error)) << error.toStdString();
    // Qt sets the User flags for the current user; the test process owns both files, so they match
    // the Owner flags.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ReadUser | QFileDevice::WriteUser;
    for (const QString& file : {packed, expanded})
        EXPECT_EQ(QFile::permissions(file), ownerOnly) << file.toStdString();
}

// Runs the lzfile tool built at FL_LZFILE_PATH for up to 60 s and can hand back its standard
// error. A crash gives -1 instead of an exit code.
int runTool(const QStringList& args, QByteArray* message = nullptr) {
    QProcess p;
    p.start(QStringLiteral(FL_LZFILE_PATH), args);
    p.waitForFinished(60000);
    if (message)
        *message = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Only a regular file is read: a device that never ends, a pipe or a folder is refused before
// anything is read, by the program's own expansion and by the tool.
TEST(LzFile, ReadsOnlyRegularFiles) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.fl_");
    // A FIFO with no writer would block a read-only open, so the test can only pass if its type is
    // checked before it is read; /dev/zero, for its part, never ends.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString target = dir.filePath("out.flb");
    const struct {
        QString source;
        QString refusal; // what it is, named
    } cases[] = {{QStringLiteral("/dev/zero"), "a device, not a regular file"},
                 {fifo, "a pipe, not a regular file"},
                 {dir.path(), "a folder, not a regular file"}};
    for (const auto& [source, refusal] : cases) {
        SCOPED_TRACE(source.toStdString());
        QString error, failed;
        EXPECT_FALSE(lz::ExpandFile(source, target, &error, &failed));
        EXPECT_EQ(error, refusal);
        // The failing path reported is the source, and the target must never come into being.
        EXPECT_EQ(failed, source);
        EXPECT_FALSE(lz::CompressFile(source, target, &error, &failed));
        EXPECT_EQ(error, refusal);
        EXPECT_TRUE(lz::ExpandedName(source, &error).isEmpty());
        EXPECT_EQ(error, refusal);
        EXPECT_FALSE(QFile::exists(target));
        QByteArray message;
        EXPECT_EQ(runTool({"-x", source, target}, &message), 1);
        // The tool's message is "lzfile: ", the path, ": " and the same refusal text as the
        // library, ending in one newline, with exit code 1.
        EXPECT_EQ(message, "lzfile: " + source.toLocal8Bit() + ": " + refusal.toLocal8Bit() + "\n");
    }
}

// A target that is the source itself (by its name or through a link) is refused before anything
// is written, naming the target: the program's expansion and compressed copies share the rule.
TEST(LzFile, ATargetThatIsTheSourceIsRefused) {
    QTemporaryDir dir;
    const QString plain = dir.filePath("a.flb"), packed = dir.filePath("a.fl_");
    const QString link = dir.filePath("link");
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("logbook bytes logbook bytes");
    }
    QString error;
    ASSERT_TRUE(lz::CompressFile(plain, packed, &error)) << error.toStdString();
    // The link is made anew for each case and points at original. In cases three and four, source
    // and target name the same file only through that link.
    const struct {
        bool compress;
        QString source, target, original;
    } cases[] = {
        {true, plain, plain, plain},
        {false, packed, packed, packed},
        {true, plain, link, plain},
        {false, link, packed, packed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.source + " -> " + c.target).toStdString());
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(c.original, link));
        // A snapshot of the file taken before the call shows afterwards that not a byte of it was
        // written.
        const QByteArray before = [&] {
            QFile f(c.original);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QString failed;
        error.clear();
        EXPECT_FALSE(c.compress ? lz::CompressFile(c.source, c.target, &error, &failed)
                                : lz::ExpandFile(c.source, c.target, &error, &failed));
        // The failing path reported is the target, while the message names the source as it was
        // passed.
        EXPECT_EQ(failed, c.target);
        EXPECT_EQ(error, "the same file as " + c.source) << error.toStdString();
        QFile f(c.original);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == before);
    }
}

// A large compressed file expands whole, read and written in pieces.
TEST(LzFile, ExpandsAFileOfManyPieces) {
    QTemporaryDir dir;
    const QString plain = dir.filePath("big.flb"), packed = dir.filePath("big.fl_");
    const QString back = dir.filePath("back.flb");
    // Overwriting every other byte with seeded noise leaves data that barely shrinks, so the
    // compressed file grows past three 64 KiB spans, as the assertion checks.
    QByteArray data = structured(300000);
    QRandomGenerator noise(7);
    for (int i = 0; i < data.size(); i += 2)
        data[i] = char(noise.bounded(256));
    ASSERT_TRUE(writeFile(plain, data));
    QString error;
    ASSERT_TRUE(lz::CompressFile(plain, packed, &error)) << error.toStdString();
    ASSERT_GT(QFileInfo(packed).size(), 3 * 64 * 1024);
    ASSERT_TRUE(lz::ExpandFile(packed, back, &error)) << error.toStdString();
    EXPECT_EQ(readFile(back), data);
}

// Every file written follows one rule: a read-only file or one that is not a regular file is
// refused and left as it is, by the compressed copies, the expansion and the tool alike.
TEST(LzFile, WritesOnlyWhereEveryWrittenFileMay) {
    QTemporaryDir dir;
    const QString plain = dir.filePath("log.flb"), packed = dir.filePath("log.fl_");
    ASSERT_TRUE(writeFile(plain, structured(4000)));
    QString error;
    ASSERT_TRUE(lz::CompressFile(plain, packed, &error)) << error.toStdString();
    const QString readOnly = dir.filePath("kept.bin"), fifo = dir.filePath("pipe.bin");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        const char* Name;
        QStringList Tool;
        // Run calls the library with a given target, and Tool holds the tool's arguments without
        // the target, which is added when the tool is run.
        std::function<bool(const QString& target, QString* error)> Run;
    };
    const Case cases[] = {
        {"compress",
         {"-c", plain},
         [&](const QString& t, QString* e) { return lz::CompressFile(plain, t, e); }},
        {"expand",
         {"-x", packed},
         [&](const QString& t, QString* e) { return lz::ExpandFile(packed, t, e); }},
    };
    // The expected text comes from strerror, so it matches the message for the C library's current
    // locale.
    const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The file is remade and set to 0444 on every pass, because the pass before it ended by
        // making it 0644 and writing into it.
        ASSERT_TRUE(writeFile(readOnly, "keep me"));
        ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
        EXPECT_FALSE(c.Run(readOnly, &error));
        EXPECT_EQ(error, denied);
        EXPECT_FALSE(c.Run(fifo, &error));
        EXPECT_EQ(error, "not a regular file");
        QByteArray message;
        EXPECT_EQ(runTool(c.Tool + QStringList{readOnly}, &message), 1);
        EXPECT_EQ(message,
                  "lzfile: " + readOnly.toLocal8Bit() + ": " + denied.toLocal8Bit() + "\n");
        EXPECT_EQ(readFile(readOnly), "keep me");
        // lstat does not follow links, so this confirms the FIFO itself is still there and was not
        // replaced by a regular file.
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0644), 0);
        // Once write permission is back, the same target succeeds, which shows the refusal came
        // from the mode alone.
        EXPECT_TRUE(c.Run(readOnly, &error)) << error.toStdString();
    }
}

TEST(LzFile, ToolExpandsAndRefusesDamage) {
    QTemporaryDir dir;
    const QString plain = dir.filePath("a.bin"), packed = dir.filePath("a.bi_");
    const QString back = dir.filePath("back.bin");
    ASSERT_TRUE(writeFile(plain, structured(10000)));
    // Returns the exit code and standard error. It does not check the exit status, so a crash
    // shows up only as a code other than 0 or 1.
    auto run = [](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(FL_LZFILE_PATH), args);
        p.waitForFinished(60000);
        return std::make_pair(p.exitCode(), p.readAllStandardError());
    };
    EXPECT_EQ(run({"-c", plain, packed}).first, 0);
    EXPECT_EQ(run({"-x", packed, back}).first, 0);
    EXPECT_EQ(readFile(back), readFile(plain));
    // Keeping only the first 40 bytes leaves a stream the tool must refuse with exit code 1 and a
    // message.
    ASSERT_TRUE(writeFile(packed, readFile(packed).left(40)));
    const auto [code, message] = run({"-x", packed, back});
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(message.isEmpty());
}

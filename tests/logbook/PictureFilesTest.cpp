/*
 * Exercises the picture-file helpers against real files in a temporary folder. It covers which
 * extensions the installed image readers accept and how a read ends: loaded, unreadable or
 * missing, together with the problem text given before any decoding. It also covers decoding at a
 * size chosen by a callback that first learns the picture's own size, and splitting paths on
 * either kind of slash. ReadPictureFile is at the centre: each test writes files with QImage,
 * QFile, mkfifo or hand-built bytes, reads them back and compares the returned Outcome, Image and
 * Stated. The run-length BMP tests build the header and the run data byte by byte with RleBmp,
 * Bytes and WholeRuns, write them with WriteFile, and require every picture that loads to decode
 * identically on two reads.
 */
#include "platform/picture/PictureFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace platform::picture;

namespace {

// Checks membership rather than equality, so readers installed beyond these ten leave the test
// passing.
TEST(PictureFiles, ExtensionsOfTheInstalledReaders) {
    const QStringList list = ReadableExtensions();
    for (const char* ext : {"jpg", "jpeg", "jpe", "jfif", "png", "bmp", "ico", "tif", "tga", "gif"})
        EXPECT_TRUE(list.contains(QLatin1String(ext))) << ext;
    // IsReadableExtension matches without regard to case, as "PNG" shows, and refuses an empty
    // extension.
    EXPECT_FALSE(IsReadableExtension("txt"));
    EXPECT_FALSE(IsReadableExtension(""));
    EXPECT_TRUE(IsReadableExtension("PNG"));
    // ExtensionOf looks only past the last separator, so the dot in the folder a.b is ignored. It
    // returns the extension lower-cased, and a name without a dot gives an empty string.
    EXPECT_EQ(ExtensionOf("/a.b/photo.JPG"), "jpg");
    EXPECT_EQ(ExtensionOf("/a/noext"), "");
}

TEST(PictureFiles, ReadOutcomes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage red(8, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    // A JPEG under an upper-case extension and an unusual alias is still read as JPEG.
    ASSERT_TRUE(red.save(dir.filePath("photo.JPG"), "jpeg"));
    // photo.jfif holds the very same JPEG bytes, so only the extension differs between the two
    // reads.
    ASSERT_TRUE(QFile::copy(dir.filePath("photo.JPG"), dir.filePath("photo.jfif")));
    ASSERT_TRUE(red.save(dir.filePath("pic.png"), "png"));
    QFile junk(dir.filePath("broken.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    // pic.txt holds valid PNG bytes, yet the table below expects Unreadable for it: a good picture
    // under an extension no reader claims is not loaded.
    ASSERT_TRUE(QFile::copy(dir.filePath("pic.png"), dir.filePath("pic.txt")));
    // A named pipe and a folder both carry a picture extension but are not regular files; both
    // must be turned away by their file type alone.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe.png")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));

    struct Case {
        const char* Name;
        PictureOutcome Outcome;
        const char* Problem; // what is told before any reader opens it
    };
    // Problem is empty for every regular file, broken or misnamed ones included, and carries text
    // only for the three Missing cases; decoding failures show only in the outcome.
    const Case cases[] = {
        {"photo.JPG", PictureOutcome::Loaded, ""},
        {"photo.jfif", PictureOutcome::Loaded, ""},
        {"pic.png", PictureOutcome::Loaded, ""},
        {"broken.png", PictureOutcome::Unreadable, ""},
        {"pic.txt", PictureOutcome::Unreadable, ""},
        {"absent.png", PictureOutcome::Missing, "No such file or directory"},
        {"pipe.png", PictureOutcome::Missing, "a pipe, not a regular file"},
        {"folder.png", PictureOutcome::Missing, "a folder, not a regular file"},
    };
    for (const auto& c : cases) {
        const PictureRead r = ReadPictureFile(dir.filePath(c.Name));
        EXPECT_EQ(r.Outcome, c.Outcome) << c.Name;
        EXPECT_EQ(PictureFileProblem(dir.filePath(c.Name)), c.Problem) << c.Name;
        // Every loadable file was written from the same 8 by 4 red image, so each Loaded case must
        // come back at that size.
        if (c.Outcome == PictureOutcome::Loaded) {
            EXPECT_EQ(r.Image.size(), QSize(8, 4)) << c.Name;
        }
    }
    // An empty path is reported as Missing, not as Unreadable.
    EXPECT_EQ(ReadPictureFile("").Outcome, PictureOutcome::Missing);
}

TEST(PictureFiles, DecodedAtTheSizeDrawn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage blue(400, 300, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(dir.filePath("big.jpg"), "jpeg"));
    ASSERT_TRUE(blue.save(dir.filePath("big.png"), "png"));
    struct Case {
        const char* Name;
        QSize Wanted;
        QSize Expected;
    } cases[] = {
        {"big.jpg", {100, 75}, {100, 75}},
        {"big.png", {40, 30}, {40, 30}},
        {"big.png", {800, 600}, {400, 300}}, // never decoded larger than it is
        {"big.jpg", {}, {400, 300}},         // no size wanted: its own
    };
    // The two smaller requests, 100 by 75 and 40 by 30, keep the 4:3 shape of 400 by 300 and come
    // back exactly as asked.
    for (const Case& c : cases) {
        QSize stated;
        // The callback receives the size stored in the file and returns the size the picture is
        // wanted at.
        const PictureRead r = ReadPictureFile(dir.filePath(c.Name), {}, [&](QSize s) {
            stated = s;
            return c.Wanted;
        });
        ASSERT_EQ(r.Outcome, PictureOutcome::Loaded) << c.Name;
        // Whatever it answers, the callback always sees the file's full 400 by 300.
        EXPECT_EQ(stated, QSize(400, 300)) << c.Name;
        EXPECT_EQ(r.Image.size(), c.Expected) << c.Name << " " << c.Wanted.width();
    }
    // The limits hold before the scaled decode: a picture past them is not read at all.
    const PictureRead refused =
        ReadPictureFile(dir.filePath("big.png"), {1000, 0}, [](QSize) { return QSize(10, 10); });
    // The callback here asks for only 10 by 10, yet the read is refused, so the refusal is judged
    // on the file's stated 400 by 300, not on the requested size.
    EXPECT_EQ(refused.Outcome, PictureOutcome::Unreadable);
}

TEST(PictureFiles, PathElementsTakeBothSeparators) {
    struct Case {
        const char* Path;
        const char* Name;
        const char* Folder;
    };
    // Backslash and slash both split, even mixed in one path. The folder keeps its trailing
    // separator, and a path ending in a separator has an empty name.
    const Case cases[] = {
        {"/pics/a.jpg", "a.jpg", "/pics/"},
        {"C:\\Pics\\a.jpg", "a.jpg", "C:\\Pics\\"},
        {"D:\\x/y\\b.png", "b.png", "D:\\x/y\\"},
        {"a.jpg", "a.jpg", ""},
        {"/pics/", "", "/pics/"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PictureFileName(c.Path), c.Name) << c.Path;
        EXPECT_EQ(PictureFolder(c.Path), c.Folder) << c.Path;
        // PicturePathHasFolder must agree with PictureFolder: it is true exactly when the expected
        // folder is non-empty.
        EXPECT_EQ(PicturePathHasFolder(c.Path), *c.Folder != 0) << c.Path;
    }
}

TEST(PictureFiles, ADecodeAtTheDrawnSizeAllocatesOnlyThat) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 36 megapixels: decoded whole as 32-bit pixels it passes the reader's default allocation
    // limit; drawn small it must still show.
    {
        // Kept in its own block so this 7200 by 5000 source image, 108,000,000 bytes as RGB888, is
        // released before the reads.
        QImage big(7200, 5000, QImage::Format_RGB888);
        big.fill(QColor(200, 20, 20));
        ASSERT_TRUE(big.save(dir.filePath("big.jpg"), "jpeg", 50));
    }
    QImage small(40, 20, QImage::Format_RGB32);
    small.fill(Qt::blue);
    ASSERT_TRUE(small.save(dir.filePath("small.png")));

    struct Case {
        const char* Name;
        QSize Drawn;
        QSize Stated;
        QSize Decoded;
    };
    // 200 by 139 keeps the picture's shape: 7200 / 5000 = 1.44 and 200 / 1.44 is about 138.9.
    // Decoded whole as 32-bit pixels the picture would need 36,000,000 × 4 = 144,000,000 bytes.
    const Case cases[] = {
        {"big.jpg", QSize(200, 139), QSize(7200, 5000), QSize(200, 139)},
        {"small.png", QSize(80, 40), QSize(40, 20), QSize(40, 20)}, // never enlarged
        {"small.png", QSize(), QSize(40, 20), QSize(40, 20)},       // no size asked: its own
    };
    for (const auto& c : cases) {
        QSize seen;
        const PictureRead r = ReadPictureFile(dir.filePath(c.Name), {}, [&](QSize stated) {
            seen = stated;
            return c.Drawn;
        });
        ASSERT_EQ(r.Outcome, PictureOutcome::Loaded) << c.Name;
        EXPECT_EQ(seen, c.Stated) << c.Name;
        // Stated in the result keeps the file's own size even when Image was decoded smaller.
        EXPECT_EQ(r.Stated, c.Stated) << c.Name;
        EXPECT_EQ(r.Image.size(), c.Decoded) << c.Name;
    }
}

// A run-length BMP: `bits` 8 (one byte a pixel) or 4, a grey palette, `data` the runs.
QByteArray RleBmp(int width, int height, int bits, const QByteArray& data) {
    const int colours = 1 << bits;
    // The runs start after the 14-byte file header, the 40-byte info header and four bytes per
    // palette colour. That is 1078 for 8 bits and 118 for 4 bits, so six bytes of runs make a
    // 1084-byte file.
    const quint32 offset = 14 + 40 + 4 * colours;
    QByteArray b;
    // Writes v in n bytes, lowest byte first, the byte order of BMP header fields.
    const auto put = [&](quint32 v, int n) {
        for (int i = 0; i < n; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    b.append("BM");
    // The whole file size, a reserved zero and the offset of the runs come first. Then comes the
    // 40-byte info header: width, height, one plane, the depth, the compression, the size of the
    // run data, two resolution fields, the colour count and a zero.
    put(offset + data.size(), 4);
    put(0, 4);
    put(offset, 4);
    put(40, 4);
    put(quint32(width), 4);
    put(quint32(height), 4);
    put(1, 2);
    put(quint32(bits), 2);
    put(bits == 8 ? 1 : 2, 4); // run-length compression of its depth
    put(quint32(data.size()), 4);
    put(2835, 4);
    put(2835, 4);
    put(quint32(colours), 4);
    put(0, 4);
    // Grey steps of 255 / (colours - 1) are 1 for 256 colours and 17 for 16, giving 0, 17, …, 255.
    // The multiplier copies each level into blue, green and red and leaves the fourth byte zero.
    for (int i = 0; i < colours; ++i)
        put(quint32(i * (255 / (colours - 1))) * 0x010101u, 4);
    return b + data;
}

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray b;
    // char(v) keeps only the low byte of each value.
    for (const int v : values)
        b.append(char(v));
    return b;
}

// Rows of `width` pixels of one value each, written as runs, then the end of the picture.
QByteArray WholeRuns(int width, int height) {
    QByteArray b;
    // Each row is one run, a count of width and a value of 16 + y, followed by the escape 0, 0
    // that ends a line; the trailing 0, 1 ends the picture.
    for (int y = 0; y < height; ++y)
        b += Bytes({width, 16 + y, 0, 0});
    return b + Bytes({0, 1});
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Truncate matters because every case rewrites the same path, and a shorter file must not keep
    // the tail of the one before it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A run-length picture whose runs end before its pixels do is refused: the reader would leave the
// pixels no run wrote as whatever memory held. Every picture that loads reads the same twice.
TEST(PictureFiles, RunLengthBmpMustWriteEveryPixel) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* Name;
        int Bits;
        QByteArray Data;
        PictureOutcome Outcome;
    };
    // In absolute mode 0, n is followed by n pixel values. The rle8 row lists 4 pixels and then
    // runs 12; the rle4 row lists 3 nibbles padded to two bytes and then runs 13. Both make 16
    // pixels before the 0, 0. In the faulty cases, 0, 2, 3, 1 is a delta that moves the position 3
    // right and 1 down, and 0, 16 announces 16 nibbles of which only one byte follows.
    const Case cases[] = {
        {"whole rle8", 8, WholeRuns(16, 16), PictureOutcome::Loaded},
        {"whole rle8, absolute runs", 8,
         Bytes({0, 4, 1, 2, 3, 4, 12, 9, 0, 0}).repeated(16) + Bytes({0, 1}),
         PictureOutcome::Loaded},
        {"whole rle4", 4, WholeRuns(16, 16), PictureOutcome::Loaded},
        {"whole rle4, odd absolute run", 4,
         Bytes({0, 3, 0x12, 0x30, 13, 0x45, 0, 0}).repeated(16) + Bytes({0, 1}),
         PictureOutcome::Loaded},
        {"rle8 ends after 4 pixels", 8, Bytes({4, 1, 0, 0, 0, 1}), PictureOutcome::Unreadable},
        {"rle8 ends after 15 rows", 8, WholeRuns(16, 15), PictureOutcome::Unreadable},
        {"rle8 data end without the end mark", 8, WholeRuns(16, 15).chopped(2),
         PictureOutcome::Unreadable},
        {"rle8 line ended early", 8, Bytes({8, 1, 0, 0}) + WholeRuns(16, 15),
         PictureOutcome::Unreadable},
        {"rle8 delta skips pixels", 8, Bytes({0, 2, 3, 1}) + WholeRuns(16, 15),
         PictureOutcome::Unreadable},
        {"rle4 ends after 4 pixels", 4, Bytes({4, 0x11, 0, 0, 0, 1}), PictureOutcome::Unreadable},
        {"rle4 ends after 15 rows", 4, WholeRuns(16, 15), PictureOutcome::Unreadable},
        {"rle4 absolute run cut", 4, WholeRuns(16, 15) + Bytes({0, 16, 0x12}),
         PictureOutcome::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = dir.filePath("rle.bmp");
        WriteFile(path, RleBmp(16, 16, c.Bits, c.Data));
        const PictureRead first = ReadPictureFile(path);
        const PictureRead second = ReadPictureFile(path);
        EXPECT_EQ(first.Outcome, c.Outcome);
        EXPECT_EQ(second.Outcome, c.Outcome);
        if (c.Outcome == PictureOutcome::Loaded) {
            EXPECT_EQ(first.Image.size(), QSize(16, 16));
            EXPECT_EQ(first.Image, second.Image);
        }
    }
    // The short file as found: its 6 bytes of runs end after 4 of 256 pixels.
    EXPECT_EQ(RleBmp(16, 16, 8, Bytes({4, 1, 0, 0, 0, 1})).size(), 1084);
}

// Whatever one flipped bit does to the header or the runs, a picture that loads is the same on
// every read.
TEST(PictureFiles, RunLengthBmpWithAFlippedBitNeverLoadsUnwrittenPixels) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("flip.bmp");
    for (const int bits : {8, 4}) {
        const QByteArray whole = RleBmp(8, 4, bits, WholeRuns(8, 4));
        // Offset where the run data begins, computed as in RleBmp.
        const qsizetype runs = 14 + 40 + 4 * (1 << bits);
        int loaded = 0;
        for (qsizetype at = 0; at < whole.size(); ++at) {
            // Byte 54 is where the two headers end and the palette begins.
            if (at == 54)
                at = runs; // the palette only colours pixels
            for (int bit = 0; bit < 8; ++bit) {
                QByteArray flipped = whole;
                flipped[at] = char(flipped[at] ^ (1 << bit));
                WriteFile(path, flipped);
                const PictureRead first = ReadPictureFile(path);
                if (first.Outcome != PictureOutcome::Loaded)
                    continue;
                ++loaded;
                const PictureRead second = ReadPictureFile(path);
                ASSERT_EQ(second.Outcome, PictureOutcome::Loaded) << at << " " << bit;
                ASSERT_EQ(first.Image, second.Image) << bits << ": byte " << at << " bit " << bit;
            }
        }
        // Without this, a reader that refused every flip would pass the loop without comparing a
        // single image.
        EXPECT_GT(loaded, 0) << bits; // flips of a run's colour still load
    }
}

} // namespace

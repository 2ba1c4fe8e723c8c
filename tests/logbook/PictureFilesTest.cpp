#include "platform/picture/PictureFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace platform::picture;

namespace {

TEST(PictureFiles, ExtensionsOfTheInstalledReaders) {
    const QStringList list = ReadableExtensions();
    for (const char* ext : {"jpg", "jpeg", "jpe", "jfif", "png", "bmp", "ico", "tif", "tga", "gif"})
        EXPECT_TRUE(list.contains(QLatin1String(ext))) << ext;
    EXPECT_FALSE(IsReadableExtension("txt"));
    EXPECT_FALSE(IsReadableExtension(""));
    EXPECT_TRUE(IsReadableExtension("PNG"));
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
    ASSERT_TRUE(QFile::copy(dir.filePath("photo.JPG"), dir.filePath("photo.jfif")));
    ASSERT_TRUE(red.save(dir.filePath("pic.png"), "png"));
    QFile junk(dir.filePath("broken.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    ASSERT_TRUE(QFile::copy(dir.filePath("pic.png"), dir.filePath("pic.txt")));
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe.png")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));

    struct Case {
        const char* Name;
        PictureOutcome Outcome;
    };
    const Case cases[] = {
        {"photo.JPG", PictureOutcome::Loaded},   {"photo.jfif", PictureOutcome::Loaded},
        {"pic.png", PictureOutcome::Loaded},     {"broken.png", PictureOutcome::Unreadable},
        {"pic.txt", PictureOutcome::Unreadable}, {"absent.png", PictureOutcome::Missing},
        {"pipe.png", PictureOutcome::Missing},   {"folder.png", PictureOutcome::Missing},
    };
    for (const auto& c : cases) {
        const PictureRead r = ReadPictureFile(dir.filePath(c.Name));
        EXPECT_EQ(r.Outcome, c.Outcome) << c.Name;
        if (c.Outcome == PictureOutcome::Loaded) {
            EXPECT_EQ(r.Image.size(), QSize(8, 4)) << c.Name;
        }
    }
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
    for (const Case& c : cases) {
        QSize stated;
        const PictureRead r = ReadPictureFile(dir.filePath(c.Name), {}, [&](QSize s) {
            stated = s;
            return c.Wanted;
        });
        ASSERT_EQ(r.Outcome, PictureOutcome::Loaded) << c.Name;
        EXPECT_EQ(stated, QSize(400, 300)) << c.Name;
        EXPECT_EQ(r.Image.size(), c.Expected) << c.Name << " " << c.Wanted.width();
    }
    // The limits hold before the scaled decode: a picture past them is not read at all.
    const PictureRead refused =
        ReadPictureFile(dir.filePath("big.png"), {1000, 0}, [](QSize) { return QSize(10, 10); });
    EXPECT_EQ(refused.Outcome, PictureOutcome::Unreadable);
}

TEST(PictureFiles, PathElementsTakeBothSeparators) {
    struct Case {
        const char* Path;
        const char* Name;
        const char* Folder;
    };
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
        EXPECT_EQ(PicturePathHasFolder(c.Path), *c.Folder != 0) << c.Path;
    }
}

TEST(PictureFiles, ADecodeAtTheDrawnSizeAllocatesOnlyThat) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 36 megapixels: decoded whole as 32-bit pixels it passes the reader's default allocation
    // limit; drawn small it must still show.
    {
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
        EXPECT_EQ(r.Stated, c.Stated) << c.Name;
        EXPECT_EQ(r.Image.size(), c.Decoded) << c.Name;
    }
}

} // namespace

// The Pictures page's rules: the grey bands and sliders, text pictures, the picture files of an
// export and their names, and reading pictures within limits.

#include "link/files/FileHeader.h"
#include "setuptool/pictures/GifEncoder.h"
#include "setuptool/pictures/GreyConversion.h"
#include "setuptool/pictures/PictureExport.h"
#include "setuptool/pictures/PictureFileTypes.h"
#include "setuptool/pictures/PictureWorkbench.h"
#include "setuptool/pictures/TextPicture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextLayout>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Tests the Pictures page's functions without the panel: how lightness falls into grey bands set
// by the sliders, how text is drawn on the device canvas, the GIF encoder, the file types and how
// names are made safe, exports with their questions and errors, and reading pictures within
// limits. ExportFixture gives each test a temporary folder and scripted prompts, and builds device
// pictures whose pixel value runs 0 to 3 in turn. The four constants are the RGB values that
// ColorOfRgb gives for the device's four grey levels, ordered from darkest to lightest.
constexpr std::uint32_t Black = 0x000000, Dark = 0x404040, Light = 0xA4A0A0, Lightest = 0xC0DCC0;

// Returns an empty array when the file cannot be opened, so a missing file fails any comparison
// with contents.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly truncates, so an existing file is replaced by exactly `bytes`.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QImage Filled(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Device pixels are one byte each, PictureWidth × PictureHeight in all, every one set to `value`.
std::vector<std::uint8_t> DevicePixels(std::uint8_t value) {
    return std::vector<std::uint8_t>(std::size_t(PictureWidth) * PictureHeight, value);
}

// --- grey levels

TEST(GreyLevels, BandEdgesFollowTheSliders) {
    struct Case {
        TGreyLevels levels;
        int lightness;
        std::uint32_t level;
    };
    // Black slider at maximum, gray at minimum and white at its default.
    const TGreyLevels ends{GreySliderMax, GreySliderMin, GreySliderDefault};
    const TGreyLevels darkest{GreySliderMax, GreySliderMax, GreySliderMax};
    // At the default levels the edges are 60, 105 and 160. With `ends`, black reaches 119 and 120
    // is already Light, so no lightness maps to Dark. With all zeros, lightness 0 is Dark, Light
    // starts at 45 and Lightest at 100. With `darkest`, the bands are Black up to 119, Dark from
    // 120 to 164, Light from 165 to 219 and Lightest from 220.
    const Case cases[] = {
        {{}, 0, Black},        {{}, 59, Black},          {{}, 60, Dark},
        {{}, 104, Dark},       {{}, 105, Light},         {{}, 159, Light},
        {{}, 160, Lightest},   {{}, 255, Lightest},      {ends, 119, Black},
        {ends, 120, Light},    {ends, 159, Light},       {ends, 160, Lightest},
        {{0, 0, 0}, 0, Dark},  {{0, 0, 0}, 45, Light},   {{0, 0, 0}, 100, Lightest},
        {darkest, 119, Black}, {darkest, 164, Dark},     {darkest, 165, Light},
        {darkest, 219, Light}, {darkest, 220, Lightest},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GreyLevelOf(c.lightness, c.levels), c.level)
            << "lightness " << c.lightness << " levels " << c.levels.Black << "/" << c.levels.Gray
            << "/" << c.levels.White;
}

TEST(GreyLevels, GreysUseTheChannelAndColoursTheHlsLightness) {
    // A grey of 200 is on the 0-255 scale and reaches the lightest level; pure red has the HLS
    // lightness 120 and falls into light grey; (255, 255, 254) has lightness 239.
    struct Case {
        QRgb rgb;
        std::uint32_t level;
    };
    const Case cases[] = {{qRgb(200, 200, 200), Lightest}, {qRgb(59, 59, 59), Black},
                          {qRgb(60, 60, 60), Dark},        {qRgb(255, 0, 0), Light},
                          {qRgb(0, 0, 128), Dark},         {qRgb(255, 255, 254), Lightest}};
    for (const Case& c : cases) {
        // A 2×2 fill converted at the default levels; pixel (1, 1) stands for the whole picture.
        const QImage converted = GreyConvert(Filled(2, 2, c.rgb), {});
        EXPECT_EQ(ColorOfRgb(converted.pixel(1, 1)), c.level) << std::hex << c.rgb;
    }
}

TEST(GreyLevels, TheWorkingPictureHoldsOnlyTheFourDeviceColoursAndEncodesExactly) {
    // A gradient with many colours, so the conversion must reduce them to exactly four.
    QImage gradient(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgb(x * 255 / 299, y * 255 / 199, (x + y) % 256));
    const QImage working = WorkingPictureOf(gradient, {});
    ASSERT_EQ(working.size(), QSize(PictureWidth, PictureHeight));
    const std::vector<std::uint8_t> pixels = DevicePixelsOf(working);
    // Encoding and decoding may each fail, so their results are checked before use. The round trip
    // must give back the working picture unchanged.
    const auto encoded = EncodePicture(pixels);
    ASSERT_TRUE(encoded);
    const auto decoded = DecodePicture(*encoded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(PictureOfDevicePixels(*decoded), working);
}

TEST(GreyLevels, ThePreviewRepeatsPixelsAtTwiceTheSizeScaledByResolution) {
    // At 96 dpi the preview is 256×160, twice the canvas. At 120 dpi it is scaled by 120/96 =
    // 1.25, giving 320×200.
    EXPECT_EQ(PreviewSize(96), QSize(256, 160));
    EXPECT_EQ(PreviewSize(120), QSize(320, 200));
    const QImage working = PictureOfDevicePixels(DevicePixels(1));
    const QImage preview = PreviewOf(working, 96);
    EXPECT_EQ(preview.size(), QSize(256, 160));
    // (255, 159) is the bottom-right corner, so the doubling reaches the edge. Device value 1
    // shows as Dark.
    EXPECT_EQ(ColorOfRgb(preview.pixel(255, 159)), Dark);
}

// --- text pictures

TEST(TextPicture, TheEditorKeepsEightLines) {
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("line %1").arg(i);
    const QStringList kept = KeptTextLines(LinesOfText(twelve.join(QChar('\n'))));
    ASSERT_EQ(kept.size(), 8);
    EXPECT_EQ(kept.last(), QStringLiteral("line 8"));
    // Empty text yields no lines.
    EXPECT_TRUE(LinesOfText(QString()).isEmpty());
    // "\r\n" counts as one break, and the trailing "\n" leaves an empty third line.
    EXPECT_EQ(LinesOfText(QStringLiteral("a\r\nb\n")).size(), 3);
}

TEST(TextPicture, ExtraSpacingRunsFromNothingToTwentyFourPixels) {
    struct Case {
        int shift;
        double ppi;
        int extra;
    };
    // At 96 ppi, shift -5 gives 0, shift 0 gives 5 and shift 19 gives 24. At 192 ppi the 24
    // doubles to 48. The out-of-range shifts -9 and 40 are held at 0 and 24.
    const Case cases[] = {{-5, 96, 0},   {0, 96, 5},  {19, 96, 24},
                          {19, 192, 48}, {-9, 96, 0}, {40, 96, 24}};
    for (const Case& c : cases)
        EXPECT_EQ(ExtraLineSpacing(c.shift, c.ppi), c.extra) << c.shift << " at " << c.ppi;
    EXPECT_EQ(TextLineTop(0, 7, 5), 5);
    EXPECT_EQ(TextLineTop(3, 7, 24), 98);
}

// The first row holding a dark pixel; -1 when there is none.
int FirstInkRow(const QImage& canvas) {
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qGray(canvas.pixel(x, y)) < 128)
                return y;
    return -1;
}

TEST(TextPicture, LinesAreFontPointsPlusSpacingApartAndCutAtTheCanvasEnd) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(7);
    const QStringList first{QStringLiteral("XH")};
    const int top0 = FirstInkRow(RenderTextCanvas(first, font, 0, 96));
    // The first line's ink begins at row 5 or lower.
    ASSERT_GE(top0, 5);
    for (const int shift : {TextShiftMin, 0, TextShiftMax}) {
        const int extra = ExtraLineSpacing(shift, 96);
        const QImage second = RenderTextCanvas({QString(), QStringLiteral("XH")}, font, extra, 96);
        EXPECT_EQ(FirstInkRow(second) - top0, 7 + extra) << "shift " << shift;
    }
    // At the widest spacing the fourth line starts at 98, below the 80 rows of the canvas.
    const QImage fourth = RenderTextCanvas({QString(), QString(), QString(), QStringLiteral("XH")},
                                           font, ExtraLineSpacing(TextShiftMax, 96), 96);
    EXPECT_EQ(FirstInkRow(fourth), -1);
    // The canvas keeps the device size even when text runs past its end.
    EXPECT_EQ(fourth.size(), QSize(PictureWidth, PictureHeight));
}

// --- GIF

TEST(GifEncoder, ReadsBackPixelForPixel) {
    // A preview-sized picture with the four device colours placed along a diagonal.
    QImage four = PreviewOf(PictureOfDevicePixels(DevicePixels(0)), 96);
    for (int x = 0; x < four.width(); ++x)
        four.setPixel(x, x % four.height(), RgbOfColor(PixelToColor(std::uint8_t(x % 4))));
    QImage many(300, 300, QImage::Format_RGB32); // 256 colours: the code table fills and clears
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < many.height(); ++y)
        for (int x = 0; x < many.width(); ++x) {
            const int v = int(random->bounded(256));
            many.setPixel(x, y, qRgb(v, 255 - v, v / 2));
        }
    // The 1×1 picture covers the smallest possible size.
    for (const QImage& image : {four, many, Filled(1, 1, qRgb(9, 9, 9))}) {
        const QByteArray gif = EncodeGif(image);
        ASSERT_TRUE(gif.startsWith("GIF89a"));
        // Qt's own GIF reader must give back every pixel exactly.
        const QImage back = QImage::fromData(gif, "GIF").convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(back, image.convertToFormat(QImage::Format_RGB32)) << image.width();
    }
    // x % 256 together with x / 256 makes 257 distinct colours, since x = 256 gives (0, 1, 0).
    // That is one more than a GIF palette holds, so the encoder returns nothing.
    QImage tooMany(257, 1, QImage::Format_RGB32);
    for (int x = 0; x < 257; ++x)
        tooMany.setPixel(x, 0, qRgb(x % 256, x / 256, 0));
    EXPECT_TRUE(EncodeGif(tooMany).isEmpty());
}

// --- file types, names and exports

TEST(PictureFileTypes, MasksExtensionsAndTheDeviceExportTypes) {
    const auto& types = PictureFileTypes();
    ASSERT_EQ(types.size(), 4u);
    const char* extensions[] = {".BMP", ".JPG", ".TIF", ".GIF"};
    // Bitmap and TIFF export as type 0, bitmap; JPEG and GIF export as type 1, JPEG.
    const int deviceTypes[] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ExtensionOfMask(types[std::size_t(i)].Mask), QLatin1String(extensions[i]));
        EXPECT_EQ(DeviceExportTypeIndex(i), deviceTypes[i]) << i;
    }
    EXPECT_EQ(DeviceExportFileName(QStringLiteral("Reef"), QStringLiteral(".JPG")),
              QStringLiteral("Reef.JPG"));
    // ".JPG" keeps its case, but a bitmap export is named with a lowercase ".bmp".
    EXPECT_EQ(DeviceExportFileName(QStringLiteral("Reef"), QStringLiteral(".BMP")),
              QStringLiteral("Reef.bmp"));
}

TEST(PictureFileTypes, DeviceNamesBecomeSafeFileNames) {
    struct Case {
        QByteArray raw;
        const char* file;
    };
    // The name ends at its first NUL, and trailing spaces stay. Slashes, backslashes and tabs
    // become "_", and so do points at the start, so "../../etc" becomes "___.._etc" while inner
    // points stay. "." and "..", a name starting with NUL, and an empty name all give the fallback
    // "Picture".
    const Case cases[] = {
        {QByteArray("Shark\0junk", 10), "Shark"},
        {QByteArray("Reef  "), "Reef  "},
        {QByteArray("../../etc"), "___.._etc"},
        {QByteArray("../esc"), "___esc"},
        {QByteArray(".hidden"), "_hidden"},
        {QByteArray("..."), "___"},
        {QByteArray("a\\b"), "a_b"},
        {QByteArray("tab\there"), "tab_here"},
        {QByteArray("."), "Picture"},
        {QByteArray(".."), "Picture"},
        {QByteArray("\0abc", 4), "Picture"},
        {QByteArray(), "Picture"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeFileName(c.raw, FallbackPictureName()), QString::fromUtf8(c.file))
            << c.raw.toHex().constData();
}

TEST(PictureFileTypes, ShownNamesLoseOnlyARealExtension) {
    struct Case {
        const char* shown;
        const char* upload;
    };
    // Only a real extension is removed: ".hidden", "a.b c" and "ver.12345" keep their points.
    // "Underwater-photo-2" is 18 bytes once ".bmp" is gone, and it is cut to 16,
    // "Underwater-photo".
    const Case cases[] = {
        {"Shark.bmp", "Shark"},
        {"Notes", "Notes"},
        {"photo.jpeg", "photo"},
        {".hidden", ".hidden"},
        {"a.b c", "a.b c"},
        {"ver.12345", "ver.12345"},
        {"Underwater-photo-2.bmp", "Underwater-photo"},
    };
    for (const Case& c : cases) {
        const auto name = UploadNameOf(QString::fromUtf8(c.shown));
        const std::string expected = c.upload;
        // strnlen stops at 16, so a name that fills all 16 bytes with no NUL is still read
        // correctly.
        EXPECT_EQ(std::string(name.data(), strnlen(name.data(), 16)), expected) << c.shown;
    }
    // 17 bytes of UTF-8: the character that would be split is left out, the rest is NUL.
    const auto cut = UploadNameOf(QStringLiteral("a") + QString(8, QChar(0xC4)));
    EXPECT_EQ(QString::fromUtf8(cut.data(), int(strnlen(cut.data(), 16))),
              QStringLiteral("a") + QString(7, QChar(0xC4)));
    // 1 + 7 × 2 = 15 bytes are used, so byte 15 is NUL.
    EXPECT_EQ(cut[15], '\0');
}

struct ExportFixture : ::testing::Test {
    QTemporaryDir dir;
    platform::ScriptedPrompts prompts;

    // Each name is NUL-padded to 16 bytes, and the pixel value cycles 0, 1, 2, 3 in order.
    std::vector<TDevicePicture> Pictures(std::initializer_list<const char*> names) {
        std::vector<TDevicePicture> list;
        std::uint8_t value = 0;
        for (const char* name : names)
            list.push_back({QByteArray(name).leftJustified(16, '\0'), DevicePixels(value++ % 4)});
        return list;
    }
};

TEST_F(ExportFixture, DevicePicturesAreBitmapsOrJpegWithUniqueNames) {
    struct Case {
        int chosen;
        const char* first;
        const char* second;
        QByteArray lead;
    };
    // Each chosen type maps through DeviceExportTypeIndex to bitmap or JPEG. Two pictures with the
    // same name give "Shark" and then "Shark (2)".
    const Case cases[] = {
        {0, "Shark.bmp", "Shark (2).bmp", "BM"},
        {1, "Shark.JPG", "Shark (2).JPG", "\xFF\xD8\xFF"},
        {2, "Shark.bmp", "Shark (2).bmp", "BM"},
        {3, "Shark.JPG", "Shark (2).JPG", "\xFF\xD8\xFF"},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        prompts.clear();
        // One Yes answers the single question asked for the whole selection.
        prompts.queue(platform::Answer::Yes);
        int shown = 0;
        const QStringList written = SaveDevicePictures(
            Pictures({"Shark", "Shark"}), folder.path(), DeviceExportTypeIndex(c.chosen), 96,
            prompts, [&](const TDevicePicture&, const QImage& preview) {
                EXPECT_EQ(preview.size(), QSize(256, 160));
                ++shown;
            });
        EXPECT_EQ(shown, 2);
        ASSERT_EQ(written.size(), 2) << c.chosen;
        EXPECT_EQ(written[0], folder.filePath(QLatin1String(c.first)));
        EXPECT_EQ(written[1], folder.filePath(QLatin1String(c.second)));
        for (const QString& path : written) {
            EXPECT_TRUE(ReadAll(path).startsWith(c.lead)) << path.toStdString();
            // Files are written at preview size, not at the canvas size.
            EXPECT_EQ(QImage(path).size(), QSize(256, 160));
        }
        const QString mask = PictureFileTypes()[std::size_t(DeviceExportTypeIndex(c.chosen))].Mask;
        // The question names the mask of the type actually written and puts the native folder path
        // on a line of its own.
        EXPECT_EQ(prompts.texts(QStringLiteral("yesNo")).value(0),
                  QStringLiteral("Do you wish to save all selected Zenthra pictures as ") + mask +
                      QStringLiteral(" to path\n") + QDir::toNativeSeparators(folder.path()) +
                      QStringLiteral("?"));
    }
}

// Whether `path` lies on one line of `text` laid out at `width` in the application's font, with
// the text's line feeds as paragraph ends.
bool PathOnOneLine(const QString& text, const QString& path, qreal width) {
    for (const QString& paragraph : text.split(QChar('\n'))) {
        const qsizetype at = paragraph.indexOf(path);
        if (at < 0)
            continue;
        // The paragraph is laid out in the application font, wrapping at word boundaries.
        QTextLayout layout(paragraph, QGuiApplication::font());
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(wrap);
        layout.beginLayout();
        // Each new line receives the width until the paragraph runs out.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        // The path stays whole when its first and last characters fall on the same line.
        return layout.lineForTextPosition(int(at)).lineNumber() ==
               layout.lineForTextPosition(int(at + path.size() - 1)).lineNumber();
    }
    return false;
}

TEST_F(ExportFixture, BothSaveQuestionsKeepTheFolderOnOneLine) {
    const QString folder = dir.filePath(QStringLiteral("Pictures/Zenthra/Reefs"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir::toNativeSeparators(folder);
    // No is enough here, because only the question's text is checked.
    prompts.queue(platform::Answer::No);
    SaveDevicePictures(Pictures({"Shark"}), folder, 0, 96, prompts);
    prompts.queue(platform::Answer::No);
    SaveTextPicture(PreviewOf(PictureOfDevicePixels(DevicePixels(2)), 96), folder,
                    QStringLiteral("Hello"), QStringLiteral(".BMP"), prompts);
    const QStringList questions = prompts.texts(QStringLiteral("yesNo"));
    ASSERT_EQ(questions.size(), 2);
    const QFontMetricsF metrics(QGuiApplication::font());
    // The narrowest width tried fits the path with " ?" plus 2 pixels of slack, and every 7 pixels
    // up to three times that are tried too.
    const qreal pathWidth = metrics.horizontalAdvance(path + QStringLiteral(" ?")) + 2;
    for (const QString& question : questions)
        for (qreal width = pathWidth; width < 3 * pathWidth; width += 7)
            EXPECT_TRUE(PathOnOneLine(question, path, width))
                << question.toStdString() << " at " << width;
}

TEST_F(ExportFixture, NothingIsWrittenWithoutYesAndAnExistingFileOnlyAfterASecondYes) {
    // With no answer queued, nothing is written and the folder stays empty.
    EXPECT_TRUE(SaveDevicePictures(Pictures({"Shark"}), dir.path(), 0, 96, prompts).isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    const QString path = dir.filePath(QStringLiteral("Shark.bmp"));
    WriteAll(path, "kept");
    // Yes to saving, then No to replacing the existing file, which keeps "kept".
    prompts.queue(platform::Answer::Yes);
    prompts.queue(platform::Answer::No);
    EXPECT_TRUE(SaveDevicePictures(Pictures({"Shark"}), dir.path(), 0, 96, prompts).isEmpty());
    EXPECT_EQ(ReadAll(path), QByteArray("kept"));

    // A second Yes replaces the file with a bitmap.
    prompts.queue(platform::Answer::Yes);
    prompts.queue(platform::Answer::Yes);
    EXPECT_EQ(SaveDevicePictures(Pictures({"Shark"}), dir.path(), 0, 96, prompts).size(), 1);
    EXPECT_TRUE(ReadAll(path).startsWith("BM"));
}

TEST_F(ExportFixture, ATextPictureIsSavedInTheFormatItsExtensionNames) {
    const QImage preview = PreviewOf(PictureOfDevicePixels(DevicePixels(2)), 96);
    struct Case {
        const char* extension;
        std::vector<QByteArray> leads;
    };
    const Case cases[] = {
        {".BMP", {"BM"}},
        {".JPG", {"\xFF\xD8\xFF"}},
        {".TIF", {QByteArray("II*\0", 4), QByteArray("MM\0*", 4)}},
        {".GIF", {"GIF89a"}},
    };
    for (const Case& c : cases) {
        prompts.clear();
        prompts.queue(platform::Answer::Yes);
        const QString ext = QLatin1String(c.extension);
        const QString path =
            SaveTextPicture(preview, dir.path(), QStringLiteral("Hello"), ext, prompts);
        ASSERT_EQ(path, dir.filePath(QStringLiteral("Hello") + ext));
        const QByteArray bytes = ReadAll(path);
        EXPECT_TRUE(std::any_of(c.leads.begin(), c.leads.end(), [&](const QByteArray& lead) {
            return bytes.startsWith(lead);
        })) << c.extension;
        // Unlike the device question, this one ends with " ?".
        EXPECT_EQ(prompts.texts(QStringLiteral("yesNo")).value(0),
                  QStringLiteral("Do you wish to save the text as Hello") + ext +
                      QStringLiteral(" to path\n") + QDir::toNativeSeparators(dir.path()) +
                      QStringLiteral(" ?"));
        // Removed so that the next case is not asked about replacing it.
        QFile::remove(path);
    }
}

// A picture that cannot be written says why in the system's words: a missing folder, a read-only
// file. The device pictures go on with the next one.
TEST_F(ExportFixture, AFailedWriteSaysTheSystemsReason) {
    const QImage preview = PreviewOf(PictureOfDevicePixels(DevicePixels(2)), 96);
    const QString missing = dir.filePath(QStringLiteral("missing"));
    // The text picture keeps the extension's case, a device picture is written as ".bmp".
    const QString text = QStringLiteral("/Hello.BMP"), device = QStringLiteral("/Hello.bmp");
    for (const QString& name : {text, device}) {
        WriteAll(dir.path() + name, QByteArray("keep"));
        // Owner-read-only permission makes opening the file for writing fail with EACCES.
        ASSERT_TRUE(QFile::setPermissions(dir.path() + name, QFileDevice::ReadOwner));
    }
    // The expected error text, which ends with the system's own message for the errno value.
    const auto cannot = [](const QString& path, int error) {
        return QStringLiteral("Cannot create file %1 (%2).")
            .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error)));
    };
    struct Case {
        const char* Name;
        QString Folder;
        int Error;
    };
    const Case cases[] = {
        {"missing folder", missing, ENOENT},
        {"read-only file", dir.path(), EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        prompts.clear();
        prompts.queue(platform::Answer::Yes); // the save question
        prompts.queue(platform::Answer::Yes); // replace the existing file
        EXPECT_TRUE(SaveTextPicture(preview, c.Folder, QStringLiteral("Hello"),
                                    QStringLiteral(".BMP"), prompts)
                        .isEmpty());
        // Exactly one error is shown for the failed text picture, and the result is empty.
        EXPECT_EQ(prompts.texts(QStringLiteral("error")).join("|").toStdString(),
                  cannot(c.Folder + text, c.Error).toStdString());

        prompts.clear();
        prompts.queue(platform::Answer::Yes);
        prompts.queue(platform::Answer::Yes);
        const QStringList written =
            SaveDevicePictures(Pictures({"Hello", "Hello"}), c.Folder, 0, 96, prompts);
        EXPECT_EQ(prompts.texts(QStringLiteral("error")).value(0).toStdString(),
                  cannot(c.Folder + device, c.Error).toStdString());
        EXPECT_EQ(written.size(), c.Error == EACCES ? 1 : 0); // "Hello (2).bmp" still follows
    }
    // Neither failure changed the existing files.
    for (const QString& name : {text, device})
        EXPECT_EQ(ReadAll(dir.path() + name), QByteArray("keep"));
}

// No name written starts with a point: the folder's list would hide the file.
TEST_F(ExportFixture, NoWrittenNameStartsWithAPoint) {
    prompts.queue(platform::Answer::Yes);
    const QStringList written =
        SaveDevicePictures(Pictures({"../esc", ".hidden"}), dir.path(), 2, 96, prompts);
    ASSERT_EQ(written.size(), 2);
    prompts.queue(platform::Answer::Yes);
    const QString text =
        SaveTextPicture(PreviewOf(PictureOfDevicePixels(DevicePixels(1)), 96), dir.path(),
                        QStringLiteral(".notes"), QStringLiteral(".TIF"), prompts);
    ASSERT_FALSE(text.isEmpty());
    for (const QString& path : written + QStringList{text})
        EXPECT_FALSE(QFileInfo(path).fileName().startsWith(QChar('.'))) << path.toStdString();
    // The listing is sorted by name. "../esc" became "___esc" and the leading points became "_".
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              QStringList({"___esc.bmp", "_hidden.bmp", "_notes.TIF"}));
}

// --- reading and the workbench

TEST_F(ExportFixture, AnUnreadableFileLeavesTheWorkbenchAsItWas) {
    const QString good = dir.filePath(QStringLiteral("Grey.bmp"));
    ASSERT_TRUE(Filled(64, 40, qRgb(200, 200, 200)).save(good, "BMP"));
    TPictureWorkbench bench;
    // A successful import is the state the failures below must keep.
    ASSERT_TRUE(bench.ImportFile(good));
    const QImage preview = bench.Preview();
    // Grey 200 falls in the Lightest band at the default levels.
    EXPECT_EQ(ColorOfRgb(preview.pixel(0, 0)), Lightest);

    const QString garbage = dir.filePath(QStringLiteral("Broken.bmp"));
    WriteAll(garbage, QByteArray("BM not really a bitmap"));
    // Both a file with a bitmap signature but no real data and a file that does not exist are
    // refused.
    for (const QString& path : {garbage, dir.filePath(QStringLiteral("none.bmp"))}) {
        EXPECT_TRUE(ReadSourcePicture(path).isNull()) << path.toStdString();
        EXPECT_FALSE(bench.ImportFile(path));
        EXPECT_EQ(bench.Preview(), preview);
        EXPECT_EQ(bench.ImportPath(), good);
        EXPECT_EQ(bench.ShownName(), QStringLiteral("Grey.bmp"));
    }
}

// A file cut short of the data its structure announces is unreadable, whatever its type: the
// missing part is never shown or uploaded as whatever memory held.
TEST_F(ExportFixture, ACutPictureOfEveryTypeIsRefused) {
    QImage noise(64, 80, QImage::Format_RGB32);
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb(int(random->bounded(256)), 10 * (y % 8), 3 * x));
    const auto encoded = [&](const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        noise.save(&buffer, format);
        return bytes;
    };
    struct Case {
        const char* Extension;
        QByteArray Whole;
        qsizetype Kept;
    };
    const QByteArray bmp = encoded("BMP");
    // Subtracting the 54 bytes of bitmap file and info headers and dividing by the 80 rows gives
    // the bytes of one row. Keeping 54 + 20 × that keeps the headers and 20 rows.
    const qsizetype bmpRows = (bmp.size() - 54) / 80;
    const QByteArray jpeg = encoded("JPEG"), png = encoded("PNG"), tiff = encoded("TIFF");
    // Reduced to an indexed picture with threshold dither, so the encoder gets at most 256
    // colours.
    const QByteArray gif = EncodeGif(
        noise.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AutoColor));
    const Case cases[] = {{"bmp", bmp, 54 + 20 * bmpRows}, // 20 of its 80 rows
                          {"jpg", jpeg, jpeg.size() * 3 / 4},
                          {"jpg", jpeg, jpeg.size() - 2}, // all but its end marker
                          {"png", png, png.size() * 3 / 4},
                          {"gif", gif, gif.size() * 3 / 4},
                          {"tif", tiff, tiff.size() * 3 / 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Extension);
        // Each whole file is large enough that cutting it removes real data.
        ASSERT_GT(c.Whole.size(), 200);
        const QString whole = dir.filePath(QStringLiteral("whole.") + c.Extension);
        const QString cut = dir.filePath(QStringLiteral("cut.") + c.Extension);
        WriteAll(whole, c.Whole);
        WriteAll(cut, c.Whole.left(c.Kept));
        // The whole file reads, so a refusal of the cut one comes only from the cut.
        EXPECT_FALSE(ReadSourcePicture(whole).isNull());
        EXPECT_TRUE(ReadSourcePicture(cut).isNull());
        TPictureWorkbench bench;
        EXPECT_FALSE(bench.ImportFile(cut));
    }
}

TEST_F(ExportFixture, PicturesPastThePixelOrAllocationLimitAreRefused) {
    const QString path = dir.filePath(QStringLiteral("Big.png"));
    ASSERT_TRUE(Filled(3000, 3000, qRgb(10, 20, 30)).save(path, "PNG")); // 36 MB decoded
    EXPECT_FALSE(ReadSourcePicture(path).isNull());
    // 3000 × 3000 is 9,000,000 pixels, so a limit of 8,999,999 refuses it and 9,000,000 lets it
    // through. A zero in either field leaves that check off, as these cases show.
    EXPECT_TRUE(ReadSourcePicture(path, {8'999'999, 0}).isNull());
    EXPECT_FALSE(ReadSourcePicture(path, {9'000'000, 0}).isNull());
    // An allocation limit of 10 is below the 36 MB the picture needs once decoded.
    EXPECT_TRUE(ReadSourcePicture(path, {0, 10}).isNull());
}

TEST_F(ExportFixture, SlidersConvertTheSourceAgainAndAnImportResetsThem) {
    const QString path = dir.filePath(QStringLiteral("Mid.png"));
    ASSERT_TRUE(Filled(128, 80, qRgb(130, 130, 130)).save(path, "PNG"));
    TPictureWorkbench bench;
    // Levels set before any import do not carry over: the import below resets them.
    bench.SetLevels({GreySliderMax, GreySliderMax, GreySliderMax}); // nothing to convert yet
    ASSERT_TRUE(bench.ImportFile(path));
    // An import resets the levels to their defaults and sets the import marker.
    EXPECT_EQ(bench.Levels(), TGreyLevels{});
    EXPECT_TRUE(bench.ImportMarker());
    // Grey 130 lies between 105 and 159, so it is Light at the default levels.
    EXPECT_EQ(ColorOfRgb(bench.WorkingPicture().pixel(5, 5)), Light);
    bench.SetLevels({GreySliderMax, GreySliderMax, GreySliderMax});
    // With all three sliders at maximum, 130 falls between 120 and 164 and becomes Dark. The
    // preview follows the same change.
    EXPECT_EQ(ColorOfRgb(bench.WorkingPicture().pixel(5, 5)), Dark);
    EXPECT_EQ(ColorOfRgb(bench.Preview().pixel(200, 100)), Dark);

    const TPictureUpload upload = bench.Upload();
    // The upload name is "Mid", taken from "Mid.png" with its extension removed and
    // NUL-terminated.
    EXPECT_EQ(std::string(upload.Name.data(), 4), std::string("Mid\0", 4));
    // Every pixel uploads as device value 1, the value that shows as Dark.
    EXPECT_EQ(upload.Pixels, DevicePixels(1));

    // Showing a device picture clears the import marker, and its pixels become what is uploaded.
    bench.ShowDevicePicture(DevicePixels(3), QStringLiteral("Factory"));
    EXPECT_FALSE(bench.ImportMarker());
    EXPECT_EQ(bench.Upload().Pixels, DevicePixels(3));
}

} // namespace

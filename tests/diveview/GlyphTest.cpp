// The segment glyphs: which characters they cover, their advances, and their pixels.

#include "diveview/display/SegmentGlyphs.h"
#include "platform/draw/PainterCanvas.h"
#include "platform/draw/RecordingCanvas.h"

#include <QPainter>
#include <cstring>
#include <gtest/gtest.h>

namespace {

platform::draw::Font orvisto(int height) {
    platform::draw::Font f;
    f.face = "Orvisto";
    f.height = height;
    f.glyphs = &OrvistoGlyphs();
    return f;
}

// text at em 100 with its cell's top left at (10, 0) on white.
QImage render(const QString& text, QImage::Format format = QImage::Format_RGB32) {
    QImage image(100, 100, format);
    image.fill(Qt::white);
    QPainter painter(&image);
    platform::draw::PainterCanvas canvas(painter);
    canvas.setFont(orvisto(100));
    canvas.textOut(10, 0, text);
    return image;
}

bool lit(const QImage& image, int x, int y) {
    return image.pixelColor(x, y) == QColor(Qt::black);
}

// The middle of each segment of a digit at em 100 drawn at x = 10.
struct Segment {
    char name;
    int x, y;
} const kSegments[] = {{'a', 27, 6},  {'b', 39, 22}, {'c', 39, 54}, {'d', 27, 70},
                       {'e', 15, 54}, {'f', 15, 22}, {'g', 27, 38}};

} // namespace

TEST(SegmentGlyphs, EveryCharacterTheModelsWriteHasAGlyph) {
    const QString drawn = QStringLiteral("0123456789 :.,;-_%*<>?@"
                                         "ABCDFGHJLMNOPQRSUVWXYZ!abcdefgijklmnopqrstuvwxyz");
    for (const QChar c : drawn)
        EXPECT_TRUE(HasOrvistoGlyph(c)) << QString(c).toStdString();
    for (int code : {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x90, 0x91, 0x92, 0x93, 0x94})
        EXPECT_TRUE(HasOrvistoGlyph(QChar(code))) << code;
    EXPECT_FALSE(HasOrvistoGlyph(QChar(u'K')));
    // Everything but the blank and the empty tank slot shows something.
    for (const QChar c : drawn)
        if (c != u' ' && c != u'*') {
            EXPECT_FALSE(OrvistoGlyphs().outline(c, 100).isEmpty()) << QString(c).toStdString();
        }
}

TEST(SegmentGlyphs, AdvancesAndTextWidth) {
    for (int height : {10, 37, 100, 258}) {
        const int digit = OrvistoGlyphs().advance(u'8', height);
        for (const QChar c : QStringLiteral("0123456789 "))
            EXPECT_EQ(OrvistoGlyphs().advance(c, height), digit) << height;
        const int tank = OrvistoGlyphs().advance(u'x', height);
        for (const QChar c : QStringLiteral("yz*"))
            EXPECT_EQ(OrvistoGlyphs().advance(c, height), tank) << height;
        EXPECT_LT(OrvistoGlyphs().advance(u'.', height), digit);
        EXPECT_EQ(OrvistoTextWidth("188:", height),
                  3 * digit + OrvistoGlyphs().advance(u':', height));
        // A character the face lacks advances like the blank.
        EXPECT_EQ(OrvistoTextWidth("K", height), digit);
    }
    EXPECT_EQ(OrvistoTextWidth("88.8", 100), 3 * 34 + 8);
    // A canvas measures a glyph font through the face, and a text cell is one em high.
    platform::draw::RecordingCanvas canvas;
    canvas.setFont(orvisto(129));
    EXPECT_EQ(canvas.textWidth("12.3"), OrvistoTextWidth("12.3", 129));
    EXPECT_EQ(canvas.textHeight(), 129);
    canvas.textOut(5, 6, "12.3");
    EXPECT_EQ(canvas.ops.back().rect, QRect(5, 6, OrvistoTextWidth("12.3", 129), 129));
}

TEST(SegmentGlyphs, DigitsLightTheirSegments) {
    const struct {
        QString text;
        const char* on;
    } cases[] = {{"8", "abcdefg"}, {"1", "bc"},  {"7", "abc"},  {"2", "abdeg"},
                 {"-", "g"},       {"_", "g"},   {" ", ""},     {"0", "abcdef"},
                 {"4", "bcfg"},    {"L", "def"}, {"P", "abefg"}};
    for (const auto& c : cases) {
        const QImage image = render(c.text);
        for (const Segment& s : kSegments)
            EXPECT_EQ(lit(image, s.x, s.y), std::strchr(c.on, s.name) != nullptr)
                << c.text.toStdString() << " segment " << s.name;
    }
}

TEST(SegmentGlyphs, DrawnWithoutAntialiasingInsideTheirCell) {
    // Only black or white pixels, and nothing right of the pen's end or below the cell.
    const QImage image = render("8.8:", QImage::Format_ARGB32);
    const int end = 10 + OrvistoTextWidth("8.8:", 100);
    int black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            ASSERT_TRUE(c == QColor(Qt::black) || c == QColor(Qt::white)) << x << "," << y;
            if (c == QColor(Qt::black)) {
                ++black;
                EXPECT_LT(x, end);
                EXPECT_GE(x, 10);
            }
        }
    EXPECT_GT(black, 0);
    // The point sits after the first digit, low; the colon's dots after the second digit.
    EXPECT_TRUE(lit(image, 10 + 34 + 4, 70));
    EXPECT_FALSE(lit(image, 10 + 34 + 4, 38));
    EXPECT_TRUE(lit(image, 10 + 34 + 8 + 34 + 4, 24));
    EXPECT_TRUE(lit(image, 10 + 34 + 8 + 34 + 4, 52));
    EXPECT_FALSE(lit(image, 10 + 34 + 8 + 34 + 4, 38));
    // The same text on another image format gives the same pixels.
    EXPECT_EQ(render("8.8:", QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32), image);
}

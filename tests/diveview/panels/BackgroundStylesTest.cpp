// The background styles: the starting pictures, the gradients' steps and the surface fill.

#include "diveview/panels/BackgroundStyles.h"

#include <gtest/gtest.h>

namespace {

// Packs red into the low byte, green into the next and blue into the third, the integer layout the
// Draw functions take; for example rgb(0, 0, 200) is 200 << 16, which is 0xC80000.
constexpr std::int32_t rgb(int r, int g, int b) {
    return r | g << 8 | b << 16;
}

// Builds a solid picture of any size, so a test can use heights other than the 256 rows of the
// starting pictures.
QImage plain(int w, int h, const QColor& color) {
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(color);
    return image;
}

} // namespace

// Every starting picture is 4 columns by 256 rows. The colour checked for style 3 is also the fill
// colour used by the flood-fill test below.
TEST(BackgroundStyles, StartingPictures) {
    const QImage one = BackgroundStyle1Picture(), two = BackgroundStyle2Picture(),
                 three = BackgroundStyle3Picture();
    for (const QImage* p : {&one, &two, &three})
        EXPECT_EQ(p->size(), QSize(4, 256));
    EXPECT_EQ(one.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(one.pixelColor(3, 255), QColor(10, 108, 163));
    EXPECT_EQ(two.pixelColor(0, 0), QColor(127, 196, 36));
    EXPECT_EQ(two.pixelColor(3, 255), QColor(Qt::white));
    EXPECT_EQ(three.pixelColor(2, 100), QColor(233, 254, 192));
    // A gradient: each component changes one way only.
    for (int row = 1; row < 256; ++row)
        EXPECT_LE(one.pixelColor(0, row).green(), one.pixelColor(0, row - 1).green());
}

// The expected colours show that row r gets (256 - r) / 2 added to each component. Row 254 gets 1,
// row 253 also gets 1, and row 0 gets 128, where blue 200 + 128 is clamped to 255.
TEST(BackgroundStyles, Style1RisesEverySecondRowFromTheBottom) {
    QImage picture = BackgroundStyle1Picture();
    DrawBackgroundStyle1(picture, rgb(0, 0, 200)); // n = 255, d = 1
    const std::pair<int, QColor> rows[] = {{255, QColor(0, 0, 200)},
                                           {254, QColor(1, 1, 201)},
                                           {253, QColor(1, 1, 201)},
                                           {252, QColor(2, 2, 202)},
                                           {0, QColor(128, 128, 255)}};
    // Every one of the 4 columns is checked, so the step must cover whole rows.
    for (const auto& [row, color] : rows)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(picture.pixelColor(x, row), color) << row;
}

// Style 2 counts from the top: row r gets (r + 1) / 2 added. Row 255 gets 128, so red reaches 228,
// while green and blue clamp at 255.
TEST(BackgroundStyles, Style2IsPureAtTheTop) {
    QImage picture = BackgroundStyle2Picture();
    DrawBackgroundStyle2(picture, rgb(100, 150, 200)); // n = 155, d = 1
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(100, 150, 200));
    EXPECT_EQ(picture.pixelColor(0, 1), QColor(101, 151, 201));
    EXPECT_EQ(picture.pixelColor(0, 255), QColor(228, 255, 255));
}

TEST(BackgroundStyles, ShortPictureSpreadsTheStepsOverItsRows) {
    // 40 rows, n := 40, d = 1: one step every second row.
    QImage picture = plain(4, 40, Qt::black);
    // With 40 rows, row 0 gets 40 / 2 = 20 added, giving (30, 40, 50).
    DrawBackgroundStyle1(picture, rgb(10, 20, 30));
    EXPECT_EQ(picture.pixelColor(0, 39), QColor(10, 20, 30));
    EXPECT_EQ(picture.pixelColor(0, 38), QColor(11, 21, 31));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(30, 40, 50));
    // 600 rows, n = 245, d = 2: one step every third row.
    QImage tall = plain(2, 600, Qt::black);
    DrawBackgroundStyle2(tall, rgb(10, 20, 30));
    // Rows 1 and 2 differ by one step, and rows 2 to 4 share the next one.
    EXPECT_EQ(tall.pixelColor(0, 1), QColor(10, 20, 30));
    EXPECT_EQ(tall.pixelColor(0, 2), QColor(11, 21, 31));
    EXPECT_EQ(tall.pixelColor(0, 4), QColor(11, 21, 31));
    EXPECT_EQ(tall.pixelColor(0, 5), QColor(12, 22, 32));
}

TEST(BackgroundStyles, WhitePaintsEveryRowWhiteAndBlackChangesNothing) {
    QImage picture = BackgroundStyle1Picture();
    // Each component is already 255, so the clamp keeps every row white.
    DrawBackgroundStyle1(picture, rgb(255, 255, 255));
    for (int row = 0; row < 256; ++row)
        ASSERT_EQ(picture.pixelColor(1, row), QColor(Qt::white)) << row;
    // A colour of 0 and a negative colour both leave either gradient unchanged.
    for (auto draw : {DrawBackgroundStyle1, DrawBackgroundStyle2}) {
        QImage before = BackgroundStyle2Picture(), after = before;
        draw(after, 0);
        draw(after, -5);
        EXPECT_EQ(after, before);
    }
    QImage three = BackgroundStyle3Picture(), before = three;
    // Style 3 reports false for colour 0 and leaves the picture as it was.
    EXPECT_FALSE(DrawBackgroundStyle3(three, 0));
    EXPECT_EQ(three, before);
}

TEST(BackgroundStyles, Style3FillsOnlyTheAreaConnectedToTheCorner) {
    // A wall of another colour across the picture keeps the far side.
    QImage picture = plain(10, 10, QColor(233, 254, 192));
    for (int x = 0; x < 10; ++x)
        picture.setPixelColor(x, 5, Qt::black);
    picture.setPixelColor(9, 9, Qt::black);
    // The fill reaches all of rows 0 to 4 but stops at the black wall in row 5.
    EXPECT_TRUE(DrawBackgroundStyle3(picture, rgb(50, 60, 70)));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(50, 60, 70));
    EXPECT_EQ(picture.pixelColor(9, 4), QColor(50, 60, 70));
    EXPECT_EQ(picture.pixelColor(4, 5), QColor(Qt::black));
    // Below the wall the original colour survives.
    EXPECT_EQ(picture.pixelColor(4, 6), QColor(233, 254, 192));
    // Filling again with the same colour ends at once; a diagonal does not connect.
    FloodFill(picture, {0, 0}, QColor(50, 60, 70));
    QImage diagonal = plain(3, 3, Qt::white);
    diagonal.setPixelColor(1, 0, Qt::black);
    diagonal.setPixelColor(0, 1, Qt::black);
    // Only the left, right, up and down neighbours count. With (1, 0) and (0, 1) black, (1, 1) is
    // unreachable.
    FloodFill(diagonal, {0, 0}, Qt::red);
    EXPECT_EQ(diagonal.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(diagonal.pixelColor(1, 1), QColor(Qt::white));
    FloodFill(diagonal, {5, 5}, Qt::red); // outside: nothing
}

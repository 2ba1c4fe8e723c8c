/*
 * Checks that the main window's actions, the button image table and the navigator buttons use the
 * icon theme's icons, looked up by standard names. It also checks that disabled icons render
 * clearly paler and greyer, and that images without a standard name get their own drawn
 * pictograms, all different from each other. lookOf reduces a pixmap to its mean opacity and its
 * opacity-weighted mean saturation. samePicture compares two icons rendered at 24 pixels in one
 * pixel format. The fixture switches to the theme and skips every test when the theme is not
 * installed.
 */
#include "core/shell/DBNavRules.h"
#include "core/ui/BtnImages.h"
#include "core/ui/DBNav.h"
#include "core/ui/Main.h"
#include "support/ui/FormsTestApp.h"

#include <QAction>
#include <QColor>
#include <QImage>
#include <QToolButton>

#include <utility>
#include <vector>

namespace {

struct Look {
    double alpha = 0;      // mean opacity, 0..255
    double saturation = 0; // mean saturation of the visible pixels, 0..255
};

// Opacity is averaged over all pixels, while saturation is weighted by each pixel's alpha so that
// transparent pixels do not count. For example, one opaque pixel of saturation 200 beside one
// fully transparent pixel gives alpha 127.5 and saturation 200.
Look lookOf(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    Look look;
    double weight = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            look.alpha += c.alpha();
            look.saturation += c.hsvSaturation() * c.alpha();
            weight += c.alpha();
        }
    look.alpha /= double(image.width() * image.height());
    // A fully transparent image has zero weight, and its saturation is taken as 0 rather than
    // dividing by zero.
    look.saturation = weight > 0 ? look.saturation / weight : 0;
    return look;
}

bool samePicture(const QIcon& a, const QIcon& b) {
    // Both icons are converted to ARGB32 so the comparison is not affected by the pixmaps having
    // different formats.
    return a.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32) ==
           b.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
}

class IconsTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        UseIconTheme();
        // Tests are skipped, not failed, on machines without the theme, using one common icon as
        // the probe.
        if (!QIcon::hasThemeIcon(QStringLiteral("document-open")))
            GTEST_SKIP() << "the icon theme " << IconThemeName << " is not installed";
    }
};

TEST_F(IconsTest, ActionsAndNavigatorShowTheThemesIconsByTheirStandardNames) {
    TMainForm main;
    struct Case {
        QAction* action;
        const char* name;
    };
    const Case cases[] = {
        {main.NewAction, "document-new"},         {main.OpenAction, "document-open"},
        {main.SaveAsAction, "document-save-as"},  {main.PrintAction, "document-print"},
        {main.InsertAction, "list-add"},          {main.DeleteDiveAction, "edit-delete"},
        {main.EditAction, "document-properties"}, {main.SelectAction, "edit-find"},
        {main.ExitAction, "application-exit"},    {main.About1, "help-about"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QIcon::hasThemeIcon(c.name));
        EXPECT_FALSE(c.action->icon().isNull());
        EXPECT_TRUE(samePicture(c.action->icon(), QIcon::fromTheme(c.name)));
    }
    // Every image with a standard name shows the theme's icon.
    for (int index = 0; index < 40; ++index) {
        const QString name = BtnImageName(index);
        if (name.isEmpty())
            continue;
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(QIcon::hasThemeIcon(name));
        EXPECT_TRUE(samePicture(BtnImage(index), QIcon::fromTheme(name)));
    }
    const std::pair<TNavigateBtn, const char*> moves[] = {
        {nbFirst, "go-first"}, {nbPrior, "go-previous"}, {nbNext, "go-next"}, {nbLast, "go-last"}};
    for (const auto& [button, name] : moves) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(
            samePicture(main.DBNavigatorU1->Button(button)->icon(), QIcon::fromTheme(name)));
    }
}

TEST_F(IconsTest, DisabledButtonsLookClearlyPalerAndGreyer) {
    // The theme's icons and our own glyphs (index 4: no standard name) alike.
    for (const int index : {0, 1, 3, 4, 6, 7, 9, 22}) {
        SCOPED_TRACE(index);
        const QIcon icon = BtnImage(index);
        const Look enabled = lookOf(icon.pixmap(24, 24, QIcon::Normal));
        const Look disabled = lookOf(icon.pixmap(24, 24, QIcon::Disabled));
        EXPECT_LT(disabled.alpha, enabled.alpha * 0.5);
        // The +1 lets an already grey icon pass: with enabled saturation 0 the bound is 1, and a
        // disabled saturation of 0 is below it.
        EXPECT_LT(disabled.saturation, enabled.saturation * 0.5 + 1);
        EXPECT_GT(disabled.alpha, 0); // still there
    }
}

TEST_F(IconsTest, CommandsWithoutAStandardNameShowPictogramsOfTheirOwn) {
    // Transfer, statistic, layout, marker, time zone, tiling, units, traces, renumber, import,
    // export, partner profiles, settings, template, setup tool: each a picture, no two alike.
    std::vector<std::pair<int, QImage>> seen;
    for (int index = 0; index < 40; ++index) {
        if (!HasPictogram(index))
            continue;
        SCOPED_TRACE(index);
        // An image counts as a pictogram only if it also has no standard name, so the two sets
        // never overlap.
        EXPECT_TRUE(BtnImageName(index).isEmpty());
        const QIcon icon = BtnImage(index);
        for (int size : {16, 24, 32}) {
            const QPixmap pm = icon.pixmap(size, size);
            ASSERT_EQ(pm.size(), QSize(size, size));
            // The mean opacity must exceed 25.5, a tenth of 255, at each of the three sizes.
            EXPECT_GT(lookOf(pm).alpha, 255 * 0.1); // drawn, not an empty tile
        }
        const QImage picture = icon.pixmap(24, 24).toImage();
        // Each picture is compared with every earlier one, so any two alike fail, and the message
        // names the earlier index.
        for (const auto& [other, image] : seen)
            EXPECT_NE(image, picture) << "same picture as image " << other;
        seen.emplace_back(index, picture);
    }
    // The scan must find exactly 21 pictograms.
    EXPECT_EQ(seen.size(), 21u);
    TMainForm main;
    // The statistic command shows image 9, one of the pictograms.
    EXPECT_EQ(main.StatisticAction->icon().pixmap(24, 24).toImage(),
              BtnImage(9).pixmap(24, 24).toImage());
}

} // namespace

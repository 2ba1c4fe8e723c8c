#include "logbook/ImageViewFit.h"
#include "logbook/LinkedImageLayout.h"
#include "logbook/ViewGridLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewGridLayout, PanelPlacesByOrientation) {
    TViewGridLayout l;
    l.ColCount = 3;
    l.RowCount = 2;
    l.PanelWidth = 10;
    l.PanelHeight = 5;
    struct Case {
        TDBViewGridOrientation Orientation;
        int Index;
        QRect Rect;
    };
    const Case cases[] = {
        {TDBViewGridOrientation::goVertical, 0, {0, 0, 10, 5}},
        {TDBViewGridOrientation::goVertical, 2, {20, 0, 10, 5}},
        {TDBViewGridOrientation::goVertical, 4, {10, 5, 10, 5}},
        {TDBViewGridOrientation::goHorizontal, 1, {0, 5, 10, 5}},
        {TDBViewGridOrientation::goHorizontal, 4, {20, 0, 10, 5}},
        {TDBViewGridOrientation::goHorizontal, 5, {20, 5, 10, 5}},
    };
    for (const auto& c : cases) {
        l.Orientation = c.Orientation;
        EXPECT_EQ(l.PanelRect(c.Index), c.Rect) << c.Index;
    }
}

TEST(ViewGridLayout, SizesWithoutRoomForAScrollBar) {
    TViewGridLayout l{1, 3, 73, 14};
    EXPECT_EQ(l.GridSize(), QSize(73, 42));
    EXPECT_EQ(l.FittedTo({150, 100}), (TViewGridLayout{1, 3, 150, 33}));
    EXPECT_EQ((TViewGridLayout{2, 3, 1, 1}).FittedTo({1, 2}), (TViewGridLayout{2, 3, 1, 1}));
    EXPECT_EQ((TViewGridLayout{0, 101, 0, 70000}).Clamped(), (TViewGridLayout{1, 100, 1, 65535}));
}

TEST(LinkedImageLayout, DrawRectangle) {
    struct Case {
        TPictureDrawOptions Options;
        QSize Picture;
        QRect Rect;
    };
    const QSize control(100, 50);
    const Case cases[] = {
        {{false, false, false, false}, {30, 20}, {0, 0, 30, 20}},
        {{false, false, true, false}, {30, 20}, {35, 15, 30, 20}},
        {{true, false, false, false}, {30, 20}, {0, 0, 100, 50}},
        {{true, true, false, false}, {40, 40}, {0, 0, 50, 50}},
        {{true, true, true, false}, {40, 40}, {25, 0, 50, 50}},
        // factor 50/20 = 2.5: 3 x 2.5 = 7.5 rounds to the even 8, 5 x 2.5 = 12.5 to 12
        {{true, true, false, false}, {3, 20}, {0, 0, 8, 50}},
        {{true, true, false, false}, {40, 5}, {0, 0, 100, 12}},
        // an icon centres by its own size even when the rectangle is stretched
        {{true, false, true, true}, {32, 32}, {34, 9, 100, 50}},
        // larger than the control: negative offsets
        {{false, false, true, false}, {120, 60}, {-10, -5, 120, 60}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureDrawRect(control, c.Picture, c.Options), c.Rect) << c.Picture.width();
}

TEST(LinkedImageLayout, TextLines) {
    EXPECT_EQ(PathLineY(100, -13), 43);
    EXPECT_EQ(PathLineY(10, -13), 1);
    const TMessageLines tall = MessageLinesY(100, -13);
    EXPECT_EQ(tall.MessageY, 30);
    EXPECT_EQ(tall.NameY, 56);
    // A low control: the middle is raised so the message stays inside the top.
    const TMessageLines low = MessageLinesY(20, -13);
    EXPECT_EQ(low.MessageY, 1);
    EXPECT_EQ(low.NameY, 27);
}

TEST(LinkedImageLayout, PathParts) {
    EXPECT_TRUE(PathHasFolder("/pics/a.jpg"));
    EXPECT_FALSE(PathHasFolder("a.jpg"));
    EXPECT_EQ(FolderWithSeparator("/new/b.png"), "/new/");
    EXPECT_EQ(FolderWithSeparator("b.png"), "");
    EXPECT_EQ(FileNameOf("/pics/a.jpg"), "a.jpg");
    EXPECT_EQ(FileNameOf("a.jpg"), "a.jpg");
    // A path converted from another system, written with backslashes.
    EXPECT_TRUE(PathHasFolder("C:\\Pics\\a.jpg"));
    EXPECT_EQ(FolderWithSeparator("C:\\Pics\\a.jpg"), "C:\\Pics\\");
    EXPECT_EQ(FileNameOf("C:\\Pics\\a.jpg"), "a.jpg");
}

TEST(ImageViewFit, FitsWithinTheScreen) {
    struct Case {
        QSize Picture;
        QPoint Pos;
        QSize Client;
        QPoint NewPos;
    };
    // Screen: client 1000 x 700 with a frame of 10 x 30 and a sizing frame of 5: the window may
    // reach 1000 x 720.
    const Case cases[] = {
        {{300, 200}, {50, 40}, {300, 200}, {50, 40}},
        {{300, 200}, {900, 600}, {300, 200}, {690, 490}}, // moved back inside
        // Limited with the picture's proportions kept, then moved.
        {{3000, 2000}, {50, 40}, {990, 660}, {0, 30}},
        {{1000, 3000}, {50, 40}, {230, 690}, {50, 0}},
    };
    for (const auto& c : cases) {
        const TFitResult r = FitToPicture({c.Picture, c.Pos, {10, 30}, {1000, 700}, 5, {}});
        EXPECT_EQ(r.Client, c.Client) << c.Picture.width();
        EXPECT_EQ(r.WindowPos, c.NewPos) << c.Picture.width();
    }
    // A screen that does not start at (0, 0): a second monitor, or a panel along the top.
    const struct {
        QPoint Origin, Pos, NewPos;
    } placed[] = {
        {{1280, 0}, {1300, 40}, {1300, 40}},
        {{1280, 0}, {2200, 40}, {1970, 40}},
        {{0, 30}, {50, 600}, {50, 520}},
        {{0, 30}, {50, 5000}, {50, 520}},
    };
    for (const auto& c : placed) {
        const TFitInput in{{300, 200}, c.Pos, {10, 30}, {1000, 700}, 5, c.Origin};
        EXPECT_EQ(FitToPicture(in).WindowPos, c.NewPos) << c.Pos.x() << "," << c.Pos.y();
    }
}

TEST(ImageViewFit, ResizeKeepsAspect) {
    struct Case {
        QSize Picture, Last, Proposed;
        std::optional<QSize> Result;
    };
    const QSize frame(10, 30);
    const Case cases[] = {
        {{0, 100}, {210, 130}, {300, 300}, std::nullopt},
        {{200, 100}, {210, 130}, {210, 130}, std::nullopt},
        {{200, 100}, {210, 130}, {410, 130}, QSize(410, 230)}, // width only: height follows
        {{200, 100}, {210, 130}, {210, 230}, QSize(410, 230)}, // height only: width follows
        {{200, 100}, {210, 130}, {250, 200}, QSize(250, 150)}, // height changed more
        {{200, 100}, {210, 130}, {260, 150}, QSize(250, 150)}, // width changed more
        {{3, 1}, {13, 31}, {14, 31}, QSize(14, 31)},           // 4/3 = 1.33 rounds down
        {{2, 1}, {12, 31}, {13, 31}, QSize(13, 32)},           // 3/2 = 1.5 rounds up
    };
    for (const auto& c : cases)
        EXPECT_EQ(AspectResize(c.Picture, frame, c.Last, c.Proposed), c.Result)
            << c.Proposed.width() << "x" << c.Proposed.height();
}

} // namespace

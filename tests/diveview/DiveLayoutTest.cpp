// The dive window's layout arithmetic: bottom panel shares, splitter refusals at their limits,
// the show/hide matrix of remarks and pictures, instrument shares, top columns and font floors.

#include "diveview/layout/DiveLayout.h"

#include <gtest/gtest.h>

using namespace divelayout;

// The remarks share is scaled to 150 of the 156 pixels, then clamped to at least 20 and at most
// 156 - 46 = 110. At 1 to 1000, 150 / 1001 is 0 and the remarks rise to 20. At a bottom of 60 the
// upper clamp gives 14, and it wins over the lower one.
TEST(DiveLayout, RemarksHeightKeepsBothMinimums) {
    struct Case {
        int bottom, remarks, pictures, expected;
    } cases[] = {
        {156, 56, 94, 56},   // 56 x 150 / 150
        {156, 0, 0, 56},     // no stored shares: the design shares
        {156, 1, 1000, 20},  // remarks never below 20
        {156, 1000, 1, 110}, // pictures keep 40 + 6 for the splitters
        {60, 56, 94, 14},    // too small for both minimums: the pictures win
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemarksHeight(c.bottom, c.remarks, c.pictures), c.expected)
            << c.bottom << " " << c.remarks << " " << c.pictures;
}

// Each pair of rows sits one pixel apart at a refusal threshold: the lower value is accepted and
// the higher one refused.
TEST(DiveLayout, SplittersRefuseMovesPastTheirLimits) {
    struct Case {
        const char* splitter;
        bool refused;
        bool expected;
    } cases[] = {
        {"top below limit", TopSplitterRefused(287, 600, 156), false},
        {"top at limit", TopSplitterRefused(288, 600, 156), true},
        {"bottom below limit", BottomSplitterRefused(368, 600, 75), false},
        {"bottom at limit", BottomSplitterRefused(369, 600, 75), true},
        {"pictures below limit", PictureSplitterRefused(109, 156), false},
        {"pictures at limit", PictureSplitterRefused(110, 156), true},
        {"instruments fitting", InfoSplitterRefused(257, 500), false},
        {"instruments too wide", InfoSplitterRefused(258, 500), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.refused, c.expected) << c.splitter;
}

// One of remarks or pictures alone takes the whole panel height, and neither hides the panel. At a
// window height of 250 the same sum as the smaller windows gives 250 - 150 - 75 - 6 = 19, which is
// raised to 66.
TEST(DiveLayout, BottomPanelFollowsRemarksAndPictures) {
    struct Case {
        const char* name;
        TBottomInput in;
        TBottomPlan expected;
    } cases[] = {
        {"both", {true, true, 156, 800, 75, 56, 94}, {true, true, true, 156, 56, 94}},
        {"remarks alone fill",
         {true, false, 156, 800, 75, 56, 94},
         {true, true, false, 156, 156, 0}},
        {"pictures alone fill",
         {false, true, 156, 800, 75, 56, 94},
         {true, false, true, 156, 0, 156}},
        {"neither hides the panel",
         {false, false, 156, 800, 75, 56, 94},
         {false, false, false, 156, 0, 0}},
        // 400 - 156 - 75 - 6 = 163 leaves the profile its 150: unchanged
        {"roomy window", {true, false, 156, 400, 75, 56, 94}, {true, true, false, 156, 156, 0}},
        // 350 - 156 - 75 - 6 = 113 < 150: the panel shrinks to 350 - 150 - 75 - 6 = 119
        {"small window remarks",
         {true, false, 156, 350, 75, 56, 94},
         {true, true, false, 119, 119, 0}},
        {"small window pictures",
         {false, true, 156, 350, 75, 56, 94},
         {true, false, true, 119, 0, 119}},
        // never below the panel's minimum height
        {"tiny window", {true, false, 156, 250, 75, 56, 94}, {true, true, false, 66, 66, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanBottom(c.in), c.expected) << c.name;
}

// Three equal stored shares split 406 into 132 each. The last value in each row is the height
// minus one share: 406 - 132 = 274, 300 - 130 = 170 and 40 - 30 = 10.
TEST(DiveLayout, InstrumentPanelSharesItsHeight) {
    struct Case {
        int height, display, tissue, phData, min;
        TInfoHeights expected;
    } cases[] = {
        {406, 100, 100, 100, 30, {132, 132, 132, 274}},
        // the tissue share 7 < 30: both others give ((7 - 30 - 3) div 2) - 1 = -14
        {300, 200, 10, 200, 30, {130, 130, 130, 170}},
        // neither goes below the minimum
        {40, 100, 100, 100, 30, {30, 30, 30, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShareInfoHeights(c.height, c.display, c.tissue, c.phData, c.min), c.expected)
            << c.height;
}

// For a 636-pixel panel the icons start at 18 and stand 100 apart. The first text starts 34 to the
// right of the first icon and is 64 wide. A 30-pixel panel leaves no text width.
TEST(DiveLayout, TopPanelColumns) {
    const TTopColumns c = ArrangeTopColumns(636, 32); // x = 100
    EXPECT_EQ(c.IconLeft, (std::array<int, 5>{18, 118, 218, 318, 418}));
    EXPECT_EQ(c.TextLeft[0], 52);
    EXPECT_EQ(c.TextWidth, 64);
    EXPECT_EQ(ArrangeTopColumns(30, 32).TextWidth, 0); // a panel too narrow for text
}

// FitTextFont keeps MS Sans Serif 8 only when the room exceeds the text: 104 against 100 fits, but
// 100 against 100 already drops to Small Fonts 7, and the floor is 2. The location fonts range
// from 12 when roomy down to a floor of 3.
TEST(DiveLayout, FontsShrinkToFitDownToTheirFloors) {
    struct Case {
        const char* name;
        TFontChoice font;
        TFontChoice expected;
    } cases[] = {
        {"text fits", FitTextFont(104, 100), {"MS Sans Serif", 8}},
        {"text slightly long", FitTextFont(100, 100), {"Small Fonts", 7}},
        {"text floor", FitTextFont(10, 200), {"Small Fonts", 2}},
        {"location roomy", FitLocationFonts(700, 100, 50, 8, 200), {"MS Sans Serif", 12}},
        {"location fits", FitLocationFonts(400, 100, 50, 8, 250), {"MS Sans Serif", 8}},
        {"location long", FitLocationFonts(400, 100, 50, 8, 400), {"Small Fonts", 5}},
        {"location floor", FitLocationFonts(200, 100, 50, 8, 900), {"Small Fonts", 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.font, c.expected) << c.name;
    EXPECT_EQ(LocationLeft(800, 100, 300, 120), 240);
}

// A list never drawn below the least text size: what does not fit is cut with "…".
TEST(DiveLayout, AListKeepsAReadableFontAndCutsWhatDoesNotFit) {
    // A character is `size` pixels wide, a line twice the size high; 96 dots an inch.
    const TTextMeasure measure{
        [](const TFontChoice& f, const QString& t) { return int(t.size()) * f.Size; },
        [](const TFontChoice& f) { return 2 * f.Size; },
        [](const TFontChoice& f) { return (f.Size * 4 + 1) / 3; }};
    // With this measure, size 8 lines are 16 high and size 6 lines are 12 high; size 6 is 8 pixels
    // and size 5 is 7. Two names at size 8 need 32 of 40 and fit. Three need 48, so size 6 is used
    // at 36. In a height of 45, three lines fit and the third ends in an ellipsis. Forty M at size
    // 6 are 240 wide, so 15 M plus the ellipsis (96 pixels) is what fits in 100. A height of 15
    // holds one line.
    const QStringList eight = {"Ann", "Ben", "Cleo", "Dan", "Eve", "Fay", "Gus", "Hal"};
    const QString wide(40, QLatin1Char('M'));
    struct Case {
        const char* name;
        TFittedList fit;
        TFittedList expected;
    } cases[] = {
        {"fits",
         FitList({"Ann", "Ben"}, 100, 40, measure),
         {{"MS Sans Serif", 8}, {"Ann", "Ben"}, false}},
        {"smaller, still readable",
         FitList({"Ann", "Ben", "Cleo"}, 100, 40, measure),
         {{"Small Fonts", 6}, {"Ann", "Ben", "Cleo"}, false}},
        {"lines left out",
         FitList(eight, 100, 45, measure),
         {{"Small Fonts", 6}, {"Ann", "Ben", "Cleo \u2026"}, true}},
        {"a line too wide",
         FitList({"Ann", wide}, 100, 40, measure),
         {{"Small Fonts", 6}, {"Ann", QString(15, QLatin1Char('M')) + "\u2026"}, true}},
        {"one line of many",
         FitList(eight, 100, 15, measure),
         {{"Small Fonts", 6}, {"Ann \u2026"}, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fit, c.expected)
            << c.name << ": " << c.fit.Font.Size << " " << c.fit.Lines.join('|').toStdString();
    // Even at a height of 4 or a width of 6, the chosen font never goes below kLeastTextPixels.
    for (const int height : {4, 15, 30, 45, 60})
        for (const int width : {6, 20, 60, 200})
            EXPECT_GE(measure.PixelSize(FitList(eight, width, height, measure).Font),
                      kLeastTextPixels)
                << width << " x " << height;
}

// The site line grows with its room as before; below the standard size it keeps the lists' least
// size and cuts what does not fit, a text that fits in half the room kept whole.
TEST(DiveLayout, TheSiteLineKeepsAReadableFontAndCutsWhatDoesNotFit) {
    const TTextMeasure measure{
        [](const TFontChoice& f, const QString& t) { return int(t.size()) * f.Size; },
        [](const TFontChoice& f) { return 2 * f.Size; },
        [](const TFontChoice& f) { return (f.Size * 4 + 1) / 3; }};
    // At size 6 a character is 6 pixels wide, so the 60-pixel room holds 10 characters. A long
    // site beside "Bay" (18 pixels) gets 42, which is 6 S plus the ellipsis. A long location
    // beside "Reef" (24 pixels) gets 36, which is 5 L plus the ellipsis. When both are long each
    // gets half, 30, which is 4 letters plus the ellipsis. The requested size 3 is raised to 6 in
    // every case.
    const QString site(20, QLatin1Char('S')), location(20, QLatin1Char('L'));
    const TFontChoice small{"Small Fonts", 3};
    const QString e = QStringLiteral("\u2026");
    struct Case {
        const char* name;
        TFittedSiteLine fit;
        TFittedSiteLine expected;
    } cases[] = {
        {"grown",
         FitSiteLine("Reef", "Bay", {"MS Sans Serif", 12}, 50, 17, measure),
         {{"MS Sans Serif", 12}, "Reef", "Bay", false, false}},
        {"smaller, whole",
         FitSiteLine("Reef", "Bay", small, 50, 17, measure),
         {{"Small Fonts", 6}, "Reef", "Bay", false, false}},
        {"long site",
         FitSiteLine(site, "Bay", small, 60, 17, measure),
         {{"Small Fonts", 6}, QString(6, QLatin1Char('S')) + e, "Bay", true, false}},
        {"long location",
         FitSiteLine("Reef", location, small, 60, 17, measure),
         {{"Small Fonts", 6}, "Reef", QString(5, QLatin1Char('L')) + e, false, true}},
        {"both long",
         FitSiteLine(site, location, small, 60, 17, measure),
         {{"Small Fonts", 6},
          QString(4, QLatin1Char('S')) + e,
          QString(4, QLatin1Char('L')) + e,
          true,
          true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fit, c.expected)
            << c.name << ": " << c.fit.Font.Size << " " << c.fit.Site.toStdString() << " | "
            << c.fit.Location.toStdString();
    // Every room size, 0 included, keeps a font of at least kLeastTextPixels.
    for (const int room : {0, 10, 60, 200})
        EXPECT_GE(measure.PixelSize(FitSiteLine(site, location, small, room, 17, measure).Font),
                  kLeastTextPixels)
            << room;
}

TEST(DiveLayout, LayoutManagerCentresOnTheMainWindow) {
    // (800 - 281) / 2 + 10 = 269 and (600 - 423) / 2 + 20 = 108, using integer division.
    EXPECT_EQ(CentredOnMain(QRect(10, 20, 800, 600), QSize(281, 423)), QPoint(269, 108));
    // a main window smaller than the dialog: 150 below and 100 right of its corner
    EXPECT_EQ(CentredOnMain(QRect(10, 20, 200, 300), QSize(281, 423)), QPoint(110, 170));
    EXPECT_EQ(MinFormWidth(142), 393);
    EXPECT_EQ(MinFormHeight(75), 324);
}

// The frame keeps its top-left corner when the grown size fits the area. Otherwise it moves back
// just far enough: 600 - 480 = 120 and 1000 - 560 = 440. It stops at the area's top, a frame
// taller than the area is left in place, and a left edge already outside is not pulled in.
TEST(DiveLayout, AGrownFrameMovesBackOnlyAsFarAsTheAreaNeeds) {
    const QRect area(0, 0, 1000, 600);
    const struct {
        const char* name;
        QRect frame;
        QSize size;
        QRect expected;
    } cases[] = {
        {"room below and right: kept", {100, 50, 500, 400}, {520, 450}, {100, 50, 520, 450}},
        {"at the bottom: moves up", {0, 200, 500, 400}, {500, 480}, {0, 120, 500, 480}},
        {"at the right: moves left", {500, 0, 500, 400}, {560, 400}, {440, 0, 560, 400}},
        {"up to the area's top, no further", {0, 300, 500, 300}, {500, 600}, {0, 0, 500, 600}},
        {"taller than the area: kept, overlaps",
         {0, 100, 500, 400},
         {500, 700},
         {0, 100, 500, 700}},
        {"out past the left edge: kept", {-50, 0, 500, 400}, {520, 400}, {-50, 0, 520, 400}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GrownWithin(c.frame, c.size, area), c.expected) << c.name;
}

// Moving the upper splitter to y makes the display y high, and the tissue panel absorbs the
// difference so the total of 400 is kept. Moving the lower one sets the physiology height the same
// way. Any move that takes a part below its minimum returns nullopt, such as 271, which would
// leave the tissue panel 29.
TEST(DiveLayout, InstrumentPanelSplittersRefuseAtTheirPartsMinimums) {
    const TInfoStack now{200, 100, 100};
    const TInfoStack least{120, 30, 30};
    struct Case {
        const char* name;
        std::optional<TInfoStack> moved;
        std::optional<TInfoStack> expected;
    } cases[] = {
        {"upper: display grows", DragUpperInfoSplitter(now, 250, least), TInfoStack{250, 50, 100}},
        {"upper: tissue at its minimum", DragUpperInfoSplitter(now, 270, least),
         TInfoStack{270, 30, 100}},
        {"upper: tissue below", DragUpperInfoSplitter(now, 271, least), std::nullopt},
        {"upper: display at its minimum", DragUpperInfoSplitter(now, 120, least),
         TInfoStack{120, 180, 100}},
        {"upper: display below", DragUpperInfoSplitter(now, 119, least), std::nullopt},
        {"lower: physiology grows", DragLowerInfoSplitter(now, 170, least),
         TInfoStack{200, 30, 170}},
        {"lower: tissue below", DragLowerInfoSplitter(now, 171, least), std::nullopt},
        {"lower: physiology at its minimum", DragLowerInfoSplitter(now, 30, least),
         TInfoStack{200, 170, 30}},
        {"lower: physiology below", DragLowerInfoSplitter(now, 29, least), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.moved, c.expected) << c.name;
}

// The last check makes the parts plus two splitter rooms equal the height, so 406 leaves 6 for the
// splitters. At 812 the shares give 400 and 200, and the tissue panel takes the remaining 206. At
// 200 the display is raised to 120 and physiology gets 49, but the tissue remainder of 25 is below
// 30, so 5 comes from physiology. At 100 the 94 pixels split by the minimums: 94 × 120 / 180 = 62
// and 94 × 30 / 180 = 15, with the rest, 17, going to the tissue panel.
TEST(DiveLayout, InstrumentPanelFitsItsPartsIntoANewHeight) {
    const TInfoStack least{120, 30, 30};
    struct Case {
        const char* name;
        int height;
        TInfoStack stored;
        TInfoStack expected;
    } cases[] = {
        // 406 x 200 / 406 = 200 and 406 x 100 / 406 = 100; the tissue panel takes the rest
        {"shares", 406, {200, 100, 100}, {200, 100, 100}},
        {"grown", 812, {200, 100, 100}, {400, 206, 200}},
        // 300 x 100 / 306 = 98 < 120: the display keeps its minimum
        {"display minimum", 300, {100, 100, 100}, {120, 76, 98}},
        // the tissue panel's minimum is taken from the physiology panel first
        {"short", 200, {200, 100, 100}, {120, 30, 44}},
        // nothing fits: the minimums' shares of the room
        {"too short", 100, {200, 100, 100}, {62, 17, 15}},
    };
    for (const Case& c : cases) {
        const TInfoStack s = FitInfoStack(c.height, c.stored, least);
        EXPECT_EQ(s, c.expected) << c.name;
        EXPECT_EQ(s.Display + s.Tissue + s.PhData + 2 * kInfoSplitterRoom, c.height) << c.name;
    }
}

// In the first row, 120 is 200 - 80 and 102 is 120 - 18. When the part is too short or negative
// the other values drop to 0 and 18 is kept, so the two ordering checks still hold.
TEST(DiveLayout, DisplayPartLinesNeverCoverTheDisplay) {
    struct Case {
        int part, buzzer, lines;
        TDisplayPart expected;
    } cases[] = {
        {200, 18, 80, {102, 102, 120}},
        {200, 0, 80, {120, 120, 120}}, // no buzzer line
        {90, 18, 80, {0, 0, 18}},      // too short: the display gives up everything first
        {-5, 18, 80, {0, 0, 18}},      // a part not laid out yet
    };
    for (const Case& c : cases) {
        const TDisplayPart p = PlaceDisplayPart(c.part, c.buzzer, c.lines);
        EXPECT_EQ(p, c.expected) << c.part << " " << c.buzzer;
        EXPECT_GE(p.BuzzerTop, p.DisplayHeight);
        EXPECT_GE(p.LinesTop, p.BuzzerTop + c.buzzer);
    }
}

// When the first height is larger the expand pair is returned, when smaller the collapse pair, and
// when equal the given buttons come back unchanged.
TEST(DiveLayout, TopSplitterShowsTheButtonOfTheOtherHeight) {
    const TTopButtons collapse{true, false}, expand{false, true};
    EXPECT_EQ(TopButtonsAfterDrag(100, 75, collapse), expand); // now the larger height
    EXPECT_EQ(TopButtonsAfterDrag(60, 125, expand), collapse);
    EXPECT_EQ(TopButtonsAfterDrag(125, 125, expand), expand); // equal: as they were
}

// The scale runs one degree beyond the extremes, from 13 to 21. So 15 fills (15 - 13) / 8 × 80 =
// 20 and 13.5 fills 5, while 30 is held at the height. Equal extremes give half the height, a
// reversed range gives 0, and no height gives 0.
TEST(DiveLayout, TemperatureBarFillsBetweenTheDivesExtremes) {
    struct Case {
        double value, lowest, highest;
        int height, expected;
    } cases[] = {
        {15, 14, 20, 80, 20},  // scale 13..21: (15 - 13) / 8
        {13.5, 14, 20, 80, 5}, // below the coldest reading: still on the scale
        {30, 14, 20, 80, 80},  // held to the top
        {18, 18, 18, 90, 45},  // one reading: mid-scale
        {18, 20, 14, 90, 0},   // no range
        {18, 14, 20, 0, 0},    // no room
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemperatureBarFill(c.value, c.lowest, c.highest, c.height), c.expected)
            << c.value;
}

// The profile gets client - top - bottom - 6, for example 387 - 75 - 156 - 6 = 150. At 380 only
// 143 is left, so the bottom gives 7 and becomes 149. At 250 the bottom would be 19 but stops at
// 66.
TEST(DiveLayout, ShrinkingWindowTakesFromTheBottomPanelFirst) {
    struct Case {
        int client, top, bottom, expected;
    } cases[] = {
        {560, 75, 156, 156},                     // 323 pixels of profile: nothing to give
        {387, 75, 156, 156},                     // exactly 150 left
        {380, 75, 156, 149},                     // 143 left: the bottom gives 7
        {300, 75, 156, 69},  {250, 75, 156, 66}, // never below its own minimum
    };
    for (const Case& c : cases)
        EXPECT_EQ(BottomAfterShrink(c.client, c.top, c.bottom), c.expected) << c.client;
}

/*
 * Checks the main window's side-effect-free rules with fixed inputs and exact results, and shows
 * no window. Tiling tests pass each frame with its current rectangle and its limits and compare
 * the rectangles that come back. Option storage goes through two lambdas over a QMap, so reading
 * and writing are only name and text pairs. FakeList stands in for a navigated table: it keeps a
 * row count and a 1-based cursor that tests can set directly and read after each button runs.
 */
#include "core/shell/MainRules.h"
#include "core/base/AppContext.h"
#include "core/base/LocaleFormats.h"
#include "core/base/ProgramOptions.h"
#include "core/shell/DBNavRules.h"

#include <QMap>
#include <gtest/gtest.h>

// With the range 0..1, every out-of-range or empty text gives 0, not the nearer end ("5" gives 0,
// not 1). Text that is not a whole number throws EConvertError.
TEST(ClampedIndex, Table) {
    struct Case {
        const char* text;
        int expected;
    };
    for (const Case& c :
         {Case{"", 0}, Case{"0", 0}, Case{"1", 1}, Case{"5", 0}, Case{"-1", 0}, Case{"2", 0}}) {
        EXPECT_EQ(ClampedIndex(QString::fromLatin1(c.text), 0, 1), c.expected) << c.text;
    }
    EXPECT_EQ(ClampedIndex("7", 3, 9), 7);
    EXPECT_THROW(ClampedIndex("1x", 0, 1), EConvertError);
    EXPECT_THROW(ClampedIndex("abc", 0, 1), EConvertError);
}

TEST(FirstShowPosition, CentresOrOffsetsPerAxis) {
    const QRect main(10, 20, 800, 600);
    EXPECT_EQ(FirstShowPosition(main, QSize(200, 100)), QPoint(10 + 300, 20 + 250));
    // A form wider than the main area is not centred on that axis: x becomes 10 + 100 = 110, while
    // y still centres to 20 + 250 = 270.
    EXPECT_EQ(FirstShowPosition(main, QSize(900, 100)), QPoint(110, 270));
    // Likewise a taller form gets y = 20 + 150 = 170 while x centres, so each axis is decided on
    // its own.
    EXPECT_EQ(FirstShowPosition(main, QSize(200, 700)), QPoint(310, 170));
    // (800 − 201) / 2 = 299.5 truncates to 299, so x = 309; (600 − 101) / 2 truncates to 249, so y
    // = 269.
    EXPECT_EQ(FirstShowPosition(main, QSize(201, 101)), QPoint(309, 269)); // truncates
}

TEST(StandardTiling, SplitsAreaAndLastTakesRemainder) {
    // 601 / 2 = 300 rows each, and the row left over goes to the last tile, which starts at y =
    // 300 and is 301 high.
    const auto h = StandardTileHorizontal(QSize(800, 601), 2);
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0], QRect(0, 0, 800, 300));
    EXPECT_EQ(h[1], QRect(0, 300, 800, 301));
    const auto v = StandardTileVertical(QSize(801, 600), 2);
    EXPECT_EQ(v[0], QRect(0, 0, 400, 600));
    EXPECT_EQ(v[1], QRect(400, 0, 401, 600));
    // A count of zero yields no tiles at all.
    EXPECT_TRUE(StandardTileVertical(QSize(10, 10), 0).empty());
}

TEST(AdaptedTiling, Horizontal) {
    // Frames as a standard tiling left them; L has a 30-pixel frame overhead.
    struct Case {
        const char* name;
        QSize area;
        QRect l, d;
        int lMin, dMin;
        QRect expectL, expectD;
    };
    // The last case pins a strict boundary: with A = 480 = 350 + 30 + 100, L does not take the
    // remaining 130; both fall back to their minimum of 100 and are stacked from the top.
    const Case cases[] = {
        {"fits", QSize(800, 600), QRect(0, 0, 800, 250), QRect(0, 250, 800, 350), 100, 100,
         QRect(0, 0, 800, 250), QRect(0, 250, 800, 350)},
        {"L takes the rest, L above", QSize(800, 500), QRect(0, 0, 800, 250),
         QRect(0, 250, 800, 350), 100, 100, QRect(0, 0, 800, 150), QRect(0, 150, 800, 350)},
        {"L takes the rest, D above", QSize(800, 500), QRect(0, 350, 800, 250),
         QRect(0, 0, 800, 350), 100, 100, QRect(0, 350, 800, 150), QRect(0, 0, 800, 350)},
        {"too low: both at their minimum, stacked", QSize(800, 300), QRect(0, 0, 800, 250),
         QRect(0, 250, 800, 350), 120, 150, QRect(0, 0, 800, 120), QRect(0, 120, 800, 150)},
        {"boundary: A equals D + frame + min", QSize(800, 480), QRect(0, 0, 800, 250),
         QRect(0, 250, 800, 350), 100, 100, QRect(0, 0, 800, 100), QRect(0, 100, 800, 100)},
    };
    for (const Case& c : cases) {
        // Each side is given as its current frame, that frame's height less the 30-pixel overhead,
        // the value 50 and its minimum height.
        const auto r = AdaptedTileHorizontal(c.area, {c.l, c.l.height() - 30, 50, c.lMin},
                                             {c.d, c.d.height() - 30, 50, c.dMin});
        EXPECT_EQ(r[0], c.expectL) << c.name;
        EXPECT_EQ(r[1], c.expectD) << c.name;
    }
}

TEST(AdaptedTiling, Vertical) {
    // Here the third field acts as the minimum width: 300 + 500 fill the 800-wide area exactly, so
    // both frames stay.
    const auto take = AdaptedTileVertical(QSize(800, 600), {QRect(0, 0, 300, 600), 570, 200, 50},
                                          {QRect(300, 0, 500, 600), 570, 240, 50});
    EXPECT_EQ(take[0], QRect(0, 0, 300, 600));
    EXPECT_EQ(take[1], QRect(300, 0, 500, 600));
    // D on the left keeps its 600, and L takes the remaining 900 − 600 = 300 and moves to x = 600.
    const auto dLeft = AdaptedTileVertical(QSize(900, 600), {QRect(500, 0, 400, 600), 570, 200, 50},
                                           {QRect(0, 0, 600, 600), 570, 240, 50});
    EXPECT_EQ(dLeft[0], QRect(600, 0, 300, 600));
    EXPECT_EQ(dLeft[1], QRect(0, 0, 600, 600));
    // 500 + 220 exceeds 700, so each frame falls to its minimum width, 220 and 240, placed side by
    // side from x = 0.
    const auto tooNarrow =
        AdaptedTileVertical(QSize(700, 600), {QRect(0, 0, 200, 600), 570, 220, 50},
                            {QRect(200, 0, 500, 600), 570, 240, 50});
    EXPECT_EQ(tooNarrow[0], QRect(0, 0, 220, 600));
    EXPECT_EQ(tooNarrow[1], QRect(220, 0, 240, 600));
}

// The number is divided by 10000 and printed with four decimals even when they are zero: 20301
// gives 2.0301 and 30000 gives 3.0000.
TEST(AboutVersionText, FourDecimalsWithTheLocaleSeparator) {
    LocaleFormats point;
    point.DecimalSeparator = '.';
    {
        // The first context ends before the second is made, so only one context is alive when each
        // text is built.
        TAppContext context;
        context.Locale = point;
        EXPECT_EQ(AboutVersionText(20301), "Version 2.0301");
        EXPECT_EQ(AboutVersionText(30000), "Version 3.0000");
    }
    LocaleFormats comma;
    comma.DecimalSeparator = ',';
    // The thousands separator is set but must not show up: 2,0301 has no grouping.
    comma.ThousandSeparator = '.';
    TAppContext context;
    context.Locale = comma;
    EXPECT_EQ(AboutVersionText(20301), "Version 2,0301");
}

TEST(FirstNotMaximized, SwapsAndStops) {
    // The result is the index of the first false entry, or −1 when every entry is true or the list
    // is empty.
    EXPECT_EQ(FirstNotMaximized({true, false}), 1);
    EXPECT_EQ(FirstNotMaximized({false, false}), 0);
    EXPECT_EQ(FirstNotMaximized({true, true}), -1);
    EXPECT_EQ(FirstNotMaximized({}), -1);
}

TEST(ViewChoices, CursorBackgroundAndExclusivePictures) {
    TViewChoices v;
    v.CursorLine = v.CursorCross = true;
    // Line takes precedence over Cross and clears the other cursor flags, so only one stays
    // checked.
    EXPECT_EQ(ResolveCursor(v), cfLine);
    EXPECT_FALSE(v.CursorCross);
    EXPECT_FALSE(v.CursorDiver);
    v.CursorLine = false;
    v.CursorCross = true;
    EXPECT_EQ(ResolveCursor(v), cfCross);
    EXPECT_FALSE(v.CursorDiver);
    v.CursorCross = false;
    // With no cursor checked, Diver is the fallback and its flag is set, so one cursor is always
    // checked afterwards.
    EXPECT_EQ(ResolveCursor(v), cfDiver);
    EXPECT_TRUE(v.CursorDiver);

    v.Background = {false, true, true};
    // The first checked background wins (index 1 here) and later ones are cleared.
    EXPECT_EQ(ResolveBackground(v), 1);
    EXPECT_EQ(v.Background, (std::array<bool, 3>{false, true, false}));
    v.Background = {false, false, false};
    // With no background checked, the result falls back to index 2.
    EXPECT_EQ(ResolveBackground(v), 2);

    v.ViewFish = true;
    // Pictures and fish exclude each other: turning one on clears the other, and toggling fish off
    // again leaves both off.
    TogglePictures(v);
    EXPECT_TRUE(v.ViewPictures);
    EXPECT_FALSE(v.ViewFish);
    ToggleFish(v);
    EXPECT_TRUE(v.ViewFish);
    EXPECT_FALSE(v.ViewPictures);
    ToggleFish(v);
    EXPECT_FALSE(v.ViewFish);
    EXPECT_FALSE(v.ViewPictures);

    EXPECT_EQ(TraceCommandsEnabled(tcWorkLoad), (std::array<bool, 3>{true, false, true}));
}

TEST(ProgramOptionsStorage, RoundTripAndDamagedValues) {
    QMap<QString, QString> stored;
    const auto read = [&](const QString& n) { return stored.value(n); };
    // A missing name reads as an empty text, and all-empty texts must give the default options.
    EXPECT_EQ(ReadProgramOptions(read), TProgramOptions{}); // first start: defaults

    TProgramOptions o;
    o.AlarmAscent = false;
    o.CheckBoxGenStop = true;
    o.UpDownMax = 7;
    // Each option is written under its control's name with a suffix: booleans as "True" or
    // "False", the spinner as a decimal number.
    WriteProgramOptions(o, [&](const QString& n, const QString& t) { stored[n] = t; });
    EXPECT_EQ(stored.value("AlarmAscent_Checked"), "False");
    EXPECT_EQ(stored.value("CheckBoxGenStop_Checked"), "True");
    EXPECT_EQ(stored.value("UpDownMax_Position"), "7");
    EXPECT_EQ(ReadProgramOptions(read), o);

    // Lower-case "false" is not recognised, so AlarmAscent reads as true again; 5000 is clamped
    // down to 999.
    stored["AlarmAscent_Checked"] = "false"; // only "False" counts
    stored["UpDownMax_Position"] = "5000";
    const TProgramOptions r = ReadProgramOptions(read);
    EXPECT_TRUE(r.AlarmAscent);
    EXPECT_EQ(r.UpDownMax, 999);
    // An empty edit becomes "1" when it is left, and a valid number is kept as typed.
    EXPECT_EQ(EditMaxTextOnExit(""), "1");
    EXPECT_EQ(EditMaxTextOnExit("12"), "12");
}

// The spinner takes a text of digits, clamped; a paste of anything else is no number.
TEST(ProgramOptionsRules, SpinnerNumberTakesDigitsOnly) {
    const struct {
        const char* text;
        std::optional<int> number;
    } cases[] = {{"7", 7},
                 {" 12 ", 12},
                 {"0", 1},
                 {"5000", 999},
                 {"12345678901234567890", 999},
                 {"-5", std::nullopt},
                 {"1e3", std::nullopt},
                 {"Rain", std::nullopt},
                 {"", std::nullopt},
                 {"4\n2", std::nullopt},
                 {"\u0663", std::nullopt}};
    // Surrounding blanks are trimmed, and values clamp to 1..999 even for a 20-digit text beyond
    // int. A sign, an exponent, letters, empty text, an inner newline or a non-Latin digit give no
    // number.
    for (const auto& c : cases)
        EXPECT_EQ(SpinnerNumber(QString::fromUtf8(c.text), 1, 999), c.number) << c.text;
    EXPECT_TRUE(EditMaxRefusal("Rain").startsWith("Generate maximum of: Rain"));
}

namespace {
// A list of n rows with a cursor; records which operation ran.
class FakeList : public TNavigatorDataset {
public:
    // The cursor is 1-based like RecNo: 1 on the first row, or 0 when the list has no rows.
    explicit FakeList(int n) : count(n), rec(n ? 1 : 0) {}
    bool Active() const override { return true; }
    int RecNo() const override { return rec; }
    int RecordCount() const override { return count; }
    bool CanModify() const override { return modifiable; }
    bool IsEmpty() const override { return count == 0; }
    void First() override { rec = count ? 1 : 0; }
    // Prior and Next stop at the ends instead of wrapping, so the cursor stays within 1..count.
    void Prior() override { rec = rec > 1 ? rec - 1 : rec; }
    void Next() override { rec = rec < count ? rec + 1 : rec; }
    void Last() override { rec = count; }
    void Insert() override {}
    // Delete only counts its calls, so a test can tell whether a delete got through.
    void Delete() override { deleted++; }
    void Edit() override {}
    void Post() override {}
    void Cancel() override {}
    void Refresh() override {}
    int count;
    int rec;
    bool modifiable = true;
    int deleted = 0;
};
} // namespace

TEST(Navigator, EnablingAtEndsInBothOrders) {
    struct Case {
        int rows, rec;
        bool orderDir;
        bool firstPrior, nextLast;
    };
    // With orderDir set the ends swap: on row 1, First and Prior are enabled and Next and Last are
    // not. A single row disables all four in either order.
    for (const Case& c : {Case{5, 1, false, false, true}, Case{5, 5, false, true, false},
                          Case{5, 1, true, true, false}, Case{5, 5, true, false, true},
                          Case{5, 3, true, true, true}, Case{1, 1, false, false, false}}) {
        FakeList l(c.rows);
        l.rec = c.rec;
        const auto s = NavigatorButtonStates(true, &l, c.orderDir);
        EXPECT_EQ(s[nbFirst], c.firstPrior) << c.rows << "/" << c.rec << "/" << c.orderDir;
        EXPECT_EQ(s[nbPrior], c.firstPrior);
        EXPECT_EQ(s[nbNext], c.nextLast);
        EXPECT_EQ(s[nbLast], c.nextLast);
        EXPECT_TRUE(s[nbDelete]);
    }
    // An empty list disables moving and deleting.
    FakeList empty(0);
    auto s = NavigatorButtonStates(true, &empty, false);
    EXPECT_FALSE(s[nbFirst] || s[nbPrior] || s[nbNext] || s[nbLast] || s[nbDelete]);
    FakeList one(1);
    one.modifiable = false;
    // A list that cannot be modified disables Delete.
    EXPECT_FALSE(NavigatorButtonStates(true, &one, false)[nbDelete]);
    FakeList five(5);
    five.rec = 3;
    // A disabled navigator disables the buttons even with a usable list; a null dataset disables
    // Next.
    s = NavigatorButtonStates(false, &five, false); // disabled navigator
    EXPECT_FALSE(s[nbFirst] || s[nbNext] || s[nbDelete]);
    EXPECT_FALSE(NavigatorButtonStates(true, nullptr, false)[nbNext]);
}

TEST(Navigator, ButtonsSwapEndsWithOrderDir) {
    FakeList l(5);
    l.rec = 3;
    const auto never = [] { return false; };
    // With orderDir true each button makes its mirror move: Next goes from 3 back to 2, Prior from
    // 2 to 3, First to row 5 and Last to row 1.
    ExecuteNavigatorButton(l, nbNext, true, false, never);
    EXPECT_EQ(l.rec, 2);
    ExecuteNavigatorButton(l, nbPrior, true, false, never);
    EXPECT_EQ(l.rec, 3);
    ExecuteNavigatorButton(l, nbFirst, true, false, never);
    EXPECT_EQ(l.rec, 5);
    ExecuteNavigatorButton(l, nbLast, true, false, never);
    EXPECT_EQ(l.rec, 1);
    // With orderDir false, Last goes to the real last row, 5.
    ExecuteNavigatorButton(l, nbLast, false, false, never);
    EXPECT_EQ(l.rec, 5);
    // With the fourth argument true, the delete runs only when the callback returns true: the
    // first call is refused and the second deletes once.
    ExecuteNavigatorButton(l, nbDelete, false, true, never);
    EXPECT_EQ(l.deleted, 0);
    ExecuteNavigatorButton(l, nbDelete, false, true, [] { return true; });
    EXPECT_EQ(l.deleted, 1);
}

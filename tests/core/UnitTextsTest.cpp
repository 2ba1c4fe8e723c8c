/*
 * Tests the unit texts of the fixture's current context: day fractions turned into hours and
 * minutes, lengths and depths in metres or feet, numbers pulled out of free text, and geographic
 * coordinates written, read back and split into pairs. Settings such as FContext.Units.LengthUnit
 * and CoordinateFormat are changed in the middle of a test, so each expectation depends on the
 * settings made above it. Coordinates are read in two ways: ParseCoordinate is lenient and gives 0
 * for unreadable text, while ReadCoordinate is strict and gives no value at all.
 */
#include "core/units/UnitTexts.h"
#include "core/base/AppContext.h"

#include "support/QtPrinters.h"
#include "support/UnitsFixture.h"

namespace {

using UnitTexts = UnitsTest;

// Days are multiplied by 1440 to get minutes: 0.0625 days is 90 minutes, shown as " 1:30", and as
// " 2:00" in whole hours because any started minute adds an hour. Hours are padded to two
// characters, so 100 hours and more simply take more room.
TEST_F(UnitTexts, HoursAndMinutes) {
    struct Case {
        double days;
        const char* hoursMinutes;
        const char* wholeHours;
    } const cases[] = {
        {0.0625, " 1:30", " 2:00"},                 // 1.5 hours
        {59.6 / 1440, " 1:00", " 1:00"},            // rounds up to the hour
        {(12 * 60 + 1) / 1440.0, "12:01", "13:00"}, // a started minute is a further hour
        {0.5, "12:00", "12:00"},
        {0, " 0:00", " 0:00"},
        {(100 * 60 + 5) / 1440.0, "100:05", "101:00"},
        // Averages on a half minute, as the engine computes them, round up.
        {(45 / 1440.0 + 60 / 1440.0) / 2, " 0:53", " 1:00"},
        {(60 / 1440.0 + 1 / 1440.0) / 2, " 0:31", " 1:00"},
        {29.49 / 1440, " 0:29", " 1:00"},
    };
    // Each case checks both texts built from the same day value, so the two roundings can be
    // compared: 29.49 minutes gives " 0:29" but still a whole hour.
    for (const Case& c : cases) {
        EXPECT_EQ(FormatHoursMinutes(c.days), c.hoursMinutes) << c.days;
        EXPECT_EQ(FormatWholeHours(c.days), c.wholeHours) << c.days;
    }
}

// In metres one decimal is kept, and 10.25 rounds up to 10.3. With the second argument true, a
// depth is cut down instead: 10.25 m shows as 10.0 m, and 10 m, which is 32.81 ft, shows as 32 ft
// rather than 33.
TEST_F(UnitTexts, LengthAndDepth) {
    EXPECT_EQ(FormatLengthText(10.25), "10.3 m");
    EXPECT_EQ(FormatLengthText(0.04), "0.0 m");
    EXPECT_EQ(FormatDepthText(10.25, false), "10.3 m");
    EXPECT_EQ(FormatDepthText(10.25, true), "10.0 m");
    // From here on lengths are in feet and shown as whole numbers: 10 / 0.3048 = 32.81, which
    // rounds to 33.
    FContext.Units.LengthUnit = 1;
    EXPECT_EQ(FormatLengthText(10), "33 ft");
    EXPECT_EQ(FormatLengthText(0.3048 * 2.5), "3 ft"); // floor(x + 0.5)
    EXPECT_EQ(FormatDepthText(10, true), "32 ft");
}

// ExtractNumber reads the first number it finds and accepts a comma as the decimal mark. A
// blank-separated word in front is skipped, but "ca." gives 0. A second mark ends the number, so
// "1.2.3" gives 1.2. A sign counts only directly before the digits, which is why "--3" and "5-"
// give 0.
TEST_F(UnitTexts, Numbers) {
    struct Case {
        const char* text;
        double value;
    } const cases[] = {
        {"12.5", 12.5}, {"12,5 m", 12.5}, {"ca 3.5 bar", 3.5}, {"ca. 3.5 bar", 0},
        {"-4", -4},     {"+7", 7},        {"1.2.3", 1.2},      {"abc", 0},
        {"", 0},        {"5-", 0},        {"--3", 0},          {"32 %", 32},
        {".5", 0.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ExtractNumber(c.text), c.value) << c.text;
    // The exponent stays part of the number, while the unit and the punctuation after it are
    // dropped.
    EXPECT_EQ(NormalizeDecimalText("1.5e-3 bar!"), "1.5e-3");
}

TEST_F(UnitTexts, NumbersWithDecimalComma) {
    // Copies the pinned locale and changes only the decimal mark, so everything else stays as the
    // other tests expect.
    LocaleFormats comma = pinnedLocale();
    comma.DecimalSeparator = ',';
    // The local context becomes the current one until the end of the test, so its comma locale is
    // used by the calls below. Both marks are still read, but the normalized text and the
    // formatted length use the comma.
    TAppContext pin;
    pin.Locale = comma;
    EXPECT_DOUBLE_EQ(ExtractNumber("12.5"), 12.5);
    EXPECT_DOUBLE_EQ(ExtractNumber("12,5"), 12.5);
    EXPECT_EQ(NormalizeDecimalText("1.5 kg"), "1,5");
    EXPECT_EQ(FormatLengthText(3), "3,0 m");
}

// Format 0 gives degrees and minutes with three decimals: 0.51 × 60 = 30.6, so 47.51 becomes
// 47°30.600'. Format 1 adds seconds: for 12.3456789, 0.3456789 × 60 = 20.74', and 0.74 × 60 =
// 44.44".
TEST_F(UnitTexts, FormatCoordinate) {
    struct Case {
        double degrees;
        std::uint8_t format;
        const char* text;
    } const cases[] = {
        {47.5, 0, "47°30.000'"},     {47.51, 0, "47°30.600'"},    {-8.25, 0, "-8°15.000'"},
        {-0.5, 0, "-0°30.000'"}, // keeps its sign between -1 and 0
        {47.51, 1, "47°30'36.00\""}, {-0.25, 1, "-0°15'00.00\""}, {12.3456789, 1, "12°20'44.44\""},
    };
    for (const Case& c : cases) {
        FContext.Units.CoordinateFormat = c.format;
        EXPECT_EQ(FormatCoordinate(c.degrees), QString::fromUtf8(c.text)) << c.degrees;
    }
}

// 47°30'36 is 47 + 0.5 + 0.01 = 47.51. S or W makes the value negative, whether it comes first or
// last. A comma or ´ is accepted inside the minutes, and text that cannot be read gives 0.
TEST_F(UnitTexts, ParseCoordinate) {
    struct Case {
        const char* text;
        double degrees;
    } const cases[] = {
        {"N 47° 30' 36", 47.51},
        {"N 47° 30' 36\"", 47.51},
        {"S 47°30'", -47.5},
        {"-47°30'", -47.5},
        {"47.25", 47.25},
        {"47°30' S", -47.5}, // a trailing hemisphere letter applies
        {"8°15' W", -8.25},
        {"47°30' N", 47.5},
        {"W8.5", -8.5},
        {"47°30,5", 47 + 30.5 / 60},
        {"47°30´15", 47 + 30 / 60.0 + 15 / 3600.0},
        {"-0°30.000'", -0.5}, // typed back with its sign
        {"", 0},
        {"abc", 0},
        {"47°x'", 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ParseCoordinate(QString::fromUtf8(c.text)), c.degrees, 1e-12) << c.text;
}

// The axis decides which hemisphere letters are allowed: E is refused for a latitude and N for a
// longitude, while Any accepts W.
TEST_F(UnitTexts, ReadCoordinate) {
    using A = TCoordinateAxis;
    // 47 + 6/60 = 47.1, so 47°06' and the decimal 47.1 read as the same value.
    const double d4706 = 47 + 6 / 60.0;
    struct Case {
        const char* text;
        A axis;
        // Run-together digits are split into degrees and minutes: "4706'" is 47°06' and
        // "00830.000'" is 8°30'. Minutes or seconds of 60 or more are refused, and so are a sign
        // combined with a letter and two letters together.
        std::optional<double> degrees; // none: not a position
    } const cases[] = {
        // decimal degrees
        {"47.1", A::Latitude, 47.1},
        {"47,1", A::Latitude, 47.1},
        {"-47.1", A::Latitude, -47.1},
        {"+47.1", A::Latitude, 47.1},
        {"47.1°", A::Latitude, 47.1},
        {"4706", A::Latitude, 4706}, // a number, left to the range to refuse
        // degrees and minutes, with and without the degree sign
        {"47°06.000'", A::Latitude, d4706},
        {"47°06.000", A::Latitude, d4706},
        {"47° 06.000'", A::Latitude, d4706},
        {"47º06'", A::Latitude, d4706},
        {"47 06.000'", A::Latitude, d4706},
        {"47 06.000", A::Latitude, d4706},
        {"47 6", A::Latitude, d4706},
        {"4706.000'", A::Latitude, d4706},
        {"4706'", A::Latitude, d4706},
        {"00830.000'", A::Longitude, 8.5},
        {"47°06,000'", A::Latitude, d4706},
        {"-0°30.000'", A::Latitude, -0.5},
        // with seconds
        {"47°06'30\"", A::Latitude, d4706 + 30 / 3600.0},
        {"47°06'30.00\"", A::Latitude, d4706 + 30 / 3600.0},
        {"47 06 30", A::Latitude, d4706 + 30 / 3600.0},
        {"47 06' 30''", A::Latitude, d4706 + 30 / 3600.0},
        {"4706'30\"", A::Latitude, d4706 + 30 / 3600.0},
        // hemisphere letters, before or after, either case
        {"N 47°06.000'", A::Latitude, d4706},
        {"S 47°06.000'", A::Latitude, -d4706},
        {"47°06.000' S", A::Latitude, -d4706},
        {"47 06.000 s", A::Latitude, -d4706},
        {"s47.1", A::Latitude, -47.1},
        {"8°30' W", A::Longitude, -8.5},
        {"e 8 30", A::Longitude, 8.5},
        {"W8.5", A::Any, -8.5},
        // not a position
        {"", A::Latitude, std::nullopt},
        {"abc", A::Latitude, std::nullopt},
        {"47d06", A::Latitude, std::nullopt},
        {"47°x'", A::Latitude, std::nullopt},
        {"47°61'", A::Latitude, std::nullopt},
        {"4761.0'", A::Latitude, std::nullopt},
        {"47°06'60\"", A::Latitude, std::nullopt},
        {"47.5°30'", A::Latitude, std::nullopt}, // a fraction before the last part
        {"47 06 30 10", A::Latitude, std::nullopt},
        {"47'06°", A::Latitude, std::nullopt},
        {"S -47", A::Latitude, std::nullopt},
        {"N 47 S", A::Latitude, std::nullopt},
        {"47°06' E", A::Latitude, std::nullopt},
        {"8°30' N", A::Longitude, std::nullopt},
        {"47..1", A::Latitude, std::nullopt},
        {"--47", A::Latitude, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> read = ReadCoordinate(QString::fromUtf8(c.text), c.axis);
        ASSERT_EQ(read.has_value(), c.degrees.has_value());
        if (read) {
            EXPECT_NEAR(*read, *c.degrees, 1e-12);
        }
    }
}

// Each value must survive a format-then-parse round trip within 1e-4 degrees. Three decimals of a
// minute is about 1.7e-5 degrees, so even -0.001 keeps its sign and size.
TEST_F(UnitTexts, CoordinatesRoundTrip) {
    for (std::uint8_t format : {0, 1}) {
        FContext.Units.CoordinateFormat = format;
        for (double x : {47.5, -0.75, -0.001, 0.0, 179.99, -33.8568})
            EXPECT_NEAR(ParseCoordinate(FormatCoordinate(x)), x, 1e-4) << x;
    }
}

// A pair is split at a second hemisphere letter, a slash or a semicolon, and both parts are
// trimmed. A single value leaves Second empty, and "N/A" stays in one piece.
TEST_F(UnitTexts, SplitCoordinatePair) {
    struct Case {
        const char* text;
        const char* first;
        const char* second;
    } const cases[] = {
        {"N 47°30' E 8°15'", "N 47°30'", "E 8°15'"},
        {"47.5/8.25", "47.5", "8.25"},
        {"47.5; 8.25", "47.5", "8.25"},
        {" 47.5 ", "47.5", ""},
        {"N/A", "N/A", ""},
        {"x ", "x", ""},
    };
    for (const Case& c : cases) {
        const CoordinatePair p = SplitCoordinatePair(QString::fromUtf8(c.text));
        EXPECT_EQ(p.First, QString::fromUtf8(c.first)) << c.text;
        EXPECT_EQ(p.Second, QString::fromUtf8(c.second)) << c.text;
    }
}

} // namespace

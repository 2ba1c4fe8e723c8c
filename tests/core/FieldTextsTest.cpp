/*
 * Tests the text handlers behind bound fields. Display handlers turn a stored value into text in
 * the user's units, with "---" or an empty text for a value not set. Entry handlers read typed
 * text back into the stored value or refuse it; the text may hold numbers with locale marks and
 * grouping, units, durations, times, dates or coordinates. FieldTextBindings maps a table and
 * column to one display and one entry handler, which DisplayText and EntryValue dispatch on,
 * passing a row reader to handlers that need another column. Units and locale come from the
 * fixture's context or from a TAppContext pinned in a test.
 */
#include "core/units/FieldTexts.h"
#include "core/base/AppContext.h"

#include "core/units/ColumnRanges.h"
#include "core/units/TankVolume.h"
#include "core/units/UnitTexts.h"
#include "platform/dialogs/Prompts.h"
#include "platform/time/DateText.h"
#include "support/QtPrinters.h"
#include "support/UnitsFixture.h"

#include <QDate>

#include <cmath>

namespace {

using FieldTexts = UnitsTest;

// Days counted from 30 December 1899, the day 0 of the stored dates. For example, 1 March 1912
// gives 2 + 4382 + 60 = 4444, and dates before day 0 are negative.
double day(int y, int m, int d) {
    return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}

// Stored values are days for times, metres, bar, °C, percent and kg. For example, GetTime(0.0625)
// is 0.0625 × 1440 = 90 minutes, shown " 1:30", and GetNoFly(0.5) is half a day, shown "12:00".
// Some special values show a mark instead of a number: −10000 and −1 as times, −199 and below as
// temperatures, 65.535 or a value as small as 0.05 as bar, and −9999 as the no-stop value.
TEST_F(FieldTexts, DisplayHandlersMetric) {
    // The expected text is kept as UTF-8 bytes and converted in the loop, since several hold the
    // degree sign.
    struct Case {
        QString text;
        const char* expected;
    } const cases[] = {
        {GetTime(-10000), "RESET"},
        {GetTime(-1), "---"},
        {GetTime(0.0625), " 1:30"},
        {GetTim2(45.5 / 1440), "46"},
        {GetNoFly(-0.5), "---"},
        {GetNoFly(0.5), "12:00"},
        {GetDepth(10.25, 0x00100000), "10.0 m"},
        {GetDepth(10.25, 0), "10.3 m"},
        {GetDepth(0, 0), "---"},
        {GetAvgHR(0), "---"},
        {GetAvgHR(72), "72"},
        {GetLength(0), "---"},
        {GetLength(18.44), "18.4 m"},
        {GetMOD(600), "---"},
        {GetMOD(0), "---"},
        {GetMOD(56.2), "56.2 m"},
        {GetLengthCm(35.5), "36 cm"},
        {GetSpeed(0.25), "0.3 m/s"},
        {GetP(199.6), "200 bar"},
        {GetP(0), "---"}, // no pressure was recorded
        {GetP(-3), "---"},
        {GetT(21.25), "21.2 °C"}, // half to even
        {GetT(-5), "-5.0 °C"},
        {GetT(-198.9), "-198.9 °C"},
        {GetT(-199), "---"}, // the mark of a temperature not measured
        {GetT(-273), "---"},
        {GetWeight(6.5), "6.500 kg"},
        {GetWeightTons(2500), "3 tons"},
        {GetPercent(0.5), "---"},
        {GetPercent(32), "32 %"},
        {GetPercent(32.5), "32.5 %"},
        {GetBar(65.535), "---"},
        {GetBar(double(65.535f)), "---"}, // the marker after a single-precision copy
        {GetBar(0.05), "---"},
        {GetBar(1.4), "1.40 bar"},
        {GetNostopDeco(-9999), "---"},
        {GetNostopDeco(-3), "-3"},
        {GetMBLevel(-1), "---"},
        {GetMBLevel(2), "2"},
        {GetWaterType(2), "Salt water"},
        {GetWaterType(0), ""},
        {GetPieces(0), "0 pieces"},
        {GetPieces(1), "1 piece"},
        {GetHigherThan0(0), "---"},
        {GetHigherThan0(3), "3"},
        {GetPositive(-1), "---"},
        {GetPositive(0), "0"},
        {AltitudeGetText(1), "850m ... 1650m"},
        {AltitudeGetText(6), ""},
        {GetDateYear(day(1912, 3, 1), "d.M.yyyy"), "1.3.1912"},
        {GetDateYear(-693594, "d.M.yyyy"), ""},
        // Before 30 December 1899 the whole part still names the day (a wreck built in 1897).
        {GetDateYear(-1000.25, "d.M.yyyy"), "4.4.1897"},
    };
    // With the Mode bit 0x00100000 given, GetDepth shows 10.25 as "10.0 m", and without it as
    // "10.3 m". GetWeightTons(2500) shows 2.5 tons as "3". GetDateYear(-1000.25) uses −1000, 4
    // April 1897, and not −1001, so a fraction before day 0 does not move the date back a day.
    for (const Case& c : cases)
        EXPECT_EQ(c.text, QString::fromUtf8(c.expected));
}

TEST_F(FieldTexts, DisplayHandlersImperial) {
    // Imperial conversions: 10 m / 0.3048 = 32.8 is shown "33 ft". 200 bar × 14.5038 = 2900.75 is
    // shown "2901 psi". 10 kg / 0.45359237 = 22.046 is shown "22.05 lbs". 2,000,000 kg / 907.18474
    // = 2204.6 is shown "2205 tons".
    setUnits(1);
    EXPECT_EQ(GetLength(10), "33 ft");
    // With that Mode bit the depth shows 32 ft, not the 33 ft of a plain length.
    EXPECT_EQ(GetDepth(10, 0x00100000), "32 ft");
    EXPECT_EQ(GetLengthCm(30), "12 inch");
    EXPECT_EQ(GetSpeed(0.3048), "1.0 ft/s");
    EXPECT_EQ(GetP(200), "2901 psi");
    EXPECT_EQ(GetP(0), "---");
    EXPECT_EQ(GetT(20), QString::fromUtf8("68.0 °F"));
    EXPECT_EQ(GetT(-199), "---");
    EXPECT_EQ(GetWeight(10), "22.05 lbs");
    EXPECT_EQ(GetWeightTons(2000000), "2205 tons");
    EXPECT_EQ(GetBar(1.4), "1.40 bar"); // bar in both settings
    EXPECT_EQ(AltitudeGetText(4), ">13100ft");
}

// A null value shows "---" in both formats, while a stored 0.0 is a real position and shows in
// full. Format 0 gives degrees and decimal minutes, and format 1 gives degrees, minutes and
// seconds; −47.5 keeps its sign, and its half degree is 30.000'.
TEST_F(FieldTexts, AnEmptyCoordinateIsNotSetAndAStoredZeroIsAPosition) {
    const FieldTextBinding* latitude = FindFieldTextBinding("Site", "Latitude");
    ASSERT_NE(latitude, nullptr);
    struct Case {
        std::uint8_t Format;
        QVariant Value;
        const char* Expected;
    } const cases[] = {
        {0, QVariant(), "---"},
        {1, QVariant(), "---"},
        {0, QVariant(0.0), "0°00.000'"},
        {1, QVariant(0.0), "0°00'00.00\""},
        {0, QVariant(-47.5), "-47°30.000'"},
    };
    // The format is read from the context at each call, so setting it between cases is enough.
    for (const Case& c : cases) {
        FContext.Units.CoordinateFormat = c.Format;
        EXPECT_EQ(DisplayText(latitude->Display, c.Value, {}), QString::fromUtf8(c.Expected))
            << int(c.Format) << c.Value.isNull();
    }
}

TEST_F(FieldTexts, TankVolumeTexts) {
    // 0.005 liter counts as no volume and shows "---".
    EXPECT_EQ(TankVolumeText(0.005, 200), "---");
    EXPECT_EQ(TankVolumeText(12, 200), "12.0 liter");
    FContext.Units.ShowFullVolume = true;
    EXPECT_EQ(TankVolumeText(12, 0), "12.0 liter"); // no pressure: water volume
    // Full volume is water volume times pressure: 12 × 200 = 2400 liter.
    EXPECT_EQ(TankVolumeText(12, 200), "2400 liter");
    FContext.Units.UseVanDerWaals = true;
    // With van der Waals, the 10 liter at 200 bar hold 2030 liter rather than the plain 10 × 200 =
    // 2000.
    EXPECT_EQ(TankVolumeText(10, 200), "2030 liter");
    setUnits(1);
    FContext.Units.UseVanDerWaals = false;
    // Imperial full volume: 11.1 × 207 = 2297.7 liter, / 28.316846592 = 81.1 cubic feet.
    EXPECT_EQ(TankVolumeText(11.1, 207), "81.1 cft");
    FContext.Units.ShowFullVolume = false;
    // Imperial water volume in cubic inches: 11.1 / 0.016387064 = 677.4, shown "677 cin".
    EXPECT_EQ(TankVolumeText(11.1, 207), "677 cin");
}

TEST_F(FieldTexts, TankVolumeEntryIsTheInverseOfItsText) {
    // Without full volume, the number typed is the water volume itself.
    EXPECT_DOUBLE_EQ(SetVolTank("12", 200), 12);
    FContext.Units.ShowFullVolume = true;
    // 2400 liter of gas at 200 bar is read back as 2400 / 200 = 12; the typed "l" matches the
    // metric unit.
    EXPECT_DOUBLE_EQ(SetVolTank("2400 l", 200), 12);
    // With no pressure the entry falls back to the water volume, as the display does.
    EXPECT_DOUBLE_EQ(SetVolTank("12", 0), 12);
    FContext.Units.UseVanDerWaals = true;
    // The van der Waals inverse of 2029.92 liter at 200 bar. The text showed this volume rounded
    // to 2030, so the entry is only compared as near 10.
    EXPECT_NEAR(SetVolTank("2029.92", 200), 10, 1e-4);
    setUnits(1);
    // Imperial full volume: stored value = water volume x 28.316846592 (as the entry rule says).
    EXPECT_NEAR(SetVolTank("80", 207), WaterVolumeFromFreeGas(80, 207) * 28.316846592, 1e-9);
    FContext.Units.ShowFullVolume = false;
    // Imperial water volume is typed in cubic inches and stored in liter, 0.016387064 liter each.
    EXPECT_NEAR(SetVolTank("677", 207), 677 * 0.016387064, 1e-12);
}

TEST_F(FieldTexts, NumberEntries) {
    // A trailing unit that matches the field's unit is dropped before the number is read.
    EXPECT_DOUBLE_EQ(SetValue("32 %"), 32);
    EXPECT_DOUBLE_EQ(SetP("200 bar"), 200);
    // The comma is a decimal mark here, since a group after it would need three digits.
    EXPECT_DOUBLE_EQ(SetLength("18,5"), 18.5);
    // Metric tons are typed as tons and stored in kilograms.
    EXPECT_DOUBLE_EQ(SetWeightTons("3"), 3000);
    EXPECT_DOUBLE_EQ(SetT("21.5"), 21.5);
    // The hemisphere letter S makes the latitude negative, and 30 minutes add half a degree.
    EXPECT_DOUBLE_EQ(SetCoordinate("S 47°30'"), -47.5);
    setUnits(1);
    // Imperial current is typed in ft/s: 1 × 0.3048 m/s.
    EXPECT_DOUBLE_EQ(SetCurrent("1"), 0.3048);
    // 2900.75 psi / 14.5037737730209215165 is 199.9998 bar, so near 200 only within the rounding
    // of the typed number.
    EXPECT_NEAR(SetP("2900.75"), 200, 1e-3);
    EXPECT_DOUBLE_EQ(SetLength("10 ft"), 3.048);
    EXPECT_DOUBLE_EQ(SetLengthCm("10"), 25.4);
    EXPECT_DOUBLE_EQ(SetWeight("10"), 4.5359237);
    // One imperial ton is stored as 907.18474 kg.
    EXPECT_DOUBLE_EQ(SetWeightTons("1"), 907.18474);
    // (68 − 32) × 5/9 = 20 °C.
    EXPECT_DOUBLE_EQ(SetT("68"), 20);
}

// A unit typed after the number: the shown one is taken, the other of the same quantity is
// converted, anything else leaves the field unchanged.
TEST_F(FieldTexts, AUnitTypedAfterTheNumberIsReadOrRefused) {
    // The row reader answers nothing, so none of these handlers depends on another column.
    const auto none = [](const QString&) { return QVariant(); };
    struct Case {
        std::uint8_t units; // 0 metric, 1 imperial shown
        EntryHandler handler;
        const char* text;
        std::optional<double> stored; // none: refused, the field keeps its value
    } const cases[] = {
        {0, EntryHandler::SetLength, "60 ft", 18.288},
        {0, EntryHandler::SetLength, "60ft", 18.288},
        {0, EntryHandler::SetLength, "1500 ft", 457.2},
        {0, EntryHandler::SetLength, "60 m", 60},
        {0, EntryHandler::SetLength, "60m", 60},
        {0, EntryHandler::SetLength, "  60  ", 60},
        {0, EntryHandler::SetLength, "18,5", 18.5},
        {0, EntryHandler::SetLength, "", 0},
        {0, EntryHandler::SetLength, "3 bar", std::nullopt},
        {0, EntryHandler::SetLength, "20 °F", std::nullopt},
        {0, EntryHandler::SetLength, "abc", std::nullopt},
        {0, EntryHandler::SetLength, "1e39", std::nullopt},
        {0, EntryHandler::SetLength, "6\n0", std::nullopt},
        {0, EntryHandler::SetLength, "1 2", std::nullopt},
        {1, EntryHandler::SetLength, "10 m", 10},
        {1, EntryHandler::SetLength, "10 ft", 3.048},
        {0, EntryHandler::SetT, "20 °F", (20 - 32) * 5.0 / 9},
        {0, EntryHandler::SetT, "20°C", 20},
        {0, EntryHandler::SetT, "20 C", 20},
        {0, EntryHandler::SetT, "20 m", std::nullopt},
        {1, EntryHandler::SetT, "20 °C", 20},
        {1, EntryHandler::SetT, "68 °F", 20},
        {0, EntryHandler::SetP, "3 bar", 3},
        {0, EntryHandler::SetP, "145.037737730209215165 psi", 10},
        {0, EntryHandler::SetP, "3 ft", std::nullopt},
        {1, EntryHandler::SetP, "10 bar", 10},
        {0, EntryHandler::SetWeight, "10 lbs", 4.5359237},
        {0, EntryHandler::SetWeight, "10 kg", 10},
        {0, EntryHandler::SetWeight, "10 bar", std::nullopt},
        {0, EntryHandler::SetLengthCm, "10 inch", 25.4},
        {0, EntryHandler::SetLengthCm, "10 m", 1000}, // a length in any unit of lengths
        {0, EntryHandler::SetLengthCm, "10 bar", std::nullopt},
        {0, EntryHandler::SetCurrent, "1 ft/s", 0.3048},
        {0, EntryHandler::SetCurrent, "1 m", std::nullopt},
        {0, EntryHandler::SetWeightTons, "3 tons", 3000},
        {0, EntryHandler::SetWeightTons, "3 kg", std::nullopt},
        {0, EntryHandler::SetValue, "32 %", 32},
        {0, EntryHandler::SetValue, "1.4 bar", 1.4},
        {0, EntryHandler::SetValue, "32 ft", std::nullopt},
        {0, EntryHandler::SetVolTank, "12 l", 12},
        {0, EntryHandler::SetVolTank, "677 cin", 677 * 0.016387064},
        {0, EntryHandler::SetVolTank, "12 bar", std::nullopt},
    };
    // The units are set per case because EntryValue reads them at the call. In metric, "60 ft" is
    // converted to 60 × 0.3048 = 18.288 m and "1500 ft" to 457.2 m; in imperial, "10 m" is kept as
    // 10 m.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.units ? " imperial" : " metric"));
        setUnits(c.units);
        const std::optional<QVariant> v = EntryValue(c.handler, QString::fromUtf8(c.text), none);
        // A refused text gives no value at all, not a null one. "3 bar", "abc", "1e39", an inner
        // line break or two numbers all leave the field as it was.
        ASSERT_EQ(v.has_value(), c.stored.has_value());
        if (c.stored) {
            // SetLengthCm takes any length unit: "10 m" is 1000 cm and "10 inch" 25.4 cm. SetValue
            // takes % and bar but no length.
            EXPECT_NEAR(v->toDouble(), *c.stored, 1e-9);
        }
    }
}

// Digits grouped as the locale groups them ("1,500" where the decimal mark is a point) are read
// grouped; a lone mark of the other kind not followed by a group of three digits is a decimal mark;
// any other mix is refused. A grouped number is never read as a fraction.
TEST_F(FieldTexts, AGroupedNumberIsReadGroupedNeverAsAFraction) {
    const auto none = [](const QString&) { return QVariant(); };
    struct Case {
        char decimal; // the locale's decimal mark
        EntryHandler handler;
        const char* text;
        std::optional<double> stored; // none: refused, the field keeps its value
    } const cases[] = {
        {'.', EntryHandler::SetLength, "1,500", 1500},
        {'.', EntryHandler::SetLength, "1,500 ft", 457.2},
        {'.', EntryHandler::SetLength, "-1,500", -1500},
        {'.', EntryHandler::SetLength, "1,500,000", 1500000},
        {'.', EntryHandler::SetLength, "12,345.6", 12345.6},
        {'.', EntryHandler::SetLength, "1,5", 1.5},
        {'.', EntryHandler::SetLength, "1,50", 1.5},
        {'.', EntryHandler::SetLength, "1,5000", 1.5},
        {'.', EntryHandler::SetLength, "18,5", 18.5},
        {'.', EntryHandler::SetLength, "1.500", 1.5},
        {'.', EntryHandler::SetLength, "1,50,000", std::nullopt},
        {'.', EntryHandler::SetLength, "1.500,5", std::nullopt},
        {'.', EntryHandler::SetLength, "1,500,5", std::nullopt},
        {'.', EntryHandler::SetLength, "1.5.0", std::nullopt},
        {'.', EntryHandler::SetP, "3,000 psi", 3000 / 14.5037737730209215165},
        {'.', EntryHandler::SetValue, "1,500 %", 1500},
        {'.', EntryHandler::SetPieces, "1,500", 1500},
        {',', EntryHandler::SetLength, "1.500", 1500},
        {',', EntryHandler::SetT, "1.500", 1500},
        {',', EntryHandler::SetLength, "12.345,6", 12345.6},
        {',', EntryHandler::SetLength, "1,500", 1.5},
        {',', EntryHandler::SetLength, "18.5", 18.5},
        {',', EntryHandler::SetLength, "1,500.5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with the decimal mark " + c.decimal);
        // The pinned context replaces the fixture's locale for this case only and ends with the
        // iteration. Its thousands mark is always the other one of point and comma.
        TAppContext pin;
        pin.Locale = pinnedLocale();
        pin.Locale.DecimalSeparator = QChar::fromLatin1(c.decimal);
        pin.Locale.ThousandSeparator = c.decimal == '.' ? ',' : '.';
        const std::optional<QVariant> v = EntryValue(c.handler, QString::fromUtf8(c.text), none);
        // With a point as decimal mark, "1,500" has three digits after the comma, so it is grouped
        // to 1500, while "1,5", "1,50" and "1,5000" are fractions. "1,50,000" mixes group sizes
        // and "1.500,5" puts the marks in the wrong order, so both are refused.
        ASSERT_EQ(v.has_value(), c.stored.has_value()) << (v ? v->toString().toStdString() : "");
        if (c.stored) {
            EXPECT_NEAR(v->toDouble(), *c.stored, 1e-9);
        }
    }
}

// A pasted value ends in a line break, a typed one may have blanks or tabs around: every
// handler stores the value; a free text keeps what was typed.
TEST_F(FieldTexts, EntriesTakeTheValueWithoutTheBlanksAndLineBreaksAround) {
    // A default row reader; none of these handlers needs another column.
    const RowValue none;
    struct Case {
        EntryHandler handler;
        const char* text;
        double stored;
    } const cases[] = {
        {EntryHandler::SetLength, "18.5\n", 18.5},
        {EntryHandler::SetT, "\t21.5\r\n", 21.5},
        {EntryHandler::SetP, " 200 bar\n", 200},
        {EntryHandler::SetValue, "32\n", 32},
        {EntryHandler::SetIntValue, "3\n", 3},
        {EntryHandler::SetPieces, "3 pieces\n", 3},
        {EntryHandler::SetTime, "1:30\n", 90.0 / 1440},
        {EntryHandler::SetUniversalTime, "10:30\n", 10.5 / 24},
        {EntryHandler::SetDate, "2024-03-12\n", day(2024, 3, 12)},
        {EntryHandler::SetDateYear, "3/1912\n", day(1912, 3, 1)},
        {EntryHandler::SetCoordinate, "47.5\n", 47.5},
    };
    // Each listed handler must drop the blanks and line breaks around the value. Times are stored
    // as fractions of a day, so 1:30 is 90/1440 and 10:30 is 10.5/24.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.handler));
        const std::optional<QVariant> v = EntryValue(c.handler, QString::fromLatin1(c.text), none);
        ASSERT_TRUE(v.has_value());
        EXPECT_NEAR(v->toDouble(), c.stored, 1e-9);
    }
    // EntryHandler::None stores the text unchanged, blanks and line break included.
    EXPECT_EQ(EntryValue(EntryHandler::None, QStringLiteral(" a note\n"), none),
              QVariant(QStringLiteral(" a note\n")));
}

TEST_F(FieldTexts, IntegerEntries) {
    struct Case {
        const char* text;
        int intValue;
        int pieces;
    } const cases[] = {
        {"x", -1, 0},  {"-", -1, 0}, {"abc", 0, 0}, {"+5", 5, 5},         {" 12 ", 12, 12},
        {"-3", -3, 3}, {"", 0, 0},   {"7a", 0, 7},  {"a1b2 fish", 0, 12}, {"99999999999", 0, 0},
    };
    // SetIntValue reads the whole text as one integer. It gives −1 for "x" and "-", and 0 for
    // other unreadable text and for a number too large. SetPieces keeps only the digits, so "a1b2
    // fish" is 12 and "-3" is 3, while 99999999999 also gives 0.
    for (const Case& c : cases) {
        EXPECT_EQ(SetIntValue(c.text), c.intValue) << c.text;
        EXPECT_EQ(SetPieces(c.text), c.pieces) << c.text;
    }
}

TEST_F(FieldTexts, DurationEntries) {
    struct Case {
        const char* text;
        std::optional<double> minutes; // none: the field stays unchanged
    } const cases[] = {
        {"90", 90},
        {"1:30", 90},
        {"1h30", 90},
        {":45", 45},
        {"2:", 120},
        {"", 0},
        {" 0:05 ", 5},
        {"1:3x", std::nullopt},
        {"::", std::nullopt},
        // A decimal number is minutes, as a whole one is; the minutes of h:mm stay below 60; the
        // unit of minutes may follow the number.
        {"45.5", 45.5},
        {"45,5", 45.5},
        {"1,500", 1500},
        {"45 min", 45},
        {"45min", 45},
        {"45.5 min.", 45.5},
        {"45 minutes", 45},
        {"1:75", std::nullopt},
        {"1h75", std::nullopt},
        {":75", std::nullopt},
        {"1:59", 119},
        {"45 ft", std::nullopt},
        {"4.5.5", std::nullopt},
    };
    // Durations are stored in days, and the check multiplies by 1440 to compare minutes. ":45" is
    // 45 minutes and "2:" two hours, a missing side counting as zero. Minutes of 60 or more after
    // a colon or h are refused, but a plain "1,500" is 1500 minutes.
    for (const Case& c : cases) {
        const auto v = SetTime(c.text);
        ASSERT_EQ(v.has_value(), c.minutes.has_value()) << c.text;
        if (v) {
            EXPECT_NEAR(*v * 1440, *c.minutes, 1e-9) << c.text;
        }
    }
    // "-" and a negative number such as "-5" store −1.0, the value GetTime shows as "---".
    EXPECT_EQ(SetTime("-"), -1.0);
    EXPECT_EQ(SetTime("-5"), -1.0);
}

TEST_F(FieldTexts, TimeOfDayEntries) {
    struct Case {
        const char* text;
        std::optional<double> minutes;
    } const cases[] = {
        {"14:30", 14 * 60 + 30},
        {"14.30", 14 * 60 + 30},
        {"2:30 pm", 14 * 60 + 30},
        {"2pm", 14 * 60},
        {"12:15 AM", 15},
        {"9", 9 * 60},
        {"25:00", std::nullopt},
        {"13:00 pm", std::nullopt},
        {"x", std::nullopt},
        // Seconds are read as typed; designators may be written with points.
        {"14:30:15", 14 * 60 + 30.25},
        {"14.30.15", 14 * 60 + 30.25},
        {"2:30 p.m.", 14 * 60 + 30},
        {"2:30 P.M.", 14 * 60 + 30},
        {"12:15 a.m.", 15},
        {"2:30:45pm", 14 * 60 + 30.75},
        {"14:30:75", std::nullopt},
        {"14:30:15:10", std::nullopt},
    };
    // Times of day are fractions of a day too, and seconds add fractions of a minute, 15 s being
    // 0.25. "12:15 AM" is 15 minutes past midnight. An hour of 25, 13 with pm, 75 seconds or a
    // fourth part are refused.
    for (const Case& c : cases) {
        const auto v = SetUniversalTime(c.text);
        ASSERT_EQ(v.has_value(), c.minutes.has_value()) << c.text;
        if (v) {
            EXPECT_NEAR(*v * 1440, *c.minutes, 1e-9) << c.text;
        }
    }
}

TEST_F(FieldTexts, DateEntries) {
    // Month-first dates, as the fixture's locale writes them; the month may be a name and the
    // separator a dash. 30 February is refused rather than rolled over.
    EXPECT_EQ(SetDate("3/14/2020"), day(2020, 3, 14));
    EXPECT_EQ(SetDate("Mar 14 2020"), day(2020, 3, 14));
    EXPECT_EQ(SetDate("3-14-2020"), day(2020, 3, 14));
    EXPECT_EQ(SetDate("2/30/2020"), std::nullopt);
    EXPECT_EQ(SetDate("hello"), std::nullopt);

    EXPECT_EQ(SetDateYear("3/1912"), day(1912, 3, 1));
    EXPECT_EQ(SetDateYear("1912"), day(1912, 1, 1));
    EXPECT_EQ(SetDateYear("Mar 1912"), day(1912, 3, 1));
    EXPECT_EQ(SetDateYear("13/1912"), day(1912, 1, 1)); // month out of range
    EXPECT_EQ(SetDateYear("3/"), day(1, 3, 1));         // empty year counts as 1
    EXPECT_EQ(SetDateYear("3/14/1912"), day(1912, 3, 14));
    EXPECT_EQ(SetDateYear("3/44/1912"), std::nullopt);
    // A full date takes the ISO form as the other date fields do, before 1900 too.
    EXPECT_EQ(SetDateYear("1979-01-01"), day(1979, 1, 1));
    EXPECT_EQ(SetDateYear("1628-08-10"), day(1628, 8, 10));
    EXPECT_EQ(SetDateYear("1979-13-01"), std::nullopt);
    // An emptied month-and-year field is cleared, not set to 1 January of year 1.
    for (const char* field : {"Built", "Sank"}) {
        const FieldTextBinding* b = FindFieldTextBinding("Wreck", field);
        ASSERT_NE(b, nullptr);
        for (const char* text : {"", "  "}) {
            // Empty or blank text gives a null value, which clears the field, rather than no
            // value, which would keep it.
            const auto v = EntryValue(b->Entry, text, {});
            ASSERT_TRUE(v.has_value()) << field << "'" << text << "'";
            EXPECT_TRUE(v->isNull()) << field;
        }
        // A year alone is 1 January of that year.
        EXPECT_EQ(EntryValue(b->Entry, "1912", {}), QVariant(day(1912, 1, 1))) << field;
    }

    // A day-first locale with points: the entry follows the order of the short date format, not a
    // fixed one.
    LocaleFormats dayFirst = pinnedLocale();
    dayFirst.ShortDateFormat = "dd.MM.yyyy"; // the locale spells the month "M"
    dayFirst.DateSeparator = '.';
    // This context holds the locale until pin2 below is made, which then holds the year-first one
    // until the test ends.
    TAppContext pin;
    pin.Locale = dayFirst;
    EXPECT_EQ(SetDate("14.3.2020"), day(2020, 3, 14));
    EXPECT_EQ(SetDateYear("3.1912"), day(1912, 3, 1));
    LocaleFormats yearFirst = dayFirst;
    yearFirst.ShortDateFormat = "yyyy-MM-dd";
    TAppContext pin2;
    pin2.Locale = yearFirst;
    // Year first: "1912.3" is March 1912, and "2020.3.14" is 14 March 2020.
    EXPECT_EQ(SetDateYear("1912.3"), day(1912, 3, 1));
    EXPECT_EQ(SetDate("2020.3.14"), day(2020, 3, 14));
}

TEST_F(FieldTexts, BindingTableAndDispatch) {
    // Every field of the table is unique and each named handler is reachable.
    for (const FieldTextBinding& b : FieldTextBindings())
        EXPECT_EQ(FindFieldTextBinding(b.Table, b.Field), &b) << b.Table << "." << b.Field;
    // AverageDepth uses the depth handler, which reads Mode from the row. With that bit set, 10.25
    // shows "10.0 m" as GetDepth did.
    const FieldTextBinding* depth = FindFieldTextBinding("DiveList", "AverageDepth");
    ASSERT_NE(depth, nullptr);
    auto saltRow = [](const QString& field) {
        return field == "Mode" ? QVariant(0x00100000) : QVariant();
    };
    EXPECT_EQ(DisplayText(depth->Display, 10.25, saltRow), "10.0 m");
    const FieldTextBinding* volume = FindFieldTextBinding("Tank", "Volume");
    ASSERT_NE(volume, nullptr);
    auto tankRow = [](const QString& field) {
        return field == "NominalPressure" ? QVariant(200.0) : QVariant();
    };
    FContext.Units.ShowFullVolume = true;
    // Volume reads NominalPressure through the row reader: 12 × 200 = 2400 liter, and the entry
    // turns 2400 back into 12.
    EXPECT_EQ(DisplayText(volume->Display, 12.0, tankRow), "2400 liter");
    EXPECT_EQ(EntryValue(volume->Entry, "2400", tankRow), QVariant(12.0));
    const FieldTextBinding* intvl = FindFieldTextBinding("Dives", "Intvl");
    ASSERT_NE(intvl, nullptr);
    EXPECT_EQ(DisplayText(intvl->Display, QVariant(), {}), "---"); // null is no value
    // A temperature not measured reads as one not set, in every temperature field.
    for (const char* field : {"AirTemperature", "MinWaterTemperature", "MaxWaterTemperature"}) {
        const FieldTextBinding* t = FindFieldTextBinding("Dives", field);
        ASSERT_NE(t, nullptr);
        // −199 and −200 both count as not measured.
        for (const QVariant& none : {QVariant(), QVariant(-199.0), QVariant(-200.0)})
            EXPECT_EQ(DisplayText(t->Display, none, {}), "---") << field << none.toDouble();
    }
    // An emptied date is no day 0 (30 December 1899).
    for (const char* field : {"Built", "Sank"}) {
        const FieldTextBinding* date = FindFieldTextBinding("Wreck", field);
        ASSERT_NE(date, nullptr);
        EXPECT_EQ(DisplayText(date->Display, QVariant(), {}), "") << field;
        // A set date shows as GetDateYear does with the locale's short date format given
        // four-digit years.
        EXPECT_EQ(
            DisplayText(date->Display, day(1912, 3, 1), {}),
            GetDateYear(day(1912, 3, 1), FourDigitYearFormat(localeFormats().ShortDateFormat)));
    }
    // An unreadable duration gives no value, so the field keeps its value.
    EXPECT_EQ(EntryValue(intvl->Entry, "1:3x", {}), std::nullopt);
    // Remarks has no binding and keeps the field type's own text.
    EXPECT_EQ(FindFieldTextBinding("Dives", "Remarks"), nullptr);
}

TEST_F(FieldTexts, AnEmptiedValueIsStoredAsNotSetAndShowsNoValue) {
    for (const std::uint8_t units : {0, 1}) {
        setUnits(units);
        // Runs over every binding in both unit systems, so a new binding must meet both rules.
        for (const FieldTextBinding& b : FieldTextBindings()) {
            SCOPED_TRACE(std::string(b.Table) + "." + b.Field + " units " + std::to_string(units));
            const QVariant none;
            // Only these display handlers show an empty text for null; every other one shows the
            // "---" mark.
            switch (b.Display) {
            case DisplayHandler::None:
            case DisplayHandler::GetWaterType: // a choice: empty when not set
            case DisplayHandler::GetDateYear:
                EXPECT_EQ(DisplayText(b.Display, none, {}), "");
                break;
            default:
                EXPECT_EQ(DisplayText(b.Display, none, {}), "---");
            }
            // SetDate and SetUniversalTime are skipped because a dive keeps its date, and None
            // keeps the text as typed.
            switch (b.Entry) {
            case EntryHandler::None:
            case EntryHandler::SetDate: // a dive keeps its date
            case EntryHandler::SetUniversalTime:
                break;
            default:
                // "---" is read as empty too, so the mark shown for no value can be typed back to
                // clear the field.
                for (const char* emptied : {"", "  ", "---"}) {
                    const std::optional<QVariant> v = EntryValue(b.Entry, emptied, {});
                    ASSERT_TRUE(v.has_value()) << '"' << emptied << '"';
                    EXPECT_TRUE(v->isNull())
                        << '"' << emptied << "\" gives " << v->toString().toStdString();
                }
            }
        }
    }
}

TEST_F(FieldTexts, ACoordinateThatIsNoPositionLeavesTheFieldUnchanged) {
    const FieldTextBinding* latitude = FindFieldTextBinding("Site", "Latitude");
    ASSERT_NE(latitude, nullptr);
    struct Case {
        const char* text;
        std::optional<QVariant> stored;
    } const cases[] = {
        {"4706.000'", QVariant(47.1)},     {"47 06.000'", QVariant(47.1)},
        {"47°06.000' S", QVariant(-47.1)}, {"47d06", std::nullopt},
        {"47°x'", std::nullopt},
    };
    // Degrees and minutes may run together ("4706") or be split by a blank, and S after the number
    // makes it negative. 47° 06' is 47 + 6/60 = 47.1. A d for degrees or non-digit minutes make
    // the text refused.
    for (const Case& c : cases) {
        const std::optional<QVariant> v =
            EntryValue(latitude->Entry, QString::fromUtf8(c.text), {});
        ASSERT_EQ(v.has_value(), c.stored.has_value()) << c.text;
        if (v) {
            EXPECT_NEAR(v->toDouble(), c.stored->toDouble(), 1e-12) << c.text;
        }
    }
}

TEST(LookupPostError, BeepsAndNamesTheList) {
    platform::ScriptedPrompts scripted;
    // Outside the fixture, with scripted prompts bound to a context of the test's own.
    TAppContext context(scripted);
    ShowLookupPostError("tblSite");
    EXPECT_EQ(scripted.texts("error"),
              QStringList{"List of Sites: The data you entered already exists in the database or "
                          "an unexpected error occurred"});
    ASSERT_FALSE(scripted.log().empty());
    // The beep is the first thing logged, before the message.
    EXPECT_EQ(scripted.log().front().kind, "beep:error");
    // The list name picks the message's prefix, "User name:" for tblUserName.
    EXPECT_EQ(LookupPostErrorText("tblUserName").left(10), "User name:");
}

// A value just beyond a bound is shown with the digits that tell it from the bound, in the user's
// units; a value well apart, or inside, keeps the usual digits.
TEST_F(FieldTexts, ARangeValueNeverReadsAsItsBound) {
    struct Case {
        const char* Table;
        const char* Column;
        double Value;
        std::uint8_t Units;
        const char* Expected;
    } const cases[] = {
        {"Tank", "Volume", 100.001, 0, "100.001 l"},
        {"Tank", "Volume", 150, 0, "150 l"},
        {"Tank", "Volume", 12.5, 0, "12.5 l"},
        {"Dives", "MaxDepth", 600.04, 0, "600.04 m"},
        {"Dives", "MaxDepth", -0.01, 0, "-0.01 m"},
        {"Dives", "MaxDepth", 600.04, 1, "1968.6 ft"},
        {"Dives", "Visibility", 200.1, 0, "200.1 m"},
        {"Dives", "MinWaterTemperature", 50.04, 0, "50.04 °C"},
        {"Dives", "MinWaterTemperature", -5.01, 0, "-5.01 °C"},
        {"Dives", "MinWaterTemperature", 50.04, 1, "122.1 °F"},
        {"Dives", "Weight", 100.0001, 0, "100.0001 kg"},
        {"Dives", "Weight", 100.001, 1, "220.464 lbs"},
        {"Dives", "PStart", 450.4, 0, "450.4 bar"},
        {"Dives", "O2Fraction", 100.001, 0, "100.001 %"},
    };
    // 100.001 l shows all three decimals, while 150 and 12.5 keep their usual text. 600.04 m is
    // 600.04 / 0.3048 = 1968.64 ft, shown "1968.6 ft". 50.04 °C is 122.07 °F, shown "122.1 °F".
    // 100.001 kg is 220.4645 lbs, shown "220.464 lbs".
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Table << "." << c.Column << " " << c.Value);
        setUnits(c.Units);
        const TColumnRange* range =
            ColumnRangeOf(QString::fromLatin1(c.Table), QString::fromLatin1(c.Column));
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(RangeValueText(*range, c.Value), QString::fromUtf8(c.Expected));
    }
}

// A refusal names its bounds as numbers in the user's units: a bound of 0 is no "not set".
TEST_F(FieldTexts, ARefusalNamesItsBoundsAsNumbers) {
    struct Case {
        const char* Table;
        const char* Column;
        std::uint8_t Units;
        const char* Shown;
        const char* Expected;
    } const cases[] = {
        {"Dives", "PStart", 0, "-1 bar",
         "Start pressure: -1 bar is outside the range 0 bar to 450 bar."},
        {"Tank", "NominalPressure", 1, "-15 psi",
         "Pressure: -15 psi is outside the range 0 psi to 6527 psi."},
        {"Dives", "Weight", 0, "-1.000 kg",
         "Weight: -1.000 kg is outside the range 0.000 kg to 100.000 kg."},
    };
    // The shown text is passed in as the user saw it. The bounds are written in the same units and
    // digits, so 0 prints as "0 bar" or "0.000 kg", not as the not-set mark.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Table << "." << c.Column);
        setUnits(c.Units);
        const TColumnRange* range =
            ColumnRangeOf(QString::fromLatin1(c.Table), QString::fromLatin1(c.Column));
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(OutsideRangeText(*range, QString::fromLatin1(c.Shown)),
                  QString::fromUtf8(c.Expected));
    }
}

// Every value a gas field can store is one it shows: from outside, an oxygen fraction below 1 %
// or a ppO2 limit below 0.1 bar would read as not set; 0, a gas the computer did not report, is
// stored and shown as not set.
TEST_F(FieldTexts, AStoredGasValueIsShownOrIsTheMarkOfNone) {
    struct Case {
        const char* Column;
        double Value;
        bool Storable;
    } const cases[] = {
        {"O2Fraction", 0, true}, {"O2Fraction2", 0.5, false}, {"O2Fraction3", 0.99, false},
        {"O2Fraction", 1, true}, {"O2Fraction", 100, true},   {"O2Fraction", 100.5, false},
        {"PPO2Limit", 0, true},  {"PPO2Limit2", 0.05, false}, {"PPO2Limit3", 0.1, true},
        {"PPO2Limit", -1, true}, {"PPO2Limit", 3, true},      {"PPO2Limit", 3.1, false},
    };
    // O2Fraction takes 0 or 1 to 100 percent, and PPO2Limit takes −1, 0 or 0.1 to 3 bar. Values
    // between 0 and those lower bounds are refused, as the comment above says they would read as
    // not set.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Column << " " << c.Value);
        EXPECT_EQ(StorableValue("Dives", QString::fromLatin1(c.Column), c.Value), c.Storable);
        // The percent handler for oxygen columns and the bar handler for ppO2 ones, chosen by the
        // column's first letter.
        const QString shown = c.Column[0] == 'O' ? GetPercent(c.Value) : GetBar(c.Value);
        // Only positive storable values must show a number; the 0 and −1 cases are not checked
        // here.
        if (c.Storable && c.Value > 0)
            EXPECT_NE(shown, NotSetText);
    }
}

} // namespace

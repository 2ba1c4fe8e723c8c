// The one rule by which every field reads a typed number: the locale's decimal mark and grouping,
// a lone mark of the other kind, blanks and line breaks around, a unit after it.

#include "core/units/TypedNumber.h"

#include "support/UnitsFixture.h"

#include <optional>
#include <string>

namespace {

using TypedNumber = UnitsTest;

// The text as a trace shows it, its line breaks and tabs visible.
std::string visible(const char* text) {
    std::string out;
    for (const char* c = text; *c; ++c)
        out += *c == '\n' ? "\\n" : *c == '\r' ? "\\r" : *c == '\t' ? "\\t" : std::string(1, *c);
    return out;
}

TEST_F(TypedNumber, ReadsTheMarksAsTheLocaleWritesThem) {
    struct Case {
        char decimal; // the locale's decimal mark; the other one groups thousands
        const char* text;
        std::optional<double> read; // none: refused
    } const cases[] = {
        {'.', "18.5", 18.5},
        {'.', "18,5", 18.5}, // a lone comma before no group of three is a decimal mark
        {'.', ",5", 0.5},
        {'.', "0,5", 0.5},
        {'.', "0,5000", 0.5},
        {'.', "1,500", 1500},
        {'.', "10,500", 10500},
        {'.', "1,500.5", 1500.5},
        {'.', "1,500,000", 1500000},
        {'.', "-1,500", -1500},
        {'.', "0.500", 0.5},
        // A group of thousands never starts with 0: neither 500 nor a guess at a fraction.
        {'.', "0,500", std::nullopt},
        {'.', "+0,500", std::nullopt},
        {'.', "-0,500", std::nullopt},
        {'.', "0,500.5", std::nullopt},
        {'.', "0,500,000", std::nullopt},
        {'.', "00,500", std::nullopt},
        {'.', "012,500", std::nullopt},
        {'.', "1,50,0", std::nullopt},
        {'.', "1.5.0", std::nullopt},
        {',', "18,5", 18.5},
        {',', "18.5", 18.5},
        {',', "0,500", 0.5},
        {',', "1.500", 1500},
        {',', "1.500,5", 1500.5},
        {',', "0.500", std::nullopt},
        {',', "0.500,5", std::nullopt},
        {',', "1,500.5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with the decimal mark " + c.decimal);
        FContext.Locale.DecimalSeparator = QChar::fromLatin1(c.decimal);
        FContext.Locale.ThousandSeparator = c.decimal == '.' ? ',' : '.';
        const std::optional<double> read =
            ReadTypedNumber(QString::fromLatin1(c.text), TypedQuantity::Length);
        ASSERT_EQ(read.has_value(), c.read.has_value()) << read.value_or(0);
        if (c.read) {
            EXPECT_DOUBLE_EQ(*read, *c.read);
        }
    }
}

// A dive number counts: no decimal mark of either kind, since neither reading of "1.000" is sure.
TEST_F(TypedNumber, ACountingNumberTakesNoDecimalMark) {
    struct Case {
        char decimal;
        const char* text;
        std::optional<std::int64_t> read; // none: refused
    } const cases[] = {
        {'.', "12", 12},
        {'.', " +12 ", 12},
        {'.', "-3", -3},
        {'.', "0", 0},
        {'.', "1,000", 1000},
        {'.', "12,345,678", 12345678},
        {'.', "12.5", std::nullopt},
        {'.', "1.000", std::nullopt},
        {'.', "12.", std::nullopt},
        {'.', "1,0", std::nullopt},
        {'.', "0,500", std::nullopt},
        {'.', "1e3", std::nullopt},
        {'.', "-", std::nullopt},
        {'.', "", std::nullopt},
        {'.', "x", std::nullopt},
        {'.', "12 min", std::nullopt},
        {'.', "9999999999", std::nullopt},
        {',', "1.000", 1000},
        {',', "1,000", std::nullopt},
        {',', "12,5", std::nullopt},
        {',', "12.5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with the decimal mark " + c.decimal);
        FContext.Locale.DecimalSeparator = QChar::fromLatin1(c.decimal);
        FContext.Locale.ThousandSeparator = c.decimal == '.' ? ',' : '.';
        EXPECT_EQ(ReadCountingNumber(QString::fromLatin1(c.text)), c.read);
    }
}

// A pasted value brings its line break along; blanks and tabs around are no part of it either.
// Inside a number, or between it and its unit, a line break is no blank.
TEST_F(TypedNumber, TakesBlanksTabsAndLineBreaksAroundButNotInside) {
    struct Case {
        const char* text;
        TypedQuantity quantity;
        std::optional<double> read;
    } const cases[] = {
        {"18.5\n", TypedQuantity::Length, 18.5},
        {"18.5\r\n", TypedQuantity::Length, 18.5},
        {"\t18.5\t", TypedQuantity::Length, 18.5},
        {"  18.5  ", TypedQuantity::Length, 18.5},
        {"\n18.5 m\n\n", TypedQuantity::Length, 18.5},
        {"200 bar\n", TypedQuantity::Pressure, 200},
        {"45\n", TypedQuantity::Minutes, 45},
        {"\n", TypedQuantity::Length, 0}, // nothing typed
        {"18\n.5", TypedQuantity::Length, std::nullopt},
        {"18.5\nm", TypedQuantity::Length, std::nullopt},
        {"6\r0", TypedQuantity::Length, std::nullopt},
        {"18.5\n19", TypedQuantity::Length, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(visible(c.text));
        const std::optional<double> read = ReadTypedNumber(QString::fromLatin1(c.text), c.quantity);
        ASSERT_EQ(read.has_value(), c.read.has_value()) << read.value_or(0);
        if (c.read) {
            EXPECT_DOUBLE_EQ(*read, *c.read);
        }
    }
    EXPECT_EQ(ReadWholeNumber(QStringLiteral("12\n")), 12);
    EXPECT_EQ(ReadWholeNumber(QStringLiteral("0,500")), std::nullopt);
}

// A fish's length, shown in cm or inches, is a length like any other: typed in metres or feet it
// is converted, as a depth typed in the other unit is.
TEST_F(TypedNumber, ASmallLengthTakesEveryLengthUnitConverted) {
    struct Case {
        std::uint8_t units;
        const char* text;
        std::optional<double> read; // in the unit shown: cm, or inches
    } const cases[] = {
        {0, "90 cm", 90},           {0, "90", 90},
        {0, "3 ft", 91.44},         {0, "0.9 m", 90},
        {0, "10 in", 25.4},         {0, "3 bar", std::nullopt},
        {1, "36 inch", 36},         {1, "3 ft", 36},
        {1, "2.54 cm", 1},          {1, "1 m", 100 / 2.54},
        {1, "3 psi", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.units) << " " << c.text);
        setUnits(c.units);
        const std::optional<double> read =
            ReadTypedNumber(QString::fromLatin1(c.text), TypedQuantity::SmallLength);
        ASSERT_EQ(read.has_value(), c.read.has_value()) << read.value_or(0);
        if (c.read) {
            EXPECT_NEAR(*read, *c.read, 1e-9);
        }
    }
}

} // namespace

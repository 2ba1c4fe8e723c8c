/*
 * Checks Format's specifier handling against fixed expected strings, or against a thrown
 * FormatError. Each test constructs a TAppContext and sets its Locale before any call, because
 * Format takes its decimal and thousand separators from that Locale. The cases cover integer,
 * unsigned, hex, fixed, number, scientific, general and string specifiers, with width, precision,
 * left alignment, argument indexes and stars. They also cover half-to-even rounding and typed C++
 * arguments.
 */
#include "core/base/DelphiFormat.h"
#include "core/base/AppContext.h"
#include "core/base/LocaleFormats.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Point decimal and comma thousands, so the expected strings read the English way; the locale test
// starts from this and swaps both separators.
LocaleFormats pointLocale() {
    LocaleFormats f;
    f.DecimalSeparator = '.';
    f.ThousandSeparator = ',';
    return f;
}

struct FormatCase {
    const char* fmt;
    QVariantList args;
    const char* expected;
};

TEST(DelphiFormat, Specifiers) {
    // Format reads the separators from this context's Locale, so it is set right after
    // construction and before any Format call.
    TAppContext pin;
    pin.Locale = pointLocale();
    // A width is only a minimum ("%3f" of 1.5 still gives 1.50 with two default decimals), and a
    // precision on d, u or x pads with zeros after any minus sign. %u of -1 shows the 32-bit
    // pattern. In "%1:s %0:s %s" the plain %s goes on with the argument after the last indexed
    // one, here index 1. In "%*d|%-*.*d|" the stars take 4 as the first width, then 5 and 3 as the
    // width and precision for the value 2.
    const FormatCase cases[] = {
        {"%d", {42}, "42"},
        {"%d", {-7}, "-7"},
        {"%.3d", {-5}, "-005"},
        {"%5d|%-5d|", {12, 12}, "   12|12   |"},
        {"%2.2u", {7}, "07"},
        {"%3.3u", {5}, "005"},
        {"%u", {-1}, "4294967295"},
        {"%x", {255}, "FF"},
        {"%.4x", {255}, "00FF"},
        {"%3f", {1.5}, "1.50"},
        {"%8f", {1.5}, "    1.50"},
        {"%.4f", {2.0301}, "2.0301"},
        {"%.1f m", {10.3}, "10.3 m"},
        {"%.0f", {7}, "7"},
        {"%4.2f bar", {1.4}, "1.40 bar"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%e", {1500.0}, "1.50000000000000E+003"},
        {"%.3e", {-0.000123}, "-1.23E-004"},
        {"%g", {0.5}, "0.5"},
        {"%g", {32.0}, "32"},
        {"%g", {0.00001}, "1E-5"},
        {"%g", {1e20}, "1E20"},
        {"%s-%.2s", {QString("ab"), QString("xyz")}, "ab-xy"},
        {"%1:s %0:s %s", {QString("a"), QString("b")}, "b a b"},
        {"%*d|%-*.*d|", {4, 1, 5, 3, 2}, "   1|002  |"},
        {"100%%", {}, "100%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.fmt, c.args), QString::fromUtf8(c.expected)) << c.fmt;
}

TEST(DelphiFormat, RoundsHalfToEvenOnTheExactValue) {
    TAppContext pin;
    pin.Locale = pointLocale();
    EXPECT_EQ(Format("%.0f", 0.5), "0");
    EXPECT_EQ(Format("%.0f", 1.5), "2");
    EXPECT_EQ(Format("%.0f", 2.5), "2");
    EXPECT_EQ(Format("%.1f", 0.25), "0.2");
    EXPECT_EQ(Format("%.1f", 0.75), "0.8");
    EXPECT_EQ(Format("%.2f", 1.005), "1.00"); // 1.005 is a little below the half in binary
    // A negative value that rounds to zero prints without a minus sign.
    EXPECT_EQ(Format("%.2f", -0.001), "0.00");
    // With %e the precision counts all significant digits; 1.0625 lies exactly on the half at the
    // fourth digit, so even rounding keeps 1.062.
    EXPECT_EQ(Format("%.4e", 1.0625), "1.062E+000");
}

TEST(DelphiFormat, DecimalSeparatorFromLocale) {
    LocaleFormats comma = pointLocale();
    comma.DecimalSeparator = ',';
    comma.ThousandSeparator = '.';
    TAppContext pin;
    pin.Locale = comma;
    EXPECT_EQ(Format("%.1f", 10.5), "10,5");
    EXPECT_EQ(Format("%n", 1234.5), "1.234,50");
    EXPECT_EQ(FloatToStr(0.25), "0,25");
}

TEST(DelphiFormat, TypedArguments) {
    TAppContext pin;
    pin.Locale = pointLocale();
    EXPECT_EQ(Format("%d°%2.2u", -47, 3u), QString::fromUtf8("-47°03"));
    EXPECT_EQ(Format("%s=%d", "n", std::int64_t(-5000000000)), "n=-5000000000");
    EXPECT_EQ(Format("%d", std::uint8_t(200)), "200");
}

// In order, the throws come from too few arguments, a float for %d, an integer for %s, a string
// for %f, an unknown letter, and a width with no letter after it.
TEST(DelphiFormat, BadSpecifiersThrow) {
    TAppContext pin;
    pin.Locale = pointLocale();
    EXPECT_THROW(Format("%d %d", 1), FormatError);
    EXPECT_THROW(Format("%d", 1.5), FormatError);
    EXPECT_THROW(Format("%s", 1), FormatError);
    EXPECT_THROW(Format("%f", QString("x")), FormatError);
    EXPECT_THROW(Format("%q", 1), FormatError);
    EXPECT_THROW(Format("%5", 1), FormatError);
}

} // namespace

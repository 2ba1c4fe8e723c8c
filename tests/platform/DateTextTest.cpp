// The one form of a shown date: the locale's short date with a four-digit year, in locales whose
// short date has two (day first, month first, year first), for a date of 1926 and one of 2026.

#include "platform/time/DateText.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTextTest, ShortDatesShowFourDigitYearsInEveryLocale) {
    const struct {
        QLocale locale;
        const char* format;
        const char* y1926;
        const char* y2026;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "dd.MM.yyyy", "30.11.1926", "30.11.2026"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "M/d/yyyy", "11/30/1926", "11/30/2026"},
        {QLocale(QLocale::Korean, QLocale::SouthKorea), "yyyy. M. d.", "1926. 11. 30.",
         "2026. 11. 30."},
        {QLocale(QLocale::Swedish, QLocale::Sweden), "yyyy-MM-dd", "1926-11-30", "2026-11-30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(ShortDateFormat(c.locale).toStdString(), c.format);
        EXPECT_EQ(ShortDateText(QDate(1926, 11, 30), c.locale).toStdString(), c.y1926);
        EXPECT_EQ(ShortDateText(QDate(2026, 11, 30), c.locale).toStdString(), c.y2026);
    }
}

TEST(DateTextTest, EveryYearFieldIsWidenedAndQuotedTextIsKept) {
    const struct {
        const char* format;
        const char* widened;
    } cases[] = {
        {"dd.MM.yy", "dd.MM.yyyy"},
        {"yy-MM-dd", "yyyy-MM-dd"},
        {"d/M/yyyy", "d/M/yyyy"},
        {"d 'yy' MM yy", "d 'yy' MM yyyy"},
        {"dd.MM.", "dd.MM."},
        {"yy/yy", "yyyy/yyyy"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FourDigitYearFormat(QString::fromLatin1(c.format)).toStdString(), c.widened)
            << c.format;
}

} // namespace

#include "exchange/dl7/Dl7Segments.h"

#include <gtest/gtest.h>

namespace {

dl7::TDive DiveOf(qint64 type, bool older) {
    dl7::TDive d;
    d.DiveComputerType = type;
    if (older)
        d.Log = QByteArray("\x10\0Format92", 10);
    return d;
}

} // namespace

// Every generation of an older model writes its family's code; current dives write their own type.
TEST(Dl7Segments, ModelCodeOfEveryKnownType) {
    const struct {
        const char* code;
        std::vector<int> types;
    } older[] = {
        {"JXQa54", {4, 20, 36, 52, 68, 84}},
        {"JXQa2C", {28, 44}},
        {"JXQa3E", {30, 46, 62}},
        {"JXQa3F", {31, 47, 63}},
        {"JXQaA4", {164}},
        {"JXQaF4", {244}},
        {"JXQaFF", {255}},
        {"JXQa??", {0, 5, 16, 24, 165, 254}},
    };
    for (const auto& c : older)
        for (const int type : c.types)
            EXPECT_EQ(dl7::ModelCode(DiveOf(type, true)), QString::fromLatin1(c.code)) << type;
    EXPECT_EQ(dl7::ModelCode(DiveOf(0x154, true)), QStringLiteral("JXQa54")) << "low byte only";

    const struct {
        int type;
        const char* code;
    } current[] = {{16, "JXQs10"}, {17, "JXQs11"},    {18, "JXQs12"}, {19, "JXQs13"},
                   {20, "JXQs14"}, {24, "JXQs18"},    {28, "JXQs1C"}, {0, "JXQs??"},
                   {4, "JXQs??"},  {0x2011, "JXQs11"}};
    for (const auto& c : current)
        EXPECT_EQ(dl7::ModelCode(DiveOf(c.type, false)), QString::fromLatin1(c.code)) << c.type;
}

// A dive's start and end are its date with the immersion time (and the dive time) added, also
// before 30 December 1899, where the sum of the two numbers would name another day.
TEST(Dl7Segments, StartAndEndAreTheDateWithItsTimesAdded) {
    const struct {
        double date, immersion, diveTime;
        const char *start, *end;
    } cases[] = {
        {45000, 0.25, 38.0 / 1440, "20230315060000", "20230315063800"},
        {-1000, 0.25, 38.0 / 1440, "18970404060000", "18970404063800"},
        {-1000, 23.5 / 24, 1.0 / 24, "18970404233000", "18970405003000"},
        {-1, 0.75, 0.5, "18991229180000", "18991230060000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        dl7::TDive d = DiveOf(16, false);
        d.Date = c.date;
        d.Immersion = c.immersion;
        d.DiveTime = c.diveTime;
        EXPECT_EQ(dl7::DiveHeader(1, d, true).split(QLatin1Char('|')).value(5), c.start);
        EXPECT_EQ(dl7::DiveEnd(1, d, QStringLiteral("10")).split(QLatin1Char('|')).value(4), c.end);
    }
}

// A temperature not set (none stored, or the mark of one not measured) leaves its field empty, in
// the dive's header (air) and in its end (water).
TEST(Dl7Segments, TemperaturesNotSetLeaveTheirFieldsEmpty) {
    const struct {
        std::optional<double> celsius;
        const char* text;
    } cases[] = {{std::nullopt, ""}, {-199, ""}, {-250, ""}, {-3, "-3"}, {24.5, "25"}, {0, "0"}};
    for (const auto& c : cases) {
        dl7::TDive d = DiveOf(16, false);
        d.AirTemperature = d.MinWaterTemperature = c.celsius;
        EXPECT_EQ(dl7::DiveHeader(1, d, true).split(QLatin1Char('|')).value(6), c.text);
        EXPECT_EQ(dl7::DiveEnd(1, d, QStringLiteral("10")).split(QLatin1Char('|')).value(5),
                  c.text);
    }
}

// Visibility and current not stored leave their fields empty, as the temperatures do; a stored 0
// is written.
TEST(Dl7Segments, VisibilityAndCurrentNotSetLeaveTheirFieldsEmpty) {
    const struct {
        std::optional<double> value;
        const char* text;
    } cases[] = {{std::nullopt, ""}, {0, "0.0"}, {12.5, "12.5"}};
    for (const auto& c : cases) {
        dl7::TDive d = DiveOf(16, false);
        if (c.value) // else as read from a row that holds none
            d.Visibility = d.Current = *c.value;
        const QStringList fields = dl7::DiveSymptoms(1, d).split(QLatin1Char('|'));
        EXPECT_EQ(fields.value(7), c.text);
        EXPECT_EQ(fields.value(8), c.text);
    }
}

// The diver's free texts cannot add fields or components: every separator the header declares
// is blanked, in names, address parts and the questionnaire's medication alike.
TEST(Dl7Segments, SeparatorsInFreeTextsAreBlanked) {
    dl7::TDiver diver;
    diver.Name = QStringLiteral("Doe");
    diver.FirstName = QStringLiteral("Jo^Ann");
    diver.Text = QStringLiteral("a~b\\c&d");
    diver.Street = QStringLiteral("Smith & Sons Rd~2");
    diver.City = QStringLiteral("K\\ln");
    const QString personal = dl7::PersonalData(diver, {});
    EXPECT_TRUE(personal.contains(QStringLiteral("|Doe^Jo Ann|a b c d|")))
        << personal.toStdString();
    EXPECT_EQ(dl7::Address(diver).section(QLatin1Char('|'), 1, 1),
              QStringLiteral("Smith   Sons Rd 2^^K ln^^^"));
    dl7::TDive d = DiveOf(16, false);
    d.Medication = QStringLiteral("A~1, B&2");
    EXPECT_EQ(dl7::DiveSymptoms(1, d).split(QLatin1Char('|')).value(6), "A 1^B 2");
}

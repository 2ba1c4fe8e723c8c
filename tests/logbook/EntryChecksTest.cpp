// What the editor refuses of a typed text: unreadable text, values outside the column's range in
// the user's units, a tank's end pressure above its start; and what it lets through.

#include "logbook/editor/EntryChecks.h"
#include "core/base/AppContext.h"
#include "support/LogbookFixture.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

class EntryChecksTest : public ::testing::Test {
protected:
    std::optional<QString> refusal(const char* column, const QString& text,
                                   const char* table = "Dives") {
        return EntryRefusal(QString::fromLatin1(table), QString::fromLatin1(column), text,
                            [this](const QString& name) { return row.value(name); });
    }

    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    QVariantMap row;
};

TEST_F(EntryChecksTest, RefusesWhatCannotBeReadOrIsOutOfRangeNamingTheField) {
    struct Case {
        const char* column;
        const char* text;
        const char* name; // the field named in the refusal
    };
    const Case refused[] = {
        {"MaxDepth", "abc", "Max. Depth"},
        {"MaxDepth", "601", "Max. Depth"},
        {"MaxDepth", "-1", "Max. Depth"},
        {"MaxDepth", "1e20", "Max. Depth"},
        {"MaxWaterTemperature", "99999999999999999999", "Max. Temp."},
        {"MinWaterTemperature", "-6", "Min. Temp."},
        {"Date", "abc", "Date"},
        {"PStart", "abc", "Start pressure"},
        {"PEnd2", "500", "End pressure"},
        {"DiveTime", "abc", "Dive Time"},
        {"RepetitiveNo", "12x3", "Rep. No"},
        {"Latitude", "abc", "Latitude"},
        // A lone sign or letter is the mark of a value not given, which only some fields keep.
        {"DiveTime", "-", "Dive Time"},
        {"DiveTime", " - ", "Dive Time"},
        {"DiveTime", "+", "Dive Time"},
        {"DiveTime", "-5", "Dive Time"},
        {"RepetitiveNo", "-", "Rep. No"},
        {"RepetitiveNo", "x", "Rep. No"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(std::string(c.column) + " " + c.text);
        const char* table = QByteArray(c.column) == "Latitude" ? "Site" : "Dives";
        const std::optional<QString> r = refusal(c.column, QString::fromLatin1(c.text), table);
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(r->startsWith(QString::fromLatin1(c.name) + ":")) << r->toStdString();
    }
    const Case accepted[] = {
        {"MaxDepth", "18", ""},
        {"MaxDepth", "18.5 m", ""},
        {"MaxDepth", "600", ""},
        {"MaxDepth", "", ""},
        {"MaxWaterTemperature", "-2", ""},
        {"DiveTime", "45", ""},
        {"Intvl", "-", ""},
        {"DesatAfter", "-", ""},
        {"PStart", "200 bar", ""},
        {"NoFly", "-", ""},
        {"TimeLimit", "-", ""},
        {"SecFact", "x", ""},
        {"Remarks", "anything", ""},
    };
    for (const Case& c : accepted)
        EXPECT_FALSE(refusal(c.column, QString::fromLatin1(c.text)).has_value())
            << c.column << " " << c.text;
}

TEST_F(EntryChecksTest, ANegativeNumberIsRefusedAsOutsideTheRangeWhereOnlyTheNotSetTextClears) {
    // Fields whose stored "not set" is a negative mark: a typed negative number reading as that
    // mark would silently clear a stored value.
    struct Case {
        const char* column;
        const char* text;
        const char* name;
    } const refused[] = {
        {"SecFact", "-1", "MB-level"},
        {"SecFact", "-3", "MB-level"},
        {"TimeLimit", "-1", "Dive Time Alarm"},
        {"TimeLimit", "-45", "Dive Time Alarm"},
        {"Intvl", "-1:30", "Interval"},
        {"Intvl", "-1", "Interval"},
        {"DesatBefore", "-5:00", "Desat. Before"},
        {"DesatAfter", "-0:01", "Desat. After"},
        {"NoFlyBefore", "-1:00", "No Fly Before"},
        {"NoFlyBefore", "-2", "No Fly Before"},
        {"NoFly", "-12:00", "No Fly Time"},
        {"DiveTime", "-1", "Dive Time"},
        {"RepetitiveNo", "-1", "Rep. No"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(std::string(c.column) + " " + c.text);
        const std::optional<QString> r = refusal(c.column, QString::fromLatin1(c.text));
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(r->startsWith(QStringLiteral("%1: %2 is outside the range ")
                                      .arg(QLatin1String(c.name), QLatin1String(c.text))))
            << r->toStdString();
    }
    const char* const markColumns[] = {"SecFact",    "TimeLimit",   "Intvl", "DesatBefore",
                                       "DesatAfter", "NoFlyBefore", "NoFly"};
    for (const char* column : markColumns)
        for (const char* notSet : {"---", "", " - ", "-"})
            EXPECT_FALSE(refusal(column, QString::fromLatin1(notSet)).has_value())
                << column << " [" << notSet << "]";
}

TEST_F(EntryChecksTest, APositionIsReadInEveryFormItCanTakeAndTheRestIsRefused) {
    struct Case {
        const char* column;
        const char* text;
        bool refused;
    } const cases[] = {
        {"Latitude", "4706.000'", false},
        {"Latitude", "47 06.000'", false},
        {"Latitude", "47 06.000", false},
        {"Latitude", "47.1", false},
        {"Latitude", "47°06.000'", false},
        {"Latitude", "-47°06.000'", false},
        {"Latitude", "47°06'30.00\"", false},
        {"Latitude", "N 47 06", false},
        {"Latitude", "47 06 s", false},
        {"Latitude", "", false},
        {"Latitude", "---", false},
        {"Longitude", "8 30 W", false},
        {"Longitude", "00830.000'", false},
        {"Longitude", "179°59.999'", false},
        {"Latitude", "4706", true}, // 4706 degrees
        {"Latitude", "47d06", true},
        {"Latitude", "47°06' E", true},
        {"Latitude", "91", true},
        {"Latitude", "47°61'", true},
        {"Longitude", "8°30' N", true},
        {"Longitude", "181", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.text);
        const std::optional<QString> r = refusal(c.column, QString::fromUtf8(c.text), "Site");
        EXPECT_EQ(r.has_value(), c.refused) << (r ? r->toStdString() : "");
        if (r) {
            EXPECT_TRUE(r->startsWith(QString::fromLatin1(c.column) + ":")) << r->toStdString();
        }
    }
}

TEST_F(EntryChecksTest, ARefusalQuotesOnlyTheHeadOfALongText) {
    const QString head = QStringLiteral("601 metres and then a long pasted line");
    struct Case {
        const char* column;
        const char* table;
        QString text;
    } const cases[] = {
        {"MaxDepth", "Dives", head + QString(500, QLatin1Char('m'))},                // out of range
        {"MaxDepth", "Dives", QStringLiteral("x") + QString(500, QLatin1Char('y'))}, // unreadable
        {"Latitude", "Site", QStringLiteral("47 ") + QString(500, QLatin1Char('z'))},
        {"DiveTime", "Dives", QString(500, QLatin1Char('9'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const std::optional<QString> r = refusal(c.column, c.text, c.table);
        ASSERT_TRUE(r.has_value());
        EXPECT_LT(r->size(), 120) << r->toStdString();
        EXPECT_TRUE(r->contains(c.text.left(30))) << r->toStdString();
        EXPECT_TRUE(r->contains(QChar(0x2026))) << r->toStdString();
    }
    // A short text is quoted whole.
    const std::optional<QString> shortOne = refusal("MaxDepth", "601");
    ASSERT_TRUE(shortOne.has_value());
    EXPECT_TRUE(shortOne->contains("601")) << shortOne->toStdString();
    EXPECT_FALSE(shortOne->contains(QChar(0x2026))) << shortOne->toStdString();
}

TEST_F(EntryChecksTest, TheRangeAppliesInTheUsersUnits) {
    context.Units.LengthUnit = 1;                          // feet
    context.Units.TemperatureUnit = 1;                     // Fahrenheit
    EXPECT_FALSE(refusal("MaxDepth", "1900").has_value()); // 579 m
    const std::optional<QString> deep = refusal("MaxDepth", "2000");
    ASSERT_TRUE(deep.has_value());
    EXPECT_TRUE(deep->contains("ft")) << deep->toStdString();
    EXPECT_FALSE(refusal("MaxWaterTemperature", "100").has_value()); // 37.8 °C
    EXPECT_TRUE(refusal("MaxWaterTemperature", "130").has_value());  // 54.4 °C
}

TEST_F(EntryChecksTest, AUnitOfAnotherQuantityOrAnyOtherWordIsRefusedNamingTheField) {
    struct Case {
        const char* table;
        const char* column;
        const char* text;
        const char* name; // the field named in the refusal; empty: taken
    } const cases[] = {
        {"Dives", "MaxDepth", "60 ft", ""},
        {"Dives", "MaxDepth", "60m", ""},
        {"Dives", "MaxDepth", "3 bar", "Max. Depth"},
        {"Dives", "MaxDepth", "60 fathoms", "Max. Depth"},
        {"Dives", "MaxDepth", "1e39", "Max. Depth"},
        {"Dives", "MaxDepth", "6\n0", "Max. Depth"},
        {"Dives", "MaxWaterTemperature", "40 °F", ""},
        {"Dives", "MaxWaterTemperature", "20 °F", "Max. Temp."}, // -6.7 °C
        {"Dives", "MaxWaterTemperature", "20 bar", "Max. Temp."},
        {"Dives", "PStart", "200 psi", ""},
        {"Dives", "PStart", "200 m", "Start pressure"},
        {"Dives", "O2Fraction", "32 %", ""},
        {"Dives", "O2Fraction", "32 bar", "Oxygen fraction"},
        {"Dives", "PPO2Limit", "1.4 bar", ""},
        {"Dives", "PPO2Limit", "1.4 %", "Max. ppO2"},
        {"Dives", "Weight", "8 lbs", ""},
        {"Dives", "Weight", "8 m", "Weight"},
        {"Dives", "RepetitiveNo", "3 bar", "Rep. No"},
        {"Dives", "SecFact", "2 m", "MB-level"},
        {"Site", "Altitude", "1500 ft", ""},
        {"Site", "Altitude", "1500 psi", "Altitude"},
        {"Wreck", "Length", "60 bar", "Length"},
        {"Wreck", "Displacement", "3 m", "Displacement"},
        {"Fish", "TypLength", "3 bar", "Typical length"},
        {"Fish", "TypLength", "3 ft", ""},
        {"Fish", "MaxLength", "1.2 m", ""},
        {"FishRelation", "Length", "2 ft", ""},
        {"FishRelation", "Amount", "3 m", "Amount"},
        {"FishRelation", "Amount", "3 pieces", ""},
        {"Tank", "Volume", "12 bar", "Volume"},
        {"Tank", "Volume", "12 l", ""},
        // A whole number of drinks: a group separator or a fraction would not store.
        {"Dives", "AlcoholBeforeDive", "18,5", "Alcohol Before Dive"},
        {"Dives", "AlcoholBeforeDive", "12345", ""},
        {"Dives", "AlcoholBeforeDive", "40000", "Alcohol Before Dive"},
        {"Dives", "AlcoholBeforeDive", "2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.text);
        const std::optional<QString> r = refusal(c.column, QString::fromUtf8(c.text), c.table);
        if (*c.name == 0) {
            EXPECT_FALSE(r.has_value()) << r.value_or(QString()).toStdString();
            continue;
        }
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(r->startsWith(QString::fromUtf8(c.name) + ":")) << r->toStdString();
    }
}

TEST_F(EntryChecksTest, DatesTakeTheIsoAndTheShortFormAndARefusalShowsBoth) {
    struct Case {
        const char* table;
        const char* column;
        const char* text;
        bool taken;
    } const cases[] = {
        {"Dives", "Date", "2024-03-12", true},
        {"Dives", "Date", "3/12/2024", true},
        {"Dives", "Date", "12 Mar 2024", true},
        {"Dives", "Date", "2024-13-12", false},
        {"Dives", "Date", "3/12/2024 x", false},
        {"Buddy", "DateOfBirth", "1980-03-12", true},
        {"Buddy", "DateOfBirth", "1980-03-12\n", true},
        {"Buddy", "DateOfBirth", "abc", false},
        // A wreck's month and year take a full date in the same forms.
        {"Wreck", "Built", "1979-01-01", true},
        {"Wreck", "Sank", "1628-08-10", true},
        {"Wreck", "Built", "3/1912", true},
        {"Wreck", "Built", "1979-13-01", false},
        {"Wreck", "Sank", "3/44/1912", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.text);
        const std::optional<QString> r = refusal(c.column, QString::fromUtf8(c.text), c.table);
        EXPECT_EQ(!r.has_value(), c.taken) << r.value_or(QString()).toStdString();
        if (r) {
            EXPECT_TRUE(r->contains("yyyy-mm-dd")) << r->toStdString();
        }
    }
}

// Numbers, durations and dates as people type them: digits grouped, a fraction where only whole
// numbers are stored, minutes with their unit or as h:mm, a date of birth not yet come.
TEST_F(EntryChecksTest, GroupedDigitsFractionsDurationsAndBirthDatesAsTyped) {
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    struct Case {
        const char* table;
        const char* column;
        QString text;
        const char* name; // the field named in the refusal; empty: taken
    } const cases[] = {
        {"Site", "Altitude", "1,500 ft", ""},
        {"Site", "Altitude", "1,500", ""},
        {"Site", "Altitude", "1,50,0", "Altitude"},
        {"Dives", "AlcoholBeforeDive", "1,500", ""},
        {"Dives", "AlcoholBeforeDive", "1,5", "Alcohol Before Dive"},
        {"Dives", "AlcoholBeforeDive", "1.5", "Alcohol Before Dive"},
        {"Dives", "AlcoholBeforeDive", "32768", "Alcohol Before Dive"},
        {"Dives", "RepetitiveNo", "1,5", "Rep. No"},
        {"Dives", "SecFact", "2.5", "MB-level"},
        {"Dives", "TimeLimit", "1,5", "Dive Time Alarm"},
        {"FishRelation", "Amount", "1,500", ""},
        {"FishRelation", "Amount", "1,500 pieces", ""},
        {"FishRelation", "Amount", "18,5", "Amount"},
        // Durations are whole minutes, as Dive Time shows and Dive Time Alarm takes them.
        {"Dives", "DiveTime", "45.5", "Dive Time"},
        {"Dives", "DiveTime", "45,5 min", "Dive Time"},
        {"Dives", "DesatBefore", "30.5", "Desat. Before"},
        {"Dives", "DiveTime", "45.0", ""},
        {"Dives", "DiveTime", "45 min", ""},
        {"Dives", "DiveTime", "1:75", "Dive Time"},
        {"Dives", "DiveTime", "45 ft", "Dive Time"},
        {"Dives", "Intvl", "1:75", "Interval"},
        {"Dives", "Intvl", "45 min", ""},
        {"Dives", "NoFly", "12:75", "No Fly Time"},
        {"Buddy", "DateOfBirth", today, ""},
        {"Buddy", "DateOfBirth", tomorrow, "Date of birth"},
        {"Buddy", "DateOfBirth", "2030-01-01", "Date of birth"},
        {"UserName", "DateOfBirth", "1980-03-12", ""},
        {"UserName", "DateOfBirth", tomorrow, "Date of birth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " " + c.text.toStdString());
        const std::optional<QString> r = refusal(c.column, c.text, c.table);
        if (*c.name == 0) {
            EXPECT_FALSE(r.has_value()) << r.value_or(QString()).toStdString();
            continue;
        }
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(r->startsWith(QString::fromUtf8(c.name) + ":")) << r->toStdString();
    }
}

// A value pasted with a line break after it, or typed with blanks or tabs around, is taken as
// the value: every field that takes numbers, durations, dates or positions. A line break inside
// a value is still no part of it, and a group of thousands never starts with 0.
TEST_F(EntryChecksTest, BlanksTabsAndLineBreaksAroundAValueAreNoPartOfIt) {
    struct Case {
        const char* table;
        const char* column;
        const char* text;
        const char* name; // the field named in the refusal; empty: taken
    } const cases[] = {
        {"Dives", "MaxDepth", "18.5\n", ""},
        {"Dives", "MaxDepth", "18.5\r\n", ""},
        {"Dives", "MaxDepth", "\t18.5 m\t", ""},
        {"Dives", "MaxWaterTemperature", " 21.5\n", ""},
        {"Dives", "PStart", "200\n", ""},
        {"Dives", "O2Fraction", "32\n", ""},
        {"Dives", "Weight", "8\t", ""},
        {"Dives", "RepetitiveNo", "3\n", ""},
        {"Dives", "AlcoholBeforeDive", "2\n", ""},
        {"Dives", "DiveTime", "45\n", ""},
        {"Dives", "Intvl", "1:30\n", ""},
        {"Dives", "Date", "2024-03-12\n", ""},
        {"Site", "Latitude", "47 06.000'\n", ""},
        {"Site", "Altitude", "1,500\n", ""},
        {"FishRelation", "Amount", "3\n", ""},
        {"Tank", "Volume", "12\n", ""},
        {"Dives", "MaxDepth", "18\n.5", "Max. Depth"},
        {"Dives", "MaxDepth", "18.5\nm", "Max. Depth"},
        {"Dives", "DiveTime", "1\n30", "Dive Time"},
        {"Dives", "MaxDepth", "0,500", "Max. Depth"},
        {"Dives", "PStart", "0,200", "Start pressure"},
        {"Site", "Altitude", "0,500 ft", "Altitude"},
        {"Dives", "AlcoholBeforeDive", "0,500", "Alcohol Before Dive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " " +
                     QString::fromUtf8(c.text).toHtmlEscaped().toStdString());
        const std::optional<QString> r = refusal(c.column, QString::fromUtf8(c.text), c.table);
        if (*c.name == 0) {
            EXPECT_FALSE(r.has_value()) << r.value_or(QString()).toStdString();
            continue;
        }
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(r->startsWith(QString::fromUtf8(c.name) + ":")) << r->toStdString();
    }
    // What is stored is the value, not the text with its line break.
    EXPECT_EQ(EntryText("Dives", "AlcoholBeforeDive", "2\n"), "2");
}

// A whole number is stored as the number read; an emptied field as no value, not as 0.
TEST_F(EntryChecksTest, AWholeNumberIsWrittenAsReadAndAnEmptiedOneAsNoValue) {
    EXPECT_EQ(EntryText("Dives", "AlcoholBeforeDive", "1,500"), "1500");
    EXPECT_EQ(EntryText("Dives", "AlcoholBeforeDive", " 2 "), "2");
    EXPECT_EQ(EntryText("Dives", "AlcoholBeforeDive", ""), "");
    EXPECT_EQ(EntryText("Dives", "AlcoholBeforeDive", "  "), "  ");
}

// A gas value the field would show as not set ("---") is no value the user can mean: an oxygen
// fraction below 1 % (a fraction typed for a percentage) or a ppO2 limit below 0.1 bar is refused
// naming the field and its range, on every tank.
TEST_F(EntryChecksTest, AGasValueShownAsNotSetIsRefusedNamingTheRange) {
    struct Case {
        const char* column;
        const char* text;
        const char* range; // in the refusal; empty: taken
    } const cases[] = {
        {"O2Fraction", "0.32", "1 % to 100 %"},
        {"O2Fraction", "0,5", "1 % to 100 %"},
        {"O2Fraction", "0.99 %", "1 % to 100 %"},
        {"O2Fraction", "0", "1 % to 100 %"},
        {"O2Fraction2", "0.5", "1 % to 100 %"},
        {"O2Fraction3", "0.21", "1 % to 100 %"},
        {"O2Fraction", "100.5", "1 % to 100 %"},
        {"O2Fraction", "1", ""},
        {"O2Fraction", "21", ""},
        {"O2Fraction3", "100", ""},
        {"O2Fraction2", "", ""},
        {"O2Fraction2", "---", ""},
        {"PPO2Limit", "0.05", "0.1 bar to 3 bar"},
        {"PPO2Limit2", "0", "0.1 bar to 3 bar"},
        {"PPO2Limit3", "0.09 bar", "0.1 bar to 3 bar"},
        {"PPO2Limit", "3.5", "0.1 bar to 3 bar"},
        {"PPO2Limit", "0.1", ""},
        {"PPO2Limit3", "1.4", ""},
        {"PPO2Limit2", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.text);
        const std::optional<QString> r = refusal(c.column, QString::fromUtf8(c.text));
        if (*c.range == 0) {
            EXPECT_FALSE(r.has_value()) << r.value_or(QString()).toStdString();
            continue;
        }
        ASSERT_TRUE(r.has_value());
        const QString name =
            QString::fromLatin1(c.column).startsWith("O2") ? "Oxygen fraction" : "Max. ppO2";
        EXPECT_TRUE(r->startsWith(name + ":")) << r->toStdString();
        EXPECT_TRUE(r->contains(QString::fromUtf8(c.range))) << r->toStdString();
    }
}

// A length shown as not set ("---" for 0 or less) cannot be stored as a value: an altitude below
// sea level is refused naming the field and its range as a negative depth is, on every site and
// location length.
TEST_F(EntryChecksTest, ALengthShownAsNotSetIsRefusedNamingTheRange) {
    struct Case {
        const char* table;
        const char* column;
        const char* text;
        const char* refusal; // the start of it; empty: taken
    } const cases[] = {
        {"Site", "Altitude", "-430", "Altitude: -430 is outside the range 0.0 m to 9000.0 m"},
        {"Site", "Altitude", "-1", "Altitude: -1 is outside the range 0.0 m to 9000.0 m"},
        {"Site", "Altitude", "-0.5", "Altitude: -0.5 is outside the range 0.0 m to 9000.0 m"},
        {"Site", "Altitude", "0", ""},
        {"Site", "Altitude", "", ""},
        {"Site", "Altitude", "430", ""},
        {"Site", "Altitude", "9000", ""},
        {"Site", "Depth", "-5", "Depth: -5 is outside the range 0.0 m to 600.0 m"},
        {"Location", "Depth", "-5", "Depth: -5 is outside the range 0.0 m to 600.0 m"},
        {"Location", "Depth", "12.5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " " + c.text);
        const std::optional<QString> r = refusal(c.column, QString::fromUtf8(c.text), c.table);
        if (*c.refusal == 0) {
            EXPECT_FALSE(r.has_value()) << r.value_or(QString()).toStdString();
            continue;
        }
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(r->startsWith(QString::fromUtf8(c.refusal))) << r->toStdString();
    }
}

// A one-line field keeps one line: a pasted text's line breaks and tabs become one blank, those at
// its ends go; a text longer than the column is refused naming the field and its length, never
// cut without a word.
TEST_F(EntryChecksTest, AOneLineTextKeepsOneLineAndIsRefusedWhenTooLong) {
    struct Case {
        const char* typed;
        const char* stored;
    } const cases[] = {
        {"Stann\nCreek\tDistrict", "Stann Creek District"},
        {"Stann\r\nCreek", "Stann Creek"},
        {"Stann \n\n Creek", "Stann Creek"},
        {"Belize\n", "Belize"},
        {"\tBelize", "Belize"},
        {"  Belize  ", "  Belize  "}, // blanks typed are the user's
        {"Belize", "Belize"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OneLineText(QString::fromLatin1(c.typed)), QString::fromLatin1(c.stored))
            << c.typed;
    EXPECT_FALSE(TextLengthRefusal("Province", QString(50, QLatin1Char('p')), 50).has_value());
    EXPECT_FALSE(TextLengthRefusal("Province", QString(80, QLatin1Char('p')), 0).has_value());
    EXPECT_EQ(TextLengthRefusal("Province", QString(51, QLatin1Char('p')), 50),
              QStringLiteral("Province: the text is longer than 50 characters."));
}

TEST_F(EntryChecksTest, AnEndPressureAboveTheStartIsRefused) {
    row = {{"PStart", 200.0}, {"PEnd", 50.0}, {"PStart3", 0.0}};
    EXPECT_TRUE(refusal("PEnd", "210").has_value());
    EXPECT_FALSE(refusal("PEnd", "200").has_value());
    EXPECT_TRUE(refusal("PStart", "40").has_value());
    EXPECT_FALSE(refusal("PStart", "180").has_value());
    EXPECT_FALSE(refusal("PEnd3", "210").has_value()); // no start to compare with
}

} // namespace

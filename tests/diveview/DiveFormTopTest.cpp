// The dive window's top panel offscreen: clicks on its texts and icons open the dive editor at
// their page, the collapse/expand buttons swap its two heights, and long texts shrink their fonts.

#include "core/base/AppContext.h"
#include "diveview/ui/DiveForm.h"
#include "platform/dialogs/Prompts.h"
#include "support/FakeCalc.h"
#include "support/ui/LayoutCheck.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// SetUp waits until the window is exposed so that label sizes and fonts are measured on real
// geometry.
class DiveFormTopTest : public ::testing::Test {
protected:
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    TDiveForm form{fakeCalcFactory()};

    void SetUp() override {
        form.resize(900, 560);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // The texts are captured by value, so the link still holds them after the caller's local is
    // gone; RefreshDive then applies them to the top panel.
    void showTexts(const TTopTexts& texts) {
        form.Links.TopTexts = [texts] { return texts; };
        form.RefreshDive();
    }
    // Polls with qWaitFor's default timeout because the panel's height changes through the event
    // loop. Capturing height by reference is fine because qWaitFor returns before this call does.
    bool topHeightBecomes(int height) {
        return QTest::qWaitFor([&] { return form.TopPanel->height() == height; });
    }
};

// Every column is filled so each label has text under its centre. Each widget is paired with the
// editor page its click must request.
TEST_F(DiveFormTopTest, ClicksOpenTheEditorAtTheColumnsPage) {
    TTopTexts texts;
    texts.Site = QStringLiteral("Reef");
    texts.Location = QStringLiteral("Bay");
    texts.Buddies = {QStringLiteral("Ann")};
    texts.Weather = texts.Surface = texts.Underwater = QStringLiteral("calm");
    texts.Gear = {QStringLiteral("Fins")};
    texts.Suit = QStringLiteral("5 mm");
    texts.O2Fraction = texts.TankVolume = texts.DPressure = QStringLiteral("21");
    texts.Types = {QStringLiteral("Wall")};
    showTexts(texts);
    const std::pair<QWidget*, int> cases[] = {
        {form.BuddyViewGrid, 2},   {form.BuddyPanel, 2},      {form.LabelSite, 1},
        {form.LabelLocation, 1},   {form.Panel12, 1},         {form.LabelWeather, 3},
        {form.LabelSurface, 3},    {form.LabelUnderwater, 3}, {form.ConditionsPanel, 3},
        {form.LabelO2Fraction, 4}, {form.LabelTankVolume, 4}, {form.LabelDPressure, 4},
        {form.TankPanel, 4},       {form.LabelSuit, 5},       {form.GearViewGrid, 5},
        {form.GearPanel, 5},       {form.TypeViewGrid, 7},    {form.TypePanel, 7},
    };
    for (const auto& [widget, page] : cases) {
        // A new spy for each widget keeps counts from adding up; exactly one editRequested must
        // carry the expected page as its first argument.
        QSignalSpy spy(&form, &TDiveForm::editRequested);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        ASSERT_EQ(spy.count(), 1) << widget->objectName().toStdString();
        EXPECT_EQ(spy.at(0).at(0).toInt(), page) << widget->objectName().toStdString();
    }
    // The date line opens nothing.
    QSignalSpy spy(&form, &TDiveForm::editRequested);
    // A click on LabelDate must emit no editRequested.
    QTest::mouseClick(form.LabelDate, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 0);
}

// The top panel collapses to 75 and expands to 125, and only the button for the other height is
// visible. After expanding, TopPanelTag holds 75. The form's minimum height is 125 plus two fixed
// amounts plus what sits above the chart.
TEST_F(DiveFormTopTest, CollapseAndExpandSwapTheTwoHeights) {
    form.ShowPanels(false); // the instrument panel's own least height is not what is measured
    ASSERT_TRUE(topHeightBecomes(75));
    EXPECT_TRUE(form.SpeedButton1->isVisible());
    EXPECT_FALSE(form.SpeedButton2->isVisible());
    QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    ASSERT_TRUE(topHeightBecomes(125));
    EXPECT_EQ(form.TopPanelTag, 75);
    EXPECT_FALSE(form.SpeedButton1->isVisible());
    EXPECT_TRUE(form.SpeedButton2->isVisible());
    // With the data row and the tool bar above the chart's 150 pixels.
    const int above = form.FMGraph->parentWidget()->minimumHeight() - 150;
    EXPECT_EQ(form.minimumHeight(), 125 + 66 + 183 + above);
    QTest::mouseClick(form.SpeedButton2, Qt::LeftButton);
    ASSERT_TRUE(topHeightBecomes(75));
    EXPECT_TRUE(form.SpeedButton1->isVisible());
    EXPECT_FALSE(form.SpeedButton2->isVisible());
}

// A short weather text keeps 8 pt. The 80-character suit and the 60-character buddy line shrink
// below 8 pt but not below 2. The 200-character site switches to Small Fonts of at least 3 pt, and
// the short location takes exactly the site's font so the line stays uniform.
TEST_F(DiveFormTopTest, LongTextsShrinkTheirFontsAndShortOnesKeepTheStandardSize) {
    TTopTexts texts;
    texts.Weather = QStringLiteral("Sunny");
    texts.Suit = QString(80, QLatin1Char('W'));
    texts.Buddies = {QStringLiteral("Ann"), QString(60, QLatin1Char('M'))};
    texts.Site = QString(200, QLatin1Char('S'));
    texts.Location = QStringLiteral("Bay");
    showTexts(texts);
    EXPECT_EQ(form.LabelWeather->font().pointSize(), 8);
    for (QLabel* shrunk : {form.LabelSuit, form.BuddyViewGrid}) {
        EXPECT_LT(shrunk->font().pointSize(), 8) << shrunk->objectName().toStdString();
        EXPECT_GE(shrunk->font().pointSize(), 2) << shrunk->objectName().toStdString();
    }
    EXPECT_EQ(form.LabelSite->font().family(), QStringLiteral("Small Fonts"));
    EXPECT_GE(form.LabelSite->font().pointSize(), 3);
    EXPECT_EQ(form.LabelLocation->font(), form.LabelSite->font());
}

// Three types at widths 560 and 900 keep 8 pt and end inside the top panel's width.
TEST_F(DiveFormTopTest, TheDiveTypesKeepAReadableSizeInANarrowWindow) {
    TTopTexts texts;
    texts.Types = {QStringLiteral("Single ascent"), QStringLiteral("Nitrox"),
                   QStringLiteral("Decompression")};
    for (const int width : {560, 900}) {
        form.resize(width, 560);
        showTexts(texts);
        EXPECT_EQ(form.TypeViewGrid->font().pointSize(), 8) << width;
        EXPECT_LE(form.TypeViewGrid->geometry().right(), form.TopPanel->width()) << width;
    }
}

// A list longer than its column's lines is written smaller, every line whole, never cut.
TEST_F(DiveFormTopTest, AListLongerThanItsLinesShowsEveryLineWhole) {
    TTopTexts texts;
    texts.Types = {QStringLiteral("Single ascent"), QStringLiteral("Sea water"),
                   QStringLiteral("Nitrox"), QStringLiteral("Decompression")};
    texts.Buddies = {QStringLiteral("Anna"), QStringLiteral("Ben"), QStringLiteral("Cleo"),
                     QStringLiteral("Dan"), QStringLiteral("Eve")};
    // Four types and five buddies are checked collapsed and expanded. All lines must fit the
    // label's height and its bottom must lie inside the panel. layoutcheck must report no fault
    // for any ViewGrid label.
    showTexts(texts);
    for (const bool expanded : {false, true}) {
        if (expanded) {
            QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
            ASSERT_TRUE(topHeightBecomes(125));
        }
        for (QLabel* list : {form.TypeViewGrid, form.BuddyViewGrid}) {
            // The line count is the newline count plus one.
            const int lines = int(list->text().count(QLatin1Char('\n'))) + 1;
            EXPECT_LE(lines * list->fontMetrics().lineSpacing(), list->height())
                << list->objectName().toStdString() << (expanded ? " expanded" : " collapsed");
            EXPECT_LE(list->geometry().bottom(), form.TopPanel->height())
                << list->objectName().toStdString();
        }
        QStringList cut;
        for (const QString& f : layoutcheck::Faults(form))
            if (f.contains(QLatin1String("ViewGrid")))
                cut << f;
        EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
    }
}

// The longest lists keep a font a diver reads; what does not fit is cut with "…" and the whole
// list is the hint.
TEST_F(DiveFormTopTest, TheLongestListsStayReadableAndTheirHintHoldsThemWhole) {
    // Three lists of 14 long names and an 80-character suit overflow at both widths. Each list
    // keeps at least 8 pixels and contains an ellipsis, and its tooltip holds every name joined by
    // newlines. Its lines must fit both the label's height and its width.
    QStringList many;
    for (int k = 0; k < 14; ++k)
        many << QStringLiteral("Buddy number %1 with a long family name").arg(k);
    TTopTexts texts;
    texts.Buddies = many;
    texts.Gear = many;
    texts.Types = many;
    texts.Suit = QString(80, QLatin1Char('W'));
    showTexts(texts);
    for (const int width : {560, 900}) {
        // Resized before showTexts, so the texts are fitted at the new width.
        form.resize(width, 560);
        showTexts(texts); // the top panel is placed anew at the new width
        for (QLabel* list : {form.BuddyViewGrid, form.GearViewGrid, form.TypeViewGrid}) {
            const std::string name = list->objectName().toStdString() + " " + std::to_string(width);
            EXPECT_GE(QFontInfo(list->font()).pixelSize(), 8) << name;
            EXPECT_TRUE(list->text().contains(QChar(0x2026))) << name;
            EXPECT_EQ(list->toolTip(), many.join(QLatin1Char('\n'))) << name;
            const int lines = int(list->text().count(QLatin1Char('\n'))) + 1;
            EXPECT_LE(lines * list->fontMetrics().lineSpacing(), list->height()) << name;
            EXPECT_LE(list->fontMetrics().boundingRect(list->rect(), 0, list->text()).width(),
                      list->width())
                << name;
        }
        EXPECT_GE(QFontInfo(form.LabelSuit->font()).pixelSize(), 8) << width;
        EXPECT_EQ(form.LabelSuit->toolTip(), texts.Suit) << width;
    }
    // A short list keeps the editor's hint.
    texts.Buddies = {QStringLiteral("Ann")};
    showTexts(texts);
    EXPECT_EQ(form.BuddyViewGrid->toolTip(), QStringLiteral("Edit Buddies"));
    EXPECT_EQ(form.BuddyViewGrid->text(), QStringLiteral("Ann"));
}

// The site and location of the longest names in the window's least size: the line keeps the
// lists' least size, what does not fit ends in "…" and the label's hint holds it whole; the line
// stays between the date and the altitude.
TEST_F(DiveFormTopTest, TheLongestSiteLineStaysReadableAndItsHintHoldsItWhole) {
    TTopTexts texts;
    // Two 50-character names differ only in their last character, so each tooltip can be matched
    // to its own label.
    texts.Site = QString(49, QLatin1Char('W')) + QLatin1Char('1');
    texts.Location = QString(49, QLatin1Char('W')) + QLatin1Char('2');
    texts.Altitude = QStringLiteral("0 - 300 m");
    texts.Date = QStringLiteral("Wednesday, 24 September 2025");
    // The form is set to its minimum size, and the ASSERT checks it stays there before anything is
    // measured.
    form.resize(form.minimumSize());
    showTexts(texts);
    ASSERT_EQ(form.size(), form.minimumSize());
    for (QLabel* label : {form.LabelSite, form.LabelLocation}) {
        const std::string name = label->objectName().toStdString();
        EXPECT_GE(QFontInfo(label->font()).pixelSize(), 8) << name;
        EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << name;
        EXPECT_LE(label->fontMetrics().boundingRect(label->text()).width(), label->width()) << name;
    }
    EXPECT_EQ(form.LabelSite->toolTip(), texts.Site);
    EXPECT_EQ(form.LabelLocation->toolTip(), texts.Location);
    // The site line must begin at or after the date's right edge and end at or before the
    // altitude's left edge.
    EXPECT_GE(form.Panel12->geometry().left(), form.LabelDate->geometry().right());
    EXPECT_LE(form.LabelLocation->geometry().right(), form.LabelAltitude->geometry().left());

    // A line that fits keeps its texts and the editor's hints.
    texts.Site = QStringLiteral("Reef");
    texts.Location = QStringLiteral("Bay");
    showTexts(texts);
    EXPECT_EQ(form.LabelSite->text(), texts.Site);
    EXPECT_EQ(form.LabelLocation->text(), texts.Location);
    EXPECT_EQ(form.LabelSite->toolTip(), QStringLiteral("Edit Site"));
    EXPECT_EQ(form.LabelLocation->toolTip(), QStringLiteral("Edit Location"));
}

} // namespace

// The dive window's stored layout: what is written reads back the same, nothing stored gives the
// design layout, and values out of range are held to what the window can show.

#include "diveview/layout/StoredLayout.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace divelayout;
using platform::settings::FormStorage;
using platform::settings::SettingsStore;

namespace {

// Each test gets its own temporary directory, so the settings file starts empty and nothing one
// test writes reaches another. The directory is declared before the storage because members are
// built in order and the storage's file path comes from it.
class StoredLayoutTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FormStorage storage{SettingsStore(dir.filePath("settings.ini")), QStringLiteral("\\Dive")};
};

TEST_F(StoredLayoutTest, NothingStoredGivesTheDesignLayout) {
    // With nothing stored, the read gives a default layout, or gives back unchanged the window
    // layout passed in as the starting point.
    EXPECT_EQ(ReadStoredLayout(storage), TStoredLayout{});
    TStoredLayout window;
    window.InfoPanelWidth = 260;
    window.RemarksFontSize = 10;
    EXPECT_EQ(ReadStoredLayout(storage, window), window);
}

TEST_F(StoredLayoutTest, WrittenLayoutReadsBack) {
    TStoredLayout l;
    l.TopPanelHeight = 125;
    l.TopPanelTag = 75;
    l.CollapseShown = false;
    l.ExpandShown = true;
    l.DisplayTag = 210;
    l.TissueTag = 90;
    l.PhDataTag = 120;
    l.InfoPanelWidth = 300;
    l.BottomPanelHeight = 200;
    l.RemarksShare = 70;
    l.PicturesShare = 124;
    l.PanelShiftLeft = 40;
    l.PanelShiftTop = 12;
    l.RemarksFontSize = 14;
    WriteStoredLayout(storage, l);
    EXPECT_EQ(ReadStoredLayout(storage), l);
    // The remarks share is kept as the RemarksPanel component's Tag, and a visible button as the
    // text "True".
    EXPECT_EQ(storage.readString("RemarksPanel", "Tag"), "70");
    EXPECT_EQ(storage.readString("SpeedButton2", "Visible"), "True");
}

TEST_F(StoredLayoutTest, ValuesOutOfRangeAreHeldToTheWindow) {
    struct Case {
        const char* component;
        const char* property;
        const char* stored;
        // A pointer to a member lets one loop check a different field of the read layout for each
        // case.
        int TStoredLayout::*field;
        int expected;
    } cases[] = {
        {"TopPanel", "Height", "3", &TStoredLayout::TopPanelHeight, 25},
        {"TopPanel", "Tag", "99999", &TStoredLayout::TopPanelTag, 4000},
        {"Display", "Tag", "-7", &TStoredLayout::DisplayTag, 0},
        {"InfoPanel", "Width", "20", &TStoredLayout::InfoPanelWidth, 150},
        {"InfoPanel", "Width", "5000", &TStoredLayout::InfoPanelWidth, 1000},
        {"BottomPanel", "Height", "10", &TStoredLayout::BottomPanelHeight, 66},
        {"RemarksPanel", "Tag", "-1", &TStoredLayout::RemarksShare, 0},
        {"PanelShift", "Left", "-30", &TStoredLayout::PanelShiftLeft, 0},
        {"DBRichEdit1", "Tag", "0", &TStoredLayout::RemarksFontSize, 8},
        {"DBRichEdit1", "Tag", "72", &TStoredLayout::RemarksFontSize, 20},
        {"BottomPanel", "Height", "tall", &TStoredLayout::BottomPanelHeight, 156},
    };
    for (const Case& c : cases) {
        // Each case writes to a settings file of its own, named from its component, property and
        // stored value (for example "InfoPanelWidth20.ini"), so a value from an earlier case is
        // never read in a later one.
        FormStorage fresh(SettingsStore(dir.filePath(QString::fromLatin1(c.component) + c.property +
                                                     c.stored + ".ini")),
                          QStringLiteral("\\Dive"));
        fresh.writeString(c.component, c.property, c.stored);
        // Only the one field the case stored is checked. A text that is not a number ("tall")
        // gives 156 here, not the 66 that the low height "10" is held to.
        EXPECT_EQ(ReadStoredLayout(fresh).*c.field, c.expected)
            << c.component << "_" << c.property << " = " << c.stored;
    }
}

TEST_F(StoredLayoutTest, SharesAndButtonsStayUsable) {
    // Both shares 0 would divide the bottom panel by zero: the design shares instead.
    storage.writeInteger("RemarksPanel", "Tag", 0);
    storage.writeInteger("PicturePanel", "Tag", 0);
    // Both buttons hidden: the one that leads to the other height shows.
    storage.writeBool("SpeedButton1", "Visible", false);
    storage.writeBool("SpeedButton2", "Visible", false);
    // A top panel height of 125 with a tag of 75 sets which of the two buttons has to show once
    // both are stored as hidden.
    storage.writeInteger("TopPanel", "Height", 125);
    storage.writeInteger("TopPanel", "Tag", 75);
    const TStoredLayout l = ReadStoredLayout(storage);
    EXPECT_EQ(l.RemarksShare, 56);
    EXPECT_EQ(l.PicturesShare, 94);
    EXPECT_FALSE(l.CollapseShown);
    EXPECT_TRUE(l.ExpandShown);
}

} // namespace

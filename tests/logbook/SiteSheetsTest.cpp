// The site detail sheets and the DAN choices on a small logbook, without a window: Cancel of Site
// Edit puts back the coordinates and attributes exactly (empty ones as empty), Cancel of a new
// site or water returns the record to its former row and deletes only the added row, found by its
// key; a DAN choice is read from and written into the dive both ways.

#include "logbook/editor/SiteSheets.h"
#include "core/data/DataModul.h"
#include "logbook/editor/DanFields.h"
#include "logbook/editor/EditSession.h"
#include "logbook/editor/LookupPanels.h"
#include "platform/db/Statement.h"
#include "support/LogbookFixture.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from a fresh logbook with two sites. Site 1 has every detail filled and site 2
// has its details NULL; dives 10 and 20 use them, and dive 30 has no site.
class SiteSheetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        context.SetProgramFolder(BinDir());
        platform::db::Connection db;
        MakeLogbook(dir.filePath("s.flb"), db);
        for (const char* t : {"Site", "Location", "Water", "Platform", "Bottom", "Dives"})
            Exec(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // 0.1 + 0.2 is not exactly 0.3 as a double, and the 15-decimal latitude and 1/3 altitude
        // are likewise inexact, so a restored value must match bit for bit to compare equal.
        for (const char* sql :
             {"INSERT INTO Location (Idx, Text, Province, Country, Depth) VALUES "
              "(1, 'Egypt', 'Red Sea', 'Egypt', 0.1 + 0.2), (2, 'Malta', NULL, NULL, NULL)",
              "INSERT INTO Water (Idx, Text, Type) VALUES (1, 'Sea', 2), (2, 'Lake', NULL)",
              "INSERT INTO Platform (Idx, Text) VALUES (1, 'Boat')",
              "INSERT INTO Bottom (Idx, Text) VALUES (1, 'Sand'), (2, 'Rock')",
              "INSERT INTO Site (Idx, Text, LocationIdx, WaterIdx, PlatformIdx, BottomIdx, "
              "Latitude, Longitude, Altitude, Depth) VALUES "
              "(1, 'Reef', 1, 1, 1, 1, 27.123456789012345, 33.9, 1.0 / 3.0, 18.25), "
              "(2, 'Wall', 2, 2, NULL, NULL, NULL, NULL, NULL, NULL)",
              "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion, SiteIdx, Purpose, Symptoms) "
              "VALUES (10, 1, 45001, 0.5, 1, 0, 1), (20, 2, 45002, 0.5, 2, NULL, NULL), "
              "(30, 3, 45003, 0.5, NULL, NULL, NULL)"})
            Exec(db, QString::fromLatin1(sql));
        db.close();
        ASSERT_TRUE(data.OpenLogbook(dir.filePath("s.flb")))
            << prompts.texts().join("|").toStdString();
    }
    // Makes the dive current, begins the edit session and opens the five datasets the sheets read.
    void open(int diveIdx) {
        ASSERT_TRUE(data.tblDive.locate("Idx", diveIdx));
        session.Begin();
        for (platform::db::Dataset* d :
             {&data.tblSite, &data.tblLocation, &data.tblWater, &data.tblPlatform, &data.tblBottom})
            d->open();
    }
    // Reads one column of the row with that Idx straight from the file, past the datasets; an
    // absent row gives an invalid QVariant.
    QVariant stored(const char* table, const char* column, int idx) {
        platform::db::Statement s(
            data.Connection,
            QStringLiteral("SELECT %1 FROM %2 WHERE Idx = :i").arg(column).arg(table));
        s.bind("i", idx);
        return s.step() ? s.value(0) : QVariant();
    }
    // Lists a table as "Idx:Text" in key order, to check which rows remain.
    QStringList rows(const char* table) {
        QStringList out;
        platform::db::Statement s(
            data.Connection, QStringLiteral("SELECT Idx, Text FROM %1 ORDER BY Idx").arg(table));
        while (s.step())
            out << QStringLiteral("%1:%2").arg(s.integer(0)).arg(s.value(1).toString());
        return out;
    }
    // Posts at once, so the file holds the changed value before any Cancel.
    void set(platform::db::Dataset& d, const char* field, const QVariant& value) {
        d.edit();
        d.field(QString::fromLatin1(field)).setValue(value);
        d.post();
    }

    QTemporaryDir dir;
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    TDiveData data{context};
    TDiveEditSession session{data};
    TLookupValues values{data, session};
    TLookupPanel panel{values};
    TSiteSheets sheets{values};
};

TEST_F(SiteSheetsTest, CancelOfAnExistingSitePutsItsValuesBackExactly) {
    struct Case {
        int dive;
        const char* field;
        QVariant changed;
    } cases[] = {
        {10, "Altitude", 500.0}, {10, "Latitude", 1.5}, {10, "LocationIdx", 2},
        {10, "WaterIdx", 2},     {10, "BottomIdx", 2},  {20, "Latitude", 12.5},
        {20, "Longitude", 0.0},  {20, "Altitude", 0.0}, {20, "Depth", 4.0},
        {20, "PlatformIdx", 1},  {20, "BottomIdx", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " of dive " + std::to_string(c.dive));
        open(c.dive);
        // Dive 10 stands on site 1 and dive 20 on site 2.
        const int site = c.dive == 10 ? 1 : 2;
        const QVariant before = stored("Site", c.field, site);
        ASSERT_TRUE(sheets.OpenSiteEdit(false));
        EXPECT_EQ(data.tblSite.value("Idx").toInt(), site);
        set(data.tblSite, c.field, c.changed);
        // Confirms the change reached the file, so the next check tests Cancel and not a change
        // that was never written.
        ASSERT_EQ(stored("Site", c.field, site), c.changed);
        sheets.SiteEditCancel();
        // Empty stays empty (NULL, not 0); a number comes back to the last bit.
        EXPECT_EQ(stored("Site", c.field, site), before);
        EXPECT_EQ(stored("Site", c.field, site).isNull(), before.isNull());
        // Cancel and End close this dive's session, so the next case opens a fresh one.
        session.Cancel();
        session.End();
    }
}

TEST_F(SiteSheetsTest, ADiveWithoutASiteOpensNoSheet) {
    open(30);
    // tblSite stands on site 2, yet dive 30's empty SiteIdx keeps the sheet closed.
    ASSERT_TRUE(data.tblSite.locate("Idx", 2));
    EXPECT_FALSE(sheets.OpenSiteEdit(false));
    EXPECT_FALSE(sheets.SiteEditOpen());
}

TEST_F(SiteSheetsTest, CancelKeepsAnAttributeWhoseRowWasDeleted) {
    open(10);
    ASSERT_TRUE(sheets.OpenSiteEdit(false));
    set(data.tblSite, "BottomIdx", 2);
    // Bottom row 1, the value Cancel would put back, is deleted and its dataset closed; Cancel
    // then leaves BottomIdx at 2.
    Exec(data.Connection, QStringLiteral("DELETE FROM Bottom WHERE Idx = 1"));
    data.tblBottom.close();
    sheets.SiteEditCancel();
    EXPECT_EQ(stored("Site", "BottomIdx", 1).toInt(), 2);
}

TEST_F(SiteSheetsTest, CancelOfANewSiteReturnsTheDiveAndDropsTheRow) {
    open(10);
    ASSERT_TRUE(panel.Open(4, true));
    // Canyon becomes Site row 3, the key after 1 and 2.
    ASSERT_EQ(panel.Ok(QStringLiteral("Canyon")), 3);
    ASSERT_TRUE(sheets.OpenSiteEdit(values.NewLookupRow, panel.SavedSiteIdx, panel.NewSiteIdx));
    EXPECT_EQ(data.tblSite.value("Text").toString(), "Canyon");
    set(data.tblSite, "Depth", 30.0);
    sheets.SiteEditCancel();
    // Dive 10 goes back to site 1, row 3 is deleted, and tblSite returns to row 1.
    EXPECT_EQ(stored("Dives", "SiteIdx", 10).toInt(), 1);
    EXPECT_EQ(rows("Site"), QStringList({"1:Reef", "2:Wall"}));
    EXPECT_EQ(data.tblSite.value("Idx").toInt(), 1);
}

TEST_F(SiteSheetsTest, CancelDeletesOnlyTheAddedRowFoundByItsKey) {
    // The added row is gone already: the row the table stands on must survive.
    struct Case {
        int code; // 4 site, 5 location, 7 water
        const char* table;
        QStringList left;
    } cases[] = {
        {4, "Site", {"1:Reef", "2:Wall"}},
        {5, "Location", {"1:Egypt", "2:Malta"}},
        {7, "Water", {"1:Sea", "2:Lake"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        open(10);
        if (c.code == 4) {
            // 99 is a key no row has, and the table is moved to row 2 before Cancel; deleting by
            // the key 99 must leave both rows.
            ASSERT_TRUE(sheets.OpenSiteEdit(true, 1, 99));
            data.tblSite.locate("Idx", 2);
            sheets.SiteEditCancel();
        } else {
            ASSERT_TRUE(sheets.OpenSiteEdit(false));
            sheets.OpenSiteEdit2(true, c.code, 1, 99);
            values.Table(QString::fromLatin1(c.table)).locate("Idx", 2);
            sheets.SiteEdit2Cancel();
        }
        EXPECT_EQ(rows(c.table), c.left);
        session.Cancel();
        session.End();
    }
}

TEST_F(SiteSheetsTest, SiteEdit2CancelAfterANewWater) {
    open(10);
    ASSERT_TRUE(sheets.OpenSiteEdit(false));
    ASSERT_TRUE(panel.Open(7, true));
    ASSERT_EQ(panel.Ok(QStringLiteral("Pond")), 3);
    EXPECT_EQ(sheets.OpenSiteEdit2(values.NewLookupRow, 7, panel.SavedWaterIdx,
                                   panel.NewSiteAttributeIdx),
              -1);
    // Choice 0 is stored as Type 1 in the new water row 3, so a choice is written as its index
    // plus one.
    sheets.SetWaterType(0);
    EXPECT_EQ(stored("Water", "Type", 3).toInt(), 1);
    set(data.tblLocation, "Country", QStringLiteral("Malta"));
    set(data.tblLocation, "Province", QStringLiteral("Gozo"));
    set(data.tblLocation, "Depth", 7.0);
    // The Location changes were posted to Egypt's row before Cancel. After it, Country, Province
    // and the inexact Depth read back exactly as first stored.
    EXPECT_EQ(sheets.SiteEdit2Cancel(), 1);
    // Site 1 points back to water 1, and the added row 3 is gone.
    EXPECT_EQ(stored("Site", "WaterIdx", 1).toInt(), 1);
    EXPECT_EQ(rows("Water"), QStringList({"1:Sea", "2:Lake"}));
    EXPECT_EQ(stored("Location", "Country", 1).toString(), "Egypt");
    EXPECT_EQ(stored("Location", "Province", 1).toString(), "Red Sea");
    EXPECT_EQ(stored("Location", "Depth", 1).toDouble(), 0.1 + 0.2);
}

TEST_F(SiteSheetsTest, SiteEdit2CancelPutsEmptyDetailsBackEmpty) {
    open(20);
    ASSERT_TRUE(sheets.OpenSiteEdit(false));
    // Dive 20's site 2 uses location 2 and water 2, whose details are all NULL.
    EXPECT_EQ(sheets.OpenSiteEdit2(false), -1);
    sheets.SetWaterType(1);
    set(data.tblLocation, "Country", QStringLiteral("Malta"));
    set(data.tblLocation, "Depth", 0.0);
    EXPECT_EQ(sheets.SiteEdit2Cancel(), -1);
    // Each changed value, even 0.0, must come back as NULL.
    for (const auto& [table, column] :
         {std::pair{"Water", "Type"}, {"Location", "Country"}, {"Location", "Depth"}})
        EXPECT_TRUE(stored(table, column, 2).isNull()) << table << "." << column;
}

TEST_F(SiteSheetsTest, DanChoicesMapBothWays) {
    open(10);
    struct Case {
        TOptionList list;
        int item;         // chosen
        QVariant written; // stored for it
    } cases[] = {
        {TOptionList::Purpose, 0, 1},        {TOptionList::Purpose, 8, 9},
        {TOptionList::Malfunctions, 11, 12}, {TOptionList::ExposureToAltitude, 5, 6},
        {TOptionList::Symptoms, 1, true},    {TOptionList::Symptoms, 0, false},
        {TOptionList::Decompression, -1, 0},
    };
    // For the numbered lists the stored value is the item plus one. Symptoms stores a boolean, and
    // -1, meaning no choice, stores 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(OptionListInfo(c.list).ComboName.toStdString());
        WriteDanChoice(data.tblDive, c.list, c.item);
        EXPECT_EQ(data.tblDive.value(OptionListInfo(c.list).Field), c.written);
        // Posting and reading back shows the mapping runs both ways.
        data.tblDive.post();
        EXPECT_EQ(DanItemOfDive(data.tblDive, c.list), c.item);
    }
    // Stored 0 or nothing: not answered; the symptoms flag read back.
    ASSERT_TRUE(data.tblDive.locate("Idx", 20));
    // Dive 20's NULL Purpose and Symptoms give -1, the same item that writes 0.
    EXPECT_EQ(DanItemOfDive(data.tblDive, TOptionList::Purpose), -1);
    EXPECT_EQ(DanItemOfDive(data.tblDive, TOptionList::Symptoms), -1);
    EXPECT_EQ(DanCombos().size(), 19u);
    EXPECT_EQ(DanEdits().front().Field, "AlcoholBeforeDive");
}

} // namespace

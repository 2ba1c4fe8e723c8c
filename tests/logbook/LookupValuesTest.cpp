// The editor's single-valued lookups on a small logbook, without a window: unique names of new
// values, renaming against adopting (with and without a placeholder), the refusals of a delete
// with their counts, the row that takes a deleted value's place, a site's wrecks and pictures, and
// the tank sheet's Cancel for a new and for an existing tank.

#include "logbook/editor/LookupValues.h"
#include "core/data/DataModul.h"
#include "logbook/editor/EditSession.h"
#include "logbook/editor/LookupPanels.h"
#include "platform/db/Statement.h"
#include "support/LogbookFixture.h"

#include <gtest/gtest.h>

namespace {

class LookupValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        context.SetProgramFolder(BinDir());
        platform::db::Connection db;
        MakeLogbook(dir.filePath("l.flb"), db);
        for (const char* t : {"Suit", "Weather", "Site", "Location", "Tank", "TankType", "Wreck",
                              "WreckPictures", "SitePictures", "Dives"})
            Exec(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        for (const char* sql :
             {"INSERT INTO Suit (Idx, Text) VALUES (1, 'Dry'), (2, 'Wet')",
              "INSERT INTO Weather (Idx, Text) VALUES (1, 'Sunny'), (2, 'Cloudy'), (3, 'Rain')",
              "INSERT INTO Location (Idx, Text) VALUES (1, 'Egypt'), (2, 'Malta')",
              // Two sites named Reef: the second is another row that dive 40 uses.
              "INSERT INTO Site (Idx, Text, LocationIdx) VALUES (1, 'Reef', 1), (2, 'Wall', 1), "
              "(3, 'Reef', 2)",
              "INSERT INTO Wreck (Idx, SiteIdx, Text) VALUES (1, 1, 'Ship'), (2, 2, 'Boat')",
              "INSERT INTO WreckPictures (WreckIdx, Text) VALUES (1, 'a'), (2, 'b')",
              "INSERT INTO SitePictures (SiteIdx, Text) VALUES (1, 'c'), (2, 'd')",
              "INSERT INTO TankType (Idx, Text) VALUES (1, 'Steel'), (2, 'Alu')",
              "INSERT INTO Tank (Idx, Text, Volume, TankTypeIdx, NominalPressure, GasType, "
              "Notes) VALUES (1, '12l', 12, 1, 200, 0, 'old'), (2, '15l', 15, 2, 232, 1, '')",
              "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion, WeatherIdx, SuitIdx, "
              "SiteIdx, Tank1Idx, Tank3Idx) VALUES (10, 1, 45001, 0.5, 1, 1, 1, 1, NULL), "
              "(20, 2, 45002, 0.5, 1, 2, 2, NULL, 2), (30, 3, 45003, 0.5, 1, 2, 2, NULL, NULL), "
              "(40, 4, 45004, 0.5, 2, 2, 3, 2, NULL)"})
            Exec(db, QString::fromLatin1(sql));
        db.close();
        ASSERT_TRUE(data.OpenLogbook(dir.filePath("l.flb")))
            << prompts.texts().join("|").toStdString();
        data.List.SetOrderDirection(false);
    }
    void open(int diveIdx) {
        ASSERT_TRUE(data.tblDive.locate("Idx", diveIdx));
        session.Begin();
        for (platform::db::Dataset* d : {&data.tblSuit, &data.tblWeather, &data.tblSite,
                                         &data.tblLocation, &data.tblTank, &data.tblTankType})
            d->open();
    }
    QStringList rows(const char* table) {
        QStringList out;
        platform::db::Statement s(
            data.Connection, QStringLiteral("SELECT Idx, Text FROM %1 ORDER BY Idx").arg(table));
        while (s.step())
            out << QStringLiteral("%1:%2").arg(s.integer(0)).arg(s.value(1).toString());
        return out;
    }
    QVariant stored(const char* table, const char* column, int idx) {
        platform::db::Statement s(
            data.Connection,
            QStringLiteral("SELECT %1 FROM %2 WHERE Idx = :i").arg(column).arg(table));
        s.bind("i", idx);
        return s.step() ? s.value(0) : QVariant();
    }
    qint64 count(const char* sql) {
        platform::db::Statement s(data.Connection, QString::fromLatin1(sql));
        return s.step() ? s.integer(0) : -1;
    }

    QTemporaryDir dir;
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    TDiveData data{context};
    TDiveEditSession session{data};
    TLookupValues values{data, session};
    TLookupPanel panel{values};
    TTankSheet tankSheet{values};
};

TEST_F(LookupValuesTest, NewValuesTakeAFreeNameAndTheNextKey) {
    struct Case {
        const char* existing; // extra suits
        const char* name;
        const char* added;
    } cases[] = {
        {"", "Semi", "3:Semi"},
        {"", "", "3:--"},
        {"", "Dry", "3:--"},
        {"(3, '--'), (4, '---')", "", "5:----"},
        {"(3, '--'), (4, '---')", "Wet", "5:----"},
        {"(7, '---')", "Dry", "8:--"},
        {"", "dry", "3:--"}, // another letter case is the same name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.existing) + " / " + c.name);
        Exec(data.Connection, "DELETE FROM Suit WHERE Idx > 2");
        if (*c.existing)
            Exec(data.Connection,
                 QStringLiteral("INSERT INTO Suit (Idx, Text) VALUES %1").arg(c.existing));
        data.tblSuit.close();
        data.tblSuit.open();
        const std::int32_t idx = values.AddLookupValue(data.tblSuit, QString::fromLatin1(c.name));
        EXPECT_EQ(rows("Suit").last(), QString::fromLatin1(c.added));
        EXPECT_EQ(data.tblSuit.value("Idx").toInt(), idx); // the table stands on it
    }
}

TEST_F(LookupValuesTest, NewRowsTakeTheirTablesDefaults) {
    open(10);
    ASSERT_TRUE(data.tblTankType.locate("Idx", 2));
    const std::int32_t tank = values.AddLookupValue(data.tblTank, "");
    EXPECT_EQ(stored("Tank", "TankTypeIdx", tank).toInt(), 2);
    EXPECT_DOUBLE_EQ(stored("Tank", "NominalPressure", tank).toDouble(),
                     TLogbookTables::DefaultTankPressure());
    const std::int32_t site = values.AddLookupValue(data.tblSite, "Arch");
    EXPECT_EQ(stored("Site", "LocationIdx", site).toInt(), 1);
    // A name typed into the site combo: a site that bears it is taken, else a new one added.
    EXPECT_EQ(values.AddTypedSite("WALL"), 2);
    const std::int32_t typed = values.AddTypedSite("Cove");
    EXPECT_EQ(typed, site + 1);
    EXPECT_EQ(stored("Site", "LocationIdx", typed).toInt(), 1);
    data.tblWreck.open();
    const std::int32_t wreck = values.AddLookupValue(data.tblWreck, "");
    EXPECT_EQ(stored("Wreck", "SiteIdx", wreck).toInt(), 1);
    EXPECT_DOUBLE_EQ(stored("Wreck", "Built", wreck).toDouble(), -693594.0);
    EXPECT_DOUBLE_EQ(stored("Wreck", "Sank", wreck).toDouble(), -693594.0);
}

// A new site, typed into the site combo or inserted through its panel, takes the location,
// platform, water and bottom of the site shown, wherever their tables stand.
TEST_F(LookupValuesTest, ANewSiteTakesTheAttributesOfTheSiteShown) {
    const char* attributes[] = {"Location", "Platform", "Water", "Bottom"};
    for (const char* t : {"Platform", "Water", "Bottom"}) {
        Exec(data.Connection, QStringLiteral("DELETE FROM %1").arg(t));
        Exec(data.Connection,
             QStringLiteral("INSERT INTO %1 (Idx, Text) VALUES (1, 'A'), (2, 'B')").arg(t));
    }
    Exec(data.Connection, "UPDATE Site SET LocationIdx = 2, PlatformIdx = 2, WaterIdx = 2, "
                          "BottomIdx = 2 WHERE Idx = 1");
    open(10); // site 1
    for (platform::db::Dataset* d :
         {&data.tblLocation, &data.tblPlatform, &data.tblWater, &data.tblBottom}) {
        ReopenDataSet(*d);
        ASSERT_TRUE(d->locate("Idx", 1)); // the first row by name, not the site's
    }
    const std::int32_t typed = values.AddTypedSite("Arch");
    const std::int32_t inserted = values.AddLookupValue(data.tblSite, "--");
    for (const std::int32_t site : {typed, inserted})
        for (const char* a : attributes)
            EXPECT_EQ(stored("Site", qPrintable(QStringLiteral("%1Idx").arg(a)), site).toInt(), 2)
                << a << " of site " << site;
}

TEST_F(LookupValuesTest, FindOrAddReusesOrAddsTypedNames) {
    open(10);
    EXPECT_EQ(values.FindOrAddLookupValue(data.tblSuit, "Wet"), 2);
    EXPECT_EQ(values.FindOrAddLookupValue(data.tblSuit, "Shorty"), 3);
    EXPECT_EQ(rows("Suit"), QStringList({"1:Dry", "2:Wet", "3:Shorty"}));
}

// Every table the editor adds names to, whether its key is numbered by the logbook (Location) or
// by the program: each way of adding stores the row and answers the key it got.
TEST_F(LookupValuesTest, EveryLookupTableTakesANewRow) {
    open(10);
    for (const char* t :
         {"Site", "Location", "Water", "Platform", "Bottom", "Buddy", "Tank", "Fish", "Weather",
          "Surface", "Underwater", "Suit", "TankType", "Gear", "Activity", "Type", "Wreck"}) {
        SCOPED_TRACE(t);
        platform::db::Dataset& table = values.Table(QString::fromLatin1(t));
        table.open();
        const std::int32_t added = values.AddLookupValue(table, "Added");
        EXPECT_GT(added, 0);
        EXPECT_EQ(stored(t, "Text", added), "Added");
        EXPECT_EQ(table.value("Idx").toInt(), added); // the table stands on it
        const std::int32_t typed = values.FindOrAddLookupValue(table, "Typed");
        EXPECT_GT(typed, added);
        EXPECT_EQ(stored(t, "Text", typed), "Typed");
        EXPECT_EQ(values.FindOrAddLookupValue(table, "Typed"), typed);
    }
    const std::int32_t site = values.AddTypedSite("Cove");
    EXPECT_EQ(stored("Site", "Text", site), "Cove");
}

// Blanks around a typed name are no part of it: "  Rain  " is Rain, wherever a name is taken.
TEST_F(LookupValuesTest, NamesAreTrimmedBeforeTheyAreComparedAndStored) {
    open(10);
    EXPECT_EQ(values.FindOrAddLookupValue(data.tblWeather, "  Rain  "), 3);
    EXPECT_EQ(values.FindOrAddLookupValue(data.tblWeather, "\tSnow "), 4);
    EXPECT_EQ(values.AddLookupValue(data.tblSuit, " Dry "), 3);
    EXPECT_EQ(values.AddLookupValue(data.tblSuit, "  Semi  "), 4);
    EXPECT_EQ(values.AddTypedSite("  Cave  "), 4);
    EXPECT_EQ(rows("Weather"), QStringList({"1:Sunny", "2:Cloudy", "3:Rain", "4:Snow"}));
    EXPECT_EQ(rows("Suit"), QStringList({"1:Dry", "2:Wet", "3:--", "4:Semi"}));
    EXPECT_EQ(stored("Site", "Text", 4), "Cave");
    session.Cancel();
    session.End();
    // The panel: a name with blanks adopts the row of that name, or renames without them.
    open(10);
    panel.Open(3, false);
    panel.Ok(" Wet ");
    EXPECT_EQ(rows("Suit"), QStringList({"1:Dry", "2:Wet"}));
    EXPECT_EQ(stored("Dives", "SuitIdx", 10).toInt(), 2);
    session.Cancel();
    session.End();
    open(10);
    panel.Open(3, false);
    panel.Ok("  Drysuit ");
    EXPECT_EQ(rows("Suit"), QStringList({"1:Drysuit", "2:Wet"}));
    session.Cancel();
    session.End();
}

// The suit panel (code 3) on dive 10, whose suit is Dry.
TEST_F(LookupValuesTest, PanelRenamesOrAdopts) {
    struct Case {
        bool newRow;
        const char* name;
        QStringList suits;
        int diveSuit;
    } cases[] = {
        {true, "Semi", {"1:Dry", "2:Wet", "3:Semi"}, 3}, // the placeholder stays, renamed
        {true, "Wet", {"1:Dry", "2:Wet"}, 2},            // adopts; placeholder dropped
        {true, "", {"1:Dry", "2:Wet"}, 1},               // nothing changes
        {true, "--", {"1:Dry", "2:Wet", "3:--"}, 3},     // its own name: kept as it is
        {false, "Drysuit", {"1:Drysuit", "2:Wet"}, 1},   // renamed
        {false, "Wet", {"1:Dry", "2:Wet"}, 2},           // adopts; Dry keeps its name
        {false, "Dry", {"1:Dry", "2:Wet"}, 1},           // unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.newRow ? "insert " : "edit ") + c.name);
        open(10);
        EXPECT_EQ(panel.Open(3, c.newRow), c.newRow ? "--" : "Dry");
        panel.Ok(QString::fromLatin1(c.name));
        EXPECT_FALSE(values.NewLookupRow && QString::fromLatin1(c.name) == "Wet");
        EXPECT_EQ(rows("Suit"), c.suits);
        EXPECT_EQ(stored("Dives", "SuitIdx", 10).toInt(), c.diveSuit);
        session.Cancel();
        session.End();
    }
}

TEST_F(LookupValuesTest, PanelCancelDropsOnlyThePlaceholder) {
    open(10);
    panel.Open(3, true);
    EXPECT_EQ(rows("Suit"), QStringList({"1:Dry", "2:Wet", "3:--"}));
    panel.Cancel();
    EXPECT_EQ(rows("Suit"), QStringList({"1:Dry", "2:Wet"}));
    panel.Open(3, false);
    panel.Cancel();
    EXPECT_EQ(rows("Suit"), QStringList({"1:Dry", "2:Wet"}));
    EXPECT_EQ(stored("Dives", "SuitIdx", 10).toInt(), 1);
}

// With nothing to edit, no panel opens: a rename would land on whatever row the table stands on,
// or write into a record that is not the dive's.
TEST_F(LookupValuesTest, PanelsDoNotOpenWithoutARecordValue) {
    struct Case {
        int code;
        bool newRow;
        const char* setup;
    } cases[] = {
        {3, false, "UPDATE Dives SET SuitIdx = NULL WHERE Idx = 10"},  // Edit on an empty combo
        {5, true, "UPDATE Dives SET SiteIdx = NULL WHERE Idx = 10"},   // a location, no site
        {12, true, "UPDATE Dives SET Tank1Idx = NULL WHERE Idx = 10"}, // a tank type, no tank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        Exec(data.Connection, QString::fromLatin1(c.setup));
        data.tblDive.close();
        data.tblDive.open();
        open(10);
        const QString table = LookupOfCode(c.code).Table;
        const QStringList before = rows(qPrintable(table));
        EXPECT_FALSE(panel.Open(c.code, c.newRow).has_value());
        EXPECT_FALSE(panel.IsOpen());
        EXPECT_EQ(rows(qPrintable(table)), before);
        session.Cancel();
        session.End();
    }
}

TEST_F(LookupValuesTest, DeleteRefusesWhileUsedOrLast) {
    struct Case {
        int dive;
        int code;
        const char* setup;
        const char* refusal;
    } cases[] = {
        {10, 0, "", "Can not delete this value, still used in other dives. Used:2"},
        // Tank 2 is dive 40's first tank and dive 20's third: counted over all three slots.
        {40, 9, "", "Can not delete this value, still used in other dives. Used:1"},
        {10, 5, "", "Can not delete this value, still used in other dive sites. Used:1"},
        {10, 12, "UPDATE Tank SET TankTypeIdx = 1",
         "Can not delete this value, still used in other tanks. Used:1"},
        {10, 3, "DELETE FROM Suit WHERE Idx = 2", "Can not delete the last value in the table."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        if (*c.setup)
            Exec(data.Connection, QString::fromLatin1(c.setup));
        open(c.dive);
        const QStringList before = rows(qPrintable(LookupOfCode(c.code).Table));
        EXPECT_EQ(values.DeleteValue(c.code), QString::fromLatin1(c.refusal));
        EXPECT_EQ(rows(qPrintable(LookupOfCode(c.code).Table)), before);
        session.Cancel();
        session.End();
    }
}

TEST_F(LookupValuesTest, DeleteRepointsToTheFirstOtherRow) {
    open(40);
    // Cloudy, used by dive 40 alone: the dive takes Sunny, the first other row.
    EXPECT_EQ(values.DeleteValue(0), "");
    EXPECT_EQ(rows("Weather"), QStringList({"1:Sunny", "3:Rain"}));
    EXPECT_EQ(stored("Dives", "WeatherIdx", 40).toInt(), 1);
    EXPECT_EQ(data.tblWeather.value("Idx").toInt(), 1);
    // Its tank type Alu, used by tank 2 alone: the tank takes Steel.
    EXPECT_EQ(values.DeleteValue(12), "");
    EXPECT_EQ(stored("Tank", "TankTypeIdx", 2).toInt(), 1);
    EXPECT_EQ(rows("TankType"), QStringList({"1:Steel"}));
}

TEST_F(LookupValuesTest, DeletingASiteTakesItsWrecksAndPicturesOnly) {
    open(10);
    EXPECT_EQ(values.DeleteValue(4), "");
    // Site 3 bears the same name and stays; the dive takes the first other site by name order.
    EXPECT_EQ(rows("Site"), QStringList({"2:Wall", "3:Reef"}));
    EXPECT_EQ(stored("Dives", "SiteIdx", 10).toInt(), 3);
    EXPECT_EQ(rows("Wreck"), QStringList({"2:Boat"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM WreckPictures WHERE WreckIdx = 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM WreckPictures"), 1);
    EXPECT_EQ(rows("SitePictures"), QStringList({"2:d"}));
}

TEST_F(LookupValuesTest, DeleteOnAnEmptyValueDoesNothing) {
    open(30); // no tank in slot 1
    EXPECT_EQ(values.DeleteValue(9), "");
    EXPECT_EQ(rows("Tank").size(), 2);
    EXPECT_TRUE(stored("Dives", "Tank1Idx", 30).isNull());
}

TEST_F(LookupValuesTest, TankSheetCancelPutsTheTankBack) {
    // An existing tank edited: its values come back, the type only while it still exists.
    open(10);
    ASSERT_TRUE(tankSheet.Open(1, false));
    data.tblTank.edit();
    data.tblTank.field("Volume").setValue(18.0);
    data.tblTank.field("Notes").setValue("new");
    data.tblTank.field("GasType").setValue(2);
    data.tblTank.field("TankTypeIdx").setValue(2);
    data.tblTank.post();
    tankSheet.Cancel();
    EXPECT_DOUBLE_EQ(stored("Tank", "Volume", 1).toDouble(), 12.0);
    EXPECT_EQ(stored("Tank", "Notes", 1).toString(), "old");
    EXPECT_EQ(stored("Tank", "GasType", 1).toInt(), 0);
    EXPECT_EQ(stored("Tank", "TankTypeIdx", 1).toInt(), 1);
    EXPECT_EQ(rows("Tank").size(), 2);

    // A new tank named through the panel: Cancel drops it and the slot gets its tank back.
    panel.Open(9, true);
    panel.Ok("7l");
    ASSERT_TRUE(tankSheet.Open(1, values.NewLookupRow, panel.SavedTankIdx));
    EXPECT_EQ(stored("Dives", "Tank1Idx", 10).toInt(), 3);
    tankSheet.Cancel();
    EXPECT_EQ(rows("Tank"), QStringList({"1:12l", "2:15l"}));
    EXPECT_EQ(stored("Dives", "Tank1Idx", 10).toInt(), 1);

    // A new tank confirmed with no name is no new tank: Cancel keeps the dive's tank.
    panel.Open(9, true);
    panel.Ok("");
    ASSERT_TRUE(tankSheet.Open(1, values.NewLookupRow, panel.SavedTankIdx));
    tankSheet.Cancel();
    EXPECT_EQ(rows("Tank"), QStringList({"1:12l", "2:15l"}));
    EXPECT_EQ(stored("Dives", "Tank1Idx", 10).toInt(), 1);
}

TEST_F(LookupValuesTest, TankSheetDoesNotOpenOnAnEmptySlot) {
    open(10);
    EXPECT_FALSE(tankSheet.Open(2, false));
    EXPECT_FALSE(tankSheet.IsOpen());
}

} // namespace

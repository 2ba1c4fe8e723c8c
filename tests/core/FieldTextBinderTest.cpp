/*
 * Tests BindFieldTexts, which attaches the text handlers listed for the given tables to a
 * dataset's fields. Text set on a field is read in the user's units and stored in the database's
 * units, and the field's display text is built back the same way. The units are read from the
 * context each time text is set or shown, so changing them after binding changes both directions.
 * Handlers that need another column read it from the current row. BindLookupPostError turns a
 * rejected post into a message that names the list.
 */
#include "core/units/FieldTextBinder.h"
#include "core/base/AppContext.h"

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/dialogs/Prompts.h"
#include "support/QtPrinters.h"
#include "support/UnitsFixture.h"

#include <QTemporaryDir>

using namespace platform::db;

namespace {

// Only the columns the tests touch. Remarks has no binding, and Site.Text is unique, so a second
// "Reef" is refused on post.
const char* Schema = R"(
CREATE TABLE Dives (Idx INTEGER PRIMARY KEY, Intvl DATETIME REAL, MaxDepth DOUBLE,
    Mode INTEGER, Remarks LONGTEXT);
CREATE TABLE Tank (Idx INTEGER PRIMARY KEY, Volume DOUBLE, NominalPressure DOUBLE);
CREATE TABLE Site (Idx INTEGER PRIMARY KEY, Text VARCHAR(50) COLLATE FLTEXT UNIQUE,
    Latitude DOUBLE);
)";

class FieldTextBinder : public UnitsTest {
protected:
    // Each test gets a new database file in its own temporary folder, created and given the schema
    // before the test body.
    void SetUp() override {
        UnitsTest::SetUp();
        ASSERT_TRUE(FDir.isValid());
        FDb.open(FDir.filePath("t.flb"), "units-test", Connection::OpenMode::Create);
        FDb.executeScript(Schema);
    }
    QTemporaryDir FDir;
    Connection FDb;
};

TEST_F(FieldTextBinder, FieldsShowAndTakeTextsInTheUserUnits) {
    Dataset dives(FDb);
    dives.setTable("Dives");
    BindFieldTexts(dives, {"Dives"}); // before the first open
    dives.open();
    dives.append();
    // "1h30" reads as 90 minutes, stored as a fraction of a day, which is why the checks multiply
    // by 1440.
    dives.field("Intvl").setText("1h30");
    // The comma is read as the decimal mark, and the typed m matches the metric setting, so 18.44
    // is stored; it is shown to one decimal.
    dives.field("MaxDepth").setText("18,44 m");
    dives.post();
    EXPECT_DOUBLE_EQ(dives.field("Intvl").asFloat() * 1440, 90);
    EXPECT_EQ(dives.field("Intvl").displayText(), " 1:30");
    EXPECT_EQ(dives.field("MaxDepth").displayText(), "18.4 m");

    dives.edit();
    dives.field("Intvl").setText("1:3x"); // unreadable: unchanged
    // Takes effect without binding again: the next entry is read in feet, and the display turns to
    // feet.
    FContext.Units.LengthUnit = 1;
    // 100 ft is stored as 100 × 0.3048 = 30.48 m.
    dives.field("MaxDepth").setText("100");
    dives.post();
    EXPECT_DOUBLE_EQ(dives.field("Intvl").asFloat() * 1440, 90);
    EXPECT_DOUBLE_EQ(dives.field("MaxDepth").asFloat(), 30.48);
    EXPECT_EQ(dives.field("MaxDepth").displayText(), "100 ft");
    EXPECT_FALSE(dives.field("Remarks").onGetText); // no handler: the type's own text
}

TEST_F(FieldTextBinder, TankVolumeReadsThePressureOfItsRow) {
    Dataset tanks(FDb);
    tanks.setTable("Tank");
    tanks.open();
    BindFieldTexts(tanks, {"Tank"}); // after the open
    FContext.Units.ShowFullVolume = true;
    tanks.append();
    // The pressure is set first because the volume entry reads it from the same row: 2400 liter of
    // gas at 200 bar is 2400 / 200 = 12 liter of water.
    tanks.field("NominalPressure").setText("200");
    tanks.field("Volume").setText("2400");
    tanks.post();
    EXPECT_DOUBLE_EQ(tanks.field("Volume").asFloat(), 12);
    EXPECT_EQ(tanks.field("Volume").displayText(), "2400 liter");
    FContext.Units.ShowFullVolume = false;
    // Only the display setting changed, so the stored 12 is now shown as the water volume.
    EXPECT_EQ(tanks.field("Volume").displayText(), "12.0 liter");
}

TEST_F(FieldTextBinder, RejectedLookupPostShowsTheListMessage) {
    platform::ScriptedPrompts scripted;
    TAppContext context(scripted);
    Dataset sites(FDb);
    sites.setTable("Site");
    BindFieldTexts(sites, {"Site"});
    // The list name tblSite picks the list name in the message, "List of Sites".
    BindLookupPostError(sites, "tblSite");
    sites.open();
    sites.append();
    sites.field("Text").setValue("Reef");
    // S for south gives a negative latitude; 30 minutes are half a degree, so 47.5.
    sites.field("Latitude").setText("S 47°30'");
    sites.post();
    EXPECT_DOUBLE_EQ(sites.field("Latitude").asFloat(), -47.5);
    sites.append();
    sites.field("Text").setValue("Reef");
    // The unique column refuses the second Reef. The post then ends with an Error of kind Aborted,
    // after the list message was shown.
    try {
        sites.post();
        FAIL() << "a duplicate was posted";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::Aborted);
    }
    EXPECT_EQ(scripted.texts("error"),
              QStringList{"List of Sites: The data you entered already exists in the database or "
                          "an unexpected error occurred"});
}

} // namespace

// The top panel's texts come from the dive list's current row and every row of the buddy, gear
// and type queries, without moving those queries off their current rows.

#include "diveview/form/TopTexts.h"
#include "platform/db/Connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

TEST(TopTextsTest, ReadsTheDiveAndEveryListRowKeepingTheCurrentRows) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Connection db;
    db.open(dir.filePath("t.flb"), "secret12", Connection::OpenMode::Create);
    db.executeScript("CREATE TABLE Dive (DiveNumber INTEGER, Site TEXT, Suit TEXT);"
                     "INSERT INTO Dive VALUES (7, 'Reef', 'Dry');"
                     "CREATE TABLE Buddy (Text TEXT);"
                     "INSERT INTO Buddy VALUES ('Ann'), ('Bo'), ('Cy');"
                     "CREATE TABLE Gear (Text TEXT);"
                     "CREATE TABLE Type (Text TEXT);");
    Dataset dives(db), buddies(db), gear(db), types(db);
    dives.setQuery(
        QStringLiteral("SELECT DiveNumber, Site AS [Site.Text], Suit AS [Suit.Text] FROM Dive"));
    dives.open();
    buddies.setTable(QStringLiteral("Buddy"), {QStringLiteral("Text")});
    buddies.open();
    buddies.setRecNo(2);
    gear.setTable(QStringLiteral("Gear"));
    gear.open();

    const TTopTexts t = ReadTopTexts(dives, buddies, gear, types);
    EXPECT_EQ(t.DiveNumber, QStringLiteral("7"));
    EXPECT_EQ(t.Site, QStringLiteral("Reef"));
    EXPECT_EQ(t.Suit, QStringLiteral("Dry"));
    EXPECT_EQ(t.Buddies, QStringList({"Ann", "Bo", "Cy"}));
    EXPECT_EQ(buddies.recNo(), 2);
    EXPECT_TRUE(t.Gear.isEmpty());  // open, no rows
    EXPECT_TRUE(t.Types.isEmpty()); // closed

    dives.close();
    EXPECT_TRUE(ReadTopTexts(dives, buddies, gear, types).Site.isEmpty());
}

} // namespace

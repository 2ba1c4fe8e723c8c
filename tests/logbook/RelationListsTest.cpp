// The editor's relation lists and the site's wreck list on a small logbook, without a window:
// checks and their duplicates, the summary, use counts with their refusals, renaming onto a taken
// name, the default flag, Apply linking each dive once, the wreck selected after a delete and the
// name of a new wreck.

#include "logbook/editor/RelationLists.h"
#include "core/data/DataModul.h"
#include "logbook/editor/EditSession.h"
#include "logbook/editor/LookupValues.h"
#include "logbook/editor/WreckList.h"
#include "platform/db/Statement.h"
#include "support/LogbookFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test starts from a fresh logbook file with known rows, opened through TDiveData, with dive
// 10 current and an edit session begun; "this dive" in the tests below means dive 10.
class RelationListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        context.SetProgramFolder(BinDir());
        platform::db::Connection db;
        MakeLogbook(dir.filePath("l.flb"), db);
        // The tables are emptied first, so only the rows inserted below exist, whatever
        // MakeLogbook put in them.
        for (const char* t : {"Gear", "GearRelation", "Activity", "ActivityRelation", "Buddy",
                              "BuddyRelation", "Site", "Wreck", "WreckPictures", "Dives"})
            Exec(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        for (const char* sql :
             {"INSERT INTO Gear (Idx, Text) VALUES (1, 'Mask'), (2, 'Fins'), (3, 'Light')",
              "INSERT INTO Activity (Idx, Text) VALUES (1, 'Photo'), (2, 'Wreck')",
              "INSERT INTO Buddy (Idx, Text) VALUES (1, 'Bea'), (2, 'Al')",
              // Dive 10 holds Mask twice; Fins is dive 10's and dive 20's; Light only dive 20's.
              "INSERT INTO GearRelation (DiveIdx, Idx) VALUES (10, 1), (10, 1), (10, 2), "
              "(20, 2), (20, 3)",
              "INSERT INTO ActivityRelation (DiveIdx, Idx) VALUES (10, 1), (20, 1), (20, 1)",
              "INSERT INTO Site (Idx, Text) VALUES (1, 'Reef'), (2, 'Wall')",
              "INSERT INTO Wreck (Idx, SiteIdx, Text) VALUES (1, 1, 'Alpha'), (2, 2, 'Other'), "
              "(3, 1, 'Beta'), (4, 1, 'Gamma')",
              "INSERT INTO WreckPictures (WreckIdx, Text) VALUES (3, 'b'), (4, 'c')",
              "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion, SiteIdx) VALUES "
              "(10, 1, 45001, 0.5, 1), (20, 2, 45002, 0.5, 2), (30, 3, 45003, 0.5, 1)"})
            Exec(db, QString::fromLatin1(sql));
        // The direct connection is closed before the same file is opened through TDiveData.
        db.close();
        ASSERT_TRUE(data.OpenLogbook(dir.filePath("l.flb")))
            << prompts.texts().join("|").toStdString();
        data.List.SetOrderDirection(false);
        // Dive 10 is made current before the session begins; the lists' checks are read against
        // it.
        ASSERT_TRUE(data.tblDive.locate("Idx", 10));
        session.Begin();
    }
    // Renders each item as its text, followed by "+" when it is checked for this dive and by "*"
    // when it is marked as default.
    QStringList items(const TRelationList& list) {
        QStringList out;
        for (const TRelationItem& item : list.Items())
            out << item.Text + (item.Checked ? "+" : "") + (item.Marked ? "*" : "");
        return out;
    }
    // Returns the first column of the first row, or -1 when the query yields no row.
    qint64 count(const QString& sql) {
        platform::db::Statement s(data.Connection, sql);
        return s.step() ? s.integer(0) : -1;
    }

    // Members are built in declaration order, each from the ones above it, so this order must be
    // kept.
    QTemporaryDir dir;
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    TDiveData data{context};
    TDiveEditSession session{data};
    TLookupValues values{data, session};
    TRelationList gear{data, values, TRelationKind::Gear};
    TRelationList activities{data, values, TRelationKind::Activity};
    TRelationList buddies{data, values, TRelationKind::Buddy};
};

TEST_F(RelationListsTest, ItemsShowTheDivesLinksOnceAndTheSummaryJoinsThem) {
    gear.Load(0);
    // Mask shows once although dive 10 has two rows of it. Light is listed unchecked because only
    // dive 20 uses it.
    EXPECT_EQ(items(gear), (QStringList{"Mask+", "Fins+", "Light"}));
    EXPECT_EQ(gear.Summary(), "Mask, Fins");
    // Buddies come sorted by name.
    buddies.Load(0);
    // The buddy with Idx 2 sorts before the one with Idx 1. Dive 10 has no buddy rows, so nothing
    // is checked and the summary is empty.
    EXPECT_EQ(items(buddies), (QStringList{"Al", "Bea"}));
    EXPECT_EQ(buddies.Summary(), "");
}

// As the guide tells it: Add New puts the buddy into the list, and ticking its box links it to
// the dive.
TEST_F(RelationListsTest, ANewBuddyIsLinkedToTheDiveOnlyOnceTicked) {
    buddies.Load(0);
    EXPECT_EQ(buddies.AddNew("Cleo"), "");
    EXPECT_EQ(items(buddies), (QStringList{"Al", "Bea", "Cleo"}));
    const QString linked =
        QStringLiteral("SELECT COUNT(*) FROM BuddyRelation r JOIN Buddy b ON b.Idx = r.Idx "
                       "WHERE r.DiveIdx = 10 AND b.Text = 'Cleo'");
    EXPECT_EQ(count(linked), 0);
    // The new buddy sits at index 2, after the two existing ones.
    buddies.SetChecked(2, true);
    EXPECT_EQ(count(linked), 1);
    EXPECT_EQ(buddies.Summary(), "Cleo");
}

TEST_F(RelationListsTest, CheckingLinksOnceAndUncheckingDropsDuplicates) {
    struct Case {
        int item;
        bool check;
        qint64 rows; // the dive's rows of the item afterwards
        const char* summary;
    } cases[] = {
        {0, false, 0, "Fins"},      // both rows of the duplicate go
        {0, true, 1, "Mask, Fins"}, // one row comes back
        {0, true, 1, "Mask, Fins"}, // checking a linked item adds none
        {2, true, 1, "Mask, Fins, Light"},
    };
    gear.Load(0);
    // The cases run in order on one list, each starting from what the case before it left.
    for (const Case& c : cases) {
        gear.SetChecked(c.item, c.check);
        // Item 0 is Mask (Idx 1); item 2 is Light (Idx 3).
        const qint64 idx = c.item == 0 ? 1 : 3;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GearRelation WHERE DiveIdx = 10 "
                                       "AND Idx = %1")
                            .arg(idx)),
                  c.rows)
            << c.item << c.check;
        EXPECT_EQ(gear.Summary(), c.summary);
        // Reloading at the same selection rebuilds the items from the database, so the summary
        // must survive a fresh read.
        gear.Load(gear.Selected());
        EXPECT_EQ(gear.Summary(), c.summary) << "read again";
    }
}

TEST_F(RelationListsTest, DeleteCountsDistinctDivesAndRefusesOthersUses) {
    struct Case {
        TRelationList* list;
        int item;
        const char* refusal;
    } cases[] = {
        {&gear, 1, "Can not delete this value, still used in other dives. Used: 2"},
        {&gear, 2, "Can not delete this value, still used in other dives. Used: 1"},
        // Dive 20's duplicate row is still one dive.
        {&activities, 0, "Can not delete this value, still used in other dives. Used: 2"},
    };
    // Fins is used by dives 10 and 20, Light by dive 20 alone, and Photo by dives 10 and 20. Any
    // use by another dive refuses the delete, and the count includes this dive while it is
    // checked.
    for (const Case& c : cases) {
        c.list->Load(c.item);
        EXPECT_EQ(c.list->Delete(), c.refusal);
        c.list->Load(0);
        // A refused delete leaves every item in place: three gear items and two activities.
        EXPECT_EQ(c.list->Items().size(), c.list == &gear ? 3u : 2u);
    }
    activities.Load(1);
    // Activity 1 is Wreck, which no dive uses.
    ASSERT_TRUE(activities.Delete().isEmpty()); // unused: goes
    activities.Load(0);
    EXPECT_EQ(activities.Delete(), "Can not delete this value, still used in other dives. Used: 2");
    activities.SetChecked(0, false); // dive 20 still has it
    // With Photo unchecked on dive 10, only dive 20's use is counted.
    EXPECT_EQ(activities.Delete(), "Can not delete this value, still used in other dives. Used: 1");
}

TEST_F(RelationListsTest, DeletingAnItemOnlyThisDiveUsesTakesItsLinksAndSelectsTheNext) {
    gear.Load(0); // Mask: linked twice, only here
    ASSERT_EQ(gear.Delete(), "");
    // The selection stays at index 0, which now holds Fins.
    EXPECT_EQ(items(gear), (QStringList{"Fins+", "Light"}));
    EXPECT_EQ(gear.Selected(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GearRelation WHERE Idx = 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gear WHERE Idx = 1"), 0);
    // The last item deleted: the new last is selected.
    gear.AddNew("Knife");
    ASSERT_EQ(gear.SelectedText(), "Knife");
    ASSERT_EQ(gear.Delete(), "");
    // Knife was added at index 2, after Fins and Light; deleting it moves the selection to index
    // 1.
    EXPECT_EQ(gear.Selected(), 1);
    EXPECT_EQ(gear.SelectedText(), "Light");
    // Empty and unselected lists refuse.
    TRelationList types{data, values, TRelationKind::Type};
    // The Type table is emptied directly and its dataset closed, so Load reads an empty list.
    Exec(data.Connection, "DELETE FROM Type");
    data.tblType.close();
    types.Load(0);
    EXPECT_EQ(types.Delete(), "There are no more records to delete.");
}

TEST_F(RelationListsTest, NamesOfNewAndRenamedItems) {
    gear.Load(0);
    struct Case {
        const char* name;
        const char* error;
        const char* selected;
    } renames[] = {
        {"Mask", "The name already exists in the database. Choose another name!", "Mask"},
        {"Fins", "The name already exists in the database. Choose another name!", "Mask"},
        {"Hood", "", "Hood"},
    };
    // A refused rename keeps the selected item's old text; the last case renames Mask to Hood in
    // place.
    for (const Case& c : renames) {
        EXPECT_EQ(gear.Rename(c.name), c.error) << c.name;
        EXPECT_EQ(gear.SelectedText(), c.selected);
    }
    // An empty name becomes a run of dashes that no item bears yet: "--" first, then "---" once
    // "--" is taken.
    EXPECT_EQ(gear.AddNew(""), "");
    EXPECT_EQ(gear.SelectedText(), "--");
    // A refused add leaves the selection on the item added before it.
    EXPECT_EQ(gear.AddNew("Fins"), "The name already exists in the database. Choose another name!");
    EXPECT_EQ(gear.SelectedText(), "--");
    EXPECT_EQ(gear.AddNew(""), "");
    EXPECT_EQ(gear.SelectedText(), "---");
    EXPECT_EQ(items(gear), (QStringList{"Hood+", "Fins+", "Light", "--", "---"}));
    // A renamed buddy moves to its place in name order and stays selected.
    buddies.Load(1);
    // The buddy at index 1, renamed to Aa, sorts first and moves to index 0.
    ASSERT_EQ(buddies.Rename("Aa"), "");
    EXPECT_EQ(buddies.Selected(), 0);
    EXPECT_EQ(buddies.SelectedText(), "Aa");
}

TEST_F(RelationListsTest, NamesOfNewAndRenamedItemsAreTrimmed) {
    gear.Load(0);
    // Blanks are trimmed before the comparison, so "  Fins  " is refused as Fins.
    EXPECT_EQ(gear.Rename("  Fins  "),
              "The name already exists in the database. Choose another name!");
    ASSERT_EQ(gear.Rename("  Hood "), "");
    EXPECT_EQ(gear.SelectedText(), "Hood");
    EXPECT_EQ(gear.AddNew(" Fins "),
              "The name already exists in the database. Choose another name!");
    EXPECT_EQ(gear.SelectedText(), "Hood");
    gear.AddNew("  Torch  ");
    EXPECT_EQ(gear.SelectedText(), "Torch");
}

// One rule for every name: the blanks around it and its letter case make no other name. An item
// renamed to its own name in another case is renamed.
TEST_F(RelationListsTest, ANameThatDiffersOnlyInCaseIsTaken) {
    // NameExistsText is the refusal every refusing case below must return.
    const QString taken = NameExistsText;
    TWreckList wrecks{data, values};
    struct Case {
        const char* what;
        std::function<QString()> run;
        QString refusal;
        QStringList after;
    } cases[] = {
        {"gear renamed to another's",
         [&] { return gear.Rename("fins"); },
         taken,
         {"Mask+", "Fins+", "Light"}},
        {"gear renamed with blanks",
         [&] { return gear.Rename(" LIGHT "); },
         taken,
         {"Mask+", "Fins+", "Light"}},
        {"gear renamed in case",
         [&] { return gear.Rename("MASK"); },
         "",
         {"MASK+", "Fins+", "Light"}},
        {"gear unchanged", [&] { return gear.Rename("MASK"); }, taken, {"MASK+", "Fins+", "Light"}},
        {"gear added", [&] { return gear.AddNew(" mask "); }, taken, {"MASK+", "Fins+", "Light"}},
        {"buddy added", [&] { return buddies.AddNew("al"); }, taken, {"Al", "Bea"}},
        {"buddy renamed", [&] { return buddies.Rename("BEA"); }, taken, {"Al", "Bea"}},
        {"buddy renamed in case", [&] { return buddies.Rename("AL"); }, "", {"AL", "Bea"}},
        {"wreck renamed", [&] { return wrecks.Rename("beta"); }, taken, {"Alpha", "Beta", "Gamma"}},
        {"wreck renamed to another site's",
         [&] { return wrecks.Rename("OTHER"); },
         taken,
         {"Alpha", "Beta", "Gamma"}},
        {"wreck added", [&] { return wrecks.AddNew(" gamma"); }, taken, {"Alpha", "Beta", "Gamma"}},
        {"wreck renamed in case",
         [&] { return wrecks.Rename("ALPHA"); },
         "",
         {"ALPHA", "Beta", "Gamma"}},
    };
    // Show(-1) lists the wrecks of dive 10's site 1: Alpha, Beta and Gamma.
    gear.Load(0);
    buddies.Load(0);
    wrecks.Show(-1);
    // The cases share the lists and run in order, so "gear unchanged" sees the MASK left by the
    // case before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.run(), c.refusal);
        const QString what = QString::fromLatin1(c.what);
        EXPECT_EQ(what.startsWith("gear")    ? items(gear)
                  : what.startsWith("buddy") ? items(buddies)
                                             : wrecks.Names(),
                  c.after);
    }
    // No refused add or rename inserted a row, and renaming in another case kept the row counts.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gear"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Buddy"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Wreck"), 4);
}

TEST_F(RelationListsTest, TheDefaultFlagMarksAtOnceAndLeavesDivesAlone) {
    gear.Load(2);
    // Load(2) selects Light; its flag is written to the Gear row at once.
    gear.SetDefault(true);
    EXPECT_EQ(items(gear), (QStringList{"Mask+", "Fins+", "Light*"}));
    EXPECT_EQ(count("SELECT DefaultItem FROM Gear WHERE Idx = 3"), 1) << "posted at once";
    // Light's only link is still dive 20's, so setting the flag links no dive.
    EXPECT_EQ(count("SELECT COUNT(*) FROM GearRelation WHERE Idx = 3"), 1);
    gear.Load(2);
    EXPECT_TRUE(gear.SelectedDefault());
    gear.SetDefault(false);
    EXPECT_EQ(count("SELECT DefaultItem FROM Gear WHERE Idx = 3"), 0);
    // A buddy's flag waits in edit with the page's other changes.
    buddies.Load(0);
    buddies.SetDefault(true);
    EXPECT_EQ(items(buddies), (QStringList{"Al*", "Bea"}));
    // The buddy with Idx 2 is the one at index 0; COALESCE turns a NULL flag into 0.
    EXPECT_EQ(count("SELECT COALESCE(DefaultItem, 0) FROM Buddy WHERE Idx = 2"), 0);
    data.tblBuddy.post();
    EXPECT_EQ(count("SELECT DefaultItem FROM Buddy WHERE Idx = 2"), 1);
}

TEST_F(RelationListsTest, ApplyLinksEveryDiveOnceOrNone) {
    activities.Load(0); // Photo: checked here, twice on dive 20
    // Photo is checked on dive 10, so Apply links it to all three dives. Dive 20's duplicate does
    // not survive: 3 rows for 3 distinct dives.
    activities.Apply();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ActivityRelation WHERE Idx = 1"), 3);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT DiveIdx) FROM ActivityRelation WHERE Idx = 1"), 3);
    gear.Load(2); // Light: not checked here
    // Light is unchecked here, so Apply removes it from every dive, including dive 20, which had
    // it.
    gear.Apply();
    EXPECT_EQ(count("SELECT COUNT(*) FROM GearRelation WHERE Idx = 3"), 0);
}

TEST_F(RelationListsTest, WrecksOfTheSiteAndTheSelectionAfterADelete) {
    TWreckList wrecks{data, values};
    // Dive 10's site is 1, whose wrecks are Alpha, Beta and Gamma; Other belongs to site 2.
    wrecks.Show(-1);
    EXPECT_EQ(wrecks.Names(), (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(wrecks.Selected(), 0);
    // Show(4) selects wreck Idx 4 by key and moves tblWreck onto it.
    wrecks.Show(4);
    EXPECT_EQ(wrecks.SelectedText(), "Gamma");
    EXPECT_EQ(data.tblWreck.value("Idx").toInt(), 4);

    wrecks.Select(1);
    wrecks.Delete(); // the second of three: the first follows
    EXPECT_EQ(wrecks.Names(), (QStringList{"Alpha", "Gamma"}));
    EXPECT_EQ(wrecks.SelectedText(), "Alpha");
    // Beta's picture rows go with it, while Gamma's one row stays.
    EXPECT_EQ(count("SELECT COUNT(*) FROM WreckPictures WHERE WreckIdx = 3"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM WreckPictures"), 1);
    wrecks.Delete(); // the first: the new first follows
    EXPECT_EQ(wrecks.Names(), (QStringList{"Gamma"}));
    EXPECT_EQ(wrecks.SelectedText(), "Gamma");

    // A name another site's wreck bears is taken; an empty one gives a free run of dashes.
    EXPECT_EQ(wrecks.AddNew("Other"),
              "The name already exists in the database. Choose another name!");
    EXPECT_EQ(wrecks.Names(), (QStringList{"Gamma"}));
    EXPECT_EQ(wrecks.AddNew(""), "");
    EXPECT_EQ(wrecks.Names(), (QStringList{"Gamma", "--"}));
    EXPECT_EQ(wrecks.SelectedText(), "--");
    // This query returns the SiteIdx itself: the new wreck belongs to dive 10's site 1.
    EXPECT_EQ(count("SELECT SiteIdx FROM Wreck WHERE Text = '--'"), 1);
    wrecks.Rename("Delta");
    // The renamed wreck keeps its place at the end of the list.
    EXPECT_EQ(wrecks.Names(), (QStringList{"Gamma", "Delta"}));
    EXPECT_EQ(wrecks.SelectedText(), "Delta");

    // A site without wrecks.
    ASSERT_TRUE(data.tblDive.locate("Idx", 20));
    // Dive 20 stands on site 2, whose only wreck is deleted directly. The dataset is reopened so
    // the list reads the emptied table.
    Exec(data.Connection, "DELETE FROM Wreck WHERE SiteIdx = 2");
    ReopenDataSet(data.tblWreck);
    wrecks.Show(-1);
    EXPECT_TRUE(wrecks.Names().isEmpty());
    EXPECT_EQ(wrecks.Selected(), -1);
    // With nothing selected, the caption gets an empty text and still shows its label.
    EXPECT_EQ(wrecks.Caption(wrecks.SelectedText()), "Wreck:  ");
}

} // namespace

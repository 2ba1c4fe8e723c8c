// One showing of the dive editor on a small logbook, without a window: the transaction, Cancel
// putting values and the list's place back, OK renumbering after a date change (and only then),
// the edited dive kept in a filtered list, a refused post, and what the close gives back.

#include "logbook/editor/EditSession.h"
#include "core/data/DataModul.h"
#include "logbook/editor/PageTables.h"
#include "platform/db/Statement.h"
#include "support/LogbookFixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>

namespace {

class EditSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        context.SetProgramFolder(BinDir());
        platform::db::Connection db;
        MakeLogbook(dir.filePath("e.flb"), db);
        // Four dives a day apart, numbered 3, 4, 5, 8 in date order (the gap shows a renumbering).
        const int numbers[] = {3, 4, 5, 8};
        for (int n = 1; n <= 4; ++n)
            Exec(db,
                 "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion, MaxDepth) "
                 "VALUES (:i, :n, :d, 0.5, :m)",
                 {{"i", 10 * n}, {"n", numbers[n - 1]}, {"d", 45000 + n}, {"m", 10 * n}});
        Exec(db, "CREATE TRIGGER NoDeepDives BEFORE UPDATE ON Dives WHEN NEW.MaxDepth > 500 "
                 "BEGIN SELECT RAISE(ABORT, 'too deep'); END");
        db.close();
        ASSERT_TRUE(data.OpenLogbook(dir.filePath("e.flb")))
            << prompts.texts().join("|").toStdString();
        data.List.SetOrderDirection(false);
        data.List.DiveWindowSync = true;
    }
    QStringList numbers() {
        QStringList out;
        platform::db::Statement s(data.Connection,
                                  "SELECT Idx, DiveNumber FROM Dives ORDER BY Date, Immersion");
        while (s.step())
            out << QStringLiteral("%1:%2").arg(s.integer(0)).arg(s.integer(1));
        return out;
    }
    double storedDepth(int idx) {
        platform::db::Statement s(data.Connection, "SELECT MaxDepth FROM Dives WHERE Idx = :i");
        s.bind("i", idx);
        return s.step() ? s.real(0) : -1;
    }
    void setField(const char* field, const QVariant& value) {
        if (data.tblDive.state() == platform::db::DatasetState::Browse)
            data.tblDive.edit();
        data.tblDive.field(field).setValue(value);
    }
    void open(int idx) {
        ASSERT_TRUE(data.tblDive.locate("Idx", idx));
        ASSERT_TRUE(session.PrepareOpen());
        session.Begin();
    }

    QTemporaryDir dir;
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    TDiveData data{context};
    TDiveEditSession session{data};
};

TEST_F(EditSessionTest, CancelRollsBackAndKeepsThePlace) {
    context.Units.ShowFullVolume = true;
    open(30);
    EXPECT_TRUE(data.Connection.inTransaction());
    EXPECT_FALSE(data.List.DiveWindowSync);
    EXPECT_EQ(session.FirstDiveNumber(), 3);
    const int recNo = data.tblDive.recNo();
    setField("MaxDepth", 42.0);
    session.RefreshDiveList(); // a page was left: posted inside the transaction
    EXPECT_DOUBLE_EQ(storedDepth(30), 42.0);
    context.Units.ShowFullVolume = false;

    session.Cancel();
    session.End();
    EXPECT_FALSE(data.Connection.inTransaction());
    EXPECT_DOUBLE_EQ(storedDepth(30), 30.0);
    EXPECT_EQ(data.tblDive.recNo(), recNo);
    EXPECT_DOUBLE_EQ(data.tblDive.field("MaxDepth").asFloat(), 30.0);
    EXPECT_TRUE(context.Units.ShowFullVolume);
}

TEST_F(EditSessionTest, OkAfterADateChangeRenumbersFromTheFirstNumber) {
    open(40);
    setField("Date", 45000.5); // now before every other dive
    ASSERT_TRUE(session.Ok());
    session.End();
    EXPECT_FALSE(data.Connection.inTransaction());
    EXPECT_EQ(numbers(), QStringList({"40:3", "10:4", "20:5", "30:6"}));
    EXPECT_EQ(data.List.CurrentDiveIdx(), 40);
}

// OK reopens the list once, renumbered or not, so that whatever follows the list's reopen (the
// statistics, the selection's lists) shows the edit.
TEST_F(EditSessionTest, OkReopensTheListOnce) {
    const struct {
        const char* field;
        QVariant value;
    } cases[] = {{"MaxDepth", 21.0}, {"Date", 45000.5}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.field);
        open(20);
        setField(k.field, k.value);
        QSignalSpy reopened(&data.tblDive, &platform::db::Dataset::rowsReset);
        ASSERT_TRUE(session.Ok());
        session.End();
        EXPECT_EQ(reopened.size(), 1);
        EXPECT_EQ(data.List.CurrentDiveIdx(), 20);
    }
}

// Another program renumbered and edited the dive since the list was read (a download there): the
// editor, its caption and the dive window start from what is stored.
TEST_F(EditSessionTest, TheEditorStartsFromWhatIsStoredNow) {
    ASSERT_TRUE(data.tblDive.locate("Idx", 20));
    data.List.srcDive1DataChange();
    {
        platform::db::Connection other;
        other.open(dir.filePath("e.flb"), QString::fromLatin1(DefaultDatabasePassword));
        Exec(other, "UPDATE Dives SET DiveNumber = 44, Remarks = 'from elsewhere' WHERE Idx = 20");
    }
    QSignalSpy reloads(&data.List, &TDiveList::currentDiveChanged);
    ASSERT_TRUE(session.PrepareOpen());
    session.Begin();
    EXPECT_EQ(data.List.CurrentDiveIdx(), 20);
    EXPECT_EQ(data.tblDive.field("DiveNumber").asInteger(), 44);
    EXPECT_EQ(data.tblDive.field("Remarks").asString(), "from elsewhere");
    EXPECT_EQ(reloads.count(), 1);
    session.Cancel();
    session.End();
}

TEST_F(EditSessionTest, OkWithoutADateChangeKeepsTheNumbers) {
    open(20);
    setField("MaxDepth", 21.0);
    ASSERT_TRUE(session.Ok());
    session.End();
    EXPECT_EQ(numbers(), QStringList({"10:3", "20:4", "30:5", "40:8"}));
    EXPECT_DOUBLE_EQ(storedDepth(20), 21.0);
    EXPECT_EQ(data.List.CurrentDiveIdx(), 20);
}

// A dive without a date (an older logbook's impossible date) has no place in date order: OK on it
// or on any dive whose date did not change keeps every number, and a date change that moves a dive
// renumbers the dated dives in date order around the undated one, which keeps its place.
TEST_F(EditSessionTest, AnUndatedDiveKeepsItsNumberAndItsPlace) {
    struct Case {
        int dive;
        std::optional<double> date; // none: only the depth changes
        QStringList numbers;        // Idx:DiveNumber in number order
    } const cases[] = {
        {50, std::nullopt, {"10:3", "20:4", "30:5", "50:6", "40:8"}},
        {20, std::nullopt, {"10:3", "20:4", "30:5", "50:6", "40:8"}},
        {40, 45000.5, {"40:3", "10:4", "20:5", "50:6", "30:7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dive);
        {
            platform::db::Statement(data.Connection, "DELETE FROM Dives WHERE Idx = 50").execute();
            platform::db::Statement(data.Connection,
                                    "UPDATE Dives SET DiveNumber = CASE Idx WHEN 10 THEN 3 WHEN 20 "
                                    "THEN 4 WHEN 30 THEN 5 ELSE 8 END, Date = 45000 + Idx / 10")
                .execute();
            platform::db::Statement(
                data.Connection, "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion, MaxDepth) "
                                 "VALUES (50, 6, NULL, NULL, 18)")
                .execute();
            data.tblDive.close();
            data.tblDive.open();
        }
        open(c.dive);
        setField("MaxDepth", 12.0);
        if (c.date)
            setField("Date", *c.date);
        ASSERT_TRUE(session.Ok());
        session.End();
        QStringList numbers;
        platform::db::Statement s(data.Connection,
                                  "SELECT Idx, DiveNumber FROM Dives ORDER BY DiveNumber, Idx");
        while (s.step())
            numbers << QStringLiteral("%1:%2").arg(s.integer(0)).arg(s.integer(1));
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(data.List.CurrentDiveIdx(), c.dive);
    }
}

TEST_F(EditSessionTest, TheEditedDiveStaysInAFilteredList) {
    data.List.SetDiveFilter("WHERE Dives.MaxDepth > :d", {{"d", 15}});
    open(30);
    setField("MaxDepth", 5.0); // out of the filter now
    session.RefreshDiveList();
    EXPECT_EQ(data.List.CurrentDiveIdx(), 30);
    setField("MaxDepth", 6.0);
    session.RefreshDiveList();
    EXPECT_DOUBLE_EQ(storedDepth(30), 6.0);
    ASSERT_TRUE(session.Ok());
    session.End();
    // OK gives the list its own filter back, which no longer holds the dive.
    EXPECT_EQ(data.List.FilterText, "WHERE Dives.MaxDepth > :d");
    EXPECT_EQ(data.tblDive.recordCount(), 2);
    EXPECT_DOUBLE_EQ(storedDepth(30), 6.0);
}

TEST_F(EditSessionTest, ARefusedPostKeepsTheSessionAndTheValues) {
    open(20);
    setField("MaxDepth", 900.0);
    EXPECT_FALSE(session.Ok());
    EXPECT_TRUE(prompts.texts("error").join("|").contains("too deep"));
    EXPECT_TRUE(session.IsOpen());
    EXPECT_TRUE(data.Connection.inTransaction());
    EXPECT_EQ(data.tblDive.state(), platform::db::DatasetState::Edit);
    EXPECT_DOUBLE_EQ(data.tblDive.field("MaxDepth").asFloat(), 900.0);
    setField("MaxDepth", 90.0);
    EXPECT_TRUE(session.Ok());
    session.End();
    EXPECT_DOUBLE_EQ(storedDepth(20), 90.0);
}

// Another program reading the logbook keeps OK from committing: OK says the file is locked and
// the session stays open with its transaction, so OK again once the reader has ended stores the
// edit. Cancel under a reader rolls back and keeps no transaction.
TEST_F(EditSessionTest, AReaderElsewhereLeavesOkToBeTriedAgainAndCancelRollsBack) {
    const QString file = dir.filePath("e.flb");
    const QString key = QString::fromLatin1(DefaultDatabasePassword);
    const auto committedDepth = [&](int idx) {
        platform::db::Connection other;
        other.open(file, key, platform::db::Connection::OpenMode::ReadOnly);
        platform::db::Statement s(other, "SELECT MaxDepth FROM Dives WHERE Idx = :i");
        s.bind("i", idx);
        return s.step() ? s.real(0) : -1;
    };
    platform::db::Connection reader;
    reader.open(file, key, platform::db::Connection::OpenMode::ReadOnly);

    open(20);
    setField("MaxDepth", 77.0);
    reader.executeScript("BEGIN; SELECT count(*) FROM Dives;");
    try {
        session.Ok();
        ADD_FAILURE() << "OK committed under a reader";
    } catch (const platform::db::Error& e) {
        EXPECT_TRUE(e.message().contains("locked by another program")) << e.message().toStdString();
    }
    EXPECT_TRUE(session.IsOpen());
    EXPECT_TRUE(data.Connection.inTransaction());
    reader.executeScript("COMMIT");
    EXPECT_TRUE(session.Ok());
    session.End();
    EXPECT_FALSE(data.Connection.inTransaction());
    EXPECT_DOUBLE_EQ(committedDepth(20), 77.0);

    open(30);
    setField("MaxDepth", 42.0);
    session.RefreshDiveList();
    reader.executeScript("BEGIN; SELECT count(*) FROM Dives;");
    session.Cancel();
    session.End();
    EXPECT_FALSE(data.Connection.inTransaction());
    reader.executeScript("COMMIT");
    EXPECT_DOUBLE_EQ(committedDepth(30), 30.0);
    EXPECT_DOUBLE_EQ(storedDepth(30), 30.0);
}

TEST_F(EditSessionTest, EndClosesThePageTablesAndReloadsTheDiveWindowOnce) {
    open(10);
    OpenPageTables(data, 2);
    EXPECT_TRUE(data.tblBuddy.isActive());
    QSignalSpy reloads(&data.List, &TDiveList::currentDiveChanged);
    session.Cancel();
    EXPECT_EQ(reloads.count(), 0);
    session.End();
    EXPECT_FALSE(data.tblBuddy.isActive());
    EXPECT_FALSE(data.tblBuddyRel.isActive());
    EXPECT_TRUE(data.List.DiveWindowSync);
    EXPECT_EQ(reloads.count(), 1);
}

TEST_F(EditSessionTest, PageTablesSwitchAndSitePicturesAreReadAgain) {
    OpenPageTables(data, 1);
    EXPECT_TRUE(data.tblSite.isActive());
    EXPECT_TRUE(data.tblSitePictures.isActive());
    QSignalSpy reread(&data.tblSitePictures, &platform::db::Dataset::datasetChanged);
    OpenPageTables(data, 1);
    EXPECT_GE(reread.count(), 1);
    OpenPageTables(data, 4);
    EXPECT_FALSE(data.tblSite.isActive());
    EXPECT_FALSE(data.tblSitePictures.isActive());
    EXPECT_TRUE(data.tblTank.isActive());
    EXPECT_TRUE(data.tblTankType.isActive());
}

TEST_F(EditSessionTest, PictureTablesShowOnlyWhatTheyHold) {
    platform::db::Dataset& pictures = data.tblSitePictures;
    OpenPageTables(data, 1);
    // Empty: reopened with its controls disabled, once however often it is asked.
    RefreshPictureTable(pictures, true);
    RefreshPictureTable(pictures, false);
    EXPECT_TRUE(pictures.isActive());
    ASSERT_TRUE(pictures.controlsDisabled());
    pictures.enableControls();
    EXPECT_FALSE(pictures.controlsDisabled());
    // With rows, KeepFilled shows them again.
    Exec(data.Connection, "INSERT INTO Site (Idx, Text) VALUES (1, 'Reef')");
    Exec(data.Connection, "INSERT INTO SitePictures (SiteIdx, Text) VALUES (1, 'a')");
    data.tblSite.close();
    data.tblSite.open();
    ASSERT_TRUE(data.tblSite.locate("Idx", 1));
    ASSERT_FALSE(pictures.isEmpty());
    RefreshPictureTable(pictures, false);
    EXPECT_TRUE(pictures.controlsDisabled());
    RefreshPictureTable(pictures, true);
    EXPECT_FALSE(pictures.controlsDisabled());
}

TEST(EditSessionEmpty, NoDiveBeepsAndSaysSo) {
    QTemporaryDir dir;
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    context.SetProgramFolder(BinDir());
    {
        platform::db::Connection db;
        MakeLogbook(dir.filePath("x.flb"), db);
    }
    TDiveData data{context};
    ASSERT_TRUE(data.OpenLogbook(dir.filePath("x.flb")));
    TDiveEditSession session{data};
    EXPECT_FALSE(session.PrepareOpen());
    EXPECT_EQ(prompts.texts(), QStringList({"", "No record for editing, transfer first"}));
}

} // namespace

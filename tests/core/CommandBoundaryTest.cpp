/*
 * Tests how TCommandBoundary::Run handles a command's result. When the command fails, Run returns
 * false, rolls back a transaction the command began, shows one error prompt of the form "<name>
 * failed: <wording>", and writes the failing SQL to the error log. Each test gets a fresh database
 * file in a temporary folder, with a single Dives table and scripted prompts in an application
 * context, so tests can count rows and read the prompts. A transaction that was open before Run,
 * and a throw that is not an error, are handled differently.
 */
#include "core/shell/CommandBoundary.h"
#include "core/base/AppContext.h"
#include "core/base/ErrorLog.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/dialogs/Prompts.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using platform::db::Connection;
using platform::db::Error;

// Members are built in declaration order, so prompts exists before the context that takes it. They
// are destroyed in reverse, so db closes before the context and the temporary folder go.
struct CommandBoundaryTest : ::testing::Test {
    QTemporaryDir dir;
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    Connection db;

    void SetUp() override {
        // Each test creates its own file, so dives() starts at 0 in every test.
        db.open(dir.filePath("boundary.db"), "key", Connection::OpenMode::Create);
        db.executeScript("CREATE TABLE Dives (Idx INTEGER PRIMARY KEY)");
    }
    int dives() {
        platform::db::Statement st(db, "SELECT COUNT(*) FROM Dives");
        st.step();
        return int(st.integer(0));
    }
    // Begins a transaction, writes a dive, then fails as `how` says.
    void writeAndFail(const char* how) {
        // The command opens the transaction itself, which makes it the boundary's to roll back
        // when the command fails.
        db.beginTransaction();
        db.executeScript("INSERT INTO Dives (Idx) VALUES (1)");
        const std::string kind = how;
        // With query_only on, the next insert is refused, which is how this case fails as a
        // read-only file.
        if (kind == "read-only")
            db.executeScript("PRAGMA query_only = ON");
        // The guard runs however the function is left, including by the throw from the failing
        // insert, so the boundary and later cases see a database that accepts writes again.
        const auto end = qScopeGuard([&] { db.executeScript("PRAGMA query_only = OFF"); });
        // The first insert already used key 1, so repeating it breaks the primary key.
        if (kind == "database" || kind == "read-only")
            db.executeScript("INSERT INTO Dives (Idx) VALUES (1)"); // duplicate key
        else if (kind == "missing table")
            db.executeScript("INSERT INTO DivePictures (Idx) VALUES (1)");
        else if (kind == "aborted")
            throw Error(Error::Kind::Aborted, "already told");
        else if (kind == "standard")
            throw std::runtime_error("The profile is too long.");
    }
};

TEST_F(CommandBoundaryTest, AFailedCommandRollsBackWhatItBeganAndSaysOnceWhatFailed) {
    struct Case {
        const char* how;
        const char* message; // nullptr: no message
    };
    // The statement goes to the error log; the message says what failed in words.
    const Case cases[] = {
        {"database", "Import failed: this dive is already in the logbook"},
        {"read-only", "Import failed: the file is read-only, or its folder may not be written"},
        {"standard", "Import failed: The profile is too long."},
        {"missing table",
         "Import failed: a part of the logbook that this program needs is missing"},
        {"aborted", nullptr},
    };
    // The prompts are cleared for each case, but the error log is not: its file collects every
    // case and is read once after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        prompts.clear();
        // The name passed to Run becomes the message prefix, as in "Import failed: ".
        const bool done = TCommandBoundary(&db).Run("Import", [&] { writeAndFail(c.how); });
        EXPECT_FALSE(done);
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(dives(), 0);
        // An Aborted error counts as already reported to the user, so it adds no prompt.
        const QStringList expected = c.message ? QStringList{c.message} : QStringList{};
        EXPECT_EQ(prompts.texts("error"), expected);
        EXPECT_EQ(prompts.log().size(), expected.size());
    }
    QFile log(ErrorLogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    // Only the duplicate-key case puts this statement and SQLite's constraint text in the log; the
    // message shown to the user carries neither.
    EXPECT_TRUE(logged.contains("(SQL: INSERT INTO Dives (Idx) VALUES (1))"));
    EXPECT_TRUE(logged.contains("UNIQUE constraint failed: Dives.Idx"));
}

TEST_F(CommandBoundaryTest, ACompletedCommandKeepsItsWork) {
    EXPECT_TRUE(TCommandBoundary(&db).Run("Insert", [&] {
        db.beginTransaction();
        db.executeScript("INSERT INTO Dives (Idx) VALUES (1)");
        db.commit();
    }));
    EXPECT_EQ(dives(), 1);
    EXPECT_TRUE(prompts.log().empty());
}

// Run did not begin this transaction, so it leaves it open after the failure, and the row with key
// 7 stays.
TEST_F(CommandBoundaryTest, ATransactionOpenBeforeTheCommandIsLeftToItsOwner) {
    db.beginTransaction();
    db.executeScript("INSERT INTO Dives (Idx) VALUES (7)");
    EXPECT_FALSE(TCommandBoundary(&db).Run("Details", [] { throw std::runtime_error("x"); }));
    EXPECT_TRUE(db.inTransaction());
    EXPECT_EQ(dives(), 1);
    db.commit();
}

// An int is not an error the boundary words: Run rolls back, shows nothing, and lets the int
// propagate.
TEST_F(CommandBoundaryTest, WhatIsNoErrorEscapesAfterTheRollback) {
    EXPECT_THROW(TCommandBoundary(&db).Run("Open",
                                           [&] {
                                               db.beginTransaction();
                                               db.executeScript(
                                                   "INSERT INTO Dives (Idx) VALUES (1)");
                                               throw 42;
                                           }),
                 int);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(dives(), 0);
    EXPECT_TRUE(prompts.log().empty());
}

TEST_F(CommandBoundaryTest, WithoutALogbookOnlyTheMessageRemains) {
    // With no logbook there is nothing to roll back, but the failure is still shown.
    EXPECT_FALSE(TCommandBoundary(nullptr).Run("Units", [] { throw std::runtime_error("x"); }));
    EXPECT_EQ(prompts.texts("error"), QStringList{"Units failed: x"});
}

// Accelerator '&' marks and a trailing "..." are dropped, and "&&" becomes a literal '&'.
TEST(CommandName, FromCaption) {
    const std::pair<const char*, const char*> cases[] = {{"&Open...", "Open"},
                                                         {"Save &As...", "Save As"},
                                                         {"Print", "Print"},
                                                         {"Fish && Chips", "Fish & Chips"}};
    for (const auto& [caption, name] : cases)
        EXPECT_EQ(CommandName(caption), name) << caption;
}

} // namespace

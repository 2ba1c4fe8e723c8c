#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"
#include "platform/db/Statement.h"
#include "platform/sys/FileReplace.h"
#include "platform/time/DateTime.h"
#include "support/EngineWriter.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <thread>

using namespace platform::db;

namespace {

const char* kSchema = R"(
CREATE TABLE Owner (Idx INTEGER PRIMARY KEY AUTOINCREMENT,
    Text VARCHAR(10) COLLATE FLTEXT CHECK (length(Text) <= 10), Born DATETIME REAL);
CREATE TABLE Item (Idx INTEGER, OwnerIdx INTEGER, Text VARCHAR(20) COLLATE FLTEXT,
    Weight DOUBLE, Flag BOOLEAN, Notes LONGTEXT, Data BLOB, Small SMALLINT);
)";

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("a.flb");
        db.open(path, "secret12", Connection::OpenMode::Create);
        db.executeScript(kSchema);
    }
    // Whether another program (the engine's own shell) could begin a change of the logbook now;
    // it is told the file is locked when this program holds it.
    bool anotherProgramCanBeginAChange() {
        QProcess other;
        other.start("sqlcipher", {path, "PRAGMA key = 'secret12'; PRAGMA cipher_page_size = 4096; "
                                        "BEGIN IMMEDIATE; SELECT 'reserved';"});
        EXPECT_TRUE(other.waitForFinished(30000));
        const bool began = other.readAllStandardOutput().contains("reserved");
        EXPECT_TRUE(began || other.readAllStandardError().contains("locked"));
        return began;
    }
    void insertItem(int idx, int owner, const QString& text, double weight) {
        Statement st(db, "INSERT INTO Item (Idx, OwnerIdx, Text, Weight) VALUES (:i, :o, :t, :w)");
        st.bind("i", idx);
        st.bind("o", owner);
        st.bind("t", text);
        st.bind("w", weight);
        st.execute();
    }
    QStringList column(Dataset& ds, const QString& name) {
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.field(name).asString();
        return out;
    }

    QTemporaryDir dir;
    QString path;
    Connection db;
};

TEST_F(DbTest, FileIsEncryptedAndOpensOnlyWithItsKey) {
    db.close();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));
    f.close();

    try {
        db.open(path, "wrongkey");
        FAIL() << "opened with a wrong key";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::NotADatabase);
        EXPECT_TRUE(e.message().contains("a.flb"));
        EXPECT_FALSE(e.message().contains("wrongkey"));
    }
    EXPECT_THROW(db.open(dir.filePath("missing.flb"), "secret12"), Error);
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.flb")));
    db.open(path, "secret12");
    EXPECT_TRUE(db.catalogue().hasTable("owner"));
}

// A logbook to open that is something else (a pipe, a device, a folder) is named for what it is,
// not called missing, and never waited on.
TEST_F(DbTest, AnExistingLogbookThatIsNoRegularFileIsNamedForWhatItIs) {
    const QString fifo = dir.filePath("pipe.flb");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    using Mode = Connection::OpenMode;
    const struct {
        QString path;
        Mode mode;
        QString message;
    } cases[] = {
        {fifo, Mode::Existing, "'" + fifo + "' is a pipe, not a regular file."},
        {"/dev/zero", Mode::Existing, "'/dev/zero' is a device, not a regular file."},
        {dir.path(), Mode::Existing, "'" + dir.path() + "' is a folder, not a regular file."},
        {dir.filePath("none.flb"), Mode::Existing, "The file 'none.flb' does not exist."},
        // A logbook only read (a partner's) and one being made keep the same rule.
        {fifo, Mode::ReadOnly, "'" + fifo + "' is a pipe, not a regular file."},
        {"/dev/zero", Mode::ReadOnly, "'/dev/zero' is a device, not a regular file."},
        {fifo, Mode::Create, "'" + fifo + "' is a pipe, not a regular file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " mode " + std::to_string(int(c.mode)));
        Connection other;
        try {
            other.open(c.path, "secret12", c.mode);
            ADD_FAILURE() << "opened";
        } catch (const Error& e) {
            EXPECT_EQ(e.message().toStdString(), c.message.toStdString());
        }
    }
}

// A logbook another program holds locked is told as busy, not as a wrong key or no logbook.
TEST_F(DbTest, ALogbookLockedByAnotherConnectionIsToldAsLocked) {
    db.executeScript("BEGIN EXCLUSIVE; SELECT count(*) FROM Owner;");
    Connection other;
    try {
        other.open(path, "secret12");
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_NE(e.kind(), Error::Kind::NotADatabase);
        EXPECT_TRUE(e.message().contains("a.flb")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("locked by another program")) << e.message().toStdString();
    }
    db.executeScript("COMMIT;");
    other.open(path, "secret12");
    EXPECT_TRUE(other.catalogue().hasTable("owner"));
}

// A statement, or the reading of the tables' layout, that finds the logbook locked past the wait
// names it as every open does, not in the engine's words ("database is locked").
TEST_F(DbTest, AStatementThatFindsTheLogbookLockedNamesItLocked) {
    Connection other;
    other.open(path, "secret12");
    db.executeScript("BEGIN EXCLUSIVE; INSERT INTO Owner (Text) VALUES ('Anna');");
    const std::pair<const char*, std::function<void()>> reads[] = {
        {"write", [&] { other.executeScript("INSERT INTO Owner (Text) VALUES ('Bob')"); }},
        {"layout",
         [&] {
             other.invalidateCatalogue();
             other.catalogue();
         }},
    };
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        try {
            read();
            ADD_FAILURE() << "not locked";
        } catch (const Error& e) {
            EXPECT_EQ(e.message().toStdString(),
                      "The file 'a.flb' is locked by another program; try "
                      "again when that program has finished with it.");
        }
    }
    db.executeScript("COMMIT;");
}

// Asking whether another program uses a logbook leaves this program's own hold on it: no other
// program can write it meanwhile.
TEST_F(DbTest, AskingWhetherALogbookIsInUseKeepsThisProgramsHold) {
    db.reserveForWriting();
    EXPECT_FALSE(platform::sys::LogbookInUse(path));
    EXPECT_FALSE(anotherProgramCanBeginAChange());
    db.rollback();
}

// This program's connections to one logbook share one mark that the logbook is open: a second
// one closing leaves the first one's hold on the file (closing a file of the logbook would drop
// every lock the program has on it), and none of them makes the logbook "in use by another".
TEST_F(DbTest, ClosingOneOfThisProgramsConnectionsKeepsTheHoldOfAnother) {
    {
        Connection reader;
        reader.open(path, "secret12", Connection::OpenMode::ReadOnly);
        db.reserveForWriting();
        EXPECT_FALSE(platform::sys::LogbookInUse(path));
    }
    EXPECT_FALSE(anotherProgramCanBeginAChange());
    db.rollback();
    EXPECT_FALSE(platform::sys::LogbookInUse(path));
}

// Another program's mark that it has the logbook open, idle, beside this program's own: the
// system's table shows both without their programs, so only the count tells them apart.
TEST_F(DbTest, AnotherProgramsMarkBesideThisProgramsOwnIsSeen) {
    Connection second;
    second.open(path, "secret12");
    EXPECT_FALSE(platform::sys::LogbookInUse(path));
    const int other = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    struct flock mark {};
    mark.l_type = F_RDLCK;
    mark.l_whence = SEEK_SET;
    mark.l_start = 0x40000000 + 512; // past the engine's lock bytes
    mark.l_len = 1;
    ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &mark), 0);
    EXPECT_TRUE(platform::sys::LogbookInUse(path));
    second.close();
    EXPECT_TRUE(platform::sys::LogbookInUse(path));
    mark.l_type = F_UNLCK;
    ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &mark), 0);
    EXPECT_FALSE(platform::sys::LogbookInUse(path));
    // This program's own logbook, no other mark: still this program's to replace.
    db.close();
    EXPECT_FALSE(platform::sys::LogbookInUse(path));
    ::close(other);
}

// A program putting a new file in the logbook's place holds the mark byte exclusively until it
// is done: an open meanwhile waits for it and opens the new file, not the one being replaced.
TEST_F(DbTest, AnOpenWhileAnotherProgramReplacesTheLogbookOpensTheNewFile) {
    const QString fresh = dir.filePath("fresh.flb");
    db.close();
    ASSERT_TRUE(QFile::copy(path, fresh));
    {
        Connection writer;
        writer.open(fresh, "secret12");
        writer.executeScript("INSERT INTO Owner (Text) VALUES ('New')");
    }
    const int replacing = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(replacing, 0);
    struct stat st {};
    ASSERT_EQ(::fstat(replacing, &st), 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000 + 512;
    lock.l_len = 1;
    ASSERT_EQ(::fcntl(replacing, F_OFD_SETLK, &lock), 0);
    std::atomic<int> owners{-1};
    std::thread opener([&] {
        try {
            Connection reader;
            reader.open(path, "secret12", Connection::OpenMode::ReadOnly);
            Statement count(reader, "SELECT count(*) FROM Owner WHERE Text = 'New'");
            owners = count.step() ? int(count.integer(0)) : -2;
        } catch (const Error&) {
            owners = -3;
        }
    });
    // The opener waits on the lock: the system's table shows it waiting on the file.
    const QByteArray file = QString::asprintf("%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                                              static_cast<unsigned long long>(st.st_ino))
                                .toLatin1();
    bool waiting = false;
    for (int i = 0; i < 300000 && !waiting && owners == -1; ++i) {
        QFile table("/proc/locks");
        if (table.open(QIODevice::ReadOnly))
            for (const QByteArray& line : table.readAll().split('\n'))
                waiting =
                    waiting || line.simplified().contains("-> OFDLCK ADVISORY READ -1 " + file);
        std::this_thread::yield();
    }
    EXPECT_TRUE(waiting);
    ASSERT_EQ(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()),
              0);
    lock.l_type = F_UNLCK;
    ASSERT_EQ(::fcntl(replacing, F_OFD_SETLK, &lock), 0);
    opener.join();
    ::close(replacing);
    EXPECT_EQ(owners, 1);
}

// A logbook file another program moved, replaced or removed while this one has it open: the
// engine refuses every change, and the words say what happened, not "read-only".
TEST_F(DbTest, AChangeToALogbookThatWasMovedReplacedOrRemovedNamesWhatHappened) {
    const QString other = dir.filePath("other.flb");
    const struct {
        const char* what;
        std::function<bool()> happen;
    } cases[] = {
        {"replaced",
         [&] {
             return QFile::copy(path, other) && ::rename(qPrintable(other), qPrintable(path)) == 0;
         }},
        {"removed", [&] { return QFile::remove(path); }},
        {"moved", [&] { return QFile::rename(path, other); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.close();
        QFile::remove(path);
        QFile::remove(other);
        db.open(path, "secret12", Connection::OpenMode::Create);
        db.executeScript(kSchema);
        ASSERT_TRUE(c.happen());
        try {
            db.executeScript("INSERT INTO Owner (Text) VALUES ('Anna')");
            ADD_FAILURE() << "written";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), Error::Kind::Storage);
            EXPECT_EQ(e.message().toStdString(),
                      "the logbook file was moved, replaced or removed by another program: "
                      "changes cannot be stored; open the logbook again");
        }
        try {
            db.reserveForWriting();
            ADD_FAILURE() << "reserved";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains("moved, replaced or removed"))
                << e.message().toStdString();
        }
    }
}

TEST_F(DbTest, ADamagedPageIsToldInWordsAndTheEngineTextGoesToTheLogText) {
    Statement insert(db, "INSERT INTO Item (Idx, Data) VALUES (1, :d)");
    insert.bind("d", QByteArray(40000, 'd'));
    insert.execute();
    db.close();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 at = f.size() - 3 * 4096 + 1000; // inside the blob's pages
    f.seek(at);
    const char byte = f.read(1).at(0);
    f.seek(at);
    f.write(QByteArray(1, char(byte ^ 0x10)));
    f.close();

    db.open(path, "secret12");
    try {
        Statement st(db, "SELECT Data FROM Item");
        st.step();
        FAIL() << "read a damaged page";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::Damaged);
        EXPECT_EQ(e.message(), "a part of the file is damaged and cannot be read");
        EXPECT_EQ(e.statement(), "SELECT Data FROM Item");
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("malformed"));
    }
}

TEST_F(DbTest, StatementParametersAreCheckedAndErrorsHideValues) {
    Statement st(db, "SELECT * FROM Item WHERE Idx = :idx");
    EXPECT_THROW(st.bind("nope", 1), Error);
    EXPECT_THROW(st.step(), Error); // :idx unbound
    st.bind(":idx", 1);
    EXPECT_FALSE(st.step());
    EXPECT_THROW(Statement(db, "SELECT * FROM Item WHERE Idx = ?"), Error);

    Statement ins(db, "INSERT INTO Owner (Text) VALUES (:t)");
    ins.bind("t", QString("VerySecretValueTooLong"));
    try {
        ins.execute();
        FAIL() << "over-long text accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::Constraint);
        // The statement travels apart from the words a message box shows.
        EXPECT_TRUE(e.statement().contains("INSERT INTO Owner"));
        EXPECT_TRUE(QString::fromStdString(e.what()).contains("INSERT INTO Owner"));
        EXPECT_FALSE(e.message().contains("INSERT"));
        EXPECT_FALSE(QString::fromStdString(e.what()).contains("VerySecret"));
    }
}

// A write meets a reader that holds the file for a step it cannot break off: the write waits past
// its usual second as long as its busy hook says the holder lets go soon, and not otherwise.
TEST_F(DbTest, AWriteWaitsLongerOnlyForAHolderThatLetsGoSoon) {
    using namespace std::chrono_literals;
    int idx = 60000;
    for (const bool holderLetsGo : {true, false}) {
        SCOPED_TRACE(holderLetsGo);
        std::atomic<int> hookCalls{0};
        std::atomic<bool> holding{false}, release{false};
        db.setBusyHook([&] {
            ++hookCalls;
            return holderLetsGo;
        });
        std::thread holder([&] {
            Connection reader;
            reader.open(path, "secret12", Connection::OpenMode::ReadOnly);
            Transaction read(reader);
            Statement count(reader, "SELECT count(*) FROM Item");
            count.step();
            holding = true;
            // Keeps its shared lock until the writer has asked past its usual wait (at most 20 s).
            for (int ms = 0; ms < 20000 && hookCalls < 2 && !release; ++ms)
                std::this_thread::sleep_for(1ms);
        });
        for (int ms = 0; ms < 5000 && !holding; ++ms)
            std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(holding);
        if (holderLetsGo)
            EXPECT_NO_THROW(insertItem(++idx, 1, "waited", 1.0));
        else
            EXPECT_THROW(insertItem(++idx, 1, "refused", 1.0), Error);
        release = true;
        holder.join();
        EXPECT_GE(hookCalls, 2);
    }
    db.setBusyHook({});
}

// A snapshot on a second connection copies under a shared lock. A write on the first meets it,
// tells its busy hook once, and goes through as soon as the copy has given way.
TEST_F(DbTest, AWriteMakesASnapshotOnAnotherConnectionGiveWay) {
    using namespace std::chrono_literals;
    db.executeScript(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
        "INSERT INTO Item (Idx, Text) SELECT i, 'item ' || i FROM n;");
    std::atomic<bool> copying{false}, giveWay{false};
    int hookCalls = 0;
    db.setBusyHook([&] {
        ++hookCalls;
        giveWay = true;
        return false;
    });
    const QString copy = dir.filePath("copy.flb");
    std::optional<Error::Kind> copyEnd;
    std::thread snapshot([&] {
        Connection reader;
        reader.open(path, "secret12", Connection::OpenMode::ReadOnly);
        try {
            reader.snapshotTo(copy, [&] {
                copying = true;
                // Keeps the lock until a writer asks for it (at most 5 s).
                for (int ms = 0; ms < 5000 && !giveWay; ++ms)
                    std::this_thread::sleep_for(1ms);
                return giveWay.load();
            });
        } catch (const Error& e) {
            copyEnd = e.kind();
        }
    });
    for (int ms = 0; ms < 5000 && !copying; ++ms)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(copying);
    EXPECT_NO_THROW(insertItem(50000, 1, "written", 1.0));
    snapshot.join();
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(copyEnd, Error::Kind::Aborted);
    EXPECT_FALSE(QFile::exists(copy));
    db.setBusyHook({});

    // Undisturbed, the snapshot is the file: it opens with the key and holds the written row.
    Connection reader;
    reader.open(path, "secret12", Connection::OpenMode::ReadOnly);
    reader.snapshotTo(copy, [] { return false; });
    Connection snap;
    snap.open(copy, "secret12", Connection::OpenMode::ReadOnly);
    EXPECT_TRUE(snap.quickCheck([] { return false; }).isEmpty());
    Statement st(snap, "SELECT Text FROM Item WHERE Idx = 50000");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).toString(), QStringLiteral("written"));
}

// The check's copy is read while this program holds the logbook for a change: the engine's locks
// on the file stay, so no other program can write between them (closing any handle of the file
// by its name would drop every lock this process holds on it).
TEST_F(DbTest, ASnapshotKeepsTheLocksThisProgramHoldsOnTheLogbook) {
    db.beginTransaction();
    insertItem(60000, 1, "held", 1.0);
    Connection reader;
    reader.open(path, "secret12", Connection::OpenMode::ReadOnly);
    reader.snapshotTo(dir.filePath("copy.flb"), [] { return false; });
    EXPECT_FALSE(anotherProgramCanBeginAChange());
    db.rollback();
}

TEST_F(DbTest, CatalogueReportsTypesSizesAndAutoIncrement) {
    const Catalogue& cat = db.catalogue();
    struct Case {
        const char *table, *column;
        FieldType type;
        int size;
    } cases[] = {{"Owner", "Idx", FieldType::AutoInc, 0},   {"Owner", "Text", FieldType::Text, 10},
                 {"Owner", "Born", FieldType::DateTime, 0}, {"Item", "Idx", FieldType::Integer, 0},
                 {"Item", "Weight", FieldType::Float, 0},   {"Item", "Flag", FieldType::Boolean, 0},
                 {"Item", "Notes", FieldType::Memo, 0},     {"Item", "Data", FieldType::Blob, 0},
                 {"Item", "Small", FieldType::Smallint, 0}};
    for (const auto& c : cases) {
        const ColumnInfo* col = cat.table(c.table)->column(c.column);
        ASSERT_NE(col, nullptr) << c.table << "." << c.column;
        EXPECT_EQ(col->type, c.type) << c.column;
        EXPECT_EQ(col->size, c.size) << c.column;
    }
    EXPECT_FALSE(cat.hasColumn("Item", "Missing"));
    EXPECT_THROW(cat.quotedTable("Nope; DROP TABLE Item"), Error);
}

TEST_F(DbTest, CollationAndLikeFoldNonAsciiLetters) {
    int i = 0;
    for (const char* t : {"zebra", "Äpfel", "apfel", "Ölfass", "Boot", "äpfel"})
        insertItem(++i, 1, QString::fromUtf8(t), 0);
    Dataset ds(db);
    ds.setTable("Item", {"Text"});
    ds.open();
    const QStringList sorted = column(ds, "Text");
    EXPECT_EQ(sorted.mid(0, 3).join(",").toLower(), QString::fromUtf8("apfel,äpfel,äpfel"));
    EXPECT_EQ(sorted.mid(3), QStringList({"Boot", QString::fromUtf8("Ölfass"), "zebra"}));

    Statement like(db, "SELECT count(*) FROM Item WHERE Text LIKE :p");
    like.bind("p", QString::fromUtf8("ä%"));
    ASSERT_TRUE(like.step());
    EXPECT_EQ(like.integer(0), 2);
    EXPECT_TRUE(likeFolded("%ÖL_ASS", QString::fromUtf8("ölfass")));
    EXPECT_FALSE(likeFolded("a_", "a"));
    EXPECT_TRUE(likeFolded("10!%", "10%", QChar('!')));
}

TEST_F(DbTest, TransactionRollsBackOnScopeExitAndUndoesWhatAnotherDatasetSaw) {
    Dataset writer(db), reader(db);
    writer.setTable("Owner");
    reader.setTable("Owner");
    writer.open();
    {
        Transaction t(db);
        EXPECT_TRUE(db.inTransaction());
        writer.append();
        writer.field("Text").setValue("Anna");
        writer.post();
        reader.open();
        EXPECT_EQ(reader.recordCount(), 1);
    } // no commit
    EXPECT_FALSE(db.inTransaction());
    reader.refresh();
    EXPECT_EQ(reader.recordCount(), 0);

    db.beginTransaction();
    {
        Transaction nested(db);
        writer.append();
        writer.field("Text").setValue("Ben");
        writer.post();
        nested.commit();
    }
    EXPECT_TRUE(db.inTransaction());
    db.rollback();
    reader.refresh();
    EXPECT_EQ(reader.recordCount(), 0);
}

// A failed write (a full disk, a file-size limit) can make the engine undo the whole transaction
// itself: its commit then says so, rather than naming a savepoint the user never heard of.
TEST_F(DbTest, ACommitAfterTheEngineUndidTheTransactionSaysNothingWasStored) {
    Transaction t(db);
    Statement(db, "INSERT INTO Owner (Text) VALUES ('Anna')").execute();
    db.rollback(); // as the engine does after such a failure
    try {
        t.commit();
        FAIL() << "the commit of an undone transaction succeeded";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::Storage);
        EXPECT_EQ(e.message().toStdString(),
                  "The logbook undid the whole change after the error before: none of it was "
                  "stored.");
    }
    EXPECT_FALSE(db.inTransaction());
}

// A reader on another connection keeps a commit from ending the transaction. However the
// transaction that began it ends (its commit refused, its scope left, rollback()), no lock and no
// open transaction stay behind: another program may write once the reader has ended, and the next
// transaction commits for real. A transaction nested in one the caller began leaves that open, so
// that its commit can be tried again.
TEST_F(DbTest, ATransactionAReaderKeepsFromCommittingLeavesNoLockBehind) {
    enum class End { Commit, Scope, Rollback };
    int row = 0;
    for (const End end : {End::Commit, End::Scope, End::Rollback}) {
        SCOPED_TRACE(int(end));
        Connection reader;
        reader.open(path, "secret12", Connection::OpenMode::ReadOnly);
        reader.executeScript("BEGIN; SELECT count(*) FROM Owner;");
        {
            Transaction t(db);
            Statement(db, "INSERT INTO Owner (Text) VALUES ('refused')").execute();
            if (end == End::Commit) {
                try {
                    t.commit();
                    ADD_FAILURE() << "a commit under a reader succeeded";
                } catch (const Error& e) {
                    EXPECT_TRUE(e.message().contains("locked by another program"))
                        << e.message().toStdString();
                }
                EXPECT_FALSE(db.inTransaction());
            } else if (end == End::Rollback) {
                t.rollback();
            }
        }
        EXPECT_FALSE(db.inTransaction());
        reader.executeScript("COMMIT");

        Connection other;
        other.open(path, "secret12");
        EXPECT_NO_THROW(other.executeScript("BEGIN IMMEDIATE; ROLLBACK;"));
        const QString text = QStringLiteral("stored%1").arg(++row);
        {
            Transaction t(db);
            Statement insert(db, "INSERT INTO Owner (Text) VALUES (:t)");
            insert.bind("t", text);
            insert.execute();
            t.commit();
        }
        EXPECT_FALSE(db.inTransaction());
        Statement stored(other, "SELECT group_concat(Text) FROM Owner");
        ASSERT_TRUE(stored.step());
        EXPECT_FALSE(stored.value(0).toString().contains("refused"));
        EXPECT_TRUE(stored.value(0).toString().contains(text));
    }

    // Nested: the caller's transaction stays open and commits once the reader has ended.
    Connection reader;
    reader.open(path, "secret12", Connection::OpenMode::ReadOnly);
    reader.executeScript("BEGIN; SELECT count(*) FROM Owner;");
    db.beginTransaction();
    {
        Transaction nested(db);
        Statement(db, "INSERT INTO Owner (Text) VALUES ('nested')").execute();
        nested.commit();
    }
    EXPECT_THROW(db.commit(), Error);
    EXPECT_TRUE(db.inTransaction());
    reader.executeScript("COMMIT");
    db.commit();
    EXPECT_FALSE(db.inTransaction());
    Connection other;
    other.open(path, "secret12", Connection::OpenMode::ReadOnly);
    Statement stored(other, "SELECT count(*) FROM Owner WHERE Text = 'nested'");
    ASSERT_TRUE(stored.step());
    EXPECT_EQ(stored.integer(0), 1);
}

TEST_F(DbTest, TransactionsKeepTheCatalogueTheirCallersHold) {
    // Table operations run their own transactions while a caller walks catalogue entries.
    const ColumnInfo* text = db.catalogue().table("Item")->column("Text");
    {
        Transaction t(db);
        Transaction nested(db);
        nested.commit();
        t.commit();
    }
    db.beginTransaction();
    db.commit();
    EXPECT_EQ(db.catalogue().table("Item")->column("Text"), text);
    EXPECT_EQ(text->size, 20);

    // Undone schema changes are read again.
    {
        Transaction t(db);
        db.executeScript("CREATE TABLE Extra (Idx INTEGER)");
        EXPECT_TRUE(db.catalogue().hasTable("Extra"));
    }
    EXPECT_FALSE(db.catalogue().hasTable("Extra"));
}

TEST_F(DbTest, EditingAppendsWithNewKeyCutsTextAndHonoursHandlers) {
    Dataset ds(db);
    ds.setTable("Owner");
    int before = 0;
    ds.beforePost = [&](Dataset& d) {
        ++before;
        if (d.field("Text").asString() == "refuse")
            throw Error(Error::Kind::Aborted, "refused");
    };
    ds.open();
    EXPECT_TRUE(ds.isEmpty());
    ds.append();
    ds.field("Text").setValue("A name far longer than ten");
    ds.post();
    const qint64 first = ds.lastInsertKey();
    EXPECT_GT(first, 0);
    EXPECT_EQ(ds.field("Idx").asInteger(), first);
    EXPECT_EQ(ds.field("Text").asString(), "A name far");
    EXPECT_EQ(ds.bookmark(), first);

    ds.append();
    ds.field("Text").setValue("refuse");
    EXPECT_THROW(ds.post(), Error);
    EXPECT_EQ(ds.state(), DatasetState::Insert);
    ds.cancel();
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(before, 2);

    ds.edit();
    ds.field("Text").setValue("Cleo");
    ds.next(); // leaving the row posts it
    Dataset check(db);
    check.setTable("Owner");
    check.open();
    EXPECT_EQ(check.field("Text").asString(), "Cleo");
    EXPECT_THROW(ds.field("Idx").setValue(5), Error); // browse mode

    ds.remove();
    EXPECT_TRUE(ds.isEmpty());
    check.refresh();
    EXPECT_TRUE(check.isEmpty());
}

TEST_F(DbTest, CursorBookmarksLocateAndPostErrors) {
    for (int i = 1; i <= 4; ++i)
        insertItem(i, i % 2, QString("Item %1").arg(i), i * 1.5);
    Dataset ds(db);
    ds.setTable("Item", {"Idx"});
    ds.open();
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 1);
    ds.prior();
    EXPECT_TRUE(ds.bof());
    ds.last();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 4);
    ds.next();
    EXPECT_EQ(ds.recNo(), 4);
    ds.setRecNo(2);
    const auto mark = ds.bookmark();
    ds.first();
    ASSERT_TRUE(ds.gotoBookmark(mark));
    EXPECT_EQ(ds.field("Idx").asInteger(), 2);

    EXPECT_TRUE(ds.locate("OwnerIdx", 1, "Weight", 4.5));
    EXPECT_EQ(ds.field("Idx").asInteger(), 3);
    EXPECT_TRUE(ds.locate("Text", "item 4", LocateOptions{true, false}));
    EXPECT_EQ(ds.recNo(), 4);
    EXPECT_FALSE(ds.locate("Text", "item 4"));
    EXPECT_EQ(ds.recNo(), 4);

    db.executeScript("CREATE UNIQUE INDEX ItemIdx ON Item (Idx)");
    int reported = 0;
    ds.onPostError = [&](Dataset&, const Error& e) {
        ++reported;
        // A key conflict is told apart and names its table; the engine's words are for the log.
        EXPECT_EQ(e.kind(), Error::Kind::Duplicate);
        EXPECT_EQ(e.table(), "Item");
        EXPECT_FALSE(e.message().contains("UNIQUE"));
        EXPECT_TRUE(
            QString::fromStdString(e.what()).contains("UNIQUE constraint failed: Item.Idx"));
        return PostErrorAction::Abort;
    };
    ds.append();
    ds.field("Idx").setValue(1);
    try {
        ds.post();
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::Aborted);
    }
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(ds.state(), DatasetState::Insert);
}

TEST_F(DbTest, CalculatedFieldsTextHandlersAndMasterDetail) {
    Statement owner(db, "INSERT INTO Owner (Text) VALUES (:t)");
    for (const char* t : {"Anna", "Ben"}) {
        owner.bind("t", QString(t));
        owner.execute();
    }
    insertItem(1, 1, "fins", 1);
    insertItem(2, 1, "mask", 2);
    insertItem(3, 2, "suit", 3);

    Dataset master(db), detail(db);
    master.setTable("Owner");
    Field& label = master.declareField("Text"); // handlers bound before the first open
    label.onGetText = [](const Field& f, bool display) {
        return display ? "<" + f.asString() + ">" : f.asString();
    };
    master.open();
    EXPECT_EQ(&master.field("Text"), &label);
    EXPECT_EQ(master.field("Text").displayText(), "<Anna>");

    detail.setTable("Item", {"Idx"});
    detail.setMaster(&master, {"Idx"}, {"OwnerIdx"});
    Field& twice = detail.addCalculatedField("Twice", FieldType::Float);
    detail.onCalcFields = [](Dataset& d) {
        d.field("Twice").setValue(d.field("Weight").asFloat() * 2);
    };
    detail.open();
    EXPECT_EQ(column(detail, "Text"), QStringList({"fins", "mask"}));
    EXPECT_DOUBLE_EQ(detail.valueAt(1, twice.index()).toDouble(), 4.0);

    int changes = 0;
    QObject::connect(&master, &Dataset::dataChanged, [&](const Field* f) {
        if (!f)
            ++changes;
    });
    master.disableControls();
    master.disableControls();
    master.next();
    master.enableControls();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(detail.recordCount(), 2); // held back while controls are disabled
    master.enableControls();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(column(detail, "Text"), QStringList({"suit"}));

    detail.append(); // the link field follows the master
    detail.field("Text").setValue("hood");
    detail.post();
    EXPECT_EQ(detail.field("OwnerIdx").asInteger(), 2);
    EXPECT_DOUBLE_EQ(detail.field("Twice").asFloat(), 0.0);
}

TEST_F(DbTest, QueryWithUpdateTableAndDeferredBlob) {
    db.executeScript("INSERT INTO Owner (Text) VALUES ('Anna');"
                     "INSERT INTO Item (Idx, OwnerIdx, Text, Data) VALUES (7, 1, 'x', x'0102');");
    db.executeScript("CREATE TABLE Thing (Idx INTEGER PRIMARY KEY AUTOINCREMENT, OwnerIdx INTEGER,"
                     " Data BLOB)");
    db.executeScript("INSERT INTO Thing (OwnerIdx, Data) VALUES (1, x'00ff10')");
    Dataset ds(db);
    ds.setQuery("SELECT Thing.Idx, Thing.OwnerIdx, Owner.Text AS \"Owner.Text\" FROM Thing "
                "LEFT JOIN Owner ON Owner.Idx = Thing.OwnerIdx");
    ds.setUpdateTable("Thing", "Idx");
    ds.setDeferredColumns({"Data"});
    ds.open();
    EXPECT_EQ(ds.field("Owner.Text").asString(), "Anna");
    EXPECT_FALSE(ds.field("Owner.Text").isWritable());
    EXPECT_EQ(ds.field("Data").asBytes(), QByteArray::fromHex("00ff10"));
    ds.append();
    ds.field("OwnerIdx").setValue(1);
    ds.field("Data").setValue(QByteArray("\x00\x01", 2));
    ds.post();
    EXPECT_EQ(ds.field("Idx").asInteger(), ds.lastInsertKey());
    EXPECT_EQ(ds.field("Data").asBytes(), QByteArray("\x00\x01", 2));
    ds.refresh();
    EXPECT_EQ(ds.recordCount(), 2);

    Dataset joined(db); // repeated names stay separate fields
    joined.setQuery("SELECT * FROM Thing JOIN Owner ON Owner.Idx = Thing.OwnerIdx");
    joined.open();
    EXPECT_EQ(joined.fieldCount(), 6);
    EXPECT_EQ(joined.fieldAt(3).asString(), "1");
    EXPECT_EQ(joined.fieldAt(4).asString(), "Anna");
}

TEST_F(DbTest, ExportWritesKeyedCopyAndCleansUpOnFailure) {
    db.executeScript("INSERT INTO Owner (Text) VALUES ('Anna')");
    const QString target = dir.filePath("copy.flb");
    db.exportTo(target, "otherkey");
    Connection copy;
    copy.open(target, "otherkey");
    Statement st(copy, "SELECT Text FROM Owner");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).toString(), "Anna");
    copy.close();

    const QString bad = dir.filePath("nofolder/copy.flb");
    EXPECT_THROW(db.exportTo(bad, "k"), Error);
    EXPECT_FALSE(QFile::exists(bad));
    EXPECT_THROW(db.exportTo(target, "k"), Error); // never overwrites
}

// A writer killed mid-transaction left its journal; a user who may only read the logbook cannot
// undo that change, and is told so rather than that the file is no logbook. Nothing changes.
TEST_F(DbTest, AnUnfinishedChangeOnlyAWriterCanUndoIsNamed) {
    insertItem(1, 1, "fins", 1.5);
    db.close();
    ASSERT_TRUE(enginetest::EndWriterAfter(
        path, "secret12",
        "PRAGMA cache_size = 2; BEGIN; WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
        "FROM c WHERE x < 300) INSERT INTO Item (Idx, Notes) SELECT x, hex(randomblob(2000)) "
        "FROM c;"));
    const auto bytes = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray file = bytes(path), journal = bytes(path + "-journal");
    ASSERT_FALSE(journal.isEmpty());
    Connection reader;
    try {
        reader.open(path, "secret12", Connection::OpenMode::ReadOnly);
        FAIL() << "opened";
    } catch (const Error& e) {
        EXPECT_EQ(e.message().toStdString(),
                  "The logbook 'a.flb' cannot be opened: beside it is an unfinished change of a "
                  "program that ended while writing it ('a.flb-journal'), which only a user who "
                  "may write the logbook can undo.");
    }
    EXPECT_TRUE(bytes(path) == file);
    EXPECT_TRUE(bytes(path + "-journal") == journal);
    // A user who may write it undoes the change on opening.
    db.open(path, "secret12");
    Statement count(db, "SELECT count(*) FROM Item");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.integer(0), 1);
}

TEST_F(DbTest, ModelShowsVisibleFieldsAndEditsThroughEntryHandler) {
    insertItem(1, 1, "fins", 1.5);
    Dataset ds(db);
    ds.setTable("Item");
    ds.open();
    for (int i = 0; i < ds.fieldCount(); ++i)
        ds.fieldAt(i).setVisible(false);
    ds.field("Text").setVisible(true);
    ds.field("Text").setDisplayLabel("Name");
    ds.field("Weight").setVisible(true);
    ds.field("Weight").onSetText = [](Field& f, const QString& t) { f.setValue(t.toDouble() / 2); };
    DatasetModel model(ds);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "fins");
    EXPECT_TRUE(model.setData(model.index(0, 1), "9"));
    EXPECT_DOUBLE_EQ(ds.field("Weight").asFloat(), 4.5);
    ds.close();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace

// A list larger than the rows a dataset that fetches on demand holds at once, in an order that is
// not the key order, so a row read by key into the wrong place shows.
class OnDemandTest : public DbTest {
protected:
    static constexpr int kRows = 10000;
    void SetUp() override {
        DbTest::SetUp();
        db.executeScript("CREATE TABLE Thing (Idx INTEGER PRIMARY KEY, OwnerIdx INTEGER,"
                         " Name TEXT, Data BLOB);"
                         "INSERT INTO Owner (Text) VALUES ('Anna');"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                         " WHERE i < 10000) INSERT INTO Thing (Idx, OwnerIdx, Name, Data)"
                         " SELECT i, 1, 'n' || ((i * 7919) % 10007), x'0a' FROM n;");
    }
    void setUpList(Dataset& ds, bool onDemand) {
        ds.setQuery("SELECT Thing.Idx, Thing.Name, Owner.Text AS Owner, Owner.Idx FROM Thing "
                    "LEFT JOIN Owner ON Owner.Idx = Thing.OwnerIdx WHERE Thing.Idx > :low "
                    "ORDER BY (Thing.Idx * 7919) % 10007 DESC");
        ds.setUpdateTable("Thing", "Idx");
        ds.setDeferredColumns({"Data"});
        ds.setParameter("low", 0);
        ds.setFetchOnDemand(onDemand);
    }
};

TEST_F(OnDemandTest, OpensOnKeysAndShowsEveryRowWhereAFullReadDoes) {
    Dataset eager(db), lazy(db);
    setUpList(eager, false);
    setUpList(lazy, true);
    eager.open();
    lazy.open();
    ASSERT_EQ(lazy.recordCount(), kRows);
    // The open holds the first row's neighbourhood only.
    EXPECT_GT(lazy.rowsHeld(), 0);
    EXPECT_LT(lazy.rowsHeld(), kRows / 20);
    EXPECT_EQ(eager.rowsHeld(), kRows);

    const int name = lazy.field("Name").index();
    const int owner = lazy.field("Owner").index();
    int peak = 0;
    for (int pass = 0; pass < 2; ++pass) // the second pass reads dropped rows again
        for (int row = 0; row < kRows; row += pass == 0 ? 1 : 37) {
            ASSERT_EQ(lazy.valueAt(row, name), eager.valueAt(row, name)) << row;
            ASSERT_EQ(lazy.valueAt(row, owner), QVariant("Anna")) << row;
            peak = std::max(peak, lazy.rowsHeld());
        }
    EXPECT_LT(peak, kRows / 2);
    // Backwards, as paging up reads.
    for (int row = kRows - 1; row >= 0; row -= 500)
        ASSERT_EQ(lazy.textAt(row, name), eager.textAt(row, name)) << row;

    ASSERT_TRUE(lazy.locate("Name", eager.valueAt(kRows - 2, name)));
    EXPECT_EQ(lazy.recNo(), kRows - 1);
    EXPECT_EQ(lazy.bookmark(), eager.valueAt(kRows - 2, lazy.field("Idx").index()).toLongLong());
    EXPECT_EQ(lazy.field("Data").asBytes(), QByteArray("\x0a"));
}

TEST_F(OnDemandTest, FetchesTheRowsOfARangeThatAreNotHeld) {
    Dataset eager(db), lazy(db);
    setUpList(eager, false);
    setUpList(lazy, true);
    eager.open();
    lazy.open();
    struct Case {
        const char* what;
        int first, last, atMost;
        int read;
    };
    const Case cases[] = {
        {"a screen", 5000, 5030, 1000, 31},
        {"the same again", 5000, 5030, 1000, 0},
        {"overlapping: only the new ones", 5020, 5040, 1000, 10},
        {"more than one block", 6000, 6299, 1000, 300},
        {"at most some", 7000, 7099, 20, 20},
        {"the rest of it", 7000, 7099, 1000, 80},
        {"past the end", kRows - 5, kRows + 50, 1000, 5},
        {"before the start", -50, -1, 1000, 0},
        {"backwards", 8000, 7990, 1000, 0},
    };
    const int name = lazy.field("Name").index();
    for (const Case& c : cases) {
        const int held = lazy.rowsHeld();
        EXPECT_EQ(lazy.fetchRows(c.first, c.last, c.atMost), c.read) << c.what;
        EXPECT_EQ(lazy.rowsHeld(), held + c.read) << c.what;
        // What was fetched is what a full read shows, and using it reads nothing more.
        const int end = std::min({c.last, kRows - 1, c.first + c.atMost - 1});
        for (int row = std::max(c.first, 0); row <= end; ++row)
            ASSERT_EQ(lazy.valueAt(row, name), eager.valueAt(row, name)) << c.what << row;
        EXPECT_EQ(lazy.rowsHeld(), held + c.read) << c.what;
    }
    EXPECT_EQ(eager.fetchRows(0, kRows - 1), 0);
}

// Rows read ahead of the screen are made ready whole then: showing them calculates nothing more.
TEST_F(OnDemandTest, RowsReadAheadAreCalculatedThenNotWhenShown) {
    Dataset lazy(db);
    setUpList(lazy, true);
    const Field& size = lazy.addCalculatedField("Size", FieldType::Integer);
    int calculated = 0;
    lazy.onCalcFields = [&calculated](Dataset& d) {
        ++calculated;
        d.field("Size").setValue(int(d.field("Data").asBytes().size()));
    };
    lazy.open();
    ASSERT_EQ(lazy.fetchRows(5000, 5030), 31);
    const int whenRead = calculated;
    for (int row = 5000; row <= 5030; ++row)
        ASSERT_EQ(lazy.valueAt(row, size.index()), QVariant(1)) << row;
    EXPECT_EQ(calculated, whenRead);
}

// A stored date is a wall-clock time: its text is the time stored, also in the hour a change to
// summer time skips where the system's zone has one.
TEST_F(DbTest, DateTextsAreTheStoredWallClockTime) {
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3"); // a rule, not a file: no zone data needed
    tzset();
    Statement st(db, "INSERT INTO Owner (Text, Born) VALUES ('Anna', :born)");
    st.bind("born", double(DayOf(QDate(2025, 3, 30))) + 2.5 / 24); // 2:30, skipped in CET
    st.execute();
    Dataset ds(db);
    ds.setTable("Owner");
    ds.declareField("Born").setDisplayFormat("yyyy-MM-dd HH:mm");
    ds.open();
    const QString text = ds.field("Born").displayText();
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    EXPECT_EQ(text.toStdString(), "2025-03-30 02:30");
}

TEST_F(OnDemandTest, EditsRefreshesAndRowsDeletedMeanwhile) {
    Dataset lazy(db);
    setUpList(lazy, true);
    lazy.open();
    lazy.setRecNo(5000);
    const qint64 key = lazy.bookmark();
    lazy.edit();
    lazy.field("Name").setValue("renamed");
    lazy.post();

    // A row deleted behind the list's back before it was read shows empty until a refresh.
    Statement gone(db, "DELETE FROM Thing WHERE Idx = (SELECT Idx FROM Thing"
                       " ORDER BY (Idx * 7919) % 10007 LIMIT 1)");
    EXPECT_EQ(gone.execute(), 1);
    EXPECT_TRUE(lazy.valueAt(kRows - 1, lazy.field("Name").index()).isNull());
    EXPECT_FALSE(lazy.valueAt(kRows - 2, lazy.field("Name").index()).isNull());

    for (int row = 0; row < kRows; row += 3) // drops the rows read so far, the current one stays
        lazy.valueAt(row, 0);
    EXPECT_EQ(lazy.field("Name").asString(), "renamed");

    db.executeScript("INSERT INTO Thing (Idx, OwnerIdx, Name) VALUES (20000, 1, 'new')");
    lazy.refresh();
    EXPECT_EQ(lazy.recordCount(), kRows);
    EXPECT_EQ(lazy.bookmark(), key);
    EXPECT_TRUE(lazy.locate("Name", "new"));
    EXPECT_EQ(lazy.field("Idx").asInteger(), 20000);
}

TEST_F(OnDemandTest, RowsSharingAKeyAreReadInFull) {
    db.executeScript("INSERT INTO Owner (Text) VALUES ('Bo');"
                     "UPDATE Thing SET OwnerIdx = 2 WHERE Idx <= 3;");
    Dataset ds(db);
    ds.setQuery("SELECT Thing.Idx, Owner.Text FROM Thing JOIN Owner ON Owner.Idx <= Thing.OwnerIdx"
                " WHERE Thing.Idx <= 3 ORDER BY Thing.Idx, Owner.Idx");
    ds.setUpdateTable("Thing", "Idx");
    ds.setFetchOnDemand(true);
    ds.open();
    EXPECT_EQ(column(ds, "Text"), QStringList({"Anna", "Bo", "Anna", "Bo", "Anna", "Bo"}));
}

#include "exchange/excel/ExcelExport.h"
#include "exchange/excel/WorkbookFile.h"
#include "exchange/excel/WorkbookWriters.h"

#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "demodives/SyntheticDives.h"
#include "platform/db/Field.h"
#include "support/FakeCalc.h"
#include "support/FileFailures.h"
#include "support/LogbookFixture.h"
#include "support/OldFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bookmarks = std::vector<platform::db::Dataset::Bookmark>;

// What a real spreadsheet reader makes of a workbook (see workbook_probe.py).
QJsonObject probe(const QString& command, const QString& file, const QStringList& more = {}) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList{qEnvironmentVariable("FL_SOURCE_DIR") + "/tests/exchange/workbook_probe.py",
                        command, file} +
                more);
    p.waitForFinished(60000);
    const QByteArray out = p.readAllStandardOutput();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(out).object();
}

QStringList names(const QJsonObject& read) {
    QStringList out;
    for (const auto& v : read["names"].toArray())
        out << v.toString();
    return out;
}

QJsonObject sheet(const QJsonObject& read, const char* name) {
    return read["sheets"].toObject()[QString::fromUtf8(name)].toObject();
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct stat statOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// The message of the workbook error the call throws; empty when it throws none.
template <class F> QString errorOf(F&& call) {
    try {
        call();
    } catch (const TWorkbookError& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

class RecordingProgress : public IReadProgress {
public:
    explicit RecordingProgress(std::vector<QString>& log) : m_log(log) {}
    void SetMaximum(int maximum) override {
        m_log.push_back(QStringLiteral("max %1").arg(maximum));
    }
    void SetPosition(int position) override {
        m_log.push_back(QStringLiteral("at %1").arg(position));
    }
    void StepIt() override { m_log.push_back(QStringLiteral("step")); }
    void ShowProgress() override { m_log.push_back(QStringLiteral("show")); }
    void HideProgress() override { m_log.push_back(QStringLiteral("hide")); }

private:
    std::vector<QString>& m_log;
};

class ExcelExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.SetProgramFolder(BinDir());
        context.CalcFactory = fakeCalcFactory();
        platform::db::Connection db;
        MakeLogbook(path("book.flb"), db);
        // Dive numbers and dates differ in order: the date decides the export's order.
        const struct {
            int number, bottomMinutes;
            double date;
        } dives[] = {
            {1, 10, 45001}, {3, 10, 45003}, {5, 12, 45005}, {9, 50, 45009}, {12, 10, 45012}};
        for (const auto& d : dives) {
            demodives::TSyntheticDive s;
            s.ModelType = 24;
            s.MaxDepthCm = d.number == 9 ? 2820 : 1800; // dive 9: 900 samples
            s.BottomMinutes = d.bottomMinutes;
            Exec(db,
                 "INSERT INTO Dives (DiveNumber, Date, Profile, Log, DiveComputerType, "
                 "DiveComputerNumber) VALUES (:n, :d, :p, :l, 24, 4711)",
                 {{"n", d.number},
                  {"d", d.date},
                  {"p", demodives::SyntheticStream(s)},
                  {"l", demodives::SyntheticBlock(s, 132)}});
        }
        Exec(db, "INSERT INTO Dives (DiveNumber, Date, Profile) VALUES (20, 45020, x'0102')");
        db.close();
        ASSERT_TRUE(module.OpenLogbook(path("book.flb")));
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    Bookmarks dives(std::set<qint64> numbers) {
        Bookmarks out;
        for (module.tblDive.first(); !module.tblDive.eof(); module.tblDive.next())
            if (numbers.count(module.tblDive.field("DiveNumber").asInteger()))
                out.push_back(module.tblDive.bookmark());
        return out;
    }

    QTemporaryDir dir;
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    TDiveData module{context};
};

TEST_F(ExcelExportTest, NewWorkbookThenReExportKeepsASummarySheet) {
    const QString book = path("dives.xlsx");
    const TExcelExportResult first = ExportExcel(module, book, dives({3, 5, 9}));
    EXPECT_EQ(first.Written, 3);
    QJsonObject read = probe("read", book);
    EXPECT_EQ(names(read), QStringList({"Dive 9", "Dive 5", "Dive 3"}));
    const QJsonObject dive9 = sheet(read, "Dive 9");
    EXPECT_EQ(dive9["lastRow"].toInt(), 902);
    EXPECT_EQ(dive9["lastTime"].toString(), "59:56");
    EXPECT_EQ(dive9["model"].toString(), "Corvane Kesto Rul");
    EXPECT_TRUE(dive9["modelBold"].toBool());
    EXPECT_EQ(dive9["modelColor"].toString(), "FF0000FF");
    EXPECT_EQ(dive9["G3"].toString(), "DC Number");
    EXPECT_EQ(dive9["G4"].toInt(), 4711);
    EXPECT_TRUE(dive9["aligned"].toBool());
    EXPECT_EQ(dive9["rightAligned"].toInt(), 6); // A1:F1, whatever the columns
    EXPECT_EQ(dive9["headers"].toVariant().toStringList(),
              QStringList({"Dive Time", "m", "°C", "bar", "RBT"}));
    EXPECT_EQ(dive9["formats"].toVariant().toStringList(),
              QStringList({"[m]:ss", "0.00", "0.0", "0.0", "0"}));
    const double oldDepth = sheet(read, "Dive 5")["depthRow10"].toDouble();

    probe("add-summary", book);
    const QJsonObject partsBefore = probe("parts", book);
    const QJsonObject summaryBefore = probe("read", book)["summary"].toObject();

    context.Units.LengthUnit = 1; // feet: the re-exported dive 5 shows it
    const TExcelExportResult second = ExportExcel(module, book, dives({5, 12, 1}));
    EXPECT_EQ(second.Written, 3);
    read = probe("read", book);
    EXPECT_EQ(names(read),
              QStringList({"Summary", "Dive 12", "Dive 9", "Dive 5", "Dive 3", "Dive 1"}));
    EXPECT_EQ(read["summary"].toObject(), summaryBefore);
    EXPECT_EQ(read["local"].toObject()["Start"].toString(), "Dive 3"); // follows its sheet
    EXPECT_EQ(read["summary"].toObject()["A1"].toString(), "=SUM(B1:B2)");
    EXPECT_EQ(sheet(read, "Dive 5")["headers"].toVariant().toStringList()[1], "ft");
    EXPECT_EQ(sheet(read, "Dive 5")["rightAligned"].toInt(), 6);
    EXPECT_NEAR(sheet(read, "Dive 5")["depthRow10"].toDouble(), oldDepth * 3.2808398950131235,
                1e-9);
    EXPECT_EQ(sheet(read, "Dive 1")["lastTime"].toString(),
              sheet(read, "Dive 3")["lastTime"].toString());

    // Every part but the sheet list, its relationships, the content types and the styles is
    // carried over as it was (the replaced "Dive 5" part excepted).
    const QJsonObject partsAfter = probe("parts", book);
    const std::set<QString> edited = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                      "[Content_Types].xml", "xl/styles.xml"};
    int kept = 0;
    for (auto it = partsBefore.begin(); it != partsBefore.end(); ++it) {
        if (edited.count(it.key()) || !partsAfter.contains(it.key()))
            continue;
        EXPECT_EQ(partsAfter[it.key()], it.value()) << it.key().toStdString();
        ++kept;
    }
    EXPECT_GE(kept, 4); // the Summary and two dive sheets, the shared strings, ...
    EXPECT_TRUE(module.List.FilterText.isEmpty());
}

// A dive that cannot be decoded as its computer recorded it (its pre-dive block does not fit the
// computer) gets no sheet made by another family's rules: it is left out and named with the
// reason decoding gives, in a new workbook and an existing one alike.
TEST_F(ExcelExportTest, DiveThatCannotBeDecodedIsLeftOutAndNamed) {
    Exec(module.Connection, "UPDATE Dives SET Log = x'00' WHERE DiveNumber IN (5, 9)");
    const QString book = path("bad.xlsx");
    const TExcelExportResult made = ExportExcel(module, book, dives({3, 5}));
    EXPECT_EQ(made.Written, 1);
    EXPECT_TRUE(made.FileWritten);
    EXPECT_EQ(ExcelExportMessage(made),
              "1 dive exported. This dive has incorrect pre-dive data block. Dive left out: 5.");
    EXPECT_EQ(names(probe("read", book)), QStringList({"Dive 3"}));

    const TExcelExportResult added = ExportExcel(module, book, dives({5, 9, 12}));
    EXPECT_EQ(added.Written, 1);
    EXPECT_EQ(ExcelExportMessage(added), "1 dive exported. This dive has incorrect pre-dive data "
                                         "block. Dives left out: 5, 9.");
    EXPECT_EQ(names(probe("read", book)), QStringList({"Dive 12", "Dive 3"}));

    const TExcelExportResult none = ExportExcel(module, path("none.xlsx"), dives({5}));
    EXPECT_FALSE(none.FileWritten);
    EXPECT_EQ(ExcelExportMessage(none), "0 dives exported. No workbook was written. This dive has "
                                        "incorrect pre-dive data block. Dive left out: 5.");
    EXPECT_FALSE(QFile::exists(path("none.xlsx")));
}

TEST_F(ExcelExportTest, DivesWithoutProfileAreSkippedAndMakeNoEmptyWorkbook) {
    std::vector<QString> progress;
    context.ReadProgress = [&progress] { return std::make_unique<RecordingProgress>(progress); };
    const TExcelExportResult none = ExportExcel(module, path("none.xlsx"), dives({20}));
    EXPECT_EQ(none.Written, 0);
    EXPECT_EQ(none.Skipped, 1);
    EXPECT_FALSE(QFile::exists(path("none.xlsx")));

    const TExcelExportResult some = ExportExcel(module, path("some.xlsx"), dives({20, 3}));
    EXPECT_EQ(some.Written, 1);
    EXPECT_EQ(some.Skipped, 1);
    EXPECT_EQ(ExcelExportMessage(some), "1 dive exported. 1 dive without a profile skipped.");
    EXPECT_EQ(names(probe("read", path("some.xlsx"))), QStringList({"Dive 3"}));
    EXPECT_EQ(progress, (std::vector<QString>{"max 1", "show", "step", "hide", "max 2", "show",
                                              "step", "step", "hide"}));
}

// More dives than one statement may name: every selected dive is read once, and the list is
// back as it was.
TEST_F(ExcelExportTest, ExportOfMoreDivesThanOneStatementNames) {
    module.Connection.executeScript(
        "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 1199) "
        "INSERT INTO Dives (DiveNumber, Date, Profile) SELECT i, 46000 + i, x'0102' FROM n");
    module.List.RefreshDiveList();
    const int listed = module.tblDive.recordCount();
    std::set<qint64> numbers = {3};
    for (qint64 n = 100; n < 1200; ++n)
        numbers.insert(n);
    const TExcelExportResult r = ExportExcel(module, path("many.xlsx"), dives(numbers));
    EXPECT_EQ(r.Written, 1);
    EXPECT_EQ(r.Skipped, 1100);
    EXPECT_EQ(names(probe("read", path("many.xlsx"))), QStringList({"Dive 3"}));
    EXPECT_TRUE(module.List.FilterText.isEmpty());
    EXPECT_EQ(module.tblDive.recordCount(), listed);
}

TEST_F(ExcelExportTest, OnlySheetOfTheSameNameIsRefilled) {
    const QString book = path("one.xlsx");
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ExportExcel(module, book, dives({5}));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(book).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask); // a new file, as any program makes it
    ASSERT_EQ(::chmod(QFile::encodeName(book).constData(), 0640), 0);
    context.Units.TemperatureUnit = 1;
    ExportExcel(module, book, dives({5}));
    const QJsonObject read = probe("read", book);
    EXPECT_EQ(names(read), QStringList({"Dive 5"}));
    EXPECT_EQ(sheet(read, "Dive 5")["headers"].toVariant().toStringList()[2], "°F");
    ASSERT_EQ(::stat(QFile::encodeName(book).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // the workbook keeps its permissions

    // The only sheet bears the name in another case: it is refilled and takes the dive's name.
    probe("rename", book, {"Dive 5", "DIVE 5"});
    ExportExcel(module, book, dives({5}));
    EXPECT_EQ(names(probe("read", book)), QStringList({"Dive 5"}));
}

// A workbook that cannot be used is reported, stays as it was, and the dive list is restored.
TEST_F(ExcelExportTest, RefusedOrUnreadableWorkbookStaysAsItWas) {
    module.List.SetDiveFilter("WHERE Dives.DiveNumber > 2");
    const int before = module.tblDive.recordCount();
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"legacy.xlsx", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(500, 'x')},
                 {"macros.xlsm", QByteArray("PK\x03\x04 whatever")},
                 {"broken.xlsx", QByteArray("not a package at all")}};
    for (const auto& c : cases) {
        QFile f(path(c.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        EXPECT_THROW(ExportExcel(module, path(c.name), dives({3})), TWorkbookError) << c.name;
        EXPECT_EQ(fileBytes(path(c.name)), c.bytes) << c.name;
        EXPECT_EQ(module.List.FilterText, "WHERE Dives.DiveNumber > 2");
        EXPECT_EQ(module.tblDive.recordCount(), before);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4); // no temporary file is left
}

// An older-format dive goes through Old from the dive list's own fields: time and depth only.
TEST_F(ExcelExportTest, OlderFormatDiveFromTheList) {
    std::vector<uint16_t> words;
    for (const double bar : {1.0, 1.0, 59 / 64.0, 0.5, 0.5, 0.5})
        words.push_back(oldtest::DepthWord(bar));
    const std::vector<uint8_t> raw =
        oldtest::ProfileBytes(oldtest::Kind::Plain, oldtest::Header{}, words, 0x00);
    Exec(module.Connection,
         "INSERT INTO Dives (DiveNumber, Date, Profile, Log, DiveComputerType, DiveComputerNumber) "
         "VALUES (30, 45030, :p, :l, 16, 815)",
         {{"p", QByteArray(reinterpret_cast<const char*>(raw.data()), qsizetype(raw.size()))},
          {"l", QByteArray("\0\0Format92", 10)}});
    module.List.RefreshDiveList();
    const QString book = path("old.xlsx");
    EXPECT_EQ(ExportExcel(module, book, dives({30})).Written, 1);
    const QJsonObject dive = sheet(probe("read", book), "Dive 30");
    EXPECT_EQ(dive["headers"].toVariant().toStringList(), QStringList({"Dive Time", "m"}));
    EXPECT_EQ(dive["formats"].toVariant().toStringList(), QStringList({"[m]:ss", "0.00"}));
    EXPECT_EQ(dive["model"].toString(), "Unknown old type");
    EXPECT_EQ(dive["G4"].toInt(), 815);
    EXPECT_EQ(dive["rightAligned"].toInt(), 2); // A1:B1
    EXPECT_EQ(dive["lastRow"].toInt(), 8);
    EXPECT_EQ(dive["lastTime"].toString(), "1:40");
}

// The parts the writer reads into memory are bounded: a workbook whose styles claim more than any
// real one holds is refused and stays as it was.
TEST_F(ExcelExportTest, OversizedStylesPartIsRefused) {
    const QString book = path("big.xlsx");
    ExportExcel(module, book, dives({3}));
    probe("pad-styles", book);
    const QByteArray before = fileBytes(book);
    EXPECT_THROW(ExportExcel(module, book, dives({5})), TWorkbookError);
    EXPECT_EQ(fileBytes(book), before);
}

// A new file whose name says macros, binary or legacy format is not made with a plain workbook's
// content under that name.
TEST_F(ExcelExportTest, NewFileOfARefusedKindIsNotWritten) {
    for (const char* name : {"new.xlsm", "new.xls", "new.XLTM", "new.xlsb"}) {
        EXPECT_THROW(ExportExcel(module, path(name), dives({3})), TWorkbookError) << name;
        EXPECT_FALSE(QFile::exists(path(name))) << name;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // the logbook only
}

// A workbook the user may not write, or one that belongs to another user and is not open to
// others' writing, is refused and left as it was; permission bits count for the superuser too.
TEST_F(ExcelExportTest, WorkbookTheUserMayNotWriteIsRefused) {
    const QString book = path("locked.xlsx");
    ExportExcel(module, book, dives({3}));
    ASSERT_EQ(::chmod(QFile::encodeName(book).constData(), 0444), 0);
    const QByteArray before = fileBytes(book);
    const QString error = errorOf([&] { ExportExcel(module, book, dives({5})); });
    EXPECT_TRUE(error.contains(book)) << error.toStdString();
    EXPECT_TRUE(error.contains("may not be written")) << error.toStdString();
    EXPECT_EQ(fileBytes(book), before);
    EXPECT_EQ(statOf(book).st_mode & 0777, 0444u);

    if (::geteuid() != 0)
        return; // only the superuser can give a file away
    const uid_t other = 4242;
    ASSERT_EQ(::chmod(QFile::encodeName(book).constData(), 0644), 0);
    ASSERT_EQ(::chown(QFile::encodeName(book).constData(), other, other), 0);
    EXPECT_FALSE(errorOf([&] { ExportExcel(module, book, dives({5})); }).isEmpty());
    EXPECT_EQ(fileBytes(book), before);

    // Open to everyone's writing: updated, and it stays the other user's file.
    ASSERT_EQ(::chmod(QFile::encodeName(book).constData(), 0666), 0);
    EXPECT_EQ(errorOf([&] { ExportExcel(module, book, dives({5})); }), QString());
    EXPECT_EQ(names(probe("read", book)), QStringList({"Dive 5", "Dive 3"}));
    EXPECT_EQ(statOf(book).st_uid, other);
    EXPECT_EQ(statOf(book).st_mode & 0777, 0666u);
}

// Only a new file or an existing regular file is written; a writable workbook in a folder that
// may not be written is written in place; a failed write gives the system's reason.
TEST_F(ExcelExportTest, WritesOnlyRegularFilesAndGivesTheReason) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.xlsx")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(path("shut")));
    ExportExcel(module, path("shut/old.xlsx"), dives({3}));
    ASSERT_EQ(::chmod(QFile::encodeName(path("shut/old.xlsx")).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("shut")).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);

    const struct {
        const char* name;
        bool asOtherUser; // so the folder's permissions hold
        rlim_t sizeLimit; // 0: none
        QString error;    // a part of the message; empty: none
    } cases[] = {
        {"pipe.xlsx", false, 0, QStringLiteral("is not a regular file. Nothing was exported.")},
        {"shut/old.xlsx", true, 0, QString()},
        {"big.xlsx", false, 64,
         QStringLiteral("The workbook '%1' could not be written (%2).")
             .arg(path("big.xlsx"), QString::fromLocal8Bit(std::strerror(EFBIG)))},
    };
    for (const auto& c : cases) {
        std::optional<fixtures::TAsOtherUser> other;
        std::optional<fixtures::TFileSizeLimit> limit;
        if (c.asOtherUser)
            other.emplace();
        if (c.sizeLimit != 0)
            limit.emplace(c.sizeLimit);
        const QString error = errorOf([&] { ExportExcel(module, path(c.name), dives({5})); });
        limit.reset();
        other.reset();
        if (c.error.isEmpty())
            EXPECT_EQ(error.toStdString(), "") << c.name;
        else
            EXPECT_TRUE(error.contains(c.error)) << c.name << ": " << error.toStdString();
    }
    EXPECT_TRUE(S_ISFIFO(statOf(path("pipe.xlsx")).st_mode));
    EXPECT_EQ(names(probe("read", path("shut/old.xlsx"))), QStringList({"Dive 5", "Dive 3"}));
    EXPECT_EQ(statOf(path("shut/old.xlsx")).st_mode & 0777, 0666u);
    EXPECT_EQ(QDir(path("shut")).entryList(QDir::Files), QStringList({"old.xlsx"}));
    EXPECT_FALSE(QFileInfo::exists(path("big.xlsx")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System),
              QStringList({"book.flb", "pipe.xlsx"}));
}

// A workbook another program has open is refused with a message that names it, whatever tells
// of the other program: an office suite's lock file beside it or a lock on the file itself.
TEST_F(ExcelExportTest, WorkbookOpenInAnotherProgramIsRefused) {
    const QString book = path("open.xlsx");
    ExportExcel(module, book, dives({3}));
    const QByteArray before = fileBytes(book);
    const QByteArray name = QFile::encodeName(book);

    const auto refused = [&](const char* what) {
        const QString error = errorOf([&] { ExportExcel(module, book, dives({5})); });
        EXPECT_TRUE(error.contains(book)) << what << ": " << error.toStdString();
        EXPECT_TRUE(error.contains("Close it")) << what << ": " << error.toStdString();
        EXPECT_TRUE(fileBytes(book) == before) << what;
    };
    for (const char* lockFile : {".~lock.open.xlsx#", "~$open.xlsx"}) {
        writeFile(path(lockFile), "someone,somewhere;");
        refused(lockFile);
        QFile::remove(path(lockFile));
    }
    {
        // A record lock on the whole file, held through another open file description.
        const int fd = ::open(name.constData(), O_RDWR);
        ASSERT_GE(fd, 0);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
        refused("record lock");
        ::close(fd);
    }
    {
        const int fd = ::open(name.constData(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_SH), 0);
        refused("flock");
        ::close(fd);
    }
    EXPECT_EQ(errorOf([&] { ExportExcel(module, book, dives({5})); }), QString());
}

// An export's lock on a workbook is one at a time, also through a link to it, and concerns that
// workbook alone; its file goes with the lock, and one a crash left behind holds nothing.
TEST_F(ExcelExportTest, WorkbookLockIsOneAtATimeAndLeavesNothing) {
    const QString book = path("a.xlsx");
    ASSERT_TRUE(QFile::link(book, path("link.xlsx"))); // to a workbook not there yet
    const QStringList before =
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QStringList lockFiles;
    {
        const TWorkbookLock first(book);
        const QString error = errorOf([&] { const TWorkbookLock second(path("link.xlsx")); });
        EXPECT_TRUE(error.contains(path("link.xlsx")) && error.contains("Close it"))
            << error.toStdString();
        EXPECT_EQ(errorOf([&] { const TWorkbookLock other(path("b.xlsx")); }), QString());
        lockFiles = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : before)
            lockFiles.removeOne(name);
        ASSERT_EQ(lockFiles.size(), 1);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
    writeFile(path(lockFiles[0]), QByteArray()); // as a crash leaves it
    EXPECT_EQ(errorOf([&] { const TWorkbookLock again(book); }), QString());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
}

// A second export into a workbook while another one holds it (as two exports started at once do)
// is refused as the workbook of another program, a new workbook and an existing one alike: the
// workbook keeps what the first one wrote, and the next export adds its sheet to those.
TEST_F(ExcelExportTest, ExportWhileAnotherHoldsTheWorkbookIsRefused) {
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "existing" : "new");
        const QString book = path(existing ? "old.xlsx" : "new.xlsx");
        if (existing)
            ExportExcel(module, book, dives({3}));
        const QByteArray before = existing ? fileBytes(book) : QByteArray();
        {
            const TWorkbookLock other(book);
            const QString error = errorOf([&] { ExportExcel(module, book, dives({5})); });
            EXPECT_TRUE(error.contains(book) && error.contains("Close it")) << error.toStdString();
            EXPECT_EQ(QFileInfo::exists(book), existing);
            EXPECT_TRUE(fileBytes(book) == before);
        }
        ExportExcel(module, book, dives({5}));
        EXPECT_EQ(names(probe("read", book)),
                  existing ? QStringList({"Dive 5", "Dive 3"}) : QStringList({"Dive 5"}));
    }
}

// A workbook name at the system's limit for a name (255 bytes) is written, new and updated.
TEST_F(ExcelExportTest, NameAtTheSystemsLimitIsWritten) {
    const QString book = path(QString(250, QLatin1Char('a')) + QStringLiteral(".xlsx"));
    EXPECT_EQ(errorOf([&] { ExportExcel(module, book, dives({3})); }), QString());
    EXPECT_EQ(errorOf([&] { ExportExcel(module, book, dives({5})); }), QString());
    EXPECT_EQ(names(probe("read", book)), QStringList({"Dive 5", "Dive 3"}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

// A link to a workbook stays a link: the file it leads to is the one updated.
TEST_F(ExcelExportTest, LinksToAWorkbookAreWrittenThrough) {
    QDir(dir.path()).mkdir("real");
    const QString real = path("real/book.xlsx");
    ExportExcel(module, real, dives({3}));
    const QString symbolic = path("link.xlsx");
    ASSERT_TRUE(QFile::link(real, symbolic));
    ExportExcel(module, symbolic, dives({5}));
    EXPECT_TRUE(S_ISLNK(statOf(symbolic).st_mode));
    EXPECT_EQ(names(probe("read", real)), QStringList({"Dive 5", "Dive 3"}));

    const QString hard = path("hard.xlsx");
    ASSERT_EQ(::link(QFile::encodeName(real).constData(), QFile::encodeName(hard).constData()), 0);
    const ino_t inode = statOf(real).st_ino;
    ExportExcel(module, hard, dives({9}));
    EXPECT_EQ(statOf(real).st_ino, inode);
    EXPECT_EQ(statOf(hard).st_ino, inode);
    EXPECT_EQ(statOf(real).st_nlink, 2u);
    EXPECT_EQ(names(probe("read", real)), QStringList({"Dive 9", "Dive 5", "Dive 3"}));
    EXPECT_EQ(QDir(path("real")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// The workbook's XML may bind its main namespace to a prefix: elements are known by namespace.
TEST_F(ExcelExportTest, PrefixedMainNamespaceIsUnderstood) {
    const QString book = path("prefixed.xlsx");
    ExportExcel(module, book, dives({3, 9}));
    probe("prefix-main", book);
    EXPECT_EQ(errorOf([&] { ExportExcel(module, book, dives({5, 12})); }), QString());
    const QJsonObject read = probe("read", book);
    EXPECT_EQ(names(read), QStringList({"Dive 12", "Dive 9", "Dive 5", "Dive 3"}));
    EXPECT_EQ(sheet(read, "Dive 5")["formats"].toVariant().toStringList(),
              QStringList({"[m]:ss", "0.00", "0.0", "0.0", "0"}));
    EXPECT_EQ(sheet(read, "Dive 5")["modelColor"].toString(), "FF0000FF");
}

// Dive numbers beyond 32 bits name their own sheets and sort among the others by their whole
// value, in a new workbook and an existing one; 2147483647 is a dive number like any other.
TEST_F(ExcelExportTest, DiveNumbersBeyondThirtyTwoBitsKeepTheirSheets) {
    Exec(module.Connection, "UPDATE Dives SET DiveNumber = CASE DiveNumber WHEN 9 THEN 4294967297 "
                            "WHEN 12 THEN 2147483648 WHEN 3 THEN 2147483647 END "
                            "WHERE DiveNumber IN (3, 9, 12)");
    module.List.RefreshDiveList();
    const QString book = path("big.xlsx");
    EXPECT_EQ(ExportExcel(module, book, dives({1, 4294967297})).Written, 2);
    QJsonObject read = probe("read", book);
    EXPECT_EQ(names(read), QStringList({"Dive 4294967297", "Dive 1"}));
    EXPECT_EQ(sheet(read, "Dive 4294967297")["lastRow"].toInt(), 902); // the 900-sample dive

    EXPECT_EQ(ExportExcel(module, book, dives({2147483647, 5, 2147483648})).Written, 3);
    EXPECT_EQ(names(probe("read", book)), QStringList({"Dive 4294967297", "Dive 2147483648",
                                                       "Dive 2147483647", "Dive 5", "Dive 1"}));
}

// Messages name the user's file, never the temporary copy the writer works on.
TEST_F(ExcelExportTest, MessagesNameTheUsersFile) {
    const QString book = path("broken.xlsx");
    writeFile(book, "not a package at all");
    const QString error = errorOf([&] { ExportExcel(module, book, dives({3})); });
    EXPECT_TRUE(error.contains("'" + book + "'")) << error.toStdString();
    EXPECT_FALSE(error.contains(book + ".")) << error.toStdString();
}

TEST_F(ExcelExportTest, ClosingMessageCountsDivesCut) {
    demodives::TSyntheticDive s;
    s.ModelType = 24;
    s.BottomMinutes = 2900; // past 48 hours of samples
    Exec(module.Connection,
         "INSERT INTO Dives (DiveNumber, Date, Profile, Log, DiveComputerType) "
         "VALUES (40, 45040, :p, :l, 24)",
         {{"p", demodives::SyntheticStream(s)}, {"l", demodives::SyntheticBlock(s, 132)}});
    module.List.RefreshDiveList();
    const TExcelExportResult exported = ExportExcel(module, path("long.xlsx"), dives({40, 3}));
    EXPECT_EQ(exported.Written, 2);
    EXPECT_EQ(exported.Cut, 1);

    TExcelExportResult r;
    r.Written = 3;
    r.Cut = 2;
    EXPECT_EQ(ExcelExportMessage(r),
              "3 dives exported. 2 dives longer than a sheet holds were cut short.");
}

} // namespace

#include "exchange/dl7/Dl7Export.h"

#include "core/base/AppContext.h"
#include "platform/db/Statement.h"
#include "platform/dialogs/Prompts.h"
#include "platform/progress/ReadProgressSink.h"
#include "platform/time/DateTime.h"
#include "support/FakeCalc.h"
#include "support/FileFailures.h"
#include "support/LogbookFixture.h"
#include "support/OldFixtures.h"
#include "support/ProfileFixtures.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace fixtures;

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A family-16 dive: 20.0 deg C, surface 1024 mbar, down to 2 m, a while there, up again.
QByteArray sampleStream() {
    return wordRec(7, 50) + wordRec(6, 512) + rec(0, 50) + rec(0, 50) + rec(0, 0) + rec(0, 0) +
           rec(0, 0x7F - 49) + rec(0, 0x7F - 49);
}

QByteArray olderProfile() {
    std::vector<uint16_t> words;
    for (const double bar : {0.5, 1.0, 1.0, 1.0, 0.5, 0.0})
        words.push_back(oldtest::DepthWord(bar));
    const std::vector<uint8_t> raw =
        oldtest::ProfileBytes(oldtest::Kind::Plain, oldtest::Header{}, words, 0x00);
    return QByteArray(reinterpret_cast<const char*>(raw.data()), qsizetype(raw.size()));
}

class Dl7ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tables.isValid());
        ASSERT_TRUE(QFile::link(QDir(BinDir()).filePath(QStringLiteral("libOld.so")),
                                QDir(tables.path()).filePath(QStringLiteral("libOld.so"))));
        oldtest::WriteHandTables(tables.path(), oldtest::HandTables{});
        context.SetProgramFolder(tables.path() + QLatin1Char('/'));
        context.CalcFactory = fakeCalcFactory([](FakeCalc& calc) {
            calc.onStep = [step = 0](TCalcState& st, TCalcInput&, TCalcResultA* a,
                                     TCalcResultB*) mutable {
                st.setPpO2(step >= 2 ? 1743 : 872);
                st.setU32(63, std::uint32_t(step >= 3 ? 1 : 0) << 24);
                if (a && step == 3)
                    a->setMissedStopFlag(1);
                ++step;
            };
        });
        MakeLogbook(path("book.flb"), db);
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir, tables;
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    platform::db::Connection db;
    const dl7::TFileStamp stamp{DayOf(QDate(2026, 3, 14)) + 0.5, -60, "123456789012"};
};

// The diver as a level 3 export needs him, with a bar in his name that must not split a field.
void insertDiver(platform::db::Connection& db) {
    Exec(db,
         "INSERT INTO UserName (ExternalID, DivingLicenseNo, DivingLicenseOrg, DANMemberNumber, "
         "Name, FirstName, MiddleName, Title, Text, MothersMaidenName, DateOfBirth, BirthPlace, "
         "Sex, Street, Street2, City, State, ZIP, Country, Phone, PhoneWork, \"e-Mail\", "
         "Language, Citizenship) VALUES ('X-12', 'AB 123', 'PADI', 'D77', 'Ray|Bould', 'Ann', "
         "'', 'Dr', 'annie', 'Lee', :born, 'Bern', 1, 'Main St 1', '', 'Bern', '', '3000', "
         "'Switzerland', '+41 (0)31 123-45-67', '', 'ann@example.org', 'German', 'CH')",
         {{"born", double(DayOf(QDate(1980, 5, 17)))}});
}

const char* const QuestionnaireColumns =
    "Purpose, Program, Environment, Platform, DivePlan, DiveTable, Dress, Apparatus, "
    "GasSource, BreathingGas, Decompression, RestBeforeDive, AlcoholBeforeDive, "
    "ExerciseBeforeDive, ThermalComfort, Workload, Problems, Malfunctions, ExposureToAltitude";

// One current-format dive (whose altitude class is outside the table), one older-format dive and
// one without profile, all of one dive computer.
void insertThreeDives(platform::db::Connection& db) {
    Exec(db, "INSERT INTO Tank (Idx, Volume) VALUES (1, 11.5)");
    Exec(db,
         QStringLiteral(
             "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion, DiveTime, Profile, Log, "
             "DiveComputerType, DiveComputerNumber, O2Fraction, AltitudeIdx, AirTemperature, "
             "Tank1Idx, MinWaterTemperature, PStart, PEnd, Medication, Visibility, \"Current\", "
             "Symptoms, %1) VALUES (1, 7, 46000, 0.25, 0.01, :p, :l, 16, 4711, 32, 7, 24.5, 1, "
             "17.4, 200, 60.6, :m, 12.5, 1, 0, 1, 2, 1, 3, 3, 0, 2, 1, 1, 2, 1, 1, 0, 2, 1, 2, "
             "10, 13, 6)")
             .arg(QuestionnaireColumns),
         {{"p", sampleStream()},
          {"l", Block(16).bytes},
          {"m", QStringLiteral("Aspirin, , Ibuprofen |x")}});
    Exec(db,
         QStringLiteral("INSERT INTO Dives (Idx, DiveNumber, Date, Immersion, DiveTime, Profile, "
                        "Log, DiveComputerType, DiveComputerNumber, O2Fraction, AltitudeIdx, "
                        "AirTemperature, MinWaterTemperature, Visibility, \"Current\", Symptoms, "
                        "%1) VALUES (2, 8, 46001, 0.5, 0.01, :p, :l, 16, 4711, 21, 0, -3.5, 4.5, "
                        "3, 0, 1, 9, 8, 8, 9, 4, 10, 5, 6, 6, 7, 5, 3, 2, 4, 4, 5, 1, 12, 1)")
             .arg(QuestionnaireColumns),
         {{"p", olderProfile()}, {"l", QByteArray("\x10\0Format92", 10)}});
    Exec(db, QStringLiteral("INSERT INTO Dives (Idx, DiveNumber, Date, Profile, DiveComputerType, "
                            "DiveComputerNumber, %1) VALUES (3, 9, 46002, x'0102', 16, 4711, "
                            "1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)")
                 .arg(QuestionnaireColumns));
}

// Worked from the format's rules. The current-format dive's samples lie at 0, 1, 2, 2, 2, 1 and
// 0 m (4 s apart, 20 deg C); the scripted calculator gives them ppO2 0, 0.21, 0.21, 0.42, ...,
// CNS 1 % and the missed-stop flag from the fifth sample on. The older dive's points from the
// table files lie at 1.25, 5, 10, 10, 10 and 10 m, the surface at 922 mbar (range 1), CNS 0.
const char* const Golden =
    "FSH|^~\\&{}|QFLw01^789012^B|ZXU|20260314120000+0100|\r"
    "ZRH|^~\\&{}|JXQs10|4711|MFWG|ThM|C|bar|L|\r"
    "ZPD|X-12^^^PDE^SR|3456789012^^^^A|AB123^PADI|D77|Ray Bould^Ann^^^^Dr|annie|Lee|19800517|"
    "Bern|1|\r"
    "ZPA|Main St 1^^Bern^^3000^Switzerland|+41^031^1234567||ann@example.org|German^N|CH|\r"
    "ZAR{Corvane Fathomlog version 2.0301 DL7 (level 3) export file}\r"
    // first dive: 11.5 l and 24.5 deg C round up; an altitude class of 7 is unknown
    "ZDH|1|7|I|Q4S|20251209060000|25|12|FO2|||\r"
    "ZDP{\r"
    "|0|0|2.32|\r"
    "|0.07|1||0.21|||||||||0|\r"
    "|0.13|2|\r"
    "|0.2|2||0.42|\r"
    "|0.27|2||||T|||0||||1|\r"
    "|0.33|1|||T|T|||0^2|\r"
    "|0.4|0|\r"
    "ZDP}\r"
    "ZDT|1|7|2|20251209061424|17|139|\r"
    "ZDD|1|7|1|2|1|3|3|0|2|1|1|2|1|1||2.32^0^0^0^0.4|\r"
    // malfunction 13 is not in its list of 12
    "ZSR|1|7|1|0|2|Aspirin^Ibuprofen  x|12.5|1.0|1|2|10|0|2|6|\r"
    // second dive: the first dive's format names the sampling of every dive
    "ZDH|2|8|I|Q4S|20251210120000|-3||FO2||0|\r"
    "ZDP{\r"
    "|0|0|1.21|\r"
    "|0.33|1.25||0.22|||||||||0|\r"
    "|0.67|5||0.29|\r"
    "|1|10||0.4|\r"
    "|1.67|10|\r"
    "ZDP}\r"
    "ZDT|2|8|10|20251210121424|5|\r"
    "ZDD|2|8|9|8|8|9|4|10|5|6|6|7|5|\r"
    "ZSR|2|8|3|2|4||3.0|0.0|4|5|1|12|1|1|\r";

TEST_F(Dl7ExportTest, LevelThreeFileEqualsTheWorkedText) {
    insertDiver(db);
    insertThreeDives(db);
    // A decimal comma in the user's locale changes nothing in the file.
    context.Locale.DecimalSeparator = QLatin1Char(',');
    const QString file = path("dives.zxl");
    const dl7::TExportResult r = dl7::ExportDL7(db, file, {3, 2, 1}, true, stamp);
    EXPECT_EQ(fileBytes(file), QByteArray(Golden));
    EXPECT_EQ(r.Written, 2);
    EXPECT_EQ(r.Box(), dl7::TExportResult::TBox::Error);
    EXPECT_EQ(r.Message(), "2 dives exported.\r\n\nDive 9: No dive profile data.\r\n"
                           "Dives not exported: 9.");
}

// Dives of one computer (unless given), one a day from day 46000 on, with the profile given.
void insertDives(platform::db::Connection& db, int count, const QByteArray& profile,
                 int firstNumber = 1, int computer = 4711) {
    for (int i = 0; i < count; ++i)
        Exec(db,
             "INSERT INTO Dives (DiveNumber, Date, Profile, Log, DiveComputerType, "
             "DiveComputerNumber) VALUES (:n, :d, :p, :l, 16, :c)",
             {{"n", firstNumber + i},
              {"d", 46000 + firstNumber + i},
              {"p", profile},
              {"l", Block(16).bytes},
              {"c", computer}});
}

std::vector<int> allDives(platform::db::Connection& db) {
    std::vector<int> out;
    platform::db::Statement st(db, QStringLiteral("SELECT Idx FROM Dives ORDER BY Idx"));
    while (st.step())
        out.push_back(int(st.integer(0)));
    return out;
}

QStringList segmentsOf(const QString& file, const QString& name) {
    QStringList out;
    for (const QByteArray& s : fileBytes(file).split('\r'))
        if (s.startsWith(name.toLatin1()))
            out << QString::fromLatin1(s);
    return out;
}

TEST_F(Dl7ExportTest, ExportNumberStartsAgainAfter99) {
    insertDives(db, 100, sampleStream());
    const QString file = path("many.zxu");
    const dl7::TExportResult r = dl7::ExportDL7(db, file, allDives(db), false, stamp);
    EXPECT_EQ(r.Written, 100);
    EXPECT_EQ(r.Box(), dl7::TExportResult::TBox::Information);
    EXPECT_EQ(r.Message(), "100 dives exported.");
    const QStringList headers = segmentsOf(file, QStringLiteral("ZDH|"));
    ASSERT_EQ(headers.size(), 100);
    EXPECT_TRUE(headers[0].startsWith("ZDH|1|1|"));
    EXPECT_TRUE(headers[98].startsWith("ZDH|99|99|"));
    EXPECT_TRUE(headers[99].startsWith("ZDH|1|100|"));
    EXPECT_TRUE(segmentsOf(file, QStringLiteral("ZDT|"))[99].startsWith("ZDT|1|100|"));
}

// Dives of one day follow their time of immersion, whatever order they were chosen in.
TEST_F(Dl7ExportTest, DivesOfOneDayInTimeOrder) {
    for (const auto& [number, immersion] : {std::pair{1, 0.6}, {2, 0.3}, {3, 0.45}})
        Exec(db,
             "INSERT INTO Dives (DiveNumber, Date, Immersion, Profile, Log, DiveComputerType, "
             "DiveComputerNumber) VALUES (:n, 46000, :i, :p, :l, 16, 4711)",
             {{"n", number}, {"i", immersion}, {"p", sampleStream()}, {"l", Block(16).bytes}});
    const QString file = path("day.zxu");
    dl7::ExportDL7(db, file, allDives(db), false, stamp);
    const QStringList headers = segmentsOf(file, QStringLiteral("ZDH|"));
    ASSERT_EQ(headers.size(), 3);
    EXPECT_TRUE(headers[0].startsWith("ZDH|1|2|")) << headers[0].toStdString();
    EXPECT_TRUE(headers[1].startsWith("ZDH|2|3|")) << headers[1].toStdString();
    EXPECT_TRUE(headers[2].startsWith("ZDH|3|1|")) << headers[2].toStdString();
}

TEST_F(Dl7ExportTest, LevelThreeRefusesMissingDiverData) {
    const QByteArray before("kept");
    {
        QFile f(path("old.zxl"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    insertDives(db, 1, sampleStream());
    // Each missing item says where it is entered: the pages of the diver's details.
    const QString lines =
        "Diver's last name is not set (Program Options > Details > Name).\r\n"
        "Diver's first name is not set (Program Options > Details > Name).\r\n"
        "Diver's date of birth is not set (Program Options > Details > Details).\r\n"
        "Diver's phone number is not set (Program Options > Details > Phone).\r\n";
    dl7::TExportResult r = dl7::ExportDL7(db, path("old.zxl"), allDives(db), true, stamp);
    EXPECT_TRUE(r.Refused);
    EXPECT_EQ(r.Box(), dl7::TExportResult::TBox::Error);
    EXPECT_EQ(r.Message(), "0 dives exported.\r\n\n" + lines);
    EXPECT_EQ(fileBytes(path("old.zxl")), before);

    // A phone without an area part counts as none.
    insertDiver(db);
    Exec(db, "UPDATE UserName SET Name = '', Phone = '1234567'");
    r = dl7::ExportDL7(db, path("new.zxl"), allDives(db), true, stamp);
    EXPECT_EQ(r.Message(),
              "0 dives exported.\r\n\nDiver's last name is not set (Program Options > Details > "
              "Name).\r\nDiver's phone number is not set (Program Options > Details > Phone).\r\n");
    EXPECT_FALSE(QFile::exists(path("new.zxl")));
}

// The file's readers take its bytes as the Windows Western code page: typographic quotes, dashes
// and the euro sign keep their own bytes, a decomposed accent is written as its one letter, and a
// character the code page lacks is one "?".
TEST_F(Dl7ExportTest, TextsAreWrittenInTheWindowsWesternCodePage) {
    insertDiver(db);
    Exec(db, "UPDATE UserName SET Name = :name, FirstName = :first, BirthPlace = :place",
         {{"name", QStringLiteral("O\u2019Brien \u2013 \u20ac\u2030\u0153")},
          {"first", QStringLiteral("Rene\u0301e")},
          {"place", QStringLiteral("Z\u00fcrich \U0001F30A \u0101")}});
    insertThreeDives(db);
    const dl7::TExportResult r = dl7::ExportDL7(db, path("cp.zxl"), allDives(db), true, stamp);
    ASSERT_GE(r.Written, 1) << r.Message().toStdString();
    const QByteArray bytes = fileBytes(path("cp.zxl"));
    EXPECT_TRUE(bytes.contains("|O\x92"
                               "Brien \x96 \x80\x89\x9c^Ren\xe9"
                               "e^"))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("|Z\xfc"
                               "rich ? ?|"))
        << bytes.toStdString();
    // The "?" is said, naming the value it stands in.
    EXPECT_TRUE(r.Message().endsWith(
        QStringLiteral("\r\n\nCharacters the file cannot hold were written as \"?\" in: "
                       "\"Z\u00fcrich \U0001F30A \u0101\".")))
        << r.Message().toStdString();
    EXPECT_FALSE(r.Message().contains(QStringLiteral("Brien"))) << r.Message().toStdString();
}

// At level 1 the dives of another computer and those without profile are left out silently; the
// warning counts them, names them and gives the two reasons.
TEST_F(Dl7ExportTest, LevelOneLeavesOutOtherComputersAndDivesWithoutProfile) {
    insertDives(db, 1, sampleStream(), 1);
    insertDives(db, 1, sampleStream(), 2, 4712);
    insertDives(db, 1, QByteArray(5, '\0'), 3);
    const QString file = path("mixed.zxu");
    const dl7::TExportResult r = dl7::ExportDL7(db, file, allDives(db), false, stamp);
    EXPECT_EQ(r.Written, 1);
    EXPECT_EQ(r.Box(), dl7::TExportResult::TBox::Warning);
    EXPECT_EQ(r.Message(), "1 dive exported.\r\n\n2 dives not exported.\r\n"
                           "Dives not exported: 2, 3.\r\nPossible reasons:\r\n"
                           "- no dive profile data.\r\n"
                           "- dives made with different dive computers.");
    EXPECT_EQ(segmentsOf(file, QStringLiteral("ZDH|")).size(), 1);
}

// A dive whose pre-dive block does not fit its computer cannot be decoded as it was recorded: it
// is left out, at either level, and named with the reason decoding gives, as an error.
TEST_F(Dl7ExportTest, DiveThatCannotBeDecodedIsLeftOutAndNamed) {
    insertDives(db, 3, sampleStream(), 1);
    Exec(db, "UPDATE Dives SET Log = x'00' WHERE DiveNumber = 2");
    for (const bool level3 : {false, true}) {
        if (level3) {
            insertDiver(db);
            Exec(db, QStringLiteral("UPDATE Dives SET (%1) = (1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, "
                                    "1, 1, 1, 1, 1, 1, 1)")
                         .arg(QuestionnaireColumns));
        }
        const QString file = path(level3 ? "bad.zxl" : "bad.zxu");
        const dl7::TExportResult r = dl7::ExportDL7(db, file, allDives(db), level3, stamp);
        EXPECT_EQ(r.Written, 2) << level3;
        EXPECT_EQ(r.Box(), dl7::TExportResult::TBox::Error) << level3;
        EXPECT_TRUE(
            r.Message().contains("Dive 2: This dive has incorrect pre-dive data block.\r\n"))
            << r.Message().toStdString();
        EXPECT_TRUE(r.Message().endsWith("Dives not exported: 2.")) << r.Message().toStdString();
        QStringList numbers;
        for (const QString& segment : segmentsOf(file, QStringLiteral("ZDH|")))
            numbers << segment.section(QLatin1Char('|'), 2, 2);
        EXPECT_EQ(numbers, QStringList({"1", "3"})) << level3;
    }
}

// The old file (or the file a link names) stays as it was when no dive is written, and a
// missing one is not made.
TEST_F(Dl7ExportTest, NoDiveWrittenLeavesTheOldFileAsItWas) {
    insertDives(db, 2, QByteArray(3, '\0'));
    {
        QFile f(path("none.zxu"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old content");
    }
    ASSERT_TRUE(QFile::link(path("none.zxu"), path("link.zxu")));
    for (const char* name : {"none.zxu", "link.zxu"}) {
        const dl7::TExportResult r = dl7::ExportDL7(db, path(name), allDives(db), false, stamp);
        EXPECT_EQ(r.Written, 0) << name;
        EXPECT_EQ(fileBytes(path(name)), "old content") << name;
    }
    EXPECT_EQ(QFileInfo(path("link.zxu")).symLinkTarget(), path("none.zxu"));
    dl7::ExportDL7(db, path("new.zxu"), allDives(db), false, stamp);
    EXPECT_FALSE(QFile::exists(path("new.zxu")));
}

// Every problem is counted, but only ten lines are listed; a dive from another computer adds one.
TEST_F(Dl7ExportTest, AtMostTenProblemLines) {
    insertDiver(db);
    insertDives(db, 1, sampleStream(), 1);
    insertDives(db, 1, sampleStream(), 2, 4712);
    insertDives(db, 1, QByteArray(), 3);
    const dl7::TExportResult r = dl7::ExportDL7(db, path("q.zxl"), allDives(db), true, stamp);
    EXPECT_EQ(r.Written, 0);
    ASSERT_EQ(r.Problems.size(), 10);
    EXPECT_EQ(r.Problems[0], "Dive 1: Purpose is not selected.\r\n");
    EXPECT_EQ(r.Problems[7], "Dive 1: Workload is not selected.\r\n");
    EXPECT_EQ(r.Problems[8], "Dive 2: Different dive computer.\r\n");
    EXPECT_EQ(r.Problems[9], "Dive 3: Purpose is not selected.\r\n");
    EXPECT_FALSE(QFile::exists(path("q.zxl")));
}

std::string exportError(const std::function<void()>& run) {
    try {
        run();
    } catch (const dl7::EDl7Export& e) {
        return e.what();
    }
    return {};
}

// Only a regular file is replaced (a FIFO stays as it is); a file that may be written in a folder
// that may not is written in place; a failure names the system's reason and what failed.
// The program's export and the tool share the rule: the open logbook, by its name or through a
// link, is no target; it is refused naming both before anything is written.
TEST_F(Dl7ExportTest, TheLogbookItselfIsRefusedAsTheTarget) {
    insertDives(db, 1, sampleStream());
    const QString link = path("link.zxu");
    ASSERT_TRUE(QFile::link(path("book.flb"), link));
    const QByteArray before = fileBytes(path("book.flb"));
    for (const QString& target : {path("book.flb"), link}) {
        const std::string error =
            exportError([&] { dl7::ExportDL7(db, target, allDives(db), false, stamp); });
        EXPECT_EQ(error, (target + " is the same file as the logbook " + path("book.flb") +
                          "; nothing was written")
                             .toStdString());
        EXPECT_TRUE(fileBytes(path("book.flb")) == before) << target.toStdString();
    }
}

TEST_F(Dl7ExportTest, ReplacesOnlyRegularFilesAndGivesTheReason) {
    insertDives(db, 1, sampleStream());
    const QString fifo = path("pipe.zxu");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::string error = exportError([&] { dl7::ExportDL7(db, fifo, allDives(db), false, stamp); });
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    ASSERT_TRUE(QDir().mkpath(path("shut")));
    const QString shut = path("shut/old.zxu");
    {
        QFile f(shut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(shut).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("shut")).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    {
        const TAsOtherUser other;
        error = exportError([&] { dl7::ExportDL7(db, shut, allDives(db), false, stamp); });
    }
    EXPECT_EQ(error, "");
    EXPECT_TRUE(fileBytes(shut).startsWith("FSH|")) << fileBytes(shut).toStdString();

    {
        const TFileSizeLimit full(64);
        error =
            exportError([&] { dl7::ExportDL7(db, path("big.zxu"), allDives(db), false, stamp); });
    }
    EXPECT_NE(error.find("Cannot write file " + path("big.zxu").toStdString() + " (" +
                         std::strerror(EFBIG) + ")."),
              std::string::npos)
        << error;
}

class RecordingProgress : public IReadProgress {
public:
    QStringList Log;
    void SetMaximum(int maximum) override { Log << QStringLiteral("max %1").arg(maximum); }
    void SetPosition(int position) override { Log << QStringLiteral("at %1").arg(position); }
    void StepIt() override { Log << QStringLiteral("step"); }
    void ShowProgress() override { Log << QStringLiteral("show"); }
    void HideProgress() override { Log << QStringLiteral("hide"); }
};

// One step per chosen dive, written or left out.
TEST_F(Dl7ExportTest, ProgressStepsOncePerDive) {
    insertDives(db, 1, sampleStream(), 1);
    insertDives(db, 1, sampleStream(), 2, 4712);
    insertDives(db, 1, QByteArray(), 3);
    RecordingProgress progress;
    dl7::ExportDL7(db, path("p.zxu"), allDives(db), false, stamp, &progress);
    EXPECT_EQ(progress.Log, QStringList({"max 3", "show", "step", "step", "step", "hide"}));
}

} // namespace

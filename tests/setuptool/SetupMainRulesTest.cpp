// The setup tool main window's rules without a window: entries keep their keys through deletes,
// the active mark and its fallbacks, the checks on files from the PC, the disclaimer key table.

#include "setuptool/main/DisclaimerTexts.h"
#include "setuptool/main/SetupDirectory.h"
#include "setuptool/main/SetupFileImport.h"

#include "support/FifoReads.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Little-endian four bytes of v, low byte first, so 36 becomes 24 00 00 00 in hex, the order the
// size fields below are read in.
std::string Le32(std::uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[std::size_t(i)] = char(v >> (8 * i));
    return out;
}

// Builds a 32-byte entry: the size in bytes 0 to 3, the flag at offset 5, the type at offset 6 and
// the name from offset 12. A name of up to 20 bytes keeps the entry at 32 bytes, because replace
// only grows the string past its end.
std::string Entry(std::uint32_t size, std::uint8_t type, std::uint8_t flag,
                  const std::string& name) {
    std::string e = Le32(size) + std::string(28, '\0');
    e[5] = char(flag);
    e[6] = char(type);
    e.replace(12, name.size(), name);
    return e;
}

// A directory answer: two factory and `user` user pictures.
std::string Answer(int user) {
    // The factory and user entries differ only in their flag, 0 against 0xFF. The tests expect
    // FactoryCount() to be 2 for any answer built here.
    std::string body = Entry(2592, 4, 0, "F1") + Entry(2592, 4, 0, "F2");
    for (int k = 0; k < user; ++k)
        body += Entry(2592, 4, 0xFF, "U" + std::to_string(k + 1));
    // The leading length counts its own four bytes. With one user picture the body is 3 × 32 = 96
    // bytes, so the prefix is 100.
    return Le32(std::uint32_t(4 + body.size())) + body;
}

// EXPECT rather than ASSERT, since ASSERT cannot return a value. A failed load is reported with
// its error text, and the directory is still returned.
TSetupDirectory Loaded(int user) {
    TSetupDirectory d;
    std::string error;
    EXPECT_TRUE(d.Load(Answer(user), error)) << error;
    return d;
}

TEST(SetupDirectory, KeysNameTheirEntriesThroughARemoval) {
    TSetupDirectory d = Loaded(3);
    // Keys are read by position before the removal: with F1 F2 U1 U2 U3, position 2 is U1 and
    // position 4 is U3.
    const int u1 = d.KeyAt(2), u3 = d.KeyAt(4);
    ASSERT_TRUE(d.Remove(u1, 1));
    EXPECT_EQ(d.Count(), 4);
    EXPECT_EQ(d.EntryOf(u1), nullptr);
    ASSERT_NE(d.EntryOf(u3), nullptr);
    EXPECT_EQ(d.EntryOf(u3)->NameText(), "U3");
    // After the removal U3 keeps Index 4 while its Position drops from 4 to 3, so Index is not
    // renumbered along with Position.
    EXPECT_EQ(d.EntryOf(u3)->Index, 4);
    EXPECT_EQ(d.EntryOf(u3)->Position, 3);
    EXPECT_EQ(d.FactoryCount(), 2);
    // A key whose entry is gone is refused a second time.
    EXPECT_FALSE(d.Remove(u1, 1));
}

TEST(SetupDirectory, NothingMarkedIsMinusOneAndSendsIndexZero) {
    TSetupDirectory d = Loaded(1);
    EXPECT_EQ(d.ActivePosition(), TSetupDirectory::None);
    // With nothing marked the index sent is 0. The first entry sends 1, so indexes sent are
    // one-based positions.
    EXPECT_EQ(d.DefaultIndex(), 0);
    ASSERT_TRUE(d.MarkActive(0));
    EXPECT_EQ(d.DefaultIndex(), 1);
    EXPECT_EQ(d.EntryAt(0)->Default, 1);
}

TEST(SetupDirectory, InfoAnswerMarksItsEntryOrASoundFallback) {
    struct Case {
        int user;
        std::int32_t info;
        int fallback;
        bool valid;
        int marked;
    };
    // Each case gives the user picture count, the info word, the fallback position, the expected
    // result and the expected active position. The entry index is read from the upper 16 bits, so
    // 0x00030000 names index 3, which is position 2.
    const Case cases[] = {
        {1, 0x00030000, 1, true, 2},    // index 3 names the third entry
        {1, 0x00000000, 1, false, 1},   // index 0: the fallback
        {1, 0x00040000, 0, false, 0},   // beyond the last entry
        {-1, 0x00000000, 1, false, -1}, // a fallback that does not exist marks nothing
    };
    for (const Case& c : cases) {
        TSetupDirectory d;
        std::string error;
        if (c.user >= 0) {
            ASSERT_TRUE(d.Load(Answer(c.user), error));
        } else {
            // A user count of -1 loads a lone factory entry, whose length prefix is 4 + 32 = 36.
            // The fallback at position 1 then does not exist, so nothing is marked.
            const std::string one = Entry(2592, 4, 0, "F1");
            ASSERT_TRUE(d.Load(Le32(4 + 32) + one, error));
        }
        EXPECT_EQ(d.MarkFromInfo(c.info, c.fallback), c.valid) << c.info;
        EXPECT_EQ(d.ActivePosition(), c.marked) << c.info;
    }
}

// The entries are F1 F2 U1 U2, and the mark starts on U2. With a second argument of 1, removing U2
// leaves the mark on position 1.
TEST(SetupDirectory, RemovingTheActiveEntryMovesTheMarkToTheFallback) {
    TSetupDirectory d = Loaded(2);
    ASSERT_TRUE(d.MarkActive(3));
    d.Remove(d.KeyAt(3), 1);
    EXPECT_EQ(d.ActivePosition(), 1);
    // The mark is moved to U1 at position 2. Removing F1 shifts U1 to position 1, and the mark
    // moves with it.
    d.MarkActive(3 - 1);
    d.Remove(d.KeyAt(0), 1); // an entry before the active one: the mark follows its entry
    EXPECT_EQ(d.ActivePosition(), 1);
    EXPECT_EQ(d.EntryAt(1)->NameText(), "U1");
}

TEST(SetupDirectory, ARefusedAnswerChangesNothing) {
    TSetupDirectory d = Loaded(1);
    std::string error;
    // The prefix claims 400 bytes, but only 36 arrive. The load fails with a message, and the
    // three entries loaded before stay as they were.
    EXPECT_FALSE(d.Load(Le32(400) + Entry(2592, 4, 0, "X"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(d.Count(), 3);
}

TEST(SetupDirectory, EachEntryTakesThePictureOfItsOwnFile) {
    TSetupDirectory d = Loaded(0);
    std::string first = Entry(2592, 4, 0, "F1") + std::string(PictureBytes, '\x1B');
    std::string second = Entry(2592, 4, 0, "F2") + std::string(PictureBytes, '\xFF');
    std::vector<std::string> refused;
    // Each file is a 32-byte entry followed by PictureBytes of picture. The second file, cut to
    // 100 bytes, is refused and reported in refused. Only position 0 is returned, and entry 1 is
    // left without an image.
    EXPECT_EQ(d.AttachPictures({first, second.substr(0, 100)}, refused), std::vector<int>{0});
    EXPECT_EQ(refused.size(), 1u);
    EXPECT_EQ(d.EntryAt(0)->Image.at(1), 1);
    EXPECT_TRUE(d.EntryAt(1)->Image.empty());
    refused.clear();
    // On the second call both files are whole, yet only position 1 is reported.
    EXPECT_EQ(d.AttachPictures({first, second}, refused), std::vector<int>{1});
    EXPECT_EQ(d.EntryAt(1)->Image.at(0), 3);
}

TEST(ImportedFiles, LanguageAndFirmwareChecks) {
    // A size field counts the 32-byte entry plus its content, so 72 = 32 + 40, and part2's 40 = 32
    // + 8. Type 3 is accepted as a language file and type 5 as firmware. Flag 1 on the first
    // firmware entry requires exactly one further part.
    const std::string body(40, 'x');
    const std::string part2 = Entry(40, 5, 0, "FW") + "12345678";
    struct Case {
        const char* what;
        std::string bytes;
        bool language, good;
    };
    const Case cases[] = {
        {"language", Entry(72, 3, 0, "Dansk") + body, true, true},
        {"language of type 4", Entry(72, 4, 0, "Dansk") + body, true, false},
        {"language size past its end", Entry(73, 3, 0, "Dansk") + body, true, false},
        {"language shorter than its size", Entry(71, 3, 0, "Dansk") + body, true, false},
        {"language under an entry", std::string(31, '\3'), true, false},
        {"language of its entry alone", Entry(32, 3, 0, "Dansk"), true, false},
        {"two-part firmware", Entry(72, 5, 1, "FW") + body + part2, false, true},
        {"firmware missing its second part", Entry(72, 5, 1, "FW") + body, false, false},
        {"firmware with bytes after its parts", Entry(72, 5, 0, "FW") + body + "z", false, false},
        {"firmware part of size 0", Entry(72, 5, 1, "FW") + body + Le32(0) + part2.substr(4), false,
         false},
        {"firmware part of another type",
         Entry(72, 5, 1, "FW") + body + Entry(40, 3, 0, "FW") + "12345678", false, false},
        {"firmware of type 3", Entry(72, 3, 0, "FW") + body, false, false},
        {"firmware part of its entry alone", Entry(72, 5, 1, "FW") + body + Entry(32, 5, 0, "FW"),
         false, false},
    };
    for (const Case& c : cases) {
        // Each case runs only the check its language flag selects. A fault's text is printed when
        // the expectation fails.
        const auto fault = c.language ? LanguageFileFault(c.bytes) : FirmwareFileFault(c.bytes);
        EXPECT_EQ(!fault.has_value(), c.good) << c.what << ": " << fault.value_or("").toStdString();
    }
}

// A chosen file is read only when it is a regular file within the 4 MiB a Zenthra keeps; a pipe
// is refused at once, without waiting for a writer.
TEST(ImportedFiles, OnlyARegularFileWithinTheDevicesBoundIsRead) {
    // resize fills the files with zeros. edge is exactly 4 MiB and large is one byte more, so the
    // bound includes 4 MiB itself.
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.enc"), good = dir.filePath("good.enc"),
                  large = dir.filePath("large.enc"), edge = dir.filePath("edge.enc");
    // Opening a FIFO for reading blocks until a writer appears. ReturnsWithin turns a read that
    // opened the pipe into a test failure instead of a hang.
    ASSERT_TRUE(fiforeads::MakeFifo(fifo));
    for (const auto& [path, size] : {std::pair{good, 72}, std::pair{large, 4 * 1024 * 1024 + 1},
                                     std::pair{edge, 4 * 1024 * 1024}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(size));
    }
    struct Case {
        QString path;
        bool read, unreadable;
        QString said;
    };
    const Case cases[] = {
        {good, true, false, {}},
        {edge, true, false, {}},
        {fifo, false, false, "'" + fifo + "' is a pipe, not a regular file."},
        {"/dev/zero", false, false, "'/dev/zero' is a device, not a regular file."},
        {large, false, false, "'" + large + "' is larger than the 4 MiB a Zenthra keeps."},
        {dir.filePath("none.enc"), false, true,
         "'" + dir.filePath("none.enc") + "' cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        std::string bytes;
        std::optional<TChosenFileRefusal> refusal;
        ASSERT_TRUE(
            fiforeads::ReturnsWithin(c.path, [&] { refusal = ReadChosenFile(c.path, bytes); }));
        EXPECT_EQ(!refusal, c.read);
        if (c.read) {
            // A file that is read arrives whole, its byte count equal to its size on disk.
            EXPECT_EQ(qint64(bytes.size()), QFileInfo(c.path).size());
            continue;
        }
        // Only the missing file counts as unreadable. startsWith lets a reason carry more text
        // after the expected opening.
        EXPECT_EQ(refusal->Unreadable, c.unreadable);
        EXPECT_TRUE(refusal->Reason.startsWith(c.said)) << refusal->Reason.toStdString();
    }
}

TEST(ImportedFiles, RefusalsShowSizeFieldsAsRead) {
    const std::string body(40, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        bool language;
        QString named;
    };
    // A size of 0xFFFFFFFF must be shown as -1. It must never be shown as its unsigned value,
    // whose leading digits 42949 it shares with -64 read unsigned.
    const Case cases[] = {
        {"language of size -1", Entry(0xFFFFFFFF, 3, 0, "Dansk") + body, true, "(-1)"},
        {"firmware part of size -1", Entry(0xFFFFFFFF, 5, 0, "FW") + body, false, "size of -1 "},
        {"second part of size -64",
         Entry(72, 5, 1, "FW") + body + Entry(std::uint32_t(-64), 5, 0, "FW") + "12345678", false,
         "size of -64 "},
        {"language of its entry alone", Entry(32, 3, 0, "Dansk"), true, "no content"},
        {"firmware part of its entry alone", Entry(72, 5, 1, "FW") + body + Entry(32, 5, 0, "FW"),
         false, "Part 2 holds its 32-byte entry and no content"},
    };
    for (const Case& c : cases) {
        const auto fault = c.language ? LanguageFileFault(c.bytes) : FirmwareFileFault(c.bytes);
        ASSERT_TRUE(fault.has_value()) << c.what;
        EXPECT_TRUE(fault->contains(c.named)) << c.what << ": " << fault->toStdString();
        EXPECT_FALSE(fault->contains(QStringLiteral("42949"))) << c.what;
    }
}

TEST(ImportedFiles, ShownFields) {
    std::string bytes = Entry(72, 5, 0, "Zenthra FW") + std::string(40, 'x');
    // The version is shown from byte 11 then byte 10, giving V1.9. Byte 28 gives the checksum as
    // four hex digits, 001A.
    bytes[10] = 9;
    bytes[11] = 1;
    bytes[28] = 0x1A;
    const TImportedFile f = DescribeImportedFile(bytes, "/tmp/x/update.enc", false);
    // The name is the last part of the path, and the description is the entry's name. The size
    // comes from the size field followed by "Bytes".
    EXPECT_EQ(f.Name, "update.enc");
    EXPECT_EQ(f.Version, "V1.9");
    EXPECT_EQ(f.Description, "Zenthra FW");
    EXPECT_EQ(f.Size, "72 Bytes");
    EXPECT_EQ(f.Checksum, "001A");
}

TEST(Disclaimer, TheFirstKeyFoundInTheNameChoosesTheTexts) {
    struct Case {
        const char* name;
        const char* key;
    };
    // "Polski Dansk" and "Dansk Polski" both give Polski, so the order of words in the name does
    // not pick the key. "Deutsch" and "English" match no key at all.
    const Case cases[] = {
        {"Svenska", "Svenska"},
        {"Nytt Svenska språk", "Svenska"},
        {"Deutsch", ""},
        {"English", ""},
        {"Polski Dansk", "Polski"},
        {"Dansk Polski", "Polski"},
        {"简体中文", "简体中文"},
        {"Русский", "Русский"},
        {"Čeština", "Čeština"},
        {"Hrvatski 2", "Hrvatski"},
    };
    for (const Case& c : cases) {
        const TDisclaimerTexts t = DisclaimerTextsFor(QString::fromUtf8(c.name));
        EXPECT_EQ(t.Key, QString::fromUtf8(c.key)) << c.name;
    }
    // A name with no key gets the German texts, which open with "Diese Sprache".
    const TDisclaimerTexts german = DisclaimerTextsFor("English");
    EXPECT_TRUE(german.Disclaimer.startsWith("Diese Sprache"));
    EXPECT_TRUE(german.Confirm.endsWith("contact the pertinent distributor for a user's manual."));
    // Svenska, which has a key, gets an Understand text different from the unkeyed one.
    EXPECT_NE(DisclaimerTextsFor("Svenska").Understand, german.Understand);
}

} // namespace

namespace {

// The user guide's page of the setup tool names every question the tool asks, where it tells of
// the action that asks it.
TEST(SetupGuide, ThePageNamesEveryQuestionTheToolAsks) {
    // FL_GUIDE_DIR is a build-time macro for the guide's directory, joined to the file name by
    // string literal concatenation.
    QFile page(QStringLiteral(FL_GUIDE_DIR "/setup-tool.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // One line per sentence, so that a question broken over two lines of the page is found.
    const QString text = QString::fromUtf8(page.readAll()).simplified();
    const char* questions[] = {
        "Do you wish to set picture in preview as new Zenthra start-up picture?",
        "Do you wish to delete all selected Zenthra pictures?",
        "Do you wish to set selected language as new active language?",
        "Deleting language?",
        "Chosen software version already loaded - continue?",
        "A transfer with Zenthra is running. Close when it is complete?",
    };
    // QLatin1String suffices here, since each question is plain ASCII.
    for (const char* question : questions)
        EXPECT_TRUE(text.contains(QLatin1String(question))) << question;
}

} // namespace

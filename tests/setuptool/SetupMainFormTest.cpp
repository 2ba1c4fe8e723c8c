// ZenthraSetup's main window offscreen against the simulated Zenthra: the lists and their marks,
// files from the PC, writes, deletes and the clean-up on Exit.

#include "TransferFixture.h"

#include "platform/dialogs/FileDialogs.h"
#include "setuptool/ui/PictureImportPanel.h"
#include "setuptool/ui/SetupMainForm.h"
#include "setuptool/ui/WizardForm.h"
#include "support/ui/WaysOut.h"
#include "widgets/ui/LED.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace {

// Four bytes, low byte first, as LittleEndianBytes(v, 4) gives them.
std::string Le32(std::uint32_t v) {
    return LittleEndianBytes(v, 4);
}

// A 32-byte entry: the size in bytes 0 to 3, the flag at 5, the type at 6, the minor version at
// 10, the major at 11, and the name from 12 on. For example, major 2 and minor 3 are shown as
// "V2.3" in AGoodLanguageFileShowsItsFields.
std::string Entry(std::uint32_t size, std::uint8_t type, std::uint8_t flag, int major, int minor,
                  const std::string& name) {
    std::string e = Le32(size) + std::string(28, '\0');
    e[5] = char(flag);
    e[6] = char(type);
    e[10] = char(minor);
    e[11] = char(major);
    e.replace(12, name.size(), name);
    return e;
}

// Turns the simulator's bytes into a string so they can be compared with the files built here.
std::string Bytes(const dcsim::Bytes& b) {
    return std::string(b.begin(), b.end());
}

// Gives each byte as (i * 13 + seed) mod 256. With seed 1 that is 1, 14, 27 and so on, so parts
// with different seeds never carry the same bytes.
std::string Pattern(std::size_t n, int seed) {
    std::string out(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        out[i] = char((i * 13 + std::size_t(seed)) & 0xFF);
    return out;
}

// Stands in for the two modal dialogs. It counts wizard runs and records the language name of each
// disclaimer. A `wizard` callback, when set, decides the answer instead of acceptWizard.
struct ScriptedDialogs : TSetupDialogs {
    bool FirmwareWizard(QWidget* owner) override {
        ++wizards;
        return wizard ? wizard(owner) : acceptWizard;
    }
    bool LanguageDisclaimer(QWidget*, const QString& name) override {
        languages << name;
        return acceptLanguage;
    }
    std::function<bool(QWidget*)> wizard;
    bool acceptWizard = true, acceptLanguage = true;
    int wizards = 0;
    QStringList languages;
};

class SetupWindow : public TransferFixture {
protected:
    // The window and the second simulator are destroyed before the fixture's own teardown runs.
    void TearDown() override {
        window.reset();
        other.reset();
        TransferFixture::TearDown();
    }

    // User pictures of these names on `device`, each of its own pixels.
    void UploadPictures(dcsim::Simulator& device, const std::vector<std::string>& names) {
        // Picture k has pixel values (i / (k + 1) + k) % 4, so the values are always between 0 and
        // 3. Picture 0 runs 0,1,2,3…, and picture 1 runs 1,1,2,2,3,3,0,0…, so no two uploads
        // match.
        for (std::size_t k = 0; k < names.size(); ++k) {
            std::vector<std::uint8_t> pixels(PictureWidth * PictureHeight);
            for (std::size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = std::uint8_t((i / (k + 1) + k) % 4);
            TFileHeader upload;
            // The size counts the entry together with the encoded picture.
            upload.Size = std::int32_t(FileEntrySize + PictureBytes);
            // A nonzero UserFlag is what the tests count as a user entry; see the count_if in the
            // make-active test.
            upload.UserFlag = 0xFF;
            upload.FileType = FileTypePicture;
            upload.Name = NameToEntry(names[k] + ".bmp");
            host.Action = saWritePic;
            host.Header = upload.BuildEntry();
            host.Picture = *EncodePicture(pixels);
            host.Directory = DirectoryOf(device, FileTypePicture); // the writer's list
            // The upload goes straight to `device`, bypassing any window, and must finish in one
            // run.
            ASSERT_EQ(RunOn(device, true), TAttemptEnd::Done);
        }
    }
    // The texts exactly as listed, padding included.
    QStringList Items(const char* list) {
        QStringList texts;
        auto* l = Child<QListWidget>(list);
        for (int i = 0; i < l->count(); ++i)
            texts << l->item(i)->text();
        return texts;
    }
    // The items without the blanks a device pads its names with.
    QStringList Trimmed(const char* list) {
        QStringList texts = Items(list);
        for (QString& t : texts)
            t = t.trimmed();
        return texts;
    }
    static std::vector<std::string> Names(const std::vector<TFileHeader>& entries) {
        std::vector<std::string> names;
        for (const TFileHeader& e : entries)
            names.push_back(e.NameText());
        return names;
    }

    // Two user pictures beside the device's two factory ones; the pixel values of each.
    void UploadTwoUserPictures() {
        for (int k = 0; k < 2; ++k) {
            std::vector<std::uint8_t> pixels(PictureWidth * PictureHeight);
            for (std::size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = std::uint8_t((i / (k + 1) + std::size_t(k)) % 4);
            TFileHeader upload;
            upload.Size = std::int32_t(FileEntrySize + PictureBytes);
            upload.UserFlag = 0xFF;
            upload.FileType = FileTypePicture;
            upload.Name = NameToEntry(k == 0 ? "Manta.bmp" : "Wreck.bmp");
            host.Action = saWritePic;
            host.Header = upload.BuildEntry();
            host.Picture = *EncodePicture(pixels);
            host.Directory = DeviceDirectory(FileTypePicture);
            ASSERT_EQ(Run(true), TAttemptEnd::Done);
            userPixels.push_back(pixels);
        }
    }

    // Every call makes a new window and connects it again. `transfers` counts transferEnded and
    // `ends` counts programEnds, so tests can wait for a given number of each.
    TMainForm& Open() {
        window = std::make_unique<TMainForm>(prompts, files, dialogs, timing);
        QObject::connect(window.get(), &TMainForm::transferEnded, [this] { ++transfers; });
        QObject::connect(window.get(), &TMainForm::programEnds, [this] { ++ends; });
        return *window;
    }
    template <typename T> T* Child(const char* name) {
        T* child = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QString Text(const char* label) { return Child<QLabel>(label)->text(); }
    void ShowPage(int index) { Child<QTabWidget>("TabPageControl")->setCurrentIndex(index); }
    // Tests wait for this before acting, so that no click lands while a transfer is still running.
    bool Idle() { return window->DevicePresent() && !window->Busy(); }

    // The Pictures page with the device present, once both lists are filled.
    void ShowPicturesFilled(int factory, int user) {
        // Presence must come first; the Pictures page is only read once a device is there. A
        // failed wait prints every prompt shown, to explain why.
        ASSERT_TRUE(WaitUntil([&] { return window->DevicePresent(); }));
        ShowPage(1);
        // Waits for both counts and for idle together, because a list can reach its count before
        // the read that filled it has ended.
        ASSERT_TRUE(WaitUntil([&] {
            return Idle() && Child<QListWidget>("ReadOnlyListBox")->count() == factory &&
                   Child<QListWidget>("PicturesListBox")->count() == user;
        })) << prompts.texts().join(" | ").toStdString();
    }
    // setCurrentRow does not emit itemClicked, so the signal is emitted here to reach the window's
    // click handling.
    void Click(const char* list, int row) {
        auto* l = Child<QListWidget>(list);
        l->setCurrentRow(row);
        emit l->itemClicked(l->item(row));
    }
    // Returns the full path, ready to be queued as the file dialog's answer.
    QString WriteFile(const QString& name, const std::string& bytes) {
        QFile f(files_dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
        return f.fileName();
    }

    // Each queued path answers the next open-file dialog.
    platform::ScriptedFileDialogs files;
    ScriptedDialogs dialogs;
    QTemporaryDir files_dir;
    std::unique_ptr<TMainForm> window;
    // Its teardown order is kept by TearDown.
    std::unique_ptr<dcsim::Simulator> other; // a second Zenthra in range
    std::vector<std::vector<std::uint8_t>> userPixels;
    int transfers = 0, ends = 0;
};

TEST_F(SetupWindow, PicturesPageFillsBothListsWithTheirOwnPicturesAndTheMark) {
    Sim({"--busy", "1"});
    UploadTwoUserPictures();
    Open();
    ShowPicturesFilled(2, 2);

    // The count is two factory pictures plus two user pictures.
    EXPECT_EQ(Text("NmbOfPixPanel"), "4 pictures");
    // The device counts the start-up picture from 1 and the window counts positions from 0. A
    // StartPicture of 1 is position 0.
    EXPECT_EQ(window->Directory().ActivePosition(), sim->StartPicture() - 1);
    auto* user = Child<QListWidget>("PicturesListBox");
    EXPECT_EQ(user->item(0)->text(), "Manta");
    EXPECT_EQ(user->item(1)->text(), "Wreck");
    // The user pictures follow the two factory ones, and each decodes back to the pixels it was
    // uploaded with.
    EXPECT_EQ(window->Directory().EntryAt(2)->Image, userPixels[0]);
    EXPECT_EQ(window->Directory().EntryAt(3)->Image, userPixels[1]);

    // The factory entry at row 0 is the start-up picture, and factory entries cannot be deleted.
    // The user entry clicked next can be deleted and is not the start-up picture.
    Click("ReadOnlyListBox", 0);
    EXPECT_TRUE(Child<QCheckBox>("cbStartUpPic")->isChecked());
    EXPECT_FALSE(Child<QPushButton>("DeleteFileButton")->isEnabled());
    Click("PicturesListBox", 1);
    EXPECT_FALSE(Child<QCheckBox>("cbStartUpPic")->isChecked());
    EXPECT_TRUE(Child<QPushButton>("DeleteFileButton")->isEnabled());
    EXPECT_TRUE(prompts.texts("error").isEmpty());
}

// The selection count follows the selection however it is made, Ctrl+A included.
TEST_F(SetupWindow, TheSelectionCountFollowsSelectingAll) {
    Sim({"--busy", "1"});
    UploadTwoUserPictures();
    Open();
    ShowPicturesFilled(2, 2);
    Click("PicturesListBox", 0);
    // Clicking one row gives a count of one, so the change after selectAll comes from the
    // selection alone.
    ASSERT_EQ(Text("StatusPanel2"), "1 picture(s) selected");

    Child<QListWidget>("PicturesListBox")->selectAll();

    EXPECT_EQ(Text("StatusPanel2"), "2 picture(s) selected");
}

// A picture the device stores shorter than its format is told, not listed, and not counted: the
// count is that of the pictures listed.
TEST_F(SetupWindow, APictureStoredShortIsNeitherListedNorCounted) {
    Sim({"--busy", "1"});
    TFileHeader upload;
    // The entry claims only 100 bytes of picture, while a whole picture's bytes are sent after it.
    upload.Size = std::int32_t(FileEntrySize + 100);
    upload.UserFlag = 0xFF;
    upload.FileType = FileTypePicture;
    upload.Name = NameToEntry("Short.bmp");
    host.Action = saWritePic;
    host.Header = upload.BuildEntry();
    host.Picture = Pattern(PictureBytes, 3);
    host.Directory = DeviceDirectory(FileTypePicture);
    ASSERT_EQ(Run(true), TAttemptEnd::Done);
    // The device does list the third entry; what is checked next is that the window drops it.
    ASSERT_EQ(DeviceDirectory(FileTypePicture).size(), 3u);
    Open();
    ShowPicturesFilled(2, 0);

    // Only the two factory pictures are counted, and the single error names the short one.
    EXPECT_EQ(Text("NmbOfPixPanel"), "2 pictures");
    const QStringList errors = prompts.texts("error");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("Short")) << errors[0].toStdString();
}

TEST_F(SetupWindow, AnActiveIndexNamingNoEntryIsReportedAndTheSecondEntryMarked) {
    Sim();
    host.Action = saSetStartPic;
    host.Default = 0; // the device now names no start-up picture
    ASSERT_EQ(Run(true), TAttemptEnd::Done);
    Open();
    ShowPicturesFilled(2, 0);

    EXPECT_EQ(prompts.texts("error"), QStringList{"Invalid default picture index."});
    // With no valid index named, the second entry is marked.
    EXPECT_EQ(window->Directory().ActivePosition(), 1);
}

TEST_F(SetupWindow, WithNothingMarkedChoosingTheFirstPictureSendsTheMark) {
    Sim({"--busy", "1"});
    host.Action = saDelete;
    host.Directory = DeviceDirectory(FileTypePicture);
    // Deletes factory entry 1, so one picture is left and there is no second entry to fall back
    // on.
    host.Selected = {host.Directory.at(1)};
    ASSERT_EQ(Run(true), TAttemptEnd::Done);
    host.Action = saSetStartPic;
    host.Default = 0;
    ASSERT_EQ(Run(true), TAttemptEnd::Done);
    Open();
    ShowPicturesFilled(1, 0);
    // No second entry to fall back on: nothing is marked.
    EXPECT_EQ(prompts.texts("error"), QStringList{"Invalid default picture index."});
    EXPECT_EQ(window->Directory().ActivePosition(), TSetupDirectory::None);
    const int before = transfers;

    Click("ReadOnlyListBox", 0);
    auto* box = Child<QCheckBox>("cbStartUpPic");
    ASSERT_TRUE(box->isEnabled());
    // Answers Yes to the question the box asks before it sends the mark.
    prompts.queue(platform::Answer::Yes);
    box->click();
    ASSERT_TRUE(WaitUntil([&] { return transfers == before + 1; }));
    // The device now names picture 1, the window marks position 0, and the box is off because that
    // entry is already active.
    EXPECT_EQ(sim->StartPicture(), 1);
    EXPECT_EQ(window->Directory().ActivePosition(), 0);
    EXPECT_FALSE(box->isEnabled());
}

TEST_F(SetupWindow, AnEmptyPictureDirectoryIsReadOnce) {
    Sim({"--busy", "1"});
    host.Action = saDelete;
    host.Directory = DeviceDirectory(FileTypePicture);
    host.Selected = host.Directory;
    ASSERT_EQ(Run(true), TAttemptEnd::Done);
    ASSERT_TRUE(DeviceDirectory(FileTypePicture).empty());
    // Counted before the window opens, so the check below shows the page took exactly one
    // connection.
    const int connections = sim->Connections();
    Open();
    ASSERT_TRUE(WaitUntil([&] { return window->DevicePresent(); }));
    ShowPage(1);
    // An empty directory ends the read with one transfer.
    ASSERT_TRUE(WaitUntil([&] { return transfers == 1; }));
    // The end of the read would have started the next one at once.
    EXPECT_FALSE(window->Busy());
    EXPECT_EQ(sim->Connections(), connections + 1);
    // "---" is shown when no count is available.
    EXPECT_EQ(Text("NmbOfPixPanel"), "---");
}

TEST_F(SetupWindow, AnEmptyLanguageOrFirmwareFileIsRefusedWhenChosen) {
    struct Case {
        const char* name;
        std::string bytes;
        bool language;
    };
    const std::string body(40, 'x');
    // Each file breaks one rule. picture.bin has the wrong type. short.bin claims 80 bytes but
    // holds 72. header.bin is an entry alone. headerPart.enc has a second part that is only its
    // entry. cut.bin is shorter than one entry. language.enc is a language in a firmware file.
    // oneMissing.enc has a first-part flag of 1 but only one part. surplus.enc has 2 extra bytes.
    // secondType.enc has a second part of another type.
    const std::vector<Case> cases{
        {"picture.bin", Entry(72, FileTypePicture, 0, 1, 0, "Dansk") + body, true},
        {"short.bin", Entry(80, FileTypeLanguage, 0, 1, 0, "Dansk") + body, true},
        {"header.bin", Entry(32, FileTypeLanguage, 0, 1, 0, "Dansk"), true},
        {"headerPart.enc",
         Entry(72, FileTypeFirmware, 1, 2, 0, "FW") + body +
             Entry(32, FileTypeFirmware, 0, 2, 0, "FW"),
         false},
        {"cut.bin", std::string(20, '\3'), true},
        {"language.enc", Entry(72, FileTypeLanguage, 0, 1, 0, "FW") + body, false},
        {"oneMissing.enc", Entry(72, FileTypeFirmware, 1, 2, 0, "FW") + body, false},
        {"surplus.enc", Entry(72, FileTypeFirmware, 0, 2, 0, "FW") + body + "zz", false},
        {"secondType.enc",
         Entry(72, FileTypeFirmware, 1, 2, 0, "FW") + body + Entry(40, 4, 0, 2, 0, "FW") +
             "12345678",
         false},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        files.queuePath(WriteFile(c.name, c.bytes));
        // Each case goes through the import button of its own kind.
        c.language ? window->ImportLangButtonClick() : window->LoadSWFileButtonClick();
        ASSERT_EQ(prompts.texts("error").size(), 1);
        // Only the start of the message is fixed; the rest can vary from case to case.
        EXPECT_TRUE(prompts.texts("error")[0].startsWith("Invalid file, no download allowed!"));
        EXPECT_FALSE(
            Child<QPushButton>(c.language ? "WriteLangButton" : "WriteSWButton")->isEnabled());
        // A refused file leaves both its write button and its panel as if nothing had been chosen.
        EXPECT_EQ(Text(c.language ? "LangFilenamePanel" : "SWFilenamePanel"), "---");
    }
}

// A file chosen for import is read by the one rule for files from outside: a device or a pipe is
// refused naming the file and what it is, and a file larger than the 4 MiB a Zenthra keeps is
// refused by its size before it is read, so no wizard or disclaimer runs for it.
TEST_F(SetupWindow, AnImportThatIsNoRegularFileOrTooLargeIsRefusedWhenChosen) {
    const QString large = files_dir.filePath("large.enc");
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The entry claims one byte more than 4 MiB.
        const std::string head = Entry(4 * 1024 * 1024 + 1, FileTypeFirmware, 0, 2, 0, "FW");
        f.write(head.data(), qint64(head.size()));
        // Growing the file leaves it sparse, so only the size check can refuse it, and nothing is
        // read past the entry.
        ASSERT_TRUE(f.resize(4 * 1024 * 1024 + 1)); // sparse: nothing to read but the entry
    }
    const QString largeLanguage = files_dir.filePath("large.bin");
    // A copy with the language extension, so the language import is also checked against the size.
    ASSERT_TRUE(QFile::copy(large, largeLanguage));
    struct Case {
        QString path;
        bool language;
        QString said; // what the refusal says besides the file's name
    };
    const Case cases[] = {
        {QStringLiteral("/dev/null"), true, "a device, not a regular file"},
        {QStringLiteral("/dev/null"), false, "a device, not a regular file"},
        {files_dir.path(), false, "a folder, not a regular file"},
        {large, false, "larger than the 4 MiB a Zenthra keeps"},
        {largeLanguage, true, "larger than the 4 MiB a Zenthra keeps"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        prompts.clear();
        files.queuePath(c.path);
        // Each path is refused when it is chosen, before any dialog opens.
        c.language ? window->ImportLangButtonClick() : window->LoadSWFileButtonClick();
        ASSERT_EQ(prompts.texts("error").size(), 1);
        const QString error = prompts.texts("error")[0];
        EXPECT_TRUE(error.contains(c.path) && error.contains(c.said)) << error.toStdString();
        EXPECT_FALSE(
            Child<QPushButton>(c.language ? "WriteLangButton" : "WriteSWButton")->isEnabled());
        EXPECT_EQ(Text(c.language ? "LangFilenamePanel" : "SWFilenamePanel"), "---");
    }
    // Since every file was refused, Write finds nothing loaded and runs no wizard.
    window->WriteSWButtonClick();
    EXPECT_EQ(dialogs.wizards, 0);
}

TEST_F(SetupWindow, AGoodLanguageFileShowsItsFields) {
    Open();
    files.queuePath(WriteFile("dansk.bin", Entry(72, FileTypeLanguage, 0, 2, 3, "Dansk") +
                                               std::string(40, 'x')));
    window->ImportLangButtonClick();
    // Nothing is shown to the user for a good file.
    EXPECT_TRUE(prompts.log().empty());
    EXPECT_EQ(Text("LangFilenamePanel"), "dansk.bin");
    // The version comes from the major and minor bytes: 2 and 3 give "V2.3".
    EXPECT_EQ(Text("LangVersionPanel"), "V2.3");
    EXPECT_EQ(Text("LangDescrTntPanel"), "Dansk");
    // The size shown is the entry's size field, 72.
    EXPECT_EQ(Text("LangSizePanel"), "72 Bytes");
    EXPECT_TRUE(Child<QPushButton>("WriteLangButton")->isEnabled());
}

// Walks the wizard as a user does: code, confirmation, preparation, Continue.
bool CompleteWizard(QWidget* owner, platform::Prompts& prompts) {
    // The wizard is never exec'd. The clicks alone set its result: Apply and Next reach the
    // confirmation, the box and Next reach step 2, Next reaches step 3, and the last Next
    // (Continue) accepts.
    TWizardForm wizard(prompts, owner);
    wizard.findChild<QLineEdit*>("eSecurity")->setText("742");
    wizard.findChild<QPushButton*>("ApplyButton")->click();
    auto* next = wizard.findChild<QPushButton*>("NextButton");
    next->click();
    wizard.findChild<QCheckBox*>("cbConfirm")->click();
    next->click();
    next->click();
    next->click();
    return wizard.result() == QDialog::Accepted;
}

TEST_F(SetupWindow, TheWizardedFirmwareArrivesPartByPartByteForByte) {
    // The device holds firmware 1.1 and the file carries 2.0, so no "already loaded" question
    // comes up.
    Sim({"--busy", "1", "--firmware", "1.1"});
    const std::string part1 =
        Entry(32 + 60, FileTypeFirmware, 1, 2, 0, "Zenthra FW") + Pattern(60, 1);
    const std::string part2 =
        Entry(32 + 130, FileTypeFirmware, 0, 2, 0, "Zenthra FW") + Pattern(130, 2);
    const std::string firmware = part1 + part2;
    Open();
    dialogs.wizard = [this](QWidget* owner) { return CompleteWizard(owner, prompts); };
    ASSERT_TRUE(WaitUntil([&] { return window->DevicePresent(); }));
    ShowPage(3);
    files.queuePath(WriteFile("update.enc", firmware));
    window->LoadSWFileButtonClick();
    EXPECT_EQ(Text("SWVersionPanel"), "V2.0");
    EXPECT_EQ(Text("SWChksumPanel"), "0000");
    ASSERT_TRUE(Child<QPushButton>("WriteSWButton")->isEnabled());
    // Only requests after this point belong to the write.
    const std::size_t before = Trace().size();

    Child<QPushButton>("WriteSWButton")->click();
    ASSERT_TRUE(WaitUntil([&] { return transfers == 1; }));

    EXPECT_EQ(dialogs.wizards, 1);
    TraceBuilder expected;
    for (const std::string& part : {part1, part2}) {
        // Each part is sent as its 32-byte entry in a frame starting FF D2 00, then body slices of
        // 54 bytes starting FF D2 01 while more than 54 remain, then the rest starting FF D2 02. A
        // 60-byte body gives one 01 slice and 6 bytes in the 02 frame. A 130-byte body gives two
        // 01 slices and 22 bytes in the 02 frame.
        expected.Add(std::string("\xFF\xD2\x00", 3) + part.substr(0, 32));
        std::size_t at = 32;
        // The test is strictly "more than 54", so a body of exactly 54 bytes goes out as a single
        // 02 frame with no 01 frame.
        for (; part.size() - at > 54; at += 54)
            expected.Add(std::string("\xFF\xD2\x01", 3) + part.substr(at, 54));
        expected.Add(std::string("\xFF\xD2\x02", 3) + part.substr(at));
    }
    std::vector<std::string> frames;
    const std::vector<std::string> trace = Trace();
    for (std::size_t i = before; i < trace.size(); ++i)
        if (trace[i].rfind("FF D2", 0) == 0)
            frames.push_back(trace[i]);
    EXPECT_EQ(frames, expected.lines);
    // The device now lists the written version, major 2 and minor 0.
    EXPECT_EQ(DeviceDirectory(FileTypeFirmware).at(0).Version, 0x0200);
}

// The frames of the data-frame requests the device saw after `before`.
std::vector<std::string> FramesSince(const std::vector<std::string>& trace, std::size_t before) {
    // Keeps only the lines starting "FF D2", in the order the device saw them.
    std::vector<std::string> frames;
    for (std::size_t i = before; i < trace.size(); ++i)
        if (trace[i].rfind("FF D2", 0) == 0)
            frames.push_back(trace[i]);
    return frames;
}

// Closing the window while a transfer runs asks first. Yes: a picture or a firmware is written
// whole, the user is told what the device lists after a firmware, and the window closes then; No:
// the transfer goes on and the window stays.
TEST_F(SetupWindow, ClosingDuringATransferAsksAndEndsAtAWholeFileOrPart) {
    struct Case {
        const char* Name;
        bool Firmware;
        platform::Answer Answer;
        // A frame count that matches the whole file shows the transfer was not broken off
        // part-way, whichever answer was given.
        int FramesSent; // data frames the device saw
        QString Told;   // information or warning after the transfer
    };
    // One entry frame plus the body rounded up to whole 54-byte frames: (n + 53) / 54. For
    // example, 100 body bytes give 1 + 2 = 3 frames.
    const int pictureFrames = 1 + int((PictureBytes + 53) / 54);
    const Case cases[] = {
        {"picture, yes", false, platform::Answer::Yes, pictureFrames, {}},
        {"picture, no", false, platform::Answer::No, pictureFrames, {}},
        {"firmware, yes", true, platform::Answer::Yes, 3 * (1 + 20),
         "Firmware loading has finished."},
        {"firmware, no", true, platform::Answer::No, 3 * (1 + 20),
         "Firmware loading has finished."},
    };
    const std::string firmware =
        Entry(32 + 54 * 20, FileTypeFirmware, 2, 2, 0, "Zenthra FW") + Pattern(54 * 20, 1) +
        Entry(32 + 54 * 20, FileTypeFirmware, 0, 2, 0, "Zenthra FW") + Pattern(54 * 20, 2) +
        Entry(32 + 54 * 20, FileTypeFirmware, 0, 2, 0, "Zenthra FW") + Pattern(54 * 20, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Sim({"--busy", "1", "--firmware", "1.1"});
        prompts.clear();
        Open();
        window->show();
        dialogs.wizard = [this](QWidget* owner) { return CompleteWizard(owner, prompts); };
        if (c.Firmware) {
            ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
            ShowPage(3);
            files.queuePath(WriteFile("update.enc", firmware));
            window->LoadSWFileButtonClick();
        } else {
            ShowPicturesFilled(2, 0);
        }
        const int before = transfers;
        const std::size_t traced = Trace().size();
        if (c.Firmware)
            Child<QPushButton>("WriteSWButton")->click();
        else
            window->findChild<TPictureImportPanel*>()->OnUpload(
                {NameToEntry("Turtle.bmp"),
                 std::vector<std::uint8_t>(PictureWidth * PictureHeight, 2)});
        auto* bar = Child<QProgressBar>("ProgressBar");
        // Progress of at least 4 puts the close in the middle of the transfer rather than before
        // it starts.
        ASSERT_TRUE(WaitUntil([&] { return window->Busy() && bar->value() >= 4; }));
        prompts.queue(c.Answer);
        const QStringList toldBefore =
            prompts.texts(QStringLiteral("information")) + prompts.texts(QStringLiteral("warning"));
        // The close is refused at once, whatever the answer. The answer only decides what happens
        // once the transfer has ended.
        EXPECT_FALSE(window->close());
        EXPECT_TRUE(window->isVisible()); // never while the transfer runs
        ASSERT_EQ(prompts.texts(QStringLiteral("yesNo")).size(), 1);
        ASSERT_TRUE(WaitUntil([&] { return transfers == before + 1; }));
        // The counts below are read only after the simulator has closed every connection it
        // served, so the trace is complete.
        const std::size_t served = std::size_t(sim->Connections());
        sim->WaitUntil([&](const dcsim::Counts& n) { return n.Closed >= served; });

        EXPECT_EQ(int(FramesSince(Trace(), traced).size()), c.FramesSent);
        EXPECT_EQ(window->isVisible(), c.Answer == platform::Answer::No);
        const QStringList told =
            prompts.texts(QStringLiteral("information")) + prompts.texts(QStringLiteral("warning"));
        // Only messages that came after the close are compared.
        EXPECT_EQ(told.mid(toldBefore.size()),
                  c.Told.isEmpty() ? QStringList{} : QStringList{c.Told});
        if (!c.Firmware) {
            // A picture written whole is listed next to the two factory ones.
            EXPECT_EQ(DeviceDirectory(FileTypePicture).size(), 3u);
        }
        window.reset();
        sim.reset();
    }
}

// A write of three 1,500-byte parts whose link breaks after the first part: the retry writes the
// file again from its first part, the device holds the file whole and lists it, the user is told
// the loading has finished, and only then does a second write find the version loaded.
TEST_F(SetupWindow, AFirmwareBrokenAfterItsFirstPartIsWrittenWholeByTheRetry) {
    std::string firmware;
    for (int k = 0; k < 3; ++k)
        firmware += Entry(1500, FileTypeFirmware, k == 0 ? 2 : 0, 1, 9, "Zenthra FW") +
                    Pattern(1500 - 32, k + 1);
    Sim({"--model", "17", "--busy", "30", "--firmware", "1.1", "--drop-connections", "1",
         "--drop-after", "120"});
    Open();
    dialogs.wizard = [this](QWidget* owner) { return CompleteWizard(owner, prompts); };
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    ShowPage(3);
    files.queuePath(WriteFile("update.enc", firmware));
    window->LoadSWFileButtonClick();
    int before = transfers;
    Child<QPushButton>("WriteSWButton")->click();
    ASSERT_TRUE(WaitUntil([&] { return transfers == before + 1; }));

    // The first connection ended inside the second part.
    std::size_t entries = 0;
    // Counts entry frames. The broken first connection sent 2 (it ended inside the second part),
    // and the retry sent all 3.
    for (const std::string& line : Trace())
        entries += line.rfind("FF D2 00", 0) == 0 ? 1 : 0;
    EXPECT_EQ(entries, 2u + 3u);
    EXPECT_EQ(sim->Connections(), 2);
    // After two connections the stored bytes match the file exactly, all three parts.
    EXPECT_EQ(Bytes(sim->StoredFile(FileTypeFirmware, 1)), firmware);
    EXPECT_EQ(prompts.texts(QStringLiteral("information")),
              QStringList{"Firmware loading has finished."});
    EXPECT_TRUE(prompts.texts(QStringLiteral("warning")).isEmpty());
    // The progress bar is back at zero after the transfer.
    EXPECT_EQ(Child<QProgressBar>("ProgressBar")->value(), 0);

    // The device now lists 1.9, so a second write asks first. Answering No leaves the stored file
    // untouched.
    prompts.queue(platform::Answer::No);
    before = transfers;
    Child<QPushButton>("WriteSWButton")->click();
    ASSERT_TRUE(WaitUntil([&] { return transfers == before + 1; }));
    EXPECT_EQ(prompts.texts(QStringLiteral("yesNo")),
              QStringList{"Chosen software version already loaded - continue?"});
    EXPECT_EQ(Bytes(sim->StoredFile(FileTypeFirmware, 1)), firmware);
}

// The device goes away right after the firmware's last frame: what it holds was never read, so the
// user is warned to write again, and its lamp going out does not say the loading has finished.
TEST_F(SetupWindow, AFirmwareWriteTheDeviceLeftUncheckedIsNotCalledFinished) {
    const std::string firmware =
        Entry(32 + 54 * 3, FileTypeFirmware, 2, 2, 0, "Zenthra FW") + Pattern(54 * 3, 1) +
        Entry(32 + 54 * 2, FileTypeFirmware, 0, 2, 0, "Zenthra FW") + Pattern(54 * 2, 2) +
        Entry(32 + 54, FileTypeFirmware, 0, 2, 0, "Zenthra FW") + Pattern(54, 3);
    // Where the last frame of the write comes, from the same write without a fault.
    Sim({"--busy", "1", "--firmware", "1.1"});
    host.Action = saWriteFirmware;
    host.Upload = firmware;
    ASSERT_EQ(Run(true), TAttemptEnd::Done);
    // Index of the last line starting "FF D2 02" in a clean run of the same write.
    std::size_t last = 0;
    const std::vector<std::string> clean = Trace();
    for (std::size_t i = 0; i < clean.size(); ++i)
        if (clean[i].rfind("FF D2 02", 0) == 0)
            last = i;

    // A fresh simulator that goes away right after that request, so the write is complete but the
    // device is never read back.
    Sim({"--busy", "1", "--firmware", "1.1", "--vanish-after", std::to_string(last + 1)});
    Open();
    dialogs.wizard = [this](QWidget* owner) { return CompleteWizard(owner, prompts); };
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    ShowPage(3);
    files.queuePath(WriteFile("update.enc", firmware));
    window->LoadSWFileButtonClick();
    const int before = transfers;
    Child<QPushButton>("WriteSWButton")->click();
    ASSERT_TRUE(WaitUntil([&] { return transfers == before + 1; }));
    ASSERT_TRUE(WaitUntil([&] { return !window->DevicePresent(); }));

    // The device did store the new version; only the window never saw it listed.
    EXPECT_EQ(DeviceDirectory(FileTypeFirmware).at(0).Version, 0x0200);
    EXPECT_EQ(prompts.texts(QStringLiteral("warning")),
              QStringList{"Zenthra went away before it listed the firmware just written. Write "
                          "the firmware again before you dive with it."});
    EXPECT_TRUE(prompts.texts(QStringLiteral("information")).isEmpty())
        << prompts.texts(QStringLiteral("information")).join("\n").toStdString();
}

TEST_F(SetupWindow, ARetriedPictureWriteAddsItsEntryOnce) {
    // The directory read and the read of all pictures take 2 and 4 requests; the write's first
    // connection breaks off after 10, or at its last frame (its 53rd request), which the device
    // then never stores.
    for (const char* dropAfter : {"10", "52"}) {
        SCOPED_TRACE(dropAfter);
        // Each pass breaks the first three connections after dropAfter requests, so the write only
        // succeeds on a later connection.
        Sim({"--busy", "1", "--drop-connections", "3", "--drop-after", dropAfter});
        Open();
        ShowPicturesFilled(2, 0);
        const int before = transfers;
        std::vector<std::uint8_t> pixels(PictureWidth * PictureHeight, 2);
        // What the Pictures page's ">>" hands over.
        window->findChild<TPictureImportPanel*>()->OnUpload({NameToEntry("Turtle.bmp"), pixels});
        ASSERT_TRUE(WaitUntil([&] { return transfers == before + 1; }));

        // Four connections in all. Even so, the device lists exactly one new entry and the window
        // counts it once.
        EXPECT_EQ(sim->Connections(), 4);
        EXPECT_EQ(Child<QListWidget>("PicturesListBox")->count(), 1);
        EXPECT_EQ(window->Directory().Count(), 3);
        EXPECT_EQ(window->Directory().Files().size(), 3u);
        ASSERT_EQ(DeviceDirectory(FileTypePicture).size(), 3u);
        // The entry that was written is last in the device's list.
        EXPECT_EQ(DeviceDirectory(FileTypePicture).back().NameText(), "Turtle");
        EXPECT_EQ(Text("NmbOfPixPanel"), "3 pictures");
        window.reset();
    }
}

// ">>" writes the picture the import made of a file: the device stores its encoded working
// picture, pixel for pixel.
TEST_F(SetupWindow, AnImportedPictureIsStoredAsItsEncodedWorkingPicture) {
    Sim({"--busy", "1"});
    Open();
    ShowPicturesFilled(2, 0);
    QTemporaryDir folder;
    const QString file = folder.filePath("Reef.bmp");
    QImage source(256, 160, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(x, (x + y) % 256, y * 255 / 159)); // greys and colours
    ASSERT_TRUE(source.save(file, "BMP"));
    auto* panel = window->findChild<TPictureImportPanel*>();
    panel->ImportFile(file);
    // The upload the panel will send, read before the click, is what the device must store.
    const TPictureUpload expected = panel->Workbench().Upload();
    ASSERT_EQ(expected.Pixels.size(), std::size_t(PictureWidth * PictureHeight));
    const int before = transfers;
    auto* upload = Child<QPushButton>("WrdPicButton");
    ASSERT_TRUE(upload->isEnabled());
    upload->click();
    ASSERT_TRUE(WaitUntil([&] { return transfers == before + 1; }));

    const auto encoded = EncodePicture(expected.Pixels);
    ASSERT_TRUE(encoded);
    int matches = 0;
    // Only the last encoded->size() bytes of each stored file are compared, so any leading bytes
    // are ignored.
    for (std::uint8_t index = 0; index < 8; ++index) {
        const auto stored = sim->StoredFile(FileTypePicture, index);
        if (stored.size() < encoded->size())
            continue;
        const std::string data(stored.end() - std::ptrdiff_t(encoded->size()), stored.end());
        matches += data == *encoded;
    }
    // Exactly one stored file ends with the encoded picture: the new one, and only once.
    EXPECT_EQ(matches, 1);
    EXPECT_EQ(DeviceDirectory(FileTypePicture).size(), 3u);
}

// A device that goes away takes the grey sliders with it: they are off and back at their middle.
TEST_F(SetupWindow, TheGreySlidersGoOffWhenTheDeviceGoes) {
    Sim({"--busy", "1"});
    Open();
    ShowPicturesFilled(2, 0);
    QTemporaryDir folder;
    const QString file = folder.filePath("Reef.bmp");
    QImage source(32, 20, QImage::Format_RGB32);
    source.fill(Qt::gray);
    ASSERT_TRUE(source.save(file, "BMP"));
    window->findChild<TPictureImportPanel*>()->ImportFile(file);
    auto* black = Child<QSlider>("slBlack");
    ASSERT_TRUE(black->isEnabled());
    // The slider is moved off its middle, so that the reset below can be seen.
    black->setValue(100);

    sim->Stop();
    ASSERT_TRUE(WaitUntil([&] { return !window->DevicePresent(); }));
    EXPECT_FALSE(black->isEnabled());
    // 60 is the middle the slider returns to.
    EXPECT_EQ(black->value(), 60);
}

// Long file names and folders never widen the window past its first size: each panel shows as
// much of its text as fits and gives the whole text as its hint.
TEST_F(SetupWindow, LongFileNamesAndFoldersNeverWidenTheWindow) {
    QTemporaryDir folder;
    QString deep = folder.path();
    // Twelve nested long folder names make the current folder's path far wider than the window.
    for (int i = 0; i < 12; ++i)
        deep += QStringLiteral("/a-rather-long-folder-name-%1").arg(i);
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString previous = QDir::currentPath();
    // The window shows the current folder, so it opens showing `deep`.
    QDir::setCurrent(deep);
    Open().show();
    // The layout is activated before the first width is read, so that width is the settled one.
    window->layout()->activate();
    const int first = window->width();
    // Processes events, activates the layout, then processes again, so that resizes posted by the
    // layout take effect before the width is read.
    const auto settled = [&] {
        QApplication::processEvents();
        window->layout()->activate();
        QApplication::processEvents();
    };

    // Stems of 60 and of 251 characters.
    for (int length : {60, 251}) {
        SCOPED_TRACE(length);
        const QString stem = QString(length, QLatin1Char('n'));
        ShowPage(1);
        QImage source(16, 10, QImage::Format_RGB32);
        source.fill(Qt::gray);
        const QString picture = files_dir.filePath(stem + ".bmp");
        ASSERT_TRUE(source.save(picture, "BMP"));
        window->findChild<TPictureImportPanel*>()->ImportFile(picture);
        settled();
        EXPECT_EQ(window->width(), first);
        // The window must be able to shrink back to its first width, not only keep it.
        EXPECT_LE(window->minimumSizeHint().width(), first);
        auto* name = Child<QLabel>("PicFilenameTntPanel");
        EXPECT_EQ(name->toolTip().toStdString(), (stem + ".bmp").toStdString());
        // The text shown fits inside the label, while the tooltip holds the whole name.
        EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->width());
        auto* path = Child<QLabel>("DirectoryLabel");
        EXPECT_EQ(path->toolTip().toStdString(), QDir::toNativeSeparators(deep).toStdString());

        const std::string body(40, 'x');
        const struct {
            int page;
            QString file;
            std::string bytes;
            const char* panel;
        } imports[] = {
            {2, stem + ".bin", Entry(72, FileTypeLanguage, 0, 1, 0, "Dansk") + body,
             "LangFilenamePanel"},
            {3, stem + ".enc", Entry(72, FileTypeFirmware, 0, 2, 0, "FW") + body,
             "SWFilenamePanel"},
        };
        for (const auto& import : imports) {
            ShowPage(import.page);
            files.queuePath(WriteFile(import.file, import.bytes));
            import.page == 2 ? window->ImportLangButtonClick() : window->LoadSWFileButtonClick();
            settled();
            EXPECT_EQ(window->width(), first) << import.panel;
            EXPECT_LE(window->minimumSizeHint().width(), first) << import.panel;
            EXPECT_EQ(Child<QLabel>(import.panel)->toolTip().toStdString(),
                      import.file.toStdString());
        }
    }
    QDir::setCurrent(previous);
}

TEST_F(SetupWindow, ALanguageIsWrittenOnlyAfterItsDisclaimerIsAccepted) {
    Sim({"--busy", "1"});
    Open();
    ASSERT_TRUE(WaitUntil([&] { return window->DevicePresent(); }));
    ShowPage(2);
    auto* additional = Child<QListWidget>("LanguageTntListBox");
    ASSERT_TRUE(WaitUntil(
        [&] { return Idle() && Child<QListWidget>("LangReadOnlyTntListBox")->count() > 0; }));
    // Both counts are taken before the write, so each shows exactly one new entry afterwards.
    const int listed = additional->count();
    const std::size_t onDevice = DeviceDirectory(FileTypeLanguage).size();
    files.queuePath(WriteFile("dansk.bin", Entry(72, FileTypeLanguage, 0, 1, 0, "Dansk") +
                                               std::string(40, 'x')));
    Child<QPushButton>("ImportLangButton")->click();
    const int before = transfers;

    dialogs.acceptLanguage = false;
    Child<QPushButton>("WriteLangButton")->click();
    // A refused disclaimer starts no transfer.
    EXPECT_FALSE(window->Busy());
    dialogs.acceptLanguage = true;
    Child<QPushButton>("WriteLangButton")->click();
    ASSERT_TRUE(WaitUntil([&] { return transfers == before + 1; }));

    // The disclaimer ran twice, once for each click, each time with the entry's name.
    EXPECT_EQ(dialogs.languages, (QStringList{"Dansk", "Dansk"}));
    ASSERT_EQ(additional->count(), listed + 1);
    EXPECT_EQ(additional->item(listed)->text(), "Dansk");
    EXPECT_EQ(DeviceDirectory(FileTypeLanguage).size(), onDevice + 1);
    EXPECT_EQ(window->Directory().Count(), int(onDevice) + 1);
    // The new entry sits at the end, after those the device held, and is marked as a user entry.
    EXPECT_EQ(window->Directory().EntryAt(int(onDevice))->UserFlag, 0xFF);
}

// Stored, but the device never reports ready in that connection: the retry finds the language
// on the device instead of writing it again, and the list shows it.
TEST_F(SetupWindow, ALanguageTheDeviceStoredButNeverGotReadyAfterIsListedOnce) {
    // The simulator never reports ready.
    Sim({"--never-ready"});
    // Set before Open, so the window's transfers use this ready-poll limit.
    timing.ReadyPollLimit = 5;
    Open();
    ASSERT_TRUE(WaitUntil([&] { return window->DevicePresent(); }));
    ShowPage(2);
    // Two additional languages are listed before the write.
    ASSERT_TRUE(WaitUntil([&] { return Idle() && Trimmed("LanguageTntListBox").size() == 2; }));
    files.queuePath(WriteFile("svenska.bin", Entry(72, FileTypeLanguage, 0, 1, 0, "Svenska") +
                                                 std::string(40, 's')));
    Child<QPushButton>("ImportLangButton")->click();
    const int before = transfers;
    Child<QPushButton>("WriteLangButton")->click();
    ASSERT_TRUE(WaitUntil([&] { return transfers == before + 1 && Idle(); }));

    EXPECT_TRUE(prompts.texts("warning").isEmpty()) << prompts.texts().join(" | ").toStdString();
    const std::vector<TFileHeader> held = DeviceDirectory(FileTypeLanguage);
    // The device holds four languages, the new one last. The retry found it there and did not
    // write it a second time.
    ASSERT_EQ(held.size(), 4u);
    EXPECT_EQ(held.back().NameText(), "Svenska");
    EXPECT_EQ(Trimmed("LanguageTntListBox"), (QStringList{"Deutsch", "Francais", "Svenska"}));
    EXPECT_EQ(window->Directory().Count(), 4);
}

// Deleting either additional language leaves the other one listed, and a language written
// afterwards is listed beside it.
TEST_F(SetupWindow, DeletingAnAdditionalLanguageLeavesTheOtherListed) {
    struct Case {
        int row;
        QStringList left;
    };
    // Row 0 deletes Deutsch and row 1 deletes Francais; the other one must stay.
    for (const Case& c : {Case{0, {"Francais"}}, Case{1, {"Deutsch"}}}) {
        SCOPED_TRACE(c.row);
        Sim({"--busy", "1"});
        prompts.clear();
        Open();
        ASSERT_TRUE(WaitUntil([&] { return window->DevicePresent(); }));
        ShowPage(2);
        ASSERT_TRUE(WaitUntil([&] {
            return Idle() && Trimmed("LanguageTntListBox") == QStringList({"Deutsch", "Francais"});
        }));
        Click("LanguageTntListBox", c.row);
        // Answers Yes to the question asked before the delete.
        prompts.queue(platform::Answer::Yes);
        int before = transfers;
        window->DeleteLangButtonClick();
        ASSERT_TRUE(WaitUntil([&] { return transfers > before && Idle(); }));
        // Let the presence poll report a round or two.
        before = transfers;
        // Waits at least 300 ms while idle, so that rounds reported after the delete cannot bring
        // the deleted language back into the list.
        QElapsedTimer settle;
        settle.start();
        ASSERT_TRUE(WaitUntil([&] { return settle.elapsed() > 300 && Idle(); }));

        EXPECT_EQ(DeviceDirectory(FileTypeLanguage).size(), 2u);
        EXPECT_EQ(Trimmed("LanguageTntListBox"), c.left);
        EXPECT_EQ(Trimmed("LangReadOnlyTntListBox"), QStringList{"English"});

        files.queuePath(WriteFile("dansk.bin", Entry(72, FileTypeLanguage, 0, 1, 0, "Dansk") +
                                                   std::string(40, 'x')));
        Child<QPushButton>("ImportLangButton")->click();
        before = transfers;
        Child<QPushButton>("WriteLangButton")->click();
        ASSERT_TRUE(WaitUntil([&] { return transfers > before && Idle(); }));
        // The new language is listed after the one that stayed.
        EXPECT_EQ(Trimmed("LanguageTntListBox"), c.left + QStringList{"Dansk"});
        EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join(" | ").toStdString();
        window.reset();
    }
}

// The device keeps its active language on the same language when one listed before it is
// deleted, and makes the first one active when the active one goes; the window's mark follows
// alike, and a fresh read of the page finds the same mark without a message.
TEST_F(SetupWindow, AfterALanguageDeleteTheMarkShownIsTheDevicesActiveLanguage) {
    struct Case {
        int active; // the device's active index before
        int row;    // of the additional language deleted
        const char* marked;
    };
    // The cases' indices count English as 1, Deutsch as 2 and Francais as 3. Deleting Deutsch
    // while Francais is active keeps Francais. Deleting the active language falls back to English.
    // Deleting Francais while English is active leaves English.
    for (const Case& c : {Case{3, 0, "Francais"}, Case{2, 0, "English"}, Case{3, 1, "English"},
                          Case{1, 1, "English"}}) {
        SCOPED_TRACE(c.active * 10 + c.row);
        Sim({"--busy", "1"});
        prompts.clear();
        host.Action = saSetLanguage;
        host.Directory = DeviceDirectory(FileTypeLanguage);
        host.Default = c.active;
        // Sets the device's active language before the window opens.
        ASSERT_EQ(Run(true), TAttemptEnd::Done);
        Open();
        ASSERT_TRUE(WaitUntil([&] { return window->DevicePresent(); }));
        ShowPage(2);
        ASSERT_TRUE(WaitUntil([&] { return Idle() && Trimmed("LanguageTntListBox").size() == 2; }));
        ASSERT_EQ(window->Directory().DefaultIndex(), c.active);
        Click("LanguageTntListBox", c.row);
        prompts.queue(platform::Answer::Yes);
        const int before = transfers;
        window->DeleteLangButtonClick();
        ASSERT_TRUE(WaitUntil([&] { return transfers > before && Idle(); }));

        // The device's own active index, taken from the first byte of its language register.
        const dcsim::Bytes active = sim->Register(dcsim::LanguageKey);
        ASSERT_FALSE(active.empty());
        EXPECT_EQ(window->Directory().DefaultIndex(), int(active[0]));
        const TFileHeader* marked =
            window->Directory().EntryAt(window->Directory().ActivePosition());
        ASSERT_NE(marked, nullptr);
        // Only the expected name's length is compared, because entry names carry padding.
        EXPECT_EQ(marked->NameText().substr(0, std::string(c.marked).size()), c.marked);

        // Leaving the page and coming back reads it again from the device.
        ShowPage(0);
        ShowPage(2);
        ASSERT_TRUE(WaitUntil([&] { return Idle() && Trimmed("LanguageTntListBox").size() == 1; }));
        EXPECT_EQ(window->Directory().DefaultIndex(), int(active[0]));
        EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join(" | ").toStdString();
        window.reset();
    }
}

// An active index naming no entry is reported in the words of the page it is read on.
TEST_F(SetupWindow, AnActiveIndexNamingNoEntryIsReportedForItsOwnPage) {
    Sim();
    host.Directory = DeviceDirectory(FileTypeLanguage);
    // Both active indices are set to 0 before the window opens.
    for (TSetupAction action : {saSetLanguage, saSetStartPic}) {
        host.Action = action;
        host.Default = 0;
        ASSERT_EQ(Run(true), TAttemptEnd::Done);
    }
    Open();
    ASSERT_TRUE(WaitUntil([&] { return window->DevicePresent(); }));
    ShowPage(2);
    ASSERT_TRUE(WaitUntil([&] { return Idle() && Trimmed("LanguageTntListBox").size() == 2; }));
    EXPECT_EQ(prompts.texts("error"), QStringList{"Invalid default language index."});
    // The language read reports its own message and marks position 0.
    EXPECT_EQ(window->Directory().ActivePosition(), 0);
    prompts.clear();
    ShowPicturesFilled(2, 0);
    EXPECT_EQ(prompts.texts("error"), QStringList{"Invalid default picture index."});
}

// Of two pictures of one name, the first deleted by a device that does not report ready after
// it: the device and the list both keep the other one.
TEST_F(SetupWindow, DeletingOneOfTwoPicturesOfANameKeepsTheOtherOnTheDeviceAndInTheList) {
    Sim({"--never-ready"});
    timing.ReadyPollLimit = 5;
    // Two user pictures with the same name.
    UploadPictures(*sim, {"A", "A"});
    Open();
    ShowPicturesFilled(2, 2);
    Click("PicturesListBox", 0);
    prompts.queue(platform::Answer::Yes);
    const int before = transfers;
    window->DeleteFileButtonClick();
    ASSERT_TRUE(WaitUntil([&] { return transfers > before && Idle(); }));

    const std::vector<TFileHeader> held = DeviceDirectory(FileTypePicture);
    // Three entries stay, the remaining "A" last, and the window lists that one.
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held.back().NameText(), "A");
    EXPECT_EQ(Items("PicturesListBox"), QStringList{"A"});
    EXPECT_EQ(window->Directory().Count(), 3);
    EXPECT_EQ(Text("NmbOfPixPanel"), "3 pictures");
    EXPECT_TRUE(prompts.texts("warning").isEmpty()) << prompts.texts().join(" | ").toStdString();
    EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join(" | ").toStdString();
}

TEST_F(SetupWindow, DeletingAUserPictureLeavesTheOtherListed) {
    struct Case {
        int row;
        QStringList left;
    };
    // Deleting row 0 leaves Wreck, and deleting row 1 leaves Manta.
    for (const Case& c : {Case{0, {"Wreck"}}, Case{1, {"Manta"}}}) {
        SCOPED_TRACE(c.row);
        Sim({"--busy", "1"});
        userPixels.clear();
        // userPixels is cleared first, because each pass uploads again.
        UploadTwoUserPictures();
        Open();
        ShowPicturesFilled(2, 2);
        Click("PicturesListBox", c.row);
        prompts.queue(platform::Answer::Yes);
        const int before = transfers;
        window->DeleteFileButtonClick();
        ASSERT_TRUE(WaitUntil([&] { return transfers > before && Idle(); }));

        EXPECT_EQ(DeviceDirectory(FileTypePicture).size(), 3u);
        EXPECT_EQ(Items("PicturesListBox"), c.left);
        EXPECT_EQ(Items("ReadOnlyListBox").size(), 2);
        EXPECT_EQ(window->Directory().Count(), 3);
        EXPECT_EQ(Text("NmbOfPixPanel"), "3 pictures");
        window.reset();
    }
}

TEST_F(SetupWindow, TheFourthFailureInARowTurnsTheLampRedAndFreesTheWindow) {
    // Each connection is dropped before any request is answered.
    Sim({"--drop-connections", "100", "--drop-after", "0"});
    Open();
    ASSERT_TRUE(WaitUntil([&] { return window->DevicePresent(); }));
    ShowPage(1);
    ASSERT_TRUE(WaitUntil([&] { return transfers == 1; }));

    // Four connections mean four failures in a row before the window stops trying.
    EXPECT_EQ(sim->Connections(), 4);
    EXPECT_EQ(
        prompts.texts("warning"),
        QStringList{"No progress in infrared transfer - communication interrupted or not ready!"});
    auto* reading = Child<TLEDLabel>("LEDLabelRead");
    EXPECT_TRUE(reading->Lit());
    EXPECT_EQ(reading->Color(), lcRed);
    // The window is usable again, and the status text is cleared.
    EXPECT_TRUE(Child<QTabWidget>("TabPageControl")->isEnabled());
    EXPECT_EQ(Text("StatusPanel1"), "");
}

TEST_F(SetupWindow, ExitAfterADeleteCleansUpTheDeviceMemory) {
    Sim({"--busy", "1"});
    UploadTwoUserPictures();
    Open();
    ShowPicturesFilled(2, 2);
    Click("PicturesListBox", 0);
    prompts.queue(platform::Answer::Yes);
    window->DeleteFileButtonClick();
    // The delete brings the transfer count to three.
    ASSERT_TRUE(WaitUntil([&] { return transfers == 3; }));

    EXPECT_EQ(Child<QListWidget>("PicturesListBox")->count(), 1);
    EXPECT_EQ(DeviceDirectory(FileTypePicture).size(), 3u);
    EXPECT_EQ(window->Directory().Count(), 3);
    // Wreck now stands at list position 2 but keeps device index 3.
    EXPECT_EQ(window->Directory().EntryAt(2)->NameText(), "Wreck");
    EXPECT_EQ(window->Directory().EntryAt(2)->Index, 3);
    // No clean-up has happened yet; only the Exit below runs one.
    EXPECT_EQ(sim->CleanUps(), 0);

    window->ExitButtonClick();
    ASSERT_TRUE(WaitUntil([&] { return ends == 1; }));
    EXPECT_EQ(sim->CleanUps(), 1);
}

// Two Zenthras in range: the window keeps to the one whose lists it shows. When that one goes,
// the other one is read afresh, and a delete goes to it against its own list.
TEST_F(SetupWindow, WhenTheListedZenthraGoesTheOtherInRangeIsReadAfresh) {
    // Two devices, each with its own id and its own user pictures.
    Sim({"--id", "0xA1", "--busy", "1"});
    UploadPictures(*sim, {"ant"});
    other = NewSim({"--id", "0xB2", "--busy", "1"});
    UploadPictures(*other, {"bee1", "bee2"});
    Open();
    // The window lists the device it found first, A1, with its one picture.
    ShowPicturesFilled(2, 1);
    ASSERT_EQ(Items("PicturesListBox"), QStringList{"ant"});
    const int transfersBefore = transfers;

    // The device the window was showing goes away, and the other one is read afresh.
    sim->Stop();
    ASSERT_TRUE(WaitUntil([&] {
        return Idle() && Items("PicturesListBox") == QStringList({"bee1", "bee2"});
    })) << Items("PicturesListBox").join(' ').toStdString();
    EXPECT_GT(transfers, transfersBefore);
    // Count 4 is the other device's two factory pictures plus bee1 and bee2.
    EXPECT_EQ(window->Directory().Count(), 4);

    Click("PicturesListBox", 0);
    prompts.queue(platform::Answer::Yes);
    window->DeleteFileButtonClick();
    ASSERT_TRUE(WaitUntil([&] { return Idle() && Items("PicturesListBox").size() == 1; }));
    EXPECT_EQ(Items("PicturesListBox"), QStringList{"bee2"});
    // The delete went to the second device: bee1 is gone there and bee2 is its last entry.
    const std::vector<std::string> left = Names(DirectoryOf(*other, FileTypePicture));
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left.back(), "bee2");
}

// The device changed behind the list (Manta deleted from elsewhere, Wreck moved up to its
// index): deleting Manta sends no delete by that index, says why, and reads the lists again.
TEST_F(SetupWindow, ADeleteOfAnEntryTheDeviceListsNoMoreIsRefusedAndTheListsReadAgain) {
    Sim({"--busy", "1"});
    UploadTwoUserPictures();
    Open();
    ShowPicturesFilled(2, 2);
    host.Action = saDelete;
    host.Directory = DeviceDirectory(FileTypePicture);
    // Manta is deleted behind the window's back, so Wreck moves up to Manta's index.
    host.Selected = {host.Directory.at(2)};
    ASSERT_EQ(RunOn(*sim, true), TAttemptEnd::Done);
    ASSERT_EQ(Names(DeviceDirectory(FileTypePicture)).back(), "Wreck");

    Click("PicturesListBox", 0);
    prompts.queue(platform::Answer::Yes);
    const int before = transfers;
    window->DeleteFileButtonClick();
    ASSERT_TRUE(WaitUntil([&] {
        // More than one transfer, because the refusal is followed by a new read of the lists.
        return transfers > before + 1 && Idle() && Items("PicturesListBox") == QStringList{"Wreck"};
    })) << Items("PicturesListBox").join(' ').toStdString();
    // Wreck was not deleted by the now-stale index.
    EXPECT_EQ(Names(DeviceDirectory(FileTypePicture)).back(), "Wreck");
    EXPECT_EQ(DeviceDirectory(FileTypePicture).size(), 3u);
    const QStringList errors = prompts.texts("error");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("Manta")) << errors[0].toStdString();
}

// The device changed behind the list (its user picture or additional language deleted from
// elsewhere): making that entry active sends no index, says why, and reads the lists again.
TEST_F(SetupWindow, MakingActiveAnEntryTheDeviceListsNoMoreIsRefusedAndTheListsReadAgain) {
    struct Case {
        int page;
        const char* list;
        const char* box;
        std::uint8_t type;
        const char* name;
    };
    for (const Case& c :
         {Case{1, "PicturesListBox", "cbStartUpPic", FileTypePicture, "Manta"},
          Case{2, "LanguageTntListBox", "cbDefaultLang", FileTypeLanguage, "Francais"}}) {
        SCOPED_TRACE(c.name);
        Sim({"--busy", "1"});
        prompts.clear();
        // Only the picture case needs a user entry uploaded first.
        if (c.type == FileTypePicture)
            UploadPictures(*sim, {"Manta"});
        Open();
        ASSERT_TRUE(WaitUntil([&] { return window->DevicePresent(); }));
        ShowPage(c.page);
        ASSERT_TRUE(WaitUntil([&] { return Idle() && Items(c.list).size() >= 1; }));
        host.Action = saDelete;
        host.Directory = DeviceDirectory(c.type);
        // The last entry of the type is deleted behind the window's back.
        host.Selected = {host.Directory.back()};
        ASSERT_EQ(RunOn(*sim, true), TAttemptEnd::Done);
        const std::vector<TFileHeader> left = DeviceDirectory(c.type);
        // After the new read the list must hold exactly this many user entries.
        const int userLeft = int(std::count_if(left.begin(), left.end(),
                                               [](const TFileHeader& e) { return e.UserFlag; }));
        const std::size_t requests = Trace().size();
        const int startPicture = sim->StartPicture();
        const dcsim::Bytes language = sim->Register(dcsim::LanguageKey);

        // The last row is the entry that was just deleted on the device.
        Click(c.list, Items(c.list).size() - 1);
        auto* box = Child<QCheckBox>(c.box);
        ASSERT_TRUE(box->isEnabled());
        prompts.queue(platform::Answer::Yes);
        const int before = transfers;
        box->click();
        ASSERT_TRUE(WaitUntil([&] {
            return transfers > before + 1 && Idle() && Items(c.list).size() == userLeft;
        })) << Items(c.list).join(' ').toStdString();

        // After the click, no request starting "FF 57" reaches the device.
        for (std::size_t i = requests; i < Trace().size(); ++i)
            EXPECT_NE(Trace()[i].rfind("FF 57", 0), 0u) << Trace()[i];
        // The device's start-up picture and its language register are both unchanged.
        EXPECT_EQ(sim->StartPicture(), startPicture);
        EXPECT_EQ(sim->Register(dcsim::LanguageKey), language);
        EXPECT_FALSE(box->isChecked());
        const QStringList errors = prompts.texts("error");
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(c.name)) << errors[0].toStdString();
        window.reset();
    }
}

// Another writer deleted A and stored a picture of the tool's name "pat4", which now stands at the
// index the list shows for the tool's own. Deleting pat4, or making it the start-up picture, goes
// by no index: the window says why and reads the lists again, and the device keeps both.
TEST_F(SetupWindow, ADeviceChangedBehindTheListIsNotActedOnByIndex) {
    for (const bool remove : {true, false}) {
        SCOPED_TRACE(remove ? "delete" : "start-up picture");
        Sim({"--busy", "1"});
        prompts.clear();
        UploadPictures(*sim, {"A", "pat4"});
        Open();
        ShowPicturesFilled(2, 2);
        host.Action = saDelete;
        host.Directory = DeviceDirectory(FileTypePicture);
        // A, the first user picture, is deleted behind the window, so the tool's pat4 moves up.
        host.Selected = {host.Directory.at(2)};
        ASSERT_EQ(RunOn(*sim, true), TAttemptEnd::Done);
        // Another pat4 is stored, so the device ends up listing two pictures of that name.
        UploadPictures(*sim, {"pat4"});
        ASSERT_EQ(Names(DeviceDirectory(FileTypePicture)),
                  (std::vector<std::string>{Names(host.Directory)[0], Names(host.Directory)[1],
                                            "pat4", "pat4"}));
        // The other writer's pat4, at index 4, is kept so the test can show it is untouched.
        const std::string others = Bytes(sim->StoredFile(FileTypePicture, 4));
        const std::size_t requests = Trace().size();

        // Row 1 is the tool's own pat4 as the window lists it.
        Click("PicturesListBox", 1);
        const int before = transfers;
        prompts.queue(platform::Answer::Yes);
        if (remove)
            window->DeleteFileButtonClick();
        else
            Child<QCheckBox>("cbStartUpPic")->click();
        ASSERT_TRUE(WaitUntil([&] {
            return transfers > before + 1 && Idle() &&
                   Items("PicturesListBox") == QStringList({"pat4", "pat4"});
        })) << Items("PicturesListBox").join(' ').toStdString();

        for (std::size_t i = requests; i < Trace().size(); ++i) {
            // Neither request kind reaches the device after the click, whichever action was
            // chosen.
            EXPECT_NE(Trace()[i].rfind("FF D0", 0), 0u) << Trace()[i];
            EXPECT_NE(Trace()[i].rfind("FF 57", 0), 0u) << Trace()[i];
        }
        EXPECT_EQ(DeviceDirectory(FileTypePicture).size(), 4u);
        EXPECT_EQ(Bytes(sim->StoredFile(FileTypePicture, 4)), others);
        // The start-up picture is still 1, and the window's mark is still at position 0.
        EXPECT_EQ(sim->StartPicture(), 1);
        EXPECT_EQ(window->Directory().ActivePosition(), 0);
        const QStringList errors = prompts.texts("error");
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains("pat4")) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains("changed")) << errors[0].toStdString();
        window.reset();
    }
}

// A change of the start-up picture or the active language the device never took (it went away
// after answering the change's first request): the mark stays where the device has it, and the
// box shows the chosen entry unmarked.
TEST_F(SetupWindow, AnActiveEntryChangeThatFailedLeavesTheMarkWhereItWas) {
    struct Case {
        int page;
        const char* chosenList; // its first entry not the active one, chosen
        int chosenRow;
        const char* activeList; // the entry marked active first in it
        const char* box;
        int reads;            // the transfers that fill the page
        std::size_t requests; // and their requests
    };
    for (const Case& c :
         {Case{1, "ReadOnlyListBox", 1, "ReadOnlyListBox", "cbStartUpPic", 2, 6},
          Case{2, "LanguageTntListBox", 0, "LangReadOnlyTntListBox", "cbDefaultLang", 1, 3}}) {
        SCOPED_TRACE(c.box);
        // The device goes away right after the first request following the page's own reads.
        Sim({"--busy", "1", "--vanish-after", std::to_string(c.requests + 1)});
        prompts.clear();
        // Reset on every pass, because the reads are counted from zero.
        transfers = 0;
        Open();
        ASSERT_TRUE(WaitUntil([&] { return window->DevicePresent(); }));
        ShowPage(c.page);
        ASSERT_TRUE(WaitUntil([&] { return transfers == c.reads && Idle(); }));
        // The request count must match exactly, or the vanish would land somewhere other than the
        // change.
        ASSERT_EQ(Trace().size(), c.requests);
        ASSERT_EQ(window->Directory().ActivePosition(), 0);

        Click(c.chosenList, c.chosenRow);
        auto* box = Child<QCheckBox>(c.box);
        ASSERT_TRUE(box->isEnabled());
        prompts.queue(platform::Answer::Yes);
        box->click();
        ASSERT_TRUE(WaitUntil([&] { return transfers == c.reads + 1 && !window->Busy(); }));

        EXPECT_EQ(prompts.texts("warning").size(), 1);
        EXPECT_EQ(window->Directory().ActivePosition(), 0);
        // The chosen entry shows the box unticked, and the entry that is still active shows it
        // ticked.
        EXPECT_FALSE(box->isChecked());
        Click(c.activeList, 0);
        EXPECT_TRUE(box->isChecked());
        window.reset();
    }
}

// A Zenthra that lists more languages than an index can name (another writer stored them) is
// still listed, up to the last one an index names, and the window says how many it lists beyond.
TEST_F(SetupWindow, LanguagesBeyondTheLastIndexAreToldNotALockOut) {
    Sim({"--busy", "0"});
    // Enough entries are added to give MaxIndexedEntries + 1 languages, one more than an index can
    // name. Each entry is 33 bytes: the entry plus one byte.
    StoreAsAnotherWriter(
        std::vector<std::string>(MaxIndexedEntries + 1 - DeviceDirectory(FileTypeLanguage).size(),
                                 Entry(32 + 1, 3, 0, 1, 0, "L") + "x"));
    Open();
    ASSERT_TRUE(WaitUntil([&] { return window->DevicePresent(); }));
    ShowPage(2);
    ASSERT_TRUE(WaitUntil([&] { return transfers == 1 && Idle(); }));

    // 255 languages are listed in the two lists together, and the warning mentions 256.
    EXPECT_EQ(Items("LangReadOnlyTntListBox").size() + Items("LanguageTntListBox").size(), 255);
    EXPECT_EQ(window->Directory().Count(), 255);
    EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join(" | ").toStdString();
    const QStringList warnings = prompts.texts("warning");
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains("256")) << warnings[0].toStdString();
}

// Only Exit cleans up the device memory after a delete: closing the window by its title bar
// ends the program without it, at once or, while a transfer runs and the question is answered
// Yes, once the transfer has ended.
TEST_F(SetupWindow, ClosingTheWindowAfterADeleteEndsWithoutTheCleanUp) {
    for (const bool duringTheDelete : {false, true}) {
        SCOPED_TRACE(duringTheDelete);
        Sim({"--busy", "1"});
        userPixels.clear();
        // Both counters are reset on every pass.
        ends = 0;
        UploadTwoUserPictures();
        Open().show();
        ShowPicturesFilled(2, 2);
        Click("PicturesListBox", 0);
        prompts.queue(platform::Answer::Yes);
        const int before = transfers;
        window->DeleteFileButtonClick();
        if (duringTheDelete) {
            ASSERT_TRUE(window->Busy());
            // The second Yes answers the close question; the first one confirmed the delete.
            prompts.queue(platform::Answer::Yes);
            EXPECT_FALSE(window->close());
        } else {
            ASSERT_TRUE(WaitUntil([&] { return transfers > before && Idle(); }));
            // Closed through the window manager rather than with Exit.
            CloseByWindowManager(*window);
        }
        ASSERT_TRUE(WaitUntil([&] { return ends == 1; }));
        EXPECT_FALSE(window->isVisible());
        // Checks are made only after the simulator has closed every connection, so no request can
        // be missed.
        const std::size_t served = std::size_t(sim->Connections());
        sim->WaitUntil([&](const dcsim::Counts& n) { return n.Closed >= served; });
        EXPECT_EQ(DeviceDirectory(FileTypePicture).size(), 3u);
        EXPECT_EQ(sim->CleanUps(), 0);
        // No request starting "FF E9" reached the device.
        for (const std::string& request : Trace())
            EXPECT_NE(request.rfind("FF E9", 0), 0u);
        window.reset();
    }
}

// Exit cannot be clicked while a transfer runs (it would leave a file broken off part-way).
TEST_F(SetupWindow, ExitIsDisabledWhileATransferRuns) {
    Sim({"--busy", "1"});
    UploadTwoUserPictures();
    Open();
    ShowPicturesFilled(2, 2);
    auto* exit = Child<QPushButton>("ExitButton");
    EXPECT_TRUE(exit->isEnabled());
    Click("PicturesListBox", 0);
    prompts.queue(platform::Answer::Yes);
    const int before = transfers;
    window->DeleteFileButtonClick();
    // Exit is checked while the delete is still running.
    ASSERT_TRUE(window->Busy());
    EXPECT_FALSE(exit->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return transfers > before && Idle(); }));
    EXPECT_TRUE(exit->isEnabled());
}

TEST_F(SetupWindow, ExitWithoutADeleteEndsAtOnce) {
    Sim();
    Open();
    ShowPicturesFilled(2, 0);
    window->ExitButtonClick();
    // With no delete to clean up, the program end is signalled before ExitButtonClick returns,
    // without any wait.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(sim->CleanUps(), 0);
}

// Whole rows a list shows.
int RowsShown(QListWidget* list) {
    // Whole rows only: the viewport height divided by the first row's height, with the height kept
    // at least 1 so an empty list cannot divide by zero. For example, a 200-pixel viewport with
    // 18-pixel rows gives 11.
    return list->viewport()->height() / std::max(list->sizeHintForRow(0), 1);
}

TEST_F(SetupWindow, TheFolderAndFileListsShowRowsAtTheFirstSizeAndGrowWithTheWindow) {
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    // The lists show the current folder, so they show the 12 folders and files made here.
    QDir::setCurrent(folder.path());
    for (int i = 0; i < 12; ++i) {
        QDir(folder.path()).mkdir(QStringLiteral("folder%1").arg(i));
        QFile(folder.filePath(QStringLiteral("picture%1.bmp").arg(i))).open(QIODevice::WriteOnly);
    }
    Open().show();
    ShowPage(1);
    window->layout()->activate();
    auto* folders = Child<QListWidget>("DirectoryListBox");
    auto* pictureFiles = Child<QListWidget>("FileListBox");
    ASSERT_EQ(pictureFiles->count(), 12);
    EXPECT_GE(RowsShown(folders), 5);
    EXPECT_GE(RowsShown(pictureFiles), 5);

    const int folderRows = RowsShown(folders), fileRows = RowsShown(pictureFiles);
    // 300 more pixels of height must add at least 5 rows to each list.
    window->resize(window->width(), window->height() + 300);
    window->layout()->activate();
    EXPECT_GE(RowsShown(folders), folderRows + 5);
    EXPECT_GE(RowsShown(pictureFiles), fileRows + 5);
    QDir::setCurrent(previous);
}

} // namespace

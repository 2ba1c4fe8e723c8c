// Wire traces of the setup tool's infrared actions against the simulated Zenthra.

#include "TransferFixture.h"

#include "dcsim/DcFiles.h"
#include "models/AnswerLength.h"
#include "setuptool/transfer/SetupCommands.h"

#include <algorithm>

namespace {

std::string Le32(std::uint32_t v) {
    return LittleEndianBytes(v, 4);
}

// A 32-byte entry as the device and the files on the PC hold it.
std::string Entry(std::uint32_t size, std::uint8_t type, std::uint8_t flag, int major, int minor,
                  const std::string& name = "Test") {
    std::string e = Le32(size) + std::string(28, '\0');
    e[5] = char(flag);
    e[6] = char(type);
    e[10] = char(minor);
    e[11] = char(major);
    e.replace(12, name.size(), name);
    return e;
}

std::string Pattern(std::size_t n, int seed) {
    std::string out(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        out[i] = char((i * 13 + std::size_t(seed)) & 0xFF);
    return out;
}

std::string Bytes(const dcsim::Bytes& b) {
    return std::string(b.begin(), b.end());
}

// Three firmware parts of 60, 10 and 54 data bytes, version major.minor.
std::string Firmware(int major, int minor) {
    std::string file = Entry(32 + 60, 5, 2, major, minor, "FW") + Pattern(60, 1);
    file += Entry(32 + 10, 5, 0, major, minor, "FW") + Pattern(10, 2);
    file += Entry(32 + 54, 5, 0, major, minor, "FW") + Pattern(54, 3);
    return file;
}

class TransferTrace : public TransferFixture {};

TEST(DcsimSetupOptions, FirmwareVersionMustBeTwoBytes) {
    for (const char* bad : {"1", "1.", ".1", "1.1.1", "256.0", "1.-1", "a.b", ""}) {
        dcsim::Options o;
        bool help = false;
        std::string error;
        EXPECT_FALSE(dcsim::ParseOptions({"--firmware", bad}, o, help, error)) << bad;
    }
    dcsim::Options o;
    bool help = false;
    std::string error;
    ASSERT_TRUE(dcsim::ParseOptions({"--firmware", "2.10", "--battery", "3"}, o, help, error));
    EXPECT_EQ(o.FirmwareMajor, 2);
    EXPECT_EQ(o.FirmwareMinor, 10);
    EXPECT_EQ(o.Battery, 3);
}

TEST_F(TransferTrace, DirectoryReadsAskForTheirOwnType) {
    struct Case {
        TSetupAction action;
        std::vector<std::string> trace;
        std::uint8_t type;
    };
    const std::vector<Case> cases = {
        {saReadLangDir,
         TraceBuilder{}.Add("\x10").Add("\xFF\x37\x03").Add("\xFF\xFA\xFF\x03\xFF").lines,
         FileTypeLanguage},
        {saReadPicDir, TraceBuilder{}.Add("\x10").Add("\xFF\xFA\xFF\x04\xFF").lines,
         FileTypePicture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Sim();
        host = RecordingHost{};
        host.Action = c.action;

        EXPECT_EQ(Run(false), TAttemptEnd::Done);

        EXPECT_EQ(Trace(), c.trace);
        ASSERT_EQ(host.Done.size(), 1u);
        EXPECT_EQ(host.Done[0].DirData, Bytes(sim->Directory(c.type)));
        std::string error;
        const auto entries = ReadDirectoryEntries(host.Done[0].DirData, error);
        ASSERT_TRUE(entries) << error;
        for (const TFileHeader& e : *entries)
            EXPECT_EQ(e.FileType, c.type);
    }
}

TEST_F(TransferTrace, StartPictureAndLanguageAreSetApart) {
    Sim();
    host.Action = saSetStartPic;
    host.Directory = DeviceDirectory(FileTypePicture);
    host.Default = 2;
    EXPECT_EQ(Run(true), TAttemptEnd::Done);
    host.Action = saSetLanguage;
    host.Directory = DeviceDirectory(FileTypeLanguage);
    host.Default = 3;
    EXPECT_EQ(Run(true), TAttemptEnd::Done);

    // The name at the index is checked before the command goes.
    EXPECT_EQ(Trace(), (TraceBuilder{}
                            .Add("\x10")
                            .Add("\xFF\xFA\xFF\x04\xFF")
                            .Add("\xFF\x57\xFF\x04\x02")
                            .Add("\x10")
                            .Add("\xFF\xFA\xFF\x03\xFF")
                            .Add("\xFF\x57\xFF\x03\x03")
                            .lines));
    EXPECT_EQ(sim->StartPicture(), 2);
    EXPECT_EQ(sim->Register(dcsim::LanguageKey), dcsim::Bytes{3});
    ASSERT_EQ(host.Done.size(), 2u);
    EXPECT_TRUE(host.Done[0].NotListed.empty());
    EXPECT_TRUE(host.Done[1].NotListed.empty());
}

// A list that is not the device's: the entry to be made active is not where the list shows it,
// so no index is sent and the record names the entry for the window.
TEST_F(TransferTrace, AnActiveEntryTheDeviceListsNoMoreAtItsIndexIsNotSent) {
    struct Case {
        TSetupAction action;
        std::uint8_t type;
    };
    for (const Case c :
         {Case{saSetStartPic, FileTypePicture}, Case{saSetLanguage, FileTypeLanguage}}) {
        SCOPED_TRACE(c.action);
        Sim();
        host = RecordingHost{};
        host.Action = c.action;
        host.Directory = DeviceDirectory(c.type);
        TFileHeader gone = host.Directory.back();
        gone.Name = NameToEntry("Filename.bmp");
        gone.Index = std::uint8_t(host.Directory.size() + 1);
        host.Directory.push_back(gone);
        for (int index : {int(host.Directory.size()), 1}) {
            if (index == 1) // the first entry by another name
                host.Directory[0].Name = gone.Name;
            host.Default = index;
            const std::size_t before = Trace().size();

            EXPECT_EQ(Run(true), TAttemptEnd::Done);

            const std::vector<std::string> trace = Trace();
            EXPECT_EQ(std::vector<std::string>(trace.begin() + long(before), trace.end()),
                      (TraceBuilder{}
                           .Add("\x10")
                           .Add(std::string("\xFF\xFA\xFF", 3) + char(c.type) + "\xFF")
                           .lines));
            ASSERT_FALSE(host.Done.empty());
            EXPECT_EQ(host.Done.back().NotListed, std::vector<std::string>{"Filename"});
        }
        EXPECT_EQ(sim->StartPicture(), 1);
        EXPECT_EQ(sim->Register(dcsim::LanguageKey), dcsim::Bytes{1});
    }
}

// An index is one byte. A write to a directory as full as an index can name is refused before
// anything is sent; a device that lists more all the same (another writer) is still read, up to
// the last entry an index names, and says how many it lists beyond.
TEST_F(TransferTrace, AFullDirectoryTakesNoWriteAndAnOverfullOneIsStillRead) {
    Sim({"--busy", "0"});
    const std::string language = Entry(32 + 1, 3, 0, 1, 0, "L") + "x";
    const auto write = [&] {
        host.Action = saWriteLang;
        host.Upload = language;
        return Run(true);
    };
    StoreAsAnotherWriter(std::vector<std::string>(
        MaxIndexedEntries - 1 - DeviceDirectory(FileTypeLanguage).size(), language));
    host.Directory = DeviceDirectory(FileTypeLanguage);
    ASSERT_EQ(write(), TAttemptEnd::Done);
    host.Directory = DeviceDirectory(FileTypeLanguage);
    ASSERT_EQ(host.Directory.size(), MaxIndexedEntries);
    const std::size_t requests = Trace().size();

    EXPECT_EQ(write(), TAttemptEnd::Refused);

    EXPECT_EQ(Trace().size(), requests);
    ASSERT_EQ(prompts.texts("error").size(), 1);
    EXPECT_TRUE(prompts.texts("error")[0].contains("255"))
        << prompts.texts("error")[0].toStdString();

    StoreAsAnotherWriter({language});
    host = RecordingHost{};
    host.Action = saReadLangDir;

    EXPECT_EQ(Run(false), TAttemptEnd::Done);

    EXPECT_EQ(retries, 0);
    ASSERT_EQ(host.Done.size(), 1u);
    std::string error;
    const auto read = ReadDirectoryEntries(host.Done[0].DirData, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->size(), MaxIndexedEntries);
    EXPECT_EQ(host.Done[0].UnnamedEntries, 1u);
}

// Another writer changed the device behind the list: it deleted A and stored a picture of the
// tool's name "pat4", which now stands at the index the list shows for the tool's own. Neither a
// delete nor the start-up picture goes by that index; the record names the entry for the window.
TEST_F(TransferTrace, ADirectoryOtherThanTheListTakesNoIndex) {
    for (const TSetupAction action : {saDelete, saSetStartPic}) {
        SCOPED_TRACE(action);
        Sim({"--busy", "0"});
        host = RecordingHost{};
        for (const char* name : {"A", "pat4"}) {
            TFileHeader upload;
            upload.Size = 2592;
            upload.UserFlag = 0xFF;
            upload.FileType = FileTypePicture;
            upload.Name = NameToEntry(std::string(name) + ".bmp");
            host.Action = saWritePic;
            host.Header = upload.BuildEntry();
            host.Picture = Pattern(PictureBytes, int(host.Done.size()));
            host.Directory = DeviceDirectory(FileTypePicture);
            ASSERT_EQ(Run(true), TAttemptEnd::Done);
        }
        const std::vector<TFileHeader> listed = DeviceDirectory(FileTypePicture);
        ASSERT_EQ(listed.size(), 4u);
        host.Action = saDelete;
        host.Directory = listed;
        host.Selected = {listed[2]};
        ASSERT_EQ(Run(true), TAttemptEnd::Done);
        host.Action = saWritePic;
        host.Directory = DeviceDirectory(FileTypePicture);
        host.Picture = Pattern(PictureBytes, 9);
        ASSERT_EQ(Run(true), TAttemptEnd::Done);
        ASSERT_EQ(DeviceDirectory(FileTypePicture).size(), 4u);
        const std::size_t requests = Trace().size();
        const std::string before = Bytes(sim->StoredFile(FileTypePicture, 4));

        host = RecordingHost{};
        host.Action = action;
        host.Directory = listed;
        host.Selected = {listed[3]};
        host.Default = 4;
        EXPECT_EQ(Run(true), TAttemptEnd::Done);

        const std::vector<std::string> trace = Trace();
        EXPECT_EQ(std::vector<std::string>(trace.begin() + long(requests), trace.end()),
                  (TraceBuilder{}.Add("\x10").Add("\xFF\xFA\xFF\x04\xFF").lines));
        EXPECT_EQ(DeviceDirectory(FileTypePicture).size(), 4u);
        EXPECT_EQ(Bytes(sim->StoredFile(FileTypePicture, 4)), before);
        EXPECT_EQ(sim->StartPicture(), 1);
        ASSERT_EQ(host.Done.size(), 1u);
        EXPECT_EQ(host.Done[0].NotListed, std::vector<std::string>{"pat4"});
        EXPECT_TRUE(host.Done[0].DirectoryChanged);
    }
}

TEST_F(TransferTrace, PictureUploadPollsAfterEvery21stFrame) {
    Sim();
    TFileHeader upload;
    upload.Size = 2592;
    upload.UserFlag = 0xFF;
    upload.FileType = FileTypePicture;
    upload.Reserved7 = 0xFF;
    upload.Reserved8 = std::int16_t(0xFF00);
    upload.Version = 0x0100;
    upload.Name = NameToEntry("Shark.bmp");
    host.Action = saWritePic;
    host.Header = upload.BuildEntry();
    host.Picture = Pattern(PictureBytes, 5);
    host.Directory = DeviceDirectory(FileTypePicture);

    EXPECT_EQ(Run(true), TAttemptEnd::Done);

    TraceBuilder t;
    t.Add("\x10").Add("\xFF\x37\x04");
    t.Add("\xFF\xFA\xFF\x04\xFF"); // the device still holds the list
    t.Add(std::string("\xFF\xD2\x00", 3) + host.Header);
    for (std::size_t i = 0; i < 47; ++i) {
        t.Add("\xFF\xD2\x01" + host.Picture.substr(i * 54, 54));
        if (i + 1 == 21 || i + 1 == 42)
            t.Polls(1);
    }
    t.Add("\xFF\xD2\x02" + host.Picture.substr(47 * 54));
    t.Add("\xFF\xFA\xFF\x04\xFF"); // the device's directory confirms the write
    EXPECT_EQ(Trace(), t.lines);
    EXPECT_EQ(host.Picture.size() - 47 * 54, 22u);
    EXPECT_EQ(Bytes(sim->StoredFile(FileTypePicture, 3)), host.Header + host.Picture);
    EXPECT_EQ(host.Done.size(), 1u);
    EXPECT_EQ(host.Finished, std::vector<bool>{false});
    EXPECT_TRUE(prompts.log().empty());
}

TEST_F(TransferTrace, LastFrameCarriesUpTo54Bytes) {
    struct Case {
        std::size_t data;
        int fullFrames;
    };
    for (const Case c : {Case{54, 0}, Case{108, 1}}) {
        SCOPED_TRACE(c.data);
        Sim({"--busy", "1"});
        host = RecordingHost{};
        host.Action = saWriteLang;
        host.Upload = Entry(std::uint32_t(32 + c.data), 3, 0, 1, 0, "Lingo") + Pattern(c.data, 7);
        host.Directory = DeviceDirectory(FileTypeLanguage);

        EXPECT_EQ(Run(true), TAttemptEnd::Done);

        std::string entry = host.Upload.substr(0, 32);
        entry[5] = char(0xFF); // uploaded as a user file
        TraceBuilder t;
        t.Add("\x10").Add("\xFF\x37\x03").Add("\xFF\xFA\xFF\x03\xFF");
        t.Add(std::string("\xFF\xD2\x00", 3) + entry);
        for (int i = 0; i < c.fullFrames; ++i)
            t.Add("\xFF\xD2\x01" + host.Upload.substr(32 + std::size_t(i) * 54, 54));
        t.Add("\xFF\xD2\x02" + host.Upload.substr(32 + std::size_t(c.fullFrames) * 54));
        t.Polls(2); // busy once after the store, then ready
        EXPECT_EQ(Trace(), t.lines);
        EXPECT_EQ(Bytes(sim->StoredFile(FileTypeLanguage, 4)).size(), 32 + c.data);
    }
}

TEST_F(TransferTrace, DeleteSendsTheLastSelectedFirstThenPollsUntilReady) {
    Sim({"--busy", "2"});
    host.Action = saDelete;
    host.Selected = DeviceDirectory(FileTypeLanguage);
    host.Directory = host.Selected;
    ASSERT_EQ(host.Selected.size(), 3u);

    EXPECT_EQ(Run(true), TAttemptEnd::Done);

    TraceBuilder t;
    t.Add("\x10").Add("\xFF\xFA\xFF\x03\xFF"); // the names are checked before anything goes
    for (char index : {'\x03', '\x02', '\x01'})
        t.Add(std::string("\xFF\xD0\xFF\x03", 4) + index + std::string(1, '\0'));
    t.Polls(3);
    EXPECT_EQ(Trace(), t.lines);
    EXPECT_TRUE(DeviceDirectory(FileTypeLanguage).empty());
    ASSERT_EQ(host.Done.size(), 1u);
    EXPECT_TRUE(host.Done[0].NotListed.empty());
}

// A list that is not the device's (another Zenthra's, or an old one): an entry the device does
// not list by its name at its index is not deleted by that index, nor is any other; the record
// names it for the window.
TEST_F(TransferTrace, ADeleteWhoseEntryTheDeviceListsNoMoreSendsNoDelete) {
    Sim({"--busy", "0"});
    host.Action = saDelete;
    const auto languages = DeviceDirectory(FileTypeLanguage);
    TFileHeader other = languages[2];
    other.Name = NameToEntry("ant.bmp");
    host.Directory = languages;
    host.Selected = {languages[0], other};

    EXPECT_EQ(Run(true), TAttemptEnd::Done);

    TraceBuilder t;
    t.Add("\x10").Add("\xFF\xFA\xFF\x03\xFF");
    EXPECT_EQ(Trace(), t.lines);
    EXPECT_EQ(DeviceDirectory(FileTypeLanguage).size(), 3u);
    ASSERT_EQ(host.Done.size(), 1u);
    EXPECT_EQ(host.Done[0].NotListed, std::vector<std::string>{"ant"});
    EXPECT_EQ(host.Finished, std::vector<bool>{false});
}

TEST_F(TransferTrace, BrokenDeleteSendsOnlyTheDeletesNotDoneBefore) {
    // The first connection breaks after the device deleted Deutsch (index 2); Francais moved up
    // to index 2. Deleting index 2 again would take Francais, which nobody selected.
    Sim({"--busy", "0", "--drop-connections", "1", "--drop-after", "3"});
    host.Action = saDelete;
    const auto languages = DeviceDirectory(FileTypeLanguage);
    host.Directory = languages;
    host.Selected = {languages[0], languages[1]};

    EXPECT_EQ(Run(true), TAttemptEnd::Done);

    const auto left = DeviceDirectory(FileTypeLanguage);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].NameText().substr(0, 8), "Francais");
    const auto trace = Trace();
    const std::vector<std::string> retry(trace.end() - 4, trace.end());
    TraceBuilder t;
    t.Add("\x10").Add("\xFF\xFA\xFF\x03\xFF").Add(std::string("\xFF\xD0\xFF\x03\x01\x00", 6));
    t.Polls(1);
    EXPECT_EQ(retry, t.lines);
    EXPECT_EQ(host.Finished, std::vector<bool>{false});
}

TEST_F(TransferTrace, FirmwarePartsEachPollAfterTheirEntryAndBetweenParts) {
    Sim({"--busy", "1", "--firmware", "1.1"});
    host.Action = saWriteFirmware;
    host.Upload = Firmware(2, 0);

    EXPECT_EQ(Run(true), TAttemptEnd::Done);

    const std::string& f = host.Upload;
    const std::string frame0("\xFF\xD2\x00", 3);
    TraceBuilder t;
    t.Add("\x10").Add("\xFF\xFA\xFF\x05\xFF").Add("\xFF\xF5").Polls(1);
    t.Add(frame0 + f.substr(0, 32)).Polls(2);
    t.Add("\xFF\xD2\x01" + f.substr(32, 54)).Add("\xFF\xD2\x02" + f.substr(86, 6)).Polls(2);
    t.Add(frame0 + f.substr(92, 32)).Polls(2);
    t.Add("\xFF\xD2\x02" + f.substr(124, 10)).Polls(2);
    t.Add(frame0 + f.substr(134, 32)).Polls(2);
    t.Add("\xFF\xD2\x02" + f.substr(166, 54)).Polls(2).Add("\xFF\xFA\xFF\x05\xFF");
    EXPECT_EQ(Trace(), t.lines);
    EXPECT_EQ(host.LastParts, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(DeviceDirectory(FileTypeFirmware).at(0).Version, 0x0200);
    EXPECT_TRUE(prompts.log().empty());
}

TEST_F(TransferTrace, FirmwareProgressFollowsTheFramesNotTheWaits) {
    Sim({"--busy", "30", "--firmware", "1.1"});
    host.Action = saWriteFirmware;
    host.Upload = Firmware(2, 0);

    EXPECT_EQ(Run(true), TAttemptEnd::Done);

    // Three entry frames and 2 + 1 + 1 data frames, and the check of what the device lists; the
    // device is busy 30 polls after each store.
    EXPECT_EQ(host.ProgressMax, 8);
    EXPECT_EQ(host.BarAtParts, (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(host.Bar, host.ProgressMax);
}

TEST_F(TransferTrace, FirmwareVersionsAreComparedAsNumbers) {
    struct Case {
        int major, minor;
        bool asked;
    };
    for (const Case c : {Case{11, 1, false}, Case{1, 10, false}, Case{1, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        Sim({"--firmware", "1.1"});
        host = RecordingHost{};
        prompts.clear();
        host.Action = saWriteFirmware;
        host.Upload = Firmware(c.major, c.minor);

        EXPECT_EQ(Run(true), TAttemptEnd::Done);

        EXPECT_EQ(prompts.texts("yesNo").size(), c.asked ? 1 : 0);
        EXPECT_EQ(Trace().size() > 3, !c.asked);
    }
}

TEST_F(TransferTrace, AlreadyLoadedAnsweredNoEndsBeforeTheBattery) {
    Sim({"--firmware", "2.0"});
    host.Action = saWriteFirmware;
    host.Upload = Firmware(2, 0);
    prompts.queue(platform::Answer::No);

    EXPECT_EQ(Run(true), TAttemptEnd::Done);

    EXPECT_EQ(prompts.texts("yesNo"),
              QStringList{"Chosen software version already loaded - continue?"});
    EXPECT_EQ(Trace(), (TraceBuilder{}.Add("\x10").Add("\xFF\xFA\xFF\x05\xFF").lines));
    EXPECT_EQ(host.Position, 0);
    EXPECT_EQ(host.Finished, std::vector<bool>{false});
}

TEST_F(TransferTrace, LowBatteryAbortsBeforeAnyFrame) {
    Sim({"--battery", "4"});
    host.Action = saWriteFirmware;
    host.Upload = Firmware(2, 0);

    EXPECT_EQ(Run(true), TAttemptEnd::Done);

    EXPECT_EQ(Trace(),
              (TraceBuilder{}.Add("\x10").Add("\xFF\xFA\xFF\x05\xFF").Add("\xFF\xF5").lines));
    EXPECT_EQ(prompts.texts("warning"),
              QStringList{"Battery too low for SW update - five segments needed!"});
    EXPECT_EQ(host.Finished, std::vector<bool>{false});
}

TEST_F(TransferTrace, BrokenFirmwareFileIsRefusedBeforeAnythingIsSent) {
    Sim();
    std::string zeroPart = Firmware(2, 0);
    zeroPart.replace(92, 4, Le32(0));
    std::string tooManyParts = Firmware(2, 0);
    tooManyParts[5] = 3;
    for (const std::string& file : {zeroPart, tooManyParts}) {
        host.Action = saWriteFirmware;
        host.Upload = file;
        prompts.clear();
        EXPECT_EQ(Run(true), TAttemptEnd::Refused);
        EXPECT_EQ(prompts.texts("error").size(), 1);
    }
    EXPECT_EQ(sim->Connections(), 0);
}

TEST_F(TransferTrace, CleanUpSendsZeroIdPollsAndEndsTheProgram) {
    Sim({"--busy", "1"});
    host.Action = saCleanUp;

    EXPECT_EQ(Run(true), TAttemptEnd::ProgramEnds);

    EXPECT_EQ(Trace(),
              (TraceBuilder{}.Add("\x10").Add(std::string("\xFF\xE9\0\0\0\0", 6)).Polls(2).lines));
    EXPECT_EQ(sim->CleanUps(), 1);
    EXPECT_EQ(host.Ended, 1);
}

TEST_F(TransferTrace, CleanUpThatNeverGetsReadyIsReportedNotEnded) {
    Sim({"--never-ready"});
    host.Action = saCleanUp;
    timing.ReadyPollLimit = 5;

    EXPECT_EQ(Run(true), TAttemptEnd::Failed);

    EXPECT_EQ(host.Ended, 0);
    EXPECT_EQ(host.Finished, std::vector<bool>{true});
    EXPECT_EQ(prompts.texts("warning").size(), 1);
}

TEST_F(TransferTrace, WrongDeviceTypeEndsTheProgramAfterOneCommand) {
    Sim({"--model", "16"});
    host.Action = saReadPicDir;

    EXPECT_EQ(Run(false), TAttemptEnd::ProgramEnds);

    EXPECT_EQ(Trace(), (TraceBuilder{}.Add("\x10").lines));
    EXPECT_EQ(prompts.texts("error"),
              QStringList{"Wrong dive computer connected - this tool supports Zenthra only!"});
    EXPECT_EQ(host.Ended, 1);
    EXPECT_TRUE(host.Finished.empty());
    EXPECT_TRUE(host.Done.empty());
}

TEST_F(TransferTrace, OnlyTheFourthFailureInARowIsReported) {
    struct Case {
        const char* drops;
        TAttemptEnd end;
        int warnings;
    };
    for (const Case c : {Case{"3", TAttemptEnd::Done, 0}, Case{"4", TAttemptEnd::Failed, 1}}) {
        SCOPED_TRACE(c.drops);
        Sim({"--drop-connections", c.drops});
        host = RecordingHost{};
        prompts.clear();
        host.Action = saReadPicDir;

        EXPECT_EQ(Run(false), c.end);

        EXPECT_EQ(retries, 3);
        EXPECT_EQ(sim->Connections(), 4);
        EXPECT_EQ(prompts.texts("warning").size(), c.warnings);
        if (c.warnings) {
            EXPECT_EQ(prompts.texts("warning").front(),
                      "No progress in infrared transfer - communication interrupted or not ready!");
        }
        EXPECT_EQ(host.Finished, std::vector<bool>{c.warnings > 0});
        EXPECT_EQ(host.Done.size(), c.warnings ? 0u : 1u);
    }
}

TEST_F(TransferTrace, AHostThatThrowsFailsTheAttemptInsteadOfTheProgram) {
    Sim();
    host.Action = saReadPicDir;
    host.ThrowInDone = true;

    EXPECT_EQ(Run(false), TAttemptEnd::Failed);

    EXPECT_EQ(sim->Connections(), 4);
    EXPECT_EQ(prompts.texts("warning").size(), 1);
    EXPECT_EQ(host.Finished, std::vector<bool>{true});
}

TEST_F(TransferTrace, EachAttemptReadsIntoAnEmptyBuffer) {
    Sim({"--drop-connections", "1", "--drop-after", "3"});
    host.Action = saReadAllPics;
    host.Directory = DeviceDirectory(FileTypePicture);

    EXPECT_EQ(Run(false), TAttemptEnd::Done);

    ASSERT_EQ(host.Done.size(), 1u);
    EXPECT_EQ(host.Done[0].Files.size(), 2u);
    EXPECT_EQ(host.Done[0].InfoReply >> 16, 1);
    std::vector<std::string> refused;
    std::vector<TFileHeader> entries = host.Directory;
    AttachPictures(entries, host.Done[0].Files, refused);
    EXPECT_TRUE(refused.empty());
    EXPECT_EQ(entries[1].Image.size(), std::size_t(PictureWidth * PictureHeight));
}

TEST_F(TransferTrace, AFailedUploadChangesTheDirectoryOnceAfterSuccess) {
    Sim({"--drop-connections", "1", "--drop-after", "5"});
    host.Action = saWriteLang;
    host.Upload = Entry(32 + 200, 3, 0, 1, 0, "Lingo") + Pattern(200, 9);
    host.Directory = DeviceDirectory(FileTypeLanguage);

    EXPECT_EQ(Run(true), TAttemptEnd::Done);

    EXPECT_EQ(host.Prepared, 2);
    EXPECT_EQ(host.Done.size(), 1u);
    EXPECT_EQ(DeviceDirectory(FileTypeLanguage).size(), 4u);
}

// Lines of a trace that begin with `prefix` (hex as the device logs it).
int Lines(const std::vector<std::string>& trace, const std::string& prefix) {
    return int(std::count_if(trace.begin(), trace.end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// An attempt that failed after the file's last frame went out: the retry reads the directory
// first and sends the file again only when the device does not hold it. The device ends with one
// copy and the window hears of it once.
TEST_F(TransferTrace, AnUploadWhoseLastFrameWentOutIsLookedForBeforeItIsSentAgain) {
    const std::string language = Entry(32 + 200, 3, 0, 1, 0, "Svenska") + Pattern(200, 4);
    TFileHeader picture;
    picture.Size = 2592;
    picture.UserFlag = 0xFF;
    picture.FileType = FileTypePicture;
    picture.Name = NameToEntry("Shark.bmp");

    // Where the last frame of a write stands in its connection.
    const auto lastFrameOf = [&](TSetupAction action) {
        Sim();
        host = RecordingHost{};
        host.Action = action;
        host.Upload = language;
        host.Header = picture.BuildEntry();
        host.Picture = Pattern(PictureBytes, 5);
        host.Directory =
            DeviceDirectory(action == saWriteLang ? FileTypeLanguage : FileTypePicture);
        EXPECT_EQ(Run(true), TAttemptEnd::Done);
        const std::vector<std::string> clean = Trace();
        const auto last = std::find_if(clean.begin(), clean.end(), [](const std::string& l) {
            return l.rfind("FF D2 02", 0) == 0;
        });
        EXPECT_NE(last, clean.end());
        return std::to_string(last - clean.begin());
    };
    const std::string lastAt = lastFrameOf(saWriteLang);
    const std::string pictureLastAt = lastFrameOf(saWritePic);

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::uint8_t type;
        int doneThrows;
        int uploads; // entry frames on the wire
    };
    const std::vector<Case> cases = {
        // Stored, but never ready again in that connection: found, not sent again.
        {"language stored, never ready", {"--never-ready"}, FileTypeLanguage, 0, 1},
        // The connection broke on the last frame, which the device never stored: sent again.
        {"language lost with the link",
         {"--drop-connections", "1", "--drop-after", lastAt},
         FileTypeLanguage,
         0,
         2},
        // Stored, then the attempt failed in the window: found, not sent again.
        {"picture stored, window failed", {}, FileTypePicture, 1, 1},
        // The connection broke on the picture's last frame, which the device never stored.
        {"picture lost with the link",
         {"--drop-connections", "1", "--drop-after", pictureLastAt},
         FileTypePicture,
         0,
         2},
    };
    timing.ReadyPollLimit = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim(c.args);
        host = RecordingHost{};
        prompts.clear();
        host.Action = c.type == FileTypeLanguage ? saWriteLang : saWritePic;
        host.Upload = language;
        host.Header = picture.BuildEntry();
        host.Picture = Pattern(PictureBytes, 5);
        host.DoneThrows = c.doneThrows;
        host.Directory = DeviceDirectory(c.type);
        const std::size_t before = host.Directory.size();
        const std::string name = c.type == FileTypeLanguage ? "Svenska" : "Shark";

        EXPECT_EQ(Run(true), TAttemptEnd::Done);

        EXPECT_EQ(retries, 1);
        EXPECT_EQ(Lines(Trace(), "FF D2 00"), c.uploads);
        const std::vector<TFileHeader> held = DeviceDirectory(c.type);
        ASSERT_EQ(held.size(), before + 1);
        EXPECT_EQ(held.back().NameText(), name);
        ASSERT_EQ(host.Done.size(), 1u);
        EXPECT_TRUE(prompts.texts("warning").isEmpty());
    }
}

// Another writer changed the device after the window read its list: it stored a file of the
// write's own name, or filled the directory to the last index or past it. The write reads the
// device's directory right before its first frame and sends nothing unless it is the list: a
// file of its name is no proof of the write, and no entry goes where no index names it.
TEST_F(TransferTrace, AWriteGoesOnlyToTheDirectoryTheListShows) {
    TFileHeader picture;
    picture.Size = 2592;
    picture.UserFlag = 0xFF;
    picture.FileType = FileTypePicture;
    picture.Name = NameToEntry("pat4.bmp");
    const std::string grey = picture.BuildEntry() + std::string(PictureBytes, '\x55');
    const auto language = [](const std::string& name, int seed) {
        return Entry(32 + 200, 3, 0xFF, 1, 0, name) + Pattern(200, seed);
    };
    struct Case {
        const char* name;
        std::uint8_t type;
        std::size_t listed; // entries of the type the window lists (0: as the device starts)
        std::size_t stored; // entries the other writer stores after that
        const char* told;   // in the text the window is given
    };
    const std::vector<Case> cases = {
        {"picture of the write's name", FileTypePicture, 0, 1, "changed"},
        {"language of the write's name", FileTypeLanguage, 0, 1, "changed"},
        {"languages up to the last index", FileTypeLanguage, 254, 1, "holds 255 languages"},
        {"languages past the last index", FileTypeLanguage, 254, 2, "holds 256 languages"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim({"--busy", "0"});
        host = RecordingHost{};
        prompts.clear();
        const bool isPicture = c.type == FileTypePicture;
        const std::string other = isPicture ? grey : language("Svenska", 4);
        const std::size_t factory = DeviceDirectory(c.type).size();
        if (c.listed > factory)
            StoreAsAnotherWriter(std::vector<std::string>(c.listed - factory, language("L", 1)));
        host.Directory = DeviceDirectory(c.type);
        StoreAsAnotherWriter(std::vector<std::string>(c.stored, other));
        const dcsim::Bytes held = sim->Directory(c.type);
        const std::size_t requests = Trace().size();
        host.Action = isPicture ? saWritePic : saWriteLang;
        host.Header = picture.BuildEntry();
        host.Picture = Pattern(PictureBytes, 5);
        host.Upload = language("Svenska", 9);

        EXPECT_EQ(Run(true), TAttemptEnd::Done);

        const std::vector<std::string> trace = Trace();
        EXPECT_EQ(Lines({trace.begin() + long(requests), trace.end()}, "FF D2"), 0);
        EXPECT_EQ(retries, 0);
        EXPECT_TRUE(sim->Directory(c.type) == held);
        const std::size_t last = std::min((held.size() - 4) / FileEntrySize, MaxIndexedEntries);
        EXPECT_TRUE(Bytes(sim->StoredFile(c.type, std::uint8_t(last))) == other);
        ASSERT_EQ(host.Done.size(), 1u);
        EXPECT_NE(host.Done[0].UploadWithheld.find(c.told), std::string::npos)
            << host.Done[0].UploadWithheld;
    }
}

// Another writer deleted A and stored Z after the window read the directory: A's index now names
// B's file, and B's names Z's. No file is taken under another entry's name; the record names the
// first entry whose file was not its own, for the window to read the lists again.
TEST_F(TransferTrace, APictureIsReadOnlyAsTheFileItsEntryListed) {
    Sim({"--busy", "0"});
    TFileHeader picture;
    picture.Size = 2592;
    picture.UserFlag = 0xFF;
    picture.FileType = FileTypePicture;
    const auto file = [&](const char* name, char fill) {
        picture.Name = NameToEntry(name);
        return picture.BuildEntry() + std::string(PictureBytes, fill);
    };
    StoreAsAnotherWriter({file("A.bmp", '\x55'), file("B.bmp", '\xAA')});
    const std::vector<TFileHeader> listed = DeviceDirectory(FileTypePicture);
    ASSERT_EQ(listed.size(), 4u);
    host.Action = saDelete;
    host.Directory = listed;
    host.Selected = {listed[2]};
    ASSERT_EQ(Run(true), TAttemptEnd::Done);
    StoreAsAnotherWriter({file("Z.bmp", '\x00')});
    host = RecordingHost{};
    host.Action = saReadAllPics;
    host.Directory = listed;

    EXPECT_EQ(Run(false), TAttemptEnd::Done);

    ASSERT_EQ(host.Done.size(), 1u);
    EXPECT_EQ(host.Done[0].Files.size(), 2u);
    EXPECT_EQ(host.Done[0].NotListed, std::vector<std::string>{"A"});
    EXPECT_TRUE(host.Done[0].DirectoryChanged);
}

// Two files of one name, the first deleted by a device that does not report ready after it: the
// retry's fresh directory is the list less that file, so the delete is not sent again, and the
// other file of that name stays.
TEST_F(TransferTrace, ARetriedDeleteOfOneOfTwoFilesOfANameDeletesOne) {
    TFileHeader picture;
    picture.Size = 2592;
    picture.UserFlag = 0xFF;
    picture.FileType = FileTypePicture;
    picture.Name = NameToEntry("A.bmp");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::uint8_t type;
    };
    const std::vector<Case> cases = {
        {"picture, never ready", {"--never-ready"}, FileTypePicture},
        {"picture, busy past the polls", {"--busy", "1500"}, FileTypePicture},
        {"language, never ready", {"--never-ready"}, FileTypeLanguage},
    };
    timing.ReadyPollLimit = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim(c.args);
        for (int copy = 0; copy < 2; ++copy) {
            host = RecordingHost{};
            host.Action = c.type == FileTypeLanguage ? saWriteLang : saWritePic;
            host.Upload = Entry(32 + 200, 3, 0, 1, 0, "A") + Pattern(200, 4);
            host.Header = picture.BuildEntry();
            host.Picture = Pattern(PictureBytes, 5);
            host.Directory = DeviceDirectory(c.type);
            ASSERT_EQ(Run(true), TAttemptEnd::Done);
        }
        // The second file of the name, stored before a failed attempt, is not sent again.
        EXPECT_EQ(Lines(Trace(), "FF D2 00"), 2);
        const std::vector<TFileHeader> held = DeviceDirectory(c.type);
        ASSERT_GE(held.size(), 2u);
        const TFileHeader first = held[held.size() - 2];
        ASSERT_EQ(first.NameText(), "A");
        ASSERT_EQ(held.back().NameText(), "A");
        host = RecordingHost{};
        prompts.clear();
        host.Action = saDelete;
        host.Directory = held;
        host.Selected = {first};

        EXPECT_EQ(Run(true), TAttemptEnd::Done);

        EXPECT_EQ(retries, 1);
        EXPECT_EQ(Lines(Trace(), "FF D0"), 1);
        const std::vector<TFileHeader> left = DeviceDirectory(c.type);
        ASSERT_EQ(left.size(), held.size() - 1);
        EXPECT_EQ(left.back().NameText(), "A");
        ASSERT_EQ(host.Done.size(), 1u);
        EXPECT_TRUE(host.Done[0].NotListed.empty());
        EXPECT_EQ(host.Finished, std::vector<bool>{false});
    }
}

// A firmware is stored only when all its parts came in one connection: a retry begins again with
// the first part and does not look for the file first.
TEST_F(TransferTrace, AFirmwareRetryBeginsWithItsFirstPartUnlooked) {
    Sim({"--never-ready"});
    timing.ReadyPollLimit = 5;
    host.Action = saWriteFirmware;
    host.Upload = Firmware(2, 0);

    EXPECT_EQ(Run(true), TAttemptEnd::Failed);

    const std::vector<std::string> trace = Trace();
    EXPECT_EQ(Lines(trace, "FF D2 00"), 4);
    EXPECT_EQ(
        Lines(trace, "FF D2 00 " +
                         dcsim::Hex(reinterpret_cast<const std::uint8_t*>(host.Upload.data()), 4)),
        4);
    // The version check of each attempt is its only directory read.
    EXPECT_EQ(Lines(trace, "FF FA"), 4);
}

TEST_F(TransferTrace, EveryFaultSwitchEndsWithoutAHang) {
    struct Case {
        std::vector<std::string> args;
        TSetupAction action;
        TAttemptEnd end;
    };
    timing.WatchdogMs = 200;
    timing.ReadyPollLimit = 5;
    const std::vector<Case> cases = {
        {{"--stall=10"}, saReadPicDir, TAttemptEnd::Failed},
        {{"--stall=FF37"}, saReadLangDir, TAttemptEnd::Failed},
        {{"--short-answer=FF37"}, saReadLangDir, TAttemptEnd::Failed},
        {{"--short-answer=FFFA"}, saReadLangDir, TAttemptEnd::Failed},
        {{"--split-answer=FF37"}, saReadLangDir, TAttemptEnd::Failed},
        {{"--wrong-length", "100"}, saReadPicDir, TAttemptEnd::Failed},
        {{"--surplus=10"}, saReadPicDir, TAttemptEnd::Failed},
        {{"--unasked=10"}, saReadPicDir, TAttemptEnd::Done},
        {{"--unasked-late=10"}, saReadPicDir, TAttemptEnd::Failed},
        {{"--vanish-after", "1"}, saReadPicDir, TAttemptEnd::Failed},
        // The retry finds nothing left to delete, and a new connection finds the device ready.
        {{"--never-ready"}, saDelete, TAttemptEnd::Done},
        {{"--ignore-writes"}, saDelete, TAttemptEnd::Done},
        {{"--drop-connections", "9"}, saReadAllPics, TAttemptEnd::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        Sim(c.args);
        host = RecordingHost{};
        prompts.clear();
        host.Action = c.action;
        host.Selected = DeviceDirectory(FileTypeLanguage);
        host.Directory = c.action == saDelete ? host.Selected : DeviceDirectory(FileTypePicture);

        EXPECT_EQ(Run(c.action == saDelete), c.end);

        EXPECT_EQ(host.Finished, std::vector<bool>{c.end == TAttemptEnd::Failed});
        EXPECT_EQ(prompts.texts("warning").size(), c.end == TAttemptEnd::Failed ? 1 : 0);
    }
}

} // namespace

// The link breaks after part k of three: the retry writes the file again from its first part, and
// the device holds that firmware whole, after the retry and after a second write alike.
TEST_F(TransferTrace, AFirmwareBrokenAfterAPartIsHeldWholeAfterTheRetry) {
    const std::string file = Firmware(2, 0);
    const std::string held = "file 5.1=FW " + std::to_string(file.size()) + " V2.0\n";
    for (int k = 0; k <= 2; ++k) {
        SCOPED_TRACE("broken after part " + std::to_string(k));
        // Where part k + 1 begins in a write that is not broken.
        Sim({"--busy", "1", "--firmware", "1.1"});
        host = RecordingHost{};
        host.Action = saWriteFirmware;
        host.Upload = file;
        ASSERT_EQ(Run(true), TAttemptEnd::Done);
        const std::vector<std::string> clean = Trace();
        std::vector<std::size_t> entries;
        for (std::size_t i = 0; i < clean.size(); ++i)
            if (clean[i].rfind("FF D2 00", 0) == 0)
                entries.push_back(i);
        ASSERT_EQ(entries.size(), 3u);

        Sim({"--busy", "1", "--firmware", "1.1", "--drop-connections", "1", "--drop-after",
             std::to_string(entries[std::size_t(k)])});
        host = RecordingHost{};
        prompts.clear();
        host.Action = saWriteFirmware;
        host.Upload = file;
        EXPECT_EQ(Run(true), TAttemptEnd::Done);
        EXPECT_EQ(retries, 1);
        EXPECT_NE(sim->StateDump().find(held), std::string::npos) << sim->StateDump();
        ASSERT_EQ(host.Done.size(), 1u);
        EXPECT_EQ(host.Done[0].FirmwareCheck, TFirmwareCheck::Listed);

        prompts.queue(platform::Answer::Yes); // the version is there now
        EXPECT_EQ(Run(true), TAttemptEnd::Done);
        EXPECT_EQ(prompts.texts("yesNo"),
                  QStringList{"Chosen software version already loaded - continue?"});
        EXPECT_NE(sim->StateDump().find(held), std::string::npos) << sim->StateDump();
        EXPECT_EQ(DeviceDirectory(FileTypeFirmware).size(), 1u);
        EXPECT_EQ(Bytes(sim->StoredFile(FileTypeFirmware, 1)), file);
    }
}

// A file larger than the device keeps: the device refuses it at its entry, so the tool tells the
// user before it sends anything.
TEST(DcsimFiles, AnUploadLargerThanTheDeviceKeepsIsRefusedAtItsEntry) {
    for (const std::uint32_t size : {std::uint32_t(ZenthraLargestFile), ZenthraLargestFile + 1u}) {
        dcsim::FileStore files(dcsim::Bytes{4, 0, 0, 0}, 1, 1);
        const std::string entry = '\0' + Entry(size, 3, 0, 1, 0, "Huge");
        EXPECT_EQ(files.Frame(dcsim::Bytes(entry.begin(), entry.end())) ==
                      dcsim::FileStore::Stored::Refused,
                  size > std::uint32_t(ZenthraLargestFile));
    }
}

TEST_F(TransferTrace, AFileLargerThanTheDeviceKeepsIsRefusedBeforeAnythingIsSent) {
    Sim({"--busy", "1"});
    const std::size_t size = std::size_t(ZenthraLargestFile) + 1;
    host.Action = saWriteLang;
    host.Upload = Entry(std::uint32_t(size), 3, 0, 1, 0, "Huge") + Pattern(size - 32, 1);
    EXPECT_EQ(Run(true), TAttemptEnd::Refused);
    ASSERT_EQ(prompts.texts("error").size(), 1);
    EXPECT_TRUE(prompts.texts("error")[0].contains("4 MiB"))
        << prompts.texts("error")[0].toStdString();
    EXPECT_TRUE(Trace().empty());
}

// After the last part the tool reads what the device lists: a device that kept its old firmware
// is told apart from one that lists the file's, and one gone after the last part fails nothing.
TEST_F(TransferTrace, AfterAFirmwareWriteTheDeviceListIsChecked) {
    struct Case {
        std::vector<std::string> Args;
        TFirmwareCheck Check;
    };
    const Case cases[] = {
        {{"--busy", "1", "--firmware", "1.1"}, TFirmwareCheck::Listed},
        {{"--busy", "1", "--firmware", "1.1", "--ignore-writes"}, TFirmwareCheck::NotListed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.back());
        Sim(c.Args);
        host = RecordingHost{};
        host.Action = saWriteFirmware;
        host.Upload = Firmware(2, 0);
        EXPECT_EQ(Run(true), TAttemptEnd::Done);
        ASSERT_EQ(host.Done.size(), 1u);
        EXPECT_EQ(host.Done[0].FirmwareCheck, c.Check);
    }
    const dcsim::Bytes old = sim->Directory(FileTypeFirmware);
    EXPECT_EQ(FirmwareCheckText(TFirmwareCheck::NotListed, Bytes(old)),
              "Zenthra does not list the firmware just written: it lists Zenthra FW V1.1. Write "
              "the firmware again before you dive with it.");
}

// The device goes away at the firmware's last frame, or right after it: the tool has not read what
// it lists, so the write is unchecked (the user is told, no retry writes the file unasked); a
// device that lost the last frame keeps the firmware it had.
TEST_F(TransferTrace, ADeviceGoneAtTheLastFrameLeavesTheFirmwareUnchecked) {
    const std::string file = Firmware(2, 0);
    Sim({"--busy", "1", "--firmware", "1.1"});
    host.Action = saWriteFirmware;
    host.Upload = file;
    ASSERT_EQ(Run(true), TAttemptEnd::Done);
    const std::vector<std::string> clean = Trace();
    std::size_t last = 0;
    for (std::size_t i = 0; i < clean.size(); ++i)
        if (clean[i].rfind("FF D2 02", 0) == 0)
            last = i;
    struct Case {
        const char* Name;
        std::vector<std::string> Fault;
        std::int16_t Held; // the version the device lists then
    };
    const Case cases[] = {
        {"dropped at the last frame",
         {"--drop-connections", "1", "--drop-after", std::to_string(last)},
         0x0101},
        {"gone after the last frame", {"--vanish-after", std::to_string(last + 1)}, 0x0200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> args = {"--busy", "1", "--firmware", "1.1"};
        args.insert(args.end(), c.Fault.begin(), c.Fault.end());
        Sim(args);
        host = RecordingHost{};
        host.Action = saWriteFirmware;
        host.Upload = file;
        EXPECT_EQ(Run(true), TAttemptEnd::Done);
        EXPECT_EQ(retries, 0);
        ASSERT_EQ(host.Done.size(), 1u);
        EXPECT_EQ(host.Done[0].FirmwareCheck, TFirmwareCheck::Unchecked);
        EXPECT_EQ(DeviceDirectory(FileTypeFirmware).at(0).Version, c.Held);
    }
}

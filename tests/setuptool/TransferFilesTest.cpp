// The rules around the setup tool's transfers: active entries, names from the device, the checks
// on uploads and what a broken delete still has to send.

#include "setuptool/transfer/TransferFiles.h"
#include "setuptool/transfer/DeviceInfo.h"

#include <gtest/gtest.h>

namespace {

TFileHeader Named(const char* name, std::int32_t size, std::int32_t checksum, int index) {
    TFileHeader h;
    h.FileType = FileTypePicture;
    h.Name = NameToEntry(std::string(name) + ".bmp");
    h.Size = size;
    h.Checksum = checksum;
    h.Index = std::uint8_t(index);
    return h;
}

std::string Le32(std::uint32_t v) {
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

TEST(TransferFiles, ActiveIndexMarksOnlyAnEntryThatExists) {
    struct Case {
        std::int32_t info;
        int marked; // 1-based, 0 = none
    };
    for (const Case c : {Case{0x00020000, 2}, Case{0x00030000, 3}, Case{0x00040000, 0}, Case{0, 0},
                         Case{std::int32_t(0xFFFF0000), 0}}) {
        SCOPED_TRACE(c.info);
        std::vector<TFileHeader> entries(3);
        entries[0].Default = 1;
        MarkActive(entries, c.info);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(entries[std::size_t(i)].Default, i + 1 == c.marked ? 1 : 0);
    }
}

TEST(TransferFiles, DeviceNamesBecomePlainFileNames) {
    struct Case {
        std::string device, file;
    };
    const std::vector<Case> cases = {
        {"Shark", "Shark"},
        {std::string("Reef\0\0\0\0", 8), "Reef"},
        {"../../etc/passwd", "_._etc_passwd"},
        {"..", "picture"},
        {".hidden", "hidden"},
        {"a\\b/c", "a_b_c"},
        {"tab\there", "tab_here"},
        {"", "picture"},
        {"dots...end. ", "dots.end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        const std::string name = PlainFileName(c.device);
        EXPECT_EQ(name, c.file);
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_EQ(name.find(".."), std::string::npos);
    }
}

TEST(TransferFiles, UploadSizeFieldsAreCheckedBeforeSending) {
    auto entry = [](std::int32_t size, std::uint8_t flag, std::uint8_t type) {
        std::string e = Le32(std::uint32_t(size)) + std::string(28, '\0');
        e[5] = char(flag);
        e[6] = char(type);
        return e;
    };
    auto part = [&](std::int32_t size, std::uint8_t flag = 0) {
        return entry(size, flag, FileTypeFirmware) +
               std::string(std::size_t(std::max(size - 32, 0)), 'x');
    };
    struct Case {
        const char* what;
        TSetupAction action;
        std::string header, picture, upload;
        bool refused;
    };
    const std::string twoParts = part(40, 1) + part(50);
    const std::vector<Case> cases = {
        {"two whole parts", saWriteFirmware, {}, {}, twoParts, false},
        {"part of size 0", saWriteFirmware, {}, {}, part(40, 1) + entry(0, 0, 5), true},
        {"part of negative size", saWriteFirmware, {}, {}, part(40, 1) + entry(-64, 0, 5), true},
        {"part shorter than its entry", saWriteFirmware, {}, {}, entry(16, 0, 5) + "abcd", true},
        {"part count past the end", saWriteFirmware, {}, {}, part(40, 2) + part(50), true},
        {"part past the end", saWriteFirmware, {}, {}, part(40, 1) + entry(90, 0, 5), true},
        {"no entry", saWriteFirmware, {}, {}, "short", true},
        {"language whole", saWriteLang, {}, {}, part(100), false},
        {"language size past the end", saWriteLang, {}, {}, entry(100, 0, 3), true},
        {"language of its entry alone", saWriteLang, {}, {}, entry(32, 0, 3), true},
        {"firmware part of its entry alone", saWriteFirmware, {}, {}, part(40, 1) + part(32), true},
        {"picture whole", saWritePic, entry(2592, 0xFF, 4), std::string(2560, 'p'), {}, false},
        {"picture short", saWritePic, entry(2592, 0xFF, 4), std::string(2559, 'p'), {}, true},
        {"reading needs no upload", saReadPicDir, {}, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDeviceInfo info;
        info.Header = c.header;
        info.Picture = c.picture;
        info.Upload = c.upload;
        EXPECT_EQ(CheckUpload(c.action, info).has_value(), c.refused);
    }
}

// A delete retried after its deletes may have gone out: the fresh directory, set against the list
// before the delete less the deletes sent first, tells what is still to send, and where.
TEST(TransferFiles, ARetriedDeleteSendsOnlyWhatTheDirectoryStillHolds) {
    const TFileHeader logo = Named("Logo", 2592, 0, 1), reef = Named("Reef", 2592, 0, 2),
                      kelp = Named("Kelp", 2592, 0, 3), twin = Named("Kelp", 2592, 0, 4),
                      other = Named("Wreck", 2592, 0, 2);
    const std::vector<TFileHeader> before = {logo, reef, kelp, twin};
    struct Case {
        const char* what;
        std::vector<TFileHeader> sent, directory;
        std::optional<std::vector<int>> rest; // indexes still to delete; none: no index is safe
    };
    const std::vector<Case> cases = {
        {"nothing done yet", {twin, reef}, before, std::vector<int>{4, 2}},
        {"the first done", {twin, reef}, {logo, reef, kelp}, std::vector<int>{2}},
        {"all done", {twin, reef}, {logo, kelp}, std::vector<int>{}},
        // The other Kelp at the deleted one's index is no reason to delete again.
        {"one of two of a name done", {kelp}, {logo, reef, twin}, std::vector<int>{}},
        {"one of two of a name not done", {kelp}, before, std::vector<int>{3}},
        {"the device renumbered a later one",
         {reef, twin},
         {logo, kelp, twin},
         std::vector<int>{3}},
        {"the device holds something else", {reef}, {logo, other, kelp, twin}, std::nullopt},
        {"the list does not hold it there", {Named("Reef", 2592, 0, 3)}, before, std::nullopt},
        {"the list is empty", {reef}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rest = StillToDelete(c.sent, before, c.directory);
        ASSERT_EQ(rest.has_value(), c.rest.has_value());
        if (!rest)
            continue;
        std::vector<int> indexes;
        for (const TFileHeader& e : *rest)
            indexes.push_back(e.Index);
        EXPECT_EQ(indexes, *c.rest);
    }
}

// An index is one byte: a directory of more entries than it can name is read up to the last one
// it names, and the rest are counted; a shorter one passes as it is.
TEST(TransferFiles, ADirectoryIsReadUpToTheLastEntryAnIndexNames) {
    for (const std::size_t count :
         {std::size_t(0), std::size_t(254), std::size_t(255), std::size_t(256), std::size_t(300)}) {
        SCOPED_TRACE(count);
        std::string answer = Le32(std::uint32_t(4 + 32 * count));
        for (std::size_t i = 0; i < count; ++i)
            answer += Named(("P" + std::to_string(i)).c_str(), 2592, int(i), 0).BuildEntry();
        std::size_t unnamed = 99;
        const std::string part = IndexedPart(answer, unnamed);
        std::string error;
        const auto entries = ReadDirectoryEntries(part, error);
        ASSERT_TRUE(entries) << error;
        const std::size_t named = std::min(count, MaxIndexedEntries);
        ASSERT_EQ(entries->size(), named);
        EXPECT_EQ(unnamed, count - named);
        EXPECT_EQ(part, answer.substr(0, 4 + 32 * named).replace(0, 4, Le32(4 + 32 * named)));
        if (named > 0) {
            EXPECT_EQ(entries->back().Index, named);
            EXPECT_EQ(entries->back().NameText(), "P" + std::to_string(named - 1));
        }
    }
    // An answer that does not fit its bytes is left for the reader to refuse.
    std::size_t unnamed = 99;
    EXPECT_EQ(IndexedPart(Le32(4 + 32), unnamed), Le32(4 + 32));
    EXPECT_EQ(unnamed, 0u);
}

// A picture or language is not written to a directory that already holds as many entries of its
// type as an index can name: the device would store it where no index reaches it.
TEST(TransferFiles, AWriteToAFullDirectoryIsRefused) {
    struct Case {
        TSetupAction action;
        std::uint8_t type;
        std::size_t held;
        bool refused;
    };
    for (const Case c : {Case{saWritePic, FileTypePicture, 254, false},
                         Case{saWritePic, FileTypePicture, 255, true},
                         Case{saWritePic, FileTypePicture, 256, true},
                         Case{saWriteLang, FileTypeLanguage, 255, true},
                         Case{saWriteLang, FileTypeLanguage, 254, false},
                         Case{saWriteFirmware, FileTypeFirmware, 255, false},
                         Case{saWritePic, FileTypeLanguage, 255, false}}) {
        SCOPED_TRACE(std::to_string(c.action) + " " + std::to_string(c.held));
        std::vector<TFileHeader> held(c.held);
        for (TFileHeader& e : held)
            e.FileType = c.type;
        const auto refusal = FullDirectoryText(c.action, held);
        ASSERT_EQ(refusal.has_value(), c.refused);
        if (refusal)
            EXPECT_NE(refusal->find("255"), std::string::npos) << *refusal;
    }
    // A directory read names at most 255 entries and counts those beyond.
    std::vector<TFileHeader> read(255);
    for (TFileHeader& e : read)
        e.FileType = FileTypeLanguage;
    const auto refusal = FullDirectoryText(saWriteLang, read, 3);
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("holds 258 languages"), std::string::npos) << *refusal;
}

// An upload is found stored only as the one entry after what the device held before it; a file
// of its name anywhere else, or any other change, is another writer's and proves nothing.
TEST(TransferFiles, AnUploadIsFoundOnlyAfterWhatTheDeviceHeldBeforeIt) {
    const TFileHeader a = Named("A", 2592, 0, 1), b = Named("B", 2592, 0, 2);
    const TFileHeader upload = Named("pat4", 2592, 0, 255);
    const TFileHeader otherSize = Named("pat4", 2000, 0, 3);
    struct Case {
        const char* name;
        std::vector<TFileHeader> directory;
        TUploadFound found;
    };
    const std::vector<Case> cases = {
        {"as before", {a, b}, TUploadFound::NotStored},
        {"the upload after it", {a, b, upload}, TUploadFound::Stored},
        {"another file of its name too", {a, b, upload, upload}, TUploadFound::Other},
        {"B deleted, the upload after it", {a, upload}, TUploadFound::Other},
        {"another size of its name", {a, b, otherSize}, TUploadFound::Other},
        {"another file after it", {a, b, Named("X", 2592, 0, 3)}, TUploadFound::Other},
        {"emptied", {}, TUploadFound::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindUpload(upload, {a, b}, c.directory), c.found);
    }
}

TEST(TransferFiles, DirectoryEntriesCarryTheirChecksums) {
    std::string answer = Le32(4 + 32) + Le32(2592) + std::string(6, '\0') + "\x02\x01" +
                         std::string(16, 'N') + Le32(0xCAFE);
    std::string error;
    auto entries = ReadDirectoryEntries(answer, error);
    ASSERT_TRUE(entries) << error;
    EXPECT_EQ((*entries)[0].Checksum, 0xCAFE);
    EXPECT_EQ((*entries)[0].Version, 0x0102);
    answer.pop_back();
    EXPECT_FALSE(ReadDirectoryEntries(answer, error));
}

// A firmware entry of `size` bytes: `flag` at byte 5, version 1.9, name "Zenthra FW", a checksum.
std::string FirmwareEntry(std::uint32_t size, int flag, int minor = 9) {
    std::string e = Le32(size) + std::string(28, '\0');
    e[5] = char(flag);
    e[6] = char(FileTypeFirmware);
    e[10] = char(minor);
    e[11] = char(1);
    e.replace(12, 10, "Zenthra FW");
    e.replace(28, 4, Le32(0x5A5A));
    return e;
}

// The device lists the file's firmware only with the file's first entry, by the size of that part
// or of the whole file: a part of it listed alone under the same name and version is not it.
TEST(TransferFiles, AFirmwareIsListedByItsFirstEntryAndItsSize) {
    const std::string file = FirmwareEntry(1532, 2) + std::string(1500, 'a') +
                             FirmwareEntry(1032, 0) + std::string(1000, 'b') +
                             FirmwareEntry(1532, 0) + std::string(1500, 'c');
    struct Case {
        const char* Name;
        std::string Listed; // the directory's first entry; none when empty
        bool Lists;
    };
    const Case cases[] = {
        {"its first part", FirmwareEntry(1532, 2), true},
        {"the whole file", FirmwareEntry(std::uint32_t(file.size()), 0xFF), true},
        {"its second part alone", FirmwareEntry(1032, 0), false},
        {"another version", FirmwareEntry(1532, 2, 8), false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string directory = Le32(std::uint32_t(4 + c.Listed.size())) + c.Listed;
        EXPECT_EQ(ListsFirmware(directory, file), c.Lists);
    }
}

// After a write the user is told what the device lists; anything but the file's firmware warns.
TEST(TransferFiles, WhatTheUserIsToldAfterAFirmwareWrite) {
    const std::string old = Le32(4 + 32) + FirmwareEntry(1532, 2, 1);
    EXPECT_EQ(FirmwareCheckText(TFirmwareCheck::Listed, old), "Firmware loading has finished.");
    EXPECT_EQ(FirmwareCheckText(TFirmwareCheck::NotListed, old),
              "Zenthra does not list the firmware just written: it lists Zenthra FW V1.1. Write "
              "the firmware again before you dive with it.");
    EXPECT_EQ(FirmwareCheckText(TFirmwareCheck::NotListed, Le32(4)),
              "Zenthra does not list the firmware just written: it lists no firmware. Write the "
              "firmware again before you dive with it.");
    EXPECT_EQ(FirmwareCheckText(TFirmwareCheck::Unchecked, {}),
              "Zenthra went away before it listed the firmware just written. Write the firmware "
              "again before you dive with it.");
}

} // namespace

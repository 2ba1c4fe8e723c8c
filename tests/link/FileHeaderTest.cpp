// The dive computer's directory entries, directory answer and pictures, with the reads that
// must refuse what does not fit.

#include "link/files/FileHeader.h"

#include <gtest/gtest.h>

namespace {

// Builds one 32-byte directory entry through BuildEntry, so the directory and stored-picture tests
// use the same layout as the code under test; the name is zero-padded before its bytes are copied
// in.
std::string Entry(std::uint32_t size, std::uint8_t type, std::string_view name) {
    TFileHeader h;
    h.Size = std::int32_t(size);
    h.FileType = type;
    h.UserFlag = 0xFF;
    h.Name.fill('\0');
    std::copy(name.begin(), name.end(), h.Name.begin());
    return h.BuildEntry();
}

// Four bytes, least significant first: 2592 (0x0A20) gives 20 0A 00 00.
std::string Le32(std::uint32_t v) {
    return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
}

TEST(FileHeader, ANewHeaderHasABlankName) {
    const TFileHeader h;
    EXPECT_EQ(h.NameText(), std::string(16, ' '));
    EXPECT_EQ(h.Index, 0);
    EXPECT_TRUE(h.Image.empty());
}

// Entry layout: bytes 0 to 3 hold the size, 4 Default, 5 UserFlag, 6 FileType (a picture is 4), 7
// Reserved7, 8 and 9 Reserved8 low byte first, 10 and 11 the version minor first, 12 to 27 the
// name, 28 to 31 the checksum.
TEST(FileHeader, EntryLayout) {
    TFileHeader h;
    h.Size = 2592;
    h.Default = 1;
    h.UserFlag = 0xFF;
    h.FileType = FileTypePicture;
    h.Reserved7 = 0xFF;
    h.Reserved8 = std::int16_t(0xFF00);
    h.Version = 0x0102;
    h.Checksum = 0x11223344;
    h.Name = NameToEntry("Reef.bmp");
    const std::string e = h.BuildEntry();
    ASSERT_EQ(e.size(), 32u);
    EXPECT_EQ(e.substr(0, 4), Le32(2592));
    EXPECT_EQ(std::uint8_t(e[4]), 1);
    EXPECT_EQ(std::uint8_t(e[5]), 0xFF);
    EXPECT_EQ(std::uint8_t(e[6]), 4);
    EXPECT_EQ(std::uint8_t(e[7]), 0xFF);
    EXPECT_EQ(std::uint8_t(e[8]), 0x00);
    EXPECT_EQ(std::uint8_t(e[9]), 0xFF);
    EXPECT_EQ(std::uint8_t(e[10]), 0x02); // minor
    EXPECT_EQ(std::uint8_t(e[11]), 0x01);
    // NameToEntry drops the ".bmp" extension and pads the rest with zero bytes.
    EXPECT_EQ(e.substr(12, 16), std::string("Reef") + std::string(12, '\0'));
    EXPECT_EQ(e.substr(28, 4), Le32(0x11223344));

    // ReadEntry leaves the preset checksum alone and refuses anything shorter than 32 bytes.
    TFileHeader read;
    read.Checksum = 7;
    ASSERT_TRUE(read.ReadEntry(e));
    EXPECT_EQ(read.Size, 2592);
    EXPECT_EQ(read.UserFlag, 0xFF);
    EXPECT_EQ(read.FileType, 4);
    EXPECT_EQ(read.NameText(), "Reef");
    EXPECT_EQ(read.Checksum, 7); // not taken from the entry
    EXPECT_FALSE(read.ReadEntry(e.substr(0, 31)));
}

TEST(FileHeader, TheLanguageDirectoryOfThreeEntries) {
    // The answer opens with a length that counts its own four bytes: 4 + 3 * 32 = 100. A name with
    // multi-byte characters comes back byte for byte.
    const std::string answer = Le32(4 + 3 * 32) + Entry(1000, 3, "English") +
                               Entry(1000, 3, "Deutsch") +
                               Entry(1000, 3,
                                     "Fran\xC3\xA7"
                                     "ais");
    std::string error;
    const auto dir = ReadDirectory(answer, error);
    ASSERT_TRUE(dir) << error;
    ASSERT_EQ(dir->size(), 3u);
    EXPECT_EQ((*dir)[0].NameText(), "English");
    EXPECT_EQ((*dir)[2].NameText(), "Fran\xC3\xA7"
                                    "ais");
    // Index counts from 1 and Position from 0, so the third entry has 3 and 2.
    EXPECT_EQ((*dir)[2].Index, 3);
    EXPECT_EQ((*dir)[2].Position, 2);
}

// Each malformed answer must fail and leave a non-empty error; a length of exactly 4 is a valid
// empty directory.
TEST(FileHeader, DirectoryAnswersThatDoNotFitAreRefused) {
    const std::string one = Entry(1000, 3, "English");
    struct Case {
        const char* name;
        std::string answer;
    } cases[] = {
        {"length beyond the bytes received", Le32(4 + 2 * 32) + one},
        {"shorter than the length field", std::string("\x24\0", 2)},
        {"ends inside an entry", Le32(4 + 16) + one},
        {"length below its own field", Le32(2) + one},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadDirectory(c.answer, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    std::string error;
    const auto empty = ReadDirectory(Le32(4), error);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());

    // A negative length is said as read.
    EXPECT_FALSE(ReadDirectory(Le32(0xFFFFFFFF) + one, error));
    // 0xFFFFFFFF is read as a signed length, so the message shows -1.
    EXPECT_NE(error.find("length -1 "), std::string::npos) << error;
}

TEST(FileHeader, IdsAndTheInfoAnswer) {
    // An id is 0xFF, the type, then the index; a directory selector puts 0xFF where the index
    // goes. The info bytes 99 00 03 00 give active index 3, and fewer than four bytes give none.
    EXPECT_EQ(FileId(FileTypePicture, 2), (std::array<std::uint8_t, 3>{0xFF, 4, 2}));
    EXPECT_EQ(DirectorySelector(FileTypeLanguage), (std::array<std::uint8_t, 3>{0xFF, 3, 0xFF}));
    EXPECT_EQ(ActiveIndexOfInfo(Le32(0x00030099)), 3);
    EXPECT_FALSE(ActiveIndexOfInfo("\x01\x02\x03"));
}

// The four grey levels map both ways, and any colour outside them becomes pixel 3.
TEST(FileHeader, PixelsAndColours) {
    struct Case {
        std::uint8_t pixel;
        std::uint32_t color;
    } cases[] = {{0, 0x000000}, {1, 0x404040}, {2, 0xA4A0A0}, {3, 0xC0DCC0}};
    for (const Case& c : cases) {
        EXPECT_EQ(PixelToColor(c.pixel), c.color);
        EXPECT_EQ(ColorToPixel(c.color), c.pixel);
    }
    EXPECT_EQ(ColorToPixel(0x404041), 3); // anything else is the lightest
}

// Two bits per pixel with the leftmost pixel in the high bits: 0x1B gives 0, 1, 2, 3, and a last
// byte of 0xC0 puts 3 in the fourth pixel from the end. Data or pixels of the wrong length are
// refused in both directions.
TEST(FileHeader, PicturesRoundTripLeftmostPixelHigh) {
    std::string data(PictureBytes, '\0');
    data[0] = char(0x1B); // 00 01 10 11
    data[PictureBytes - 1] = char(0xC0);
    const auto pixels = DecodePicture(data);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->size(), std::size_t(PictureWidth * PictureHeight));
    EXPECT_EQ((*pixels)[0], 0);
    EXPECT_EQ((*pixels)[1], 1);
    EXPECT_EQ((*pixels)[2], 2);
    EXPECT_EQ((*pixels)[3], 3);
    EXPECT_EQ((*pixels)[pixels->size() - 4], 3);
    EXPECT_EQ(EncodePicture(*pixels), data);
    EXPECT_FALSE(DecodePicture(data.substr(1)));
    EXPECT_FALSE(EncodePicture(std::vector<std::uint8_t>(10)));
}

// A stored picture is its 32-byte entry followed by the data. A size one byte past the data, or a
// file that holds fewer bytes than a picture needs, fails.
TEST(FileHeader, StoredPicturesThatDoNotFitAreRefused) {
    const std::string data(PictureBytes, '\x55');
    struct Case {
        const char* name;
        std::string file;
        bool ok;
    } cases[] = {
        {"whole", Entry(2592, 4, "Reef") + data, true},
        {"under 32 bytes", Entry(2592, 4, "Reef").substr(0, 20), false},
        {"size past the end", Entry(2593, 4, "Reef") + data, false},
        {"shorter than the format", Entry(1000, 4, "Reef") + data.substr(0, 968), false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto pixels = ReadStoredPicture(c.file, error);
        EXPECT_EQ(bool(pixels), c.ok) << c.name << ": " << error;
    }
}

// A name is cut at 16 bytes after the extension is dropped; a bare extension or "ab" gives sixteen
// zero bytes.
TEST(FileHeader, NamesFromShownFileNames) {
    struct Case {
        std::string shown, entry;
    } cases[] = {
        {"Reef.bmp", std::string("Reef") + std::string(12, '\0')},
        {"A very long picture name.bmp", "A very long pict"},
        {".bmp", std::string(16, '\0')},
        {"ab", std::string(16, '\0')},
    };
    for (const Case& c : cases) {
        const auto name = NameToEntry(c.shown);
        EXPECT_EQ(std::string(name.begin(), name.end()), c.entry) << c.shown;
    }
}

// CopyFrom copies the fields and the image and sets Index to the given position plus one; copying
// a header onto itself only renumbers it.
TEST(FileHeader, CopyFromRenumbers) {
    TFileHeader a;
    a.Size = 5;
    a.Image = {1, 2};
    TFileHeader b;
    b.CopyFrom(a, 4);
    EXPECT_EQ(b.Size, 5);
    EXPECT_EQ(b.Index, 5);
    EXPECT_EQ(b.Image, a.Image);
    b.CopyFrom(b, 0);
    EXPECT_EQ(b.Index, 1);
    EXPECT_EQ(b.Size, 5);
}

} // namespace

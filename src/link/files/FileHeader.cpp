/*
 * Turns the 32-byte directory entries of stored dive computer files into TFileHeader values and
 * back, and converts picture data between packed bytes and pixel values. ReadDirectory cuts a
 * directory answer into entries and numbers them; ReadStoredPicture reads a file's own leading
 * entry, checks its size, then hands the bytes that follow to DecodePicture. Integers on the wire
 * are little-endian: U32 reads them and Put writes them. Every reader checks the byte count first
 * and returns nullopt or false rather than read past the input.
 */
#include "link/files/FileHeader.h"

#include <algorithm>
#include <cstring>

namespace {

// The caller must make sure four bytes exist at `at`; the first byte is the lowest.
std::uint32_t U32(std::string_view b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

// Writes the low `bytes` bytes of v, lowest first; `out` must already reach at + bytes.
void Put(std::string& out, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

constexpr std::uint32_t Colors[4] = {0x000000, 0x404040, 0xA4A0A0, 0xC0DCC0};

} // namespace

TFileHeader::TFileHeader() {
    Name.fill(' ');
}

// Only offsets 0, 5, 6 and 12 to 27 are read, so Default, Reserved7, Reserved8, Version and
// Checksum keep their earlier values.
bool TFileHeader::ReadEntry(std::string_view entry) {
    if (entry.size() < FileEntrySize)
        return false;
    Size = std::int32_t(U32(entry, 0));
    UserFlag = std::uint8_t(entry[5]);
    FileType = std::uint8_t(entry[6]);
    std::copy_n(entry.data() + 12, Name.size(), Name.begin());
    return true;
}

// Writes every field, including those ReadEntry skips, so a read header keeps those from whatever
// the object held before.
std::string TFileHeader::BuildEntry() const {
    std::string e(FileEntrySize, '\0');
    Put(e, 0, std::uint32_t(Size), 4);
    e[4] = char(Default);
    e[5] = char(UserFlag);
    e[6] = char(FileType);
    e[7] = char(Reserved7);
    Put(e, 8, std::uint16_t(Reserved8), 2);
    Put(e, 10, std::uint16_t(Version), 2);
    std::copy(Name.begin(), Name.end(), e.begin() + 12);
    Put(e, 28, std::uint32_t(Checksum), 4);
    return e;
}

// Position is not copied, and the index is set even when source is this object.
void TFileHeader::CopyFrom(const TFileHeader& source, int position) {
    if (&source != this) {
        Size = source.Size;
        Reserved8 = source.Reserved8;
        FileType = source.FileType;
        UserFlag = source.UserFlag;
        Default = source.Default;
        Reserved7 = source.Reserved7;
        Version = source.Version;
        Checksum = source.Checksum;
        Name = source.Name;
        Image = source.Image;
    }
    Index = std::uint8_t(position + 1);
}

// With no NUL, all 16 characters are returned.
std::string TFileHeader::NameText() const {
    const auto end = std::find(Name.begin(), Name.end(), '\0');
    return std::string(Name.begin(), end);
}

std::optional<std::vector<TFileHeader>> ReadDirectory(std::string_view answer, std::string& error) {
    if (answer.size() < 4) {
        error = "The directory answer is shorter than its length field.";
        return std::nullopt;
    }
    // Read as signed so that a top bit set gives a negative length, which the next check refuses.
    const std::int64_t length = std::int32_t(U32(answer, 0)); // signed, as the device sends it
    if (length < 4 || length > std::int64_t(answer.size())) {
        error = "The directory length " + std::to_string(length) + " lies beyond the " +
                std::to_string(answer.size()) + " bytes received.";
        return std::nullopt;
    }
    if (std::size_t(length - 4) % FileEntrySize != 0) {
        error = "The directory ends inside an entry.";
        return std::nullopt;
    }
    // For example, a length of 68 gives (68 - 4) / 32 = 2 entries.
    const std::size_t count = std::size_t(length - 4) / FileEntrySize;
    // Keeps i + 1 within one byte when it becomes Index below.
    if (count > MaxIndexedEntries) {
        error = "The directory holds more entries than an index can name.";
        return std::nullopt;
    }
    std::vector<TFileHeader> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The return value can be ignored here: the length check guarantees a full 32 bytes for
        // each entry.
        entries[i].ReadEntry(answer.substr(4 + i * FileEntrySize, FileEntrySize));
        entries[i].Index = std::uint8_t(i + 1);
        entries[i].Position = std::uint8_t(i);
    }
    return entries;
}

std::array<std::uint8_t, 3> FileId(std::uint8_t fileType, std::uint8_t index) {
    return {0xFF, fileType, index};
}

std::array<std::uint8_t, 3> DirectorySelector(std::uint8_t fileType) {
    return {0xFF, fileType, 0xFF};
}

std::optional<int> ActiveIndexOfInfo(std::string_view answer) {
    if (answer.size() < 4)
        return std::nullopt;
    // The upper 16 bits of the little-endian word, that is, bytes 2 and 3.
    return int((U32(answer, 0) >> 16) & 0xFFFF);
}

std::uint32_t PixelToColor(std::uint8_t pixel) {
    return Colors[pixel & 3];
}

// Only the first three colours are matched; any other colour becomes pixel 3.
std::uint8_t ColorToPixel(std::uint32_t color) {
    for (std::uint8_t p = 0; p < 3; ++p)
        if (color == Colors[p])
            return p;
    return 3;
}

// Bytes beyond PictureBytes are ignored. For example, the byte 0xE4 (binary 11 10 01 00) gives the
// pixels 3, 2, 1, 0.
std::optional<std::vector<std::uint8_t>> DecodePicture(std::string_view data) {
    if (data.size() < PictureBytes)
        return std::nullopt;
    std::vector<std::uint8_t> pixels(PictureBytes * 4);
    for (std::size_t i = 0; i < PictureBytes; ++i)
        for (int k = 0; k < 4; ++k) // leftmost pixel in bits 7-6
            pixels[i * 4 + std::size_t(k)] =
                std::uint8_t((std::uint8_t(data[i]) >> (6 - 2 * k)) & 3);
    return pixels;
}

std::optional<std::string> EncodePicture(const std::vector<std::uint8_t>& pixels) {
    if (pixels.size() != PictureBytes * 4)
        return std::nullopt;
    std::string data(PictureBytes, '\0');
    for (std::size_t i = 0; i < PictureBytes; ++i) {
        std::uint8_t b = 0;
        // Each value is masked to two bits, so a value of 7 is stored as 3.
        for (int k = 0; k < 4; ++k)
            b = std::uint8_t(b | (pixels[i * 4 + std::size_t(k)] & 3) << (6 - 2 * k));
        data[i] = char(b);
    }
    return data;
}

std::optional<std::vector<std::uint8_t>> ReadStoredPicture(std::string_view file,
                                                           std::string& error) {
    TFileHeader header;
    if (!header.ReadEntry(file)) {
        error = "The stored file is shorter than its 32-byte entry.";
        return std::nullopt;
    }
    // Size counts the whole file, entry included, so it must fit within the bytes received.
    if (header.Size < 0 || std::size_t(header.Size) > file.size()) {
        error = "The stored file's size lies past its end.";
        return std::nullopt;
    }
    // The file must hold the 32-byte entry plus 2560 picture bytes, 2592 bytes in all.
    if (std::size_t(header.Size) < FileEntrySize + PictureBytes) {
        error = "The stored picture is shorter than its format.";
        return std::nullopt;
    }
    return DecodePicture(file.substr(FileEntrySize, PictureBytes));
}

std::array<char, 16> NameToEntry(std::string_view shownName) {
    std::array<char, 16> name{};
    // For example, "logo.bmp" keeps 4 characters ("logo"); a name of four characters or fewer
    // leaves the whole entry NUL; longer names are cut to 16.
    const std::size_t keep = shownName.size() > 4 ? shownName.size() - 4 : 0;
    std::memcpy(name.data(), shownName.data(), std::min(keep, name.size()));
    return name;
}

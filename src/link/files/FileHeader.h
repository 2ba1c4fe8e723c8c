#pragma once
// One entry of a dive computer's file directory (pictures, languages, firmware). Every stored
// file begins with such a 32-byte entry; the directory answer is a length and a run of them.
// Reads check lengths against the bytes present and refuse what does not fit.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t FileEntrySize = 32;
inline constexpr int PictureWidth = 128, PictureHeight = 80;
inline constexpr std::size_t PictureBytes = PictureWidth * PictureHeight / 4; // 2 bits a pixel
inline constexpr std::uint8_t FileTypeLanguage = 3, FileTypePicture = 4, FileTypeFirmware = 5;
// An index is one byte, and 0 names no entry: the most entries of one type a directory can name.
inline constexpr std::size_t MaxIndexedEntries = 255;

class TFileHeader {
public:
    // Size, flags and type 0, the name 16 blanks, index 0, no picture.
    TFileHeader();

    // Takes size, user flag, file type and name from a 32-byte entry; other fields stay.
    // False (nothing taken) when fewer than 32 bytes are given.
    bool ReadEntry(std::string_view entry);
    // The 32-byte entry of this header.
    std::string BuildEntry() const;
    // Copies the entry fields and picture of `source`; the index becomes position + 1.
    void CopyFrom(const TFileHeader& source, int position);

    std::int32_t Size = 0;
    std::int16_t Reserved8 = 0;
    std::uint8_t FileType = 0;
    std::uint8_t UserFlag = 0;
    std::uint8_t Default = 0;
    std::uint8_t Reserved7 = 0;
    std::int16_t Version = 0;
    std::int32_t Checksum = 0;
    std::array<char, 16> Name{};
    std::uint8_t Index = 0;    // 1-based place in the directory
    std::uint8_t Position = 0; // 0-based place in the directory
    // The decoded preview of a picture file, one pixel value 0-3 a pixel; empty when none.
    std::vector<std::uint8_t> Image;

    // The name as text: up to the first NUL, trailing blanks kept.
    std::string NameText() const;
};

// The directory answer: int32 total length (its 4 bytes included), then entries. Indexes are
// set from 1. Refused (nullopt, with `error` set) when the length is below 4, runs past the bytes
// received, or leaves a part entry.
std::optional<std::vector<TFileHeader>> ReadDirectory(std::string_view answer, std::string& error);

// File id on the wire: 0xFF, type, index; the directory selector: 0xFF, type, 0xFF.
std::array<std::uint8_t, 3> FileId(std::uint8_t fileType, std::uint8_t index);
std::array<std::uint8_t, 3> DirectorySelector(std::uint8_t fileType);
// The 1-based active index of the info answer (bits 16 and up); nullopt under 4 bytes.
std::optional<int> ActiveIndexOfInfo(std::string_view answer);

// Pixel values and their screen colours (0x00BBGGRR).
std::uint32_t PixelToColor(std::uint8_t pixel);
std::uint8_t ColorToPixel(std::uint32_t color);
// A picture's 2560 data bytes to 128 x 80 pixel values; nullopt when fewer bytes are given.
std::optional<std::vector<std::uint8_t>> DecodePicture(std::string_view data);
// 128 x 80 pixel values to the 2560 data bytes; nullopt for another pixel count.
std::optional<std::string> EncodePicture(const std::vector<std::uint8_t>& pixels);
// A stored picture (entry and data) to its pixels, refusing a file shorter than its format or
// a size past the file's end.
std::optional<std::vector<std::uint8_t>> ReadStoredPicture(std::string_view file,
                                                           std::string& error);

// The 16-byte entry name of a picture from its shown file name (the last four characters, the
// extension, dropped; NUL-padded).
std::array<char, 16> NameToEntry(std::string_view shownName);

/*
 * Reads language and firmware files chosen on the PC and checks their 32-byte entries before
 * anything is sent. ReadChosenFile gets the bytes through the shared regular-file reader. The two
 * Fault functions then walk the entries and their size fields. DescribeImportedFile takes the
 * shown fields from the first entry. Multi-byte fields are little-endian and read by U32.
 */
#include "setuptool/main/SetupFileImport.h"

#include "link/files/FileHeader.h"
#include "models/AnswerLength.h"
#include "platform/fileread/RegularFile.h"

#include <QFileInfo>

namespace {

// Assembles four bytes little-endian, with the byte at `at` as the lowest. Example: bytes 10 00 00
// 00 give 16. The caller must have checked that at + 4 lies within b.
std::uint32_t U32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= std::uint32_t(std::uint8_t(b[at + i])) << (8 * i);
    return v;
}

// A size field as the device reads it: signed, so a broken one shows as what it says (-1).
std::int64_t SizeField(std::string_view b, std::size_t at) {
    // Reinterpreting the field as int32 makes an all-ones field read as -1 rather than 4294967295.
    // Messages then show the value the device would see, and a negative size never equals a
    // length.
    return std::int32_t(U32(b, at));
}

} // namespace

std::optional<TChosenFileRefusal> ReadChosenFile(const QString& path, std::string& bytes) {
    using platform::fileread::ReadOutcome;
    const platform::fileread::TFileBytes read =
        platform::fileread::ReadRegularFile(path, ZenthraLargestFile);
    // Only Missing and Failed fall through to the refusal with Unreadable true. TooLarge and
    // NotRegular are refused with Unreadable false.
    switch (read.Outcome) {
    case ReadOutcome::Read:
        bytes.assign(read.Bytes.constData(), std::size_t(read.Bytes.size()));
        return std::nullopt;
    case ReadOutcome::TooLarge:
        return TChosenFileRefusal{
            false, QStringLiteral("'%1' is larger than the 4 MiB a Zenthra keeps.").arg(path)};
    case ReadOutcome::NotRegular:
        return TChosenFileRefusal{false, QStringLiteral("'%1' is %2.").arg(path, read.Error)};
    case ReadOutcome::Missing:
    case ReadOutcome::Failed:
        break;
    }
    return TChosenFileRefusal{true,
                              QStringLiteral("'%1' cannot be read: %2.").arg(path, read.Error)};
}

std::optional<QString> LanguageFileFault(std::string_view bytes) {
    // The length is checked first, so byte 6 and the size field are read only inside a whole
    // entry.
    if (bytes.size() < FileEntrySize)
        return QStringLiteral("The file is shorter than its 32-byte entry.");
    if (std::uint8_t(bytes[6]) != FileTypeLanguage)
        return QStringLiteral("The file is of type %1, not a language.")
            .arg(std::uint8_t(bytes[6]));
    const std::int64_t size = SizeField(bytes, 0);
    if (size != std::int64_t(bytes.size()))
        return QStringLiteral("Its size field (%1) is not its length (%2 bytes).")
            .arg(size)
            .arg(bytes.size());
    // A Zenthra stores no file without content and lists nothing for it.
    if (bytes.size() == FileEntrySize)
        return QStringLiteral("The file holds its 32-byte entry and no content.");
    return std::nullopt;
}

std::optional<QString> FirmwareFileFault(std::string_view bytes) {
    if (bytes.size() < FileEntrySize)
        return QStringLiteral("The file is shorter than its 32-byte entry.");
    if (std::uint8_t(bytes[6]) != FileTypeFirmware)
        return QStringLiteral("The file is of type %1, not firmware.").arg(std::uint8_t(bytes[6]));
    // Byte 5 of the first entry holds the part count minus one, so 0 means a single part.
    const int parts = std::uint8_t(bytes[5]) + 1;
    std::size_t at = 0;
    for (int k = 1; k <= parts; ++k) {
        // Written as a subtraction so the check cannot overflow. at never passes the length,
        // because each step adds a size already checked against what is left.
        if (bytes.size() - at < FileEntrySize)
            return QStringLiteral("The file ends before part %1 of %2.").arg(k).arg(parts);
        if (std::uint8_t(bytes[at + 6]) != FileTypeFirmware)
            return QStringLiteral("Part %1 is of type %2, not firmware.")
                .arg(k)
                .arg(std::uint8_t(bytes[at + 6]));
        const std::int64_t size = SizeField(bytes, at);
        // A size under one entry would not move past the next header, and a size over the
        // remainder would walk off the end. Example: in a 100-byte file whose first part says 40,
        // part 2 is checked against the 60 bytes left.
        if (size < std::int64_t(FileEntrySize) || size > std::int64_t(bytes.size() - at))
            return QStringLiteral("Part %1 has a size of %2 bytes; %3 are left.")
                .arg(k)
                .arg(size)
                .arg(bytes.size() - at);
        if (size == std::int64_t(FileEntrySize))
            return QStringLiteral("Part %1 holds its 32-byte entry and no content.").arg(k);
        at += std::size_t(size);
    }
    // Bytes left after the last named part are refused too, so the parts must cover the file
    // exactly.
    if (at != bytes.size())
        return QStringLiteral("The %1 parts hold %2 bytes; the file has %3.")
            .arg(parts)
            .arg(at)
            .arg(bytes.size());
    return std::nullopt;
}

TImportedFile DescribeImportedFile(std::string bytes, const QString& path, bool language) {
    TImportedFile f;
    f.Name = QFileInfo(path).fileName();
    f.Size = QString::number(bytes.size()) + " Bytes";
    // A buffer shorter than one entry leaves Version, Description and Checksum empty, and Parts at
    // 1.
    if (bytes.size() >= FileEntrySize) {
        f.Version =
            QStringLiteral("V%1.%2").arg(std::uint8_t(bytes[11])).arg(std::uint8_t(bytes[10]));
        // The description is the 16 bytes at offset 12, cut at the first NUL. With no NUL, find
        // returns npos and substr keeps all 16 bytes.
        std::string_view name(bytes.data() + 12, 16);
        name = name.substr(0, name.find('\0'));
        f.Description = language ? QString::fromUtf8(name.data(), qsizetype(name.size()))
                                 : QString::fromLatin1(name.data(), qsizetype(name.size()));
        // Padded to at least four hex digits: 0x1F shows as 001F, while larger checksums show all
        // their digits.
        f.Checksum = QStringLiteral("%1").arg(U32(bytes, 28), 4, 16, QLatin1Char('0')).toUpper();
        // Parts stays 1 for languages and for any file whose type byte is not firmware.
        if (!language && std::uint8_t(bytes[6]) == FileTypeFirmware)
            f.Parts = std::uint8_t(bytes[5]) + 1;
    }
    f.Bytes = std::move(bytes);
    return f;
}

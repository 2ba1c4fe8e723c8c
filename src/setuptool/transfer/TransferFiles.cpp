/*
 * Works on directory answers and stored files as bytes and judges what may go to the device. It
 * cuts a directory to the entries an index can name, compares directories by type, name, size and
 * user flag, decides after a failed attempt whether an upload was stored or which deletes are
 * still due, checks an upload's size fields part by part, and builds the texts the user is shown.
 * The functions share no state; each judges against the lists passed in.
 */
#include "setuptool/transfer/TransferFiles.h"

#include "models/AnswerLength.h"
#include "setuptool/transfer/DeviceInfo.h"

#include <algorithm>

namespace {

const std::string TooLargeText = "The file is larger than the 4 MiB Zenthra keeps.";

// Little-endian: bytes past the end count as zero, so a short buffer gives a partial value instead
// of a read out of range. "\x10\x00\x00\x00" gives 16.
std::uint32_t U32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4 && at + i < b.size(); ++i)
        v |= std::uint32_t(std::uint8_t(b[at + i])) << (8 * i);
    return v;
}

} // namespace

std::optional<std::vector<TFileHeader>> ReadDirectoryEntries(std::string_view answer,
                                                             std::string& error) {
    auto entries = ReadDirectory(answer, error);
    if (!entries)
        return entries;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        // Entry i begins after the 4-byte length field; its checksum is read from offset 28 and
        // its version as the low 16 bits from offset 10.
        const std::size_t at = 4 + i * FileEntrySize;
        (*entries)[i].Checksum = std::int32_t(U32(answer, at + 28));
        (*entries)[i].Version = std::int16_t(U32(answer, at + 10) & 0xFFFF);
    }
    return entries;
}

std::string IndexedPart(std::string_view answer, std::size_t& unnamed) {
    unnamed = 0;
    if (answer.size() < 4)
        return std::string(answer);
    // The field is read as signed 32-bit, so a length with the top bit set turns negative and the
    // answer is returned as it is.
    const std::int64_t length = std::int32_t(U32(answer, 0));
    // The length must cover the length field, fit within the bytes received and leave whole
    // entries; otherwise the reader is left to refuse the answer.
    if (length < 4 || length > std::int64_t(answer.size()) ||
        std::size_t(length - 4) % FileEntrySize != 0)
        return std::string(answer);
    const std::size_t count = std::size_t(length - 4) / FileEntrySize;
    if (count <= MaxIndexedEntries)
        return std::string(answer);
    // With MaxIndexedEntries + 3 entries listed, unnamed is 3 and the part keeps 4 +
    // MaxIndexedEntries * FileEntrySize bytes.
    unnamed = count - MaxIndexedEntries;
    const std::size_t kept = 4 + MaxIndexedEntries * FileEntrySize;
    std::string part(answer.substr(0, kept));
    // The length field is rewritten little-endian to the kept size, so the cut part passes the
    // same length checks as a whole answer.
    for (std::size_t i = 0; i < 4; ++i)
        part[i] = char((kept >> (8 * i)) & 0xFF);
    return part;
}

namespace {

std::string TypeName(std::uint8_t type) {
    return type == FileTypeLanguage ? "languages" : "pictures";
}

} // namespace

std::string UnnamedEntriesText(std::size_t unnamed, std::uint8_t type) {
    // unnamed counts only the entries beyond the limit, so the total listed is the limit plus
    // unnamed.
    const std::string listed = std::to_string(MaxIndexedEntries + unnamed);
    const std::string limit = std::to_string(MaxIndexedEntries);
    return "The Zenthra lists " + listed + " " + TypeName(type) + ", more than the " + limit +
           " an index can name: only the first " + limit +
           " are shown. Delete some of them to reach the others.";
}

std::optional<std::string>
FullDirectoryText(TSetupAction action, const std::vector<TFileHeader>& held, std::size_t unnamed) {
    if (action != saWritePic && action != saWriteLang)
        return std::nullopt;
    const std::uint8_t type = action == saWritePic ? FileTypePicture : FileTypeLanguage;
    // Entries the read left out count as held too.
    const auto count =
        unnamed + std::size_t(std::count_if(held.begin(), held.end(), [type](const TFileHeader& e) {
            return e.FileType == type;
        }));
    // The check is "less than", so a directory holding exactly MaxIndexedEntries of the type
    // already refuses the write.
    if (count < MaxIndexedEntries)
        return std::nullopt;
    return "The Zenthra holds " + std::to_string(count) + " " + TypeName(type) + ", the " +
           std::to_string(MaxIndexedEntries) +
           " an index can name: delete one before writing another.";
}

bool SameDirectory(const std::vector<TFileHeader>& a, const std::vector<TFileHeader>& b) {
    // Both ranges are passed, so directories of different lengths compare unequal; checksum,
    // version, index and Default are not compared.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const TFileHeader& x, const TFileHeader& y) {
                          return x.FileType == y.FileType && x.Name == y.Name && x.Size == y.Size &&
                                 x.UserFlag == y.UserFlag;
                      });
}

TUploadFound FindUpload(const TFileHeader& file, const std::vector<TFileHeader>& before,
                        const std::vector<TFileHeader>& directory) {
    // An unchanged directory means not stored. With before {A, B}, a directory {A, B, F} is
    // Stored, while {A, F} or {A, B, F, G} is Other.
    if (SameDirectory(before, directory))
        return TUploadFound::NotStored;
    // The device appends what it stores. A picture's checksum is 0 on upload, so another
    // writer's entry of the same name and size is told apart only by what was there before.
    std::vector<TFileHeader> expected = before;
    expected.push_back(file);
    return SameDirectory(expected, directory) ? TUploadFound::Stored : TUploadFound::Other;
}

std::string UploadWithheldText(const std::string& name, bool sent) {
    // `sent` decides the text: after the last frame, whether the file was stored cannot be told.
    if (sent)
        return "The Zenthra's directory changed while \"" + name +
               "\" was written (another writer?): whether it was stored cannot be told, and it "
               "is not sent again. Its lists are read again.";
    return "The Zenthra's directory changed since its list was read (another writer?): \"" + name +
           "\" was not written. Its lists are read again.";
}

void MarkActive(std::vector<TFileHeader>& entries, std::int32_t infoReply) {
    // The 1-based active index sits in the high 16 bits; the cast to unsigned before the shift
    // keeps a negative reply from sign-extending. A reply of 0x00030000 marks the entry at i = 2,
    // and 0 marks none.
    const std::size_t active = (std::uint32_t(infoReply) >> 16) & 0xFFFF;
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].Default = i + 1 == active ? 1 : 0;
}

void AttachPictures(std::vector<TFileHeader>& entries, const std::vector<std::string>& files,
                    std::vector<std::string>& refused) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Image is cleared first, so a refused entry keeps no earlier picture. Files are paired
        // with entries by position, and any file beyond the last entry is ignored.
        entries[i].Image.clear();
        if (i >= files.size()) {
            refused.push_back(entries[i].NameText() + ": not read");
            continue;
        }
        std::string error;
        if (auto pixels = ReadStoredPicture(files[i], error))
            entries[i].Image = std::move(*pixels);
        else
            refused.push_back(entries[i].NameText() + ": " + error);
    }
}

bool IsStoredFileOf(const TFileHeader& entry, std::string_view file) {
    TFileHeader read;
    // The length test comes first, so substr never runs on a file shorter than an entry; checksum
    // is not compared.
    return file.size() >= FileEntrySize && read.ReadEntry(file.substr(0, FileEntrySize)) &&
           read.FileType == entry.FileType && read.Name == entry.Name && read.Size == entry.Size;
}

std::string PlainFileName(std::string_view deviceName) {
    // When there is no NUL, find gives npos and the whole name is kept.
    const std::string_view name = deviceName.substr(0, deviceName.find('\0'));
    std::string out;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Separators become '_' before the dot rule is applied. "../a.b" drops both leading dots
        // and becomes "_a.b".
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F)
            c = '_';
        if (c == '.' && (out.empty() || out.back() == '.'))
            continue; // no leading dot, no "..": the name stays inside its folder
        out += c;
    }
    // Trailing spaces and dots go, so a name of only dots ends empty and comes back as "picture".
    while (!out.empty() && (out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    return out.empty() ? "picture" : out;
}

int FirmwarePartCount(std::string_view file) {
    // Byte 5 = 2 with byte 6 naming firmware gives 3 parts; any other type gives 1.
    return file.size() > 6 && std::uint8_t(file[6]) == FileTypeFirmware ? std::uint8_t(file[5]) + 1
                                                                        : 1;
}

bool ListsFirmware(std::string_view directory, std::string_view file) {
    // The directory needs its length field and one whole entry, and the file needs one whole
    // entry, before any byte is compared.
    if (directory.size() < 4 + FileEntrySize || file.size() < FileEntrySize)
        return false;
    const std::string_view listed = directory.substr(4, FileEntrySize);
    // A device may list the whole file's size or its first part's; any other size is a part of
    // it, or another file, under the same name and version.
    const std::uint32_t size = U32(listed, 0);
    // Either size passes: the first part's size field, or the length of the whole file.
    if (size != U32(file, 0) && size != file.size())
        return false;
    // Besides the size, only the type at byte 6 and the bytes from offset 10 to the entry's end
    // are compared; bytes 4, 5, 7, 8 and 9 are not.
    return listed[6] == file[6] && listed.substr(10) == file.substr(10, FileEntrySize - 10);
}

std::string FirmwareCheckText(TFirmwareCheck check, std::string_view directory) {
    // Listed and NotWritten both read as finished; a check other than these and Unchecked names
    // what the device lists instead.
    if (check == TFirmwareCheck::Listed || check == TFirmwareCheck::NotWritten)
        return "Firmware loading has finished.";
    // Gone before its list was read: the last frame may have been lost with it.
    if (check == TFirmwareCheck::Unchecked)
        return "Zenthra went away before it listed the firmware just written. Write the "
               "firmware again before you dive with it.";
    std::string listed = "no firmware";
    if (directory.size() >= 4 + FileEntrySize) {
        const std::string_view entry = directory.substr(4, FileEntrySize);
        // The 16-byte name at offset 12 is cut at its first NUL; the version prints byte 11 before
        // byte 10, so bytes 10 = 5 and 11 = 2 give "V2.5".
        std::string name(entry.substr(12, 16));
        name.resize(std::min(name.find('\0'), name.size()));
        listed = PlainFileName(name) + " V" + std::to_string(std::uint8_t(entry[11])) + "." +
                 std::to_string(std::uint8_t(entry[10]));
    }
    return "Zenthra does not list the firmware just written: it lists " + listed +
           ". Write the firmware again before you dive with it.";
}

std::string CloseDuringTransferQuestion() {
    return "A transfer with Zenthra is running. Close when it is complete?";
}

std::optional<std::string> CheckUpload(TSetupAction action, const TDeviceInfo& info) {
    switch (action) {
    case saWritePic: {
        // For a picture, Header is the entry alone, and its size field counts the entry plus the
        // content held in Picture.
        if (info.Header.size() != FileEntrySize)
            return "The picture has no 32-byte entry.";
        const std::int64_t size = std::int32_t(U32(info.Header, 0));
        // Picture may hold more bytes than the field needs, but not fewer: a size of FileEntrySize
        // + 100 with 80 picture bytes is refused.
        if (size < std::int64_t(FileEntrySize) ||
            size - std::int64_t(FileEntrySize) > std::int64_t(info.Picture.size()))
            return "The picture's size field (" + std::to_string(size) + ") does not fit its " +
                   std::to_string(info.Picture.size()) + " bytes.";
        return std::nullopt;
    }
    case saWriteLang: {
        // The limit is checked before anything is read, then the size field must lie between one
        // entry and the upload's length.
        if (info.Upload.size() > std::size_t(ZenthraLargestFile))
            return TooLargeText;
        if (info.Upload.size() < FileEntrySize)
            return "The language file is shorter than its 32-byte entry.";
        const std::int64_t size = std::int32_t(U32(info.Upload, 0));
        if (size < std::int64_t(FileEntrySize) || size > std::int64_t(info.Upload.size()))
            return "The language file's size field (" + std::to_string(size) +
                   ") does not fit its " + std::to_string(info.Upload.size()) + " bytes.";
        if (size == std::int64_t(FileEntrySize))
            return "The language file holds its 32-byte entry and no content.";
        return std::nullopt;
    }
    case saWriteFirmware: {
        const std::string& file = info.Upload;
        if (file.size() > std::size_t(ZenthraLargestFile))
            return TooLargeText;
        if (file.size() < FileEntrySize)
            return "The firmware file is shorter than its 32-byte entry.";
        const int parts = std::uint8_t(file[6]) == FileTypeFirmware ? std::uint8_t(file[5]) + 1 : 1;
        std::size_t at = 0;
        // Parts follow one another, each opening with its own entry whose size includes it. A
        // 160-byte file with parts of 100 and 60 passes; bytes after the last part are not
        // checked.
        for (int k = 1; k <= parts; ++k) {
            if (at + FileEntrySize > file.size())
                return "The firmware file ends before part " + std::to_string(k) + " of " +
                       std::to_string(parts) + ".";
            const std::int64_t size = std::int32_t(U32(file, at));
            if (size < std::int64_t(FileEntrySize))
                return "Part " + std::to_string(k) + " of the firmware file has a size of " +
                       std::to_string(size) + " bytes.";
            if (size == std::int64_t(FileEntrySize))
                return "Part " + std::to_string(k) +
                       " of the firmware file holds its 32-byte entry and no content.";
            // Here size is at least one entry and at + FileEntrySize fits the file, so both sides
            // are non-negative and the comparison is unsigned.
            if (std::uint64_t(size) > file.size() - at)
                return "Part " + std::to_string(k) + " of the firmware file runs past its end.";
            at += std::size_t(size);
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<std::vector<TFileHeader>> StillToDelete(const std::vector<TFileHeader>& sent,
                                                      const std::vector<TFileHeader>& before,
                                                      const std::vector<TFileHeader>& directory) {
    // A list held by the window has no checksums: entries are compared as it knows them.
    const auto same = [](const TFileHeader& a, const TFileHeader& b) {
        return SameDirectory({a}, {b});
    };
    std::vector<bool> named(before.size(), false);
    for (const TFileHeader& e : sent) {
        // Indexes are 1-based; Index 0 is caught before `at` is used. Each sent entry must stand
        // at its index in `before`, and no index may be named twice.
        const std::size_t at = e.Index - 1u;
        if (e.Index < 1 || at >= before.size() || named[at] || !same(before[at], e))
            return std::nullopt; // the list does not hold this entry where it names it
        named[at] = true;
    }
    std::vector<bool> gone(before.size(), false);
    // The device deletes in the order of `sent`, so only its prefixes are tried, from none deleted
    // to all deleted; the first k whose expected list equals the directory wins.
    for (std::size_t k = 0; k <= sent.size(); ++k) {
        if (k > 0)
            gone[sent[k - 1].Index - 1u] = true;
        std::vector<TFileHeader> expected;
        for (std::size_t i = 0; i < before.size(); ++i)
            if (!gone[i])
                expected.push_back(before[i]);
        if (!SameDirectory(expected, directory))
            continue;
        std::vector<TFileHeader> rest(sent.begin() + long(k), sent.end());
        // Each remaining index drops by the number of deleted entries before it. With before {A,
        // B, C, D}, sent {B at 2, D at 4} and a directory {A, C, D}, k is 1 and D is sent again at
        // 3.
        for (TFileHeader& e : rest) // the device renumbered what followed a deleted entry
            e.Index = std::uint8_t(
                e.Index - std::count(gone.begin(), gone.begin() + long(e.Index - 1u), true));
        return rest;
    }
    return std::nullopt;
}

std::vector<TFileHeader> NotListedAtTheirIndex(const std::vector<TFileHeader>& selected,
                                               const std::vector<TFileHeader>& directory) {
    std::vector<TFileHeader> missing;
    for (const TFileHeader& wanted : selected) {
        // Only type and name are compared at the 1-based index; size is not.
        const bool listed = wanted.Index >= 1 && wanted.Index <= directory.size() &&
                            directory[wanted.Index - 1u].FileType == wanted.FileType &&
                            directory[wanted.Index - 1u].Name == wanted.Name;
        if (!listed)
            missing.push_back(wanted);
    }
    return missing;
}

int CopiesOf(const TFileHeader& file, const std::vector<TFileHeader>& directory) {
    return int(std::count_if(directory.begin(), directory.end(), [&file](const TFileHeader& e) {
        // Unlike NotListedAtTheirIndex, size counts here too.
        return e.FileType == file.FileType && e.Name == file.Name && e.Size == file.Size;
    }));
}

std::string NotListedText(const std::vector<std::string>& names, TSetupAction action,
                          bool changed) {
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "\"" : ", \"") + name + "\"";
    // Any action other than these three takes the delete's outcome.
    const std::string outcome = action == saSetStartPic   ? "it was not made the start-up picture"
                                : action == saSetLanguage ? "it was not made the active language"
                                : action == saReadAllPics ? "no picture was shown"
                                                          : "nothing was deleted";
    if (changed)
        return "The Zenthra's directory changed since its list was read (another writer?), so " +
               list + " may stand elsewhere: " + outcome + ". Its lists are read again.";
    return "The Zenthra does not hold " + list + " where the list shows it: " + outcome +
           ". Its lists are read again.";
}

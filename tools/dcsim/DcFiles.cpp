/*
 * Keeps the stored files in three per-type lists, each file being its 32-byte entry followed by
 * its data, and serves directories, single files, deletion and the start-up picture from them. The
 * constructor fills the language list from a directory answer and adds two pictures and one
 * firmware with generated data. Uploads pass through Frame: an entry frame restarts the running
 * upload, later frames append, and the last frame stores the file if its size matches the entry.
 * Firmware parts collect across uploads until the count named by the first part is reached, then
 * replace the firmware as one file; DropUnfinished discards any of this.
 */
#include "DcFiles.h"

#include "models/AnswerLength.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace dcsim {

namespace {

constexpr std::size_t EntryBytes = 32;

// Little-endian read in which bytes past the end count as zero, so a short buffer gives a partial
// value: {0x10, 0x02} read at 0 gives 0x0210.
std::uint32_t Le32(const Bytes& b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4 && at + i < b.size(); ++i)
        v |= std::uint32_t(b[at + i]) << (8 * i);
    return v;
}

// No bounds check: the caller must already hold at least at + 4 bytes.
void PutLe32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Lays out the offsets that Dump and Frame read back: size at 0, type at 6, minor at 10, major at
// 11, the name at 12 (zero-padded unless it fills all 16 bytes) and the checksum at 28.
Bytes Entry(std::uint8_t type, std::uint32_t size, const char* name, int major, int minor,
            std::uint32_t checksum) {
    Bytes e(EntryBytes, 0);
    PutLe32(e, 0, size);
    e[6] = type;
    e[7] = 0xFF;
    e[9] = 0xFF;
    e[10] = static_cast<std::uint8_t>(minor);
    e[11] = static_cast<std::uint8_t>(major);
    std::memcpy(e.data() + 12, name, std::min<std::size_t>(std::strlen(name), 16));
    PutLe32(e, 28, checksum);
    return e;
}

// A stored file: its entry and a data pattern that fills the size the entry gives.
Bytes WithData(Bytes entry, std::uint8_t seed) {
    // The size never drops below the entry, so the entry itself is never cut; for a size of 2592
    // the pattern fills bytes 32 to 2591 with seed + 7 * i, modulo 256.
    const std::size_t size = std::max<std::size_t>(Le32(entry, 0), EntryBytes);
    entry.resize(size);
    for (std::size_t i = EntryBytes; i < size; ++i)
        entry[i] = static_cast<std::uint8_t>(seed + i * 7);
    return entry;
}

} // namespace

FileStore::FileStore(const Bytes& languageDirectory, int firmwareMajor, int firmwareMinor) {
    // Trusts neither the length field nor the buffer alone: the smaller one bounds the walk, and a
    // trailing partial entry is skipped.
    const std::size_t length =
        std::min<std::size_t>(Le32(languageDirectory, 0), languageDirectory.size());
    for (std::size_t at = 4; at + EntryBytes <= length; at += EntryBytes)
        languages_.push_back(WithData(
            Bytes(languageDirectory.begin() + long(at), languageDirectory.begin() + long(at + 32)),
            std::uint8_t(at)));
    pictures_.push_back(WithData(Entry(FilePicture, 2592, "Corvane", 1, 0, 0x00C0FFEE), 0x1B));
    pictures_.push_back(WithData(Entry(FilePicture, 2592, "Reef", 1, 0, 0x0000BEEF), 0xE4));
    firmware_.push_back(WithData(
        Entry(FileFirmware, 96, "Zenthra FW", firmwareMajor, firmwareMinor, 0x12345678), 0x55));
}

// The lists are non-const members, so casting away const only undoes the as_const used to share
// the switch.
std::vector<Bytes>* FileStore::List(std::uint8_t type) {
    return const_cast<std::vector<Bytes>*>(std::as_const(*this).List(type));
}

const std::vector<Bytes>* FileStore::List(std::uint8_t type) const {
    switch (type) {
    case FileLanguage:
        return &languages_;
    case FilePicture:
        return &pictures_;
    case FileFirmware:
        return &firmware_;
    default:
        return nullptr;
    }
}

// The length field counts the 4 header bytes, so two pictures give 4 + 64 = 68, and an unknown
// type gives a 4-byte answer holding 4.
Bytes FileStore::Directory(std::uint8_t type) const {
    Bytes out(4, 0);
    if (const auto* list = List(type))
        for (const Bytes& file : *list)
            out.insert(out.end(), file.begin(), file.begin() + long(EntryBytes));
    PutLe32(out, 0, static_cast<std::uint32_t>(out.size()));
    return out;
}

std::optional<Bytes> FileStore::File(std::uint8_t type, std::uint8_t index) const {
    const auto* list = List(type);
    // Indexes are 1-based; 0 and anything past the list size are refused.
    if (!list || index < 1 || index > list->size())
        return std::nullopt;
    return (*list)[index - 1u];
}

bool FileStore::Delete(std::uint8_t type, std::uint8_t index) {
    auto* list = List(type);
    if (!list || index < 1 || index > list->size())
        return false;
    list->erase(list->begin() + (index - 1));
    // The device renumbers what follows; the start-up picture keeps pointing at its file.
    if (type == FilePicture) {
        // For example, with picture 3 active, deleting picture 2 makes it 2 and deleting picture 3
        // makes it 0.
        if (activePicture_ == index)
            activePicture_ = 0;
        else if (activePicture_ > index)
            --activePicture_;
    }
    return true;
}

int FileStore::Active(std::uint8_t type) const {
    return type == FilePicture ? activePicture_ : 0;
}

// The index is not checked against the number of pictures, and other types are ignored.
void FileStore::SetActive(std::uint8_t type, int index) {
    if (type == FilePicture)
        activePicture_ = index;
}

long FileStore::LastFrameData() const {
    if (!uploading_)
        return -1;
    // Both sizes include the entry; the min keeps the subtraction from wrapping. For example, a
    // 2592-byte file with only its entry received leaves 2560, so 54 is reported.
    const std::size_t left = uploadSize_ - std::min(upload_.size(), uploadSize_);
    return long(std::min(left, FrameData));
}

FileStore::Stored FileStore::Frame(const Bytes& frame) {
    if (frame.empty())
        return Stored::Nothing;
    if (frame[0] == 0) {
        // An entry frame always starts over, discarding any partly received file but not firmware
        // parts already held.
        upload_.assign(frame.begin() + 1, frame.end());
        uploadSize_ = Le32(upload_, 0);
        uploadType_ = upload_.size() > 6 ? upload_[6] : 0;
        if (!firmwareParts_.empty()) // the next part of a firmware, whatever its entry says
            uploadType_ = FileFirmware;
        // The announced size is added to the parts already held, so a multi-part firmware is
        // refused as a whole; refusing also drops those parts.
        std::size_t whole = uploadSize_;
        for (const Bytes& part : firmwareParts_)
            whole += part.size();
        if (whole > std::size_t(ZenthraLargestFile)) {
            DropUnfinished();
            return Stored::Refused;
        }
        // Data frames are taken only after a frame of exactly one entry that announces data beyond
        // it and has a known type; otherwise Entry is still answered, but later frames return
        // Nothing.
        uploading_ = upload_.size() == EntryBytes && uploadSize_ > EntryBytes &&
                     List(uploadType_) != nullptr;
        return Stored::Entry;
    }
    if (!uploading_)
        return Stored::Nothing;
    // Every non-entry frame appends its payload; only a frame starting with 2 ends the upload.
    upload_.insert(upload_.end(), frame.begin() + 1, frame.end());
    if (frame[0] != 2)
        return Stored::Nothing;
    // The upload ends here whatever its size, so a wrong-sized file cannot continue.
    uploading_ = false;
    if (upload_.size() != uploadSize_)
        return Stored::Nothing; // a file that came short or long is dropped
    if (uploadType_ == FileFirmware) {
        firmwareParts_.push_back(upload_);
        const Bytes& first = firmwareParts_.front();
        // The part count is byte 5 of the first part plus one, e.g. 2 means three parts; it is
        // read only when that first part is typed as firmware, otherwise there is a single part.
        const std::size_t parts = first[6] == FileFirmware ? first[5] + 1u : 1u;
        if (firmwareParts_.size() >= parts) {
            Bytes whole;
            for (const Bytes& part : firmwareParts_)
                whole.insert(whole.end(), part.begin(), part.end());
            // The single stored firmware is the parts joined, so its directory entry is the first
            // part's entry.
            firmware_ = {std::move(whole)};
            firmwareParts_.clear();
        }
    } else {
        // The list is present because uploading_ was only set for a known type.
        List(uploadType_)->push_back(upload_);
    }
    return Stored::File;
}

// The type and size of the last upload are kept, which UploadType relies on.
void FileStore::DropUnfinished() {
    upload_.clear();
    uploading_ = false;
    firmwareParts_.clear();
}

std::string FileStore::Dump() const {
    std::string out;
    for (std::uint8_t type : {FileLanguage, FilePicture, FileFirmware}) {
        const auto* list = List(type);
        // All three types have lists, so this dereference never meets null.
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Bytes& f = (*list)[i];
            std::string name(reinterpret_cast<const char*>(f.data() + 12), 16);
            // Cuts the name at its first zero; a name filling all 16 bytes has none, and the min
            // keeps the whole of it.
            name.resize(std::min(name.find('\0'), name.size()));
            out += "file " + std::to_string(type) + "." + std::to_string(i + 1) + "=" + name + " " +
                   std::to_string(f.size()) + " V" + std::to_string(f[11]) + "." +
                   std::to_string(f[10]) + "\n";
        }
    }
    out += "start-picture=" + std::to_string(activePicture_) + "\n";
    out += "clean-ups=" + std::to_string(cleanUps_) + "\n";
    return out;
}

} // namespace dcsim

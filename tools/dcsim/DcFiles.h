#pragma once
// The files a Zenthra keeps: languages, pictures and firmware, each stored as its 32-byte entry
// followed by its data, listed per type as a directory. Uploads arrive in frames: an entry frame,
// full data frames of 54 bytes and a last frame with the rest; the file is stored when its last
// byte has come. A firmware comes in parts and is stored whole, in one connection: the parts of a
// connection that ended early are dropped and the firmware held before stays. Not thread-safe:
// the simulator guards it with its own lock.

#include "DcMemory.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dcsim {

inline constexpr std::uint8_t FileLanguage = 3, FilePicture = 4, FileFirmware = 5;
inline constexpr std::size_t FrameData = 54;

class FileStore {
public:
    // Languages from the entries of `languageDirectory` (4-byte length, then entries), two factory
    // pictures and one firmware of version major.minor.
    FileStore(const Bytes& languageDirectory, int firmwareMajor, int firmwareMinor);

    // The directory answer of one type: int32 total length, then the entries in order.
    Bytes Directory(std::uint8_t type) const;
    // The stored file at 1-based `index`; nothing for an unknown type or index.
    std::optional<Bytes> File(std::uint8_t type, std::uint8_t index) const;
    bool Delete(std::uint8_t type, std::uint8_t index);
    // The 1-based active entry of a type (the start-up picture); 0 when none.
    int Active(std::uint8_t type) const;
    void SetActive(std::uint8_t type, int index);
    void CleanUp() { ++cleanUps_; }
    int CleanUps() const { return cleanUps_; }

    // Data bytes the last frame of the running upload carries (at most 54); -1 when no upload
    // runs.
    long LastFrameData() const;
    // Refused: an entry announcing a file larger than the device keeps.
    enum class Stored { Nothing, Entry, File, Refused };
    // One frame after its command bytes: frame byte 0 (entry), 1 (full data) or 2 (last).
    Stored Frame(const Bytes& frame);
    // The connection ended: an upload not yet stored, and the parts of a firmware, are dropped.
    void DropUnfinished();
    // The type of the file last stored or begun.
    std::uint8_t UploadType() const { return uploadType_; }

    std::string Dump() const;

private:
    std::vector<Bytes>* List(std::uint8_t type);
    const std::vector<Bytes>* List(std::uint8_t type) const;

    std::vector<Bytes> languages_, pictures_, firmware_;
    int activePicture_ = 1;
    int cleanUps_ = 0;
    // The running upload: its bytes so far and the size its entry announced.
    Bytes upload_;
    std::size_t uploadSize_ = 0;
    bool uploading_ = false;
    std::uint8_t uploadType_ = 0;
    // Firmware parts: the first part's entry names the part count; the parts are kept until all
    // have come, then the whole file replaces the stored firmware (listed by its first entry).
    std::vector<Bytes> firmwareParts_;
};

} // namespace dcsim

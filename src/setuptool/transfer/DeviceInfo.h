#pragma once
// What one infrared action of the setup tool sends and receives: the setup actions and the
// exchange record an attempt fills. Each attempt starts with a fresh record, so nothing read by a
// failed attempt reaches the next one.

#include <cstdint>
#include <string>
#include <vector>

enum TSetupAction : int {
    saIdle,
    saReadLangDir,
    saReadPicDir,
    saReadAllPics,
    saWriteLang,
    saWritePic,
    saWriteFirmware,
    saDelete,
    saCleanUp,
    saSetStartPic,
    saSetLanguage,
};

// What the device lists after a firmware write: the file's firmware, another one, or nothing
// read (the device went away after the last part).
enum class TFirmwareCheck { NotWritten, Listed, NotListed, Unchecked };

struct TDeviceInfo {
    std::uint8_t DeviceType = 0; // last answer to the device-type command
    std::uint8_t Battery = 0;
    std::int32_t InfoReply = 0; // active entry of a type in bits 16 and up
    std::string Header;         // a picture upload's 32-byte entry
    std::string Picture;        // its 2560 encoded picture bytes
    std::string Upload;         // a whole language or firmware file
    std::int32_t FileId = 0;    // low 3 bytes: 0xFF, type, index
    std::int32_t DirId = 0;     // low 3 bytes: 0xFF, type, 0xFF
    std::string FileData;       // last stored file read, length prefix included
    std::string DirData;        // last directory read, length prefix included
    std::int32_t Param = 0;
    std::vector<std::string> Files; // every stored file a read of all pictures brought, in order
    TFirmwareCheck FirmwareCheck = TFirmwareCheck::NotWritten;
    // The names of the entries a delete, or the setting of the active entry, did not find at
    // their index by their name: nothing was deleted or set then.
    std::vector<std::string> NotListed;
    // Set with them when the device's whole directory of their type was not the window's list.
    bool DirectoryChanged = false;
    // Why a picture or language write sent nothing (more): the device's directory, read right
    // before it or after its last frame, was not the window's list (another writer) or as full
    // as an index can name. The user is told and the lists are read again.
    std::string UploadWithheld;
    // Entries the last directory read listed beyond the last one an index names (left out of
    // DirData).
    std::size_t UnnamedEntries = 0;
};

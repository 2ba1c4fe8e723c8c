#pragma once
// Rules on what travels to and from the device, apart from the wire: the directory answer with
// its checksums, which entry is active, the stored pictures of a read, the checks an upload must
// pass before its first byte is sent, and the entries a delete still has to remove.

#include "link/files/FileHeader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TDeviceInfo;
enum TSetupAction : int;
enum class TFirmwareCheck;

// The directory answer's entries (see ReadDirectory), each with its checksum and version too.
std::optional<std::vector<TFileHeader>> ReadDirectoryEntries(std::string_view answer,
                                                             std::string& error);

// Marks the entry the info answer names as active (Default 1) and every other one not; an index
// that names no entry marks nothing.
void MarkActive(std::vector<TFileHeader>& entries, std::int32_t infoReply);

// Gives every entry the picture of its stored file (files in directory order). A file that is not
// a whole picture leaves its entry without one and adds a line to `refused`.
void AttachPictures(std::vector<TFileHeader>& entries, const std::vector<std::string>& files,
                    std::vector<std::string>& refused);

// The directory answer cut to the entries an index can name, its length field rewritten;
// `unnamed` gets how many it listed beyond them. An answer that does not fit its bytes is left
// as it is, for the reader to refuse.
std::string IndexedPart(std::string_view answer, std::size_t& unnamed);
// What the user is told when a directory read listed `unnamed` entries beyond the first
// MaxIndexedEntries (of type `type`).
std::string UnnamedEntriesText(std::size_t unnamed, std::uint8_t type);
// Why a picture or language write cannot go to a device whose directory of that type holds
// `held` (the window's list, or a directory read with `unnamed` entries left out beyond the last
// an index names): it already holds as many entries as an index can name.
std::optional<std::string> FullDirectoryText(TSetupAction action,
                                             const std::vector<TFileHeader>& held,
                                             std::size_t unnamed = 0);
// What a fresh directory tells of an upload of `file` when the device held `before` (the
// window's list of the file's type) before it: not stored (the directory is `before`), stored
// (`before` and one entry of the file after it), or another writer's change, which no name can
// tell from the upload.
enum class TUploadFound { NotStored, Stored, Other };
TUploadFound FindUpload(const TFileHeader& file, const std::vector<TFileHeader>& before,
                        const std::vector<TFileHeader>& directory);
// What the user is told when a picture or language write found the device's directory other
// than the list: before any frame went out, or (`sent`) after its last frame.
std::string UploadWithheldText(const std::string& name, bool sent);
// Whether two directories hold the same entries in the same order, as far as a list held by the
// window tells entries apart (type, name, size, user flag).
bool SameDirectory(const std::vector<TFileHeader>& a, const std::vector<TFileHeader>& b);

// Whether a stored file read by its index opens with the entry the directory listed there (type,
// name, size): after another writer's change the index names another file, or none.
bool IsStoredFileOf(const TFileHeader& entry, std::string_view file);

// A name that came from the device as a plain file name: up to its first NUL, without path
// separators, control characters, runs of dots or a leading dot; "picture" when nothing is left.
std::string PlainFileName(std::string_view deviceName);

// Why the upload of a write action cannot be sent (its size fields do not fit its bytes, or a
// language or firmware part has nothing after its entry); nothing when it can. Actions without an
// upload always pass.
std::optional<std::string> CheckUpload(TSetupAction action, const TDeviceInfo& info);

// The parts a firmware file is sent in: byte 5 + 1 when byte 6 names firmware, else 1.
int FirmwarePartCount(std::string_view file);
// Whether the firmware directory answer lists the firmware of `file` as its first entry (same
// type, version, name and checksum as the file's first part, the size of that part or of the
// whole file).
bool ListsFirmware(std::string_view directory, std::string_view file);
// What the user is told after a firmware write, by what the device listed then (`directory`); a
// warning unless the device listed the file's firmware.
std::string FirmwareCheckText(TFirmwareCheck check, std::string_view directory);
// The question when the window is closed while a transfer runs.
std::string CloseDuringTransferQuestion();

// What a delete that failed after its deletes may have gone out still has to send. `sent` are
// its entries in the order their deletes go out, with their indexes in `before` (the entries of
// their type as the window held them). The fresh `directory` is the judge: when it equals
// `before` less the first k of `sent`, those k were deleted and the rest follow at their indexes.
// Nothing when it equals none of these: the device holds something else, and no index is safe.
std::optional<std::vector<TFileHeader>> StillToDelete(const std::vector<TFileHeader>& sent,
                                                      const std::vector<TFileHeader>& before,
                                                      const std::vector<TFileHeader>& directory);
// The `selected` entries whose index in a fresh directory holds no entry of their type and name:
// a delete by that index would take another file.
std::vector<TFileHeader> NotListedAtTheirIndex(const std::vector<TFileHeader>& selected,
                                               const std::vector<TFileHeader>& directory);
// How many entries of `directory` are `file` as far as a directory tells files apart: type, name
// and size (a directory the window holds has no checksums).
int CopiesOf(const TFileHeader& file, const std::vector<TFileHeader>& directory);
// What the user is told when a delete, or the setting of the start-up picture or the active
// language (`action`), found entries no more where the list shows them, or (`changed`) found the
// device's directory other than the list.
std::string NotListedText(const std::vector<std::string>& names, TSetupAction action, bool changed);

#pragma once
// The directory shown on the setup tool's Pictures or Languages page, with the stored files read
// for it. Factory entries come first, user entries after them. Every entry carries a key of its
// own that never changes while it is held, so a list item names its entry by key and never by
// arithmetic on list positions. One entry at most is marked active; none marked is -1.

#include "link/files/FileHeader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TSetupDirectory {
public:
    static constexpr int None = -1;

    void Clear();
    // Rebuilds the entries from a directory answer (positions from 0, indexes from 1, no marks).
    // Refused (nothing changes, `error` set) when the answer does not fit its bytes. The stored
    // files are dropped when the number of entries changes.
    bool Load(std::string_view dirData, std::string& error);
    // Appends an entry (its index becomes position + 1); returns its key.
    int Append(const TFileHeader& header);
    // Removes the entry of `key`: later entries move up one position and their index drops by
    // one. A removed active entry hands its mark to `fallbackPosition` when that entry exists
    // after the removal. False when the key is unknown.
    bool Remove(int key, int fallbackPosition);

    int Count() const { return int(entries_.size()); }
    int FactoryCount() const;
    const std::vector<TFileHeader>& Entries() const { return entries_; }
    const TFileHeader* EntryAt(int position) const;
    const TFileHeader* EntryOf(int key) const;
    int KeyAt(int position) const;
    int PositionOf(int key) const; // None when the key is not held

    int ActivePosition() const { return active_; }
    // The 1-based index of the active entry for the set-active command; 0 when none is marked.
    int DefaultIndex() const { return active_ == None ? 0 : active_ + 1; }
    // Marks the entry at `position` (None clears the mark); false for a position not held.
    bool MarkActive(int position);
    // Marks the entry the info answer names. An index naming no entry marks `fallbackPosition`
    // instead when that entry exists, else nothing; false then.
    bool MarkFromInfo(std::int32_t infoReply, int fallbackPosition);

    // Stored files (entry and data) by directory position, as a read of all pictures brought.
    const std::vector<std::string>& Files() const { return files_; }
    void AppendFile(std::string file) { files_.push_back(std::move(file)); }
    // Gives each entry without a picture the one decoded from its own file of `files` (same
    // position). Returns the positions that got a picture; `refused` gets a line per file that
    // is not a whole picture.
    std::vector<int> AttachPictures(const std::vector<std::string>& files,
                                    std::vector<std::string>& refused);

private:
    void Renumber();

    std::vector<TFileHeader> entries_;
    std::vector<int> keys_;
    std::vector<std::string> files_;
    int active_ = None;
    int nextKey_ = 1;
};

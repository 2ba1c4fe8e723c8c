/*
 * Keeps the parallel lists behind the directory, all indexed by position: the entries, their
 * stable keys and the stored files, plus the active position. Load, Append and Remove change the
 * lists together. Each then calls Renumber, which rewrites every entry's Position, Index and
 * Default from its place and the active mark, so those header fields always match the lists.
 */
#include "setuptool/main/SetupDirectory.h"

#include <algorithm>

void TSetupDirectory::Clear() {
    entries_.clear();
    keys_.clear();
    files_.clear();
    active_ = None;
}

// A failed read returns before any member is touched. Every reloaded entry gets a fresh key from
// nextKey_, so keys handed out before the load no longer name anything.
bool TSetupDirectory::Load(std::string_view dirData, std::string& error) {
    auto read = ReadDirectory(dirData, error);
    if (!read)
        return false;
    // Stored files survive a reload only when the entry count is unchanged.
    if (read->size() != entries_.size())
        files_.clear();
    entries_ = std::move(*read);
    keys_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i)
        keys_.push_back(nextKey_++);
    active_ = None;
    Renumber();
    return true;
}

int TSetupDirectory::Append(const TFileHeader& header) {
    entries_.push_back(header);
    // A new entry starts unmarked. Renumber keeps its Default at 0 because active_ cannot point at
    // a position that did not exist before.
    entries_.back().Default = 0;
    keys_.push_back(nextKey_++);
    Renumber();
    return keys_.back();
}

bool TSetupDirectory::Remove(int key, int fallbackPosition) {
    const int at = PositionOf(key);
    if (at == None)
        return false;
    // The active mark is a position, so it has to follow the erase. It is cleared when its own
    // entry goes, and shifted down one when an earlier entry goes. Example: active 3, removing
    // position 1 leaves active 2.
    const bool wasActive = active_ == at;
    entries_.erase(entries_.begin() + at);
    keys_.erase(keys_.begin() + at);
    if (at < int(files_.size()))
        files_.erase(files_.begin() + at);
    if (wasActive)
        active_ = None;
    else if (active_ > at)
        --active_;
    Renumber();
    // Runs after Renumber, so fallbackPosition is checked against the shortened list. An
    // out-of-range fallback makes MarkActive fail and leaves nothing marked.
    if (wasActive)
        MarkActive(fallbackPosition);
    return true;
}

int TSetupDirectory::FactoryCount() const {
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [](const TFileHeader& e) { return e.UserFlag == 0; }));
}

const TFileHeader* TSetupDirectory::EntryAt(int position) const {
    return position >= 0 && position < Count() ? &entries_[std::size_t(position)] : nullptr;
}

const TFileHeader* TSetupDirectory::EntryOf(int key) const {
    return EntryAt(PositionOf(key));
}

int TSetupDirectory::KeyAt(int position) const {
    return position >= 0 && position < Count() ? keys_[std::size_t(position)] : None;
}

int TSetupDirectory::PositionOf(int key) const {
    const auto it = std::find(keys_.begin(), keys_.end(), key);
    return it == keys_.end() ? None : int(it - keys_.begin());
}

bool TSetupDirectory::MarkActive(int position) {
    if (position != None && !EntryAt(position))
        return false;
    active_ = position;
    for (int i = 0; i < Count(); ++i)
        entries_[std::size_t(i)].Default = i == active_ ? 1 : 0;
    return true;
}

// The 1-based index sits in the upper 16 bits of the info answer. Example: 0x00030000 gives index
// 3 and marks position 2. Index 0, or one beyond Count, falls back to fallbackPosition or else
// clears the mark; both of those paths return false.
bool TSetupDirectory::MarkFromInfo(std::int32_t infoReply, int fallbackPosition) {
    const int index = int((std::uint32_t(infoReply) >> 16) & 0xFFFF);
    if (index >= 1 && index <= Count())
        return MarkActive(index - 1);
    if (!MarkActive(fallbackPosition))
        MarkActive(None);
    return false;
}

std::vector<int> TSetupDirectory::AttachPictures(const std::vector<std::string>& files,
                                                 std::vector<std::string>& refused) {
    std::vector<int> attached;
    // Entries that already have a picture are skipped, so a second call only fills gaps. files_ is
    // replaced by the whole new list either way, even for skipped or refused entries.
    for (int i = 0; i < Count(); ++i) {
        TFileHeader& entry = entries_[std::size_t(i)];
        if (!entry.Image.empty())
            continue;
        if (i >= int(files.size())) {
            refused.push_back(entry.NameText() + ": not read");
            continue;
        }
        std::string error;
        if (auto pixels = ReadStoredPicture(files[std::size_t(i)], error)) {
            entry.Image = std::move(*pixels);
            attached.push_back(i);
        } else {
            refused.push_back(entry.NameText() + ": " + error);
        }
    }
    files_ = files;
    return attached;
}

// Position counts from 0 and Index from 1. Only the entry at active_ gets Default 1, so at most
// one entry is ever marked.
void TSetupDirectory::Renumber() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        entries_[i].Position = std::uint8_t(i);
        entries_[i].Index = std::uint8_t(i + 1);
        entries_[i].Default = int(i) == active_ ? 1 : 0;
    }
}

// The data module's side of copying dives and of its template dive.

#include "core/data/DataModul.h"

#include "core/base/AppContext.h"
#include "core/data/LogbookCopy.h"

namespace {
// A null bookmark pointer means no selection at all, while an empty bookmark list gives an empty
// selection, which is a different value.
std::optional<std::vector<std::int32_t>>
selectionOf(TDiveList& list, const std::vector<platform::db::Dataset::Bookmark>* bookmarks) {
    if (!bookmarks)
        return std::nullopt;
    return list.SelectedDives(*bookmarks);
}
} // namespace

// Builds the copy options from this module's list and connection, copies into the destination
// module's connection, and returns how many dives were added; the last index is written only when
// the caller passes somewhere to put it.
int TDiveData::CopyDives(TDiveData& destination,
                         const std::vector<platform::db::Dataset::Bookmark>* bookmarks,
                         std::int32_t* lastIdx, bool copyOwner) {
    // The options hold only a raw pointer to this progress object, so it has to stay in scope
    // until the copy call returns.
    const std::unique_ptr<IReadProgress> progress = CreateReadProgress();
    TCopyOptions options;
    options.Selection = selectionOf(List, bookmarks);
    options.CopyOwner = copyOwner;
    options.Progress = progress.get();
    const TCopyResult r = ::CopyDives(Connection, destination.Connection, options);
    if (lastIdx)
        *lastIdx = r.LastIdx;
    return r.Added;
}

int TDiveData::ImportLogbook(const QString& file, std::int32_t* lastIdx) {
    return ::ImportLogbook(Connection, file, lastIdx);
}

int TDiveData::ExportDivesToLogbook(const QString& file,
                                    const std::vector<platform::db::Dataset::Bookmark>* bookmarks) {
    return ::ExportDivesToLogbook(Connection, file, selectionOf(List, bookmarks),
                                  Context.ProgramFolder());
}

void TDiveData::PrepareTemplateValues(const TTemplateChoice& choice) {
    // The tables get the current template index and hand back the one to keep, which is stored
    // back into the same member.
    Tables.TemplateDiveIdx = Tables.PrepareTemplateValues(choice, Tables.TemplateDiveIdx);
}

void TDiveData::SetTemplateDive(std::int32_t diveIdx) {
    // The tables are told first, and the index is remembered only after that call returns without
    // throwing.
    Tables.SetTemplateDive(diveIdx);
    Tables.TemplateDiveIdx = diveIdx;
}

#pragma once
// Rules of the logbook file commands that need no window: cleaning chosen names, the reopen list
// and the caption. Pure functions; any thread.

#include <QString>
#include <array>

// The folder the file dialogs start in: beside the open logbook; empty (the dialog's choice)
// while none is open.
QString LogbookFolder(const QString& logbook);

// "log.2007.flb" -> "log.flb": the file name keeps its part before the first point and its last
// extension; a name without extension, and points in folder names, are left alone.
QString DropInnerExtensions(const QString& fileName);

// Entries 1..9 (index 0 unused), 1 the logbook left last; empty entries only at the end.
using TReopenFiles = std::array<QString, 10>;

// Takes every entry equal to `path` (case-insensitive) out, closing the gap. True when one was.
bool RemoveFromReopenList(TReopenFiles& files, const QString& path);

// The open logbook is replaced: `previous` becomes entry 1, the rest move down (entry 9 drops out)
// and `opened` is no longer listed. An empty `previous` (nothing was open) leaves entry 1 empty.
void AddToReopenList(TReopenFiles& files, const QString& previous, const QString& opened);

// The menu text of entry n: "n. " + the path without the first occurrence of the documents
// folder (case-insensitive).
QString ReopenCaption(int n, const QString& path, const QString& documentsFolder);

// "file.flb - Fathomlog" followed by the owner's nickname text (already bracketed, or empty);
// "Fathomlog" alone while no logbook is open (empty path).
QString LogbookCaption(const QString& path, const QString& owner);

// "The file '<name>' already exists. Do you want to replace the existing file?"
QString ReplaceFileQuestion(const QString& name);

// The same file however it is named: the same clean absolute path, or one file reached through
// links or another letter case on a folder that ignores it.
bool IsSameFile(const QString& a, const QString& b);

// "The file '<file name of path>' is the open logbook and cannot be replaced."
QString OpenLogbookRefusedText(const QString& path);

// True for the unnamed default logbook, which must be saved under a name before closing.
bool IsDefaultLogbook(const QString& path);

// A chosen name of the compressed-logbook kind (".fl_", case-insensitive).
bool IsCompressedLogbookName(const QString& path);

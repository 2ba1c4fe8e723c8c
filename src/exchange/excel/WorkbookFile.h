#pragma once
// The file a workbook name stands for and the rules for writing it. A writer makes the new
// content in a temporary file beside the real file (symbolic links followed) and then puts it in
// place: by one rename when the file is the user's own and has no other name, else by copying the
// content back into the file itself, so other names (hard links) and its owner stay. Throw
// TWorkbookError with a message that names the file as the user gave it. Any thread.

#include <QString>

// The file the name leads to, symbolic links followed (also a link to a file not there yet).
QString RealWorkbookPath(const QString& fileName);

// Refuses an existing workbook the user may not write: its permission bits are taken as they
// stand, also for the superuser, so a read-only file or another user's file stays as it is.
void CheckWorkbookWritable(const QString& fileName);

// Refuses an existing workbook that another program has open: an office suite's lock file beside
// it (".~lock.NAME#", "~$NAME") or a record or whole-file lock on it.
void CheckWorkbookNotOpen(const QString& fileName);

// Puts a finished temporary file (beside realPath) in its place; fileName is the name for
// messages. The temporary file is gone afterwards, except when copying back failed part-way:
// then it holds the complete workbook and the message says where.
void PutWorkbookInPlace(const QString& temporary, const QString& realPath, const QString& fileName);

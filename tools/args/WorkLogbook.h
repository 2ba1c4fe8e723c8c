#pragma once
// The tools that fill a logbook do so in a copy of the user's file beside the target (a work file
// of a hidden name). A copy that does not open is the user's file that does not: the failure names
// that file, as the user named it, never the copy.

#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <QFileInfo>
#include <QString>

namespace toolargs {

// Opens `work`, the copy of `source`, with `key`; throws platform::db::Error in the engine's
// words, with the copy's name put back to the source's.
inline void OpenWorkLogbook(
    platform::db::Connection& db, const QString& work, const QString& source, const QString& key,
    platform::db::Connection::OpenMode mode = platform::db::Connection::OpenMode::Existing) {
    try {
        db.open(work, key, mode);
    } catch (const platform::db::Error& e) {
        QString message = e.message();
        message.replace(QFileInfo(work).fileName(), QFileInfo(source).fileName());
        throw platform::db::Error(e.kind(), message);
    }
}

// Fills `work`, an empty work file, with the logbook `source` as every reader sees it: its
// committed changes, also those still in its WAL file, and none of a writer's unfinished ones (a
// journal left by a writer that ended is rolled back first, as any reader of the logbook does).
// Never the file's bytes as they are: beside a journal or a WAL they are not the logbook. A
// source another program is writing is refused as locked; throws platform::db::Error naming
// the source.
inline void CopyLogbook(const QString& source, const QString& work, const QString& key) {
    platform::db::Connection from;
    from.open(source, key);
    from.exportInto(work, key);
}

} // namespace toolargs
